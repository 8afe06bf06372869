// Full-screen images: a palette and a whole picture per file, read in one go. LoadImage puts
// one into BackBuffer and the DAC for a screen that draws on top and fades in; ViewImage
// shows one by itself on the display until the player gives any input. Used by the
// front-end screens and the status and map screens.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tour {

// 768 bytes of palette, 64000 of pixels, one trailing byte.
inline constexpr std::size_t kImageFileBytes = 64769;
inline constexpr std::size_t kImagePaletteBytes = 768;

// Pixels and the trailing byte into BackBuffer (the trailing byte into its spare byte), the
// palette into the DAC at once; nothing is presented. Only the open is tested: a missing
// file changes nothing, and a short one leaves 100 pending with its missing bytes 0.
void LoadImage(std::string_view name);

// The picture straight onto the display under a black DAC, faded in over `steps`, held
// until any input (one still held ends the wait at once), faded out over `steps`.
// BackBuffer is not touched. A missing file shows nothing and does not wait.
void ViewImage(std::string_view name, std::uint8_t steps);

}  // namespace tour
