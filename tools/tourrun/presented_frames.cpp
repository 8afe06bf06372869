#include "presented_frames.h"

#include <cstdio>
#include <memory>

#include "platform/machine/machine.h"

namespace tourrun {

void WatchPresentedFrames(headless::HeadlessHost& host, FrameSink sink) {
  auto shown = std::make_shared<frames::Frame>();
  auto first = std::make_shared<bool>(true);
  host.WatchFrames([&host, shown, first, sink = std::move(sink)](const machine::Machine& pc) {
    const Nanoseconds now = host.Now();
    PresentedFrame presented;
    presented.number = machine::Vga::RetracesStartedBy(now) - 1;
    presented.time = machine::Vga::RetraceStart(presented.number);
    presented.changed = frames::CaptureFrame(pc.vga(), *shown) || *first;
    presented.frame = shown.get();
    *first = false;
    sink(presented);
  });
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
  std::snprintf(text, sizeof text, "%lld.%03lld",
                static_cast<long long>(time / machine::kMicrosecond),
                static_cast<long long>(time % machine::kMicrosecond));
  return text;
}

}  // namespace tourrun
