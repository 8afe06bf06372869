// The studio's screen: a picture rises from black in a dim ramp, the studio line and the
// year mark are written on it, and the colours blend over to the picture's own.
#pragma once

namespace tour {

void ShowPresentsScreen();

}  // namespace tour
