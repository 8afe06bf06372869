// The command line of tourdemo and tourslow, read before any window opens. Every option is
// one entry of a table in command_line.cpp, which also writes the usage from it.
#pragma once

#include <filesystem>
#include <span>
#include <string>
#include <string_view>

#include "platform/host/sdl/window.h"

namespace tourapp {

inline constexpr int kBadUsageStatus = 2;

enum class Request { Play, ShowHelp, ShowVersion };

struct Launch {
  Request request = Request::Play;
  std::filesystem::path dataFolder;  // --data, absolute; empty when the data is looked for
  // How the window opens and what the host does beside the program; main adds the name and
  // the program itself.
  sdlhost::WindowedProgram program;
};

struct LaunchParse {
  Launch launch;
  std::string error;  // one line naming the bad option or value; empty when all is good
};

// `arguments` without the program's name. A relative path is taken from the working
// directory at the time of the call: the folder the player started the program in.
LaunchParse ParseCommandLine(std::span<const char* const> arguments);

// "usage: PROGRAM [OPTION]..." and a line for each option, each line ended.
std::string Usage(std::string_view program);

// "PROGRAM VERSION", ended.
std::string VersionLine(std::string_view program);

}  // namespace tourapp
