#include "platform/host/script/session.h"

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
  const std::filesystem::path path = folder / "session.txt";
  file_ = tour::OpenPath(path, "w");
  if (file_ == nullptr ||
      std::fprintf(file_, "# %.*s\n", static_cast<int>(comment.size()), comment.data()) < 0 ||
      std::fflush(file_) != 0) {
    const std::string reason = std::strerror(errno);
    Close();
    return "cannot write '" + tour::TextOfPath(path) + "': " + reason;
  }
  folder_ = folder;
  written_ = 0;
  return {};
}

void SessionWriter::Write(Nanoseconds time, const Action& action) {
  if (file_ == nullptr) return;
  const std::optional<std::string> line = ScriptLine(action);
  if (!line) return;
  if (const Nanoseconds micros = (time - written_) / machine::kMicrosecond; micros > 0) {
    std::fprintf(file_, "wait %lld us\n", static_cast<long long>(micros));
    written_ += micros * machine::kMicrosecond;
  }
  std::fprintf(file_, "%s\n", line->c_str());
  // A session cut short by a crash keeps what came before.
  std::fflush(file_);
}

void SessionWriter::Close() {
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
}

}  // namespace tourrun
