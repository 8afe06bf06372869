// The player's choice of how the picture fills the window, and where each choice puts it:
//  - sharp: the largest 4:3 rectangle, the picture first enlarged by a whole factor pixel for
//    pixel and then smoothly to the rectangle (letterbox and prescale of geometry.h);
//  - integer: whole factors a across and b down for each pixel, b/a as near 1.2 (the 4:3 of
//    320x200) as whole numbers allow at the largest height that fits, centred;
//  - square: whole equal factors, the largest that fits, centred;
//  - stretch: the whole window, nearest pixel.
// Both ways of presenting take the rectangle from here. Needs no display.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host/sdl/geometry.h"

namespace sdlhost {

enum class DisplayMode : std::uint8_t { Sharp, Integer, Square, Stretch };

// "sharp", "integer", "square", "stretch".
std::string_view DisplayModeName(DisplayMode mode);
std::optional<DisplayMode> DisplayModeNamed(std::string_view name);
// "sharp, integer, square or stretch", for messages.
std::string DisplayModeChoices();

// The picture the game shows in graphics mode; the factors a player reads are for it.
inline constexpr int kGamePictureWidth = 320;
inline constexpr int kGamePictureHeight = 200;

struct Placement {
  Rect box;  // where the picture goes in the window; all black when empty
  // Whole factors (integer, square; sharp: its prescale both ways); 0 where the box is not a
  // whole multiple (stretch, or a window smaller than the picture).
  int across = 1;
  int down = 1;
  bool smooth = false;  // sharp's smooth step from the enlarged picture to the box
  friend bool operator==(const Placement&, const Placement&) = default;
};

// Where a `pictureWidth` x `pictureHeight` picture goes in a window of `width` x `height`
// drawable pixels; `largestSide` limits sharp's enlarged picture (0: no limit).
Placement PlacePicture(DisplayMode mode, int pictureWidth, int pictureHeight, int width, int height,
                       int largestSide = 0);

// "integer 4 x 5 (1280x1000 of 1920x1080)", the mode and its factors for the game picture.
std::string DescribePlacement(DisplayMode mode, int width, int height);

}  // namespace sdlhost
