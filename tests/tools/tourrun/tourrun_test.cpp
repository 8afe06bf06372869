// tourrun as a user runs it: a process with options, a script, standard output and standard
// error, and an exit status.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <numeric>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "support/front_end_script.h"
#include "support/headless_test.h"

namespace {

using tour::testing::Lines;
using tour::testing::ReadText;
using tour::testing::ScratchDirectory;

struct Outcome {
  int status = -1;
  std::string out;
  std::string err;
};

// The address space a tourrun process gets where a test bounds it: a few times what a run
// needs. Not under AddressSanitizer, whose shadow memory alone is far larger.
#if defined(__SANITIZE_ADDRESS__)
constexpr rlim_t kBoundedAddressSpace = RLIM_INFINITY;
#else
constexpr rlim_t kBoundedAddressSpace = 256 << 20;
#endif

// What a tourrun process is given beside its arguments and input.
struct Surroundings {
  rlim_t addressSpace = RLIM_INFINITY;
  rlim_t fileSize = RLIM_INFINITY;            // past it a write fails (EFBIG) instead of a signal
  std::string standardOutput = "stdout.txt";  // empty: standard output closed
};

// Runs tourrun in the current working directory with `input` on its standard input.
Outcome RunTourrun(std::vector<std::string> arguments, const std::string& input = "",
                   const Surroundings& surroundings = {}) {
  { std::ofstream("stdin.txt", std::ios::binary) << input; }
  std::vector<char*> argv;
  std::string program = TOURRUN_PATH;
  argv.push_back(program.data());
  for (std::string& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    const int in = open("stdin.txt", O_RDONLY);
    const std::string& outPath = surroundings.standardOutput;
    const int out =
        outPath.empty() ? -2 : open(outPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const int err = open("stderr.txt", O_WRONLY | O_CREAT | O_TRUNC, 0644);
    const rlimit space{surroundings.addressSpace, surroundings.addressSpace};
    const rlimit fileSize{surroundings.fileSize, surroundings.fileSize};
    if (in < 0 || out == -1 || err < 0 || setrlimit(RLIMIT_AS, &space) != 0 ||
        setrlimit(RLIMIT_FSIZE, &fileSize) != 0 || signal(SIGXFSZ, SIG_IGN) == SIG_ERR) {
      _exit(127);
    }
    dup2(in, 0);
    if (out >= 0) {
      dup2(out, 1);
    } else {
      close(1);
    }
    dup2(err, 2);
    execv(argv[0], argv.data());
    _exit(127);
  }
  Outcome outcome;
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) {
    outcome.status = WEXITSTATUS(status);
  }
  if (std::filesystem::is_regular_file(surroundings.standardOutput)) {
    outcome.out = ReadText(surroundings.standardOutput);
  }
  outcome.err = ReadText("stderr.txt");
  return outcome;
}

std::string Repeated(std::string_view line, std::size_t times) {
  std::string text;
  text.reserve(line.size() * times);
  for (std::size_t i = 0; i < times; ++i) text += line;
  return text;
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

TEST(Tourrun, AKeyHeldToTheLargestTimeLimitCostsNoMoreThanOneHeldForAMoment) {
  ScratchDirectory directory;
  tour::testing::WriteBlankFonts(directory);
  for (const char* limit : {"3600", "1000000000"}) {
    const Outcome outcome =
        RunTourrun({"--script", "-", "--max-seconds", limit}, "press A\nwait 1 s\nquit\n",
                   {.addressSpace = kBoundedAddressSpace});
    EXPECT_EQ(outcome.status, 0) << limit;
    EXPECT_EQ(outcome.err, "") << limit;
  }
}

// A script as large as a script may be costs a few times its size, however its commands are
// spread: all at one moment, or over a soak of a million seconds.
TEST(Tourrun, AScriptAsLargeAsAllowedRunsInAFewTimesItsSize) {
  if (kBoundedAddressSpace == RLIM_INFINITY) GTEST_SKIP() << "no address space bound here";
  constexpr rlim_t kFewTimesTheLargestScript = 4 * (16 << 20);
  ScratchDirectory directory;
  tour::testing::WriteBlankFonts(directory);
  for (const std::string_view piece : {"press A\nrelease A\n", "wait 2 s\ntap A\n"}) {
    const Outcome outcome = RunTourrun(
        {"--script", "-", "--max-seconds", "5"}, Repeated(piece, (16 << 20) / piece.size()),
        {.addressSpace = kFewTimesTheLargestScript, .standardOutput = "/dev/null"});
    EXPECT_EQ(outcome.status, 124) << piece << outcome.err;
    EXPECT_TRUE(outcome.err.ends_with("tourrun: time limit of 5.000000 s reached\n")) << piece;
  }
}

// The process out of memory at every point of a walk's loading: once the program has started,
// each time the program's own fatal 203 through its exit chain, with its report; never a
// crash, never a file reported missing.
TEST(Tourrun, OutOfMemoryIsTheProgramsFatal203WithItsReport) {
  if (kBoundedAddressSpace == RLIM_INFINITY) GTEST_SKIP() << "no address space bound here";
  ScratchDirectory directory;
  for (const auto& file : std::filesystem::directory_iterator(TOUR_DATA_DIR)) {
    std::filesystem::copy_file(file.path(), directory.Path() / file.path().filename());
  }
  // Past the presents screen and the main menu into a walk by an empty slot.
  const std::string walk =
      "wait 2 s\ntap Enter\nwait 1 s\ntap Enter\nwait 1 s\ntap Up\ntap Enter\nwait 3 s\nquit\n";
  const auto run = [&](rlim_t bytes) {
    return RunTourrun({"--script", "-"}, walk, {.addressSpace = bytes});
  };
  // The least address space a whole run needs, to within a step.
  constexpr rlim_t kStep = 16 << 10;
  rlim_t enough = kBoundedAddressSpace, tooLittle = 0;
  ASSERT_EQ(run(enough).status, 0);
  while (enough - tooLittle > kStep) {
    const rlim_t middle = (enough + tooLittle) / 2;
    (run(middle).status == 0 ? enough : tooLittle) = middle;
  }
  int fatalEnds = 0;
  for (rlim_t bytes = enough - kStep; bytes + 32 * kStep > enough; bytes -= kStep) {
    const Outcome outcome = run(bytes);
    // With nothing on the console the program never started: tourrun itself was refused.
    if (outcome.out.empty()) continue;
    ++fatalEnds;
    EXPECT_EQ(outcome.status, 203) << bytes << " bytes\n" << outcome.out << outcome.err;
    EXPECT_EQ(Lines(outcome.out).back(), "Runtime error 203 at AllocateBlock.") << bytes;
  }
  EXPECT_GT(fatalEnds, 0) << "no run was short of memory inside the program";
}

// The console is tourrun's product: when it cannot be written, the run fails and says so.
TEST(Tourrun, StandardOutputThatCannotBeWrittenIsStatusOneWithAMessage) {
  for (const char* where : {"/dev/full", ""}) {
    ScratchDirectory directory;
    const Outcome outcome = RunTourrun({"--script", "-"}, "quit\n", {.standardOutput = where});
    EXPECT_EQ(outcome.status, 1) << where;
    EXPECT_NE(outcome.err.find("tourrun: cannot write the console to standard output"),
              std::string::npos)
        << where << ": " << outcome.err;
  }
}

// A snapshot that cannot be written whole leaves none of its files behind, not even a part.
TEST(Tourrun, ASnapshotThatCannotBeWrittenLeavesNoFileBehind) {
  ScratchDirectory directory;
  std::filesystem::create_directory("shots");
  // Room for the picture and the colours, not for the 64000 bytes of display memory.
  const Outcome outcome = RunTourrun({"--script", "-", "--snap-dir", "shots"}, "snap start\nquit\n",
                                     {.fileSize = 20000});
  EXPECT_EQ(outcome.status, 1);
  EXPECT_NE(outcome.err.find("start.scr"), std::string::npos) << outcome.err;
  EXPECT_TRUE(std::filesystem::is_empty("shots"));
}

// An end state that cannot be written says why.
TEST(Tourrun, AnEndStateThatCannotBeWrittenIsStatusOneWithItsReason) {
  ScratchDirectory directory;
  const Outcome outcome = RunTourrun({"--script", "-", "--end-state", "/dev/full"}, "quit\n");
  EXPECT_EQ(outcome.status, 1);
  EXPECT_EQ(outcome.err, "tourrun: cannot write end state '/dev/full': No space left on device\n");
}

// Whatever stands where a data file should be and is no file (a folder, a pipe, a socket, a
// link that leads round in a loop) is refused as not a file: 005, never "not found".
TEST(Tourrun, ADataFileThatIsNoFileIsAccessDenied) {
  const std::vector<std::pair<std::string, std::function<void()>>> kinds = {
      {"folder", [] { std::filesystem::create_directory("CL7X8.Fnt"); }},
      {"pipe", [] { ASSERT_EQ(mkfifo("CL7X8.Fnt", 0644), 0); }},
      {"socket",
       [] {
         const int s = socket(AF_UNIX, SOCK_STREAM, 0);
         sockaddr_un address{};
         address.sun_family = AF_UNIX;
         std::strcpy(address.sun_path, "CL7X8.Fnt");
         ASSERT_EQ(bind(s, reinterpret_cast<const sockaddr*>(&address), sizeof address), 0);
         close(s);
       }},
      {"link loop",
       [] {
         std::filesystem::create_symlink("loop.Fnt", "CL7X8.Fnt");
         std::filesystem::create_symlink("CL7X8.Fnt", "loop.Fnt");
       }},
  };
  for (const auto& [kind, make] : kinds) {
    ScratchDirectory directory;
    make();
    const Outcome outcome = RunTourrun({"--script", "-"}, "wait 10 s\n");
    EXPECT_EQ(outcome.status, 5) << kind;
    EXPECT_EQ(Lines(outcome.out).back(), "Runtime error 005 at LoadFont7x8 (CL7X8.Fnt).") << kind;
  }
}

// Any snap name whose files fit the folder's names is written, however close to the limit.
TEST(Tourrun, ASnapNameUpToTheFoldersLimitIsWritten) {
  ScratchDirectory directory;
  for (const std::size_t length : {246u, 251u}) {
    const std::string name(length, 'n');
    const Outcome outcome = RunTourrun({"--script", "-"}, "snap " + name + "\nquit\n");
    EXPECT_EQ(outcome.status, 0) << length << ": " << outcome.err;
    EXPECT_EQ(std::filesystem::file_size(name + ".scr"), 64000u) << length;
  }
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
      {{"--speed", "3"}, "", "'3' for --speed"},
      {{"--speed", "0"}, "", "'0' for --speed"},
      {{"--speed"}, "", "--speed"},
      {{"--max-seconds", "soon"}, "", "--max-seconds"},
      {{"--snap-dir", "stdin.txt"}, "", "stdin.txt"},
      // Too large to be a script: refused once seen, without reading it all.
      {{"--script", "/dev/zero"}, "", "'/dev/zero': line 1 is longer than 4096 bytes"},
      {{"--script", "-"}, "quit\n" + std::string(4097, ' '), "line 2 is longer than 4096"},
      {{"--script", "-"}, Repeated("wait 0 ms\n", 1'700'000), "longer than 16777216 bytes"},
      {{"--script", "-"}, "wait 1 s\nstick2 550 1101\n", "script line 2"},
      {{"--end-state", "no/such/folder/end.txt"}, "", "no/such/folder/end.txt"},
      {{"--end-state", "."}, "", "'.'"},
      {{"--end-state"}, "", "--end-state"},
      // Its files' names (NAME.png) longer than the folder's 255 bytes a name.
      {{"--script", "-"},
       "wait 1 s\nsnap " + std::string(252, 'n') + "\n",
       "script line 2: snap name of 252 bytes, longer than the 251"},
  };
  for (const Case& c : cases) {
    ScratchDirectory directory;
    const Outcome outcome =
        RunTourrun(c.arguments, c.script, {.addressSpace = kBoundedAddressSpace});
    EXPECT_EQ(outcome.status, 2) << c.named;
    EXPECT_EQ(outcome.out, "") << c.named;
    const std::vector<std::string> lines = Lines(outcome.err);
    ASSERT_EQ(lines.size(), 1u) << outcome.err;
    EXPECT_NE(lines[0].find(c.named), std::string::npos) << lines[0];
  }
}

// The end state: what the program left of the machine, through the real program over the
// generated data pack, however it ended.

using tour::testing::kIntoTheWalk;
using tour::testing::kToTheMainMenu;

using EndState = std::map<std::string, std::string>;

EndState ReadEndState(const std::filesystem::path& path) {
  EndState state;
  std::istringstream in(ReadText(path));
  for (std::string key, value; in >> key >> value;) state[key] = value;
  return state;
}

void CopyDataPack() {
  for (const auto& file : std::filesystem::directory_iterator(TOUR_DATA_DIR)) {
    std::filesystem::copy_file(file.path(), file.path().filename());
  }
}

// The sizes of what the game holds, from the data files and the game's own tables.
constexpr int kOverlay = 35200, kTextPanel = 18600, kPicture = 400, kMap = 64800;
constexpr int kHeroPictures = 12, kTiles = 256, kFont7x8 = 5320, kFont7x9 = 5985;
constexpr int kMenuItemTable = 132, kMessageBlock = 195, kDoorTable = 30;

struct EndCase {
  std::string name;
  std::string script;
  std::vector<std::string> options;
  std::string brokenFile;  // removed, or cut to `keptBytes`
  long keptBytes = -1;
  std::string lastLine;
  EndState expected;  // the keys every end shares are added below
};

EndState Expected(int status, int mode, int blocks, int bytes, int files = 0) {
  return {{"status", std::to_string(status)},
          {"video_mode", std::to_string(mode)},
          {"blocks_left", std::to_string(blocks)},
          {"bytes_left", std::to_string(bytes)},
          {"files_left_open", std::to_string(files)}};
}

TEST(TourrunEndState, EveryEndPutsTheTimerAndVectorsBackAndCountsWhatWasLeft) {
  constexpr int kTextMode = 3, kGraphicsMode = 19;
  const std::string toTheWalk = std::string(kToTheMainMenu) + std::string(kIntoTheWalk);
  std::vector<EndCase> cases = {
      {"Quit",
       std::string(kToTheMainMenu) + "tap Esc\nwait 2 s\n",
       {},
       "",
       -1,
       "That was fun!",
       Expected(0, kTextMode, 0, 0)},
      {"FontMissingAtStartUp",
       "",
       {},
       "CL7X8.Fnt",
       -1,
       "Runtime error 002 at LoadFont7x8 (CL7X8.Fnt).",
       Expected(2, kGraphicsMode, 1, kFont7x8)},
      {"FontCutShortAtStartUp",
       "",
       {},
       "CL7X8.Fnt",
       100,
       "Runtime error 100 at LoadFont7x8 (CL7X8.Fnt).",
       Expected(100, kGraphicsMode, 1, kFont7x8, 1)},
      {"MapMissingInTheTown",
       toTheWalk + "wait 3 s\n",
       {},
       "newtown.map",
       -1,
       "Runtime error 002 at LoadTownData (newtown.map).",
       Expected(2, kGraphicsMode, 2 + kHeroPictures + 1,
                kOverlay + kTextPanel + kHeroPictures * kPicture + kMap)},
      // "Enter Game" taken: the menu fades out at 1024 ticks a second.
      {"QuitDuringTheMenusFade",
       std::string(kToTheMainMenu) + "snap lit\ntap Enter\nwait 2 frames\nsnap fading\nquit\n",
       {"--snap-dir", "shots"},
       "",
       -1,
       "Init mode 13h",
       Expected(0, kGraphicsMode, 0, 0)},
      {"TimeLimitInTheWalk",
       toTheWalk + "wait 3 s\npress Right\n",
       {"--max-seconds", "20"},
       "",
       -1,
       "Init mode 13h",
       Expected(124, kGraphicsMode, 2 + kHeroPictures + 1 + kTiles + 4,
                kOverlay + kTextPanel + kHeroPictures * kPicture + kMap + kTiles * kPicture +
                    kFont7x9 + kMenuItemTable + kMessageBlock + kDoorTable)},
  };
  // A slot-menu picture shorter than its record leaves its read's 100 pending, and the next
  // picture's load takes that as its own open's result and skips the picture: whatever it
  // opened is closed all the same, visit after visit.
  std::string slotMenuVisits(kToTheMainMenu);
  for (int i = 0; i < 3; ++i) slotMenuVisits += "tap Enter\nwait 1500 ms\ntap Esc\nwait 1500 ms\n";
  slotMenuVisits += "tap Esc\nwait 2 s\n";
  for (const char* picture : {"grid.Btm", "wrpbk2.Btm"}) {
    cases.push_back({std::string("ShortSlotMenuPicture ") + picture,
                     slotMenuVisits,
                     {},
                     picture,
                     1000,
                     "That was fun!",
                     Expected(0, kTextMode, 0, 0)});
  }
  for (const EndCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory directory;
    CopyDataPack();
    if (c.keptBytes >= 0) {
      std::filesystem::resize_file(c.brokenFile, static_cast<std::uintmax_t>(c.keptBytes));
    } else if (!c.brokenFile.empty()) {
      std::filesystem::remove(c.brokenFile);
    }
    std::vector<std::string> arguments = {"--script", "-", "--end-state", "end.txt"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    const Outcome outcome = RunTourrun(arguments, c.script);
    const std::vector<std::string> lines = Lines(outcome.out);
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.back(), c.lastLine);
    EXPECT_EQ(std::to_string(outcome.status), c.expected.at("status"));

    EndState expected = c.expected;
    expected["pit_divisor"] = "65536";
    expected["vector_8"] = "firmware";
    expected["vector_9"] = "firmware";
    expected["interrupts"] = "enabled";
    expected["keyboard_greatest_fill"] = "0";
    EndState state = ReadEndState("end.txt");
    EXPECT_EQ(state["keyboard_head"], state["keyboard_tail"]) << "no typed key waits";
    state.erase("keyboard_head");
    state.erase("keyboard_tail");
    EXPECT_EQ(state, expected);

    if (c.name == "QuitDuringTheMenusFade") {
      const auto brightness = [](const std::string& pal) {
        return std::accumulate(pal.begin(), pal.end(), 0L, [](long sum, char c) {
          return sum + static_cast<unsigned char>(c);
        });
      };
      const long lit = brightness(ReadText("shots/lit.pal"));
      const long fading = brightness(ReadText("shots/fading.pal"));
      EXPECT_GT(fading, 0) << "not yet black";
      EXPECT_LT(fading, lit * 9 / 10) << "well into the fade";
    }
  }
}

// Pause holds the machine in the firmware's keyboard handler until the next key's make code:
// the screen stands still however long, and goes on after the key. A quit asked for during
// the hold (here the time limit) still ends the program through its exit chain.
TEST(TourrunPause, HoldsThePresentsScreenAndTheWalkUntilTheNextKey) {
  const std::string held =
      "tap Pause\nwait 200 ms\nsnap held\nwait 3 s\nsnap still_held\ntap A\nwait 700 ms\n"
      "snap going_on\n";
  const std::string toTheWalk = std::string(kToTheMainMenu) + std::string(kIntoTheWalk);
  struct Case {
    std::string name;
    std::string script;
  };
  const std::vector<Case> cases = {
      {"presents screen, fading in", "wait 300 ms\n" + held},
      {"walk, walking right", toTheWalk + "wait 3 s\npress Right\nwait 300 ms\n" + held},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ScratchDirectory directory;
    CopyDataPack();
    const Outcome outcome =
        RunTourrun({"--script", "-", "--end-state", "end.txt", "--max-seconds", "30"},
                   c.script + "press Pause\n", {.standardOutput = "out.txt"});
    EXPECT_EQ(ReadText("held.scr"), ReadText("still_held.scr"));
    EXPECT_EQ(ReadText("held.pal"), ReadText("still_held.pal"));
    EXPECT_TRUE(ReadText("still_held.scr") != ReadText("going_on.scr") ||
                ReadText("still_held.pal") != ReadText("going_on.pal"))
        << "nothing moved after the key";
    EXPECT_EQ(outcome.status, 124) << outcome.err;
    EndState state = ReadEndState("end.txt");
    EXPECT_EQ(state["vector_9"], "firmware");
    EXPECT_EQ(state["pit_divisor"], "65536");
  }
}

TEST(TourrunEndState, HeldAndMashedKeysNeverWaitInTheFirmwareBuffer) {
  ScratchDirectory directory;
  CopyDataPack();
  std::string script = "press Down\nwait 2 s\nrelease Down\n";  // held through the presents
  script += kToTheMainMenu;
  script += "press A\nwait 1200 ms\nrelease A\nwait 300 ms\n";  // no menu key, "Enter Game" lit
  for (int i = 0; i < 20; ++i)
    script +=
        "press A\npress S\nrelease A\npress D\nrelease S\n"
        "wait 1 frames\nrelease D\n";
  script += kIntoTheWalk;
  script += "wait 3 s\npress Right\npress Up\nwait 2 s\nrelease Up\npress Space\n";
  for (int i = 0; i < 30; ++i) script += "tap Q\ntap W\ntap 1\n";
  script +=
      "wait 1 s\nrelease Right\nrelease Space\nwait 500 ms\ntap Esc\nwait 1500 ms\n"
      "tap Up\nwait 500 ms\ntap Enter\nwait 2 s\n";
  const Outcome outcome = RunTourrun({"--script", "-", "--end-state", "end.txt"}, script);
  ASSERT_EQ(outcome.status, 0) << outcome.err;
  EXPECT_EQ(outcome.err, "") << "the program ended after the script's last line";
  EXPECT_EQ(Lines(outcome.out).back(), "That was fun!");
  EndState state = ReadEndState("end.txt");
  EXPECT_EQ(state["keyboard_greatest_fill"], "0");
  EXPECT_EQ(state["keyboard_head"], state["keyboard_tail"]);
}

}  // namespace
