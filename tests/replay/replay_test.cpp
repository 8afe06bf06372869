// Replay regression: each script in scripts/ is played over the generated data pack, and a
// digest of every frame the program presents (with its number and machine time), of every
// snapshot, of the console, and the end state are compared with the script's .digests file.
// Anything a player would see differently, or at another moment, fails here until the digests
// are deliberately regenerated:
//   TOUR_UPDATE_DIGESTS=1 ctest --preset release -R Replay
// Every build (compilers, word sizes, byte orders, WebAssembly) compares with the same files.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "end_state.h"
#include "game/start_up.h"
#include "platform/host/headless/headless_host.h"
#include "platform/host/script/script.h"
#include "platform/machine/machine.h"
#include "presented_frames.h"
#include "runner.h"
#include "support/headless_test.h"

namespace {

namespace fs = std::filesystem;

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// FNV-1a, 64 bits: stable across machines and small enough to keep in the repository.
std::string Digest(const std::string& bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (const char c : bytes) {
    hash ^= static_cast<std::uint8_t>(c);
    hash *= 1099511628211ull;
  }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

struct Replay {
  std::string name;
  fs::path script;
};

void PrintTo(const Replay& replay, std::ostream* out) {
  *out << replay.name;
}

std::vector<Replay> Replays() {
  std::vector<Replay> replays;
  for (const auto& entry : fs::directory_iterator(TOUR_REPLAY_DIR)) {
    if (entry.path().extension() == ".txt")
      replays.push_back({entry.path().stem().string(), entry.path()});
  }
  std::sort(replays.begin(), replays.end(),
            [](const Replay& a, const Replay& b) { return a.name < b.name; });
  return replays;
}

// A script whose name ends in "_slow" plays the slow-walking program.
std::uint8_t WalkingSpeed(const Replay& replay) {
  const std::string suffix = "_slow";
  const bool slow =
      replay.name.size() > suffix.size() &&
      replay.name.compare(replay.name.size() - suffix.size(), suffix.size(), suffix) == 0;
  return slow ? 1 : 2;
}

// A script may play over a damaged copy of the pack, to reach the program's fatal ends: lines
// "# data: without NAME" and "# data: NAME cut to N bytes".
std::string PrepareData(const std::string& script, const fs::path& folder) {
  for (const auto& file : fs::directory_iterator(TOUR_DATA_DIR)) {
    fs::copy_file(file.path(), folder / file.path().filename());
  }
  std::istringstream lines(script);
  const std::string directive = "# data: ";
  for (std::string line; std::getline(lines, line);) {
    if (line.rfind(directive, 0) != 0) continue;
    std::istringstream words(line.substr(directive.size()));
    std::string first, name, cut, to, unit;
    std::uintmax_t bytes = 0;
    words >> first;
    if (first == "without" && words >> name && fs::remove(folder / name)) continue;
    if (words >> cut >> to >> bytes >> unit && cut == "cut" && unit == "bytes" &&
        fs::exists(folder / first)) {
      fs::resize_file(folder / first, bytes);
      continue;
    }
    return "bad data line: " + line;
  }
  return {};
}

std::string FrameLine(const tourrun::PresentedFrame& presented) {
  char number[24];
  std::snprintf(number, sizeof number, "%06lld", static_cast<long long>(presented.number));
  const bool graphics = presented.frame->mode == frames::DisplayMode::Graphics;
  return std::string("frame ") + number + ' ' + tourrun::MicrosecondsText(presented.time) +
         (graphics ? " 13h " : " 3 ") + Digest(tourrun::FrameBytes(*presented.frame));
}

// The digests of one run: a line per frame that differs from the one before, one per
// snapshot, the console, then the end state's lines. The program's port writes go to `writes`
// when it is given.
std::string Play(const Replay& replay, const std::string& scriptText,
                 std::vector<machine::PortWrite>* writes = nullptr) {
  const tourrun::ScriptParse parsed = tourrun::ParseScript(scriptText);
  if (parsed.error) {
    ADD_FAILURE() << replay.name << " line " << parsed.error->line << ": " << parsed.error->message;
    return {};
  }
  // A folder of this run's own: other runs of the suite may be replaying the same script.
  const fs::path scratch = tour::testing::MakeScratchFolder("tour-replay-" + replay.name + "-");
  const fs::path snaps = scratch / "snaps";
  const fs::path data = scratch / "data";
  fs::create_directories(snaps);
  fs::create_directories(data);
  if (const std::string error = PrepareData(scriptText, data); !error.empty()) {
    ADD_FAILURE() << replay.name << ": " << error;
    fs::remove_all(scratch);
    return {};
  }
  const fs::path previous = fs::current_path();
  fs::current_path(data);
  std::ostringstream digests;
  headless::HeadlessHost host;
  machine::Machine pc(host);
  pc.SetPortWriteLog(writes);
  tourrun::PresentedFrames presented([&digests](const tourrun::PresentedFrame& frame) {
    if (frame.changed) digests << FrameLine(frame) << '\n';
  });
  presented.Watch(host);
  std::ostringstream messages;
  tourrun::RunSettings settings;
  settings.snapDir = snaps;
  const std::uint8_t speed = WalkingSpeed(replay);
  const int status = tourrun::RunScripted(
      host, parsed.commands, settings, [speed] { return tour::RunTour(speed); }, messages);
  presented.End(host, pc);
  fs::current_path(previous);
  for (const tourrun::Command& command : parsed.commands) {
    const auto* snap = std::get_if<tourrun::SnapCommand>(&command.action);
    if (snap == nullptr) continue;
    const std::string pixels = ReadFile(snaps / (snap->name + ".scr"));
    const std::string colours = ReadFile(snaps / (snap->name + ".pal"));
    const std::string text = ReadFile(snaps / (snap->name + ".txt"));
    digests << "snap " << snap->name << ' '
            << (pixels.empty() ? "missing" : Digest(pixels + colours + text)) << '\n';
  }
  digests << "console " << Digest(host.Console()) << '\n';
  std::istringstream endState(tourrun::EndStateText(pc, status));
  for (std::string line; std::getline(endState, line);) digests << "end " << line << '\n';
  if (!messages.str().empty()) std::cerr << replay.name << ": " << messages.str();
  fs::remove_all(scratch);
  return digests.str();
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// "frame 000123 1752.345 13h ..." names its frame and time; other lines name themselves.
std::string Describe(const std::string& line) {
  std::istringstream words(line);
  std::string kind, number, time;
  words >> kind >> number >> time;
  if (kind == "frame") return "frame " + number + " at " + time + " us";
  return "'" + line + "'";
}

// The first line that differs, named as a player would look for it.
std::optional<std::string> FirstDifference(const std::string& got, const std::string& expected) {
  const std::vector<std::string> a = Lines(got);
  const std::vector<std::string> b = Lines(expected);
  for (std::size_t i = 0; i < std::max(a.size(), b.size()); ++i) {
    const std::string mine = i < a.size() ? a[i] : "(nothing)";
    const std::string theirs = i < b.size() ? b[i] : "(nothing)";
    if (mine == theirs) continue;
    if (Describe(mine) == Describe(theirs)) {
      return Describe(mine) + " differs first (line " + std::to_string(i + 1) +
             ")\n  got:      " + mine + "\n  expected: " + theirs;
    }
    return "first difference at line " + std::to_string(i + 1) + ": the run gave " +
           Describe(mine) + ", the digests have " + Describe(theirs) + "\n  got:      " + mine +
           "\n  expected: " + theirs;
  }
  return std::nullopt;
}

class ReplayTest : public ::testing::TestWithParam<Replay> {};

TEST_P(ReplayTest, ShowsWhatItShowedWhenItsDigestsWereMade) {
  const Replay& replay = GetParam();
  const std::string digests = Play(replay, ReadFile(replay.script));
  const fs::path expected = fs::path(replay.script).replace_extension(".digests");
  if (std::getenv("TOUR_UPDATE_DIGESTS") != nullptr) {
    std::ofstream(expected, std::ios::binary) << digests;
    GTEST_SKIP() << "digests regenerated: " << expected;
  }
  ASSERT_TRUE(fs::exists(expected)) << "no digests yet; make them with TOUR_UPDATE_DIGESTS=1";
  if (const auto difference = FirstDifference(digests, ReadFile(expected))) {
    ADD_FAILURE() << replay.name << ": " << *difference;
  }
}

INSTANTIATE_TEST_SUITE_P(Scripts, ReplayTest, ::testing::ValuesIn(Replays()),
                         [](const ::testing::TestParamInfo<Replay>& info) {
                           return info.param.name;
                         });

// The frames' lines of a run's digests.
std::string FrameLines(const std::string& digests) {
  std::string frames;
  for (const std::string& line : Lines(digests)) {
    if (line.rfind("frame ", 0) == 0) frames += line + '\n';
  }
  return frames;
}

// Looking must not change what is looked at: the same script with a snapshot after every
// wait, at frames' moments and inside the program's waits, presents the same frames and the
// program writes the same ports with the same values at the same machine times, to the
// nanosecond.
TEST(ReplaySnapshots, ASnapshotAtAnyMomentChangesNothingTheProgramDoes) {
  const Replay replay{"front_end", fs::path(TOUR_REPLAY_DIR) / "front_end.txt"};
  // The presents screen's fades, a frame at a time, then the rest of the path.
  std::string script;
  for (int frame = 0; frame < 160; ++frame) script += "wait 1 frames\n";
  const std::string rest = ReadFile(replay.script);
  script += rest;
  std::string looked;
  int count = 0;
  for (const std::string& line : Lines(script)) {
    looked += line + '\n';
    if (line.rfind("wait", 0) == 0) looked += "snap look" + std::to_string(++count) + '\n';
  }
  ASSERT_GT(count, 10);
  std::vector<machine::PortWrite> plainWrites;
  std::vector<machine::PortWrite> lookedWrites;
  const std::string plain = FrameLines(Play(replay, script, &plainWrites));
  ASSERT_FALSE(plain.empty());
  EXPECT_EQ(FrameLines(Play(replay, looked, &lookedWrites)), plain);
  ASSERT_EQ(lookedWrites.size(), plainWrites.size());
  for (std::size_t i = 0; i < plainWrites.size(); ++i) {
    const machine::PortWrite& a = plainWrites[i];
    const machine::PortWrite& b = lookedWrites[i];
    ASSERT_TRUE(a.time == b.time && a.port == b.port && a.value == b.value)
        << "port write " << i << ": " << b.time << " ns, port " << b.port << " = " << int{b.value}
        << " with snapshots; " << a.time << " ns, port " << a.port << " = " << int{a.value}
        << " without";
  }
}

}  // namespace
