/*
 * Builds a modal dialog with a title field and one row of controls per curve, fills it from the
 * properties, and copies the values back only after OK. The rows keep plain pointers to controls
 * that the dialog owns, so the dialog has to stay alive until the copying is done.
 */
#include "graphs/window/properties_dialog.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "model/core/cp866.h"
#include "ui/toolkit/button.h"
#include "ui/toolkit/cluster.h"
#include "ui/toolkit/desktop.h"
#include "ui/toolkit/dialog.h"
#include "ui/toolkit/input_line.h"
#include "ui/toolkit/program.h"
#include "ui/toolkit/static_text.h"
#include "ui/toolkit/std_dialogs.h"

namespace velmo {

namespace {

constexpr int kWidth = 400;
constexpr int kRow = 10;
constexpr int kTextLength = 80;

// Without a desktop the program's own size is used. The max keeps the top left corner in view when
// the dialog is larger than the desktop; on one 640 wide, a width of 400 starts at x = 120.
TRect Centred(TProgram& program, int width, int height) {
  const TRect desk = program.desktop() ? program.desktop()->getExtent() : TRect(0, 0, program.size.x, program.size.y);
  const TPoint a{std::max(0, (desk.width() - width) / 2), std::max(0, (desk.height() - height) / 2)};
  return TRect(a, a + TPoint{width, height});
}

struct CurveRow {
  TCheckBoxes* visible;
  TRealInputLine* scale;
  TInputLine* legend;
};

}  // namespace

bool EditGraphProperties(TProgram& program, GraphProperties& properties) {
  const int n = static_cast<int>(properties.Curves.size());
  // The part below the rows is fixed: with 3 curves the height is 118, the buttons run from 92 to
  // 108, and 10 pixels remain under them.
  const int height = n * kRow + 88;
  std::unique_ptr<TWindow> dialog = std::make_unique<TDialog>(Centred(program, kWidth, height), utf8ToCp866("Свойства"));
  auto* title = dialog->insert(std::make_unique<TInputLine>(TRect(25, 33, 375, 43), kTextLength));
  title->setText(properties.Title);
  dialog->insert(std::make_unique<TLabel>(TRect(107, 23, 375, 33), utf8ToCp866("~З~аголовок листа"), title));
  dialog->insert(std::make_unique<TStaticText>(TRect(16, 46, 375, 54), utf8ToCp866("График  Масштаб    Название")));
  std::vector<CurveRow> rows;
  for (int i = 0; i < n; ++i) {
    const CurveProperties& c = properties.Curves[static_cast<std::size_t>(i)];
    const int dy = kRow * i;
    CurveRow row{};
    // Curves are lettered by position, so index 0 shows as A and index 2 as C.
    row.visible = dialog->insert(std::make_unique<TCheckBoxes>(
        TRect(16, 56 + dy, 72, 64 + dy), std::vector<std::string>{std::string(1, static_cast<char>('A' + i))}));
    row.visible->setValue(c.Visible ? 1u : 0u);
    row.scale = dialog->insert(std::make_unique<TRealInputLine>(TRect(80, 56 + dy, 160, 64 + dy), -1e36, 1e36));
    row.scale->setValue(c.Scale);
    row.legend = dialog->insert(std::make_unique<TInputLine>(TRect(168, 56 + dy, 384, 64 + dy), kTextLength));
    row.legend->setText(c.Legend);
    rows.push_back(row);
  }
  const int buttonsTop = 62 + kRow * n;
  dialog->insert(std::make_unique<TButton>(TRect(110, buttonsTop, 190, buttonsTop + 16), okButtonText(program), cmOK, true));
  dialog->insert(std::make_unique<TButton>(TRect(210, buttonsTop, 290, buttonsTop + 16), cancelButtonText(program), cmCancel));
  title->select();
  // Any result but cmOK returns before the first assignment, leaving the caller's properties as
  // they were.
  if (program.execDialog(dialog) != cmOK) return false;

  properties.Title = title->text();
  for (int i = 0; i < n; ++i) {
    CurveProperties& c = properties.Curves[static_cast<std::size_t>(i)];
    const CurveRow& row = rows[static_cast<std::size_t>(i)];
    c.Visible = row.visible->checked(0);
    // When the field yields no number, the curve keeps the scale it came in with.
    if (const std::optional<double> v = row.scale->value()) c.Scale = *v;
    c.Legend = row.legend->text();
  }
  return true;
}

}  // namespace velmo
