#include "platform/host/sdl/surface_scale.h"

#include <algorithm>
#include <array>
#include <cstring>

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
  const std::uint32_t* previous = nullptr;
  int previousSource = -1;
  for (int y = 0; y < box.height; ++y) {
    const int source = maps.rows[static_cast<std::size_t>(y)];
    if (changed[static_cast<std::size_t>(source)] == 0) continue;
    std::uint32_t* row = &out[static_cast<std::size_t>((box.y + y) * pitch + box.x)];
    const std::uint32_t* from = &picture.pixels[static_cast<std::size_t>(source * picture.width)];
    if (source == previousSource) {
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
  return bands;
}

}  // namespace sdlhost
