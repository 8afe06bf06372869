// The firmware: its data area at 0040h (the tick count, the keyboard buffer and shift state)
// and the handlers it leaves in vectors 8 and 9 at power-on.
#pragma once

#include <array>
#include <cstdint>

namespace machine {

class Bios {
 public:
  static constexpr std::uint16_t kShiftFlags = 0x17;
  static constexpr std::uint16_t kKeyboardFlags = 0x18;  // bit 3: held by Pause
  static constexpr std::uint8_t kHoldBit = 0x08;
  static constexpr std::uint16_t kKeyboardHead = 0x1A;
  static constexpr std::uint16_t kKeyboardTail = 0x1C;
  static constexpr std::uint16_t kKeyboardBufferStart = 0x1E;
  static constexpr std::uint16_t kKeyboardBufferEnd = 0x3E;  // one past the last word
  static constexpr std::uint16_t kTickCount = 0x6C;          // 32-bit
  static constexpr std::uint16_t kMidnightFlag = 0x70;
  static constexpr std::uint32_t kTicksPerDay = 0x1800B0;

  Bios();

  std::uint8_t ReadByte(std::uint16_t offset) const { return data_[offset & 0xFF]; }
  void WriteByte(std::uint16_t offset, std::uint8_t value) { data_[offset & 0xFF] = value; }
  std::uint16_t ReadWord(std::uint16_t offset) const;
  void WriteWord(std::uint16_t offset, std::uint16_t value);

  std::uint32_t TickCount() const;
  // What the firmware keeps of one code from the keyboard: shift state and typed keys. Pause
  // (E1h 1Dh 45h) puts the machine on hold, and the next make code ends the hold and is not
  // typed. Returns whether the code started a hold.
  bool KeyboardCode(std::uint8_t code);
  bool Held() const { return (ReadByte(kKeyboardFlags) & kHoldBit) != 0; }
  // One firmware timer tick: the time of day advances.
  void TimerTick();
  // Number of typed keys waiting in the keyboard buffer.
  int KeysWaiting() const;
  // The machine looks at the buffer whenever an interrupt returns to the program, where a
  // reader of the buffer could find what is waiting; the most it found so far.
  void NoteKeysWaiting();
  int GreatestKeysWaiting() const { return greatestKeysWaiting_; }

 private:
  void PutTypedKey(std::uint16_t key);

  std::array<std::uint8_t, 256> data_{};
  int greatestKeysWaiting_ = 0;
  bool extendedPrefix_ = false;
  // Where in Pause's E1h 1Dh 45h the last codes were: 0 outside it, 1 after E1h, 2 after its
  // Ctrl code, which is no Ctrl.
  int pauseStep_ = 0;
};

// The firmware's own interrupt handlers, as found in vectors 8 and 9 at start. On Pause the
// keyboard's holds the machine inside itself, interrupts on, until the hold ends: the timer and
// what the program hangs on it go on, the program's own work does not.
void FirmwareTimerInterrupt();
void FirmwareKeyboardInterrupt();

}  // namespace machine
