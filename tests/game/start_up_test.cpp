/*
 * Checks how the program starts up and how it takes itself down again: banner and farewell, timer
 * rate, interrupt vectors, heap blocks and the order of the exit chain. Some tests run the whole
 * program, up to Quit on its first menu or to a heap error. The exit chain test calls the start-up
 * steps itself inside a bare run, so that it can hang probes on the chain before and after them.
 * The probes are collected in a file-scope list, because chain members are plain functions, and
 * compared once the run has ended.
 */
#include "game/start_up.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/speeds.h"
#include "input/keyboard.h"
#include "platform/machine/bios.h"
#include "platform/services/files.h"
#include "platform/services/memory.h"
#include "platform/services/run_time.h"
#include "support/front_end_script.h"
#include "support/headless_test.h"
#include "timing/exit_list.h"
#include "timing/timer.h"
#include "video/display.h"

namespace tour {
namespace {

class StartUp : public testing::HeadlessTest {
 protected:
  // The limit is global and would otherwise stay small for the tests that follow a heap test.
  void TearDown() override { SetHeapLimit(kDefaultHeapLimit); }

  // The program runs through its screens to Quit on the first main menu.
  void QuitAtOnce() {
    testing::WriteBlankFonts(directory);
    testing::QuitAtFirstMenu(host);
  }

  void ExpectMachinePutBack() {
    EXPECT_EQ(machine::GetInterruptVector(8), &machine::FirmwareTimerInterrupt);
    EXPECT_EQ(machine::GetInterruptVector(9), &machine::FirmwareKeyboardInterrupt);
    EXPECT_EQ(pc.pit().Divisor(), 65536u);
    EXPECT_EQ(Ledger().liveBlocks, 0u);
  }

  std::string TextRow(int row) const {
    std::string text;
    for (int column = 0; column < machine::Vga::kTextColumns; ++column) {
      text +=
          static_cast<char>(pc.vga().Text()[row * machine::Vga::kTextColumns + column].character);
    }
    // For a blank row the search gives npos, and npos + 1 wraps to 0, so the result is an empty
    // string.
    return text.substr(0, text.find_last_not_of(' ') + 1);
  }
};

class StartUpVariant : public StartUp, public ::testing::WithParamInterface<int> {};

TEST_P(StartUpVariant, PrintsBannerSpeedsAndFarewellAndEndsWithNothingLeft) {
  const int speed = GetParam();
  QuitAtOnce();
  EXPECT_EQ(RunTour(static_cast<std::uint8_t>(speed)), 0);
  const std::vector<std::string> expected = {
      "",
      "The Legend of Serovan pre-alpha   by: Korvath Soft",
      "",
      "Global Walking Speed set to: " + std::to_string(speed),
      "Global Talking Speed set to: 30",
      "Init mode 13h",
      "That was fun!",
  };
  EXPECT_EQ(ConsoleLines(), expected);
  EXPECT_EQ(host.Console().back(), '\n');
  EXPECT_EQ(WalkingSpeed, speed);
  EXPECT_EQ(TalkingSpeed, 30);
  // Nothing is live at the end, so it is the peak that shows the back buffer was allocated.
  EXPECT_GE(Ledger().peakBytes, kBackBufferBytes);
  ExpectMachinePutBack();
}

INSTANTIATE_TEST_SUITE_P(Speeds, StartUpVariant, ::testing::Values(2, 1),
                         [](const auto& info) { return "Walking" + std::to_string(info.param); });

// Back in text mode the screen was cleared, so the farewell is on the top line.
TEST_F(StartUp, FarewellIsWrittenOnTheClearedTextScreenAfterTheRateIsStandard) {
  QuitAtOnce();
  std::vector<machine::PortWrite> log;
  pc.SetPortWriteLog(&log);
  EXPECT_EQ(RunTour(2), 0);
  EXPECT_EQ(pc.vga().Mode(), 0x03);
  EXPECT_EQ(TextRow(0), "That was fun!");
  EXPECT_EQ(TextRow(1), "");
  std::vector<std::pair<std::uint16_t, std::uint8_t>> chip;
  for (const machine::PortWrite& w : log) {
    // 0x43 is the timer chip's command port and 0x40 its channel 0 counter; writes to other ports
    // are left out of the comparison.
    if (w.port == 0x40 || w.port == 0x43) chip.emplace_back(w.port, w.value);
  }
  // 1024 a second from the main menu (divisor 1165), 18.2 again before the farewell.
  const std::vector<std::pair<std::uint16_t, std::uint8_t>> once = {
      {0x43, 0x36}, {0x40, 0x8D}, {0x40, 0x04}, {0x43, 0x36}, {0x40, 0}, {0x40, 0}};
  // The counter takes its low byte first: 0x8D then 0x04 make 0x048D = 1165, and two zeros stand
  // for 65536.
  EXPECT_EQ(chip, once) << "the restore at the end finds the rate already standard";
}

// Probes around the start-up's members of the exit chain: one joined before start-up (it
// runs last), one exit action newer than the timer's restore, one chain member newer than
// everything (it runs first).
struct Probe {
  bool backBufferLive;
  bool timerVectorOurs;
  bool keyboardVectorOurs;
  std::uint32_t divisor;
  friend bool operator==(const Probe&, const Probe&) = default;
};

void PrintTo(const Probe& p, std::ostream* out) {
  *out << "{back buffer " << p.backBufferLive << ", vector 8 ours " << p.timerVectorOurs
       << ", vector 9 ours " << p.keyboardVectorOurs << ", divisor " << p.divisor << "}";
}

std::vector<Probe> probes;
// Each holds the head of the chain from the moment its member joined; putting it back into
// ExitChain leads on to the older members.
ExitProcedure savedByOldest, savedByNewest;

void TakeProbe() {
  probes.push_back({BackBuffer != nullptr, machine::GetInterruptVector(8) == &TimerInterrupt,
                    machine::GetInterruptVector(9) == &KeyboardInterrupt,
                    machine::Machine::Current().pit().Divisor()});
}
void OldestMember() {
  TakeProbe();
  ExitChain = savedByOldest;
}
void NewestMember() {
  TakeProbe();
  ExitChain = savedByNewest;
}
// Also types a key that falls due while the timer is being put back: if the keyboard were
// already restored, the firmware's buffer would get it instead of the program's table.
void ActionBeforeTimerRestore() {
  TakeProbe();
  machine::Machine::Current().keyboard().Enqueue(0x1E);
}

enum class Ending { Normal, Fatal, MissingFile, Quit };

class ExitChainOrder : public StartUp, public ::testing::WithParamInterface<Ending> {};

TEST_P(ExitChainOrder, BackBufferThenTimerThenKeyboardAtEveryEnd) {
  const Ending ending = GetParam();
  // The list outlives a single test, so the probes of the previous ending have to go first.
  probes.clear();
  if (ending == Ending::Quit)
    host.At(300 * machine::kMillisecond, [](machine::Machine& m) { m.RequestQuit(); });
  const int status = RunBare([&] {
    // The order of joining decides the order of the probes, because the newest member runs first:
    // NewestMember, then the exit action, then OldestMember.
    savedByOldest = ExitChain;
    ExitChain = OldestMember;
    StartUpSteps();
    AddExitAction(ActionBeforeTimerRestore);
    savedByNewest = ExitChain;
    ExitChain = NewestMember;

    SetTimerRate(kFastTimerRate);
    SetVideoMode(kGraphicsMode);
    // A hundred ticks at 1024 a second take about 98 ms. The loop ends only if the countdown is
    // really being run, and in the Quit case it is short against the request at 300 ms.
    TickCountdown[0] = 100;
    while (TickCountdown[0] != 0) machine::Halt();
    switch (ending) {
      case Ending::Normal:
        return;
      case Ending::Fatal:
        // FatalError must not come back: there is no break here, and the next case would run.
        FatalError(204, "ReleaseBlock");
      case Ending::MissingFile: {
        RecordFile font;
        // The test writes no such file, so the open fails, and CheckIo turns that into error 2
        // under the name it is given.
        OpenRecordFile(font, "CL7X9.Fnt", 5985);
        CheckIo("LoadFont7x9");
        return;
      }
      case Ending::Quit:
        // Nothing in the loop ends it; the quit request queued before the run does.
        for (;;) machine::Halt();
    }
  });

  const std::vector<Probe> expected = {
      {true, true, true, 1165},      // first: nothing put back yet
      {false, true, true, 1165},     // the back buffer went first
      {false, false, false, 65536},  // last: timer and keyboard put back
  };
  EXPECT_EQ(probes, expected);
  EXPECT_EQ(KeyDown[0x1E], 1) << "the keyboard handler outlived the timer's restore";
  EXPECT_EQ(pc.bios().KeysWaiting(), 0);
  ExpectMachinePutBack();

  // Normal and Quit print nothing, and back() on an empty vector is undefined.
  const std::string last = ConsoleLines().empty() ? "" : ConsoleLines().back();
  switch (ending) {
    case Ending::Normal:
    case Ending::Quit:
      EXPECT_EQ(status, 0);
      EXPECT_TRUE(ConsoleLines().empty());
      break;
    case Ending::Fatal:
      EXPECT_EQ(status, 204);
      EXPECT_EQ(last, "Runtime error 204 at ReleaseBlock.");
      break;
    case Ending::MissingFile:
      EXPECT_EQ(status, 2);
      EXPECT_EQ(last, "Runtime error 002 at LoadFont7x9 (CL7X9.Fnt).");
      break;
  }
  if (ending != Ending::Normal && ending != Ending::Quit) {
    EXPECT_EQ(pc.vga().Mode(), 0x13) << "nothing resets the display after a fatal error";
  }
}

std::string EndingName(const ::testing::TestParamInfo<Ending>& info) {
  // Indexed by the enum's value, so the names must stay in the order of Ending.
  static const char* const kNames[] = {"Normal", "Fatal", "MissingFile", "Quit"};
  return kNames[static_cast<int>(info.param)];
}

INSTANTIATE_TEST_SUITE_P(Endings, ExitChainOrder,
                         ::testing::Values(Ending::Normal, Ending::Fatal, Ending::MissingFile,
                                           Ending::Quit),
                         EndingName);

TEST_F(StartUp, HeapTooSmallForTheBackBufferIsFatal203AtStartUp) {
  SetHeapLimit(kBackBufferBytes - 1);
  EXPECT_EQ(RunTour(2), 203);
  EXPECT_EQ(ConsoleLines(), (std::vector<std::string>{"Runtime error 203 at AllocateBlock."}))
      << "start-up ends before the banner";
  ExpectMachinePutBack();
}

// The back buffer and the one exit action fit; the first screen's font then does not.
TEST_F(StartUp, HeapJustLargeEnoughRunsThroughStartUp) {
  QuitAtOnce();
  // The spare 1000 bytes hold the exit action but not a font of 95 × 7 × 8 = 5320 bytes.
  SetHeapLimit(kBackBufferBytes + 1000);
  EXPECT_EQ(RunTour(2), 203);
  const std::vector<std::string> lines = ConsoleLines();
  // Stops the test on a shorter list, where size() - 2 would wrap round to a huge index.
  ASSERT_GE(lines.size(), 2u);
  EXPECT_EQ(lines[lines.size() - 2], "Init mode 13h");
  EXPECT_EQ(lines.back(), "Runtime error 203 at AllocateBlock.");
  ExpectMachinePutBack();
}

}  // namespace
}  // namespace tour
