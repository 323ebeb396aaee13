/*
 * Builds message boxes from an options word and either runs them for an answer or leaves them open
 * as wait boxes. Both sorts share one frame and text area; a box that asks then gets a centred row
 * of buttons and runs through the program's execDialog(). A wait box is put on the desktop without
 * a modal loop, so the caller carries on working and must close it. Titles and labels are picked
 * by the program's language when the box is built.
 */
#include "ui/toolkit/message_box.h"

#include <memory>
#include <vector>

#include "ui/platform/canvas.h"
#include "ui/toolkit/button.h"
#include "ui/toolkit/commands.h"
#include "ui/toolkit/desktop.h"
#include "ui/toolkit/dialog.h"
#include "ui/toolkit/draw_utils.h"
#include "ui/toolkit/program.h"
#include "ui/toolkit/static_text.h"
#include "ui/toolkit/std_dialogs.h"

namespace velmo {

namespace {

constexpr int kButtonHeight = 16;
constexpr int kButtonGap = 6;

std::unique_ptr<TDialog> makeBox(TProgram& program, std::string_view text, int kind) {
  const TRect bounds =
      centredOnDesktop(program, kMessageBoxColumns * kCharWidth, kMessageBoxRows * kCharHeight);
  auto box = std::make_unique<TDialog>(bounds, messageBoxTitle(kind).pick(program.language()));
  const TRect client = box->clientRect();
  // Leaves room for the button row that messageBox() places 3 pixels above the bottom. With a
  // client bottom of 120, the text ends at 98 and the buttons run from 101 to 117.
  const int textBottom = client.b.y - kButtonHeight - 6;
  box->insert(std::make_unique<TStaticText>(
      TRect(client.a.x + kCharWidth / 2, client.a.y + 2, client.b.x - kCharWidth / 2, textBottom),
      std::string(text)));
  return box;
}

}  // namespace

TextPair messageBoxTitle(int kind) {
  switch (kind) {
    case mfWarning: return TextPair::fromUtf8("~ Warning ", "~ Предупреждение ");
    case mfError: return TextPair::fromUtf8("~ Error ", "~ Ошибка ");
    case mfInformation: return TextPair::fromUtf8(" Information", " Информация");
    case mfConfirmation: return TextPair::fromUtf8("~ Confirm ", "~ Подтвердите ");
    case mfAttention: return TextPair::fromUtf8("~ Attention ! ", "~ Внимание ! ");
    case mfOrder: return TextPair::fromUtf8("~ Order ", "~ Приказ ");
    case mfWait: return TextPair::fromUtf8(" Wait, please...", " Подождите...");
    default: return {};
  }
}

// The low byte is the kind and the high byte the buttons: 0x0B03 is a confirmation with Yes, No
// and Cancel.
int messageBox(TProgram& program, std::string_view text, std::uint16_t options) {
  const int kind = options & 0xFF;
  if (kind == mfWait) {
    openWaitBox(program, text);
    return 0;
  }
  auto box = makeBox(program, text, kind);
  struct Spec {
    std::uint16_t flag;
    TextPair label;
    int command;
  };
  // The order here is the order on screen from left to right, whatever order the caller names the
  // flags in, and the first one present is selected when the box opens.
  const Spec specs[] = {
      {mfYesButton, TextPair::fromUtf8("~Y~es", "~Д~а"), cmYes},
      {mfNoButton, TextPair::fromUtf8("~N~o", "~Н~ет"), cmNo},
      {mfOKButton, TextPair::fromUtf8("O~k~", "O~к~"), cmOK},
      {mfCancelButton, TextPair::fromUtf8("~C~ancel", "~О~тменить"), cmCancel},
  };
  std::uint16_t flags = options & 0xFF00;
  // High bits that match no button do not count, so the box always gets at least one.
  if ((flags & (mfYesButton | mfNoButton | mfOKButton | mfCancelButton)) == 0) flags |= mfOKButton;
  std::vector<const Spec*> chosen;
  for (const auto& s : specs)
    if (flags & s.flag) chosen.push_back(&s);
  std::vector<int> widths;
  int total = 0;
  for (const Spec* s : chosen) {
    // Sized by the label in the current language plus a cell on each side, but never under 8
    // cells, so short labels do not give tiny buttons.
    const int w = std::max(markupWidth(s->label.pick(program.language())) + 2 * kCharWidth, 8 * kCharWidth);
    widths.push_back(w);
    total += w;
  }
  // The test keeps the unsigned size() - 1 from wrapping on an empty list.
  total += kButtonGap * static_cast<int>(chosen.size() > 0 ? chosen.size() - 1 : 0);
  const TRect client = box->clientRect();
  // Two buttons of 64 with the gap of 6 total 134; in a client area 300 wide the row starts 83
  // pixels in.
  int x = client.a.x + (client.width() - total) / 2;
  const int y = client.b.y - kButtonHeight - 3;
  TView* first = nullptr;
  for (std::size_t i = 0; i < chosen.size(); ++i) {
    auto* b = box->insert(std::make_unique<TButton>(TRect(x, y, x + widths[i], y + kButtonHeight),
                                                    chosen[i]->label.pick(program.language()),
                                                    chosen[i]->command, i == 0));
    if (!first) first = b;
    x += widths[i] + kButtonGap;
  }
  if (first) first->select();
  // execDialog() takes a reference to a TWindow pointer and hands the window back through it, so
  // the box is destroyed when this function returns.
  std::unique_ptr<TWindow> window = std::move(box);
  return program.execDialog(window);
}

// Returns nullptr when the program has no desktop; closeWaitBox() accepts that.
TWindow* openWaitBox(TProgram& program, std::string_view text) {
  auto box = makeBox(program, text, mfWait);
  box->flags = 0;  // nothing to close it with: its caller does
  return program.insertWindow(std::move(box));
}

void closeWaitBox(TProgram& program, TWindow* box) {
  if (box && box->owner) {
    auto* owner = box->owner;
    // The box leaves its owner at once, but dispose() delays its destruction, since code further
    // up the stack may still be using it.
    program.dispose(owner->remove(box));
  }
}

}  // namespace velmo
