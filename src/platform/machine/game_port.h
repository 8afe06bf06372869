// The game port at 201h. A write starts four one-shots; each axis bit reads 1 for as many
// reads of the port as its stick's axis count, then 0, so a count does not depend on the
// speed of the machine. An unplugged stick's bits never fall. Button lines read 0 while held.
#pragma once

#include <array>
#include <cstdint>

#include "platform/machine/ports.h"

namespace machine {

enum class Stick : std::uint8_t { A, B };

class GamePort {
 public:
  static constexpr std::uint16_t kPort = kGamePort;
  static constexpr int kButtonLines = 4;
  static constexpr std::uint16_t kCentre = 550;
  static constexpr std::uint16_t kFullDeflection = 1100;

  void Plug(Stick stick, std::uint16_t x, std::uint16_t y);
  void Unplug(Stick stick);
  // Line 1 and 2 are stick A's buttons, 3 and 4 stick B's.
  void SetButton(int line, bool held);

  void Write();
  std::uint8_t Read();

  std::uint64_t Reads() const { return reads_; }
  bool Plugged(Stick stick) const { return sticks_[Index(stick)].plugged; }

 private:
  struct StickState {
    bool plugged = false;
    std::uint16_t x = kCentre;
    std::uint16_t y = kCentre;
  };
  static std::size_t Index(Stick stick) { return static_cast<std::size_t>(stick); }

  std::array<StickState, 2> sticks_{};
  std::array<bool, kButtonLines> held_{};
  std::uint32_t readsSinceWrite_ = 0;
  bool started_ = false;
  std::uint64_t reads_ = 0;
};

}  // namespace machine
