// The programs' icon for the desktop: the presents screen's sunset over the dunes with a palm,
// on a rounded square, drawn at each size the desktop's icon theme asks for.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace tourdata {

inline constexpr std::array kIconSizes{32, 48, 64, 128, 256};

// 8-bit red, green, blue and alpha per pixel, row by row from the top; not premultiplied.
struct Icon {
  int side = 0;
  std::vector<std::uint8_t> rgba;
};

Icon PaintIcon(int side);

// Writes FOLDER/NxN/apps/tourdemo.png for every size, the icon theme's layout. On a fault
// returns false with a message.
bool WriteIcons(const std::string& folder, std::string& error);

// Writes every size into one Windows icon file (.ico, each image a PNG), for the programs'
// resources. On a fault returns false with a message.
bool WriteWindowsIcon(const std::string& file, std::string& error);

}  // namespace tourdata
