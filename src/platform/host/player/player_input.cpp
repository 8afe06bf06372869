/*
 * Puts a player's events on the host's virtual clock as script actions and, until a recording
 * ends, writes them to it. Take sorts by kind: key strokes and lost focus go through Stroke to the
 * scripted keyboard, whose callback does the writing, while the rest ends in Schedule, which
 * writes and applies when its moment runs. Key, stick and line state changes as an event is taken,
 * not as it takes effect, so events must come in time order. PlayScript uses none of this state.
 */
#include "platform/host/player/player_input.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "platform/host/script/command_schedule.h"
#include "platform/host/script/key_names.h"
#include "platform/machine/machine.h"

namespace hostplayer {

namespace {

template <class... Handlers>
struct Overloaded : Handlers... {
  using Handlers::operator()...;
};
template <class... Handlers>
Overloaded(Handlers...) -> Overloaded<Handlers...>;

// A player's held key repeats for as long as it is held.
constexpr Nanoseconds kNoHorizon = std::numeric_limits<Nanoseconds>::max();

}  // namespace

std::optional<tourrun::Key> ScriptKeyOf(hostinput::PcKey key) {
  const tourrun::Key scripted{key.make, key.extended, key.sequence};
  if (!tourrun::KeyName(scripted)) return std::nullopt;
  return scripted;
}

void PlayScript(hostclock::VirtualClock& clock, const tourrun::CommandCursor& script) {
  const auto at = [&clock](Nanoseconds when, hostclock::VirtualClock::Action action) {
    clock.At(when, std::move(action));
  };
  tourrun::TypeKeyCommands(script, tourrun::kDefaultTimeLimit, at);
  // The empty `look` makes the scheduler leave the script's snapshots out.
  tourrun::ScheduleCommands(script, {at, {}},
                            [](machine::Machine& pc, const tourrun::Command& command) {
                              tourrun::ApplyInput(pc, command.action);
                            });
}

PlayerInput::PlayerInput(hostclock::VirtualClock& clock)
    : clock_(clock), keyboard_(clock, kNoHorizon, [this](const tourrun::KeyStroke& stroke) {
        Write(stroke.time, tourrun::KeyCommand{stroke.motion, stroke.key});
      }) {}

void PlayerInput::Record(tourrun::SessionWriter& session, EndAction atEnd) {
  session_ = &session;
  atEnd_ = std::move(atEnd);
}

bool PlayerInput::EndRecording(Nanoseconds now) {
  if (session_ == nullptr || ended_) return false;
  // Writes below go straight to the session, because Write refuses everything once `ended_` is
  // set.
  ended_ = true;
  const Nanoseconds after = hostclock::NextWholeMicrosecond(now);
  session_->Write(after, tourrun::SnapCommand{"end"});
  session_->Write(after, tourrun::QuitCommand{});
  return true;
}

void PlayerInput::Take(Nanoseconds when, const PlayerEvent& event) {
  std::visit(Overloaded{
                 [&](const tourrun::Action& action) {
                   if (const auto* key = std::get_if<tourrun::KeyCommand>(&action)) {
                     Stroke(when, key->motion, key->key);
                   } else {
                     Schedule(when, action);
                   }
                 },
                 [&](const FocusLost&) { ReleaseAll(when); },
                 [&](const StickState& state) { Controller(when, state); },
             },
             event);
}

void PlayerInput::Stroke(Nanoseconds when, tourrun::KeyMotion motion, tourrun::Key key) {
  KeyState& state = keys_[Index(key)];
  const bool press = motion == tourrun::KeyMotion::Press;
  if (state.held == press) return;
  // The key counts as up at once even if its release is put off, so a press taken meanwhile is no
  // repeat: it moves to `released`.
  state.held = press;
  Nanoseconds at = when;
  if (press) {
    at = std::max(when, state.released);
    // Taking off one nanosecond first makes this a rounding up: an end at 5000 ns stays 5000, one
    // at 5001 becomes 6000.
    state.heldUntil =
        hostclock::NextWholeMicrosecond(tourrun::AfterFrames(at, kShortestHoldFrames) - 1);
  } else {
    at = std::max(when, state.heldUntil);
    state.released = at;
  }
  keyboard_.Add({at, motion, key});
}

// Going through Stroke keeps the shortest hold, and clears `held`, so the device's own late
// release is then ignored.
void PlayerInput::ReleaseAll(Nanoseconds when) {
  for (std::size_t i = 0; i < keys_.size(); ++i) {
    if (!keys_[i].held) continue;
    const tourrun::Key key{static_cast<std::uint8_t>(i & 0x7F), (i & 0x80) != 0};
    Stroke(when, tourrun::KeyMotion::Release, key);
  }
}

void PlayerInput::Controller(Nanoseconds when, const StickState& state) {
  std::optional<hostinput::StickPort>& before = sticks_[static_cast<std::size_t>(state.which)];
  std::array<bool, machine::GamePort::kButtonLines> lines = lines_;
  if (state.port) {
    if (!before || state.port->x != before->x || state.port->y != before->y) {
      Schedule(when, tourrun::StickAt{state.port->x, state.port->y, state.which});
    }
    before = state.port;
    lines = state.port->lines;
  } else {
    if (!before) return;
    before.reset();
    Schedule(when, tourrun::StickOff{state.which});
    // `lines` began as a copy of `lines_`, so while the other stick remains no button changes
    // here; with both gone, each line that was down gets its Up.
    if (!sticks_[0] && !sticks_[1]) lines = {};
  }
  for (std::size_t line = 0; line < lines.size(); ++line) {
    if (lines[line] == lines_[line]) continue;
    // Scripts count buttons from 1, so index 0 is button 1.
    Schedule(when, tourrun::ButtonCommand{
                       static_cast<int>(line + 1),
                       lines[line] ? tourrun::ButtonMotion::Down : tourrun::ButtonMotion::Up});
  }
  lines_ = lines;
}

void PlayerInput::Schedule(Nanoseconds when, const tourrun::Action& action) {
  // The action is captured by value, since it runs after the caller's object may be gone.
  clock_.At(when, [this, when, action](machine::Machine& pc) {
    const bool quit = std::holds_alternative<tourrun::QuitCommand>(action);
    if (quit && session_ != nullptr && !ended_) {
      // The end of the recording is what the display shows as the quit is taken.
      Write(when, tourrun::SnapCommand{"end"});
      if (atEnd_) atEnd_(pc);
      Write(when, action);
      // Set last, or Write would drop the `snap end` and `quit` above. Later actions still reach
      // the machine but are no longer written.
      ended_ = true;
    } else {
      Write(when, action);
    }
    tourrun::ApplyInput(pc, action);
  });
}

void PlayerInput::Write(Nanoseconds when, const tourrun::Action& action) {
  if (session_ != nullptr && !ended_) session_->Write(when, action);
}

}  // namespace hostplayer
