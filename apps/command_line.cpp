/*
 * Turns argument strings and settings-file entries into a Launch. One table, kOptions, ties an
 * option name, a section and key, or both, to an apply function, so ParseCommandLine and
 * ApplySettings look up the same entries and run the same checks. An apply function returns an
 * empty string on success, or else a description of a good value, which the caller wraps in its
 * own message. The command line stops at the first error, while the settings file gathers warnings
 * and goes on. Usage prints the same table, and RememberedWindow writes values in the form the
 * apply functions read back.
 */
#include "command_line.h"

#include <strings.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "platform/host/script/script.h"
#include "platform/services/system_files.h"

#ifndef TOUR_VERSION
#error "TOUR_VERSION must be defined (the project's version)"
#endif

namespace tourapp {

namespace {

constexpr int kBaseWidth = sdlhost::kBaseWindowSize.width;
constexpr int kBaseHeight = sdlhost::kBaseWindowSize.height;
constexpr int kLargestScale = 16;
// One limit for both sides: the largest scale reaches it in width, and a window may be made just
// as tall.
constexpr int kLargestSide = kBaseWidth * kLargestScale;

// An entry is reachable from the command line through `name`, from the file through `section` and
// `key`, or from both. Find passes over empty names and FindSetting over empty keys, so leaving
// one of them empty closes that way in.
struct Option {
  std::string_view name;   // empty for a setting the file alone has
  std::string_view value;  // what follows the name; empty for a switch
  std::string_view help;
  // Sets what the option asks for; returns what a good value looks like when this one is not.
  // A switch's is given an empty value from the command line, yes or no from the file.
  std::string (*apply)(Launch& launch, std::string_view value);
  std::string_view section = {};  // where the settings file has it; empty when it does not
  std::string_view key = {};
  bool isPath = false;  // a relative path in the file is taken from the file's folder
};

// Returns an empty string on success. From /home/p, "../data" becomes /home/data; the ".." is
// folded in the text alone, without following links. `path` is assigned before the error is looked
// at, so after a failure its old value is gone and the caller must not go on using it.
std::string StartingPath(std::string_view value, std::filesystem::path& path) {
  std::error_code error;
  if (!value.empty())
    path = std::filesystem::absolute(tour::PathOfText(value), error).lexically_normal();
  if (value.empty() || error) return "a folder";
  return {};
}

// Both bounds are inclusive. The upper one is handed to WholeNumber and only the lower one is
// tested here, so the cast to int relies on WholeNumber keeping to `largest`.
std::optional<int> Within(std::string_view text, int least, int largest) {
  const std::optional<std::int64_t> number = tourrun::WholeNumber(text, largest);
  if (!number || *number < least) return std::nullopt;
  return static_cast<int>(*number);
}

// Only notes the request; parsing goes on, so a bad argument after --help is still reported. Help,
// version and paths share the one field, and the last of them given wins.
std::string ApplyHelp(Launch& launch, std::string_view) {
  launch.request = Request::ShowHelp;
  return {};
}

std::string ApplyVersion(Launch& launch, std::string_view) {
  launch.request = Request::ShowVersion;
  return {};
}

std::string ApplyData(Launch& launch, std::string_view value) {
  return StartingPath(value, launch.dataFolder);
}

// A switch from the command line (no value) or a yes or no from the settings file.
std::optional<bool> Switch(std::string_view value) {
  // The empty string stands for a bare switch, so a setting with nothing after its "=" also counts
  // as yes. The view is copied into a string because strcasecmp needs a terminating null.
  for (const char* yes : {"", "yes", "true", "on", "1"}) {
    if (strcasecmp(std::string(value).c_str(), yes) == 0) return true;
  }
  for (const char* no : {"no", "false", "off", "0"}) {
    if (strcasecmp(std::string(value).c_str(), no) == 0) return false;
  }
  return std::nullopt;
}

std::string ApplyFullscreen(Launch& launch, std::string_view value) {
  const std::optional<bool> on = Switch(value);
  if (!on) return "yes or no";
  launch.program.fullscreen = *on;
  return {};
}

// Writes the same field as ApplyFullscreen, so of --fullscreen and --windowed the later one wins,
// and either overrides the file.
std::string ApplyWindowed(Launch& launch, std::string_view) {
  launch.program.fullscreen = false;
  return {};
}

std::string ApplyConfig(Launch& launch, std::string_view value) {
  // StartingPath would ask for "a folder"; its text is dropped for one that fits a file.
  if (!StartingPath(value, launch.config).empty()) return "a settings file";
  return {};
}

std::string ApplyPaths(Launch& launch, std::string_view) {
  launch.request = Request::ShowPaths;
  return {};
}

std::string ApplyDisplay(Launch& launch, std::string_view value) {
  const std::optional<sdlhost::DisplayMode> mode = sdlhost::DisplayModeNamed(value);
  if (!mode) return sdlhost::DisplayModeChoices();
  launch.program.display = *mode;
  return {};
}

std::string ApplyCaptures(Launch& launch, std::string_view value) {
  return StartingPath(value, launch.captures);
}

std::string ApplyLayout(Launch& launch, std::string_view value) {
  const std::optional<hostinput::PadLayout> layout = hostinput::PadLayoutNamed(value);
  if (!layout) return hostinput::PadLayoutChoices();
  launch.program.controller.layout = *layout;
  return {};
}

std::string ApplyDeadZone(Launch& launch, std::string_view value) {
  const std::optional<int> percent = Within(value, 0, hostinput::kLargestDeadZonePercent);
  if (!percent) {
    return "a percentage of full deflection from 0 to " +
           std::to_string(hostinput::kLargestDeadZonePercent);
  }
  launch.program.controller.deadZonePercent = *percent;
  return {};
}

// The table holds plain function pointers, which cannot carry an index, so the line number is a
// template argument. The file counts from one and the array from zero: "line1" is ApplyLine<0>.
template <std::size_t kLine>
std::string ApplyLine(Launch& launch, std::string_view value) {
  const std::optional<hostinput::PadButtons> buttons = hostinput::PadButtonsNamed(value);
  if (!buttons) return hostinput::PadButtonChoices();
  launch.program.controller.lines[kLine] = *buttons;
  return {};
}

// The window's place as the settings file keeps it: "X,Y", either may be below zero.
std::string ApplyPosition(Launch& launch, std::string_view value) {
  constexpr int kFarthest = 1 << 20;
  const std::size_t comma = value.find(',');
  // Within is used with a lower bound of zero, so the sign is taken off first and put back
  // afterwards: "-1280" is read as 1280 and returned as -1280.
  const auto coordinate = [](std::string_view text) -> std::optional<int> {
    const bool negative = text.starts_with('-');
    const std::optional<int> size = Within(text.substr(negative ? 1 : 0), 0, kFarthest);
    if (!size) return std::nullopt;
    return negative ? -*size : *size;
  };
  // Without this test a missing comma would pass: substr(0, npos) is the whole text, and npos + 1
  // wraps to 0, which is the whole text again, so "5" would be taken as 5,5.
  const std::optional<int> x =
      comma == std::string_view::npos ? std::nullopt : coordinate(value.substr(0, comma));
  const std::optional<int> y =
      comma == std::string_view::npos ? std::nullopt : coordinate(value.substr(comma + 1));
  if (!x || !y) return "X,Y in pixels of the desktop";
  launch.program.position = sdlhost::WindowPosition{*x, *y};
  return {};
}

std::string ApplyMonitor(Launch& launch, std::string_view value) {
  constexpr int kMostMonitors = 63;
  const std::optional<int> monitor = Within(value, 0, kMostMonitors);
  if (!monitor) return "a display number from 0 to " + std::to_string(kMostMonitors);
  launch.program.monitor = *monitor;
  return {};
}

// Splits at the first x of either case: "640x480" gives 640 and 480. Each side has its own
// minimum, the base width or the base height, but they share one maximum. As with a position, a
// missing separator has to be caught before the split, or "640" would be read as 640x640.
std::string ApplyWindow(Launch& launch, std::string_view value) {
  const std::size_t by = value.find_first_of("xX");
  const std::optional<int> width = by == std::string_view::npos
                                       ? std::nullopt
                                       : Within(value.substr(0, by), kBaseWidth, kLargestSide);
  const std::optional<int> height = by == std::string_view::npos
                                        ? std::nullopt
                                        : Within(value.substr(by + 1), kBaseHeight, kLargestSide);
  if (!width || !height) {
    return "WIDTHxHEIGHT, from " + std::to_string(kBaseWidth) + "x" + std::to_string(kBaseHeight) +
           " to " + std::to_string(kLargestSide) + "x" + std::to_string(kLargestSide);
  }
  launch.program.size = {*width, *height};
  return {};
}

// Sets the same size as ApplyWindow, so the later of --scale and --window wins. With the 320 by
// 240 base the usage text names, 2 gives 640 by 480.
std::string ApplyScale(Launch& launch, std::string_view value) {
  const std::optional<int> scale = Within(value, 1, kLargestScale);
  if (!scale) return "a whole number from 1 to " + std::to_string(kLargestScale);
  launch.program.size = {kBaseWidth * *scale, kBaseHeight * *scale};
  return {};
}

// A relative recording folder is the captures folder's, known only once the file is read.
std::string ApplyRecord(Launch& launch, std::string_view value) {
  if (value.empty()) return "a folder";
  // Normalising here cannot fold a leading "..": "../a/./b" becomes "../a/b". Main normalises once
  // more after joining the captures folder in front.
  launch.program.record = std::filesystem::path(value).lexically_normal();
  return {};
}

// Resolved into a local path first, because the launch is given the script's name as text.
std::string ApplyPlay(Launch& launch, std::string_view value) {
  std::filesystem::path script;
  if (!StartingPath(value, script).empty()) return "a script file";
  launch.program.play = tour::TextOfPath(script);
  return {};
}

// One entry an option or setting, in the order the usage lists them. A path is taken from the
// folder the program was started in (StartingPath), since the program runs in the data folder.
constexpr std::array kOptions{
    Option{"--data", "DIR", "play with the data pack in DIR", ApplyData},
    Option{"--config", "FILE", "read and remember the settings in FILE", ApplyConfig},
    Option{"--paths", "", "show the settings file, data and captures folders, and exit",
           ApplyPaths},
    Option{"--display", "MODE", "sharp (the default), integer, square or stretch", ApplyDisplay,
           "video", "display"},
    Option{"--fullscreen", "", "start covering the display (Alt+Enter toggles)", ApplyFullscreen,
           kWindowSection, "fullscreen"},
    Option{"--windowed", "", "start in a window, whatever was remembered", ApplyWindowed},
    Option{"--window", "WxH", "open a window of W by H pixels", ApplyWindow, kWindowSection,
           "size"},
    Option{"--scale", "N", "open a window of N x 320 by N x 240 pixels", ApplyScale},
    Option{{}, {}, {}, ApplyPosition, kWindowSection, "position"},
    Option{{}, {}, {}, ApplyMonitor, kWindowSection, "monitor"},
    Option{"--controller-layout", "NAME",
           "the controller's layout: auto, xbox, nintendo or playstation", ApplyLayout,
           "controller", "layout"},
    Option{"--deadzone", "PERCENT", "a stick is centred within PERCENT of its reach (15)",
           ApplyDeadZone, "controller", "deadzone"},
    Option{{}, {}, {}, ApplyLine<0>, "controller", "line1"},
    Option{{}, {}, {}, ApplyLine<1>, "controller", "line2"},
    Option{{}, {}, {}, ApplyLine<2>, "controller", "line3"},
    Option{{}, {}, {}, ApplyLine<3>, "controller", "line4"},
    Option{"--captures", "DIR", "save screenshots and recordings in DIR", ApplyCaptures, "paths",
           "captures", true},
    Option{"--record", "DIR", "record the session into DIR as a tourrun script", ApplyRecord},
    Option{"--play", "FILE", "play the tourrun script FILE instead of the keys", ApplyPlay},
    Option{"--help", "", "show this help and exit", ApplyHelp},
    Option{"--version", "", "show the version and exit", ApplyVersion},
};

// Matches the exact name, letter case included, with no abbreviations. The empty-name test keeps
// an empty argument from matching the first entry that only the file has, which is the window
// position. The pointer refers to the constant table, so it stays valid for the whole run.
const Option* Find(std::string_view name) {
  for (const Option& option : kOptions) {
    if (!name.empty() && option.name == name) return &option;
  }
  return nullptr;
}

// Comparing sizes first keeps strncasecmp within both views, which need not end in a null, and
// stops a prefix from passing as a match.
bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

bool SectionIsOurs(std::string_view section) {
  return std::any_of(kOptions.begin(), kOptions.end(), [section](const Option& option) {
    // Entries for the command line alone have an empty section. Without the key test, settings
    // placed before any heading would seem to belong to one of our sections.
    return !option.key.empty() && SameName(option.section, section);
  });
}

const Option* FindSetting(std::string_view section, std::string_view key) {
  for (const Option& option : kOptions) {
    if (!option.key.empty() && SameName(option.section, section) && SameName(option.key, key)) {
      return &option;
    }
  }
  return nullptr;
}

// `[keys]`: a key of the player's keyboard, as SDL names it, is the PC key tourrun names.
std::string BindKey(Launch& launch, std::string_view host, std::string_view pc) {
  // The wording of Bind's message is part of the contract here: a message that begins with
  // "unknown key name" only gets the section added, and any other is wrapped as a bad value. A
  // change to that wording must be matched in this test.
  std::string wrong = launch.program.keys.Bind(host, pc);
  if (wrong.empty()) return wrong;
  if (wrong.starts_with("unknown key name"))
    return wrong + " in [" + std::string(kKeysSection) + "]";
  return "bad value '" + std::string(pc) + "' for " + std::string(host) + " (" + wrong + ")";
}

// A path of the settings file: "~/" from the home folder, a relative one from the file's.
std::string FilePath(std::string_view value, const std::filesystem::path& folder,
                     const std::filesystem::path& home) {
  // Kept empty so that the apply function refuses it; joined to the folder it would come out as
  // the folder itself and be accepted.
  if (value.empty()) return {};
  // With home /home/p, "~/shots" becomes /home/p/shots. Only the player's own home is expanded:
  // "~other/shots" is an ordinary relative path.
  if (value == "~" || value.starts_with("~/")) {
    return (home / std::filesystem::path(value.substr(value == "~" ? 1 : 2))).string();
  }
  const std::filesystem::path path(value);
  return path.is_absolute() ? path.string() : (folder / path).string();
}

}  // namespace

// Works on a copy of `start`, so whatever the arguments don't name keeps its value there. Main
// calls it twice: over the defaults, to check the arguments and learn --config, and then over the
// file's settings. Later arguments override earlier ones.
LaunchParse ParseCommandLine(std::span<const char* const> arguments, const Launch& start) {
  LaunchParse parse{start, {}};
  for (std::size_t i = 0; i < arguments.size() && parse.error.empty(); ++i) {
    std::string_view name = arguments[i];
    std::optional<std::string_view> value;
    // Splits at the first "=", so "--data=a=b" has the value "a=b". The value must be cut before
    // `name` is shortened, since both come from the same view. An optional keeps "no value" apart
    // from "an empty value": "--fullscreen=" is refused as a switch given a value.
    if (const std::size_t equals = name.find('='); name.starts_with("--") && equals != name.npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    const Option* option = Find(name);
    if (option == nullptr) {
      parse.error = (name.starts_with("-") ? "unknown option '" : "unexpected argument '") +
                    std::string(arguments[i]) + "'";
    } else if (option->value.empty() && value) {
      parse.error = "option " + std::string(name) + " takes no value";
    } else if (!option->value.empty() && !value && i + 1 == arguments.size()) {
      parse.error =
          "option " + std::string(name) + " needs a value (" + std::string(option->value) + ")";
    } else {
      // The next argument is taken whatever it looks like, so "--data --help" names a folder
      // called "--help". The branch above has made sure there is one.
      if (!option->value.empty() && !value) value = arguments[++i];
      const std::string good = option->apply(parse.launch, value.value_or(""));
      if (!good.empty()) {
        // Reading *value needs a value to be present. That holds because the table's switches all
        // accept the empty text; a new switch must do so too.
        parse.error =
            "bad value '" + std::string(*value) + "' for " + std::string(name) + " (" + good + ")";
      }
    }
  }
  return parse;
}

std::string Usage(std::string_view program) {
  constexpr std::size_t kHelpColumn = 28;
  std::string usage = "usage: ";
  usage.append(program).append(" [OPTION]...\n");
  for (const Option& option : kOptions) {
    // Entries without a name can only be set in the file.
    if (option.name.empty()) continue;
    std::string line(2, ' ');
    line.append(option.name);
    if (!option.value.empty()) line.append(" ").append(option.value);
    // Pads to the help column, yet leaves at least one space after a longer entry. "  --data DIR"
    // has 12 characters and is filled to 28; one of 30 would become 31.
    line.resize(std::max(line.size() + 1, kHelpColumn), ' ');
    usage.append(line).append(option.help).append("\n");
  }
  usage +=
      "The data pack is taken from --data, else the current folder if it holds one, else\n"
      "TOUR_DATA_DIR, else the installed data folder. Settings are read from tourdemo.ini\n"
      "(--paths says which), the command line over it; see tourdemo(6).\n";
  return usage;
}

// Entries are applied in file order, so of two good lines for the same setting the later one
// counts. A bad line costs one warning and does not stop those after it.
std::vector<std::string> ApplySettings(std::span<const SettingsEntry> entries,
                                       std::string_view name, const std::filesystem::path& folder,
                                       const std::filesystem::path& home, Launch& launch) {
  std::vector<std::string> warnings;
  for (const SettingsEntry& entry : entries) {
    const std::string where = std::string(name) + ":" + std::to_string(entry.line) + ": ";
    // Handled before the table lookup, because the keys of this section are the player's own key
    // names and have no entries there. Bind works directly on `launch`, not on a trial copy.
    if (SameName(entry.section, kKeysSection)) {
      if (std::string wrong = BindKey(launch, entry.key, entry.value); !wrong.empty()) {
        warnings.push_back(where + wrong + ", left at its default");
      }
      continue;
    }
    const Option* setting = FindSetting(entry.section, entry.key);
    if (setting == nullptr) {
      // Other sections may be another version's; an unknown key of ours is a slip.
      if (SectionIsOurs(entry.section)) {
        warnings.push_back(where + "unknown setting '" + entry.key + "' in [" + entry.section +
                           "]");
      }
      continue;
    }
    const std::string value = setting->isPath ? FilePath(entry.value, folder, home) : entry.value;
    // Tried on a copy because an apply function may already have written to its target when it
    // fails, as StartingPath does. `launch` is replaced only after success.
    Launch tried = launch;
    if (const std::string good = setting->apply(tried, value); !good.empty()) {
      warnings.push_back(where + "bad value '" + entry.value + "' for " + entry.key + " (" + good +
                         "), left at its default");
      continue;
    }
    launch = std::move(tried);
  }
  return warnings;
}

// The names must match the window section's keys in kOptions, and the forms must be ones the apply
// functions accept: "640x480", "0", "yes", "-1280,40". With no position known, that pair is left
// out, and RewriteSettings then leaves an existing position line as it was.
std::vector<SettingValue> RememberedWindow(const sdlhost::WindowPlace& place) {
  std::vector<SettingValue> values = {
      {"size", std::to_string(place.size.width) + "x" + std::to_string(place.size.height)},
      {"monitor", std::to_string(place.monitor)},
      {"fullscreen", place.fullscreen ? "yes" : "no"}};
  if (place.position) {
    values.push_back(
        {"position", std::to_string(place.position->x) + "," + std::to_string(place.position->y)});
  }
  return values;
}

std::string VersionLine(std::string_view program) {
  return std::string(program) + " " + TOUR_VERSION + "\n";
}

}  // namespace tourapp
