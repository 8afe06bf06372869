// The firmware: its data area at 0040h (the tick count, the keyboard buffer and shift state)
// and the handlers it leaves in vectors 8 and 9 at power-on.
#pragma once

#include <array>
#include <cstdint>

namespace machine {

class Bios {
 public:
  static constexpr std::uint16_t kShiftFlags = 0x17;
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
  // What the firmware keeps of one code from the keyboard: shift state and typed keys.
  void KeyboardCode(std::uint8_t code);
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
};

// The firmware's own interrupt handlers, as found in vectors 8 and 9 at start.
void FirmwareTimerInterrupt();
void FirmwareKeyboardInterrupt();

}  // namespace machine
