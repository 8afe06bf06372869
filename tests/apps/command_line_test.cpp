// The window programs' command line as a table of what players type, good and bad.
#include "command_line.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

namespace tourapp {
namespace {

// The quotes make an empty argument visible as '' in a failure message, as in the row that gives
// --scale an empty value.
void PrintArguments(const std::vector<const char*>& arguments, std::ostream* out) {
  *out << "command line:";
  for (const char* argument : arguments) *out << " '" << argument << "'";
}

// One row of the table. The defaults are what an empty command line must give, so a row states
// only what its options change. Fields are filled by position: a row that sets dataFolder has to
// write out the request, size and fullscreen before it, even where they keep their defaults.
struct GoodCase {
  // The pointers are not owned, so the strings must outlive the case; the string literals in the
  // table do.
  std::vector<const char*> arguments;
  Request request = Request::Play;
  sdlhost::WindowSize size = {};
  bool fullscreen = false;
  std::string dataFolder = {};  // relative to the working directory; empty when not given
  // GoogleTest finds this through the argument's type and prints the typed command line instead of
  // the raw bytes of the struct.
  friend void PrintTo(const GoodCase& c, std::ostream* out) { PrintArguments(c.arguments, out); }
};

class GoodCommandLine : public ::testing::TestWithParam<GoodCase> {};

TEST_P(GoodCommandLine, AsksForWhatWasTyped) {
  const GoodCase& c = GetParam();
  const LaunchParse parse = ParseCommandLine(c.arguments);
  // ASSERT ends the case here, so a line refused by mistake is reported once with the parser's
  // message, without further failures about the launch fields.
  ASSERT_EQ(parse.error, "");
  EXPECT_EQ(parse.launch.request, c.request);
  EXPECT_EQ(parse.launch.program.size, c.size);
  EXPECT_EQ(parse.launch.program.fullscreen, c.fullscreen);
  // An absolute folder replaces the working directory in the join, so /srv/tour stays as typed.
  // Normalising works on the text alone, so the folders need not exist. The empty case is kept
  // apart because joining an empty path would give the working directory with a slash at its end,
  // not an empty path.
  const std::filesystem::path expected =
      c.dataFolder.empty() ? std::filesystem::path()
                           : (std::filesystem::current_path() / c.dataFolder).lexically_normal();
  EXPECT_EQ(parse.launch.dataFolder, expected);
}

// Sizes asked for with --scale are multiples of 320x240: 3 gives 960x720 and 16 gives 5120x3840.
// The row with --scale 2 before --help shows that the size is still recorded when help is
// requested. In the a/../b/ row the expected folder keeps its last slash, since path comparison
// tells b from b/.
INSTANTIATE_TEST_SUITE_P(
    Options, GoodCommandLine,
    ::testing::Values(GoodCase{{}}, GoodCase{{"--help"}, Request::ShowHelp},
                      GoodCase{{"--version"}, Request::ShowVersion},
                      GoodCase{{"--scale", "2", "--help"}, Request::ShowHelp, {640, 480}},
                      GoodCase{{"--fullscreen"}, Request::Play, {}, true},
                      GoodCase{{"--window", "640x480"}, Request::Play, {640, 480}},
                      GoodCase{{"--window=1024X768"}, Request::Play, {1024, 768}},
                      GoodCase{{"--window", "320x240"}, Request::Play, {320, 240}},
                      GoodCase{{"--scale", "3"}, Request::Play, {960, 720}},
                      GoodCase{{"--scale=1"}, Request::Play, {320, 240}},
                      GoodCase{{"--scale", "16"}, Request::Play, {5120, 3840}},
                      // the last of --scale and --window counts
                      GoodCase{{"--scale", "2", "--window", "800x600"}, Request::Play, {800, 600}},
                      GoodCase{{"--window", "800x600", "--scale", "2", "--fullscreen"},
                               Request::Play,
                               {640, 480},
                               true},
                      GoodCase{{"--data", "pack"}, Request::Play, {}, false, "pack"},
                      GoodCase{{"--data=a/../b/"}, Request::Play, {}, false, "b/"},
                      GoodCase{{"--data", "/srv/tour"}, Request::Play, {}, false, "/srv/tour"}));

// A row holds just the line and its message; what the launch fields contain after an error is left
// open.
struct BadCase {
  std::vector<const char*> arguments;
  std::string error;
  friend void PrintTo(const BadCase& c, std::ostream* out) { PrintArguments(c.arguments, out); }
};

class BadCommandLine : public ::testing::TestWithParam<BadCase> {};

TEST_P(BadCommandLine, NamesWhatIsWrongInOneLine) {
  const BadCase& c = GetParam();
  const LaunchParse parse = ParseCommandLine(c.arguments);
  // The whole message is compared, so its wording is fixed here. The program test repeats the
  // --scale and --display messages, and a change of wording has to reach both.
  EXPECT_EQ(parse.error, c.error);
}

// These two endings are shared by several rows and must match the parser's text. The rows wrap
// their first part in std::string because two character pointers cannot be added.
constexpr const char* kScaleRange = "(a whole number from 1 to 16)";
constexpr const char* kWindowRange = "(WIDTHxHEIGHT, from 320x240 to 5120x5120)";

// The number rows sit just outside the limits: 0 and 17 for a scale of 1 to 16, 319 and 239 for
// the smallest window. The width of twenty nines does not fit in 64 bits and must be refused, not
// wrapped. A missing value and an empty one have different messages: --scale at the end needs a
// value, while --data= has the bad value ''. An unknown option after --help is still an error.
INSTANTIATE_TEST_SUITE_P(
    Options, BadCommandLine,
    ::testing::Values(
        BadCase{{"--bogus"}, "unknown option '--bogus'"}, BadCase{{"-h"}, "unknown option '-h'"},
        BadCase{{"--bogus=1"}, "unknown option '--bogus=1'"},
        BadCase{{"pack"}, "unexpected argument 'pack'"},
        BadCase{{"--help", "--nope"}, "unknown option '--nope'"},
        BadCase{{"--scale"}, "option --scale needs a value (N)"},
        BadCase{{"--fullscreen", "--data"}, "option --data needs a value (DIR)"},
        BadCase{{"--fullscreen=yes"}, "option --fullscreen takes no value"},
        BadCase{{"--scale", "0"}, std::string("bad value '0' for --scale ") + kScaleRange},
        BadCase{{"--scale", "17"}, std::string("bad value '17' for --scale ") + kScaleRange},
        BadCase{{"--scale", "-1"}, std::string("bad value '-1' for --scale ") + kScaleRange},
        BadCase{{"--scale=2.5"}, std::string("bad value '2.5' for --scale ") + kScaleRange},
        BadCase{{"--scale", ""}, std::string("bad value '' for --scale ") + kScaleRange},
        BadCase{{"--window", "640"}, std::string("bad value '640' for --window ") + kWindowRange},
        BadCase{{"--window", "319x240"},
                std::string("bad value '319x240' for --window ") + kWindowRange},
        BadCase{{"--window", "640x239"},
                std::string("bad value '640x239' for --window ") + kWindowRange},
        BadCase{{"--window", "640x480x2"},
                std::string("bad value '640x480x2' for --window ") + kWindowRange},
        BadCase{{"--window", "x480"}, std::string("bad value 'x480' for --window ") + kWindowRange},
        BadCase{{"--window", "99999999999999999999x480"},
                std::string("bad value '99999999999999999999x480' for --window ") + kWindowRange},
        BadCase{{"--data="}, "bad value '' for --data (a folder)"},
        BadCase{{"--record"}, "option --record needs a value (DIR)"},
        BadCase{{"--play="}, "bad value '' for --play (a script file)"},
        BadCase{{"--display", "huge"},
                "bad value 'huge' for --display (sharp, integer, square or stretch)"},
        BadCase{{"--display"}, "option --display needs a value (MODE)"},
        BadCase{{"--config="}, "bad value '' for --config (a settings file)"},
        BadCase{{"--paths=yes"}, "option --paths takes no value"},
        BadCase{{"--deadzone", "150"},
                "bad value '150' for --deadzone (a percentage of full deflection from 0 to 90)"},
        BadCase{{"--controller-layout=sega"},
                "bad value 'sega' for --controller-layout (auto, xbox, nintendo or playstation)"}));

// A script is taken from where the player started, as the program then runs in the data
// folder; a relative recording folder is kept for the captures folder, an absolute one as it is.
TEST(SessionOptions, PlayIsTakenFromTheStartingFolderAndRecordKeptForTheCaptures) {
  const LaunchParse parse =
      ParseCommandLine(std::vector<const char*>{"--record", "sessions/./one", "--play=../bug.txt"});
  ASSERT_EQ(parse.error, "");
  const std::filesystem::path here = std::filesystem::current_path();
  EXPECT_EQ(parse.launch.program.record, "sessions/one");
  // The slash at the end of an absolute recording folder is kept.
  EXPECT_EQ(ParseCommandLine(std::vector<const char*>{"--record=/tmp/x/"}).launch.program.record,
            "/tmp/x/");
  // Started in /work/run, ../bug.txt becomes /work/bug.txt.
  EXPECT_EQ(parse.launch.program.play, (here / "../bug.txt").lexically_normal().string());
  // Without --play the path stays empty and does not turn into the starting folder.
  EXPECT_TRUE(ParseCommandLine(std::vector<const char*>{}).launch.program.play.empty());
}

TEST(Usage, ListsEveryOptionWithWhatFollowsIt) {
  const std::string usage = Usage("tourslow");
  EXPECT_TRUE(usage.starts_with("usage: tourslow [OPTION]...\n"));
  for (const char* option :
       {"--data DIR", "--config FILE", "--paths", "--display MODE", "--fullscreen", "--windowed",
        "--window WxH", "--scale N", "--captures DIR", "--record DIR", "--play FILE", "--help",
        "--version"}) {
    // The line break and two spaces tie the match to the start of a line, so a mention inside a
    // description does not count. The space added after the option means its value name must end
    // there.
    std::string line = "\n  ";
    line.append(option).append(" ");
    EXPECT_NE(usage.find(line), std::string::npos) << option;
  }
  EXPECT_TRUE(usage.ends_with("\n"));
}

}  // namespace
}  // namespace tourapp
