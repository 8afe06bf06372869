// The tour introduction over arbitrary files: the low two bits of the first byte choose its
// text box panel, the 7x9 font, its picture, or all three at once, to be the rest of the
// input; the others are well formed. Enter is tapped until both pages have been typed and
// read. The panel and the font are checked loads: a file shorter than what they read must end
// the program with 100; otherwise, whatever the bytes, the screen must return within a minute
// of play with every block released.
#include <cstddef>
#include <cstdint>
#include <vector>

#include "game/speeds.h"
#include "graphics/images.h"
#include "graphics/panels.h"
#include "input/keyboard.h"
#include "platform/machine/machine.h"
#include "screens/tour_intro.h"
#include "support/game_files.h"
#include "support/program_run.h"
#include "text/fonts.h"
#include "timing/timer.h"
#include "video/display.h"

namespace {

using namespace tour;
using machine::Nanoseconds;

constexpr std::uint16_t kShortFile = 100;
constexpr Nanoseconds kTapGap = 500 * machine::kMillisecond;
constexpr Nanoseconds kTapHold = 50 * machine::kMillisecond;
constexpr Nanoseconds kLongestShow = 60 * machine::kSecond;
constexpr std::uint8_t kBreakBit = 0x80;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  const std::span<const std::uint8_t> rest(data + 1, size - 1);
  const std::vector<std::uint8_t> panel = fuzzing::ChosenFile(data[0], 0, rest, kTextPanelBytes);
  const std::vector<std::uint8_t> font =
      fuzzing::ChosenFile(data[0], 1, rest, kFont7x9Layout.FileBytes());
  const std::vector<std::uint8_t> picture = fuzzing::ChosenFile(data[0], 2, rest, kImageFileBytes);
  fuzzing::LayDataFiles(
      {{"PopTxtBk.Grd", panel}, {kFont7x9Layout.fileName, font}, {"oasis01.btm", picture}});

  bool returned = false;
  const int status = fuzzing::RunPart(
      fuzzing::StartUp::kSteps,
      [&returned] {
        TalkingSpeed = kTalkingSpeed;
        SetVideoMode(kGraphicsMode);
        SetTimerRate(kFastTimerRate);
        ShowTourIntro();
        returned = true;
      },
      [](headless::HeadlessHost& host) {
        for (Nanoseconds tap = kTapGap; tap < kLongestShow; tap += kTapGap) {
          host.KeyBytes(tap, {kScanEnter});
          host.KeyBytes(tap + kTapHold, {kScanEnter | kBreakBit});
        }
        host.At(kLongestShow, [](machine::Machine& pc) { pc.RequestQuit(); });
      });
  const bool complete =
      panel.size() >= kTextPanelBytes && font.size() >= kFont7x9Layout.FileBytes();
  fuzzing::Require(complete ? status == 0 && returned : status == kShortFile);
  return 0;
}
