/*
 * Works out from a time in nanoseconds which dot of which frame is due, and keeps the display
 * memory, text screen and colour table. The timing functions hold no state: they turn frame
 * numbers into times and times into frames, and InputStatus builds its bits from them. The
 * teletype has one cursor for both modes and picks its target, its size and its way of scrolling
 * by the current mode.
 */
#include "platform/machine/vga.h"

#include <algorithm>

#include "platform/machine/teletype_font.h"

namespace machine {

namespace {

constexpr std::array<Rgb6, 256> kDefaultPalette = {{
#include "platform/machine/default_palette.inc"
}};

// One dot lasts 1 / 25.175 MHz = 40000 / 1007 ns.
constexpr std::int64_t kDotNumerator = 40000;
constexpr std::int64_t kDotDenominator = 1007;
constexpr std::int64_t kDotsPerFrame = Vga::kDotsPerLine * Vga::kLinesPerFrame;

// Times are converted from the whole dot count since time 0, so rounding does not add up from
// frame to frame. One frame is 800 * 449 = 359200 dots, about 14268123 ns.
constexpr Nanoseconds DotsToTime(std::int64_t dots) {
  return MulDiv(dots, kDotNumerator, kDotDenominator);
}

}  // namespace

Vga::Vga() {
  dac_ = kDefaultPalette;
  ClearText();
}

Nanoseconds Vga::FrameStart(std::int64_t frame) {
  return DotsToTime(frame * kDotsPerFrame);
}

Nanoseconds Vga::RetraceStart(std::int64_t frame) {
  return DotsToTime(frame * kDotsPerFrame + kRetraceFirstLine * kDotsPerLine);
}

Nanoseconds Vga::RetraceEnd(std::int64_t frame) {
  return DotsToTime(frame * kDotsPerFrame + (kRetraceFirstLine + kRetraceLines) * kDotsPerLine);
}

// The division gives a first estimate; the loops then settle it against the rounded frame starts,
// so that FrameStart(frame) <= now < FrameStart(frame + 1) for times from 0 on.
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

// The edge returned is strictly later than `now`, even when `now` is itself an edge, so going from
// edge to edge makes progress.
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

// Each branch clears its own memory and leaves the other's. The component counts go back to red,
// while both DAC indexes stay where they were.
void Vga::SetMode(std::uint8_t mode) {
  mode_ = mode;
  if (mode == kGraphicsMode) {
    memory_.fill(0);
    cursorRow_ = cursorColumn_ = 0;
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
  // The index is one byte, so after entry 255 reading goes on at entry 0.
  if (++readComponent_ == 3) {
    readComponent_ = 0;
    ++readIndex_;
  }
  return value;
}

void Vga::ClearText() {
  text_.fill(TextCell{});
  cursorRow_ = cursorColumn_ = 0;
}

void Vga::ScrollText() {
  std::copy(text_.begin() + kTextColumns, text_.end(), text_.begin());
  std::fill(text_.end() - kTextColumns, text_.end(), TextCell{});
}

int Vga::Columns() const {
  return mode_ == kGraphicsMode ? kGraphicsColumns : kTextColumns;
}

int Vga::Rows() const {
  return mode_ == kGraphicsMode ? kGraphicsRows : kTextRows;
}

// The picture moves up one character row; the freed row at the bottom takes the background.
void Vga::ScrollGraphics() {
  // A row is 320 * 8 = 2560 bytes. Copying front to back towards lower addresses keeps the overlap
  // correct; window bytes from 64000 on do not move.
  constexpr int kRowBytes = kWidth * kTeletypeGlyphSize;
  const auto visibleEnd = memory_.begin() + kVisibleBytes;
  std::copy(memory_.begin() + kRowBytes, visibleEnd, memory_.begin());
  std::fill(visibleEnd - kRowBytes, visibleEnd, kTeletypeBackground);
}

// The whole cell is drawn, as the firmware does in this mode: the character's dots in white,
// the rest in colour 0, so that a report stays readable over whatever picture was showing.
void Vga::DrawCharacter(std::uint8_t code) {
  const int top = cursorRow_ * kTeletypeGlyphSize;
  const int left = cursorColumn_ * kTeletypeGlyphSize;
  for (int line = 0; line < kTeletypeGlyphSize; ++line) {
    const unsigned dots = TeletypeGlyphLine(code, line);
    const auto start = static_cast<std::size_t>((top + line) * kWidth + left);
    for (int dot = 0; dot < kTeletypeGlyphSize; ++dot) {
      const bool lit = ((dots << dot) & 0x80u) != 0;
      memory_[start + static_cast<std::size_t>(dot)] = lit ? kTeletypeColour : kTeletypeBackground;
    }
  }
}

void Vga::TeletypeText(char c) {
  switch (c) {
    case '\r':
      cursorColumn_ = 0;
      return;
    case '\n':
      if (++cursorRow_ == Rows()) {
        if (mode_ == kGraphicsMode) {
          ScrollGraphics();
        } else {
          ScrollText();
        }
        cursorRow_ = Rows() - 1;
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
  const auto code = static_cast<std::uint8_t>(c);
  if (mode_ == kGraphicsMode) {
    DrawCharacter(code);
  } else {
    text_[cursorRow_ * kTextColumns + cursorColumn_].character = code;
  }
  // The wrap comes as soon as the last column is filled, so the cursor stays on the screen; a
  // character in the bottom right corner scrolls at once.
  if (++cursorColumn_ == Columns()) {
    cursorColumn_ = 0;
    TeletypeText('\n');
  }
}

}  // namespace machine
