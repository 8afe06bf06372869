#include "game/screen_sequence.h"

#include "game/town_data.h"
#include "game/town_walk.h"
#include "graphics/panels.h"

namespace tour {

// Stand-in until the screens exist: the sequence ends at once, as if Quit were chosen.
void RunFrontEnd() {}

void PlayGame() { PlayTown(); }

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
