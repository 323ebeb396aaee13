/*
 * Shows the key and mouse shortcuts that fit the current help context and turns them into
 * commands. update() picks the definition and the hint; drawing, hit testing and event handling
 * then work from that stored choice, and current_ is -1 while no definition fits. The definitions
 * stay as constructed, so pointers to their items remain valid.
 */
#include "ui/toolkit/status_line.h"

#include "ui/platform/canvas.h"
#include "ui/toolkit/draw_utils.h"
#include "ui/toolkit/program.h"

namespace velmo {

namespace {
constexpr int kItemGap = 2 * kCharWidth;
constexpr int kTextTop = 4;
}  // namespace

TStatusLine::TStatusLine(const TRect& bounds, std::vector<TStatusDef> defs)
    : TView(bounds), defs_(std::move(defs)) {
  eventMask = evMouseDown | evKeyDown | evBroadcast;
}

int TStatusLine::definitionFor(const std::vector<TStatusDef>& defs, int helpContext) {
  // Both ends of a range count and the first match wins: with 0 to 100 listed before 50 to 60,
  // context 55 gives index 0, so narrow ranges belong first.
  for (int i = 0; i < static_cast<int>(defs.size()); ++i)
    if (defs[i].minContext <= helpContext && helpContext <= defs[i].maxContext) return i;
  return -1;
}

void TStatusLine::update() {
  auto* p = program();
  if (!p) return;
  // A running modal view decides context and hint in place of the program.
  const TView* top = p->modalView();
  const int context = top ? top->getHelpCtx() : p->getHelpCtx();
  const int chosen = definitionFor(defs_, context);
  std::string hint = top ? top->hint() : p->hint();
  if (chosen != current_ || hint != hint_) {
    current_ = chosen;
    hint_ = std::move(hint);
    drawView();
  }
}

void TStatusLine::draw(Canvas& canvas) {
  fillRect(canvas, getExtent(), ui_colour::kMenuBack);
  bevelRect(canvas, getExtent(), true);
  int x = kCharWidth;
  if (current_ >= 0) {
    for (const auto& item : defs_[current_].items) {
      if (item.text.empty()) continue;
      const bool enabled = item.command == 0 || commandEnabled(item.command);
      drawMarkup(canvas, x, kTextTop, item.text,
                 enabled ? ui_colour::kMenuText : ui_colour::kMenuDisabled,
                 enabled ? ui_colour::kMenuHot : ui_colour::kMenuDisabled);
      // itemAt repeats this advance and the skipping of empty texts; change both together or
      // clicks land on the wrong item.
      x += markupWidth(item.text) + kItemGap;
    }
  }
  if (!hint_.empty()) {
    drawText(canvas, x, kTextTop, "\xB3 ", ui_colour::kMenuText);
    drawText(canvas, x + 2 * kCharWidth, kTextTop, hint_, ui_colour::kMenuText);
  }
}

const TStatusItem* TStatusLine::itemAt(int x) const {
  if (current_ < 0) return nullptr;
  int left = kCharWidth;
  for (const auto& item : defs_[current_].items) {
    if (item.text.empty()) continue;
    const int width = markupWidth(item.text);
    // The gap after an item belongs to none: an item three characters wide covers columns 1 to 3,
    // and the next one starts at column 6.
    if (x >= left && x < left + width) return &item;
    left += width + kItemGap;
  }
  return nullptr;
}

void TStatusLine::handleEvent(TEvent& event) {
  TView::handleEvent(event);
  // An event may arrive before the first update, when nothing has been chosen yet.
  if (current_ < 0) update();
  if (current_ < 0) return;
  if (event.what == evMouseDown) {
    const TStatusItem* item = itemAt(makeLocal(event.mouse.where).x);
    TEvent up;
    // The command runs when the button is let go over the same item.
    while (mouseEvent(up, evMouseMove)) {
    }
    if (item && item->command != 0 && up.what == evMouseUp &&
        itemAt(makeLocal(up.mouse.where).x) == item && commandEnabled(item->command))
      putEvent(TEvent::command(item->command));
    clearEvent(event);
  } else if (event.what == evKeyDown) {
    for (const auto& item : defs_[current_].items) {
      // Items with an empty text take part here too. The first match ends the search: an enabled
      // command replaces the key in the event itself, while a disabled one uses the key up.
      if (item.keyCode != 0 && item.keyCode == event.keyDown.keyCode && item.command != 0) {
        if (commandEnabled(item.command)) {
          event = TEvent::command(item.command);
        } else {
          clearEvent(event);
        }
        return;
      }
    }
  } else if (event.what == evBroadcast && event.message.command == cmCommandSetChanged) {
    drawView();
  }
}

}  // namespace velmo
