/*
 * Writes the machine's final state as text, one fact a line. Both Line overloads give the same
 * shape, as the numeric one goes through the string one. EndStateText reads the live Machine and
 * tour's own counts of blocks and open files, so main calls it after RunScripted has returned and
 * while the Machine still exists.
 */
#include "end_state.h"

#include <string_view>

#include "platform/machine/machine.h"
#include "platform/services/files.h"
#include "platform/services/memory.h"

namespace tourrun {

namespace {

using machine::Bios;
using machine::Machine;

void Line(std::string& text, std::string_view key, std::string_view value) {
  text += key;
  text += ' ';
  text += value;
  text += '\n';
}

void Line(std::string& text, std::string_view key, std::uint64_t value) {
  Line(text, key, std::to_string(value));
}

// Gives "firmware" only when the vector holds exactly the given handler; a different one is
// "other", without saying whose it is.
std::string_view Owner(const Machine& pc, std::uint8_t vector, machine::InterruptHandler firmware) {
  return pc.Vector(vector) == firmware ? "firmware" : "other";
}

}  // namespace

std::string EndStateText(Machine& pc, int status) {
  const tour::BlockLedger ledger = tour::Ledger();
  Bios& bios = pc.bios();
  std::string text;
  Line(text, "status", static_cast<std::uint64_t>(status));
  Line(text, "video_mode", pc.vga().Mode());
  Line(text, "pit_divisor", pc.pit().Divisor());
  Line(text, "vector_8", Owner(pc, Machine::kTimerVector, machine::FirmwareTimerInterrupt));
  Line(text, "vector_9", Owner(pc, Machine::kKeyboardVector, machine::FirmwareKeyboardInterrupt));
  Line(text, "interrupts", pc.InterruptsEnabled() ? "enabled" : "disabled");
  Line(text, "keyboard_head", bios.ReadWord(Bios::kKeyboardHead));
  Line(text, "keyboard_tail", bios.ReadWord(Bios::kKeyboardTail));
  Line(text, "keyboard_greatest_fill", static_cast<std::uint64_t>(bios.GreatestKeysWaiting()));
  Line(text, "blocks_left", ledger.blocksLeftAtEnd);
  Line(text, "bytes_left", ledger.bytesLeftAtEnd);
  Line(text, "files_left_open", tour::FilesLeftOpenAtEnd());
  return text;
}

}  // namespace tourrun
