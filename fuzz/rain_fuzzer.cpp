// A rain sprite file of arbitrary bytes: the rain started, moved and drawn for sixty frames
// (long enough for every drop to land and be placed again), and stopped. Every frame and the
// drops must come back, and no drop may draw outside BackBuffer.
#include <cstddef>
#include <cstdint>

#include "graphics/weather.h"
#include "platform/services/files.h"
#include "support/program_run.h"
#include "video/display.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tour;
  constexpr int kFrames = 60;
  fuzzing::LayDataFiles({{"rain.spr", std::span<const std::uint8_t>(data, size)}});
  const int status = fuzzing::RunPart(fuzzing::StartUp::kSteps, [] {
    StartRain();
    TakeIoResult();
    for (int frame = 0; frame < kFrames; ++frame) UpdateRain();
    StopRain();
  });
  fuzzing::Require(status == 0);
  return 0;
}
