// What every program fuzz target shares: the data files laid in a scratch working directory
// of the fuzzing process, and a part of the program run inside RunProgram on a fresh headless
// machine, with the block ledger judged at the end. A finding ends the process with abort(),
// which libFuzzer reports with the input that caused it.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string_view>

#include "platform/host/headless/headless_host.h"

namespace tour::fuzzing {

struct DataFile {
  std::string_view name;
  std::span<const std::uint8_t> bytes;
};

// Leaves exactly `files` in the scratch folder of this process (made on first use, removed
// when the process ends), which is the working directory while a part runs.
void LayDataFiles(std::initializer_list<DataFile> files);

enum class StartUp : std::uint8_t { kNone, kSteps };

// Runs `part` inside the program on a fresh headless machine, after the start-up steps when
// asked, with `schedule` given the host first to queue input. Aborts when a release did not
// match a live block (204), or when the program ended normally with blocks still live.
// Returns the exit status.
int RunPart(
    StartUp startUp, const std::function<void()>& part,
    const std::function<void(headless::HeadlessHost&)>& schedule = [](headless::HeadlessHost&) {});

// Aborts unless `condition` holds: a target's own checks.
void Require(bool condition);

}  // namespace tour::fuzzing
