// What one whole frame of the town walk costs on the headless machine while the hero walks
// on without end (input, movement, doors, the view, palette cycling, the retrace wait and the
// present), beside a plain copy of the bytes such a frame moves.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "bench_town.h"
#include "game/speeds.h"
#include "game/start_up.h"
#include "game/town_data.h"
#include "game/town_walk.h"
#include "graphics/panels.h"
#include "input/input_queries.h"
#include "input/keyboard.h"
#include "platform/host/headless/headless_host.h"
#include "platform/machine/machine.h"
#include "platform/services/run_time.h"
#include "timing/timer.h"
#include "video/display.h"

namespace {

// A scrolling frame: 80 tiles, the hero, the four bars of the frame, then the whole screen.
constexpr std::size_t kFrameBytes = 80 * tour::kPictureBytes + tour::kPictureBytes +
                                    (2 * 20 * 220 + 2 * 160 * 20) + tour::kScreenBytes;

constexpr int kDoorColumn = 170;
constexpr int kMarkerColumn = 10;

// A town with no walls: a door near the right edge leads back to the left, so the hero can
// walk right for ever.
class OpenTown {
 public:
  OpenTown() : textPanel_(tour::kTextPanelBytes, 8) {
    std::uint8_t* attributes = town_.Attributes();
    std::fill_n(attributes, tour::kMapLayerBytes, 0);
    attributes[kDoorColumn * tour::kMapSize + tour::kStartRow] = 2;
    attributes[kMarkerColumn * tour::kMapSize + tour::kStartRow] = 3;
    tour::TextPanel = textPanel_.data();
  }

 private:
  tour::bench::BenchTown town_;
  std::vector<std::uint8_t> textPanel_;
};

void BM_WalkFrame(benchmark::State& state) {
  headless::HeadlessHost host;
  machine::Machine pc{host};
  OpenTown town;
  std::int64_t frames = 0;
  tour::RunProgram([&] {
    tour::StartUpSteps();
    tour::WalkingSpeed = 2;
    tour::SetTimerRate(tour::kFastTimerRate);
    tour::CalibrateJoystick();
    tour::StartTownWalk();
    tour::KeyDown[tour::kScanRight] = 1;  // held throughout
    for (auto _ : state) {
      if (tour::RunWalkFrame()) state.SkipWithError("the walk ended");
      ++frames;
    }
    tour::KeyDown[tour::kScanRight] = 0;
    tour::EndTownWalk();
  });
  state.SetBytesProcessed(frames * static_cast<std::int64_t>(kFrameBytes));
}

void BM_MemcpyWalkFrameBytes(benchmark::State& state) {
  std::vector<std::uint8_t> from(kFrameBytes, 3);
  std::vector<std::uint8_t> to(kFrameBytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), kFrameBytes);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * kFrameBytes));
}

BENCHMARK(BM_WalkFrame);
BENCHMARK(BM_MemcpyWalkFrameBytes);

}  // namespace

BENCHMARK_MAIN();
