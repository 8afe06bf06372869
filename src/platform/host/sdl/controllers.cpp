/*
 * Turns the state of the connected SDL game controllers into stick positions and button lines, and
 * posts those that changed. Handle keeps open_ in step with devices coming and going, and each
 * relevant event ends in Update, which reads the pads again instead of using the event's values.
 * The position in open_ decides the stick: the first is A, the second B. posted_ remembers what
 * was last sent for each stick, so an event that changes nothing on the port posts nothing.
 */
#include "platform/host/sdl/controllers.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "platform/services/system_files.h"

namespace sdlhost {

namespace {

// The instance id stays with a device while it is connected; a device index can shift when others
// come or go, so pads are compared by id.
SDL_JoystickID InstanceOf(SDL_GameController* controller) {
  return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
}

hostinput::PadLayout TypeOf(SDL_GameController* c) {
  switch (SDL_GameControllerGetType(c)) {
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_PRO:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_LEFT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_RIGHT:
    case SDL_CONTROLLER_TYPE_NINTENDO_SWITCH_JOYCON_PAIR:
      return hostinput::PadLayout::Nintendo;
    case SDL_CONTROLLER_TYPE_PS3:
    case SDL_CONTROLLER_TYPE_PS4:
    case SDL_CONTROLLER_TYPE_PS5:
      return hostinput::PadLayout::PlayStation;
    // Any other type, an unknown one included, is treated as having the Xbox layout.
    default:
      return hostinput::PadLayout::Xbox;
  }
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
  s.back = held(SDL_CONTROLLER_BUTTON_BACK);
  s.leftShoulder = held(SDL_CONTROLLER_BUTTON_LEFTSHOULDER);
  s.rightShoulder = held(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER);
  s.type = TypeOf(c);
  return s;
}

}  // namespace

void PrepareControllers(const std::filesystem::path& mappings, const std::string& program) {
  // SDL's A, B, X and Y are then places on every pad, and the layout decides what they do.
  SDL_SetHint(SDL_HINT_GAMECONTROLLER_USE_BUTTON_LABELS, "0");
  std::error_code error;
  // The overload with an error code does not throw, so a path that cannot be examined counts as a
  // missing file.
  if (mappings.empty() || !std::filesystem::exists(mappings, error)) return;
  const std::string name = tour::TextOfPath(mappings);
  if (SDL_GameControllerAddMappingsFromFile(name.c_str()) < 0) {
    std::fprintf(stderr, "%s: %s: %s\n", program.c_str(), name.c_str(), SDL_GetError());
  }
  // SDL_GAMECONTROLLERCONFIG, read when the subsystem started, still has the last word.
  if (const char* config = SDL_getenv("SDL_GAMECONTROLLERCONFIG"); config != nullptr) {
    // The final 1 has SDL close the memory stream after reading it.
    SDL_GameControllerAddMappingsFromRW(
        SDL_RWFromConstMem(config, static_cast<int>(std::strlen(config))), 1);
  }
}

void Controllers::OpenConnected() {
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_IsGameController(i)) Open(i);
  }
  // Posts the sticks found here without waiting for a first controller event.
  Update();
}

void Controllers::Open(int deviceIndex) {
  ControllerPtr controller(SDL_GameControllerOpen(deviceIndex));
  // A device that cannot be opened is passed over and takes no stick.
  if (controller == nullptr) return;
  const SDL_JoystickID id = InstanceOf(controller.get());
  const bool known = std::any_of(open_.begin(), open_.end(), [id](const ControllerPtr& c) {
    return InstanceOf(c.get()) == id;
  });
  // SDL counts opens of one device; the extra one from a repeated "added" is dropped here.
  if (known) {
    // release() empties the pointer, so its destructor does not close the controller again.
    SDL_GameControllerClose(controller.release());
    return;
  }
  open_.push_back(std::move(controller));
}

void Controllers::Handle(const SDL_Event& event) {
  switch (event.type) {
    case SDL_CONTROLLERDEVICEADDED:
      // For an added device `which` is a device index, as Open expects; for a removed one, below,
      // it is an instance id.
      Open(event.cdevice.which);
      break;
    case SDL_CONTROLLERDEVICEREMOVED:
      // Erasing keeps the order of the rest, so the others move up: with three pads open, losing
      // the first makes the second stick A and the third stick B.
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

// Works out the whole wanted state first and posts afterwards, because the shared button lines are
// known only once both pads have been read.
void Controllers::Update() {
  constexpr std::array kSticks = {machine::Stick::A, machine::Stick::B};
  std::array<std::optional<hostinput::StickPort>, kSticks.size()> wanted{};
  // The button lines are the port's, shared by both sticks: held while either holds them.
  std::array<bool, machine::GamePort::kButtonLines> lines{};
  // Pads beyond the second stay open but are not read until one before them goes.
  for (std::size_t s = 0; s < kSticks.size() && s < open_.size(); ++s) {
    wanted[s] = hostinput::MapController(ReadController(open_[s].get()), kSticks[s], settings_);
    // If the first pad holds lines[0] and the second lines[1], both sticks are posted with both
    // set. Posting each pad's own lines would let the later post release the other's button.
    for (std::size_t line = 0; line < lines.size(); ++line) lines[line] |= wanted[s]->lines[line];
  }
  // Unplugged first, so that the lines posted with a stick still plugged are the last word.
  for (std::size_t s = 0; s < kSticks.size(); ++s) {
    // Posted only if the stick was plugged before; the reset below then keeps the unplugging from
    // being sent again at the next event.
    if (!wanted[s] && posted_[s]) input_.Post(hostplayer::StickState{kSticks[s], std::nullopt});
    if (!wanted[s]) posted_[s].reset();
  }
  for (std::size_t s = 0; s < kSticks.size(); ++s) {
    if (!wanted[s]) continue;
    wanted[s]->lines = lines;
    // The merged lines are part of the comparison, so a button pressed on one pad can send both
    // sticks again. An empty posted_ entry differs from any wanted state, so a newly connected pad
    // is posted even at rest.
    if (posted_[s] != wanted[s]) input_.Post(hostplayer::StickState{kSticks[s], wanted[s]});
    posted_[s] = wanted[s];
  }
}

}  // namespace sdlhost
