// F12's screenshot: the picture as the window shows it, aspect-corrected (each pixel drawn as
// a 5 by 6 block, the display's 1.2:1 exactly and still crisp), as a PNG named after the
// program with the next free number, in the folder the player started the program in.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/host/frames/frame.h"

namespace sdlhost {

inline constexpr int kShotPixelWidth = 5;
inline constexpr int kShotPixelHeight = 6;

// `picture` enlarged by 5 x 6 as 8-bit RGB, row by row.
std::vector<std::uint8_t> AspectCorrectedRgb(const frames::Picture& picture);

// "<program>-NNNN.png" in `folder` with the lowest NNNN from `next` on not taken yet; `next`
// then holds the number after it.
std::filesystem::path NextScreenshotPath(const std::filesystem::path& folder,
                                         std::string_view program, int& next);
std::filesystem::path NextScreenshotPath(const std::filesystem::path& folder,
                                         std::string_view program);

// Writes the screenshot. Returns an empty string, or why it could not (nothing is then left
// behind).
std::string WriteScreenshot(const std::filesystem::path& path, const frames::Picture& picture);

// Screenshots encoded and written on a thread of their own, one after another, so that the
// window goes on presenting and taking keys while they are. At most kWaitingShots wait; each
// one done is a line on standard error, "<program>: screenshot NAME" or why it could not be.
class ScreenshotWriter {
 public:
  static constexpr std::size_t kWaitingShots = 4;

  explicit ScreenshotWriter(std::string program);
  ScreenshotWriter(const ScreenshotWriter&) = delete;
  ScreenshotWriter& operator=(const ScreenshotWriter&) = delete;
  // Writes the shots still waiting, then ends the thread.
  ~ScreenshotWriter();

  // Takes a copy of `picture` to be written as `path`; false, with nothing taken, when
  // kWaitingShots are already waiting.
  bool Take(const std::filesystem::path& path, const frames::Picture& picture);

 private:
  struct Shot {
    std::filesystem::path path;
    std::unique_ptr<frames::Picture> picture;
  };

  void Run();

  std::string program_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Shot> waiting_;  // the one being written is not here
  bool ending_ = false;
  std::thread thread_;
};

}  // namespace sdlhost
