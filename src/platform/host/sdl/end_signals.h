// How signals end the program in the window. SDL turns SIGINT and SIGTERM into a quit event,
// which ends the program through its exit chain; SIGHUP (the terminal closed) is made to do
// the same. Once the program has ended and its report is shown in a message box, which SDL
// may show from a process of its own, the three end the process at once with the report's
// status, and the box goes with it: no process outlives the program. On Windows, Ctrl+C,
// Ctrl+Break, closing the console and logging off stand for the three. Used by the window.
#pragma once

namespace sdlhost {

// After SDL's start: SIGHUP ends the program as SIGTERM does.
void HangUpAsTerminate();

// From now on SIGTERM, SIGINT and SIGHUP end the process with `status`, and any process
// started from here (the message box's) ends with it. So does any exit within the innermost
// EndStatusScope: the display lost under the box (Xlib's exit(1)) still ends with the
// report's status.
void EndOnSignalWithStatus(int status);

// Outlives the window and SDL, whose ends may find the display gone.
class EndStatusScope {
 public:
  EndStatusScope() = default;
  EndStatusScope(const EndStatusScope&) = delete;
  EndStatusScope& operator=(const EndStatusScope&) = delete;
  ~EndStatusScope();
};

}  // namespace sdlhost
