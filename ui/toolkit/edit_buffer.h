#pragma once
// The text of an editor window with its cursor, selection, undo history and
// search. Text is code page 866 with '\n' line ends; positions are byte
// offsets, lines and columns count from 0.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velmo {

struct FindOptions {
  bool caseSensitive = false;
  bool wholeWords = false;
};

class EditBuffer {
 public:
  explicit EditBuffer(std::string text = {});

  const std::string& text() const { return text_; }
  // Replaces everything; forgets the undo history; not modified.
  void setText(std::string text);

  bool modified() const { return modified_; }
  // The text as it is now counts as saved.
  void markSaved();

  // --- positions -----------------------------------------------------------
  std::size_t cursor() const { return cursor_; }
  // Moves the cursor; with `extend` the selection grows from its anchor,
  // otherwise the selection is dropped.
  void setCursor(std::size_t offset, bool extend = false);
  int lineCount() const;
  int lineOf(std::size_t offset) const;
  int columnOf(std::size_t offset) const;
  std::size_t lineStart(int line) const;
  std::size_t lineEnd(int line) const;  // offset of its '\n' or of the text end
  std::string_view line(int line) const;
  // The offset of a line and column, both limited to the text.
  std::size_t offsetOf(int line, int column) const;
  int cursorLine() const { return lineOf(cursor_); }
  int cursorColumn() const { return columnOf(cursor_); }

  // Cursor movements of the keyboard.
  void moveLeft(bool extend = false);
  void moveRight(bool extend = false);
  void moveUp(int lines = 1, bool extend = false);
  void moveDown(int lines = 1, bool extend = false);
  void moveHome(bool extend = false);
  void moveEnd(bool extend = false);
  void moveTextStart(bool extend = false);
  void moveTextEnd(bool extend = false);

  // --- selection -----------------------------------------------------------
  bool hasSelection() const { return anchor_ != cursor_; }
  std::size_t selectionStart() const { return anchor_ < cursor_ ? anchor_ : cursor_; }
  std::size_t selectionEnd() const { return anchor_ < cursor_ ? cursor_ : anchor_; }
  std::string selectedText() const;
  void select(std::size_t from, std::size_t to);  // the cursor ends at `to`
  void selectAll();

  // --- editing (each step can be undone) ----------------------------------
  // Replaces the selection (if any) by `s` and puts the cursor after it.
  void insert(std::string_view s);
  void newLine();  // a line end, indented like the current line
  void deleteBackward();  // the selection, or the character before the cursor
  void deleteForward();   // the selection, or the character at the cursor
  void deleteSelection();
  bool canUndo() const { return !undo_.empty(); }
  // Takes back the last step; false when there is none.
  bool undo();

  // --- search --------------------------------------------------------------
  // Looks for `what` from the cursor (after the selection) to the end of the
  // text and selects it; false when it is not found (nothing changes).
  bool find(std::string_view what, const FindOptions& options);
  // Replaces the selection by `with` when it is `what`, then finds the next
  // occurrence; with `all`, replaces every occurrence from the cursor on.
  // Returns how many were replaced.
  int replace(std::string_view what, std::string_view with, const FindOptions& options,
              bool all);

 private:
  struct Step {
    std::size_t at = 0;
    std::string removed;
    std::string inserted;
    std::size_t cursorBefore = 0;
    std::size_t anchorBefore = 0;
  };
  void apply(std::size_t at, std::size_t removeCount, std::string_view inserted,
             bool mayJoin);
  std::size_t findFrom(std::size_t from, std::string_view what,
                       const FindOptions& options) const;
  bool matchesAt(std::size_t at, std::string_view what, const FindOptions& options) const;

  std::string text_;
  std::size_t cursor_ = 0;
  std::size_t anchor_ = 0;
  bool modified_ = false;
  long savedDepth_ = 0;  // undo depth of the saved text; -1 when it cannot come back
  bool joinBlocked_ = true;
  int wantedColumn_ = -1;  // kept while moving up and down
  std::vector<Step> undo_;
};

}  // namespace velmo
