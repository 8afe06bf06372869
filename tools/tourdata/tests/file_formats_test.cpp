// The data pack as the game opens it: names, sizes, determinism, and the
// palettes and pixels of the full-screen images and panels.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>

#include "data_pack.h"
#include "icon.h"
#include "image_palette.h"
#include "images.h"

namespace tourdata {
namespace {

namespace fs = std::filesystem;

// Names are matched exactly, upper and lower case included. Some sizes follow from the layouts: 95
// glyphs of 7 by 9 give 5985, two map layers of 180 by 180 give 64800.
const std::map<std::string, std::size_t> ExpectedSizes = {
    {"pelkfin0.Btm", 64769}, {"icebk.Btm", 64769},    {"Oxlit.Btm", 64769},    {"grid.Btm", 64769},
    {"wrpbk2.Btm", 64769},   {"oasis01.btm", 64769},  {"tavrstat.btm", 64769}, {"map.btm", 64769},
    {"LGB.GRD", 6600},       {"PopTxtBk.Grd", 18600}, {"OverLay.Grd", 35200},  {"CL7X9.Fnt", 5985},
    {"CL7X8.Fnt", 5320},     {"BW26X22.Fnt", 54340},  {"rain.spr", 4800},      {"tavrin.Spr", 4800},
    {"newtown.map", 64800},  {"destown.set", 102400},
};

// Binary mode and the stream-buffer iterators keep every byte, whitespace included. A file that
// cannot be opened comes back empty, so the callers' size checks report it.
Bytes ReadWhole(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), {});
}

// The process number keeps test programs running at once out of each other's folders. The folder
// is removed and not created again, so the tool has to make it.
fs::path FreshFolder(const std::string& name) {
  fs::path folder =
      fs::temp_directory_path() / ("tourdata_test_" + std::to_string(::getpid()) + "_" + name);
  fs::remove_all(folder);
  return folder;
}

// The shell splits the string into arguments, so an empty one runs the tool without any. Callers
// compare the result only with zero.
int RunTool(const std::string& arguments) {
  return std::system((std::string(TOURDATA_TOOL) + " " + arguments + " >/dev/null 2>&1").c_str());
}

TEST(DataPack, ToolWritesEveryFileWithItsSizeAndTheSameBytesEveryRun) {
  const fs::path first = FreshFolder("first"), second = FreshFolder("second");
  ASSERT_EQ(RunTool(first.string()), 0);
  ASSERT_EQ(RunTool(second.string()), 0);
  std::set<std::string> written;
  for (const auto& entry : fs::directory_iterator(first))
    written.insert(entry.path().filename().string());
  std::set<std::string> expected;
  for (const auto& [name, size] : ExpectedSizes) expected.insert(name);
  // Comparing whole sets catches a stray extra file as well as an absent one.
  EXPECT_EQ(written, expected);
  for (const auto& [name, size] : ExpectedSizes) {
    const Bytes a = ReadWhole(first / name), b = ReadWhole(second / name);
    EXPECT_EQ(a.size(), size) << name;
    EXPECT_TRUE(a == b) << name << " differs between two runs";
  }
  fs::remove_all(first);
  fs::remove_all(second);
}

TEST(DataPack, ToolRejectsAMissingFolderArgumentAndWritesSheets) {
  EXPECT_NE(RunTool(""), 0);
  EXPECT_NE(RunTool("--sheets"), 0);
  const fs::path sheets = FreshFolder("sheets");
  ASSERT_EQ(RunTool("--sheets " + sheets.string()), 0);
  std::set<std::string> expected = {
      "tiles.png", "hero_and_rain.png", "panels.png",      "fonts.png",
      "map.png",   "walk_view.png",     "screen_walk.png", "screen_main_menu.png"};
  // The size singles out the eight full-screen images; map.btm, for one, must have a sheet called
  // image_map.btm.png.
  for (const auto& [name, size] : ExpectedSizes)
    if (size == 64769) expected.insert("image_" + name + ".png");
  for (const std::string& name : expected) {
    const Bytes bytes = ReadWhole(sheets / name);
    // A PNG opens with an eight-byte signature whose second to fourth bytes spell the format's
    // name; checking the length first keeps the read below in range.
    ASSERT_GT(bytes.size(), 8u) << name;
    EXPECT_EQ(std::string(bytes.begin() + 1, bytes.begin() + 4), "PNG") << name;
  }
  fs::remove_all(sheets);
}

// A PNG's width and height, from its header chunk.
std::pair<int, int> PngSize(const Bytes& png) {
  // The eight-byte signature, then the chunk's length and type at four bytes each, put the width
  // at byte 16 and the height at byte 20. Both are big-endian: 0, 0, 1, 0 is 256.
  constexpr std::size_t kWidthAt = 16;
  const auto word = [&](std::size_t at) {
    return int(png[at]) << 24 | int(png[at + 1]) << 16 | int(png[at + 2]) << 8 | int(png[at + 3]);
  };
  // A missing or cut-off file gives 0 by 0, which matches no icon size, instead of a read past its
  // end.
  return png.size() < kWidthAt + 8 ? std::pair{0, 0}
                                   : std::pair{word(kWidthAt), word(kWidthAt + 4)};
}

TEST(Icons, ToolWritesEverySizeInTheIconThemesLayout) {
  EXPECT_NE(RunTool("--icons"), 0);
  const fs::path icons = FreshFolder("icons");
  ASSERT_EQ(RunTool("--icons " + icons.string()), 0);
  for (const int side : {32, 48, 64, 128, 256}) {
    const std::string size = std::to_string(side) + "x" + std::to_string(side);
    EXPECT_EQ(PngSize(ReadWhole(icons / size / "apps/tourdemo.png")), std::pair(side, side))
        << size;
  }
  fs::remove_all(icons);
}

// The picture itself: see-through corners, a solid middle, and the palm dark against the sky.
TEST(Icons, AreRoundedSquaresWithThePalmSeenAtEverySize) {
  for (const int side : kIconSizes) {
    const Icon icon = PaintIcon(side);
    ASSERT_EQ(icon.rgba.size(), std::size_t(side) * side * 4);
    const auto pixel = [&](int x, int y) { return &icon.rgba[(std::size_t(y) * side + x) * 4]; };
    for (const auto& [x, y] : {std::pair{0, 0}, {side - 1, 0}, {0, side - 1}, {side - 1, side - 1}})
      EXPECT_EQ(pixel(x, y)[3], 0) << side;
    EXPECT_EQ(pixel(side / 2, side / 2)[3], 255) << side;
    int dark = 0;
    int bright = 0;
    for (int i = 0; i < side * side; ++i) {
      const std::uint8_t* p = &icon.rgba[std::size_t(i) * 4];
      // Only fully opaque pixels count, so the see-through corners cannot pass for dark ones.
      if (p[3] != 255) continue;
      // The sum runs from 0 to 765. At side 32 the checks below ask for more than 32 * 32 / 40 =
      // 25 pixels under 100, and more than 25 over 500.
      const int light = p[0] + p[1] + p[2];
      dark += light < 100;
      bright += light > 500;
    }
    EXPECT_GT(dark, side * side / 40) << side;
    EXPECT_GT(bright, side * side / 40) << side;
  }
}

TEST(Images, PalettesHoldSixBitComponentsAndPixelsLeaveTheScreensTextEntries) {
  for (const DataFile& file : BuildDataPack()) {
    // File size alone tells the full-screen images from the rest of the pack; their palette is the
    // first PaletteBytes bytes.
    if (file.bytes.size() != ImageFileBytes) continue;
    for (std::size_t i = 0; i < PaletteBytes; ++i)
      ASSERT_LE(file.bytes[i], 63) << file.name << " byte " << i;
  }
  for (ScreenImage image : AllScreenImages) {
    const FullScreenImage drawn = DrawImage(image);
    // The set reduces the picture to the entries it uses, so each is tested once and its size is
    // the number of entries in use.
    std::set<Byte> used(drawn.pixels.pixels.begin(), drawn.pixels.pixels.end());
    for (Byte entry : used)
      EXPECT_FALSE(IsScreenTextEntry(image, entry))
          << ImageFileName(image) << " draws in entry " << int(entry)
          << ", which its screen overwrites";
    // A picture, not a flat field: many colours in use.
    EXPECT_GT(used.size(), 24u) << ImageFileName(image);
  }
}

TEST(Images, CyclingMenuPicturesUseASmoothClosedRampAbove127) {
  for (ScreenImage image : {ScreenImage::MainMenu, ScreenImage::SlotGrid, ScreenImage::SlotWarp}) {
    // The menus show the picture tinted brown, so only the grey level counts.
    const Palette tinted = TintedBrown(DrawImage(image).palette);
    int biggestStep = 0, darkest = 63, lightest = 0;
    for (int k = 0; k < 128; ++k) {
      const int here = tinted[std::size_t(128 + k)].red;
      const int next = tinted[std::size_t(128 + (k + 1) % 128)].red;  // 255 wraps to 128
      biggestStep = std::max(biggestStep, std::abs(next - here));
      darkest = std::min(darkest, here);
      lightest = std::max(lightest, here);
    }
    // The wrap from 255 to 128 counts as a step too, so the ramp does not jump where its ends
    // meet; the range check below keeps a flat ramp from passing.
    EXPECT_LE(biggestStep, 3) << ImageFileName(image);
    EXPECT_GE(lightest - darkest, 8) << ImageFileName(image) << " has nothing to cycle";
    const Canvas& pixels = DrawImage(image).pixels;
    const auto cycling =
        std::count_if(pixels.pixels.begin(), pixels.pixels.end(), [](Byte v) { return v >= 128; });
    EXPECT_GT(cycling, std::ptrdiff_t(ScreenBytes / 4)) << ImageFileName(image) << " barely flows";
  }
}

TEST(Images, PresentsPictureIsOrderedByBrightnessForItsDimRamp) {
  // The screen first shows the picture in a ramp that grows brighter with the
  // entry number, so the picture's own colours must grow brighter the same way.
  const FullScreenImage image = DrawImage(ScreenImage::Presents);
  // Integer brightness weights in thousandths, so white at 63 comes to 63000 and no rounding can
  // upset the order.
  const auto luma = [](Rgb c) { return c.red * 299 + c.green * 587 + c.blue * 114; };
  const std::set<Byte> used(image.pixels.pixels.begin(), image.pixels.pixels.end());
  // A set iterates in ascending order, so each used entry is compared with the next lower used
  // one; the first is compared with itself and passes.
  Byte previous = *used.begin();
  for (Byte entry : used) {
    EXPECT_GE(luma(image.palette[entry]), luma(image.palette[previous])) << "entry " << int(entry);
    previous = entry;
  }
}

TEST(Panels, DrawOnlyInTheEntriesTheirScreensSet) {
  struct Case {
    const char* name;
    std::set<int> allowed;
  };
  std::set<int> textBox, slotBox;
  // Entry 0 is in neither set, so one zero pixel in a panel is enough to fail.
  for (int e = 1; e <= 9; ++e) textBox.insert(e);
  for (int e = 34; e <= 53; ++e) slotBox.insert(e);
  for (int e = 110; e <= 120; ++e) slotBox.insert(e);
  const Case cases[] = {{"PopTxtBk.Grd", textBox}, {"LGB.GRD", slotBox}};
  for (const DataFile& file : BuildDataPack())
    for (const Case& c : cases) {
      if (file.name != c.name) continue;
      for (Byte value : file.bytes)
        ASSERT_TRUE(c.allowed.count(value)) << c.name << " uses " << int(value);
    }
}

}  // namespace
}  // namespace tourdata
