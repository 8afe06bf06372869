/*
 * Paints the walk's tiles from code and answers questions about which tile fits where. DrawTile
 * looks up a painter by the tile's number, runs it on a new canvas and returns the picture;
 * BuildTileSet does this for each drawn tile and lays the results end to end. Inside a painter the
 * order of calls is the layering: ground first, then shadow, object and details. The names, the
 * painters and the Tile enum are parallel lists, and the shore and roof choosers also count on the
 * enum's order, so a new tile has to go into the same place in each.
 */
#include "tiles.h"

#include <algorithm>
#include <cstdlib>

#include "shapes.h"
#include "walk_palette.h"

namespace tourdata {
namespace {

using namespace walk;
constexpr int Last = CellSize - 1;

// Indexed by the value of Tile, so the order here has to follow the enum.
constexpr std::string_view TileNames[] = {
    "void",
    "sand",
    "sand_pebbles",
    "sand_ripples",
    "dune",
    "path",
    "flagstones",
    "grass",
    "grass_tuft",
    "water",
    "shore_north_west",
    "shore_north",
    "shore_north_east",
    "shore_west",
    "shore_east",
    "shore_south_west",
    "shore_south",
    "shore_south_east",
    "shore_inside_north_west",
    "shore_inside_north_east",
    "shore_inside_south_west",
    "shore_inside_south_east",
    "palm",
    "bush",
    "rock",
    "small_rocks",
    "cactus",
    "brazier",
    "torch_post",
    "fence_across",
    "fence_down",
    "fence_post",
    "well",
    "house_wall",
    "house_window",
    "house_wall_torch",
    "door_planks",
    "door_temple",
    "door_curtain",
    "roof_north_west",
    "roof_north",
    "roof_north_east",
    "roof_west",
    "roof_middle",
    "roof_east",
    "roof_south_west",
    "roof_south",
    "roof_south_east",
    "flat_roof_north_west",
    "flat_roof_north",
    "flat_roof_north_east",
    "flat_roof_west",
    "flat_roof_middle",
    "flat_roof_east",
    "flat_roof_south_west",
    "flat_roof_south",
    "flat_roof_south_east",
    "awning",
    "fruit_stall",
    "barrel",
    "crate",
    "floor_planks",
    "floor_stone",
    "rug",
    "room_wall",
    "room_wall_torch",
    "room_wall_shelf",
    "room_exit",
    "room_wall_top",
    "table",
    "stool",
    "bed",
    "counter",
    "cask",
    "chest",
    "pillar",
    "altar",
    "anvil",
    "forge",
    "pots",
    "dome_north_west",
    "dome_north",
    "dome_north_east",
    "dome_south_west",
    "dome_south",
    "dome_south_east",
};
// Checks the count only; two names in swapped places would still compile.
static_assert(std::size(TileNames) == DrawnTiles);

// Value noise whose lattice wraps every tile, so neighbouring tiles of one
// ground meet without a seam.
int TileNoise(int x, int y, int cell, std::uint32_t seed) {
  // The cell size has to divide CellSize for the wrap to work. With cells of 5 the period is 4, so
  // the corner past the right edge, number 4, is corner 0 again, the one the next tile starts
  // with.
  const int period = CellSize / cell;
  auto corner = [&](int gx, int gy) {
    return static_cast<int>(Hash(gx % period, gy % period, seed) & 255u);
  };
  // The lattice square the pixel is in, and its offset within that square. The offsets weight the
  // four corners: x = 7 with cells of 5 lies in square 1 at offset 2, so its left corner counts 3
  // parts and its right corner 2.
  const int gx = x / cell, gy = y / cell, fx = x % cell, fy = y % cell;
  const int top = corner(gx, gy) * (cell - fx) + corner(gx + 1, gy) * fx;
  const int bottom = corner(gx, gy + 1) * (cell - fx) + corner(gx + 1, gy + 1) * fx;
  // The weights add up to cell * cell, so the result stays within the corners' range of 0..255.
  return (top * (cell - fy) + bottom * fy) / (cell * cell);
}

// Overwrites the whole cell, row by row. The shade function may read the canvas at its own pixel,
// as PaintForge does, because that pixel is written only after the call returns.
template <typename Shade>
void Paint(Canvas& c, Shade shade) {
  for (int y = 0; y < CellSize; ++y)
    for (int x = 0; x < CellSize; ++x) PutPixel(c, x, y, shade(x, y));
}

// --- Grounds ---------------------------------------------------------------

void PaintSand(Canvas& c, std::uint32_t seed = 1) {
  Paint(c, [&](int x, int y) {
    const int grain = HashBelow(x, y, seed, 100);
    // Noise of 0..255 times 3 / 256 gives 0, 1 or 2, so the sand lies in entries 4 to 6, and the
    // grain below stretches that to 3 and 7 at most.
    int entry = Sand.first + 4 + TileNoise(x, y, 5, seed) * 3 / 256;
    if (grain < 7) entry -= 1;
    if (grain > 95) entry += 1;
    return static_cast<Byte>(entry);
  });
}

void PaintPebbles(Canvas& c) {
  PaintSand(c, 2);
  constexpr int Stones[][2] = {{3, 4}, {13, 2}, {8, 11}, {16, 14}, {4, 16}, {11, 17}};
  for (const auto& s : Stones) {
    // Each stone is two pixels wide with its shadow directly beneath, which is why the list keeps
    // clear of the bottom row.
    FillRect(c, s[0], s[1], 2, 1, Grey.first + 4);
    PutPixel(c, s[0], s[1] + 1, Sand.first);
    PutPixel(c, s[0] + 1, s[1] + 1, Sand.first);
  }
}

void PaintRipples(Canvas& c) {
  PaintSand(c, 3);
  for (int x = 0; x < CellSize; ++x)
    for (int crest = 0; crest < CellSize; crest += 5) {
      // The wave shifts each crest down by 0 to 2 rows: x = 5 gives Triangle 5, halved to 2. Its
      // period of 10 divides the cell, so the crests meet those of the tile beside it.
      const int y = (crest + Triangle(x, 10) / 2) % CellSize;
      PutPixel(c, x, y, Sand.first + 6);
      PutPixel(c, x, (y + 1) % CellSize, Sand.first + 1);
    }
}

void PaintDune(Canvas& c) {
  Paint(c, [](int x, int y) {
    // One step across the tile adds 20 and one step down adds 40, both multiples of CellSize, so
    // the slanting bands run on into the neighbouring tiles.
    const int f = (x + 2 * y + Triangle(x, 20) / 2) % CellSize;
    const int grain = HashBelow(x, y, 4, 100) < 10 ? 1 : 0;
    if (f < 2) return static_cast<Byte>(Sand.first + 8 + grain);
    // The shading climbs in groups of four: f = 8 gives entry 3 and f = 9 starts the next stretch
    // at 4, before the grain. The bright crest at f below 2 then breaks off to the dark side.
    if (f < 9) return static_cast<Byte>(Sand.first + 1 + f / 4 - grain);
    return static_cast<Byte>(Sand.first + 4 + (f - 9) / 4 + grain);
  });
}

void PaintPath(Canvas& c) {
  // Stone runs light to dark: the packed earth is its middle, pebbles its ends.
  Paint(c, [](int x, int y) {
    const int grain = HashBelow(x, y, 5, 100);
    // The noise adds 0 below 128 and 1 from there on.
    int entry = Stone.first + 1 + TileNoise(x, y, 5, 5) * 2 / 256;
    if (grain < 6) entry = Stone.first + 4;
    if (grain > 95) entry = Stone.first;
    return static_cast<Byte>(entry);
  });
}

void PaintFlagstones(Canvas& c) {
  Paint(c, [](int x, int y) {
    // Every other course of slabs is moved half a slab, so upright joints don't line up. In the
    // second course x = 4 becomes 9, which is a joint.
    const int shift = (y / 10) % 2 == 0 ? 0 : 5;
    const int sx = (x + shift) % 10, sy = y % 10;
    if (sx == 9 || sy == 9) return static_cast<Byte>(Grey.first + 1);
    // The first row and column of a slab are its lit rim. This comes after the joint test, so
    // where the two cross the joint wins.
    if (sx == 0 || sy == 0) return static_cast<Byte>(Grey.first + 7);
    const int slab = HashBelow((x + shift) / 10, y / 10, 6, 3);
    return static_cast<Byte>(Grey.first + 4 + slab - (HashBelow(x, y, 6, 100) < 8 ? 1 : 0));
  });
}

void PaintGrass(Canvas& c, std::uint32_t seed = 7) {
  Paint(c, [&](int x, int y) {
    return static_cast<Byte>(Green.first + 1 + TileNoise(x, y, 5, seed) * 3 / 256);
  });
  // The places come from the hash, so blades may overlap and the later one then covers the
  // earlier. A blade starting on the bottom row puts its lower pixel on the top row, where the
  // tile below carries it on.
  for (int i = 0; i < 18; ++i) {
    const int x = HashBelow(i, 0, seed, CellSize), y = HashBelow(i, 1, seed, CellSize);
    PutPixel(c, x, y, DarkGreen.first + 3);
    PutPixel(c, x, (y + 1) % CellSize, Green.first + 6);
  }
}

void PaintTufts(Canvas& c) {
  PaintSand(c, 8);
  constexpr int Tufts[][2] = {{4, 7}, {14, 9}, {8, 17}};
  for (const auto& t : Tufts)
    for (int blade = -2; blade <= 2; ++blade) {
      // The middle blade is 4 or 5 high and the outermost 2 or 3, which rounds off the tuft.
      const int height = 2 + (2 - std::abs(blade)) + HashBelow(t[0], blade, 8, 2);
      const int lean = blade < 0 ? -1 : blade > 0 ? 1 : 0;
      // Comparing the remainder with 0 also works for negative blades, since -1 % 2 is -1 in C++.
      const Byte colour = static_cast<Byte>(blade % 2 == 0 ? Green.first + 4 : DarkGreen.first + 4);
      DrawLine(c, t[0] + blade, t[1], t[0] + blade + lean, t[1] - height, colour);
    }
}

void PaintWater(Canvas& c) {
  // Bands across all five shimmer entries: as the walk rotates them the
  // waves roll along the pond.
  Paint(c, [](int x, int y) {
    // A tile's width adds 10 to the band and its height adds 20. Both are multiples of the five
    // cycle entries, so the waves cross tile edges without a break. A change to the slope or the
    // divisor has to keep that.
    const int band = (x + 2 * y + Triangle(y, 20) / 2) / 2;
    return static_cast<Byte>(WaterCycleFirst + band % CycleLength);
  });
  constexpr int Glints[][2] = {{5, 4}, {15, 11}, {9, 17}};
  // Glints use a colour outside the cycle, so they stay still while the water moves under them.
  for (const auto& g : Glints) FillRect(c, g[0], g[1], 2, 1, Pale1);
}

// One pixel of a shore by how far it lies into the sand: dry sand, then wet
// sand at the water's edge, a line of foam, then the water left as it is.
void PaintShoreline(Canvas& c, const Canvas& sand, int x, int y, int depth) {
  // Depths of 2 and more are dry, 0 and 1 are wet, -1 is foam, and anything lower is not written
  // at all. The caller therefore has to paint the water before the shore.
  if (depth >= 2)
    PutPixel(c, x, y, PixelAt(sand, x, y));
  else if (depth >= 0)
    PutPixel(c, x, y, Sand.first);
  else if (depth == -1)
    PutPixel(c, x, y, Pale1);
}

// Sand around the water on the sides named; corners round the water off.
enum Side : unsigned { North = 1, South = 2, East = 4, West = 8 };

void PaintShore(Canvas& c, unsigned sides) {
  PaintWater(c);
  Canvas sand = MakeCanvas(CellSize, CellSize);
  PaintSand(sand, 9);
  // A corner needs one side from each pair. With a single side the shore is a straight strip
  // instead.
  const bool corner = (sides & (North | South)) && (sides & (East | West));
  for (int y = 0; y < CellSize; ++y)
    for (int x = 0; x < CellSize; ++x) {
      int depth = 0;  // how far into the sand the pixel lies; below 0 is water
      if (corner) {
        // The circle's centre sits just outside the corner opposite the sand. For north and west
        // it is (20, 20), so the water is a quarter disc at the lower right and the sand is what
        // lies beyond it.
        const int cx = (sides & West) ? CellSize : -1;
        const int cy = (sides & North) ? CellSize : -1;
        const int dx = x - cx, dy = y - cy;
        // Counts up to the whole part of the square root, so the distance is rounded down.
        int distance = 0;
        while ((distance + 1) * (distance + 1) <= dx * dx + dy * dy) ++distance;
        // Foam falls at distance 14 and wet sand at 15 and 16. For north and west the pixel (0, 0)
        // is 28 away, giving 13, well into dry sand.
        depth = distance - 15;
      } else {
        // Along runs with the shoreline and shapes its wobble; across counts rows or columns in
        // from the sandy edge.
        const int along = (sides & (North | South)) ? x : y;
        const int across = (sides & North)   ? y
                           : (sides & South) ? Last - y
                           : (sides & West)  ? x
                                             : Last - x;
        // Without the wobble, rows 0 to 2 are dry, 3 and 4 wet and 5 foam. Where along % 10 is 4,
        // 5 or 6 the sand reaches one pixel further, moving the foam to 6.
        depth = 5 - across + (Triangle(along, 10) > 3 ? 1 : 0) - 1;
      }
      PaintShoreline(c, sand, x, y, depth);
    }
}

// Water with a bite of sand in one corner, where the shore turns inwards.
void PaintInsideShore(Canvas& c, unsigned corner) {
  PaintWater(c);
  Canvas sand = MakeCanvas(CellSize, CellSize);
  PaintSand(sand, 9);
  // Here the centre lies outside the sandy corner itself, so depth falls with distance, the
  // reverse of PaintShore's corners. The corner has to name one side of each pair, as a missing
  // West is taken for East and a missing North for South.
  const int cx = (corner & West) ? -1 : CellSize, cy = (corner & North) ? -1 : CellSize;
  for (int y = 0; y < CellSize; ++y)
    for (int x = 0; x < CellSize; ++x) {
      // The nearest pixel is at distance 1 and gets depth 6; foam comes at distance 8.
      const int depth = 7 - IntegerSqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
      PaintShoreline(c, sand, x, y, depth);
    }
}

// --- Things standing on the ground ----------------------------------------

void CastShadow(Canvas& c, int cx, int cy, int rx, int ry, Byte dark) {
  // The shadow is solid, not blended, so it must come after the ground and before the object that
  // casts it. Callers pass a dark entry that suits the ground.
  FillEllipse(c, cx, cy, rx, ry, dark);
}

void PaintRound(Canvas& c, int cx, int cy, int rx, int ry, Ramp ramp) {
  // Lit from the upper left: lighter towards it, darker away from it.
  for (int y = cy - ry; y <= cy + ry; ++y)
    for (int x = cx - rx; x <= cx + rx; ++x) {
      const int dx = x - cx, dy = y - cy;
      if (!InEllipse(dx, dy, rx, ry)) continue;
      // The centre gets 160, the leftmost pixel 210 and the rightmost 110; up and down work the
      // same way. The max keeps a radius of 0 from dividing by zero.
      const int light = 160 - (dx * 50) / std::max(rx, 1) - (dy * 50) / std::max(ry, 1);
      PutPixel(c, x, y, ramp.At(light));
    }
}

void PaintPalm(Canvas& c) {
  PaintGrass(c, 11);
  CastShadow(c, 12, 17, 8, 2, DarkGreen.first + 1);
  for (int y = 7; y <= 18; ++y) {
    // The trunk leans one column for every five rows: its foot on row 18 starts at column 9 and
    // its top on row 7 at column 11, the column the crown is centred on.
    const int x = 9 + (18 - y) / 5;
    FillRect(c, x, y, 3, 1, (y % 3 == 0) ? Wood.first : Wood.first + 2);
    PutPixel(c, x, y, Wood.first + 4);
  }
  // Painted after the trunk so that the fronds hang over it; the two brown pixels then go on top
  // of the fronds.
  PaintPalmCrown(c, 11, 6, 14, Green.first + 8, Green.first + 3);
  PutPixel(c, 10, 7, Brown.first + 2);
  PutPixel(c, 12, 8, Brown.first + 2);
}

void PaintBush(Canvas& c) {
  PaintGrass(c, 12);
  CastShadow(c, 11, 15, 8, 3, DarkGreen.first + 1);
  // Each ball covers part of the one before, so the last one, lowest in the cell, looks nearest.
  // The berries have to come after all three.
  PaintRound(c, 7, 10, 5, 5, Green);
  PaintRound(c, 13, 9, 6, 6, Green);
  PaintRound(c, 10, 13, 6, 4, Green);
  constexpr int Berries[][2] = {{6, 8}, {14, 6}, {11, 12}, {16, 11}};
  for (const auto& b : Berries) PutPixel(c, b[0], b[1], Red.first + 4);
}

void PaintRock(Canvas& c) {
  PaintSand(c, 13);
  CastShadow(c, 12, 15, 8, 3, Sand.first);
  PaintRound(c, 10, 11, 8, 6, Grey);
  DrawLine(c, 6, 12, 10, 9, Grey.first + 1);
  DrawLine(c, 10, 9, 12, 13, Grey.first + 1);
}

void PaintSmallRocks(Canvas& c) {
  PaintSand(c, 14);
  // Centre and radius. The shadow is moved two pixels right and down, away from the light that
  // PaintRound assumes.
  constexpr int Rocks[][3] = {{6, 7, 4}, {14, 10, 3}, {8, 15, 3}};
  for (const auto& r : Rocks) {
    CastShadow(c, r[0] + 2, r[1] + 2, r[2], r[2] / 2 + 1, Sand.first);
    PaintRound(c, r[0], r[1], r[2], r[2] - 1, Grey);
  }
}

void PaintCactus(Canvas& c) {
  PaintSand(c, 15);
  CastShadow(c, 12, 18, 6, 2, Sand.first);
  // A limb four pixels wide, dark at both edges and light within; y1 is included.
  auto arm = [&](int x, int y0, int y1) {
    for (int y = y0; y <= y1; ++y) {
      PutPixel(c, x, y, DarkGreen.first + 3);
      PutPixel(c, x + 1, y, Green.first + 5);
      PutPixel(c, x + 2, y, Green.first + 3);
      PutPixel(c, x + 3, y, DarkGreen.first + 4);
    }
  };
  arm(8, 2, 18);
  arm(3, 6, 11);
  // Joins the left arm to the trunk. It is drawn after both so that it covers the dark edges where
  // they meet.
  FillRect(c, 4, 11, 5, 2, Green.first + 3);
  arm(13, 4, 9);
  FillRect(c, 12, 9, 4, 2, Green.first + 3);
  FillRect(c, 8, 2, 4, 1, Green.first + 7);
  for (int y = 4; y < 18; y += 3) PutPixel(c, 9, y, Pale2);
}

// Flame pixels run through the five fire entries so the walk's rotation
// makes them flicker; the core stays bright yellow.
void PaintFlame(Canvas& c, int cx, int bottom, int height, int halfWidth) {
  for (int y = bottom - height; y <= bottom; ++y) {
    const int rise = bottom - y;
    // The flame narrows evenly to a single column at its tip, with one extra pixel each side in
    // the lower half. For height 6 and half-width 3 the half-widths are 4 at the base, 2 at rise 3
    // and 0 at the top.
    const int width = std::max(
        0, halfWidth - rise * halfWidth / std::max(height, 1) + (rise < height / 2 ? 1 : 0));
    for (int dx = -width; dx <= width; ++dx) {
      // The core leaves at least two flickering pixels on either side and stops at two thirds of
      // the height.
      const bool core = std::abs(dx) < width - 1 && rise < height * 2 / 3;
      PutPixel(c, cx + dx, y,
               core ? Yellow.At(255 - rise * 40)
                    : static_cast<Byte>(FireCycleFirst + (y + std::abs(dx)) % CycleLength));
    }
  }
}

void PaintBrazier(Canvas& c) {
  PaintFlagstones(c);
  CastShadow(c, 11, 17, 7, 2, Grey.first);
  FillRect(c, 5, 15, 2, 4, Shadow.first + 2);
  FillRect(c, 13, 15, 2, 4, Shadow.first + 2);
  PaintRound(c, 10, 13, 7, 3, Grey);
  // The dark mouth is laid over the bowl, and the flame's lowest row is the mouth's centre row, so
  // the fire seems to rise from inside.
  FillEllipse(c, 10, 11, 6, 1, Shadow.first);
  PaintFlame(c, 10, 11, 10, 5);
}

void PaintTorchPost(Canvas& c) {
  PaintSand(c, 16);
  CastShadow(c, 13, 19, 4, 1, Sand.first);
  FillRect(c, 9, 8, 2, 12, Wood.first + 2);
  FillRect(c, 9, 8, 1, 12, Wood.first + 4);
  FillRect(c, 7, 7, 6, 2, Shadow.first + 3);
  PaintFlame(c, 10, 6, 6, 3);
}

// The light top row is part of the given height. The fences also use this for their upright posts.
void PaintRail(Canvas& c, int x, int y, int width, int height) {
  FillRect(c, x, y, width, height, Wood.first + 2);
  FillRect(c, x, y, width, 1, Wood.first + 4);
}

void PaintFenceAcross(Canvas& c) {
  PaintSand(c, 17);
  FillRect(c, 0, 15, CellSize, 2, Sand.first);  // shadow of the rails
  // Rails on rows 7 and 12 run the full width, and PaintFencePost uses the same rows, so the two
  // tiles join.
  PaintRail(c, 0, 7, CellSize, 2);
  PaintRail(c, 0, 12, CellSize, 2);
  PaintRail(c, 9, 4, 3, 12);
  PutPixel(c, 9, 4, Wood.first + 4);
}

void PaintFenceDown(Canvas& c) {
  PaintSand(c, 18);
  FillRect(c, 12, 0, 2, CellSize, Sand.first);
  // Columns 8 to 11 are shared with PaintFencePost, so a fence running down meets its post without
  // a step.
  FillRect(c, 8, 0, 4, CellSize, Wood.first + 1);
  FillRect(c, 8, 0, 1, CellSize, Wood.first + 4);
  for (int y = 4; y < CellSize; y += 10) PaintRail(c, 7, y, 6, 3);
}

void PaintFencePost(Canvas& c) {
  PaintSand(c, 19);
  PaintRail(c, 0, 7, CellSize, 2);
  PaintRail(c, 0, 12, CellSize, 2);
  FillRect(c, 8, 0, 4, CellSize, Wood.first + 1);
  FillRect(c, 8, 0, 1, CellSize, Wood.first + 4);
  // The post is drawn last to cover the place where the rails and the upright fence cross.
  PaintRail(c, 7, 3, 6, 13);
  FillRect(c, 7, 3, 6, 1, Wood.first + 4);
}

void PaintWell(Canvas& c) {
  PaintSand(c, 20);
  CastShadow(c, 11, 16, 9, 3, Sand.first);
  PaintRound(c, 10, 11, 9, 7, Grey);
  // Dark nicks alternate between the upper rim on row 6 and the lower rim on row 16, at every
  // other column from 3 to 17.
  for (int a = 0; a < 8; ++a) PutPixel(c, 3 + 2 * a, a % 2 == 0 ? 6 : 16, Grey.first + 1);
  FillEllipse(c, 10, 11, 6, 4, Shadow.first + 1);
  // The water is set one row lower and one pixel smaller than the shaft, so a dark inner wall
  // shows around it.
  FillEllipse(c, 10, 12, 5, 3, WaterCycleFirst);
  // Pairs of columns share a cycle entry: x = 8 and 9 take entry 4, and 10 and 11 go back to 0.
  // When the walk rotates the entries, a ripple passes along the surface.
  for (int x = 6; x <= 14; ++x)
    PutPixel(c, x, 12 + (x % 3 == 0 ? 1 : 0), WaterCycleFirst + (x / 2) % CycleLength);
  FillRect(c, 1, 2, 2, 12, Wood.first + 2);
  FillRect(c, 17, 2, 2, 12, Wood.first + 2);
  PaintRail(c, 1, 2, 18, 2);
  FillRect(c, 10, 4, 1, 5, Brown.first + 6);
  FillRect(c, 9, 8, 3, 2, Wood.first);
}

// --- Houses ----------------------------------------------------------------

void PaintPlaster(Canvas& c, std::uint32_t seed) {
  // Adobe in the light end of the stone ramp, shaded under the roof's eave
  // and darker at the foot where sand has blown against it.
  Paint(c, [&](int x, int y) {
    if (y < 2) return static_cast<Byte>(Stone.first + 4);
    if (y < 3) return static_cast<Byte>(Stone.first + 3);
    if (y > 17) return static_cast<Byte>(Sand.first + 3);
    const int grain = HashBelow(x, y, seed, 100);
    // Noise above 150 and the grain each add one, so the wall keeps to the first three stone
    // entries between the eave and the foot.
    return static_cast<Byte>(Stone.first + (TileNoise(x, y, 5, seed) > 150 ? 1 : 0) +
                             (grain < 8 ? 1 : 0));
  });
}

void PaintHouseWall(Canvas& c) {
  PaintPlaster(c, 21);
}

void PaintHouseWindow(Canvas& c) {
  PaintPlaster(c, 22);
  FillRect(c, 4, 5, 12, 10, Wood.first + 1);
  FillRect(c, 5, 6, 10, 8, Leather.first);
  // The painting goes from the back forwards: dark room, lamplight, then the bars across them, and
  // last the sill below.
  FillRect(c, 5, 6, 10, 3, Leather.first + 1);
  FillRect(c, 6, 7, 3, 1, Yellow.first);  // lamplight inside
  FillRect(c, 9, 6, 2, 8, Wood.first + 2);
  FillRect(c, 5, 10, 10, 1, Wood.first + 2);
  FillRect(c, 3, 15, 14, 1, Stone.first);
  FillRect(c, 3, 16, 14, 1, Stone.first + 4);
}

void PaintSconce(Canvas& c) {
  FillRect(c, 9, 11, 2, 4, Shadow.first + 2);
  FillRect(c, 7, 10, 6, 2, Shadow.first + 3);
  // The flame's lowest row, 9, stands directly on the cup, which starts at row 10. House and room
  // walls share this, so moving it moves both torches.
  PaintFlame(c, 10, 9, 7, 3);
}

void PaintHouseWallTorch(Canvas& c) {
  PaintPlaster(c, 23);
  for (int y = 3; y < 11; ++y) PutPixel(c, 10, y, Stone.first + 2);  // soot
  PaintSconce(c);
}

// The doors call this before painting their leaf. The leaf starts one column further in, which
// leaves the frame showing as a border.
void PaintDoorway(Canvas& c, Byte frame) {
  FillRect(c, 3, 3, 14, 17, frame);
  FillEllipse(c, 10, 6, 7, 4, frame);
}

void PaintDoorPlanks(Canvas& c) {
  PaintPlaster(c, 24);
  PaintDoorway(c, Stone.first + 4);
  for (int x = 4; x <= 15; ++x)
    for (int y = 4; y <= 19; ++y) {
      const int dx = x - 10, dy = y - 7;
      // Above row 7 only pixels inside an ellipse 6 wide and 4 high from its centre are planked,
      // and the frame shows in the rest as an arch. On row 6, x = 4 gives 576 + 36, over the limit
      // of 576, and is skipped; x = 5 gives 436 and is kept.
      if (y < 7 && dx * dx * 16 + dy * dy * 36 > 36 * 16) continue;
      // A dark groove every fourth column, with two alternating wood shades between.
      PutPixel(c, x, y, (x - 4) % 4 == 0 ? Wood.first : Wood.first + 2 + (x % 2));
    }
  FillRect(c, 4, 8, 12, 1, Grey.first + 1);
  FillRect(c, 4, 15, 12, 1, Grey.first + 1);
  FillRect(c, 12, 11, 2, 2, Yellow.first + 2);
}

void PaintDoorTemple(Canvas& c) {
  PaintPlaster(c, 25);
  PaintDoorway(c, Yellow.first + 2);
  FillRect(c, 4, 4, 12, 16, Blue.first + 3);
  FillEllipse(c, 10, 6, 6, 3, Blue.first + 3);
  FillRect(c, 9, 4, 2, 16, Yellow.first + 1);
  // Studs on rows 7, 11 and 15, one on each half of the door.
  for (int y = 7; y < 19; y += 4) {
    PutPixel(c, 6, y, Blue.first + 7);
    PutPixel(c, 13, y, Blue.first + 7);
  }
  FillRect(c, 4, 4, 1, 16, Blue.first + 6);
}

void PaintDoorCurtain(Canvas& c) {
  PaintPlaster(c, 26);
  PaintDoorway(c, Wood.first);
  for (int x = 4; x <= 15; ++x)
    for (int y = 5; y <= 19; ++y) {
      // Stripes are three columns wide and the third column of each is its darker fold, so x = 4
      // to 6 is red with the fold at 6.
      const bool stripe = ((x - 4) / 3) % 2 == 0;
      const bool fold = (x - 4) % 3 == 2;
      PutPixel(c, x, y, stripe ? (fold ? Red.first + 1 : Red.first + 4) : (fold ? Pale1 : Pale2));
    }
  FillRect(c, 3, 4, 14, 1, Wood.first + 4);
}

enum class RoofStyle { Terracotta, Whitewash };

// One set of colours per style, so the edge code below serves both. North and west edges take the
// coping colour, south and east the shaded one.
struct RoofColours {
  Byte coping, copingLit, copingShade, innerLine, eave;
};

// Terracotta in courses of five rows, each course lit on its upper rim; or a
// whitewashed flat roof of large slabs. A coping runs round the outer edges.
void PaintRoof(Canvas& c, unsigned sides, RoofStyle style = RoofStyle::Terracotta) {
  const bool tiled = style == RoofStyle::Terracotta;
  if (tiled)
    Paint(c, [](int x, int y) {
      const int course = y % 5;
      // Each course moves the tile joints by two columns. The pattern repeats every 4 columns and
      // every 10 rows, both of which divide the cell, so roof tiles join without a seam.
      const int tile = (x + (y / 5) * 2) % 4;
      if (course == 4) return static_cast<Byte>(DarkRed.first + 3);
      if (tile == 3) return static_cast<Byte>(Red.first + 1);
      return static_cast<Byte>(course == 0 ? Red.first + 4 : Red.first + 3 - course / 2);
    });
  else
    Paint(c, [](int x, int y) {
      if (x % 10 == 9 || y % 10 == 9) return static_cast<Byte>(Stone.first + 2);
      return static_cast<Byte>(Stone.first + (HashBelow(x, y, 38, 100) < 15 ? 1 : 0));
    });
  const RoofColours colours =
      tiled ? RoofColours{Stone.first + 1, Stone.first, Stone.first + 2, DarkRed.first + 1,
                          Shadow.first + 2}
            : RoofColours{Grey.first + 9, White, Grey.first + 7, Stone.first + 3, Shadow.first + 2};
  // The sides are painted in the order north, south, west, east, and where two meet the later one
  // covers the corner. Changing the order changes how the corners look.
  if (sides & North) {
    FillRect(c, 0, 0, CellSize, 3, colours.coping);
    FillRect(c, 0, 0, CellSize, 1, colours.copingLit);
    FillRect(c, 0, 3, CellSize, 1, colours.innerLine);
  }
  if (sides & South) {
    FillRect(c, 0, 16, CellSize, 4, colours.copingShade);
    FillRect(c, 0, 16, CellSize, 1, colours.copingLit);
    FillRect(c, 0, 19, CellSize, 1, colours.eave);
  }
  if (sides & West) {
    FillRect(c, 0, 0, 3, CellSize, colours.coping);
    FillRect(c, 0, 0, 1, CellSize, colours.copingLit);
    FillRect(c, 3, (sides & North) ? 3 : 0, 1, (sides & South) ? 13 : CellSize, colours.innerLine);
  }
  if (sides & East) {
    FillRect(c, 17, 0, 3, CellSize, colours.copingShade);
    FillRect(c, 19, 0, 1, CellSize, colours.eave);
  }
}

void PaintAwning(Canvas& c) {
  PaintSand(c, 27);
  for (int x = 0; x < CellSize; ++x) {
    const bool red = (x / 5) % 2 == 0;
    // The hem's period equals the stripe width, so each stripe ends in one scallop: over its five
    // columns the hem lies on rows 14, 15, 17, 16 and 15.
    const int hem = 14 + Triangle(x, 5);
    for (int y = 0; y <= hem; ++y) {
      const int light = y < 3 ? 0 : (y < 10 ? 1 : 2);
      PutPixel(c, x, y,
               red ? static_cast<Byte>(Red.first + 2 + light) : (light == 0 ? Pale1 : Pale2));
    }
    // One row of shadow follows the scallops. The lowest is on row 18, still inside the cell.
    PutPixel(c, x, hem + 1, Sand.first);
  }
}

void PaintFruitStall(Canvas& c) {
  PaintSand(c, 28);
  FillRect(c, 0, 0, CellSize, 13, Wood.first + 3);
  FillRect(c, 0, 0, CellSize, 1, Wood.first + 4);
  // The front of the stall. Its dark board lines every five columns repeat with the cell, so
  // stalls side by side look like one.
  FillRect(c, 0, 13, CellSize, 5, Wood.first + 1);
  for (int x = 0; x < CellSize; x += 5) FillRect(c, x, 13, 1, 5, Wood.first);
  FillRect(c, 0, 18, CellSize, 2, Sand.first);
  constexpr struct {
    int x, y;
    Ramp ramp;
  } Fruit[] = {
      {3, 4, Yellow}, {7, 3, Yellow}, {5, 8, Yellow}, {12, 4, Red},
      {16, 3, Red},   {14, 8, Red},   {10, 9, Green}, {17, 9, Purple},
  };
  for (const auto& f : Fruit) PaintRound(c, f.x, f.y, 2, 2, f.ramp);
}

void PaintRing(Canvas& c, int cx, int cy, int radius, Byte value) {
  for (int y = cy - radius; y <= cy + radius; ++y)
    for (int x = cx - radius; x <= cx + radius; ++x) {
      const int d2 = (x - cx) * (x - cx) + (y - cy) * (y - cy);
      // Keeps the pixels between the circle of this radius and the next smaller one; for radius 8
      // these have a squared distance of 50 to 64.
      if (d2 <= radius * radius && d2 > (radius - 1) * (radius - 1)) PutPixel(c, x, y, value);
    }
}

void PaintBarrelOn(Canvas& c) {
  // Seen from above: the lid, its staves and two iron hoops.
  CastShadow(c, 12, 13, 8, 6, Shadow.first + 1);
  // The ground must already be there, since sand and planks both use this. The hoops go over the
  // lid and the staves over the inner hoop.
  PaintRound(c, 10, 10, 8, 8, Wood);
  PaintRing(c, 10, 10, 8, Grey.first + 1);
  PaintRing(c, 10, 10, 5, Grey.first + 3);
  for (int x = 6; x <= 14; x += 4) DrawLine(c, x, 6, x, 14, Wood.first);
}

void PaintBarrel(Canvas& c) {
  PaintSand(c, 29);
  PaintBarrelOn(c);
}

void PaintCrate(Canvas& c) {
  PaintSand(c, 30);
  FillRect(c, 5, 17, 14, 2, Sand.first);
  FillRect(c, 3, 3, 14, 14, Wood.first + 3);
  FrameRect(c, 3, 3, 14, 14, Wood.first);
  // The inner frame and the two braces share a shade, so they read as one piece set inside the
  // darker outer frame.
  FrameRect(c, 4, 4, 12, 12, Wood.first + 1);
  DrawLine(c, 4, 4, 15, 15, Wood.first + 1);
  DrawLine(c, 15, 4, 4, 15, Wood.first + 1);
  FillRect(c, 3, 3, 14, 1, Wood.first + 4);
}

// --- Rooms -----------------------------------------------------------------

void PaintFloorPlanks(Canvas& c) {
  Paint(c, [](int x, int y) {
    const int plank = y / 5;
    // Moves the joint from plank to plank: the four planks have theirs at columns 0, 7, 14 and 1.
    const int joint = (plank * 7) % CellSize;
    if (y % 5 == 4 || x == joint) return static_cast<Byte>(Brown.first);
    const int grain = HashBelow(x / 3, y, 31, 100) < 20 ? 1 : 0;
    // The shade changes at the joint, so the two ends look like separate boards: plank 1 has entry
    // 2 left of column 7 and entry 1 right of it, before grain. The grain is hashed on x / 3,
    // which draws it out into streaks along the wood.
    return static_cast<Byte>(Wood.first + 1 + (plank + (x > joint ? 1 : 0)) % 2 + grain);
  });
}

void PaintFloorStone(Canvas& c) {
  Paint(c, [](int x, int y) {
    const int sx = x % 10, sy = y % 10;
    if (sx == 9 || sy == 9) return static_cast<Byte>(Stone.first + 4);
    if (sx == 0 || sy == 0) return static_cast<Byte>(Stone.first);
    // A chequerboard of two slabs each way. Two is even, so the pattern carries on into the
    // neighbouring tiles.
    const int slab = ((x / 10) + (y / 10)) % 2;
    return static_cast<Byte>(Stone.first + 1 + slab + (HashBelow(x, y, 32, 100) < 6 ? 1 : 0));
  });
}

void PaintRug(Canvas& c) {
  Paint(c, [](int x, int y) {
    const int dx = std::abs(x % 10 - 5), dy = std::abs(y % 10 - 5);
    // Steps from the middle of a 10 by 10 block, which makes diamonds: purple up to 1, light red
    // for 2 and 3, a yellow line at 4 and darker red outside. The pixel (3, 4) is 2 + 1 = 3 steps
    // away and so light red.
    const int ring = dx + dy;
    if (ring == 4) return static_cast<Byte>(Yellow.first + 2);
    if (ring < 2) return static_cast<Byte>(Purple.first + 3);
    if (ring < 4) return static_cast<Byte>(Red.first + 4);
    return static_cast<Byte>(Red.first + 2);
  });
}

void PaintRoomWall(Canvas& c, std::uint32_t seed = 33) {
  Paint(c, [&](int x, int y) {
    // Rows 0 to 2 are a beam and rows 15 to 19 a wooden skirting with a lit top edge. Only the
    // rows between them get plaster, which uses stone entries 1 to 3.
    if (y < 3) return static_cast<Byte>(y == 2 ? Wood.first : Wood.first + 2);
    if (y >= 15) return static_cast<Byte>(y == 15 ? Wood.first + 4 : Wood.first + 1);
    const int grain = HashBelow(x, y, seed, 100);
    return static_cast<Byte>(Stone.first + 1 + (TileNoise(x, y, 5, seed) > 140 ? 1 : 0) +
                             (grain < 6 ? 1 : 0));
  });
}

void PaintRoomWallTorch(Canvas& c) {
  PaintRoomWall(c, 34);
  PaintSconce(c);
}

void PaintRoomWallShelf(Canvas& c) {
  PaintRoomWall(c, 35);
  for (int shelf : {8, 14}) {
    FillRect(c, 1, shelf, 18, 1, Wood.first + 4);
    FillRect(c, 1, shelf + 1, 18, 1, Wood.first);
  }
  constexpr struct {
    int x, width, height;
    Ramp ramp;
  } Upper[] = {{2, 3, 4, Red}, {6, 2, 5, Cyan}, {9, 3, 3, Yellow}, {13, 4, 4, Purple}};
  // Centre and radius add up to row 8, so each item, whatever its height, stands on the upper
  // shelf.
  for (const auto& item : Upper)
    PaintRound(c, item.x + item.width / 2, 8 - item.height / 2, item.width / 2, item.height / 2,
               item.ramp);
  constexpr Ramp Books[] = {Green, Blue, Purple, Red, Steel};
  // Even books are four rows high from row 10 and odd ones three from row 11, so both end on row
  // 13, just above the lower shelf.
  for (int b = 0; b < 10; ++b)
    FillRect(c, 2 + b * 2, 10 + b % 2, 2, 4 - b % 2, Books[b % 5].At(128 + (b % 2) * 80));
}

void PaintRoomExit(Canvas& c) {
  // The doorway in the south wall looks out on the bright street.
  PaintRoomWall(c, 36);
  // The level climbs from 120 at the top to 234 on the last row, brightening towards the street.
  for (int y = 0; y < CellSize; ++y) FillRect(c, 3, y, 14, 1, Sand.At(120 + y * 6));
  FillRect(c, 2, 0, 1, CellSize, Wood.first);
  FillRect(c, 17, 0, 1, CellSize, Wood.first);
  FillRect(c, 4, 0, 12, 4, Leather.first + 1);
  for (int x = 4; x < 16; x += 2) PutPixel(c, x, 3, Leather.first + 2);
}

// The top of a wall seen from above, for the sides and the front of a room:
// a thick cap of dark plaster with its edges picked out.
void PaintRoomWallTop(Canvas& c) {
  Paint(c, [](int x, int y) {
    const int grain = HashBelow(x, y, 37, 100);
    return static_cast<Byte>(grain < 10 ? Wood.first + 1 : Stone.first + 4);
  });
  // Lines at 0, 5, 10 and 15 only; the next tile's line at 0 closes the last square.
  for (int i = 0; i < CellSize; i += 5) {
    FillRect(c, i, 0, 1, CellSize, Wood.first + 2);
    FillRect(c, 0, i, CellSize, 1, Wood.first + 2);
  }
}

void PaintTable(Canvas& c) {
  PaintFloorPlanks(c);
  FillRect(c, 3, 15, 15, 3, Brown.first);  // shadow
  FillRect(c, 2, 3, 16, 11, Wood.first + 3);
  FillRect(c, 2, 3, 16, 1, Wood.first + 4);
  // The front edge covers the upper row of the shadow, and the legs go over the rest, so the
  // shadow has to be painted first.
  FillRect(c, 2, 14, 16, 2, Wood.first);
  FillRect(c, 3, 16, 2, 3, Wood.first);
  FillRect(c, 15, 16, 2, 3, Wood.first);
  PaintRound(c, 7, 8, 3, 2, Grey);
  PaintRound(c, 13, 7, 2, 2, Leather);
}

void PaintStool(Canvas& c) {
  PaintFloorPlanks(c);
  FillRect(c, 6, 14, 2, 4, Wood.first);
  FillRect(c, 12, 14, 2, 4, Wood.first);
  FillEllipse(c, 11, 17, 5, 1, Brown.first);
  PaintRound(c, 10, 11, 6, 4, Wood);
}

void PaintBed(Canvas& c) {
  PaintFloorPlanks(c);
  FillRect(c, 2, 1, 16, 19, Wood.first);
  FillRect(c, 3, 2, 14, 5, Pale2);
  FillRect(c, 3, 6, 14, 1, Pale1);
  // The blanket darkens towards the foot, from level 200 on row 7 to 112 on row 18. The two
  // stripes after it would be lost if they were painted earlier.
  for (int y = 7; y < 19; ++y) FillRect(c, 3, y, 14, 1, Blue.At(200 - (y - 7) * 8));
  FillRect(c, 3, 9, 14, 1, Blue.first + 8);
  FillRect(c, 3, 15, 14, 1, Blue.first + 3);
}

void PaintCounter(Canvas& c) {
  PaintFloorPlanks(c);
  FillRect(c, 0, 16, CellSize, 2, Brown.first);
  // Top and front run the full width, so counters placed side by side join into one.
  FillRect(c, 0, 3, CellSize, 7, Wood.first + 3);
  FillRect(c, 0, 3, CellSize, 1, Wood.first + 4);
  FillRect(c, 0, 10, CellSize, 6, Wood.first + 1);
  for (int x = 2; x < CellSize; x += 5) FillRect(c, x, 11, 1, 4, Wood.first);
  PaintRound(c, 14, 6, 2, 2, Grey);
}

void PaintCask(Canvas& c) {
  PaintFloorPlanks(c);
  PaintBarrelOn(c);
}

void PaintChest(Canvas& c) {
  PaintFloorPlanks(c);
  FillRect(c, 3, 16, 15, 2, Brown.first);
  FillRect(c, 2, 5, 16, 11, Wood.first + 2);
  FillRect(c, 2, 5, 16, 4, Wood.first + 3);
  FillRect(c, 2, 5, 16, 1, Wood.first + 4);
  FillRect(c, 2, 9, 16, 1, Wood.first);
  // The iron bands go over both lid and body, and the lock comes last because it lies across the
  // dark line between them.
  FillRect(c, 5, 5, 2, 11, Grey.first + 2);
  FillRect(c, 13, 5, 2, 11, Grey.first + 2);
  FillRect(c, 9, 9, 2, 3, Yellow.first + 3);
}

void PaintPillar(Canvas& c) {
  PaintFloorStone(c);
  FillEllipse(c, 11, 18, 7, 1, Stone.first + 4);
  FillRect(c, 3, 15, 14, 4, Grey.first + 6);
  FillRect(c, 3, 15, 14, 1, Grey.first + 9);
  // Brightest at column 7, left of the middle, and 28 levels darker per column away from it: 194
  // at column 5, but 54 at column 14. This makes the shaft look round.
  for (int x = 5; x <= 14; ++x) FillRect(c, x, 3, 1, 12, Grey.At(250 - std::abs(x - 7) * 28));
  FillRect(c, 4, 1, 12, 2, Grey.first + 8);
  FillRect(c, 4, 3, 12, 1, Grey.first + 4);
}

void PaintAltar(Canvas& c) {
  PaintFloorStone(c);
  FillRect(c, 3, 17, 15, 2, Stone.first + 4);
  FillRect(c, 2, 7, 16, 10, Grey.first + 7);
  FillRect(c, 2, 7, 16, 2, Pale2);
  FillRect(c, 5, 9, 10, 8, Purple.first + 3);
  FillRect(c, 9, 9, 2, 8, Yellow.first + 3);
  for (int x : {4, 15}) {
    FillRect(c, x, 3, 2, 4, Pale1);
    PaintFlame(c, x, 2, 3, 1);
  }
}

void PaintAnvil(Canvas& c) {
  PaintFloorStone(c);
  FillEllipse(c, 11, 17, 7, 2, Stone.first + 4);
  FillRect(c, 7, 11, 6, 6, Shadow.first + 3);
  FillRect(c, 5, 16, 10, 2, Shadow.first + 2);
  FillRect(c, 3, 6, 14, 5, Grey.first + 2);
  FillRect(c, 3, 6, 14, 1, Grey.first + 6);
  // The horn sticks out to the left as far as the cell's edge.
  FillRect(c, 0, 7, 4, 2, Grey.first + 2);
  PutPixel(c, 0, 7, Grey.first + 6);
}

void PaintForge(Canvas& c) {
  PaintFloorStone(c);
  Paint(c, [&](int x, int y) {
    // Hands back the pixel already there, so the stone floor stays visible in the top four rows.
    if (y < 4) return PixelAt(c, x, y);
    // A mortar row every fourth row, and an upright joint every six columns that moves by three
    // from one course to the next.
    const bool mortar = y % 4 == 3 || (x + (y / 4) * 3) % 6 == 0;
    return static_cast<Byte>(mortar ? DarkRed.first + 1 : Red.first + 1 + (y / 4) % 2);
  });
  FillRect(c, 3, 7, 14, 7, Shadow.first);
  // Every third diagonal of the coals is a fixed red; the others use the fire cycle and glow as it
  // rotates.
  for (int x = 4; x < 16; ++x)
    for (int y = 10; y < 14; ++y)
      PutPixel(c, x, y,
               (x + y) % 3 == 0 ? Red.first + 4
                                : static_cast<Byte>(FireCycleFirst + (x + y) % CycleLength));
  PaintFlame(c, 10, 10, 5, 4);
}

void PaintPots(Canvas& c) {
  PaintFloorStone(c);
  // Centre and radius of each jar. The third overlaps the others' space and is drawn last, so it
  // stands in front.
  constexpr int Jars[][3] = {{6, 9, 5}, {14, 7, 4}, {12, 14, 4}};
  for (const auto& j : Jars) {
    FillEllipse(c, j[0] + 2, j[1] + j[2] - 1, j[2], 2, Stone.first + 4);
    PaintRound(c, j[0], j[1], j[2], j[2], Sand);
    FillEllipse(c, j[0], j[1] - j[2] + 1, j[2] / 2, 1, Shadow.first + 1);
  }
}

// --- The temple's dome, three tiles wide and two high ---------------------

constexpr int DomeColumns = 3, DomeRows = 2;

// The whole dome on the roof it stands on, from which each tile cuts its part.
Canvas DrawDome() {
  Canvas dome = MakeCanvas(DomeColumns * CellSize, DomeRows * CellSize);
  Canvas roof = MakeCanvas(CellSize, CellSize), eave = MakeCanvas(CellSize, CellSize);
  PaintRoof(roof, 0, RoofStyle::Whitewash);
  // Only the lower row of tiles has the south edge, so the dome's background matches the flat roof
  // pieces beside it.
  PaintRoof(eave, South, RoofStyle::Whitewash);
  for (int i = 0; i < DomeColumns; ++i) {
    Blit(dome, roof, i * CellSize, 0);
    Blit(dome, eave, i * CellSize, CellSize);
  }
  // The dome covers columns 6 to 54 and rows 9 to 35. The finial rises 7 rows above it, and its
  // ball, of radius 2, just reaches row 0, so a taller dome would need a shorter finial.
  constexpr int Cx = 30, Base = 35, Rx = 24, Ry = 26;
  for (int y = Base - Ry; y <= Base; ++y)
    for (int x = Cx - Rx; x <= Cx + Rx; ++x) {
      const int dx = x - Cx, dy = y - Base;
      if (!InEllipse(dx, dy, Rx, Ry)) continue;
      // Lit from the upper left: white on that shoulder, steel blue in the shade.
      const int light = 200 - dx * 120 / Rx + dy * 40 / Ry;
      // At the middle of the base the level is 200, which gives Pale2; at its right end it is 80,
      // which gives Steel.At(160).
      Byte value = light > 210   ? White
                   : light > 160 ? Pale2
                   : light > 110 ? Pale1
                                 : Steel.At(light * 2);
      // Adding 100 keeps the remainder positive left of the centre and places the ribs evenly at
      // 4, 12 and 20 columns on either side. They are left out where the light is 200 or more.
      if ((dx + 100) % 8 == 0 && light < 200) value = Steel.first + 2;  // ribs
      PutPixel(dome, x, y, value);
    }
  FillRect(dome, Cx - Rx, Base - 2, 2 * Rx + 1, 3, Yellow.first + 2);
  FillRect(dome, Cx - Rx, Base - 2, 2 * Rx + 1, 1, Yellow.first + 4);
  FillRect(dome, Cx - 1, Base - Ry - 7, 2, 8, Yellow.first + 3);
  FillEllipse(dome, Cx, Base - Ry - 7, 2, 2, Yellow.first + 4);
  return dome;
}

void PaintDomePart(Canvas& c, int part) {
  // Drawn once, on the first dome tile asked for, and then only read by all six.
  static const Canvas dome = DrawDome();
  // Parts count along the rows: part 4 is column 1 of row 1 and is cut from (20, 20).
  const int left = (part % DomeColumns) * CellSize, top = (part / DomeColumns) * CellSize;
  for (int y = 0; y < CellSize; ++y)
    for (int x = 0; x < CellSize; ++x) PutPixel(c, x, y, PixelAt(dome, left + x, top + y));
}

using Painter = void (*)(Canvas&);
// Leaves the canvas as MakeCanvas made it.
void PaintVoid(Canvas&) {}
// A default argument isn't part of a function's type, so PaintSand can't go into the table itself.
// This and the next two wrappers give such painters the plain signature.
void PaintSandPlain(Canvas& c) {
  PaintSand(c);
}
void PaintGrassPlain(Canvas& c) {
  PaintGrass(c);
}
void PaintRoomWallPlain(Canvas& c) {
  PaintRoomWall(c);
}

// Indexed by the value of Tile, in the same order as TileNames. The lambdas capture nothing, which
// is what lets them turn into plain function pointers.
constexpr Painter Painters[] = {
    PaintVoid,
    PaintSandPlain,
    PaintPebbles,
    PaintRipples,
    PaintDune,
    PaintPath,
    PaintFlagstones,
    PaintGrassPlain,
    PaintTufts,
    PaintWater,
    [](Canvas& c) { PaintShore(c, North | West); },
    [](Canvas& c) { PaintShore(c, North); },
    [](Canvas& c) { PaintShore(c, North | East); },
    [](Canvas& c) { PaintShore(c, West); },
    [](Canvas& c) { PaintShore(c, East); },
    [](Canvas& c) { PaintShore(c, South | West); },
    [](Canvas& c) { PaintShore(c, South); },
    [](Canvas& c) { PaintShore(c, South | East); },
    [](Canvas& c) { PaintInsideShore(c, North | West); },
    [](Canvas& c) { PaintInsideShore(c, North | East); },
    [](Canvas& c) { PaintInsideShore(c, South | West); },
    [](Canvas& c) { PaintInsideShore(c, South | East); },
    PaintPalm,
    PaintBush,
    PaintRock,
    PaintSmallRocks,
    PaintCactus,
    PaintBrazier,
    PaintTorchPost,
    PaintFenceAcross,
    PaintFenceDown,
    PaintFencePost,
    PaintWell,
    PaintHouseWall,
    PaintHouseWindow,
    PaintHouseWallTorch,
    PaintDoorPlanks,
    PaintDoorTemple,
    PaintDoorCurtain,
    [](Canvas& c) { PaintRoof(c, North | West); },
    [](Canvas& c) { PaintRoof(c, North); },
    [](Canvas& c) { PaintRoof(c, North | East); },
    [](Canvas& c) { PaintRoof(c, West); },
    [](Canvas& c) { PaintRoof(c, 0); },
    [](Canvas& c) { PaintRoof(c, East); },
    [](Canvas& c) { PaintRoof(c, South | West); },
    [](Canvas& c) { PaintRoof(c, South); },
    [](Canvas& c) { PaintRoof(c, South | East); },
    [](Canvas& c) { PaintRoof(c, North | West, RoofStyle::Whitewash); },
    [](Canvas& c) { PaintRoof(c, North, RoofStyle::Whitewash); },
    [](Canvas& c) { PaintRoof(c, North | East, RoofStyle::Whitewash); },
    [](Canvas& c) { PaintRoof(c, West, RoofStyle::Whitewash); },
    [](Canvas& c) { PaintRoof(c, 0, RoofStyle::Whitewash); },
    [](Canvas& c) { PaintRoof(c, East, RoofStyle::Whitewash); },
    [](Canvas& c) { PaintRoof(c, South | West, RoofStyle::Whitewash); },
    [](Canvas& c) { PaintRoof(c, South, RoofStyle::Whitewash); },
    [](Canvas& c) { PaintRoof(c, South | East, RoofStyle::Whitewash); },
    PaintAwning,
    PaintFruitStall,
    PaintBarrel,
    PaintCrate,
    PaintFloorPlanks,
    PaintFloorStone,
    PaintRug,
    PaintRoomWallPlain,
    PaintRoomWallTorch,
    PaintRoomWallShelf,
    PaintRoomExit,
    PaintRoomWallTop,
    PaintTable,
    PaintStool,
    PaintBed,
    PaintCounter,
    PaintCask,
    PaintChest,
    PaintPillar,
    PaintAltar,
    PaintAnvil,
    PaintForge,
    PaintPots,
    [](Canvas& c) { PaintDomePart(c, 0); },
    [](Canvas& c) { PaintDomePart(c, 1); },
    [](Canvas& c) { PaintDomePart(c, 2); },
    [](Canvas& c) { PaintDomePart(c, 3); },
    [](Canvas& c) { PaintDomePart(c, 4); },
    [](Canvas& c) { PaintDomePart(c, 5); },
};
// As with the names, this catches a missing painter but not one in the wrong place.
static_assert(std::size(Painters) == DrawnTiles);

}  // namespace

// The index isn't checked, so the tile must be one of the drawn ones.
std::string_view TileName(Tile tile) {
  return TileNames[static_cast<std::size_t>(tile)];
}

// The reverse of TileName. The match is exact, including case, and an unknown name gives nullopt.
std::optional<Tile> TileByName(std::string_view name) {
  for (std::size_t i = 0; i < DrawnTiles; ++i)
    if (TileNames[i] == name) return static_cast<Tile>(i);
  return std::nullopt;
}

// Pairs of sides are tested first because a single side would match them too. With land on three
// sides the first pair wins: north, west and east give ShoreNorthWest.
Tile ShoreFor(Neighbours land) {
  if (land.north && land.west) return Tile::ShoreNorthWest;
  if (land.north && land.east) return Tile::ShoreNorthEast;
  if (land.south && land.west) return Tile::ShoreSouthWest;
  if (land.south && land.east) return Tile::ShoreSouthEast;
  if (land.north) return Tile::ShoreNorth;
  if (land.south) return Tile::ShoreSouth;
  if (land.west) return Tile::ShoreWest;
  if (land.east) return Tile::ShoreEast;
  // Reached only when no side is land, so a diagonal counts only where the water continues on all
  // four sides.
  if (land.northWest) return Tile::ShoreInsideNorthWest;
  if (land.northEast) return Tile::ShoreInsideNorthEast;
  if (land.southWest) return Tile::ShoreInsideSouthWest;
  if (land.southEast) return Tile::ShoreInsideSouthEast;
  return Tile::Water;
}

Tile RoofFor(Tile middle, Neighbours outside) {
  // The nine pieces of a roof run north-west to south-east after its first.
  const Byte first = static_cast<Byte>(middle == Tile::FlatRoofMiddle ? Tile::FlatRoofNorthWest
                                                                      : Tile::RoofNorthWest);
  // North wins over south and west over east if both are outside. South and east outside give row
  // 2 and column 2, so first + 8, the south-east piece.
  const int row = outside.north ? 0 : outside.south ? 2 : 1;
  const int column = outside.west ? 0 : outside.east ? 2 : 1;
  return static_cast<Tile>(first + row * 3 + column);
}

bool SameRoof(Tile middle, Tile tile) {
  // The dome pieces count as part of the flat roof they stand on. The ranges rely on each group
  // being consecutive in the enum.
  if (middle == Tile::FlatRoofMiddle)
    return (tile >= Tile::FlatRoofNorthWest && tile <= Tile::FlatRoofSouthEast) ||
           (tile >= Tile::DomeNorthWest && tile <= Tile::DomeSouthEast);
  return tile >= Tile::RoofNorthWest && tile <= Tile::RoofSouthEast;
}

bool IsWaterTile(Tile tile) {
  // Open water and all its shores form one run in the enum, so a tile put between them would count
  // as water.
  return tile >= Tile::Water && tile <= Tile::ShoreInsideSouthEast;
}

Picture DrawTile(Tile tile) {
  Canvas canvas = MakeCanvas(CellSize, CellSize);
  // An unchecked index, as in TileName.
  Painters[static_cast<std::size_t>(tile)](canvas);
  return ToPicture(canvas);
}

Bytes BuildTileSet() {
  // The file has its full size from the start, filled with zeros, so any room after the last drawn
  // tile stays zero. Tile i begins at i * PictureBytes.
  Bytes file(TileSetFileBytes, 0);
  for (std::size_t i = 0; i < DrawnTiles; ++i) {
    const Picture picture = DrawTile(static_cast<Tile>(i));
    std::copy(picture.begin(), picture.end(), file.begin() + std::ptrdiff_t(i * PictureBytes));
  }
  return file;
}

}  // namespace tourdata
