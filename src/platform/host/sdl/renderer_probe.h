// Finding out whether the machine's renderer is a GPU's: a GL driver's start-up costs tens of
// milliseconds and, for a software rasteriser, tens of megabytes that would stay in the
// process for its whole life. So a child process, forked before SDL starts (on Windows, the
// program started again), makes the renderer and reports what it is, once the window has
// opened and shown its first picture through the window surface, and meanwhile waits. Used by
// the window host.
#pragma once

#include <SDL.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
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

  // The child begins its work: after the window's first picture.
  void Begin();
  // Once SDL runs: `wake` is called on the probe's own thread when the answer comes in.
  void WakeWith(std::function<void()> wake);
  // The answer, the first time it is asked for after it came (no renderer when the child
  // found none, gave up or took too long).
  std::optional<RendererFacts> TakeAnswer();
  // Ends the child if it is still at work; no event is pushed after this.
  void Stop();

 private:
  // Reads the child's answer until it ends or takes too long, then answers.
  void Listen(std::intptr_t answer);
  void Answer(const std::string& text);

  std::intptr_t child_ = -1;  // the child's process id (POSIX) or handle (Windows)
  std::intptr_t job_ = -1;    // Windows: the job that ends the child with this process
  std::mutex mutex_;
  bool answered_ = false;
  bool taken_ = false;
  bool reaped_ = false;
  RendererFacts facts_;
  std::function<void()> wake_;  // under mutex_
  // The child's word to begin (POSIX: a pipe; Windows: its suspended thread), until given.
  std::intptr_t begin_ = -1;
  std::intptr_t answer_ = -1;  // the child's answer (a pipe), until the listener has it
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
