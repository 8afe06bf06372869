// The eight full-screen pictures, each with its own palette. Each leaves
// unused the entries its screen writes for its texts.
#pragma once

#include <string_view>

#include "canvas.h"
#include "formats.h"

namespace tourdata {

enum class ScreenImage {
  Presents,     // studio title picture
  MainMenu,     // icy background, its entries 128..255 cycling
  Credits,      // night backdrop
  SlotGrid,     // slot menu background, shown when the warp is missing
  SlotWarp,     // slot menu background, its entries 128..255 cycling
  TourIntro,    // the oasis
  StatusSheet,  // character sheet backdrop
  RealmMap,     // the realm with the town marked
};
inline constexpr ScreenImage AllScreenImages[] = {
    ScreenImage::Presents, ScreenImage::MainMenu,  ScreenImage::Credits,     ScreenImage::SlotGrid,
    ScreenImage::SlotWarp, ScreenImage::TourIntro, ScreenImage::StatusSheet, ScreenImage::RealmMap};

struct FullScreenImage {
  Palette palette{};
  Canvas pixels;  // 320 x 200
};

std::string_view ImageFileName(ScreenImage image);
FullScreenImage DrawImage(ScreenImage image);
// True for an entry the image's screen overwrites with its own colours.
bool IsScreenTextEntry(ScreenImage image, Byte entry);
Bytes BuildImageFile(const FullScreenImage& image);

}  // namespace tourdata
