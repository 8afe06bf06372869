// Measures the window host on whatever display it is started on:
//   1. CPU use while a program waits in a loop that halts, with the timer at 1024 Hz;
//   2. the tick and retrace rates the program sees against the wall clock, over 10 s;
//   3. the time from an SDL key event to the program's keyboard handler, and from there to
//      the frame that shows it reaching the window.
// Not a test: it prints figures. Usage: sdl_host_measure [seconds]   (10 by default)
#include <SDL.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "platform/host/sdl/window.h"
#include "platform/machine/machine.h"
#include "platform/machine/pit.h"

namespace {

using Clock = std::chrono::steady_clock;
using machine::Machine;
using machine::Vga;

constexpr std::uint16_t kMenuDivisor = 1165;  // 1024 ticks a second
constexpr int kLatencySamples = 40;

std::int64_t ticks = 0;
Clock::time_point keySeen;
bool keyArrived = false;
std::atomic<Clock::rep> lastPresented{0};

void CountTick() {
  ++ticks;
  machine::Out8(machine::kPicCommandPort, machine::kEndOfInterrupt);
}

void NoteKey() {
  const std::uint8_t code = machine::In8(machine::kKeyboardDataPort);
  if (code == 0x1C) {  // Enter's make code: the KeyDown entry would change here
    keySeen = Clock::now();
    keyArrived = true;
  }
  machine::Out8(machine::kPicCommandPort, machine::kEndOfInterrupt);
}

double CpuSeconds() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

bool InRetrace() {
  return (machine::In8(machine::kInputStatusPort) & Vga::kRetraceBit) != 0;
}

// The program's own wait for the retrace: halt until the bit falls, then until it rises.
void WaitVerticalRetrace() {
  while (InRetrace()) machine::Halt();
  while (!InRetrace()) machine::Halt();
}

struct Sample {
  double wall;  // seconds
  double ticks;
  double retraces;
};

// The least-squares slope of `count` against the wall clock.
double Slope(const std::vector<Sample>& samples, double Sample::*count) {
  double meanWall = 0;
  double meanCount = 0;
  for (const Sample& sample : samples) {
    meanWall += sample.wall;
    meanCount += sample.*count;
  }
  meanWall /= static_cast<double>(samples.size());
  meanCount /= static_cast<double>(samples.size());
  double covariance = 0;
  double variance = 0;
  for (const Sample& sample : samples) {
    covariance += (sample.wall - meanWall) * (sample.*count - meanCount);
    variance += (sample.wall - meanWall) * (sample.wall - meanWall);
  }
  return covariance / variance;
}

double Ms(Clock::duration d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

void PushKey(Uint32 type) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.scancode = SDL_SCANCODE_RETURN;
  SDL_PushEvent(&event);
}

int Measure(double seconds) {
  machine::SetVideoModeFirmware(Vga::kGraphicsMode);
  machine::SetInterruptVector(Machine::kTimerVector, CountTick);
  machine::SetInterruptVector(Machine::kKeyboardVector, NoteKey);
  machine::Out8(machine::kPitControlPort, 0x36);
  machine::Out8(machine::kPitChannel0Port, kMenuDivisor & 0xFF);
  machine::Out8(machine::kPitChannel0Port, kMenuDivisor >> 8);

  // 1 and 2: a menu's wait, counting what the program sees. The machine runs up to the pacing
  // slack ahead of the wall clock, so a rate is the slope of the counts against the wall clock
  // over every retrace (least squares), not two end points that each may be early by the slack.
  WaitVerticalRetrace();
  const std::int64_t ticksBefore = ticks;
  const double cpuBefore = CpuSeconds();
  const Clock::time_point start = Clock::now();
  std::vector<Sample> samples;
  for (std::int64_t retraces = 0; Ms(Clock::now() - start) < seconds * 1000; ++retraces) {
    WaitVerticalRetrace();
    samples.push_back({Ms(Clock::now() - start) / 1000, static_cast<double>(ticks - ticksBefore),
                       static_cast<double>(retraces)});
  }
  const double wall = Ms(Clock::now() - start) / 1000;
  const double cpu = CpuSeconds() - cpuBefore;
  const double tickHz = Slope(samples, &Sample::ticks);
  const double retraceHz = Slope(samples, &Sample::retraces);
  const double trueTickHz = static_cast<double>(machine::Pit::kInputHz) / kMenuDivisor;
  const double trueRetraceHz = 25.175e6 / (800.0 * 449.0);
  std::printf("waiting %.1f s: CPU %.2f %% of one core\n", wall, 100 * cpu / wall);
  std::printf("ticks    %.3f Hz (true %.3f Hz): %+.4f %%\n", tickHz, trueTickHz,
              100 * (tickHz / trueTickHz - 1));
  std::printf("retraces %.3f Hz (true %.4f Hz): %+.4f %% (every pulse seen by polling 3DAh)\n",
              retraceHz, trueRetraceHz, 100 * (retraceHz / trueRetraceHz - 1));

  // 3: key event to handler, handler to the frame in the window.
  std::vector<double> toHandler;
  std::vector<double> toWindow;
  for (int i = 0; i < kLatencySamples; ++i) {
    WaitVerticalRetrace();
    keyArrived = false;
    const Clock::time_point pushed = Clock::now();
    PushKey(SDL_KEYDOWN);
    while (!keyArrived) machine::Halt();
    toHandler.push_back(Ms(keySeen - pushed));
    // What a screen does on a key: change the picture and wait for the retrace to show it.
    machine::DisplayWindow()[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(i + 1);
    while (Clock::time_point(Clock::duration(lastPresented.load())) < keySeen) machine::Halt();
    toWindow.push_back(Ms(Clock::time_point(Clock::duration(lastPresented.load())) - pushed));
    PushKey(SDL_KEYUP);
  }
  std::sort(toHandler.begin(), toHandler.end());
  std::sort(toWindow.begin(), toWindow.end());
  const auto report = [](const char* what, const std::vector<double>& v) {
    std::printf("%s: median %.3f ms, worst %.3f ms of %zu\n", what, v[v.size() / 2], v.back(),
                v.size());
  };
  report("SDL key event to the keyboard handler", toHandler);
  report("SDL key event to its frame presented ", toWindow);
  return 0;
}

double seconds = 10;

}  // namespace

int main(int argc, char** argv) {
  if (argc > 1) seconds = std::atof(argv[1]);
  return sdlhost::RunInWindow({"sdl_host_measure", [] { return Measure(seconds); },
                               [] { lastPresented = Clock::now().time_since_epoch().count(); }});
}
