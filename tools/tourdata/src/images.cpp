/*
 * Paints eight palette-indexed pictures procedurally and turns a finished picture into the bytes
 * of its image file. Each picture first fills its palette in runs of entries, then shades the
 * whole canvas, then paints shapes over it from back to front, so the order of the calls decides
 * what hides what. Colours are chosen as a level within a named ramp, which Dither turns into a
 * palette entry, or as a fixed offset from the ramp's first entry. The ramps of one picture must
 * not overlap, and they must stay off the entries that IsScreenTextEntry lists for it.
 */
#include "images.h"

#include <algorithm>
#include <cstdlib>

#include "glyphs.h"
#include "image_palette.h"
#include "shapes.h"

namespace tourdata {
namespace {

// Short names for the screen size; the painting code below relies on 320 by 200.
constexpr int W = ScreenWidth;
constexpr int H = ScreenHeight;

// Shade is called once per pixel with its column and row and returns the palette entry to store,
// so whatever was on the canvas before is replaced.
template <typename Shade>
void PaintScreen(Canvas& c, Shade shade) {
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) PutPixel(c, x, y, shade(x, y));
}

// Works in whole pixels, which is why a test such as d == 54 picks out a thin ring rather than
// almost nothing.
int Distance(int x0, int y0, int x1, int y1) {
  return IntegerSqrt((x1 - x0) * (x1 - x0) + (y1 - y0) * (y1 - y0));
}

// A smooth cyclic ramp over entries 128..255 (two bright waves round the
// circle), so that rotating it makes whatever uses it flow.
void SetCyclingRamp(Palette& palette, Rgb dark, Rgb light) {
  for (int k = 0; k < 128; ++k) {
    // At k = 0 the cosine is 1024 and wave is 0, the dark colour; at k = 32 the angle is 180
    // degrees and wave is 1024, the light one; k = 64 is dark again. The two full turns make entry
    // 255 lead back into 128 without a seam.
    const int wave = 512 - Cos1024(k * 360 * 2 / 128) / 2;  // 0..1024
    auto mix = [wave](Byte a, Byte b) {
      return static_cast<Byte>((a * (1024 - wave) + b * wave) / 1024);
    };
    palette[std::size_t(128 + k)] =
        Rgb{mix(dark.red, light.red), mix(dark.green, light.green), mix(dark.blue, light.blue)};
  }
}

// The second modulo is for negative phases, since % keeps the sign in C++: phase -5 gives -5, then
// 123, so entry 251. Any phase therefore lands in 128..255.
Byte Cycling(int phase) {
  return static_cast<Byte>(128 + ((phase % 128) + 128) % 128);
}

// --- Presents: a sunrise over the dunes -------------------------------------
// Every entry from 22 up is brighter than the one before, so the picture still
// reads in the screen's dim ramp, which is ordered by entry number.
constexpr Ramp SunriseRamp{22, 234};

FullScreenImage DrawPresents() {
  FullScreenImage image{{}, MakeCanvas(W, H)};
  SetGradient(image.palette, 1, 21, {{4, 4, 4}, {30, 30, 30}});
  SetGradient(image.palette, SunriseRamp.first, SunriseRamp.count,
              {{1, 1, 6},
               {8, 3, 18},
               {22, 6, 26},
               {40, 12, 18},
               {54, 26, 10},
               {62, 44, 18},
               {63, 58, 40},
               {63, 63, 58}});
  // Blending hues can dip in brightness by a step; sort the few that do.
  std::stable_sort(image.palette.begin() + SunriseRamp.first, image.palette.end(),
                   [](Rgb a, Rgb b) { return Brightness(a) < Brightness(b); });
  // SunX, SunY and SunRadius are in pixels. Horizon only scales the sky's vertical gradient; the
  // dunes below set the visible skyline.
  constexpr int SunX = 160, SunY = 104, SunRadius = 40, Horizon = 128;
  PaintScreen(image.pixels, [&](int x, int y) {
    // Doubling the rows makes the glow a flat ellipse: it adds 140 at the sun's centre and fades
    // to nothing 280 pixels to the side but 140 rows up. At the centre the sky level becomes 20 +
    // 89 + 140 = 249.
    const int glow = std::max(0, 140 - Distance(x, y * 2, SunX, SunY * 2) / 2);
    int level = 20 + y * 110 / Horizon + glow;
    // About 3 pixels in 1000 above row 70 become stars of level 170..229. The two seeds, 61 and
    // 62, keep a star's brightness independent of the choice of its place.
    if (y < 70 && HashBelow(x, y, 61, 1000) < 3) level = 170 + HashBelow(x, y, 62, 60);
    const int d = Distance(x, y, SunX, SunY);
    // Slits across the lower half of the sun, widening downwards.
    const bool slit = y > SunY - 4 && (y - (SunY - 4)) % 7 < (y - (SunY - 4)) / 7 + 1;
    // Inside a slit the sky level stays, so the sky shows through. The first slit covers rows 107
    // and 108, the next rows 114 to 116. The disc runs from level 200 at its top edge to 250 at
    // its centre.
    if (d <= SunRadius && !slit) level = 250 - (SunY - y) * 50 / SunRadius;
    // A thin halo ring outside the disc. The max keeps it from darkening sky that already glows
    // more strongly than 190.
    if (d == SunRadius + 14 || d == SunRadius + 15) level = std::max(level, 190);
    return Dither(SunriseRamp, level, x, y);
  });
  // Three ranks of dunes, darker towards the viewer, lit along their crests.
  constexpr struct {
    // base is the mean crest row, height the swing above and below it, period the columns per
    // wave, and phase an offset in degrees.
    int base, height, period, phase, level;
  } Dunes[] = {{126, 8, 140, 10, 70}, {146, 12, 170, 80, 38}, {172, 14, 120, 200, 12}};
  // Each rank fills down to the bottom of the screen, so the far one has to come first for the
  // nearer ones to cover its foot.
  for (const auto& dune : Dunes)
    for (int x = 0; x < W; ++x) {
      // Rows grow downwards, so a positive sine is subtracted to raise the crest. The far rank,
      // with base 126 and height 8, moves between rows 118 and 134.
      const int top = dune.base - dune.height * Sin1024(x * 360 / dune.period + dune.phase) / 1024;
      for (int y = top; y < H; ++y) {
        const int rim = y - top < 2 ? 40 : 0;
        PutPixel(image.pixels, x, y, Dither(SunriseRamp, dune.level + rim - (y - top) / 4, x, y));
      }
    }
  // Two palms on the near dune stand against the light.
  for (int palm = 0; palm < 2; ++palm) {
    const int px = palm == 0 ? 246 : 272, base = palm == 0 ? 166 : 170,
              height = palm == 0 ? 54 : 40;
    // The trunk is stacked from three-pixel rows whose shift grows with the square of the height,
    // so it bends more towards the top.
    for (int i = 0; i <= height; ++i)
      FillRect(image.pixels, px + (i * i) / (height * 6), base - i, 3, 1, SunriseRamp.first + 2);
    // Must agree with the trunk's last row, where i * i / (height * 6) is height / 6: the first
    // palm ends at column 246 + 9 = 255, row 166 - 54 = 112, and its crown grows from there.
    const int topX = px + height / 6, topY = base - height;
    PaintPalmCrown(image.pixels, topX, topY, 22, SunriseRamp.first + 1, SunriseRamp.first + 1);
  }
  return image;
}

// --- Main menu: ice under a flowing aurora -----------------------------------
constexpr Ramp IceRamp{19, 45};
// With IceRamp at 19..63, this one at 64..109 and FrostRamp at 118..127, the gap 110..117 is free
// for the screen's texts, and the cycling half starts at 128.
constexpr Ramp SlabRamp{64, 46};
constexpr Ramp FrostRamp{118, 10};

// A range of peaks: faces turned to the light (from the left) are bright,
// the others in shade, and the crest line carries snow.
void PaintIceMountains(Canvas& c, Ramp ice, int baseY, int seed) {
  // The broad shape of the range, without the fine jags added to the crest below, so that those
  // jags don't flip the light on a face. The seed shifts each wave by a different amount, which
  // gives the two ranges different outlines.
  auto mass = [&](int x) {
    return Triangle(x + seed * 13, 96) * 3 / 4 + Triangle(x + seed * 7, 34) / 2;
  };
  for (int x = 0; x < W; ++x) {
    const int crest = baseY - mass(x) - Triangle(x + seed * 3, 12) / 3;
    // Ground that rises to the right faces left, towards the light.
    const bool lit = mass(x + 4) >= mass(x - 4);  // over a span: the integer steps jitter
    for (int y = crest; y < H; ++y) {
      const int below = y - crest;
      // The top three rows are snow at 250; below them a face starts from 190 or 95 and loses 2
      // levels per row, so a lit face 20 rows down stands at 150 before the noise is added.
      const int level = (below < 3 ? 250
                         : lit     ? 190
                                   : 95) -
                        below * 2 + ValueNoise(x, y, 8, std::uint32_t(seed)) / 8;
      PutPixel(c, x, y, Dither(ice, level, x, y));
    }
  }
}

void PaintIcicles(Canvas& c, Ramp frost) {
  // Icicles start 7 to 11 columns apart. The second hash argument differs between spacing and
  // length, so the two don't vary together.
  for (int x = 2; x < W; x += 7 + HashBelow(x, 1, 63, 5)) {
    const int length = 5 + HashBelow(x, 0, 63, 20);
    for (int y = 0; y < length; ++y) {
      // Tapers from three pixels to one: a length of 24 gives eight rows of each width. The level
      // falls by 40 per column, which leaves the left edge brightest.
      const int width = 3 - y * 3 / length;
      for (int dx = 0; dx < std::max(width, 1); ++dx)
        PutPixel(c, x + dx, y, Dither(frost, 230 - y * 6 - dx * 40, x + dx, y));
    }
  }
}

FullScreenImage DrawMainMenu() {
  FullScreenImage image{{}, MakeCanvas(W, H)};
  SetGradient(image.palette, 1, 18, {{10, 10, 12}, {30, 30, 40}});
  SetGradient(image.palette, IceRamp.first, IceRamp.count,
              {{2, 4, 10}, {10, 18, 30}, {30, 44, 56}, {56, 62, 63}});
  SetGradient(image.palette, SlabRamp.first, SlabRamp.count,
              {{3, 6, 12}, {14, 22, 34}, {26, 38, 50}});
  // Neither this run nor 1..18 is used by the picture; both are the entries its screen writes for
  // its texts.
  SetGradient(image.palette, 110, 8, {{20, 20, 20}, {40, 40, 40}});
  SetGradient(image.palette, FrostRamp.first, FrostRamp.count, {{40, 52, 60}, {63, 63, 63}});
  SetCyclingRamp(image.palette, {4, 10, 22}, {26, 50, 58});
  // Two thirds of an entry per column spreads the 128-entry cycle over 192 columns, so a bright
  // band returns about every 96. The sine shifts it by up to 16 entries, which bends the bands
  // into folds.
  PaintScreen(image.pixels, [](int x, int y) {
    // Curtains of light hanging in folds; the rotation makes them ripple along.
    return Cycling(x * 2 / 3 + y / 4 + 16 * Sin1024(y * 3 + x / 2) / 1024);
  });
  // The far range, with its base at row 170, goes first; the nearer one at 194 then covers its
  // foot.
  PaintIceMountains(image.pixels, IceRamp, 170, 3);
  PaintIceMountains(image.pixels, IceRamp, 194, 5);
  PaintIcicles(image.pixels, FrostRamp);
  // A frosted slab behind the three items.
  constexpr int SlabX = 100, SlabY = 60, SlabW = 120, SlabH = 66;
  for (int y = SlabY; y < SlabY + SlabH; ++y)
    for (int x = SlabX; x < SlabX + SlabW; ++x)
      PutPixel(image.pixels, x, y,
               Dither(SlabRamp, 30 + (y - SlabY) + ValueNoise(x, y, 6, 64) / 8, x, y));
  // The bright outer line and the dimmer one just inside it give the slab a bevelled edge.
  FrameRect(image.pixels, SlabX, SlabY, SlabW, SlabH, FrostRamp.first + 6);
  FrameRect(image.pixels, SlabX + 1, SlabY + 1, SlabW - 2, SlabH - 2, SlabRamp.first + 40);
  return image;
}

// --- Credits: the town at night ----------------------------------------------
constexpr Ramp NightSky{16, 48};
// The ramps follow on from NightSky without gaps: 64..71, 72..79, 80..95 and 96..103. Changing one
// count means moving the starts after it, and the grey run from 104 in DrawCredits.
constexpr Ramp Starlight{64, 8};
constexpr Ramp Moonlight{72, 8};
constexpr Ramp Silhouette{80, 16};
constexpr Ramp Lamplight{96, 8};

// Each building is finished, windows included, before the next is begun. Where two overlap, the
// later one therefore hides the earlier one's windows, as at column 35, where the second building
// covers the first.
void PaintTownSkyline(Canvas& c, Ramp dark, Ramp lamps) {
  struct Building {
    int x, width, height, dome;
  };
  constexpr Building Skyline[] = {{0, 40, 28, 0},    {34, 30, 40, 14},  {70, 50, 22, 0},
                                  {126, 26, 58, 0},  {150, 44, 34, 18}, {200, 36, 26, 0},
                                  {240, 30, 44, 12}, {276, 44, 24, 0}};
  const int ground = 186;
  for (const Building& b : Skyline) {
    FillRect(c, b.x, ground - b.height, b.width, b.height, dark.first + 1);
    // The ellipse is centred on the roof line, so only its upper half stands out and the lower
    // half merges with the wall of the same colour.
    if (b.dome > 0)
      FillEllipse(c, b.x + b.width / 2, ground - b.height, b.width / 2 - 2, b.dome, dark.first + 1);
    // Only the 26-wide building at column 126 is narrow enough, which makes it a tower of 58 + 10
    // rows.
    if (b.width < 30)
      FillRect(c, b.x + b.width / 2 - 2, ground - b.height - 10, 4, 10, dark.first + 1);
    // Windows sit on a grid of 10 columns by 12 rows, and the bounds keep them clear of the wall's
    // right edge and of the ground. A 40-wide, 28-high building has room for four columns and two
    // rows, of which about 45 in 100 are lit.
    for (int wx = b.x + 5; wx + 4 < b.x + b.width; wx += 10)
      for (int wy = ground - b.height + 8; wy + 6 < ground; wy += 12)
        if (HashBelow(wx, wy, 71, 100) < 45) {
          FillRect(c, wx, wy, 4, 6, lamps.first + 5);
          FillRect(c, wx + 1, wy + 1, 2, 4, lamps.first + 7);
        }
  }
  FillRect(c, 0, ground, W, H - ground, dark.first);
}

FullScreenImage DrawCredits() {
  FullScreenImage image{{}, MakeCanvas(W, H)};
  SetGradient(image.palette, 1, 15, {{20, 20, 20}, {50, 50, 50}});
  SetGradient(image.palette, NightSky.first, NightSky.count, {{0, 0, 4}, {4, 6, 18}, {12, 14, 30}});
  SetGradient(image.palette, Starlight.first, Starlight.count, {{20, 22, 30}, {63, 63, 63}});
  SetGradient(image.palette, Moonlight.first, Moonlight.count, {{30, 30, 22}, {63, 62, 50}});
  SetGradient(image.palette, Silhouette.first, Silhouette.count, {{0, 0, 1}, {5, 5, 10}});
  SetGradient(image.palette, Lamplight.first, Lamplight.count, {{30, 14, 2}, {63, 52, 22}});
  SetGradient(image.palette, 104, 152, {{0, 0, 0}, {63, 63, 63}});
  PaintScreen(image.pixels, [](int x, int y) {
    // Stars replace the sky in about 4 pixels of 1000; a second seed picks their brightness.
    if (HashBelow(x, y, 72, 1000) < 4) return Dither(Starlight, HashBelow(x, y, 73, 256), x, y);
    // The sky brightens downwards and would reach 255 at row 190, but the ground painted later
    // covers everything from row 186.
    return Dither(NightSky, y * 255 / 190, x, y);
  });
  // A crescent moon: a bright disc with a sky-coloured disc cut from it.
  constexpr int MoonX = 258, MoonY = 38;
  for (int y = MoonY - 20; y <= MoonY + 20; ++y)
    for (int x = MoonX - 20; x <= MoonX + 20; ++x) {
      // The cut disc is centred 8 columns right and 5 rows above the moon, so the crescent is left
      // at the lower left. Pixels within the cut are not written at all and keep the sky already
      // there. The rim at distances 18 to 20 gets sky level 140, against about 51 for the plain
      // sky at row 38.
      const int d = Distance(x, y, MoonX, MoonY), cut = Distance(x, y, MoonX + 8, MoonY - 5);
      if (d <= 17 && cut > 15)
        PutPixel(image.pixels, x, y, Dither(Moonlight, 255 - d * 6, x, y));
      else if (d <= 20 && cut > 15)
        PutPixel(image.pixels, x, y, Dither(NightSky, 140, x, y));
    }
  PaintTownSkyline(image.pixels, Silhouette, Lamplight);
  return image;
}

// --- Slot menu: a grid running to the horizon and a warp tunnel -------------
constexpr Ramp SlotDark{54, 56};

// Shared by both slot backgrounds, so that the same text entries and cycling half work with
// either. The pictures themselves use only 33, the SlotDark run 54..109 and 128..255.
void SetSlotPalette(Palette& palette) {
  SetGradient(palette, 1, 27, {{10, 10, 12}, {40, 40, 40}});
  SetGradient(palette, 28, 6, {{30, 40, 50}, {50, 60, 63}});
  SetGradient(palette, 34, 20, {{0, 0, 0}, {40, 40, 40}});
  SetGradient(palette, SlotDark.first, SlotDark.count, {{0, 0, 2}, {6, 4, 18}, {18, 12, 34}});
  SetGradient(palette, 110, 18, {{30, 30, 30}, {63, 63, 63}});
  SetCyclingRamp(palette, {4, 2, 12}, {30, 22, 50});
}

FullScreenImage DrawSlotGrid() {
  FullScreenImage image{{}, MakeCanvas(W, H)};
  SetSlotPalette(image.palette);
  constexpr int Horizon = 72;
  PaintScreen(image.pixels, [](int x, int y) {
    // The sky above the grid drifts in slow bands; the floor's lines glow.
    if (y < Horizon) return Cycling(y * 3 / 2 + Sin1024(x * 2) / 128);
    // The + 4 avoids a division by zero on the horizon row and limits depth to 1024. At the bottom
    // row depth is 4096 / 131 = 31, so distances shrink quickly towards the viewer, as perspective
    // needs.
    const int depth = 4096 / (y - Horizon + 4);  // distance along the floor
    const int across = (x - W / 2) * depth / 64;
    // The first test draws the lines across the floor, the second those running to the horizon,
    // with the double modulo for the negative side left of the centre. The latter widen from 2
    // units far away to 4 at depth 31. Rows above 82 have a depth over 300 and stay free of lines.
    const bool line =
        (depth % 32) < 3 || (((across % 40) + 40) % 40) < 2 + (200 - std::min(depth, 200)) / 60;
    // The rotation runs the glow towards the viewer; far off the lines fade.
    if (line && depth < 300) return Cycling(depth * 2);
    return Dither(SlotDark, 30 + (y - Horizon) / 3, x, y);
  });
  // Painted last, on the row just above the floor, with the brightest of entries 28..33.
  FillRect(image.pixels, 0, Horizon - 1, W, 1, 28 + 5);
  return image;
}

FullScreenImage DrawSlotWarp() {
  FullScreenImage image{{}, MakeCanvas(W, H)};
  SetSlotPalette(image.palette);
  constexpr int CentreX = W / 2, CentreY = 92;
  PaintScreen(image.pixels, [](int x, int y) {
    const int r = Distance(x, y, CentreX, CentreY);
    // The flat core also keeps r = 0 away from the division below.
    if (r < 10) return static_cast<Byte>(SlotDark.first);
    // One full turn adds 256 to the phase, exactly two cycles of the 128 entries, so the spiral
    // closes without a seam where the angle wraps from 359 to 0. Another factor has to keep this a
    // multiple of 128.
    const int angle = AngleDegrees(x - CentreX, y - CentreY);
    // Depth from the radius plus a twist from the angle: a spiral the palette
    // rotation pulls into the middle.
    const int phase = 6000 / r + r / 3 + angle * 256 / 360;
    // A dark ring between the core and the tunnel, rising from level 0 at radius 10 to 130 at
    // radius 23; it doesn't take part in the cycling.
    if (r < 24) return Dither(SlotDark, (r - 10) * 10, x, y);
    return Cycling(phase);
  });
  return image;
}

// --- Tour introduction: the oasis ----------------------------------------------
constexpr Ramp OasisSky{13, 32};
// The oasis ramps lie end to end from 13 to 172, leaving 1..12 for the screen's texts.
constexpr Ramp OasisSand{45, 32};
constexpr Ramp OasisWater{77, 24};
constexpr Ramp OasisGreen{101, 24};
constexpr Ramp OasisWood{125, 16};
constexpr Ramp OasisAdobe{141, 24};
constexpr Ramp OasisSun{165, 8};

void PaintPalmTree(Canvas& c, int x, int base, int height, int lean) {
  for (int i = 0; i <= height; ++i) {
    // The trunk bends with the square of the height and ends exactly lean pixels from x. For
    // height 50 and lean 8 it has moved only 2 pixels halfway up. height must not be 0.
    const int tx = x + lean * i * i / (height * height);
    // Every fourth row drops to level 60 from 150, which rings the bark. The next line then lights
    // the left edge over it.
    FillRect(c, tx, base - i, 4, 1, Dither(OasisWood, 120 + (i % 4 == 0 ? -60 : 30), tx, base - i));
    PutPixel(c, tx, base - i, OasisWood.first + 12);
  }
  const int topX = x + lean, topY = base - height;
  for (int frond = 0; frond < 9; ++frond) {
    const int angle = frond * 40 + 10;
    const int length = 20 + HashBelow(frond, x, 81, 8);
    // Nine fronds 40 degrees apart. Dividing the sine by 2048 halves their vertical reach, and the
    // + 6 lowers all tips, so the crown droops.
    const int ex = topX + length * Cos1024(angle) / 1024,
              ey = topY - length * Sin1024(angle) / 2048 + 6;
    // A dark thick stroke first, then a bright thin one a row higher, so each frond looks lit from
    // above.
    ThickLine(c, topX, topY, ex, ey, 1, OasisGreen.first + 8);
    DrawLine(c, topX, topY - 1, ex, ey - 1, OasisGreen.first + 18);
  }
  // Drawn last to cover the point where the fronds meet.
  FillEllipse(c, topX + 1, topY + 2, 3, 2, OasisWood.first + 3);
}

// ground is the first row below the walls. The left third is lit at 200 and the rest shaded at
// 130; the roof slab overhangs by a pixel on either side.
void PaintAdobeHouse(Canvas& c, int x, int ground, int width, int height) {
  for (int y = ground - height; y < ground; ++y)
    for (int hx = x; hx < x + width; ++hx)
      PutPixel(c, hx, y, Dither(OasisAdobe, hx < x + width / 3 ? 200 : 130, hx, y));
  FillRect(c, x - 1, ground - height - 2, width + 2, 2, OasisAdobe.first + 22);
  FillRect(c, x + width / 2 - 3, ground - 10, 6, 10, OasisWood.first + 2);
  FillRect(c, x + 4, ground - height + 5, 4, 4, OasisWood.first + 1);
}

FullScreenImage DrawTourIntro() {
  FullScreenImage image{{}, MakeCanvas(W, H)};
  SetGradient(image.palette, 1, 12, {{13, 7, 1}, {40, 30, 20}});
  SetGradient(image.palette, OasisSky.first, OasisSky.count,
              {{10, 22, 44}, {28, 40, 58}, {52, 54, 58}});
  SetGradient(image.palette, OasisSand.first, OasisSand.count,
              {{22, 10, 3}, {46, 28, 12}, {62, 46, 24}});
  SetGradient(image.palette, OasisWater.first, OasisWater.count,
              {{2, 8, 20}, {10, 24, 40}, {30, 46, 58}});
  SetGradient(image.palette, OasisGreen.first, OasisGreen.count,
              {{2, 8, 2}, {10, 26, 6}, {28, 46, 14}});
  SetGradient(image.palette, OasisWood.first, OasisWood.count, {{8, 4, 1}, {36, 22, 8}});
  SetGradient(image.palette, OasisAdobe.first, OasisAdobe.count, {{24, 16, 10}, {58, 50, 38}});
  SetGradient(image.palette, OasisSun.first, OasisSun.count, {{63, 56, 36}, {63, 63, 56}});
  SetGradient(image.palette, 173, 83, {{0, 0, 0}, {63, 63, 63}});
  constexpr int Horizon = 86, SunX = 248, SunY = 30;
  PaintScreen(image.pixels, [](int x, int y) {
    if (y < Horizon) {
      const int d = Distance(x, y, SunX, SunY);
      if (d < 12) return Dither(OasisSun, 255 - d * 12, x, y);
      // The sun's halo adds 60 at most and is gone 120 pixels from its centre.
      return Dither(OasisSky, y * 255 / Horizon + std::max(0, 60 - d / 2), x, y);
    }
    // Dunes: long swells, lit on their western slopes.
    const int swell = Sin1024(x * 2 + y * 9) / 16 + ValueNoise(x, y, 16, 82) / 3;
    return Dither(OasisSand, 90 + (y - Horizon) + swell, x, y);
  });
  PaintAdobeHouse(image.pixels, 24, 100, 34, 22);
  PaintAdobeHouse(image.pixels, 62, 98, 22, 16);
  PaintAdobeHouse(image.pixels, 236, 99, 40, 20);
  PaintAdobeHouse(image.pixels, 282, 101, 26, 26);
  // The pond, its far bank in grass, the sky mirrored faintly in it.
  constexpr int PondX = 160, PondY = 118, PondRx = 112, PondRy = 17;
  // The grass ellipse is larger and centred 3 rows higher than the water painted over it, so 9
  // rows of bank show at the far side but only 3 at the near one.
  FillEllipse(image.pixels, PondX, PondY - 3, PondRx + 10, PondRy + 6, OasisGreen.first + 9);
  for (int y = PondY - PondRy; y <= PondY + PondRy; ++y)
    for (int x = PondX - PondRx; x <= PondX + PondRx; ++x) {
      const int dx = x - PondX, dy = y - PondY;
      if (!InEllipse(dx, dy, PondRx, PondRy)) continue;
      // Dividing x by 6 gives six neighbouring pixels the same hash, so ripples are short dashes,
      // on every third row and in about a third of the places.
      const int ripple = (y % 3 == 0 && HashBelow(x / 6, y, 83, 3) == 0) ? 80 : 0;
      PutPixel(image.pixels, x, y,
               Dither(OasisWater, 200 - (y - PondY + PondRy) * 5 + ripple, x, y));
    }
  // Column, base row, height and lean of each palm. They come after the pond so that trunks and
  // fronds stand in front of it.
  constexpr int Palms[][4] = {{44, 120, 50, 8},   {70, 112, 36, -6}, {112, 104, 30, 5},
                              {206, 104, 34, -4}, {250, 114, 46, 9}, {284, 122, 56, -10}};
  for (const auto& p : Palms) PaintPalmTree(image.pixels, p[0], p[1], p[2], p[3]);
  return image;
}

// --- Status sheet: a leather-bound page with the hero's portrait ------------
constexpr Ramp Leather{1, 63};
// Entries 70..84, between Leather and this ramp, are reserved for the sheet's texts.
constexpr Ramp Gold{85, 36};
constexpr Ramp Skin{121, 12};
constexpr Ramp Cloak{133, 12};
constexpr Ramp Hair{145, 6};
constexpr Ramp Inset{151, 30};

// Three nested one-pixel frames, bright to dark inwards. Callers pass a rectangle 3 pixels larger
// on each side than the content, so the frame touches it without covering it.
void GoldFrame(Canvas& c, int x, int y, int width, int height) {
  FrameRect(c, x, y, width, height, Gold.first + 30);
  FrameRect(c, x + 1, y + 1, width - 2, height - 2, Gold.first + 18);
  FrameRect(c, x + 2, y + 2, width - 4, height - 4, Gold.first + 8);
}

// Painted in the order backdrop, cloak, neck, face, hair, features; each step covers the joins
// left by the one before. The offsets are fixed pixels, so another frame size moves the bust but
// doesn't scale it.
void PaintPortrait(Canvas& c, int x, int y, int width, int height) {
  for (int py = y; py < y + height; ++py)
    for (int px = x; px < x + width; ++px)
      PutPixel(c, px, py, Dither(Inset, 60 + (py - y), px, py));
  const int cx = x + width / 2;
  // Shoulders and cloak, head, hair: a bust in three quarters.
  for (int py = y + 52; py < y + height; ++py) {
    const int half = std::min(12 + (py - y - 52), width / 2 - 1);  // kept inside the frame
    for (int px = cx - half; px <= cx + half; ++px)
      PutPixel(c, px, py, Dither(Cloak, 200 - (px - cx + half) * 120 / (2 * half + 1), px, py));
  }
  FillRect(c, cx - 4, y + 44, 9, 10, Skin.first + 5);
  for (int py = y + 14; py < y + 48; ++py)
    for (int px = cx - 13; px <= cx + 13; ++px) {
      const int dx = px - cx, dy = py - (y + 31);
      // An ellipse test with half-axes 13 and 17, multiplied out to avoid division.
      if (dx * dx * 17 * 17 + dy * dy * 13 * 13 > 13 * 13 * 17 * 17) continue;
      // Light comes from the left: the level falls from 220 at the left edge to 90 at the right,
      // with extra shade below the middle of the face.
      PutPixel(c, px, py, Dither(Skin, 220 - (dx + 13) * 5 - std::max(0, dy) * 3, px, py));
    }
  FillEllipse(c, cx, y + 19, 15, 8, Hair.first + 2);
  FillRect(c, cx - 14, y + 19, 4, 14, Hair.first + 1);
  FillRect(c, cx + 11, y + 19, 4, 12, Hair.first + 1);
  FillRect(c, cx - 7, y + 30, 4, 2, Hair.first);
  FillRect(c, cx + 4, y + 30, 4, 2, Hair.first);
  FillRect(c, cx - 4, y + 40, 9, 1, Skin.first + 1);
  FillRect(c, cx - 1, y + 33, 2, 4, Skin.first + 3);
}

FullScreenImage DrawStatusSheet() {
  FullScreenImage image{{}, MakeCanvas(W, H)};
  SetGradient(image.palette, Leather.first, Leather.count, {{2, 1, 0}, {16, 8, 3}, {32, 20, 9}});
  SetGradient(image.palette, Gold.first, Gold.count, {{18, 12, 3}, {44, 34, 10}, {63, 56, 28}});
  SetGradient(image.palette, Skin.first, Skin.count, {{26, 14, 7}, {60, 42, 28}});
  SetGradient(image.palette, Cloak.first, Cloak.count, {{4, 8, 20}, {20, 30, 52}});
  SetGradient(image.palette, Hair.first, Hair.count, {{8, 4, 1}, {24, 14, 5}});
  SetGradient(image.palette, Inset.first, Inset.count, {{1, 1, 2}, {8, 8, 13}});
  SetGradient(image.palette, 70, 15, {{40, 40, 40}, {50, 50, 50}});
  SetGradient(image.palette, 181, 75, {{0, 0, 0}, {63, 63, 63}});
  // Coarse and fine noise form the grain. Within 40 pixels of the border the level drops by 2 per
  // pixel, by 80 at the very edge.
  PaintScreen(image.pixels, [](int x, int y) {
    return Dither(Leather,
                  90 + ValueNoise(x, y, 12, 91) / 3 + ValueNoise(x, y, 3, 92) / 8 -
                      std::max(0, 40 - std::min({x, y, W - 1 - x, H - 1 - y})) * 2,
                  x, y);
  });
  GoldFrame(image.pixels, 3, 3, W - 6, H - 6);
  // The inset page where the sheet's texts stand (x 90..300).
  constexpr int PageX = 86, PageY = 12, PageW = 222, PageH = 164;
  for (int y = PageY; y < PageY + PageH; ++y)
    for (int x = PageX; x < PageX + PageW; ++x)
      PutPixel(image.pixels, x, y, Dither(Inset, 40 + ValueNoise(x, y, 10, 93) / 6, x, y));
  GoldFrame(image.pixels, PageX - 3, PageY - 3, PageW + 6, PageH + 6);
  for (int ruleY : {53, 108, 133})
    for (int x = PageX + 8; x < PageX + PageW - 8; ++x)
      if (x % 3 != 0) PutPixel(image.pixels, x, ruleY, Gold.first + 10);
  constexpr int PortraitX = 14, PortraitY = 18, PortraitW = 62, PortraitH = 80;
  PaintPortrait(image.pixels, PortraitX, PortraitY, PortraitW, PortraitH);
  GoldFrame(image.pixels, PortraitX - 3, PortraitY - 3, PortraitW + 6, PortraitH + 6);
  // A crest under the portrait: a shield with a palm.
  for (int y = 118; y < 168; ++y) {
    // Straight sides down to row 149, then a taper: half is 10 at row 160 and 2 at the last row,
    // 167, which leaves a tip five pixels wide.
    const int half = y < 150 ? 22 : 22 - (y - 150) * 22 / 18;
    for (int x = 45 - half; x <= 45 + half; ++x)
      PutPixel(image.pixels, x, y, Dither(x < 45 ? Cloak : Gold, x < 45 ? 150 : 110, x, y));
  }
  for (int y = 132; y < 158; ++y)
    FillRect(image.pixels, 44 + (158 - y) / 12, y, 3, 1, Leather.first + 8);
  PaintPalmCrown(image.pixels, 46, 131, 16, Leather.first + 14, Leather.first + 6);
  return image;
}

// --- The realm map ------------------------------------------------------------
constexpr Ramp Parchment{1, 32};
// This picture's ramps fill 1..128 without gaps, since its screen reserves no entries for texts.
constexpr Ramp Sea{33, 24};
constexpr Ramp Ink{57, 16};
constexpr Ramp Forest{73, 16};
constexpr Ramp Mountain{89, 16};
constexpr Ramp Desert{105, 16};
constexpr Ramp Marker{121, 8};

// How far inland a point lies: above 0 is land. The coast wanders with the noise.
int Inland(int x, int y) {
  // The rows are stretched by 3 / 2 around column 170, row 100. Noise apart, the coast lies 70
  // pixels to either side of that point and about 47 rows above and below it.
  const int shape = 110 - Distance(x, y * 3 / 2, 170, 150) / 1 + ValueNoise(x, y, 32, 101) / 3 +
                    ValueNoise(x, y, 11, 102) / 8;
  return shape - 40;
}

FullScreenImage DrawRealmMap() {
  FullScreenImage image{{}, MakeCanvas(W, H)};
  SetGradient(image.palette, Parchment.first, Parchment.count,
              {{30, 22, 12}, {50, 42, 28}, {60, 54, 40}});
  SetGradient(image.palette, Sea.first, Sea.count, {{8, 16, 26}, {18, 30, 40}, {30, 42, 48}});
  SetGradient(image.palette, Ink.first, Ink.count, {{6, 3, 1}, {26, 16, 8}});
  SetGradient(image.palette, Forest.first, Forest.count, {{8, 16, 6}, {24, 36, 14}});
  SetGradient(image.palette, Mountain.first, Mountain.count, {{18, 14, 10}, {52, 46, 36}});
  SetGradient(image.palette, Desert.first, Desert.count, {{44, 32, 14}, {60, 48, 26}});
  SetGradient(image.palette, Marker.first, Marker.count, {{34, 2, 2}, {63, 24, 14}});
  SetGradient(image.palette, 129, 127, {{0, 0, 0}, {63, 63, 63}});
  constexpr int DesertFrom = 196;  // the realm ends here; the desert lies east of it
  // The tests run from the outside in, and the first match wins: paper margin, sea, coastline,
  // desert, realm. age darkens the paper and land towards the border but leaves the sea alone.
  PaintScreen(image.pixels, [](int x, int y) {
    const int edge = std::min({x, y, W - 1 - x, H - 1 - y});
    const int age = std::max(0, 30 - edge) * 4;
    const int inland = Inland(x, y);
    if (edge < 14) return Dither(Parchment, 190 + ValueNoise(x, y, 9, 103) / 4 - age, x, y);
    if (inland < 0) {
      // Wave marks are dashes of 6 pixels in every 24, on every ninth row, and only well away from
      // the coast.
      const bool wave = (y % 9 == 0) && ((x + y) / 6) % 4 == 0 && inland < -12;
      return Dither(Sea, 150 + inland * 2 + (wave ? 80 : 0), x, y);
    }
    if (inland < 3) return static_cast<Byte>(Ink.first + 3);  // the coastline
    const int grain = ValueNoise(x, y, 7, 104) / 5;
    // The y % 7 makes the edge ragged. The dotted border further down uses the same offset, so its
    // dots follow this edge exactly.
    if (x > DesertFrom + (y % 7)) return Dither(Desert, 120 + grain - age, x, y);
    return Dither(Parchment, 150 + grain - age, x, y);
  });
  FrameRect(image.pixels, 10, 10, W - 20, H - 20, Ink.first + 2);
  FrameRect(image.pixels, 13, 13, W - 26, H - 26, Ink.first + 6);
  // Forests and mountains of the realm, dunes in the east.
  for (int i = 0; i < 70; ++i) {
    const int x = 30 + HashBelow(i, 1, 105, 160), y = 30 + HashBelow(i, 2, 105, 140);
    // Skips places too near the coast or the desert, so fewer than 70 marks may appear. A mountain
    // reaches 7 columns to the right, which from column 188 still ends before the border at 196.
    if (Inland(x, y) < 12 || x > DesertFrom - 8) continue;
    // Every third candidate is a mountain, seven rows widening from 1 to 13 pixels and darkening
    // downwards; the others are trees.
    if (i % 3 == 0) {
      for (int h = 0; h < 7; ++h)
        FillRect(image.pixels, x - h, y - 7 + h, 2 * h + 1, 1, Mountain.At(200 - h * 10));
      DrawLine(image.pixels, x, y - 7, x - 7, y, Ink.first + 4);
      DrawLine(image.pixels, x, y - 7, x + 7, y, Ink.first + 4);
    } else {
      FillEllipse(image.pixels, x, y, 3, 3, Forest.first + 6);
      PutPixel(image.pixels, x - 1, y - 1, Forest.first + 13);
      FillRect(image.pixels, x, y + 3, 1, 2, Ink.first + 5);
    }
  }
  for (int i = 0; i < 24; ++i) {
    const int x = DesertFrom + 10 + HashBelow(i, 3, 106, 90), y = 40 + HashBelow(i, 4, 106, 130);
    if (Inland(x, y) < 8) continue;
    // A low arc of 11 pixels, two rows higher in the middle than at its ends.
    for (int dx = -5; dx <= 5; ++dx)
      PutPixel(image.pixels, x + dx, y - (5 - std::abs(dx)) / 2, Ink.first + 8);
  }
  // The realm's border, a dotted line, then the town east of it.
  for (int y = 20; y < H - 20; ++y)
    if (y % 4 < 2 && Inland(DesertFrom, y) > 4)
      PutPixel(image.pixels, DesertFrom + (y % 7), y, Marker.first + 2);
  constexpr int TownX = 244, TownY = 104;
  // Two circles make a ring two pixels thick. Steps of 4 degrees move less than a pixel at radius
  // 9, so no gaps appear.
  for (int r : {9, 8}) {
    for (int a = 0; a < 360; a += 4)
      PutPixel(image.pixels, TownX + r * Cos1024(a) / 1024, TownY + r * Sin1024(a) / 1024,
               Marker.first + 6);
  }
  FillEllipse(image.pixels, TownX, TownY, 3, 3, Marker.first + 7);
  FillEllipse(image.pixels, TownX + 14, TownY + 2, 4, 2, Sea.first + 14);  // the oasis pond
  DrawBaseText(image.pixels, TownX - 16, TownY + 13, "Oasis", Ink.first);
  DrawBaseText(image.pixels, 70, 88, "YSDAL", Ink.first);
  DrawBaseText(image.pixels, 108, 22, "The Realm of Ysdal", Ink.first + 1);
  // A compass rose out at sea.
  constexpr int RoseX = 40, RoseY = 46;
  // Angles run anticlockwise, so the row offset is subtracted; 90 degrees points up, towards the
  // N.
  for (int a = 0; a < 360; a += 90) {
    const int ex = RoseX + 14 * Cos1024(a) / 1024, ey = RoseY - 14 * Sin1024(a) / 1024;
    ThickLine(image.pixels, RoseX, RoseY, ex, ey, 1, Ink.first + 2);
  }
  for (int a = 45; a < 360; a += 90)
    DrawLine(image.pixels, RoseX, RoseY, RoseX + 8 * Cos1024(a) / 1024,
             RoseY - 8 * Sin1024(a) / 1024, Ink.first + 6);
  DrawBaseText(image.pixels, RoseX - 2, RoseY - 25, "N", Ink.first);
  return image;
}

}  // namespace

// The views refer to string literals and stay valid for the whole run. Letter case differs between
// the names, which matters where the file system tells cases apart.
std::string_view ImageFileName(ScreenImage image) {
  switch (image) {
    case ScreenImage::Presents:
      return "pelkfin0.Btm";
    case ScreenImage::MainMenu:
      return "icebk.Btm";
    case ScreenImage::Credits:
      return "Oxlit.Btm";
    case ScreenImage::SlotGrid:
      return "grid.Btm";
    case ScreenImage::SlotWarp:
      return "wrpbk2.Btm";
    case ScreenImage::TourIntro:
      return "oasis01.btm";
    case ScreenImage::StatusSheet:
      return "tavrstat.btm";
    case ScreenImage::RealmMap:
      return "map.btm";
  }
  return {};
}

// A value outside the enumeration yields a default FullScreenImage instead of a picture.
FullScreenImage DrawImage(ScreenImage image) {
  switch (image) {
    case ScreenImage::Presents:
      return DrawPresents();
    case ScreenImage::MainMenu:
      return DrawMainMenu();
    case ScreenImage::Credits:
      return DrawCredits();
    case ScreenImage::SlotGrid:
      return DrawSlotGrid();
    case ScreenImage::SlotWarp:
      return DrawSlotWarp();
    case ScreenImage::TourIntro:
      return DrawTourIntro();
    case ScreenImage::StatusSheet:
      return DrawStatusSheet();
    case ScreenImage::RealmMap:
      return DrawRealmMap();
  }
  return {};
}

// These ranges have to be kept in step with the ramps above: a picture that used a listed entry
// would change colour once its screen writes its own.
bool IsScreenTextEntry(ScreenImage image, Byte entry) {
  auto in = [entry](int first, int last) { return entry >= first && entry <= last; };
  switch (image) {
    case ScreenImage::Presents:
      return in(1, 21);
    case ScreenImage::MainMenu:
      return in(1, 18) || in(110, 117);
    case ScreenImage::Credits:
      return in(1, 15);
    case ScreenImage::SlotGrid:
    case ScreenImage::SlotWarp:
      return in(1, 27) || in(34, 53) || in(110, 120);
    case ScreenImage::TourIntro:
      return in(1, 12);
    case ScreenImage::StatusSheet:
      return in(70, 84);
    case ScreenImage::RealmMap:
      return false;
  }
  return false;
}

// The layout is the palette as red, green, blue triples, then the pixels row by row, then one
// byte: 768 + 64000 + 1 = 64769 bytes. Colour values go out unscaled, in the 0..63 range the
// gradients use.
Bytes BuildImageFile(const FullScreenImage& image) {
  Bytes file;
  file.reserve(ImageFileBytes);
  for (const Rgb& colour : image.palette) {
    file.push_back(colour.red);
    file.push_back(colour.green);
    file.push_back(colour.blue);
  }
  file.insert(file.end(), image.pixels.pixels.begin(), image.pixels.pixels.end());
  file.push_back(0);  // the trailing byte, never shown
  return file;
}

}  // namespace tourdata
