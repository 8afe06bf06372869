// The credits: a dedication slides down over a picture until the player presses, then the
// staff lines run upwards in a short burst and the screen fades out.
#pragma once

namespace tour {

void ShowCredits();

}  // namespace tour
