/*
 * Edits text in a scrolling view, ties it to a file and frames it in a window with scroll bars.
 * Keys, mouse and commands arrive at handleEvent; what they change in the buffer is brought on
 * screen by trackCursor, which scrolls to the cursor, updates the bars and redraws. The bars also
 * work the other way: their broadcast sets top_ and left_ and leaves the cursor alone. The file
 * editor remembers the line ends, encoding and byte order mark it loaded, so that a save writes
 * the same form. A window creates its bars before the editor that uses them.
 */
#include "ui/toolkit/editor.h"

#include <algorithm>

#include "ui/platform/canvas.h"
#include "ui/platform/events.h"
#include "ui/toolkit/button.h"
#include "ui/toolkit/cluster.h"
#include "ui/toolkit/commands.h"
#include "ui/toolkit/desktop.h"
#include "ui/toolkit/dialog.h"
#include "ui/toolkit/draw_utils.h"
#include "ui/toolkit/file_dialog.h"
#include "ui/toolkit/input_line.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/program.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/static_text.h"
#include "ui/toolkit/std_dialogs.h"
#include "ui/toolkit/text_file.h"
#include "ui/toolkit/window_layout.h"

namespace velmo {

namespace {

// Distance between the stops of the Tab key, which inserts spaces. A tab character already in the
// text is drawn one cell wide whatever this value is.
constexpr int kTabWidth = 8;

std::string pick(const TView& v, std::string_view en, std::string_view ru) {
  return TextPair::fromUtf8(en, ru).pick(v.language());
}

// What the user entered, copied out of the controls so that it outlives the dialog.
struct SearchAnswer {
  std::string find;
  std::string replace;
  FindOptions options;
  bool all = false;
};

// The find dialog, or with `replacing` the replace dialog.
std::optional<SearchAnswer> askSearch(TProgram& program, const TEditor& editor, bool replacing) {
  // The controls are laid out downwards with y as the running position. A text field takes 28
  // pixels (label 10, input 12, gap 6) and a check box 10, so adding one means raising the heights
  // 130 and 170 as well.
  auto d = std::make_unique<TDialog>(centredOnDesktop(program, 44 * kCharWidth, replacing ? 170 : 130),
                                     replacing ? pick(editor, "Replace", "Замена") : pick(editor, "Find", "Поиск"));
  const TRect c = d->clientRect();
  int y = c.a.y + 4;
  // The input line goes in before its label because the label is given a pointer to it. The
  // pointer does not own the control; the dialog does.
  auto* findLine = d->insert(std::make_unique<TInputLine>(TRect(c.a.x + 8, y + 10, c.b.x - 8, y + 22), 80));
  d->insert(std::make_unique<TLabel>(TRect(c.a.x + 8, y, c.b.x - 8, y + 10),
                                     pick(editor, "~T~ext to find", "~И~скать"), findLine));
  findLine->setText(editor.findText);
  y += 28;
  TInputLine* newLine = nullptr;
  if (replacing) {
    newLine = d->insert(std::make_unique<TInputLine>(TRect(c.a.x + 8, y + 10, c.b.x - 8, y + 22), 80));
    d->insert(std::make_unique<TLabel>(TRect(c.a.x + 8, y, c.b.x - 8, y + 10),
                                       pick(editor, "~N~ew text", "~З~аменить на"), newLine));
    newLine->setText(editor.replaceText);
    y += 28;
  }
  std::vector<std::string> items = {pick(editor, "~C~ase sensitive", "~Р~азличать регистр"),
                                    pick(editor, "~W~hole words only", "~Ц~елые слова")};
  if (replacing) items.push_back(pick(editor, "Replace ~a~ll", "Заменить ~в~се"));
  auto* boxes = d->insert(std::make_unique<TCheckBoxes>(
      TRect(c.a.x + 8, y, c.b.x - 8, y + 10 * static_cast<int>(items.size())), items));
  // Bit n stands for box n: 1 for case, 2 for whole words, 3 for both. The replace-all box is left
  // out of the value, so it starts unchecked.
  boxes->setValue((editor.findOptions.caseSensitive ? 1u : 0u) | (editor.findOptions.wholeWords ? 2u : 0u));
  y += 10 * static_cast<int>(items.size()) + 6;
  addOkCancelButtons(program, *d, y);
  findLine->select();
  // execDialog works on a TWindow pointer. The dialog has to be still alive after the call,
  // because findLine, newLine and boxes point into it and are read below.
  std::unique_ptr<TWindow> window = std::move(d);
  // An empty search text counts as a cancel. searchAgain relies on this: it calls find when
  // findText is empty, and find calls it back, so an empty answer would bring the dialog up again.
  if (program.execDialog(window) != cmOK || findLine->text().empty()) return std::nullopt;
  SearchAnswer answer;
  answer.find = findLine->text();
  if (newLine) answer.replace = newLine->text();
  answer.options.caseSensitive = boxes->checked(0);
  answer.options.wholeWords = boxes->checked(1);
  // Box 2 exists only in the replace dialog, so it is asked for only then.
  answer.all = replacing && boxes->checked(2);
  return answer;
}

}  // namespace

// --- TEditor -----------------------------------------------------------------

TEditor::TEditor(const TRect& bounds, TScrollBar* horizontal, TScrollBar* vertical)
    : TView(bounds), hBar_(horizontal), vBar_(vertical) {
  // Either scroll bar may be null. The bars are not owned here, so one that is given has to live
  // as long as the editor uses it.
  options |= ofSelectable | ofFirstClick;
  eventMask = evMouseDown | evKeyDown | evCommand | evBroadcast;
  state |= sfCursorVis;
  helpCtx = hcEditor;
}

// At least one row, however small the view. With 0 rows trackCursor would set top_ to line + 1 and
// scroll past the cursor.
int TEditor::rows() const { return std::max(1, size.y / kEditorRowHeight); }
int TEditor::columns() const { return std::max(1, size.x / kCharWidth); }

void TEditor::setState(std::uint16_t flag, bool enable) {
  TView::setState(flag, enable);
  // draw takes the text colour and the cursor from the disabled and cursor flags, so the view has
  // to be painted again when they change.
  if (flag & (sfDisabled | sfCursorVis | sfSelected)) drawView();
}

void TEditor::trackCursor() {
  const int line = buffer_.cursorLine();
  const int column = buffer_.cursorColumn();
  if (line < top_) top_ = line;
  if (line >= top_ + rows()) top_ = line - rows() + 1;
  if (column < left_) left_ = column;
  if (column >= left_ + columns()) left_ = column - columns() + 1;
  // The range ends at the last line rather than the last full page, so the bar can bring the last
  // line up to the first row; draw then leaves the rows below it empty.
  if (vBar_) vBar_->setParams(top_, 0, std::max(0, buffer_.lineCount() - 1), rows() - 1, 1);
  if (hBar_) hBar_->setParams(left_, 0, 255, columns() - 1, 1);
  drawView();
}

void TEditor::textChanged() { trackCursor(); }

void TEditor::moveCursorTo(int line, int column) {
  buffer_.setCursor(buffer_.offsetOf(line, column));
  // Put the line in the middle when it was off the screen.
  if (line < top_ || line >= top_ + rows()) top_ = std::max(0, line - rows() / 2);
  trackCursor();
}

void TEditor::draw(Canvas& canvas) {
  fillRect(canvas, getExtent(), ui_colour::kEditorBack);
  // The selection is half open: selEnd is the offset after the last selected character, so equal
  // ends mark nothing.
  const std::size_t selStart = buffer_.selectionStart();
  const std::size_t selEnd = buffer_.selectionEnd();
  const std::uint8_t textColour = enabled() ? ui_colour::kEditorText : ui_colour::kMenuBack;
  for (int r = 0; r < rows(); ++r) {
    const int line = top_ + r;
    if (line >= buffer_.lineCount()) break;
    const std::string_view text = buffer_.line(line);
    const std::size_t lineStart = buffer_.lineStart(line);
    const int y = r * kEditorRowHeight + 1;
    for (int col = 0; col < columns(); ++col) {
      const std::size_t index = static_cast<std::size_t>(left_ + col);
      const std::size_t offset = lineStart + index;
      // The index may equal the line's length, which marks one cell for the line break. For "abc"
      // starting at offset 10, a selection from 10 to 14 lights cells 0 to 3. Without the bound,
      // cells further right would have offsets belonging to the next lines and light up too.
      const bool selected = offset >= selStart && offset < selEnd && index <= text.size();
      if (selected)
        fillRect(canvas, TRect(col * kCharWidth, y - 1, (col + 1) * kCharWidth, y - 1 + kEditorRowHeight),
                 ui_colour::kSelectionBack);
      if (index < text.size()) {
        char ch = text[index];
        // A tab takes a single cell like other characters, which keeps the screen column equal to
        // the index in the line; offsetAt and the cursor position depend on that.
        if (ch == '\t') ch = ' ';
        drawText(canvas, col * kCharWidth, y, std::string_view(&ch, 1),
                 selected ? ui_colour::kSelectionText : textColour);
      }
    }
  }
  // The cursor is a bar in the lowest two pixels of its row.
  if (focused() && getState(sfCursorVis) && enabled()) {
    const int x = (buffer_.cursorColumn() - left_) * kCharWidth;
    const int y = (buffer_.cursorLine() - top_) * kEditorRowHeight;
    // Scrolling with the bars can leave the cursor above or left of the view, where the position
    // is negative.
    if (x >= 0 && y >= 0) fillRect(canvas, TRect(x, y + 8, x + kCharWidth, y + 10), ui_colour::kFocusText);
  }
}

// Turns view pixels into a text offset. Negative positions, as when a drag leaves the view, count
// as the first row or column. Below the view there is no such limit: with 20 rows, y 215 gives row
// 21, and trackCursor then scrolls down by 2 lines.
std::size_t TEditor::offsetAt(TPoint local) const {
  const int line = top_ + std::max(0, local.y) / kEditorRowHeight;
  const int column = left_ + std::max(0, local.x) / kCharWidth;
  return buffer_.offsetOf(line, column);
}

// Copies before deleting, since the selected text is gone from the buffer afterwards. Without a
// selection the clipboard keeps what it had.
void TEditor::cut() {
  if (!buffer_.hasSelection()) return;
  copy();
  buffer_.deleteSelection();
  textChanged();
}

// The clipboard belongs to the program and is shared by its editors, so text can be carried from
// one window to another.
void TEditor::copy() {
  if (!buffer_.hasSelection()) return;
  if (auto* p = program()) p->clipboard() = buffer_.selectedText();
}

void TEditor::paste() {
  auto* p = program();
  if (!p || p->clipboard().empty()) return;
  buffer_.insert(p->clipboard());
  textChanged();
}

// Deletes like cut but leaves the clipboard as it is.
void TEditor::clearSelection() {
  buffer_.deleteSelection();
  textChanged();
}

// Redraws whether or not there was something to undo; the result tells which it was.
bool TEditor::undo() {
  const bool done = buffer_.undo();
  textChanged();
  return done;
}

void TEditor::notFound() {
  if (auto* p = program())
    messageBox(*p, std::string(1, '\x03') + pick(*this, "Search string not found.", "Строка не найдена."),
               mfInformation | mfOKButton);
}

bool TEditor::find() {
  auto* p = program();
  if (!p) return false;
  auto answer = askSearch(*p, *this, false);
  // A cancel leaves the previous search text and options in place for searchAgain.
  if (!answer) return false;
  findText = answer->find;
  findOptions = answer->options;
  return searchAgain();
}

// Repeats the stored search, or asks for one when there has been none. A hit is scrolled into view
// by textChanged.
bool TEditor::searchAgain() {
  if (findText.empty()) return find();
  if (buffer_.find(findText, findOptions)) {
    textChanged();
    return true;
  }
  notFound();
  return false;
}

// Returns the number of replacements; 0 also stands for a cancelled dialog, a text that was not
// found and a view without a program.
int TEditor::replace() {
  auto* p = program();
  if (!p) return 0;
  auto answer = askSearch(*p, *this, true);
  if (!answer) return 0;
  // Stored before the search runs, so searchAgain and the next dialog start from these values even
  // when nothing is found.
  findText = answer->find;
  replaceText = answer->replace;
  findOptions = answer->options;
  // Replacing starts at the next occurrence from the cursor.
  if (!(buffer_.hasSelection() && buffer_.selectedText().size() == findText.size()) &&
      !buffer_.find(findText, findOptions)) {
    notFound();
    return 0;
  }
  const int count = buffer_.replace(findText, replaceText, findOptions, answer->all);
  textChanged();
  return count;
}

// Returns true when the key was used, and handleEvent then clears the event. A false result lets
// the key travel on to other views.
bool TEditor::keyEvent(const TEvent& event) {
  const std::uint16_t code = event.keyDown.keyCode;
  const bool shifted = (event.keyDown.shiftState & shift::kShift) != 0;
  // Ctrl+Q F finds and Ctrl+Q A replaces, Ctrl+L searches again (as in the
  // classic editors); Ctrl+F finds as well.
  if (quickPrefix_) {
    // The prefix covers exactly one key. That key is swallowed even when it is neither F nor A, so
    // it does not end up in the text.
    quickPrefix_ = false;
    // Brings the plain, shifted and Ctrl forms of a letter to the capital: Ctrl+F (0x06), f (0x66)
    // and F (0x46) all become 0x46.
    const auto letter = static_cast<unsigned char>(event.keyDown.charCode | 0x40) & 0xDF;
    if (letter == 'F') find();
    if (letter == 'A') replace();
    return true;
  }
  if (code == key::ctrlLetter('Q')) {
    quickPrefix_ = true;
    return true;
  }
  if (code == key::ctrlLetter('L')) {
    searchAgain();
    return true;
  }
  if (code == key::ctrlLetter('F')) {
    find();
    return true;
  }
  switch (code) {
    case key::kLeft: buffer_.moveLeft(shifted); break;
    case key::kRight: buffer_.moveRight(shifted); break;
    case key::kUp: buffer_.moveUp(1, shifted); break;
    case key::kDown: buffer_.moveDown(1, shifted); break;
    case key::kPgUp: buffer_.moveUp(rows() - 1, shifted); top_ = std::max(0, top_ - (rows() - 1)); break;
    // The view moves as far as the cursor, which therefore keeps its row on the screen. top_ may
    // run beyond the text here; trackCursor below pulls it back to the cursor's line.
    case key::kPgDn: buffer_.moveDown(rows() - 1, shifted); top_ += rows() - 1; break;
    case key::kHome: buffer_.moveHome(shifted); break;
    case key::kEnd: buffer_.moveEnd(shifted); break;
    case key::kCtrlHome: buffer_.moveTextStart(shifted); break;
    case key::kCtrlEnd: buffer_.moveTextEnd(shifted); break;
    case key::kEnter: buffer_.newLine(); break;
    case key::kBackspace: buffer_.deleteBackward(); break;
    case key::kDel:
      // Shift+Del can arrive as its own key code or as plain Del with the shift state set; both
      // cut. Ins is treated the same way for pasting.
      if (shifted) {
        cut();
      } else {
        buffer_.deleteForward();
      }
      break;
    case key::kShiftDel: cut(); break;
    case key::kCtrlIns: copy(); break;
    case key::kShiftIns: paste(); break;
    case key::kIns:
      // Plain Ins has no use here and is passed on.
      if (shifted) paste(); else return false;
      break;
    case key::kCtrlDel: clearSelection(); break;
    case key::kAltBackspace: buffer_.undo(); break;
    case key::kTab: {
      const int column = buffer_.cursorColumn();
      // Fills up to the next multiple of 8: from column 3 it inserts 5 spaces, from column 8 a
      // full 8.
      buffer_.insert(std::string(static_cast<std::size_t>(kTabWidth - column % kTabWidth), ' '));
      break;
    }
    default: {
      const unsigned char c = event.keyDown.charCode;
      if (c == 0x19) {  // Ctrl+Y deletes the line
        const int line = buffer_.cursorLine();
        const std::size_t start = buffer_.lineStart(line);
        std::size_t end = buffer_.lineEnd(line);
        // Takes the line break along so that no empty line remains. The last line has none after
        // it, and there the end stays at the end of the text.
        if (end < buffer_.text().size()) ++end;
        buffer_.select(start, end);
        buffer_.deleteSelection();
        break;
      }
      // Codes above 127 are let through because they are letters and signs of code page 866.
      // Control codes and 0, which keys without a character carry, are not inserted.
      if (c >= 32 && c != 127) {
        buffer_.insert(std::string(1, static_cast<char>(c)));
        break;
      }
      return false;
    }
  }
  trackCursor();
  return true;
}

// The base class goes first and may use up the event, which then reads evNothing.
void TEditor::handleEvent(TEvent& event) {
  TView::handleEvent(event);
  if (event.what == evNothing) return;
  // Broadcasts are not in this list, so the scroll bars still move the text of a disabled editor.
  if (!enabled() && (event.what & (evKeyDown | evMouse | evCommand))) return;
  switch (event.what) {
    case evMouseDown: {
      buffer_.setCursor(offsetAt(makeLocal(event.mouse.where)), (event.keyDown.shiftState & shift::kShift) != 0);
      trackCursor();
      // The drag works on a copy, so that the original press is still there to be cleared at the
      // end. Each move extends the selection from the point of the press, and the release sets its
      // final end.
      TEvent e = event;
      while (mouseEvent(e, evMouseMove)) {
        buffer_.setCursor(offsetAt(makeLocal(e.mouse.where)), true);
        trackCursor();
      }
      if (e.what == evMouseUp) buffer_.setCursor(offsetAt(makeLocal(e.mouse.where)), true);
      trackCursor();
      clearEvent(event);
      break;
    }
    case evKeyDown:
      // Keys are taken only in the owner's focused phase, so a key offered to the views before or
      // after it does not get typed here.
      if (focused() && (!owner || owner->currentPhase() == TGroup::Phase::Focused) && keyEvent(event))
        clearEvent(event);
      break;
    case evCommand:
      if (!focused()) break;
      switch (event.message.command) {
        case cmCut: cut(); break;
        case cmCopy: copy(); break;
        case cmPaste: paste(); break;
        case cmClear: clearSelection(); break;
        case cmUndo: undo(); break;
        case cmFind: find(); break;
        case cmReplace: replace(); break;
        case cmSearchAgain: searchAgain(); break;
        // Returns without clearing the event. TFileEditor depends on this: it calls this handler
        // first and then looks for the save commands itself.
        default: return;
      }
      clearEvent(event);
      break;
    case evBroadcast:
      if (event.message.command == cmScrollBarChanged) {
        // infoPtr names the bar that sent the broadcast; changes from bars of other windows must
        // not scroll this text.
        if (vBar_ && event.message.infoPtr == vBar_) top_ = vBar_->value();
        if (hBar_ && event.message.infoPtr == hBar_) left_ = hBar_->value();
        drawView();
      }
      break;
    default: break;
  }
}

// --- TFileEditor -------------------------------------------------------------

namespace {

// What the editor says of a UTF-8 file with characters it cannot show:
// saving it would replace them.
std::string unmappedWarning(const TextFileContent& content) {
  const UnmappedCharacter& first = *content.firstUnmapped;
  return std::to_string(content.unmappedCount) + " character(s) without a code page 866 form, the first " +
         codePointName(first.character) + " at line " + std::to_string(first.line + 1) + ", column " +
         std::to_string(first.column) + ", show as ? and are saved as ?";
}

}  // namespace

TFileEditor::TFileEditor(const TRect& bounds, TScrollBar* horizontal, TScrollBar* vertical)
    : TEditor(bounds, horizontal, vertical) {}

bool TFileEditor::load(const std::filesystem::path& path) {
  fileName_ = path.string();
  std::error_code ec;
  if (!std::filesystem::exists(path, ec)) {
    // A new file gets no format from disk. In a fresh editor the defaults apply, and the first
    // save writes CR LF line ends in code page 866 without a byte order mark.
    buffer().setText({});
    textChanged();
    return true;
  }
  TextFileContent content;
  loadError_.clear();
  if (!readTextFile(path, content, loadError_)) {
    // Without a program there is no box, but the reason stays in loadError_, where
    // openEditorWindow finds it.
    if (auto* p = program()) messageBox(*p, std::string(1, '\x03') + loadError_, mfError | mfOKButton);
    return false;
  }
  // Kept for saveTo, which has only these fields to tell it how the file was written.
  crlf_ = content.crlf;
  encoding_ = content.encoding;
  byteOrderMark_ = content.byteOrderMark;
  // Here loadError_ holds a warning and the load still succeeds, so a filled loadError() alone
  // does not mean failure.
  if (content.firstUnmapped) loadError_ = unmappedWarning(content);
  buffer().setText(std::move(content.text));
  textChanged();
  return true;
}

// Does not touch fileName_; saveAs takes over the new name itself.
bool TFileEditor::saveTo(const std::filesystem::path& path) {
  std::string error;
  TextFileContent content;
  content.text = buffer().text();
  content.crlf = crlf_;
  content.encoding = encoding_;
  content.byteOrderMark = byteOrderMark_;
  if (!writeTextFile(path, content, error)) {
    if (auto* p = program()) messageBox(*p, std::string(1, '\x03') + error, mfError | mfOKButton);
    return false;
  }
  // Only after a successful write. After a failure the text still counts as modified, and closing
  // asks again.
  buffer().markSaved();
  drawView();
  return true;
}

// The clipboard window has no file, so saving it succeeds without writing. The result matters to
// valid, which closes the window only on true.
bool TFileEditor::save() {
  if (isClipboard) return true;
  if (fileName_.empty()) return saveAs();
  return saveTo(fileName_);
}

bool TFileEditor::saveAs() {
  auto* p = program();
  if (!p) return false;
  const auto name = fileDialog(*p, pick(*this, "Save file as", "Сохранить как"),
                               fileName_.empty() ? std::string("*.MOD") : fileName_);
  if (!name) return false;
  // The name changes only once the file has been written; a failed save leaves the editor on its
  // old file.
  if (!saveTo(*name)) return false;
  fileName_ = *name;
  // The editor may sit in a group that is not an edit window, and then there is no title to
  // change.
  if (auto* w = dynamic_cast<TEditWindow*>(owner)) w->setTitle(TEditWindow::titleFor(fileName_, false));
  return true;
}

// The base handler leaves the save commands uncleared. Both are cleared here even when the save
// failed or was cancelled, since the user has been answered.
void TFileEditor::handleEvent(TEvent& event) {
  TEditor::handleEvent(event);
  if (event.what == evCommand && focused() && enabled()) {
    if (event.message.command == cmSave) {
      save();
      clearEvent(event);
    } else if (event.message.command == cmSaveAs) {
      saveAs();
      clearEvent(event);
    }
  }
}

// Decides whether the editor lets a command end its window. Only closing and quitting ask about
// unsaved changes.
bool TFileEditor::valid(int command) {
  if (command == cmValid || command == cmCancel || isClipboard || !modified()) return true;
  if (command != cmClose && command != cmQuit) return true;
  auto* p = program();
  if (!p) return true;
  const std::string name = fileName_.empty() ? std::string("Untitled") : fileName_;
  const std::string question = std::string(1, '\x03') + name + '\r' + std::string(1, '\x03') +
                               pick(*this, "has been modified. Save?", "изменён. Сохранить?");
  switch (messageBox(*p, question, mfConfirmation | mfYesNoCancel)) {
    // A failed save, or a cancelled choice of name, returns false and keeps the window and its
    // text open.
    case cmYes: return save();
    case cmNo: return true;
    default: return false;
  }
}

// --- TEditWindow -------------------------------------------------------------

std::string TEditWindow::titleFor(const std::string& fileName, bool clipboard) {
  if (clipboard) return "Clipboard";
  return fileName.empty() ? std::string("Untitled") : fileName;
}

TEditWindow::TEditWindow(const TRect& bounds, const std::string& fileName, int number)
    : TWindow(bounds, titleFor(fileName, false), number) {
  options |= ofTileable;
  helpCtx = hcEditor;
  // The bars have to exist before the editor, whose constructor takes them.
  vBar_ = standardScrollBar(true);
  hBar_ = standardScrollBar(false);
  TRect r = clientRect();
  r.b.x -= kScrollBarWidth;
  r.b.y -= kScrollBarWidth;
  editor_ = insert(std::make_unique<TFileEditor>(r, hBar_, vBar_));
  // The result is not needed: a failure remains in loadError() for the opener to report.
  if (!fileName.empty()) editor_->load(fileName);
}

void TEditWindow::makeClipboard() {
  // Marks the text as having no file, so that save writes nothing and closing does not ask.
  editor_->isClipboard = true;
  setTitle(titleFor({}, true));
  if (auto* p = program()) editor_->buffer().setText(p->clipboard());
}

void TEditWindow::layout() {
  // changeBounds can run before the editor exists. The bars are created earlier, so a set editor_
  // means that they are set too.
  if (!editor_) return;
  const TRect c = clientRect();
  vBar_->changeBounds(TRect(c.b.x - kScrollBarWidth, c.a.y, c.b.x, c.b.y - kScrollBarWidth));
  hBar_->changeBounds(TRect(c.a.x, c.b.y - kScrollBarWidth, c.b.x - kScrollBarWidth, c.b.y));
  editor_->changeBounds(TRect(c.a.x, c.a.y, c.b.x - kScrollBarWidth, c.b.y - kScrollBarWidth));
}

void TEditWindow::changeBounds(const TRect& bounds) {
  // The base class goes first because layout reads the new client area.
  TWindow::changeBounds(bounds);
  layout();
}

void TEditWindow::handleEvent(TEvent& event) {
  TWindow::handleEvent(event);
}

TEditWindow* openEditorWindow(TProgram& program, const std::string& fileName, int helpContext) {
  TDesktop* desk = program.desktop();
  if (!desk) return nullptr;
  TRect bounds = desk->getExtent();
  if (TWindow* current = desk->currentWindow()) {
    bounds = current->getBounds();
    bounds.move(kCascadeStep.x, kCascadeStep.y);
  }
  auto window = std::make_unique<TEditWindow>(bounds, fileName, desk->lowestFreeNumber());
  // The editor set its own help context when it was built, so both the window and the editor need
  // the new one.
  window->helpCtx = helpContext;
  window->editor()->helpCtx = helpContext;
  // The program takes over the window; raw only points to it.
  TEditWindow* raw = static_cast<TEditWindow*>(program.insertWindow(std::move(window)));
  // A file that could not be read is reported now that the window can show a box.
  if (!raw->editor()->loadError().empty())
    messageBox(program, std::string(1, '\x03') + raw->editor()->loadError(), mfError | mfOKButton);
  return raw;
}

}  // namespace velmo
