// For tests that run the whole program: the smallest data folder it runs in (three blank
// fonts; every picture may be missing), and the input that takes it from the presents screen
// straight out through the first main menu.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "platform/host/headless/headless_host.h"
#include "support/headless_test.h"

namespace tour::testing {

inline void WriteBlankFonts(const ScratchDirectory& directory) {
  constexpr std::size_t kGlyphs = 95;
  const std::pair<std::string_view, std::size_t> fonts[] = {
      {"CL7X9.Fnt", 7 * 9}, {"CL7X8.Fnt", 7 * 8}, {"BW26X22.Fnt", 26 * 22}};
  for (const auto& [name, record] : fonts) {
    directory.WriteFile(name, std::vector<std::uint8_t>(record * kGlyphs, 0));
  }
}

// Enter pressed and released on the presents screen, then Esc on the main menu.
inline constexpr machine::Nanoseconds kLeavePresents = 3 * machine::kSecond;
inline constexpr machine::Nanoseconds kCancelMainMenu = 5 * machine::kSecond;

inline void QuitAtFirstMenu(headless::HeadlessHost& host) {
  constexpr std::uint8_t kEnter = 0x1C;
  constexpr std::uint8_t kEsc = 0x01;
  constexpr std::uint8_t kRelease = 0x80;
  constexpr machine::Nanoseconds kHeld = 100 * machine::kMillisecond;
  host.KeyBytes(kLeavePresents, {kEnter});
  host.KeyBytes(kLeavePresents + kHeld, {kEnter | kRelease});
  host.KeyBytes(kCancelMainMenu, {kEsc});
  host.KeyBytes(kCancelMainMenu + kHeld, {kEsc | kRelease});
}

// Script pieces over the generated data pack. From the start to the main menu: the presents
// screen left with Enter.
inline constexpr std::string_view kToTheMainMenu = "wait 1500 ms\ntap Enter\nwait 1500 ms\n";
// From the main menu, "Enter Game" lit, into a walk by the first empty slot (no
// introduction); the hero walks 3 s later.
inline constexpr std::string_view kIntoTheWalk =
    "tap Enter\nwait 1500 ms\ntap Down\nwait 500 ms\ntap Down\nwait 500 ms\ntap Enter\n";

}  // namespace tour::testing
