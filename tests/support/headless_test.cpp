#include "support/headless_test.h"

#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "game/start_up.h"
#include "platform/services/run_time.h"

namespace tour::testing {

ScratchDirectory::ScratchDirectory() : previous_(std::filesystem::current_path()) {
  std::string pattern = (std::filesystem::temp_directory_path() / "tour-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) std::abort();
  path_ = pattern;
  std::filesystem::current_path(path_);
}

ScratchDirectory::~ScratchDirectory() {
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
