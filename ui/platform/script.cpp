/*
 * Parses a headless script into a flat list of commands. Reader cuts the text into trimmed lines,
 * picks a method by the first word, and that method appends one or more commands through add,
 * which stamps them with the line number. One script line can become many commands: a key turns
 * into port bytes and an event, a drag into four mouse events. The first failure ends the loop and
 * empties the list, so the methods may add commands before they find an error. The held mouse
 * buttons carry over from line to line.
 */
#include "ui/platform/script.h"

#include <charconv>
#include <optional>

#include "model/core/cp866.h"
#include "ui/platform/keyboard.h"

namespace velmo {
namespace {

constexpr int kMaxCoordinate = 32767;
// 8,640,000 hundredths, which fits the 32-bit field of the command.
constexpr std::uint32_t kMaxWait = 24u * 60u * 60u * 100u;  // one day

std::string_view trim(std::string_view s) {
  while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
  // The carriage return is cut only at the end, where lines of a CRLF file have it.
  while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) {
    s.remove_suffix(1);
  }
  return s;
}

// The words are views into the script text and are valid only as long as it is.
std::vector<std::string_view> words(std::string_view s) {
  std::vector<std::string_view> out;
  std::size_t i = 0;
  while (i < s.size()) {
    while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
    const std::size_t start = i;
    while (i < s.size() && s[i] != ' ' && s[i] != '\t') ++i;
    // Blanks at the end leave i equal to start, so no empty word is added.
    if (i > start) out.push_back(s.substr(start, i - start));
  }
  return out;
}

// The whole text must be a number within the inclusive bounds: "12x" stops before the end, and
// empty or overflowing text sets an error code. A leading plus sign is refused as well.
std::optional<long long> number(std::string_view s, long long low, long long high) {
  long long value = 0;
  const char* end = s.data() + s.size();
  const auto [ptr, ec] = std::from_chars(s.data(), end, value);
  if (ec != std::errc() || ptr != end || value < low || value > high) return std::nullopt;
  return value;
}

std::optional<std::uint8_t> buttonNamed(std::string_view s) {
  if (s == "left") return mouse_button::kLeft;
  if (s == "right") return mouse_button::kRight;
  if (s == "middle") return mouse_button::kMiddle;
  return std::nullopt;
}

class Reader {
 public:
  ScriptParse read(std::string_view text) {
    std::size_t start = 0;
    // With <=, empty text still counts as one line, and text ending in a newline gets a last empty
    // line, which readLine ignores.
    while (start <= text.size() && result_.ok()) {
      std::size_t end = text.find('\n', start);
      if (end == std::string_view::npos) end = text.size();
      ++line_;
      readLine(trim(text.substr(start, end - start)));
      start = end + 1;
    }
    // Drops the commands of earlier lines and those a failing line had already added.
    if (!result_.ok()) result_.commands.clear();
    // The result is moved out, so a Reader serves for one script only.
    return std::move(result_);
  }

 private:
  // Keeps the first message and its line; later failures change nothing.
  void fail(const std::string& message) {
    if (!result_.ok()) return;
    result_.error = message;
    result_.errorLine = line_;
  }

  void add(ScriptCommand command) {
    command.line = line_;
    result_.commands.push_back(std::move(command));
  }

  // Merges the stroke's event into its port bytes. The loop runs one step past the last byte, so
  // the event can also come at the end: with two bytes, eventAfter 1 gives byte, event, byte, and
  // eventAfter 2 gives byte, byte, event.
  void addStroke(const KeyStroke& stroke) {
    for (std::size_t i = 0; i <= stroke.portBytes.size(); ++i) {
      if (i == stroke.eventAfter && stroke.event) {
        ScriptCommand c;
        c.kind = ScriptCommand::Kind::Deliver;
        c.event.kind = EventKind::KeyDown;
        c.event.key = *stroke.event;
        add(c);
      }
      if (i < stroke.portBytes.size()) {
        ScriptCommand c;
        c.kind = ScriptCommand::Kind::PortByte;
        c.portByte = stroke.portBytes[i];
        add(c);
      }
    }
  }

  // The held buttons are updated before the event is built, so a press reports its own button as
  // held and a release no longer does.
  void addMouse(EventKind kind, int x, int y, std::uint8_t changed, bool doubleClick = false) {
    if (kind == EventKind::MouseDown) buttons_ = static_cast<std::uint8_t>(buttons_ | changed);
    if (kind == EventKind::MouseUp) buttons_ = static_cast<std::uint8_t>(buttons_ & ~changed);
    ScriptCommand c;
    c.kind = ScriptCommand::Kind::Deliver;
    c.event = Event::mouseEvent(kind, x, y, buttons_, changed, doubleClick);
    add(c);
  }

  void readLine(std::string_view text) {
    // Past this test the trimmed line has at least one word, so w[0] exists.
    if (text.empty() || text.front() == '#') return;
    const std::vector<std::string_view> w = words(text);
    const std::string_view command = w[0];
    if (command == "key") return readKeys(w);
    // Gets the raw line, because splitting into words would lose the blanks between them.
    if (command == "type") return readType(text);
    if (command == "mouse") return readMouse(w);
    if (command == "wait") return readWait(w);
    if (command == "snapshot") return readSnapshot(text, w);
    if (command == "quit") {
      if (w.size() != 1) return fail("quit takes nothing after it");
      ScriptCommand c;
      c.kind = ScriptCommand::Kind::Quit;
      return add(c);
    }
    fail("unknown command \"" + std::string(command) + "\"");
  }

  void readKeys(const std::vector<std::string_view>& w) {
    if (w.size() < 2) return fail("key needs a key name, e.g. key F9 or key Alt+X");
    for (std::size_t i = 1; i < w.size(); ++i) {
      const auto stroke = parseKeyStroke(w[i]);
      if (!stroke) return fail("unknown key \"" + std::string(w[i]) + "\"");
      // Several keys on one line are pressed one after another, each complete before the next.
      addStroke(*stroke);
    }
  }

  void readType(std::string_view text) {
    // Everything after "type " is typed as it stands, blanks included.
    std::string_view rest = text.substr(4);
    // Only the one separator goes: with two blanks after "type", the second is typed.
    if (!rest.empty() && (rest.front() == ' ' || rest.front() == '\t')) rest.remove_prefix(1);
    if (rest.empty()) return fail("type needs the text to type");
    // Converting first makes each byte one character, so a Cyrillic letter of two UTF-8 bytes
    // becomes a single stroke.
    for (char c : utf8ToCp866(rest)) addStroke(typeCharacter(static_cast<std::uint8_t>(c)));
  }

  void readMouse(const std::vector<std::string_view>& w) {
    if (w.size() < 2) return fail("mouse needs an action: move, down, up, click, doubleclick, drag");
    const std::string_view action = w[1];
    std::vector<int> xy;
    // A move has no button word, so its coordinates start one word earlier.
    const std::size_t first = action == "move" ? 2 : 3;
    for (std::size_t i = first; i < w.size(); ++i) {
      const auto v = number(w[i], -kMaxCoordinate, kMaxCoordinate);
      // Coordinates are checked before the button and the action, so a line with several mistakes
      // reports this one first.
      if (!v) return fail("bad coordinate \"" + std::string(w[i]) + "\"");
      xy.push_back(static_cast<int>(*v));
    }
    if (action == "move") {
      if (xy.size() != 2) return fail("mouse move needs X Y");
      return addMouse(EventKind::MouseMove, xy[0], xy[1], 0);
    }
    // Guards the access to w[2] below.
    if (w.size() < 3) return fail("mouse " + std::string(action) + " needs a button");
    const auto button = buttonNamed(w[2]);
    if (!button) return fail("unknown mouse button \"" + std::string(w[2]) + "\"");
    const bool drag = action == "drag";
    if (xy.size() != (drag ? 4u : 2u)) {
      return fail("mouse " + std::string(action) + (drag ? " needs BUTTON X1 Y1 X2 Y2" :
                                                           " needs BUTTON X Y"));
    }
    if (action == "down") return addMouse(EventKind::MouseDown, xy[0], xy[1], *button);
    if (action == "up") return addMouse(EventKind::MouseUp, xy[0], xy[1], *button);
    if (action == "click" || action == "doubleclick") {
      addMouse(EventKind::MouseDown, xy[0], xy[1], *button);
      addMouse(EventKind::MouseUp, xy[0], xy[1], *button);
      if (action == "doubleclick") {
        // Only the second press carries the double-click mark; the full sequence is down, up,
        // down, up.
        addMouse(EventKind::MouseDown, xy[0], xy[1], *button, true);
        addMouse(EventKind::MouseUp, xy[0], xy[1], *button);
      }
      return;
    }
    if (drag) {
      // Moves to the start before pressing, so the press happens there; the second move then
      // reports the button as held.
      addMouse(EventKind::MouseMove, xy[0], xy[1], 0);
      addMouse(EventKind::MouseDown, xy[0], xy[1], *button);
      addMouse(EventKind::MouseMove, xy[2], xy[3], 0);
      addMouse(EventKind::MouseUp, xy[2], xy[3], *button);
      return;
    }
    // Reached only with a known button and two coordinates, since the checks above come first.
    fail("unknown mouse action \"" + std::string(action) + "\"");
  }

  void readWait(const std::vector<std::string_view>& w) {
    if (w.size() != 2) return fail("wait needs \"idle\" or a time in hundredths of a second");
    ScriptCommand c;
    if (w[1] == "idle") {
      c.kind = ScriptCommand::Kind::WaitIdle;
      return add(c);
    }
    // Both 0 and the full day are accepted, so the cast below loses nothing.
    const auto v = number(w[1], 0, kMaxWait);
    if (!v) return fail("bad wait time \"" + std::string(w[1]) + "\" (hundredths, up to a day)");
    c.kind = ScriptCommand::Kind::WaitTime;
    c.hundredths = static_cast<std::uint32_t>(*v);
    add(c);
  }

  void readSnapshot(std::string_view text, const std::vector<std::string_view>& w) {
    if (w.size() < 2) return fail("snapshot needs a file name");
    ScriptCommand c;
    c.kind = ScriptCommand::Kind::Snapshot;
    // Takes the rest of the line after the 8 letters of "snapshot" instead of w[1], so a file name
    // may contain blanks, as in "snapshot my screen.png".
    c.file = std::string(trim(text.substr(8)));
    add(c);
  }

  ScriptParse result_;
  int line_ = 0;
  // The buttons held at this point of the script; a "mouse down" line stays in effect until a
  // matching "mouse up".
  std::uint8_t buttons_ = 0;
};

}  // namespace

// A new Reader each time, so line count and held buttons start from zero.
ScriptParse parseScript(std::string_view text) { return Reader().read(text); }

}  // namespace velmo
