#include "game/town_walk.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "graphics/weather.h"
#include "platform/services/memory.h"
#include "town_fixture.h"

namespace tour {
namespace {

using testing::HeroRecord;
using testing::kDown1;
using testing::kLeft4;
using testing::kMillisecond;
using testing::kRight2;
using testing::kUp3;
using testing::kWalking;
using testing::Nanoseconds;
using testing::Shown;

constexpr int kStartX = 19;
constexpr int kStartY = 23;
const int kStanding = HeroRecord(kDown1, 1);

class TownWalk : public testing::TownTest {
 protected:
  // Plays the town with `script` and leaves with Esc at `leave`, probing every frame from
  // kWalking on.
  void Play(std::uint8_t speed, Nanoseconds leave) {
    ProbeFrames(kWalking - 100 * kMillisecond, leave);
    Tap(testing::kEsc, leave);
    ASSERT_EQ(PlayScriptedTown(speed), 0);
    ASSERT_FALSE(frames.empty());
  }

  // The first frame from `from` on whose camera differs from the start cell's.
  std::size_t FirstMovingFrame(Nanoseconds from) const {
    for (std::size_t i = 0; i < frames.size(); ++i) {
      if (frames[i].time >= from &&
          (frames[i].cameraX != CameraX(kStartX) || frames[i].cameraY != CameraY(kStartY))) {
        return i;
      }
    }
    return frames.size();
  }
};

// The image a step shows with c pixels still to go before the frame's decrease.
int PhaseWithRemaining(int c) {
  if (c >= 16) return 0;
  if (c >= 11) return 1;
  if (c >= 6) return 2;
  return 1;  // the second stand image is the first one again
}

TEST_F(TownWalk, StandsOnTheStartCellFacingDown) {
  Play(2, kWalking + 200 * kMillisecond);
  for (const Shown& f : FramesBetween(kWalking, kWalking + 200 * kMillisecond)) {
    EXPECT_EQ(f.cameraX, CameraX(kStartX));
    EXPECT_EQ(f.cameraY, CameraY(kStartY));
    EXPECT_EQ(f.heroRecord, kStanding);
  }
}

struct Speed {
  friend void PrintTo(const Speed& s, std::ostream* out) { *out << int{s.walkingSpeed}; }
  std::uint8_t walkingSpeed;
  int framesPerCell;
};

class WalkingSpeeds : public TownWalk, public ::testing::WithParamInterface<Speed> {};

// A held direction walks on without a standing frame; each frame scrolls by the speed.
TEST_P(WalkingSpeeds, HeldDirectionMovesOneCellPerStepWithoutPause) {
  const Speed speed = GetParam();
  const Nanoseconds press = kWalking + 100 * kMillisecond;
  Hold(testing::kRight, press, press + 2000 * kMillisecond);
  Play(speed.walkingSpeed, press + 3000 * kMillisecond);
  const std::size_t first = FirstMovingFrame(press);
  ASSERT_LT(first + 3 * speed.framesPerCell, frames.size());
  EXPECT_LE(frames[first].time - press, 2 * 15 * kMillisecond) << "answered within two frames";
  EXPECT_EQ(frames[first - 1].heroRecord, kStanding);
  for (int k = 0; k < 3 * speed.framesPerCell; ++k) {
    const Shown& f = frames[first + static_cast<std::size_t>(k)];
    const int remaining = 20 - speed.walkingSpeed * (k % speed.framesPerCell);
    SCOPED_TRACE("frame " + std::to_string(k));
    EXPECT_EQ(f.cameraX, CameraX(kStartX, speed.walkingSpeed * (k + 1)));
    EXPECT_EQ(f.cameraY, CameraY(kStartY));
    EXPECT_EQ(f.heroRecord, HeroRecord(kRight2, PhaseWithRemaining(remaining)));
  }
  // Released, the hero finishes his step and stands facing right.
  const Shown& last = frames.back();
  EXPECT_EQ(last.heroRecord, HeroRecord(kRight2, 1));
  EXPECT_EQ(last.cameraX % 20, 0);
}

INSTANTIATE_TEST_SUITE_P(Town, WalkingSpeeds, ::testing::Values(Speed{2, 10}, Speed{1, 20}),
                         [](const auto& info) {
                           return "Speed" + std::to_string(info.param.walkingSpeed);
                         });

struct HeldPair {
  friend void PrintTo(const HeldPair& c, std::ostream* out) { *out << c.name; }
  const char* name;
  std::uint8_t first;
  std::uint8_t second;
  int facing;
  int pixelsPerFrame;  // along x
};

class HeldTogether : public TownWalk, public ::testing::WithParamInterface<HeldPair> {};

// Left beats up and right beats down: the hero never moves diagonally.
TEST_P(HeldTogether, HorizontalDirectionWins) {
  const HeldPair pair = GetParam();
  const Nanoseconds press = kWalking + 100 * kMillisecond;
  Hold(pair.first, press, press + 400 * kMillisecond);
  Hold(pair.second, press, press + 400 * kMillisecond);
  Play(2, press + 1000 * kMillisecond);
  const std::size_t first = FirstMovingFrame(press);
  ASSERT_LT(first + 15, frames.size());
  for (int k = 0; k < 15; ++k) {
    const Shown& f = frames[first + static_cast<std::size_t>(k)];
    EXPECT_EQ(f.cameraX, CameraX(kStartX, pair.pixelsPerFrame * (k + 1))) << k;
    EXPECT_EQ(f.cameraY, CameraY(kStartY)) << k;
    EXPECT_EQ(f.heroRecord / 3 + 1, pair.facing) << k;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Town, HeldTogether,
    ::testing::Values(HeldPair{"LeftAndUp", testing::kLeft, testing::kUp, kLeft4, -2},
                      HeldPair{"UpAndLeft", testing::kUp, testing::kLeft, kLeft4, -2},
                      HeldPair{"RightAndDown", testing::kRight, testing::kDown, kRight2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TownWalk, BlockedCellTurnsTheHeroWithoutAStep) {
  SetAttribute(kStartX - 1, kStartY, 1);
  const Nanoseconds press = kWalking + 100 * kMillisecond;
  Hold(testing::kLeft, press, press + 300 * kMillisecond);
  Play(2, press + 600 * kMillisecond);
  for (const Shown& f : FramesBetween(press + 50 * kMillisecond, press + 600 * kMillisecond)) {
    EXPECT_EQ(f.cameraX, CameraX(kStartX));
    EXPECT_EQ(f.cameraY, CameraY(kStartY));
    EXPECT_EQ(f.heroRecord, HeroRecord(kLeft4, 1));
  }
}

struct DoorCase {
  friend void PrintTo(const DoorCase& c, std::ostream* out) { *out << c.name; }
  const char* name;
  std::uint8_t doorCode;
  std::vector<std::pair<int, int>> markers;  // cells carrying doorCode + 1, in column order
  std::uint8_t key;
  int direction;  // of the step, along x
  int destinationX, destinationY;
};

class Doors : public TownWalk, public ::testing::WithParamInterface<DoorCase> {};

// The door moves the hero in the frame his step onto it begins; the rest of that step
// scrolls in at the destination.
TEST_P(Doors, StepOntoADoorGoesOnAtItsDestination) {
  const DoorCase door = GetParam();
  SetAttribute(kStartX + door.direction, kStartY, door.doorCode);
  for (const auto& [x, y] : door.markers) SetAttribute(x, y, door.doorCode + 1);
  const Nanoseconds press = kWalking + 100 * kMillisecond;
  Hold(door.key, press, press + 40 * kMillisecond);
  Play(2, press + 800 * kMillisecond);
  const std::size_t first = FirstMovingFrame(press);
  ASSERT_LT(first + 12, frames.size());
  for (int k = 0; k < 12; ++k) {
    const Shown& f = frames[first + static_cast<std::size_t>(k)];
    const int behind = 20 - 2 * std::min(k + 1, 10);
    EXPECT_EQ(f.cameraX, CameraX(door.destinationX, -door.direction * behind)) << k;
    EXPECT_EQ(f.cameraY, CameraY(door.destinationY)) << k;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Town, Doors,
    ::testing::Values(
        // Marker 3 stands twice: the later cell in column order is the destination.
        DoorCase{"LaterOfTwoMarkersWins", 2, {{30, 60}, {40, 50}}, testing::kRight, 1, 40, 50},
        DoorCase{"HighestDoorCode", 30, {{100, 100}}, testing::kRight, 1, 100, 100},
        DoorCase{"SameColumnLaterRowWins", 2, {{40, 10}, {40, 50}}, testing::kRight, 1, 40, 50},
        // No marker 5 anywhere: the hero simply stands on the door.
        DoorCase{"MissingMarkerDoesNothing", 4, {}, testing::kLeft, -1, kStartX - 1, kStartY}),
    [](const auto& info) { return std::string(info.param.name); });

struct MapEdge {
  friend void PrintTo(const MapEdge& c, std::ostream* out) { *out << c.name; }
  const char* name;
  int markerX, markerY;
  std::uint8_t key;
  int facing;
  int besideX, besideY;  // a screen pixel of the cell beyond the edge, next to the hero
};

class MapEdges : public TownWalk, public ::testing::WithParamInterface<MapEdge> {};

// A door below the start leads onto an edge cell of a map with no blocked border: the
// cells beyond the map are blocked and show tile 0.
TEST_P(MapEdges, CellsBeyondTheMapAreBlockedAndBlank) {
  const MapEdge edge = GetParam();
  SetAttribute(kStartX, kStartY + 1, 6);
  SetAttribute(edge.markerX, edge.markerY, 7);
  const Nanoseconds press = kWalking + 100 * kMillisecond;
  Hold(testing::kDown, press, press + 40 * kMillisecond);
  Hold(edge.key, press + 400 * kMillisecond, press + 700 * kMillisecond);
  std::vector<std::uint8_t> beside;
  for (int i = 0; i < 5; ++i) {
    host.At(press + (500 + 40 * i) * kMillisecond, [&](machine::Machine& machine) {
      beside.push_back(Pixel(machine, edge.besideX, edge.besideY));
    });
  }
  Play(2, press + 1000 * kMillisecond);
  for (const Shown& f : FramesBetween(press + 500 * kMillisecond, press + 1000 * kMillisecond)) {
    EXPECT_EQ(f.heroRecord, HeroRecord(edge.facing, 1));
  }
  EXPECT_EQ(beside, std::vector<std::uint8_t>(5, 0));
}

INSTANTIATE_TEST_SUITE_P(
    Town, MapEdges,
    ::testing::Values(MapEdge{"TopLeftLeft", 0, 0, testing::kLeft, kLeft4, 90, 117},
                      MapEdge{"TopLeftUp", 0, 0, testing::kUp, kUp3, 110, 90},
                      MapEdge{"BottomRightRight", 179, 179, testing::kRight, kRight2, 130, 117},
                      MapEdge{"BottomRightDown", 179, 179, testing::kDown, kDown1, 110, 125}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(TownWalk, RainKeysHeldTogetherNeverShowRain) {
  const Nanoseconds press = kWalking + 100 * kMillisecond;
  Hold(testing::kR, press, press + 500 * kMillisecond);
  Hold(testing::kT, press, press + 500 * kMillisecond);
  // Then R alone starts it, and T stops it.
  Tap(testing::kR, press + 800 * kMillisecond);
  Tap(testing::kT, press + 1300 * kMillisecond);
  Play(2, press + 1800 * kMillisecond);
  for (const Shown& f : FramesBetween(press, press + 750 * kMillisecond)) {
    EXPECT_EQ(f.rainPixels, 0);
  }
  int rainyFrames = 0;
  for (const Shown& f : FramesBetween(press + 900 * kMillisecond, press + 1300 * kMillisecond)) {
    rainyFrames += f.rainPixels > 0;
  }
  EXPECT_GT(rainyFrames, 20);
  for (const Shown& f : FramesBetween(press + 1400 * kMillisecond, press + 1800 * kMillisecond)) {
    EXPECT_EQ(f.rainPixels, 0);
  }
  EXPECT_EQ(RainOn, 0);
  EXPECT_EQ(blocksAfterGame, blocksBeforeGame);
}

// Esc ends the walk, but the game returns only once the key is let go.
TEST_F(TownWalk, EscEndsTheWalkOnceReleased) {
  const Nanoseconds press = kWalking + 100 * kMillisecond;
  const Nanoseconds release = press + 700 * kMillisecond;
  Hold(testing::kEsc, press, release);
  ProbeFrames(press + 100 * kMillisecond, release);
  Nanoseconds returned = 0;
  ASSERT_EQ(PlayScriptedTown(2, [&] { returned = host.Now(); }), 0);
  EXPECT_GE(returned, release);
  EXPECT_LT(returned, release + 20 * kMillisecond);
  // While Esc is held, no frame is drawn: the display keeps the last one unchanged.
  ASSERT_FALSE(frames.empty());
  for (const Shown& f : frames) EXPECT_EQ(f.dac, frames.front().dac);
  EXPECT_EQ(blocksAfterGame, blocksBeforeGame);
  EXPECT_EQ(bytesAfterGame, bytesBeforeGame);
}

// The first frame finds the cycling countdown at 0 and shifts both ranges by one entry; the
// next shift comes 200 ticks later.
TEST_F(TownWalk, FirstFrameCyclesThePaletteOnce) {
  ProbeFrames(0, kWalking + 300 * kMillisecond);
  Tap(testing::kEsc, kWalking + 300 * kMillisecond);
  ASSERT_EQ(PlayScriptedTown(2), 0);
  std::vector<bool> open;
  std::vector<std::uint8_t> panel;
  for (int y = 0; y < 200; ++y) {
    for (int x = 0; x < 100; ++x) panel.push_back(PanelByte(static_cast<std::size_t>(100 * y + x)));
  }
  std::size_t firstOpen = frames.size();
  for (std::size_t i = 0; i < frames.size(); ++i) {
    if (frames[i].menuColumn == panel) {
      firstOpen = i;
      break;
    }
  }
  ASSERT_LT(firstOpen + 20, frames.size());
  ASSERT_GT(firstOpen, 0u);
  const auto& before = frames[firstOpen - 1].dac;
  const auto rotated = [&](int entry, int shift) {
    const int first = entry < 184 ? 179 : 184;
    return before[static_cast<std::size_t>(first + (entry - first + shift) % 5)];
  };
  EXPECT_NE(before[179], before[180]);
  const double tick = 1e9 / 1024;
  for (std::size_t i = firstOpen; i < frames.size(); ++i) {
    const double ticks = static_cast<double>(frames[i].time - frames[firstOpen].time) / tick;
    const int shifts = 1 + static_cast<int>(ticks / 200);
    if (ticks - 200 * (shifts - 1) < 15 || ticks - 200 * (shifts - 1) > 185) continue;
    for (int entry = 179; entry <= 188; ++entry) {
      EXPECT_EQ(frames[i].dac[static_cast<std::size_t>(entry)], rotated(entry, shifts % 5))
          << "entry " << entry << " at " << ticks << " ticks";
    }
  }
}

// With a stick the hero walks by its deflection beyond the calibrated bounds, and button 2
// opens the menu, whose items button 4 cancels.
TEST_F(TownWalk, StickWalksAndItsSecondButtonOpensTheMenu) {
  using machine::GamePort;
  using machine::Stick;
  pc.gamePort().Plug(Stick::A, GamePort::kCentre, GamePort::kCentre);
  Hold(testing::kEsc, 100 * kMillisecond, 200 * kMillisecond);  // skips both calibration steps
  const Nanoseconds push = kWalking + 100 * kMillisecond;
  host.At(push, [](machine::Machine& m) { m.gamePort().Plug(Stick::A, 0, GamePort::kCentre); });
  host.At(push + 300 * kMillisecond, [](machine::Machine& m) {
    m.gamePort().Plug(Stick::A, GamePort::kCentre, GamePort::kCentre);
  });
  host.At(push + 500 * kMillisecond,
          [](machine::Machine& m) { m.gamePort().Plug(Stick::A, GamePort::kCentre, 0); });
  host.At(push + 530 * kMillisecond, [](machine::Machine& m) {
    m.gamePort().Plug(Stick::A, GamePort::kCentre, GamePort::kCentre);
  });
  const auto pressButton = [this](Nanoseconds when, int line) {
    host.At(when, [line](machine::Machine& m) { m.gamePort().SetButton(line, true); });
    host.At(when + 60 * kMillisecond,
            [line](machine::Machine& m) { m.gamePort().SetButton(line, false); });
  };
  const Nanoseconds menu = push + 1000 * kMillisecond;
  pressButton(menu, 2);
  std::string lights;
  host.At(menu + 900 * kMillisecond, [&](machine::Machine& m) {
    for (int item = 0; item < 10; ++item) {
      lights +=
          m.vga().Colours()[static_cast<std::size_t>(10 + 3 * item)] == machine::Rgb6{63, 55, 33}
              ? 'L'
              : 'd';
    }
  });
  pressButton(menu + 1000 * kMillisecond, 4);
  Play(2, menu + 2500 * kMillisecond);
  const std::vector<Shown> walked = FramesBetween(push + 800 * kMillisecond, menu);
  ASSERT_FALSE(walked.empty());
  // 300 ms of left, 21 frames: three steps begun, each finished; later one step up.
  const int cellsLeft = 3;
  EXPECT_EQ(walked.back().cameraX, CameraX(kStartX - cellsLeft));
  EXPECT_EQ(walked.back().cameraY, CameraY(kStartY - 1));
  EXPECT_EQ(walked.back().heroRecord, HeroRecord(kUp3, 1));
  EXPECT_EQ(lights, "Lddddddddd");
  // Cancelled by the button, the menu gave the walk back: it ended by the later Esc only.
  EXPECT_GT(frames.back().time, menu + 2000 * kMillisecond);
}

// Enter types the one fixed message into the text box, every time. With the fixture font a
// typed character shows colour 10 at the top left of its cell and a dot that tells its code
// modulo 24; a blank shows the box.
TEST_F(TownWalk, TalkTypesTheSameMessageEveryTime) {
  const std::vector<std::string> message = {
      " This is a boring test message. No    ", " matter were you attempt to talk, you ",
      " will always get this same boring     ", " message while you are playing this   ",
      " demo. Better luck next demo.         "};
  std::vector<std::vector<std::string>> seen;
  const auto readBox = [&](machine::Machine& machine) {
    std::vector<std::string> lines;
    for (int line = 0; line < 5; ++line) {
      std::string text;
      for (int j = 1; j <= 38; ++j) {
        const int x = 8 * j;
        const int y = 145 + 10 * line;
        const std::uint8_t corner = Pixel(machine, x, y);
        char shown = corner == 238 ? ' ' : '?';
        for (int dot = 0; dot < 24 && corner == 10; ++dot) {
          if (Pixel(machine, x + 3 + dot % 4, y + 3 + dot / 4) == 10)
            shown = static_cast<char>('a' + dot);
        }
        text += shown;
      }
      lines.push_back(text);
    }
    seen.push_back(lines);
  };
  for (int talk = 0; talk < 2; ++talk) {
    const Nanoseconds start = kWalking + talk * 3000 * kMillisecond;
    Tap(testing::kEnter, start);
    host.At(start + 2000 * kMillisecond, readBox);
    Tap(testing::kDown, start + 2200 * kMillisecond);  // ends the message
  }
  Play(2, kWalking + 6000 * kMillisecond);
  std::vector<std::string> inked;
  for (const std::string& line : message) {
    std::string text;
    for (char c : line) text += c == ' ' ? ' ' : static_cast<char>('a' + c % 24);
    inked.push_back(text);
  }
  EXPECT_EQ(seen, (std::vector<std::vector<std::string>>{inked, inked}));
  for (const Shown& f :
       FramesBetween(kWalking + 5000 * kMillisecond, kWalking + 6000 * kMillisecond)) {
    EXPECT_EQ(f.cameraX, CameraX(kStartX)) << "talking moved nobody";
  }
}

}  // namespace
}  // namespace tour
