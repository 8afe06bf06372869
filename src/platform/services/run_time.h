// The run time: the program's one entry, its exit chain and its one fatal end.
//
// ExitChain holds the newest exit procedure. A module joins it at start-up by saving the
// reference it finds and putting its own procedure in place; its procedure puts the saved
// one back. At every end, normal or fatal, the run time calls the chain until it is empty.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tour {

using ExitProcedure = void (*)();

extern ExitProcedure ExitChain;

// Runs `program` with a fresh run time (no exit procedures, no pending I/O result, the
// random sequence from its start) on the attached machine, then the exit chain. Returns the
// exit status: 0, or the code of a fatal error. Blocks still live after the exit chain are
// then freed and counted in the ledger, as the system frees an ended program's memory. A
// quit request from the host ends the program with status 0 at its next safe point.
int RunProgram(const std::function<void()>& program);

// Ends the program at once with `status`; the exit chain still runs.
[[noreturn]] void EndProgram(int status);

// Ends the program with `code` after the exit chain has run, reporting
// "Runtime error NNN at LOCATION." on the console.
[[noreturn]] void FatalError(std::uint16_t code, std::string_view location);

// The report line FatalError writes.
std::string FatalReport(std::uint16_t code, std::string_view location);

}  // namespace tour
