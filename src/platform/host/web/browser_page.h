// The page as the program's host sees it in the browser: the page's clock for the wall,
// a sleep that gives the thread back to the browser (Asyncify) and ends early on a key, the
// keys and the controller the page has queued, and the pictures handed to the page to show.
#pragma once

#include <memory>
#include <string>

#include "platform/host/web/web_host.h"

namespace webhost {

class BrowserPage : public Page {
 public:
  BrowserPage();

  Nanoseconds Now() override;
  void SleepUntil(Nanoseconds wall) override;
  void TakeInput(PageInput& input, bool controller) override;
  void Show(const frames::Picture& picture) override;
  void Progress(Nanoseconds machineTime, std::int64_t retraces, std::uint64_t interrupts) override;

  void Session(const std::string& text, bool ended) override;

  // The recording the page was asked to play (a file chosen, dropped, or ?play=URL), once the
  // page has it; empty for none.
  std::string ScriptToPlay();

  // Tells the page that the program has ended, with its status and its last console line.
  void Ended(int status, const std::string& lastLine);

 private:
  std::unique_ptr<frames::Picture> rgba_ = std::make_unique<frames::Picture>();
  std::string events_;
};

}  // namespace webhost
