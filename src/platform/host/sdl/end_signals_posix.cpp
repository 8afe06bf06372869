#include <pthread.h>
#include <sys/prctl.h>
#include <unistd.h>

#include <array>
#include <csignal>
#include <cstdlib>

#include "platform/host/sdl/end_signals.h"

namespace sdlhost {

namespace {

constexpr std::array kEndingSignals = {SIGTERM, SIGINT, SIGHUP};

volatile std::sig_atomic_t endStatus = 0;
volatile std::sig_atomic_t exitKeepsStatus = 0;
pid_t boxParent = 0;

void Install(int signal, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  sigaction(signal, &action, nullptr);
}

void HangUp(int) {
  kill(getpid(), SIGTERM);
}

void EndAtOnce(int) {
  _exit(endStatus);
}

// Xlib ends the process with exit(1) when the display goes away; the report's status stands.
void EndWithReportStatus() {
  if (exitKeepsStatus != 0) _exit(endStatus);
}

// In a process forked from here: it dies with its parent, and the signals end it as they
// would any program.
void ChildEndsWithParent() {
  prctl(PR_SET_PDEATHSIG, SIGKILL);
  if (getppid() != boxParent) _exit(endStatus);  // the parent was already gone
  for (const int signal : kEndingSignals) Install(signal, SIG_DFL);
}

}  // namespace

void HangUpAsTerminate() {
  Install(SIGHUP, HangUp);
}

void EndOnSignalWithStatus(int status) {
  static bool forksWatched = false;
  static bool exitWatched = false;
  endStatus = status;
  boxParent = getpid();
  if (!forksWatched) forksWatched = pthread_atfork(nullptr, nullptr, ChildEndsWithParent) == 0;
  if (!exitWatched) exitWatched = std::atexit(EndWithReportStatus) == 0;
  exitKeepsStatus = 1;
  for (const int signal : kEndingSignals) Install(signal, EndAtOnce);
}

EndStatusScope::~EndStatusScope() {
  exitKeepsStatus = 0;
}

}  // namespace sdlhost
