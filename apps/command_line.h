// The command line and the settings file of tourdemo and tourslow, read before any window
// opens. Every option and every setting is one entry of a table in command_line.cpp, which
// also writes the usage from it; a setting and its option take the same values, and the
// command line wins over the file.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/sdl/window.h"
#include "settings_file.h"

namespace tourapp {

inline constexpr int kBadUsageStatus = 2;

enum class Request { Play, ShowHelp, ShowVersion, ShowPaths };

struct Launch {
  Request request = Request::Play;
  std::filesystem::path dataFolder;  // --data, absolute; empty when the data is looked for
  std::filesystem::path config;      // --config, absolute; empty for the usual places
  // Where screenshots and recordings go, absolute; empty for the usual choice (captures.h).
  std::filesystem::path captures;
  // How the window opens and what the host does beside the program; main adds the name and
  // the program itself.
  sdlhost::WindowedProgram program;
};

struct LaunchParse {
  Launch launch;
  std::string error;  // one line naming the bad option or value; empty when all is good
};

// `arguments` without the program's name, applied over `start`. A relative path is taken from
// the working directory at the time of the call: the folder the player started the program in;
// --record's, a relative one, is kept as it is, for the captures folder.
LaunchParse ParseCommandLine(std::span<const char* const> arguments, const Launch& start = {});

// Applies the settings file's entries to `launch`. Returns a warning line for each entry that
// is not a setting or whose value is bad ("NAME:LINE: ..."); such an entry changes nothing.
// A relative path is taken from `folder`, the settings file's, and "~/" from `home`.
std::vector<std::string> ApplySettings(std::span<const SettingsEntry> entries,
                                       std::string_view name, const std::filesystem::path& folder,
                                       const std::filesystem::path& home, Launch& launch);

// The lines of the settings file the program owns and writes back: the window's place.
std::vector<SettingValue> RememberedWindow(const sdlhost::WindowPlace& place);
inline constexpr std::string_view kWindowSection = "window";
// Each line of this section binds a key of the player's keyboard (SDL's name) to a PC key.
inline constexpr std::string_view kKeysSection = "keys";

// "usage: PROGRAM [OPTION]..." and a line for each option, each line ended.
std::string Usage(std::string_view program);

// "PROGRAM VERSION", ended.
std::string VersionLine(std::string_view program);

}  // namespace tourapp
