#include "platform/host/script/command_schedule.h"

#include <memory>
#include <optional>
#include <variant>

#include "platform/machine/machine.h"

namespace tourrun {

namespace {

bool IsSnap(const Command& command) {
  return std::holds_alternative<SnapCommand>(command.action);
}

// Two readings of the script: one for the clock's moments, each put on by the one before it as
// that one runs (at the same time, it then runs in the same pass of the clock); and one ahead
// of it for the snapshots, whose looks must all be on the clock before time reaches them.
struct Schedule {
  CommandCursor moments;
  CommandCursor snaps;
  CommandClock clock;
  PerformCommand perform;
  Nanoseconds boundary;
  std::function<void()> boundaryPassed;
  std::optional<Command> snapAhead;  // the first snapshot not yet on the clock
};

std::optional<Command> NextOf(CommandCursor& cursor, bool snaps) {
  for (;;) {
    std::optional<Command> command = cursor.Next();
    if (!command || IsSnap(*command) == snaps) return command;
  }
}

// Every snapshot up to `until` goes on the clock.
void PutSnapsOn(const std::shared_ptr<Schedule>& schedule, Nanoseconds until) {
  if (!schedule->clock.look) return;
  while (schedule->snapAhead && schedule->snapAhead->time <= until) {
    const Nanoseconds time = schedule->snapAhead->time;
    schedule->clock.look(time, [schedule, command = std::move(*schedule->snapAhead)] {
      schedule->perform(machine::Machine::Current(), command);
    });
    schedule->snapAhead = NextOf(schedule->snaps, true);
  }
}

void PutNextOn(const std::shared_ptr<Schedule>& schedule) {
  std::optional<Command> next = NextOf(schedule->moments, false);
  if (schedule->boundaryPassed && (!next || next->time > schedule->boundary)) {
    PutSnapsOn(schedule, schedule->boundary);
    std::function<void()> passed = std::move(schedule->boundaryPassed);
    schedule->boundaryPassed = {};
    passed();
  }
  if (!next) {
    PutSnapsOn(schedule, kLatestScriptTime);
    return;
  }
  const Nanoseconds time = next->time;
  PutSnapsOn(schedule, time);
  schedule->clock.at(time, [schedule, command = std::move(*next)](machine::Machine& pc) {
    schedule->perform(pc, command);
    PutNextOn(schedule);
  });
}

}  // namespace

void ScheduleCommands(CommandCursor commands, CommandClock clock, PerformCommand perform,
                      Nanoseconds boundary, std::function<void()> boundaryPassed) {
  auto schedule = std::make_shared<Schedule>(
      Schedule{commands, std::move(commands), std::move(clock), std::move(perform), boundary,
               std::move(boundaryPassed), std::nullopt});
  schedule->snapAhead = NextOf(schedule->snaps, true);
  PutNextOn(schedule);
}

}  // namespace tourrun
