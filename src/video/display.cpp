/*
 * Owns the off-screen buffer and carries pixels and colours to the hardware. InitDisplay must run
 * before any drawing, since both screen pointers are null until then; it also enters
 * ReleaseDisplay in the ExitChain. Drawing changes BackBuffer and becomes visible when
 * PresentBackBuffer copies it, whereas palette writes act on the DAC directly.
 */
#include "video/display.h"

#include <cstring>

#include "platform/machine/pc.h"
#include "platform/machine/ports.h"
#include "platform/services/memory.h"
#include "platform/services/run_time.h"

namespace tour {

std::uint8_t* BackBuffer = nullptr;
std::uint8_t* DisplayMemory = nullptr;

namespace {

using machine::kDacDataPort;
using machine::kDacReadIndexPort;
using machine::kDacWriteIndexPort;
using machine::kInputStatusPort;

constexpr std::uint8_t kVerticalRetrace = 0x08;

ExitProcedure savedExitChain = nullptr;

bool InRetrace() {
  return (machine::In8(kInputStatusPort) & kVerticalRetrace) != 0;
}

}  // namespace

void InitDisplay() {
  BackBuffer = AllocateBlock(kBackBufferBytes);
  ClearBackBuffer();
  DisplayMemory = machine::DisplayWindow().data();
  savedExitChain = ExitChain;
  ExitChain = ReleaseDisplay;
}

void SetVideoMode(std::uint8_t mode) {
  machine::SetVideoModeFirmware(mode);
}

void PutPixel(std::int16_t x, std::int16_t y, std::uint8_t colour) {
  // The sum is y * 320 + x modulo 65536: (5, 2) gives 645, and (-1, 1) gives 319, the end of row
  // 0.
  const auto index = static_cast<std::uint16_t>(static_cast<std::uint16_t>(y) * 64 +
                                                static_cast<std::uint16_t>(y) * 256 +
                                                static_cast<std::uint16_t>(x));
  if (index < kBackBufferBytes) BackBuffer[index] = colour;
}

void PresentBackBuffer() {
  CopyScreen(BackBuffer, DisplayMemory);
}

void ClearBackBuffer() {
  ClearScreen(BackBuffer);
}

void CopyScreen(const std::uint8_t* source, std::uint8_t* destination) {
  // The spare byte past the picture is neither copied here nor cleared by ClearScreen.
  std::memcpy(destination, source, kScreenBytes);
}

void ClearScreen(std::uint8_t* destination) {
  std::memset(destination, 0, kScreenBytes);
}

// The DAC steps through the three components by itself: nothing may come between them.
void SetPaletteEntry(std::uint8_t index, std::uint8_t red, std::uint8_t green, std::uint8_t blue) {
  machine::Out8(kDacWriteIndexPort, index);
  machine::Out8(kDacDataPort, red);
  machine::Out8(kDacDataPort, green);
  machine::Out8(kDacDataPort, blue);
}

void GetPaletteEntry(std::uint8_t index, std::uint8_t& red, std::uint8_t& green,
                     std::uint8_t& blue) {
  machine::Out8(kDacReadIndexPort, index);
  // The DAC hands out red, green and blue in turn, so these reads must keep their order.
  red = machine::In8(kDacDataPort);
  green = machine::In8(kDacDataPort);
  blue = machine::In8(kDacDataPort);
}

// Two loops are needed to catch the end of a retrace. Called in the middle of one, the first loop
// falls through and the wait ends with that same retrace.
void WaitVerticalRetrace() {
  while (!InRetrace()) machine::Halt();
  while (InRetrace()) machine::Halt();
}

void ReleaseDisplay() {
  ExitChain = savedExitChain;
  // The size must equal the one InitDisplay allocated, spare byte included.
  ReleaseBlock(BackBuffer, kBackBufferBytes);
  BackBuffer = nullptr;
}

}  // namespace tour
