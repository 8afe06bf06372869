#include "platform/services/run_time.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

#include "platform/services/console.h"
#include "platform/services/files.h"
#include "support/headless_test.h"

namespace tour {
namespace {

using RunTime = testing::HeadlessTest;

std::string order;

// Three members joined in the order first, second, third, each putting back what it found.
ExitProcedure savedByFirst, savedBySecond, savedByThird;
void First() {
  order += '1';
  ExitChain = savedByFirst;
}
void Second() {
  order += '2';
  ExitChain = savedBySecond;
}
void Third() {
  order += '3';
  ExitChain = savedByThird;
}
void JoinAll() {
  savedByFirst = ExitChain;
  ExitChain = First;
  savedBySecond = ExitChain;
  ExitChain = Second;
  savedByThird = ExitChain;
  ExitChain = Third;
}

TEST_F(RunTime, ExitChainRunsNewestFirstEachOnceAtANormalEnd) {
  order.clear();
  EXPECT_EQ(RunBare(JoinAll), 0);
  EXPECT_EQ(order, "321");
  EXPECT_EQ(ExitChain, nullptr);
}

TEST_F(RunTime, ExitChainRunsBeforeTheFatalReport) {
  order.clear();
  const int status = RunBare([] {
    JoinAll();
    FatalError(5, "LoadPicture (map.btm)");
  });
  EXPECT_EQ(status, 5);
  EXPECT_EQ(order, "321");
  EXPECT_EQ(ConsoleLines().back(), "Runtime error 005 at LoadPicture (map.btm).");
}

TEST_F(RunTime, EndProgramEndsWithItsStatusThroughTheChain) {
  order.clear();
  bool survived = false;
  const int status = RunBare([&] {
    JoinAll();
    EndProgram(7);
    survived = true;
  });
  EXPECT_EQ(status, 7);
  EXPECT_FALSE(survived);
  EXPECT_EQ(order, "321");
  EXPECT_TRUE(ConsoleLines().empty());
}

// A loader that ends fatally between its open and its close leaves its file open; the end
// of the program closes it, so that later runs in the same process can still open files.
TEST_F(RunTime, FilesLeftOpenAtAFatalEndAreClosed) {
  directory.WriteFile("CL7X9.Fnt", std::string_view("short"));
  for (int run = 0; run <= kMaxOpenFiles; ++run) {
    const int status = RunBare([] {
      RecordFile file;
      OpenRecordFile(file, "CL7X9.Fnt", 5985);
      CheckIo("LoadFont7x9");
      std::array<std::uint8_t, 5985> record{};
      ReadRecord(file, record);
      CheckIo("LoadFont7x9");
    });
    ASSERT_EQ(status, kDiskRead) << "run " << run;
  }
}

// A file variable that outlives the program refers to a handle closed at its end: using it
// again is "not open", never a second close.
TEST_F(RunTime, AFileVariableThatOutlivesTheProgramIsNotOpen) {
  directory.WriteFile("CL7X9.Fnt", std::string_view("short"));
  static RecordFile kept;
  RunBare([] { OpenRecordFile(kept, "CL7X9.Fnt", 5); });
  std::array<std::uint8_t, 5> record{};
  ReadRecord(kept, record);
  EXPECT_EQ(TakeIoResult(), kFileNotOpen);
  CloseFile(kept);
  EXPECT_EQ(TakeIoResult(), kFileNotOpen);
  OpenRecordFile(kept, "CL7X9.Fnt", 5);
  ReadRecord(kept, record);
  CloseFile(kept);
  EXPECT_EQ(TakeIoResult(), 0);
  EXPECT_EQ(std::string(record.begin(), record.end()), "short");
}

TEST(RunTimeReport, CodeHasThreeDigits) {
  EXPECT_EQ(FatalReport(2, "X"), "Runtime error 002 at X.");
  EXPECT_EQ(FatalReport(100, "ReadTiles (destown.set)"),
            "Runtime error 100 at ReadTiles (destown.set).");
  EXPECT_EQ(FatalReport(203, "AllocateBlock"), "Runtime error 203 at AllocateBlock.");
}

// Each member starts with no pending I/O code, whatever the program or an earlier member
// left behind.
std::uint16_t seenByOlder = 99, seenByNewer = 99;
ExitProcedure savedByOlder, savedByNewer;
void Older() {
  seenByOlder = TakeIoResult();
  ExitChain = savedByOlder;
}
void Newer() {
  seenByNewer = TakeIoResult();
  RecordFile file;
  OpenRecordFile(file, "absent.bin", 1);  // leaves 2 pending
  ExitChain = savedByNewer;
}

TEST_F(RunTime, PendingIoCodeIsClearedBeforeEachMember) {
  const int status = RunBare([] {
    savedByOlder = ExitChain;
    ExitChain = Older;
    savedByNewer = ExitChain;
    ExitChain = Newer;
    RecordFile file;
    OpenRecordFile(file, "absent.bin", 1);
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(seenByNewer, 0);
  EXPECT_EQ(seenByOlder, 0);
}

// A fatal error inside a member ends that member; the older ones still run, and the
// report is the member's.
ExitProcedure savedByFailing;
void Failing() {
  ExitChain = savedByFailing;
  order += 'F';
  FatalError(204, "ReleaseBlock");
}

TEST_F(RunTime, FatalErrorInsideAMemberStillRunsTheOlderOnes) {
  order.clear();
  const int status = RunBare([] {
    savedByFirst = ExitChain;
    ExitChain = First;
    savedByFailing = ExitChain;
    ExitChain = Failing;
  });
  EXPECT_EQ(status, 204);
  EXPECT_EQ(order, "F1");
  EXPECT_EQ(ConsoleLines(), (std::vector<std::string>{"Runtime error 204 at ReleaseBlock."}));
}

TEST_F(RunTime, QuitRequestEndsTheProgramWithStatus0AtItsNextSafePoint) {
  order.clear();
  host.At(20 * machine::kMillisecond, [](machine::Machine& m) { m.RequestQuit(); });
  machine::Nanoseconds endedAt = 0;
  const int status = RunBare([&] {
    JoinAll();
    for (;;) {
      endedAt = host.Now();
      machine::Halt();
    }
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(order, "321");
  EXPECT_LE(endedAt, 20 * machine::kMillisecond);
}

}  // namespace
}  // namespace tour
