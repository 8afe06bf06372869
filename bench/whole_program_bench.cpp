// The whole program under every replay script (tests/replay/scripts) over the generated data
// pack, in one process on the headless host, as the replay regression plays them but without
// writing the snapshots (their PNGs cost tourrun, not the program; tourrun_bench measures
// them). Counters: virtual seconds played per wall second (and per second of the process's
// processor time, which a busy machine does not stretch), the process's peak resident set and
// the largest peak of live blocks in any one run.
#include <benchmark/benchmark.h>
#include <sys/resource.h>
#include <time.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "game/start_up.h"
#include "platform/host/headless/headless_host.h"
#include "platform/host/script/script.h"
#include "platform/machine/machine.h"
#include "platform/services/memory.h"
#include "runner.h"

namespace {

namespace fs = std::filesystem;

constexpr double kBytesPerMiB = 1024.0 * 1024.0;
constexpr double kBytesPerKiB = 1024.0;

// A script of the program's fatal ends plays over a damaged copy of the pack ("# data: ..."),
// which this benchmark of the program over the whole pack leaves to the replay regression.
bool NeedsDamagedData(const std::string& text) {
  return text.starts_with("# data: ") || text.find("\n# data: ") != std::string::npos;
}

struct Replay {
  std::vector<tourrun::Command> commands;
  std::uint8_t walkingSpeed = 2;  // a script named "..._slow" plays the slow-walking program
};

// Every script's commands, snapshots left out; an unreadable script ends the benchmark.
std::vector<Replay> LoadScripts() {
  std::vector<fs::path> paths;
  for (const auto& entry : fs::directory_iterator(TOUR_REPLAY_DIR)) {
    if (entry.path().extension() == ".txt") paths.push_back(entry.path());
  }
  std::sort(paths.begin(), paths.end());
  std::vector<Replay> scripts;
  for (const fs::path& path : paths) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    if (NeedsDamagedData(text.str())) continue;
    tourrun::ScriptParse parsed = tourrun::ParseScript(text.str());
    if (parsed.error) {
      std::fprintf(stderr, "%s line %d: %s\n", path.c_str(), parsed.error->line,
                   parsed.error->message.c_str());
      std::exit(EXIT_FAILURE);
    }
    std::erase_if(parsed.commands, [](const tourrun::Command& command) {
      return std::holds_alternative<tourrun::SnapCommand>(command.action);
    });
    const bool slow = path.stem().string().ends_with("_slow");
    scripts.push_back({std::move(parsed.commands), static_cast<std::uint8_t>(slow ? 1 : 2)});
  }
  return scripts;
}

double PeakResidentBytes() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_maxrss) * kBytesPerKiB;  // ru_maxrss is in KiB
}

double ProcessorSeconds() {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void BM_WholeProgramReplays(benchmark::State& state) {
  const std::vector<Replay> scripts = LoadScripts();
  const fs::path previous = fs::current_path();
  fs::current_path(TOUR_DATA_DIR);
  double virtualSeconds = 0;
  std::size_t ledgerPeak = 0;
  const double processorStart = ProcessorSeconds();
  for (auto _ : state) {
    for (const Replay& replay : scripts) {
      headless::HeadlessHost host;
      machine::Machine pc{host};
      std::ostringstream messages;
      const int status = tourrun::RunScripted(
          host, replay.commands, {}, [speed = replay.walkingSpeed] { return tour::RunTour(speed); },
          messages);
      if (status != 0) state.SkipWithError("a replay did not end with status 0");
      virtualSeconds += static_cast<double>(host.Now()) / machine::kSecond;
      ledgerPeak = std::max(ledgerPeak, tour::Ledger().peakBytes);
    }
  }
  const double processorSeconds = ProcessorSeconds() - processorStart;
  fs::current_path(previous);
  state.counters["virtual_x_cpu"] = virtualSeconds / processorSeconds;
  state.counters["virtual_x"] = benchmark::Counter(virtualSeconds, benchmark::Counter::kIsRate);
  state.counters["virtual_s"] = virtualSeconds / static_cast<double>(state.iterations());
  state.counters["peak_rss_MiB"] = PeakResidentBytes() / kBytesPerMiB;
  state.counters["ledger_peak_KiB"] = static_cast<double>(ledgerPeak) / kBytesPerKiB;
}
BENCHMARK(BM_WholeProgramReplays)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
