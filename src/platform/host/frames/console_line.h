// The last line of console text, complete or not: what a host shows when the program ends (the
// farewell, or a fatal error's report). Used by the window and the web page.
#pragma once

#include <string>
#include <utility>

namespace frames {

class ConsoleLine {
 public:
  // One character of console text; '\n' ends a line.
  void Put(char c) {
    if (c == '\n') {
      last_ = std::move(line_);
      line_.clear();
    } else {
      line_.push_back(c);
    }
  }
  // The line being written, or else the last one ended.
  const std::string& Last() const { return line_.empty() ? last_ : line_; }

 private:
  std::string line_;
  std::string last_;
};

}  // namespace frames
