// Finding out whether the machine's renderer is a GPU's: a GL driver's start-up costs tens of
// milliseconds and, for a software rasteriser, tens of megabytes that would stay in the
// process for its whole life. So a child process, forked before SDL starts, makes the
// renderer and reports what it is, while the window opens and shows its first pictures
// through the window surface. Used by the window host.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

#include "platform/host/sdl/present_choice.h"

namespace sdlhost {

class RendererProbe {
 public:
  // Forks the child, which starts SDL's video with `startVideo` as the window would. Must be
  // made while the process has a single thread, before SDL starts.
  explicit RendererProbe(const std::function<bool()>& startVideo);
  ~RendererProbe() { Stop(); }
  RendererProbe(const RendererProbe&) = delete;
  RendererProbe& operator=(const RendererProbe&) = delete;

  // Once SDL runs: an event of this type is pushed when the answer comes in.
  void WakeWith(Uint32 eventType);
  // The answer, the first time it is asked for after it came (no renderer when the child
  // found none, gave up or took too long).
  std::optional<RendererFacts> TakeAnswer();
  // Ends the child if it is still at work; no event is pushed after this.
  void Stop();

 private:
  // Reads the child's answer from `pipe` until it ends or the child takes too long.
  void Listen(std::intptr_t pipe);
  void Answer(const std::string& text);

  std::intptr_t child_ = -1;  // the child's process id (POSIX) or handle (Windows)
  std::intptr_t job_ = -1;    // Windows: the job that ends the child with this process
  std::mutex mutex_;
  bool answered_ = false;
  bool taken_ = false;
  bool reaped_ = false;
  RendererFacts facts_;
  std::atomic<Uint32> wakeEvent_{0};
  std::thread listener_;
};

// What the best renderer SDL makes for a window, in this process: for the probe's child.
RendererFacts RendererFactsHere();

// Where the child is the program started again (Windows): in that child, finds the facts,
// writes them for the parent and returns true, and the program then ends at once. False in
// any other process.
bool RunAsRendererProbe(const std::function<bool()>& startVideo);

// The facts as the child writes them, and read back.
std::string EncodeFacts(const RendererFacts& facts);
RendererFacts DecodeFacts(const std::string& text);

}  // namespace sdlhost
