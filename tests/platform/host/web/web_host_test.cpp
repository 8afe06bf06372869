// The web page's host against a page of our own: a wall clock that moves only when the host
// sleeps, keys queued at wall times that end a sleep early, and a count of what is shown.
#include "platform/host/web/web_host.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <deque>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/machine/machine.h"
#include "platform/machine/pc.h"
#include "platform/machine/ports.h"
#include "support/headless_test.h"

namespace webhost {
namespace {

using machine::kMillisecond;
using machine::kSecond;
using machine::Machine;

class FakePage : public Page {
 public:
  struct Timed {
    Nanoseconds wall;
    PageInput::KeyEvent key;
  };

  Nanoseconds Now() override { return wall; }
  void SleepUntil(Nanoseconds until) override {
    ++sleeps;
    const Nanoseconds woken = keys.empty() ? until : std::min(until, keys.front().wall);
    wall = std::max(wall, woken);
  }
  void TakeInput(PageInput& input, bool withController) override {
    while (!keys.empty() && keys.front().wall <= wall) {
      input.keys.push_back(keys.front().key);
      keys.pop_front();
    }
    if (withController) input.controller = controller;
  }
  void Show(const frames::Picture& picture) override {
    ++shown;
    lastWidth = picture.width;
    firstPixel = picture.pixels[0];
    if (host != nullptr) shownAt = host->Now();
  }
  void Session(const std::string& text, bool ended) override {
    sessions.push_back(text);
    endedWith = ended;
  }

  Nanoseconds wall = 1000 * kSecond;  // the page has been open a while
  std::deque<Timed> keys;
  std::optional<hostinput::ControllerState> controller;
  int sleeps = 0;
  int shown = 0;
  int lastWidth = 0;
  std::uint32_t firstPixel = 0;
  WebHost* host = nullptr;  // whose clock times what is shown
  Nanoseconds shownAt = 0;
  std::vector<std::string> sessions;
  bool endedWith = false;
};

// The stand-in program's keyboard handler keeps every byte it is given.
std::vector<std::uint8_t> handledBytes;
std::vector<Nanoseconds> handledAt;
WebHost* running = nullptr;
void KeepKeyByte() {
  handledBytes.push_back(machine::In8(machine::kKeyboardDataPort));
  handledAt.push_back(running->Now());
  machine::Out8(machine::kPicCommandPort, machine::kEndOfInterrupt);
}

class WebHostTest : public ::testing::Test {
 protected:
  void SetUp() override {
    handledBytes.clear();
    handledAt.clear();
  }
  Nanoseconds Start() const { return page.wall; }

  FakePage page;
  WebHost host{page};
};

TEST_F(WebHostTest, KeysFromThePageWakeTheProgramAsSetOneBytesAndFocusLossReleasesThem) {
  const Nanoseconds start = Start();
  const auto at = [start](int ms, PageInput::Kind kind, const char* code) {
    return FakePage::Timed{start + ms * kMillisecond, {kind, code}};
  };
  page.keys = {at(20, PageInput::Kind::KeyDown, "ArrowUp"),
               at(30, PageInput::Kind::KeyDown, "ArrowUp"),  // the browser's repeat
               at(30, PageInput::Kind::KeyDown, "KeyR"),
               at(40, PageInput::Kind::KeyUp, "ArrowUp"),
               at(41, PageInput::Kind::KeyDown, "F13"),  // not on a PC keyboard
               at(50, PageInput::Kind::FocusLost, "")};
  Machine pc(host);
  running = &host;
  machine::SetInterruptVector(Machine::kKeyboardVector, KeepKeyByte);
  while (host.Now() < kSecond) machine::Halt();
  // The browser's repeat is nothing: a held key's repeats are the machine's keyboard's. Up,
  // held 20 ms, is let go two frames after its press, after R went down.
  EXPECT_EQ(handledBytes, (std::vector<std::uint8_t>{0xE0, 0x48, 0x13, 0xE0, 0xC8, 0x93}));
  // The first key is taken when it comes, not at the next timer tick 55 ms on.
  ASSERT_FALSE(handledAt.empty());
  EXPECT_GE(handledAt.front(), 20 * kMillisecond - WebHost::kSlack);
  EXPECT_LE(handledAt.front(), 21 * kMillisecond);
  running = nullptr;
}

// Print Screen and Pause reach the program with their whole sequences, as from a keyboard.
TEST_F(WebHostTest, PrintScreenAndPauseSendTheirSequences) {
  const Nanoseconds start = Start();
  const auto at = [start](int ms, PageInput::Kind kind, const char* code) {
    return FakePage::Timed{start + ms * kMillisecond, {kind, code}};
  };
  page.keys = {at(20, PageInput::Kind::KeyDown, "PrintScreen"),
               at(100, PageInput::Kind::KeyUp, "PrintScreen"),
               at(200, PageInput::Kind::KeyDown, "Pause"),
               at(300, PageInput::Kind::KeyUp, "Pause")};
  Machine pc(host);
  running = &host;
  machine::SetInterruptVector(Machine::kKeyboardVector, KeepKeyByte);
  while (host.Now() < kSecond) machine::Halt();
  EXPECT_EQ(handledBytes, (std::vector<std::uint8_t>{0xE0, 0x2A, 0xE0, 0x37, 0xE0, 0xB7, 0xE0, 0xAA,
                                                     0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}));
  running = nullptr;
}

// A key comes up no sooner than two frames after it went down, so that the town, which reads
// the keys once a frame, sees every press; a press while a release waits comes after it.
TEST_F(WebHostTest, AKeyIsHeldForTwoFramesAtLeast) {
  struct Case {
    const char* what;
    std::vector<int> downUpMs;  // wall times of downs and ups in turn, from 100 ms on
    bool heldLonger;            // let go when released, not two frames after the press
  };
  const Case cases[] = {
      {"down and up at once", {0, 0}, false},
      {"up after 10 ms", {0, 10}, false},
      {"up after 100 ms", {0, 100}, true},
      {"a second tap while the first is still held", {0, 0, 5, 5}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    handledBytes.clear();
    handledAt.clear();
    FakePage tapped;
    WebHost tapHost(tapped);
    for (std::size_t i = 0; i < c.downUpMs.size(); ++i) {
      const PageInput::Kind kind = i % 2 == 0 ? PageInput::Kind::KeyDown : PageInput::Kind::KeyUp;
      tapped.keys.push_back({tapped.wall + (100 + c.downUpMs[i]) * kMillisecond, {kind, "Enter"}});
    }
    Machine pc(tapHost);
    running = &tapHost;
    machine::SetInterruptVector(Machine::kKeyboardVector, KeepKeyByte);
    while (tapHost.Now() < kSecond) machine::Halt();
    running = nullptr;
    std::vector<std::uint8_t> expected;
    for (std::size_t i = 0; i < c.downUpMs.size(); ++i) expected.push_back(i % 2 ? 0x9C : 0x1C);
    ASSERT_EQ(handledBytes, expected);
    for (std::size_t i = 0; i + 1 < handledAt.size(); i += 2) {
      // A byte is handled a microsecond after it came (the handler's port read).
      const Nanoseconds down = handledAt[i] - machine::kMicrosecond;
      const Nanoseconds up = handledAt[i + 1] - machine::kMicrosecond;
      const Nanoseconds twoFrames = tourrun::AfterFrames(down, hostplayer::kShortestHoldFrames);
      if (c.heldLonger) {
        EXPECT_GE(up - down, (c.downUpMs[i + 1] - c.downUpMs[i]) * kMillisecond - WebHost::kSlack);
      } else {
        EXPECT_GE(up, twoFrames);
        EXPECT_LE(up, twoFrames + machine::kMicrosecond);
      }
      if (i + 2 < handledAt.size()) {
        // The keyboard hands over one byte at a time, each after the last was read.
        EXPECT_GE(handledAt[i + 2], handledAt[i + 1]);
        EXPECT_LE(handledAt[i + 2] - handledAt[i + 1], 2 * kMillisecond) << "pressed as it came up";
      }
    }
  }
}

TEST_F(WebHostTest, AProgramPollingForAKeyWithoutWaitingKeepsToTheWallAndGetsIt) {
  const Nanoseconds start = Start();
  page.keys = {{start + 300 * kMillisecond, {PageInput::Kind::KeyDown, "Enter"}}};
  Machine pc(host);
  // The program reads the keyboard's port until Enter comes, never waiting.
  while (machine::In8(machine::kKeyboardDataPort) != 0x1C && host.Now() < 10 * kSecond) {
  }
  EXPECT_GE(host.Now(), 300 * kMillisecond);
  EXPECT_LE(host.Now(), 300 * kMillisecond + 2 * WebHost::kSlack);
  EXPECT_LE(host.Now() - (page.wall - start), 2 * WebHost::kSlack);
}

// Ahead of the wall by the slack while the picture changes at every frame, by the still slack
// once it has stood still, and so sleeping less often.
TEST(WebHost, TenSecondsOfTheMachineAreTenSecondsOfTheWallAnimatedOrStill) {
  for (const bool animated : {true, false}) {
    SCOPED_TRACE(animated ? "animated" : "still");
    FakePage page;
    WebHost host(page);
    const Nanoseconds start = page.wall;
    Machine pc(host);
    pc.vga().SetMode(machine::Vga::kGraphicsMode);
    Nanoseconds widest = 0;
    std::uint8_t colour = 0;
    while (host.Now() < 10 * kSecond) {
      machine::Halt();
      if (animated) pc.vga().Memory()[0] = ++colour;
      widest = std::max(widest, host.Now() - (page.wall - start));
    }
    const Nanoseconds slack = animated ? WebHost::kSlack : WebHost::kStillSlack;
    EXPECT_LE(widest, slack + machine::kMicrosecond * 100);
    EXPECT_GE(page.wall - start, 10 * kSecond - slack);
    EXPECT_LE(page.wall - start, 10 * kSecond + 40 * kMillisecond);
    // At most one sleep for each slack's worth of time, not one per timer tick and retrace.
    EXPECT_LE(page.sleeps, 10 * kSecond / slack + 10);
    if (!animated) {
      EXPECT_LE(page.sleeps, 10 * kSecond / WebHost::kSlack / 2);
    }
  }
}

TEST_F(WebHostTest, TheDisplayIsShownOnceEachTimeItChangesAndAtTheEnd) {
  Machine pc(host);
  const auto waitFrames = [this](Nanoseconds span) {
    const Nanoseconds until = host.Now() + span;
    while (host.Now() < until) machine::Halt();
  };
  waitFrames(100 * kMillisecond);
  EXPECT_EQ(page.shown, 1);  // the text screen, once
  EXPECT_EQ(page.lastWidth, frames::kTextWidth);
  pc.vga().SetMode(machine::Vga::kGraphicsMode);
  waitFrames(100 * kMillisecond);
  EXPECT_EQ(page.shown, 2);
  EXPECT_EQ(page.lastWidth, machine::Vga::kWidth);
  pc.vga().Memory()[100] = 7;
  waitFrames(100 * kMillisecond);
  EXPECT_EQ(page.shown, 3);
  pc.vga().Memory()[101] = 7;  // drawn after the last retrace: shown when the program ends
  host.ProgramEnded(pc);
  EXPECT_EQ(page.shown, 4);
}

// The program presents as the game does: once a retrace has begun and then ended.
TEST_F(WebHostTest, TheFrameOfARetraceIsShownAfterThePresentMadeInAnswerToIt) {
  page.host = &host;
  Machine pc(host);
  pc.vga().SetMode(machine::Vga::kGraphicsMode);
  const auto inRetrace = [] {
    return (machine::In8(machine::kInputStatusPort) & machine::Vga::kRetraceBit) != 0;
  };
  for (int value = 1; value <= 12; ++value) {
    while (!inRetrace()) machine::Halt();
    while (inRetrace()) machine::Halt();
    const int shownBefore = page.shown;
    const Nanoseconds presentedAt = host.Now();
    pc.vga().Memory()[0] = static_cast<std::uint8_t>(value);
    const Nanoseconds nextRetrace =
        machine::Vga::RetraceStart(machine::Vga::RetracesStartedBy(presentedAt));
    // The program's next waits, up to the next retrace.
    while (page.shown == shownBefore && host.Now() < nextRetrace) machine::Halt();
    ASSERT_EQ(page.shown, shownBefore + 1) << "present " << value;
    EXPECT_GE(page.shownAt, presentedAt) << "present " << value;
    EXPECT_LT(page.shownAt, nextRetrace) << "present " << value;
    EXPECT_EQ(page.firstPixel, frames::ToArgb(pc.vga().Colours()[static_cast<std::size_t>(value)]))
        << "present " << value;
  }
}

TEST(WebHost, AControllerThereAtTheStartIsPluggedInBeforeTheProgramLooks) {
  FakePage page;
  page.controller = hostinput::ControllerState{};
  WebHost host(page);
  Machine pc(host);
  machine::In8(machine::kKeyboardDataPort);  // the program's first port access
  EXPECT_TRUE(pc.gamePort().Plugged(machine::Stick::A));
}

TEST_F(WebHostTest, AControllerIsStickAWhileConnected) {
  Machine pc(host);
  hostinput::ControllerState pad;
  pad.dpadLeft = true;
  pad.a = true;
  page.controller = pad;
  while (!pc.gamePort().Plugged(machine::Stick::A) && host.Now() < kSecond) machine::Halt();
  ASSERT_TRUE(pc.gamePort().Plugged(machine::Stick::A));
  pc.gamePort().Write();
  const std::uint8_t bits = pc.gamePort().Read();
  EXPECT_EQ(bits & 0x01, 0x00);  // x at count 0: its timer has run out at once
  EXPECT_EQ(bits & 0x10, 0x00);  // button 1 held reads 0
  page.controller.reset();
  while (pc.gamePort().Plugged(machine::Stick::A) && host.Now() < 2 * kSecond) machine::Halt();
  EXPECT_FALSE(pc.gamePort().Plugged(machine::Stick::A));
}

class ScratchFolder {
 public:
  ScratchFolder() : path(tour::testing::MakeScratchFolder("tour-web-")) {}
  ~ScratchFolder() {
    std::error_code error;
    if (!path.empty()) std::filesystem::remove_all(path, error);
  }
  std::filesystem::path path;
};

// The page asks for the recording while the program runs, and is given it whole at the end;
// each is a script tourrun reads, ending in `snap end` and `quit`.
TEST(WebHost, TheRecordingIsThePagesWhenItAsksAndAtTheEnd) {
  ScratchFolder folder;
  tourrun::SessionWriter session;
  ASSERT_EQ(session.Open(folder.path, "tourdemo session"), "");
  FakePage page;
  const Nanoseconds start = page.wall;
  page.keys = {{start + 100 * kMillisecond, {PageInput::Kind::KeyDown, "Enter"}},
               {start + 300 * kMillisecond, {PageInput::Kind::KeyUp, "Enter"}},
               {start + 400 * kMillisecond, {PageInput::Kind::Snap, "tourdemo-0000"}},
               {start + 450 * kMillisecond, {PageInput::Kind::Snap, "bad name\nquit"}},
               {start + 500 * kMillisecond, {PageInput::Kind::Session, ""}},
               {start + 700 * kMillisecond, {PageInput::Kind::KeyDown, "KeyR"}}};
  WebHost host(page, nullptr, &session);
  {
    Machine pc(host);
    while (host.Now() < kSecond) machine::Halt();
    host.ProgramEnded(pc);
  }
  ASSERT_EQ(page.sessions.size(), 2u);
  EXPECT_TRUE(page.endedWith);
  const auto lines = [](const std::string& text) {
    std::vector<std::string> out;
    for (const tourrun::Command& c : tourrun::ParseScript(text).commands) {
      out.push_back(*tourrun::ScriptLine(c.action));
    }
    return out;
  };
  EXPECT_FALSE(tourrun::ParseScript(page.sessions[0]).error);
  EXPECT_EQ(lines(page.sessions[0]),
            (std::vector<std::string>{"press Enter", "release Enter", "snap tourdemo-0000",
                                      "snap end", "quit"}));
  EXPECT_EQ(lines(page.sessions[1]),
            (std::vector<std::string>{"press Enter", "release Enter", "snap tourdemo-0000",
                                      "press R", "snap end", "quit"}));
  EXPECT_TRUE(page.sessions[1].starts_with("# tourdemo session\n"));
  const std::vector<tourrun::Command> asked = tourrun::ParseScript(page.sessions[0]).commands;
  EXPECT_GE(asked.back().time, 500 * kMillisecond);
  EXPECT_LE(asked.back().time, 500 * kMillisecond + hostclock::Pacer::kSlack);
}

// A recording watched: its keys come at their times, and the page's own are dropped.
TEST(WebHost, AWatchedRecordingPlaysAndThePlayersInputIsIgnored) {
  const tourrun::CommandCursor script("wait 200 ms\ntap Enter\n");
  handledBytes.clear();
  handledAt.clear();
  FakePage page;
  page.keys = {{page.wall + 100 * kMillisecond, {PageInput::Kind::KeyDown, "KeyR"}}};
  page.controller = hostinput::ControllerState{};
  WebHost host(page, &script);
  Machine pc(host);
  running = &host;
  machine::SetInterruptVector(Machine::kKeyboardVector, KeepKeyByte);
  while (host.Now() < kSecond) machine::Halt();
  running = nullptr;
  EXPECT_EQ(handledBytes, (std::vector<std::uint8_t>{0x1C, 0x9C}));
  ASSERT_FALSE(handledAt.empty());
  EXPECT_EQ(handledAt.front(), 200 * kMillisecond + machine::kMicrosecond);
  EXPECT_FALSE(pc.gamePort().Plugged(machine::Stick::A));
}

TEST_F(WebHostTest, TheLastConsoleLineIsWhatThePageShowsAtTheEnd) {
  EXPECT_EQ(host.LastConsoleLine(), "");
  for (const char c : std::string_view("Init mode 13h\nThat was fun!\n")) host.ConsoleText(c);
  EXPECT_EQ(host.LastConsoleLine(), "That was fun!");
  for (const char c : std::string_view("Runtime error 002 at Load")) host.ConsoleText(c);
  EXPECT_EQ(host.LastConsoleLine(), "Runtime error 002 at Load");  // not yet ended by a newline
}

}  // namespace
}  // namespace webhost
