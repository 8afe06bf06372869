#include "platform/host/snapshot/snapshot.h"

#ifndef TOUR_SNAPSHOT_PNG
#define TOUR_SNAPSHOT_PNG 1
#endif

#if TOUR_SNAPSHOT_PNG
#include <png.h>
#endif
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "platform/services/system_files.h"

namespace tourrun {

namespace {

using machine::Vga;

constexpr int kRgbBytes = 3;
[[maybe_unused]] constexpr int kRowBytes = Vga::kWidth * kRgbBytes;
// Each file's name is the snap's name and one of these four-byte suffixes.
constexpr std::size_t kSuffixBytes = 4;
static_assert(sizeof ".png" - 1 == kSuffixBytes && sizeof ".txt" - 1 == kSuffixBytes);
// Where a folder does not say how long a name it takes.
constexpr std::size_t kUsualNameLimit = 255;

#if TOUR_SNAPSHOT_PNG
void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto& out = *static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out.insert(out.end(), data, data + length);
}

void NoFlush(png_structp) {}
#endif

[[maybe_unused]] std::vector<std::uint8_t> RgbRows(Screen screen, const Vga::Dac& dac) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(Vga::kVisibleBytes) * kRgbBytes);
  for (const std::uint8_t index : screen) {
    const machine::Rgb6& colour = dac[index];
    rgb.push_back(WidenComponent(colour.red));
    rgb.push_back(WidenComponent(colour.green));
    rgb.push_back(WidenComponent(colour.blue));
  }
  return rgb;
}

// A file being written has a short name of its own until it is whole, so that a snapshot that
// fails leaves no file that looks like one, and any name that fits the folder once whole fits
// it while being written.
constexpr std::string_view kPartPrefix = ".snap-";

bool WriteAll(int descriptor, std::span<const std::uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t got = write(descriptor, bytes.data(), bytes.size());
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes = bytes.subspan(static_cast<std::size_t>(got));
  }
  return true;
}

// Writes `bytes` into a new part file in `folder`; its path goes into `part` once made. Returns
// an empty string, or the reason it could not.
std::string WritePart(const std::filesystem::path& folder, std::span<const std::uint8_t> bytes,
                      std::filesystem::path& part) {
  const int descriptor = tour::CreateUniqueFile(folder, kPartPrefix, part);
  if (descriptor < 0) return std::strerror(errno);
  const bool written = WriteAll(descriptor, bytes);
  const int writeError = errno;
  if (close(descriptor) != 0 && written) return std::strerror(errno);
  return written ? std::string() : std::strerror(writeError);
}

std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

}  // namespace

std::string TextLines(const Vga::TextScreen& text) {
  std::string lines;
  for (int row = 0; row < Vga::kTextRows; ++row) {
    std::string line;
    for (int column = 0; column < Vga::kTextColumns; ++column) {
      const char c = static_cast<char>(
          text[static_cast<std::size_t>(row * Vga::kTextColumns + column)].character);
      line.push_back(c == '\0' ? ' ' : c);
    }
    line.erase(line.find_last_not_of(' ') + 1);
    lines += line;
    lines += '\n';
  }
  return lines;
}

std::uint8_t WidenComponent(std::uint8_t sixBits) {
  const auto c = static_cast<std::uint8_t>(sixBits & 0x3F);
  return static_cast<std::uint8_t>((c << 2) | (c >> 4));
}

std::vector<std::uint8_t> EncodePng(Screen screen, const Vga::Dac& dac, int level,
                                    PixelAspect aspect) {
#if !TOUR_SNAPSHOT_PNG
  static_cast<void>(screen), static_cast<void>(dac), static_cast<void>(level),
      static_cast<void>(aspect);
  return {};
#else
  std::vector<std::uint8_t> rgb = RgbRows(screen, dac);
  std::vector<std::uint8_t> file;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png != nullptr ? png_create_info_struct(png) : nullptr;
  // libpng reports its failures by longjmp; with our own buffer as the sink the only one is
  // running out of memory, after which there is no snapshot to give.
  if (png == nullptr || info == nullptr || setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    return {};
  }
  png_set_write_fn(png, &file, AppendBytes, NoFlush);
  png_set_compression_level(png, level);
  png_set_IHDR(png, info, Vga::kWidth, Vga::kHeight, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  if (aspect == PixelAspect::FiveToSix) {
    // Pixels per unit across and down: six across for five down makes each pixel 5 by 6.
    png_set_pHYs(png, info, 6, 5, PNG_RESOLUTION_UNKNOWN);
  }
  png_write_info(png, info);
  for (int y = 0; y < Vga::kHeight; ++y) {
    png_write_row(png, rgb.data() + static_cast<std::size_t>(y) * kRowBytes);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return file;
#endif
}

std::size_t LongestSnapName(const std::filesystem::path& folder) {
  const std::size_t limit = tour::LongestFileName(folder);
  const std::size_t longestFileName = limit > 0 ? limit : kUsualNameLimit;
  return longestFileName > kSuffixBytes ? longestFileName - kSuffixBytes : 0;
}

std::string WriteSnapshot(const std::filesystem::path& folder, std::string_view name,
                          const Vga& vga) {
  const Screen screen(vga.Memory().data(), Vga::kVisibleBytes);
  std::array<std::uint8_t, kPaletteBytes> palette{};
  std::size_t at = 0;
  for (const machine::Rgb6& colour : vga.Colours()) {
    palette[at++] = colour.red;
    palette[at++] = colour.green;
    palette[at++] = colour.blue;
  }
  const std::vector<std::uint8_t> png = EncodePng(screen, vga.Colours());
  if (TOUR_SNAPSHOT_PNG && png.empty()) {
    return "cannot encode the picture for " + std::string(name) + ".png";
  }
  const std::string stem(name);
  const std::string text = vga.Mode() == Vga::kTextMode ? TextLines(vga.Text()) : std::string();
  std::vector<std::pair<const char*, std::span<const std::uint8_t>>> files{
      {".png", png},
      {".pal", palette},
      {".scr", screen},
  };
  if (!TOUR_SNAPSHOT_PNG) files.erase(files.begin());
  if (vga.Mode() == Vga::kTextMode) files.emplace_back(".txt", Bytes(text));
  std::string error;
  std::vector<std::filesystem::path> parts(files.size());
  for (std::size_t i = 0; i < files.size() && error.empty(); ++i) {
    if (std::string failure = WritePart(folder, files[i].second, parts[i]); !failure.empty()) {
      error = "cannot write " + tour::TextOfPath(folder / tour::PathOfText(stem + files[i].first)) +
              ": " + failure;
    }
  }
  for (std::size_t i = 0; i < files.size(); ++i) {
    if (parts[i].empty()) continue;
    const std::filesystem::path path = folder / tour::PathOfText(stem + files[i].first);
    std::error_code renaming;
    if (error.empty()) std::filesystem::rename(parts[i], path, renaming);
    if (renaming) error = "cannot write " + tour::TextOfPath(path) + ": " + renaming.message();
    std::filesystem::remove(parts[i], renaming);  // left only when something failed
  }
  return error;
}

}  // namespace tourrun
