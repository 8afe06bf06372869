/*
 * Reads panel pictures from disk into allocated blocks and copies them to the screen row by row.
 * The text panel and the overlay stay in memory from their load to their free, and the drawing
 * functions use them with no null test, so the load has to come first; the slot boxes are read,
 * drawn and released in one call. Still drawing goes to BackBuffer, while the closing and opening
 * animations write DisplayMemory directly, paced by one tick countdown.
 */
#include "graphics/panels.h"

#include <span>

#include "platform/machine/pc.h"
#include "platform/services/bytes.h"
#include "platform/services/files.h"
#include "platform/services/memory.h"
#include "timing/timer.h"
#include "video/display.h"

namespace tour {

std::uint8_t* TextPanel = nullptr;
std::uint8_t* Overlay = nullptr;

namespace {

constexpr int kSlotBoxes = 4;
constexpr int kSlotBoxRows = 30;
constexpr int kSlotBoxWidth = 220;
constexpr int kSlotBoxLeft = 50;
constexpr int kSlotBoxTop = 5;
constexpr int kSlotBoxPitch = 40;

constexpr int kTextPanelRows = 60;
constexpr int kTextPanelWidth = 310;
constexpr int kTextPanelLeft = 5;
constexpr int kTextPanelTop = 140;

// Where the pieces of "OverLay.Grd" sit in the file, as the drawing code addresses them.
constexpr int kFrameBarWidth = 220;
constexpr int kFrameBarRows = 20;
constexpr int kSideBarWidth = 20;
constexpr std::size_t kBottomBarOffset = 4400;
// Both side bases are set back by 20 rows so that y indexes them directly: y = 20 reads 8400 + 400
// = 8800, just past the bottom bar's 4400 + 4400 bytes.
constexpr std::size_t kLeftBarBase = 8400;    // row y (20..179) at 8400 + 20y
constexpr std::size_t kRightBarBase = 11600;  // row y (20..179) at 11600 + 20y
constexpr int kBottomBarTop = 180;
constexpr int kRightBarLeft = 200;
constexpr std::size_t kMenuPanelOffset = 15200;

constexpr int kBarRows = 5;          // the panel's own border bars, top and bottom
constexpr int kFirstClosingRow = 5;  // a runs 5..99, n runs 99..5
constexpr int kMiddleRow = 99;

std::uint8_t* ScreenRow(std::uint8_t* screen, int row, int column) {
  return screen + row * kScreenWidth + column;
}

void LoadPanelFile(std::uint8_t*& slot, std::size_t size, const char* name) {
  // The slot must be empty on entry: the pointer to a block it still held would be overwritten
  // here and that block could not be released through it.
  slot = AllocateBlock(size);
  RecordFile file;
  OpenRecordFile(file, name, size);
  ReadRecord(file, std::span(slot, size));
  CloseFile(file);
}

void FreePanel(std::uint8_t*& slot, std::size_t size) {
  ReleaseBlock(slot, size);
  slot = nullptr;
}

const std::uint8_t* MenuPanelRow(int row) {
  // Row 199 starts at 15200 + 19900 = 35100 and ends exactly at the overlay's 35200 bytes.
  return Overlay + kMenuPanelOffset + static_cast<std::size_t>(row * kMenuPanelWidth);
}

void ShowMenuPanelRow(const std::uint8_t* row, int displayRow) {
  CopyBytes(row, ScreenRow(DisplayMemory, displayRow, kMenuPanelLeft), kMenuPanelWidth);
}

// Primes the countdown so that the first step waits its full three ticks too.
void StartPanelSteps() {
  TickCountdown[kPanelCountdownSlot] = kPanelStepTicks;
}

void WaitForPanelStep() {
  while (TickCountdown[kPanelCountdownSlot] != 0) machine::Halt();
  // Reloaded before the step is drawn, so drawing time counts towards the next wait instead of
  // adding to it.
  TickCountdown[kPanelCountdownSlot] = kPanelStepTicks;
}

}  // namespace

void DrawSlotBoxes() {
  std::uint8_t* box = AllocateBlock(kSlotBoxBytes);
  RecordFile file;
  OpenRecordFile(file, "LGB.GRD", kSlotBoxBytes);
  if (TakeIoResult() == 0) {
    ReadRecord(file, std::span(box, kSlotBoxBytes));
    CloseFile(file);
    for (int i = 0; i < kSlotBoxes; ++i) {
      for (int j = 0; j < kSlotBoxRows; ++j) {
        CopyBytes(box + j * kSlotBoxWidth,
                  ScreenRow(BackBuffer, kSlotBoxTop + kSlotBoxPitch * i + j, kSlotBoxLeft),
                  kSlotBoxWidth);
      }
    }
  } else if (file.handle != nullptr) {
    // The result may be an earlier operation's: a file that did open is still closed.
    CloseFile(file);
  }
  // Reached whether or not the file opened, so the block is returned on both paths.
  ReleaseBlock(box, kSlotBoxBytes);
}

void LoadTextPanel() {
  LoadPanelFile(TextPanel, kTextPanelBytes, "PopTxtBk.Grd");
}

void FreeTextPanel() {
  FreePanel(TextPanel, kTextPanelBytes);
}

void LoadOverlay() {
  LoadPanelFile(Overlay, kOverlayBytes, "OverLay.Grd");
}

void FreeOverlay() {
  FreePanel(Overlay, kOverlayBytes);
}

void DrawTextPanel() {
  for (int n = kTextPanelRows - 1; n >= 0; --n) {
    CopyBytes(TextPanel + n * kTextPanelWidth,
              ScreenRow(BackBuffer, kTextPanelTop + n, kTextPanelLeft), kTextPanelWidth);
  }
}

void DrawOverlayFrame() {
  for (int y = 0; y < kFrameBarRows; ++y) {
    CopyBytes(Overlay + y * kFrameBarWidth, ScreenRow(BackBuffer, y, 0), kFrameBarWidth);
    CopyBytes(Overlay + kBottomBarOffset + y * kFrameBarWidth,
              ScreenRow(BackBuffer, kBottomBarTop + y, 0), kFrameBarWidth);
  }
  for (int y = kFrameBarRows; y < kBottomBarTop; ++y) {
    CopyShortRow<kSideBarWidth>(Overlay + kLeftBarBase + y * kSideBarWidth,
                                ScreenRow(BackBuffer, y, 0));
    CopyShortRow<kSideBarWidth>(Overlay + kRightBarBase + y * kSideBarWidth,
                                ScreenRow(BackBuffer, y, kRightBarLeft));
  }
}

void DrawMenuPanel(std::uint8_t top) {
  // With top = 150, panel rows 0..49 land on screen rows 150..199; a top of 200 or more draws
  // nothing.
  for (int b = 0; b + top < kScreenHeight; ++b) {
    CopyBytes(MenuPanelRow(b), ScreenRow(BackBuffer, top + b, kMenuPanelLeft), kMenuPanelWidth);
  }
}

// Each step moves both border bars one row towards the middle and blanks the row each one leaves.
// At a = 5, panel rows 1..4 go to display rows 1..4 and row 0 is blanked; at a = 99 the bars lie
// on 95..98 and 101..104. Rows 99 and 100 are not written here: OpenMenuPanel fills them in its
// first step.
void CloseMenuPanel() {
  std::uint8_t* blank = AllocateBlock(kMenuPanelWidth);
  FillBytes(blank, kMenuPanelWidth, 0);
  StartPanelSteps();
  for (int a = kFirstClosingRow; a <= kMiddleRow; ++a) {
    WaitForPanelStep();
    for (int i = 1; i < kBarRows; ++i) {
      ShowMenuPanelRow(MenuPanelRow(kBarRows - i), a - i);
      ShowMenuPanelRow(MenuPanelRow(kScreenHeight - 1 - kBarRows + i), kScreenHeight - 1 - a + i);
    }
    ShowMenuPanelRow(blank, kScreenHeight - 1 + kBarRows - a);
    ShowMenuPanelRow(blank, a - kBarRows);
  }
  ReleaseBlock(blank, kMenuPanelWidth);
}

// Runs the closing movement backwards, so BackBuffer's column must hold the new picture before the
// call. At n = 99 the bars lie on rows 94..98 and 101..105 with BackBuffer rows 99 and 100 between
// them; at n = 5 they come to rest on 0..4 and 195..199.
void OpenMenuPanel() {
  StartPanelSteps();
  for (int n = kMiddleRow; n >= kFirstClosingRow; --n) {
    WaitForPanelStep();
    for (int i = 1; i <= kBarRows; ++i) {
      ShowMenuPanelRow(MenuPanelRow(kBarRows - i), n - i);
      ShowMenuPanelRow(MenuPanelRow(kScreenHeight - 1 - kBarRows + i), kScreenHeight - 1 - n + i);
    }
    const int lower = kScreenHeight - 1 - n;
    ShowMenuPanelRow(ScreenRow(BackBuffer, lower, kMenuPanelLeft), lower);
    ShowMenuPanelRow(ScreenRow(BackBuffer, n, kMenuPanelLeft), n);
  }
}

}  // namespace tour
