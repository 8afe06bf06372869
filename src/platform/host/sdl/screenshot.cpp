/*
 * Enlarges a picture to RGB, encodes it as a PNG and does the slow part on a worker thread. A
 * caller gets a path from NextScreenshotPath and hands it with the picture to Take, which queues a
 * copy; Run removes shots in order and passes each to WriteScreenshot. mutex_ guards the queue and
 * ending_, and wake_ announces a change to either. A queued shot has no file yet, so callers must
 * carry `next` between calls or the same name can come back twice.
 */
#include "platform/host/sdl/screenshot.h"

#include <png.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "platform/services/system_files.h"

namespace sdlhost {

namespace {

constexpr int kNumberLimit = 10000;
constexpr int kBytesPerPixel = 3;

}  // namespace

// Builds each enlarged row once and appends it six times: 320x200 becomes 1600x1200, or 5,760,000
// bytes.
std::vector<std::uint8_t> AspectCorrectedRgb(const frames::Picture& picture) {
  const int width = picture.width * kShotPixelWidth;
  std::vector<std::uint8_t> rgb;
  rgb.reserve(static_cast<std::size_t>(width * picture.height * kShotPixelHeight * kBytesPerPixel));
  std::vector<std::uint8_t> row;
  for (int y = 0; y < picture.height; ++y) {
    row.clear();
    for (int x = 0; x < picture.width; ++x) {
      const std::uint32_t argb = picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
      for (int i = 0; i < kShotPixelWidth; ++i) {
        row.push_back(static_cast<std::uint8_t>(argb >> 16));
        row.push_back(static_cast<std::uint8_t>(argb >> 8));
        row.push_back(static_cast<std::uint8_t>(argb));
      }
    }
    for (int i = 0; i < kShotPixelHeight; ++i) rgb.insert(rgb.end(), row.begin(), row.end());
  }
  return rgb;
}

std::filesystem::path NextScreenshotPath(const std::filesystem::path& folder,
                                         std::string_view program, int& next) {
  for (int n = next; n < kNumberLimit; ++n) {
    char number[12];
    std::snprintf(number, sizeof number, "%04d", n);
    std::filesystem::path path = folder / (std::string(program) + "-" + number + ".png");
    std::error_code error;
    // A path that cannot be checked counts as taken; if none can be, the result is an empty path
    // and `next` stays unchanged.
    if (!std::filesystem::exists(path, error) && !error) {
      next = n + 1;
      return path;
    }
  }
  return {};
}

std::filesystem::path NextScreenshotPath(const std::filesystem::path& folder,
                                         std::string_view program) {
  int next = 0;
  return NextScreenshotPath(folder, program, next);
}

std::string WriteScreenshot(const std::filesystem::path& path, const frames::Picture& picture) {
  if (path.empty()) return "every number up to 9999 is taken";
  if (picture.width == 0) return "nothing is shown yet";
  const std::vector<std::uint8_t> rgb = AspectCorrectedRgb(picture);
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width * kShotPixelWidth);
  image.height = static_cast<png_uint_32>(picture.height * kShotPixelHeight);
  image.format = PNG_FORMAT_RGB;
  // Cleared so that a stale error does not hide libpng's own message below.
  errno = 0;
  std::FILE* file = tour::OpenPath(path, "wb");
  bool written =
      file != nullptr && png_image_write_to_stdio(&image, file, 0, rgb.data(), 0, nullptr) != 0;
  // Closing flushes buffered bytes, so a full disk may show up only here.
  if (file != nullptr && std::fclose(file) != 0) written = false;
  // Read before the cleanup calls, which may change errno.
  std::string reason = errno != 0 ? std::strerror(errno) : image.message;
  png_image_free(&image);
  if (written) return {};
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
  return reason;
}

// thread_ is declared last, so the mutex, queue and flag exist before Run uses them.
ScreenshotWriter::ScreenshotWriter(std::string program)
    : program_(std::move(program)), thread_([this] { Run(); }) {}

ScreenshotWriter::~ScreenshotWriter() {
  {
    const std::lock_guard lock(mutex_);
    ending_ = true;
  }
  // The lock is released before the join because Run needs it to finish.
  wake_.notify_one();
  thread_.join();
}

bool ScreenshotWriter::Take(const std::filesystem::path& path, const frames::Picture& picture) {
  {
    const std::lock_guard lock(mutex_);
    if (waiting_.size() >= kWaitingShots) return false;
    waiting_.push_back({path, std::make_unique<frames::Picture>(picture)});
  }
  wake_.notify_one();
  return true;
}

void ScreenshotWriter::Run() {
  for (;;) {
    Shot shot;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return ending_ || !waiting_.empty(); });
      // Waking with an empty queue means ending_ is set; shots still queued are written first.
      if (waiting_.empty()) return;
      shot = std::move(waiting_.front());
      waiting_.pop_front();
    }
    const std::string name = tour::TextOfPath(shot.path.filename());
    if (const std::string error = WriteScreenshot(shot.path, *shot.picture); error.empty()) {
      std::fprintf(stderr, "%s: screenshot %s\n", program_.c_str(), name.c_str());
    } else {
      std::fprintf(stderr, "%s: could not write screenshot %s: %s\n", program_.c_str(),
                   name.c_str(), error.c_str());
    }
  }
}

}  // namespace sdlhost
