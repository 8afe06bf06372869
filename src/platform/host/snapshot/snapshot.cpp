#include "platform/host/snapshot/snapshot.h"

#include <png.h>

#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>

namespace tourrun {

namespace {

using machine::Vga;

constexpr int kRgbBytes = 3;
constexpr int kRowBytes = Vga::kWidth * kRgbBytes;

void AppendBytes(png_structp png, png_bytep data, png_size_t length) {
  auto& out = *static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
  out.insert(out.end(), data, data + length);
}

void NoFlush(png_structp) {}

std::vector<std::uint8_t> RgbRows(Screen screen, const Vga::Dac& dac) {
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

std::string WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  if (out) {
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    out.close();
  }
  if (out) return {};
  return std::strerror(errno);
}

// A file being written has this name until it is whole, so that a snapshot that fails leaves
// no file that looks like one.
std::filesystem::path PartName(const std::filesystem::path& path) {
  std::filesystem::path part = path;
  std::filesystem::path hidden = ".";
  hidden += path.filename().native();
  part.replace_filename(hidden);
  part += ".part";
  return part;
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

std::vector<std::uint8_t> EncodePng(Screen screen, const Vga::Dac& dac, int level) {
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
  png_write_info(png, info);
  for (int y = 0; y < Vga::kHeight; ++y) {
    png_write_row(png, rgb.data() + static_cast<std::size_t>(y) * kRowBytes);
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return file;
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
  if (png.empty()) return "cannot encode the picture for " + std::string(name) + ".png";
  const std::string stem(name);
  const std::string text = vga.Mode() == Vga::kTextMode ? TextLines(vga.Text()) : std::string();
  std::vector<std::pair<const char*, std::span<const std::uint8_t>>> files{
      {".png", png},
      {".pal", palette},
      {".scr", screen},
  };
  if (vga.Mode() == Vga::kTextMode) files.emplace_back(".txt", Bytes(text));
  std::string error;
  for (const auto& [suffix, bytes] : files) {
    const std::filesystem::path path = folder / (stem + suffix);
    if (std::string failure = WriteFile(PartName(path), bytes); !failure.empty()) {
      error = "cannot write " + path.string() + ": " + failure;
      break;
    }
  }
  for (const auto& [suffix, bytes] : files) {
    const std::filesystem::path path = folder / (stem + suffix);
    std::error_code renaming;
    if (error.empty()) std::filesystem::rename(PartName(path), path, renaming);
    if (renaming) error = "cannot write " + path.string() + ": " + renaming.message();
    std::filesystem::remove(PartName(path), renaming);  // left only when something failed
  }
  return error;
}

}  // namespace tourrun
