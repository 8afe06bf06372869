/*
 * Carries out the program's port, interrupt and halt calls against the devices. In and Out first
 * charge time to the host and sync; once the quiet time is over, Advance gathers input, timer
 * ticks, retraces and key bytes, and turns ticks and bytes into PIC requests. Handlers then run on
 * the caller's stack and may call back in here, so the interrupt flag and nesting depth are shared
 * by all levels. The free functions at the end forward to the attached machine, which must exist
 * before they are called.
 */
#include "platform/machine/machine.h"

#include <algorithm>
#include <cassert>

namespace machine {

namespace {

Machine* attached = nullptr;

// Restores the processor state of an interrupted program, even if a handler unwinds.
class InterruptFrame {
 public:
  // The flag is saved on construction, so the caller clears it only after the frame exists.
  InterruptFrame(bool& interruptsEnabled, int& depth)
      : interruptsEnabled_(interruptsEnabled), saved_(interruptsEnabled), depth_(depth) {
    ++depth_;
  }
  ~InterruptFrame() {
    interruptsEnabled_ = saved_;
    --depth_;
  }
  InterruptFrame(const InterruptFrame&) = delete;
  InterruptFrame& operator=(const InterruptFrame&) = delete;

 private:
  bool& interruptsEnabled_;
  bool saved_;
  int& depth_;
};

}  // namespace

Machine::Machine(Host& host) : host_(host) {
  assert(attached == nullptr);
  attached = this;
  vectors_[kTimerVector] = FirmwareTimerInterrupt;
  vectors_[kKeyboardVector] = FirmwareKeyboardInterrupt;
  // Retraces from before the machine was attached count as seen, so the host is told only of new
  // ones.
  retracesSeen_ = Vga::RetracesStartedBy(host_.Now());
}

Machine::~Machine() {
  attached = nullptr;
}

Machine& Machine::Current() {
  assert(attached != nullptr);
  return *attached;
}

bool Machine::Attached() {
  return attached != nullptr;
}

void Machine::Advance(Nanoseconds now) {
  // Input goes first, so that a key handed over now can be loaded by the keyboard step below.
  host_.DeliverInput(*this);
  // However many ticks fell due, the line holds one request: three missed ticks give one timer
  // interrupt.
  if (pit_.TakeTicks(now) > 0) pic_.Request(kTimerLine);
  const std::int64_t retraces = Vga::RetracesStartedBy(now);
  if (retraces != retracesSeen_) {
    retracesSeen_ = retraces;
    host_.FrameStarted(*this);
  }
  if (keyboard_.Advance(now)) pic_.Request(kKeyboardLine);
  // Set after the device steps, because DeliverInput may reset it to 0 through the device
  // accessors, and before handlers run, because their port accesses consult it.
  quietUntil_ = QuietUntil();
  TakeQuit();
  DeliverInterrupts();
}

Nanoseconds Machine::QuietUntil() {
  Nanoseconds until = std::min(pit_.NextTick(), Vga::RetraceStart(retracesSeen_));
  // A result of -1 means no byte is due and must not win the minimum.
  if (const Nanoseconds key = keyboard_.NextByteDue(); key >= 0) until = std::min(until, key);
  return until;
}

void Machine::TakeQuit() {
  if (!quitRequested_ || quitTaken_ || depth_ != 0 || !interruptsEnabled_ || onQuit_ == nullptr) {
    return;
  }
  // Marked before the call, so a port access made by onQuit_ cannot start it a second time.
  quitTaken_ = true;
  onQuit_();
}

void Machine::DeliverRequested() {
  while (interruptsEnabled_ && pic_.AnyRequested()) {
    const std::optional<int> line = pic_.Deliverable();
    if (!line) return;
    pic_.Acknowledge(*line);
    ++delivered_;
    const InterruptHandler handler = vectors_[static_cast<std::size_t>(kTimerVector + *line)];
    {
      InterruptFrame frame(interruptsEnabled_, depth_);
      interruptsEnabled_ = false;
      if (handler != nullptr) {
        handler();
      } else {
        // An empty vector must still end the interrupt, or the line would stay in service and
        // block itself and the lower ones.
        pic_.WriteCommand(kEndOfInterrupt);
      }
    }
    // Tested outside the block, where the frame has already restored the depth.
    if (depth_ == 0) bios_.NoteKeysWaiting();
  }
}

std::uint8_t Machine::In(std::uint16_t port) {
  Sync(host_.ChargePortAccess());
  switch (port) {
    case KeyboardController::kDataPort:
      quietUntil_ = 0;  // a freed output buffer lets the next byte come
      return keyboard_.ReadData();
    case GamePort::kPort:
      return gamePort_.Read();
    case machine::kDacDataPort:
      return vga_.ReadDacData();
    case machine::kInputStatusPort:
      // The clock is asked again because handlers run during Sync may have moved it.
      return Vga::InputStatus(host_.Now());
    default:
      return kUnknownPortValue;
  }
}

void Machine::Out(std::uint16_t port, std::uint8_t value) {
  Sync(host_.ChargePortAccess());
  if (portWriteLog_ != nullptr) portWriteLog_->push_back({host_.Now(), port, value});
  if (port == kPitChannel0Port || port == kPitControlPort) quietUntil_ = 0;  // the next tick moves
  switch (port) {
    case Pic::kCommandPort:
      pic_.WriteCommand(value);
      break;
    case Pit::kDataPort:
      pit_.WriteData(value, host_.Now());
      break;
    case Pit::kControlPort:
      pit_.WriteControl(value);
      break;
    case GamePort::kPort:
      gamePort_.Write();
      break;
    case machine::kDacReadIndexPort:
      vga_.WriteDacReadIndex(value);
      break;
    case machine::kDacWriteIndexPort:
      vga_.WriteDacWriteIndex(value);
      break;
    case machine::kDacDataPort:
      vga_.WriteDacData(value);
      break;
    default:
      break;
  }
  // A pending interrupt that this write unmasked (an EOI) is taken right after it.
  DeliverInterrupts();
}

// Requests held back while interrupts were off can be delivered before this returns.
void Machine::Sti() {
  interruptsEnabled_ = true;
  Sync();
}

Nanoseconds Machine::NextEvent(Nanoseconds now) const {
  Nanoseconds next = std::min(pit_.NextTick(), Vga::NextRetraceEdge(now));
  if (const Nanoseconds key = keyboard_.NextByteDue(); key >= 0) next = std::min(next, key);
  return next;
}

void Machine::Hlt() {
  const std::uint64_t before = delivered_;
  Sync();
  // An interrupt taken by the first Sync already ends the halt; waiting now could sleep past the
  // change the caller is looping for.
  if (delivered_ != before) return;
  host_.WaitUntil(NextEvent(host_.Now()));
  Sync();
}

// The handler starts with the caller's flag as it is, and its changes to the flag are undone on
// return, as by an IRET.
void Machine::CallHandler(InterruptHandler handler) {
  const bool saved = interruptsEnabled_;
  handler();
  interruptsEnabled_ = saved;
}

// The program's calls.

std::uint8_t In8(std::uint16_t port) {
  return Machine::Current().In(port);
}
void Out8(std::uint16_t port, std::uint8_t value) {
  Machine::Current().Out(port, value);
}
void DisableInterrupts() {
  Machine::Current().Cli();
}
void EnableInterrupts() {
  Machine::Current().Sti();
}
void Halt() {
  Machine::Current().Hlt();
}

InterruptHandler GetInterruptVector(std::uint8_t vector) {
  return Machine::Current().Vector(vector);
}

void SetInterruptVector(std::uint8_t vector, InterruptHandler handler) {
  Machine::Current().SetVector(vector, handler);
}

void CallInterruptHandler(InterruptHandler handler) {
  Machine::Current().CallHandler(handler);
}

void SetVideoModeFirmware(std::uint8_t mode) {
  Machine::Current().vga().SetMode(mode);
}

void TeletypeOutput(char c) {
  Machine& pc = Machine::Current();
  pc.vga().TeletypeText(c);
  if (c != '\r') pc.host().ConsoleText(c);
}

std::span<std::uint8_t, 65536> DisplayWindow() {
  // The span refers to the attached machine's memory and must not outlive that machine.
  return std::span<std::uint8_t, 65536>(Machine::Current().vga().Memory());
}

std::uint16_t ReadBiosWord(std::uint16_t offset) {
  return Machine::Current().bios().ReadWord(offset);
}

void WriteBiosWord(std::uint16_t offset, std::uint16_t value) {
  Machine::Current().bios().WriteWord(offset, value);
}

}  // namespace machine
