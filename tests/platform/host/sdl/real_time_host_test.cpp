// The program's side of the window host, run as the window runs it: a stand-in program on a
// thread of its own against a machine on the real clock, fed from this thread.
#include "platform/host/sdl/real_time_host.h"

#include <gtest/gtest.h>

#include <atomic>
#include <thread>
#include <vector>

#include "platform/host/headless/headless_host.h"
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

TEST(InputMailbox, HandsKeysStickAndQuitToTheDevices) {
  headless::HeadlessHost headless;
  Machine pc(headless);
  InputMailbox input;
  input.DeliverTo(pc);
  EXPECT_EQ(pc.keyboard().Waiting(), 0u);

  const std::uint8_t keys[] = {0xE0, 0x48};
  input.PostKeyBytes(keys);
  StickPort stick;
  stick.x = 3;
  stick.lines = {false, true, false, false};
  input.PostStick(stick);
  input.DeliverTo(pc);
  EXPECT_EQ(pc.keyboard().Waiting(), 2u);
  pc.gamePort().Write();
  std::uint8_t bits = pc.gamePort().Read();
  EXPECT_EQ(bits & 0x01, 0x01);  // x still timing after one read of its three
  EXPECT_EQ(bits & 0x30, 0x10);  // button 2 (line 2) held reads 0, button 1 reads 1
  for (int i = 0; i < 3; ++i) bits = pc.gamePort().Read();
  EXPECT_EQ(bits & 0x01, 0x00);
  EXPECT_FALSE(pc.QuitRequested());

  input.PostStickUnplugged();
  input.PostQuit();
  input.DeliverTo(pc);
  pc.gamePort().Write();
  for (int i = 0; i < 2000; ++i) bits = pc.gamePort().Read();
  EXPECT_EQ(bits & 0x33, 0x33);  // no stick: the axis bits never fall, no button held
  EXPECT_TRUE(pc.QuitRequested());
}

TEST(InputMailbox, StickBComesAndGoesBesideStickAAndTheLinesGoWithTheLastStick) {
  headless::HeadlessHost headless;
  Machine pc(headless);
  InputMailbox input;
  const auto countX = [&pc](std::uint8_t bit) {
    pc.gamePort().Write();
    int reads = 0;
    while ((pc.gamePort().Read() & bit) != 0 && reads < 2000) ++reads;
    return reads;
  };
  StickPort a;
  a.x = 100;
  a.lines = {false, false, true, false};  // stick B's first button, from either controller
  StickPort b;
  b.x = 900;
  b.lines = a.lines;
  input.PostStick(a);
  input.PostStick(b, machine::Stick::B);
  input.DeliverTo(pc);
  EXPECT_EQ(countX(0x01), 100);
  EXPECT_EQ(countX(0x04), 900);

  input.PostStickUnplugged(machine::Stick::B);
  input.DeliverTo(pc);
  EXPECT_EQ(countX(0x01), 100);
  EXPECT_EQ(countX(0x04), 2000) << "stick B's bits never fall";
  EXPECT_EQ(pc.gamePort().Read() & 0xF0, 0xB0) << "line 3 still held with stick A plugged";

  input.PostStickUnplugged();
  input.DeliverTo(pc);
  EXPECT_EQ(countX(0x01), 2000);
  EXPECT_EQ(pc.gamePort().Read() & 0xF0, 0xF0) << "no stick: no button held";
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
  CountingHost host{input, frames, nullptr};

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
  const std::uint8_t press[] = {0xE0, 0x4D};
  const std::uint8_t release[] = {0xE0, 0xCD};
  input.PostKeyBytes(press);
  input.PostKeyBytes(release);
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

}  // namespace
}  // namespace sdlhost
