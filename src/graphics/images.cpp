#include "graphics/images.h"

#include <span>

#include "input/input_queries.h"
#include "platform/services/bytes.h"
#include "platform/services/files.h"
#include "platform/services/memory.h"
#include "video/display.h"
#include "video/palette_effects.h"

namespace tour {

namespace {

// The pixels and the trailing byte travel together, as 64001 bytes.
constexpr std::size_t kImagePixelBytes = kImageFileBytes - kImagePaletteBytes;
static_assert(kImagePixelBytes == kBackBufferBytes);
static_assert(kImagePaletteBytes == kPaletteBytes);

// Reads the named image into `block`; false when the file cannot be opened.
bool ReadImage(std::string_view name, std::uint8_t* block) {
  RecordFile file;
  OpenRecordFile(file, name, kImageFileBytes);
  if (TakeIoResult() != 0) {
    // The result may be an earlier operation's: a file that did open is still closed.
    if (file.handle != nullptr) CloseFile(file);
    return false;
  }
  ReadRecord(file, std::span(block, kImageFileBytes));
  CloseFile(file);
  return true;
}

void BlackOutPalette() {
  for (std::size_t i = 0; i < kPaletteEntries; ++i) {
    SetPaletteEntry(static_cast<std::uint8_t>(i), 0, 0, 0);
  }
}

}  // namespace

void LoadImage(std::string_view name) {
  std::uint8_t* block = AllocateBlock(kImageFileBytes);
  if (ReadImage(name, block)) {
    CopyBytes(block + kImagePaletteBytes, BackBuffer, kImagePixelBytes);
    for (std::size_t i = 0; i < kPaletteEntries; ++i) {
      SetPaletteEntry(static_cast<std::uint8_t>(i), block[3 * i], block[3 * i + 1],
                      block[3 * i + 2]);
    }
  }
  ReleaseBlock(block, kImageFileBytes);
}

void ViewImage(std::string_view name, std::uint8_t steps) {
  std::uint8_t* block = AllocateBlock(kImageFileBytes);
  if (ReadImage(name, block)) {
    BlackOutPalette();
    // The trailing byte lands just past the visible picture, inside the display window.
    CopyBytes(block + kImagePaletteBytes, DisplayMemory, kImagePixelBytes);
    FadeInPalette(steps, PaletteFromBytes(
                             std::span<const std::uint8_t, kPaletteBytes>(block, kPaletteBytes)));
    WaitForInput();
    FadeOutScreen(steps);
  }
  ReleaseBlock(block, kImageFileBytes);
}

}  // namespace tour
