/*
 * Parses a script, puts a machine on a fresh headless host and runs the program with the test's
 * body under that script. Clock and vectors are read once RunScripted has returned, while host and
 * machine still exist.
 */
#include "scripted_run.h"

#include <gtest/gtest.h>

#include <sstream>

#include "game/start_up.h"
#include "platform/host/headless/headless_host.h"
#include "platform/machine/machine.h"
#include "platform/services/run_time.h"

namespace tourrun::testing {

ScriptedRun RunUnderScript(std::string_view script, const RunSettings& settings,
                           const std::function<void()>& body) {
  const ScriptParse parse = ParseScript(script);
  if (parse.error) {
    ADD_FAILURE() << "script line " << parse.error->line << ": " << parse.error->message;
    // Status stays -1 here, so a caller that asserts status 0 stops too, as ADD_FAILURE alone
    // doesn't end the test.
    return {};
  }
  headless::HeadlessHost host;
  machine::Machine pc(host);
  std::ostringstream messages;
  ScriptedRun run;
  run.status = RunScripted(
      host, parse.commands, settings,
      [&] {
        return tour::RunProgram([&] {
          tour::StartUpSteps();
          body();
        });
      },
      messages);
  run.messages = messages.str();
  run.endTime = host.Now();
  run.firmwareVectors =
      pc.Vector(machine::Machine::kTimerVector) == &machine::FirmwareTimerInterrupt &&
      pc.Vector(machine::Machine::kKeyboardVector) == &machine::FirmwareKeyboardInterrupt;
  return run;
}

// Checks the clock before each halt, so a time already reached returns at once.
void HaltUntil(Nanoseconds until) {
  while (machine::Machine::Current().host().Now() < until) machine::Halt();
}

}  // namespace tourrun::testing
