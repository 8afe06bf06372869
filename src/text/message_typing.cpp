#include "text/message_typing.h"

#include "game/speeds.h"
#include "input/input_queries.h"
#include "platform/machine/pc.h"
#include "text/fonts.h"
#include "text/text_drawing.h"
#include "timing/timer.h"
#include "video/display.h"

namespace tour {

namespace {

constexpr std::size_t kTypingCountdown = 3;
constexpr std::int16_t kMessageTop = 145;
constexpr std::int16_t kMessageLineSpacing = 10;

// The timer interrupt counts the slot down behind our back: every pass reads it afresh.
void WaitTicks(std::uint16_t ticks) {
  volatile std::uint16_t& countdown = TickCountdown[kTypingCountdown];
  countdown = ticks;
  while (countdown != 0) machine::Halt();
}

void PaceCharacter() {
  if (InputActive() || TalkingSpeed == 0) return;
  WaitTicks(TalkingSpeed);
  PresentBackBuffer();
}

}  // namespace

void TypeMessage(const MessageBlock& block, std::uint8_t colour) {
  for (std::size_t line = 0; line < kMessageLines; ++line) {
    const auto y = static_cast<std::int16_t>(kMessageTop + kMessageLineSpacing * line);
    for (std::size_t position = 1; position <= kMessageLineLength; ++position) {
      const std::uint8_t code = block[line].characters[position - 1];
      if (code <= ' ') continue;
      DrawGlyph7x9(static_cast<std::int16_t>(kSmallFontAdvance * position), y, colour, code);
      PaceCharacter();
    }
  }
  PresentBackBuffer();
  // A key still held from the typing (the one that hurried it) does not count.
  WaitForPressAndRelease();
}

}  // namespace tour
