// A script's input as the machine takes it, and a session written down as a script. The
// window host hands its player's input and a played script's input to the machine through
// ApplyInput, as tourrun does, and writes a recording with SessionWriter: every action at its
// machine time, a `wait N us` before each new moment, so that tourrun replays it exactly.
#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <string_view>

#include "platform/host/script/script.h"

namespace machine {
class Machine;
}

namespace tourrun {

// The stick, its buttons and the quit request take effect at once; key strokes are the
// typist's (typematic.h) and snapshots the host's, so they do nothing here.
void ApplyInput(machine::Machine& machine, const Action& action);

class SessionWriter {
 public:
  SessionWriter() = default;
  SessionWriter(const SessionWriter&) = delete;
  SessionWriter& operator=(const SessionWriter&) = delete;
  ~SessionWriter();

  // Makes `folder` if it is missing and starts `session.txt` in it with `comment` as its first
  // line. Returns an empty string, or what went wrong.
  std::string Open(const std::filesystem::path& folder, std::string_view comment);
  bool IsOpen() const { return file_ != nullptr; }
  const std::filesystem::path& Folder() const { return folder_; }

  // `time` never decreases; it is a whole number of microseconds.
  void Write(Nanoseconds time, const Action& action);
  void Close();

 private:
  std::filesystem::path folder_;
  std::FILE* file_ = nullptr;
  Nanoseconds written_ = 0;  // the script time the lines so far reach
};

}  // namespace tourrun
