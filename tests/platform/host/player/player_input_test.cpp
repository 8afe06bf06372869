// The player's input path on a machine of its own: what the devices do becomes script actions
// on the clock, and a recording writes them down where they took effect.
#include "platform/host/player/player_input.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/machine/machine.h"
#include "support/headless_test.h"

namespace hostplayer {
namespace {

namespace fs = std::filesystem;
using machine::kMicrosecond;
using machine::kMillisecond;
using machine::Machine;

// The machine on a bare virtual clock, moved on by the test.
class ClockHost : public machine::Host {
 public:
  Nanoseconds Now() override { return clock.Now(); }
  void WaitUntil(Nanoseconds deadline) override { clock.WaitUntil(deadline); }
  void DeliverInput(Machine& machine) override { clock.DeliverDue(machine); }
  Nanoseconds NextInputDue() override { return clock.NextDue(); }
  hostclock::VirtualClock clock;
};

class ScratchFolder {
 public:
  ScratchFolder() : path(tour::testing::MakeScratchFolder("tour-player-")) {}
  ~ScratchFolder() {
    std::error_code error;
    if (!path.empty()) fs::remove_all(path, error);
  }
  fs::path path;
};

class PlayerInputTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(session.Open(folder.path, "session"), ""); }

  // Time moves on to `ms`, and what fell due reaches the machine.
  void RunTo(int ms) {
    while (host.Now() < ms * kMillisecond) machine::Halt();
  }
  // Time moves on until everything given has reached the machine.
  void Settle() {
    while (host.clock.Pending() > 0) machine::Halt();
  }
  Nanoseconds When() const { return hostclock::NextWholeMicrosecond(host.clock.Now()); }
  void Stick(std::optional<hostinput::StickPort> port, machine::Stick which = machine::Stick::A) {
    input.Take(When(), StickState{which, port});
  }
  int CountX(std::uint8_t bit) {
    pc.gamePort().Write();
    int reads = 0;
    while ((pc.gamePort().Read() & bit) != 0 && reads < 2000) ++reads;
    return reads;
  }
  std::string Recorded() {
    session.Close();
    std::ifstream in(folder.path / "session.txt");
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }

  ClockHost host;
  Machine pc{host};
  PlayerInput input{host.clock};
  ScratchFolder folder;
  tourrun::SessionWriter session;
};

TEST_F(PlayerInputTest, ControllersPostOnlyWhatChangedAndTheLinesGoWithTheLastStick) {
  input.Record(session);
  hostinput::StickPort a;
  a.x = 100;
  a.lines = {false, false, true, false};  // stick B's first button, from either controller
  hostinput::StickPort b;
  b.x = 900;
  b.lines = a.lines;
  Stick(a);
  Stick(b, machine::Stick::B);
  Stick(b, machine::Stick::B);  // the same again: nothing
  Settle();
  EXPECT_EQ(CountX(0x01), 100);
  EXPECT_EQ(CountX(0x04), 900);

  Stick(std::nullopt, machine::Stick::B);
  Settle();
  EXPECT_EQ(CountX(0x01), 100);
  EXPECT_EQ(CountX(0x04), 2000) << "stick B's bits never fall";
  EXPECT_EQ(pc.gamePort().Read() & 0xF0, 0xB0) << "line 3 still held with stick A plugged";

  Stick(std::nullopt);
  Stick(std::nullopt);  // gone already: nothing
  Settle();
  EXPECT_EQ(CountX(0x01), 2000);
  EXPECT_EQ(pc.gamePort().Read() & 0xF0, 0xF0) << "no stick: no button held";
  const std::string recorded = Recorded();
  EXPECT_NE(recorded.find("\nstick 100 550\nbutton 3 down\nstick2 900 550\nwait "),
            std::string::npos)
      << recorded;
  EXPECT_NE(recorded.find("\nstick2 off\nwait "), std::string::npos) << recorded;
  EXPECT_TRUE(recorded.ends_with("\nstick off\nbutton 3 up\n")) << recorded;
}

TEST_F(PlayerInputTest, AQuitEndsTheRecordingWithTheDisplaysPictureAndNothingFollows) {
  int ends = 0;
  input.Record(session, [&ends](Machine&) { ++ends; });
  const tourrun::Key up{0x48, true};
  input.Take(When(), tourrun::Action{tourrun::KeyCommand{tourrun::KeyMotion::Press, up}});
  RunTo(100);
  input.Take(When(), tourrun::Action{tourrun::QuitCommand{}});
  input.Take(When(), tourrun::Action{tourrun::KeyCommand{tourrun::KeyMotion::Release, up}});
  RunTo(200);
  EXPECT_TRUE(pc.QuitRequested());
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(input.EndRecording(host.Now())) << "the end is written once";
  const std::string recorded = Recorded();
  EXPECT_TRUE(recorded.starts_with("# session\nwait 1 us\npress Up\nwait ")) << recorded;
  EXPECT_TRUE(recorded.ends_with(" us\nsnap end\nquit\n")) << recorded;
  EXPECT_EQ(recorded.find("release"), std::string::npos) << recorded;
}

// Every key a script names reaches the machine, Print Screen and Pause with their sequences.
TEST(ScriptKeys, EveryKeyAScriptNamesPrintScreenAndPauseToo) {
  EXPECT_EQ(ScriptKeyOf({0x1C, false}), (tourrun::Key{0x1C, false}));
  EXPECT_EQ(ScriptKeyOf({0x48, true}), (tourrun::Key{0x48, true}));
  EXPECT_EQ(ScriptKeyOf(hostinput::kPrintScreen), tourrun::FindKey("PrtSc"));
  EXPECT_EQ(ScriptKeyOf(hostinput::kPause), tourrun::FindKey("Pause"));
  EXPECT_FALSE(ScriptKeyOf({0x45, true}));  // no key sends it
}

}  // namespace
}  // namespace hostplayer
