// Owners for the SDL objects the window uses: each is released when its owner goes.
#pragma once

#include <SDL.h>

#include <memory>

namespace sdlhost {

struct SdlDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
  void operator()(SDL_GameController* controller) const { SDL_GameControllerClose(controller); }
};

using WindowPtr = std::unique_ptr<SDL_Window, SdlDeleter>;
using RendererPtr = std::unique_ptr<SDL_Renderer, SdlDeleter>;
using TexturePtr = std::unique_ptr<SDL_Texture, SdlDeleter>;
using ControllerPtr = std::unique_ptr<SDL_GameController, SdlDeleter>;

// SDL itself: initialised for the window's life, shut down after everything else of it.
class SdlLibrary {
 public:
  explicit SdlLibrary(Uint32 subsystems) : ready_(SDL_Init(subsystems) == 0) {}
  ~SdlLibrary() { SDL_Quit(); }
  SdlLibrary(const SdlLibrary&) = delete;
  SdlLibrary& operator=(const SdlLibrary&) = delete;
  bool Ready() const { return ready_; }

 private:
  bool ready_;
};

}  // namespace sdlhost
