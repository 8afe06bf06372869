/*
 * Checks the interrupt controller alone, without a machine or a clock. A line goes from requested
 * to in service with Acknowledge, and leaves service with an end-of-interrupt command. Deliverable
 * names the line that may interrupt now, or nothing when the pending ones must wait.
 */
#include "platform/machine/pic.h"

#include <gtest/gtest.h>

namespace machine {
namespace {

constexpr int kTimer = 0;
constexpr int kKeyboard = 1;

TEST(Pic, HigherLineWinsAndLowerLinesWaitForItsEndOfInterrupt) {
  Pic pic;
  // The keyboard asks first, so the timer's win comes from its lower line number and not from the
  // order of requests.
  pic.Request(kKeyboard);
  pic.Request(kTimer);
  EXPECT_EQ(pic.Deliverable(), kTimer);

  pic.Acknowledge(kTimer);
  EXPECT_FALSE(pic.Requested(kTimer));
  EXPECT_EQ(pic.Deliverable(), std::nullopt) << "the keyboard must wait for the timer's EOI";

  pic.WriteCommand(machine::kEndOfInterrupt);
  EXPECT_EQ(pic.Deliverable(), kKeyboard);
}

TEST(Pic, TimerInterruptsAKeyboardHandlerStillInService) {
  Pic pic;
  pic.Request(kKeyboard);
  pic.Acknowledge(kKeyboard);
  pic.Request(kTimer);
  EXPECT_EQ(pic.Deliverable(), kTimer);
  pic.Acknowledge(kTimer);

  // A non-specific EOI ends the highest-priority service: the timer's, not the keyboard's.
  pic.WriteCommand(machine::kEndOfInterrupt);
  EXPECT_FALSE(pic.InService(kTimer));
  EXPECT_TRUE(pic.InService(kKeyboard));
  pic.WriteCommand(machine::kEndOfInterrupt);
  EXPECT_FALSE(pic.InService(kKeyboard));
}

TEST(Pic, KeepsOnePendingRequestPerLine) {
  Pic pic;
  pic.Request(kTimer);
  pic.Request(kTimer);
  pic.Request(kTimer);
  // One acknowledge uses up all three requests, so nothing is left once the service ends.
  pic.Acknowledge(kTimer);
  pic.WriteCommand(machine::kEndOfInterrupt);
  EXPECT_EQ(pic.Deliverable(), std::nullopt);
}

TEST(Pic, IgnoresCommandsOtherThanEndOfInterrupt) {
  Pic pic;
  pic.Request(kTimer);
  pic.Acknowledge(kTimer);
  pic.WriteCommand(0x0B);  // a read-register command, not an EOI
  EXPECT_TRUE(pic.InService(kTimer));
}

}  // namespace
}  // namespace machine
