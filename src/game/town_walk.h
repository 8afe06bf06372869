// The town walk: the hero in the middle of a scrolling view, one cell at a time, doors,
// rain, the talk message, the in-game menu, until the player leaves. One frame per display
// refresh.
#pragma once

#include <array>
#include <cstdint>

namespace tour {

inline constexpr std::uint8_t kStartColumn = 19;
inline constexpr std::uint8_t kStartRow = 23;
inline constexpr std::uint8_t kStepPixels = 20;
inline constexpr std::size_t kDoorCodes = 15;  // codes 2, 4, ..., 30
inline constexpr std::size_t kDoorTableBytes = 2 * kDoorCodes;

// Pair k − 1 holds the cell of the marker of door code 2k; a pair whose marker is not on
// the map keeps kNoMarker, and its door does nothing.
extern std::uint8_t* DoorTable;
inline constexpr std::uint8_t kNoMarker = 0xFF;

void RunTownWalk();
// The walk's three parts, for tools that drive it frame by frame: its start up to the opened
// menu panel, one frame (true when the player leaves), and the release of its blocks.
void StartTownWalk();
bool RunWalkFrame();
void EndTownWalk();
// Fills DoorTable from the map's markers; the later of two equal markers wins.
void BuildDoorTable();

}  // namespace tour
