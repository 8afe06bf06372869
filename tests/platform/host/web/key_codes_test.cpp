/*
 * Checks the lookup from browser key codes to PC keys by the bytes those keys end up sending.
 * PcKeyOf turns a code string into a key or an empty optional, and Set1Codes turns that key and an
 * edge into scan codes. One test pins the bytes of chosen keys, one the strings that must find no
 * key, and the last walks all of WebKeys() for duplicates.
 */
#include "platform/host/web/key_codes.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace webhost {
namespace {

// Copied into a vector so that the sequences can be compared with ==, printed on failure and
// ordered in a std::set.
std::vector<std::uint8_t> Bytes(const hostinput::KeyBytes& k) {
  return {k.View().begin(), k.View().end()};
}

// A release repeats the make code with 80h added, 1Ch giving 9Ch, while an E0h prefix stays as it
// is. Pause sends everything on the press, so its release is empty.
struct KeyCase {
  const char* code;
  std::vector<std::uint8_t> make;
  std::vector<std::uint8_t> release;
};

// Every key the program reads, and the pairs that differ only in the E0h prefix.
const KeyCase kProgramKeys[] = {
    {"Escape", {0x01}, {0x81}},
    {"Enter", {0x1C}, {0x9C}},
    {"NumpadEnter", {0xE0, 0x1C}, {0xE0, 0x9C}},
    {"KeyR", {0x13}, {0x93}},
    {"KeyT", {0x14}, {0x94}},
    {"Space", {0x39}, {0xB9}},
    {"NumpadMultiply", {0x37}, {0xB7}},
    {"ArrowUp", {0xE0, 0x48}, {0xE0, 0xC8}},
    {"ArrowDown", {0xE0, 0x50}, {0xE0, 0xD0}},
    {"ArrowLeft", {0xE0, 0x4B}, {0xE0, 0xCB}},
    {"ArrowRight", {0xE0, 0x4D}, {0xE0, 0xCD}},
    {"Numpad8", {0x48}, {0xC8}},
    {"Numpad2", {0x50}, {0xD0}},
    {"Numpad4", {0x4B}, {0xCB}},
    {"Numpad6", {0x4D}, {0xCD}},
    {"ControlRight", {0xE0, 0x1D}, {0xE0, 0x9D}},
    {"F12", {0x58}, {0xD8}},
    {"PrintScreen", {0xE0, 0x2A, 0xE0, 0x37}, {0xE0, 0xB7, 0xE0, 0xAA}},
    {"Pause", {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, {}},
};

TEST(WebKeyCodes, ProgramKeysMakeAndBreakWithAndWithoutPrefix) {
  for (const KeyCase& c : kProgramKeys) {
    SCOPED_TRACE(c.code);
    const std::optional<hostinput::PcKey> key = PcKeyOf(c.code);
    // Must stop the test here: the lines below dereference the optional.
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(Bytes(hostinput::Set1Codes(*key, hostinput::KeyEdge::Press)), c.make);
    EXPECT_EQ(Bytes(hostinput::Set1Codes(*key, hostinput::KeyEdge::Release)), c.release);
  }
}

TEST(WebKeyCodes, KeysAPcKeyboardLacksAndLayoutNamesSendNothing) {
  // KeyboardEvent.key values and keys beyond a PC keyboard's are not codes of the table.
  for (const char* code : {"F13", "MediaPlayPause", "a", "ArrowUP", "", "Unidentified"}) {
    SCOPED_TRACE(code);
    EXPECT_FALSE(PcKeyOf(code).has_value());
  }
}

TEST(WebKeyCodes, EachCodeOnceAndEachKeyOnce) {
  std::set<std::string_view> codes;
  std::set<std::vector<std::uint8_t>> makes;
  for (const WebKey& key : WebKeys()) {
    EXPECT_TRUE(codes.insert(key.code).second) << key.code;
    // Whole sequences are compared, so Enter (1C) and NumpadEnter (E0 1C) count as different keys.
    EXPECT_TRUE(makes.insert(Bytes(hostinput::Set1Codes(key.pc, hostinput::KeyEdge::Press))).second)
        << key.code;
  }
}

}  // namespace
}  // namespace webhost
