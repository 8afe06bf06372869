/*
 * Gives the tests their file and text helpers, a scratch working directory, and ways to run a body
 * inside the program on a headless host. ScratchDirectory changes the working directory of the
 * whole process while it lives, so the program finds a test's files by bare name.
 */
#include "support/headless_test.h"

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <random>
#include <sstream>

#include "game/start_up.h"
#include "platform/services/run_time.h"

namespace tour::testing {

std::string ReadText(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  // A final line end adds no empty line: "a\nb\n" gives two lines.
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

std::filesystem::path MakeScratchFolder(std::string_view prefix) {
  // A new folder of a name not taken, as mkdtemp makes one, on every system.
  std::random_device seed;
  std::mt19937_64 names(seed());
  const std::filesystem::path temporary = std::filesystem::temp_directory_path();
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::filesystem::path folder =
        temporary / (std::string(prefix) + std::to_string(names() % 1'000'000'000'000));
    std::error_code error;
    // True only when this call made the folder; a name already taken gives false and another name
    // is tried, up to 100 times.
    if (std::filesystem::create_directory(folder, error)) return folder;
  }
  std::abort();
}

void SetEnvironment(const char* name, const char* value) {
#ifdef _WIN32
  // On Windows an empty value removes the variable.
  _putenv_s(name, value != nullptr ? value : "");
#else
  if (value != nullptr) {
    setenv(name, value, 1);
  } else {
    unsetenv(name);
  }
#endif
}

// The old directory is noted before the switch so that the destructor can go back to it.
ScratchDirectory::ScratchDirectory() : previous_(std::filesystem::current_path()) {
  path_ = MakeScratchFolder("tour-test-");
  std::filesystem::current_path(path_);
}

ScratchDirectory::~ScratchDirectory() {
  // Leave the folder before deleting it, as Windows won't remove a current directory. The
  // error_code form keeps a failed removal from throwing out of the destructor.
  std::filesystem::current_path(previous_);
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

void ScratchDirectory::WriteFile(std::string_view name, std::span<const std::uint8_t> bytes) const {
  std::ofstream out(path_ / name, std::ios::binary);
  out.write(reinterpret_cast<const char*>(bytes.data()),
            static_cast<std::streamsize>(bytes.size()));
}

void ScratchDirectory::WriteFile(std::string_view name, std::string_view text) const {
  std::ofstream out(path_ / name, std::ios::binary);
  out << text;
}

std::string ScratchDirectory::ReadFile(std::string_view name) const {
  std::ifstream in(path_ / name, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

int HeadlessTest::RunAfterStartUp(const std::function<void()>& body) {
  // Start-up and body share one RunProgram call, and so one exit status.
  return RunProgram([&] {
    StartUpSteps();
    body();
  });
}

int HeadlessTest::RunBare(const std::function<void()>& body) {
  return RunProgram(body);
}

std::vector<std::string> HeadlessTest::ConsoleLines() const {
  std::vector<std::string> lines;
  std::istringstream in(host.Console());
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

}  // namespace tour::testing
