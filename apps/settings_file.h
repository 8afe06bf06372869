// The settings file of tourdemo and tourslow: an INI file (`[section]`, `key = value`, `#` and
// `;` comments), where it is, what it says, and how the program writes back the lines it owns.
// Reading is libinih's; the rewrite works line by line on the text as the player wrote it, so
// every other line, comment and unknown key stays as it was.
#pragma once

#include <filesystem>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tourapp {

inline constexpr std::string_view kSettingsFileName = "tourdemo.ini";

// What decides where the settings file is.
struct SettingsPlaces {
  std::filesystem::path given;                      // --config; empty when not given
  std::filesystem::path programFolder;              // the folder the program's file is in
  std::optional<std::filesystem::path> configHome;  // XDG_CONFIG_HOME when set and absolute
  std::optional<std::filesystem::path> home;        // HOME when set
  // Where the system keeps a program's own files (SDL_GetPrefPath's folder, on Windows); empty
  // where the settings follow XDG_CONFIG_HOME and HOME instead.
  std::filesystem::path ownFolder;
};

struct SettingsPath {
  std::filesystem::path file;  // empty when no place is known (no HOME)
  std::string_view why;        // "given with --config", "beside the program", ...
};

// --config FILE; else tourdemo.ini beside the program (portable); else
// $XDG_CONFIG_HOME/tourdemo/tourdemo.ini; else ~/.config/tourdemo/tourdemo.ini. On Windows,
// after the portable one, tourdemo.ini in the program's own folder.
SettingsPath ChooseSettingsPath(const SettingsPlaces& places);

// The places of the running process: its environment and its own file (/proc/self/exe).
SettingsPlaces ProcessSettingsPlaces(const std::filesystem::path& given);

struct SettingsEntry {
  std::string section;  // as written, without the brackets
  std::string key;
  std::string value;
  int line = 0;
};

struct SettingsText {
  bool exists = false;
  std::string text;                    // the file as read
  std::vector<SettingsEntry> entries;  // in the file's order; none when `error` is set
  std::string error;                   // "FILE:LINE: what" or "FILE: what"; empty when good
};

// A missing file is no error: it has no entries. `name` names the file in messages.
SettingsText ParseSettings(std::string text, std::string_view name);
SettingsText ReadSettings(const std::filesystem::path& file);

using SettingValue = std::pair<std::string, std::string>;  // key, value

// `text` with each of `values` set in `section` (section and keys in any letter case): a line
// of the key has its value replaced, keeping what is around it; a missing key is added at the
// end of the section; a missing section at the end of the text.
std::string RewriteSettings(std::string_view text, std::string_view section,
                            std::span<const SettingValue> values);

// Writes `text` as `file` through a temporary file in the same folder and a rename, making the
// folder when needed; a link is followed to the file it names. Returns an empty string, or a
// line saying what could not be done.
std::string WriteSettings(const std::filesystem::path& file, std::string_view text);

}  // namespace tourapp
