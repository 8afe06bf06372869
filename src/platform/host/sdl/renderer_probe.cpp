/*
 * Asks SDL which renderer it makes and carries the answer between processes as text. The probing
 * process gathers and encodes the facts; in the parent, the listener thread passes the text to
 * Answer, which decodes it, stores it under the mutex and calls the wake function, after which
 * TakeAnswer hands it out once.
 */
#include "platform/host/sdl/renderer_probe.h"

#include <SDL.h>

#include <sstream>
#include <string>
#include <utility>

#include "platform/host/sdl/sdl_objects.h"

namespace sdlhost {

namespace {

constexpr unsigned kGlRenderer = 0x1F01;  // GL_RENDERER

std::string GlRendererString() {
  using GetString = const unsigned char* (*)(unsigned);
  // A renderer that is not GL leaves no current context, and the string stays empty.
  if (SDL_GL_GetCurrentContext() == nullptr) return {};
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  const unsigned char* text = getString != nullptr ? getString(kGlRenderer) : nullptr;
  return text != nullptr ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

// Lines: the driver's name, 1 or 0 for accelerated, the GL renderer; nothing if none made.
std::string EncodeFacts(const RendererFacts& facts) {
  if (!facts.made) return {};
  return facts.name + "\n" + (facts.accelerated ? "1" : "0") + "\n" + facts.glRenderer + "\n";
}

RendererFacts DecodeFacts(const std::string& text) {
  RendererFacts facts;
  std::istringstream in(text);
  std::string accelerated;
  // Empty or cut-off text, as from a killed child, leaves `made` unset.
  if (std::getline(in, facts.name) && std::getline(in, accelerated)) {
    facts.made = !facts.name.empty();
    facts.accelerated = accelerated == "1";
    std::getline(in, facts.glRenderer);
  }
  return facts;
}

RendererFacts RendererFactsHere() {
  RendererFacts facts;
  WindowPtr window(SDL_CreateWindow("probe", 0, 0, 1, 1, SDL_WINDOW_HIDDEN));
  if (window == nullptr) return facts;
  // Declared after the window, so it is destroyed before it.
  RendererPtr renderer(
      SDL_CreateRenderer(window.get(), -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC));
  SDL_RendererInfo info{};
  if (renderer == nullptr || SDL_GetRendererInfo(renderer.get(), &info) != 0) return facts;
  facts.made = true;
  facts.name = info.name != nullptr ? info.name : "";
  facts.accelerated = (info.flags & SDL_RENDERER_ACCELERATED) != 0;
  facts.glRenderer = GlRendererString();
  return facts;
}

void RendererProbe::Answer(const std::string& text) {
  {
    const std::lock_guard lock(mutex_);
    // Tells Stop not to kill by a process id that has already been waited for.
    reaped_ = true;
    facts_ = DecodeFacts(text);
    answered_ = true;
  }
  // The wake runs with the mutex held, so Stop cannot clear it halfway; it must not call
  // TakeAnswer itself, which would lock the mutex again.
  const std::lock_guard lock(mutex_);
  if (wake_) wake_();
}

void RendererProbe::WakeWith(std::function<void()> wake) {
  const std::lock_guard lock(mutex_);
  wake_ = std::move(wake);
}

std::optional<RendererFacts> RendererProbe::TakeAnswer() {
  const std::lock_guard lock(mutex_);
  if (!answered_ || taken_) return std::nullopt;
  taken_ = true;
  return facts_;
}

}  // namespace sdlhost
