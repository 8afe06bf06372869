// Puts pictures in the window: 320x200 (or the 640x400 text screen) enlarged pixel for pixel to
// a whole multiple, then smoothly to the largest 4:3 rectangle of the window, black around it.
// A new picture is uploaded once; a redraw for the window's sake reuses it.
#pragma once

#include <SDL.h>

#include <memory>

#include "platform/host/frames/frame.h"
#include "platform/host/sdl/sdl_objects.h"

namespace sdlhost {

class Presenter {
 public:
  explicit Presenter(SDL_Renderer* renderer);

  void Show(const frames::Picture& picture);
  // The window was exposed, resized or moved between displays.
  void Redraw();
  // The renderer lost its textures (a device reset): they are made again from the picture.
  void TexturesLost();

  const frames::Picture& Current() const { return *picture_; }
  bool HasPicture() const { return picture_->width != 0; }

 private:
  void Upload();
  void Draw();

  SDL_Renderer* renderer_;
  int largestTexture_ = 0;
  bool targetsSupported_ = false;
  std::unique_ptr<frames::Picture> picture_ = std::make_unique<frames::Picture>();
  TexturePtr source_;
  TexturePtr enlarged_;
  int enlargedFactor_ = 0;
  bool enlargedStale_ = true;
  bool uploaded_ = false;
};

}  // namespace sdlhost
