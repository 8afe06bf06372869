#include "platform/host/sdl/controllers.h"

#include <algorithm>

namespace sdlhost {

namespace {

SDL_JoystickID InstanceOf(SDL_GameController* controller) {
  return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
}

hostinput::ControllerState ReadController(SDL_GameController* c) {
  const auto held = [c](SDL_GameControllerButton button) {
    return SDL_GameControllerGetButton(c, button) != 0;
  };
  hostinput::ControllerState s;
  s.leftX = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX);
  s.leftY = SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY);
  s.dpadUp = held(SDL_CONTROLLER_BUTTON_DPAD_UP);
  s.dpadDown = held(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
  s.dpadLeft = held(SDL_CONTROLLER_BUTTON_DPAD_LEFT);
  s.dpadRight = held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT);
  s.a = held(SDL_CONTROLLER_BUTTON_A);
  s.b = held(SDL_CONTROLLER_BUTTON_B);
  s.x = held(SDL_CONTROLLER_BUTTON_X);
  s.y = held(SDL_CONTROLLER_BUTTON_Y);
  s.start = held(SDL_CONTROLLER_BUTTON_START);
  return s;
}

}  // namespace

void Controllers::OpenConnected() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_IsGameController(i)) Open(i);
  }
  Update();
}

void Controllers::Open(int deviceIndex) {
  ControllerPtr controller(SDL_GameControllerOpen(deviceIndex));
  if (controller == nullptr) return;
  const SDL_JoystickID id = InstanceOf(controller.get());
  const bool known = std::any_of(open_.begin(), open_.end(), [id](const ControllerPtr& c) {
    return InstanceOf(c.get()) == id;
  });
  // SDL counts opens of one device; the extra one from a repeated "added" is dropped here.
  if (known) {
    SDL_GameControllerClose(controller.release());
    return;
  }
  open_.push_back(std::move(controller));
}

void Controllers::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      Open(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      std::erase_if(open_, [id = event.cdevice.which](const ControllerPtr& c) {
        return InstanceOf(c.get()) == id;
      });
      break;
    case SDL_CONTROLLERAXISMOTION:
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
      break;
    default:
      return;
  }
  Update();
}

void Controllers::Update() {
  if (open_.empty()) {
    if (posted_) input_.PostStickUnplugged();
    posted_.reset();
    return;
  }
  const hostinput::StickPort port = hostinput::MapController(ReadController(open_.front().get()));
  if (posted_ != port) input_.PostStick(port);
  posted_ = port;
}

}  // namespace sdlhost
