// Both ways of presenting on the same pictures: the window surface (the dummy video driver's
// surface, scaled on the CPU) and the renderer (SDL's own software renderer drawing into a
// surface, the GPU path's code). Wherever a picture's pixel is shown whole, both show the
// same colour in the same place; where the renderer's smooth step falls between two of the
// picture's pixels it blends them, and the surface shows one of the two.
#include <SDL.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <utility>
#include <vector>

#include "platform/host/sdl/display_mode.h"
#include "platform/host/sdl/geometry.h"
#include "platform/host/sdl/presenter.h"
#include "platform/host/sdl/surface_presenter.h"
#include "support/headless_test.h"

namespace sdlhost {
namespace {

constexpr std::uint32_t kRgb = 0xFFFFFF;

// 80 x 40 blocks (4 x 5 pixels at 320 x 200), each its own colour, so that a blend shows
// between blocks only.
std::unique_ptr<frames::Picture> Blocks(int width, int height) {
  auto picture = std::make_unique<frames::Picture>();
  picture->width = width;
  picture->height = height;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const auto block = static_cast<std::uint32_t>((y / (height / 40)) * 1000 + x / (width / 80));
      picture->pixels[static_cast<std::size_t>(y * width + x)] =
          0xFF000000u | ((block * 2654435761u) & kRgb);
    }
  }
  return picture;
}

int NearestBy16_16(int i, int from, int to) {
  const std::uint64_t step =
      (static_cast<std::uint64_t>(from) << 16) / static_cast<std::uint64_t>(to);
  return static_cast<int>((static_cast<std::uint64_t>(i) * step + step / 2) >> 16);
}

struct Shown {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;  // 0xRRGGBB
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * width + x)]; }
};

Shown Read(SDL_Surface* surface) {
  Shown shown{surface->w, surface->h, {}};
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
  for (int y = 0; y < argb->h; ++y) {
    const auto* row = reinterpret_cast<const std::uint32_t*>(
        static_cast<std::uint8_t*>(argb->pixels) + y * argb->pitch);
    for (int x = 0; x < argb->w; ++x) shown.pixels.push_back(row[x] & kRgb);
  }
  SDL_FreeSurface(argb);
  return shown;
}

class Presenting : public ::testing::Test {
 protected:
  Presenting() {
    tour::testing::SetEnvironment("SDL_VIDEODRIVER", "dummy");
    ready_ = SDL_Init(SDL_INIT_VIDEO) == 0;
  }
  ~Presenting() override { SDL_Quit(); }

  Shown ThroughTheSurface(const frames::Picture& picture, int width, int height,
                          DisplayMode mode = DisplayMode::Sharp) {
    SDL_Window* window = SDL_CreateWindow("tourtest", 0, 0, width, height, 0);
    auto presenter = SurfacePresenter::Make(window, mode);
    presenter->Show(picture);
    Shown shown = Read(SDL_GetWindowSurface(window));
    presenter.reset();
    SDL_DestroyWindow(window);
    return shown;
  }

  static Shown ThroughTheRenderer(const frames::Picture& picture, int width, int height,
                                  DisplayMode mode = DisplayMode::Sharp) {
    SDL_Surface* target =
        SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    SDL_FillRect(target, nullptr, 0xFFFFFFFF);  // white: the presenter must paint the bars
    {
      RendererPresenter presenter{RendererPtr(SDL_CreateSoftwareRenderer(target)), mode};
      presenter.Show(picture);
    }
    Shown shown = Read(target);
    SDL_FreeSurface(target);
    return shown;
  }

  bool ready_ = false;
};

// Each channel of `colour` within what the 3 x 3 pixels around (x, y) of `around` hold.
bool Between(std::uint32_t colour, const Shown& around, int x, int y) {
  for (int shift : {0, 8, 16}) {
    int least = 255;
    int most = 0;
    for (int dy = -1; dy <= 1; ++dy) {
      for (int dx = -1; dx <= 1; ++dx) {
        const int nx = std::clamp(x + dx, 0, around.width - 1);
        const int ny = std::clamp(y + dy, 0, around.height - 1);
        const int channel = static_cast<int>((around.At(nx, ny) >> shift) & 0xFF);
        least = std::min(least, channel);
        most = std::max(most, channel);
      }
    }
    const int channel = static_cast<int>((colour >> shift) & 0xFF);
    if (channel < least || channel > most) return false;
  }
  return true;
}

TEST_F(Presenting, BothWaysShowTheSamePicture) {
  ASSERT_TRUE(ready_) << SDL_GetError();
  struct Case {
    int pictureWidth, pictureHeight, windowWidth, windowHeight;
  };
  const Case cases[] = {
      {320, 200, 320, 240},    // 1x, the smallest window
      {320, 200, 640, 480},    //
      {320, 200, 960, 720},    // 3x, then smoothly 3.6 rows a row
      {320, 200, 1000, 700},   // bars left and right; centres on edges
      {320, 200, 1366, 768},   //
      {320, 200, 1280, 1024},  // bars above and below
      {640, 400, 800, 600},    // the text screen
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << c.pictureWidth << " in " << c.windowWidth << "x" << c.windowHeight);
    const auto picture = Blocks(c.pictureWidth, c.pictureHeight);
    const Shown surface = ThroughTheSurface(*picture, c.windowWidth, c.windowHeight);
    const Shown renderer = ThroughTheRenderer(*picture, c.windowWidth, c.windowHeight);
    ASSERT_EQ(surface.width, c.windowWidth);
    ASSERT_EQ(surface.height, c.windowHeight);
    const Rect box = Letterbox(c.windowWidth, c.windowHeight);
    int same = 0;
    for (int y = 0; y < c.windowHeight; ++y) {
      for (int x = 0; x < c.windowWidth; ++x) {
        const bool inside =
            x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
        if (!inside) {
          ASSERT_EQ(surface.At(x, y), 0u) << x << "," << y;
          ASSERT_EQ(renderer.At(x, y), 0u) << x << "," << y;
          continue;
        }
        // The surface path against the picture: the pixel under its centre, a centre on an
        // edge stepped as the renderers step, 16.16 fixed point.
        const int px = NearestBy16_16(x - box.x, c.pictureWidth, box.width);
        const int py = NearestBy16_16(y - box.y, c.pictureHeight, box.height);
        ASSERT_EQ(surface.At(x, y),
                  picture->pixels[static_cast<std::size_t>(py * c.pictureWidth + px)] & kRgb)
            << x << "," << y;
        if (renderer.At(x, y) == surface.At(x, y)) {
          ++same;
        } else {
          ASSERT_TRUE(Between(renderer.At(x, y), surface, x, y))
              << x << "," << y << ": " << std::hex << renderer.At(x, y) << " beside "
              << surface.At(x, y);
        }
      }
    }
    // Blends only along the blocks' edges.
    EXPECT_GT(same, box.width * box.height * 6 / 10);
  }
}

TEST_F(Presenting, APictureAfterAnotherShowsAsIfShownAlone) {
  ASSERT_TRUE(ready_) << SDL_GetError();
  const auto first = Blocks(320, 200);
  auto second = Blocks(320, 200);
  // A few rows drawn over, and one colour changed wherever it is, as a palette cycle does.
  for (int x = 0; x < 320; ++x)
    second->pixels[static_cast<std::size_t>(120 * 320 + x)] = 0xFF0000FF;
  const std::uint32_t cycled = second->pixels[0];
  std::replace(second->pixels.begin(), second->pixels.end(), cycled, 0xFF00FF00u);

  SDL_Window* window = SDL_CreateWindow("tourtest", 0, 0, 960, 720, 0);
  auto presenter = SurfacePresenter::Make(window);
  presenter->Show(*first);
  presenter->Show(*second);
  const Shown afterFirst = Read(SDL_GetWindowSurface(window));
  presenter->Show(*second);  // unchanged: nothing to do, and nothing changes
  const Shown again = Read(SDL_GetWindowSurface(window));
  presenter.reset();
  SDL_DestroyWindow(window);

  const Shown alone = ThroughTheSurface(*second, 960, 720);
  EXPECT_EQ(afterFirst.pixels, alone.pixels);
  EXPECT_EQ(again.pixels, alone.pixels);
}

// The modes without a smooth step: both ways draw the same pixels, each of the picture's
// pixels a x b times in the box (stretch: the nearest one), black around it; and a second
// picture in another box leaves nothing of the first.
TEST_F(Presenting, EachModeDrawsTheSamePixelsBothWays) {
  ASSERT_TRUE(ready_) << SDL_GetError();
  const auto picture = Blocks(320, 200);
  const auto text = Blocks(640, 400);
  for (const DisplayMode mode : {DisplayMode::Integer, DisplayMode::Square, DisplayMode::Stretch}) {
    for (const auto& [width, height] : {std::pair{1280, 800}, {1920, 1080}, {1000, 700}}) {
      SCOPED_TRACE(::testing::Message()
                   << DisplayModeName(mode) << " in " << width << "x" << height);
      const Shown surface = ThroughTheSurface(*picture, width, height, mode);
      const Shown renderer = ThroughTheRenderer(*picture, width, height, mode);
      ASSERT_EQ(surface.pixels.size(), renderer.pixels.size());
      const Placement placed = PlacePicture(mode, 320, 200, width, height);
      const Rect& box = placed.box;
      int differing = 0;
      for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
          const bool inside =
              x >= box.x && x < box.x + box.width && y >= box.y && y < box.y + box.height;
          std::uint32_t expected = 0;
          if (inside && placed.across > 0) {
            const int px = (x - box.x) / placed.across;
            const int py = (y - box.y) / placed.down;
            expected = picture->pixels[static_cast<std::size_t>(py * 320 + px)] & kRgb;
          } else if (inside) {
            expected = renderer.At(x, y);
          }
          differing += surface.At(x, y) != expected || renderer.At(x, y) != expected ? 1 : 0;
        }
      }
      EXPECT_EQ(differing, 0);
    }
  }
  // The text screen, then the game's picture, in one window: boxes of their own.
  SDL_Window* window = SDL_CreateWindow("tourtest", 0, 0, 1920, 1080, 0);
  auto presenter = SurfacePresenter::Make(window, DisplayMode::Integer);
  presenter->Show(*text);
  presenter->Show(*picture);
  const Shown after = Read(SDL_GetWindowSurface(window));
  presenter.reset();
  SDL_DestroyWindow(window);
  EXPECT_EQ(after.pixels, ThroughTheSurface(*picture, 1920, 1080, DisplayMode::Integer).pixels);
}

}  // namespace
}  // namespace sdlhost
