#include "options.h"

#include <string_view>

#include "platform/services/system_files.h"

namespace tourrun {

namespace {

constexpr std::int64_t kLargestSeconds = kLatestScriptTime / machine::kSecond;

std::string Apply(Options& options, std::string_view option, std::string_view value) {
  if (option == "--speed") {
    if (value != "1" && value != "2") {
      return "bad speed '" + std::string(value) + "' (1 or 2)";
    }
    options.walkingSpeed = static_cast<std::uint8_t>(value[0] - '0');
  } else if (option == "--script") {
    options.script = std::string(value);
  } else if (option == "--snap-dir") {
    if (value.empty()) return "empty snap folder name";
    options.snapDir = tour::PathOfText(value);
  } else if (option == "--max-seconds") {
    const std::optional<std::int64_t> seconds = WholeNumber(value, kLargestSeconds);
    if (!seconds) return "bad --max-seconds '" + std::string(value) + "' (whole seconds)";
    options.timeLimit = *seconds * machine::kSecond;
  } else if (option == "--end-state") {
    if (value.empty()) return "empty end-state file name";
    options.endState = tour::PathOfText(value);
  }
  return {};
}

bool Known(std::string_view option) {
  return option == "--speed" || option == "--script" || option == "--snap-dir" ||
         option == "--max-seconds" || option == "--end-state";
}

}  // namespace

OptionsParse ParseOptions(std::span<const char* const> arguments) {
  OptionsParse parse;
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view option = arguments[i];
    if (!Known(option)) {
      parse.error = "unknown option '" + std::string(option) + "'; usage: " + kUsage;
      return parse;
    }
    if (i + 1 == arguments.size()) {
      parse.error = "option " + std::string(option) + " needs a value; usage: " + kUsage;
      return parse;
    }
    parse.error = Apply(parse.options, option, arguments[++i]);
    if (!parse.error.empty()) return parse;
  }
  return parse;
}

}  // namespace tourrun
