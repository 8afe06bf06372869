// A game controller as a stick of the game port: the left stick and the D-pad give the axis
// counts (centre 550, full deflection 0 and 1100, wider than a calibrated stick's 1-1000 so
// every calibration leaves full deflection usable), and its buttons give the button lines.
// As stick A, the buttons of each of the four lines give it, stick B's two among them, as the
// program reads them; as stick B, the buttons of lines 1 and 2 are stick B's own two buttons,
// lines 3 and 4. Confirm and cancel follow the pad's layout: the bottom and right face buttons
// of an Xbox or PlayStation pad, the right and bottom ones of a Nintendo pad.
#pragma once

#include <array>
#include <cstdint>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

#include "platform/machine/game_port.h"

namespace hostinput {

enum class PadLayout : std::uint8_t { Auto, Xbox, Nintendo, PlayStation };

struct ControllerState {
  std::int16_t leftX = 0;  // SDL's range: -32768 (left, up) to 32767 (right, down)
  std::int16_t leftY = 0;
  bool dpadUp = false;
  bool dpadDown = false;
  bool dpadLeft = false;
  bool dpadRight = false;
  // The face buttons by their place, whatever their labels: bottom, right, left, top.
  bool a = false;
  bool b = false;
  bool x = false;
  bool y = false;
  bool start = false;
  bool back = false;
  bool leftShoulder = false;
  bool rightShoulder = false;
  PadLayout type = PadLayout::Xbox;  // what the pad is, as far as its driver knows
};

// The buttons a button line can be given by: by place, or by what they do in the layout.
enum class PadButton : std::uint8_t {
  Bottom,
  Right,
  Left,
  Top,
  Start,
  Back,
  LeftShoulder,
  RightShoulder,
  Confirm,
  Cancel,
};
using PadButtons = std::uint16_t;  // one bit a PadButton

constexpr PadButtons Buttons(std::initializer_list<PadButton> buttons) {
  PadButtons set = 0;
  for (const PadButton button : buttons)
    set |= static_cast<PadButtons>(1u << static_cast<int>(button));
  return set;
}

inline constexpr int kDefaultDeadZonePercent = 15;
inline constexpr int kLargestDeadZonePercent = 90;

struct ControllerSettings {
  PadLayout layout = PadLayout::Auto;  // Auto: the pad's own type
  // Within this share of full deflection from the middle, a resting stick reads as centred.
  int deadZonePercent = kDefaultDeadZonePercent;
  // The buttons that give button lines 1-4 as stick A: confirm; the top button or Start (the
  // menu); the left button; cancel.
  std::array<PadButtons, 4> lines = {Buttons({PadButton::Confirm}),
                                     Buttons({PadButton::Top, PadButton::Start}),
                                     Buttons({PadButton::Left}), Buttons({PadButton::Cancel})};
  friend bool operator==(const ControllerSettings&, const ControllerSettings&) = default;
};

struct StickPort {
  std::uint16_t x = 550;
  std::uint16_t y = 550;
  std::array<bool, 4> lines{};  // button lines 1-4
  friend bool operator==(const StickPort&, const StickPort&) = default;
};

StickPort MapController(const ControllerState& state, machine::Stick stick = machine::Stick::A,
                        const ControllerSettings& settings = {});

// "auto", "xbox", "nintendo", "playstation".
std::optional<PadLayout> PadLayoutNamed(std::string_view name);
std::string PadLayoutChoices();
// Button names ("confirm", "cancel", "bottom", "right", "left", "top", "start", "back",
// "leftshoulder", "rightshoulder") apart by spaces or commas, in any letter case; none when a
// name is not one of them or there is none.
std::optional<PadButtons> PadButtonsNamed(std::string_view names);
std::string PadButtonChoices();

}  // namespace hostinput
