// The mode 13h display: the off-screen picture BackBuffer that every scene is drawn into,
// the visible DisplayMemory, the video mode, the DAC colour table and the retrace wait.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tour {

inline constexpr int kScreenWidth = 320;
inline constexpr int kScreenHeight = 200;
inline constexpr std::size_t kScreenBytes = 64000;
// One spare byte past the picture receives the trailing byte of a full-screen image.
inline constexpr std::size_t kBackBufferBytes = kScreenBytes + 1;
inline constexpr std::size_t kPaletteEntries = 256;
inline constexpr std::uint8_t kGraphicsMode = 19;
inline constexpr std::uint8_t kTextMode = 3;

extern std::uint8_t* BackBuffer;
extern std::uint8_t* DisplayMemory;

void InitDisplay();
void SetVideoMode(std::uint8_t mode);
// Off-screen coordinates wrap as the 16-bit index does; nothing past BackBuffer is written.
void PutPixel(std::int16_t x, std::int16_t y, std::uint8_t colour);
void PresentBackBuffer();
void ClearBackBuffer();
void CopyScreen(const std::uint8_t* source, std::uint8_t* destination);
void ClearScreen(std::uint8_t* destination);
void SetPaletteEntry(std::uint8_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue);
void GetPaletteEntry(std::uint8_t index, std::uint8_t& red, std::uint8_t& green,
                     std::uint8_t& blue);
// Returns just after a vertical retrace has ended.
void WaitVerticalRetrace();
void ReleaseDisplay();

}  // namespace tour
