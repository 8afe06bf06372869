#include "graphics/town_view.h"

#include "game/town_data.h"
#include "game/walk_state.h"
#include "graphics/panels.h"
#include "graphics/weather.h"
#include "platform/services/bytes.h"
#include "video/display.h"

namespace tour {

namespace {

// The hero's cell is tile slot (5, 5); the sprite stands five pixels above its cell.
constexpr int kHeroSlot = 5;
constexpr std::int16_t kHeroX = 100;
constexpr std::int16_t kHeroY = 95;
constexpr std::uint8_t kHeroTransparent = 0;

// Which tile slots a frame draws, and how far they are displaced.
struct SlotLayout {
  int firstI, lastI, firstJ, lastJ;
  int shiftX, shiftY;
};

// While a step scrolls, one more column or row comes in on the side the picture moves from.
SlotLayout LayoutFor(std::uint8_t facing, int s) {
  if (s > 0) {
    switch (facing) {
      case kFacingDown:
        return {1, 9, 0, 8, 0, s};
      case kFacingRight:
        return {0, 9, 1, 8, s, 0};
      case kFacingUp:
        return {1, 9, 1, 9, 0, -s};
      case kFacingLeft:
        return {1, 10, 1, 8, -s, 0};
      default:
        break;  // no step direction: drawn as standing
    }
  }
  return {1, 9, 1, 8, 0, 0};
}

constexpr int kPictureSpan = (kPictureSide - 1) * kScreenWidth + kPictureSide;

// The offset of the top left pixel in 16-bit arithmetic, as PutPixel forms it.
std::uint16_t PictureOrigin(std::int16_t x, std::int16_t y) {
  return static_cast<std::uint16_t>(static_cast<std::uint16_t>(y) * kScreenWidth +
                                    static_cast<std::uint16_t>(x));
}

bool WhollyInside(std::uint16_t origin) {
  return origin + kPictureSpan <= static_cast<int>(kBackBufferBytes);
}

// A picture reaching past BackBuffer is drawn pixel by pixel, wrapping as the 16-bit index
// does, and whatever would land outside the block is dropped.
template <typename PlotPixel>
void DrawClipped(std::uint16_t origin, const std::uint8_t* picture, PlotPixel plot) {
  for (int row = 0; row < kPictureSide; ++row) {
    for (int column = 0; column < kPictureSide; ++column) {
      const auto index = static_cast<std::uint16_t>(origin + row * kScreenWidth + column);
      if (index < kBackBufferBytes) plot(BackBuffer[index], picture[row * kPictureSide + column]);
    }
  }
}

}  // namespace

void DrawTile(std::int16_t x, std::int16_t y, const std::uint8_t* tile) {
  const std::uint16_t origin = PictureOrigin(x, y);
  if (!WhollyInside(origin)) {
    DrawClipped(origin, tile, [](std::uint8_t& to, std::uint8_t from) { to = from; });
    return;
  }
  std::uint8_t* to = BackBuffer + origin;
  for (int row = 0; row < kPictureSide; ++row, to += kScreenWidth, tile += kPictureSide) {
    CopyShortRow<kPictureSide>(tile, to);
  }
}

void DrawSprite(std::int16_t x, std::int16_t y, std::uint8_t transparent,
                const std::uint8_t* sprite) {
  const auto plot = [transparent](std::uint8_t& to, std::uint8_t from) {
    if (from != transparent) to = from;
  };
  const std::uint16_t origin = PictureOrigin(x, y);
  if (!WhollyInside(origin)) {
    DrawClipped(origin, sprite, plot);
    return;
  }
  std::uint8_t* to = BackBuffer + origin;
  for (int row = 0; row < kPictureSide; ++row, to += kScreenWidth, sprite += kPictureSide) {
    for (int column = 0; column < kPictureSide; ++column) plot(to[column], sprite[column]);
  }
}

void DrawTownView() {
  const SlotLayout layout = LayoutFor(Facing, StepOffset);
  for (int i = layout.firstI; i <= layout.lastI; ++i) {
    for (int j = layout.firstJ; j <= layout.lastJ; ++j) {
      const std::uint8_t tile = CellTile(HeroX - kHeroSlot + i, HeroY - kHeroSlot + j);
      DrawTile(static_cast<std::int16_t>(kPictureSide * i + layout.shiftX),
               static_cast<std::int16_t>(kPictureSide * j + layout.shiftY), TileSet[tile]);
    }
  }
  if (HeroFrame < HeroFrames.size()) {
    DrawSprite(kHeroX, kHeroY, kHeroTransparent, HeroFrames[HeroFrame]);
  }
  if (RainOn != 0) UpdateRain();
  DrawOverlayFrame();
}

}  // namespace tour
