// The few things the window host asks of the operating system beyond SDL, with a POSIX and a
// Windows side. Used by the window host.
#pragma once

#include <chrono>
#include <filesystem>
#include <functional>
#include <string_view>
#include <thread>

namespace sdlhost {

// The calling thread's timed waits end as close to their deadlines as the system allows.
void WakeOnTime();

// A thread running `body` that leaves the signals ending the program (SIGINT, SIGTERM, SIGHUP)
// to the threads there were; on Windows, where no signal ends it, just a thread.
std::thread ThreadWithoutEndingSignals(std::function<void()> body);

// Standard output goes to a terminal (a console on Windows), where a report can be read.
bool OutputIsTerminal();

// Where the system keeps the named program's own files (SDL_GetPrefPath's folder, made if
// missing) on systems that have one such place for them (Windows); empty elsewhere.
std::filesystem::path ProgramsOwnFolder(std::string_view program);

// How long ago this process started.
std::chrono::nanoseconds SinceProcessStart();

}  // namespace sdlhost
