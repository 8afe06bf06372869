/*
 * Turns presented frames into a folder of pictures with a list, or into one uncompressed video
 * stream. Both classes expect the same order: Open, Take for each presented frame, then Finish.
 * Their steps return an empty string or a message, and a failed step may leave a file open or a
 * part name recorded; Abandon, which the destructors also call, clears that up. The drawing
 * functions above them fill the Y, Cb and Cr planes that VideoFile keeps between pictures.
 */
#include "frame_files.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <span>
#include <system_error>

#include "platform/host/snapshot/snapshot.h"
#include "platform/services/system_files.h"

namespace tourrun {

namespace {

namespace fs = std::filesystem;
using machine::Vga;

struct Yuv {
  std::uint8_t y, cb, cr;
};

// BT.601 in studio range, as video encoders take it; every sum is made positive before the
// shift, so the rounding is the same on every machine.
Yuv ToYuv(std::uint32_t argb) {
  const int r = static_cast<int>((argb >> 16) & 0xFF);
  const int g = static_cast<int>((argb >> 8) & 0xFF);
  const int b = static_cast<int>(argb & 0xFF);
  constexpr int kRound = 128;
  // The lowest chroma sum, -112 * 255 = -28560, becomes 4336 with this and kRound, which shifts
  // down to 16.
  constexpr int kOffset = 128 << 8;
  // White gives y = ((220 * 255 + 128) >> 8) + 16 = 235. The weights of cb and cr each add up to
  // 0, so any grey gives (128 + 32768) >> 8 = 128 for both.
  return {static_cast<std::uint8_t>(((66 * r + 129 * g + 25 * b + kRound) >> 8) + 16),
          static_cast<std::uint8_t>((-38 * r - 74 * g + 112 * b + kRound + kOffset) >> 8),
          static_cast<std::uint8_t>((112 * r - 94 * g - 18 * b + kRound + kOffset) >> 8)};
}

// A file of ours is written under this name until the run's output is whole.
fs::path PartName(const fs::path& path) {
  // The part file stays beside its target, so the later rename never leaves the folder:
  // out/000012.png is written as out/.000012.png.part.
  fs::path part = path;
  fs::path hidden = ".";
  hidden += path.filename().native();
  hidden += ".part";
  part.replace_filename(hidden);
  return part;
}

std::string CannotWrite(const fs::path& path, const std::string& reason) {
  return "cannot write '" + tour::TextOfPath(path) + "': " + reason;
}

// Replaces whatever the path held. Empty bytes still make an empty file, which FrameFolder::Open
// uses to try the folder out.
std::string WriteWhole(const fs::path& path, std::span<const std::uint8_t> bytes) {
  std::FILE* file = tour::OpenPath(path, "wb");
  if (file == nullptr) return CannotWrite(path, std::strerror(errno));
  errno = 0;
  const bool written =
      (bytes.empty() || std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size()) &&
      std::fflush(file) == 0;
  // Saved before fclose, which may change errno; the file is closed even after a failed write, and
  // the message then gives the write's own error.
  const int writeError = errno;
  if (std::fclose(file) == 0 && written) return {};
  return CannotWrite(path, std::strerror(written ? errno : writeError));
}

std::span<const std::uint8_t> Bytes(const std::string& text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Pads to six digits so that names sort in frame order: 12 becomes 000012. Numbers from 1000000 on
// simply grow wider.
std::string FrameName(std::int64_t number) {
  char name[32];
  std::snprintf(name, sizeof name, "%06lld", static_cast<long long>(number));
  return name;
}

const char* ModeName(const frames::Frame& frame) {
  return frame.mode == frames::DisplayMode::Graphics ? "13h" : "3";
}

void DrawGraphics(const frames::Frame& frame, std::span<std::uint8_t> planes) {
  // The palette is converted once, 256 colours, rather than once for each of the 64000 pixels.
  std::array<Yuv, 256> colours{};
  std::transform(frame.colours.begin(), frame.colours.end(), colours.begin(),
                 [](const machine::Rgb6& colour) { return ToYuv(frames::ToArgb(colour)); });
  for (int plane = 0; plane < 3; ++plane) {
    std::span<std::uint8_t> out = planes.subspan(plane * kVideoPlaneBytes, kVideoPlaneBytes);
    for (int y = 0; y < Vga::kHeight; ++y) {
      std::span<std::uint8_t> row =
          out.subspan(static_cast<std::size_t>(y * kVideoScaleDown) * kVideoWidth, kVideoWidth);
      for (int x = 0; x < Vga::kWidth; ++x) {
        const Yuv& yuv = colours[frame.pixels[static_cast<std::size_t>(y * Vga::kWidth + x)]];
        const std::uint8_t value = plane == 0 ? yuv.y : plane == 1 ? yuv.cb : yuv.cr;
        std::fill_n(row.begin() + x * kVideoScaleAcross, kVideoScaleAcross, value);
      }
      for (int copy = 1; copy < kVideoScaleDown; ++copy) {
        std::copy(row.begin(), row.end(), row.begin() + copy * kVideoWidth);
      }
    }
  }
}

void DrawText(const frames::Frame& frame, std::span<std::uint8_t> planes) {
  // The column and line arithmetic below holds only for these ratios: 640 columns to 1600 and 400
  // lines to 1200.
  static_assert(frames::kTextWidth * 5 == kVideoWidth * 2 &&
                frames::kTextHeight * 3 == kVideoHeight);
  // On the heap, as a whole picture of 32-bit pixels is large for the stack.
  auto picture = std::make_unique<frames::Picture>();
  frames::ConvertFrame(frame, *picture);
  for (int y = 0; y < kVideoHeight; ++y) {
    const std::uint32_t* line =
        &picture->pixels[static_cast<std::size_t>(y / 3) * frames::kTextWidth];
    for (int x = 0; x < kVideoWidth; ++x) {
      // Integer division shares out five video pixels to two columns: x = 0, 1, 2 take column 0, x
      // = 3, 4 take column 1, and x = 5 starts column 2.
      const Yuv yuv = ToYuv(line[x * 2 / 5]);
      const std::size_t at =
          static_cast<std::size_t>(y) * kVideoWidth + static_cast<std::size_t>(x);
      planes[at] = yuv.y;
      planes[kVideoPlaneBytes + at] = yuv.cb;
      planes[2 * kVideoPlaneBytes + at] = yuv.cr;
    }
  }
}

// A device or pipe (/dev/null, standard output) is written as it is; only a file of ours has
// a part name.
bool IsFileOrMissing(const fs::path& path) {
  // A path whose status cannot be read counts as missing and so gets a part name; opening it then
  // reports the real trouble.
  std::error_code error;
  const fs::file_status status = fs::status(path, error);
  return !fs::exists(status) || fs::is_regular_file(status);
}

}  // namespace

std::string VideoHeader() {
  char header[96];
  std::snprintf(header, sizeof header, "YUV4MPEG2 W%d H%d F%lld:%lld Ip A1:1 C444\n", kVideoWidth,
                kVideoHeight, static_cast<long long>(kFrameRateNumerator),
                static_cast<long long>(kFrameRateDenominator));
  return header;
}

void DrawVideoPicture(const frames::Frame& frame, std::vector<std::uint8_t>& planes) {
  // After the first picture the size is already right, so later calls reuse the same memory.
  planes.resize(3 * kVideoPlaneBytes);
  if (frame.mode == frames::DisplayMode::Graphics) {
    DrawGraphics(frame, planes);
  } else {
    DrawText(frame, planes);
  }
}

std::string FrameFolder::Open(const fs::path& folder) {
  std::error_code error;
  // Made absolute because main may change the working directory to the data folder after this,
  // while Take and Finish still build paths from it.
  folder_ = fs::absolute(folder, error);
  if (error) return CannotWrite(folder, error.message());
  // True only when the folder was not there before, so Abandon never removes one that the run
  // merely found.
  madeFolder_ = fs::create_directories(folder_, error);
  if (error || !fs::is_directory(folder_)) {
    return CannotWrite(folder, error ? error.message() : "not a folder");
  }
  // The list is opened at once, so that a folder that cannot be written stops the run first.
  const fs::path list = folder_ / "frames.txt";
  // Recorded before the write, here and in Take, so that Abandon also removes a part file whose
  // write failed halfway.
  written_.push_back(list);
  return WriteWhole(PartName(list), {});
}

std::string FrameFolder::Take(const PresentedFrame& presented) {
  if (!presented.changed) return {};
  const frames::Frame& frame = *presented.frame;
  const std::string name = FrameName(presented.number);
  // The list grows in memory only and reaches the disk in Finish.
  list_ += name + ' ' + MicrosecondsText(presented.time) + ' ' + ModeName(frame) + '\n';
  const std::vector<std::uint8_t> png =
      EncodePng(frame.pixels, frame.colours, kPngCompressionLevel, PixelAspect::FiveToSix);
  const fs::path picture = folder_ / (name + ".png");
  written_.push_back(picture);
  if (png.empty()) return CannotWrite(picture, "the picture could not be encoded");
  if (std::string error = WriteWhole(PartName(picture), png); !error.empty()) return error;
  // A text frame gets a second file with its characters, beside the picture.
  if (frame.mode == frames::DisplayMode::Text) {
    const fs::path text = folder_ / (name + ".txt");
    written_.push_back(text);
    return WriteWhole(PartName(text), Bytes(TextLines(frame.text)));
  }
  return {};
}

// Writes the full list over the empty one from Open, then renames in the order of written_. When a
// rename fails, written_ stays as it is, so that Abandon can find both the renamed files and those
// still under part names.
std::string FrameFolder::Finish() {
  const fs::path list = folder_ / "frames.txt";
  if (std::string error = WriteWhole(PartName(list), Bytes(list_)); !error.empty()) return error;
  for (const fs::path& path : written_) {
    std::error_code error;
    fs::rename(PartName(path), path, error);
    if (error) return CannotWrite(path, error.message());
  }
  // From here the files are kept: with nothing recorded, the destructor's Abandon has nothing to
  // take away.
  written_.clear();
  madeFolder_ = false;
  return {};
}

void FrameFolder::Abandon() {
  std::error_code ignored;
  for (const fs::path& path : written_) {
    fs::remove(PartName(path), ignored);
    fs::remove(path, ignored);  // put in place before a later one failed
  }
  written_.clear();
  if (madeFolder_) fs::remove(folder_, ignored);  // only when nothing else is in it
  madeFolder_ = false;
}

std::string VideoFile::Open(const fs::path& path) {
  std::error_code error;
  path_ = fs::absolute(path, error);
  if (error) return CannotWrite(path, error.message());
  // For a device or pipe the two paths are equal, which tells Finish not to rename and Abandon not
  // to remove.
  part_ = IsFileOrMissing(path_) ? PartName(path_) : path_;
  file_ = tour::OpenPath(part_, "wb");
  if (file_ == nullptr) return CannotWrite(path, std::strerror(errno));
  const std::string header = VideoHeader();
  if (std::fwrite(header.data(), 1, header.size(), file_) != header.size()) {
    return CannotWrite(path, std::strerror(errno));
  }
  return {};
}

std::string VideoFile::Take(const PresentedFrame& presented) {
  // The first picture is drawn even if it is marked unchanged, as there are no planes yet to
  // repeat.
  if (presented.changed || planes_.empty()) DrawVideoPicture(*presented.frame, planes_);
  static constexpr char kFrameMark[] = "FRAME\n";
  // Leaves out the literal's closing zero byte, so 6 bytes go out before each picture's 3 * 1600 *
  // 1200 = 5760000.
  constexpr std::size_t kMarkBytes = sizeof kFrameMark - 1;
  errno = 0;
  if (std::fwrite(kFrameMark, 1, kMarkBytes, file_) != kMarkBytes ||
      std::fwrite(planes_.data(), 1, planes_.size(), file_) != planes_.size()) {
    return CannotWrite(path_, std::strerror(errno));
  }
  return {};
}

std::string VideoFile::Finish() {
  errno = 0;
  const bool flushed = std::fflush(file_) == 0;
  const int flushError = errno;
  const bool closed = std::fclose(file_) == 0;
  // Cleared whether or not fclose succeeded, since the stream may not be closed a second time by
  // Abandon.
  file_ = nullptr;
  if (!flushed || !closed) {
    return CannotWrite(path_, std::strerror(flushed ? errno : flushError));
  }
  if (part_ != path_) {
    std::error_code error;
    fs::rename(part_, path_, error);
    if (error) return CannotWrite(path_, error.message());
  }
  // An empty part_ tells Abandon that the video is in place; after a failed rename it stays set
  // and the part file is removed.
  part_.clear();
  return {};
}

void VideoFile::Abandon() {
  // Closed before the removal, as some systems refuse to remove an open file.
  if (file_ != nullptr) std::fclose(file_);
  file_ = nullptr;
  std::error_code ignored;
  if (!part_.empty() && part_ != path_) fs::remove(part_, ignored);
  part_.clear();
}

}  // namespace tourrun
