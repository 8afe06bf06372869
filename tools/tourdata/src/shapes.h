// Integer trigonometry and dithered shading for the full-screen pictures.
// Everything is integer arithmetic so that every machine draws the same bytes.
#pragma once

#include "canvas.h"

namespace tourdata {

// sin and cos of whole degrees, scaled by 1024.
int Sin1024(int degrees);
int Cos1024(int degrees);
// The angle of (x, y) in whole degrees, 0..359, counter-clockwise from +x.
int AngleDegrees(int x, int y);
int IntegerSqrt(int value);
// A triangle wave rising from 0 to period/2 and back, for ripples and ridges.
int Triangle(int value, int period);

// A ramp entry for a level 0..255 with a 4 x 4 ordered dither, so that a
// ramp of a few entries still shades smoothly.
Byte Dither(Ramp ramp, int level, int x, int y);

// A palm's crown seen from the side: fronds of the given length (about 20
// for a tree on screen) arching out from (x, y), ribs and leaflets inked apart.
void PaintPalmCrown(Canvas& canvas, int x, int y, int length, Byte rib, Byte leaf);

}  // namespace tourdata
