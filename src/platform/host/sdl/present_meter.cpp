#include "platform/host/sdl/present_meter.h"

#include <time.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

namespace sdlhost {

namespace {

constexpr std::int64_t kPlausibleEpochNanoseconds = 1'000'000'000'000'000'000;

std::chrono::nanoseconds ClockNow(clockid_t clock) {
  timespec now{};
  clock_gettime(clock, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

// How long ago the process started, from its start time in clock ticks since boot.
std::chrono::nanoseconds SinceProcessStart() {
  std::ifstream stat("/proc/self/stat");
  std::string line;
  std::getline(stat, line);
  // The command name may hold spaces; the fields after it are plain.
  std::istringstream fields(line.substr(line.rfind(')') + 2));
  std::string field;
  constexpr int kFieldsBeforeStartTime = 19;  // from the state, the field after the name
  for (int i = 0; i < kFieldsBeforeStartTime && fields >> field; ++i) {
  }
  long long ticks = 0;
  fields >> ticks;
  const auto started = std::chrono::nanoseconds(std::chrono::seconds(ticks)) / sysconf(_SC_CLK_TCK);
  return ClockNow(CLOCK_BOOTTIME) - started;
}

double Milliseconds(std::chrono::nanoseconds d) {
  return std::chrono::duration<double, std::milli>(d).count();
}

}  // namespace

PresentMeter::PresentMeter(std::string program) : program_(std::move(program)) {
  const char* setting = std::getenv("TOUR_MEASURE");
  if (setting == nullptr) return;
  const long long launched = std::atoll(setting);
  const std::chrono::nanoseconds ago =
      launched > kPlausibleEpochNanoseconds
          ? ClockNow(CLOCK_REALTIME) - std::chrono::nanoseconds(launched)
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
  if (now - second_ >= std::chrono::seconds(1)) {
    std::fprintf(stderr, "%s: %d frames presented in %.3f s\n", program_.c_str(), frames_,
                 Milliseconds(now - second_) / 1000);
    frames_ = 0;
    second_ = now;
  }
}

}  // namespace sdlhost
