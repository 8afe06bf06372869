// The two full-screen pictures reached from the in-game menu: the hero's status sheet and
// the map of the realm. Both end on black with the walk's palette rebuilt.
#pragma once

namespace tour {

void ShowStatusScreen();
void ShowMapScreen();

}  // namespace tour
