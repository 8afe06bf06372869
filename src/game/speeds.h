// The two global speeds, set once at start-up.
#pragma once

#include <cstdint>

namespace tour {

// Pixels the hero and the view advance per frame; divides the 20-pixel step exactly.
extern std::uint8_t WalkingSpeed;
// Timer ticks waited after each typed character of a message.
extern std::uint8_t TalkingSpeed;

inline constexpr std::uint8_t kTalkingSpeed = 30;

}  // namespace tour
