// tourrun's `--frames DIR` and `--video FILE`: every frame the program presents, as pictures
// (DIR/NNNNNN.png for each frame that differs from the one before, with DIR/frames.txt listing
// them) or as one YUV4MPEG2 stream with a picture for every retrace. What they write has part
// names until the run's output is whole, and is taken away when a write fails: a failed run
// leaves nothing of them behind.
#pragma once

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/host/frames/frame.h"
#include "presented_frames.h"

namespace tourrun {

// The video's picture: the 320x200 screen with each pixel 5 wide and 6 tall, exactly 4:3.
inline constexpr int kVideoScaleAcross = 5;
inline constexpr int kVideoScaleDown = 6;
inline constexpr int kVideoWidth = machine::Vga::kWidth * kVideoScaleAcross;
inline constexpr int kVideoHeight = machine::Vga::kHeight * kVideoScaleDown;
inline constexpr std::size_t kVideoPlaneBytes = std::size_t{kVideoWidth} * kVideoHeight;
// Retraces a second: the 25.175 MHz dot clock over 800 x 449 dots a frame, in lowest terms.
inline constexpr std::int64_t kFrameRateNumerator = 125875;
inline constexpr std::int64_t kFrameRateDenominator = 1796;
static_assert(kFrameRateNumerator * machine::Vga::kDotsPerLine * machine::Vga::kLinesPerFrame ==
              25'175'000 * kFrameRateDenominator);

// "YUV4MPEG2 W1600 H1200 F125875:1796 Ip A1:1 C444\n"
std::string VideoHeader();

// The frame as the video shows it: the Y, Cb and Cr planes (BT.601, studio range), each
// 1600x1200. The text screen is drawn with our 8x16 font, each of its 640 columns 2 or 3 pixels
// wide by turns (every two of them five) and each line 3 tall.
void DrawVideoPicture(const frames::Frame& frame, std::vector<std::uint8_t>& planes);

class FrameFolder {
 public:
  FrameFolder() = default;
  FrameFolder(const FrameFolder&) = delete;
  FrameFolder& operator=(const FrameFolder&) = delete;
  ~FrameFolder() { Abandon(); }

  // Makes `folder` if missing. Returns an empty string, or what went wrong.
  std::string Open(const std::filesystem::path& folder);
  // Writes the frame when it differs from the one before.
  std::string Take(const PresentedFrame& presented);
  // Puts every file in place.
  std::string Finish();
  // Takes away whatever this run wrote.
  void Abandon();

 private:
  std::filesystem::path folder_;
  bool madeFolder_ = false;
  std::vector<std::filesystem::path> written_;  // each under its part name until Finish
  std::string list_;                            // frames.txt
};

class VideoFile {
 public:
  VideoFile() = default;
  VideoFile(const VideoFile&) = delete;
  VideoFile& operator=(const VideoFile&) = delete;
  ~VideoFile() { Abandon(); }

  std::string Open(const std::filesystem::path& path);
  // Writes a picture for every retrace; an unchanged frame repeats the one before.
  std::string Take(const PresentedFrame& presented);
  std::string Finish();
  void Abandon();

 private:
  std::filesystem::path path_;
  std::filesystem::path part_;
  std::FILE* file_ = nullptr;
  std::vector<std::uint8_t> planes_;
};

}  // namespace tourrun
