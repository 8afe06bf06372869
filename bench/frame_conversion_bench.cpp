// What a host that shows the screen (the window's thread, the web page) pays per new frame: a
// 320x200 frame through the DAC into 256000 bytes of RGB, against a plain copy of as many bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>

#include "platform/host/frames/frame.h"

namespace {

using machine::Vga;

// Heap-allocated, since pixels and colours are large arrays. The caller owns the frame and may
// alter it, as the text benchmark does.
std::unique_ptr<frames::Frame> TestFrame() {
  auto frame = std::make_unique<frames::Frame>();
  frame->mode = frames::DisplayMode::Graphics;
  for (std::size_t i = 0; i < frame->pixels.size(); ++i) {
    // The cast wraps at 256, and i / 320 shifts each row further: pixel 319 gets 186, while pixel
    // 320 gets 2241, stored as 193.
    frame->pixels[i] = static_cast<std::uint8_t>(i * 7 + i / 320);
  }
  for (std::size_t i = 0; i < frame->colours.size(); ++i) {
    const auto c = static_cast<std::uint8_t>(i & 63);
    // Channels stay within the DAC's six bits, 0 to 63: entry 200 becomes {8, 55, 50}.
    frame->colours[i] = {c, static_cast<std::uint8_t>(63 - c), static_cast<std::uint8_t>(i >> 2)};
  }
  return frame;
}

void BM_ConvertGraphicsFrame(benchmark::State& state) {
  const auto frame = TestFrame();
  auto picture = std::make_unique<frames::Picture>();
  for (auto _ : state) {
    frames::ConvertFrame(*frame, *picture);
    // Nothing reads the picture afterwards, so this and the clobber keep the compiler from
    // dropping the writes.
    benchmark::DoNotOptimize(picture->pixels.data());
    benchmark::ClobberMemory();
  }
  // Counts output bytes, four per pixel, so the rate compares directly with BM_CopyFrameBytes.
  state.SetBytesProcessed(state.iterations() * Vga::kVisibleBytes * 4);
}
BENCHMARK(BM_ConvertGraphicsFrame);

void BM_CopyFrameBytes(benchmark::State& state) {
  constexpr std::size_t kBytes = Vga::kVisibleBytes * 4;
  const auto from = std::make_unique<std::uint8_t[]>(kBytes);
  const auto to = std::make_unique<std::uint8_t[]>(kBytes);
  std::memset(from.get(), 1, kBytes);
  for (auto _ : state) {
    std::memcpy(to.get(), from.get(), kBytes);
    benchmark::DoNotOptimize(to.get());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(kBytes));
}
BENCHMARK(BM_CopyFrameBytes);

// Reports time only, with no byte rate to set against the copy.
void BM_ConvertTextFrame(benchmark::State& state) {
  auto frame = TestFrame();
  frame->mode = frames::DisplayMode::Text;
  // Cycles through printable ASCII: cell 94 holds 126, cell 95 starts again at 32.
  for (std::size_t i = 0; i < frame->text.size(); ++i)
    frame->text[i].character = static_cast<std::uint8_t>(32 + i % 95);
  auto picture = std::make_unique<frames::Picture>();
  for (auto _ : state) {
    frames::ConvertFrame(*frame, *picture);
    benchmark::DoNotOptimize(picture->pixels.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_ConvertTextFrame);

}  // namespace
