// The panel graphics: the save-slot boxes of the slot menu, the text box background behind
// typed messages, and the overlay (the frame around the town view and the menu panel in the
// right-hand column), with the two animations that close and open the menu panel straight on
// the display. Used by the slot menu, the tour introduction, the walk, the in-game menu and
// the town view.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tour {

inline constexpr std::size_t kSlotBoxBytes = 6600;
inline constexpr std::size_t kTextPanelBytes = 18600;
inline constexpr std::size_t kOverlayBytes = 35200;

// The menu panel's column of the screen; the town view never draws there.
inline constexpr int kMenuPanelLeft = 220;
inline constexpr int kMenuPanelWidth = 100;

// TickCountdown slot that paces the panel animations, and ticks per animation step.
inline constexpr std::size_t kPanelCountdownSlot = 3;
inline constexpr std::uint16_t kPanelStepTicks = 3;

// "PopTxtBk.Grd" while loaded, else empty.
extern std::uint8_t* TextPanel;
// "OverLay.Grd" while loaded, else empty.
extern std::uint8_t* Overlay;

// Reads "LGB.GRD" and draws it four times into BackBuffer; draws nothing when it is missing.
void DrawSlotBoxes();

// The loads test nothing: the block is allocated and kept whatever happens, and a failure
// stays pending for the next CheckIo (2 replaced by 103 for a missing file, 100 for a short
// one, whose missing bytes read 0).
void LoadTextPanel();
void FreeTextPanel();
void LoadOverlay();
void FreeOverlay();

// Text box background into BackBuffer at x 5..314, y 140..199.
void DrawTextPanel();
// The four bars of the frame into BackBuffer over columns 0..219, opaque.
void DrawOverlayFrame();
// Panel rows 0..199 - top into BackBuffer rows top..199 of the menu panel column.
void DrawMenuPanel(std::uint8_t top);

// Both animations write the menu panel column of DisplayMemory, one step every three ticks,
// and never wait for the retrace. Close blanks the column from the edges to the middle;
// open uncovers BackBuffer's column from the middle to the edges.
void CloseMenuPanel();
void OpenMenuPanel();

}  // namespace tour
