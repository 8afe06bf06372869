// What a scripted headless run costs: virtual time under a script with a held key at the
// menus' 1024 ticks a second, and one snapshot's PNG.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <sstream>

#include "game/start_up.h"
#include "platform/host/headless/headless_host.h"
#include "platform/host/snapshot/snapshot.h"
#include "platform/machine/machine.h"
#include "platform/services/run_time.h"
#include "runner.h"
#include "timing/timer.h"

namespace {

constexpr machine::Nanoseconds kRunLength = 60 * machine::kSecond;

void BM_ScriptedMinuteWithHeldKey(benchmark::State& state) {
  const tourrun::ScriptParse script = tourrun::ParseScript("press Right\n");
  for (auto _ : state) {
    headless::HeadlessHost host;
    machine::Machine pc{host};
    std::ostringstream messages;
    const int status = tourrun::RunScripted(
        host, script.commands, {".", kRunLength},
        [] {
          return tour::RunProgram([] {
            tour::StartUpSteps();
            tour::SetTimerRate(tour::kFastTimerRate);
            for (;;) machine::Halt();
          });
        },
        messages);
    benchmark::DoNotOptimize(status);
  }
  // Virtual seconds run per real second.
  state.counters["virtual_s"] =
      benchmark::Counter(static_cast<double>(state.iterations()) * (kRunLength / machine::kSecond),
                         benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ScriptedMinuteWithHeldKey)->Unit(benchmark::kMillisecond);

void BM_SnapshotPng(benchmark::State& state) {
  std::array<std::uint8_t, machine::Vga::kVisibleBytes> screen{};
  for (std::size_t i = 0; i < screen.size(); ++i) screen[i] = static_cast<std::uint8_t>(i * 7 / 13);
  machine::Vga::Dac dac{};
  for (std::size_t i = 0; i < dac.size(); ++i) {
    const auto c = static_cast<std::uint8_t>(i % 64);
    dac[i] = {c, static_cast<std::uint8_t>(63 - c), static_cast<std::uint8_t>(c / 2)};
  }
  for (auto _ : state) benchmark::DoNotOptimize(tourrun::EncodePng(screen, dac));
}
BENCHMARK(BM_SnapshotPng)->Unit(benchmark::kMillisecond);

}  // namespace
