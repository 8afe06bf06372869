// A town made in memory for the benchmarks: a map of varied tiles, every tile its own colour,
// a dotted hero for every image and a plain overlay, all installed where the game keeps them.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "game/town_data.h"
#include "graphics/panels.h"

namespace tour::bench {

class BenchTown {
 public:
  BenchTown() : map_(kTownMapBytes), overlay_(kOverlayBytes, 7) {
    for (std::size_t i = 0; i < map_.size(); ++i) map_[i] = static_cast<std::uint8_t>(i * 31);
    for (std::size_t t = 0; t < kTiles; ++t) {
      tiles_[t].fill(static_cast<std::uint8_t>(t));
      TileSet[t] = tiles_[t].data();
    }
    for (std::size_t i = 0; i < hero_.size(); ++i)
      hero_[i] = static_cast<std::uint8_t>(i % 3 ? 9 : 0);
    HeroFrames.fill(hero_.data());
    TownMap = map_.data();
    Overlay = overlay_.data();
  }
  BenchTown(const BenchTown&) = delete;
  BenchTown& operator=(const BenchTown&) = delete;

  // The attribute layer, cell (x, y) at x × 180 + y.
  std::uint8_t* Attributes() { return map_.data() + kMapLayerBytes; }

 private:
  std::vector<std::uint8_t> map_;
  std::array<std::array<std::uint8_t, kPictureBytes>, kTiles> tiles_{};
  std::array<std::uint8_t, kPictureBytes> hero_{};
  std::vector<std::uint8_t> overlay_;
};

}  // namespace tour::bench
