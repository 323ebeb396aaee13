/*
 * Edits one line of text held as bytes, with a cursor that may stand anywhere from 0 to the text's
 * length. Handlers change the text, the cursor and the whole-text selection; the horizontal scroll
 * is worked out in draw from the cursor. Number inputs keep no number of their own: they parse the
 * text on demand, and valid uses the same check to refuse a command and show the allowed range.
 */
#include "ui/toolkit/input_line.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "ui/platform/canvas.h"
#include "ui/platform/events.h"
#include "ui/toolkit/commands.h"
#include "ui/toolkit/draw_utils.h"
#include "ui/toolkit/group.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/program.h"

namespace velmo {

namespace {

std::string trimmed(const std::string& s) {
  const auto first = s.find_first_not_of(' ');
  if (first == std::string::npos) return {};
  const auto last = s.find_last_not_of(' ');
  return s.substr(first, last - first + 1);
}

// %g keeps six significant digits: 0.25 stays 0.25, while 1234567 becomes 1.23457e+06, a form
// parseReal accepts.
std::string formatNumber(double v) {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%g", v);
  return buf;
}

}  // namespace

std::optional<long> parseInteger(const std::string& text) {
  const std::string t = trimmed(text);
  if (t.empty()) return std::nullopt;
  // strtol reports overflow through errno and does not reset it on success, so an old value must
  // be cleared first.
  errno = 0;
  char* end = nullptr;
  const long v = std::strtol(t.c_str(), &end, 10);
  // The end test refuses "12a", where strtol stops early.
  if (errno != 0 || end != t.c_str() + t.size()) return std::nullopt;
  return v;
}

std::optional<double> parseReal(const std::string& text) {
  const std::string t = trimmed(text);
  if (t.empty()) return std::nullopt;
  // Only plain decimal notation: no hexadecimal floats, no inf or nan.
  for (char c : t)
    if (!(std::isdigit(static_cast<unsigned char>(c)) || c == '.' || c == '-' || c == '+' ||
          c == 'e' || c == 'E'))
      return std::nullopt;
  errno = 0;
  char* end = nullptr;
  const double v = std::strtod(t.c_str(), &end);
  // The character filter lets "1-2" and "--5" through; the end test refuses them. 1e999 fails with
  // ERANGE.
  if (errno == ERANGE || end != t.c_str() + t.size() || !std::isfinite(v)) return std::nullopt;
  return v;
}

TInputLine::TInputLine(const TRect& bounds, int maxLength)
    : TView(bounds), maxLength_(std::max(maxLength, 0)) {
  options |= ofSelectable | ofFirstClick;
}

void TInputLine::setText(std::string text) {
  if (static_cast<int>(text.size()) > maxLength_) text.resize(maxLength_);
  text_ = std::move(text);
  pos_ = static_cast<int>(text_.size());
  first_ = 0;
  // A new text is selected if the line has the focus, so that the next character typed replaces
  // it.
  selectedAll_ = focused();
  drawView();
}

void TInputLine::setState(std::uint16_t flag, bool enable) {
  TView::setState(flag, enable);
  // Gaining sfSelected marks a non-empty text as a whole, losing it clears the mark; the cursor
  // goes to the end either way.
  if (flag & sfSelected) {
    selectedAll_ = enable && !text_.empty();
    pos_ = static_cast<int>(text_.size());
    drawView();
  }
}

void TInputLine::draw(Canvas& canvas) {
  fillRect(canvas, getExtent(), ui_colour::kInputBack);
  const int columns = std::max(1, (size.x - 4) / kCharWidth);
  // Scrolls just enough to show the cursor: with 10 columns and the cursor at 12, first_ goes from
  // 0 to 3 and the cursor is in the last column.
  if (pos_ < first_) first_ = pos_;
  if (pos_ - first_ >= columns) first_ = pos_ - columns + 1;
  const std::string shown = text_.substr(std::min<std::size_t>(first_, text_.size()), columns);
  const int y = (size.y - kCharHeight) / 2;
  if (selectedAll_ && focused())
    fillRect(canvas, TRect(2, y, 2 + static_cast<int>(shown.size()) * kCharWidth, y + kCharHeight),
             ui_colour::kSelectionBack);
  drawText(canvas, 2, y, shown, ui_colour::kInputText);
  if (focused()) {
    const int cx = 2 + (pos_ - first_) * kCharWidth;
    fillRect(canvas, TRect(cx, y + kCharHeight - 1, cx + kCharWidth, y + kCharHeight + 1),
             ui_colour::kButtonHot);
  }
}

void TInputLine::insertChar(char c) {
  // Comes before the length test, so that a full line can be replaced by typing when it is
  // selected.
  if (selectedAll_) {
    text_.clear();
    pos_ = 0;
    selectedAll_ = false;
  }
  if (static_cast<int>(text_.size()) >= maxLength_) return;
  text_.insert(text_.begin() + pos_, c);
  ++pos_;
}

void TInputLine::handleEvent(TEvent& event) {
  TView::handleEvent(event);
  if (event.what == evMouseDown) {
    const int x = makeLocal(event.mouse.where).x - 2;
    pos_ = std::clamp(first_ + x / kCharWidth, 0, static_cast<int>(text_.size()));
    selectedAll_ = false;
    drawView();
    clearEvent(event);
    return;
  }
  if (event.what != evKeyDown || !focused()) return;
  if (owner && owner->currentPhase() != TGroup::Phase::Focused) return;
  const int length = static_cast<int>(text_.size());
  bool handled = true;
  switch (event.keyDown.keyCode) {
    case key::kLeft: pos_ = std::max(0, pos_ - 1); selectedAll_ = false; break;
    case key::kRight: pos_ = std::min(length, pos_ + 1); selectedAll_ = false; break;
    case key::kHome: pos_ = 0; selectedAll_ = false; break;
    case key::kEnd: pos_ = length; selectedAll_ = false; break;
    case key::kBackspace:
      if (selectedAll_) {
        text_.clear();
        pos_ = 0;
        selectedAll_ = false;
      } else if (pos_ > 0) {
        // With the cursor at 3 in "abcd" this removes c and leaves the cursor at 2; Del would
        // remove d and leave it at 3.
        text_.erase(pos_ - 1, 1);
        --pos_;
      }
      break;
    case key::kDel:
      if (selectedAll_) {
        text_.clear();
        pos_ = 0;
        selectedAll_ = false;
      } else if (pos_ < length) {
        text_.erase(pos_, 1);
      }
      break;
    default: {
      // Unsigned, so that characters above 127 pass the test for 32 and up. A character that no
      // longer fits still counts as handled.
      const unsigned char c = event.keyDown.charCode;
      if (c >= 32 && c != 127 && event.keyDown.keyCode != key::kEnter)
        insertChar(static_cast<char>(c));
      else
        handled = false;
    }
  }
  if (handled) {
    drawView();
    clearEvent(event);
  }
}

bool TInputLine::checkText(std::string&) const { return true; }

bool TInputLine::valid(int command) {
  // These commands pass unchecked, so a dialog can be cancelled with a bad text in the line.
  if (command == cmCancel || command == cmValid) return true;
  std::string why;
  if (checkText(why)) return true;
  select();
  if (auto* p = program()) messageBox(*p, why, mfError | mfOKButton);
  // The refused text is selected, so that typing replaces it.
  selectedAll_ = !text_.empty();
  pos_ = static_cast<int>(text_.size());
  drawView();
  return false;
}

TIntInputLine::TIntInputLine(const TRect& bounds, long min, long max)
    : TInputLine(bounds, 12), min_(min), max_(max) {}

// Both limits are allowed values. An unreadable text and a number out of range give the same empty
// result.
std::optional<long> TIntInputLine::value() const {
  auto v = parseInteger(text());
  if (!v || *v < min_ || *v > max_) return std::nullopt;
  return v;
}

void TIntInputLine::setValue(long v) { setText(std::to_string(v)); }

bool TIntInputLine::checkText(std::string& why) const {
  if (value()) return true;
  const TextPair message = TextPair::fromUtf8("Enter a whole number from ", "Введите целое число от ");
  const TextPair to = TextPair::fromUtf8(" to ", " до ");
  why = std::string(1, '\x03') + message.pick(language()) + std::to_string(min_) + to.pick(language()) +
        std::to_string(max_);
  return false;
}

TRealInputLine::TRealInputLine(const TRect& bounds, double min, double max)
    : TInputLine(bounds, 24), min_(min), max_(max) {}

std::optional<double> TRealInputLine::value() const {
  auto v = parseReal(text());
  if (!v || *v < min_ || *v > max_) return std::nullopt;
  return v;
}

// The formatted number takes at most 13 characters, as in -1.23457e-308, and so is not cut at 24.
void TRealInputLine::setValue(double v) { setText(formatNumber(v)); }

bool TRealInputLine::checkText(std::string& why) const {
  if (value()) return true;
  const TextPair message = TextPair::fromUtf8("Enter a number from ", "Введите число от ");
  const TextPair to = TextPair::fromUtf8(" to ", " до ");
  // With limits 0 and 0.5 the English message ends in "from 0 to 0.5".
  why = std::string(1, '\x03') + message.pick(language()) + formatNumber(min_) + to.pick(language()) +
        formatNumber(max_);
  return false;
}

}  // namespace velmo
