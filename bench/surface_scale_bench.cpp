// What the window's thread pays per shown frame on the window-surface path, after the
// conversion: the 320x200 picture scaled into the letterbox of common window sizes, against
// a plain copy of the same number of bytes.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <vector>

#include "platform/host/sdl/surface_scale.h"

namespace {

using sdlhost::Letterbox;

void BM_ScaleIntoBox(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0));
  const int height = static_cast<int>(state.range(1));
  auto picture = std::make_unique<frames::Picture>();
  picture->width = 320;
  picture->height = 200;
  for (std::size_t i = 0; i < picture->pixels.size(); ++i) {
    picture->pixels[i] = static_cast<std::uint32_t>(i * 2654435761u);
  }
  const sdlhost::ScaleMaps maps = sdlhost::MakeScaleMaps(320, 200, Letterbox(width, height));
  std::vector<std::uint32_t> surface(static_cast<std::size_t>(width * height));
  for (auto _ : state) {
    sdlhost::ScaleIntoBox(*picture, maps, surface, width);
    benchmark::DoNotOptimize(surface.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * maps.box.width * maps.box.height * 4);
}
BENCHMARK(BM_ScaleIntoBox)
    ->Args({320, 240})
    ->Args({960, 720})
    ->Args({1280, 960})
    ->Args({1920, 1080});

void BM_CopyBoxBytes(benchmark::State& state) {
  const sdlhost::Rect box =
      Letterbox(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)));
  const auto bytes = static_cast<std::size_t>(box.width * box.height * 4);
  std::vector<std::uint8_t> from(bytes, 1);
  std::vector<std::uint8_t> to(bytes);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), bytes);
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * static_cast<std::int64_t>(bytes));
}
BENCHMARK(BM_CopyBoxBytes)->Args({960, 720})->Args({1920, 1080});

}  // namespace
