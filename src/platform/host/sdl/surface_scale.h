// Scaling on the CPU for the window-surface path: the picture enlarged to its letterbox by
// repeating whole pixels, nearest by each pixel's centre, so a whole factor repeats every
// pixel alike and a fraction (720 rows from 200 is 3.6) repeats some one more time than
// others. The maps are made once per size; a row shown again is one copy of the row above,
// and a row of the picture that did not change is not written again. Used by the surface
// presenter; needs no display.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "platform/host/frames/frame.h"
#include "platform/host/sdl/geometry.h"

namespace sdlhost {

struct ScaleMaps {
  int pictureWidth = 0;
  int pictureHeight = 0;
  Rect box;
  std::vector<std::uint16_t> columns;  // the picture's column for each column of the box
  std::vector<std::uint16_t> rows;     // the picture's row for each row of the box
};

ScaleMaps MakeScaleMaps(int pictureWidth, int pictureHeight, const Rect& box);

// True when `maps` were made for this picture's size and this box.
bool MapsFit(const ScaleMaps& maps, const frames::Picture& picture, const Rect& box);

// Writes `picture` scaled into `maps.box` of `out`, a surface of 0x??RRGGBB pixels `pitch`
// pixels apart from row to row; nothing outside the box is touched.
void ScaleIntoBox(const frames::Picture& picture, const ScaleMaps& maps,
                  std::span<std::uint32_t> out, int pitch);

// Marks in `changed` (one entry a row of `now`) the rows where `now` differs from `before`;
// every row when their sizes differ. Returns how many differ.
int ChangedRows(const frames::Picture& before, const frames::Picture& now,
                std::vector<std::uint8_t>& changed);

// As ScaleIntoBox, but only the box's rows that show a row marked in `changed`; returns the
// bands of the box written, top to bottom, each as wide as the box.
std::vector<Rect> ScaleChangedRows(const frames::Picture& picture, const ScaleMaps& maps,
                                   std::span<const std::uint8_t> changed,
                                   std::span<std::uint32_t> out, int pitch);

}  // namespace sdlhost
