// The recording writer on a disk that fails: a script's actions written as a session, once to
// a sound disk and once through the fault layer, failing where the input's first bytes say.
// The checks: what the failing disk holds is always a beginning of the sound recording cut at
// a line's end, and reads back as a script; a recording that did not fail is all of it; and a
// failure is told whenever one was made.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <string_view>

#include "platform/host/script/script.h"
#include "platform/host/script/session.h"
#include "support/file_faults.h"
#include "support/program_run.h"

namespace {

using namespace tourrun;
using tour::fuzzing::Require;

constexpr std::size_t kLongestScript = 16 * 1024;

const std::filesystem::path& Scratch() {
  static const std::filesystem::path folder = [] {
    std::string name = (std::filesystem::temp_directory_path() / "recording-fuzz-XXXXXX").string();
    if (mkdtemp(name.data()) == nullptr) std::abort();
    std::atexit([] { std::filesystem::remove_all(Scratch()); });
    return std::filesystem::path(name);
  }();
  return folder;
}

std::string ReadAll(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Writes the commands as a session into `folder`; returns what the writer said went wrong.
std::string Record(const std::filesystem::path& folder, std::span<const Command> commands) {
  SessionWriter writer;
  if (std::string error = writer.Open(folder, "fuzzed session"); !error.empty()) return error;
  for (const Command& command : commands) {
    writer.Write(command.time / machine::kMicrosecond * machine::kMicrosecond, command.action);
  }
  writer.Close();
  return writer.Failure();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::span<const std::uint8_t> input(data, size);
  const tour::fuzzing::FileFaultPlan plan = tour::fuzzing::TakeFileFaultPlan(input);
  if (input.size() > kLongestScript) return 0;
  const ScriptParse script =
      ParseScript(std::string_view(reinterpret_cast<const char*>(input.data()), input.size()));
  if (script.error) return 0;

  std::filesystem::remove_all(Scratch());
  const std::filesystem::path sound = Scratch() / "sound";
  const std::filesystem::path failing = Scratch() / "failing";
  Require(Record(sound, script.commands).empty());
  const std::string whole = ReadAll(sound / "session.txt");

  std::filesystem::create_directories(failing);
  tour::fuzzing::ArmFileFaults(plan);
  const std::string failure = Record(failing, script.commands);
  tour::fuzzing::DisarmFileFaults();
  const std::string kept = ReadAll(failing / "session.txt");

  if (!tour::fuzzing::FileFaultHappened()) Require(failure.empty());
  if (failure.empty()) {
    Require(kept == whole);
    return 0;
  }
  // Cut back to its last whole line, unless even the cutting failed, which the failure says.
  const bool cut = failure.find("a part of a line is left") == std::string::npos;
  Require(whole.compare(0, kept.size(), kept) == 0);
  if (!cut) return 0;
  Require(kept.empty() || kept.back() == '\n');
  Require(!ParseScript(kept).error);
  return 0;
}
