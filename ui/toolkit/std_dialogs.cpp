/*
 * Builds small modal dialogs sized to their texts, runs them through the program and returns a
 * result only when cmOK ended them. Each dialog owns its controls, while the functions keep plain
 * pointers to read them afterwards; that works because execDialog hands the dialog back and the
 * local window keeps it alive until the value is taken. The text and number dialogs share one
 * builder and differ in the input line they create and how they read it.
 */
#include "ui/toolkit/std_dialogs.h"

#include <algorithm>
#include <functional>
#include <memory>

#include "ui/toolkit/button.h"
#include "ui/toolkit/cluster.h"
#include "ui/toolkit/commands.h"
#include "ui/toolkit/desktop.h"
#include "ui/toolkit/dialog.h"
#include "ui/toolkit/draw_utils.h"
#include "ui/toolkit/input_line.h"
#include "ui/toolkit/program.h"
#include "ui/toolkit/static_text.h"
#include "ui/toolkit/text_markup.h"

namespace velmo {

namespace {

constexpr int kButtonWidth = 10 * kCharWidth;
constexpr int kButtonHeight = 16;
constexpr int kRow = 10;

int textWidth(const std::string& s) { return markupWidth(s); }

}  // namespace

TRect centredOnDesktop(const TProgram& program, int w, int h) {
  const TRect desk = program.desktop() ? program.desktop()->getExtent()
                                       : TRect(0, 0, program.size.x, program.size.y);
  // Limiting the size first keeps the corner from going negative. On a 320 by 200 desktop a 200 by
  // 100 dialog gets (60, 50) to (260, 150), relative to the desktop.
  w = std::min(w, desk.width());
  h = std::min(h, desk.height());
  const TPoint a{(desk.width() - w) / 2, (desk.height() - h) / 2};
  return TRect(a, a + TPoint{w, h});
}

void addOkCancelButtons(const TProgram& program, TDialog& d, int y) {
  const TRect c = d.clientRect();
  // Two buttons and a gap of one character, 21 characters in all, are centred as one block.
  const int total = 2 * kButtonWidth + kCharWidth;
  const int x = c.a.x + (c.width() - total) / 2;
  d.insert(std::make_unique<TButton>(TRect(x, y, x + kButtonWidth, y + kButtonHeight),
                                     okButtonText(program), cmOK, true));
  const int x2 = x + kButtonWidth + kCharWidth;
  d.insert(std::make_unique<TButton>(TRect(x2, y, x2 + kButtonWidth, y + kButtonHeight),
                                     cancelButtonText(program), cmCancel));
}

std::string okButtonText(const TProgram& program) {
  return TextPair::fromUtf8("O~k~", "O~к~").pick(program.language());
}

std::string cancelButtonText(const TProgram& program) {
  return TextPair::fromUtf8("~C~ancel", "~О~тменить").pick(program.language());
}

std::optional<int> radioDialog(TProgram& program, const std::string& title,
                               const std::string& subtitle, const std::vector<std::string>& items,
                               int initial) {
  // The widest need wins. In characters, a title of 10 needs 18, the buttons need 24 and an item
  // of 20 needs 29, so the dialog is 29 wide.
  int width = std::max({textWidth(title) + 8 * kCharWidth, textWidth(subtitle) + 4 * kCharWidth,
                        2 * kButtonWidth + 4 * kCharWidth});
  for (const auto& item : items) width = std::max(width, textWidth(item) + 9 * kCharWidth);
  const int subtitleRows = subtitle.empty() ? 0 : 1;
  // This sum mirrors the layout below and must change with it: a subtitle and three items take 6 +
  // 40 + 8 + 16 + 6 = 76 besides title and frame.
  const int height = kTitleHeight + 6 + (subtitleRows + static_cast<int>(items.size())) * kRow + 8 +
                     kButtonHeight + 6 + kFrameWidth;
  auto d = std::make_unique<TDialog>(centredOnDesktop(program, width, height), title);
  const TRect c = d->clientRect();
  int y = c.a.y + 4;
  if (subtitleRows) {
    d->insert(std::make_unique<TStaticText>(TRect(c.a.x + kCharWidth, y, c.b.x - kCharWidth, y + kRow),
                                            subtitle));
    y += kRow;
  }
  const int clusterHeight = static_cast<int>(items.size()) * kRow;
  auto* radios = d->insert(std::make_unique<TRadioButtons>(
      TRect(c.a.x + kCharWidth, y, c.b.x - kCharWidth, y + clusterHeight), items));
  // An initial index out of range moves to the nearest item: with three items, 7 becomes 2 and -1
  // becomes 0. The inner max keeps the upper bound at 0 for an empty list.
  radios->setValue(static_cast<std::uint32_t>(std::clamp(initial, 0, std::max(0, static_cast<int>(items.size()) - 1))));
  addOkCancelButtons(program, *d, y + clusterHeight + 8);
  // Selected after all insertions, so that the dialog opens with the focus on the choices rather
  // than on a button.
  radios->select();
  // execDialog takes a reference to a TWindow pointer, which a TDialog pointer cannot bind to, so
  // ownership moves to a base pointer first. `radios` still points into the same dialog.
  std::unique_ptr<TWindow> window = std::move(d);
  const int result = program.execDialog(window);
  if (result != cmOK) return std::nullopt;
  return radios->chosen();
}

namespace {

// A dialog of one labelled input line made by `makeLine` in the bounds it
// is given, with OK and Cancel; `take` reads the line when OK confirmed it
// (a number line refuses OK until its text is acceptable).
void runLineDialog(TProgram& program, const std::string& title, const std::string& label,
                   const std::function<std::unique_ptr<TInputLine>(const TRect&)>& makeLine,
                   const std::string& initial, const std::function<void(const TInputLine&)>& take) {
  // At least 40 characters wide, so short titles and labels still leave room to type.
  const int width = std::max({textWidth(title) + 8 * kCharWidth, textWidth(label) + 4 * kCharWidth,
                              40 * kCharWidth});
  const int height = kTitleHeight + 6 + kRow + 12 + 10 + kButtonHeight + 6 + kFrameWidth;
  auto d = std::make_unique<TDialog>(centredOnDesktop(program, width, height), title);
  const TRect c = d->clientRect();
  const int y = c.a.y + 4;
  // The line is made before the label, which needs its address as link. Moving the owning pointer
  // into the dialog later does not move the object, so `input` stays valid.
  std::unique_ptr<TInputLine> line =
      makeLine(TRect(c.a.x + kCharWidth, y + kRow, c.b.x - kCharWidth, y + kRow + 12));
  TInputLine* input = line.get();
  d->insert(std::make_unique<TLabel>(TRect(c.a.x + kCharWidth, y, c.b.x - kCharWidth, y + kRow), label, input));
  d->insert(std::move(line));
  input->setText(initial);
  addOkCancelButtons(program, *d, y + kRow + 12 + 10);
  input->select();
  std::unique_ptr<TWindow> window = std::move(d);
  // `take` must run here, while `window` still owns the line; on any other result it is not called
  // and the caller's optional stays empty.
  if (program.execDialog(window) == cmOK) take(*input);
}

}  // namespace

std::optional<std::string> inputLineDialog(TProgram& program, const std::string& title,
                                           const std::string& label, const std::string& initial,
                                           int maxLength) {
  // Confirming an empty line gives an empty string, which differs from the empty optional of a
  // cancelled dialog.
  std::optional<std::string> typed;
  runLineDialog(
      program, title, label,
      [&](const TRect& r) { return std::make_unique<TInputLine>(r, maxLength); }, initial,
      [&](const TInputLine& line) { typed = line.text(); });
  return typed;
}

std::optional<double> realInputDialog(TProgram& program, const std::string& title,
                                      const std::string& label, const std::string& initial,
                                      double min, double max) {
  std::optional<double> number;
  // The cast in the reading function holds only because the making function beside it creates a
  // TRealInputLine; change the two together.
  runLineDialog(
      program, title, label,
      [&](const TRect& r) { return std::make_unique<TRealInputLine>(r, min, max); }, initial,
      [&](const TInputLine& line) { number = static_cast<const TRealInputLine&>(line).value(); });
  return number;
}

}  // namespace velmo
