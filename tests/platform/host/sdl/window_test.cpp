// The whole window host on SDL's dummy video driver: the stand-in programs below act as the
// player too, pushing the events SDL would deliver, and the test looks at what reached them.
#include "platform/host/sdl/window.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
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
    tour::testing::SetEnvironment("SDL_VIDEODRIVER", "dummy");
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
         // Alt's quick release comes only after its shortest hold.
         while (handledBytes.size() < 2) machine::Halt();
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

// Print Screen and Pause reach the program with their whole sequences, and are recorded.
TEST_F(Window, PrintScreenAndPauseSendTheirSequencesAndAreRecorded) {
  WindowedProgram program{"tourtest", [] {
                            machine::SetInterruptVector(machine::Machine::kKeyboardVector,
                                                        KeepKeyByte);
                            Push(SDL_KEYDOWN, SDL_SCANCODE_PRINTSCREEN);
                            WaitRetraces(3);
                            Push(SDL_KEYUP, SDL_SCANCODE_PRINTSCREEN);
                            Push(SDL_KEYDOWN, SDL_SCANCODE_PAUSE);
                            WaitRetraces(3);
                            Push(SDL_KEYUP, SDL_SCANCODE_PAUSE);
                            while (handledBytes.size() < 14) machine::Halt();
                            WaitRetraces(3);
                            return 0;
                          }};
  program.record = folder.Path() / "session";
  EXPECT_EQ(RunInWindow(program), 0);
  EXPECT_EQ(handledBytes, (std::vector<std::uint8_t>{0xE0, 0x2A, 0xE0, 0x37, 0xE0, 0xB7, 0xE0, 0xAA,
                                                     0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}));
  const std::string session = folder.ReadFile("session/session.txt");
  for (const char* line : {"\npress PrtSc\n", "\nrelease PrtSc\n", "\npress Pause\n"}) {
    EXPECT_NE(session.find(line), std::string::npos) << line << session;
  }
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

// Every message the program's thread sends the window's (frames, the program's end) lost on
// the way, as SDL's wake of a waiting thread could be: a close still ends the program, and
// the program's end still ends the window, within a moment.
constexpr std::chrono::milliseconds kWatchdogStep{100};

int DropProgramMessages(void*, SDL_Event* event) {
  return event->type >= SDL_USEREVENT ? 0 : 1;
}

TEST_F(Window, NoCloseAndNoEndIsLostWithTheProgramsMessagesLost) {
  std::atomic<bool> returned{false};
  std::thread watchdog([&returned] {
    for (int i = 0; i < 100 && !returned; ++i) std::this_thread::sleep_for(kWatchdogStep);
    if (!returned) {
      std::fprintf(stderr, "the window did not end: a close or the program's end was lost\n");
      std::_Exit(1);
    }
  });
  const auto started = std::chrono::steady_clock::now();
  const int status = RunInWindow({"tourtest", [] {
                                    SDL_SetEventFilter(DropProgramMessages, nullptr);
                                    return tour::RunProgram([] {
                                      tour::ExitChain = NoteExit;
                                      machine::SetVideoModeFirmware(machine::Vga::kGraphicsMode);
                                      WaitRetraces(3);
                                      Push(SDL_QUIT);
                                      for (;;) machine::Halt();
                                    });
                                  }});
  returned = true;
  watchdog.join();
  SDL_SetEventFilter(nullptr, nullptr);
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(exitProcedureRan);
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(3));
}

// Reads of the game port until an x bit falls (stick A's bit 0, stick B's bit 2): the stick's
// axis count, or kNoStick.
constexpr int kNoStick = 5000;
int StickCountX(std::uint8_t bit) {
  machine::Out8(machine::kGamePort, 0);
  int reads = 0;
  while ((machine::In8(machine::kGamePort) & bit) != 0 && reads < kNoStick) ++reads;
  return reads;
}
int StickACountX() {
  return StickCountX(0x01);
}
int StickBCountX() {
  return StickCountX(0x04);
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

// SDL's virtual controller. SDL passes on a controller's presses only while a window of the
// program has the focus, which no window of the dummy driver ever has, unless told otherwise.
// The joystick subsystem must be up (InitJoysticks) before the window starts.
bool InitJoysticks() {
  tour::testing::SetEnvironment("SDL_JOYSTICK_ALLOW_BACKGROUND_EVENTS", "1");
  return SDL_InitSubSystem(SDL_INIT_JOYSTICK) == 0;
}

int AttachVirtualController() {
  SDL_VirtualJoystickDesc pad{};
  pad.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  pad.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
  pad.naxes = SDL_CONTROLLER_AXIS_MAX;
  pad.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
  return SDL_JoystickAttachVirtualEx(&pad);
}

// Device indices move down as devices before them go, so the one to detach is found by its
// instance.
void DetachVirtualController(SDL_Joystick* opened) {
  const SDL_JoystickID id = SDL_JoystickInstanceID(opened);
  SDL_JoystickClose(opened);
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }
}

TEST_F(Window, AControllerIsStickAFromTheStartUntilUnplugged) {
  // Connected before the program starts.
  ASSERT_TRUE(InitJoysticks()) << SDL_GetError();
  virtualPad = AttachVirtualController();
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

struct MappedSeen {
  int atStart = 0;
  bool fourthButtonConfirms = false;
} mappedSeen;

// A joystick SDL has no mapping for is a game controller by the player's gamecontrollerdb.txt
// beside the settings: its fourth button is the bottom face button, confirm.
TEST_F(Window, AGameControllerDbMappingIsTaken) {
  ASSERT_TRUE(InitJoysticks()) << SDL_GetError();
  SDL_VirtualJoystickDesc desc{};
  desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
  desc.type = SDL_JOYSTICK_TYPE_UNKNOWN;
  desc.naxes = 2;
  desc.nbuttons = 4;
  desc.vendor_id = 0x1234;
  desc.product_id = 0x5678;
  desc.name = "tourtest stick";
  virtualPad = SDL_JoystickAttachVirtualEx(&desc);
  ASSERT_GE(virtualPad, 0) << SDL_GetError();
  std::array<char, 33> guid{};
  SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(virtualPad), guid.data(),
                            static_cast<int>(guid.size()));
  folder.WriteFile("gamecontrollerdb.txt", std::string("# mine\n") + guid.data() +
                                               ",tourtest stick,a:b3,b:b2,x:b1,y:b0,leftx:a0,"
                                               "lefty:a1,platform:" +
                                               SDL_GetPlatform() + ",\n");
  mappedSeen = {};
  WindowedProgram program{"tourtest", [] {
                            HaltUntil([] { return StickACountX() == 550; });
                            mappedSeen.atStart = StickACountX();
                            SDL_Joystick* stick = SDL_JoystickOpen(virtualPad);
                            SDL_JoystickSetVirtualButton(stick, 3, 1);
                            mappedSeen.fourthButtonConfirms = HaltUntil(
                                [] { return (machine::In8(machine::kGamePort) & 0xF0) == 0xE0; });
                            SDL_JoystickClose(stick);
                            SDL_JoystickDetachVirtual(virtualPad);
                            return 0;
                          }};
  program.controllerMappings = folder.Path() / "gamecontrollerdb.txt";
  EXPECT_EQ(RunInWindow(program), 0);
  EXPECT_EQ(mappedSeen.atStart, 550) << "the mapping makes it a controller";
  EXPECT_TRUE(mappedSeen.fourthButtonConfirms);
}

std::atomic<int> presents{0};
struct PresentsSeen {
  int whileStill = -1;
  int afterPaletteChange = -1;
} presentsSeen;

// The program's side of a still screen and of a palette change alone.
void StillThenPaletteChange() {
  machine::SetVideoModeFirmware(machine::Vga::kGraphicsMode);
  machine::DisplayWindow()[0] = 15;
  HaltUntil([] { return presents.load() > 0; });
  WaitRetraces(5);
  const int settled = presents.load();
  WaitRetraces(20);
  presentsSeen.whileStill = presents.load() - settled;
  machine::Out8(machine::kDacWriteIndexPort, 15);
  for (int i = 0; i < 3; ++i) machine::Out8(machine::kDacDataPort, 20);
  HaltUntil([settled] { return presents.load() > settled; });
  WaitRetraces(5);
  presentsSeen.afterPaletteChange = presents.load() - settled;
}

TEST_F(Window, AStillScreenIsNotPresentedAgainAndAPaletteChangeAloneIs) {
  presents = 0;
  presentsSeen = {};
  const int status = RunInWindow({"tourtest",
                                  [] {
                                    StillThenPaletteChange();
                                    return 0;
                                  },
                                  [] { ++presents; }});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(presentsSeen.whileStill, 0);
  EXPECT_EQ(presentsSeen.afterPaletteChange, 1);
}

struct SecondSeen {
  int bAtStart = 0;
  bool bFullRight = false;
  int aWhileBPushed = 0;
  bool bButtonOneIsLineThree = false;
  bool bsOtherButtonsDriveNoLine = false;  // X and B none, Y line 4
  bool bIsStickAWhenAlone = false;
  bool bUnplugged = false;
} secondSeen;
int secondPad = -1;

TEST_F(Window, ASecondControllerPluggedInWhileRunningIsStickB) {
  ASSERT_TRUE(InitJoysticks()) << SDL_GetError();
  virtualPad = AttachVirtualController();
  ASSERT_GE(virtualPad, 0) << SDL_GetError();
  secondSeen = {};

  const int status = RunInWindow(
      {"tourtest", [] {
         secondSeen.bAtStart = StickBCountX();
         secondPad = AttachVirtualController();
         if (!HaltUntil([] { return StickBCountX() == 550; })) return 1;
         SDL_Joystick* first = SDL_JoystickOpen(virtualPad);
         SDL_Joystick* second = SDL_JoystickOpen(secondPad);
         SDL_JoystickSetVirtualAxis(second, SDL_CONTROLLER_AXIS_LEFTX, 32767);
         secondSeen.bFullRight = HaltUntil([] { return StickBCountX() == 1100; });
         secondSeen.aWhileBPushed = StickACountX();
         SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_A, 1);
         secondSeen.bButtonOneIsLineThree =
             HaltUntil([] { return (machine::In8(machine::kGamePort) & 0xF0) == 0xB0; });
         SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_A, 0);
         SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_X, 1);
         SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_B, 1);
         SDL_JoystickSetVirtualButton(second, SDL_CONTROLLER_BUTTON_Y, 1);  // comes after them
         secondSeen.bsOtherButtonsDriveNoLine =
             HaltUntil([] { return (machine::In8(machine::kGamePort) & 0xF0) == 0x70; });
         // The first one gone, the second is stick A, and stick B is unplugged.
         DetachVirtualController(first);
         secondSeen.bIsStickAWhenAlone = HaltUntil([] { return StickACountX() == 1100; });
         secondSeen.bUnplugged = StickBCountX() == kNoStick;
         DetachVirtualController(second);
         return HaltUntil([] { return StickACountX() == kNoStick; }) ? 0 : 2;
       }});
  EXPECT_EQ(status, 0);
  EXPECT_EQ(secondSeen.bAtStart, kNoStick) << "one controller: no stick B";
  EXPECT_TRUE(secondSeen.bFullRight);
  EXPECT_EQ(secondSeen.aWhileBPushed, 550) << "stick A stays where the first controller is";
  EXPECT_TRUE(secondSeen.bButtonOneIsLineThree) << "bit 6 held, the others not";
  EXPECT_TRUE(secondSeen.bsOtherButtonsDriveNoLine);
  EXPECT_TRUE(secondSeen.bIsStickAWhenAlone);
  EXPECT_TRUE(secondSeen.bUnplugged);
}

// The one window there is while the program runs; SDL numbers windows from 1.
SDL_Window* OpenWindow() {
  constexpr Uint32 kWindowsLooked = 1000;
  for (Uint32 id = 1; id < kWindowsLooked; ++id) {
    if (SDL_Window* window = SDL_GetWindowFromID(id)) return window;
  }
  return nullptr;
}

struct WindowSeen {
  WindowSize size;
  bool fullscreen = false;
};
WindowSeen windowSeen;

TEST_F(Window, OpensAsAskedAndSavesScreenshotsInTheFolderAsked) {
  std::filesystem::create_directory("started");
  WindowedProgram program{
      "tourtest", [] {
        SDL_Window* window = OpenWindow();
        SDL_GetWindowSize(window, &windowSeen.size.width, &windowSeen.size.height);
        windowSeen.fullscreen = (SDL_GetWindowFlags(window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
        machine::SetVideoModeFirmware(machine::Vga::kGraphicsMode);
        WaitRetraces(2);
        Push(SDL_KEYDOWN, SDL_SCANCODE_F12);
        Push(SDL_KEYUP, SDL_SCANCODE_F12);
        WaitRetraces(5);
        return 0;
      }};
  program.size = {960, 720};
  program.screenshotFolder = folder.Path() / "started";
  EXPECT_EQ(RunInWindow(program), 0);
  EXPECT_EQ(windowSeen.size, (WindowSize{960, 720}));
  EXPECT_FALSE(windowSeen.fullscreen);
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "started/tourtest-0000.png"));
  EXPECT_FALSE(std::filesystem::exists(folder.Path() / "tourtest-0000.png"));

  program.fullscreen = true;
  EXPECT_EQ(RunInWindow(program), 0);
  EXPECT_TRUE(windowSeen.fullscreen);
  EXPECT_TRUE(std::filesystem::exists(folder.Path() / "started/tourtest-0001.png"));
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
