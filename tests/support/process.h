// A program run as a process of its own, for the tests that meet a tool as its user does: its
// standard input from a file (an empty string: none), standard output and error into files.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace tour::testing {

// The program's exit status; -1 when it could not be started or did not exit by itself.
int RunProcess(const std::string& program, const std::vector<std::string>& arguments,
               const std::filesystem::path& input, const std::filesystem::path& output,
               const std::filesystem::path& errors);

}  // namespace tour::testing
