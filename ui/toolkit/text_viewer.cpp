/*
 * Shows a text file kept in memory as lines that still hold their tabs and colour codes. LoadFile
 * fills the lines through readViewerLines, and draw expands them into coloured cells anew each
 * time. Keys go through scrollTo to updateLimits, which clamps the position and sets the bars; the
 * bars answer with a broadcast that handleEvent turns back into left_ and top_. A change to the
 * lines, the size or the character width has to be followed by updateLimits, or position and bars
 * no longer fit the text.
 */
#include "ui/toolkit/text_viewer.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

#include "ui/toolkit/text_printing.h"
#include "ui/toolkit/text_viewer_lines.h"
#include "model/core/cp866.h"
#include "model/core/memory_budget.h"
#include "ui/platform/canvas.h"
#include "ui/platform/events.h"
#include "ui/toolkit/commands.h"
#include "ui/toolkit/draw_utils.h"
#include "ui/toolkit/group.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/program.h"
#include "ui/toolkit/scroll_bar.h"
#include "ui/toolkit/std_dialogs.h"

namespace velmo {
namespace {

// Cuts at the last slash, backslash or colon, then at the last dot, so "C:\out\a.b.txt" is
// compared as "A.B".
std::string bareName(const std::string& name) {
  const auto slash = name.find_last_of("/\\:");
  std::string base = slash == std::string::npos ? name : name.substr(slash + 1);
  const auto dot = base.rfind('.');
  if (dot != std::string::npos) base.erase(dot);
  for (char& c : base) c = static_cast<char>(foldUpper(static_cast<unsigned char>(c)));
  return base;
}

}  // namespace

bool sameViewerFile(const std::string& a, const std::string& b) { return bareName(a) == bareName(b); }

// A width below 8 becomes 4 and any other becomes 8. The line height is raised to at least 1
// because rows() and draw() divide by it.
TTextViewer::TTextViewer(const TRect& bounds, TScrollBar* horizontal, TScrollBar* vertical,
                         int charWidth, int lineHeight, std::uint8_t options,
                         TextViewerServices services)
    : TView(bounds),
      hBar_(horizontal),
      vBar_(vertical),
      charWidth_(charWidth < kViewerNormalCharWidth ? kViewerCondensedCharWidth : kViewerNormalCharWidth),
      lineHeight_(std::max(lineHeight, 1)),
      options_(options),
      services_(services) {
  options |= ofSelectable;
  eventMask = evMouseDown | evKeyDown | evCommand | evBroadcast;
}

// Gives the charge back, so the memory budget has to outlive the viewer.
TTextViewer::~TTextViewer() { releaseLines(); }

// Zeroing charged_ makes a second call give back 0 instead of the same amount twice.
void TTextViewer::releaseLines() {
  lines_.clear();
  if (services_.memory) services_.memory->give(charged_);
  charged_ = 0;
  longest_ = 0;
}

bool TTextViewer::LoadFile(TProgram& program, const std::string& name) {
  if (!name.empty()) fileName_ = name;
  // The old lines go first, so their charge is back in the budget before the new ones are taken
  // from it.
  releaseLines();
  loaded_ = false;
  std::error_code error;
  // A directory is ruled out beforehand, since some platforms let a stream open one. The error
  // argument keeps the check from throwing.
  const bool directory = std::filesystem::is_directory(fileName_, error);
  std::ifstream in;
  if (!directory) in.open(fileName_, std::ios::binary);
  if (!in.is_open()) {
    const TextPair cannot = TextPair::fromUtf8("Cannot open file ~", "Не могу открыть файл ~");
    // Code 3 centres the message and the unpaired tilde highlights the file name after it.
    messageBox(program, "\x03" + cannot.pick(program.language()) + fileName_, mfError | mfOKButton);
    // With no lines left, this brings the position and both bars back to 0.
    updateLimits();
    drawView();
    return false;
  }
  ViewerText text = readViewerLines(in, options_ & kViewerColourCodes, services_.memory);
  lines_ = std::move(text.lines);
  longest_ = text.longest;
  charged_ = text.charged;
  loaded_ = true;
  updateLimits();
  drawView();
  return true;
}

int TTextViewer::columns() const { return std::max(1, size.x / charWidth_); }
int TTextViewer::rows() const { return std::max(1, size.y / lineHeight_); }

// The last line stops at the bottom row: 100 lines in 25 rows give a maxTop of 75. Text that fits
// the view gives 0, which pins the position.
void TTextViewer::updateLimits() {
  const int maxLeft = std::max(0, longest_ - columns());
  const int maxTop = std::max(0, static_cast<int>(lines_.size()) - rows());
  left_ = std::clamp(left_, 0, maxLeft);
  top_ = std::clamp(top_, 0, maxTop);
  if (hBar_) hBar_->setParams(left_, 0, maxLeft, columns() - 1, 1);
  if (vBar_) vBar_->setParams(top_, 0, maxTop, rows() - 1, 1);
}

void TTextViewer::setCharWidth(int width) {
  charWidth_ = width < kViewerNormalCharWidth ? kViewerCondensedCharWidth : kViewerNormalCharWidth;
  updateLimits();
  drawView();
}

void TTextViewer::scrollTo(int column, int line) {
  // Callers may pass positions out of range, such as top_ - 1 at the first line; updateLimits
  // pulls them back.
  left_ = column;
  top_ = line;
  updateLimits();
  drawView();
}

void TTextViewer::changeBounds(const TRect& bounds) {
  // The base sets size first, because columns() and rows() are computed from it.
  TView::changeBounds(bounds);
  updateLimits();
}

void TTextViewer::draw(Canvas& canvas) {
  fillRect(canvas, getExtent(), kViewerBackColour);
  if (!loaded_) return;
  const bool colourCodes = options_ & kViewerColourCodes;
  // A colour switched on above the view still holds at its top line, so the lines before top_ are
  // scanned for codes.
  std::uint8_t colour =
      colourCodes ? colourAfterLines(lines_, static_cast<std::size_t>(top_), kViewerTextColour)
                  : kViewerTextColour;
  if (charWidth_ < kViewerNormalCharWidth) canvas.setFont(FontKind::Condensed);
  canvas.setTextJustify(TextHorizontal::Left, TextVertical::Top);
  // Includes a last row that is partly visible: a height of 100 with 16-pixel lines draws 7 rows,
  // while rows() counts 6.
  for (int r = 0; r <= (size.y - 1) / lineHeight_; ++r) {
    const std::size_t index = static_cast<std::size_t>(top_ + r);
    if (index >= lines_.size()) break;
    // Expansion also moves colour on for the next row, so it has to come before the skip of lines
    // that lie wholly left of the view.
    const std::vector<ViewerCell> cells =
        expandViewerLine(lines_[index], colourCodes, kViewerTextColour, colour);
    if (static_cast<int>(cells.size()) <= left_) continue;
    const auto first = cells.begin() + left_;
    // One column more than fits, for a character cut by the right edge. At least one cell remains
    // here, so first can be read.
    const int shown = std::min(static_cast<int>(cells.end() - first), size.x / charWidth_ + 1);
    const bool oneColour = std::all_of(first, first + shown, [&](const ViewerCell& c) {
      return c.colour == first->colour;
    });
    const int y = r * lineHeight_;
    // A line of one colour in the normal font goes out in a single call; otherwise each character
    // is placed at its own multiple of the width.
    if (charWidth_ == kViewerNormalCharWidth && oneColour) {
      std::string text;
      for (auto it = first; it != first + shown; ++it) text += it->ch;
      canvas.setColour(first->colour);
      canvas.outTextXY(0, y, text);
    } else {
      for (int c = 0; c < shown; ++c) {
        canvas.setColour(first[c].colour);
        canvas.outTextXY(c * charWidth_, y, std::string_view(&first[c].ch, 1));
      }
    }
  }
  canvas.setFont(FontKind::Normal);
}

void TTextViewer::chooseFont() {
  auto* p = program();
  if (!p) return;
  const Language language = p->language();
  const auto pick = [language](std::string_view en, std::string_view ru) {
    return TextPair::fromUtf8(en, ru).pick(language);
  };
  const auto choice = radioDialog(
      *p, pick("Select font", "Выберите шрифт"), "",
      {pick("Normal Font (Pica)", "Нормальный шрифт (Pica)"),
       pick("Small Font (Condensed)", "Сжатый шрифт (Condensed)")},
      charWidth_ < kViewerNormalCharWidth ? 1 : 0);
  // Without a choice the font stays as it was.
  if (!choice) return;
  setCharWidth(*choice == 1 ? kViewerCondensedCharWidth : kViewerNormalCharWidth);
}

void TTextViewer::fileAnnounced(const std::string& name, bool toFront) {
  if (!sameViewerFile(name, fileName_)) return;
  auto* p = program();
  if (!p) return;
  // The empty name rereads the viewer's own path, which may differ in directory or extension from
  // the announced one.
  LoadFile(*p, {});
  if (toFront && owner) owner->select();
}

void TTextViewer::print() {
  auto* p = program();
  if (!p) return;
  PrintingNotAvailable notAvailable;
  TextFilePrinter& printer = services_.printer ? *services_.printer : notAvailable;
  printer.PrintTextFile(*p, fileName_, PrintedFileDisposal::Keep, true);
}

bool TTextViewer::keyEvent(const TEvent& event) {
  // A page keeps one line of the old view in sight, so 25 rows move by 24; the keys below move at
  // least 1 in a one-row view.
  const int page = rows() - 1;
  const int last = static_cast<int>(lines_.size());
  switch (event.keyDown.keyCode) {
    case key::kUp: scrollTo(left_, top_ - 1); return true;
    case key::kDown: scrollTo(left_, top_ + 1); return true;
    case key::kLeft: scrollTo(left_ - 1, top_); return true;
    case key::kRight: scrollTo(left_ + 1, top_); return true;
    case key::kPgUp: scrollTo(left_, top_ - std::max(page, 1)); return true;
    case key::kPgDn: scrollTo(left_, top_ + std::max(page, 1)); return true;
    case key::kHome: scrollTo(0, top_); return true;
    // Passing the full width is enough: the clamp stops where the longest line ends at the right
    // edge.
    case key::kEnd: scrollTo(longest_, top_); return true;
    case key::kCtrlPgUp: scrollTo(0, 0); return true;
    case key::kCtrlPgDn: scrollTo(0, last); return true;
    default: return false;
  }
}

void TTextViewer::handleEvent(TEvent& event) {
  // The base may use up a click that selects the view; the event is then evNothing and the switch
  // passes it by.
  TView::handleEvent(event);
  switch (event.what) {
    case evMouseDown:
      if (event.mouse.buttons & mouse_button::kRight) {
        clearEvent(event);
        chooseFont();
      }
      break;
    case evKeyDown:
      if (event.keyDown.keyCode == key::altFKey(10)) {
        clearEvent(event);
        chooseFont();
      } else if (event.keyDown.keyCode == key::kEsc) {
        clearEvent(event);
        // Esc is queued as a command, so it takes the same path as cmCancel below.
        putEvent(TEvent::command(cmCancel));
      } else if (keyEvent(event)) {
        clearEvent(event);
      }
      break;
    case evCommand:
      if (event.message.command == cmCancel) {
        if (options_ & kViewerModal) {
          clearEvent(event);
          if (owner) owner->endModal(cmCancel);
        } else {
          // The window closes itself on cmClose.
          event.message.command = cmClose;
          event.message.infoPtr = nullptr;
        }
      } else if (event.message.command == cmPrintTextFile) {
        clearEvent(event);
        print();
      }
      break;
    case evBroadcast:
      if (event.message.command == cmScrollBarChanged) {
        // The sender's address tells which bar moved, as bars of other windows may broadcast the
        // same command.
        if (hBar_ && event.message.infoPtr == hBar_) left_ = hBar_->value();
        if (vBar_ && event.message.infoPtr == vBar_) top_ = vBar_->value();
        drawView();
      } else if ((event.message.command == cmTextFileChanged || event.message.command == cmTextFileShow) &&
                 event.message.infoPtr) {
        fileAnnounced(*static_cast<const std::string*>(event.message.infoPtr),
                      event.message.command == cmTextFileShow);
      }
      break;
    default: break;
  }
}

}  // namespace velmo
