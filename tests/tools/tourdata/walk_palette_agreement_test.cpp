// The data tool chooses the town's colours from its own copy of the walk's palette; the
// pictures only look as drawn if that copy agrees with what the game writes to the DAC.
#include <gtest/gtest.h>

#include "game/game_palette.h"
#include "support/headless_test.h"
#include "walk_palette.h"

namespace tour {
namespace {

using WalkPaletteAgreement = testing::HeadlessTest;

TEST_F(WalkPaletteAgreement, EveryEntryTheTownDrawsWithHasTheColourTheToolAssumed) {
  RunAfterStartUp([] { SetTownPalette(); });
  const tourdata::Palette mirror = tourdata::MirrorWalkPalette();
  const machine::Vga::Dac& dac = pc.vga().Colours();
  for (int entry = 0; entry < 256; ++entry) {
    if (!tourdata::IsSteadyWalkEntry(static_cast<tourdata::Byte>(entry))) continue;
    SCOPED_TRACE(entry);
    EXPECT_EQ(dac[entry].red, mirror[entry].red);
    EXPECT_EQ(dac[entry].green, mirror[entry].green);
    EXPECT_EQ(dac[entry].blue, mirror[entry].blue);
  }
}

}  // namespace
}  // namespace tour
