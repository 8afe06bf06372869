// The few things the window host asks of the operating system beyond SDL, with a POSIX and a
// Windows side. Used by the window host.
#pragma once

#include <chrono>

namespace sdlhost {

// The calling thread's timed waits end as close to their deadlines as the system allows.
void WakeOnTime();

// Standard output goes to a terminal (a console on Windows), where a report can be read.
bool OutputIsTerminal();

// How long ago this process started.
std::chrono::nanoseconds SinceProcessStart();

}  // namespace sdlhost
