// windows.h comes first: the other system headers build on it.
// clang-format off
#include <windows.h>
// clang-format on

#include <SDL.h>
#include <io.h>

#include <cstdio>
#include <string>

#include "platform/host/sdl/window_system.h"
#include "platform/services/system_files.h"

namespace sdlhost {

void WakeOnTime() {
  // SDL already asks for the system's 1 ms timer resolution while it runs.
}

std::thread ThreadWithoutEndingSignals(std::function<void()> body) {
  return std::thread(std::move(body));
}

bool OutputIsTerminal() {
  return _isatty(_fileno(stdout)) != 0;
}

std::filesystem::path ProgramsOwnFolder(std::string_view program) {
  char* folder = SDL_GetPrefPath("tour", std::string(program).c_str());
  if (folder == nullptr) return {};
  std::filesystem::path path = tour::PathOfText(folder);
  SDL_free(folder);
  return path;
}

std::chrono::nanoseconds SinceProcessStart() {
  FILETIME created{};
  FILETIME unused{};
  FILETIME now{};
  if (!GetProcessTimes(GetCurrentProcess(), &created, &unused, &unused, &unused)) return {};
  GetSystemTimePreciseAsFileTime(&now);
  const auto ticks = [](const FILETIME& time) {  // 100 ns each
    return static_cast<long long>((static_cast<unsigned long long>(time.dwHighDateTime) << 32) |
                                  time.dwLowDateTime);
  };
  return std::chrono::nanoseconds((ticks(now) - ticks(created)) * 100);
}

}  // namespace sdlhost
