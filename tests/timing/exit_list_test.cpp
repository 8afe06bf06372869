/*
 * Runs small programs through RunBare and checks what happens when they end: the order of the exit
 * actions, the links of the list and the release of its heap blocks. Each action appends a letter
 * to a shared string, so the string records the order; tests that read it clear it first. The two
 * plain chain members put back the ExitChain they replaced, which lets the chain go on to older
 * members.
 */
#include "timing/exit_list.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/services/memory.h"
#include "platform/services/run_time.h"
#include "support/headless_test.h"

namespace tour {
namespace {

using ExitActions = testing::HeadlessTest;

std::string order;
void ActionA() {
  order += 'A';
}
void ActionB() {
  order += 'B';
}
void ActionC() {
  order += 'C';
}

// Plain chain members on either side of the list, to show where in the chain it runs.
ExitProcedure savedByOlder, savedByNewer;
void OlderMember() {
  order += '<';
  ExitChain = savedByOlder;
}
void NewerMember() {
  order += '>';
  ExitChain = savedByNewer;
}

TEST_F(ExitActions, RunNewestFirstEachOnceInTheListsPlaceInTheChain) {
  order.clear();
  std::size_t blocksWhileRunning = 0;
  const int status = RunBare([&] {
    savedByOlder = ExitChain;
    ExitChain = OlderMember;
    StartExitList();
    AddExitAction(ActionA);
    AddExitAction(ActionB);
    AddExitAction(ActionC);
    // Taken after StartExitList, so the chain runs NewerMember, then the list, then OlderMember.
    savedByNewer = ExitChain;
    ExitChain = NewerMember;
    // Counted inside the program, since the blocks are gone once it ends: three entries of two
    // blocks make 6.
    blocksWhileRunning = Ledger().liveBlocks;
  });
  EXPECT_EQ(status, 0);
  EXPECT_EQ(order, ">CBA<");
  EXPECT_EQ(blocksWhileRunning, 6u) << "a node and an action object per entry, from the heap";
  EXPECT_EQ(Ledger().blocksLeftAtEnd, 0u) << "the program released its blocks itself";
  EXPECT_EQ(ExitList.Head, nullptr);
  EXPECT_EQ(ExitList.Tail, nullptr);
}

TEST_F(ExitActions, ListIsLinkedNewestAtTheHead) {
  RunBare([] {
    StartExitList();
    AddExitAction(ActionA);
    ListNode* oldest = ExitList.Head;
    AddExitAction(ActionB);
    ListNode* newest = ExitList.Head;
    EXPECT_EQ(ExitList.Tail, oldest);
    EXPECT_EQ(newest->Next, oldest);
    EXPECT_EQ(oldest->Prev, newest);
    EXPECT_EQ(newest->Prev, nullptr);
    EXPECT_EQ(oldest->Next, nullptr);
    EXPECT_EQ(newest->Obj->Node, newest);
  });
}

TEST_F(ExitActions, EmptyListDoesNothingAtTheEnd) {
  order.clear();
  EXPECT_EQ(RunBare(StartExitList), 0);
  EXPECT_EQ(order, "");
  EXPECT_EQ(ExitChain, nullptr);
  // The peak would show even a block taken and released again.
  EXPECT_EQ(Ledger().peakBytes, 0u);
}

TEST_F(ExitActions, ActionsRunAtAFatalEndToo) {
  order.clear();
  const int status = RunBare([] {
    StartExitList();
    AddExitAction(ActionA);
    AddExitAction(ActionB);
    FatalError(2, "LoadFont7x9 (CL7X9.Fnt)");
  });
  EXPECT_EQ(status, 2);
  EXPECT_EQ(order, "BA");
  EXPECT_EQ(Ledger().blocksLeftAtEnd, 0u) << "the program released its blocks itself";
}

}  // namespace
}  // namespace tour
