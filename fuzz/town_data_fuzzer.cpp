// The three town files, fed arbitrary bytes: the first byte chooses the hero images, the
// map, the tile set, or all three at once, to be the rest of the input; the others are well
// formed. A file shorter than what the load reads must end the program with 100 and a
// long enough one must load; either way no block is released twice or left over.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/town_data.h"
#include "support/game_files.h"
#include "support/program_run.h"
#include "text/fonts.h"

namespace {

using namespace tour;

constexpr std::size_t kHeroFileBytes = 12 * kPictureBytes;
constexpr std::size_t kTileFileBytes = kTiles * kPictureBytes;
constexpr std::uint16_t kShortFile = 100;

enum class Fuzzed : std::uint8_t { kHero, kMap, kTiles, kAll };

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const auto fuzzed = static_cast<Fuzzed>(data[0] % 4);
  const std::vector<std::uint8_t> rest(data + 1, data + size);
  const auto pick = [&](Fuzzed which, std::size_t wellFormedBytes) {
    return fuzzed == which || fuzzed == Fuzzed::kAll ? rest
                                                     : fuzzing::PatternBytes(wellFormedBytes);
  };
  const std::vector<std::uint8_t> hero = pick(Fuzzed::kHero, kHeroFileBytes);
  const std::vector<std::uint8_t> map = pick(Fuzzed::kMap, kTownMapBytes);
  const std::vector<std::uint8_t> tiles = pick(Fuzzed::kTiles, kTileFileBytes);
  const std::vector<std::uint8_t> font = fuzzing::PatternBytes(kFont7x9Layout.FileBytes());
  fuzzing::LayDataFiles({{"tavrin.Spr", hero},
                         {"newtown.map", map},
                         {"destown.set", tiles},
                         {kFont7x9Layout.fileName, font}});
  const int status = fuzzing::RunPart(fuzzing::StartUp::kSteps, [] {
    LoadTownData();
    FreeTownData();
  });
  const bool complete = hero.size() >= kHeroFileBytes && map.size() >= kTownMapBytes &&
                        tiles.size() >= kTileFileBytes;
  fuzzing::Require(status == (complete ? 0 : kShortFile));
  return 0;
}
