// The window's measuring mode, for figures on how it presents (not for players): with
// TOUR_MEASURE in the environment, standard error gets one line when the first picture has
// been presented, how long after the start, and one line a second with the number of frames
// presented in it. TOUR_MEASURE may hold the launch time in nanoseconds since the epoch (as
// `date +%s%N` prints it), which is the start then; otherwise the start is the process's
// (on Linux from /proc, to the kernel's 10 ms). Used by the window host.
#pragma once

#include <chrono>
#include <cstdio>
#include <optional>
#include <string>

namespace sdlhost {

class PresentMeter {
 public:
  // Reads the environment; does nothing unless TOUR_MEASURE is set.
  explicit PresentMeter(std::string program);

  // A frame has just been presented.
  void Presented();

 private:
  using Clock = std::chrono::steady_clock;

  std::string program_;
  std::optional<Clock::time_point> start_;  // set in measuring mode only
  bool firstSeen_ = false;
  Clock::time_point second_{};
  int frames_ = 0;
};

}  // namespace sdlhost
