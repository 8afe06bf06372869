/*
 * Paints the three panels as palette indices on canvases and turns them into raw file bytes. The
 * Draw functions lay down a flat ground first, then rims, fields and ornaments on top, so later
 * calls win wherever shapes overlap. The Build functions draw the panel afresh and append its
 * rows; for the overlay they cut the finished screen into the rectangles of OverlayPieces. The
 * previews call the same Draw functions, so a change here shows in both.
 */
#include "panels.h"

#include <algorithm>
#include <cstdlib>

#include "walk_palette.h"

namespace tourdata {
namespace {

// The slot menu sets entries 34..53 to a brown ramp and 110..120 to reds.
constexpr Ramp SlotBrown{34, 20};
constexpr Ramp SlotRed{110, 11};

// A one-pixel frame lit from the top left. The dark sides are drawn last and so own the top-right
// and bottom-left corners; swapping a lighter and a darker entry makes the area look sunken
// instead.
void Bevel(Canvas& c, int x, int y, int width, int height, Byte light, Byte dark) {
  FillRect(c, x, y, width, 1, light);
  FillRect(c, x, y, 1, height, light);
  FillRect(c, x, y + height - 1, width, 1, dark);
  FillRect(c, x + width - 1, y, 1, height, dark);
}

// A diamond: pixels count while |dx| + |dy| stays within the radius.
void Gem(Canvas& c, int cx, int cy, int radius, Ramp ramp) {
  for (int y = cy - radius; y <= cy + radius; ++y)
    for (int x = cx - radius; x <= cx + radius; ++x) {
      const int dx = x - cx, dy = y - cy;
      if (std::abs(dx) + std::abs(dy) > radius) continue;
      // The level passed to the ramp falls from top left to bottom right: with radius 7 it is 310
      // at dx + dy = -7, 200 in the centre and 90 at +7. The max avoids a division by zero for
      // radius 0.
      PutPixel(c, x, y, ramp.At(200 - (dx + dy) * 110 / std::max(radius, 1)));
    }
}

}  // namespace

Canvas DrawSlotBox() {
  Canvas box = MakeCanvas(SlotBoxWidth, SlotBoxHeight, SlotBrown.first + 4);
  // A dark recessed field for the slot's label, framed by a raised rim.
  for (int y = 4; y < SlotBoxHeight - 4; ++y)
    FillRect(box, 4, y, SlotBoxWidth - 8, 1, Byte(SlotBrown.first + 2 + (y > 14 ? 1 : 0)));
  // Frames sit at insets 0, 1 and 3; inset 2 keeps the ground colour. The third has its light and
  // dark exchanged, which sinks the field.
  Bevel(box, 0, 0, SlotBoxWidth, SlotBoxHeight, SlotBrown.first + 19, SlotBrown.first + 1);
  Bevel(box, 1, 1, SlotBoxWidth - 2, SlotBoxHeight - 2, SlotBrown.first + 15, SlotBrown.first + 3);
  Bevel(box, 3, 3, SlotBoxWidth - 6, SlotBoxHeight - 6, SlotBrown.first + 1, SlotBrown.first + 12);
  // The lower dots are shifted by 2 so the two rows alternate.
  for (int x = 30; x < SlotBoxWidth - 30; x += 4) {
    PutPixel(box, x, 6, SlotBrown.first + 6);
    PutPixel(box, x + 2, SlotBoxHeight - 7, SlotBrown.first + 6);
  }
  // With a width of 220 the centres are 14 and 205, equally far from both ends. The dark disc goes
  // first, as a seat one pixel wider than the gem.
  for (int cx : {14, SlotBoxWidth - 15}) {
    FillEllipse(box, cx, 15, 8, 8, SlotBrown.first + 1);
    Gem(box, cx, 15, 7, SlotRed);
  }
  return box;
}

Canvas DrawTextBox() {
  using walk::Brown;
  Canvas box = MakeCanvas(TextBoxWidth, TextBoxHeight, Brown.first + 1);
  // A faint weave so the box reads as cloth, well below the text's brightness.
  for (int y = 2; y < TextBoxHeight - 2; ++y)
    for (int x = 2; x < TextBoxWidth - 2; ++x)
      if ((x + y) % 4 == 0 && HashBelow(x, y, 41, 100) < 35) PutPixel(box, x, y, Brown.first + 2);
  Bevel(box, 0, 0, TextBoxWidth, TextBoxHeight, Brown.first + 8, Brown.first);
  Bevel(box, 1, 1, TextBoxWidth - 2, TextBoxHeight - 2, Brown.first + 6, Brown.first);
  // Two short uprights on rows 55 to 57 meet the line on row 57 and form a shallow bracket.
  for (int x : {3, TextBoxWidth - 4}) FillRect(box, x, 55, 1, 3, Brown.first + 5);
  FillRect(box, 3, 57, TextBoxWidth - 6, 1, Brown.first + 5);
  return box;
}

Canvas DrawOverlayScreen() {
  using namespace walk;
  Canvas screen = MakeCanvas(ScreenWidth, ScreenHeight, 0);
  // The frame: dressed stone blocks with a gold fillet on the inside edge.
  for (int y = 0; y < ScreenHeight; ++y)
    for (int x = 0; x < FrameBarLong; ++x) {
      const bool inside = x >= CellSize && x < FrameBarLong - CellSize && y >= CellSize &&
                          y < ScreenHeight - CellSize;
      // The town view stays 0 here; OverlayPieces leaves it out, so the zeros never reach the
      // file.
      if (inside) continue;
      // The top and bottom bars own the corners, matching the full-width pieces in OverlayPieces.
      const bool across = y < CellSize || y >= ScreenHeight - CellSize;
      const int along = across ? x : y;
      // Depth counts from the outer edge inwards, along runs with the bar. Pixel (5, 150) lies in
      // the left bar with along 150 and depth 5.
      const int depth = across ? (y < CellSize ? y : ScreenHeight - 1 - y)
                               : (x < CellSize ? x : FrameBarLong - 1 - x);
      Byte value = Grey.At(120 + ValueNoise(x, y, 4, 51) / 4);
      // These tests run from weak to strong: a joint at depth 17 is painted over by the gold line.
      if (along % 20 == 0 || depth == 9) value = Grey.first + 1;  // joints
      if (depth == 0) value = Grey.first + 8;
      if (depth == 1) value = Grey.first + 6;
      if (depth == 17) value = Yellow.first + 4;
      if (depth == 18) value = Yellow.first + 1;
      if (depth == 19) value = Shadow.first;
      PutPixel(screen, x, y, value);
    }
  // Gold studs on the joints and a flickering jewel at each corner.
  for (int s = 10; s < FrameBarLong; s += 20) {
    Gem(screen, s, 4, 2, Yellow);
    Gem(screen, s, ScreenHeight - 5, 2, Yellow);
  }
  // Starts at 30 and stops before the bottom bar, since the corners belong to the loop above.
  for (int s = 30; s < ScreenHeight - CellSize; s += 20) {
    Gem(screen, 4, s, 2, Yellow);
    Gem(screen, FrameBarLong - 5, s, 2, Yellow);
  }
  for (int cx : {9, FrameBarLong - 10})
    for (int cy : {9, ScreenHeight - 10}) {
      FillEllipse(screen, cx, cy, 6, 6, Yellow.first + 1);
      FillEllipse(screen, cx, cy, 4, 4, FireCycleFirst);
      for (int d = -3; d <= 3; ++d) {
        // The remainder keeps the indices inside the cycling entries; the upright arm starts two
        // steps later than the level one, so the arms differ.
        PutPixel(screen, cx + d, cy, Byte(FireCycleFirst + (d + 3) % CycleLength));
        PutPixel(screen, cx, cy + d, Byte(FireCycleFirst + (d + 5) % CycleLength));
      }
      PutPixel(screen, cx - 1, cy - 1, Yellow.first + 4);
    }

  // The menu panel: brass bars top and bottom (the panel animations slide
  // them), dark slate between, a title plaque and a quiet field for the items.
  const int left = FrameBarLong;
  FillRect(screen, left, 0, MenuPanelWidth, MenuPanelHeight, Shadow.first + 1);
  for (int y = MenuPanelBarRows; y < MenuPanelHeight - MenuPanelBarRows; ++y)
    for (int x = left; x < ScreenWidth; ++x)
      if (HashBelow(x, y, 52, 100) < 12) PutPixel(screen, x, y, Shadow.first + 2);
  // Listed from the outer edge inwards and mirrored at the bottom. Raising MenuPanelBarRows
  // without adding values here would leave the extra rows at 0.
  constexpr Byte BarRows[MenuPanelBarRows] = {Yellow.first + 4, Yellow.first + 2, Yellow.first + 1,
                                              Wood.first + 4, Shadow.first};
  for (int r = 0; r < MenuPanelBarRows; ++r) {
    FillRect(screen, left, r, MenuPanelWidth, 1, BarRows[r]);
    FillRect(screen, left, MenuPanelHeight - 1 - r, MenuPanelWidth, 1, BarRows[r]);
  }
  Bevel(screen, left + 2, 6, MenuPanelWidth - 4, MenuPanelHeight - 12, Grey.first + 3,
        Shadow.first);
  Bevel(screen, left + 8, 7, MenuPanelWidth - 16, 19, Grey.first + 2, Shadow.first);
  FillRect(screen, left + 9, 8, MenuPanelWidth - 18, 17, NightBlue1);
  // Dotted lines on rows 29 and 188 enclose the menu items, which the walk preview puts at rows 40
  // to 175.
  for (int x = left + 12; x < ScreenWidth - 12; x += 6) {
    PutPixel(screen, x, 29, Grey.first + 2);
    PutPixel(screen, x + 3, 188, Grey.first + 2);
  }
  Gem(screen, left + 50, 191, 2, Steel);
  return screen;
}

Bytes BuildSlotBoxFile() {
  Bytes file;
  const Canvas box = DrawSlotBox();
  AppendRows(file, box, 0, 0, box.width, box.height);
  return file;
}

Bytes BuildTextBoxFile() {
  Bytes file;
  const Canvas box = DrawTextBox();
  AppendRows(file, box, 0, 0, box.width, box.height);
  return file;
}

Bytes BuildOverlayFile() {
  Bytes file;
  const Canvas screen = DrawOverlayScreen();
  // The order of OverlayPieces is the file's layout; no header or separator is written between the
  // pieces here.
  for (const PanelPiece& piece : OverlayPieces)
    AppendRows(file, screen, piece.x, piece.y, piece.width, piece.height);
  return file;
}

}  // namespace tourdata
