// The one path from a player's devices to the machine, for every host a player plays on (the
// window, the web page). A host turns what its devices do into player events: the actions of
// a tourrun script (key strokes by script key, the sticks, their buttons, a quit request, a
// screenshot's mark), and the two things a script has no word for, the keyboard's focus lost
// and a controller's whole state. It hands each event over at a machine time of its choosing,
// the first whole microsecond after everything the machine has looked at
// (hostclock::NextWholeMicrosecond of the clock's now); the path puts it on the host's virtual
// clock as tourrun would schedule the same script, the keyboard's typematic repeats being the
// scripted keyboard's own (typematic.h). What a player's keyboard adds to a script's:
//  - a press of a key already held (a device's own repeat) and a release of a key not held
//    (pressed before the focus came) are nothing;
//  - a key released less than kShortestHoldFrames frames after its press stays down until
//    that many ends of vertical retrace have passed, since the town reads the keys once a
//    frame and an instant press and release (on-screen keyboards, remote desktops, short
//    touches) would be missed; a press of that key meanwhile comes after its release;
//  - focus lost releases every held key.
// Scripts played as they are (tourrun, --play) do not come through here: they stay exact as
// written. A recording writes down each action at the machine time it took effect, a delayed
// release where it was delayed to, so that tourrun replays it as the same run.
// One thread: the one that runs the machine.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <variant>

#include "platform/host/clock/virtual_clock.h"
#include "platform/host/input/controller_map.h"
#include "platform/host/input/set1.h"
#include "platform/host/script/session.h"
#include "platform/host/script/typematic.h"

namespace hostplayer {

using machine::Nanoseconds;

// The shortest hold of a player's key, in ends of vertical retrace (a script's `wait 2 frames`).
inline constexpr std::int64_t kShortestHoldFrames = 2;

// The keyboard lost the focus: every key held comes up.
struct FocusLost {};
// A stick's controller as it is now: its counts and button lines, or none when there is no
// controller. Only what changed reaches the machine; the button lines are the port's, shared by
// both sticks, and held while either stick's controller holds them.
struct StickState {
  machine::Stick which = machine::Stick::A;
  std::optional<hostinput::StickPort> port;
};

using PlayerEvent = std::variant<tourrun::Action, FocusLost, StickState>;

// The script key a PC key is for; none for a key a script cannot name (it then never reaches the
// machine, so that every session can be written down).
std::optional<tourrun::Key> ScriptKeyOf(hostinput::PcKey key);

// A script played instead of a player (the window's --play, a recording watched in the page):
// its commands at their times on `clock`, as tourrun gives them, the keys through the scripted
// keyboard; snapshots are tourrun's to write, and no moments here.
void PlayScript(hostclock::VirtualClock& clock, const tourrun::CommandCursor& script);

class PlayerInput {
 public:
  // Runs on the machine when a recording's end is written (a quit taken), to keep the display.
  using EndAction = std::function<void(machine::Machine&)>;

  explicit PlayerInput(hostclock::VirtualClock& clock);
  PlayerInput(const PlayerInput&) = delete;
  PlayerInput& operator=(const PlayerInput&) = delete;

  // From now on, every action is written to `session` as it takes effect. At a quit taken,
  // `snap end` is written and `atEnd` runs, then `quit`; nothing is written after it.
  void Record(tourrun::SessionWriter& session, EndAction atEnd = {});
  // The program ended by itself, its machine's time at `now`: `snap end` and `quit` close the
  // recording, after every moment the machine saw. False when the end was written already.
  bool EndRecording(Nanoseconds now);

  // `when` is a whole microsecond after the clock's now, never before an earlier event's.
  void Take(Nanoseconds when, const PlayerEvent& event);

 private:
  struct KeyState {
    bool held = false;
    Nanoseconds heldUntil = 0;  // a release comes no sooner
    Nanoseconds released = 0;   // when its last release takes effect
  };
  // Pause and Print Screen take the places of E0h 45h and E0h 37h, which no other key sends.
  static std::size_t Index(tourrun::Key key) {
    const bool apart = key.extended || key.sequence != hostinput::Sequence::Plain;
    return key.code | (apart ? 0x80u : 0u);
  }

  void Stroke(Nanoseconds when, tourrun::KeyMotion motion, tourrun::Key key);
  void ReleaseAll(Nanoseconds when);
  void Controller(Nanoseconds when, const StickState& state);
  void Schedule(Nanoseconds when, const tourrun::Action& action);
  void Write(Nanoseconds when, const tourrun::Action& action);

  hostclock::VirtualClock& clock_;
  tourrun::SessionWriter* session_ = nullptr;
  EndAction atEnd_;
  bool ended_ = false;
  std::array<KeyState, 256> keys_{};
  std::array<std::optional<hostinput::StickPort>, 2> sticks_{};  // stick A, stick B
  std::array<bool, machine::GamePort::kButtonLines> lines_{};
  tourrun::KeyboardOnClock keyboard_;  // last: its scheduled bytes are taken back first
};

}  // namespace hostplayer
