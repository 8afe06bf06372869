// The settings file as a player writes it and as the program rewrites it: what is read, what
// is refused and where, what a rewrite keeps, where the file is, and the command line over it.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "command_line.h"
#include "data_folder.h"
#include "settings_file.h"
#include "support/headless_test.h"

namespace tourapp {
namespace {

using sdlhost::DisplayMode;

// The launch a settings text gives, and its warnings.
struct Applied {
  // Starts from its defaults, so any field a test finds changed was set by the text.
  Launch launch;
  // Filled by ApplySettings, one string for each setting it refused; a line that cannot be parsed
  // at all goes into the error instead.
  std::vector<std::string> warnings;
  std::string error;
};

// Runs a text through both steps, parsing and applying, under the file name "t.ini" that the
// expected messages carry. "/cfg" stands for the folder of the file, from which relative paths
// count, and "/home/p" for the home that `~` means.
Applied Apply(const std::string& text) {
  const SettingsText read = ParseSettings(text, "t.ini");
  Applied applied;
  applied.error = read.error;
  // Applied even when the parse failed, so a test can see from an untouched launch that a refused
  // file hands on no settings.
  applied.warnings = ApplySettings(read.entries, "t.ini", "/cfg", "/home/p", applied.launch);
  return applied;
}

// Covers each kind of value once. The section [another program] is there to be passed over in
// silence, unlike an unknown key inside a known section, which is warned about.
TEST(SettingsFile, AGoodFileSetsEverySettingItNames) {
  const Applied applied = Apply(
      "# tourdemo's settings\n"
      "[video]\n"
      "display = integer   ; whole factors\n"
      "[window]\n"
      "size = 1280x960\n"
      "position = -20,40\n"
      "monitor = 1\n"
      "fullscreen = yes\n"
      "[paths]\n"
      "captures = shots\n"
      "[another program]\n"
      "anything = at all\n");
  ASSERT_EQ(applied.error, "");
  EXPECT_EQ(applied.warnings, std::vector<std::string>{});
  const sdlhost::WindowedProgram& program = applied.launch.program;
  // The blanks and the `;` comment after the value are cut off before it is matched.
  EXPECT_EQ(program.display, DisplayMode::Integer);
  EXPECT_EQ(program.size, (sdlhost::WindowSize{1280, 960}));
  // A position may be negative, while a monitor number may not.
  EXPECT_EQ(program.position, (sdlhost::WindowPosition{-20, 40}));
  EXPECT_EQ(program.monitor, 1);
  EXPECT_TRUE(program.fullscreen);
  // From the file's folder (on Windows "/cfg" is on the current drive).
  EXPECT_EQ(applied.launch.captures, std::filesystem::absolute("/cfg/shots"));
  // A leading `~` is replaced by the home folder and the path is then not taken from "/cfg".
  EXPECT_EQ(Apply("[paths]\ncaptures = ~/Pictures/t\n").launch.captures,
            std::filesystem::absolute("/home/p/Pictures/t"));
  // Section and key names match in either case.
  EXPECT_EQ(Apply("[Video]\nDisplay = stretch\n").launch.program.display, DisplayMode::Stretch);
}

TEST(SettingsFile, AMalformedLineIsNamedAndNothingOfTheFileIsTaken) {
  struct Case {
    std::string text;
    std::string error;
  };
  const std::string longLine = "[video]\ndisplay = " + std::string(300, 'x') + "\n";
  const std::vector<Case> cases = {
      {"[video]\ndisplay = square\njust words\n", "t.ini:3: not a [section] or a key = value line"},
      {"[video\ndisplay = square\n", "t.ini:1: not a [section] or a key = value line"},
      {"[video]\n= square\n", "t.ini:2: not a [section] or a key = value line"},
      {longLine, "t.ini:2: line too long"},
  };
  for (const Case& c : cases) {
    const Applied applied = Apply(c.text);
    EXPECT_EQ(applied.error, c.error) << c.text;
    // Sharp is the default; Square here would mean that a line of the refused file had been taken.
    EXPECT_EQ(applied.launch.program.display, DisplayMode::Sharp) << c.text;
  }
}

TEST(SettingsFile, ABadValueIsOneWarningAndThatSettingStaysAtItsDefault) {
  struct Case {
    std::string line;
    std::string warning;
  };
  // Each entry is a section line and a setting line. The warning quotes the value as written and
  // names the accepted form or range; an unknown key has no value to judge, so its warning names
  // the key and the section.
  const std::vector<Case> cases = {
      {"[video]\ndisplay = huge",
       "bad value 'huge' for display (sharp, integer, square or stretch), left at its default"},
      {"[window]\nsize = 100x100",
       "bad value '100x100' for size (WIDTHxHEIGHT, from 320x240 to 5120x5120), left at its "
       "default"},
      {"[window]\nposition = left",
       "bad value 'left' for position (X,Y in pixels of the desktop), left at its default"},
      {"[window]\nmonitor = -1",
       "bad value '-1' for monitor (a display number from 0 to 63), left at its default"},
      {"[window]\nfullscreen = maybe",
       "bad value 'maybe' for fullscreen (yes or no), left at its default"},
      {"[paths]\ncaptures =", "bad value '' for captures (a folder), left at its default"},
      {"[video]\nscale = 3", "unknown setting 'scale' in [video]"},
      {"[controller]\ndeadzone = 150",
       "bad value '150' for deadzone (a percentage of full deflection from 0 to 90), left at its "
       "default"},
      {"[controller]\nlayout = sega",
       "bad value 'sega' for layout (auto, xbox, nintendo or playstation), left at its default"},
      {"[controller]\nline1 = jump",
       "bad value 'jump' for line1 (buttons among bottom right left top start back leftshoulder "
       "rightshoulder confirm cancel), left at its default"},
  };
  for (const Case& c : cases) {
    const Applied applied = Apply("[video]\ndisplay = square\n" + c.line + "\n");
    ASSERT_EQ(applied.error, "");
    EXPECT_EQ(applied.warnings, std::vector<std::string>{"t.ini:4: " + c.warning}) << c.line;
    // The good line before the bad one still counts: a bad value costs only its own setting, where
    // a malformed line costs the whole file.
    EXPECT_EQ(applied.launch.program.display, DisplayMode::Square) << c.line;
    EXPECT_EQ(applied.launch.program.size, sdlhost::WindowSize{}) << c.line;
    EXPECT_FALSE(applied.launch.program.position) << c.line;
    EXPECT_FALSE(applied.launch.program.fullscreen) << c.line;
    EXPECT_TRUE(applied.launch.captures.empty()) << c.line;
    // One comparison of the whole structure covers the deadzone, layout and line1 cases.
    EXPECT_EQ(applied.launch.program.controller, hostinput::ControllerSettings{}) << c.line;
  }
  // And good ones.
  const hostinput::ControllerSettings controller =
      Apply("[controller]\nlayout = Nintendo\ndeadzone = 0\nline4 = back, leftshoulder\n")
          .launch.program.controller;
  EXPECT_EQ(controller.layout, hostinput::PadLayout::Nintendo);
  // Zero is the lowest value of the accepted range, so it must be taken as a setting and not as a
  // missing one.
  EXPECT_EQ(controller.deadZonePercent, 0);
  // The file counts lines from 1 and the array from 0, so line4 lands in lines[3]. The comma list
  // becomes one set holding both buttons.
  EXPECT_EQ(controller.lines[3],
            hostinput::Buttons({hostinput::PadButton::Back, hostinput::PadButton::LeftShoulder}));
}

// [keys]: SDL's name of a key = tourrun's name of a PC key; several keys for one PC key; the
// table's keys that are not named stay as they were.
TEST(SettingsFile, KeysAreBoundByTheirNamesToPcKeys) {
  const Applied applied = Apply(
      "[keys]\nW = Up\nkeypad 8 = up\nSpace = none\nLeft Shift = Enter\nJ = Jump\nWarp = Up\n");
  ASSERT_EQ(applied.error, "");
  EXPECT_EQ(applied.warnings,
            (std::vector<std::string>{
                "t.ini:6: bad value 'Jump' for J (a PC key as tourrun names it, or none), left at "
                "its default",
                "t.ini:7: unknown key name 'Warp' in [keys], left at its default"}));
  const sdlhost::KeyBindings& keys = applied.launch.program.keys;
  EXPECT_EQ(keys.KeyOf(SDL_SCANCODE_W), tourrun::FindKey("Up"));
  // Written as "keypad 8 = up": names on both sides of the equals sign match in either case.
  EXPECT_EQ(keys.KeyOf(SDL_SCANCODE_KP_8), tourrun::FindKey("Up"));
  EXPECT_EQ(keys.KeyOf(SDL_SCANCODE_UP), tourrun::FindKey("Up"));  // still its own
  EXPECT_EQ(keys.KeyOf(SDL_SCANCODE_LSHIFT), tourrun::FindKey("Enter"));
  // The word none takes the key's own binding away; it does not bring the default back.
  EXPECT_EQ(keys.KeyOf(SDL_SCANCODE_SPACE), std::nullopt);
  EXPECT_EQ(keys.KeyOf(SDL_SCANCODE_J), tourrun::FindKey("J"));  // the bad line changed nothing
  EXPECT_EQ(keys.KeyOf(SDL_SCANCODE_A), tourrun::FindKey("A"));
}

TEST(SettingsFile, TheCommandLineWinsOverTheFile) {
  const Applied file =
      Apply("[video]\ndisplay = stretch\n[window]\nsize = 800x600\nfullscreen = yes\n");
  // The launch made from the file is the starting point of the parse, so an option overwrites a
  // value and an option not given leaves it.
  const LaunchParse parse = ParseCommandLine(
      std::vector<const char*>{"--display", "square", "--scale", "2", "--windowed"}, file.launch);
  ASSERT_EQ(parse.error, "");
  EXPECT_EQ(parse.launch.program.display, DisplayMode::Square);
  // A scale of 2 means twice 320x240, which is 640x480 and replaces the 800x600 of the file.
  EXPECT_EQ(parse.launch.program.size, (sdlhost::WindowSize{640, 480}));
  EXPECT_FALSE(parse.launch.program.fullscreen);
  // What the command line leaves alone stays the file's.
  EXPECT_EQ(ParseCommandLine(std::vector<const char*>{}, file.launch).launch.program.size,
            (sdlhost::WindowSize{800, 600}));
}

TEST(SettingsRewrite, OnlyTheOwnedLinesChangeAndEverythingElseStays) {
  // The order matters: values whose keys the section lacks are added in this order.
  const std::vector<SettingValue> values = {
      {"size", "1024x768"}, {"position", "10,20"}, {"fullscreen", "no"}};
  struct Case {
    std::string before;
    std::string after;
  };
  // In the first case Size keeps its indent, spelling and comment while its value changes. The two
  // missing keys go in after the last setting of the section, ahead of the closing comment. In the
  // last case fullscreen is changed where it stands, and only size and position are added after
  // it.
  const std::vector<Case> cases = {
      // comments, unknown keys, other sections and a `;` comment after a value all stay
      {"# mine\n[video]\ndisplay = square ; crisp\n\n[Window]\n  Size = 640x480 ; small\n"
       "colour = blue\n; the end\n[keys]\nW = up\n",
       "# mine\n[video]\ndisplay = square ; crisp\n\n[Window]\n  Size = 1024x768 ; small\n"
       "colour = blue\nposition = 10,20\nfullscreen = no\n; the end\n[keys]\nW = up\n"},
      // no such section: added at the end, after a blank line
      {"[video]\ndisplay = stretch",
       "[video]\ndisplay = stretch\n\n[window]\nsize = 1024x768\n"
       "position = 10,20\nfullscreen = no\n"},
      // an empty file
      {"", "[window]\nsize = 1024x768\nposition = 10,20\nfullscreen = no\n"},
      // Windows line ends stay
      {"[window]\r\nfullscreen = yes\r\n",
       "[window]\r\nfullscreen = no\r\nsize = 1024x768\r\nposition = 10,20\r\n"},
  };
  for (const Case& c : cases) {
    // The section is asked for as "window" and must also be found when the file spells it
    // "[Window]"; otherwise a second section would be added at the end.
    EXPECT_EQ(RewriteSettings(c.before, "window", values), c.after) << c.before;
  }
}

TEST(SettingsRewrite, TheRewrittenFileReadsBackWithTheNewPlace) {
  // Size, position, monitor and fullscreen, each different from what the old text or the defaults
  // give.
  sdlhost::WindowPlace place{{1280, 800}, sdlhost::WindowPosition{5, -7}, 1, true};
  const std::string text =
      RewriteSettings("[window]\nsize = 640x480\n", kWindowSection, RememberedWindow(place));
  const Applied applied = Apply(text);
  ASSERT_EQ(applied.error, "");
  // No warnings means that the rewrite writes each value in a form and range that the reader
  // accepts, the negative coordinate included.
  EXPECT_EQ(applied.warnings, std::vector<std::string>{});
  EXPECT_EQ(applied.launch.program.size, place.size);
  EXPECT_EQ(applied.launch.program.position, place.position);
  EXPECT_EQ(applied.launch.program.monitor, 1);
  EXPECT_TRUE(applied.launch.program.fullscreen);
}

// The fixture is built anew for each test, so no test sees the files of another.
class SettingsOnDisk : public ::testing::Test {
 protected:
  tour::testing::ScratchDirectory folder;
};

TEST_F(SettingsOnDisk, WrittenThroughATemporaryFileAndARename) {
  const std::filesystem::path file = folder.Path() / "made/on/demand/tourdemo.ini";
  // A missing file is an ordinary case: it is reported as not existing, with no error.
  EXPECT_FALSE(ReadSettings(file).exists);
  EXPECT_EQ(ReadSettings(file).error, "");
  // None of the three parent folders exists yet; the write has to make them. An empty string means
  // success.
  ASSERT_EQ(WriteSettings(file, "[window]\nsize = 640x480\n"), "");
  EXPECT_EQ(ReadSettings(file).text, "[window]\nsize = 640x480\n");
  // Nothing else is left in the folder.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(file.parent_path()), {}), 1);
#ifndef _WIN32
  // A link stays a link; the file it names is the one written.
  folder.WriteFile("real.ini", "old\n");
  std::filesystem::create_symlink(folder.Path() / "real.ini", folder.Path() / "link.ini");
  ASSERT_EQ(WriteSettings(folder.Path() / "link.ini", "new\n"), "");
  // A rename onto the link's own path would replace the link with a plain file, so the write has
  // to go to the link's target.
  EXPECT_TRUE(std::filesystem::is_symlink(folder.Path() / "link.ini"));
  EXPECT_EQ(folder.ReadFile("real.ini"), "new\n");
#endif
}

TEST_F(SettingsOnDisk, AnUnreadableFileAndAnUnwritableFolderAreOneLineEach) {
  // A folder under the file's name exists but cannot be read as a file, which gives an error even
  // for root.
  std::filesystem::create_directories(folder.Path() / "tourdemo.ini");
  const SettingsText unreadable = ReadSettings(folder.Path() / "tourdemo.ini");
  EXPECT_TRUE(unreadable.exists);
  EXPECT_TRUE(
      unreadable.error.starts_with((folder.Path() / "tourdemo.ini").string() + ": cannot be read"))
      << unreadable.error;
  // A folder that cannot be made (a file stands in its place) or written (read-only, for a
  // player who is not root).
  folder.WriteFile("plain", "a file");
  const std::string error = WriteSettings(folder.Path() / "plain/tourdemo.ini", "x\n");
  EXPECT_TRUE(error.starts_with("cannot write ")) << error;
  EXPECT_EQ(error.find('\n'), std::string::npos);
#ifndef _WIN32
  // Root may write whatever the permission bits say, so the check would fail for root.
  if (geteuid() != 0) {
    std::filesystem::create_directories(folder.Path() / "locked");
    chmod((folder.Path() / "locked").c_str(), 0555);
    EXPECT_NE(WriteSettings(folder.Path() / "locked/tourdemo.ini", "x\n"), "");
    chmod((folder.Path() / "locked").c_str(), 0755);
  }
#endif
}

TEST_F(SettingsOnDisk, ThePlaceOfTheFile) {
  const std::filesystem::path bin = folder.Path() / "bin";
  std::filesystem::create_directories(bin);
  // All places are known at first except one given by the player. The steps below then remove or
  // add one at a time, so each expectation depends on the changes before it.
  SettingsPlaces places{{}, bin, "/xdg", "/home/p", "/own"};
  // Where the system keeps the program's own files (Windows'), when it says.
  EXPECT_EQ(ChooseSettingsPath(places).file, "/own/tourdemo.ini");
  places.ownFolder.clear();
  EXPECT_EQ(ChooseSettingsPath(places).file, "/xdg/tourdemo/tourdemo.ini");
  places.configHome.reset();
  EXPECT_EQ(ChooseSettingsPath(places).file, "/home/p/.config/tourdemo/tourdemo.ini");
  folder.WriteFile("bin/tourdemo.ini", "");  // portable: beside the program, it wins
  EXPECT_EQ(ChooseSettingsPath(places).file, bin / "tourdemo.ini");
  // Taken as the path of the file itself, with no name added to it.
  places.given = "/elsewhere/my.ini";  // --config wins over all
  EXPECT_EQ(ChooseSettingsPath(places).file, "/elsewhere/my.ini");
  // With no place known the result is an empty path.
  EXPECT_EQ(ChooseSettingsPath({}).file, "");
}

TEST_F(SettingsOnDisk, CapturesGoWhereThePlayerStartedUnlessItCannotBeWritten) {
  CapturesSearch search{{}, folder.Path(), std::nullopt, "/home/p"};
  // The starting folder is used as it is, while the pictures folder further down gets a tourdemo
  // folder of its own.
  EXPECT_EQ(ChooseCapturesFolder(search), folder.Path());
  search.starting = folder.Path() / "gone";  // cannot be written
  EXPECT_EQ(ChooseCapturesFolder(search), "/home/p/Pictures/tourdemo");
  // A pictures folder named by the system replaces the Pictures folder under the home.
  search.pictures = "/pics";
  EXPECT_EQ(ChooseCapturesFolder(search), "/pics/tourdemo");
  search.given = "/chosen";
  EXPECT_EQ(ChooseCapturesFolder(search), "/chosen");
}

}  // namespace
}  // namespace tourapp
