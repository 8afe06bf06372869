// The keyboard state table: the program's own handler on vector 9 keeps, for every scan
// code (set 1), whether its key is held now. The firmware handler still sees every code, but
// its type-ahead buffer is emptied after each one, so no key ever waits in it.
#pragma once

#include <array>
#include <cstdint>

namespace tour {

inline constexpr std::size_t kScanCodes = 128;

enum ScanCode : std::uint8_t {
  kScanEsc = 1,
  kScanR = 19,
  kScanT = 20,
  kScanEnter = 28,
  kScanKeypadStar = 55,
  kScanUp = 72,
  kScanLeft = 75,
  kScanRight = 77,
  kScanDown = 80,
};

// 1 when the last code for that key was a press.
extern std::array<std::uint8_t, kScanCodes> KeyDown;
// 1 when any KeyDown entry is 1.
extern std::uint8_t AnyKeyDown;

void InstallKeyboard();
void RestoreKeyboard();
void KeyboardInterrupt();

}  // namespace tour
