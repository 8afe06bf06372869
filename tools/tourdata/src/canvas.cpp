/*
 * Draws into byte-per-pixel canvases and converts them to and from fixed-size square pictures.
 * Shapes and copies write through PutPixel, which drops points outside the canvas, and read
 * through PixelAt, which gives 0 there, so callers may let things hang over an edge. Geometry and
 * noise use integers alone, and the noise depends on nothing but coordinates, cell size and seed,
 * so the same input gives the same picture.
 */
#include "canvas.h"

#include <algorithm>
#include <cstdlib>

namespace tourdata {

// Pixels are stored row by row. Neither size may be negative, since the cast would turn it into a
// huge count.
Canvas MakeCanvas(int width, int height, Byte fill) {
  return Canvas{width, height, std::vector<Byte>(std::size_t(width) * std::size_t(height), fill)};
}

bool InCanvas(const Canvas& canvas, int x, int y) {
  return x >= 0 && y >= 0 && x < canvas.width && y < canvas.height;
}

Byte PixelAt(const Canvas& canvas, int x, int y) {
  if (!InCanvas(canvas, x, y)) return 0;
  return canvas.pixels[std::size_t(y) * std::size_t(canvas.width) + std::size_t(x)];
}

void PutPixel(Canvas& canvas, int x, int y, Byte value) {
  if (!InCanvas(canvas, x, y)) return;
  canvas.pixels[std::size_t(y) * std::size_t(canvas.width) + std::size_t(x)] = value;
}

void FillRect(Canvas& canvas, int x, int y, int width, int height, Byte value) {
  for (int row = y; row < y + height; ++row)
    for (int column = x; column < x + width; ++column) PutPixel(canvas, column, row, value);
}

void FrameRect(Canvas& canvas, int x, int y, int width, int height, Byte value) {
  FillRect(canvas, x, y, width, 1, value);
  FillRect(canvas, x, y + height - 1, width, 1, value);
  FillRect(canvas, x, y, 1, height, value);
  FillRect(canvas, x + width - 1, y, 1, height, value);
}

// Takes the ellipse as 2r + 1 pixels across and multiplies out the divisions. With both radii 2,
// (2, 1) gives 500 <= 625 and is inside, (2, 2) gives 800 and is not.
bool InEllipse(int dx, int dy, int rx, int ry) {
  const long long width = 2LL * rx + 1, height = 2LL * ry + 1;
  return 4LL * dx * dx * height * height + 4LL * dy * dy * width * width <=
         width * width * height * height;
}

void FillEllipse(Canvas& canvas, int cx, int cy, int rx, int ry, Byte value) {
  for (int dy = -ry; dy <= ry; ++dy)
    for (int dx = -rx; dx <= rx; ++dx)
      if (InEllipse(dx, dy, rx, ry)) PutPixel(canvas, cx + dx, cy + dy, value);
}

void DrawLine(Canvas& canvas, int x0, int y0, int x1, int y1, Byte value) {
  ThickLine(canvas, x0, y0, x1, y1, 0, value);
}

// Bresenham's line, with dy kept negative so that one error term serves all directions. From (0,
// 0) to (3, 1) it visits (0, 0), (1, 0), (2, 1), (3, 1).
void ThickLine(Canvas& canvas, int x0, int y0, int x1, int y1, int radius, Byte value) {
  const int dx = std::abs(x1 - x0);
  const int dy = -std::abs(y1 - y0);
  const int sx = x0 < x1 ? 1 : -1;
  const int sy = y0 < y1 ? 1 : -1;
  int error = dx + dy;
  for (;;) {
    if (radius == 0)
      PutPixel(canvas, x0, y0, value);
    else
      FillEllipse(canvas, x0, y0, radius, radius, value);
    // Tested after drawing, so the end point is included and a line of no length still leaves a
    // dot.
    if (x0 == x1 && y0 == y1) break;
    // Taken once, so that the y test does not see the error already changed by the x step.
    const int twice = 2 * error;
    if (twice >= dy) {
      error += dy;
      x0 += sx;
    }
    if (twice <= dx) {
      error += dx;
      y0 += sy;
    }
  }
}

void Blit(Canvas& canvas, const Canvas& source, int x, int y) {
  for (int row = 0; row < source.height; ++row)
    for (int column = 0; column < source.width; ++column)
      PutPixel(canvas, x + column, y + row, PixelAt(source, column, row));
}

void BlitTransparent(Canvas& canvas, const Canvas& source, int x, int y, Byte skip) {
  for (int row = 0; row < source.height; ++row)
    for (int column = 0; column < source.width; ++column) {
      const Byte value = PixelAt(source, column, row);
      if (value != skip) PutPixel(canvas, x + column, y + row, value);
    }
}

std::uint32_t Hash(int x, int y, std::uint32_t seed) {
  std::uint32_t h = seed * 0x9E3779B1u;
  h ^= static_cast<std::uint32_t>(x) * 0x85EBCA77u;
  h = (h << 13) | (h >> 19);
  h ^= static_cast<std::uint32_t>(y) * 0xC2B2AE3Du;
  // The right shifts bring high bits down, which matters because HashBelow and ValueNoise depend
  // on the low ones.
  h ^= h >> 16;
  h *= 0x7FEB352Du;
  h ^= h >> 15;
  h *= 0x846CA68Bu;
  h ^= h >> 16;
  return h;
}

// Gives 0 to range - 1; range must be positive.
int HashBelow(int x, int y, std::uint32_t seed, int range) {
  return static_cast<int>(Hash(x, y, seed) % static_cast<std::uint32_t>(range));
}

int ValueNoise(int x, int y, int cell, std::uint32_t seed) {
  // Rounds down for negative x as well: -1 with cell 8 is in cell -1 at offset 7, so the pattern
  // continues across zero.
  const int gx = x >= 0 ? x / cell : (x - cell + 1) / cell;
  const int gy = y >= 0 ? y / cell : (y - cell + 1) / cell;
  const int fx = x - gx * cell;
  const int fy = y - gy * cell;
  auto corner = [&](int cx, int cy) { return static_cast<int>(Hash(cx, cy, seed) & 255u); };
  const int top = corner(gx, gy) * (cell - fx) + corner(gx + 1, gy) * fx;
  const int bottom = corner(gx, gy + 1) * (cell - fx) + corner(gx + 1, gy + 1) * fx;
  // The four weights add up to cell × cell, which keeps the result within 0 to 255.
  return (top * (cell - fy) + bottom * fy) / (cell * cell);
}

Byte Ramp::At(int level) const {
  const int clamped = std::clamp(level, 0, 255);
  // Dividing by 256 keeps level 255 inside the ramp: with count 16 it gives first + 15.
  return static_cast<Byte>(first + clamped * count / 256);
}

// A smaller canvas is padded with 0 and a larger one is cut off.
Picture ToPicture(const Canvas& canvas) {
  Picture picture{};
  for (int row = 0; row < CellSize; ++row)
    for (int column = 0; column < CellSize; ++column)
      picture[std::size_t(row * CellSize + column)] = PixelAt(canvas, column, row);
  return picture;
}

Canvas FromPicture(const Picture& picture) {
  Canvas canvas = MakeCanvas(CellSize, CellSize);
  std::copy(picture.begin(), picture.end(), canvas.pixels.begin());
  return canvas;
}

// Appends width × height bytes even where the rectangle leaves the canvas; those are 0.
void AppendRows(Bytes& out, const Canvas& canvas, int x, int y, int width, int height) {
  for (int row = y; row < y + height; ++row)
    for (int column = x; column < x + width; ++column) out.push_back(PixelAt(canvas, column, row));
}

}  // namespace tourdata
