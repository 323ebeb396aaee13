#pragma once
// The text editor: an EditBuffer on the screen with cursor keys, selection
// by Shift+keys and by mouse, typing, clipboard (Shift+Del cut, Ctrl+Ins
// copy, Shift+Ins paste, Ctrl+Del clear), undo (Alt+Backspace), find
// (Ctrl+F or Ctrl+Q F), replace (Ctrl+Q A) and search again (Ctrl+L). Disabling the view (sfDisabled) stops all editing; the cursor
// can be hidden and moved to a line and column from outside.
//
// TFileEditor adds a file: loading, saving with a .BAK copy of the previous
// version, save as, and the question whether to save on closing.

#include <filesystem>
#include <string>

#include "model/core/text_encoding.h"
#include "ui/toolkit/edit_buffer.h"
#include "ui/toolkit/view.h"
#include "ui/toolkit/window.h"

namespace velmo {

class TProgram;
class TScrollBar;

inline constexpr int kEditorRowHeight = 10;
// Help context of editor windows (the status line's desktop and editor
// definition covers it).
inline constexpr int hcEditor = 5;

class TEditor : public TView {
 public:
  TEditor(const TRect& bounds, TScrollBar* horizontal, TScrollBar* vertical);

  EditBuffer& buffer() { return buffer_; }
  const EditBuffer& buffer() const { return buffer_; }
  bool modified() const { return buffer_.modified(); }

  // Moves the cursor (lines and columns from 0) and scrolls it into view.
  void moveCursorTo(int line, int column);
  void setEnabled(bool enabled) { setState(sfDisabled, !enabled); }
  bool enabled() const { return !getState(sfDisabled); }
  int topLine() const { return top_; }
  int leftColumn() const { return left_; }
  int rows() const;
  int columns() const;

  // The last search, for cmSearchAgain.
  std::string findText;
  std::string replaceText;
  FindOptions findOptions;

  void draw(Canvas& canvas) override;
  void handleEvent(TEvent& event) override;
  void setState(std::uint16_t flag, bool enable) override;

  // The operations behind the commands (each works on the current selection).
  void cut();
  void copy();
  void paste();
  void clearSelection();
  bool undo();
  // Asks for the text (and options) and finds it; false when not found
  // (after telling the user) or cancelled.
  bool find();
  int replace();
  bool searchAgain();

 protected:
  void textChanged();
  void trackCursor();

 private:
  std::size_t offsetAt(TPoint local) const;
  bool keyEvent(const TEvent& event);
  void notFound();

  EditBuffer buffer_;
  TScrollBar* hBar_;
  TScrollBar* vBar_;
  int top_ = 0;
  int left_ = 0;
  bool quickPrefix_ = false;  // Ctrl+Q was pressed: the next key completes it
};

class TFileEditor : public TEditor {
 public:
  TFileEditor(const TRect& bounds, TScrollBar* horizontal, TScrollBar* vertical);

  // Loads a file; a name of a file that does not exist yet gives an empty
  // text under that name. False with a message box when it cannot be read.
  bool load(const std::filesystem::path& path);
  const std::string& fileName() const { return fileName_; }
  // Why the last load failed, or what it could not keep of a UTF-8 file
  // (empty after a good one).
  const std::string& loadError() const { return loadError_; }
  // Saves under the file name (asking for one when there is none).
  bool save();
  // Asks for a new name and saves under it.
  bool saveAs();
  bool saveTo(const std::filesystem::path& path);
  bool isClipboard = false;

  void handleEvent(TEvent& event) override;
  bool valid(int command) override;

 private:
  std::string fileName_;
  std::string loadError_;
  bool crlf_ = true;
  // The file's encoding, kept when it is saved.
  TextEncoding encoding_ = TextEncoding::Cp866;
  bool byteOrderMark_ = false;
};

class TEditWindow : public TWindow {
 public:
  // An empty file name opens an untitled text.
  TEditWindow(const TRect& bounds, const std::string& fileName, int number);

  TFileEditor* editor() const { return editor_; }
  // The window's title for a file name: the name, "Untitled" or "Clipboard".
  static std::string titleFor(const std::string& fileName, bool clipboard);
  // Makes this the window of the program's clipboard text.
  void makeClipboard();
  void handleEvent(TEvent& event) override;
  void changeBounds(const TRect& bounds) override;

 private:
  void layout();
  TFileEditor* editor_ = nullptr;
  TScrollBar* hBar_ = nullptr;
  TScrollBar* vBar_ = nullptr;
};

// Opens an editor window on a file (an empty name: an untitled text) with
// the lowest free window number, at the current window's bounds moved by
// the cascade step (8 pixels right, 15 down), or over the whole desktop
// when there is no window, and with the given help context.
TEditWindow* openEditorWindow(TProgram& program, const std::string& fileName, int helpContext = hcEditor);

}  // namespace velmo
