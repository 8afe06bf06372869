#include "command_line.h"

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
constexpr int kLargestSide = kBaseWidth * kLargestScale;

struct Option {
  std::string_view name;
  std::string_view value;  // what follows the name; empty for a switch
  std::string_view help;
  // Sets what the option asks for; returns what a good value looks like when this one is not.
  std::string (*apply)(Launch& launch, std::string_view value);
};

std::string StartingPath(std::string_view value, std::filesystem::path& path) {
  std::error_code error;
  if (!value.empty())
    path = std::filesystem::absolute(tour::PathOfText(value), error).lexically_normal();
  if (value.empty() || error) return "a folder";
  return {};
}

std::optional<int> Within(std::string_view text, int least, int largest) {
  const std::optional<std::int64_t> number = tourrun::WholeNumber(text, largest);
  if (!number || *number < least) return std::nullopt;
  return static_cast<int>(*number);
}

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

std::string ApplyFullscreen(Launch& launch, std::string_view) {
  launch.program.fullscreen = true;
  return {};
}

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

std::string ApplyScale(Launch& launch, std::string_view value) {
  const std::optional<int> scale = Within(value, 1, kLargestScale);
  if (!scale) return "a whole number from 1 to " + std::to_string(kLargestScale);
  launch.program.size = {kBaseWidth * *scale, kBaseHeight * *scale};
  return {};
}

std::string ApplyRecord(Launch& launch, std::string_view value) {
  return StartingPath(value, launch.program.record);
}

std::string ApplyPlay(Launch& launch, std::string_view value) {
  std::filesystem::path script;
  if (!StartingPath(value, script).empty()) return "a script file";
  launch.program.play = tour::TextOfPath(script);
  return {};
}

// One entry an option, in the order the usage lists them. A path is taken from the folder the
// program was started in (StartingPath), since the program runs in the data folder.
constexpr std::array kOptions{
    Option{"--data", "DIR", "play with the data pack in DIR", ApplyData},
    Option{"--fullscreen", "", "start fullscreen (Alt+Enter toggles)", ApplyFullscreen},
    Option{"--window", "WxH", "open a window of W by H pixels", ApplyWindow},
    Option{"--scale", "N", "open a window of N x 320 by N x 240 pixels", ApplyScale},
    Option{"--record", "DIR", "record the session into DIR as a tourrun script", ApplyRecord},
    Option{"--play", "FILE", "play the tourrun script FILE instead of the keys", ApplyPlay},
    Option{"--help", "", "show this help and exit", ApplyHelp},
    Option{"--version", "", "show the version and exit", ApplyVersion},
};

const Option* Find(std::string_view name) {
  for (const Option& option : kOptions) {
    if (option.name == name) return &option;
  }
  return nullptr;
}

}  // namespace

LaunchParse ParseCommandLine(std::span<const char* const> arguments) {
  LaunchParse parse;
  for (std::size_t i = 0; i < arguments.size() && parse.error.empty(); ++i) {
    std::string_view name = arguments[i];
    std::optional<std::string_view> value;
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
      if (!option->value.empty() && !value) value = arguments[++i];
      const std::string good = option->apply(parse.launch, value.value_or(""));
      if (!good.empty()) {
        parse.error =
            "bad value '" + std::string(*value) + "' for " + std::string(name) + " (" + good + ")";
      }
    }
  }
  return parse;
}

std::string Usage(std::string_view program) {
  constexpr std::size_t kHelpColumn = 18;
  std::string usage = "usage: ";
  usage.append(program).append(" [OPTION]...\n");
  for (const Option& option : kOptions) {
    std::string line(2, ' ');
    line.append(option.name);
    if (!option.value.empty()) line.append(" ").append(option.value);
    line.resize(std::max(line.size() + 1, kHelpColumn), ' ');
    usage.append(line).append(option.help).append("\n");
  }
  usage +=
      "The data pack is taken from --data, else the current folder if it holds one, else\n"
      "TOUR_DATA_DIR, else the installed data folder.\n";
  return usage;
}

std::string VersionLine(std::string_view program) {
  return std::string(program) + " " + TOUR_VERSION + "\n";
}

}  // namespace tourapp
