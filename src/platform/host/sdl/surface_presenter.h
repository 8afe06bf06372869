// The CPU way of presenting, for machines without a GPU renderer: each new picture is scaled
// (surface_scale.h) straight into the window's surface where the display mode puts it
// (display_mode.h; sharp: the letterbox, nearest pixel) and only that box is sent to the
// display, and of that only the rows that changed since the picture before. SDL's own hint
// SDL_FRAMEBUFFER_ACCELERATION is left to the player; unset, the surface goes to the display as it
// is, not through a renderer. Used by the window host.
#pragma once

#include <SDL.h>

#include <memory>
#include <vector>

#include "platform/host/sdl/presenter.h"
#include "platform/host/sdl/surface_scale.h"

namespace sdlhost {

class SurfacePresenter final : public Presenter {
 public:
  // nullptr when the window has no surface to draw in.
  static std::unique_ptr<SurfacePresenter> Make(SDL_Window* window,
                                                DisplayMode mode = DisplayMode::Sharp);

  explicit SurfacePresenter(SDL_Window* window, DisplayMode mode = DisplayMode::Sharp)
      : window_(window), mode_(mode) {}

  void Show(const frames::Picture& picture) override;
  void Redraw(const frames::Picture& picture) override;
  void TexturesLost(const frames::Picture& picture) override { Redraw(picture); }
  bool WaitsForRefresh() const override { return false; }

 private:
  // The window's surface, cleared to black when it is a new one; nullptr if there is none.
  SDL_Surface* Surface();
  void Draw(SDL_Surface* surface, const frames::Picture& picture);
  // Only the rows that changed; false when that is not possible and all must be drawn.
  bool DrawChanges(SDL_Surface* surface, const frames::Picture& picture);
  void Send(const Rect& box);
  // Where the display mode puts `picture` (an empty one: where the game's picture would go).
  Rect Box(const SDL_Surface& surface, const frames::Picture& picture) const;
  void Keep(const frames::Picture& picture);

  SDL_Window* window_;
  DisplayMode mode_;
  SDL_Surface* surface_ = nullptr;
  int surfaceWidth_ = 0;
  int surfaceHeight_ = 0;
  Rect drawnBox_;               // where the last picture was drawn
  bool wholeWindowDue_ = true;  // a new surface: its black bars are not on the display yet
  ScaleMaps maps_;
  std::unique_ptr<frames::Picture> shown_ =
      std::make_unique<frames::Picture>();  // what the surface holds
  bool shownValid_ = false;
  std::vector<std::uint8_t> changed_;
  std::vector<std::uint32_t> staging_;  // for a surface that is not 32-bit RGB
};

}  // namespace sdlhost
