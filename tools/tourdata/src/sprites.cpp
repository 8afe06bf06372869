/*
 * Draws the hero and the rain as single-cell pictures and joins them into the bytes of their two
 * files. The hero is typed in as character grids: DrawHero picks a torso and a pair of legs, and
 * PaintArt turns each character into a palette entry through HeroColour. The rain is worked out
 * from a fixed head pixel instead. Both build functions append pictures with nothing between them,
 * so the order of their loops is the layout of the file.
 */
#include "sprites.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string_view>

#include "canvas.h"
#include "walk_palette.h"

namespace tourdata {
namespace {

using namespace walk;

// The hero as pixel art: the upper sixteen rows per facing, the last four
// (his legs) per facing and stride.
constexpr int TorsoRows = 16;
// Torso and legs together fill the cell. A leg grid with too few rows would still compile, its
// missing rows being empty views that PaintArt draws as see-through.
constexpr int LegRows = CellSize - TorsoRows;
using TorsoArt = std::array<std::string_view, TorsoRows>;
using LegArt = std::array<std::string_view, LegRows>;

constexpr TorsoArt TorsoDown = {
    "....................", "........kkkk........", ".......khhhhk.......", "......khhHHhhk......",
    "......khhhhhhk......", "......kHssssHk......", "......ksessesk......", ".......kssssk.......",
    "......kkcCCckk......", ".....kcCCccCCck.....", "....kcCccccccdck....", "....kcCccccccdck....",
    "....kcbbbybbbbck....", "....ksccccccccsk....", ".....kccccccdck.....", ".....kkppppppkk.....",
};
constexpr TorsoArt TorsoUp = {
    "....................", "........kkkk........", ".......khhhhk.......", "......khhHHhhk......",
    "......khhhhhhk......", "......khhhhhhk......", "......khhhhhhk......", ".......khhhhk.......",
    "......kkcccckk......", ".....kcccccccck.....", "....kcCccccccdck....", "....kcCccccccdck....",
    "....kcbbbbbbbbck....", "....ksccccccccsk....", ".....kccccccdck.....", ".....kkppppppkk.....",
};
// Also serves for facing left, where DrawHero mirrors it.
constexpr TorsoArt TorsoRight = {
    "....................", "........kkkk........", ".......khhhhk.......", "......khhhHHhk......",
    "......khhhhhhk......", "......khhhsssk......", "......khhssesk......", ".......khssssk......",
    ".......kkcCckk......", "......kcCCcCck......", "......kcCccccdk.....", "......kcCcCcsdk.....",
    "......kbbbbybbk.....", "......kcccccsck.....", "......kccccccdk.....", "......kkpppppkk.....",
};
// Facing the viewer (or away), the striding legs are mirrored for the other step.
constexpr LegArt LegsFrontStanding = {"......kppkkppk......", "......kpPkkpPk......",
                                      "......kookkook......", "......kkk..kkk......"};
// One leg is planted and the other shows only its boot. The art fills columns 6 to 13, which
// mirror onto themselves, so the flipped step stays in place under the torso.
constexpr LegArt LegsFrontStride = {"......kppkkook......", "......kpPkkkkk......",
                                    "......kook..........", "......kkk..........."};
constexpr LegArt LegsSideStanding = {".......kppppk.......", ".......kpPPpk.......",
                                     ".......kooook.......", ".......kkkkkk......."};
constexpr LegArt LegsSideStrideOne = {"......kppkppk.......", ".....kpPk.kpPk......",
                                      "....kook...kook.....", "....kkk.....kkkk...."};
constexpr LegArt LegsSideStrideTwo = {".......kppppk.......", "......kpPk.kpk......",
                                      ".....kook..kook.....", ".....kkk...kkkk....."};

Byte HeroColour(char key) {
  switch (key) {
    case '.':
      return 0;
    case 'k':
      return Shadow.first;  // outline
    case 'h':
      return Wood.first;  // hair
    case 'H':
      return Wood.first + 3;
    case 's':
      return Sand.first + 8;  // skin
    case 'S':
      return Sand.first + 6;
    case 'e':
      return Shadow.first + 1;  // eyes
    case 'c':
      return Steel.first + 1;  // tunic
    case 'C':
      return Steel.first + 3;
    case 'd':
      return Steel.first;
    case 'b':
      return Leather.first;  // belt
    case 'y':
      return Yellow.first + 3;  // buckle
    case 'p':
      return Brown.first + 3;  // trousers
    case 'P':
      return Brown.first + 1;
    case 'o':
      return Leather.first + 1;  // boots
    default:
      // An unknown key is found only when its art is painted, and it ends the whole program.
      std::fprintf(stderr, "tourdata: hero art uses an unknown colour key '%c'\n", key);
      std::exit(1);
  }
}

void PaintArt(Canvas& canvas, int top, std::span<const std::string_view> rows, bool mirror) {
  for (std::size_t r = 0; r < rows.size(); ++r)
    for (int x = 0; x < CellSize; ++x) {
      const std::string_view row = rows[r];
      // Mirrored, x = 6 reads column 13. The length test comes after the flip, so a short row is
      // padded on its right in the art, which is the left of a mirrored picture.
      const std::size_t column = std::size_t(mirror ? CellSize - 1 - x : x);
      PutPixel(canvas, x, top + int(r), HeroColour(column < row.size() ? row[column] : '.'));
    }
}

}  // namespace

Picture DrawHero(Facing facing, StridePhase phase) {
  const bool side = facing == Facing::Right || facing == Facing::Left;
  const TorsoArt& torso = facing == Facing::Down ? TorsoDown
                          : facing == Facing::Up ? TorsoUp
                                                 : TorsoRight;
  const LegArt* legs = &LegsFrontStanding;
  // Side views mirror their legs along with the torso; the front and back views replace this value
  // below when striding.
  bool mirrorLegs = facing == Facing::Left;
  if (phase != StridePhase::Standing) {
    if (side) {
      legs = phase == StridePhase::StrideOne ? &LegsSideStrideOne : &LegsSideStrideTwo;
    } else {
      legs = &LegsFrontStride;
      mirrorLegs = phase == StridePhase::StrideTwo;
    }
  } else if (side) {
    legs = &LegsSideStanding;
  }
  Canvas canvas = MakeCanvas(CellSize, CellSize);
  PaintArt(canvas, 0, torso, facing == Facing::Left);
  PaintArt(canvas, TorsoRows, *legs, mirrorLegs);
  return ToPicture(canvas);
}

// A picture's place is facing * 3 + phase in enum order: Up and Standing give 2 * 3 + 1 = 7.
Bytes BuildHeroFile() {
  Bytes file;
  for (Facing facing : {Facing::Down, Facing::Right, Facing::Up, Facing::Left})
    for (StridePhase phase :
         {StridePhase::StrideOne, StridePhase::Standing, StridePhase::StrideTwo}) {
      const Picture picture = DrawHero(facing, phase);
      file.insert(file.end(), picture.begin(), picture.end());
    }
  return file;
}

// A drop's picture moves one pixel right and one down per frame, so the
// streak lies along that diagonal with its head where the splash will be.
constexpr int DropHeadX = 12;
// The splash and the longest streak are both measured from this point. The streak of six reaches
// back to (7, 9), so it stays inside the cell.
constexpr int DropHeadY = 14;

Picture DrawRainFrame(int frame) {
  Canvas canvas = MakeCanvas(CellSize, CellSize);
  if (frame == 0) {
    constexpr int Crown[][2] = {{-4, 0}, {-3, -1}, {3, -1}, {4, 0}, {-2, -3}, {2, -3}, {0, -4}};
    for (int dx = -3; dx <= 3; ++dx)
      PutPixel(canvas, DropHeadX + dx, DropHeadY + 1, Steel.first + 2);
    for (const auto& p : Crown) PutPixel(canvas, DropHeadX + p[0], DropHeadY + p[1], Pale1);
    PutPixel(canvas, DropHeadX, DropHeadY, Pale2);
  } else {
    // Higher frames are the start of the fall: longer, fainter streaks.
    const int length = 3 + frame / 3;
    // Dividing by three gives lengths 3, 4, 5 and 6 for frames 1-2, 3-5, 6-8 and 9-11. Pixel 0 is
    // the head, and the tail runs up and to the left.
    for (int i = 0; i < length; ++i) {
      // At length 6 the head is followed by two Pale1 pixels and three of steel; at length 3 the
      // steel starts right behind the head.
      const Byte colour = i == 0 ? Pale2 : (i < length / 2 ? Pale1 : Steel.first + 4);
      PutPixel(canvas, DropHeadX - i, DropHeadY - i, colour);
    }
  }
  return ToPicture(canvas);
}

Bytes BuildRainFile() {
  Bytes file;
  for (int frame = 0; frame < int(RainPictures); ++frame) {
    const Picture picture = DrawRainFrame(frame);
    file.insert(file.end(), picture.begin(), picture.end());
  }
  return file;
}

}  // namespace tourdata
