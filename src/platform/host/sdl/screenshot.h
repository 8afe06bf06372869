// F12's screenshot: the picture as the window shows it, aspect-corrected (each pixel drawn as
// a 5 by 6 block, the display's 1.2:1 exactly and still crisp), as a PNG named after the
// program with the next free number, in the working directory.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string_view>
#include <vector>

#include "platform/host/frames/frame.h"

namespace sdlhost {

inline constexpr int kShotPixelWidth = 5;
inline constexpr int kShotPixelHeight = 6;

// `picture` enlarged by 5 x 6 as 8-bit RGB, row by row.
std::vector<std::uint8_t> AspectCorrectedRgb(const frames::Picture& picture);

// "<program>-NNNN.png" in `folder` with the lowest NNNN not taken yet.
std::filesystem::path NextScreenshotPath(const std::filesystem::path& folder,
                                         std::string_view program);

// Writes the screenshot; false (with nothing left behind) if it could not.
bool WriteScreenshot(const std::filesystem::path& path, const frames::Picture& picture);

}  // namespace sdlhost
