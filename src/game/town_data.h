// The town: the hero's images, the map and the tile set, loaded for one walk. The walk
// reads the map's attribute layer; the town view draws the tile layer through the tile set
// and the hero through HeroFrames.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace tour {

inline constexpr int kMapSize = 180;  // cells per column and per row
inline constexpr std::size_t kMapLayerBytes = kMapSize * kMapSize;
inline constexpr std::size_t kTownMapBytes = 2 * kMapLayerBytes;
inline constexpr std::size_t kPictureBytes = 400;  // a 20 × 20 picture
inline constexpr int kPictureSide = 20;
inline constexpr std::size_t kTiles = 256;
inline constexpr std::size_t kHeroFrameEntries = 16;
inline constexpr std::size_t kMenuItemTableBytes = 132;

// Index (Facing − 1) × 4 + phase; phase 3 shares phase 1's block.
extern std::array<std::uint8_t*, kHeroFrameEntries> HeroFrames;
// TileLayer then AttributeLayer, each column by column: cell (x, y) at x × 180 + y.
extern std::uint8_t* TownMap;
extern std::array<std::uint8_t*, kTiles> TileSet;
extern std::uint8_t* MenuItemTable;

void LoadTownData();
void FreeTownData();

inline constexpr std::uint8_t kBlocked = 1;

// A cell's tile and attribute. Cells outside the map read as blocked with tile 0, so that
// no map, however malformed, makes the walk or the view read outside the block.
inline bool InsideMap(int x, int y) {
  return x >= 0 && x < kMapSize && y >= 0 && y < kMapSize;
}
inline std::uint8_t CellTile(int x, int y) {
  return InsideMap(x, y) ? TownMap[x * kMapSize + y] : 0;
}
inline std::uint8_t CellAttribute(int x, int y) {
  return InsideMap(x, y) ? TownMap[kMapLayerBytes + x * kMapSize + y] : kBlocked;
}

}  // namespace tour
