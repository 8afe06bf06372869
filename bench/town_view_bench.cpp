// What a walk frame costs to draw and show: the town view standing and while a step scrolls,
// and the present of the whole picture, each beside a plain copy of as many bytes.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench_town.h"
#include "game/town_data.h"
#include "game/walk_state.h"
#include "graphics/panels.h"
#include "graphics/town_view.h"
#include "platform/host/headless/headless_host.h"
#include "platform/machine/machine.h"
#include "platform/machine/pc.h"
#include "video/display.h"

namespace {

// Bytes a frame moves: its tiles, the hero and the four bars of the frame.
constexpr std::size_t kFrameBarBytes = 2 * 20 * 220 + 2 * 160 * 20;
constexpr std::size_t ViewBytes(std::size_t tiles) {
  return (tiles + 1) * tour::kPictureBytes + kFrameBarBytes;
}

// A town of varied tiles with the hero in the middle of the map.
class Town {
 public:
  Town() : screen_(tour::kBackBufferBytes) {
    tour::BackBuffer = screen_.data();
    tour::HeroX = 90;
    tour::HeroY = 90;
    tour::HeroFrame = 5;
  }

 private:
  tour::bench::BenchTown town_;
  std::vector<std::uint8_t> screen_;
};

void RunView(benchmark::State& state, std::uint8_t facing, std::uint8_t stepOffset,
             std::size_t tiles) {
  Town town;
  tour::Facing = facing;
  tour::StepOffset = stepOffset;
  for (auto _ : state) {
    tour::DrawTownView();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * ViewBytes(tiles)));
}

void RunCopy(benchmark::State& state, std::size_t bytes) {
  std::vector<std::uint8_t> from(bytes, 3);
  std::vector<std::uint8_t> to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void BM_DrawTownViewStanding(benchmark::State& state) {
  RunView(state, tour::kFacingDown, 0, 72);
}
void BM_MemcpyStandingViewBytes(benchmark::State& state) {
  RunCopy(state, ViewBytes(72));
}
void BM_DrawTownViewScrollingUp(benchmark::State& state) {
  RunView(state, tour::kFacingUp, 9, 81);
}
void BM_MemcpyScrollingViewBytes(benchmark::State& state) {
  RunCopy(state, ViewBytes(81));
}

void BM_PresentBackBuffer(benchmark::State& state) {
  headless::HeadlessHost host;
  machine::Machine pc{host};
  std::vector<std::uint8_t> screen(tour::kBackBufferBytes, 5);
  tour::BackBuffer = screen.data();
  tour::DisplayMemory = machine::DisplayWindow().data();
  for (auto _ : state) {
    tour::PresentBackBuffer();
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * tour::kScreenBytes));
}
void BM_MemcpyScreenBytes(benchmark::State& state) {
  RunCopy(state, tour::kScreenBytes);
}

BENCHMARK(BM_DrawTownViewStanding);
BENCHMARK(BM_MemcpyStandingViewBytes);
BENCHMARK(BM_DrawTownViewScrollingUp);
BENCHMARK(BM_MemcpyScrollingViewBytes);
BENCHMARK(BM_PresentBackBuffer);
BENCHMARK(BM_MemcpyScreenBytes);

}  // namespace
