#include "platform/host/web/web_host.h"

#include <algorithm>
#include <cstdio>
#include <limits>

#include "platform/machine/machine.h"

namespace webhost {

WebHost::WebHost(Page& page) : page_(page), pacer_(page) {}

void WebHost::WaitUntil(Nanoseconds deadline) {
  if (captureDue_ != nullptr) Capture();
  if (deadline - pacer_.WallNow() > Pacer::kSlack) page_.Progress(now_, retraces_, interrupts_);
  while (pacer_.Hold(deadline)) {
    lastSleep_ = pacer_.WallNow();
    TakeInput();
    if (NextInputDue() <= deadline) {
      // Woken by a key: time moves on to where the wall is, no further than the deadline.
      now_ = std::clamp(lastSleep_, now_, deadline);
      return;
    }
  }
  now_ = std::max(now_, deadline);
  if (pacer_.WallNow() - lastSleep_ > kLongestBusy) {
    page_.SleepUntil(page_.Now());
    lastSleep_ = pacer_.WallNow();
    TakeInput();
  }
}

void WebHost::TakeInput() {
  input_.keys.clear();
  input_.controller.reset();
  page_.TakeInput(input_);
  for (const PageInput::KeyEvent& key : input_.keys) {
    switch (key.kind) {
      case PageInput::Kind::KeyDown: {
        const hostinput::KeyBytes bytes = held_.Press(key.code);
        keyBytes_.insert(keyBytes_.end(), bytes.View().begin(), bytes.View().end());
        break;
      }
      case PageInput::Kind::KeyUp: {
        const hostinput::KeyBytes bytes = held_.Release(key.code);
        keyBytes_.insert(keyBytes_.end(), bytes.View().begin(), bytes.View().end());
        break;
      }
      case PageInput::Kind::FocusLost: {
        const std::vector<std::uint8_t> bytes = held_.ReleaseAll();
        keyBytes_.insert(keyBytes_.end(), bytes.begin(), bytes.end());
        break;
      }
    }
  }
  std::optional<hostinput::StickPort> stick;
  if (input_.controller) stick = hostinput::MapController(*input_.controller);
  if (stick != stick_) {
    stick_ = stick;
    stickDue_ = true;
  }
}

Nanoseconds WebHost::NextInputDue() {
  const bool pending = !keyBytes_.empty() || stickDue_;
  return pending ? std::numeric_limits<Nanoseconds>::min()
                 : std::numeric_limits<Nanoseconds>::max();
}

void WebHost::DeliverInput(machine::Machine& machine) {
  for (const std::uint8_t byte : keyBytes_) machine.keyboard().Enqueue(byte);
  keyBytes_.clear();
  if (!stickDue_) return;
  stickDue_ = false;
  machine::GamePort& port = machine.gamePort();
  if (stick_) {
    port.Plug(machine::Stick::A, stick_->x, stick_->y);
  } else {
    port.Unplug(machine::Stick::A);
  }
  for (int line = 1; line <= machine::GamePort::kButtonLines; ++line) {
    port.SetButton(line, stick_ && stick_->lines[static_cast<std::size_t>(line - 1)]);
  }
}

// Taking a frame means comparing and copying 64000 bytes, which can outlast the retrace pulse
// the program is about to look for. So it is put off until the program next waits.
void WebHost::FrameStarted(const machine::Machine& machine) {
  ++retraces_;
  interrupts_ = machine.InterruptsDelivered();
  if (captureDue_ != nullptr) Capture();
  captureDue_ = &machine.vga();
}

void WebHost::ProgramEnded(const machine::Machine& machine) {
  captureDue_ = &machine.vga();
  Capture();
}

void WebHost::Capture() {
  if (frames::CaptureFrame(*captureDue_, *shown_)) {
    frames::ConvertFrame(*shown_, *picture_);
    page_.Show(*picture_);
  }
  captureDue_ = nullptr;
}

void WebHost::ConsoleText(char c) {
  std::fputc(c, stdout);
  if (c == '\n') {
    std::fflush(stdout);
    lastLine_ = std::move(line_);
    line_.clear();
  } else {
    line_.push_back(c);
  }
}

std::string WebHost::LastConsoleLine() const {
  return line_.empty() ? lastLine_ : line_;
}

}  // namespace webhost
