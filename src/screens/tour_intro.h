// The tour's introduction: two typed pages over the oasis picture, shown once before a new
// game's walk.
#pragma once

namespace tour {

void ShowTourIntro();

}  // namespace tour
