/*
 * Paints a desert sunset badge at a requested size and saves it as PNG files and as one Windows
 * icon. PaintIcon draws on a Samples grid four times finer than the icon, each painter covering
 * what earlier ones left, and Average then shrinks the grid to RGBA pixels. Positions are in
 * thousandths of the side and pass through Samples::At, so the same picture is drawn for any size.
 * WriteIcons saves each size in its own folder, while WriteWindowsIcon packs the PNG bytes of all
 * sizes into a single file.
 */
#include "icon.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "png_sheet.h"
#include "shapes.h"

namespace tourdata {

namespace {

// Each icon pixel is the average of kSamples x kSamples samples, for smooth edges.
constexpr int kSamples = 4;
// Positions and sizes are given in thousandths of the icon's side.
constexpr int kDesign = 1000;

// Components run 0..255 and are not multiplied by alpha. The default is fully clear, which
// ShapeBadge relies on to empty the corners.
struct Colour {
  int red = 0;
  int green = 0;
  int blue = 0;
  int alpha = 0;
};

constexpr Colour kSkyTop{44, 18, 78, 255};
constexpr Colour kSkyHorizon{252, 148, 58, 255};
constexpr Colour kSun{255, 226, 128, 255};
constexpr Colour kFarDune{132, 52, 122, 255};
constexpr Colour kNearDune{70, 24, 84, 255};
constexpr Colour kPalm{22, 10, 28, 255};
constexpr Colour kRim{30, 12, 48, 255};

constexpr int kMargin = 30;
constexpr int kCornerRadius = 190;
constexpr int kRimWidth = 22;
constexpr int kHorizon = 640;
constexpr int kSunX = 430;
constexpr int kSunY = 560;
constexpr int kSunRadius = 230;

// The supersampled picture being drawn.
class Samples {
 public:
  // side_ is declared before colours_ and so is set first; the size of the vector depends on it.
  explicit Samples(int side) : side_(side * kSamples), colours_(std::size_t(side_) * side_) {}

  int Side() const { return side_; }
  // A design position on the sample grid.
  int At(int design) const { return design * side_ / kDesign; }
  // No bounds check: callers must keep x and y within 0..Side() - 1.
  Colour& operator()(int x, int y) { return colours_[std::size_t(y) * side_ + x]; }

 private:
  int side_;
  std::vector<Colour> colours_;
};

// Part 0 gives from and part equal to whole gives to; whole must not be 0.
Colour Blend(Colour from, Colour to, int part, int whole) {
  const auto mix = [&](int a, int b) { return a + (b - a) * part / whole; };
  return {mix(from.red, to.red), mix(from.green, to.green), mix(from.blue, to.blue),
          mix(from.alpha, to.alpha)};
}

// How far inside the rounded square a sample lies, in samples; negative outside.
int InsideBadge(const Samples& s, int x, int y) {
  const int low = s.At(kMargin);
  const int high = s.At(kDesign - kMargin);
  const int radius = s.At(kCornerRadius);
  // Clamping finds the nearest point of the inner rectangle that holds the corner centres. If
  // either coordinate is unchanged, the sample is beside a straight edge and the nearest edge
  // decides; otherwise the corner circle does. For a 32-pixel icon low is 3 and radius 24, so
  // sample (9, 3) is measured from (27, 27): 24 - 30 = -6, outside.
  const int cx = std::clamp(x, low + radius, high - radius);
  const int cy = std::clamp(y, low + radius, high - radius);
  if (cx == x || cy == y) return std::min({x - low, high - x, y - low, high - y});
  return radius - IntegerSqrt((x - cx) * (x - cx) + (y - cy) * (y - cy));
}

// Sets every sample to an opaque colour, so it has to run before the other painters. Below the
// horizon the colour stays at kSkyHorizon.
void PaintSky(Samples& s) {
  const int horizon = s.At(kHorizon);
  for (int y = 0; y < s.Side(); ++y)
    for (int x = 0; x < s.Side(); ++x)
      s(x, y) = Blend(kSkyTop, kSkyHorizon, std::min(y, horizon), horizon);
}

// The sun sinking into the haze: below its middle it is cut by bands that widen downwards.
void PaintSun(Samples& s) {
  const int cx = s.At(kSunX);
  const int cy = s.At(kSunY);
  const int radius = s.At(kSunRadius);
  const int band = std::max(1, s.At(60));
  // The loops need no clipping because the sun's constants keep it within 200..660 across and
  // 330..790 down.
  for (int y = cy - radius; y <= cy + radius; ++y) {
    const int below = y - cy;
    // Skipped rows let the sky show through. At side 256 the band is 61 and the radius 235: the
    // limit is 8 at 61 rows below the middle and 16 at 122, so the gaps grow. The first 60 rows
    // below the middle are never cut.
    if (below > 0 && (below % band) < band * below / radius / 2 + 1) continue;
    for (int x = cx - radius; x <= cx + radius; ++x) {
      if ((x - cx) * (x - cx) + below * below <= radius * radius) s(x, y) = kSun;
    }
  }
}

// A dune's crest: a gentle wave around `level`.
void PaintDune(Samples& s, int level, int height, int period, int phase, Colour colour) {
  for (int x = 0; x < s.Side(); ++x) {
    // One wave spans period thousandths of the side: with period 700 and phase 40, position 350
    // gives 180 + 40 = 220 degrees.
    const int degrees = (x * kDesign / s.Side() * 360 / period + phase) % 360;
    const int crest = s.At(level) - s.At(height) * Sin1024(degrees) / 1024;
    // Filling down to the bottom edge hides whatever was painted there, including the lowest part
    // of the sun, so the farther dune has to be painted first.
    for (int y = std::max(0, crest); y < s.Side(); ++y) s(x, y) = colour;
  }
}

// A round-ended stroke from (x0, y0) to (x1, y1), sample units.
void Stroke(Samples& s, int x0, int y0, int x1, int y1, int radius, Colour colour) {
  // The products below grow with the cube of the side, hence 64 bits.
  const std::int64_t dx = x1 - x0;
  const std::int64_t dy = y1 - y0;
  const std::int64_t length = dx * dx + dy * dy;
  for (int y = std::max(0, std::min(y0, y1) - radius);
       y <= std::min(s.Side() - 1, std::max(y0, y1) + radius); ++y)
    for (int x = std::max(0, std::min(x0, x1) - radius);
         x <= std::min(s.Side() - 1, std::max(x0, x1) + radius); ++x) {
      // The sample is projected onto the line and held between its ends, which rounds the ends
      // off. For a stroke from (0, 0) to (10, 0) of radius 2, sample (11, 1) is measured from (10,
      // 0): 1 + 1 <= 4, so it is painted. A stroke of no length becomes a dot.
      const std::int64_t along =
          length == 0 ? 0 : std::clamp<std::int64_t>((x - x0) * dx + (y - y0) * dy, 0, length);
      const std::int64_t px = x - x0 - (length == 0 ? 0 : dx * along / length);
      const std::int64_t py = y - y0 - (length == 0 ? 0 : dy * along / length);
      if (px * px + py * py <= std::int64_t(radius) * radius) s(x, y) = colour;
    }
}

// A bending trunk and a crown of drooping fronds, as the presents screen's palms.
void PaintPalm(Samples& s) {
  constexpr int kSegments = 8;
  const int baseX = s.At(760);
  const int baseY = s.At(900);
  const int topX = s.At(680);
  const int topY = s.At(400);
  int lastX = baseX;
  int lastY = baseY;
  for (int i = 1; i <= kSegments; ++i) {
    // The sideways shift grows with the square of i while the height grows evenly, so the trunk
    // starts nearly upright and leans more towards the crown. Halfway up it has moved a quarter of
    // the way across.
    const int x = baseX + (topX - baseX) * i * i / (kSegments * kSegments);
    const int y = baseY + (topY - baseY) * i / kSegments;
    const int width = s.At(34) - s.At(14) * i / kSegments;
    // The width is passed as a radius, so the trunk is about twice as thick as the number says;
    // the round ends close the joints between segments.
    Stroke(s, lastX, lastY, x, y, std::max(1, width), kPalm);
    lastX = x;
    lastY = y;
  }
  // Fronds: angle from the crown (degrees, counter-clockwise from right) and length.
  constexpr std::array<std::array<int, 2>, 7> kFronds{
      {{10, 270}, {40, 230}, {80, 170}, {115, 210}, {150, 250}, {180, 280}, {-20, 220}}};
  constexpr int kFrondSteps = 10;
  for (const auto& [angle, length] : kFronds) {
    int x = topX;
    int y = topY;
    for (int step = 1; step <= kFrondSteps; ++step) {
      const int along = s.At(length) * step / kFrondSteps;
      // The droop grows with the square of the step and reaches half the frond's length at the
      // tip. It is added because y runs downwards.
      const int droop = s.At(length) * step * step / (kFrondSteps * kFrondSteps) / 2;
      const int nextX = topX + along * Cos1024(angle) / 1024;
      const int nextY = topY - along * Sin1024(angle) / 1024 + droop;
      // Tapers from 11/12 of the full width at the first step to 2/12 at the last.
      const int width = s.At(26) * (kFrondSteps - step + 2) / (kFrondSteps + 2);
      Stroke(s, x, y, nextX, nextY, std::max(1, width), kPalm);
      x = nextX;
      y = nextY;
    }
  }
}

// Cuts the picture to the rounded square with a dark rim.
void ShapeBadge(Samples& s) {
  // At least one whole icon pixel, so the rim survives at small sizes: for side 16 the scaled
  // width would be 1 sample, and 4 are used.
  const int rim = std::max(kSamples, s.At(kRimWidth));
  for (int y = 0; y < s.Side(); ++y)
    for (int x = 0; x < s.Side(); ++x) {
      const int inside = InsideBadge(s, x, y);
      if (inside < 0) {
        s(x, y) = {};
      } else if (inside < rim) {
        s(x, y) = kRim;
      }
    }
}

Icon Average(Samples& s, int side) {
  Icon icon{side, std::vector<std::uint8_t>(std::size_t(side) * side * 4)};
  constexpr int kCount = kSamples * kSamples;
  for (int y = 0; y < side; ++y)
    for (int x = 0; x < side; ++x) {
      Colour sum;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx) {
          const Colour c = s(x * kSamples + sx, y * kSamples + sy);
          // Colours are weighted by alpha so that clear samples, which are black, do not darken
          // the badge's edge. With 8 rim samples and 8 clear ones the red stays 30 and the alpha
          // becomes 2040 / 16 = 127.
          sum = {sum.red + c.red * c.alpha, sum.green + c.green * c.alpha,
                 sum.blue + c.blue * c.alpha, sum.alpha + c.alpha};
        }
      std::uint8_t* out = &icon.rgba[(std::size_t(y) * side + x) * 4];
      if (sum.alpha > 0) {
        out[0] = std::uint8_t(sum.red / sum.alpha);
        out[1] = std::uint8_t(sum.green / sum.alpha);
        out[2] = std::uint8_t(sum.blue / sum.alpha);
      }
      out[3] = std::uint8_t(sum.alpha / kCount);
    }
  return icon;
}

}  // namespace

// The order matters: sky, sun, far dune, near dune and palm go from back to front, and ShapeBadge
// comes last because it must cut all of them.
Icon PaintIcon(int side) {
  Samples samples(side);
  PaintSky(samples);
  PaintSun(samples);
  PaintDune(samples, 700, 30, 700, 40, kFarDune);
  PaintDune(samples, 820, 40, 900, 200, kNearDune);
  PaintPalm(samples);
  ShapeBadge(samples);
  return Average(samples, side);
}

namespace {

// Lowest byte first: 256 in two bytes is 0, 1. Bits above the given count of bytes are dropped.
void PutLittleEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// The icon of one side as PNG bytes, by way of a file beside the one being made.
bool IconPng(int side, const std::filesystem::path& beside, std::vector<std::uint8_t>& png,
             std::string& error) {
  // Appends to the whole name, so a.ico gives a.ico.part.png in the same folder.
  std::filesystem::path part = beside;
  part += ".part.png";
  const Icon icon = PaintIcon(side);
  if (!SaveRgbaPng(side, side, icon.rgba, part, error)) return false;
  std::ifstream in(part, std::ios::binary);
  png.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  // Windows does not delete a file that is still open this way, so the stream is closed before the
  // removal.
  in.close();
  std::error_code ignored;
  std::filesystem::remove(part, ignored);
  if (png.empty()) error = "cannot read back " + part.string();
  return !png.empty();
}

}  // namespace

// Builds the images first, since the directory at the head of the file needs their sizes and
// offsets.
bool WriteWindowsIcon(const std::string& file, std::string& error) {
  constexpr std::uint32_t kHeaderBytes = 6;
  constexpr std::uint32_t kEntryBytes = 16;
  std::vector<std::vector<std::uint8_t>> images;
  for (const int side : kIconSizes) {
    if (!IconPng(side, file, images.emplace_back(), error)) return false;
  }
  std::vector<std::uint8_t> ico;
  PutLittleEndian(ico, 0, 2);  // reserved
  PutLittleEndian(ico, 1, 2);  // an icon, not a cursor
  PutLittleEndian(ico, static_cast<std::uint32_t>(images.size()), 2);
  // Image data starts right after the directory: with three images that is 6 + 16 * 3 = 54.
  std::uint32_t offset = kHeaderBytes + kEntryBytes * static_cast<std::uint32_t>(images.size());
  for (std::size_t i = 0; i < images.size(); ++i) {
    const int side = kIconSizes[i];
    ico.push_back(static_cast<std::uint8_t>(side >= 256 ? 0 : side));  // 0 stands for 256
    ico.push_back(static_cast<std::uint8_t>(side >= 256 ? 0 : side));
    ico.push_back(0);            // no palette
    ico.push_back(0);            // reserved
    PutLittleEndian(ico, 1, 2);  // colour planes
    // Bits per pixel: four 8-bit channels.
    PutLittleEndian(ico, 32, 2);
    PutLittleEndian(ico, static_cast<std::uint32_t>(images[i].size()), 4);
    PutLittleEndian(ico, offset, 4);
    offset += static_cast<std::uint32_t>(images[i].size());
  }
  // Must keep the order of the directory entries, or their offsets would point at the wrong
  // images.
  for (const std::vector<std::uint8_t>& image : images) {
    ico.insert(ico.end(), image.begin(), image.end());
  }
  std::ofstream out(file, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(ico.data()), static_cast<std::streamsize>(ico.size()));
  // The flush pushes buffered bytes out before the test, so a full disk is reported here.
  if (!out.flush()) {
    error = "cannot write " + file;
    return false;
  }
  return true;
}

// Side 32 goes to 32x32/apps/tourdemo.png under the folder. A fault stops the loop and leaves the
// sizes already saved in place.
bool WriteIcons(const std::string& folder, std::string& error) {
  for (const int side : kIconSizes) {
    const std::string size = std::to_string(side) + "x" + std::to_string(side);
    const std::filesystem::path apps = std::filesystem::path(folder) / size / "apps";
    std::error_code fault;
    std::filesystem::create_directories(apps, fault);
    if (fault) {
      error = "cannot create " + apps.string() + ": " + fault.message();
      return false;
    }
    const Icon icon = PaintIcon(side);
    if (!SaveRgbaPng(side, side, icon.rgba, apps / "tourdemo.png", error)) return false;
  }
  return true;
}

}  // namespace tourdata
