/*
 * Applies scripted input to the machine's game port and writes a session out as script lines with
 * relative waits. Open resets the state and writes the comment line, Write adds one action at a
 * time, and Close looks for a late failure. Two counters move only after a complete write:
 * written_, the time the waits add up to, and whole_, the length to which a failed write is cut
 * back. Once failed_ is set, Write does nothing.
 */
#include "platform/host/script/session.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/machine/machine.h"
#include "platform/services/system_files.h"

namespace tourrun {

void ApplyInput(machine::Machine& machine, const Action& action) {
  machine::GamePort& port = machine.gamePort();
  if (const auto* at = std::get_if<StickAt>(&action)) {
    port.Plug(at->stick, at->x, at->y);
  } else if (const auto* off = std::get_if<StickOff>(&action)) {
    port.Unplug(off->stick);
  } else if (const auto* button = std::get_if<ButtonCommand>(&action)) {
    port.SetButton(button->line, button->motion == ButtonMotion::Down);
  } else if (std::holds_alternative<QuitCommand>(action)) {
    machine.RequestQuit();
  }
}

SessionWriter::~SessionWriter() {
  Close();
}

std::string SessionWriter::Open(const std::filesystem::path& folder, std::string_view comment) {
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (error || !std::filesystem::is_directory(folder, error)) {
    return "cannot use recording folder '" + tour::TextOfPath(folder) +
           "': " + (error ? error.message() : "not a folder");
  }
  folder_ = folder;
  written_ = 0;
  whole_ = 0;
  failed_ = false;
  failure_.clear();
  descriptor_ = tour::CreateForWriting(Path());
  if (descriptor_ < 0)
    return "cannot write '" + tour::TextOfPath(Path()) + "': " + std::strerror(errno);
  if (!WriteWhole("# " + std::string(comment) + "\n")) {
    // The failure is handed to the caller here, so it is taken out of failure_ before Close and
    // not reported a second time by Failure().
    std::string failure = std::move(failure_);
    Close();
    failure_.clear();
    return failure;
  }
  return {};
}

void SessionWriter::Write(Nanoseconds time, const Action& action) {
  if (descriptor_ < 0 || failed_) return;
  const std::optional<std::string> line = ScriptLine(action);
  // An action without a script line leaves written_ alone, so the time up to it goes into the next
  // line's wait.
  if (!line) return;
  std::string text;
  Nanoseconds reached = written_;
  // With written_ at 1,000,000 ns and time at 3,500,000 ns this gives `wait 2500 us`; a second
  // action at the same time gets no wait. `reached` grows by whole microseconds only, as the
  // replay's time will, so a remainder would carry into the next wait.
  if (const Nanoseconds micros = (time - written_) / machine::kMicrosecond; micros > 0) {
    text = "wait " + std::to_string(micros) + " us\n";
    reached += micros * machine::kMicrosecond;
  }
  text += *line;
  text += '\n';
  // Written at once, so that a session cut short by a crash keeps what came before.
  if (WriteWhole(text)) written_ = reached;
}

bool SessionWriter::WriteWhole(const std::string& text) {
  std::size_t done = 0;
  while (done < text.size()) {
    const ssize_t got = write(descriptor_, text.data() + done, text.size() - done);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) {
      // A write of 0 bytes sets no errno, so it gets a message of its own. The reason is copied
      // into a string before Fail calls ftruncate, which may change errno.
      Fail(got < 0 ? std::strerror(errno) : "nothing written");
      return false;
    }
    done += static_cast<std::size_t>(got);
  }
  // Counted only once all of the text is out: after a short write and then an error, whole_ still
  // marks the end of the previous text, where Fail cuts.
  whole_ += static_cast<std::int64_t>(done);
  return true;
}

void SessionWriter::Fail(const std::string& reason) {
  failed_ = true;
  // What part of a line went out is taken back: the file ends on a whole line.
  if (ftruncate(descriptor_, static_cast<off_t>(whole_)) != 0) {
    NoteFailure("cannot write '" + tour::TextOfPath(Path()) + "': " + reason +
                " (and a part of a line is left at its end)");
    return;
  }
  NoteFailure("cannot write '" + tour::TextOfPath(Path()) + "': " + reason);
}

void SessionWriter::NoteFailure(std::string failure) {
  if (failure_.empty()) failure_ = std::move(failure);
}

std::string SessionWriter::Ending(Nanoseconds time) const {
  std::string lines;
  // The same sum as in Write, but written_ stays put, so this can be asked for repeatedly while
  // the session goes on.
  if (const Nanoseconds micros = (time - written_) / machine::kMicrosecond; micros > 0) {
    lines = "wait " + std::to_string(micros) + " us\n";
  }
  return lines + *ScriptLine(SnapCommand{"end"}) + "\n" + *ScriptLine(QuitCommand{}) + "\n";
}

void SessionWriter::Close() {
  if (descriptor_ < 0) return;
  struct stat status {};
  // Written into a file that has no name any more, the session is lost.
  if (!failed_ && fstat(descriptor_, &status) == 0 && status.st_nlink == 0) {
    NoteFailure("cannot write '" + tour::TextOfPath(Path()) +
                "': it was removed while being written");
  }
  if (close(descriptor_) != 0 && !failed_) {
    NoteFailure("cannot write '" + tour::TextOfPath(Path()) + "': " + std::strerror(errno));
  }
  // Cleared even when close failed, so the descriptor is not closed twice; a later Close, such as
  // the destructor's, returns at once.
  descriptor_ = -1;
}

std::filesystem::path SessionWriter::Path() const {
  return folder_ / "session.txt";
}

}  // namespace tourrun
