#include "platform/services/run_time.h"

#include <cstdio>

#include "platform/machine/machine.h"
#include "platform/services/console.h"
#include "platform/services/files.h"
#include "platform/services/memory.h"
#include "platform/services/random.h"

namespace tour {

ExitProcedure ExitChain = nullptr;

namespace {

// How the program's end travels from wherever it happens up to RunProgram: the one
// exception in the program, never caught anywhere else.
struct ProgramEnd {
  int status;
  std::string report;
};

bool programRunning = false;

void EndOnQuit() {
  if (programRunning) throw ProgramEnd{0, {}};
}

// Members run newest first, each once. A fatal error inside a member ends that member only;
// its report replaces the earlier one, as the last error is the one a user sees.
void RunExitChain(ProgramEnd& end) {
  while (ExitChain != nullptr) {
    const ExitProcedure member = ExitChain;
    ExitChain = nullptr;
    TakeIoResult();
    try {
      member();
    } catch (ProgramEnd& inner) {
      end = std::move(inner);
    }
  }
}

}  // namespace

int RunProgram(const std::function<void()>& program) {
  ExitChain = nullptr;
  TakeIoResult();
  ResetRandom();
  ResetBlockLedger();
  machine::Machine::Current().SetQuitHandler(EndOnQuit);
  ProgramEnd end{0, {}};
  programRunning = true;
  try {
    program();
  } catch (ProgramEnd& caught) {
    end = std::move(caught);
  }
  programRunning = false;
  RunExitChain(end);
  // A quit or a fatal error in the middle of a game leaves the game's blocks and files to the
  // system, which frees and closes them as the program ends.
  ReleaseBlocksLeftAtEnd();
  CloseAllFiles();
  if (!end.report.empty()) {
    ConsoleWrite(end.report);
    ConsoleEndLine();
  }
  return end.status;
}

void EndProgram(int status) {
  throw ProgramEnd{status, {}};
}

std::string FatalReport(std::uint16_t code, std::string_view location) {
  char number[8];
  std::snprintf(number, sizeof number, "%03u", static_cast<unsigned>(code));
  std::string report = "Runtime error ";
  report += number;
  report += " at ";
  report += location;
  report += '.';
  return report;
}

void FatalError(std::uint16_t code, std::string_view location) {
  throw ProgramEnd{code, FatalReport(code, location)};
}

}  // namespace tour
