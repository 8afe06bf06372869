// Game controllers, plugged and unplugged while the program runs. The oldest one still
// connected is stick A, the next oldest stick B; a stick without a controller is unplugged.
// Whatever they change on the game port is posted to the program.
#pragma once

#include <SDL.h>

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/host/input/controller_map.h"
#include "platform/host/sdl/mailboxes.h"
#include "platform/host/sdl/sdl_objects.h"

namespace sdlhost {

// Before any controller opens, with the game controller subsystem up: the mappings of
// `mappings` (a gamecontrollerdb.txt; nothing when it is not there) are taken, those of
// SDL_GAMECONTROLLERCONFIG over them. A file SDL cannot take is one line on standard error.
void PrepareControllers(const std::filesystem::path& mappings, const std::string& program);

class Controllers {
 public:
  Controllers(InputMailbox& input, const hostinput::ControllerSettings& settings)
      : input_(input), settings_(settings) {}

  // Opens the controllers connected now, before the program starts, so that its stick test
  // finds one as it would find a stick.
  void OpenConnected();
  void Handle(const SDL_Event& event);

 private:
  void Open(int deviceIndex);
  void Update();

  InputMailbox& input_;
  hostinput::ControllerSettings settings_;
  std::vector<ControllerPtr> open_;
  std::array<std::optional<hostinput::StickPort>, 2> posted_{};  // stick A, stick B
};

}  // namespace sdlhost
