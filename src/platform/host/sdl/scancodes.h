// The keyboard as the machine hears it: SDL scancodes become the scan code set 1 bytes a
// real keyboard sends (E0h first for the extended keys; see input/set1.h). What is held, and
// what a held key repeats, is the player's input path's (player/player_input.h).
#pragma once

#include <SDL_scancode.h>

#include <optional>

#include "platform/host/input/set1.h"

namespace sdlhost {

using hostinput::KeyBytes;
using hostinput::KeyEdge;

// The PC keyboard's key in the place of `key`; none for a key a PC keyboard does not have.
std::optional<hostinput::PcKey> PcKeyOf(SDL_Scancode key);

// What the keyboard sends for `key`; empty for a key a PC keyboard does not have.
KeyBytes Set1Codes(SDL_Scancode key, KeyEdge edge);

}  // namespace sdlhost
