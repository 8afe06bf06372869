/*
 * Tests the script parser from both ends. ParseScript turns text into timed commands or a single
 * error with a line number, and ScriptLine turns an action back into text that must parse to the
 * same action. The timing tests check a running script time that waits and taps move on and other
 * commands only read. Key names are checked down to the bytes a keyboard puts out for a press and
 * a release. The error tests use a table of bad lines and then random text, where the parser may
 * accept or refuse but must name a line that exists.
 */
#include "platform/host/script/script.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace tourrun {
namespace {

using machine::kMillisecond;
using machine::kSecond;

// Ends of vertical retrace from the mode 13h timing: 800 dots a line, 449 lines a frame, the
// pulse ending after line 413, one dot 1/25.175 MHz = 40000/1007 ns.
Nanoseconds RetraceEndOfFrame(std::int64_t frame) {
  // Multiplies before dividing so that only the final step rounds down to a whole nanosecond.
  // Frame 0 gives 331200 dots, about 13.16 ms, and frame 1 gives 690400 dots, about 27.42 ms.
  return (frame * 449 * 800 + 414 * 800) * 40000 / 1007;
}

TEST(ScriptTimes, CommandsTakeTheScriptTimeOfTheirLine) {
  const ScriptParse parse = ParseScript(
      "# start\n"
      "press Enter      # at once\n"
      "\n"
      "wait 250 ms\n"
      "release enter\n"
      "\twait 2 s\r\n"
      "wait 1234 us\n"
      "stick 0 1100\n"
      "stick off\n"
      "button 4 down\n"
      "snap title_1.a\n"
      "quit\n"
      "stick2 1100 0\n"
      "stick2 off\n");
  ASSERT_FALSE(parse.error);
  ASSERT_EQ(parse.commands.size(), 9u);
  // The three waits add up: 250 ms, then 2 s, then 1234 us, which is 2251.234 ms from the start.
  // Nothing after them moves the time, so the later commands share it.
  constexpr Nanoseconds kLater = 2250 * kMillisecond + 1234 * machine::kMicrosecond;
  // Pairs of script time and line number for the commands up to quit. The two stick2 commands that
  // follow are checked by their actions below.
  const std::vector<std::pair<Nanoseconds, int>> expected = {
      {0, 2},       {250 * kMillisecond, 5}, {kLater, 8}, {kLater, 9}, {kLater, 10}, {kLater, 11},
      {kLater, 12},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(parse.commands[i].time, expected[i].first) << i;
    EXPECT_EQ(parse.commands[i].line, expected[i].second) << i;
  }
  const auto& release = std::get<KeyCommand>(parse.commands[1].action);
  EXPECT_EQ(release.motion, KeyMotion::Release);
  // The script writes "Enter" for the press and "enter" for the release; the lower-case spelling
  // must still find the Enter key.
  EXPECT_EQ(release.key, (Key{0x1C, false}));
  const auto& stick = std::get<StickAt>(parse.commands[2].action);
  EXPECT_EQ(stick.x, 0);
  EXPECT_EQ(stick.y, 1100);
  EXPECT_EQ(stick.stick, machine::Stick::A);
  EXPECT_EQ(std::get<StickOff>(parse.commands[3].action).stick, machine::Stick::A);
  // Indexes 7 and 8 are the lines after quit. The axes are swapped compared with the first stick,
  // so a mix-up of x and y or of the two sticks would show.
  const auto& second = std::get<StickAt>(parse.commands[7].action);
  EXPECT_EQ(second.x, 1100);
  EXPECT_EQ(second.y, 0);
  EXPECT_EQ(second.stick, machine::Stick::B);
  EXPECT_EQ(std::get<StickOff>(parse.commands[8].action).stick, machine::Stick::B);
  const auto& button = std::get<ButtonCommand>(parse.commands[4].action);
  EXPECT_EQ(button.line, 4);
  EXPECT_EQ(button.motion, ButtonMotion::Down);
  EXPECT_EQ(std::get<SnapCommand>(parse.commands[5].action).name, "title_1.a");
  EXPECT_TRUE(std::holds_alternative<QuitCommand>(parse.commands[6].action));
}

// "Strictly after" matters when a wait starts exactly on an end of retrace: that end must not
// count again, or a second one-frame wait would take no time.
TEST(ScriptTimes, FrameWaitsCountEndsOfRetraceStrictlyAfterNow) {
  const ScriptParse parse = ParseScript(
      "wait 1 frames\nsnap a\n"  // the first end of retrace
      "wait 1 frames\nsnap b\n"  // from an end of retrace, the next one
      "wait 5 ms\nwait 2 frames\nsnap c\n"
      "wait 0 frames\nsnap d\n");
  ASSERT_FALSE(parse.error);
  ASSERT_EQ(parse.commands.size(), 4u);
  EXPECT_EQ(parse.commands[0].time, RetraceEndOfFrame(0));
  EXPECT_EQ(parse.commands[1].time, RetraceEndOfFrame(1));
  // From the end of frame 1, about 27.42 ms, the 5 ms wait leads to 32.42 ms. The next two ends
  // are those of frames 2 and 3, so the part frame counts as the first of the two.
  EXPECT_EQ(parse.commands[2].time, RetraceEndOfFrame(3));
  // A wait of 0 frames leaves the time where it was, even though it already stands on an end of
  // retrace.
  EXPECT_EQ(parse.commands[3].time, RetraceEndOfFrame(3));
}

// A tap becomes two commands, a press at the current script time and a release three ends of
// retrace later. Two taps and a snap therefore make five commands, and the second key goes down at
// the moment the first comes up.
TEST(ScriptTimes, TapHoldsForThreeFramesAndMovesScriptTimeOn) {
  const ScriptParse parse = ParseScript("wait 20 ms\ntap Up\ntap Esc\nsnap after\n");
  ASSERT_FALSE(parse.error);
  ASSERT_EQ(parse.commands.size(), 5u);
  // The flag marks an extended key, sent with an E0 prefix. Without it, 0x48 is the keypad's 8.
  const Key up{0x48, true};
  const Key esc{0x01, false};
  struct Expected {
    Nanoseconds time;
    KeyMotion motion;
    Key key;
  };
  // 20 ms lies inside frame 1, before its retrace has ended.
  const std::vector<Expected> expected = {
      {20 * kMillisecond, KeyMotion::Press, up},
      {RetraceEndOfFrame(3), KeyMotion::Release, up},
      {RetraceEndOfFrame(3), KeyMotion::Press, esc},
      {RetraceEndOfFrame(6), KeyMotion::Release, esc},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const auto& key = std::get<KeyCommand>(parse.commands[i].action);
    EXPECT_EQ(parse.commands[i].time, expected[i].time) << i;
    EXPECT_EQ(key.motion, expected[i].motion) << i;
    EXPECT_EQ(key.key, expected[i].key) << i;
  }
  // The snap comes after both holds, which shows that a tap moves the time on for whatever follows
  // it.
  EXPECT_EQ(parse.commands[4].time, RetraceEndOfFrame(6));
}

TEST(KeyNames, NamesGiveTheCodesAKeyboardSends) {
  struct Case {
    const char* name;
    std::vector<std::uint8_t> make;
    std::vector<std::uint8_t> release;
  };
  // For ordinary keys the release code is the make code with bit 7 set, so 0x1C becomes 0x9C, and
  // an extended key repeats its E0 prefix. Names ignore case. A single digit names the digit key,
  // while two or three digits give a scan code in decimal: "1" is 0x02 but "01" is 0x01, and "28"
  // is 0x1C.
  const std::vector<Case> cases = {
      {"Esc", {0x01}, {0x81}},
      {"ENTER", {0x1C}, {0x9C}},
      {"space", {0x39}, {0xB9}},
      {"Up", {0xE0, 0x48}, {0xE0, 0xC8}},
      {"Down", {0xE0, 0x50}, {0xE0, 0xD0}},
      {"Left", {0xE0, 0x4B}, {0xE0, 0xCB}},
      {"Right", {0xE0, 0x4D}, {0xE0, 0xCD}},
      {"Kp8", {0x48}, {0xC8}},
      {"Kp2", {0x50}, {0xD0}},
      {"Kp4", {0x4B}, {0xCB}},
      {"Kp6", {0x4D}, {0xCD}},
      {"KpStar", {0x37}, {0xB7}},
      {"A", {0x1E}, {0x9E}},
      {"q", {0x10}, {0x90}},
      {"R", {0x13}, {0x93}},
      {"T", {0x14}, {0x94}},
      {"Z", {0x2C}, {0xAC}},
      {"1", {0x02}, {0x82}},
      {"9", {0x0A}, {0x8A}},
      {"0", {0x0B}, {0x8B}},
      {"F1", {0x3B}, {0xBB}},
      {"f10", {0x44}, {0xC4}},
      {"01", {0x01}, {0x81}},
      {"28", {0x1C}, {0x9C}},
      {"127", {0x7F}, {0xFF}},
      // Print Screen makes as a shifted grey key; Pause sends all of itself on press.
      {"PrtSc", {0xE0, 0x2A, 0xE0, 0x37}, {0xE0, 0xB7, 0xE0, 0xAA}},
      {"pause", {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, {}},
  };
  for (const Case& c : cases) {
    const std::optional<Key> key = FindKey(c.name);
    ASSERT_TRUE(key) << c.name;
    EXPECT_EQ(MakeBytes(*key), c.make) << c.name;
    EXPECT_EQ(BreakBytes(*key), c.release) << c.name;
  }
  // The near misses mark the edges of the naming rules: decimal codes run from 1 to 127, function
  // keys here stop at F10 and take no leading zero, and a known name with something added does not
  // match.
  for (const char* unknown :
       {"", "F0", "F11", "F01", "00", "128", "1000", "Kp5", "AB", "Up2", "+"}) {
    EXPECT_FALSE(FindKey(unknown)) << unknown;
  }
}

TEST(ScriptErrors, TheFirstBadLineIsNamedAndNothingIsKept) {
  struct Case {
    const char* text;
    int line;
    const char* message;
  };
  const std::vector<Case> cases = {
      {"jump\n", 1, "unknown command 'jump'"},
      {"press Enter\n\n  fly   away # far\n", 3, "unknown command 'fly'"},
      {"WAIT 1 s\n", 1, "unknown command 'WAIT'"},
      {"wait 10\n", 1, "expected: wait N us|ms|s|frames"},
      {"wait 10 ms extra\n", 1, "expected: wait N us|ms|s|frames"},
      {"wait 10 minutes\n", 1, "unknown unit 'minutes'"},
      {"wait -1 ms\n", 1, "bad count '-1'"},
      {"wait 1.5 s\n", 1, "bad count '1.5'"},
      {"wait 99999999999999999999 ms\n", 1, "bad count"},
      {"wait 1000000000 s\nwait 1 ms\n", 2, "script time past its limit"},
      {"wait 1000000000 s\ntap A\n", 2, "script time past its limit"},
      {"press\n", 1, "expected: press KEY"},
      {"release Enter Esc\n", 1, "expected: release KEY"},
      {"wait 1 s\npress Foo\n", 2, "unknown key 'Foo'"},
      {"tap F11\n", 1, "unknown key 'F11'"},
      {"stick 1101 0\n", 1, "stick position out of range"},
      {"stick 5\n", 1, "expected: stick X Y"},
      {"stick off 3\n", 1, "expected: stick off"},
      {"stick 10 y\n", 1, "stick position out of range"},
      {"wait 1 s\nstick2 0 1101\n", 2, "stick2 position out of range (0-1100)"},
      {"stick2 -1 5\n", 1, "stick2 position out of range"},
      {"stick2 550\n", 1, "expected: stick2 X Y"},
      {"stick2 off now\n", 1, "expected: stick2 off"},
      {"stick3 1 1\n", 1, "unknown command 'stick3'"},
      {"button 0 down\n", 1, "bad button '0'"},
      {"button 5 up\n", 1, "bad button '5'"},
      {"button 1 pressed\n", 1, "bad button state 'pressed'"},
      {"snap ../escape\n", 1, "bad snap name '../escape'"},
      {"snap a/b\n", 1, "bad snap name"},
      {"snap\n", 1, "expected: snap NAME"},
      {"quit now\n", 1, "expected: quit"},
      {"\x01\xff\n", 1, "unknown command '\\x01\\xFF'"},
  };
  for (const Case& c : cases) {
    const ScriptParse parse = ParseScript(c.text);
    ASSERT_TRUE(parse.error) << c.text;
    EXPECT_EQ(parse.error->line, c.line) << c.text;
    EXPECT_NE(parse.error->message.find(c.message), std::string::npos)
        << c.text << " gave: " << parse.error->message;
    // Commands parsed before the bad line are dropped too: "press Enter" ahead of "fly" must not
    // survive, so a caller cannot run half a script.
    EXPECT_TRUE(parse.commands.empty()) << c.text;
  }
}

// Valid words, separators and odd bytes are joined at random, so words also run together, as in
// "wait1100". Parsing successfully is a fine outcome; only errors are examined further.
TEST(ScriptErrors, AnyTextParsesOrNamesALineOfIt) {
  const std::vector<std::string> pieces = {"wait",
                                           "press",
                                           "tap",
                                           "stick",
                                           "stick2",
                                           "button",
                                           "snap",
                                           "quit",
                                           "release",
                                           "off",
                                           "down",
                                           "1",
                                           "1100",
                                           "-3",
                                           "frames",
                                           "ms",
                                           "s",
                                           "Up",
                                           "#",
                                           " ",
                                           "\t",
                                           "\n",
                                           "\r\n",
                                           std::string("\0", 1),
                                           "999999999999999",
                                           "\xe0",
                                           "x"};
  // The fixed seed makes the same 3000 texts on each run, so a failure can be repeated.
  std::mt19937 random(12345);
  for (int round = 0; round < 3000; ++round) {
    std::string text;
    const int length = static_cast<int>(random() % 24);
    for (int i = 0; i < length; ++i) text += pieces[random() % pieces.size()];
    const ScriptParse parse = ParseScript(text);
    if (!parse.error) continue;
    int lines = 1;
    for (const char c : text) lines += c == '\n' ? 1 : 0;
    EXPECT_GE(parse.error->line, 1) << text;
    EXPECT_LE(parse.error->line, lines) << text;
    EXPECT_FALSE(parse.error->message.empty());
  }
}

// What a recording writes down must read back as the same input.
TEST(ScriptLines, EveryKeyAKeyboardSendsAndEveryActionReadsBackAsItself) {
  // One action of each kind other than a key, with both sticks and the end values 0 and 1100. None
  // of them writes a wait, and each writes one line, so commands and actions keep the same index
  // below.
  std::vector<Action> actions = {StickAt{0, 1100},
                                 StickOff{},
                                 StickAt{1100, 3, machine::Stick::B},
                                 StickOff{machine::Stick::B},
                                 ButtonCommand{4, ButtonMotion::Down},
                                 ButtonCommand{1, ButtonMotion::Up},
                                 SnapCommand{"tourdemo-0001"},
                                 QuitCommand{}};
  // Plain make codes fill seven bits, since bit 7 marks a release, and 0 is not a key. Codes
  // without a name must be written in a form that FindKey reads back.
  for (int code = 1; code <= 127; ++code) {
    const KeyCommand press{KeyMotion::Press, Key{static_cast<std::uint8_t>(code), false}};
    actions.emplace_back(press);
  }
  for (const std::uint8_t grey : {0x1C, 0x1D, 0x35, 0x38, 0x47, 0x48, 0x49, 0x4B, 0x4D, 0x4F, 0x50,
                                  0x51, 0x52, 0x53, 0x5B, 0x5C, 0x5D}) {
    const KeyCommand release{KeyMotion::Release, Key{grey, true}};
    actions.emplace_back(release);
  }
  // Print Screen and Pause carry a sequence of their own besides the code, which must survive the
  // trip through text.
  actions.push_back(
      KeyCommand{KeyMotion::Press, Key{0x37, true, hostinput::Sequence::PrintScreen}});
  actions.push_back(KeyCommand{KeyMotion::Release, Key{0x45, false, hostinput::Sequence::Pause}});
  std::string text;
  for (const Action& action : actions) {
    const std::optional<std::string> line = ScriptLine(action);
    ASSERT_TRUE(line) << actions.size();
    text += *line + "\n";
  }
  const ScriptParse parse = ParseScript(text);
  ASSERT_FALSE(parse.error) << parse.error->line << ": " << parse.error->message;
  ASSERT_EQ(parse.commands.size(), actions.size());
  for (std::size_t i = 0; i < actions.size(); ++i) {
    // Comparing the written lines covers all kinds of action at once. Keys are also compared field
    // by field below, because two different keys written alike would pass this check.
    EXPECT_EQ(ScriptLine(parse.commands[i].action), ScriptLine(actions[i])) << i;
    if (const auto* key = std::get_if<KeyCommand>(&actions[i])) {
      const auto& back = std::get<KeyCommand>(parse.commands[i].action);
      EXPECT_EQ(back.key, key->key) << i;
      EXPECT_EQ(back.motion, key->motion) << i;
    }
  }
  EXPECT_EQ(std::get<StickAt>(parse.commands[2].action).stick, machine::Stick::B);
  EXPECT_EQ(std::get<StickOff>(parse.commands[3].action).stick, machine::Stick::B);
  // An extended code without a name has no line.
  EXPECT_FALSE(ScriptLine(KeyCommand{KeyMotion::Press, Key{0x10, true}}));
}

}  // namespace
}  // namespace tourrun
