// The machine: our stand-in for the PC the program was written for. It owns the devices,
// the processor's interrupt flag and the vector table, and delivers interrupts inside the
// program's own calls. A host drives its clock and input. One machine is attached at a time;
// the program's calls (pc.h) go to it.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/machine/bios.h"
#include "platform/machine/clock.h"
#include "platform/machine/game_port.h"
#include "platform/machine/host.h"
#include "platform/machine/keyboard_controller.h"
#include "platform/machine/pc.h"
#include "platform/machine/pic.h"
#include "platform/machine/pit.h"
#include "platform/machine/vga.h"

namespace machine {

struct PortWrite {
  Nanoseconds time;
  std::uint16_t port;
  std::uint8_t value;
};

class Machine {
 public:
  static constexpr std::uint8_t kTimerVector = 8;
  static constexpr std::uint8_t kKeyboardVector = 9;
  static constexpr int kTimerLine = 0;
  static constexpr int kKeyboardLine = 1;
  static constexpr std::uint8_t kUnknownPortValue = 0xFF;

  // Attaches itself; the previous machine, if any, must be gone.
  explicit Machine(Host& host);
  ~Machine();
  Machine(const Machine&) = delete;
  Machine& operator=(const Machine&) = delete;

  static Machine& Current();
  static bool Attached();

  // The processor side, as the program sees it (see pc.h).
  std::uint8_t In(std::uint16_t port);
  void Out(std::uint16_t port, std::uint8_t value);
  void Cli() { interruptsEnabled_ = false; }
  void Sti();
  void Hlt();
  InterruptHandler Vector(std::uint8_t vector) const { return vectors_[vector]; }
  void SetVector(std::uint8_t vector, InterruptHandler handler) { vectors_[vector] = handler; }
  void CallHandler(InterruptHandler handler);
  bool InterruptsEnabled() const { return interruptsEnabled_; }
  int InterruptDepth() const { return depth_; }

  // Ending the program from outside (window closed, script's quit, time limit): the request
  // is taken at the next call the program makes outside any interrupt handler with
  // interrupts enabled, where `onQuit` runs. `onQuit` is the run time's and ends the program.
  void RequestQuit() { quitRequested_ = true; }
  bool QuitRequested() const { return quitRequested_; }
  void SetQuitHandler(void (*onQuit)()) { onQuit_ = onQuit; }

  // Program port writes are recorded here while a log is set (firmware writes are not).
  void SetPortWriteLog(std::vector<PortWrite>* log) { portWriteLog_ = log; }

  // Whoever reaches a device from outside may change when it next needs the machine.
  Host& host() { return host_; }
  Pic& pic() { return Touched(pic_); }
  Pit& pit() { return Touched(pit_); }
  Vga& vga() { return vga_; }
  const Vga& vga() const { return vga_; }
  KeyboardController& keyboard() { return Touched(keyboard_); }
  GamePort& gamePort() { return gamePort_; }
  Bios& bios() { return bios_; }
  std::uint64_t InterruptsDelivered() const { return delivered_; }

 private:
  // Brings the devices up to the host's time and delivers what is due. Inline for its quiet
  // case, which is nearly every port access of a busy loop.
  void Sync() { Sync({host_.Now(), host_.NextInputDue()}); }
  void Sync(Host::AccessTimes times) {
    if (times.now < quietUntil_ && times.now < times.nextInputDue &&
        !(quitRequested_ && !quitTaken_)) {
      DeliverInterrupts();
      return;
    }
    Advance(times.now);
  }
  void Advance(Nanoseconds now);
  // Called twice on every port access, where there is almost never anything to deliver.
  void DeliverInterrupts() {
    if (interruptsEnabled_ && pic_.AnyRequested()) DeliverRequested();
  }
  void DeliverRequested();
  void TakeQuit();
  Nanoseconds NextEvent(Nanoseconds now) const;
  Nanoseconds QuietUntil();
  template <typename Device>
  Device& Touched(Device& device) {
    quietUntil_ = 0;
    return device;
  }

  Host& host_;
  Pic pic_;
  Pit pit_;
  Vga vga_;
  KeyboardController keyboard_;
  GamePort gamePort_;
  Bios bios_;
  std::array<InterruptHandler, 256> vectors_{};
  bool interruptsEnabled_ = true;
  int depth_ = 0;
  std::int64_t retracesSeen_ = 0;
  // Until this time no device falls due, so a call before it with no input due needs no
  // bringing up to date: most port accesses of a busy loop cost two comparisons.
  Nanoseconds quietUntil_ = 0;
  std::uint64_t delivered_ = 0;
  bool quitRequested_ = false;
  bool quitTaken_ = false;
  void (*onQuit_)() = nullptr;
  std::vector<PortWrite>* portWriteLog_ = nullptr;
};

}  // namespace machine
