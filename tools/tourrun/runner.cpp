#include "runner.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <ostream>
#include <vector>

#include "platform/host/script/command_schedule.h"
#include "platform/host/script/session.h"
#include "platform/host/script/typematic.h"
#include "platform/host/snapshot/snapshot.h"
#include "platform/machine/machine.h"

namespace tourrun {

namespace {

using machine::Machine;

// Shared with the scheduled events, which may outlive the run in the host's queue.
struct RunState {
  bool active = true;  // false once the run is over: later events do nothing
  bool timedOut = false;
  bool snapFailed = false;
  int lastLineReached = 0;
};

template <class... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};
// Spelled out for compilers that do not deduce an aggregate's arguments (clang before 17).
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

void Perform(Machine& pc, const Command& command, const RunSettings& settings, RunState& state,
             std::ostream& messages) {
  state.lastLineReached = std::max(state.lastLineReached, command.line);
  std::visit(Overloaded{
                 [](const KeyCommand&) {},  // its bytes are scheduled on their own
                 [&](const SnapCommand& snap) {
                   const std::string error = WriteSnapshot(settings.snapDir, snap.name, pc.vga());
                   if (error.empty()) return;
                   messages << "tourrun: script line " << command.line << ": " << error << '\n';
                   state.snapFailed = true;
                   pc.RequestQuit();
                 },
                 [&](const auto&) { ApplyInput(pc, command.action); },
             },
             command.action);
}

std::string SecondsText(Nanoseconds time) {
  char text[32];
  std::snprintf(text, sizeof text, "%.6f s", static_cast<double>(time) / machine::kSecond);
  return text;
}

}  // namespace

int RunScripted(headless::HeadlessHost& host, std::span<const Command> commands,
                const RunSettings& settings, const std::function<int()>& program,
                std::ostream& messages) {
  return RunScripted(host, CommandCursor(commands), settings, program, messages);
}

int RunScripted(headless::HeadlessHost& host, const CommandCursor& commands,
                const RunSettings& settings, const std::function<int()>& program,
                std::ostream& messages) {
  auto state = std::make_shared<RunState>();
  TypeKeyCommands(commands, settings.timeLimit,
                  [&host](Nanoseconds when, headless::HeadlessHost::Action action) {
                    host.At(when, std::move(action));
                  });
  CommandClock clock{
      [&host](Nanoseconds when, headless::HeadlessHost::Action action) {
        host.At(when, std::move(action));
      },
      // A snapshot only looks: the program's time and input stay as they would be without it.
      [&host](Nanoseconds when, std::function<void()> look) { host.LookAt(when, std::move(look)); },
  };
  ScheduleCommands(
      commands, std::move(clock),
      [settings, state, &messages](Machine& pc, const Command& command) {
        if (state->active) Perform(pc, command, settings, *state, messages);
      },
      settings.timeLimit,
      // After the script's own commands of the same moment.
      [&host, state, limit = settings.timeLimit] {
        host.At(limit, [state](Machine& pc) {
          if (!state->active) return;
          if (!pc.QuitRequested()) state->timedOut = true;
          pc.RequestQuit();
        });
      });

  const int status = program();
  state->active = false;

  // A snapshot the run did not reach shows what the program left on the display: a recording
  // of a program that ended by itself ends so. A quit then is moot; anything else is named.
  bool named = false;
  CommandCursor rest = commands;
  while (const std::optional<Command> next = rest.Next()) {
    const Command& command = *next;
    if (command.line <= state->lastLineReached) continue;
    if (std::holds_alternative<SnapCommand>(command.action)) {
      Perform(Machine::Current(), command, settings, *state, messages);
    } else if (!named && !std::holds_alternative<QuitCommand>(command.action)) {
      named = true;
      messages << "tourrun: the program ended at " << SecondsText(host.Now())
               << ", before script line " << command.line << '\n';
    }
  }
  if (state->timedOut) {
    messages << "tourrun: time limit of " << SecondsText(settings.timeLimit) << " reached\n";
    return kTimedOutStatus;
  }
  if (state->snapFailed) return kSnapFailedStatus;
  return status;
}

}  // namespace tourrun
