// The VGA as the program sees it: mode 13h display memory at A000h, the text screen of mode 3,
// the DAC colour table at 3C7h-3C9h and the input status register at 3DAh, whose bit 3 shows
// the vertical retrace pulse. Timing is the mode 13h timing: 25.175 MHz dot clock, 800 dots a
// line, 449 lines a frame (70.086 Hz), retrace pulse on lines 412-413.
#pragma once

#include <array>
#include <cstdint>

#include "platform/machine/clock.h"
#include "platform/machine/ports.h"

namespace machine {

struct Rgb6 {
  std::uint8_t red = 0;
  std::uint8_t green = 0;
  std::uint8_t blue = 0;
  friend bool operator==(const Rgb6&, const Rgb6&) = default;
};

class Vga {
 public:
  static constexpr std::uint8_t kRetraceBit = 0x08;
  static constexpr std::uint8_t kDisplayDisabledBit = 0x01;

  static constexpr std::uint8_t kGraphicsMode = 0x13;
  static constexpr std::uint8_t kTextMode = 0x03;
  static constexpr std::uint8_t kSixBits = 0x3F;  // what a DAC register keeps of a component
  static constexpr int kWidth = 320;
  static constexpr int kHeight = 200;
  static constexpr int kVisibleBytes = kWidth * kHeight;
  static constexpr std::size_t kWindowBytes = 65536;
  static constexpr int kTextColumns = 80;
  static constexpr int kTextRows = 25;
  static constexpr std::uint8_t kTextAttribute = 0x07;  // light grey on black
  // The teletype in mode 13h: 8x8 characters in 40 columns and 25 rows, in white (colour 15
  // of the default colours) on colour 0.
  static constexpr int kGraphicsColumns = kWidth / 8;
  static constexpr int kGraphicsRows = kHeight / 8;
  static constexpr std::uint8_t kTeletypeColour = 15;
  static constexpr std::uint8_t kTeletypeBackground = 0;

  static constexpr std::int64_t kDotsPerLine = 800;
  static constexpr std::int64_t kLinesPerFrame = 449;
  static constexpr std::int64_t kDisplayedLines = 400;
  static constexpr std::int64_t kDisplayedDots = 640;
  static constexpr std::int64_t kRetraceFirstLine = 412;
  static constexpr std::int64_t kRetraceLines = 2;

  using Window = std::array<std::uint8_t, kWindowBytes>;
  using Dac = std::array<Rgb6, 256>;
  struct TextCell {
    std::uint8_t character = ' ';
    std::uint8_t attribute = kTextAttribute;
  };
  using TextScreen = std::array<TextCell, kTextColumns * kTextRows>;

  Vga();

  // Timing. Frame n begins at FrameStart(n); its retrace pulse at RetraceStart(n).
  static Nanoseconds FrameStart(std::int64_t frame);
  static Nanoseconds RetraceStart(std::int64_t frame);
  static Nanoseconds RetraceEnd(std::int64_t frame);
  static std::int64_t FrameAt(Nanoseconds now);
  // How many retrace pulses have begun by `now`.
  static std::int64_t RetracesStartedBy(Nanoseconds now);
  static Nanoseconds NextRetraceEdge(Nanoseconds now);
  static std::uint8_t InputStatus(Nanoseconds now);

  // Video firmware set-mode: mode 13h clears the window and loads the default colours;
  // mode 3 clears the text screen. Either homes the cursor.
  void SetMode(std::uint8_t mode);
  std::uint8_t Mode() const { return mode_; }

  void WriteDacReadIndex(std::uint8_t index);
  void WriteDacWriteIndex(std::uint8_t index);
  std::uint8_t ReadDacData();
  // The DAC keeps the low six bits of each component and takes the entry after its blue.
  // Inline: a fade writes it a thousand times a frame.
  void WriteDacData(std::uint8_t value) {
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

  // Teletype: a character at the cursor, CR and LF move it, the screen scrolls at the bottom.
  // In mode 13h the character is drawn into the window; in any other mode it goes to the text
  // screen.
  void TeletypeText(char c);

  Window& Memory() { return memory_; }
  const Window& Memory() const { return memory_; }
  const Dac& Colours() const { return dac_; }
  const TextScreen& Text() const { return text_; }
  int CursorRow() const { return cursorRow_; }
  int CursorColumn() const { return cursorColumn_; }

 private:
  void ClearText();
  void ScrollText();
  void ScrollGraphics();
  void DrawCharacter(std::uint8_t code);
  int Columns() const;
  int Rows() const;

  std::uint8_t mode_ = kTextMode;
  Window memory_{};
  Dac dac_{};
  TextScreen text_{};
  int cursorRow_ = 0;
  int cursorColumn_ = 0;
  std::uint8_t readIndex_ = 0;
  std::uint8_t writeIndex_ = 0;
  int readComponent_ = 0;
  int writeComponent_ = 0;
  Rgb6 pendingWrite_{};
};

}  // namespace machine
