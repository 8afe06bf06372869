/*
 * Copies the display's state into a Frame, reporting whether anything shown changed, and
 * separately turns a Frame into ARGB pixels. RetraceFrames joins a retrace to its capture: Due
 * notes the display and when it may be read, and a take compares it with the one Frame kept from
 * the last capture, then overwrites that. A pointer handed out therefore shows its picture only
 * until the next capture.
 */
#include "platform/host/frames/frame.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "platform/host/frames/text_font.h"

namespace frames {

namespace {

using machine::Vga;

constexpr std::uint32_t kOpaque = 0xFF000000u;
// The cursor is the firmware's default underline, the cell's last two scan lines.
constexpr int kCursorFirstLine = 14;

bool SameText(const Vga::TextScreen& a, const Vga::TextScreen& b) {
  return std::equal(a.begin(), a.end(), b.begin(),
                    [](const Vga::TextCell& x, const Vga::TextCell& y) {
                      return x.character == y.character && x.attribute == y.attribute;
                    });
}

void ConvertText(const Frame& frame, Picture& picture) {
  picture.width = kTextWidth;
  picture.height = kTextHeight;
  // Attribute colours 0-15 are the first sixteen DAC entries, which both modes' firmware
  // palettes fill with the sixteen text colours; the top bit of the background is blink.
  constexpr std::uint8_t kForegroundMask = 0x0F;
  constexpr std::uint8_t kBackgroundMask = 0x07;
  for (int row = 0; row < Vga::kTextRows; ++row) {
    for (int column = 0; column < Vga::kTextColumns; ++column) {
      const Vga::TextCell& cell =
          frame.text[static_cast<std::size_t>(row * Vga::kTextColumns + column)];
      // Attribute 0x1E, for example, draws colour 14 on colour 1.
      const std::uint32_t foreground = ToArgb(frame.colours[cell.attribute & kForegroundMask]);
      const std::uint32_t background =
          ToArgb(frame.colours[(cell.attribute >> 4) & kBackgroundMask]);
      const bool cursorHere = row == frame.cursorRow && column == frame.cursorColumn;
      for (int line = 0; line < kGlyphHeight; ++line) {
        std::uint8_t bits = GlyphLine(cell.character, line);
        // All eight bits set, so the cursor takes the cell's foreground colour across its full
        // width.
        if (cursorHere && line >= kCursorFirstLine) bits = 0xFF;
        std::uint32_t* out = &picture.pixels[static_cast<std::size_t>(
            (row * kGlyphHeight + line) * kTextWidth + column * kGlyphWidth)];
        for (int x = 0; x < kGlyphWidth; ++x) {
          out[x] = (bits & (0x80u >> x)) != 0 ? foreground : background;
        }
      }
    }
  }
}

using Lookup = std::array<std::uint32_t, 256>;

#if defined(__x86_64__)
// The window's thread converts every shown frame, and one store per pixel is what limits a
// plain loop: here four looked-up words are gathered into one register and stored together,
// which takes about a quarter off the time of a frame. Same words, same order.
__attribute__((target("sse4.1"))) inline __m128i FourColours(const Lookup& lookup,
                                                             std::uint32_t indices) {
  // The lowest index byte goes to lane 0, which the store puts at the lowest address, so pixels
  // stay in order.
  __m128i four = _mm_cvtsi32_si128(static_cast<int>(lookup[indices & 0xFF]));
  four = _mm_insert_epi32(four, static_cast<int>(lookup[(indices >> 8) & 0xFF]), 1);
  four = _mm_insert_epi32(four, static_cast<int>(lookup[(indices >> 16) & 0xFF]), 2);
  four = _mm_insert_epi32(four, static_cast<int>(lookup[indices >> 24]), 3);
  return four;
}

// Built for SSE4.1 whatever the rest of the program targets, so it may be called only once the
// processor is known to have it.
__attribute__((target("sse4.1"))) void LookUpFourAtOnce(
    std::span<const std::uint8_t, Vga::kVisibleBytes> pixels, const Lookup& lookup,
    std::span<std::uint32_t, Vga::kVisibleBytes> out) {
  constexpr std::size_t kStep = 8;
  // A whole number of steps leaves no tail to handle: 64000 / 8 = 8000 turns.
  static_assert(Vga::kVisibleBytes % kStep == 0);
  // Eight indices loaded as two words are taken apart lowest byte first: x86 is little-endian.
  static_assert(std::endian::native == std::endian::little);
  for (std::size_t i = 0; i < pixels.size(); i += kStep) {
    std::array<std::uint32_t, 2> indices{};
    // Copied rather than read through a cast pointer, as the bytes need not be aligned for 32-bit
    // words.
    std::memcpy(indices.data(), &pixels[i], kStep);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&out[i]), FourColours(lookup, indices[0]));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(&out[i + 4]), FourColours(lookup, indices[1]));
  }
}
#endif

}  // namespace

bool CaptureFrame(const Vga& vga, Frame& frame) {
  const DisplayMode mode =
      vga.Mode() == Vga::kGraphicsMode ? DisplayMode::Graphics : DisplayMode::Text;
  // Compared before the fields are overwritten below. A change of mode counts by itself, even when
  // the new mode's contents equal what the frame last held for it.
  bool changed = mode != frame.mode || vga.Colours() != frame.colours;
  frame.mode = mode;
  frame.colours = vga.Colours();
  // Only the current mode's part of the frame is refreshed; the other mode's part keeps its older
  // contents.
  if (mode == DisplayMode::Graphics) {
    const auto shown = std::span(vga.Memory()).first<Vga::kVisibleBytes>();
    if (!std::equal(shown.begin(), shown.end(), frame.pixels.begin())) {
      std::copy(shown.begin(), shown.end(), frame.pixels.begin());
      changed = true;
    }
  } else {
    if (!SameText(vga.Text(), frame.text) || vga.CursorRow() != frame.cursorRow ||
        vga.CursorColumn() != frame.cursorColumn) {
      frame.text = vga.Text();
      frame.cursorRow = vga.CursorRow();
      frame.cursorColumn = vga.CursorColumn();
      changed = true;
    }
  }
  return changed;
}

void RetraceFrames::Due(const Vga& vga, machine::Nanoseconds now) {
  due_ = &vga;
  ready_ = Vga::RetraceEnd(Vga::FrameAt(now));
}

const Frame* RetraceFrames::Take(machine::Nanoseconds now) {
  return Ready(now) ? TakeNow() : nullptr;
}

const Frame* RetraceFrames::TakeNow() {
  if (due_ == nullptr) return nullptr;
  const bool changed = CaptureFrame(*due_, *taken_);
  // Cleared even when nothing changed: a second take returns nullptr until another retrace makes a
  // frame due.
  due_ = nullptr;
  return changed ? taken_.get() : nullptr;
}

// Components 63, 32 and 0 widen to 255, 130 and 0, giving 0xFFFF8200.
std::uint32_t ToArgb(const machine::Rgb6& colour) {
  return kOpaque | static_cast<std::uint32_t>(EightBit(colour.red)) << 16 |
         static_cast<std::uint32_t>(EightBit(colour.green)) << 8 | EightBit(colour.blue);
}

void ConvertGraphics(std::span<const std::uint8_t, Vga::kVisibleBytes> pixels,
                     const Vga::Dac& colours, std::span<std::uint32_t, Vga::kVisibleBytes> out) {
  // Each colour is converted once per call, so a pixel costs one table read; an 8-bit index can't
  // pass the 256 entries.
  Lookup lookup{};
  std::transform(colours.begin(), colours.end(), lookup.begin(), ToArgb);
#if defined(__x86_64__)
  static const bool kFourAtOnce = __builtin_cpu_supports("sse4.1");
  if (kFourAtOnce) {
    LookUpFourAtOnce(pixels, lookup, out);
    return;
  }
#endif
  std::transform(pixels.begin(), pixels.end(), out.begin(),
                 [&lookup](std::uint8_t index) { return lookup[index]; });
}

void ConvertFrame(const Frame& frame, Picture& picture) {
  if (frame.mode == DisplayMode::Text) {
    ConvertText(frame, picture);
    return;
  }
  // Graphics fills only the first 64000 of the picture's 256000 pixels. The rest may hold an
  // earlier text screen, which Pixels() leaves out by going by this width and height.
  picture.width = Vga::kWidth;
  picture.height = Vga::kHeight;
  ConvertGraphics(frame.pixels, frame.colours,
                  std::span(picture.pixels).first<Vga::kVisibleBytes>());
}

}  // namespace frames
