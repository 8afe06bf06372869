// Runs a program on the headless host under a parsed script: every command becomes an event
// at its virtual time, held keys repeat, snapshots are written when their time comes, and the
// program is ended through its exit chain when the time limit runs out. Used by tourrun's main
// and by tests that run a part of the program under a script.
#pragma once

#include <filesystem>
#include <functional>
#include <iosfwd>
#include <span>

#include "options.h"
#include "platform/host/headless/headless_host.h"
#include "platform/host/script/script.h"

namespace tourrun {

inline constexpr int kTimedOutStatus = 124;
inline constexpr int kSnapFailedStatus = 1;

struct RunSettings {
  std::filesystem::path snapDir = ".";
  Nanoseconds timeLimit = kDefaultTimeLimit;
};

// `program` runs the program on the machine attached to `host` and returns its exit status.
// Returns that status; 124 when the time limit ended the program; 1 when a snapshot could not
// be written (the program is then ended as by `quit`). tourrun's own messages go to `messages`.
int RunScripted(headless::HeadlessHost& host, std::span<const Command> commands,
                const RunSettings& settings, const std::function<int()>& program,
                std::ostream& messages);
// The same, with the commands read as the run reaches them: a script's text costs no more.
int RunScripted(headless::HeadlessHost& host, const CommandCursor& commands,
                const RunSettings& settings, const std::function<int()>& program,
                std::ostream& messages);

}  // namespace tourrun
