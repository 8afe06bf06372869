// What a host gives the machine: a clock, a source of input events and somewhere to show
// finished frames and console text. Every host runs the machine on virtual time; the window
// and the web page pace it against the wall clock.
#pragma once

#include <limits>

#include "platform/machine/clock.h"

namespace machine {

class Machine;

class Host {
 public:
  virtual ~Host() = default;

  // The machine's clock.
  virtual Nanoseconds Now() = 0;

  // What the machine needs to know after every port access, asked in one call.
  struct AccessTimes {
    Nanoseconds now;
    Nanoseconds nextInputDue;
  };
  // A port access takes time on the real machine; a virtual clock charges it here.
  virtual AccessTimes ChargePortAccess() { return {Now(), NextInputDue()}; }

  // Sleep until `deadline`, or less if input arrives first.
  virtual void WaitUntil(Nanoseconds deadline) = 0;

  // Hand the input events that are due by Now() to the machine's devices.
  virtual void DeliverInput(Machine& machine) = 0;

  // The earliest time at which DeliverInput may have something to hand over. A host whose
  // input can arrive at any moment (from another thread) keeps the default: always.
  virtual Nanoseconds NextInputDue() { return std::numeric_limits<Nanoseconds>::min(); }

  // A vertical retrace has begun: the frame on the display is complete.
  virtual void FrameStarted(const Machine& /*machine*/) {}

  // Console text written through the teletype service ('\n' ends a line; CR is not passed).
  virtual void ConsoleText(char /*c*/) {}
};

}  // namespace machine
