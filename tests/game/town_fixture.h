// A small town made by the tests: every data file a game needs, with pictures that tell the
// player's view apart, and probes that read back, frame by frame, what the display shows.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "game/screen_sequence.h"
#include "game/speeds.h"
#include "game/town_data.h"
#include "input/input_queries.h"
#include "platform/machine/vga.h"
#include "platform/services/memory.h"
#include "support/headless_test.h"
#include "text/fonts.h"
#include "text/text_fixture.h"
#include "timing/timer.h"

namespace tour::testing {

using machine::kMillisecond;
using machine::Nanoseconds;

inline constexpr int kCells = 180;
inline constexpr std::size_t kLayer = 180 * 180;
inline constexpr std::size_t kPicture = 400;

// Scan codes, press and release.
inline constexpr std::uint8_t kEsc = 0x01, kR = 0x13, kT = 0x14, kEnter = 0x1C, kStar = 0x37,
                              kUp = 0x48, kLeft = 0x4B, kRight = 0x4D, kDown = 0x50;
inline constexpr std::uint8_t Released(std::uint8_t code) {
  return static_cast<std::uint8_t>(code | 0x80);
}

// Colours of the pictures. Cell (x, y) shows tile 1 + (x mod 15) × 16 + y mod 16, a tile all
// of its own colour, so neighbouring cells always differ and the colour tells the cell.
inline constexpr std::uint8_t kHeroColour = 241;  // + record number, 241..252
inline constexpr std::uint8_t kRainColour = 254;
inline constexpr std::uint8_t kFrameColour = 255;
inline constexpr int kColumnsRepeat = 15;
inline constexpr int kRowsRepeat = 16;

inline std::uint8_t TileOfCell(int x, int y) {
  return static_cast<std::uint8_t>(1 + (x % kColumnsRepeat) * kRowsRepeat + y % kRowsRepeat);
}

// Record (Facing − 1) × 3 + phase of the hero file.
inline int HeroRecord(int facing, int phase) {
  return (facing - 1) * 3 + phase;
}
inline constexpr int kDown1 = 1, kRight2 = 2, kUp3 = 3, kLeft4 = 4;  // Facing codes

// What one frame on the display shows.
struct Shown {
  Nanoseconds time = 0;
  int heroRecord = -1;  // -1: no hero image at the hero's place
  // The world pixel at the middle of the hero's cell slot, modulo the colour repeat: 20 × the
  // cell while standing, in between while a step scrolls.
  int cameraX = -1;
  int cameraY = -1;
  int rainPixels = 0;
  std::array<machine::Rgb6, 256> dac{};
  std::vector<std::uint8_t> menuColumn;  // display columns 220..319, all rows
};

inline int Mod(int value, int modulus) {
  return ((value % modulus) + modulus) % modulus;
}

inline constexpr Nanoseconds kDeadline = 60000 * kMillisecond;

class TownTest : public HeadlessTest {
 protected:
  TownTest() : map(2 * kLayer, 0), tiles(256 * kPicture), hero(12 * kPicture) {
    for (int x = 0; x < kCells; ++x) {
      for (int y = 0; y < kCells; ++y) map[Cell(x, y)] = TileOfCell(x, y);
    }
    for (std::size_t t = 0; t < 256; ++t) {
      std::fill_n(tiles.begin() + static_cast<std::ptrdiff_t>(t * kPicture), kPicture,
                  static_cast<std::uint8_t>(t));
    }
    for (std::size_t r = 0; r < 12; ++r) {
      std::fill_n(hero.begin() + static_cast<std::ptrdiff_t>(r * kPicture), kPicture,
                  static_cast<std::uint8_t>(kHeroColour + r));
    }
    overlay.assign(35200, kFrameColour);
    for (std::size_t i = 15200; i < overlay.size(); ++i) overlay[i] = PanelByte(i - 15200);
    textPanel.assign(18600, 238);
    rain.assign(12 * kPicture, kRainColour);
    // Every glyph but the blank: a diagonal of values 1, 2, 3 and a dot that tells the code.
    for (int code = kFirstGlyphCode + 1; code <= kLastGlyphCode; ++code) {
      const char c = static_cast<char>(code);
      font.Set(c, 0, 0, 1);
      font.Set(c, 1, 1, 2);
      font.Set(c, 2, 2, 3);
      font.Set(c, 3 + code % 4, 3 + (code / 4) % 6, 1);
    }
    // A script that leaves the program waiting for input it never gets ends it here.
    host.At(kDeadline, [this](machine::Machine& machine) {
      ranOut = true;
      machine.RequestQuit();
    });
  }
  void TearDown() override {
    EXPECT_FALSE(ranOut) << "the script ran out before the program ended";
  }

  static std::size_t Cell(int x, int y) { return static_cast<std::size_t>(x * kCells + y); }
  void SetAttribute(int x, int y, std::uint8_t value) { map[kLayer + Cell(x, y)] = value; }
  // Menu panel bytes: never 0, never a colour of the view.
  static std::uint8_t PanelByte(std::size_t i) { return static_cast<std::uint8_t>(1 + i % 200); }

  void WriteTownFiles() const {
    directory.WriteFile("tavrin.Spr", hero);
    directory.WriteFile("newtown.map", map);
    directory.WriteFile("destown.set", tiles);
    directory.WriteFile("OverLay.Grd", overlay);
    directory.WriteFile("PopTxtBk.Grd", textPanel);
    directory.WriteFile("rain.spr", rain);
    font.WriteTo(directory);
  }

  // As the program comes to a game: the fast timer, the stick calibrated.
  static void PrepareForGame() {
    SetTimerRate(kFastTimerRate);
    CalibrateJoystick();
  }

  // The town part of a game at the given walking speed; `after` runs once it is over.
  int PlayScriptedTown(std::uint8_t speed, const std::function<void()>& after = {}) {
    WriteTownFiles();
    return RunAfterStartUp([&] {
      WalkingSpeed = speed;
      TalkingSpeed = 2;
      PrepareForGame();
      blocksBeforeGame = Ledger().liveBlocks;
      bytesBeforeGame = Ledger().liveBytes;
      PlayTown();
      blocksAfterGame = Ledger().liveBlocks;
      bytesAfterGame = Ledger().liveBytes;
      if (after) after();
    });
  }

  // `inside` with the panels and the town data loaded, as the walk has them.
  int RunInLoadedGame(const std::function<void()>& inside) {
    WriteTownFiles();
    return RunAfterStartUp([&] {
      PrepareForGame();
      LoadGamePanels();
      LoadTownData();
      inside();
      FreeTownData();
      FreeGamePanels();
    });
  }

  // Records what every frame from `from` to `to` shows, 2 ms after its retrace, when the
  // walk has presented it.
  void ProbeFrames(Nanoseconds from, Nanoseconds to) {
    for (std::int64_t n = machine::Vga::FrameAt(from); machine::Vga::RetraceStart(n) < to; ++n) {
      host.At(machine::Vga::RetraceStart(n) + 2 * kMillisecond,
              [this](machine::Machine& machine) { frames.push_back(Read(machine)); });
    }
  }

  // Key press at `down`, release at `up`.
  void Hold(std::uint8_t code, Nanoseconds down, Nanoseconds up) {
    host.KeyBytes(down, {code});
    host.KeyBytes(up, {Released(code)});
  }
  void Tap(std::uint8_t code, Nanoseconds when) { Hold(code, when, when + 60 * kMillisecond); }

  // Frames whose time lies in [from, to).
  std::vector<Shown> FramesBetween(Nanoseconds from, Nanoseconds to) const {
    std::vector<Shown> out;
    for (const Shown& f : frames) {
      if (f.time >= from && f.time < to) out.push_back(f);
    }
    return out;
  }

  static std::uint8_t Pixel(const machine::Machine& machine, int x, int y) {
    return machine.vga().Memory()[static_cast<std::size_t>(y * 320 + x)];
  }

  static Shown Read(machine::Machine& machine) {
    Shown shown;
    shown.time = machine.host().Now();
    const std::uint8_t heroPixel = Pixel(machine, 110, 105);
    if (heroPixel >= kHeroColour && heroPixel < kHeroColour + 12) {
      shown.heroRecord = heroPixel - kHeroColour;
    }
    // Probe (60, 60) lies in the tile slot two cells up and left of the hero's while standing.
    const std::uint8_t colour = Pixel(machine, 60, 60);
    if (colour >= 1 && colour <= kColumnsRepeat * kRowsRepeat) {
      int left = 60;
      while (left > 20 && Pixel(machine, left - 1, 60) == colour) --left;
      int top = 60;
      while (top > 20 && Pixel(machine, 60, top - 1) == colour) --top;
      const int column = (colour - 1) / kRowsRepeat;
      const int row = (colour - 1) % kRowsRepeat;
      shown.cameraX = Mod(20 * column + 60 - left + 40, 20 * kColumnsRepeat);
      shown.cameraY = Mod(20 * row + 60 - top + 40, 20 * kRowsRepeat);
    }
    for (int y = 20; y < 180; ++y) {
      for (int x = 20; x < 200; ++x) shown.rainPixels += Pixel(machine, x, y) == kRainColour;
    }
    shown.dac = machine.vga().Colours();
    for (int y = 0; y < 200; ++y) {
      for (int x = 220; x < 320; ++x) shown.menuColumn.push_back(Pixel(machine, x, y));
    }
    return shown;
  }

  // The camera of a cell, as Shown reports it.
  static int CameraX(int cellX, int pixels = 0) { return Mod(20 * cellX + pixels, 300); }
  static int CameraY(int cellY, int pixels = 0) { return Mod(20 * cellY + pixels, 320); }

  std::vector<std::uint8_t> map;
  std::vector<std::uint8_t> tiles;
  std::vector<std::uint8_t> hero;
  std::vector<std::uint8_t> overlay;
  std::vector<std::uint8_t> textPanel;
  std::vector<std::uint8_t> rain;
  FontFile font{kFont7x9Layout};
  std::vector<Shown> frames;
  bool ranOut = false;
  // The ledger around PlayTown.
  std::size_t blocksBeforeGame = 0, bytesBeforeGame = 0, blocksAfterGame = 0, bytesAfterGame = 0;
};

// The time by which a game started at 0 is walking: the fades and the panel are done.
inline constexpr Nanoseconds kWalking = 2000 * kMillisecond;

}  // namespace tour::testing
