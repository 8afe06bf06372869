// The keyboard and its controller: scan codes (set 1) arrive from the host in the order the
// keys were pressed and released; the controller hands them to port 60h one at a time, raising
// IRQ1 for each. A byte takes a little under a millisecond on the keyboard's serial line, so
// a byte follows the previous one no sooner than kByteInterval after it, and only once the
// previous one has been read.
#pragma once

#include <cstdint>
#include <deque>

#include "platform/machine/clock.h"
#include "platform/machine/ports.h"

namespace machine {

class KeyboardController {
 public:
  static constexpr std::uint16_t kDataPort = kKeyboardDataPort;
  static constexpr Nanoseconds kByteInterval = kMillisecond;
  static constexpr std::size_t kKeyboardBufferBytes = 16;  // the keyboard's own FIFO

  // A byte from the keyboard. Bytes beyond the keyboard's buffer are lost, as on a real one.
  void Enqueue(std::uint8_t code);

  // Moves the next byte into the output buffer when it is due. True when it did (IRQ1 rises).
  bool Advance(Nanoseconds now);
  // When the next byte will be due, or -1 when there is none waiting or the buffer is full.
  Nanoseconds NextByteDue() const;

  // Port 60h: the output buffer; reading frees it (the byte stays readable).
  std::uint8_t ReadData();
  bool OutputFull() const { return outputFull_; }
  std::size_t Waiting() const { return waiting_.size(); }

 private:
  std::deque<std::uint8_t> waiting_;
  std::uint8_t output_ = 0;
  bool outputFull_ = false;
  Nanoseconds lastLoad_ = -kByteInterval;
};

}  // namespace machine
