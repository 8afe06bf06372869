// tourdemo in a web page: the program on the page's main thread, the data pack preloaded into
// its working directory. Its input is recorded from the start, for the page to save when the
// player asks; or a recording the page was given is played instead of the player. When it
// ends, the page shows its last picture and its last line.
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

#include "game/start_up.h"
#include "platform/host/script/script.h"
#include "platform/host/script/session.h"
#include "platform/host/web/browser_page.h"
#include "platform/host/web/web_host.h"
#include "platform/machine/machine.h"

namespace {

constexpr std::uint8_t kWalkingSpeed = 2;
constexpr int kBadScriptStatus = 2;  // as tourdemo --play with a script it cannot read
// In the page's own file system, never the player's.
constexpr const char* kRecordingFolder = "/recording";

}  // namespace

int main() {
  webhost::BrowserPage page;
  // Only the text is kept: the commands are read again as the machine reaches them.
  const std::string script = page.ScriptToPlay();
  if (const std::optional<tourrun::ScriptError> error = tourrun::CheckScript(script)) {
    page.Ended(kBadScriptStatus, "The recording cannot be played: line " +
                                     std::to_string(error->line) + ": " + error->message);
    return kBadScriptStatus;
  }
  const std::optional<tourrun::CommandCursor> play =
      script.empty() ? std::nullopt : std::optional<tourrun::CommandCursor>(script);
  tourrun::SessionWriter recording;
  if (!play) {
    const std::string comment = "tourdemo session: tourrun --speed " +
                                std::to_string(kWalkingSpeed) + " --script session.txt";
    if (const std::string error = recording.Open(kRecordingFolder, comment); !error.empty()) {
      std::fprintf(stderr, "recording: %s\n", error.c_str());
    }
  }
  webhost::WebHost host(page, play ? &*play : nullptr, recording.IsOpen() ? &recording : nullptr);
  int status = 0;
  {
    machine::Machine pc(host);
    status = tour::RunTour(kWalkingSpeed);
    host.ProgramEnded(pc);
  }
  page.Ended(status, host.LastConsoleLine());
  return status;
}
