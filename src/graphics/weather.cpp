/*
 * Moves a fixed set of drops, kept as three-byte records in one block, and draws each through
 * DrawSprite. StartRain loads the pictures and then scatters the drops, UpdateRain advances them
 * one step per call, and StopRain releases both and empties the pointers. Countdowns stay within
 * 0..22, which keeps the picture index inside the twelve frames.
 */
#include "graphics/weather.h"

#include <array>
#include <span>

#include "game/town_data.h"
#include "graphics/town_view.h"
#include "platform/services/files.h"
#include "platform/services/memory.h"
#include "platform/services/random.h"

namespace tour {

std::uint8_t RainOn = 0;

namespace {

// A drop is three bytes in this order: left column, landing row, steps left until it lands.
constexpr std::size_t kDropBytes = 3;
constexpr std::size_t kDropX = 0;
constexpr std::size_t kDropY = 1;
constexpr std::size_t kDropCountdown = 2;
constexpr std::size_t kRainDropsBytes = kRainDropCount * kDropBytes;
constexpr std::uint8_t kRainTransparent = 0;

std::array<std::uint8_t*, kRainFrameCount> RainFrames{};
std::uint8_t* RainDrops = nullptr;

std::uint8_t RandomByte(std::uint16_t below, std::uint16_t plus) {
  return static_cast<std::uint8_t>(RandomBelow(below) + plus);
}

// The three numbers are drawn in this order; the sequence is what makes every run's rain
// the same.
void PlaceDrop(std::uint8_t* drop, std::uint16_t xRange, std::uint16_t xBase, std::uint16_t yRange,
               std::uint16_t yBase, std::uint16_t countdownRange, std::uint16_t countdownBase) {
  // The column fits its byte for the whole fall: it starts at 179 at most and gains at most 22,
  // ending no higher than 201.
  drop[kDropX] = RandomByte(xRange, xBase);
  drop[kDropY] = RandomByte(yRange, yBase);
  drop[kDropCountdown] = RandomByte(countdownRange, countdownBase);
}

// Countdowns from the full range 0..22 spread the first drops over all stages of the fall.
void ScatterDrop(std::uint8_t* drop) {
  PlaceDrop(drop, 160, 20, 160, 21, 23, 0);
}
void ReplaceDrop(std::uint8_t* drop) {
  PlaceDrop(drop, 170, 10, 150, 23, 5, 18);
}

}  // namespace

void ResetWeather() {
  RainOn = 0;
}

void LoadRainFrames() {
  RainOn = 1;
  RecordFile file;
  OpenRecordFile(file, "rain.spr", kPictureBytes);
  for (std::uint8_t*& frame : RainFrames) {
    frame = AllocateBlock(kPictureBytes);
    ReadRecord(file, std::span(frame, kPictureBytes));
  }
  CloseFile(file);
}

void StartRain() {
  LoadRainFrames();
  RainDrops = AllocateBlock(kRainDropsBytes);
  for (std::size_t d = 0; d < kRainDropCount; ++d) ScatterDrop(RainDrops + d * kDropBytes);
}

void UpdateRain() {
  if (RainDrops == nullptr) return;  // frames loaded on their own have no drops to move
  for (std::size_t d = 0; d < kRainDropCount; ++d) {
    std::uint8_t* drop = RainDrops + d * kDropBytes;
    if (drop[kDropCountdown] > 0) {
      --drop[kDropCountdown];
      ++drop[kDropX];
    } else {
      ReplaceDrop(drop);
    }
    const std::uint8_t countdown = drop[kDropCountdown];
    // The row drawn is the landing row less the countdown: column 100, landing row 120 and
    // countdown 22 give (100, 98) with frame 11, and 22 updates later (122, 120) with frame 0.
    DrawSprite(drop[kDropX], static_cast<std::int16_t>(drop[kDropY] - countdown), kRainTransparent,
               RainFrames[countdown / 2]);
  }
}

void StopRain() {
  RainOn = 0;
  for (std::uint8_t*& frame : RainFrames) {
    ReleaseBlock(frame, kPictureBytes);
    frame = nullptr;
  }
  ReleaseBlock(RainDrops, kRainDropsBytes);
  // UpdateRain tests this pointer, so emptying it makes a later call return at once.
  RainDrops = nullptr;
}

}  // namespace tour
