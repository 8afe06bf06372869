// How much faster than real time the headless host runs the program's commonest wait: a
// countdown at 1024 ticks a second, polled with HLT in the loop. Reported as the counter
// virtual_s_per_wall_s (virtual seconds run per wall-clock second).
#include <benchmark/benchmark.h>

#include "game/start_up.h"
#include "platform/host/headless/headless_host.h"
#include "platform/machine/machine.h"
#include "platform/machine/pc.h"
#include "platform/services/run_time.h"
#include "timing/timer.h"

namespace {

constexpr std::size_t kWaitSlot = 3;

void CountdownWaitAtFastRate(benchmark::State& state) {
  const auto ticks = static_cast<std::uint16_t>(state.range(0));
  headless::HeadlessHost host;
  machine::Machine pc(host);
  machine::Nanoseconds waited = 0;
  tour::RunProgram([&] {
    tour::StartUpSteps();
    tour::SetTimerRate(tour::kFastTimerRate);
    const machine::Nanoseconds start = host.Now();
    for (auto _ : state) {
      tour::TickCountdown[kWaitSlot] = ticks;
      while (tour::TickCountdown[kWaitSlot] != 0) machine::Halt();
    }
    waited = host.Now() - start;
  });
  state.counters["virtual_s_per_wall_s"] = benchmark::Counter(
      static_cast<double>(waited) / machine::kSecond, benchmark::Counter::kIsRate);
  state.counters["interrupts"] = static_cast<double>(pc.InterruptsDelivered());
}

BENCHMARK(CountdownWaitAtFastRate)->Arg(1024)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
