// Replay regression: each script in scripts/ is played over the generated data pack, and a
// digest of every snapshot (display memory and colours), of the console and of the exit
// status is compared with the script's .digests file. Anything a player would see differently
// fails here until the digests are deliberately regenerated:
//   TOUR_UPDATE_DIGESTS=1 ctest --preset release -R Replay
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "game/start_up.h"
#include "platform/host/headless/headless_host.h"
#include "platform/host/script/script.h"
#include "platform/machine/machine.h"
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

// The digests of one run: one line per snapshot, then the console and the exit status.
std::string Play(const Replay& replay) {
  const tourrun::ScriptParse parsed = tourrun::ParseScript(ReadFile(replay.script));
  if (parsed.error) {
    ADD_FAILURE() << replay.name << " line " << parsed.error->line << ": " << parsed.error->message;
    return {};
  }
  const std::vector<tourrun::Command>* commands = &parsed.commands;
  // A folder of this run's own: other runs of the suite may be replaying the same script.
  const fs::path snaps = tour::testing::MakeScratchFolder("tour-replay-" + replay.name + "-");
  const fs::path previous = fs::current_path();
  fs::current_path(TOUR_DATA_DIR);
  headless::HeadlessHost host;
  machine::Machine pc(host);
  std::ostringstream messages;
  tourrun::RunSettings settings;
  settings.snapDir = snaps;
  const int status = tourrun::RunScripted(
      host, *commands, settings, [] { return tour::RunTour(2); }, messages);
  fs::current_path(previous);
  std::ostringstream digests;
  for (const tourrun::Command& command : *commands) {
    const auto* snap = std::get_if<tourrun::SnapCommand>(&command.action);
    if (snap == nullptr) continue;
    const std::string pixels = ReadFile(snaps / (snap->name + ".scr"));
    const std::string colours = ReadFile(snaps / (snap->name + ".pal"));
    digests << snap->name << ' ' << (pixels.empty() ? "missing" : Digest(pixels + colours)) << '\n';
  }
  digests << "console " << Digest(host.Console()) << '\n';
  digests << "status " << status << '\n';
  if (!messages.str().empty()) std::cerr << replay.name << ": " << messages.str();
  fs::remove_all(snaps);
  return digests.str();
}

class ReplayTest : public ::testing::TestWithParam<Replay> {};

TEST_P(ReplayTest, ShowsWhatItShowedWhenItsDigestsWereMade) {
  const Replay& replay = GetParam();
  const std::string digests = Play(replay);
  const fs::path expected = fs::path(replay.script).replace_extension(".digests");
  if (std::getenv("TOUR_UPDATE_DIGESTS") != nullptr) {
    std::ofstream(expected, std::ios::binary) << digests;
    GTEST_SKIP() << "digests regenerated: " << expected;
  }
  ASSERT_TRUE(fs::exists(expected)) << "no digests yet; make them with TOUR_UPDATE_DIGESTS=1";
  EXPECT_EQ(digests, ReadFile(expected));
}

INSTANTIATE_TEST_SUITE_P(Scripts, ReplayTest, ::testing::ValuesIn(Replays()),
                         [](const ::testing::TestParamInfo<Replay>& info) {
                           return info.param.name;
                         });

}  // namespace
