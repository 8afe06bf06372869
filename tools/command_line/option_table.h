// A tool's command line as a table: each option is one entry (its name, the value it takes, a
// line of help and what it sets), and both the parsing and the usage come from the table, so an
// option is added in one place. Used by tourrun and tourdata.
#pragma once

#include <algorithm>
#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace commandline {

template <typename Settings>
struct Option {
  std::string_view name;
  std::string_view value;  // what follows the name, as the usage shows it; empty for a switch
  std::string_view help;
  // Sets what the option asks for; returns what a good value looks like when this one is not.
  std::string (*apply)(Settings& settings, std::string_view value);
};

// What the table's parser does with an argument that is not an option (none refuses it):
// returns one line naming what is wrong with it, or an empty string.
template <typename Settings>
using Operand = std::string (*)(Settings& settings, std::string_view argument);

// Reads `arguments` (without the program's name) into `settings`: `--name VALUE`,
// `--name=VALUE` or a switch `--name`, in any order, the last of a kind counting. Returns one
// line naming the bad option or value, or an empty string when all is good.
template <typename Settings>
std::string Parse(std::span<const Option<Settings>> table, std::span<const char* const> arguments,
                  Settings& settings, Operand<Settings> operand = nullptr) {
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    std::string_view name = arguments[i];
    std::optional<std::string_view> value;
    if (const std::size_t equals = name.find('='); name.starts_with("--") && equals != name.npos) {
      value = name.substr(equals + 1);
      name = name.substr(0, equals);
    }
    const auto option = std::find_if(table.begin(), table.end(),
                                     [&](const Option<Settings>& o) { return o.name == name; });
    if (option == table.end()) {
      if (name.starts_with("-") && name != "-") {
        return "unknown option '" + std::string(arguments[i]) + "'";
      }
      if (operand == nullptr) return "unexpected argument '" + std::string(arguments[i]) + "'";
      if (std::string error = operand(settings, arguments[i]); !error.empty()) return error;
      continue;
    }
    if (option->value.empty() && value) {
      return "option " + std::string(name) + " takes no value";
    }
    if (!option->value.empty() && !value) {
      if (i + 1 == arguments.size()) {
        return "option " + std::string(name) + " needs a value (" + std::string(option->value) +
               ")";
      }
      value = arguments[++i];
    }
    if (const std::string good = option->apply(settings, value.value_or("")); !good.empty()) {
      return "bad value '" + std::string(*value) + "' for " + std::string(name) + " (" + good + ")";
    }
  }
  return {};
}

// "usage: SYNOPSIS" and a line for each option, each line ended.
template <typename Settings>
std::string Usage(std::string_view synopsis, std::span<const Option<Settings>> table) {
  constexpr std::size_t kHelpColumn = 22;
  std::string usage = "usage: ";
  usage.append(synopsis).append("\n");
  for (const Option<Settings>& option : table) {
    std::string line(2, ' ');
    line.append(option.name);
    if (!option.value.empty()) line.append(" ").append(option.value);
    line.resize(std::max(line.size() + 1, kHelpColumn), ' ');
    usage.append(line).append(option.help).append("\n");
  }
  return usage;
}

}  // namespace commandline
