// tourrun's command line:
//   tourrun [--speed 2|1] [--script FILE|-] [--snap-dir DIR] [--max-seconds N]
//           [--end-state FILE]
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <span>
#include <string>

#include "platform/host/script/script.h"

namespace tourrun {

inline constexpr const char* kUsage =
    "tourrun [--speed 2|1] [--script FILE|-] [--snap-dir DIR] [--max-seconds N] "
    "[--end-state FILE]";

struct Options {
  std::uint8_t walkingSpeed = 2;
  std::optional<std::string> script;  // "-" is standard input; none is an empty script
  std::filesystem::path snapDir = ".";
  Nanoseconds timeLimit = kDefaultTimeLimit;
  std::optional<std::filesystem::path> endState;  // where the machine's end state goes
};

struct OptionsParse {
  Options options;
  std::string error;  // empty when the command line is good
};

// `arguments` without the program's name.
OptionsParse ParseOptions(std::span<const char* const> arguments);

}  // namespace tourrun
