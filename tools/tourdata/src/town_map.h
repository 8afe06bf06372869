// The town map: read from the text grid of text/town_map.txt through its
// legend into the tile layer and the attribute layer of the map file.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "formats.h"

namespace tourdata {

struct TownMap {
  std::array<Byte, MapLayerBytes> tiles{};       // column-major, MapOffset
  std::array<Byte, MapLayerBytes> attributes{};  // column-major, MapOffset
};

// Reads the map text; on a fault returns false with a message naming the line.
bool ParseTownMap(std::string_view text, TownMap& map, std::string& error);

// The map compiled into the tool; a fault in the text ends the tool.
const TownMap& EmbeddedTownMap();

Bytes BuildTownMapFile(const TownMap& map);

}  // namespace tourdata
