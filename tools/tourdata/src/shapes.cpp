#include "shapes.h"

#include <algorithm>
#include <cstdlib>

namespace tourdata {

int Sin1024(int degrees) {
  int d = ((degrees % 360) + 360) % 360;
  const int sign = d >= 180 ? -1 : 1;
  d %= 180;
  // Bhaskara's approximation, good to a few parts in a thousand.
  const int p = d * (180 - d);
  return sign * (4 * p * 1024) / (40500 - p);
}

int Cos1024(int degrees) {
  return Sin1024(degrees + 90);
}

int AngleDegrees(int x, int y) {
  if (x == 0 && y == 0) return 0;
  const int ax = std::abs(x), ay = std::abs(y);
  // atan(t) ~ 45t + 15.7t(1 - t) degrees for t in 0..1, here with t = 1024ths.
  const int t = std::min(ax, ay) * 1024 / std::max(ax, ay);
  int angle = (45 * t + (16 * t * (1024 - t)) / 1024) / 1024;
  if (ay > ax) angle = 90 - angle;
  if (x < 0) angle = 180 - angle;
  if (y < 0) angle = 360 - angle;
  return angle % 360;
}

int IntegerSqrt(int value) {
  if (value <= 0) return 0;
  int root = 0;
  while ((root + 1) * (root + 1) <= value) ++root;
  return root;
}

int Triangle(int value, int period) {
  const int phase = ((value % period) + period) % period;
  return phase < period / 2 ? phase : period - phase;
}

Byte Dither(Ramp ramp, int level, int x, int y) {
  constexpr int Bayer[4][4] = {{0, 8, 2, 10}, {12, 4, 14, 6}, {3, 11, 1, 9}, {15, 7, 13, 5}};
  const int clamped = std::clamp(level, 0, 255);
  const int scaled = clamped * (ramp.count - 1) * 16 / 255 + Bayer[y & 3][x & 3];
  return static_cast<Byte>(ramp.first + std::min(scaled / 16, ramp.count - 1));
}

// Fronds arch out from the crown and droop at their tips, leaflets hanging
// from each; every frond is a quadratic curve walked in sixteen steps.
void PaintPalmCrown(Canvas& c, int x, int y, int length, Byte rib, Byte leaf) {
  constexpr int Fronds[][2] = {{-10, 7}, {-7, 2}, {-3, -2}, {3, -2}, {7, 2}, {10, 7}, {-1, -5}};
  for (const auto& f : Fronds) {
    const int controlX = x + f[0] * length / 12, controlY = y - 9 + f[1];
    const int endX = x + f[0] * length / 9, endY = y + f[1] + 4;
    for (int step = 0; step <= 16; ++step) {
      const int a = 16 - step, b = step;
      const int px = (a * a * x + 2 * a * b * controlX + b * b * endX) / 256;
      const int py = (a * a * y + 2 * a * b * controlY + b * b * endY) / 256;
      const int leaflet = step < 3 ? 0 : 1 + (step % 2) + (8 - std::abs(step - 9)) * length / 60;
      DrawLine(c, px, py + 1, px + (f[0] > 0 ? 1 : -1), py + 1 + leaflet, leaf);
      PutPixel(c, px, py, rib);
    }
  }
  FillEllipse(c, x, y + 1, 2, 2, leaf);
}

}  // namespace tourdata
