// The keyboard as the machine hears it in a web page: the browser's KeyboardEvent.code (where
// the key sits, whatever the layout) becomes the scan code set 1 bytes a PC keyboard sends for
// that key, the same keys the window maps. The keys held down are kept, so that a repeat is
// the keyboard's typematic make code and the page losing focus can release them all.
#pragma once

#include <bitset>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "platform/host/input/set1.h"

namespace webhost {

// At most this many keys in the table.
inline constexpr std::size_t kMostWebKeys = 128;

struct WebKey {
  std::string_view code;  // KeyboardEvent.code
  hostinput::PcKey pc;
};

// Every key the page passes on, one entry a key.
std::span<const WebKey> WebKeys();

// The key the keyboard has for `code`; none for a key a PC keyboard does not have.
std::optional<hostinput::PcKey> PcKeyOf(std::string_view code);

class HeldKeys {
 public:
  // A key-down, first or repeated: its make code.
  hostinput::KeyBytes Press(std::string_view code);
  // A key-up: its break code, or nothing for a key that was not held.
  hostinput::KeyBytes Release(std::string_view code);
  // Breaks for every held key, in the table's order; nothing is held afterwards.
  std::vector<std::uint8_t> ReleaseAll();

 private:
  std::bitset<kMostWebKeys> held_;
};

}  // namespace webhost
