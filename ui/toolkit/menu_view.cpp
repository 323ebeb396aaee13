/*
 * Draws the menu bar and its boxes and runs them in nested event loops. The bar's runFrom()
 * inserts a box into the program, lets its run() read events until there is an outcome, destroys
 * it, and then opens another title or returns a command. The box asks the bar which title is open
 * and which one lies under the mouse to decide when to switch. A box refers to its menu without
 * copying it, so the menu must outlive the box. The bar's handleEvent() queues a chosen command as
 * a new event, while popupMenu() hands it to its caller.
 */
#include "ui/toolkit/menu_view.h"

#include <algorithm>

#include "ui/platform/canvas.h"
#include "ui/platform/events.h"
#include "ui/toolkit/draw_utils.h"
#include "ui/toolkit/key_letters.h"
#include "ui/toolkit/program.h"
#include "ui/toolkit/text_markup.h"

namespace velmo {

namespace {

constexpr int kSeparatorHeight = 6;
constexpr int kBoxPadding = kCharWidth;
constexpr int kBorder = 2;
constexpr int kTitleGap = 2 * kCharWidth;

int rowHeight(const TMenuItem& item) {
  return item.isSeparator() ? kSeparatorHeight : kMenuRowHeight;
}

// The returned function keeps the bare program pointer, so it must not outlive the program.
// Without a program, letters are compared unfolded.
LetterFold foldOf(const TProgram* program) {
  return [program](unsigned char c) -> unsigned char {
    return program ? program->hotKeyLetter(c) : c;
  };
}

}  // namespace

// --- TMenuBox --------------------------------------------------------------

TMenuBox::TMenuBox(TPoint where, const TMenu& menu, TMenuBar* bar)
    : TView(TRect(where, where + sizeFor(menu))), menu_(menu), bar_(bar) {
  // run() fetches events itself through getEvent(), so the box needs none sent to it.
  eventMask = 0;
}

// Must agree with draw() and itemAt(), which start the first row at kBorder + 1 and step by
// rowHeight(). One command row and one separator give a height of 2 * 2 + 2 + 12 + 6 = 24.
TPoint TMenuBox::sizeFor(const TMenu& menu) {
  int width = 10 * kCharWidth;
  int height = 2 * kBorder + 2;
  for (const auto& item : menu.items) {
    int w = markupWidth(item.name);
    if (!item.keyText.empty()) w += kTitleGap + static_cast<int>(item.keyText.size()) * kCharWidth;
    width = std::max(width, w + 2 * kBoxPadding + 2 * kBorder);
    height += rowHeight(item);
  }
  return {width, height};
}

// Accepts any index, including the -1 that itemAt() and nextSelectable() return for no item, so
// callers can pass their results on untested.
bool TMenuBox::selectable(int index) const {
  if (index < 0 || index >= static_cast<int>(menu_.items.size())) return false;
  return itemSelectable(menu_.items[index], [this](int c) { return commandEnabled(c); });
}

// Separators and disabled items are returned too; run() checks selectable() before it acts on the
// index.
int TMenuBox::itemAt(TPoint p) const {
  if (p.x < 0 || p.x >= size.x) return -1;
  int y = kBorder + 1;
  for (int i = 0; i < static_cast<int>(menu_.items.size()); ++i) {
    const int h = rowHeight(menu_.items[i]);
    if (p.y >= y && p.y < y + h) return i;
    y += h;
  }
  return -1;
}

void TMenuBox::draw(Canvas& canvas) {
  fillRect(canvas, getExtent(), ui_colour::kMenuBack);
  bevelRect(canvas, getExtent(), true);
  frameRect(canvas, TRect(1, 1, size.x - 1, size.y - 1), ui_colour::kMenuText);
  int y = kBorder + 1;
  for (int i = 0; i < static_cast<int>(menu_.items.size()); ++i) {
    const auto& item = menu_.items[i];
    const int h = rowHeight(item);
    if (item.isSeparator()) {
      canvas.setColour(ui_colour::kMenuText);
      canvas.line(kBorder + 2, y + h / 2, size.x - kBorder - 3, y + h / 2);
    } else {
      const bool enabled = selectable(i);
      const bool lit = i == current_;
      if (lit) fillRect(canvas, TRect(kBorder + 1, y, size.x - kBorder - 1, y + h), ui_colour::kMenuSelectedBack);
      const std::uint8_t text = enabled ? ui_colour::kMenuText : ui_colour::kMenuDisabled;
      const std::uint8_t hot = enabled ? ui_colour::kMenuHot : ui_colour::kMenuDisabled;
      const int ty = y + (h - kCharHeight) / 2;
      drawMarkup(canvas, kBorder + kBoxPadding, ty, item.name, text, hot);
      if (!item.keyText.empty()) {
        // The key text is aligned to the right edge; sizeFor() has reserved kTitleGap between it
        // and the name, so the two cannot meet in a box of that size.
        const int kx = size.x - kBorder - kBoxPadding -
                       static_cast<int>(item.keyText.size()) * kCharWidth;
        drawText(canvas, kx, ty, item.keyText, text);
      }
    }
    y += h;
  }
}

// Keeps control until it has a result; the box must already be inserted in the program, and the
// caller removes it afterwards.
TMenuBox::Result TMenuBox::run() {
  auto* p = program();
  const auto enabled = [this](int c) { return commandEnabled(c); };
  // A default that is out of range, disabled or a separator falls back to the first selectable
  // item: starting at -1 with step +1 makes index 0 the first try. If nothing is selectable,
  // current_ is -1.
  current_ = selectable(menu_.defaultIndex) ? menu_.defaultIndex
                                            : nextSelectable(menu_, -1, +1, enabled);
  drawView();
  auto chosen = [&](int index) {
    return Result{Outcome::Chosen, menu_.items[index].command, -1};
  };
  while (true) {
    TEvent e;
    getEvent(e);
    // After the input has ended, the program's getEvent() returns empty events without waiting, so
    // this loop would spin for ever without the test.
    if (p && p->inputEnded() && e.what == evNothing) return {};
    if (e.what == evKeyDown) {
      const std::uint16_t code = e.keyDown.keyCode;
      const int n = static_cast<int>(menu_.items.size());
      switch (code) {
        // With nothing highlighted, Up starts from 0 and so tries the last item first, while Down
        // starts from n - 1 and tries item 0 first.
        case key::kUp: current_ = nextSelectable(menu_, current_ < 0 ? 0 : current_, -1, enabled); break;
        case key::kDown: current_ = nextSelectable(menu_, current_ < 0 ? n - 1 : current_, +1, enabled); break;
        // Home steps forward from the last index to reach item 0; End steps back from 0 to reach
        // the last. Either one moves on past items that cannot be selected.
        case key::kHome: current_ = nextSelectable(menu_, n - 1, +1, enabled); break;
        case key::kEnd: current_ = nextSelectable(menu_, 0, -1, enabled); break;
        case key::kEnter:
          if (selectable(current_)) return chosen(current_);
          break;
        case key::kEsc: return {};
        case key::kLeft:
          // Left and Right mean something only under a bar, where runFrom() moves to the
          // neighbouring title.
          if (bar_) return {Outcome::Left, 0, -1};
          break;
        case key::kRight:
          if (bar_) return {Outcome::Right, 0, -1};
          break;
        default: {
          const auto fold = foldOf(p);
          // No character code points to an Alt combination. Under a bar its letter is tried on the
          // titles first, then on this box's own items; the title already open is passed over so
          // that its letter can still choose an item. A plain character is matched against this
          // box alone.
          if (e.keyDown.charCode == 0) {
            const unsigned char letter = altLetterOf(code);
            if (bar_ && letter) {
              const int title = findHotLetter(bar_->menu(), letter, fold);
              if (title >= 0 && title != bar_->openIndex()) return {Outcome::SwitchTo, 0, title};
            }
            if (letter) {
              const int i = findHotLetter(menu_, letter, fold);
              if (i >= 0 && selectable(i)) return chosen(i);
            }
          } else {
            const int i = findHotLetter(menu_, e.keyDown.charCode, fold);
            if (i >= 0 && selectable(i)) return chosen(i);
          }
          // A hot key anywhere in the menus still works while a menu is open.
          const TMenuItem* item = findHotKey(bar_ ? bar_->menu() : menu_, code);
          // An item that cannot be selected keeps the menu open, and the key has no other effect.
          if (item && itemSelectable(*item, enabled)) return {Outcome::Chosen, item->command, -1};
          break;
        }
      }
      drawView();
    } else if (e.what & evMouse) {
      const TPoint local = makeLocal(e.mouse.where);
      const int i = itemAt(local);
      const bool inside = getExtent().contains(local);
      if (inside) {
        // Over a separator, a disabled item or the frame, the highlight stays on the last
        // selectable item.
        if (i >= 0 && i != current_ && selectable(i)) {
          current_ = i;
          drawView();
        }
        // Choosing on release lets the user press on a title, drag down to an item and let go, as
        // well as click twice.
        if (e.what == evMouseUp && selectable(i)) return chosen(i);
      } else if (bar_ && bar_->containsMouse(e)) {
        const int title = bar_->titleAt(bar_->makeLocal(e.mouse.where).x);
        // A press on the open title closes the menu. A press on another title, or dragging over
        // one with a button held, switches to it; a press on the bar beside the titles gives -1
        // and leaves the menu open.
        if (e.what == evMouseDown && title == bar_->openIndex()) return {};
        if ((e.what == evMouseDown || (e.what == evMouseMove && e.mouse.buttons)) && title >= 0 &&
            title != bar_->openIndex())
          return {Outcome::SwitchTo, 0, title};
      } else if (e.what == evMouseDown) {
        return {};
      }
    } else if (e.what == evCommand && e.message.command == cmMenu) {
      return {};
    }
  }
}

// --- TMenuBar --------------------------------------------------------------

TMenuBar::TMenuBar(const TRect& bounds, TMenu menu) : TView(bounds), menu_(std::move(menu)) {
  options |= ofPreProcess;
  // Broadcasts are included because handleEvent() redraws the bar when the command set changes.
  eventMask = evMouseDown | evKeyDown | evCommand | evBroadcast;
}

int TMenuBar::titleLeft(int index) const {
  int x = kCharWidth;
  for (int i = 0; i < index; ++i) x += markupWidth(menu_.items[i].name) + kTitleGap;
  return x;
}

// Each title covers one cell before its name and one after, so neighbouring areas touch without
// overlapping. With names 4 and 6 cells wide, the texts start at cells 1 and 7, and the areas are
// cells 0 to 5 and 6 to 13.
int TMenuBar::titleAt(int x) const {
  for (int i = 0; i < static_cast<int>(menu_.items.size()); ++i) {
    const int left = titleLeft(i) - kCharWidth;
    if (x >= left && x < left + markupWidth(menu_.items[i].name) + kTitleGap) return i;
  }
  return -1;
}

void TMenuBar::draw(Canvas& canvas) {
  fillRect(canvas, getExtent(), ui_colour::kMenuBack);
  bevelRect(canvas, getExtent(), true);
  const int ty = (size.y - kCharHeight) / 2;
  for (int i = 0; i < static_cast<int>(menu_.items.size()); ++i) {
    const auto& item = menu_.items[i];
    const int x = titleLeft(i);
    const bool enabled = itemSelectable(item, [this](int c) { return commandEnabled(c); });
    // The highlight covers the same width that titleAt() tests, and the dropped box starts at its
    // left edge.
    if (i == open_)
      fillRect(canvas, TRect(x - kCharWidth, 2, x + markupWidth(item.name) + kCharWidth, size.y - 2),
               ui_colour::kMenuSelectedBack);
    drawMarkup(canvas, x, ty, item.name, enabled ? ui_colour::kMenuText : ui_colour::kMenuDisabled,
               enabled ? ui_colour::kMenuHot : ui_colour::kMenuDisabled);
  }
}

// Blocks until the menus are done. While it runs, open_ tells draw() which title to highlight and
// tells the box which title it belongs to, so it must be set before a box opens.
int TMenuBar::runFrom(int index) {
  auto* p = program();
  const int n = static_cast<int>(menu_.items.size());
  if (!p || n == 0 || index < 0 || index >= n) return 0;
  open_ = index;
  int result = 0;
  while (true) {
    drawView();
    const TMenuItem& title = menu_.items[open_];
    // A title without a submenu acts as a command itself: it returns at once, with 0 if it cannot
    // be selected.
    if (!title.subMenu) {
      result = itemSelectable(title, [this](int c) { return commandEnabled(c); }) ? title.command : 0;
      break;
    }
    TPoint where = makeGlobal({titleLeft(open_) - kCharWidth, size.y});
    const TPoint boxSize = TMenuBox::sizeFor(*title.subMenu);
    where.x = std::max(0, std::min(where.x, p->size.x - boxSize.x));
    // The program owns the box, and the bare pointer is good only until destroy(); the result is
    // copied out before that.
    TMenuBox* box = p->insert(std::make_unique<TMenuBox>(where, *title.subMenu, this));
    const TMenuBox::Result r = box->run();
    p->destroy(box);
    if (r.outcome == TMenuBox::Outcome::Chosen) {
      result = r.command;
      break;
    }
    if (r.outcome == TMenuBox::Outcome::Cancelled) break;
    // Adding n - 1 steps back without a negative remainder: with 4 titles, title 0 goes to (0 + 3)
    // % 4 = 3.
    if (r.outcome == TMenuBox::Outcome::Left) open_ = (open_ + n - 1) % n;
    if (r.outcome == TMenuBox::Outcome::Right) open_ = (open_ + 1) % n;
    if (r.outcome == TMenuBox::Outcome::SwitchTo) open_ = r.barIndex;
  }
  // The bar must be idle again before the redraw, or the last title would stay highlighted.
  open_ = -1;
  drawView();
  return result;
}

void TMenuBar::handleEvent(TEvent& event) {
  TView::handleEvent(event);
  // The event is cleared even when the result is 0, so a cancelled menu still uses up the key or
  // click that opened it. A real command is queued and passes through the program's filter like
  // any other.
  auto post = [&](int command) {
    clearEvent(event);
    if (command != 0) putEvent(TEvent::command(command));
  };
  switch (event.what) {
    case evKeyDown: {
      const std::uint16_t code = event.keyDown.keyCode;
      if (event.keyDown.charCode == 0) {
        if (const unsigned char letter = altLetterOf(code)) {
          const int title = findHotLetter(menu_, letter, foldOf(program()));
          if (title >= 0) return post(runFrom(title));
        }
      }
      // With the menu command disabled, F10 is left uncleared and is not looked up among the hot
      // keys.
      if (code == key::kF10 && !commandEnabled(cmMenu)) return;
      if (const TMenuItem* item = findHotKey(menu_, code)) {
        const bool ok = itemSelectable(*item, [this](int c) { return commandEnabled(c); });
        // A hot key whose item is disabled posts 0, which uses up the key and runs nothing.
        return post(ok ? item->command : 0);
      }
      break;
    }
    case evCommand:
      if (event.message.command == cmMenu) post(runFrom(0));
      break;
    case evMouseDown: {
      const int title = titleAt(makeLocal(event.mouse.where).x);
      post(title >= 0 ? runFrom(title) : 0);
      break;
    }
    case evBroadcast:
      // Title colours depend on which commands are enabled.
      if (event.message.command == cmCommandSetChanged) drawView();
      break;
    default: break;
  }
}

// With no bar, the box can only be cancelled or return a choice, so one run is enough and no
// switching is handled.
int popupMenu(TProgram& program, const TMenu& menu, const TPoint* where) {
  const TPoint boxSize = TMenuBox::sizeFor(menu);
  TPoint at = where ? *where
                    : TPoint{(program.size.x - boxSize.x) / 2, (program.size.y - boxSize.y) / 2};
  // Keeps the box on the screen. With a width of 640 and a box of 120, x is at most 520; a box
  // wider than the screen starts at 0, so its left side stays visible.
  at.x = std::max(0, std::min(at.x, program.size.x - boxSize.x));
  at.y = std::max(0, std::min(at.y, program.size.y - boxSize.y));
  TMenuBox* box = program.insert(std::make_unique<TMenuBox>(at, menu, nullptr));
  const TMenuBox::Result r = box->run();
  program.destroy(box);
  return r.outcome == TMenuBox::Outcome::Chosen ? r.command : 0;
}

}  // namespace velmo
