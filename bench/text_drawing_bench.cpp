// Drawing one full line of the text box: 38 characters of Font7x9 into BackBuffer.
#include <benchmark/benchmark.h>

#include <array>
#include <string>

#include "platform/services/memory.h"
#include "text/fonts.h"
#include "text/text_drawing.h"
#include "video/display.h"

namespace {

// Glyphs about as dense as real ones: roughly every third pixel inked, in all three shades.
std::array<std::uint8_t, tour::kFont7x9Layout.FileBytes()> MakeFont() {
  std::array<std::uint8_t, tour::kFont7x9Layout.FileBytes()> font{};
  for (std::size_t i = 0; i < font.size(); ++i) {
    font[i] = i % 3 == 0 ? static_cast<std::uint8_t>(1 + i % 7 % 3) : 0;
  }
  return font;
}

void BM_DrawText7x9Line(benchmark::State& state) {
  static auto font = MakeFont();
  tour::BackBuffer = tour::AllocateBlock(tour::kBackBufferBytes);
  tour::Font7x9 = font.data();
  const std::string line = "The well of the oasis is older than th";
  for (auto _ : state) {
    tour::DrawText7x9(8, 145, 10, line);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(line.size()));
  tour::Font7x9 = nullptr;
  tour::ReleaseBlock(tour::BackBuffer, tour::kBackBufferBytes);
  tour::BackBuffer = nullptr;
}
BENCHMARK(BM_DrawText7x9Line);

}  // namespace

BENCHMARK_MAIN();
