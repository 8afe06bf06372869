#include "platform/host/sdl/surface_presenter.h"

#include <algorithm>
#include <array>

#include "platform/host/sdl/display_mode.h"

namespace sdlhost {

namespace {

bool IsXrgb(const SDL_Surface& surface) {
  return surface.format->format == SDL_PIXELFORMAT_ARGB8888 ||
         surface.format->format == SDL_PIXELFORMAT_RGB888;
}

// Black around `box`: the four bands of the surface that the picture does not cover.
void FillAround(SDL_Surface& surface, const Rect& box) {
  const Uint32 black = SDL_MapRGB(surface.format, 0, 0, 0);
  const std::array<SDL_Rect, 4> bands = {{
      {0, 0, surface.w, box.y},
      {0, box.y + box.height, surface.w, surface.h - box.y - box.height},
      {0, box.y, box.x, box.height},
      {box.x + box.width, box.y, surface.w - box.x - box.width, box.height},
  }};
  for (const SDL_Rect& band : bands) {
    if (band.w > 0 && band.h > 0) SDL_FillRect(&surface, &band, black);
  }
}

std::span<std::uint32_t> Pixels(SDL_Surface& surface) {
  return {static_cast<std::uint32_t*>(surface.pixels),
          static_cast<std::size_t>(surface.pitch / 4 * surface.h)};
}

}  // namespace

std::unique_ptr<SurfacePresenter> SurfacePresenter::Make(SDL_Window* window, DisplayMode mode) {
  if (SDL_GetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION) == nullptr) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  }
  auto presenter = std::make_unique<SurfacePresenter>(window, mode);
  if (presenter->Surface() == nullptr) return nullptr;
  return presenter;
}

SDL_Surface* SurfacePresenter::Surface() {
  SDL_Surface* surface = SDL_GetWindowSurface(window_);
  if (surface == nullptr) return nullptr;
  if (surface != surface_ || surface->w != surfaceWidth_ || surface->h != surfaceHeight_) {
    // Nothing is filled ahead: the first picture draws the whole surface, around it black.
    surface_ = surface;
    surfaceWidth_ = surface->w;
    surfaceHeight_ = surface->h;
    drawnBox_ = {};
    wholeWindowDue_ = true;
  }
  return surface;
}

void SurfacePresenter::Show(const frames::Picture& picture) {
  SDL_Surface* surface = Surface();
  if (surface == nullptr) return;
  if (DrawChanges(surface, picture)) return;
  Draw(surface, picture);
  Send(Box(*surface, picture));
}

bool SurfacePresenter::DrawChanges(SDL_Surface* surface, const frames::Picture& picture) {
  const Rect box = Box(*surface, picture);
  if (wholeWindowDue_ || !shownValid_ || picture.width == 0 || !IsXrgb(*surface) ||
      !MapsFit(maps_, picture, box)) {
    return false;
  }
  if (ChangedRows(*shown_, picture, changed_) == 0) return true;
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return true;
  const std::vector<Rect> bands =
      ScaleChangedRows(picture, maps_, changed_, Pixels(*surface), surface->pitch / 4);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  Keep(picture);
  // Each band is one request to the display; past a few, one covering them all is cheaper.
  constexpr std::size_t kMostBands = 16;
  std::vector<SDL_Rect> rects;
  if (bands.size() > kMostBands) {
    rects.push_back({box.x, bands.front().y, box.width,
                     bands.back().y + bands.back().height - bands.front().y});
  } else {
    for (const Rect& band : bands) rects.push_back({band.x, band.y, band.width, band.height});
  }
  if (!rects.empty()) {
    SDL_UpdateWindowSurfaceRects(window_, rects.data(), static_cast<int>(rects.size()));
  }
  return true;
}

void SurfacePresenter::Keep(const frames::Picture& picture) {
  shown_->width = picture.width;
  shown_->height = picture.height;
  const auto count = static_cast<std::ptrdiff_t>(picture.width * picture.height);
  std::copy(picture.pixels.begin(), picture.pixels.begin() + count, shown_->pixels.begin());
  shownValid_ = picture.width != 0;
}

void SurfacePresenter::Redraw(const frames::Picture& picture) {
  SDL_Surface* const before = surface_;
  SDL_Surface* surface = Surface();
  if (surface == nullptr) return;
  // Before the program's first picture there is nothing to show again.
  if (picture.width == 0 && drawnBox_ == Rect{}) return;
  // The same surface still holds the picture; only the display needs it again.
  if (surface != before || wholeWindowDue_) Draw(surface, picture);
  wholeWindowDue_ = true;
  Send(Box(*surface, picture));
}

void SurfacePresenter::Draw(SDL_Surface* surface, const frames::Picture& picture) {
  const Rect box = Box(*surface, picture);
  if (box.width == 0) return;
  // A box of another place or size (the text screen and the game's picture sit differently
  // in the whole-factor modes), or a new surface: all around the box goes black.
  if (box != drawnBox_) {
    FillAround(*surface, box);
    wholeWindowDue_ = true;
    drawnBox_ = box;
  }
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  if (picture.width == 0) {
    shownValid_ = false;
    const SDL_Rect black{box.x, box.y, box.width, box.height};
    SDL_FillRect(surface, &black, SDL_MapRGB(surface->format, 0, 0, 0));
  } else {
    if (!MapsFit(maps_, picture, box)) maps_ = MakeScaleMaps(picture.width, picture.height, box);
    Keep(picture);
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

Rect SurfacePresenter::Box(const SDL_Surface& surface, const frames::Picture& picture) const {
  const bool empty = picture.width == 0;
  return PlacePicture(mode_, empty ? kGamePictureWidth : picture.width,
                      empty ? kGamePictureHeight : picture.height, surface.w, surface.h)
      .box;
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
