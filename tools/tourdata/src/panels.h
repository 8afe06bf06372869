// The three panel files: the save-slot box, the text box the talk and the
// tour introduction type into, and the overlay (the frame round the town
// view and the menu panel beside it). Panels carry no palette: each is drawn
// in the entries its screens set.
#pragma once

#include "canvas.h"
#include "formats.h"

namespace tourdata {

// Slot box, 220 x 30, in the slot menu's entries 34..53 and 110..120.
Canvas DrawSlotBox();
// Text box, 310 x 60, in the town browns 1..9.
Canvas DrawTextBox();
// The whole overlay as it lies on the 320 x 200 screen: the frame in columns
// 0..219 (its inside, the town view, left 0) and the menu panel in 220..319.
Canvas DrawOverlayScreen();

Bytes BuildSlotBoxFile();
Bytes BuildTextBoxFile();
// The overlay file: top bar, bottom bar, left bar, right bar, menu panel.
Bytes BuildOverlayFile();

// Screen rectangles of the overlay's five pieces, in file order.
struct PanelPiece {
  int x, y, width, height;
};
inline constexpr PanelPiece OverlayPieces[] = {
    {0, 0, FrameBarLong, CellSize},
    {0, ScreenHeight - CellSize, FrameBarLong, CellSize},
    {0, CellSize, FrameBarShort, FrameSideRows},
    {FrameBarLong - FrameBarShort, CellSize, FrameBarShort, FrameSideRows},
    {FrameBarLong, 0, MenuPanelWidth, MenuPanelHeight},
};

}  // namespace tourdata
