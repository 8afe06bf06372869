/*
 * Captures the display at each retrace and hands it to the sink. Watch hooks the host and End
 * unhooks it; both go through Present, which refills one shared frame buffer. The free functions
 * turn a frame into comparable bytes and a time into text.
 */
#include "presented_frames.h"

#include <cstdio>

#include "platform/machine/machine.h"

namespace tourrun {

void PresentedFrames::Watch(headless::HeadlessHost& host) {
  host.WatchFrames([this, &host](const machine::Machine& pc) {
    // Numbers start at 0: with three retraces started, the current one is 2, and End would pass 3,
    // the next.
    Present(pc, machine::Vga::RetracesStartedBy(host.Now()) - 1);
  });
}

void PresentedFrames::End(headless::HeadlessHost& host, const machine::Machine& pc) {
  host.WatchFrames(nullptr);
  Present(pc, machine::Vga::RetracesStartedBy(host.Now()));
}

void PresentedFrames::Present(const machine::Machine& pc, std::int64_t number) {
  PresentedFrame presented;
  presented.number = number;
  presented.time = machine::Vga::RetraceStart(number);
  // The capture stands left of || so that it also runs on the first frame.
  presented.changed = frames::CaptureFrame(pc.vga(), *shown_) || first_;
  // Valid only until the next Present overwrites the buffer.
  presented.frame = shown_.get();
  first_ = false;
  sink_(presented);
}

std::string FrameBytes(const frames::Frame& frame) {
  std::string bytes;
  bytes.push_back(frame.mode == frames::DisplayMode::Graphics ? 'g' : 't');
  if (frame.mode == frames::DisplayMode::Graphics) {
    bytes.append(frame.pixels.begin(), frame.pixels.end());
  } else {
    for (const machine::Vga::TextCell& cell : frame.text) {
      bytes.push_back(static_cast<char>(cell.character));
      bytes.push_back(static_cast<char>(cell.attribute));
    }
    bytes.push_back(static_cast<char>(frame.cursorRow));
    bytes.push_back(static_cast<char>(frame.cursorColumn));
  }
  for (const machine::Rgb6& colour : frame.colours) {
    bytes.push_back(static_cast<char>(colour.red));
    bytes.push_back(static_cast<char>(colour.green));
    bytes.push_back(static_cast<char>(colour.blue));
  }
  return bytes;
}

std::string MicrosecondsText(Nanoseconds time) {
  char text[32];
  // The padding keeps leading zeros: 5007 ns gives 5.007.
  std::snprintf(text, sizeof text, "%lld.%03lld",
                static_cast<long long>(time / machine::kMicrosecond),
                static_cast<long long>(time % machine::kMicrosecond));
  return text;
}

}  // namespace tourrun
