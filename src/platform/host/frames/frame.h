// Frames: what the display shows at a vertical retrace, taken on the program's side, and its
// conversion to RGB pixels on the host's side (the window's thread, the web page's canvas). Mode
// 13h is 320x200 indices through the DAC; mode 3 is the 80x25 text screen drawn with our 8x16 font
// at 640x400. Both are shown at 4:3, each pixel 1.2 times as tall as wide.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <span>

#include "platform/machine/vga.h"

namespace frames {

enum class DisplayMode : std::uint8_t { Graphics, Text };

struct Frame {
  DisplayMode mode = DisplayMode::Text;
  std::array<std::uint8_t, machine::Vga::kVisibleBytes> pixels{};
  machine::Vga::Dac colours{};
  machine::Vga::TextScreen text{};
  int cursorRow = 0;
  int cursorColumn = 0;
};

// Copies what the display shows into `frame`; true when that differs from what was there.
// Display memory past the visible 64000 bytes is never shown, so it never counts.
bool CaptureFrame(const machine::Vga& vga, Frame& frame);

// The frames a host takes at retraces, on the program's side. A program waits for a retrace
// to end before it presents what it drew (its copy to display memory, its colours), so a
// retrace makes its frame due and the host takes it at the program's first wait after the
// retrace has ended: the picture is then the one presented in answer to that retrace, and the
// compare and copy of 64000 bytes never outlast a retrace pulse the program is looking for. A
// program that never waits still has its frame taken at the following retrace.
class RetraceFrames {
 public:
  // A retrace has begun at `now`; the frame due before, if any, is to be taken first.
  void Due(const machine::Vga& vga, machine::Nanoseconds now);
  // Whether a frame is due and its retrace has ended by `now`.
  bool Ready(machine::Nanoseconds now) const { return due_ != nullptr && now >= ready_; }
  // The frame due, once its retrace has ended by `now`, when it differs from the one taken
  // before; nullptr otherwise.
  const Frame* Take(machine::Nanoseconds now);
  // The frame due, whatever the time (the program has ended); nullptr as Take.
  const Frame* TakeNow();

 private:
  const machine::Vga* due_ = nullptr;
  machine::Nanoseconds ready_ = 0;
  std::unique_ptr<Frame> taken_ = std::make_unique<Frame>();
};

inline constexpr int kGlyphWidth = 8;
inline constexpr int kGlyphHeight = 16;
inline constexpr int kTextWidth = machine::Vga::kTextColumns * kGlyphWidth;
inline constexpr int kTextHeight = machine::Vga::kTextRows * kGlyphHeight;

// A frame as 0xAARRGGBB pixels, row by row from the top.
struct Picture {
  int width = 0;
  int height = 0;
  std::array<std::uint32_t, kTextWidth * kTextHeight> pixels{};

  std::span<const std::uint32_t> Pixels() const {
    return {pixels.data(), static_cast<std::size_t>(width * height)};
  }
};

// The DAC's 6-bit component as an 8-bit display shows it.
constexpr std::uint8_t EightBit(std::uint8_t component) {
  return static_cast<std::uint8_t>((component << 2) | (component >> 4));
}

std::uint32_t ToArgb(const machine::Rgb6& colour);

void ConvertGraphics(std::span<const std::uint8_t, machine::Vga::kVisibleBytes> pixels,
                     const machine::Vga::Dac& colours,
                     std::span<std::uint32_t, machine::Vga::kVisibleBytes> out);

void ConvertFrame(const Frame& frame, Picture& picture);

}  // namespace frames
