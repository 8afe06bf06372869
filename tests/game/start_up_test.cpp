#include "game/start_up.h"

#include <gtest/gtest.h>

#include "platform/services/memory.h"
#include "support/headless_test.h"

namespace tour {
namespace {

using StartUp = testing::HeadlessTest;

TEST_F(StartUp, PrintsBannerSpeedsAndFarewellForEachVariant) {
  EXPECT_EQ(RunTour(2), 0);
  const std::vector<std::string> expected = {
      "",
      "The Legend of Serovan pre-alpha   by: Korvath Soft",
      "",
      "Global Walking Speed set to: 2",
      "Global Talking Speed set to: 30",
      "Init mode 13h",
      "That was fun!",
  };
  EXPECT_EQ(ConsoleLines(), expected);
  EXPECT_EQ(Ledger().liveBlocks, 0u);
}

}  // namespace
}  // namespace tour
