// Which PC key each key of the player's keyboard is: today's table (scancodes.h) unless the
// player binds it to another, by SDL's name of the key and tourrun's name of the PC key, so
// that whatever a player binds reaches the machine, and any recording, as a PC key. Several
// keys may be one PC key; a PC key is held while any of them is. Needs no display.
#pragma once

#include <SDL_scancode.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "platform/host/script/key_names.h"

namespace sdlhost {

// The PC key of a key bound to none: it reaches nothing.
inline constexpr std::string_view kNoKey = "none";

class KeyBindings {
 public:
  KeyBindings();

  // What `key` is on the PC keyboard; none for a key it does not have or a key bound to none.
  std::optional<tourrun::Key> KeyOf(SDL_Scancode key) const;

  // Binds the key SDL names `hostName` ("W", "Keypad 8", "Left Shift", in any letter case) to
  // the PC key tourrun names `pcName` ("Up", "Enter", ...), or to kNoKey. Returns an empty
  // string, or what is wrong: "unknown key name 'X'" or the PC key names' description.
  std::string Bind(std::string_view hostName, std::string_view pcName);

 private:
  std::array<std::optional<tourrun::Key>, SDL_NUM_SCANCODES> keys_{};
};

// Counts the player's keys held for each PC key, so that a PC key comes up only when the last
// of its keys does.
class HeldPcKeys {
 public:
  // Whether the press of a key that is `key` is the PC key's first.
  bool Press(tourrun::Key key);
  // Whether the release of a key that is `key` releases the PC key.
  bool Release(tourrun::Key key);
  void ReleaseAll() { held_ = {}; }

 private:
  std::array<std::array<std::uint8_t, 128>, 2> held_{};  // by extended, then make code
};

}  // namespace sdlhost
