/*
 * Reports on standard error how long the first picture took and then how many frames were
 * presented in each stretch of a second or more. The constructor fixes the start only when
 * TOUR_MEASURE is set; otherwise start_ stays empty and Presented returns at once.
 */
#include "platform/host/sdl/present_meter.h"

#include <cstdlib>

#include "platform/host/sdl/window_system.h"

namespace sdlhost {

namespace {

constexpr std::int64_t kPlausibleEpochNanoseconds = 1'000'000'000'000'000'000;

std::chrono::nanoseconds SinceEpoch() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(
      std::chrono::system_clock::now().time_since_epoch());
}

double Milliseconds(std::chrono::nanoseconds d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

PresentMeter::PresentMeter(std::string program) : program_(std::move(program)) {
  const char* setting = std::getenv("TOUR_MEASURE");
  if (setting == nullptr) return;
  const long long launched = std::atoll(setting);
  // A large value is taken as the launch time in nanoseconds since the epoch; anything smaller,
  // including text that atoll reads as 0, falls back to the process's own start.
  const std::chrono::nanoseconds ago = launched > kPlausibleEpochNanoseconds
                                           ? SinceEpoch() - std::chrono::nanoseconds(launched)
                                           : SinceProcessStart();
  start_ = Clock::now() - std::chrono::duration_cast<Clock::duration>(ago);
}

void PresentMeter::Presented() {
  if (!start_) return;
  const Clock::time_point now = Clock::now();
  if (!firstSeen_) {
    firstSeen_ = true;
    second_ = now;
    std::fprintf(stderr, "%s: first picture presented %.1f ms after the start\n", program_.c_str(),
                 Milliseconds(now - *start_));
    return;
  }
  ++frames_;
  // Tested only when a frame is presented, so a stretch can run past a second; the real length is
  // printed for that reason.
  if (now - second_ >= std::chrono::seconds(1)) {
    std::fprintf(stderr, "%s: %d frames presented in %.3f s\n", program_.c_str(), frames_,
                 Milliseconds(now - second_) / 1000);
    frames_ = 0;
    second_ = now;
  }
}

}  // namespace sdlhost
