#include "platform/machine/vga.h"

#include <algorithm>

namespace machine {

namespace {

constexpr std::array<Rgb6, 256> kDefaultPalette = {{
#include "platform/machine/default_palette.inc"
}};

// One dot lasts 1 / 25.175 MHz = 40000 / 1007 ns.
constexpr std::int64_t kDotNumerator = 40000;
constexpr std::int64_t kDotDenominator = 1007;
constexpr std::int64_t kDotsPerFrame = Vga::kDotsPerLine * Vga::kLinesPerFrame;

constexpr Nanoseconds DotsToTime(std::int64_t dots) {
  return MulDiv(dots, kDotNumerator, kDotDenominator);
}

constexpr std::uint8_t kSixBits = 0x3F;

}  // namespace

Vga::Vga() {
  dac_ = kDefaultPalette;
  ClearText();
}

Nanoseconds Vga::FrameStart(std::int64_t frame) { return DotsToTime(frame * kDotsPerFrame); }

Nanoseconds Vga::RetraceStart(std::int64_t frame) {
  return DotsToTime(frame * kDotsPerFrame + kRetraceFirstLine * kDotsPerLine);
}

Nanoseconds Vga::RetraceEnd(std::int64_t frame) {
  return DotsToTime(frame * kDotsPerFrame + (kRetraceFirstLine + kRetraceLines) * kDotsPerLine);
}

std::int64_t Vga::FrameAt(Nanoseconds now) {
  std::int64_t frame = MulDiv(now, kDotDenominator, kDotNumerator * kDotsPerFrame);
  while (FrameStart(frame + 1) <= now) ++frame;
  while (frame > 0 && FrameStart(frame) > now) --frame;
  return frame;
}

std::int64_t Vga::RetracesStartedBy(Nanoseconds now) {
  const std::int64_t frame = FrameAt(now);
  return RetraceStart(frame) <= now ? frame + 1 : frame;
}

Nanoseconds Vga::NextRetraceEdge(Nanoseconds now) {
  const std::int64_t frame = FrameAt(now);
  if (now < RetraceStart(frame)) return RetraceStart(frame);
  if (now < RetraceEnd(frame)) return RetraceEnd(frame);
  return RetraceStart(frame + 1);
}

std::uint8_t Vga::InputStatus(Nanoseconds now) {
  const std::int64_t frame = FrameAt(now);
  std::uint8_t status = 0;
  if (now >= RetraceStart(frame) && now < RetraceEnd(frame)) status |= kRetraceBit;
  const std::int64_t dot = MulDiv(now - FrameStart(frame), kDotDenominator, kDotNumerator);
  if (dot / kDotsPerLine >= kDisplayedLines || dot % kDotsPerLine >= kDisplayedDots) {
    status |= kDisplayDisabledBit;
  }
  return status;
}

void Vga::SetMode(std::uint8_t mode) {
  mode_ = mode;
  if (mode == kGraphicsMode) {
    memory_.fill(0);
  } else {
    ClearText();
  }
  dac_ = kDefaultPalette;
  readComponent_ = writeComponent_ = 0;
}

void Vga::WriteDacReadIndex(std::uint8_t index) {
  readIndex_ = index;
  readComponent_ = 0;
}

void Vga::WriteDacWriteIndex(std::uint8_t index) {
  writeIndex_ = index;
  writeComponent_ = 0;
}

std::uint8_t Vga::ReadDacData() {
  const Rgb6& entry = dac_[readIndex_];
  const std::uint8_t value = readComponent_ == 0   ? entry.red
                             : readComponent_ == 1 ? entry.green
                                                   : entry.blue;
  if (++readComponent_ == 3) {
    readComponent_ = 0;
    ++readIndex_;
  }
  return value;
}

// The DAC keeps the low six bits of each component and takes the entry after its blue.
void Vga::WriteDacData(std::uint8_t value) {
  const std::uint8_t component = value & kSixBits;
  if (writeComponent_ == 0) pendingWrite_.red = component;
  if (writeComponent_ == 1) pendingWrite_.green = component;
  if (writeComponent_ == 2) pendingWrite_.blue = component;
  if (++writeComponent_ == 3) {
    dac_[writeIndex_] = pendingWrite_;
    writeComponent_ = 0;
    ++writeIndex_;
  }
}

void Vga::ClearText() {
  text_.fill(TextCell{});
  cursorRow_ = cursorColumn_ = 0;
}

void Vga::ScrollText() {
  std::copy(text_.begin() + kTextColumns, text_.end(), text_.begin());
  std::fill(text_.end() - kTextColumns, text_.end(), TextCell{});
}

void Vga::TeletypeText(char c) {
  switch (c) {
    case '\r':
      cursorColumn_ = 0;
      return;
    case '\n':
      if (++cursorRow_ == kTextRows) {
        ScrollText();
        cursorRow_ = kTextRows - 1;
      }
      return;
    case '\a':
      return;
    case '\b':
      if (cursorColumn_ > 0) --cursorColumn_;
      return;
    default:
      break;
  }
  text_[cursorRow_ * kTextColumns + cursorColumn_].character = static_cast<std::uint8_t>(c);
  if (++cursorColumn_ == kTextColumns) {
    cursorColumn_ = 0;
    TeletypeText('\n');
  }
}

}  // namespace machine
