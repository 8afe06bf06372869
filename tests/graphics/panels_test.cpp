/*
 * Checks the slot boxes, text panel, overlay frame and menu panel pixel by pixel against the file
 * bytes each pixel should come from. Files, back buffer and display are filled with patterns of
 * different seeds, so a wrong pixel also betrays which source it came from. Tests write the file,
 * load the panel inside the emulated run, draw, compare, then free the block, with the ledger
 * showing whether memory came back. The animation tests also time the menu panel's opening and
 * closing in timer ticks and inspect display memory afterwards.
 */
#include "graphics/panels.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "picture_fixtures.h"
#include "platform/services/files.h"
#include "platform/services/memory.h"
#include "support/headless_test.h"
#include "timing/timer.h"
#include "video/display.h"

namespace tour {
namespace {

using testing::At;
using testing::FillScreenWithPattern;
using testing::FrameSource;
using testing::PatternByte;
using testing::PatternBytes;
using testing::Snapshot;

// These three must stay different: the tests tell file, back buffer and display bytes apart by
// seed alone.
constexpr std::uint32_t kFileSeed = 1;
constexpr std::uint32_t kScreenSeed = 2;
constexpr std::uint32_t kDisplaySeed = 3;

class Panels : public testing::HeadlessTest {
 protected:
  // The overlay file's byte for menu panel row `row`, column `column` of the panel.
  static std::uint8_t PanelByte(int row, int column) {
    // The frame's four bars fill the first 15200 bytes (4400 + 4400 + 3200 + 3200), then the menu
    // panel follows in rows of 100. Row 1, column 0 is byte 15300.
    return PatternByte(static_cast<std::size_t>(15200 + 100 * row + column), kFileSeed);
  }

  void WriteOverlay() {
    directory.WriteFile("OVERLAY.GRD", PatternBytes(kOverlayBytes, kFileSeed));
  }
};

TEST_F(Panels, SlotBoxesDrawFourCopiesAndLeaveTheRestUnchanged) {
  directory.WriteFile("lgb.grd", PatternBytes(kSlotBoxBytes, kFileSeed));
  RunAfterStartUp([] {
    FillScreenWithPattern(BackBuffer, kScreenSeed);
    const std::size_t blocksBefore = Ledger().liveBlocks;
    DrawSlotBoxes();
    EXPECT_EQ(Ledger().liveBlocks, blocksBefore);
    const int boxTops[] = {5, 45, 85, 125};
    for (int y = 0; y < kScreenHeight; ++y) {
      // -1 means the line crosses no box. Boxes are 30 high and start 40 apart, so a line falls in
      // one box at most: y 46 gives row 1 of the second box.
      int boxRow = -1;
      for (int top : boxTops) {
        if (y >= top && y < top + 30) boxRow = y - top;
      }
      for (int x = 0; x < kScreenWidth; ++x) {
        // 220 columns, so box row 29 ends at file byte 220 * 29 + 219 = 6599. All four boxes
        // repeat the same bytes.
        const bool inBox = boxRow >= 0 && x >= 50 && x <= 269;
        const std::uint8_t expected =
            inBox ? PatternByte(static_cast<std::size_t>(220 * boxRow + x - 50), kFileSeed)
                  : PatternByte(At(x, y), kScreenSeed);
        ASSERT_EQ(BackBuffer[At(x, y)], expected) << "x " << x << " y " << y;
      }
    }
  });
}

TEST_F(Panels, MissingSlotBoxFileDrawsNothingAndKeepsNoBlockOrError) {
  RunAfterStartUp([] {
    FillScreenWithPattern(BackBuffer, kScreenSeed);
    const auto before = Snapshot(BackBuffer);
    // Taken after the start-up, so only blocks that DrawSlotBoxes itself leaves behind can change
    // the total.
    const BlockLedger ledger = Ledger();
    DrawSlotBoxes();
    EXPECT_EQ(Snapshot(BackBuffer), before);
    EXPECT_EQ(Ledger().liveBytes, ledger.liveBytes);
    EXPECT_EQ(TakeIoResult(), 0);
  });
}

TEST_F(Panels, TextPanelFillsTheTextBoxOnly) {
  directory.WriteFile("poptxtbk.grd", PatternBytes(kTextPanelBytes, kFileSeed));
  RunAfterStartUp([] {
    const std::size_t bytesBefore = Ledger().liveBytes;
    LoadTextPanel();
    EXPECT_EQ(TakeIoResult(), 0);
    FillScreenWithPattern(BackBuffer, kScreenSeed);
    DrawTextPanel();
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        // The box is 310 wide and 60 high: (5, 141) shows byte 310 and (314, 199) shows byte
        // 18599.
        const bool inBox = x >= 5 && x <= 314 && y >= 140;
        const std::uint8_t expected =
            inBox ? PatternByte(static_cast<std::size_t>(310 * (y - 140) + x - 5), kFileSeed)
                  : PatternByte(At(x, y), kScreenSeed);
        ASSERT_EQ(BackBuffer[At(x, y)], expected) << "x " << x << " y " << y;
      }
    }
    FreeTextPanel();
    EXPECT_EQ(Ledger().liveBytes, bytesBefore);
  });
}

// One panel loader with what the shared tests need to call it, measure its block and undo it.
// GoogleTest finds PrintTo through the type and prints the file name for a failing parameter.
struct UntestedLoad {
  friend void PrintTo(const UntestedLoad& load, std::ostream* out) { *out << load.name; }
  const char* name;
  std::size_t size;
  std::function<void()> load;
  std::function<void()> free;
  // Points at the global pointer instead of holding its value, because the block's address exists
  // only once load has run.
  std::uint8_t* const* slot;
};

class UntestedPanelLoads : public Panels, public ::testing::WithParamInterface<UntestedLoad> {};

// The game's first CheckIo after these loads ends it with what they left pending.
TEST_P(UntestedPanelLoads, MissingFileKeepsTheBlockAndLeaves103Pending) {
  const UntestedLoad& panel = GetParam();
  RunAfterStartUp([&] {
    const std::size_t bytesBefore = Ledger().liveBytes;
    panel.load();
    EXPECT_EQ(TakeIoResult(), kFileNotOpen);
    // Fatal, since the block must exist even though nothing was read into it; free then has to
    // return exactly the size that load took.
    ASSERT_NE(*panel.slot, nullptr);
    EXPECT_EQ(Ledger().liveBytes, bytesBefore + panel.size);
    panel.free();
    EXPECT_EQ(Ledger().liveBytes, bytesBefore);
  });
}

TEST_P(UntestedPanelLoads, ShortFileLeaves100PendingAndTheMissingBytesBlank) {
  const UntestedLoad& panel = GetParam();
  std::vector<std::uint8_t> file = PatternBytes(panel.size, kFileSeed);
  file.pop_back();
  directory.WriteFile(panel.name, file);
  RunAfterStartUp([&] {
    panel.load();
    EXPECT_EQ(TakeIoResult(), kDiskRead);
    const std::uint8_t* block = *panel.slot;
    EXPECT_TRUE(std::equal(file.begin(), file.end(), block));
    // PatternByte never yields 0, so a 0 here cannot have come from the file.
    EXPECT_EQ(block[panel.size - 1], 0);
    panel.free();
  });
}

INSTANTIATE_TEST_SUITE_P(Panels, UntestedPanelLoads,
                         ::testing::Values(UntestedLoad{"OverLay.Grd", kOverlayBytes, LoadOverlay,
                                                        FreeOverlay, &Overlay},
                                           UntestedLoad{"PopTxtBk.Grd", kTextPanelBytes,
                                                        LoadTextPanel, FreeTextPanel, &TextPanel}),
                         [](const auto& info) {
                           // GoogleTest allows only letters, digits and underscores in these
                           // names, so the dotted file name won't do. Size tells the two loaders
                           // apart; a further entry would need its own name, as duplicates are
                           // rejected.
                           return std::string(info.param.size == kOverlayBytes ? "Overlay"
                                                                               : "TextPanel");
                         });

TEST_F(Panels, OverlayFrameCoversTheBorderOfTheViewOpaquely) {
  std::vector<std::uint8_t> file = PatternBytes(kOverlayBytes, kFileSeed);
  // If 0 were skipped as transparent, the never-0 back buffer pattern would show through at these
  // pixels.
  for (std::size_t i = 0; i < 15200; i += 7) file[i] = 0;  // colour 0 is drawn too
  directory.WriteFile("OverLay.Grd", file);
  RunAfterStartUp([&] {
    LoadOverlay();
    FillScreenWithPattern(BackBuffer, kScreenSeed);
    DrawOverlayFrame();
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        // -1 marks the view's inside, x 20 to 199 and y 20 to 179, and the menu column from x 220;
        // both must keep the back buffer's pattern.
        const int source = FrameSource(x, y);
        const std::uint8_t expected = source >= 0 ? file[static_cast<std::size_t>(source)]
                                                  : PatternByte(At(x, y), kScreenSeed);
        ASSERT_EQ(BackBuffer[At(x, y)], expected) << "x " << x << " y " << y;
      }
    }
    FreeOverlay();
  });
}

class MenuPanelTops : public Panels, public ::testing::WithParamInterface<int> {};

TEST_P(MenuPanelTops, DrawsPanelRowsFromTheTopOfThePanelDownToTheBottomOfTheScreen) {
  const int top = GetParam();
  WriteOverlay();
  RunAfterStartUp([top] {
    LoadOverlay();
    FillScreenWithPattern(BackBuffer, kScreenSeed);
    DrawMenuPanel(static_cast<std::uint8_t>(top));
    for (int y = 0; y < kScreenHeight; ++y) {
      for (int x = 0; x < kScreenWidth; ++x) {
        // The panel is cut off at the screen's bottom, not squeezed: with top 100, y 150 shows
        // panel row 50 and rows 100 to 199 are not drawn.
        const bool drawn = x >= 220 && y >= top;
        const std::uint8_t expected =
            drawn ? PanelByte(y - top, x - 220) : PatternByte(At(x, y), kScreenSeed);
        ASSERT_EQ(BackBuffer[At(x, y)], expected) << "x " << x << " y " << y;
      }
    }
    FreeOverlay();
  });
}

// The ends of the range matter most: 0 draws all 200 rows, 199 just panel row 0 on the last line.
INSTANTIATE_TEST_SUITE_P(Panels, MenuPanelTops, ::testing::Values(0, 100, 199));

// One animation step every three ticks of the 1024-a-second timer, 95 steps.
constexpr double kTickNanoseconds = 1165.0 / 1193182.0 * 1e9;

// Runs a menu panel animation with the overlay loaded and the timer at its fast rate. Display
// memory outlives the run, so tests compare its final state after RunAnimation returns.
class MenuPanelAnimations : public Panels {
 protected:
  // Runs `animation` on a display filled with a pattern and returns how many ticks it took.
  double RunAnimation(const std::function<void()>& prepare,
                      const std::function<void()>& animation) {
    WriteOverlay();
    double ticks = 0;
    RunAfterStartUp([&] {
      SetTimerRate(kFastTimerRate);
      LoadOverlay();
      FillScreenWithPattern(DisplayMemory, kDisplaySeed);
      FillScreenWithPattern(BackBuffer, kScreenSeed);
      // Runs before the clock is read, so drawing done here is not counted in the ticks.
      prepare();
      const machine::Nanoseconds start = Now();
      // Lets callbacks scheduled on the host ignore the start-up and the pattern fills, when the
      // display does not yet hold what they compare with.
      animating = true;
      animation();
      animating = false;
      ticks = static_cast<double>(Now() - start) / kTickNanoseconds;
      FreeOverlay();
    });
    return ticks;
  }

  bool animating = false;

  std::uint8_t Shown(int x, int y) const { return pc.vga().Memory()[At(x, y)]; }
  static std::uint8_t Before(int x, int y) { return PatternByte(At(x, y), kDisplaySeed); }
};

TEST_F(MenuPanelAnimations, CloseBlanksTheColumnUpToBarsInTheMiddleAndNeverTouchesRows99And100) {
  bool middleTouched = false;
  for (machine::Nanoseconds t = 0; t < 400 * machine::kMillisecond;
       t += 250 * machine::kMicrosecond) {
    // Samples fall 250 microseconds apart, about four to a timer tick, to catch a change to the
    // middle rows that is painted over before the end.
    host.At(t, [&](machine::Machine& machine) {
      if (!animating) return;
      for (int y = 99; y <= 100; ++y) {
        for (int x = 220; x < kScreenWidth; ++x) {
          if (machine.vga().Memory()[At(x, y)] != Before(x, y)) middleTouched = true;
        }
      }
    });
  }
  const double ticks = RunAnimation([] {}, CloseMenuPanel);
  // 95 steps of 3 ticks make 285, with one tick of slack either way.
  EXPECT_GT(ticks, 284.0);
  EXPECT_LT(ticks, 286.0);
  EXPECT_FALSE(middleTouched);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      std::uint8_t expected = Before(x, y);
      if (x >= 220) {
        // 95 blank rows in each half: 0 to 94 and 105 to 199.
        if (y <= 94 || y >= 105) expected = 0;
        // The bars are pieces of the panel's own border moved to the middle: y 95 to 98 show panel
        // rows 1 to 4, and y 101 to 104 show rows 195 to 198.
        if (y >= 95 && y <= 98) expected = PanelByte(y - 94, x - 220);
        if (y >= 101 && y <= 104) expected = PanelByte(y + 94, x - 220);
      }
      ASSERT_EQ(Shown(x, y), expected) << "x " << x << " y " << y;
    }
  }
  EXPECT_EQ(Ledger().liveBlocks, 0u);
}

TEST_F(MenuPanelAnimations, OpenUncoversBackBufferBetweenThePanelsOwnBorderBars) {
  const double ticks = RunAnimation([] {}, OpenMenuPanel);
  EXPECT_GT(ticks, 284.0);
  EXPECT_LT(ticks, 286.0);
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 0; x < kScreenWidth; ++x) {
      std::uint8_t expected = Before(x, y);
      if (x >= 220) {
        // Back buffer first, then the bars override it: they come from the overlay block at their
        // own rows, 0 to 4 and 195 to 199, whatever the back buffer holds there.
        expected = PatternByte(At(x, y), kScreenSeed);
        if (y <= 4) expected = PanelByte(y, x - 220);
        if (y >= 195) expected = PanelByte(y, x - 220);
      }
      ASSERT_EQ(Shown(x, y), expected) << "x " << x << " y " << y;
    }
  }
}

TEST_F(MenuPanelAnimations, OpenAfterDrawingThePanelShowsTheColumnOfBackBuffer) {
  std::vector<std::uint8_t> backBuffer;
  // With the panel already in the back buffer, the bars equal the rows they cover, so the whole
  // column must match with no seam.
  RunAnimation([] { DrawMenuPanel(0); },
               [&] {
                 OpenMenuPanel();
                 backBuffer = Snapshot(BackBuffer);
               });
  for (int y = 0; y < kScreenHeight; ++y) {
    for (int x = 220; x < kScreenWidth; ++x) {
      ASSERT_EQ(Shown(x, y), backBuffer[At(x, y)]) << "x " << x << " y " << y;
    }
  }
}

}  // namespace
}  // namespace tour
