// tourrun's and tourdata's command lines as a user meets them: help and version on standard
// output, a bad option or value as one line on standard error, and tourrun's data folder
// (--data) good, missing, not a pack, or a file.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "support/headless_test.h"
#include "support/process.h"

namespace {

using tour::testing::ScratchDirectory;

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// Runs `program` in the scratch folder with the file `input` (if any) on standard input.
Outcome RunTool(const ScratchDirectory& folder, std::string program,
                std::vector<std::string> arguments, const std::string& input = "") {
  Outcome outcome;
  // Into the current folder, which a test may change.
  outcome.status = tour::testing::RunProcess(program, arguments, input, "out.txt", "err.txt");
  outcome.out = folder.ReadFile("out.txt");
  outcome.err = folder.ReadFile("err.txt");
  return outcome;
}

bool OneLine(const std::string& text) {
  return !text.empty() && text.find('\n') == text.size() - 1;
}

struct Case {
  const char* program;
  std::vector<std::string> arguments;
  int status;
  std::string out;  // standard output starts with it; with the status 0, exactly it if ended
  std::string err;  // one line of standard error holds it; empty: nothing there
};

TEST(ToolCommandLine, HelpVersionAndBadOptionsOfBothTools) {
  const std::string version = " " TOUR_PROJECT_VERSION "\n";
  const std::vector<Case> cases = {
      {TOURRUN_PATH, {"--help"}, 0, "usage: tourrun [OPTION]...\n", ""},
      {TOURRUN_PATH, {"--speed", "1", "--help"}, 0, "usage: tourrun [OPTION]...\n", ""},
      {TOURRUN_PATH, {"--version"}, 0, "tourrun" + version, ""},
      {TOURRUN_PATH, {"--help=yes"}, 2, "", "tourrun: option --help takes no value"},
      {TOURRUN_PATH, {"--bogus"}, 2, "", "tourrun: unknown option '--bogus'"},
      {TOURRUN_PATH, {"--data"}, 2, "", "tourrun: option --data needs a value (DIR)"},
      {TOURRUN_PATH, {"--data="}, 2, "", "tourrun: bad value '' for --data"},
      {TOURDATA_PATH, {"--help"}, 0, "usage: tourdata OUTDIR | tourdata [OPTION]...\n", ""},
      {TOURDATA_PATH, {"--version"}, 0, "tourdata" + version, ""},
      {TOURDATA_PATH, {}, 2, "", "tourdata: nothing to write"},
      {TOURDATA_PATH, {"--sheets"}, 2, "", "tourdata: option --sheets needs a value (DIR)"},
      {TOURDATA_PATH, {"--bogus", "out"}, 2, "", "tourdata: unknown option '--bogus'"},
      {TOURDATA_PATH, {"one", "two"}, 2, "", "tourdata: one of OUTDIR, --sheets"},
      {TOURDATA_PATH, {"--icons", "icons", "--version"}, 2, "", "tourdata: one of OUTDIR"},
  };
  for (const Case& c : cases) {
    ScratchDirectory folder;
    std::string named = c.program;
    for (const std::string& argument : c.arguments) named += " " + argument;
    SCOPED_TRACE(named);
    const Outcome outcome = RunTool(folder, c.program, c.arguments);
    EXPECT_EQ(outcome.status, c.status);
    if (c.status == 0 && c.out.ends_with('\n') && c.out.find("usage") == std::string::npos) {
      EXPECT_EQ(outcome.out, c.out);
    } else {
      EXPECT_TRUE(outcome.out.starts_with(c.out)) << outcome.out;
    }
    if (c.err.empty()) {
      EXPECT_EQ(outcome.err, "");
    } else {
      EXPECT_TRUE(OneLine(outcome.err)) << outcome.err;
      EXPECT_TRUE(outcome.err.starts_with(c.err)) << outcome.err;
    }
    // Nothing was written where nothing was to be done.
    EXPECT_FALSE(std::filesystem::exists("out") || std::filesystem::exists("icons"));
  }
}

// Every option the help lists is one the tool takes.
TEST(ToolCommandLine, TheHelpListsEveryOption) {
  ScratchDirectory folder;
  const std::string tourrun = RunTool(folder, TOURRUN_PATH, {"--help"}).out;
  for (const char* option : {"--speed 2|1", "--script FILE|-", "--data DIR", "--snap-dir DIR",
                             "--max-seconds N", "--end-state FILE", "--help", "--version"}) {
    EXPECT_NE(tourrun.find(std::string("\n  ") + option + " "), std::string::npos) << option;
  }
  const std::string tourdata = RunTool(folder, TOURDATA_PATH, {"--help"}).out;
  for (const char* option : {"--sheets DIR", "--icons DIR", "--help", "--version", "OUTDIR"}) {
    EXPECT_NE(tourdata.find(std::string("\n  ") + option + " "), std::string::npos) << option;
  }
}

// Into the main menu and a look at it.
constexpr char kToTheMenu[] = "wait 3 s\ntap Enter\nwait 1 s\nsnap menu\nquit\n";

// With --data the program runs in that folder while the script, the snap folder and the end
// state are named from where tourrun was started; its snapshot is the one taken inside the
// data folder itself.
TEST(TourrunData, AGoodPackRunsTheProgramThereWithPathsFromTheStartingFolder) {
  ScratchDirectory folder;
  folder.WriteFile("menu.txt", kToTheMenu);
  // By its whole path where the scratch folder is on another drive (Windows).
  const std::filesystem::path pack = std::filesystem::absolute(TOUR_DATA_PACK);
  std::filesystem::path fromHere = std::filesystem::relative(pack);
  const std::string data = (fromHere.empty() ? pack : fromHere).string();
  const Outcome given = RunTool(
      folder, TOURRUN_PATH,
      {"--data", data, "--script", "menu.txt", "--snap-dir", "shots", "--end-state", "end.txt"});
  EXPECT_EQ(given.status, 0) << given.err;
  EXPECT_EQ(given.err, "");
  EXPECT_NE(folder.ReadFile("end.txt").find("status 0\n"), std::string::npos);

  const std::filesystem::path inside = folder.Path() / "inside";
  std::filesystem::create_directory(inside);
  for (const auto& file : std::filesystem::directory_iterator(TOUR_DATA_PACK)) {
    std::filesystem::copy_file(file.path(), inside / file.path().filename());
  }
  std::filesystem::current_path(inside);
  const Outcome there = RunTool(folder, TOURRUN_PATH, {"--script", "../menu.txt"});
  std::filesystem::current_path(folder.Path());
  EXPECT_EQ(there.status, 0);
  EXPECT_EQ(given.out, folder.ReadFile("inside/out.txt"));
  for (const char* file : {"menu.scr", "menu.pal", "menu.png"}) {
    const std::string snap = folder.ReadFile(std::string("shots/") + file);
    EXPECT_FALSE(snap.empty()) << file;
    EXPECT_EQ(snap, folder.ReadFile(std::string("inside/") + file)) << file;
  }
  EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(TOUR_DATA_PACK) / "shots"));
}

// No pack where --data points: one line saying where it looked, status 1, and nothing run
// (no console, no snap folder made).
TEST(TourrunData, NoPackWhereItPointsIsOneLineAndStatusOne) {
  struct Place {
    const char* name;
    const char* made;  // "folder", "file", or nothing
  };
  for (const Place& place : {Place{"missing", ""}, Place{"empty", "folder"},
                             Place{"notes.txt", "file"}, Place{"fonts", "folder"}}) {
    ScratchDirectory folder;
    SCOPED_TRACE(place.name);
    const std::string made = place.made;
    if (made == "folder") std::filesystem::create_directory(place.name);
    if (made == "file") folder.WriteFile(place.name, "not a folder");
    // A folder with every file of the pack but the first one the program reads.
    if (std::string(place.name) == "fonts") {
      for (const auto& file : std::filesystem::directory_iterator(TOUR_DATA_PACK)) {
        if (file.path().filename() == "CL7X8.Fnt") continue;
        std::filesystem::copy_file(file.path(),
                                   folder.Path() / place.name / file.path().filename());
      }
    }
    folder.WriteFile("menu.txt", kToTheMenu);
    const Outcome outcome =
        RunTool(folder, TOURRUN_PATH,
                {"--data", place.name, "--script", "menu.txt", "--snap-dir", "shots"});
    EXPECT_EQ(outcome.status, 1);
    EXPECT_EQ(outcome.out, "");
    EXPECT_TRUE(OneLine(outcome.err)) << outcome.err;
    EXPECT_EQ(outcome.err, "tourrun: no data pack (CL7X8.Fnt) in the folder given with --data '" +
                               (folder.Path() / place.name).string() + "'\n");
    EXPECT_FALSE(std::filesystem::exists("shots"));
  }
}

}  // namespace
