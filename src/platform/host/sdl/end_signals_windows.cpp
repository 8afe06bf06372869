// windows.h comes first: the other system headers build on it.
// clang-format off
#include <windows.h>
// clang-format on

#include <SDL.h>

#include "platform/host/sdl/end_signals.h"

namespace sdlhost {

namespace {

// -1 while the program runs; its status once it has ended and its report is shown.
volatile LONG endStatus = -1;

// Ctrl+C, Ctrl+Break, the console closed, logging off, shutting down: as SIGINT, SIGTERM and
// SIGHUP on Linux. The system calls this on a thread of its own.
BOOL WINAPI OnConsoleEvent(DWORD event) {
  const LONG status = endStatus;
  // After the report: at once, without exit handlers, and the message box goes with us.
  if (status >= 0) TerminateProcess(GetCurrentProcess(), static_cast<UINT>(status));
  SDL_Event quit{};
  quit.type = SDL_QUIT;
  SDL_PushEvent(&quit);
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
  // For the others the system ends the process when this returns: the exit chain ends it
  // first, from the window's thread.
  Sleep(INFINITE);
  return TRUE;
}

}  // namespace

void HangUpAsTerminate() {
  SetConsoleCtrlHandler(OnConsoleEvent, TRUE);
}

void EndOnSignalWithStatus(int status) {
  InterlockedExchange(&endStatus, status);
}

// No display goes away under the box here: nothing to undo.
EndStatusScope::~EndStatusScope() = default;

}  // namespace sdlhost
