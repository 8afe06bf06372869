/*
 * Hooks the keyboard interrupt and keeps a table of held keys from the codes it reads.
 * InstallKeyboard saves the old vector and exit chain and puts RestoreKeyboard into that chain;
 * the handler updates the table first and then calls the saved handler.
 */
#include "input/keyboard.h"

#include "platform/machine/pc.h"
#include "platform/machine/ports.h"
#include "platform/services/run_time.h"
#include "platform/services/vectors.h"

namespace tour {

std::array<std::uint8_t, kScanCodes> KeyDown{};
std::uint8_t AnyKeyDown = 0;

namespace {

using machine::kEndOfInterrupt;
using machine::kKeyboardDataPort;
using machine::kPicCommandPort;

constexpr std::uint8_t kKeyboardVector = 9;
constexpr std::uint8_t kReleaseBit = 0x80;
constexpr std::uint16_t kBiosKeyboardHead = 0x1A;
constexpr std::uint16_t kBiosKeyboardTail = 0x1C;

InterruptHandler SavedKeyboardVector = nullptr;
ExitProcedure savedExitChain = nullptr;

}  // namespace

void InstallKeyboard() {
  KeyDown.fill(0);
  AnyKeyDown = 0;
  savedExitChain = ExitChain;
  ExitChain = RestoreKeyboard;
  // Saved before the new handler goes in, because KeyboardInterrupt calls it.
  SavedKeyboardVector = GetInterruptVector(kKeyboardVector);
  SetInterruptVector(kKeyboardVector, KeyboardInterrupt);
}

void RestoreKeyboard() {
  SetInterruptVector(kKeyboardVector, SavedKeyboardVector);
  ExitChain = savedExitChain;
}

// Entered with interrupts disabled. Prefix bytes count as keys too: E0h clears entry 96 and
// E1h entry 97, and the grey cursor keys land on the keypad arrows' entries.
void KeyboardInterrupt() {
  const std::uint8_t code = machine::In8(kKeyboardDataPort);
  // Code 30 sets entry 30; its release code 158 clears the same entry, as 158 % 128 = 30.
  KeyDown[code % kScanCodes] = code < kReleaseBit ? 1 : 0;
  // Rebuilt from the whole table, so letting go of one of two held keys leaves AnyKeyDown at 1.
  std::uint8_t any = 0;
  for (const std::uint8_t held : KeyDown) any |= held;
  AnyKeyDown = any;
  machine::CallInterruptHandler(SavedKeyboardVector);
  // Head equal to tail empties the buffer; with interrupts off, no handler can move either between
  // the read and the write.
  machine::DisableInterrupts();
  machine::WriteBiosWord(kBiosKeyboardHead, machine::ReadBiosWord(kBiosKeyboardTail));
  machine::EnableInterrupts();
  machine::Out8(kPicCommandPort, kEndOfInterrupt);
}

}  // namespace tour
