// Snapshots of what the display shows: NAME.png (320x200 RGB), NAME.pal (the 256 DAC entries,
// 6 bits a component, 768 bytes) and NAME.scr (the 64000 visible bytes of display memory).
// The PNG widens each 6-bit component c to (c << 2) | (c >> 4), so 0 stays 0 and 63 becomes
// 255. In text mode also NAME.txt: the 80x25 screen as 25 lines, without their trailing
// blanks. Written by tourrun's `snap` and by the window's recorder at the end of a session;
// the same display always gives the same bytes.
#pragma once

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/machine/vga.h"

namespace tourrun {

inline constexpr std::size_t kPaletteBytes = 768;

using Screen = std::span<const std::uint8_t, machine::Vga::kVisibleBytes>;

std::uint8_t WidenComponent(std::uint8_t sixBits);

// Fixed, so that the same picture always compresses to the same bytes. Measured on the replay
// scripts' pictures (bench/tourrun_bench): zlib's level 9 takes about ten times as long as 6
// for a few per cent fewer bytes, and a run with many snapshots is spent in them.
inline constexpr int kPngCompressionLevel = 6;

// How a PNG tells viewers the shape of its pixels: unstated (square), or each 5 wide to 6
// tall, which shows 320x200 at 4:3 as the display did.
enum class PixelAspect { Unstated, FiveToSix };

// The PNG file's bytes, compressed at zlib `level` (0-9).
std::vector<std::uint8_t> EncodePng(Screen screen, const machine::Vga::Dac& dac,
                                    int level = kPngCompressionLevel,
                                    PixelAspect aspect = PixelAspect::Unstated);

// The text screen as 25 lines, each without trailing blanks and ended by '\n'.
std::string TextLines(const machine::Vga::TextScreen& text);

// The longest snap name whose files `folder` can hold: its limit on a name, less a suffix.
std::size_t LongestSnapName(const std::filesystem::path& folder);

// Writes the three files (four in text mode) into `folder`. Returns an empty string, or what went
// wrong.
std::string WriteSnapshot(const std::filesystem::path& folder, std::string_view name,
                          const machine::Vga& vga);

}  // namespace tourrun
