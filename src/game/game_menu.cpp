/*
 * Builds the menu's text table, draws it in the side panel and turns input into an item number.
 * RunWalkMenu fills MenuItemTable, then calls RunGameMenu again after each choice until Move or
 * Quit comes back. Item numbers run one behind entry numbers, because entry 0 is the title: item
 * 9, Quit, is entry 10.
 */
#include "game/game_menu.h"

#include <array>
#include <string_view>

#include "game/status_screens.h"
#include "game/town_data.h"
#include "graphics/panels.h"
#include "graphics/town_view.h"
#include "input/input_queries.h"
#include "platform/machine/pc.h"
#include "platform/services/bytes.h"
#include "text/text_drawing.h"
#include "video/display.h"
#include "video/palette_effects.h"

namespace tour {

namespace {

constexpr std::uint8_t kTitleItem = 10;
constexpr std::uint8_t kLastItem = 9;
constexpr int kMenuCentreX = 270;
constexpr int kTitleY = 10;
constexpr int kFirstItemY = 40;
constexpr int kItemSpacing = 15;

constexpr std::array<std::string_view, kMenuEntries> kEntries = {
    "Main Menu", "Move",    "Stock", "Magic", "Equipment", "Status",
    "Rod",       "Options", "Files", "Map",   "Quit",      "end",
};
constexpr std::string_view kEndMarker = "end";

std::uint8_t* Entry(std::size_t index) {
  return MenuItemTable + index * kMenuEntryBytes;
}

std::string_view EntryText(std::size_t index) {
  const std::uint8_t* entry = Entry(index);
  // A length byte above 10 is cut to 10, so the view cannot run into the next entry.
  const std::size_t length = entry[0] < kMenuEntryText ? entry[0] : kMenuEntryText;
  return {reinterpret_cast<const char*>(entry + 1), length};
}

void FillMenuItemTable() {
  for (std::size_t i = 0; i < kMenuEntries; ++i) {
    const std::string_view text = kEntries[i].substr(0, kMenuEntryText);
    std::uint8_t* entry = Entry(i);
    entry[0] = static_cast<std::uint8_t>(text.size());
    CopyBytes(text.data(), entry + 1, text.size());
  }
}

// The lowest "end" among entries 3 to 10 cuts the list before it.
std::uint8_t LastMenuItem() {
  std::uint8_t last = kLastItem;
  // Going down, a later hit overwrites an earlier one: "end" in entry 5 is met at d = 4 and makes
  // 3 the last item. The table filled above has it in entry 11, which the loop does not reach, so
  // 9 stands.
  for (std::uint8_t d = kLastItem; d >= 2; --d) {
    if (EntryText(d + 1) == kEndMarker) last = static_cast<std::uint8_t>(d - 1);
  }
  return last;
}

void DrawCentred(std::uint8_t item, int y, std::size_t entry) {
  const std::string_view text = EntryText(entry);
  // Each character moves the start 4 pixels left of the centre: "Main Menu", 9 characters, starts
  // at 270 - 36 = 234.
  DrawMenuText(static_cast<std::int16_t>(kMenuCentreX - 4 * static_cast<int>(text.size())),
               static_cast<std::int16_t>(y), item, text);
}

void Move(std::uint8_t& current, std::uint8_t to) {
  DimMenuItem(current);
  current = to;
  HighlightMenuItem(current);
}

}  // namespace

std::uint8_t RunGameMenu(std::uint8_t start, std::uint8_t cancelValue) {
  CloseMenuPanel();
  DrawMenuPanel(0);
  HighlightMenuItem(kTitleItem);
  const std::uint8_t last = LastMenuItem();
  for (std::uint8_t i = 0; i <= last; ++i) DimMenuItem(i);
  HighlightMenuItem(start);
  DrawCentred(kTitleItem, kTitleY, 0);
  for (std::uint8_t i = 0; i <= last; ++i) DrawCentred(i, kFirstItemY + kItemSpacing * i, i + 1u);
  OpenMenuPanel();
  // The press that opened the menu has to end first, or the loop could take it for a choice.
  WaitForRelease();
  std::uint8_t current = start;
  bool done = false;
  while (!done) {
    if (!InputActive()) RepeatKey = kRepeatGateOpen;
    if (UpPressed()) Move(current, current == 0 ? last : static_cast<std::uint8_t>(current - 1));
    if (DownPressed()) Move(current, current == last ? 0 : static_cast<std::uint8_t>(current + 1));
    if (ConfirmPressed()) done = true;
    if (CancelPressed()) {
      Move(current, cancelValue);
      done = true;
      // RunWalkFrame tests cancel right after the menu returns, so a press still held here would
      // also end the walk.
      WaitForRelease();
    }
    if (!done) machine::Halt();
  }
  return current;
}

WalkMenuResult RunWalkMenu() {
  FillMenuItemTable();
  while (true) {
    DrawTownView();
    PresentBackBuffer();
    // Cancel gives Move and so closes the menu; an item without a branch below brings it up again
    // with Move lit.
    const std::uint8_t chosen = RunGameMenu(kItemMove, kItemMove);
    if (chosen == kItemStatus) ShowStatusScreen();
    if (chosen == kItemMap) ShowMapScreen();
    if (chosen == kItemMove || chosen == kItemQuit) {
      CloseMenuPanel();
      DrawMenuPanel(0);
      OpenMenuPanel();
      return chosen == kItemQuit ? WalkMenuResult::LeaveTown : WalkMenuResult::BackToTown;
    }
  }
}

}  // namespace tour
