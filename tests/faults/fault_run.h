// The whole program over the generated data pack under a tourrun script, for the fault tests:
// the script's `snap NAME` lines are not taken as snapshots but mark moments at which a test
// looks at the machine or breaks something (a file, the stick), and the checks of what every
// end must leave behind.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "game/start_up.h"
#include "platform/host/script/script.h"
#include "platform/machine/bios.h"
#include "platform/machine/machine.h"
#include "platform/services/memory.h"
#include "runner.h"
#include "support/front_end_script.h"
#include "support/headless_test.h"
#include "video/display.h"

namespace tour::testing {

class FaultRun : public HeadlessTest {
 protected:
  void SetUp() override {
    for (const auto& file : std::filesystem::directory_iterator(TOUR_DATA_DIR)) {
      std::filesystem::copy_file(file.path(), directory.Path() / file.path().filename());
    }
  }

  // Parses `script`; its snap lines become marks.
  void UseScript(std::string_view script) {
    const tourrun::ScriptParse parse = tourrun::ParseScript(std::string(script));
    ASSERT_FALSE(parse.error.has_value()) << parse.error->message;
    for (const tourrun::Command& command : parse.commands) {
      if (const auto* snap = std::get_if<tourrun::SnapCommand>(&command.action)) {
        marks[snap->name] = command.time;
      } else {
        commands.push_back(command);
      }
    }
  }

  machine::Nanoseconds Mark(const std::string& name) const {
    const auto found = marks.find(name);
    EXPECT_NE(found, marks.end()) << "no mark " << name;
    return found == marks.end() ? 0 : found->second;
  }

  void AtMark(const std::string& name, std::function<void(machine::Machine&)> action) {
    host.At(Mark(name), std::move(action));
  }

  // Runs the program (tourdemo's speed) under the script; returns its exit status.
  int RunTourScripted() {
    std::ostringstream messages;
    const int status = tourrun::RunScripted(
        host, commands, tourrun::RunSettings{}, [] { return RunTour(2); }, messages);
    endTime = host.Now();
    return status;
  }

  std::string LastConsoleLine() const {
    const std::vector<std::string> lines = ConsoleLines();
    return lines.empty() ? std::string() : lines.back();
  }

  // What the exit chain must have undone at every end, normal or not, and what it left of the
  // program's blocks for the system to free (nothing, at a normal end).
  void ExpectExitChainRan(std::size_t blocksLeft = 0, std::size_t bytesLeft = 0) {
    EXPECT_EQ(machine::GetInterruptVector(8), &machine::FirmwareTimerInterrupt);
    EXPECT_EQ(machine::GetInterruptVector(9), &machine::FirmwareKeyboardInterrupt);
    EXPECT_EQ(pc.pit().Divisor(), 65536u) << "the firmware's 18.2 ticks a second";
    EXPECT_EQ(BackBuffer, nullptr) << "the back buffer released by the exit chain";
    EXPECT_EQ(Ledger().liveBlocks, 0u);
    EXPECT_EQ(Ledger().blocksLeftAtEnd, blocksLeft);
    EXPECT_EQ(Ledger().bytesLeftAtEnd, bytesLeft);
  }

  std::vector<tourrun::Command> commands;
  std::map<std::string, machine::Nanoseconds> marks;
  machine::Nanoseconds endTime = 0;
};

}  // namespace tour::testing
