// The game's globals that other subsystems read: the speeds, the town data and the walk
// state. They live in their own small library so that the town view and the message typing
// can read them without depending on the game flow.
#include "game/speeds.h"
#include "game/town_data.h"
#include "game/walk_state.h"

namespace tour {

std::uint8_t WalkingSpeed = 0;
std::uint8_t TalkingSpeed = 0;

std::array<std::uint8_t*, kHeroFrameEntries> HeroFrames{};
std::uint8_t* TownMap = nullptr;
std::array<std::uint8_t*, kTiles> TileSet{};
std::uint8_t* MenuItemTable = nullptr;

std::uint8_t HeroX = 0;
std::uint8_t HeroY = 0;
std::uint8_t Facing = 0;
std::uint8_t StepOffset = 0;
std::uint8_t HeroFrame = 0;

}  // namespace tour
