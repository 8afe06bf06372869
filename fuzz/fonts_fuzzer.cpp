// The three font files, each made of the same arbitrary bytes (of any size, so each is
// empty, short, exact or oversized in turn): loaded, every code drawn with every way of
// drawing text at the screen's edges and beyond, and released. The loads may end the program
// with a clear error; otherwise every block must come back.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "support/program_run.h"
#include "text/fonts.h"
#include "text/text_drawing.h"

namespace {

using namespace tour;

// Every code a text byte can hold, so glyphless codes are drawn too.
std::string EveryCode() {
  std::string text;
  for (int code = 0; code < 256; ++code) text += static_cast<char>(code);
  return text;
}

struct Place {
  std::int16_t x;
  std::int16_t y;
};
constexpr std::array<Place, 5> kPlaces{
    {{0, 0}, {300, 190}, {-30, -10}, {319, 199}, {-32768, 32767}}};

void DrawEverything() {
  const std::string text = EveryCode();
  const OutlineColours colours{250, 251, 252, 253, 254};
  for (const Place& at : kPlaces) {
    DrawText7x9(at.x, at.y, 255, text);
    DrawText7x9Clipped(at.x, at.y, 200, text);
    DrawText7x8(at.x, at.y, 0, text);
    DrawOutlinedText7x9(at.x, at.y, colours, text);
    DrawOutlinedText7x8(at.x, at.y, colours, text);
    DrawMenuText(at.x, at.y, 7, text);
    DrawLargeText(at.x, at.y, 250, text);
    DrawLargeTextSolid(at.x, at.y, 9, text);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::span<const std::uint8_t> bytes(data, size);
  fuzzing::LayDataFiles({{kFont7x9Layout.fileName, bytes},
                         {kFont7x8Layout.fileName, bytes},
                         {kFont26x22Layout.fileName, bytes}});
  fuzzing::RunPart(fuzzing::StartUp::kSteps, [] {
    LoadFont7x9();
    LoadFont7x8();
    LoadFont26x22();
    DrawEverything();
    FreeFont26x22();
    FreeFont7x8();
    FreeFont7x9();
  });
  return 0;
}
