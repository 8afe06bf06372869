// tourrun: runs the program on the headless host, scripted, in virtual time. Standard output
// is exactly the program's console; tourrun's own messages go to standard error.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <iostream>
#include <optional>
#include <sstream>
#include <string>
#include <system_error>
#include <variant>
#include <vector>

#include "data_folder.h"
#include "end_state.h"
#include "frame_files.h"
#include "game/start_up.h"
#include "options.h"
#include "platform/host/headless/headless_host.h"
#include "platform/host/script/script.h"
#include "platform/host/script/script_source.h"
#include "platform/host/snapshot/snapshot.h"
#include "platform/machine/machine.h"
#include "platform/services/system_files.h"
#include "runner.h"

namespace {

constexpr int kBadUsageStatus = 2;
constexpr int kConsoleLostStatus = 1;
constexpr int kNoDataStatus = 1;

// The folder given with --data, from where tourrun was started, when it holds the data pack;
// else empty, and one line saying where it looked.
std::filesystem::path FindDataPack(const std::filesystem::path& given) {
  std::error_code error;
  const std::filesystem::path folder = std::filesystem::absolute(given, error).lexically_normal();
  tourapp::DataSearch search;
  search.given = error ? given : folder;
  const tourapp::DataFolder found = tourapp::FindDataFolder(search);
  if (found.folder.empty()) std::cerr << "tourrun: " << found.error << '\n';
  return found.folder;
}

// The program opens its files in the working directory, so it runs in the data folder, while
// the snapshots still go where the snap folder was named from.
bool EnterDataFolder(const std::filesystem::path& folder, std::filesystem::path& snapDir) {
  std::error_code error;
  snapDir = std::filesystem::absolute(snapDir, error);
  if (!error) std::filesystem::current_path(folder, error);
  if (!error) return true;
  std::cerr << "tourrun: cannot enter '" << tour::TextOfPath(folder) << "': " << error.message()
            << '\n';
  return false;
}

bool PrepareSnapDir(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (!error && std::filesystem::is_directory(folder, error)) return true;
  std::cerr << "tourrun: cannot use snap folder '" << tour::TextOfPath(folder)
            << "': " << (error ? error.message() : "not a folder") << '\n';
  return false;
}

// A snap whose files' names the folder cannot hold is refused with the script, before anything
// runs, not when the run reaches it.
bool SnapNamesFit(tourrun::CommandCursor commands, const std::filesystem::path& folder) {
  const std::size_t longest = tourrun::LongestSnapName(folder);
  while (const std::optional<tourrun::Command> next = commands.Next()) {
    const tourrun::Command& command = *next;
    const auto* snap = std::get_if<tourrun::SnapCommand>(&command.action);
    if (snap == nullptr || snap->name.size() <= longest) continue;
    std::cerr << "tourrun: script line " << command.line << ": snap name of " << snap->name.size()
              << " bytes, longer than the " << longest << " that names in snap folder '"
              << tour::TextOfPath(folder) << "' leave for it\n";
    return false;
  }
  return true;
}

// Opened before the program starts, so that a path that cannot be written stops the run first.
std::FILE* OpenEndState(const std::filesystem::path& path) {
  std::FILE* file = tour::OpenPath(path, "wb");
  if (file == nullptr) {
    std::cerr << "tourrun: cannot write end state '" << tour::TextOfPath(path)
              << "': " << std::strerror(errno) << '\n';
  }
  return file;
}

bool WriteEndState(std::FILE* file, const std::filesystem::path& path, const std::string& text) {
  errno = 0;
  const bool written =
      std::fwrite(text.data(), 1, text.size(), file) == text.size() && std::fflush(file) == 0;
  const int writeError = errno;
  if (std::fclose(file) == 0 && written) return true;
  std::cerr << "tourrun: cannot write end state '" << tour::TextOfPath(path)
            << "': " << std::strerror(written ? errno : writeError) << '\n';
  return false;
}

// --frames and --video: a write that fails ends the program as `quit` does, and the run with
// status 1, leaving nothing of either behind.
class FrameOutput {
 public:
  std::string Open(const tourrun::Options& options) {
    std::string error;
    if (options.framesDir) error = folder_.emplace().Open(*options.framesDir);
    if (error.empty() && options.video) error = video_.emplace().Open(*options.video);
    return error;
  }

  void Watch(headless::HeadlessHost& host) {
    if (folder_ || video_) frames_.Watch(host);
  }

  // After the program's end.
  std::string Finish(headless::HeadlessHost& host, const machine::Machine& pc) {
    if (folder_ || video_) frames_.End(host, pc);
    if (error_.empty() && folder_) error_ = folder_->Finish();
    if (error_.empty() && video_) error_ = video_->Finish();
    if (!error_.empty()) {
      if (folder_) folder_->Abandon();
      if (video_) video_->Abandon();
    }
    return error_;
  }

 private:
  void Take(const tourrun::PresentedFrame& presented) {
    if (!error_.empty()) return;
    if (folder_) error_ = folder_->Take(presented);
    if (error_.empty() && video_) error_ = video_->Take(presented);
    if (!error_.empty() && machine::Machine::Attached()) machine::Machine::Current().RequestQuit();
  }

  std::optional<tourrun::FrameFolder> folder_;
  std::optional<tourrun::VideoFile> video_;
  std::string error_;
  tourrun::PresentedFrames frames_{
      [this](const tourrun::PresentedFrame& presented) { Take(presented); }};
};

}  // namespace

int main(int argc, char** argv) {
  // The console exactly as the program wrote it, on every system.
  tour::BinaryStandardOutput();
  const std::vector<std::string> arguments = tour::ProgramArguments(argc, argv);
  std::vector<const char*> pointers;
  pointers.reserve(arguments.size());
  for (const std::string& argument : arguments) pointers.push_back(argument.c_str());
  tourrun::OptionsParse parsed = tourrun::ParseOptions(pointers);
  if (!parsed.error.empty()) {
    std::cerr << "tourrun: " << parsed.error << " (tourrun --help lists the options)\n";
    return kBadUsageStatus;
  }
  tourrun::Options& options = parsed.options;
  if (options.request != tourrun::Request::Run) {
    std::cout << (options.request == tourrun::Request::ShowHelp ? tourrun::Usage()
                                                                : tourrun::VersionLine());
    return std::cout.flush() ? 0 : kConsoleLostStatus;
  }

  std::string text;
  if (options.script) {
    if (const std::string error = tourrun::ReadScript(*options.script, text); !error.empty()) {
      std::cerr << "tourrun: " << error << '\n';
      return kBadUsageStatus;
    }
  }
  // Read whole for its faults here, and again as the run reaches its commands: only its text
  // is kept.
  if (const std::optional<tourrun::ScriptError> error = tourrun::CheckScript(text)) {
    std::cerr << "tourrun: script line " << error->line << ": " << error->message << '\n';
    return kBadUsageStatus;
  }
  const tourrun::CommandCursor script(text);
  std::filesystem::path dataFolder;
  if (options.dataFolder && (dataFolder = FindDataPack(*options.dataFolder)).empty()) {
    return kNoDataStatus;
  }
  if (!PrepareSnapDir(options.snapDir) || !SnapNamesFit(script, options.snapDir)) {
    return kBadUsageStatus;
  }
  std::FILE* endState = nullptr;
  if (options.endState && (endState = OpenEndState(*options.endState)) == nullptr) {
    return kBadUsageStatus;
  }
  FrameOutput output;
  if (const std::string error = output.Open(options); !error.empty()) {
    std::cerr << "tourrun: " << error << '\n';
    if (endState != nullptr) std::fclose(endState);
    return tourrun::kSnapFailedStatus;
  }
  if (!dataFolder.empty() && !EnterDataFolder(dataFolder, options.snapDir)) {
    if (endState != nullptr) std::fclose(endState);
    return kNoDataStatus;
  }

  headless::HeadlessHost host(&std::cout);
  machine::Machine pc(host);
  output.Watch(host);
  const tourrun::RunSettings settings{options.snapDir, options.timeLimit};
  // What the run says of its end is moot when the frames' failure ended it.
  std::ostringstream messages;
  const int status = tourrun::RunScripted(
      host, script, settings, [&] { return tour::RunTour(options.walkingSpeed); }, messages);
  if (const std::string error = output.Finish(host, pc); !error.empty()) {
    std::cerr << "tourrun: " << error << '\n';
    if (endState != nullptr) std::fclose(endState);
    return tourrun::kSnapFailedStatus;
  }
  std::cerr << messages.str();
  if (endState != nullptr &&
      !WriteEndState(endState, *options.endState, tourrun::EndStateText(pc, status))) {
    return tourrun::kSnapFailedStatus;
  }
  // The console is what tourrun gives; a part of it lost is a failed run.
  if (!std::cout.flush()) {
    std::cerr << "tourrun: cannot write the console to standard output: " << std::strerror(errno)
              << '\n';
    return kConsoleLostStatus;
  }
  return status;
}
