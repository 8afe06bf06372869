// Where the picture goes in the window: the largest 4:3 rectangle that fits, centred, the
// rest black; and the whole multiple the picture is first enlarged to, pixel for pixel,
// before the smooth scale to that rectangle keeps it crisp.
#pragma once

namespace sdlhost {

struct Rect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  friend bool operator==(const Rect&, const Rect&) = default;
};

inline constexpr int kAspectWidth = 4;
inline constexpr int kAspectHeight = 3;

// `width` x `height` are the window's drawable pixels (high-DPI pixels, not points).
Rect Letterbox(int width, int height);

// The largest whole factor at which a `pictureWidth` x `pictureHeight` picture still fits in
// `target` both ways (at least 1), so the smooth step only stretches by less than one pixel
// per pixel; never more than `largestSide` pixels along either side (the renderer's texture
// limit; 0 for none).
int PrescaleFactor(int pictureWidth, int pictureHeight, const Rect& target, int largestSide);

}  // namespace sdlhost
