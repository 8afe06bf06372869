// A fresh headless machine for each test, and ways to run the program or a part of it on it
// in a scratch working directory.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host/headless/headless_host.h"
#include "platform/machine/machine.h"

namespace tour::testing {

// A file's whole bytes as text, empty when it cannot be read.
std::string ReadText(const std::filesystem::path& path);

// The text's lines, without their line ends.
std::vector<std::string> Lines(const std::string& text);

// A fresh empty folder under the system's temporary folder, its name starting with `prefix`.
std::filesystem::path MakeScratchFolder(std::string_view prefix);

// Sets (or, with nullptr, removes) an environment variable of this process, on every system.
void SetEnvironment(const char* name, const char* value);

// Makes a fresh empty folder the working directory while it lives.
class ScratchDirectory {
 public:
  ScratchDirectory();
  ~ScratchDirectory();
  ScratchDirectory(const ScratchDirectory&) = delete;
  ScratchDirectory& operator=(const ScratchDirectory&) = delete;

  const std::filesystem::path& Path() const { return path_; }
  void WriteFile(std::string_view name, std::span<const std::uint8_t> bytes) const;
  void WriteFile(std::string_view name, std::string_view text) const;
  // The whole file, empty when it cannot be read.
  std::string ReadFile(std::string_view name) const;

 private:
  std::filesystem::path path_;
  std::filesystem::path previous_;
};

class HeadlessTest : public ::testing::Test {
 protected:
  // Runs `body` inside the program after its start-up steps; the exit chain runs after it.
  // Returns the exit status.
  int RunAfterStartUp(const std::function<void()>& body);
  // Runs `body` inside the program with no start-up steps at all.
  int RunBare(const std::function<void()>& body);

  // Console lines written so far (the mirror's "\n" ends a line).
  std::vector<std::string> ConsoleLines() const;
  machine::Nanoseconds Now() { return host.Now(); }

  ScratchDirectory directory;
  headless::HeadlessHost host;
  machine::Machine pc{host};
};

}  // namespace tour::testing
