// Runs a piece of the program on a fresh headless machine under a tourrun script, in the
// current working directory, so that a test can look at what the run left behind.
#pragma once

#include <functional>
#include <string>
#include <string_view>

#include "runner.h"

namespace tourrun::testing {

struct ScriptedRun {
  int status = -1;
  std::string messages;  // what tourrun itself said
  Nanoseconds endTime = 0;
  bool firmwareVectors = false;  // vectors 8 and 9 hold the firmware's handlers at the end
};

// `body` runs inside the program after its start-up steps; the exit chain runs after it.
ScriptedRun RunUnderScript(std::string_view script, const RunSettings& settings,
                           const std::function<void()>& body);

// Halts until virtual time reaches `until` (or the program is ended from outside).
void HaltUntil(Nanoseconds until);

}  // namespace tourrun::testing
