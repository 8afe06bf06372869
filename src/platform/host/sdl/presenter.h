// Puts pictures in the window: 320x200 (or the 640x400 text screen) at 4:3 in the largest
// rectangle of the window, black around it, crisp. Two ways of doing it, chosen by what the
// machine has (present_choice.h): a renderer on the GPU, or the CPU straight into the window
// surface (surface_presenter.h). The window owns the picture; a presenter only shows it.
#pragma once

#include <SDL.h>

#include "platform/host/frames/frame.h"
#include "platform/host/sdl/display_mode.h"
#include "platform/host/sdl/sdl_objects.h"

namespace sdlhost {

class Presenter {
 public:
  virtual ~Presenter() = default;
  // A new picture (an empty one, width 0, shows black).
  virtual void Show(const frames::Picture& picture) = 0;
  // The same picture again: the window was exposed, resized or moved between displays.
  virtual void Redraw(const frames::Picture& picture) = 0;
  // The renderer lost its textures (a device reset): they are made again from the picture.
  virtual void TexturesLost(const frames::Picture& picture) = 0;
  // Whether a present waits for the display's vertical blank.
  virtual bool WaitsForRefresh() const = 0;
};

// The GPU way: the picture is uploaded once to a texture and drawn where the display mode puts
// it, nearest pixel; in the sharp mode enlarged pixel for pixel to the largest whole multiple
// that fits the letterbox, then smoothly to the letterbox (where the multiple is 1 the smooth
// scale is the only pass).
class RendererPresenter final : public Presenter {
 public:
  explicit RendererPresenter(RendererPtr renderer, DisplayMode mode = DisplayMode::Sharp);

  void Show(const frames::Picture& picture) override;
  void Redraw(const frames::Picture& picture) override;
  void TexturesLost(const frames::Picture& picture) override;
  bool WaitsForRefresh() const override { return vsync_; }

 private:
  void Upload(const frames::Picture& picture);
  void Draw(const frames::Picture& picture);
  SDL_Texture* Enlarged(const frames::Picture& picture, int factor);

  RendererPtr renderer_;
  DisplayMode mode_;
  int largestTexture_ = 0;
  bool targetsSupported_ = false;
  bool vsync_ = false;
  TexturePtr source_;
  TexturePtr enlarged_;
  int enlargedFactor_ = 0;
  bool enlargedStale_ = true;
  bool uploaded_ = false;
};

}  // namespace sdlhost
