// tourrun's --frames and --video as a user runs them: the frames a replay presents, as pictures
// and as a video, against the replay's own digests and tourrun's snapshots of the same moments.
#include <gtest/gtest.h>
#include <png.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "support/headless_test.h"

namespace {

namespace fs = std::filesystem;
using tour::testing::Lines;
using tour::testing::ReadText;
using tour::testing::ScratchDirectory;

constexpr int kWidth = 320;
constexpr int kHeight = 200;
constexpr int kVideoWidth = 1600;
constexpr int kVideoHeight = 1200;
constexpr std::size_t kVideoPlane = std::size_t{kVideoWidth} * kVideoHeight;

// Runs tourrun over the data pack in the current folder; `limits` are shell commands run
// before it (a file size limit). Returns the exit status; standard error goes to err.txt.
int RunTourrun(const std::string& arguments, const std::string& limits = "") {
  const std::string command = "bash -c '" + limits + " exec \"" TOURRUN_PATH "\" --data \"" +
                              TOUR_DATA_DIR + "\" " + arguments + "' >/dev/null 2>err.txt";
  const int status = std::system(command.c_str());
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

// The frames a replay's digests list, without their digests: "NUMBER TIME MODE".
std::vector<std::string> DigestFrames(const std::string& script) {
  std::vector<std::string> frames;
  for (const std::string& line :
       Lines(ReadText(fs::path(TOUR_REPLAY_DIR) / (script + ".digests")))) {
    std::istringstream words(line);
    std::string kind, number, time, mode;
    if (words >> kind >> number >> time >> mode && kind == "frame") {
      frames.push_back(number + ' ' + time + ' ' + mode);
    }
  }
  return frames;
}

struct Rgb {
  std::vector<std::uint8_t> bytes;
  bool fiveToSix = false;  // the pHYs chunk shows each pixel 5 wide and 6 tall
};

Rgb ReadPng(const fs::path& path) {
  Rgb rgb;
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (png_image_begin_read_from_file(&image, path.c_str()) == 0) return rgb;
  image.format = PNG_FORMAT_RGB;
  EXPECT_EQ(image.width, unsigned{kWidth});
  EXPECT_EQ(image.height, unsigned{kHeight});
  rgb.bytes.resize(PNG_IMAGE_SIZE(image));
  if (png_image_finish_read(&image, nullptr, rgb.bytes.data(), 0, nullptr) == 0) rgb.bytes.clear();
  // The chunk itself: pixels per unit across, then down, then the unit.
  const std::string file = ReadText(path);
  const std::size_t at = file.find("pHYs");
  const std::string expected("\0\0\0\x06\0\0\0\x05\0", 9);
  rgb.fiveToSix = at != std::string::npos && file.compare(at + 4, 9, expected) == 0;
  return rgb;
}

// BT.601, studio range, from first principles: what an encoder taking the video expects.
std::uint8_t Luma(int r, int g, int b) {
  return static_cast<std::uint8_t>(((66 * r + 129 * g + 25 * b + 128) >> 8) + 16);
}
std::uint8_t BlueDifference(int r, int g, int b) {
  return static_cast<std::uint8_t>(((-38 * r - 74 * g + 112 * b + 128) >> 8) + 128);
}
std::uint8_t RedDifference(int r, int g, int b) {
  return static_cast<std::uint8_t>(((112 * r - 94 * g - 18 * b + 128) >> 8) + 128);
}

class FramesAndVideo : public ::testing::Test {
 protected:
  ScratchDirectory directory;
};

// Every frame start_up presents, as its digests list them, with the first and last pictures
// those snapshots of the same moments show, and the same frames again when snapshots are
// taken during the run.
TEST_F(FramesAndVideo, FramesAreTheReplaysFramesAndTheirPicturesTheSnapshotsOfTheirMoments) {
  const fs::path script = fs::path(TOUR_REPLAY_DIR) / "start_up.txt";
  ASSERT_EQ(RunTourrun("--script \"" + script.string() + "\" --frames plain"), 0)
      << ReadText("err.txt");
  const std::vector<std::string> listed = Lines(ReadText("plain/frames.txt"));
  ASSERT_EQ(listed, DigestFrames("start_up"));
  ASSERT_GE(listed.size(), 2u);

  // The same script with a snapshot at the first and the last frame's moment (the first whole
  // microsecond of each).
  auto moment = [](const std::string& line) {
    std::istringstream words(line);
    std::string number;
    double microseconds = 0;
    words >> number >> microseconds;
    return static_cast<long long>(microseconds) + 1;
  };
  const long long first = moment(listed.front());
  const long long last = moment(listed.back());
  ASSERT_LT(first, 2'000'000);
  ASSERT_GT(last, 4'000'000);
  std::ostringstream looked;
  looked << "wait " << first << " us\nsnap first\nwait " << 2'000'000 - first
         << " us\ntap Enter\nwait 2 s\ntap Esc\nwait " << last - 4'000'000
         << " us\nsnap last\nwait 2 s\n";
  ASSERT_EQ(ReadText(script),
            "# The console lines of a run that leaves at once, and the first "
            "main menu: past the presents\n# screen, then Esc on the menu.\n"
            "wait 2 s\ntap Enter\nwait 2 s\nsnap main_menu\ntap Esc\nwait 2 s\n")
      << "the script the moments above are taken from";
  directory.WriteFile("looked.txt", looked.str());
  ASSERT_EQ(RunTourrun("--script looked.txt --snap-dir snaps --frames looked"), 0)
      << ReadText("err.txt");
  EXPECT_EQ(ReadText("looked/frames.txt"), ReadText("plain/frames.txt"));

  const Rgb firstFrame = ReadPng("plain/" + listed.front().substr(0, 6) + ".png");
  const Rgb lastFrame = ReadPng("plain/" + listed.back().substr(0, 6) + ".png");
  ASSERT_FALSE(firstFrame.bytes.empty());
  EXPECT_TRUE(firstFrame.fiveToSix);
  EXPECT_TRUE(lastFrame.fiveToSix);
  EXPECT_EQ(firstFrame.bytes, ReadPng("snaps/first.png").bytes);
  EXPECT_EQ(lastFrame.bytes, ReadPng("snaps/last.png").bytes);
  EXPECT_NE(firstFrame.bytes, lastFrame.bytes);
}

// The stream: its header, a picture for every retrace from the first to the last frame, and a
// picture that is the frame's PNG with each pixel 5 wide and 6 tall.
TEST_F(FramesAndVideo, TheVideoHasAPictureEveryRetraceEachThePngScaledFiveBySix) {
  // Past the start-up lines into the presents screen's fade: 5.76 MB a picture.
  directory.WriteFile("script.txt", "wait 300 ms\nquit\n");
  ASSERT_EQ(RunTourrun("--script script.txt --frames frames --video run.y4m"), 0)
      << ReadText("err.txt");
  const std::vector<std::string> listed = Lines(ReadText("frames/frames.txt"));
  ASSERT_FALSE(listed.empty());
  const std::size_t retraces = std::stoul(listed.back().substr(0, 6)) + 1;

  const std::string video = ReadText("run.y4m");
  const std::string header = "YUV4MPEG2 W1600 H1200 F125875:1796 Ip A1:1 C444\n";
  ASSERT_EQ(video.compare(0, header.size(), header), 0) << video.substr(0, 80);
  const std::string mark = "FRAME\n";
  const std::size_t pictureBytes = mark.size() + 3 * kVideoPlane;
  ASSERT_EQ(video.size(), header.size() + retraces * pictureBytes);
  for (std::size_t i = 0; i < retraces; ++i) {
    ASSERT_EQ(video.compare(header.size() + i * pictureBytes, mark.size(), mark), 0) << i;
  }

  // The last frame in mode 13h (the run ends on the text screen): the stream's picture of its
  // retrace, which the frames after it repeat until the next change.
  std::string graphics;
  for (const std::string& line : listed) {
    if (line.size() > 3 && line.substr(line.size() - 3) == "13h") graphics = line;
  }
  ASSERT_FALSE(graphics.empty());
  const std::size_t number = std::stoul(graphics.substr(0, 6));
  const Rgb png = ReadPng("frames/" + graphics.substr(0, 6) + ".png");
  ASSERT_FALSE(png.bytes.empty());
  const std::size_t planes = header.size() + number * pictureBytes + mark.size();
  std::size_t wrong = 0;
  for (int y = 0; y < kVideoHeight; ++y) {
    for (int x = 0; x < kVideoWidth; ++x) {
      const std::size_t source = (static_cast<std::size_t>(y / 6) * kWidth + x / 5) * 3;
      const int r = png.bytes[source], g = png.bytes[source + 1], b = png.bytes[source + 2];
      const std::size_t at = planes + static_cast<std::size_t>(y) * kVideoWidth + x;
      wrong += static_cast<std::uint8_t>(video[at]) != Luma(r, g, b) ||
               static_cast<std::uint8_t>(video[at + kVideoPlane]) != BlueDifference(r, g, b) ||
               static_cast<std::uint8_t>(video[at + 2 * kVideoPlane]) != RedDifference(r, g, b);
    }
  }
  EXPECT_EQ(wrong, 0u);
}

// A folder that cannot be made, and a disk that fills up during the run: status 1, one line,
// and nothing of the frames or the video left behind.
TEST_F(FramesAndVideo, AnUnwritablePlaceOrAFullDiskIsStatusOneAndLeavesNothing) {
  directory.WriteFile("script.txt", "wait 2 s\ntap Enter\nwait 2 s\ntap Esc\nwait 2 s\n");
  const std::string run = "--script script.txt ";
  directory.WriteFile("file", "not a folder");
  for (const std::string place : {"--frames file/frames", "--video file/run.y4m"}) {
    EXPECT_EQ(RunTourrun(run + place), 1) << place;
    EXPECT_EQ(Lines(ReadText("err.txt")).size(), 1u) << ReadText("err.txt");
  }
  // A file size limit stands for the full disk: each write past it fails as on a full disk.
  const std::string full = "ulimit -f 4; trap \"\" XFSZ;";
  for (const std::string output :
       {"--frames frames", "--video run.y4m", "--video run.y4m --frames frames"}) {
    EXPECT_EQ(RunTourrun(run + output, full), 1) << output;
    const std::vector<std::string> error = Lines(ReadText("err.txt"));
    ASSERT_EQ(error.size(), 1u) << output << ": " << ReadText("err.txt");
    EXPECT_NE(error[0].find("cannot write"), std::string::npos) << error[0];
    std::vector<std::string> left;
    for (const auto& entry : fs::directory_iterator(directory.Path())) {
      const std::string name = entry.path().filename().string();
      if (name != "file" && name != "err.txt" && name != "script.txt") left.push_back(name);
    }
    EXPECT_TRUE(left.empty()) << output << " left " << left.front();
  }
}

}  // namespace
