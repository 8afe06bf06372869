// The selection loop the main menu and the game slot menu share: the timer at 1024 ticks a
// second, the upper palette half cycling every 40 ticks, and the four gated queries asked in
// the order up, down, confirm, cancel. Items are lit and dimmed through their palette
// entries only; the loop never touches BackBuffer or the display memory.
#pragma once

#include <cstdint>

#include "video/palette_effects.h"

namespace tour {

inline constexpr std::uint8_t kNoSkippedItem = 0xFF;

struct MenuItems {
  std::uint8_t count;
  // Taken on cancel, without being lit.
  std::uint8_t cancelItem;
  // An item left out of the menu: the moves pass over it (kNoSkippedItem: none).
  std::uint8_t skippedItem = kNoSkippedItem;
};

// Runs the loop over a built screen whose colours are `saved`, with `selection` lit; returns
// the item taken, after the fade-out.
std::uint8_t RunMenuSelection(std::uint8_t selection, const MenuItems& items, const Palette& saved);

}  // namespace tour
