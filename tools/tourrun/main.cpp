// tourrun: runs the program on the headless host, scripted, in virtual time. Standard output
// is exactly the program's console; tourrun's own messages go to standard error.
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <string>
#include <system_error>

#include "end_state.h"
#include "game/start_up.h"
#include "options.h"
#include "platform/host/headless/headless_host.h"
#include "platform/host/script/script.h"
#include "platform/machine/machine.h"
#include "runner.h"

namespace {

constexpr int kBadUsageStatus = 2;

// The whole of a file, or of standard input for "-"; a folder or a failed read is an error.
bool ReadScript(const std::string& source, std::string& text) {
  const bool standardInput = source == "-";
  std::FILE* file = standardInput ? stdin : std::fopen(source.c_str(), "rb");
  bool ok = file != nullptr;
  if (ok) {
    std::array<char, 4096> chunk;
    std::size_t got = 0;
    while ((got = std::fread(chunk.data(), 1, chunk.size(), file)) > 0)
      text.append(chunk.data(), got);
    ok = std::ferror(file) == 0;
    if (!standardInput) std::fclose(file);
  }
  if (ok) return true;
  const char* what = standardInput ? "standard input" : source.c_str();
  std::cerr << "tourrun: cannot read script '" << what << "': " << std::strerror(errno) << '\n';
  return false;
}

bool PrepareSnapDir(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!error && std::filesystem::is_directory(folder, error)) return true;
  std::cerr << "tourrun: cannot use snap folder '" << folder.string()
            << "': " << (error ? error.message() : "not a folder") << '\n';
  return false;
}

// Opened before the program starts, so that a path that cannot be written stops the run first.
std::FILE* OpenEndState(const std::filesystem::path& path) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) {
    std::cerr << "tourrun: cannot write end state '" << path.string()
              << "': " << std::strerror(errno) << '\n';
  }
  return file;
}

bool WriteEndState(std::FILE* file, const std::filesystem::path& path, const std::string& text) {
  const bool written = std::fwrite(text.data(), 1, text.size(), file) == text.size();
  if (std::fclose(file) == 0 && written) return true;
  std::cerr << "tourrun: cannot write end state '" << path.string() << "'\n";
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const tourrun::OptionsParse parsed = tourrun::ParseOptions(
      std::span<const char* const>(argv + 1, static_cast<std::size_t>(argc - 1)));
  if (!parsed.error.empty()) {
    std::cerr << "tourrun: " << parsed.error << '\n';
    return kBadUsageStatus;
  }
  const tourrun::Options& options = parsed.options;

  std::string text;
  if (options.script && !ReadScript(*options.script, text)) return kBadUsageStatus;
  const tourrun::ScriptParse script = tourrun::ParseScript(text);
  if (script.error) {
    std::cerr << "tourrun: script line " << script.error->line << ": " << script.error->message
              << '\n';
    return kBadUsageStatus;
  }
  if (!PrepareSnapDir(options.snapDir)) return kBadUsageStatus;
  std::FILE* endState = nullptr;
  if (options.endState && (endState = OpenEndState(*options.endState)) == nullptr) {
    return kBadUsageStatus;
  }

  headless::HeadlessHost host(&std::cout);
  machine::Machine pc(host);
  const tourrun::RunSettings settings{options.snapDir, options.timeLimit};
  const int status = tourrun::RunScripted(
      host, script.commands, settings, [&] { return tour::RunTour(options.walkingSpeed); },
      std::cerr);
  std::cout.flush();
  if (endState != nullptr &&
      !WriteEndState(endState, *options.endState, tourrun::EndStateText(pc, status))) {
    return tourrun::kSnapFailedStatus;
  }
  return status;
}
