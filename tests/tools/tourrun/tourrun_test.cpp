// tourrun as a user runs it: a process with options, a script, standard output and standard
// error, and an exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/front_end_script.h"
#include "support/headless_test.h"

namespace {

using tour::testing::ScratchDirectory;

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Runs tourrun in the current working directory with `input` on its standard input.
Outcome RunTourrun(std::vector<std::string> arguments, const std::string& input = "") {
  { std::ofstream("stdin.txt", std::ios::binary) << input; }
  std::vector<char*> argv;
  std::string program = TOURRUN_PATH;
  argv.push_back(program.data());
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int in = open("stdin.txt", O_RDONLY);
    const int out = open("stdout.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (in < 0 || out < 0 || err < 0) _exit(127);
    dup2(in, 0);
    dup2(out, 1);
    dup2(err, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  Outcome outcome;
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    outcome.status = WEXITSTATUS(status);
  }
  outcome.out = ReadText("stdout.txt");
  outcome.err = ReadText("stderr.txt");
  return outcome;
}

std::vector<std::string> ConsoleOfSpeed(const char* speed, const std::string& last) {
  return {
      "",
      "The Legend of Serovan pre-alpha   by: Korvath Soft",
      "",
      std::string("Global Walking Speed set to: ") + speed,
      "Global Talking Speed set to: 30",
      "Init mode 13h",
      last,
  };
}

// An empty folder has no fonts: the first screen ends the run with the program's own report
// and status, which tourrun passes on.
constexpr char kNoFont[] = "Runtime error 002 at LoadFont7x8 (CL7X8.Fnt).";

TEST(Tourrun, EmptyScriptRunsTheProgramUntilItsFirstScreenFindsNoFont) {
  ScratchDirectory directory;
  directory.WriteFile("empty.txt", "");
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{}, {"--script", "empty.txt"}, {"--speed", "2"}}) {
    const Outcome outcome = RunTourrun(arguments);
    EXPECT_EQ(outcome.status, 2);
    EXPECT_EQ(Lines(outcome.out), ConsoleOfSpeed("2", kNoFont));
    EXPECT_EQ(outcome.err, "");
  }
}

TEST(Tourrun, SpeedOneRunsTheSlowVariantToItsFarewell) {
  ScratchDirectory directory;
  tour::testing::WriteBlankFonts(directory);
  directory.WriteFile("quit.txt", "wait 3 s\ntap Enter\nwait 2 s\ntap Esc\n");
  const Outcome outcome = RunTourrun({"--speed", "1", "--script", "quit.txt"});
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(Lines(outcome.out), ConsoleOfSpeed("1", "That was fun!"));
}

TEST(Tourrun, ScriptFromStandardInputWithSnapshotIntoANewFolder) {
  ScratchDirectory directory;
  const Outcome outcome =
      RunTourrun({"--script", "-", "--snap-dir", "shots/first", "--max-seconds", "60"},
                 "# before the first instruction\nsnap start\nquit\n");
  EXPECT_EQ(outcome.status, 0);
  EXPECT_EQ(outcome.err, "");
  EXPECT_EQ(std::filesystem::file_size("shots/first/start.pal"), 768u);
  EXPECT_EQ(std::filesystem::file_size("shots/first/start.scr"), 64000u);
  EXPECT_EQ(ReadText("shots/first/start.png").substr(0, 8), "\x89PNG\r\n\x1a\n");
}

TEST(Tourrun, ASnapInTextModeAlsoWritesTheScreenAsText) {
  ScratchDirectory directory;
  const Outcome outcome = RunTourrun({"--script", "-"}, "wait 1500 us\nsnap banner\nquit\n");
  EXPECT_EQ(outcome.status, 0);
  std::vector<std::string> expected = ConsoleOfSpeed("2", "");
  expected.resize(5);  // the lines before the joystick's calibration
  expected.resize(25);
  EXPECT_EQ(Lines(ReadText("banner.txt")), expected);
  EXPECT_EQ(std::filesystem::file_size("banner.scr"), 64000u);
}

TEST(Tourrun, TimeLimitEndsTheProgramWithStatus124) {
  ScratchDirectory directory;
  // No time at all: the program is ended at its first call to the machine, before it ends
  // by itself.
  const Outcome outcome = RunTourrun({"--max-seconds", "0"});
  EXPECT_EQ(outcome.status, 124);
  EXPECT_EQ(outcome.out.find("That was fun!"), std::string::npos) << outcome.out;
  EXPECT_NE(outcome.err.find("time limit"), std::string::npos) << outcome.err;
}

TEST(Tourrun, BadInputIsOneLineOnStandardErrorAndStatusTwoWithNothingRun) {
  struct Case {
    std::vector<std::string> arguments;
    std::string script;
    std::string named;
  };
  const std::vector<Case> cases = {
      {{"--script", "-"}, "wait 1 s\n\nfly away\n", "script line 3"},
      {{"--script", "-"}, "press Enter\nwait 10 minutes\n", "script line 2"},
      {{"--script", "missing.txt"}, "", "missing.txt"},
      {{"--script", "."}, "", "'.'"},
      {{"--bogus"}, "", "--bogus"},
      {{"extra"}, "", "extra"},
      {{"--speed", "3"}, "", "speed '3'"},
      {{"--speed", "0"}, "", "speed '0'"},
      {{"--speed"}, "", "--speed"},
      {{"--max-seconds", "soon"}, "", "--max-seconds"},
      {{"--snap-dir", "stdin.txt"}, "", "stdin.txt"},
  };
  for (const Case& c : cases) {
    ScratchDirectory directory;
    const Outcome outcome = RunTourrun(c.arguments, c.script);
    EXPECT_EQ(outcome.status, 2) << c.named;
    EXPECT_EQ(outcome.out, "") << c.named;
    const std::vector<std::string> lines = Lines(outcome.err);
    ASSERT_EQ(lines.size(), 1u) << outcome.err;
    EXPECT_NE(lines[0].find(c.named), std::string::npos) << lines[0];
  }
}

}  // namespace
