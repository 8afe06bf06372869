#include "platform/services/files.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "support/headless_test.h"

namespace tour {
namespace {

using Files = testing::HeadlessTest;

// A load that tests nothing must still report what went wrong last: a missing file that is
// then read and closed leaves "file not open", not "file not found".
TEST_F(Files, ReadOfMissingFileReplacesPendingOpenError) {
  RecordFile file;
  OpenRecordFile(file, "absent.grd", 4);
  std::array<std::uint8_t, 4> record{};
  ReadRecord(file, record);
  CloseFile(file);
  EXPECT_EQ(TakeIoResult(), kFileNotOpen);
  EXPECT_EQ(TakeIoResult(), 0);
}

TEST_F(Files, ShortRecordStaysPendingAfterSuccessfulClose) {
  directory.WriteFile("short.grd", std::vector<std::uint8_t>{7, 8, 9});
  RecordFile file;
  OpenRecordFile(file, "SHORT.GRD", 4);
  std::array<std::uint8_t, 4> record{1, 1, 1, 1};
  ReadRecord(file, record);
  CloseFile(file);
  EXPECT_EQ(TakeIoResult(), kDiskRead);
  EXPECT_EQ(record, (std::array<std::uint8_t, 4>{7, 8, 9, 0}));
}

}  // namespace
}  // namespace tour
