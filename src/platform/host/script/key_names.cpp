/*
 * Translates between key names and set 1 scan codes, and gives the bytes a key sends when pressed
 * or released. FindKey and KeyName use the same tables in opposite directions: the fixed names
 * first, then letters, digits and function keys, with a decimal number for what is left. The two
 * must stay in step, so that a name KeyName gives leads FindKey back to the same key. The byte
 * functions leave the encoding to hostinput::Set1Codes.
 */
#include "platform/host/script/key_names.h"

#include <array>
#include <cctype>
#include <cstdio>
#include <string>

namespace tourrun {

namespace {

struct NamedKey {
  std::string_view name;
  Key key;
};

// Both directions take the first match, so a name or key listed twice would hide its later entry.
// The flag tells keys of one code apart: 48h is Up when extended and Kp8 when not. An extended key
// can be named only by an entry here.
constexpr std::array kNamedKeys = {
    NamedKey{"Esc", {0x01, false}},
    NamedKey{"Enter", {0x1C, false}},
    NamedKey{"Space", {0x39, false}},
    NamedKey{"Up", {0x48, true}},
    NamedKey{"Down", {0x50, true}},
    NamedKey{"Left", {0x4B, true}},
    NamedKey{"Right", {0x4D, true}},
    NamedKey{"Kp8", {0x48, false}},
    NamedKey{"Kp2", {0x50, false}},
    NamedKey{"Kp4", {0x4B, false}},
    NamedKey{"Kp6", {0x4D, false}},
    NamedKey{"KpStar", {0x37, false}},
    // The other grey keys, so that whatever a keyboard sends can be written down.
    NamedKey{"KpEnter", {0x1C, true}},
    NamedKey{"RCtrl", {0x1D, true}},
    NamedKey{"KpSlash", {0x35, true}},
    NamedKey{"RAlt", {0x38, true}},
    NamedKey{"Home", {0x47, true}},
    NamedKey{"PgUp", {0x49, true}},
    NamedKey{"End", {0x4F, true}},
    NamedKey{"PgDn", {0x51, true}},
    NamedKey{"Ins", {0x52, true}},
    NamedKey{"Del", {0x53, true}},
    NamedKey{"LWin", {0x5B, true}},
    NamedKey{"RWin", {0x5C, true}},
    NamedKey{"Menu", {0x5D, true}},
    NamedKey{"PrtSc",
             {hostinput::kPrintScreen.make, hostinput::kPrintScreen.extended,
              hostinput::kPrintScreen.sequence}},
    NamedKey{"Pause",
             {hostinput::kPause.make, hostinput::kPause.extended, hostinput::kPause.sequence}},
};

// Letters in alphabetical order; the codes follow the keyboard's rows, not the alphabet.
constexpr std::array<std::uint8_t, 26> kLetterCodes = {
    0x1E, 0x30, 0x2E, 0x20, 0x12, 0x21, 0x22, 0x23, 0x17, 0x24, 0x25, 0x26, 0x32,
    0x31, 0x18, 0x19, 0x10, 0x13, 0x1F, 0x14, 0x16, 0x2F, 0x11, 0x2D, 0x15, 0x2C,
};

constexpr std::uint8_t kDigitOneCode = 0x02;  // 1..9 follow; 0 comes after 9
constexpr std::uint8_t kDigitZeroCode = 0x0B;
constexpr std::uint8_t kF1Code = 0x3B;  // F1..F10 are consecutive
constexpr int kFunctionKeys = 10;
constexpr int kHighestScanCode = 127;

// Compares without regard to case. The casts matter, as std::tolower is undefined for a negative
// char.
bool SameLetters(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::tolower(static_cast<unsigned char>(a[i])) !=
        std::tolower(static_cast<unsigned char>(b[i]))) {
      return false;
    }
  }
  return true;
}

bool AllDigits(std::string_view text) {
  if (text.empty()) return false;
  for (const char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// Takes a letter in either case or a digit: `c` is index 2 in the letter table, 2Eh, and `7` is
// 02h + 6 = 08h. Zero needs its own test because its code follows that of 9.
std::optional<Key> SingleCharacterKey(char c) {
  const int upper = std::toupper(static_cast<unsigned char>(c));
  if (upper >= 'A' && upper <= 'Z') return Key{kLetterCodes[static_cast<std::size_t>(upper - 'A')]};
  if (c == '0') return Key{kDigitZeroCode};
  if (c >= '1' && c <= '9') return Key{static_cast<std::uint8_t>(kDigitOneCode + (c - '1'))};
  return std::nullopt;
}

std::optional<Key> FunctionKey(std::string_view name) {
  if (name.size() < 2 || (name[0] != 'F' && name[0] != 'f') || !AllDigits(name.substr(1))) {
    return std::nullopt;
  }
  // Refuses a leading zero and more than two digits, so `F01` and `F100` name nothing.
  if (name.size() > 3 || name[1] == '0') return std::nullopt;
  const int number = name.size() == 2 ? name[1] - '0' : (name[1] - '0') * 10 + (name[2] - '0');
  if (number < 1 || number > kFunctionKeys) return std::nullopt;
  // F10 gives 3Bh + 10 - 1 = 44h.
  return Key{static_cast<std::uint8_t>(kF1Code + number - 1)};
}

std::optional<Key> ScanCodeNumber(std::string_view text) {
  // Three digits at most keeps the value small; leading zeros are allowed ("01", "028").
  if (text.size() < 2 || text.size() > 3 || !AllDigits(text)) return std::nullopt;
  int value = 0;
  for (const char c : text) value = value * 10 + (c - '0');
  // `00` and `128` are well formed but outside the range of make codes.
  if (value < 1 || value > kHighestScanCode) return std::nullopt;
  return Key{static_cast<std::uint8_t>(value)};
}

}  // namespace

// The order decides what short names mean: `F` and `1` are settled as single characters, while
// `01` goes on to be scan code 1. An empty name fails every step and gives none.
std::optional<Key> FindKey(std::string_view name) {
  for (const NamedKey& named : kNamedKeys) {
    if (SameLetters(name, named.name)) return named.key;
  }
  if (name.size() == 1) return SingleCharacterKey(name[0]);
  if (auto key = FunctionKey(name)) return key;
  return ScanCodeNumber(name);
}

std::optional<std::string> KeyName(Key key) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.key == key) return std::string(named.name);
  }
  // The steps below look at the code alone, so a key with a prefix or a sequence of its own must
  // stop here; otherwise E0h 1Eh would be named `A`.
  if (key.extended || key.sequence != hostinput::Sequence::Plain || key.code == 0 ||
      key.code > kHighestScanCode) {
    return std::nullopt;
  }
  for (std::size_t i = 0; i < kLetterCodes.size(); ++i) {
    if (kLetterCodes[i] == key.code) return std::string(1, static_cast<char>('A' + i));
  }
  if (key.code == kDigitZeroCode) return "0";
  // Covers 1 to 9 only, codes 02h to 0Ah: 08h gives '1' + 8 - 2, which is `7`.
  if (key.code >= kDigitOneCode && key.code < kDigitZeroCode) {
    return std::string(1, static_cast<char>('1' + key.code - kDigitOneCode));
  }
  // The longest results, such as `F10` and `127`, take four bytes with the terminator.
  char name[8];
  if (key.code >= kF1Code && key.code < kF1Code + kFunctionKeys) {
    std::snprintf(name, sizeof name, "F%d", key.code - kF1Code + 1);
  } else {
    // At least two digits: a single digit names the digit key.
    std::snprintf(name, sizeof name, "%02d", key.code);
  }
  return std::string(name);
}

namespace {

// Returns a copy of the bytes, so the result does not depend on the local `bytes`.
std::vector<std::uint8_t> Codes(Key key, hostinput::KeyEdge edge) {
  const hostinput::KeyBytes bytes =
      hostinput::Set1Codes(hostinput::PcKey{key.code, key.extended, key.sequence}, edge);
  const std::span<const std::uint8_t> view = bytes.View();
  return {view.begin(), view.end()};
}

}  // namespace

std::vector<std::uint8_t> MakeBytes(Key key) {
  return Codes(key, hostinput::KeyEdge::Press);
}

std::vector<std::uint8_t> BreakBytes(Key key) {
  return Codes(key, hostinput::KeyEdge::Release);
}

bool Repeats(Key key) {
  return key.sequence != hostinput::Sequence::Pause;
}

}  // namespace tourrun
