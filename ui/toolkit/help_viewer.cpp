/*
 * Shows one help topic at a time as a scrolled page with selectable references, in a modal window.
 * Choosing a topic records its number in a history owned by the program, then lays out title and
 * text for the current language and width; drawing, link selection and mouse hits work on that
 * laid-out page. The scroll bar and the top line are kept in step in both directions. helpViewer
 * reads the file, picks the first topic that can be shown and runs the window.
 */
#include "ui/toolkit/help_viewer.h"

#include <algorithm>

#include "ui/platform/canvas.h"
#include "ui/platform/events.h"
#include "ui/toolkit/commands.h"
#include "ui/toolkit/desktop.h"
#include "ui/toolkit/draw_utils.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/program.h"
#include "ui/toolkit/scroll_bar.h"

namespace velmo {

namespace {
constexpr int kRow = 10;
constexpr int kMaxHistory = 64;
}  // namespace

// help and history are kept by reference and must outlive the viewer. Broadcasts are asked for
// because the scroll bar reports its moves through them.
THelpViewer::THelpViewer(const TRect& bounds, const HelpFile& help, std::vector<int>& history,
                         TScrollBar* vertical, Language language)
    : TView(bounds), help_(help), history_(history), bar_(vertical), ownLanguage_(language) {
  options |= ofSelectable | ofFirstClick;
  eventMask |= evBroadcast;
  helpCtx = hcHelpViewer;
}

int THelpViewer::rows() const { return std::max(1, size.y / kRow); }

Language THelpViewer::shownLanguage() const { return program() ? language() : ownLanguage_; }

int THelpViewer::columns() const { return std::max(1, size.x / kCharWidth - 1); }

void THelpViewer::layout() {
  // Recorded before drawView, so that a draw it sets off finds the layout current and does not
  // call layout again.
  laidOutLanguage_ = shownLanguage();
  laidOutColumns_ = columns();
  const HelpTopic* t = help_.find(topic_);
  page_ = t ? layoutHelpText(t->title.pick(laidOutLanguage_) + "\n\n" + t->text.pick(laidOutLanguage_),
                             laidOutColumns_)
            : HelpPage{};
  link_ = page_.links.empty() ? -1 : 0;
  top_ = 0;
  // The bar's range is that of the top line: 30 lines in 12 rows give 0 to 18, with a page step of
  // 11.
  if (bar_) bar_->setParams(0, 0, std::max(0, static_cast<int>(page_.lines.size()) - rows()), rows() - 1, 1);
  drawView();
}

void THelpViewer::followLanguageAndWidth() {
  if (topic_ < 0 || (laidOutLanguage_ == shownLanguage() && laidOutColumns_ == columns())) return;
  layout();
}

bool THelpViewer::showTopic(int number) {
  if (!help_.find(number)) return false;
  topic_ = number;
  // A topic shown twice running is recorded once; otherwise going back would show the same page
  // again.
  if (history_.empty() || history_.back() != number) history_.push_back(number);
  if (static_cast<int>(history_.size()) > kMaxHistory) history_.erase(history_.begin());
  layout();
  return true;
}

bool THelpViewer::previousTopic() {
  if (history_.size() < 2) return false;
  // The last entry is the current topic: with 1, 5, 7 in the history, 7 is dropped and 5 is shown.
  history_.pop_back();
  topic_ = history_.back();
  layout();
  return true;
}

void THelpViewer::scrollTo(int line) {
  const int maxTop = std::max(0, static_cast<int>(page_.lines.size()) - rows());
  top_ = std::clamp(line, 0, maxTop);
  if (bar_ && bar_->value() != top_) bar_->setValue(top_);
  drawView();
}

void THelpViewer::draw(Canvas& canvas) {
  // A viewer laid out before it had its owner (and so its program's
  // language), or one whose window has been resized, lays out again.
  followLanguageAndWidth();
  fillRect(canvas, getExtent(), ui_colour::kListBack);
  for (int r = 0; r < rows(); ++r) {
    const int i = top_ + r;
    if (i >= static_cast<int>(page_.lines.size())) break;
    const int y = r * kRow + 1;
    drawText(canvas, 4, y, page_.lines[i], i == 0 ? ui_colour::kFocusText : ui_colour::kListText);
    for (int k = 0; k < static_cast<int>(page_.links.size()); ++k) {
      const auto& link = page_.links[k];
      if (link.line != i) continue;
      const int x = 4 + link.column * kCharWidth;
      const bool lit = k == link_;
      if (lit) fillRect(canvas, TRect(x, y - 1, x + link.length * kCharWidth, y + kRow - 1), ui_colour::kLinkFocusBack);
      // Drawn over the plain line, since the highlight has covered the text of the selected
      // reference.
      drawText(canvas, x, y, std::string_view(page_.lines[i]).substr(link.column, link.length),
               ui_colour::kLinkText);
    }
  }
}

void THelpViewer::handleEvent(TEvent& event) {
  TView::handleEvent(event);
  const int links = static_cast<int>(page_.links.size());
  auto follow = [&] {
    if (link_ >= 0 && link_ < links) showTopic(page_.links[link_].topic);
  };
  auto showLink = [&] {
    if (link_ < 0) return;
    const int line = page_.links[link_].line;
    if (line < top_ || line >= top_ + rows()) scrollTo(line - rows() / 2);
    drawView();
  };
  if (event.what == evKeyDown) {
    switch (event.keyDown.keyCode) {
      case key::kTab:
        if (links) link_ = (link_ + 1) % links;
        showLink();
        break;
      case key::kShiftTab:
        // Adding links first keeps the dividend from going below zero: from link 0 of 3 it goes to
        // 2.
        if (links) link_ = (link_ + links - 1) % links;
        showLink();
        break;
      case key::kEnter: follow(); break;
      case key::kUp: scrollTo(top_ - 1); break;
      case key::kDown: scrollTo(top_ + 1); break;
      case key::kPgUp: scrollTo(top_ - rows()); break;
      case key::kPgDn: scrollTo(top_ + rows()); break;
      case key::kHome: scrollTo(0); break;
      case key::kEnd: scrollTo(static_cast<int>(page_.lines.size())); break;
      default:
        if (event.keyDown.keyCode == key::altFKey(1)) {
          previousTopic();
          break;
        }
        return;
    }
    clearEvent(event);
  } else if (event.what == evMouseDown) {
    const TPoint p = makeLocal(event.mouse.where);
    const int line = top_ + p.y / kRow;
    const int column = (p.x - 4) / kCharWidth;
    for (int k = 0; k < links; ++k) {
      const auto& l = page_.links[k];
      if (l.line == line && column >= l.column && column < l.column + l.length) {
        link_ = k;
        follow();
        // Needed after follow: showTopic may have replaced page_, and then l and links no longer
        // describe it.
        break;
      }
    }
    clearEvent(event);
  } else if (event.what == evCommand) {
    if (event.message.command == cmOK) {
      follow();
      clearEvent(event);
    } else if (event.message.command == cmPrevHelp) {
      previousTopic();
      clearEvent(event);
    }
  } else if (event.what == evBroadcast && event.message.command == cmScrollBarChanged &&
             bar_ && event.message.infoPtr == bar_) {
    top_ = bar_->value();
    drawView();
  }
}

THelpWindow::THelpWindow(const TRect& bounds, const HelpFile& help, std::vector<int>& history,
                         Language language)
    : TWindow(bounds, "Help", wnNoNumber) {
  palette = WindowPalette::Cyan;
  flags = wfMove | wfGrow | wfClose | wfZoom;
  helpCtx = hcHelpViewer;
  TScrollBar* bar = standardScrollBar(true);
  TRect r = clientRect();
  r.b.x -= kScrollBarWidth;
  viewer_ = insert(std::make_unique<THelpViewer>(r, help, history, bar, language));
}

void THelpWindow::handleEvent(TEvent& event) {
  // Taken ahead of TWindow::handleEvent, so that Esc closes the window whatever view has the
  // focus.
  if (event.what == evKeyDown && event.keyDown.keyCode == key::kEsc) {
    clearEvent(event);
    endModal(cmCancel);
    return;
  }
  TWindow::handleEvent(event);
  if (event.what == evCommand && (event.message.command == cmCancel || event.message.command == cmClose) &&
      getState(sfModal)) {
    clearEvent(event);
    endModal(cmCancel);
  }
}

void helpViewer(TProgram& program, int command, int topic, const std::string& helpFileName) {
  std::string error;
  const auto help = readHelpFile(helpFileName, error);
  if (!help) {
    messageBox(program, std::string(1, '\x03') + error, mfError | mfOKButton);
    return;
  }
  auto& history = program.helpHistory();
  const TRect desk = program.desktop() ? program.desktop()->getExtent()
                                       : TRect(0, 0, program.size.x, program.size.y);
  TRect bounds = desk;
  // Takes a tenth of the desktop's size: 640 by 480 gives grow(-64, -48).
  bounds.grow(-desk.width() / 10, -desk.height() / 10);
  // The viewer refers to *help, a local here, so the window must not outlive this call. Until the
  // window belongs to the program, the viewer lays out in the language passed here.
  auto window = std::make_unique<THelpWindow>(bounds, *help, history, program.language());
  THelpViewer* viewer = window->viewer();
  bool shown = false;
  // Falls back step by step: the previous topic if asked for, then the given one, then the
  // contents.
  if (command == cmPrevHelp) shown = viewer->previousTopic();
  if (!shown) shown = viewer->showTopic(topic);
  if (!shown) shown = viewer->showTopic(kHelpContentsTopic);
  if (!shown) {
    messageBox(program, std::string(1, '\x03') + "No help topic " + std::to_string(topic), mfError | mfOKButton);
    return;
  }
  window->setTitle(TextPair::fromUtf8("Help", "Справка").pick(program.language()));
  std::unique_ptr<TWindow> owned = std::move(window);
  program.execDialog(owned);
}

}  // namespace velmo
