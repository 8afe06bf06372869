// Small hand-made data files for the front-end screen tests, and ways to watch a screen from
// the host while it runs: fonts whose every glyph is a solid block (so a line of text shows
// where it was drawn, in which colour), pictures of one pixel value, and a sampler that looks
// at the machine between the program's steps.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "input/input_queries.h"
#include "input/joystick.h"
#include "platform/host/headless/headless_host.h"
#include "platform/machine/machine.h"
#include "support/headless_test.h"
#include "video/display.h"

namespace tour::testing {

using machine::kMillisecond;
using machine::Nanoseconds;

inline constexpr std::uint8_t kReleaseBit = 0x80;
inline constexpr std::uint8_t kGreyPrefix = 0xE0;
inline constexpr std::uint8_t kCodeEsc = 0x01;
inline constexpr std::uint8_t kCodeEnter = 0x1C;
inline constexpr std::uint8_t kCodeUp = 0x48;
inline constexpr std::uint8_t kCodeDown = 0x50;

struct FontFile {
  std::string_view name;
  int width;
  int height;
};
inline constexpr FontFile kSmall9{"CL7X9.Fnt", 7, 9};
inline constexpr FontFile kSmall8{"CL7X8.Fnt", 7, 8};
inline constexpr FontFile kLarge{"BW26X22.Fnt", 26, 22};
inline constexpr int kGlyphs = 95;  // codes 32..126

// Every glyph but the space a solid block of `value` (0: every glyph blank).
inline std::vector<std::uint8_t> SolidFont(const FontFile& font, std::uint8_t value) {
  const std::size_t record = static_cast<std::size_t>(font.width * font.height);
  std::vector<std::uint8_t> bytes(record * kGlyphs, value);
  std::fill_n(bytes.begin(), record, std::uint8_t{0});
  return bytes;
}

inline void WriteSolidFonts(const ScratchDirectory& directory, std::uint8_t value = 1) {
  for (const FontFile& font : {kSmall9, kSmall8, kLarge}) {
    directory.WriteFile(font.name, SolidFont(font, value));
  }
}

inline constexpr std::size_t kImagePalette = 768;
inline constexpr std::size_t kImageBytes = 64769;

// A full-screen image: palette entry i is `colour(i)`, every pixel `pixel`.
inline void WriteImage(const ScratchDirectory& directory, std::string_view name, std::uint8_t pixel,
                       const std::function<machine::Rgb6(int)>& colour) {
  std::vector<std::uint8_t> bytes(kImageBytes, pixel);
  for (int i = 0; i < 256; ++i) {
    const machine::Rgb6 c = colour(i);
    bytes[static_cast<std::size_t>(3 * i)] = c.red;
    bytes[static_cast<std::size_t>(3 * i + 1)] = c.green;
    bytes[static_cast<std::size_t>(3 * i + 2)] = c.blue;
  }
  directory.WriteFile(name, bytes);
}

inline void WriteImage(const ScratchDirectory& directory, std::string_view name,
                       std::uint8_t pixel) {
  WriteImage(directory, name, pixel, [](int i) {
    const auto g = static_cast<std::uint8_t>(i / 4);
    return machine::Rgb6{g, g, g};
  });
}

// Calls `look` at `start` and then every `period` of virtual time while it returns true.
// Each call also wakes the program's wait, so a loop with one wait a pass is seen after
// every pass.
class Sampler : public std::enable_shared_from_this<Sampler> {
 public:
  using Look = std::function<bool(machine::Machine&)>;
  Sampler(headless::HeadlessHost& host, Nanoseconds period, Look look)
      : host_(host), period_(period), look_(std::move(look)) {}
  void Run(machine::Machine& pc) {
    if (!look_(pc)) return;
    host_.At(host_.Now() + period_,
             [self = shared_from_this()](machine::Machine& m) { self->Run(m); });
  }

 private:
  headless::HeadlessHost& host_;
  Nanoseconds period_;
  Look look_;
};

inline void Every(headless::HeadlessHost& host, Nanoseconds start, Nanoseconds period,
                  Sampler::Look look) {
  auto sampler = std::make_shared<Sampler>(host, period, std::move(look));
  host.At(start, [sampler](machine::Machine& pc) { sampler->Run(pc); });
}

// What the program's main sequence does before its first screen: the stick bounds set (a
// skipped calibration without a stick), then mode 13h.
inline void PrepareLikeStartUp() {
  CalibrateJoystick();
  SetVideoMode(kGraphicsMode);
}

// The same with stick A plugged in, centred, and its calibration skipped (bounds 1 to 1000).
inline void PrepareWithStick(machine::Machine& pc) {
  pc.gamePort().Plug(machine::Stick::A, 550, 550);
  DetectJoystick();
  JoyMinX = JoyMinY = 1;
  JoyMaxX = JoyMaxY = 1000;
  SetVideoMode(kGraphicsMode);
}

inline std::uint8_t ShownPixel(const machine::Machine& pc, int x, int y) {
  return pc.vga().Memory()[static_cast<std::size_t>(y * 320 + x)];
}

// The colours HighlightMenuItem and DimMenuItem give the first entry of an item.
inline constexpr machine::Rgb6 kLitFace{63, 55, 33};
inline constexpr machine::Rgb6 kDimFace{41, 36, 21};

// The items among the first `count` whose first entry shows the light set.
inline std::vector<int> LitItems(const machine::Machine& pc, int count) {
  std::vector<int> lit;
  for (int item = 0; item < count; ++item) {
    if (pc.vga().Colours()[static_cast<std::size_t>(10 + 3 * item)] == kLitFace) {
      lit.push_back(item);
    }
  }
  return lit;
}

inline constexpr Nanoseconds kMenuUp = 500 * kMillisecond;  // built and faded in well before
inline constexpr Nanoseconds kKeyGap = 300 * kMillisecond;
inline constexpr std::uint32_t kFastDivisor = 1165;  // 1193182 / 1024

// Keys tapped one after another on a menu, the items lit on the way, the result.
struct MenuCase {
  std::string name;
  std::uint8_t opensWith;
  std::vector<std::uint8_t> keys;
  std::vector<int> lit;
  std::uint8_t result;
};

inline void PrintTo(const MenuCase& c, std::ostream* out) {
  *out << c.name;
}

// Scripted keys and a record of the lit item for the menu tests.
class ScreenTest : public HeadlessTest {
 protected:
  void Press(Nanoseconds when, std::uint8_t code) { host.KeyBytes(when, Codes(code, 0)); }
  void Release(Nanoseconds when, std::uint8_t code) {
    host.KeyBytes(when, Codes(code, kReleaseBit));
  }
  void Tap(Nanoseconds when, std::uint8_t code) {
    Press(when, code);
    Release(when + 50 * kMillisecond, code);
  }
  void Taps(Nanoseconds first, Nanoseconds gap, const std::vector<std::uint8_t>& codes) {
    for (std::size_t i = 0; i < codes.size(); ++i) {
      Tap(first + gap * static_cast<Nanoseconds>(i), codes[i]);
    }
  }

  // Every change of the one lit item among the first `count`, and when it changed.
  void WatchLitItem(int count) {
    Every(host, 0, kMillisecond, [this, count](machine::Machine& m) {
      const std::vector<int> lit = LitItems(m, count);
      if (lit.size() == 1 && (litHistory.empty() || litHistory.back() != lit[0])) {
        litHistory.push_back(lit[0]);
        litTimes.push_back(host.Now());
      }
      return true;
    });
  }

  bool DacIsBlack() const {
    for (const machine::Rgb6& colour : pc.vga().Colours()) {
      if (colour != machine::Rgb6{0, 0, 0}) return false;
    }
    return true;
  }

  std::vector<int> litHistory;
  std::vector<Nanoseconds> litTimes;

 private:
  static std::vector<std::uint8_t> Codes(std::uint8_t code, std::uint8_t release) {
    const auto byte = static_cast<std::uint8_t>(code | release);
    if (code == kCodeUp || code == kCodeDown) return {kGreyPrefix, byte};
    return {byte};
  }
};

}  // namespace tour::testing
