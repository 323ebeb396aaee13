#pragma once
// A hot key as the menu and status tables name it ("F3", "Ctrl+P", "Alt+X",
// "Shift+F6"), independent of how the platform encodes key events.

#include <cstdint>
#include <string>

namespace velmo {

struct KeySpec {
  enum class Modifier : std::uint8_t { None, Shift, Ctrl, Alt };
  enum class Base : std::uint8_t { None, Function, Letter, Escape, Enter };

  Base base = Base::None;
  Modifier modifier = Modifier::None;
  int function = 0;   // 1..10 for Base::Function
  char letter = 0;    // 'A'..'Z' for Base::Letter

  bool isNone() const { return base == Base::None; }
  bool operator==(const KeySpec&) const = default;

  static KeySpec none() { return {}; }
  static KeySpec f(int n, Modifier m = Modifier::None) { return {Base::Function, m, n, 0}; }
  static KeySpec ctrl(char letter) { return {Base::Letter, Modifier::Ctrl, 0, letter}; }
  static KeySpec alt(char letter) { return {Base::Letter, Modifier::Alt, 0, letter}; }
  static KeySpec escape() { return {Base::Escape, Modifier::None, 0, 0}; }
};

// "Shift+F6", "Ctrl+P", "Esc"; "" for no key. Used by test messages and the
// key texts of menu items.
std::string describe(const KeySpec& key);

// The key code (scan code << 8 | character) the keyboard delivers for it;
// 0 for no key.
std::uint16_t keyCodeOf(const KeySpec& key);

}  // namespace velmo
