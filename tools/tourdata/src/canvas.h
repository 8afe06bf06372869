// A small indexed-colour drawing surface and the shapes every picture of the
// data pack is drawn from. Drawing outside the surface is clipped.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "formats.h"

namespace tourdata {

struct Canvas {
  int width = 0;
  int height = 0;
  std::vector<Byte> pixels;  // row by row from the top
};

Canvas MakeCanvas(int width, int height, Byte fill = 0);
bool InCanvas(const Canvas& canvas, int x, int y);
Byte PixelAt(const Canvas& canvas, int x, int y);  // 0 outside
void PutPixel(Canvas& canvas, int x, int y, Byte value);
void FillRect(Canvas& canvas, int x, int y, int width, int height, Byte value);
void FrameRect(Canvas& canvas, int x, int y, int width, int height, Byte value);
// Whether offset (dx, dy) lies in the ellipse of radii rx, ry, measured to
// pixel centres half a pixel out, so the shape has no one-pixel nubs.
bool InEllipse(int dx, int dy, int rx, int ry);
void FillEllipse(Canvas& canvas, int cx, int cy, int rx, int ry, Byte value);
void DrawLine(Canvas& canvas, int x0, int y0, int x1, int y1, Byte value);
void ThickLine(Canvas& canvas, int x0, int y0, int x1, int y1, int radius, Byte value);
// Copies source onto canvas at (x, y); with skip set, pixels equal to it are left out.
void Blit(Canvas& canvas, const Canvas& source, int x, int y);
void BlitTransparent(Canvas& canvas, const Canvas& source, int x, int y, Byte skip);

// A repeatable pseudo-random value for a position, so every run draws the same
// grain and every machine writes the same bytes.
std::uint32_t Hash(int x, int y, std::uint32_t seed);
// Hash scaled into 0..range-1.
int HashBelow(int x, int y, std::uint32_t seed, int range);
// Smooth value noise in 0..255 over cells of the given size.
int ValueNoise(int x, int y, int cell, std::uint32_t seed);

// A run of consecutive palette entries drawn as a light ramp, darkest first.
struct Ramp {
  Byte first;
  int count;
  // Entry for a level 0..255 (0 darkest).
  Byte At(int level) const;
};

// Rectangle copy of a canvas into a 20 x 20 picture and back.
Picture ToPicture(const Canvas& canvas);
Canvas FromPicture(const Picture& picture);
// Bytes of a canvas, row by row (the panel and image layout).
void AppendRows(Bytes& out, const Canvas& canvas, int x, int y, int width, int height);

}  // namespace tourdata
