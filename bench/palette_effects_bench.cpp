// The cost of one fade pass on the headless machine: 256 DAC entries scaled and written,
// without the retrace wait that paces a fade.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "platform/host/headless/headless_host.h"
#include "platform/machine/machine.h"
#include "video/palette_effects.h"

namespace {

void BM_FadeInScreenPass(benchmark::State& state) {
  headless::HeadlessHost host;
  machine::Machine pc{host};
  tour::Palette goal;
  for (std::size_t i = 0; i < goal.size(); ++i) {
    const auto c = static_cast<std::uint8_t>(i % 64);
    goal[i] = {c, static_cast<std::uint8_t>(63 - c), static_cast<std::uint8_t>(c / 2)};
  }
  std::uint8_t pass = 0;
  for (auto _ : state) {
    tour::WriteScaledPalette(goal, pass, 50);
    pass = static_cast<std::uint8_t>(pass == 50 ? 0 : pass + 1);
  }
  benchmark::DoNotOptimize(pc.vga().Colours());
  state.SetItemsProcessed(state.iterations() * 256);
}
BENCHMARK(BM_FadeInScreenPass);

}  // namespace
