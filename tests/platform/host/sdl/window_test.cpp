// The whole window host on SDL's dummy video driver: the stand-in programs below act as the
// player too, pushing the events SDL would deliver, and the test looks at what reached them.
#include "platform/host/sdl/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <vector>

#include "platform/machine/machine.h"
#include "platform/services/run_time.h"
#include "support/headless_test.h"

namespace sdlhost {
namespace {

std::vector<std::uint8_t> handledBytes;  // the program's thread only, read after it ended
bool exitProcedureRan = false;

void KeepKeyByte() {
  handledBytes.push_back(machine::In8(machine::kKeyboardDataPort));
  machine::Out8(machine::kPicCommandPort, machine::kEndOfInterrupt);
}

void NoteExit() {
  exitProcedureRan = true;
}

void WaitRetraces(int n) {
  for (int i = 0; i < n; ++i) {
    while ((machine::In8(machine::kInputStatusPort) & machine::Vga::kRetraceBit) != 0)
      machine::Halt();
    while ((machine::In8(machine::kInputStatusPort) & machine::Vga::kRetraceBit) == 0)
      machine::Halt();
  }
}

void Push(Uint32 type, SDL_Scancode key = SDL_SCANCODE_UNKNOWN, Uint16 mod = KMOD_NONE,
          Uint8 repeat = 0) {
  SDL_Event event{};
  event.type = type;
  event.key.keysym.scancode = key;
  event.key.keysym.mod = mod;
  event.key.repeat = repeat;
  SDL_PushEvent(&event);
}

void PushFocusLost() {
  SDL_Event event{};
  event.type = SDL_WINDOWEVENT;
  event.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
  SDL_PushEvent(&event);
}

class Window : public ::testing::Test {
 protected:
  Window() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    handledBytes.clear();
    exitProcedureRan = false;
  }
  tour::testing::ScratchDirectory folder;
};

TEST_F(Window, KeysReachTheProgramExceptTheWindowsOwn) {
  const int status = RunInWindow(
      {"tourtest", [] {
         machine::SetInterruptVector(machine::Machine::kKeyboardVector, KeepKeyByte);
         machine::SetVideoModeFirmware(machine::Vga::kGraphicsMode);
         machine::DisplayWindow()[0] = 15;
         WaitRetraces(2);  // the frame's notice is queued before the player's keys below
         Push(SDL_KEYDOWN, SDL_SCANCODE_LALT, KMOD_LALT);
         Push(SDL_KEYDOWN, SDL_SCANCODE_RETURN, KMOD_LALT);  // fullscreen, not the program's
         Push(SDL_KEYUP, SDL_SCANCODE_RETURN, KMOD_LALT);
         Push(SDL_KEYUP, SDL_SCANCODE_LALT);
         Push(SDL_KEYDOWN, SDL_SCANCODE_F12);  // a screenshot, not the program's
         Push(SDL_KEYUP, SDL_SCANCODE_F12);
         Push(SDL_KEYDOWN, SDL_SCANCODE_RIGHT);
         Push(SDL_KEYDOWN, SDL_SCANCODE_RIGHT, KMOD_NONE, 1);  // repeats are the machine's
         PushFocusLost();
         Push(SDL_KEYUP, SDL_SCANCODE_RIGHT);  // already released at the focus loss
         while (handledBytes.size() < 6) machine::Halt();
         WaitRetraces(5);  // time for anything that should not come
         return 0;
       }});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(handledBytes, (std::vector<std::uint8_t>{0x38, 0xB8, 0xE0, 0x4D, 0xE0, 0xCD}));
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "tourtest-0000.png"));
}

TEST_F(Window, ClosingTheWindowEndsTheProgramThroughItsExitChain) {
  const int status = RunInWindow({"tourtest", [] {
                                    return tour::RunProgram([] {
                                      tour::ExitChain = NoteExit;
                                      Push(SDL_QUIT);
                                      for (;;) machine::Halt();
                                    });
                                  }});
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(exitProcedureRan);
}

// Reads of the game port until stick A's x bit falls: its axis count, or kNoStick.
constexpr int kNoStick = 5000;
int StickACountX() {
  machine::Out8(machine::kGamePort, 0);
  int reads = 0;
  while ((machine::In8(machine::kGamePort) & 0x01) != 0 && reads < kNoStick) ++reads;
  return reads;
}

// Halts until `done` holds, for at most about a second of the program's time.
template <typename Condition>
bool HaltUntil(Condition done) {
  for (int i = 0; i < 1000; ++i) {
    if (done()) return true;
    machine::Halt();
  }
  return done();
}

struct StickSeen {
  int atStart = 0;
  bool fullRight = false;
  bool buttonOneHeld = false;
  bool unplugged = false;
} stickSeen;
int virtualPad = -1;

TEST_F(Window, AControllerIsStickAFromTheStartUntilUnplugged) {
  // SDL's virtual controller, connected before the program starts. SDL passes on a
  // controller's presses only while a window of the program has the focus, which no window
  // of the dummy driver ever has.
  setenv("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1", 1);
  ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_JOYSTICK), 0);
  SDL_VirtualJoystickDesc pad{};
  pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  pad.naxes = SDL_CONTROLLER_AXIS_MAX;
  pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  virtualPad = SDL_JoystickAttachVirtualEx(&pad);
  ASSERT_GE(virtualPad, 0) << SDL_GetError();
  stickSeen = {};

  const int status =
      RunInWindow({"tourtest", [] {
                     stickSeen.atStart = StickACountX();  // the program's first look at the port
                     SDL_Joystick* stick = SDL_JoystickOpen(virtualPad);
                     SDL_JoystickSetVirtualAxis(stick, SDL_CONTROLLER_AXIS_LEFTX, 32767);
                     stickSeen.fullRight = HaltUntil([] { return StickACountX() == 1100; });
                     SDL_JoystickSetVirtualButton(stick, SDL_CONTROLLER_BUTTON_A, 1);
                     stickSeen.buttonOneHeld =
                         HaltUntil([] { return (machine::In8(machine::kGamePort) & 0x10) == 0; });
                     SDL_JoystickClose(stick);
                     SDL_JoystickDetachVirtual(virtualPad);
                     stickSeen.unplugged = HaltUntil([] { return StickACountX() == kNoStick; });
                     return 0;
                   }});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(stickSeen.atStart, 550);
  EXPECT_TRUE(stickSeen.fullRight);
  EXPECT_TRUE(stickSeen.buttonOneHeld);
  EXPECT_TRUE(stickSeen.unplugged);
}

TEST_F(Window, TheProgramsFailingStatusIsTheResult) {
  EXPECT_EQ(RunInWindow({"tourtest",
                         [] {
                           machine::TeletypeOutput('x');
                           return 204;
                         }}),
            204);
}

}  // namespace
}  // namespace sdlhost
