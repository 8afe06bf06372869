// The order of the screens between the switch to mode 13h and the return to text mode, and
// what is loaded around the town walk.
#pragma once

namespace tour {

void RunFrontEnd();
// One game from the slot menu to the end of the walk.
void PlayGame();
// The town part of a game: panels and town data loaded, the walk, all of it released.
void PlayTown();
void LoadGamePanels();
void FreeGamePanels();

}  // namespace tour
