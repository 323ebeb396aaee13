/*
 * Key codes are worked out from three tables: the BIOS codes of special keys, the two US layout
 * rows indexed by scan code, and the key names used in scripts. makeKeyEvent() is the one place
 * that builds an event with a scan code. parseKeyStroke() and typeCharacter() find the key and
 * shift state, call it, and let stroke() add the port bytes. The tables are constant and no state
 * is kept between calls.
 */
#include "ui/platform/keyboard.h"

#include <array>
#include <cctype>
#include <string>

namespace velmo {
namespace {

// BIOS codes of keys without characters: plain, Shift, Ctrl, Alt.
struct SpecialKey {
  std::uint8_t scanCode;
  std::uint16_t codes[4];
};

// The low byte of each code is also the character, so Ctrl+Backspace (0x0E7F) types 0x7F. The four
// columns must stay in the order that column() returns.
constexpr SpecialKey kSpecialKeys[] = {
    {scan::kEsc, {0x011B, 0x011B, 0x011B, 0x0100}},
    {scan::kBackspace, {0x0E08, 0x0E08, 0x0E7F, 0x0E00}},
    {scan::kTab, {0x0F09, 0x0F00, 0x9400, 0xA500}},
    {scan::kEnter, {0x1C0D, 0x1C0D, 0x1C0A, 0x1C00}},
    {scan::kSpace, {0x3920, 0x3920, 0x3920, 0x3920}},
    {scan::kHome, {0x4700, 0x4700, 0x7700, 0x9700}},
    {scan::kUp, {0x4800, 0x4800, 0x8D00, 0x9800}},
    {scan::kPgUp, {0x4900, 0x4900, 0x8400, 0x9900}},
    {scan::kLeft, {0x4B00, 0x4B00, 0x7300, 0x9B00}},
    {scan::kRight, {0x4D00, 0x4D00, 0x7400, 0x9D00}},
    {scan::kEnd, {0x4F00, 0x4F00, 0x7500, 0x9F00}},
    {scan::kDown, {0x5000, 0x5000, 0x9100, 0xA000}},
    {scan::kPgDn, {0x5100, 0x5100, 0x7600, 0xA100}},
    {scan::kIns, {key::kIns, key::kShiftIns, key::kCtrlIns, 0xA200}},
    {scan::kDel, {key::kDel, key::kShiftDel, key::kCtrlDel, 0xA300}},
};

// When several modifiers are held, Alt wins over Ctrl and Ctrl over Shift, so Ctrl+Shift+Home
// gives 0x7700.
int column(std::uint8_t shiftState) {
  if (shiftState & shift::kAlt) return 3;
  if (shiftState & shift::kCtrl) return 2;
  if (shiftState & shift::kShift) return 1;
  return 0;
}

std::uint16_t functionKeyCode(int n, std::uint8_t shiftState) {
  switch (column(shiftState)) {
    case 1:
      return key::shiftFKey(n);
    case 2:
      return key::ctrlFKey(n);
    case 3:
      return key::altFKey(n);
    default:
      return key::fKey(n);
  }
}

// US layout: the characters of the keys from scan code 0x02 on, unshifted
// and shifted ('\0' where the scan code has no character key).
using std::string_view_literals::operator""sv;
// The position in the row is the scan code: '1' is at 0x02, 'a' at 0x1E. The literals are split
// after "\0" because a following digit would be read as part of the octal escape, and the sv
// suffix keeps the embedded zeros. Both rows must have the same length, as one index serves both.
constexpr std::string_view kPlainRow =
    "\0\0" "1234567890-=" "\0\0" "qwertyuiop[]" "\0\0" "asdfghjkl;'`" "\0" "\\zxcvbnm,./"sv;
constexpr std::string_view kShiftedRow =
    "\0\0" "!@#$%^&*()_+" "\0\0" "QWERTYUIOP{}" "\0\0" "ASDFGHJKL:\"~" "\0" "|ZXCVBNM<>?"sv;

std::uint16_t code(std::uint8_t scanCode, std::uint8_t charCode) {
  return static_cast<std::uint16_t>(scanCode << 8 | charCode);
}

}  // namespace

// The order of the tests matters: function and special keys take their codes from tables for every
// shift state, so they must be handled before the general Alt and Ctrl rules.
KeyEvent makeKeyEvent(std::uint8_t scanCode, std::uint8_t charCode, std::uint8_t shiftState) {
  KeyEvent e;
  e.scanCode = scanCode;
  e.shiftState = shiftState;
  if (scanCode >= scan::kF1 && scanCode <= scan::kF1 + 9) {
    e.code = functionKeyCode(scanCode - scan::kF1 + 1, shiftState);
    return e;
  }
  // F11 and F12 do not follow F10 (0x44) in scan code order, so they need a case of their own.
  if (scanCode == scan::kF11 || scanCode == scan::kF12) {
    e.code = functionKeyCode(scanCode == scan::kF11 ? 11 : 12, shiftState);
    return e;
  }
  for (const SpecialKey& k : kSpecialKeys) {
    if (k.scanCode != scanCode) continue;
    e.code = k.codes[column(shiftState)];
    // The table overrides the charCode passed in, so callers may pass 0 for these keys.
    e.charCode = static_cast<std::uint8_t>(e.code & 0xFF);
    return e;
  }
  if (shiftState & shift::kAlt) {
    // Alt with the digit row has codes of its own (Alt+1 = 0x7800 …).
    if (scanCode >= 0x02 && scanCode <= 0x0D) {
      e.code = static_cast<std::uint16_t>((scanCode - 0x02 + 0x78) << 8);
    } else {
      // The scan code alone identifies the key: Alt+A gives 0x1E00 with character 0.
      e.code = code(scanCode, 0);
    }
    return e;
  }
  if (shiftState & shift::kCtrl) {
    // Either case gives the same control character: Ctrl+C becomes 3 and the code 0x2E03. A key
    // without a letter keeps only its scan code, so Ctrl+1 gives 0x0200.
    const int upper = std::toupper(charCode);
    if (upper >= 'A' && upper <= 'Z') {
      e.charCode = static_cast<std::uint8_t>(upper - 'A' + 1);
    } else {
      e.charCode = 0;
    }
    e.code = code(scanCode, e.charCode);
    return e;
  }
  e.charCode = charCode;
  e.code = code(scanCode, charCode);
  return e;
}

std::optional<CharKey> keyOfAscii(char c) {
  if (c == ' ') return CharKey{scan::kSpace, false};
  // Zero marks the gaps in the rows, so without this test it would match scan code 0.
  if (c == 0) return std::nullopt;
  for (std::size_t i = 0; i < kPlainRow.size(); ++i) {
    if (kPlainRow[i] == c) return CharKey{static_cast<std::uint8_t>(i), false};
    if (kShiftedRow[i] == c) return CharKey{static_cast<std::uint8_t>(i), true};
  }
  return std::nullopt;
}

std::uint8_t asciiOfKey(std::uint8_t scanCode, bool shifted) {
  if (scanCode == scan::kSpace) return ' ';
  // The rows end at 0x35, so keypad and function keys give 0 here.
  if (scanCode >= kPlainRow.size()) return 0;
  return static_cast<std::uint8_t>(shifted ? kShiftedRow[scanCode] : kPlainRow[scanCode]);
}

namespace {

struct NamedKey {
  std::string_view name;
  std::uint8_t scanCode;
  std::uint8_t charCode = 0;  // the grey keys of the keypad type their character
};

// Names must be in lower case, because they are compared with the lowered input. F1 to F10 are
// computed in parseKeyStroke() instead.
constexpr NamedKey kNamedKeys[] = {
    {"enter", scan::kEnter}, {"esc", scan::kEsc},      {"escape", scan::kEsc},
    {"tab", scan::kTab},     {"backspace", scan::kBackspace},
    {"space", scan::kSpace}, {"ins", scan::kIns},      {"insert", scan::kIns},
    {"del", scan::kDel},     {"delete", scan::kDel},   {"home", scan::kHome},
    {"end", scan::kEnd},     {"pgup", scan::kPgUp},    {"pgdn", scan::kPgDn},
    {"up", scan::kUp},       {"down", scan::kDown},    {"left", scan::kLeft},
    {"right", scan::kRight}, {"f11", scan::kF11},      {"f12", scan::kF12},
    {"grey+", scan::kGreyPlus, '+'}, {"grey-", scan::kGreyMinus, '-'},
    {"grey*", scan::kGreyStar, '*'},
};

std::string lower(std::string_view s) {
  std::string out(s);
  // tolower() is undefined for negative values, which a plain char may hold; hence the cast.
  for (char& c : out) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

bool startsWithModifier(const std::string& lowered, std::string_view prefix) {
  // Something must remain after the prefix. "ctrl++" thus leaves "+" as the key, while "ctrl+"
  // alone is not split and ends as an unknown name.
  return lowered.size() > prefix.size() && lowered.compare(0, prefix.size(), prefix) == 0;
}

// The key's make and break codes, wrapped in those of the modifiers.
KeyStroke stroke(std::optional<KeyEvent> event, std::uint8_t scanCode, std::uint8_t shiftState) {
  KeyStroke s;
  std::vector<std::uint8_t> modifiers;
  if (shiftState & shift::kCtrl) modifiers.push_back(scan::kCtrl);
  if (shiftState & shift::kAlt) modifiers.push_back(scan::kAlt);
  if (shiftState & shift::kLeftShift) modifiers.push_back(scan::kLeftShift);
  if (shiftState & shift::kRightShift) modifiers.push_back(scan::kRightShift);
  s.portBytes = modifiers;
  if (scanCode != 0) s.portBytes.push_back(scanCode);
  // The event falls between make and break codes. Shift+A sends 0x2A, 0x1E, then the event
  // (eventAfter is 2), then 0x1E and 0x2A with the break bit, modifiers released in reverse order.
  // With scan code 0 only the modifiers' bytes are sent.
  s.eventAfter = s.portBytes.size();
  if (scanCode != 0) s.portBytes.push_back(scanCode | port_byte::kBreakBit);
  for (auto it = modifiers.rbegin(); it != modifiers.rend(); ++it) {
    s.portBytes.push_back(*it | port_byte::kBreakBit);
  }
  s.event = event;
  return s;
}

}  // namespace

std::optional<KeyStroke> parseKeyStroke(std::string_view name) {
  std::uint8_t shiftState = 0;
  std::string rest(name);
  // Prefixes may come in any order, and a repeated one changes nothing.
  for (;;) {
    const std::string lowered = lower(rest);
    if (startsWithModifier(lowered, "shift+")) {
      shiftState |= shift::kLeftShift;
      rest.erase(0, 6);
    } else if (startsWithModifier(lowered, "ctrl+")) {
      shiftState |= shift::kCtrl;
      rest.erase(0, 5);
    } else if (startsWithModifier(lowered, "alt+")) {
      shiftState |= shift::kAlt;
      rest.erase(0, 4);
    } else {
      break;
    }
  }
  if (rest.empty()) return std::nullopt;

  if (rest.size() == 1) {
    const auto key = keyOfAscii(rest[0]);
    if (!key) return std::nullopt;
    // With Ctrl or Alt a letter names its key whatever its case; otherwise a
    // character that needs Shift brings it.
    const bool letter = std::isalpha(static_cast<unsigned char>(rest[0])) != 0;
    const bool withCtrlOrAlt = (shiftState & (shift::kCtrl | shift::kAlt)) != 0;
    // "Ctrl+A" therefore adds no Shift, whereas "A" and "Ctrl+!" do.
    if (key->shifted && !(letter && withCtrlOrAlt)) shiftState |= shift::kLeftShift;
    // Shift named with an unshifted character gives its shifted one.
    std::uint8_t charCode = static_cast<std::uint8_t>(rest[0]);
    // "Shift+1" becomes '!' here, the character the layout gives for that key.
    if ((shiftState & shift::kShift) && !key->shifted && key->scanCode < kShiftedRow.size() &&
        key->scanCode != scan::kSpace) {
      charCode = static_cast<std::uint8_t>(kShiftedRow[key->scanCode]);
    }
    return stroke(makeKeyEvent(key->scanCode, charCode, shiftState), key->scanCode, shiftState);
  }

  const std::string lowered = lower(rest);
  if (lowered == "leftshift") return stroke(std::nullopt, scan::kLeftShift, shiftState);
  if (lowered == "rightshift") return stroke(std::nullopt, scan::kRightShift, shiftState);
  // At most two digits can follow the 'f', so stoi() below cannot overflow. F11 and F12 fall
  // through to the name table, and numbers such as 0 or 13 end as unknown names.
  if (lowered.size() >= 2 && lowered[0] == 'f' && lowered.size() <= 3) {
    const std::string digits = lowered.substr(1);
    if (digits.find_first_not_of("0123456789") == std::string::npos) {
      const int n = std::stoi(digits);
      if (n >= 1 && n <= 10) {
        const auto s = static_cast<std::uint8_t>(scan::kF1 + n - 1);
        return stroke(makeKeyEvent(s, 0, shiftState), s, shiftState);
      }
    }
  }
  for (const NamedKey& k : kNamedKeys) {
    if (k.name == lowered) return stroke(makeKeyEvent(k.scanCode, k.charCode, shiftState), k.scanCode,
                                         shiftState);
  }
  return std::nullopt;
}

KeyStroke typeCharacter(std::uint8_t charCode) {
  // 'A' gives the code 0x1E41 with Shift's bytes around the key's.
  if (charCode >= 32 && charCode < 127) {
    const auto key = keyOfAscii(static_cast<char>(charCode));
    if (key) {
      const std::uint8_t shiftState = key->shifted ? shift::kLeftShift : 0;
      return stroke(makeKeyEvent(key->scanCode, charCode, shiftState), key->scanCode, shiftState);
    }
  }
  // Without a key there are no port bytes and the code is the bare character, 0x00E4 for 0xE4.
  KeyEvent e;
  e.charCode = charCode;
  e.code = charCode;
  return stroke(e, 0, 0);
}

}  // namespace velmo
