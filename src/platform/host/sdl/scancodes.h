// The keyboard as the machine hears it: SDL scancodes become the scan code set 1 bytes a
// real keyboard sends (E0h first for the extended keys; see input/set1.h), and the keys held
// down are kept so that a repeat becomes a typematic make code and losing the window's focus
// can release them.
#pragma once

#include <SDL_scancode.h>

#include <bitset>
#include <cstdint>
#include <vector>

#include "platform/host/input/set1.h"

namespace sdlhost {

using hostinput::KeyBytes;
using hostinput::KeyEdge;

// What the keyboard sends for `key`; empty for a key a PC keyboard does not have.
KeyBytes Set1Codes(SDL_Scancode key, KeyEdge edge);

class HeldKeys {
 public:
  // A key-down, first or repeated: its make code (a repeat is the keyboard's typematic).
  KeyBytes Press(SDL_Scancode key);
  // A key-up: its break code, or nothing for a key that was not held.
  KeyBytes Release(SDL_Scancode key);
  // Breaks for every held key, in scancode order; nothing is held afterwards.
  std::vector<std::uint8_t> ReleaseAll();

 private:
  std::bitset<SDL_NUM_SCANCODES> held_;
};

}  // namespace sdlhost
