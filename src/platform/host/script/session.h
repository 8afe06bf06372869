// A script's input as the machine takes it, and a session written down as a script. The
// window host hands its player's input and a played script's input to the machine through
// ApplyInput, as tourrun does, and writes a recording with SessionWriter: every action at its
// machine time, a `wait N us` before each new moment, so that tourrun replays it exactly.
#pragma once

#include <cstdint>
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

// Each moment is written whole, with one write, and checked. At the first write that fails the
// file is cut back to its last whole line and nothing more is written; Failure() then says what
// went wrong, as it does for a session file removed while it was written.
class SessionWriter {
 public:
  SessionWriter() = default;
  SessionWriter(const SessionWriter&) = delete;
  SessionWriter& operator=(const SessionWriter&) = delete;
  ~SessionWriter();

  // Makes `folder` if it is missing and starts `session.txt` in it with `comment` as its first
  // line. Returns an empty string, or what went wrong.
  std::string Open(const std::filesystem::path& folder, std::string_view comment);
  bool IsOpen() const { return descriptor_ >= 0; }
  const std::filesystem::path& Folder() const { return folder_; }

  // `time` never decreases; it is a whole number of microseconds.
  void Write(Nanoseconds time, const Action& action);
  // The lines that would end the session at `time` (a whole microsecond, not before the last
  // line's): `snap end` and `quit`, after the wait. Nothing is written.
  std::string Ending(Nanoseconds time) const;
  void Close();

  // Something else of the recording could not be written (its end picture): kept unless a
  // failure came first.
  void NoteFailure(std::string failure);
  // The recording's first failure, or an empty string while all of it was written.
  const std::string& Failure() const { return failure_; }

 private:
  std::filesystem::path Path() const;
  bool WriteWhole(const std::string& text);
  void Fail(const std::string& reason);

  std::filesystem::path folder_;
  int descriptor_ = -1;
  bool failed_ = false;      // writing stopped
  std::int64_t whole_ = 0;   // the bytes of whole lines written so far
  Nanoseconds written_ = 0;  // the script time the lines so far reach
  std::string failure_;
};

}  // namespace tourrun
