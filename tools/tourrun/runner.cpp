#include "runner.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <ostream>
#include <vector>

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

// Each key event schedules the one after it, so the queue holds one key event at a time
// however long a key is held.
void TypeNext(headless::HeadlessHost& host, const std::shared_ptr<Typist>& typist) {
  std::optional<KeyBytes> next = typist->Next();
  if (!next) return;
  host.At(next->time, [&host, typist, bytes = std::move(next->bytes)](Machine& pc) {
    for (const std::uint8_t code : bytes) pc.keyboard().Enqueue(code);
    TypeNext(host, typist);
  });
}

void ScheduleKeys(headless::HeadlessHost& host, std::span<const Command> commands,
                  Nanoseconds horizon) {
  std::vector<KeyStroke> strokes;
  for (const Command& command : commands) {
    if (const auto* key = std::get_if<KeyCommand>(&command.action)) {
      strokes.push_back({command.time, key->motion, key->key});
    }
  }
  TypeNext(host, std::make_shared<Typist>(std::move(strokes), horizon));
}

void Perform(Machine& pc, const Command& command, const RunSettings& settings, RunState& state,
             std::ostream& messages) {
  state.lastLineReached = command.line;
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
  auto state = std::make_shared<RunState>();
  ScheduleKeys(host, commands, settings.timeLimit);
  for (const Command& command : commands) {
    host.At(command.time, [command, settings, state, &messages](Machine& pc) {
      if (state->active) Perform(pc, command, settings, *state, messages);
    });
  }
  // After the script's own commands of the same moment.
  host.At(settings.timeLimit, [state](Machine& pc) {
    if (!state->active) return;
    if (!pc.QuitRequested()) state->timedOut = true;
    pc.RequestQuit();
  });

  const int status = program();
  state->active = false;

  // A snapshot the run did not reach shows what the program left on the display: a recording
  // of a program that ended by itself ends so. A quit then is moot; anything else is named.
  bool named = false;
  for (const Command& command : commands) {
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
