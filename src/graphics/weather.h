// The rain: 36 drops falling diagonally down and to the right, each one of twelve sprites,
// placed again at random when they land. Switched on and off by the walk; moved and drawn
// by the town view once a frame. The frames and drops live from StartRain to StopRain,
// across games.
#pragma once

#include <cstdint>

namespace tour {

inline constexpr std::uint8_t kRainFrameCount = 12;
inline constexpr std::uint8_t kRainDropCount = 36;

// 1 while the rain is on (its frames and drops exist), else 0.
extern std::uint8_t RainOn;

// Start-up: the rain is off.
void ResetWeather();
// Loads the frames and scatters the drops. Only while the rain is off.
void StartRain();
// Sets RainOn and reads "rain.spr" into 12 fresh blocks, testing nothing: a missing or
// short file leaves its failure pending and the unread pictures blank.
void LoadRainFrames();
// Moves every drop one step and draws it into BackBuffer.
void UpdateRain();
// Clears RainOn and releases the frames and the drops. Only while the rain is on.
void StopRain();

}  // namespace tour
