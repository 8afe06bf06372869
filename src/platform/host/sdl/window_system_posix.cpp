#include <pthread.h>
#include <sys/prctl.h>
#include <time.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/host/sdl/window_system.h"

namespace sdlhost {

void WakeOnTime() {
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);  // timer slack of 1 ns
}

std::thread ThreadWithoutEndingSignals(std::function<void()> body) {
  sigset_t ending;
  sigemptyset(&ending);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) sigaddset(&ending, signal);
  sigset_t before;
  pthread_sigmask(SIG_BLOCK, &ending, &before);
  std::thread thread(std::move(body));
  pthread_sigmask(SIG_SETMASK, &before, nullptr);
  return thread;
}

bool OutputIsTerminal() {
  return isatty(STDOUT_FILENO) != 0;
}

std::filesystem::path ProgramsOwnFolder(std::string_view) {
  return {};  // the settings follow XDG_CONFIG_HOME and HOME
}

// From the process's start time in clock ticks since boot (/proc, to the kernel's 10 ms).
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
  timespec now{};
  clock_gettime(CLOCK_BOOTTIME, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec) - started;
}

}  // namespace sdlhost
