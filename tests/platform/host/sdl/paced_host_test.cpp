// The window's host without a window: the whole program on the window host's paced clock,
// against a wall clock the test moves and input it posts at wall times, as a player would,
// recorded; then the recording replayed headless, and played on the window host's clock. Every
// frame, the console, the status and the end picture must be the same.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "game/start_up.h"
#include "platform/host/headless/headless_host.h"
#include "platform/host/script/session.h"
#include "platform/host/sdl/real_time_host.h"
#include "platform/machine/machine.h"
#include "runner.h"

namespace sdlhost {
namespace {

namespace fs = std::filesystem;
using machine::kMillisecond;
using machine::kSecond;
using machine::Nanoseconds;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// FNV-1a over what a frame shows: display memory and the colours.
std::uint64_t FrameDigest(const machine::Vga& vga) {
  std::uint64_t hash = 14695981039346656037ull;
  const auto mix = [&hash](std::uint8_t byte) {
    hash ^= byte;
    hash *= 1099511628211ull;
  };
  for (int i = 0; i < machine::Vga::kVisibleBytes; ++i)
    mix(vga.Memory()[static_cast<std::size_t>(i)]);
  for (const machine::Rgb6& colour : vga.Colours()) {
    mix(colour.red);
    mix(colour.green);
    mix(colour.blue);
  }
  return hash;
}

// What the player does, at wall times; a stall is the process stopped for a while.
struct Happening {
  Nanoseconds wall;
  std::function<void(InputMailbox&)> post;
  Nanoseconds stall = 0;
};

// The wall moves only while the host sleeps, so the machine is always ahead and sleeps at
// every slack; what is due during a sleep is posted and ends it, as a key wakes the program.
class FakeWall : public hostclock::WallClock {
 public:
  FakeWall(InputMailbox& input, std::vector<Happening> happenings)
      : input_(input), happenings_(std::move(happenings)) {}
  Nanoseconds Now() override { return now_; }
  void SleepUntil(Nanoseconds wall) override {
    ++sleeps;
    if (next_ < happenings_.size() && happenings_[next_].wall <= wall) {
      const Happening& due = happenings_[next_++];
      now_ = std::max(now_, due.wall) + due.stall;
      if (due.post) due.post(input_);
      return;
    }
    now_ = std::max(now_, wall);
  }
  int sleeps = 0;

 private:
  InputMailbox& input_;
  std::vector<Happening> happenings_;
  std::size_t next_ = 0;
  Nanoseconds now_ = 0;
};

class DigestingWindowHost : public RealTimeHost {
 public:
  using RealTimeHost::RealTimeHost;
  void FrameStarted(const machine::Machine& machine) override {
    RealTimeHost::FrameStarted(machine);
    frames.push_back(FrameDigest(machine.vga()));
  }
  std::vector<std::uint64_t> frames;
};

class DigestingHeadlessHost : public headless::HeadlessHost {
 public:
  void FrameStarted(const machine::Machine& machine) override {
    frames.push_back(FrameDigest(machine.vga()));
  }
  std::vector<std::uint64_t> frames;
};

struct Outcome {
  int status = -1;
  std::string console;
  std::vector<std::uint64_t> frames;
};

// Key strokes given as the bytes a keyboard sends for them.
std::function<void(InputMailbox&)> Keys(std::vector<std::uint8_t> bytes) {
  return [bytes](InputMailbox& input) {
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      const bool extended = bytes[i] == tourrun::kExtendedPrefix;
      if (extended) ++i;
      const tourrun::Key key{static_cast<std::uint8_t>(bytes[i] & ~tourrun::kBreakBit), extended};
      const bool release = (bytes[i] & tourrun::kBreakBit) != 0;
      input.Post(tourrun::Action{tourrun::KeyCommand{
          release ? tourrun::KeyMotion::Release : tourrun::KeyMotion::Press, key}});
    }
  };
}

std::function<void(InputMailbox&)> Stick(std::uint16_t x, std::uint16_t y, bool button) {
  return [=](InputMailbox& input) {
    hostinput::StickPort stick;
    stick.x = x;
    stick.y = y;
    stick.lines[0] = button;
    input.Post(hostplayer::StickState{machine::Stick::A, stick});
  };
}

// Past the presents screen and the main menu into the first empty slot, a walk with a key
// held long enough to repeat, the stick pushed and its button pressed, a stall, an instant
// press and release, and the window closed.
std::vector<Happening> APlayer() {
  const auto at = [](int ms) { return ms * kMillisecond; };
  return {
      {at(1500), Keys({0x1C})},
      {at(1600), Keys({0x9C})},
      {at(3000), Keys({0x1C})},
      {at(3100), Keys({0x9C})},
      {at(4500), Keys({0xE0, 0x50})},
      {at(4600), Keys({0xE0, 0xD0})},
      {at(5000), Keys({0xE0, 0x50})},
      {at(5100), Keys({0xE0, 0xD0})},
      {at(5500), Keys({0x1C})},
      {at(5600), Keys({0x9C})},
      {at(8500), Keys({0xE0, 0x4B})},  // Left, held: repeats after 500 ms
      {at(9400), Keys({0x48})},        // Kp8 pressed while Left is held: it repeats instead
      {at(9750), Keys({0xE0, 0xCB, 0xC8})},
      {at(10000), Stick(550, 0, false)},
      {at(10400), Stick(550, 550, true)},
      {at(10500), {}, 300 * kMillisecond},  // stopped for 300 ms
      {at(11000), Stick(550, 550, false)},
      {at(11100), Keys({0x13, 0x93})},  // R pressed and released at once: held two frames
      {at(11300),
       [](InputMailbox& input) {
         input.Post(hostplayer::StickState{machine::Stick::A, std::nullopt});
       }},
      {at(12000), [](InputMailbox& input) { input.PostQuit(); }},
  };
}

class ScratchFolder {
 public:
  ScratchFolder() {
    std::string pattern = (fs::temp_directory_path() / "tour-paced-XXXXXX").string();
    if (mkdtemp(pattern.data()) != nullptr) path = pattern;
  }
  ~ScratchFolder() {
    std::error_code error;
    if (!path.empty()) fs::remove_all(path, error);
  }
  fs::path path;
};

// The program on the window host's clock; `setUp` records or plays before it starts.
Outcome RunOnWindowClock(std::vector<Happening> happenings,
                         const std::function<void(RealTimeHost&)>& setUp) {
  InputMailbox input;
  FrameMailbox frames;
  FakeWall wall(input, std::move(happenings));
  char* console = nullptr;
  std::size_t size = 0;
  std::FILE* echo = open_memstream(&console, &size);
  Outcome run;
  {
    DigestingWindowHost host(input, frames, echo, wall);
    setUp(host);
    machine::Machine pc(host);
    run.status = tour::RunTour(2);
    host.ProgramEnded(pc);
    run.frames = std::move(host.frames);
  }
  std::fclose(echo);
  run.console.assign(console, size);
  std::free(console);
  EXPECT_GT(wall.sleeps, 200);  // paced: a sleep every few milliseconds
  return run;
}

class PacedHost : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = fs::current_path();
    fs::current_path(TOUR_DATA_DIR);
  }
  void TearDown() override { fs::current_path(previous_); }

 private:
  fs::path previous_;
};

// Records `happenings` on the window host's clock, then replays the recording headless and
// plays it on the window host's clock: the same frames, console, status and end picture.
// Returns the recording.
std::string ExpectReplayedExactly(std::vector<Happening> happenings, std::size_t leastFrames) {
  ScratchFolder recording;
  tourrun::SessionWriter session;
  EXPECT_EQ(session.Open(recording.path, "tourdemo session"), "");
  const Outcome played =
      RunOnWindowClock(std::move(happenings), [&](RealTimeHost& host) { host.Record(session); });
  const std::string script = ReadFile(recording.path / "session.txt");
  EXPECT_EQ(script.substr(0, 19), "# tourdemo session\n");
  EXPECT_TRUE(script.ends_with("snap end\nquit\n")) << script;
  EXPECT_GT(played.frames.size(), leastFrames);

  const tourrun::ScriptParse parsed = tourrun::ParseScript(script);
  EXPECT_FALSE(parsed.error) << parsed.error->line << ": " << parsed.error->message;

  // tourrun's replay.
  ScratchFolder snaps;
  DigestingHeadlessHost headless;
  Outcome replayed;
  {
    machine::Machine pc(headless);
    std::ostringstream messages;
    tourrun::RunSettings settings;
    settings.snapDir = snaps.path;
    replayed.status = tourrun::RunScripted(
        headless, parsed.commands, settings, [] { return tour::RunTour(2); }, messages);
    EXPECT_EQ(messages.str(), "");
  }
  EXPECT_EQ(replayed.status, played.status);
  EXPECT_EQ(headless.Console(), played.console);
  EXPECT_TRUE(headless.frames == played.frames)
      << headless.frames.size() << " frames headless, " << played.frames.size() << " in the window";
  for (const char* file : {"end.png", "end.pal", "end.scr"}) {
    const std::string windowFile = ReadFile(recording.path / file);
    EXPECT_FALSE(windowFile.empty()) << file;
    EXPECT_EQ(ReadFile(snaps.path / file), windowFile) << file;
  }

  // The recording played on the window host's clock, the player's hands off.
  const Outcome watched = RunOnWindowClock(
      {{20 * kSecond, [](InputMailbox& input) { input.PostQuit(); }}},
      [&](RealTimeHost& host) { host.Play(tourrun::CommandCursor(parsed.commands)); });
  EXPECT_EQ(watched.status, played.status);
  EXPECT_EQ(watched.console, played.console);
  EXPECT_TRUE(watched.frames == played.frames);
  return script;
}

TEST_F(PacedHost, ASessionEndedByClosingTheWindowReplaysFrameForFrame) {
  const std::string script = ExpectReplayedExactly(APlayer(), 800);
  EXPECT_NE(script.find("press Left"), std::string::npos) << script;
  EXPECT_NE(script.find("button 1 down"), std::string::npos) << script;
  // The instant tap is written down where its release took effect: two ends of retrace on.
  const std::size_t press = script.find("press R\nwait ");
  ASSERT_NE(press, std::string::npos) << script;
  const std::size_t held = std::stoul(script.substr(press + 13));
  const Nanoseconds frame = machine::Vga::RetraceEnd(1) - machine::Vga::RetraceEnd(0);
  EXPECT_GT(held * machine::kMicrosecond, frame);
  EXPECT_LE(held * machine::kMicrosecond, 2 * frame + machine::kMicrosecond);
  EXPECT_NE(script.find(" us\nrelease R\n", press), std::string::npos) << script;
}

// Esc at the main menu: the program says farewell and ends by itself, after the last input.
TEST_F(PacedHost, ASessionThatTheProgramEndsReplaysToItsLastPicture) {
  const std::string script = ExpectReplayedExactly({{1500 * kMillisecond, Keys({0x1C})},
                                                    {1600 * kMillisecond, Keys({0x9C})},
                                                    {3000 * kMillisecond, Keys({0x01})},
                                                    {3100 * kMillisecond, Keys({0x81})}},
                                                   150);
  EXPECT_NE(script.find("release Esc\nwait "), std::string::npos) << script;
}

}  // namespace
}  // namespace sdlhost
