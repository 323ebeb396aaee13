/*
 * Keeps a text as one string and edits it through apply(), which records every change as a step
 * that undo() can reverse. Cursor movements go through setCursor(), which limits the offset to the
 * text. Lines and columns are not stored but counted from the text on each call, so their cost
 * grows with its length. The modified flag after an undo comes from comparing the depth of the
 * undo stack with the depth at the last save.
 */
#include "ui/toolkit/edit_buffer.h"

#include <algorithm>

#include "model/core/cp866.h"

namespace velmo {

EditBuffer::EditBuffer(std::string text) { setText(std::move(text)); }

void EditBuffer::setText(std::string text) {
  text_ = std::move(text);
  cursor_ = anchor_ = 0;
  modified_ = false;
  savedDepth_ = 0;
  joinBlocked_ = true;
  wantedColumn_ = -1;
  undo_.clear();
}

void EditBuffer::markSaved() {
  modified_ = false;
  savedDepth_ = static_cast<long>(undo_.size());
  // Without this the next typed character could join the step that was saved, and undoing would
  // jump past the saved text.
  joinBlocked_ = true;
}

void EditBuffer::setCursor(std::size_t offset, bool extend) {
  cursor_ = std::min(offset, text_.size());
  if (!extend) anchor_ = cursor_;
  // Typing after a cursor movement starts a new undo step, and the column remembered for vertical
  // moves is dropped.
  joinBlocked_ = true;
  wantedColumn_ = -1;
}

int EditBuffer::lineCount() const {
  return 1 + static_cast<int>(std::count(text_.begin(), text_.end(), '\n'));
}

int EditBuffer::lineOf(std::size_t offset) const {
  offset = std::min(offset, text_.size());
  return static_cast<int>(std::count(text_.begin(), text_.begin() + static_cast<long>(offset), '\n'));
}

int EditBuffer::columnOf(std::size_t offset) const {
  offset = std::min(offset, text_.size());
  return static_cast<int>(offset - lineStart(lineOf(offset)));
}

std::size_t EditBuffer::lineStart(int line) const {
  std::size_t pos = 0;
  for (int i = 0; i < line; ++i) {
    const auto nl = text_.find('\n', pos);
    // A line past the last one starts at the end of the text; a negative one falls through the
    // loop and gives 0.
    if (nl == std::string::npos) return text_.size();
    pos = nl + 1;
  }
  return pos;
}

std::size_t EditBuffer::lineEnd(int line) const {
  const auto start = lineStart(line);
  const auto nl = text_.find('\n', start);
  return nl == std::string::npos ? text_.size() : nl;
}

std::string_view EditBuffer::line(int line) const {
  const auto start = lineStart(line);
  // The view points into text_ and is valid only until the text changes.
  return std::string_view(text_).substr(start, lineEnd(line) - start);
}

std::size_t EditBuffer::offsetOf(int line, int column) const {
  line = std::clamp(line, 0, lineCount() - 1);
  const auto start = lineStart(line);
  const auto length = lineEnd(line) - start;
  return start + std::min<std::size_t>(static_cast<std::size_t>(std::max(column, 0)), length);
}

void EditBuffer::moveLeft(bool extend) {
  // Without `extend` a selection collapses to its near edge instead of moving the cursor one
  // further.
  if (!extend && hasSelection()) return setCursor(selectionStart());
  setCursor(cursor_ > 0 ? cursor_ - 1 : 0, extend);
}

void EditBuffer::moveRight(bool extend) {
  if (!extend && hasSelection()) return setCursor(selectionEnd());
  setCursor(cursor_ + 1, extend);
}

void EditBuffer::moveUp(int lines, bool extend) {
  const int column = wantedColumn_ >= 0 ? wantedColumn_ : cursorColumn();
  setCursor(offsetOf(cursorLine() - lines, column), extend);
  // Has to follow setCursor(), which resets it. Starting at column 10, a move through a line of 3
  // characters puts the cursor at column 3, and the next longer line brings it back to 10.
  wantedColumn_ = column;
}

void EditBuffer::moveDown(int lines, bool extend) { moveUp(-lines, extend); }

void EditBuffer::moveHome(bool extend) { setCursor(lineStart(cursorLine()), extend); }
void EditBuffer::moveEnd(bool extend) { setCursor(lineEnd(cursorLine()), extend); }
void EditBuffer::moveTextStart(bool extend) { setCursor(0, extend); }
void EditBuffer::moveTextEnd(bool extend) { setCursor(text_.size(), extend); }

std::string EditBuffer::selectedText() const {
  return text_.substr(selectionStart(), selectionEnd() - selectionStart());
}

void EditBuffer::select(std::size_t from, std::size_t to) {
  // The first call drops the old selection and sets the anchor, the second stretches from it.
  setCursor(from);
  setCursor(to, true);
}

void EditBuffer::selectAll() { select(0, text_.size()); }

void EditBuffer::apply(std::size_t at, std::size_t removeCount, std::string_view inserted,
                       bool mayJoin) {
  // Taken before the text changes, since undo needs the removed characters and the old cursor and
  // anchor.
  Step step{at, text_.substr(at, removeCount), std::string(inserted), cursor_, anchor_};
  text_.replace(at, removeCount, inserted);
  cursor_ = anchor_ = at + inserted.size();
  wantedColumn_ = -1;
  // Typing a run of characters is taken back in one step.
  if (mayJoin && !joinBlocked_ && !undo_.empty()) {
    Step& last = undo_.back();
    // Only pure insertions that touch are joined: "a" typed at 5 and "b" at 6 satisfy 5 + 1 == 6,
    // so the last step becomes "ab". It keeps the cursor from before the first character.
    if (last.removed.empty() && step.removed.empty() &&
        last.at + last.inserted.size() == at) {
      last.inserted += step.inserted;
      modified_ = true;
      return;
    }
  }
  // The saved text can no longer be reached by undoing once a step branches off below it.
  if (static_cast<long>(undo_.size()) < savedDepth_) savedDepth_ = -1;
  undo_.push_back(std::move(step));
  modified_ = true;
  // A typed character leaves its step open for the next one; any other edit closes it.
  joinBlocked_ = !mayJoin;
}

void EditBuffer::insert(std::string_view s) {
  // Line ends, longer strings and replaced selections each get a step of their own.
  const bool typing = s.size() == 1 && s[0] != '\n' && !hasSelection();
  apply(selectionStart(), selectionEnd() - selectionStart(), s, typing);
}

void EditBuffer::newLine() {
  // The indent is copied into its own string before insert() changes the text this view points
  // into. A line "  foo" gives a line end and two spaces.
  const auto current = line(cursorLine());
  std::string indent = "\n";
  for (char c : current) {
    if (c != ' ' && c != '\t') break;
    indent += c;
  }
  insert(indent);
}

void EditBuffer::deleteSelection() {
  if (hasSelection()) apply(selectionStart(), selectionEnd() - selectionStart(), {}, false);
}

void EditBuffer::deleteBackward() {
  if (hasSelection()) return deleteSelection();
  if (cursor_ == 0) return;
  apply(cursor_ - 1, 1, {}, false);
}

void EditBuffer::deleteForward() {
  if (hasSelection()) return deleteSelection();
  if (cursor_ >= text_.size()) return;
  apply(cursor_, 1, {}, false);
}

bool EditBuffer::undo() {
  if (undo_.empty()) return false;
  Step step = std::move(undo_.back());
  undo_.pop_back();
  // The inserted text is swapped back for the removed one. The step is then gone, so there is no
  // redo.
  text_.replace(step.at, step.inserted.size(), step.removed);
  cursor_ = std::min(step.cursorBefore, text_.size());
  anchor_ = std::min(step.anchorBefore, text_.size());
  // Back at the saved depth the text counts as unmodified again; a savedDepth_ of -1 matches no
  // depth.
  modified_ = static_cast<long>(undo_.size()) != savedDepth_;
  joinBlocked_ = true;
  wantedColumn_ = -1;
  return true;
}

namespace {
bool isWordChar(unsigned char c) { return isNameCharacter(c) || (c >= '0' && c <= '9'); }
}  // namespace

bool EditBuffer::matchesAt(std::size_t at, std::string_view what,
                           const FindOptions& options) const {
  if (what.empty() || at + what.size() > text_.size()) return false;
  for (std::size_t i = 0; i < what.size(); ++i) {
    auto a = static_cast<unsigned char>(text_[at + i]);
    auto b = static_cast<unsigned char>(what[i]);
    if (!options.caseSensitive) {
      a = foldUpper(a);
      b = foldUpper(b);
    }
    if (a != b) return false;
  }
  // The characters on both sides must not be word characters, and digits are such: "line" is not
  // found as a whole word in "line2". The text's start and end count as boundaries.
  if (options.wholeWords) {
    if (at > 0 && isWordChar(static_cast<unsigned char>(text_[at - 1]))) return false;
    const auto end = at + what.size();
    if (end < text_.size() && isWordChar(static_cast<unsigned char>(text_[end]))) return false;
  }
  return true;
}

std::size_t EditBuffer::findFrom(std::size_t from, std::string_view what,
                                 const FindOptions& options) const {
  // Adding to `at` rather than subtracting from the text size avoids unsigned wrap-around when
  // `what` is longer than the text.
  for (std::size_t at = from; at + what.size() <= text_.size(); ++at)
    if (matchesAt(at, what, options)) return at;
  return std::string::npos;
}

bool EditBuffer::find(std::string_view what, const FindOptions& options) {
  if (what.empty()) return false;
  // Starting behind the selection makes a repeated search move on from the last match. It does not
  // wrap to the start.
  const auto at = findFrom(selectionEnd(), what, options);
  if (at == std::string::npos) return false;
  select(at, at + what.size());
  return true;
}

int EditBuffer::replace(std::string_view what, std::string_view with,
                        const FindOptions& options, bool all) {
  if (what.empty()) return 0;
  int count = 0;
  // The selection is compared again because it may come from the user rather than from find().
  // Each replacement is a separate undo step.
  auto replaceSelectionIfMatch = [&] {
    if (hasSelection() && selectionEnd() - selectionStart() == what.size() &&
        matchesAt(selectionStart(), what, options)) {
      apply(selectionStart(), what.size(), with, false);
      ++count;
    }
  };
  // After a replacement the cursor stands behind the new text, so `with` may contain `what`
  // without looping: replacing every "a" by "aa" from the start of "a a" gives "aa aa" and a count
  // of 2.
  replaceSelectionIfMatch();
  if (!all) {
    find(what, options);
    return count;
  }
  while (find(what, options)) replaceSelectionIfMatch();
  return count;
}

}  // namespace velmo
