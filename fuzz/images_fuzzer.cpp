// A full-screen image file of arbitrary bytes: put into BackBuffer and the DAC, then viewed
// on the display with fades of 0 to 15 steps as its first byte's low bits say (more steps
// only take longer), until a key pressed after a while. Whatever the file holds, the run
// ends normally with its block released.
#include <cstddef>
#include <cstdint>

#include "graphics/images.h"
#include "platform/machine/clock.h"
#include "platform/services/files.h"
#include "support/program_run.h"

namespace {
constexpr std::string_view kName = "map.btm";
constexpr std::uint8_t kEnter = 0x1C;
constexpr std::uint8_t kBreakBit = 0x80;
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tour;
  constexpr std::uint8_t kStepBits = 0x0F;
  const std::uint8_t steps = size == 0 ? 0 : data[0] & kStepBits;
  fuzzing::LayDataFiles({{kName, std::span<const std::uint8_t>(data, size)}});
  const int status = fuzzing::RunPart(
      fuzzing::StartUp::kSteps,
      [steps] {
        LoadImage(kName);
        TakeIoResult();
        ViewImage(kName, steps);
        TakeIoResult();
      },
      [](headless::HeadlessHost& host) {
        host.KeyBytes(500 * machine::kMillisecond, {kEnter});
        host.KeyBytes(600 * machine::kMillisecond, {kEnter | kBreakBit});
      });
  fuzzing::Require(status == 0);
  return 0;
}
