/*
 * Queues keyboard bytes on the virtual clock and keeps console text, echoing it to the optional
 * stream with a flush at each newline.
 */
#include "platform/host/headless/headless_host.h"

#include <ostream>

#include "platform/machine/machine.h"

namespace headless {

void HeadlessHost::KeyBytes(Nanoseconds when, std::vector<std::uint8_t> codes) {
  clock_.KeyBytesAt(when, std::move(codes));
}

void HeadlessHost::ConsoleText(char c) {
  console_.push_back(c);
  if (echo_ != nullptr) {
    echo_->put(c);
    if (c == '\n') echo_->flush();
  }
}

}  // namespace headless
