// Game controllers, plugged and unplugged while the program runs. The oldest one still
// connected is stick A, the next oldest stick B; a stick without a controller is unplugged.
// Whatever they change on the game port is posted to the program.
#pragma once

#include <SDL.h>

#include <array>
#include <optional>
#include <vector>

#include "platform/host/input/controller_map.h"
#include "platform/host/sdl/mailboxes.h"
#include "platform/host/sdl/sdl_objects.h"

namespace sdlhost {

class Controllers {
 public:
  explicit Controllers(InputMailbox& input) : input_(input) {}

  // Opens the controllers connected now, before the program starts, so that its stick test
  // finds one as it would find a stick.
  void OpenConnected();
  void Handle(const SDL_Event& event);

 private:
  void Open(int deviceIndex);
  void Update();

  InputMailbox& input_;
  std::vector<ControllerPtr> open_;
  std::array<std::optional<hostinput::StickPort>, 2> posted_{};  // stick A, stick B
};

}  // namespace sdlhost
