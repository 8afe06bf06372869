/*
 * Defines both speeds as 0; MainSequence sets them before RunFrontEnd.
 */
#include "game/speeds.h"

namespace tour {

std::uint8_t WalkingSpeed = 0;
std::uint8_t TalkingSpeed = 0;

}  // namespace tour
