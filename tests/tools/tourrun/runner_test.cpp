#include "runner.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/machine/machine.h"
#include "platform/services/memory.h"
#include "scripted_run.h"
#include "support/headless_test.h"
#include "timing/timer.h"
#include "video/display.h"

namespace tourrun {
namespace {

using machine::kMillisecond;
using machine::kSecond;
using testing::HaltUntil;
using testing::RunUnderScript;
using tour::testing::ScratchDirectory;

constexpr Nanoseconds kForever = 1'000'000 * kSecond;

Nanoseconds RetraceEndOfFrame(std::int64_t frame) {
  return (frame * 449 * 800 + 414 * 800) * 40000 / 1007;
}

// The bytes the keyboard hands to port 60h, with the time each one's interrupt came.
struct Arrival {
  Nanoseconds time;
  std::uint8_t code;
};
std::vector<Arrival> arrivals;

void LogKeyboardByte() {
  arrivals.push_back({machine::Machine::Current().host().Now(), machine::In8(0x60)});
  machine::Out8(0x20, 0x20);
}

std::vector<Arrival> KeyboardBytesUnder(std::string_view script, Nanoseconds until) {
  arrivals.clear();
  const testing::ScriptedRun run = RunUnderScript(script, {}, [&] {
    machine::SetInterruptVector(machine::Machine::kKeyboardVector, LogKeyboardByte);
    HaltUntil(until);
  });
  EXPECT_EQ(run.status, 0);
  return arrivals;
}

// Each byte must come within 2 ms of when it was sent: the keyboard line takes 1 ms a byte.
void ExpectBytes(const std::vector<Arrival>& got, const std::vector<Arrival>& sent) {
  ASSERT_EQ(got.size(), sent.size());
  for (std::size_t i = 0; i < sent.size(); ++i) {
    EXPECT_EQ(got[i].code, sent[i].code) << i;
    EXPECT_GE(got[i].time, sent[i].time) << i;
    EXPECT_LE(got[i].time, sent[i].time + 2 * kMillisecond) << i;
  }
}

TEST(ScriptedKeyboard, TapSendsPrefixedPressThenReleaseThreeFramesLater) {
  ScratchDirectory directory;
  const Nanoseconds release = RetraceEndOfFrame(2);
  ExpectBytes(KeyboardBytesUnder("tap Up\n", kSecond),
              {{0, 0xE0}, {0, 0x48}, {release, 0xE0}, {release, 0xC8}});
}

TEST(ScriptedKeyboard, HeldKeyRepeatsItsMakeCodeUntilReleased) {
  ScratchDirectory directory;
  const Nanoseconds ms = kMillisecond;
  ExpectBytes(KeyboardBytesUnder("press Kp6\nwait 700 ms\nrelease Kp6\n", kSecond),
              {{0, 0x4D}, {500 * ms, 0x4D}, {600 * ms, 0x4D}, {700 * ms, 0xCD}});
}

struct PortSample {
  int xCount;
  int yCount;
  std::uint8_t buttonBits;
};

// One poll of stick A as a game would: start the one-shots, then count the reads for which
// each axis bit stays 1 (up to a cap, as an unplugged stick's bits never fall).
PortSample PollStickA() {
  constexpr int kCap = 2000;
  machine::Out8(0x201, 0);
  PortSample sample{0, 0, 0};
  for (int i = 0; i < kCap; ++i) {
    const std::uint8_t bits = machine::In8(0x201);
    if (i == 0) sample.buttonBits = static_cast<std::uint8_t>(bits >> 4);
    sample.xCount += bits & 1;
    sample.yCount += (bits >> 1) & 1;
    if ((bits & 3) == 0) break;
  }
  return sample;
}

TEST(ScriptedGamePort, StickAndButtonsReachThePortAtTheirTimes) {
  ScratchDirectory directory;
  std::vector<PortSample> samples;
  const testing::ScriptedRun run = RunUnderScript(
      "stick 300 800\nbutton 1 down\nwait 10 ms\n"
      "button 1 up\nbutton 3 down\nstick 1100 0\nwait 10 ms\n"
      "stick off\n",
      {}, [&] {
        // Ticks every millisecond, so that each wait ends close to its time.
        tour::SetTimerRate(tour::kFastTimerRate);
        for (const Nanoseconds at : {5 * kMillisecond, 15 * kMillisecond, 25 * kMillisecond}) {
          HaltUntil(at);
          samples.push_back(PollStickA());
        }
      });
  EXPECT_EQ(run.status, 0);
  ASSERT_EQ(samples.size(), 3u);
  // Buttons read 0 while held: bit 0 of the nibble is line 1, bit 2 line 3.
  EXPECT_EQ(samples[0].xCount, 300);
  EXPECT_EQ(samples[0].yCount, 800);
  EXPECT_EQ(samples[0].buttonBits, 0b1110);
  EXPECT_EQ(samples[1].xCount, 1100);
  EXPECT_EQ(samples[1].yCount, 0);
  EXPECT_EQ(samples[1].buttonBits, 0b1011);
  EXPECT_EQ(samples[2].xCount, 2000);
  EXPECT_EQ(samples[2].yCount, 2000);
  EXPECT_EQ(samples[2].buttonBits, 0b1011);
}

TEST(ScriptedEnd, TimeLimitAndQuitEndTheProgramThroughItsExitChain) {
  struct Case {
    const char* script;
    Nanoseconds limit;
    int status;
    Nanoseconds end;
    bool timeLimitMessage;
  };
  const std::vector<Case> cases = {
      {"", 2 * kSecond, kTimedOutStatus, 2 * kSecond, true},
      {"", 0, kTimedOutStatus, 0, true},
      {"wait 1 s\nquit\n", 2 * kSecond, 0, kSecond, false},
      {"wait 2 s\nquit # as the limit runs out\n", 2 * kSecond, 0, 2 * kSecond, false},
  };
  for (const Case& c : cases) {
    ScratchDirectory directory;
    const testing::ScriptedRun run =
        RunUnderScript(c.script, {".", c.limit}, [] { HaltUntil(kForever); });
    EXPECT_EQ(run.status, c.status) << c.script;
    EXPECT_GE(run.endTime, c.end) << c.script;
    EXPECT_LE(run.endTime, c.end + kMillisecond) << c.script;
    EXPECT_EQ(run.messages.find("time limit") != std::string::npos, c.timeLimitMessage)
        << run.messages;
    // The exit chain released the back buffer and put the firmware's handlers back.
    EXPECT_EQ(tour::Ledger().blocksLeftAtEnd, 0u) << c.script;
    EXPECT_TRUE(run.firmwareVectors) << c.script;
  }
}

TEST(ScriptedEnd, CommandsAfterTheProgramEndedAreReportedNotRun) {
  ScratchDirectory directory;
  const testing::ScriptedRun run =
      RunUnderScript("quit\nwait 1 s\nstick 5 5\nbutton 1 down\n", {}, [] { HaltUntil(kForever); });
  EXPECT_EQ(run.status, 0);
  EXPECT_NE(run.messages.find("before script line 3"), std::string::npos) << run.messages;
}

// A snapshot after the end shows the display as the program left it, after its last look at
// the clock; a quit after the end is moot and goes unmentioned.
TEST(ScriptedEnd, ASnapshotAfterTheEndShowsWhatTheProgramLeft) {
  ScratchDirectory directory;
  const testing::ScriptedRun run = RunUnderScript("wait 1 s\nsnap late\nquit\n", {}, [] {
    HaltUntil(10 * kMillisecond);
    tour::SetVideoMode(tour::kGraphicsMode);
    machine::DisplayWindow()[7] = 9;
  });
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.messages, "");
  const std::string screen = directory.ReadFile("late.scr");
  ASSERT_EQ(screen.size(), 64000u);
  EXPECT_EQ(screen[7], 9);
}

TEST(ScriptedEnd, ASnapshotThatCannotBeWrittenEndsTheRunWithStatusOne) {
  ScratchDirectory directory;
  directory.WriteFile("not-a-folder", "x");
  const testing::ScriptedRun run = RunUnderScript(
      "wait 10 ms\nsnap shot\n", {"not-a-folder", 10 * kSecond}, [] { HaltUntil(kForever); });
  EXPECT_EQ(run.status, kSnapFailedStatus);
  EXPECT_NE(run.messages.find("script line 2: cannot write"), std::string::npos) << run.messages;
  EXPECT_LT(run.endTime, 20 * kMillisecond);
}

}  // namespace
}  // namespace tourrun
