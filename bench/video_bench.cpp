// What tourrun's --frames and --video cost beside a plain replay: the replay scripts run as
// tourrun runs them, with nothing taken (the reference), every frame written as PNGs, or the
// video written to /dev/null (its drawing alone) or into a file in the temporary folder (with
// the disk's writing). `fps`: retraces presented a real second; `x_real_time`: machine seconds
// a real second, above 1 faster than real time. start_up is the presents screen's fades and a
// still menu, front_end mostly still menus and the typed introduction, doors mostly walking
// with the colour cycling.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>

#include "frame_files.h"
#include "game/start_up.h"
#include "platform/host/headless/headless_host.h"
#include "platform/host/script/script.h"
#include "platform/machine/machine.h"
#include "presented_frames.h"
#include "runner.h"

namespace {

namespace fs = std::filesystem;

enum Output { kNothing, kFrames, kVideoDrawn, kVideoFile };
constexpr std::array<const char*, 3> kScripts = {"start_up", "front_end", "doors"};

std::string ReadAll(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void BM_FramesAndVideo(benchmark::State& state) {
  const auto output = static_cast<Output>(state.range(0));
  const std::string name = kScripts[static_cast<std::size_t>(state.range(1))];
  const tourrun::ScriptParse script =
      tourrun::ParseScript(ReadAll(fs::path(TOUR_REPLAY_DIR) / (name + ".txt")));
  const fs::path scratch = fs::temp_directory_path() / ("video_bench." + std::to_string(getpid()));
  fs::create_directories(scratch);
  const fs::path previous = fs::current_path();
  fs::current_path(TOUR_DATA_DIR);
  double retraces = 0;
  double machineSeconds = 0;
  for (auto _ : state) {
    std::optional<tourrun::FrameFolder> folder;
    std::optional<tourrun::VideoFile> video;
    std::string error;
    if (output == kFrames) error = folder.emplace().Open(scratch / "frames");
    if (output == kVideoDrawn) error = video.emplace().Open("/dev/null");
    if (output == kVideoFile) error = video.emplace().Open(scratch / "run.y4m");
    headless::HeadlessHost host;
    machine::Machine pc{host};
    tourrun::PresentedFrames frames([&](const tourrun::PresentedFrame& presented) {
      retraces += 1;
      if (error.empty() && folder) error = folder->Take(presented);
      if (error.empty() && video) error = video->Take(presented);
    });
    frames.Watch(host);
    std::ostringstream messages;
    tourrun::RunScripted(
        host, script.commands, {scratch, tourrun::kDefaultTimeLimit},
        [] { return tour::RunTour(2); }, messages);
    frames.End(host, pc);
    machineSeconds += static_cast<double>(host.Now()) / machine::kSecond;
    if (error.empty() && folder) error = folder->Finish();
    if (error.empty() && video) error = video->Finish();
    if (!error.empty()) state.SkipWithError(error.c_str());
  }
  fs::current_path(previous);
  fs::remove_all(scratch);
  state.counters["fps"] = benchmark::Counter(retraces, benchmark::Counter::kIsRate);
  state.counters["x_real_time"] = benchmark::Counter(machineSeconds, benchmark::Counter::kIsRate);
  state.SetLabel(name + (output == kNothing      ? " replay alone"
                         : output == kFrames     ? " --frames"
                         : output == kVideoDrawn ? " --video /dev/null"
                                                 : " --video file"));
}
// The video into a file only for start_up's few seconds: 5.76 MB a picture fills a disk soon.
BENCHMARK(BM_FramesAndVideo)
    ->ArgsProduct({{kNothing, kFrames, kVideoDrawn}, {0, 1, 2}})
    ->Args({kVideoFile, 0})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
