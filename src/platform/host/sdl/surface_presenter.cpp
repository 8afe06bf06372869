#include "platform/host/sdl/surface_presenter.h"

#include <algorithm>

#include "platform/host/sdl/geometry.h"

namespace sdlhost {

namespace {

bool IsXrgb(const SDL_Surface& surface) {
  return surface.format->format == SDL_PIXELFORMAT_ARGB8888 ||
         surface.format->format == SDL_PIXELFORMAT_RGB888;
}

std::span<std::uint32_t> Pixels(SDL_Surface& surface) {
  return {static_cast<std::uint32_t*>(surface.pixels),
          static_cast<std::size_t>(surface.pitch / 4 * surface.h)};
}

}  // namespace

std::unique_ptr<SurfacePresenter> SurfacePresenter::Make(SDL_Window* window) {
  if (SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION) == nullptr) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  auto presenter = std::make_unique<SurfacePresenter>(window);
  if (presenter->Surface() == nullptr) return nullptr;
  return presenter;
}

SDL_Surface* SurfacePresenter::Surface() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return nullptr;
  if (surface != surface_ || surface->w != surfaceWidth_ || surface->h != surfaceHeight_) {
    surface_ = surface;
    surfaceWidth_ = surface->w;
    surfaceHeight_ = surface->h;
    SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, 0, 0, 0));
    wholeWindowDue_ = true;
  }
  return surface;
}

void SurfacePresenter::Show(const Picture& picture) {
  SDL_Surface* surface = Surface();
  if (surface == nullptr) return;
  Draw(surface, picture);
  Send(Letterbox(surface->w, surface->h));
}

void SurfacePresenter::Redraw(const Picture& picture) {
  SDL_Surface* const before = surface_;
  SDL_Surface* surface = Surface();
  if (surface == nullptr) return;
  // The same surface still holds the picture; only the display needs it again.
  if (surface != before || wholeWindowDue_) Draw(surface, picture);
  wholeWindowDue_ = true;
  Send(Letterbox(surface->w, surface->h));
}

void SurfacePresenter::Draw(SDL_Surface* surface, const Picture& picture) {
  const Rect box = Letterbox(surface->w, surface->h);
  if (box.width == 0) return;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  if (picture.width == 0) {
    const SDL_Rect black{box.x, box.y, box.width, box.height};
    SDL_FillRect(surface, &black, SDL_MapRGB(surface->format, 0, 0, 0));
  } else {
    if (!MapsFit(maps_, picture, box)) maps_ = MakeScaleMaps(picture.width, picture.height, box);
    if (IsXrgb(*surface)) {
      ScaleIntoBox(picture, maps_, Pixels(*surface), surface->pitch / 4);
    } else {
      // Scaled at the top left of a box-sized buffer, then converted into place.
      staging_.resize(static_cast<std::size_t>(box.width * box.height));
      ScaleMaps atOrigin = maps_;
      atOrigin.box.x = 0;
      atOrigin.box.y = 0;
      ScaleIntoBox(picture, atOrigin, staging_, box.width);
      auto* target = static_cast<std::uint8_t*>(surface->pixels) + box.y * surface->pitch +
                     box.x * surface->format->BytesPerPixel;
      SDL_ConvertPixels(box.width, box.height, SDL_PIXELFORMAT_ARGB8888, staging_.data(),
                        box.width * 4, surface->format->format, target, surface->pitch);
    }
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
}

void SurfacePresenter::Send(const Rect& box) {
  if (wholeWindowDue_) {
    SDL_UpdateWindowSurface(window_);
    wholeWindowDue_ = false;
    return;
  }
  const SDL_Rect rect{box.x, box.y, box.width, box.height};
  SDL_UpdateWindowSurfaceRects(window_, &rect, 1);
}

}  // namespace sdlhost
