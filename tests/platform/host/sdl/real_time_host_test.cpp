// The program's side of the window host, run as the window runs it: a stand-in program on a
// thread of its own against a machine on virtual time paced by the wall clock, fed from this
// thread.
#include "platform/host/sdl/real_time_host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/headless/headless_host.h"
#include "platform/host/script/session.h"
#include "platform/machine/machine.h"
#include "platform/services/run_time.h"

namespace sdlhost {
namespace {

using machine::Machine;

// The stand-in program's keyboard handler keeps every byte it is given.
std::vector<std::uint8_t> handledBytes;
void KeepKeyByte() {
  handledBytes.push_back(machine::In8(machine::kKeyboardDataPort));
  machine::Out8(machine::kPicCommandPort, machine::kEndOfInterrupt);
}

TEST(InputMailbox, GivesThePostedEventsInTheOrderPosted) {
  InputMailbox input;
  std::vector<hostplayer::PlayerEvent> events;
  EXPECT_FALSE(input.Take(events));
  input.Post(tourrun::Action{tourrun::KeyCommand{tourrun::KeyMotion::Press, {0x48, true}}});
  input.Post(hostplayer::FocusLost{});
  input.PostSnapMark("tourdemo-0003");
  input.PostQuit();
  ASSERT_TRUE(input.Take(events));
  ASSERT_EQ(events.size(), 4u);
  EXPECT_EQ(tourrun::ScriptLine(std::get<tourrun::Action>(events[0])), "press Up");
  EXPECT_TRUE(std::holds_alternative<hostplayer::FocusLost>(events[1]));
  EXPECT_EQ(tourrun::ScriptLine(std::get<tourrun::Action>(events[2])), "snap tourdemo-0003");
  EXPECT_EQ(tourrun::ScriptLine(std::get<tourrun::Action>(events[3])), "quit");
  EXPECT_FALSE(input.Take(events));
}

// Counts the retraces the machine reports, so the stand-in programs can wait for frames.
class CountingHost : public RealTimeHost {
 public:
  using RealTimeHost::RealTimeHost;
  void FrameStarted(const Machine& machine) override {
    RealTimeHost::FrameStarted(machine);
    ++retraces;
  }
  std::int64_t retraces = 0;  // the program's thread only
};

void WaitRetraces(CountingHost& host, int n) {
  const std::int64_t until = host.retraces + n;
  while (host.retraces < until) machine::Halt();
}

class RealTime : public ::testing::Test {
 protected:
  template <typename Program>
  void Start(Program program) {
    thread_ = std::thread([this, program] {
      Machine pc(host);
      program();
    });
  }
  void Finish() { thread_.join(); }
  ~RealTime() override {
    if (thread_.joinable()) thread_.join();
  }

  // The window's part: take each frame as its notice comes.
  std::atomic<int> published{0};
  std::unique_ptr<frames::Frame> taken = std::make_unique<frames::Frame>();
  InputMailbox input;
  FrameMailbox frames{[this] {
    if (frames.TakeNewest(*taken)) ++published;
  }};
  MailboxWall wall{input};
  CountingHost host{input, frames, nullptr, wall};

 private:
  std::thread thread_;
};

TEST_F(RealTime, KeysPostedFromAnotherThreadWakeAHaltedProgram) {
  handledBytes.clear();
  std::atomic<bool> ready{false};
  Start([&] {
    machine::SetInterruptVector(Machine::kKeyboardVector, KeepKeyByte);
    ready = true;
    while (handledBytes.size() < 4) machine::Halt();
  });
  while (!ready) std::this_thread::yield();
  const tourrun::Key right{0x4D, true};
  input.Post(tourrun::Action{tourrun::KeyCommand{tourrun::KeyMotion::Press, right}});
  input.Post(tourrun::Action{tourrun::KeyCommand{tourrun::KeyMotion::Release, right}});
  Finish();
  EXPECT_EQ(handledBytes, (std::vector<std::uint8_t>{0xE0, 0x4D, 0xE0, 0xCD}));
}

bool exitProcedureRan = false;
void NoteExit() {
  exitProcedureRan = true;
}

TEST_F(RealTime, QuitEndsAWaitingProgramThroughItsExitChainWithStatusZero) {
  exitProcedureRan = false;
  int status = -1;
  Start([&] {
    status = tour::RunProgram([] {
      tour::ExitChain = NoteExit;
      for (;;) machine::Halt();
    });
  });
  input.PostQuit();
  Finish();
  EXPECT_EQ(status, 0);
  EXPECT_TRUE(exitProcedureRan);
}

TEST_F(RealTime, AFrameIsPublishedOnlyWhenTheDisplayChanged) {
  int settled = 0;
  int still = 0;
  int changed = 0;
  Start([&] {
    machine::SetVideoModeFirmware(machine::Vga::kGraphicsMode);
    WaitRetraces(host, 2);
    settled = published;
    WaitRetraces(host, 6);
    still = published;
    machine::DisplayWindow()[100] = 7;
    WaitRetraces(host, 2);
    changed = published;
  });
  Finish();
  EXPECT_GE(settled, 1);
  EXPECT_EQ(still, settled);
  EXPECT_EQ(changed, settled + 1);
  EXPECT_EQ(taken->mode, frames::DisplayMode::Graphics);
  EXPECT_EQ(taken->pixels[100], 7);
  EXPECT_FALSE(frames.TakeNewest(*taken));
}

// As the program waits for a retrace before it presents: until one has begun and then ended.
void WaitRetraceEnded() {
  const auto inRetrace = [] {
    return (machine::In8(machine::kInputStatusPort) & machine::Vga::kRetraceBit) != 0;
  };
  while (!inRetrace()) machine::Halt();
  while (inRetrace()) machine::Halt();
}

TEST(RealTimeFrames, TheFrameOfARetraceIsTakenAfterThePresentMadeInAnswerToIt) {
  struct Shown {
    std::uint8_t value;
    machine::Nanoseconds at;
  };
  std::vector<machine::Nanoseconds> presentedAt;  // by the value presented
  std::vector<Shown> shown;
  auto taken = std::make_unique<frames::Frame>();
  InputMailbox input;
  RealTimeHost* running = nullptr;
  // The notice comes on the program's thread, so the host's clock can be read in it.
  FrameMailbox frames{[&] {
    if (frames.TakeNewest(*taken)) shown.push_back({taken->pixels[0], running->Now()});
  }};
  MailboxWall wall{input};
  RealTimeHost host{input, frames, nullptr, wall};
  running = &host;
  std::thread program([&] {
    Machine pc(host);
    machine::SetVideoModeFirmware(machine::Vga::kGraphicsMode);
    for (std::uint8_t value = 1; value <= 12; ++value) {
      WaitRetraceEnded();
      presentedAt.push_back(host.Now());
      machine::DisplayWindow()[0] = value;
    }
    WaitRetraceEnded();
  });
  program.join();
  ASSERT_GE(shown.size(), 12u);
  for (const Shown& picture : shown) {
    if (picture.value == 0) continue;  // the cleared screen, before the first present
    const machine::Nanoseconds present = presentedAt[picture.value - 1];
    EXPECT_GE(picture.at, present) << "picture " << int{picture.value};
    const std::int64_t retrace = machine::Vga::RetracesStartedBy(present);
    EXPECT_LT(picture.at, machine::Vga::RetraceStart(retrace))
        << "picture " << int{picture.value} << " is taken before the next retrace";
  }
  EXPECT_EQ(shown.back().value, 12);
}

// A program busy on a port long after a retrace (a stick's count, a delay loop) has its frame
// taken where it is, not only at the next retrace.
TEST(RealTimeFrames, AProgramBusyOnAPortHasItsFrameTakenBeforeTheNextRetrace) {
  auto taken = std::make_unique<frames::Frame>();
  InputMailbox input;
  RealTimeHost* running = nullptr;
  machine::Nanoseconds shownAt = -1;
  FrameMailbox frames{[&] {
    if (frames.TakeNewest(*taken) && taken->pixels[0] == 9) shownAt = running->Now();
  }};
  MailboxWall wall{input};
  RealTimeHost host{input, frames, nullptr, wall};
  running = &host;
  machine::Nanoseconds retraceEnded = 0;
  std::thread program([&] {
    Machine pc(host);
    machine::SetVideoModeFirmware(machine::Vga::kGraphicsMode);
    machine::DisplayWindow()[0] = 9;
    WaitRetraceEnded();
    retraceEnded = host.Now();
    const machine::Nanoseconds until = retraceEnded + 2 * machine::Vga::RetraceStart(0);
    while (host.Now() < until) machine::In8(machine::kGamePort);
  });
  program.join();
  ASSERT_GE(shownAt, 0);
  EXPECT_LT(shownAt, machine::Vga::RetraceStart(machine::Vga::RetracesStartedBy(retraceEnded)));
}

}  // namespace
}  // namespace sdlhost
