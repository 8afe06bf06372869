// The frames the program presents, one at each vertical retrace: what the display shows at the
// retrace's start (display memory or the text screen, and the colour table), numbered from the
// machine's first retrace, at that retrace's machine time. Used by tourrun's --frames and --video
// and by the replay suite; watching changes nothing the program sees.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "platform/host/frames/frame.h"
#include "platform/host/headless/headless_host.h"

namespace tourrun {

using machine::Nanoseconds;

struct PresentedFrame {
  std::int64_t number = 0;  // retraces since the machine started, the first being 0
  Nanoseconds time = 0;     // when the retrace began
  bool changed = false;     // differs from the frame of the retrace before (the first does)
  const frames::Frame* frame = nullptr;
};

using FrameSink = std::function<void(const PresentedFrame&)>;

// Gives `sink` a frame at every retrace while watching, and at the end the display as the
// program left it, at the retrace that would have shown it next: a run that ends in text mode
// ends on its last text screen.
class PresentedFrames {
 public:
  explicit PresentedFrames(FrameSink sink) : sink_(std::move(sink)) {}
  PresentedFrames(const PresentedFrames&) = delete;
  PresentedFrames& operator=(const PresentedFrames&) = delete;

  void Watch(headless::HeadlessHost& host);
  // After the program's end: stops watching and presents the last frame.
  void End(headless::HeadlessHost& host, const machine::Machine& pc);

 private:
  void Present(const machine::Machine& pc, std::int64_t number);

  FrameSink sink_;
  std::unique_ptr<frames::Frame> shown_ = std::make_unique<frames::Frame>();
  bool first_ = true;
};

// The bytes a frame is told apart by: the mode, then the 64000 indices or the text screen's
// characters, attributes and cursor, then the colour table, in a fixed order on every machine.
std::string FrameBytes(const frames::Frame& frame);

// Machine time as microseconds with their three decimals, "12711.022": exact, as the frame
// lists write it.
std::string MicrosecondsText(Nanoseconds time);

}  // namespace tourrun
