#include "app/screen_print.h"

#include <optional>
#include <vector>

#include "app/commands.h"
#include "app/main_app.h"
#include "app/printing.h"
#include "model/core/cp866.h"
#include "print/pcx_file.h"
#include "ui/platform/backend.h"
#include "ui/platform/canvas.h"
#include "ui/toolkit/desktop.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/status_line.h"
#include "ui/toolkit/std_dialogs.h"
#include "ui/toolkit/window.h"

namespace velmo {
namespace {

constexpr std::size_t kFileNameLength = 79;

std::optional<int> askRussian(TMainApp& app, const char* title, std::vector<const char*> items, int preset) {
  std::vector<std::string> texts;
  for (const char* item : items) texts.push_back(utf8ToCp866(item));
  return radioDialog(app, utf8ToCp866(title), {}, texts, preset);
}

// The application's help context for the time of printing: the status line
// offers only the interruption.
class PrintingHelpContext {
 public:
  explicit PrintingHelpContext(TMainApp& app) : app_(app), saved_(app.helpCtx) { set(hcPrinting); }
  ~PrintingHelpContext() { set(saved_); }

 private:
  void set(int context) {
    app_.helpCtx = context;
    if (app_.statusLine()) app_.statusLine()->update();
  }
  TMainApp& app_;
  int saved_;
};

void saveAsPcx(TMainApp& app, const ScreenArea& area, bool landscape, const std::string& offered) {
  const std::optional<std::string> name =
      inputLineDialog(app, utf8ToCp866("Имя файла для сохранения?"), {}, offered, int(kFileNameLength));
  if (!name) return;
  if (!WritePcx(area, *name, landscape)) {
    app.messageBox("\x03" + utf8ToCp866("Ошибка записи файла ~") + *name, mfError, mfOKButton);
  }
}

}  // namespace

std::string PcxFileNameFor(const TWindow* window) {
  if (!window) return "SCREEN.PCX";
  const std::string& title = window->title();
  if (title.size() <= 3) return title + "PCX";
  return title.substr(0, title.size() - 3) + "PCX";
}

bool FillsDesktop(const TWindow& window, const TDesktop& desktop) {
  return window.origin == TPoint{} && window.size == desktop.size;
}

ScreenArea AreaOfView(const TView* view, const Canvas& screen) {
  if (!view || !view->visible()) return {};
  const TPoint corner = view->makeGlobal({});
  return ScreenArea{&screen, corner.x, corner.y, view->size.x, view->size.y};
}

void PrintScreen(TMainApp& app) {
  const std::optional<int> target = askRussian(app, "Печать экрана:", {"В файл ИмяМодели.PCX", "На матричный принтер"}, 0);
  if (!target) return;
  PrintingHelpContext printing(app);
  TDesktop* desktop = app.desktop();
  TWindow* window = desktop ? desktop->currentWindow() : nullptr;
  const std::string fileName = PcxFileNameFor(window);
  bool wholeScreen = window == nullptr;
  if (window && !FillsDesktop(*window, *desktop)) {
    wholeScreen = askRussian(app, "Что печатать:", {"Содержимое выбранного окна", "Весь экран"}, 0).value_or(0) == 1;
  }
  const std::optional<int> placement = askRussian(
      app, "Как размещать на листе:", {"Портрет (лист вертикально)", "Ландшафт (лист горизонтально)"},
      app.state().printer.graphPlacement);
  if (!placement) return;
  // Each kind of window names its view: a graph window its graph view, the
  // research window its research view, any other its topmost subview.
  TView* view = wholeScreen ? static_cast<TView*>(desktop) : window->viewToPrint();
  // The picture as the screen shows it once the questions are gone; later
  // boxes (printer trouble, the file name) do not get into it.
  app.flushScreen();
  const Canvas picture = app.backend().screen();
  const ScreenArea area = AreaOfView(view, picture);
  if (*target == 1) {
    PrintAreaOnPrinter(app, area, *placement);
  } else {
    saveAsPcx(app, area, *placement == 1, fileName);
  }
}

}  // namespace velmo
