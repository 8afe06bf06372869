#include "platform/host/sdl/surface_scale.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace sdlhost {

namespace {

// Which of `from` source pixels covers the centre of pixel `i` of `to`, stepped in 16.16 fixed
// point as SDL's own renderer steps, so that both ways of presenting take the same pixel where
// a centre falls on the edge between two.
std::vector<std::uint16_t> NearestMap(int from, int to) {
  std::vector<std::uint16_t> map(static_cast<std::size_t>(std::max(to, 0)));
  if (to <= 0) return map;
  constexpr int kFractionBits = 16;
  const std::uint64_t step =
      (static_cast<std::uint64_t>(from) << kFractionBits) / static_cast<std::uint64_t>(to);
  for (int i = 0; i < to; ++i) {
    map[static_cast<std::size_t>(i)] = static_cast<std::uint16_t>(
        (static_cast<std::uint64_t>(i) * step + step / 2) >> kFractionBits);
  }
  return map;
}

void ScaleRow(const std::uint32_t* source, std::span<const std::uint16_t> columns,
              std::uint32_t* out) {
  for (std::size_t x = 0; x < columns.size(); ++x) out[x] = source[columns[x]];
}

// A whole factor across, known when compiled: each pixel stored `kFactor` times in a row,
// which the compiler turns into a few wide stores instead of a look-up for every pixel.
template <int kFactor>
void RepeatEach(const std::uint32_t* source, int width, std::uint32_t* out) {
  for (int x = 0; x < width; ++x) {
    const std::uint32_t pixel = source[x];
    for (int i = 0; i < kFactor; ++i) out[x * kFactor + i] = pixel;
  }
}

using RowScaler = void (*)(const std::uint32_t*, int, std::uint32_t*);

#if defined(__SSE2__)
// The window's surface is far larger than the caches and the display server reads it after
// us: stores that go straight to memory write each scaled byte once, where ordinary stores
// would first read every line they fill. Four source pixels make `kFactor` stores of four.
template <int kFactor>
void StreamEach(const std::uint32_t* source, int width, std::uint32_t* out) {
  auto* to = reinterpret_cast<__m128i*>(out);
  int x = 0;
  for (; x + 4 <= width; x += 4) {
    const __m128i four = _mm_loadu_si128(reinterpret_cast<const __m128i*>(source + x));
    if constexpr (kFactor == 2) {
      _mm_stream_si128(to++, _mm_unpacklo_epi32(four, four));
      _mm_stream_si128(to++, _mm_unpackhi_epi32(four, four));
    } else if constexpr (kFactor == 3) {
      _mm_stream_si128(to++, _mm_shuffle_epi32(four, _MM_SHUFFLE(1, 0, 0, 0)));
      _mm_stream_si128(to++, _mm_shuffle_epi32(four, _MM_SHUFFLE(2, 2, 1, 1)));
      _mm_stream_si128(to++, _mm_shuffle_epi32(four, _MM_SHUFFLE(3, 3, 3, 2)));
    } else {
      static_assert(kFactor == 4);
      _mm_stream_si128(to++, _mm_shuffle_epi32(four, _MM_SHUFFLE(0, 0, 0, 0)));
      _mm_stream_si128(to++, _mm_shuffle_epi32(four, _MM_SHUFFLE(1, 1, 1, 1)));
      _mm_stream_si128(to++, _mm_shuffle_epi32(four, _MM_SHUFFLE(2, 2, 2, 2)));
      _mm_stream_si128(to++, _mm_shuffle_epi32(four, _MM_SHUFFLE(3, 3, 3, 3)));
    }
  }
  for (; x < width; ++x) {
    for (int i = 0; i < kFactor; ++i) out[x * kFactor + i] = source[x];
  }
}

// The streaming scaler for a whole factor of 2 to 4 when every row of the box starts on a
// 16-byte boundary; nullptr otherwise.
RowScaler StreamingScaler(const ScaleMaps& maps, const std::uint32_t* firstRow, int pitch) {
  constexpr std::size_t kAlignment = 16;
  if (maps.pictureWidth <= 0 || maps.box.width % maps.pictureWidth != 0) return nullptr;
  if (reinterpret_cast<std::uintptr_t>(firstRow) % kAlignment != 0 ||
      (static_cast<std::size_t>(pitch) * sizeof(std::uint32_t)) % kAlignment != 0) {
    return nullptr;
  }
  switch (maps.box.width / maps.pictureWidth) {
    case 2:
      return StreamEach<2>;
    case 3:
      return StreamEach<3>;
    case 4:
      return StreamEach<4>;
    default:
      return nullptr;
  }
}
#else
RowScaler StreamingScaler(const ScaleMaps&, const std::uint32_t*, int) {
  return nullptr;
}
#endif

// The scaler for a whole factor across of 1 to 6, the common window widths; nullptr for
// others, which go through the column map.
RowScaler WholeFactorScaler(const ScaleMaps& maps) {
  constexpr std::array<RowScaler, 7> kByFactor = {nullptr,       RepeatEach<1>, RepeatEach<2>,
                                                  RepeatEach<3>, RepeatEach<4>, RepeatEach<5>,
                                                  RepeatEach<6>};
  if (maps.pictureWidth <= 0 || maps.box.width % maps.pictureWidth != 0) return nullptr;
  const auto factor = static_cast<std::size_t>(maps.box.width / maps.pictureWidth);
  return factor < kByFactor.size() ? kByFactor[factor] : nullptr;
}

}  // namespace

ScaleMaps MakeScaleMaps(int pictureWidth, int pictureHeight, const Rect& box) {
  ScaleMaps maps;
  maps.pictureWidth = pictureWidth;
  maps.pictureHeight = pictureHeight;
  maps.box = box;
  maps.columns = NearestMap(pictureWidth, box.width);
  maps.rows = NearestMap(pictureHeight, box.height);
  return maps;
}

bool MapsFit(const ScaleMaps& maps, const frames::Picture& picture, const Rect& box) {
  return maps.pictureWidth == picture.width && maps.pictureHeight == picture.height &&
         maps.box == box;
}

namespace {

bool Fits(const ScaleMaps& maps, std::span<const std::uint32_t> out, int pitch) {
  const Rect& box = maps.box;
  if (box.width <= 0 || box.height <= 0 || box.x < 0 || box.y < 0 || pitch < box.x + box.width) {
    return false;
  }
  const auto needed =
      static_cast<std::size_t>((box.y + box.height - 1) * pitch + box.x + box.width);
  return out.size() >= needed && maps.columns.size() == static_cast<std::size_t>(box.width) &&
         maps.rows.size() == static_cast<std::size_t>(box.height);
}

}  // namespace

void ScaleIntoBox(const frames::Picture& picture, const ScaleMaps& maps,
                  std::span<std::uint32_t> out, int pitch) {
  const std::vector<std::uint8_t> all(static_cast<std::size_t>(std::max(picture.height, 0)), 1);
  ScaleChangedRows(picture, maps, all, out, pitch);
}

int ChangedRows(const frames::Picture& before, const frames::Picture& now,
                std::vector<std::uint8_t>& changed) {
  changed.assign(static_cast<std::size_t>(std::max(now.height, 0)), 1);
  if (before.width != now.width || before.height != now.height) return now.height;
  int count = 0;
  const auto rowBytes = static_cast<std::size_t>(now.width) * sizeof(std::uint32_t);
  for (int y = 0; y < now.height; ++y) {
    const std::size_t at = static_cast<std::size_t>(y * now.width);
    const bool differs = std::memcmp(&before.pixels[at], &now.pixels[at], rowBytes) != 0;
    changed[static_cast<std::size_t>(y)] = differs ? 1 : 0;
    count += differs ? 1 : 0;
  }
  return count;
}

std::vector<Rect> ScaleChangedRows(const frames::Picture& picture, const ScaleMaps& maps,
                                   std::span<const std::uint8_t> changed,
                                   std::span<std::uint32_t> out, int pitch) {
  std::vector<Rect> bands;
  if (!Fits(maps, out, pitch) || changed.size() != static_cast<std::size_t>(picture.height) ||
      maps.pictureWidth != picture.width || maps.pictureHeight != picture.height) {
    return bands;
  }
  const Rect& box = maps.box;
  const auto rowBytes = static_cast<std::size_t>(box.width) * sizeof(std::uint32_t);
  const RowScaler whole = WholeFactorScaler(maps);
  const RowScaler streaming =
      StreamingScaler(maps, &out[static_cast<std::size_t>(box.y * pitch + box.x)], pitch);
  const std::uint32_t* previous = nullptr;
  int previousSource = -1;
  for (int y = 0; y < box.height; ++y) {
    const int source = maps.rows[static_cast<std::size_t>(y)];
    if (changed[static_cast<std::size_t>(source)] == 0) continue;
    std::uint32_t* row = &out[static_cast<std::size_t>((box.y + y) * pitch + box.x)];
    const std::uint32_t* from = &picture.pixels[static_cast<std::size_t>(source * picture.width)];
    if (streaming != nullptr) {
      streaming(from, picture.width, row);  // every row from the picture: none is in the cache
    } else if (source == previousSource) {
      std::memcpy(row, previous, rowBytes);
    } else if (whole != nullptr) {
      whole(from, picture.width, row);
    } else {
      ScaleRow(from, maps.columns, row);
    }
    previous = row;
    previousSource = source;
    if (!bands.empty() && bands.back().y + bands.back().height == box.y + y) {
      ++bands.back().height;
    } else {
      bands.push_back({box.x, box.y + y, box.width, 1});
    }
  }
#if defined(__SSE2__)
  if (streaming != nullptr) _mm_sfence();  // the streamed stores are seen before the display's
#endif
  return bands;
}

}  // namespace sdlhost
