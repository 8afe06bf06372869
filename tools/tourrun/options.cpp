/*
 * Turns the command line into an Options value. The kOptions table ties each option to its usage
 * text and to an Apply function, and both ParseOptions and Usage work from that table, so a new
 * option needs an entry there and a function here. An Apply function stores its value and returns
 * an empty string, or leaves Options alone and returns words for what the value should have been.
 */
#include "options.h"

#include <array>
#include <string_view>

#include "option_table.h"
#include "platform/services/system_files.h"

#ifndef TOUR_VERSION
#error "TOUR_VERSION must be defined (the project's version)"
#endif

namespace tourrun {

namespace {

using Option = commandline::Option<Options>;

// Rounded down, so that a count of seconds up to this one, turned back into nanoseconds, cannot
// pass kLatestScriptTime.
constexpr std::int64_t kLargestSeconds = kLatestScriptTime / machine::kSecond;

std::string ApplySpeed(Options& options, std::string_view value) {
  // Only these two one-character texts pass, so the digit arithmetic below gives 1 or 2; "02" is
  // refused.
  if (value != "1" && value != "2") return "1 or 2";
  options.walkingSpeed = static_cast<std::uint8_t>(value[0] - '0');
  return {};
}

std::string ApplyScript(Options& options, std::string_view value) {
  if (value.empty()) return "a file, or - for standard input";
  // Kept as text rather than a path, so that "-" reaches ReadScript as it was typed.
  options.script = std::string(value);
  return {};
}

std::string ApplySnapDir(Options& options, std::string_view value) {
  if (value.empty()) return "a folder";
  options.snapDir = tour::PathOfText(value);
  return {};
}

std::string ApplyMaxSeconds(Options& options, std::string_view value) {
  // The limit is checked in seconds, before the multiplication, which therefore cannot overflow.
  const std::optional<std::int64_t> seconds = WholeNumber(value, kLargestSeconds);
  if (!seconds) return "whole seconds from 0 to " + std::to_string(kLargestSeconds);
  options.timeLimit = *seconds * machine::kSecond;
  return {};
}

std::string ApplyEndState(Options& options, std::string_view value) {
  if (value.empty()) return "a file";
  options.endState = tour::PathOfText(value);
  return {};
}

std::string ApplyFrames(Options& options, std::string_view value) {
  if (value.empty()) return "a folder";
  options.framesDir = std::string(value);
  return {};
}

std::string ApplyVideo(Options& options, std::string_view value) {
  if (value.empty()) return "a file";
  options.video = std::string(value);
  return {};
}

std::string ApplyData(Options& options, std::string_view value) {
  if (value.empty()) return "a folder";
  options.dataFolder = tour::PathOfText(value);
  return {};
}

// Only notes the request: main prints the usage once parsing has succeeded, and ends without
// running the program. The value is ignored, as the option takes none.
std::string ApplyHelp(Options& options, std::string_view) {
  options.request = Request::ShowHelp;
  return {};
}

std::string ApplyVersion(Options& options, std::string_view) {
  options.request = Request::ShowVersion;
  return {};
}

// One entry an option, in the order the usage lists them.
constexpr std::array kOptions{
    Option{"--speed", "2|1", "the walking speed: 2 tourdemo's (the default), 1 tourslow's",
           ApplySpeed},
    Option{"--script", "FILE|-", "the input script (- is standard input); none: no input",
           ApplyScript},
    Option{"--data", "DIR", "run the program in the data pack's folder DIR", ApplyData},
    Option{"--snap-dir", "DIR", "where snap writes its files (made if missing)", ApplySnapDir},
    Option{"--max-seconds", "N", "virtual seconds before the program is ended (3600)",
           ApplyMaxSeconds},
    Option{"--end-state", "FILE", "write what the program left of the machine into FILE",
           ApplyEndState},
    Option{"--frames", "DIR", "write every presented frame into DIR (NNNNNN.png, frames.txt)",
           ApplyFrames},
    Option{"--video", "FILE", "write the run as a YUV4MPEG2 video, a picture every retrace",
           ApplyVideo},
    Option{"--help", "", "show this help and exit", ApplyHelp},
    Option{"--version", "", "show the version and exit", ApplyVersion},
};

}  // namespace

OptionsParse ParseOptions(std::span<const char* const> arguments) {
  OptionsParse parse;
  // main looks at the error first and uses the options only when it is empty.
  parse.error = commandline::Parse<Options>(kOptions, arguments, parse.options);
  return parse;
}

std::string Usage() {
  // The closing lines hold because main opens the script and the output files before it enters the
  // data folder, and makes the snap folder's path absolute.
  return commandline::Usage<Options>("tourrun [OPTION]...", kOptions) +
         "The program runs in the folder given with --data, else in the current folder; paths\n"
         "of the other options are taken from the folder tourrun was started in.\n";
}

std::string VersionLine() {
  // Starting from a std::string makes each + join text; two bare literals could not be added.
  return std::string("tourrun ") + TOUR_VERSION + "\n";
}

}  // namespace tourrun
