// The town walk on an arbitrary map, under an arbitrary start of input. The input's first
// byte counts the input events that follow it in its low six bits, plugs stick A in,
// centred, with its 40h bit and chooses the slow walking speed with its 80h bit; the bytes
// after the events are the map, repeated to fill both layers. Each event byte is an action in its
// high half (cursor keys alone and together, rain on and off, talk, leave, the menu key, the stick,
// its buttons) and a hold of 2 to 32 frames in its low half (for the stick, its position: the
// centre is a pause); the events run one after another from the program's start, for at
// most a few hundred frames. Then Esc is tapped every few frames until the walk returns, which it
// must do within a minute of play, with every block released.
#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "game/screen_sequence.h"
#include "game/speeds.h"
#include "game/town_data.h"
#include "graphics/panels.h"
#include "graphics/weather.h"
#include "input/input_queries.h"
#include "input/joystick.h"
#include "input/keyboard.h"
#include "platform/machine/machine.h"
#include "support/game_files.h"
#include "support/program_run.h"
#include "text/fonts.h"
#include "timing/timer.h"
#include "video/display.h"

namespace {

using namespace tour;
using machine::Nanoseconds;

constexpr Nanoseconds kFrame = machine::kSecond / 70;
constexpr std::uint8_t kEventCountBits = 0x3F;
constexpr std::uint8_t kStickPluggedBit = 0x40;
constexpr std::uint8_t kSlowWalkBit = 0x80;
constexpr std::uint8_t kDemoWalkingSpeed = 2;
constexpr std::uint8_t kSlowWalkingSpeed = 1;
constexpr Nanoseconds kInputWindow = 400 * kFrame;
// Held three frames, a tap is seen by any frame that looks; one gated out by the repeat gate
// is followed by another within a few frames, not a third of a second later.
constexpr Nanoseconds kLeaveTapGap = 6 * kFrame;
constexpr Nanoseconds kLeaveTapHold = 3 * kFrame;
constexpr Nanoseconds kLongestLeave = 60 * machine::kSecond;
constexpr std::uint8_t kBreakBit = 0x80;
// The stick on a hundredth of a real one's scale: the walk only compares its counts with the
// calibration's bounds, and the program counts them one port read at a time, which was half of
// every input's cost at full scale.
constexpr std::uint16_t kStickCentre = 5;
constexpr std::array<std::uint16_t, 4> kStickPositions{0, 3, kStickCentre, 11};
constexpr Nanoseconds kStickHold = 8 * kFrame;
// A calibration with a dead zone round the centre, as the start-up dialogue makes one.
constexpr std::uint16_t kBoundLow = 4;
constexpr std::uint16_t kBoundHigh = 7;

enum class Action : std::uint8_t {
  kLeft,
  kRight,
  kUp,
  kDown,
  kLeftUp,
  kRightDown,
  kRainOn,
  kRainOff,
  kRainOnOff,
  kTalk,
  kLeave,
  kMenu,
  kStick,
  kConfirmButton,
  kMenuButton,
  kCancelButton,
};

// The keys of an action: at most two, held in the action that presses them, which then fits
// in the clock's queue without an allocation of its own.
struct Keys {
  std::array<std::uint8_t, 2> codes{};
  std::uint8_t count = 0;
};

Keys KeysOf(Action action) {
  switch (action) {
    case Action::kLeft:
      return {{kScanLeft}, 1};
    case Action::kRight:
      return {{kScanRight}, 1};
    case Action::kUp:
      return {{kScanUp}, 1};
    case Action::kDown:
      return {{kScanDown}, 1};
    case Action::kLeftUp:
      return {{kScanLeft, kScanUp}, 2};
    case Action::kRightDown:
      return {{kScanRight, kScanDown}, 2};
    case Action::kRainOn:
      return {{kScanR}, 1};
    case Action::kRainOff:
      return {{kScanT}, 1};
    case Action::kRainOnOff:
      return {{kScanR, kScanT}, 2};
    case Action::kTalk:
      return {{kScanEnter}, 1};
    case Action::kLeave:
      return {{kScanEsc}, 1};
    case Action::kMenu:
      return {{kScanKeypadStar}, 1};
    default:
      return {};
  }
}

int ButtonOf(Action action) {
  switch (action) {
    case Action::kConfirmButton:
      return 1;
    case Action::kMenuButton:
      return 2;
    case Action::kCancelButton:
      return 4;
    default:
      return 0;
  }
}

void Send(machine::Machine& pc, Keys keys, std::uint8_t breakBit) {
  for (std::uint8_t k = 0; k < keys.count; ++k) {
    pc.keyboard().Enqueue(static_cast<std::uint8_t>(keys.codes[k] | breakBit));
  }
}

void Hold(headless::HeadlessHost& host, Nanoseconds from, Nanoseconds until, Keys keys) {
  host.At(from, [keys](machine::Machine& pc) { Send(pc, keys, 0); });
  host.At(until, [keys](machine::Machine& pc) { Send(pc, keys, kBreakBit); });
}

// Schedules the events; returns when the last one ends.
Nanoseconds ScheduleEvents(headless::HeadlessHost& host, std::span<const std::uint8_t> events) {
  Nanoseconds time = 0;
  for (const std::uint8_t event : events) {
    if (time >= kInputWindow) break;
    const auto action = static_cast<Action>(event >> 4);
    Nanoseconds until = time + ((event & 0x0F) + 1) * 2 * kFrame;
    if (action == Action::kStick) {
      until = time + kStickHold;
      const std::uint16_t x = kStickPositions[event & 0x03];
      const std::uint16_t y = kStickPositions[(event >> 2) & 0x03];
      host.At(time, [x, y](machine::Machine& pc) { pc.gamePort().Plug(machine::Stick::A, x, y); });
      host.At(until, [](machine::Machine& pc) {
        pc.gamePort().Plug(machine::Stick::A, kStickCentre, kStickCentre);
      });
    } else if (const int line = ButtonOf(action); line != 0) {
      host.At(time, [line](machine::Machine& pc) { pc.gamePort().SetButton(line, true); });
      host.At(until, [line](machine::Machine& pc) { pc.gamePort().SetButton(line, false); });
    } else {
      Hold(host, time, until, KeysOf(action));
    }
    time = until + kFrame;
  }
  return time;
}

// Each tap queues the next, so a walk that returns at once leaves no long queue to build
// and tear down.
struct Leaving {
  headless::HeadlessHost& host;
  Nanoseconds last;
};

void TapLeaveFrom(const Leaving& leaving, Nanoseconds tap) {
  if (tap >= leaving.last) return;
  Hold(leaving.host, tap, tap + kLeaveTapHold, KeysOf(Action::kLeave));
  leaving.host.At(
      tap, [&leaving, tap](machine::Machine&) { TapLeaveFrom(leaving, tap + kLeaveTapGap); });
}

void ScheduleLeaving(const Leaving& leaving, Nanoseconds from) {
  TapLeaveFrom(leaving, from);
  leaving.host.At(leaving.last, [](machine::Machine& pc) { pc.RequestQuit(); });
}

// The pattern, then the map so far doubled, until it is full.
std::vector<std::uint8_t> MapFrom(std::span<const std::uint8_t> pattern) {
  std::vector<std::uint8_t> map(kTownMapBytes, 0);
  if (pattern.empty()) return map;
  std::size_t filled = std::min(pattern.size(), map.size());
  std::copy_n(pattern.begin(), filled, map.begin());
  while (filled < map.size()) {
    const std::size_t more = std::min(filled, map.size() - filled);
    std::copy_n(map.begin(), more, map.begin() + static_cast<std::ptrdiff_t>(filled));
    filled += more;
  }
  return map;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::size_t eventCount = std::min<std::size_t>(data[0] & kEventCountBits, size - 1);
  const bool stickPlugged = (data[0] & kStickPluggedBit) != 0;
  const std::uint8_t walkingSpeed =
      (data[0] & kSlowWalkBit) != 0 ? kSlowWalkingSpeed : kDemoWalkingSpeed;
  const std::span<const std::uint8_t> events(data + 1, eventCount);
  const std::span<const std::uint8_t> pattern(data + 1 + eventCount, size - 1 - eventCount);

  const std::vector<std::uint8_t> map = MapFrom(pattern);
  // The same for every input, so made once.
  static const std::vector<std::uint8_t> hero = fuzzing::PatternBytes(12 * kPictureBytes);
  static const std::vector<std::uint8_t> rain =
      fuzzing::PatternBytes(kRainFrameCount * kPictureBytes);
  static const std::vector<std::uint8_t> tiles = fuzzing::PatternBytes(kTiles * kPictureBytes);
  static const std::vector<std::uint8_t> font = fuzzing::PatternBytes(kFont7x9Layout.FileBytes());
  static const std::vector<std::uint8_t> overlay = fuzzing::PatternBytes(kOverlayBytes);
  static const std::vector<std::uint8_t> textPanel = fuzzing::PatternBytes(kTextPanelBytes);
  fuzzing::LayDataFiles({{"newtown.map", map},
                         {"tavrin.Spr", hero},
                         {"rain.spr", rain},
                         {"destown.set", tiles},
                         {kFont7x9Layout.fileName, font},
                         {"OverLay.Grd", overlay},
                         {"PopTxtBk.Grd", textPanel}});

  bool walkReturned = false;
  std::optional<Leaving> leaving;  // lives as long as the run that taps from it
  const int status = fuzzing::RunPart(
      fuzzing::StartUp::kSteps,
      [&walkReturned, walkingSpeed, stickPlugged] {
        // What the program's own start does before its screens.
        WalkingSpeed = walkingSpeed;
        TalkingSpeed = kTalkingSpeed;
        SetVideoMode(kGraphicsMode);
        // What the stick search at the program's start finds, without the search itself: a
        // stick that is not there is polled 60,000 times, the longest single wait of an input.
        // Stick B is never there; bounds matter only for a stick that answers.
        StickA.Present = stickPlugged ? 1 : 0;
        StickB.Present = 0;
        JoyMinX = JoyMinY = kBoundLow;
        JoyMaxX = JoyMaxY = kBoundHigh;
        SetTimerRate(kFastTimerRate);
        PlayTown();
        walkReturned = true;
        // The rain outlives a game on purpose; it is the one thing left to release.
        if (RainOn != 0) StopRain();
      },
      [events, stickPlugged, &leaving](headless::HeadlessHost& host) {
        if (stickPlugged) {
          host.At(0, [](machine::Machine& pc) {
            pc.gamePort().Plug(machine::Stick::A, kStickCentre, kStickCentre);
          });
        }
        const Nanoseconds from = ScheduleEvents(host, events);
        leaving.emplace(Leaving{host, from + kLongestLeave});
        ScheduleLeaving(*leaving, from);
      });
  fuzzing::Require(status == 0 && walkReturned);
  return 0;
}
