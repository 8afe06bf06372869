/*
 * Turns one controller reading into a stick's axis counts and button lines, keeping nothing
 * between calls. The dead zone and layout are settled first, since both axes share the one and
 * every button line the other. The rest reads layout and button names from text and lists the
 * accepted ones; a button's place in the name table is its bit in a PadButtons set.
 */
#include "platform/host/input/controller_map.h"

#include <strings.h>

#include <algorithm>
#include <cstdlib>

namespace hostinput {

namespace {

using machine::GamePort;

constexpr int kAxisReach = 32767;
constexpr int kWholePercent = 100;

// The count for an axis: centred within the dead zone, and from there on out to full
// deflection, so that leaving the dead zone starts from the middle.
std::uint16_t AxisCount(std::int16_t axis, bool towardsLow, bool towardsHigh, int deadZone) {
  // The D-pad overrides the stick. Opposite directions held together cancel out and leave the
  // stick to decide.
  if (towardsLow != towardsHigh) return towardsLow ? 0 : GamePort::kFullDeflection;
  // The range is lopsided: -32768 has magnitude 32768, cut here to 32767 so both sides reach the
  // same deflection.
  const int magnitude = std::min(std::abs(static_cast<int>(axis)), kAxisReach);
  if (magnitude <= deadZone) return GamePort::kCentre;
  // With a dead zone of 4915, an axis of 20000 gives 15085 * 550 / 27852 = 297, so a count of 847,
  // or 253 for -20000. The divisor stays above zero because the caller caps the dead zone at 90
  // percent.
  const int offset = (magnitude - deadZone) * GamePort::kCentre / (kAxisReach - deadZone);
  const int count = axis < 0 ? GamePort::kCentre - offset : GamePort::kCentre + offset;
  return static_cast<std::uint16_t>(std::clamp<int>(count, 0, GamePort::kFullDeflection));
}

bool Held(const ControllerState& s, PadButton button, PadLayout layout) {
  const bool nintendo = layout == PadLayout::Nintendo;
  switch (button) {
    case PadButton::Bottom:
      return s.a;
    case PadButton::Right:
      return s.b;
    case PadButton::Left:
      return s.x;
    case PadButton::Top:
      return s.y;
    case PadButton::Start:
      return s.start;
    case PadButton::Back:
      return s.back;
    case PadButton::LeftShoulder:
      return s.leftShoulder;
    case PadButton::RightShoulder:
      return s.rightShoulder;
    case PadButton::Confirm:
      // The face buttons are stored by place, so Nintendo's confirm is the right one, `b`.
      return nintendo ? s.b : s.a;
    case PadButton::Cancel:
      return nintendo ? s.a : s.b;
  }
  return false;
}

bool AnyHeld(const ControllerState& s, PadButtons buttons, PadLayout layout) {
  // Cancel must stay the last PadButton: a button added after it would not be tested.
  for (int b = 0; b <= static_cast<int>(PadButton::Cancel); ++b) {
    if ((buttons & (1u << b)) != 0 && Held(s, static_cast<PadButton>(b), layout)) return true;
  }
  return false;
}

struct LayoutName {
  PadLayout layout;
  std::string_view name;
};
constexpr std::array kLayouts{
    LayoutName{PadLayout::Auto, "auto"}, LayoutName{PadLayout::Xbox, "xbox"},
    LayoutName{PadLayout::Nintendo, "nintendo"}, LayoutName{PadLayout::PlayStation, "playstation"}};

// In PadButton's order.
constexpr std::array<std::string_view, 10> kButtonNames = {
    "bottom", "right",        "left",          "top",     "start",
    "back",   "leftshoulder", "rightshoulder", "confirm", "cancel"};

bool SameName(std::string_view a, std::string_view b) {
  // The lengths are compared first because a view need not end in a null, and so that a mere
  // prefix does not match.
  return a.size() == b.size() && strncasecmp(a.data(), b.data(), a.size()) == 0;
}

}  // namespace

StickPort MapController(const ControllerState& s, machine::Stick stick,
                        const ControllerSettings& settings) {
  // 15 percent gives 4915; a setting of 150 is first cut to 90 and gives 29490.
  const int deadZone =
      std::clamp(settings.deadZonePercent, 0, kLargestDeadZonePercent) * kAxisReach / kWholePercent;
  // If the pad's own type is Auto too, confirm and cancel fall to the bottom and right buttons, as
  // for Xbox.
  const PadLayout layout = settings.layout == PadLayout::Auto ? s.type : settings.layout;
  StickPort port;
  port.x = AxisCount(s.leftX, s.dpadLeft, s.dpadRight, deadZone);
  port.y = AxisCount(s.leftY, s.dpadUp, s.dpadDown, deadZone);
  const auto line = [&](std::size_t i) { return AnyHeld(s, settings.lines[i], layout); };
  if (stick == machine::Stick::A) {
    port.lines = {line(0), line(1), line(2), line(3)};
  } else {
    port.lines = {false, false, line(0), line(1)};
  }
  return port;
}

std::optional<PadLayout> PadLayoutNamed(std::string_view name) {
  for (const LayoutName& entry : kLayouts) {
    if (SameName(entry.name, name)) return entry.layout;
  }
  return std::nullopt;
}

std::string PadLayoutChoices() {
  std::string choices;
  for (std::size_t i = 0; i < kLayouts.size(); ++i) {
    // Builds "auto, xbox, nintendo or playstation".
    if (i > 0) choices += i + 1 == kLayouts.size() ? " or " : ", ";
    choices += kLayouts[i].name;
  }
  return choices;
}

std::optional<PadButtons> PadButtonsNamed(std::string_view names) {
  PadButtons buttons = 0;
  constexpr std::string_view kApart = " ,\t";
  for (std::size_t at = names.find_first_not_of(kApart); at != std::string_view::npos;
       at = names.find_first_not_of(kApart, at)) {
    // The last name has no separator after it, so the search's npos is brought down to the text's
    // length.
    const std::size_t end = std::min(names.find_first_of(kApart, at), names.size());
    const std::string_view name = names.substr(at, end - at);
    const auto* found =
        std::find_if(kButtonNames.begin(), kButtonNames.end(),
                     [name](std::string_view known) { return SameName(known, name); });
    if (found == kButtonNames.end()) return std::nullopt;
    // "left" is at index 2 and so sets bit 2, value 4; a repeated name changes nothing.
    buttons |= static_cast<PadButtons>(1u << (found - kButtonNames.begin()));
    at = end;
  }
  // Each accepted name sets a bit, so zero means the text was empty or held only separators.
  if (buttons == 0) return std::nullopt;
  return buttons;
}

std::string PadButtonChoices() {
  std::string choices = "buttons among";
  for (const std::string_view name : kButtonNames) choices.append(" ").append(name);
  return choices;
}

}  // namespace hostinput
