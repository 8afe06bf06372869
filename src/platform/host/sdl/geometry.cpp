/*
 * Integer arithmetic for fitting a 4:3 box into a window and a whole enlargement into a box.
 */
#include "platform/host/sdl/geometry.h"

#include <algorithm>

namespace sdlhost {

Rect Letterbox(int width, int height) {
  if (width <= 0 || height <= 0) return {};
  Rect r;
  // Compares the ratios without dividing: 1920x1080 gives 5760 > 4320, so the height rules and the
  // box is 1440x1080 at x 240.
  if (width * kAspectHeight > height * kAspectWidth) {
    r.height = height;
    r.width = height * kAspectWidth / kAspectHeight;
  } else {
    r.width = width;
    r.height = width * kAspectHeight / kAspectWidth;
  }
  r.x = (width - r.width) / 2;
  r.y = (height - r.height) / 2;
  return r;
}

int PrescaleFactor(int pictureWidth, int pictureHeight, const Rect& target, int largestSide) {
  if (pictureWidth <= 0 || pictureHeight <= 0) return 1;
  // 320x200 in 1440x1080 gives min(4, 5) = 4; a largestSide of 1024 lowers it to 3.
  int factor = std::max(1, std::min(target.width / pictureWidth, target.height / pictureHeight));
  if (largestSide > 0) {
    factor = std::min(factor, std::max(1, largestSide / std::max(pictureWidth, pictureHeight)));
  }
  return factor;
}

}  // namespace sdlhost
