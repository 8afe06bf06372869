#include "platform/host/sdl/display_mode.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>

namespace sdlhost {

namespace {

struct Named {
  DisplayMode mode;
  std::string_view name;
};

constexpr std::array kModes{
    Named{DisplayMode::Sharp, "sharp"}, Named{DisplayMode::Integer, "integer"},
    Named{DisplayMode::Square, "square"}, Named{DisplayMode::Stretch, "stretch"}};

// b/a = 6/5, how much taller than wide a pixel of 320x200 is at 4:3.
constexpr int kTallNumerator = 6;
constexpr int kTallDenominator = 5;

// How far down/across is from 6/5, scaled by 5 * across * other (for comparing two).
bool NearerTall(int down, int across, int otherDown, int otherAcross) {
  const int miss = std::abs(kTallDenominator * down - kTallNumerator * across);
  const int otherMiss = std::abs(kTallDenominator * otherDown - kTallNumerator * otherAcross);
  return miss * otherAcross < otherMiss * across;
}

// The across factor up to `most` that brings down/across nearest 6/5; the larger on a tie.
int BestAcross(int down, int most) {
  int best = 1;
  for (int across = 2; across <= most; ++across) {
    if (!NearerTall(down, best, down, across)) best = across;
  }
  return best;
}

// The down factor up to `most` that brings down/across nearest 6/5; the larger on a tie.
int BestDown(int across, int most) {
  int best = 1;
  for (int down = 2; down <= most; ++down) {
    if (!NearerTall(best, across, down, across)) best = down;
  }
  return best;
}

Rect Centred(int boxWidth, int boxHeight, int width, int height) {
  return {(width - boxWidth) / 2, (height - boxHeight) / 2, boxWidth, boxHeight};
}

}  // namespace

std::string_view DisplayModeName(DisplayMode mode) {
  for (const Named& named : kModes) {
    if (named.mode == mode) return named.name;
  }
  return {};
}

std::optional<DisplayMode> DisplayModeNamed(std::string_view name) {
  for (const Named& named : kModes) {
    if (named.name == name) return named.mode;
  }
  return std::nullopt;
}

std::string DisplayModeChoices() {
  std::string choices;
  for (std::size_t i = 0; i < kModes.size(); ++i) {
    if (i > 0) choices += i + 1 == kModes.size() ? " or " : ", ";
    choices += kModes[i].name;
  }
  return choices;
}

Placement PlacePicture(DisplayMode mode, int pictureWidth, int pictureHeight, int width, int height,
                       int largestSide) {
  if (width <= 0 || height <= 0 || pictureWidth <= 0 || pictureHeight <= 0) return {{}, 1, 1};
  if (mode == DisplayMode::Stretch) return {{0, 0, width, height}, 0, 0};
  if (mode == DisplayMode::Sharp) {
    const Rect box = Letterbox(width, height);
    const int factor = PrescaleFactor(pictureWidth, pictureHeight, box, largestSide);
    return {box, factor, factor, true};
  }
  // A window too small for the picture at 1 x 1 (the text screen in the least window) shows
  // it whole all the same, in the largest 4:3 rectangle, nearest pixel.
  if (width < pictureWidth || height < pictureHeight) return {Letterbox(width, height), 0, 0};
  const int mostAcross = width / pictureWidth;
  const int mostDown = height / pictureHeight;
  int across = std::min(mostAcross, mostDown);
  int down = across;
  if (mode == DisplayMode::Integer) {
    across = BestAcross(mostDown, mostAcross);
    down = BestDown(across, mostDown);
  }
  return {Centred(pictureWidth * across, pictureHeight * down, width, height), across, down};
}

std::string DescribePlacement(DisplayMode mode, int width, int height) {
  const Placement placed = PlacePicture(mode, kGamePictureWidth, kGamePictureHeight, width, height);
  std::array<char, 96> text{};
  if (mode == DisplayMode::Stretch) {
    std::snprintf(text.data(), text.size(), "%.2f x %.2f", 1.0 * width / kGamePictureWidth,
                  1.0 * height / kGamePictureHeight);
  } else if (mode == DisplayMode::Sharp) {
    std::snprintf(text.data(), text.size(), "%d x %d, then smoothly", placed.across, placed.down);
  } else {
    std::snprintf(text.data(), text.size(), "%d x %d", placed.across, placed.down);
  }
  return std::string(DisplayModeName(mode)) + " " + text.data() + " (" +
         std::to_string(placed.box.width) + "x" + std::to_string(placed.box.height) + " of " +
         std::to_string(width) + "x" + std::to_string(height) + ")";
}

}  // namespace sdlhost
