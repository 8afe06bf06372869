// The main menu: "Enter Game", " Credits", "   Quit" under a large shaded title, over a
// brown-tinted picture whose upper palette half cycles while the menu waits.
#pragma once

#include <cstdint>

namespace tour {

enum MainMenuItem : std::uint8_t { kEnterGame = 0, kCredits = 1, kQuit = 2 };

// Opens with `selection` lit; writes the choice back (cancel gives Quit).
void RunMainMenu(std::uint8_t& selection);

}  // namespace tour
