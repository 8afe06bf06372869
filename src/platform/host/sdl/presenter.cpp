#include "platform/host/sdl/presenter.h"

#include <algorithm>

#include "platform/host/sdl/geometry.h"

namespace sdlhost {

namespace {

int TextureWidth(SDL_Texture* texture) {
  int width = 0;
  if (texture != nullptr) SDL_QueryTexture(texture, nullptr, nullptr, &width, nullptr);
  return width;
}

}  // namespace

Presenter::Presenter(SDL_Renderer* renderer) : renderer_(renderer) {
  SDL_RendererInfo info{};
  if (SDL_GetRendererInfo(renderer_, &info) == 0) {
    largestTexture_ = std::min(info.max_texture_width, info.max_texture_height);
  }
  targetsSupported_ = SDL_RenderTargetSupported(renderer_) == SDL_TRUE;
}

void Presenter::Show(const frames::Picture& picture) {
  *picture_ = picture;
  Upload();
  Draw();
}

void Presenter::Redraw() {
  if (!uploaded_) Upload();
  Draw();
}

void Presenter::TexturesLost() {
  source_.reset();
  enlarged_.reset();
  uploaded_ = false;
  Redraw();
}

void Presenter::Upload() {
  const frames::Picture& p = *picture_;
  if (p.width == 0) return;
  int width = 0;
  int height = 0;
  if (source_ != nullptr) SDL_QueryTexture(source_.get(), nullptr, nullptr, &width, &height);
  if (width != p.width || height != p.height) {
    source_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                    SDL_TEXTUREACCESS_STREAMING, p.width, p.height));
    if (source_ == nullptr) return;
    SDL_SetTextureScaleMode(source_.get(), SDL_ScaleModeNearest);
    enlarged_.reset();
  }
  SDL_UpdateTexture(source_.get(), nullptr, p.pixels.data(),
                    p.width * static_cast<int>(sizeof(std::uint32_t)));
  uploaded_ = true;
  enlargedStale_ = true;
}

void Presenter::Draw() {
  int outputWidth = 0;
  int outputHeight = 0;
  SDL_GetRendererOutputSize(renderer_, &outputWidth, &outputHeight);
  const Rect box = Letterbox(outputWidth, outputHeight);
  const SDL_Rect target{box.x, box.y, box.width, box.height};

  SDL_Texture* shown = source_.get();
  if (shown != nullptr && targetsSupported_) {
    const frames::Picture& p = *picture_;
    const int factor = PrescaleFactor(p.width, p.height, box, largestTexture_);
    if (enlarged_ == nullptr || factor != enlargedFactor_ ||
        TextureWidth(enlarged_.get()) != p.width * factor) {
      enlarged_.reset(SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                        SDL_TEXTUREACCESS_TARGET, p.width * factor,
                                        p.height * factor));
      if (enlarged_ != nullptr) SDL_SetTextureScaleMode(enlarged_.get(), SDL_ScaleModeLinear);
      enlargedFactor_ = factor;
      enlargedStale_ = true;
    }
    if (enlarged_ != nullptr) {
      if (enlargedStale_ && SDL_SetRenderTarget(renderer_, enlarged_.get()) == 0) {
        SDL_RenderCopy(renderer_, source_.get(), nullptr, nullptr);
        SDL_SetRenderTarget(renderer_, nullptr);
        enlargedStale_ = false;
      }
      shown = enlarged_.get();
    }
  }
  SDL_SetRenderDrawColor(renderer_, 0, 0, 0, SDL_ALPHA_OPAQUE);
  SDL_RenderClear(renderer_);
  if (shown != nullptr) SDL_RenderCopy(renderer_, shown, nullptr, &target);
  SDL_RenderPresent(renderer_);
}

}  // namespace sdlhost
