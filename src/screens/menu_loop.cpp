/*
 * Runs a menu's input until an item is taken. A pass reopens the repeat gate if no input is
 * active, cycles the palette when its countdown has reached 0, applies the moves, then asks for
 * confirm and cancel, and halts unless an item was taken. The item passed in must already be lit,
 * as a move dims only the one it leaves.
 */
#include "screens/menu_loop.h"

#include "input/input_queries.h"
#include "platform/machine/pc.h"
#include "timing/timer.h"

namespace tour {

namespace {

constexpr std::size_t kCycleSlot = 0;
constexpr std::uint16_t kCycleTicks = 40;
constexpr std::uint8_t kFadeOutSteps = 10;

std::uint8_t ItemAbove(std::uint8_t item, const MenuItems& items) {
  const auto above = [&](std::uint8_t i) {
    return static_cast<std::uint8_t>(i == 0 ? items.count - 1 : i - 1);
  };
  const std::uint8_t to = above(item);
  // One further step is enough, as a single item at most is skipped: with 6 items and item 4
  // skipped, up from 5 goes to 3.
  return to == items.skippedItem ? above(to) : to;
}

std::uint8_t ItemBelow(std::uint8_t item, const MenuItems& items) {
  const auto below = [&](std::uint8_t i) {
    return static_cast<std::uint8_t>(i + 1 >= items.count ? 0 : i + 1);
  };
  const std::uint8_t to = below(item);
  return to == items.skippedItem ? below(to) : to;
}

void Select(std::uint8_t& selection, std::uint8_t to) {
  // Dimmed before the new item is lit, so a move that ends on the same item leaves it lit.
  DimMenuItem(selection);
  selection = to;
  HighlightMenuItem(selection);
}

// One position of the upper half on, from the colours the screen was built with.
void CycleUpperPalette(std::uint8_t& cycleStep, const Palette& saved) {
  TickCountdown[kCycleSlot] = kCycleTicks;
  cycleStep = UpperPaletteIndex(static_cast<std::uint8_t>(cycleStep + 1));
  RotateUpperPalette(cycleStep, saved);
}

}  // namespace

std::uint8_t RunMenuSelection(std::uint8_t selection, const MenuItems& items,
                              const Palette& saved) {
  WaitForRelease();
  std::uint8_t cycleStep = 0;
  SetTimerRate(kFastTimerRate);
  TickCountdown[kCycleSlot] = kCycleTicks;
  bool taken = false;
  while (!taken) {
    if (!InputActive()) RepeatKey = kRepeatGateOpen;
    if (TickCountdown[kCycleSlot] == 0) CycleUpperPalette(cycleStep, saved);
    if (UpPressed()) Select(selection, ItemAbove(selection, items));
    if (DownPressed()) Select(selection, ItemBelow(selection, items));
    if (ConfirmPressed()) taken = true;
    // Asked after confirm, so cancel decides when both register in one pass.
    if (CancelPressed()) {
      selection = items.cancelItem;
      taken = true;
      WaitForRelease();
    }
    if (!taken) machine::Halt();
  }
  FadeOutScreen(kFadeOutSteps);
  return selection;
}

}  // namespace tour
