#include "game/screen_sequence.h"

namespace tour {

// Stand-in until the screens exist: the sequence ends at once, as if Quit were chosen.
void RunFrontEnd() {}

}  // namespace tour
