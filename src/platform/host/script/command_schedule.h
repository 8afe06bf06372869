// A script's commands put on a host's clock as the clock reaches them, so that the clock holds
// a few of them however long the script is, while every moment is there before time reaches it,
// as if the whole script had been laid out at the start: the same moments, each moment's
// commands in script order, every snapshot's look before its time. Used by tourrun's runner and
// by a script played in the window.
#pragma once

#include <functional>

#include "platform/host/script/script.h"

namespace machine {
class Machine;
}

namespace tourrun {

struct CommandClock {
  // A moment of the clock: `action` runs on the machine at the time given.
  std::function<void(Nanoseconds, std::function<void(machine::Machine&)>)> at;
  // Only a look at the machine at the time given, no moment: where snapshots go. Empty when
  // snapshots are not this host's to take: they are then left out.
  std::function<void(Nanoseconds, std::function<void()>)> look;
};

using PerformCommand = std::function<void(machine::Machine&, const Command&)>;

// Puts `commands` on `clock`, each to be performed by `perform` at its time. `boundaryPassed` is
// called once, as soon as every command at or before `boundary` is on the clock: what it puts
// on the clock at `boundary` comes after them.
void ScheduleCommands(CommandCursor commands, CommandClock clock, PerformCommand perform,
                      Nanoseconds boundary = kLatestScriptTime,
                      std::function<void()> boundaryPassed = {});

}  // namespace tourrun
