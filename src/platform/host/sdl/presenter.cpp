/*
 * Pixels go to the screen in up to two passes: they are copied into a streaming texture, which may
 * be enlarged by a whole factor into a second texture, and one of the two is then scaled into the
 * placed box. New pixels mark the enlargement stale and drawing remakes it on demand, so a plain
 * redraw reuses both textures. Pixels are not compared, so a changed picture must come through
 * Show.
 */
#include "platform/host/sdl/presenter.h"

#include <algorithm>

namespace sdlhost {

namespace {

int TextureWidth(SDL_Texture* texture) {
  int width = 0;
  if (texture != nullptr) SDL_QueryTexture(texture, nullptr, nullptr, &width, nullptr);
  return width;
}

}  // namespace

RendererPresenter::RendererPresenter(RendererPtr renderer, DisplayMode mode)
    : renderer_(std::move(renderer)), mode_(mode) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_.get(), &info) == 0) {
    // One number has to bound both sides of a texture, hence the smaller limit; it stays 0 if the
    // query fails.
    largestTexture_ = std::min(info.max_texture_width, info.max_texture_height);
    vsync_ = (info.flags & SDL_RENDERER_PRESENTVSYNC) != 0;
  }
  targetsSupported_ = SDL_RenderTargetSupported(renderer_.get()) == SDL_TRUE;
}

void RendererPresenter::Show(const frames::Picture& picture) {
  Upload(picture);
  Draw(picture);
}

void RendererPresenter::Redraw(const frames::Picture& picture) {
  if (!uploaded_) Upload(picture);
  Draw(picture);
}

void RendererPresenter::TexturesLost(const frames::Picture& picture) {
  // With no source texture, Upload finds a size of 0x0 and creates a new one; clearing uploaded_
  // makes Redraw call it.
  source_.reset();
  enlarged_.reset();
  uploaded_ = false;
  Redraw(picture);
}

void RendererPresenter::Upload(const frames::Picture& picture) {
  if (picture.width == 0) return;
  int width = 0;
  int height = 0;
  if (source_ != nullptr) SDL_QueryTexture(source_.get(), nullptr, nullptr, &width, &height);
  if (width != picture.width || height != picture.height) {
    source_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                    SDL_TEXTUREACCESS_STREAMING, picture.width, picture.height));
    if (source_ == nullptr) return;
    enlarged_.reset();
  }
  // The pitch is in bytes: a row 320 pixels wide takes 1280.
  SDL_UpdateTexture(source_.get(), nullptr, picture.pixels.data(),
                    picture.width * static_cast<int>(sizeof(std::uint32_t)));
  uploaded_ = true;
  enlargedStale_ = true;
}

// The picture enlarged `factor` times pixel for pixel, made again only when the picture or
// the factor changed; nullptr where the renderer cannot draw into a texture.
SDL_Texture* RendererPresenter::Enlarged(const frames::Picture& picture, int factor) {
  if (!targetsSupported_) return nullptr;
  // Width alone is enough to compare, since Upload drops the enlargement whenever the source is
  // created anew for another size.
  if (enlarged_ == nullptr || factor != enlargedFactor_ ||
      TextureWidth(enlarged_.get()) != picture.width * factor) {
    enlarged_.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888,
                                      SDL_TEXTUREACCESS_TARGET, picture.width * factor,
                                      picture.height * factor));
    if (enlarged_ == nullptr) return nullptr;
    SDL_SetTextureScaleMode(enlarged_.get(), SDL_ScaleModeLinear);
    enlargedFactor_ = factor;
    enlargedStale_ = true;
  }
  if (enlargedStale_) {
    // On failure the stale flag stays set, so the next draw tries again.
    if (SDL_SetRenderTarget(renderer_.get(), enlarged_.get()) != 0) return nullptr;
    SDL_SetTextureScaleMode(source_.get(), SDL_ScaleModeNearest);
    SDL_RenderCopy(renderer_.get(), source_.get(), nullptr, nullptr);
    // Back to the window, or Draw's clear and final copy would land in the enlargement.
    SDL_SetRenderTarget(renderer_.get(), nullptr);
    enlargedStale_ = false;
  }
  return enlarged_.get();
}

void RendererPresenter::Draw(const frames::Picture& picture) {
  SDL_Renderer* renderer = renderer_.get();
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight);
  const Placement placed = PlacePicture(mode_, picture.width, picture.height, outputWidth,
                                        outputHeight, largestTexture_);
  const SDL_Rect target{placed.box.x, placed.box.y, placed.box.width, placed.box.height};

  // An empty picture leaves the previous source texture in place, so the width decides whether
  // anything is drawn.
  SDL_Texture* shown = picture.width != 0 ? source_.get() : nullptr;
  if (shown != nullptr && !placed.smooth) {
    SDL_SetTextureScaleMode(source_.get(), SDL_ScaleModeNearest);
  } else if (shown != nullptr) {
    // With a factor of 4, 320x200 becomes 1280x800 by nearest pixel, and the last copy stretches
    // that linearly to the box.
    const int factor = placed.across;
    SDL_Texture* enlarged = factor > 1 ? Enlarged(picture, factor) : nullptr;
    if (enlarged != nullptr) {
      shown = enlarged;
    } else {
      // Without a texture to draw into, nearest all the way keeps it crisp at least.
      SDL_SetTextureScaleMode(source_.get(),
                              factor > 1 ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    }
  }
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer);
  if (shown != nullptr) SDL_RenderCopy(renderer, shown, nullptr, &target);
  SDL_RenderPresent(renderer);
}

}  // namespace sdlhost
