/*
 * Runs the town walk frame by frame: input moves the hero, doors may relocate him, the view is
 * drawn and presented, and then rain, talk, menu and cancel are handled. Position and step
 * progress live in the walk_state globals, which the town view reads. StartTownWalk needs the map
 * and panels already loaded, and EndTownWalk releases the two blocks it allocates.
 */
#include "game/town_walk.h"

#include <new>

#include "game/game_menu.h"
#include "game/game_palette.h"
#include "game/speeds.h"
#include "game/town_data.h"
#include "game/walk_state.h"
#include "graphics/panels.h"
#include "graphics/town_view.h"
#include "graphics/weather.h"
#include "input/input_queries.h"
#include "input/joystick.h"
#include "input/keyboard.h"
#include "platform/machine/pc.h"
#include "platform/services/bytes.h"
#include "platform/services/memory.h"
#include "text/message_typing.h"
#include "timing/timer.h"
#include "video/display.h"
#include "video/palette_effects.h"

namespace tour {

// Valid only from StartTownWalk to EndTownWalk, and null otherwise.
std::uint8_t* DoorTable = nullptr;

namespace {

constexpr std::uint8_t kFirstMarker = 3;
constexpr std::uint8_t kLastMarker = 31;
constexpr std::uint8_t kFirstDoor = 2;
constexpr std::uint8_t kLastDoor = 30;
constexpr std::uint8_t kFadeInSteps = 50;
constexpr std::size_t kCycleSlot = 2;
constexpr std::uint16_t kCycleTicks = 200;
// The first of the entries 10 to 12 that SetTalkBoxPalette sets, so that call has to come before
// the typing.
constexpr std::uint8_t kTalkColour = 10;

// The padding matters: Talk copies kMessageLineLength characters from each line, so a shorter
// literal would be read past its end.
constexpr std::array<const char*, kMessageLines> kTalkMessage = {
    " This is a boring test message. No    ", " matter were you attempt to talk, you ",
    " will always get this same boring     ", " message while you are playing this   ",
    " demo. Better luck next demo.         ",
};

// The talk message's block, owned by the walk while it runs.
MessageBlock* TalkBlock = nullptr;

bool Free(int x, int y) {
  return CellAttribute(x, y) != kBlocked;
}

// The first direction held decides; a blocked one only turns the hero.
void Move() {
  struct Direction {
    bool held;
    std::uint8_t facing;
    int dx;
    int dy;
  };
  // A stick pulled out reads as counts that mean nothing (the poll limit, then a single
  // read), so only a stick that answered may push.
  const bool stick = StickA.Present != 0;
  const Direction directions[] = {
      {KeyDown[kScanLeft] != 0 || (stick && StickA.X < JoyMinX), kFacingLeft, -1, 0},
      {KeyDown[kScanRight] != 0 || (stick && StickA.X > JoyMaxX), kFacingRight, 1, 0},
      {KeyDown[kScanUp] != 0 || (stick && StickA.Y < JoyMinY), kFacingUp, 0, -1},
      {KeyDown[kScanDown] != 0 || (stick && StickA.Y > JoyMaxY), kFacingDown, 0, 1},
  };
  // With several directions held, the order left, right, up, down decides. A blocked one still
  // ends the search, so left against a wall with up held does not move up.
  for (const Direction& d : directions) {
    if (!d.held) continue;
    Facing = d.facing;
    // Cells outside the map count as blocked, so the coordinates stay within 0 to 179 and the
    // casts cannot wrap.
    if (Free(HeroX + d.dx, HeroY + d.dy)) {
      HeroX = static_cast<std::uint8_t>(HeroX + d.dx);
      HeroY = static_cast<std::uint8_t>(HeroY + d.dy);
      StepOffset = kStepPixels;
    }
    return;
  }
}

// Phases 0, 1, 2, 1 over a step; phase 3 is phase 1's image.
void PickHeroImage() {
  const int base = (Facing - 1) * 4;
  // Offsets 20 to 16 give phase 0, 15 to 11 phase 1, 10 to 6 phase 2 and 5 to 1 phase 3. Facing
  // up, 3, at offset 10 gives 8 + 4 - 14 / 5 = 10.
  HeroFrame =
      static_cast<std::uint8_t>(StepOffset == 0 ? base + 1 : base + 4 - (StepOffset + 4) / 5);
}

// At most one door acts per frame, since every destination carries an odd marker.
void TakeDoors() {
  for (std::uint8_t code = kFirstDoor; code <= kLastDoor; code += 2) {
    // The hero's cell is already the step's target, so a door acts on the first frame of the step,
    // not once the scroll ends.
    if (CellAttribute(HeroX, HeroY) != code) continue;
    // Door code 2 uses pair 0 and code 30 pair 14, the pairs that BuildDoorTable fills from
    // markers 3 and 31.
    const std::uint8_t* pair = DoorTable + 2 * (code / 2 - 1);
    if (pair[0] == kNoMarker) continue;
    HeroX = pair[0];
    HeroY = pair[1];
  }
}

void CyclePaletteWhenDue() {
  // One call rotates the colours at most once, however long a talk or the menu held up the walk.
  if (TickCountdown[kCycleSlot] != 0) return;
  TickCountdown[kCycleSlot] = kCycleTicks;
  CycleGamePalette();
}

void SwitchRain() {
  // The RainOn tests keep a held key from starting rain that is already on.
  if (KeyDown[kScanR] != 0 && RainOn == 0) StartRain();
  if (KeyDown[kScanT] != 0 && RainOn != 0) StopRain();
}

void Talk() {
  WaitForRelease();
  SetTalkBoxPalette();
  DrawTextPanel();
  WaitVerticalRetrace();
  PresentBackBuffer();
  for (std::size_t line = 0; line < kMessageLines; ++line) {
    MessageLine& entry = (*TalkBlock)[line];
    entry.length = kMessageLineLength;
    CopyBytes(kTalkMessage[line], entry.characters.data(), kMessageLineLength);
  }
  TypeMessage(*TalkBlock, kTalkColour);
  DrawMenuPanel(0);
}

}  // namespace

void StartTownWalk() {
  // EndTownWalk releases this block without running a destructor, so MessageBlock must not come to
  // need one.
  TalkBlock = new (AllocateBlock(sizeof(MessageBlock))) MessageBlock{};
  DoorTable = AllocateBlock(kDoorTableBytes);
  BuildDoorTable();
  ClearBackBuffer();
  PresentBackBuffer();
  // The screen is cleared before this, or whatever was still displayed would show up in the town's
  // colours.
  SetTownPalette();
  HeroX = kStartColumn;
  HeroY = kStartRow;
  StepOffset = 0;
  Facing = kFacingDown;
  HeroFrame = 1;
  DrawTownView();
  FadeInScreen(kFadeInSteps);
  DrawMenuPanel(0);
  OpenMenuPanel();
}

bool RunWalkFrame() {
  ReadJoystick();
  bool leave = false;
  // Input is read only between steps, so a step once begun always runs its full 20 pixels.
  if (StepOffset == 0) Move();
  PickHeroImage();
  // The image is picked before this subtraction and the view drawn after it: at speed 2 the first
  // frame pairs phase 0 with offset 18, and the tenth reaches 0. A speed of 3 would go from 2 to
  // 255 and miss 0.
  if (StepOffset != 0) StepOffset = static_cast<std::uint8_t>(StepOffset - WalkingSpeed);
  TakeDoors();
  DrawTownView();
  CyclePaletteWhenDue();
  WaitVerticalRetrace();
  PresentBackBuffer();
  SwitchRain();
  if (ConfirmPressed()) Talk();
  if (KeyDown[kScanKeypadStar] != 0 || StickA.Button[1] != 0) {
    if (RunWalkMenu() == WalkMenuResult::LeaveTown) leave = true;
  }
  if (CancelPressed()) {
    leave = true;
    WaitForRelease();
  }
  return leave;
}

void EndTownWalk() {
  ReleaseBlock(DoorTable, kDoorTableBytes);
  DoorTable = nullptr;
  ReleaseBlock(TalkBlock, sizeof(MessageBlock));
  TalkBlock = nullptr;
}

void BuildDoorTable() {
  // Coordinates end at 179, so 0xFF cannot be mistaken for a cell.
  FillBytes(DoorTable, kDoorTableBytes, kNoMarker);
  for (int x = 0; x < kMapSize; ++x) {
    for (int y = 0; y < kMapSize; ++y) {
      const std::uint8_t value = CellAttribute(x, y);
      // Only odd values from 3 to 31 are markers; even ones are doors, and 1 is a blocked cell.
      if (value % 2 == 0 || value < kFirstMarker || value > kLastMarker) continue;
      std::uint8_t* pair = DoorTable + 2 * ((value - kFirstMarker) / 2);
      pair[0] = static_cast<std::uint8_t>(x);
      pair[1] = static_cast<std::uint8_t>(y);
    }
  }
}

void RunTownWalk() {
  StartTownWalk();
  while (!RunWalkFrame()) {
  }
  EndTownWalk();
}

}  // namespace tour
