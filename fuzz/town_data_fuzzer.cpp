// The three town files, fed arbitrary bytes: the low two bits of the first byte choose the
// hero images, the map, the tile set, or all three at once, to be the rest of the input; the
// others are well formed. Its high six bits, when not 0, lower the heap to that many 4 KiB,
// so that the load runs out of memory at each of its requests in turn. With the full heap a
// file shorter than what the load reads must end the program with 100 and a long enough one
// must load; with less, 203 may end it too; no block is ever released twice or left over.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/town_data.h"
#include "platform/services/memory.h"
#include "support/game_files.h"
#include "support/program_run.h"
#include "text/fonts.h"

namespace {

using namespace tour;

constexpr std::size_t kHeroFileBytes = 12 * kPictureBytes;
constexpr std::size_t kTileFileBytes = kTiles * kPictureBytes;
constexpr std::uint16_t kShortFile = 100;
constexpr std::size_t kHeapStep = 4096;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t heapSteps = data[0] >> 2;
  const std::size_t heapLimit = heapSteps == 0 ? kDefaultHeapLimit : heapSteps * kHeapStep;
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  const std::vector<std::uint8_t> hero = fuzzing::ChosenFile(data[0], 0, rest, kHeroFileBytes);
  const std::vector<std::uint8_t> map = fuzzing::ChosenFile(data[0], 1, rest, kTownMapBytes);
  const std::vector<std::uint8_t> tiles = fuzzing::ChosenFile(data[0], 2, rest, kTileFileBytes);
  const std::vector<std::uint8_t> font = fuzzing::PatternBytes(kFont7x9Layout.FileBytes());
  fuzzing::LayDataFiles({{"tavrin.Spr", hero},
                         {"newtown.map", map},
                         {"destown.set", tiles},
                         {kFont7x9Layout.fileName, font}});
  SetHeapLimit(heapLimit);
  const int status = fuzzing::RunPart(fuzzing::StartUp::kSteps, [] {
    LoadTownData();
    FreeTownData();
  });
  SetHeapLimit(kDefaultHeapLimit);
  const bool complete = hero.size() >= kHeroFileBytes && map.size() >= kTownMapBytes &&
                        tiles.size() >= kTileFileBytes;
  const int expected = complete ? 0 : kShortFile;
  fuzzing::Require(status == expected || (heapSteps != 0 && status == kOutOfMemory));
  return 0;
}
