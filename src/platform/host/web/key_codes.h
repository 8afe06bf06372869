// The keyboard as the machine hears it in a web page: the browser's KeyboardEvent.code (where
// the key sits, whatever the layout) becomes the scan code set 1 bytes a PC keyboard sends for
// that key, the same keys the window maps. What is held, and what a held key repeats, is the
// player's input path's (player/player_input.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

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

}  // namespace webhost
