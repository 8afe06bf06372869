// tourdemo in a web page: the program on the page's main thread, the data pack preloaded into
// its working directory. When it ends, the page shows its last picture and its last line.
#include <cstdint>

#include "game/start_up.h"
#include "platform/host/web/browser_page.h"
#include "platform/host/web/web_host.h"
#include "platform/machine/machine.h"

namespace {

constexpr std::uint8_t kWalkingSpeed = 2;

}  // namespace

int main() {
  webhost::BrowserPage page;
  webhost::WebHost host(page);
  int status = 0;
  {
    machine::Machine pc(host);
    status = tour::RunTour(kWalkingSpeed);
    host.ProgramEnded(pc);
  }
  page.Ended(status, host.LastConsoleLine());
  return status;
}
