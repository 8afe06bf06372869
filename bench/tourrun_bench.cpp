// What a scripted headless run costs: virtual time under a script with a held key at the
// menus' 1024 ticks a second, and the snapshots' PNGs: the pictures the replay scripts
// (tests/replay/scripts) snap, each compressed at a few zlib levels, with their bytes.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <variant>
#include <vector>

#include "game/start_up.h"
#include "platform/host/headless/headless_host.h"
#include "platform/host/script/script.h"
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

namespace fs = std::filesystem;

struct Picture {
  std::vector<std::uint8_t> screen;
  machine::Vga::Dac dac{};
};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every picture the replay scripts snap, taken by playing them as tourrun does into a scratch
// folder and reading back each snapshot's display memory and colours.
std::vector<Picture> ReplayPictures() {
  const fs::path scratch =
      fs::temp_directory_path() / ("tourrun_bench." + std::to_string(getpid()));
  fs::create_directories(scratch);
  const fs::path previous = fs::current_path();
  fs::current_path(TOUR_DATA_DIR);
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(TOUR_REPLAY_DIR)) {
    if (entry.path().extension() != ".txt") continue;
    const tourrun::ScriptParse parsed = tourrun::ParseScript(ReadAll(entry.path()));
    if (parsed.error) continue;
    headless::HeadlessHost host;
    machine::Machine pc{host};
    std::ostringstream messages;
    tourrun::RunScripted(
        host, parsed.commands, {scratch, tourrun::kDefaultTimeLimit},
        [] { return tour::RunTour(2); }, messages);
  }
  fs::current_path(previous);
  std::vector<Picture> pictures;
  for (const auto& entry : fs::directory_iterator(scratch)) {
    if (entry.path().extension() != ".scr") continue;
    const std::string screen = ReadAll(entry.path());
    fs::path palettePath = entry.path();
    const std::string palette = ReadAll(palettePath.replace_extension(".pal"));
    if (screen.size() != machine::Vga::kVisibleBytes || palette.size() != tourrun::kPaletteBytes) {
      continue;
    }
    Picture picture;
    picture.screen.assign(screen.begin(), screen.end());
    for (std::size_t i = 0; i < picture.dac.size(); ++i) {
      picture.dac[i] = {static_cast<std::uint8_t>(palette[i * 3]),
                        static_cast<std::uint8_t>(palette[i * 3 + 1]),
                        static_cast<std::uint8_t>(palette[i * 3 + 2])};
    }
    pictures.push_back(std::move(picture));
  }
  fs::remove_all(scratch);
  if (pictures.empty()) {
    std::fprintf(stderr, "no pictures from the replay scripts (is the data pack built?)\n");
    std::exit(EXIT_FAILURE);
  }
  return pictures;
}

// One snapshot's PNG, over the replay scripts' pictures in turn, at the zlib level given.
// `png_KiB`: the average file; `ms_per_picture`: the average time of one.
void BM_SnapshotPng(benchmark::State& state) {
  static const std::vector<Picture> pictures = ReplayPictures();
  const int level = static_cast<int>(state.range(0));
  std::size_t next = 0;
  double bytes = 0;
  for (auto _ : state) {
    const Picture& picture = pictures[next];
    next = (next + 1) % pictures.size();
    const std::vector<std::uint8_t> png = tourrun::EncodePng(
        tourrun::Screen(picture.screen.data(), machine::Vga::kVisibleBytes), picture.dac, level);
    bytes += static_cast<double>(png.size());
  }
  const auto runs = static_cast<double>(state.iterations());
  state.counters["png_KiB"] = bytes / runs / 1024.0;
  state.counters["pictures"] = static_cast<double>(pictures.size());
  state.SetLabel(level == tourrun::kPngCompressionLevel ? "the level snapshots use" : "");
}
BENCHMARK(BM_SnapshotPng)->Arg(1)->Arg(3)->Arg(6)->Arg(9)->Unit(benchmark::kMillisecond);

}  // namespace
