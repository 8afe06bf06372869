// tourrun's command line, one table of options (options.cpp) from which the usage is written.
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "platform/host/script/script.h"

namespace tourrun {

enum class Request { Run, ShowHelp, ShowVersion };

struct Options {
  Request request = Request::Run;
  std::uint8_t walkingSpeed = 2;
  std::optional<std::string> script;  // "-" is standard input; none is an empty script
  std::filesystem::path snapDir = ".";
  Nanoseconds timeLimit = kDefaultTimeLimit;
  std::optional<std::filesystem::path> endState;   // where the machine's end state goes
  std::optional<std::filesystem::path> framesDir;  // where every presented frame goes
  std::optional<std::filesystem::path> video;      // the YUV4MPEG2 stream of the run
  // The data folder the program runs in; none is the working directory.
  std::optional<std::filesystem::path> dataFolder;
};

struct OptionsParse {
  Options options;
  std::string error;  // one line naming the bad option or value; empty when all is good
};

// `arguments` without the program's name.
OptionsParse ParseOptions(std::span<const char* const> arguments);

// "usage: tourrun [OPTION]..." and a line for each option, each line ended.
std::string Usage();

// "tourrun VERSION", ended.
std::string VersionLine();

}  // namespace tourrun
