/*
 * Checks the bytes that Set1Codes gives for SDL scancodes on press and release. A table lists the
 * expected sequences for single keys, and each is compared whole, so order and prefix bytes count
 * as well as the final code. Keys without a sequence must give an empty result. The last test
 * turns the press sequences of the window and of the web page into two sets and compares them, so
 * a sequence that only one host can send makes it fail.
 */
#include "platform/host/sdl/scancodes.h"

#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "platform/host/web/key_codes.h"

namespace sdlhost {
namespace {

std::vector<std::uint8_t> Bytes(const KeyBytes& k) {
  return {k.View().begin(), k.View().end()};
}

struct KeyCase {
  const char* name;
  SDL_Scancode key;
  std::vector<std::uint8_t> make;
  // Mostly the make code with bit 7 set, as 1Ch becomes 9Ch. Print Screen also swaps its two
  // halves, and Pause has an empty list because its press already carries the break codes.
  std::vector<std::uint8_t> release;
};

// Every key the program reads, and the pairs that differ only in the E0h prefix.
const KeyCase kProgramKeys[] = {
    {"Esc", SDL_SCANCODE_ESCAPE, {0x01}, {0x81}},
    {"Enter", SDL_SCANCODE_RETURN, {0x1C}, {0x9C}},
    {"KeypadEnter", SDL_SCANCODE_KP_ENTER, {0xE0, 0x1C}, {0xE0, 0x9C}},
    {"R", SDL_SCANCODE_R, {0x13}, {0x93}},
    {"T", SDL_SCANCODE_T, {0x14}, {0x94}},
    {"Space", SDL_SCANCODE_SPACE, {0x39}, {0xB9}},
    {"KeypadStar", SDL_SCANCODE_KP_MULTIPLY, {0x37}, {0xB7}},
    {"GreyUp", SDL_SCANCODE_UP, {0xE0, 0x48}, {0xE0, 0xC8}},
    {"GreyDown", SDL_SCANCODE_DOWN, {0xE0, 0x50}, {0xE0, 0xD0}},
    {"GreyLeft", SDL_SCANCODE_LEFT, {0xE0, 0x4B}, {0xE0, 0xCB}},
    {"GreyRight", SDL_SCANCODE_RIGHT, {0xE0, 0x4D}, {0xE0, 0xCD}},
    {"Keypad8", SDL_SCANCODE_KP_8, {0x48}, {0xC8}},
    {"Keypad2", SDL_SCANCODE_KP_2, {0x50}, {0xD0}},
    {"Keypad4", SDL_SCANCODE_KP_4, {0x4B}, {0xCB}},
    {"Keypad6", SDL_SCANCODE_KP_6, {0x4D}, {0xCD}},
    {"RightCtrl", SDL_SCANCODE_RCTRL, {0xE0, 0x1D}, {0xE0, 0x9D}},
    {"F12", SDL_SCANCODE_F12, {0x58}, {0xD8}},
    {"PrintScreen", SDL_SCANCODE_PRINTSCREEN, {0xE0, 0x2A, 0xE0, 0x37}, {0xE0, 0xB7, 0xE0, 0xAA}},
    {"Pause", SDL_SCANCODE_PAUSE, {0xE1, 0x1D, 0x45, 0xE1, 0x9D, 0xC5}, {}},
};

TEST(Scancodes, ProgramKeysMakeAndBreakWithAndWithoutPrefix) {
  for (const KeyCase& c : kProgramKeys) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Bytes(Set1Codes(c.key, KeyEdge::Press)), c.make);
    EXPECT_EQ(Bytes(Set1Codes(c.key, KeyEdge::Release)), c.release);
  }
}

TEST(Scancodes, KeysAPcKeyboardLacksSendNothing) {
  EXPECT_TRUE(Set1Codes(SDL_SCANCODE_F13, KeyEdge::Press).Empty());
  EXPECT_TRUE(Set1Codes(SDL_SCANCODE_AUDIOPLAY, KeyEdge::Release).Empty());
}

// The web page passes on the same keys as the window; only System Request, which a browser
// reports as Print Screen, is the window's alone.
TEST(Scancodes, TheWebPageSendsTheSameKeysAsTheWindow) {
  // A key's bytes, at most six, as one number.
  const auto packed = [](const KeyBytes& k) {
    // The count leads, so sequences of different length never pack alike: 1Ch gives 011Ch, and E0h
    // 1Ch gives 02E01Ch. Six bytes and the count need 56 bits.
    std::uint64_t out = k.count;
    for (const std::uint8_t b : k.View()) out = out << 8 | b;
    return out;
  };
  std::set<std::uint64_t> window;
  for (int key = 0; key < SDL_NUM_SCANCODES; ++key) {
    const KeyBytes make = Set1Codes(static_cast<SDL_Scancode>(key), KeyEdge::Press);
    // Scancodes with equal bytes collapse to one entry in the set.
    if (!make.Empty() && key != SDL_SCANCODE_SYSREQ) window.insert(packed(make));
  }
  std::set<std::uint64_t> page;
  for (const webhost::WebKey& key : webhost::WebKeys()) {
    // No test for empty here: a page key without bytes would pack to 0, which the window's set
    // never holds.
    page.insert(packed(hostinput::Set1Codes(key.pc, KeyEdge::Press)));
  }
  EXPECT_EQ(page, window);
}

}  // namespace
}  // namespace sdlhost
