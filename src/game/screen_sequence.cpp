/*
 * Runs the screens in order, from the presents screen through the main menu loop to a game or the
 * credits, and brackets the town walk with the loading and release of its data.
 */
#include "game/screen_sequence.h"

#include <cstdint>

#include "game/town_data.h"
#include "game/town_walk.h"
#include "graphics/panels.h"
#include "screens/credits_screen.h"
#include "screens/main_menu.h"
#include "screens/presents_screen.h"
#include "screens/slot_menu.h"
#include "screens/tour_intro.h"

namespace tour {

void RunFrontEnd() {
  ShowPresentsScreen();
  std::uint8_t selection = kEnterGame;
  do {
    RunMainMenu(selection);
    if (selection == kEnterGame) PlayGame();
    if (selection == kCredits) ShowCredits();
  } while (selection != kQuit);
}

void PlayGame() {
  // Leaving the slot menu is the preset outcome, which returns to the main menu without loading
  // anything.
  std::uint8_t slot = kExitMenu;
  RunSlotMenu(slot, NewGame::Allowed);
  if (slot == kExitMenu) return;
  // A slot holds no saved game: choosing one starts the walk at once, without the tour.
  if (slot == kNewGame) ShowTourIntro();
  PlayTown();
}

// Both loads come before the walk, which draws the panels and reads the map.
void PlayTown() {
  LoadGamePanels();
  LoadTownData();
  RunTownWalk();
  FreeTownData();
  FreeGamePanels();
}

void LoadGamePanels() {
  LoadOverlay();
  LoadTextPanel();
}

void FreeGamePanels() {
  FreeOverlay();
  FreeTextPanel();
}

}  // namespace tour
