/*
 * Plays the PC firmware's part in timer and keyboard handling. The two interrupt handlers at the
 * end find the current machine, pass the tick or the scan code to its Bios and acknowledge the
 * interrupt controller. The Bios keeps the tick count, shift flags and key ring as bytes reached
 * through ReadByte and WriteByte, while progress through a multi-byte scan code stays in members
 * between calls.
 */
#include "platform/machine/bios.h"

#include <algorithm>

#include "platform/machine/machine.h"

namespace machine {

namespace {

constexpr std::uint8_t kBreakBit = 0x80;
constexpr std::uint8_t kExtendedPrefix = 0xE0;
constexpr std::uint8_t kPausePrefix = 0xE1;
constexpr std::uint8_t kPauseCode = 0x45;

enum ShiftBit : std::uint8_t { RightShift = 1, LeftShift = 2, Control = 4, Alt = 8 };

// Set-1 make codes 0..57 to the character typed without shift ('\0': none).
constexpr char kUnshifted[] =
    "\0\x1b"
    "1234567890-=\b\tqwertyuiop[]\r\0asdfghjkl;'`\0\\zxcvbnm,./\0*\0 ";
constexpr char kShifted[] =
    "\0\x1b"
    "!@#$%^&*()_+\b\tQWERTYUIOP{}\r\0ASDFGHJKL:\"~\0|ZXCVBNM<>?\0*\0 ";
// Less the literal's closing null, so 58 entries; a higher make code types no character.
constexpr std::uint8_t kCharacterCodes = sizeof(kUnshifted) - 1;

std::uint8_t ShiftBitFor(std::uint8_t code) {
  switch (code) {
    case 0x2A:
      return LeftShift;
    case 0x36:
      return RightShift;
    case 0x1D:
      return Control;
    case 0x38:
      return Alt;
    default:
      return 0;
  }
}

}  // namespace

Bios::Bios() {
  WriteWord(kKeyboardHead, kKeyboardBufferStart);
  WriteWord(kKeyboardTail, kKeyboardBufferStart);
}

std::uint16_t Bios::ReadWord(std::uint16_t offset) const {
  return static_cast<std::uint16_t>(ReadByte(offset) | ReadByte(offset + 1) << 8);
}

void Bios::WriteWord(std::uint16_t offset, std::uint16_t value) {
  WriteByte(offset, static_cast<std::uint8_t>(value));
  WriteByte(offset + 1, static_cast<std::uint8_t>(value >> 8));
}

std::uint32_t Bios::TickCount() const {
  return ReadWord(kTickCount) | static_cast<std::uint32_t>(ReadWord(kTickCount + 2)) << 16;
}

void Bios::TimerTick() {
  std::uint32_t ticks = TickCount() + 1;
  if (ticks >= kTicksPerDay) {
    ticks = 0;
    WriteByte(kMidnightFlag, 1);
  }
  WriteWord(kTickCount, static_cast<std::uint16_t>(ticks));
  WriteWord(kTickCount + 2, static_cast<std::uint16_t>(ticks >> 16));
}

int Bios::KeysWaiting() const {
  const int head = ReadWord(kKeyboardHead);
  const int tail = ReadWord(kKeyboardTail);
  const int size = kKeyboardBufferEnd - kKeyboardBufferStart;
  // Adding size keeps a wrapped tail from going negative: in a 32-byte ring, a tail 4 below the
  // head gives 28 / 2 = 14 keys.
  return ((tail - head + size) % size) / 2;
}

void Bios::NoteKeysWaiting() {
  greatestKeysWaiting_ = std::max(greatestKeysWaiting_, KeysWaiting());
}

void Bios::PutTypedKey(std::uint16_t key) {
  const std::uint16_t tail = ReadWord(kKeyboardTail);
  // One slot stays free, since a tail that caught up with the head would read as empty.
  std::uint16_t next = static_cast<std::uint16_t>(tail + 2);
  if (next >= kKeyboardBufferEnd) next = kKeyboardBufferStart;
  if (next == ReadWord(kKeyboardHead)) return;  // full: the key is lost
  WriteWord(tail, key);
  WriteWord(kKeyboardTail, next);
}

// Takes one scan code a call and returns true only when a hold begins. Pause sends E1 1D 45 E1 9D
// C5: the third byte starts the hold and the last three are swallowed, so the key's own tail does
// not end it, and its 1D never sets Control.
bool Bios::KeyboardCode(std::uint8_t code) {
  if (code == kPausePrefix) {
    pauseStep_ = 1;
    return false;
  }
  if (pauseStep_ == 1) {
    pauseStep_ = 2;
    return false;
  }
  if (pauseStep_ == 2) {
    pauseStep_ = 0;
    if (code != kPauseCode || Held()) return false;
    WriteByte(kKeyboardFlags, static_cast<std::uint8_t>(ReadByte(kKeyboardFlags) | kHoldBit));
    return true;
  }
  if (code == kExtendedPrefix) {
    extendedPrefix_ = true;
    return false;
  }
  const bool extended = extendedPrefix_;
  extendedPrefix_ = false;
  const bool released = (code & kBreakBit) != 0;
  // The press that ends a hold is not typed; releases pass on and still clear their shift bits.
  if (Held() && !released) {
    WriteByte(kKeyboardFlags, static_cast<std::uint8_t>(ReadByte(kKeyboardFlags) & ~kHoldBit));
    return false;
  }
  const std::uint8_t make = code & static_cast<std::uint8_t>(~kBreakBit);
  std::uint8_t flags = ReadByte(kShiftFlags);
  if (const std::uint8_t bit = ShiftBitFor(make); bit != 0) {
    flags =
        released ? static_cast<std::uint8_t>(flags & ~bit) : static_cast<std::uint8_t>(flags | bit);
    WriteByte(kShiftFlags, flags);
    return false;
  }
  if (released) return false;
  char typed = '\0';
  if (!extended && make < kCharacterCodes) {
    typed = (flags & (LeftShift | RightShift)) ? kShifted[make] : kUnshifted[make];
  }
  // Scan code high, character low: unshifted 1E gives 1E61, and E0 48 gives 4800.
  PutTypedKey(static_cast<std::uint16_t>(make << 8 | static_cast<std::uint8_t>(typed)));
  return false;
}

void FirmwareTimerInterrupt() {
  Machine& pc = Machine::Current();
  pc.bios().TimerTick();
  pc.pic().WriteCommand(kEndOfInterrupt);
}

void FirmwareKeyboardInterrupt() {
  Machine& pc = Machine::Current();
  const bool held = pc.bios().KeyboardCode(pc.keyboard().ReadData());
  // Acknowledged before the wait below: until then the controller holds back the next keyboard
  // interrupt, and no key could end the hold.
  pc.pic().WriteCommand(kEndOfInterrupt);
  if (!held) return;
  // The hold ends in this handler, called again for the next key; a quit asked for (the window
  // closed, the run's time up) ends it too, since nothing else could.
  EnableInterrupts();
  while (pc.bios().Held() && !pc.QuitRequested()) Halt();
}

}  // namespace machine
