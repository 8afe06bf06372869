/*
 * Turns the player's keys into PC keys through one table indexed by SDL scancode, filled with the
 * defaults at construction and changed one entry at a time by Bind. HeldPcKeys works on the PC
 * keys that result, counting presses so that several host keys sharing one PC key act as a single
 * key.
 */
#include "platform/host/sdl/key_bindings.h"

#include <SDL_keyboard.h>
#include <strings.h>

#include "platform/host/player/player_input.h"
#include "platform/host/sdl/scancodes.h"

namespace sdlhost {

KeyBindings::KeyBindings() {
  for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
    if (const std::optional<hostinput::PcKey> pc = PcKeyOf(static_cast<SDL_Scancode>(code))) {
      keys_[static_cast<std::size_t>(code)] = hostplayer::ScriptKeyOf(*pc);
    }
  }
}

std::optional<tourrun::Key> KeyBindings::KeyOf(SDL_Scancode key) const {
  if (key < 0 || key >= SDL_NUM_SCANCODES) return std::nullopt;
  return keys_[static_cast<std::size_t>(key)];
}

std::string KeyBindings::Bind(std::string_view hostName, std::string_view pcName) {
  const SDL_Scancode key = SDL_GetScancodeFromName(std::string(hostName).c_str());
  if (key == SDL_SCANCODE_UNKNOWN) return "unknown key name '" + std::string(hostName) + "'";
  if (strcasecmp(std::string(pcName).c_str(), std::string(kNoKey).c_str()) == 0) {
    keys_[static_cast<std::size_t>(key)].reset();
    return {};
  }
  const std::optional<tourrun::Key> pc = tourrun::FindKey(pcName);
  // Returning before the assignment keeps the old binding when the name is wrong.
  if (!pc) return "a PC key as tourrun names it, or none";
  keys_[static_cast<std::size_t>(key)] = pc;
  return {};
}

bool HeldPcKeys::Press(tourrun::Key key) {
  std::uint8_t& count = held_[key.extended ? 1 : 0][key.code & 0x7F];
  // With two host keys on one PC key, the presses give true, false and the releases false, true. A
  // repeated press of a held key would count again.
  return count++ == 0;
}

bool HeldPcKeys::Release(tourrun::Key key) {
  std::uint8_t& count = held_[key.extended ? 1 : 0][key.code & 0x7F];
  if (count == 0) return true;  // pressed before the focus came: the path ignores it as such
  return --count == 0;
}

}  // namespace sdlhost
