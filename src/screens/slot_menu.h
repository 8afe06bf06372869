// The game slot menu: four framed "-empty-" slots, "Start NEW Game" and "Exit Menu", lit
// through their palette entries over a cycling brown picture.
#pragma once

#include <cstdint>

namespace tour {

enum SlotMenuResult : std::uint8_t { kFirstSlot = 0, kLastSlot = 3, kNewGame = 4, kExitMenu = 5 };

enum class NewGame : std::uint8_t { Hidden, Allowed };

void RunSlotMenu(std::uint8_t& result, NewGame allowNewGame);

}  // namespace tour
