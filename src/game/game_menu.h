// The in-game menu in the side panel: a title and up to ten items, a highlight moved with
// up and down, confirm to choose, cancel to leave. The walk fills MenuItemTable each time.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tour {

inline constexpr std::size_t kMenuEntries = 12;
inline constexpr std::size_t kMenuEntryBytes = 11;  // a length byte and 10 characters
inline constexpr std::size_t kMenuEntryText = kMenuEntryBytes - 1;

enum GameMenuItem : std::uint8_t {
  kItemMove = 0,
  kItemStatus = 4,
  kItemMap = 8,
  kItemQuit = 9,
};

// Shows the menu with `start` lit; returns the item chosen, or `cancelValue` on cancel.
std::uint8_t RunGameMenu(std::uint8_t start, std::uint8_t cancelValue);

enum class WalkMenuResult : std::uint8_t { BackToTown, LeaveTown };

// The walk's menu handling: fills the table, runs the menu until it is closed, shows the
// status and map screens when chosen.
WalkMenuResult RunWalkMenu();

}  // namespace tour
