// tourdemo as a player starts it from a terminal with no display: help, version, a bad
// option and a missing data pack are all answered before any window is tried.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "data_folder.h"
#include "support/headless_test.h"

extern char** environ;

namespace {

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// The environment without a display or a data folder, as on a console, and `added`.
std::vector<char*> ConsoleEnvironment(std::vector<std::string>& added) {
  std::vector<char*> environment;
  for (std::string& variable : added) environment.push_back(variable.data());
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string_view text = *variable;
    bool dropped = false;
    for (const std::string_view name :
         {"DISPLAY=", "WAYLAND_DISPLAY=", "SDL_VIDEODRIVER=", "TOUR_DATA_DIR=", "XDG_CONFIG_HOME=",
          "XDG_PICTURES_DIR="}) {
      dropped = dropped || text.starts_with(name);
    }
    if (!dropped) environment.push_back(*variable);
  }
  environment.push_back(nullptr);
  return environment;
}

constexpr std::chrono::seconds kLongestRun{20};

// Runs tourdemo (or a copy of it at `program`) in `folder`, its working directory.
Outcome RunTourdemo(const tour::testing::ScratchDirectory& folder,
                    std::vector<std::string> arguments, std::string program = TOURDEMO_PATH,
                    std::vector<std::string> environmentAdded = {}) {
  std::vector<char*> argv{program.data()};
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, "out.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_addopen(&files, 2, "err.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
  // The settings are the test's own, never the account's.
  environmentAdded.push_back("XDG_CONFIG_HOME=" + (folder.Path() / "config").string());
  std::vector<char*> environment = ConsoleEnvironment(environmentAdded);
  pid_t child = 0;
  Outcome outcome;
  if (posix_spawn(&child, argv[0], &files, nullptr, argv.data(), environment.data()) == 0) {
    // A program that goes on where it should have ended is ended, and fails the test.
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + kLongestRun;
    while (waitpid(child, &status, WNOHANG) == 0) {
      if (std::chrono::steady_clock::now() > deadline) kill(child, SIGKILL);
      usleep(1000);
    }
    outcome.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  posix_spawn_file_actions_destroy(&files);
  outcome.out = folder.ReadFile("out.txt");
  outcome.err = folder.ReadFile("err.txt");
  return outcome;
}

std::string FirstLine(const std::string& text) {
  return text.substr(0, text.find('\n'));
}

class Tourdemo : public ::testing::Test {
 protected:
  tour::testing::ScratchDirectory folder;
};

TEST_F(Tourdemo, HelpAndVersionGoToStandardOutput) {
  const Outcome help = RunTourdemo(folder, {"--help"});
  EXPECT_EQ(help.status, 0);
  EXPECT_EQ(FirstLine(help.out), "usage: tourdemo [OPTION]...");
  EXPECT_EQ(help.err, "");

  const Outcome version = RunTourdemo(folder, {"--version"});
  EXPECT_EQ(version.status, 0);
  EXPECT_EQ(version.out, "tourdemo " TOUR_PROJECT_VERSION "\n");
  EXPECT_EQ(version.err, "");
}

TEST_F(Tourdemo, BadOptionIsOneLineAndTheUsageOnStandardError) {
  const Outcome outcome = RunTourdemo(folder, {"--scale", "0"});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(outcome.out, "");
  EXPECT_EQ(FirstLine(outcome.err),
            "tourdemo: bad value '0' for --scale (a whole number from 1 to 16)");
  EXPECT_EQ(outcome.err.substr(outcome.err.find('\n') + 1), RunTourdemo(folder, {"--help"}).out);
}

TEST_F(Tourdemo, WithoutDataItSaysWhereItLookedInOneLine) {
  const Outcome outcome = RunTourdemo(folder, {});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.out, "");
  EXPECT_TRUE(outcome.err.starts_with("tourdemo: no data pack (CL7X8.Fnt) in the current folder '" +
                                      folder.Path().string() + "'"))
      << outcome.err;
  EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1);
}

// A copy of the program in prefix/bin finds the pack in the installed folder from there
// (prefix/share/tourdemo), wherever it is started from, or in TOUR_DATA_DIR; the first file of the
// pack is enough to be found, since without a display the program ends before it reads any. (Which
// place wins is the lookup table's test.)
TEST_F(Tourdemo, AMovedInstallFindsItsDataBesideItOrInTheVariablesFolder) {
  const std::filesystem::path bin = folder.Path() / "prefix/bin";
  const std::filesystem::path installed =
      (bin / tourapp::kDataFromProgramFolder).lexically_normal();
  const std::filesystem::path variable = folder.Path() / "variable";
  for (const std::filesystem::path& made : {bin, installed, variable}) {
    std::filesystem::create_directories(made);
  }
  std::filesystem::copy_file(TOURDEMO_PATH, bin / "tourdemo");
  const std::string noDisplay = "tourdemo: no display to open a window on";

  const Outcome none = RunTourdemo(folder, {}, bin / "tourdemo");
  EXPECT_EQ(none.status, 1);
  EXPECT_NE(none.err.find("the installed folder '" + installed.string() + "'"), std::string::npos)
      << none.err;

  std::filesystem::copy_file(std::filesystem::path(TOUR_DATA_PACK) / "CL7X8.Fnt",
                             installed / "CL7X8.Fnt");
  EXPECT_TRUE(RunTourdemo(folder, {}, bin / "tourdemo").err.starts_with(noDisplay));

  std::filesystem::remove(installed / "CL7X8.Fnt");
  const Outcome unset = RunTourdemo(folder, {}, bin / "tourdemo", {"TOUR_DATA_DIR=variable"});
  EXPECT_EQ(unset.status, 1);
  std::filesystem::copy_file(std::filesystem::path(TOUR_DATA_PACK) / "CL7X8.Fnt",
                             variable / "CL7X8.Fnt");
  EXPECT_TRUE(RunTourdemo(folder, {}, bin / "tourdemo", {"TOUR_DATA_DIR=variable"})
                  .err.starts_with(noDisplay));
}

// An empty SDL_VIDEODRIVER, as `export SDL_VIDEODRIVER=$UNSET` leaves it, is no driver named:
// without a display the window is not opened on a driver no one can see.
TEST_F(Tourdemo, WithDataGivenItGoesOnToTheWindow) {
  for (const std::vector<std::string>& environment : {std::vector<std::string>{},
                                                      {"SDL_VIDEODRIVER="},
                                                      {"SDL_VIDEODRIVER=", "SDL_RENDER_DRIVER="}}) {
    const Outcome outcome =
        RunTourdemo(folder, {"--data", TOUR_DATA_PACK}, TOURDEMO_PATH, environment);
    EXPECT_EQ(outcome.status, 1) << environment.size();
    EXPECT_EQ(outcome.out, "");
    EXPECT_TRUE(outcome.err.starts_with("tourdemo: no display to open a window on")) << outcome.err;
  }
}

TEST_F(Tourdemo, ABadRecordingFolderOrScriptToPlayIsOneLineBeforeAnyWindow) {
  folder.WriteFile("taken", "a file, not a folder");
  folder.WriteFile("bad.txt", "wait 1 s\n\nfly away\n");
  struct Case {
    std::vector<std::string> arguments;
    std::string line;
  };
  const std::vector<Case> cases = {
      {{"--record", "taken/session"}, "tourdemo: cannot use recording folder '"},
      {{"--play", "bad.txt"}, "tourdemo: script line 3: unknown command 'fly'"},
      {{"--play", "missing.txt"}, "tourdemo: cannot read script '"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> arguments{"--data", TOUR_DATA_PACK};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    const Outcome outcome = RunTourdemo(folder, arguments);
    EXPECT_EQ(outcome.status, 2) << outcome.err;
    EXPECT_EQ(outcome.out, "");
    EXPECT_TRUE(outcome.err.starts_with(c.line)) << outcome.err;
    EXPECT_EQ(outcome.err.find('\n'), outcome.err.size() - 1) << outcome.err;
  }
}

// --paths names the settings file in use and whether it is there, the data folder and the
// captures folder, and ends with 0 before any window; the file's bad lines are one warning each.
TEST_F(Tourdemo, PathsSaysWhereTheSettingsDataAndCapturesAre) {
  const std::string config = (folder.Path() / "config/tourdemo/tourdemo.ini").string();
  const Outcome fresh = RunTourdemo(folder, {"--paths", "--data", TOUR_DATA_PACK});
  EXPECT_EQ(fresh.status, 0);
  EXPECT_EQ(fresh.out, "settings: " + config + " (in XDG_CONFIG_HOME, does not exist yet)\n" +
                           "data: " + TOUR_DATA_PACK + "\ncaptures: " + folder.Path().string() +
                           "\n");
  EXPECT_EQ(fresh.err, "");

  // --config, its captures setting, and a bad value beside it.
  folder.WriteFile("mine.ini", "[paths]\ncaptures = shots\n[video]\ndisplay = huge\n");
  const Outcome given = RunTourdemo(folder, {"--config", "mine.ini", "--paths"});
  EXPECT_EQ(given.status, 0);
  const std::string mine = (folder.Path() / "mine.ini").string();
  EXPECT_TRUE(given.out.starts_with("settings: " + mine + " (given with --config, exists)\n"))
      << given.out;
  EXPECT_TRUE(given.out.ends_with("captures: " + (folder.Path() / "shots").string() + "\n"));
  EXPECT_EQ(given.err, "tourdemo: " + mine +
                           ":4: bad value 'huge' for display (sharp, integer, square or stretch), "
                           "left at its default\n");
  // The command line over the file.
  EXPECT_TRUE(RunTourdemo(folder, {"--config", "mine.ini", "--captures", "/tmp", "--paths"})
                  .out.ends_with("captures: /tmp\n"));

  // A file that cannot be parsed: one line naming its line, and it is left as it is.
  folder.WriteFile("broken.ini", "[window\nsize = 640x480\n");
  const Outcome broken = RunTourdemo(folder, {"--config", "broken.ini", "--paths"});
  EXPECT_EQ(broken.status, 0);
  EXPECT_EQ(broken.err, "tourdemo: " + (folder.Path() / "broken.ini").string() +
                            ":1: not a [section] or a key = value line; the settings are the "
                            "defaults and the file is left as it is\n");
  EXPECT_EQ(folder.ReadFile("broken.ini"), "[window\nsize = 640x480\n");
}

// A tourdemo.ini beside the program wins over the account's (a portable install).
TEST_F(Tourdemo, APortableFileBesideTheProgramIsTheOneInUse) {
  const std::filesystem::path bin = folder.Path() / "portable";
  std::filesystem::create_directories(bin);
  std::filesystem::copy_file(TOURDEMO_PATH, bin / "tourdemo");
  folder.WriteFile("config/tourdemo/tourdemo.ini", "[paths]\ncaptures = /account\n");
  folder.WriteFile("portable/tourdemo.ini", "[paths]\ncaptures = here\n");
  const Outcome outcome = RunTourdemo(folder, {"--paths"}, bin / "tourdemo");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_TRUE(outcome.out.starts_with("settings: " + (bin / "tourdemo.ini").string() +
                                      " (beside the program, exists)\n"))
      << outcome.out;
  EXPECT_TRUE(outcome.out.ends_with("captures: " + (bin / "here").string() + "\n"));
}

// A bad value on the command line ends the program before any window, as any bad option.
TEST_F(Tourdemo, ABadDisplayModeOnTheCommandLineIsExitTwo) {
  const Outcome outcome = RunTourdemo(folder, {"--data", TOUR_DATA_PACK, "--display", "huge"});
  EXPECT_EQ(outcome.status, 2);
  EXPECT_EQ(FirstLine(outcome.err),
            "tourdemo: bad value 'huge' for --display (sharp, integer, square or stretch)");
}

}  // namespace
