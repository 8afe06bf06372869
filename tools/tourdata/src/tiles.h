// The tile set: every ground, building and furnishing picture of the town,
// drawn in the walk's steady palette entries. A tile's number is its place in
// the set; the map text names tiles by their names here.
#pragma once

#include <array>
#include <optional>
#include <string_view>

#include "canvas.h"
#include "formats.h"

namespace tourdata {

enum class Tile : Byte {
  Void,
  Sand,
  SandPebbles,
  SandRipples,
  Dune,
  Path,
  Flagstones,
  Grass,
  GrassTuft,
  Water,
  ShoreNorthWest,
  ShoreNorth,
  ShoreNorthEast,
  ShoreWest,
  ShoreEast,
  ShoreSouthWest,
  ShoreSouth,
  ShoreSouthEast,
  ShoreInsideNorthWest,
  ShoreInsideNorthEast,
  ShoreInsideSouthWest,
  ShoreInsideSouthEast,
  Palm,
  Bush,
  Rock,
  SmallRocks,
  Cactus,
  Brazier,
  TorchPost,
  FenceAcross,
  FenceDown,
  FencePost,
  Well,
  HouseWall,
  HouseWindow,
  HouseWallTorch,
  DoorPlanks,
  DoorTemple,
  DoorCurtain,
  RoofNorthWest,
  RoofNorth,
  RoofNorthEast,
  RoofWest,
  RoofMiddle,
  RoofEast,
  RoofSouthWest,
  RoofSouth,
  RoofSouthEast,
  FlatRoofNorthWest,
  FlatRoofNorth,
  FlatRoofNorthEast,
  FlatRoofWest,
  FlatRoofMiddle,
  FlatRoofEast,
  FlatRoofSouthWest,
  FlatRoofSouth,
  FlatRoofSouthEast,
  Awning,
  FruitStall,
  Barrel,
  Crate,
  FloorPlanks,
  FloorStone,
  Rug,
  RoomWall,
  RoomWallTorch,
  RoomWallShelf,
  RoomExit,
  RoomWallTop,
  Table,
  Stool,
  Bed,
  Counter,
  Cask,
  Chest,
  Pillar,
  Altar,
  Anvil,
  Forge,
  Pots,
  DomeNorthWest,
  DomeNorth,
  DomeNorthEast,
  DomeSouthWest,
  DomeSouth,
  DomeSouthEast,
  Count
};
inline constexpr std::size_t DrawnTiles = static_cast<std::size_t>(Tile::Count);
static_assert(DrawnTiles <= TileCount);

std::string_view TileName(Tile tile);
std::optional<Tile> TileByName(std::string_view name);

Picture DrawTile(Tile tile);
// The water tile for a water cell given which of its eight neighbours are
// land: a shore on the land's sides, an inside corner where only a diagonal
// is land, open water otherwise.
struct Neighbours {
  bool north, south, east, west, northWest, northEast, southWest, southEast;
};
Tile ShoreFor(Neighbours land);
bool IsWaterTile(Tile tile);
// The same for a roof: the piece of the roof that `middle` (RoofMiddle or
// FlatRoofMiddle) belongs to, given which neighbours lie outside that roof.
Tile RoofFor(Tile middle, Neighbours outside);
// Whether tile is part of the same roof as `middle` (a dome stands on a flat roof).
bool SameRoof(Tile middle, Tile tile);

// The whole set file: the drawn tiles first, the rest of the 256 left black.
Bytes BuildTileSet();

}  // namespace tourdata
