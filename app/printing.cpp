/*
 * Carries out the application's print jobs. A job makes its own PrinterSession, which holds the
 * port and the checker for as long as the job lasts, so a changed device setting counts from the
 * next job on. The command handlers keep a reference to the application, which must outlive them.
 */
#include "app/printing.h"

#include "app/commands.h"
#include "app/main_app.h"
#include "app/screen_print.h"
#include "model/core/cp866.h"
#include "print/printer_checker_ui.h"
#include "print/printer_setup_dialog.h"
#include "ui/platform/backend.h"
#include "ui/toolkit/message_box.h"

namespace velmo {
namespace {

// For the time of a job the keyboard hook is taken away and the pointer
// hidden; both come back however the job ends.
class PrinterSession {
 public:
  explicit PrinterSession(TMainApp& app)
      : app_(app),
        pointerShown_(app.backend().mouseVisible()),
        port_(ConfiguredPrinterDevice(app.state())),
        checker_(app, [&app](const std::string& text, std::uint16_t options) {
          // The options word holds the box's kind in the low byte and its buttons in the high
          // byte, which stays unshifted: 0x0402 becomes 0x02 and 0x0400.
          return app.messageBox(text, options & 0xFF, options & 0xFF00);
        }) {
    app_.setKeyboardHookInstalled(false);
    app_.backend().showMouse(false);
  }
  ~PrinterSession() {
    // The pointer returns to the state found at the start, so one that was hidden stays hidden.
    app_.backend().showMouse(pointerShown_);
    app_.setKeyboardHookInstalled(true);
  }

  PrinterPort& port() { return port_; }
  PrinterChecker& checker() { return checker_; }

 private:
  TMainApp& app_;
  bool pointerShown_;
  DevicePrinterPort port_;
  ToolkitPrinterChecker checker_;
};

}  // namespace

std::optional<PrinterDevice> ConfiguredPrinterDevice(const AppState& state) {
  return ParsePrinterDevice(state.printerDevice, state.tempDir);
}

PrintResult PrintAreaOnPrinter(TMainApp& app, const ScreenArea& area, int placement) {
  // Tested before the session starts, so an empty area leaves hook and pointer alone.
  if (area.empty()) return PrintResult::NothingToPrint;
  PrinterSession session(app);
  return PrintViewImage(area, app.state().printer, placement, app.backend().screen().height(), session.port(),
                        session.checker());
}

int AppTextFilePrinter::PrintTextFile(TProgram& program, const std::string& name, PrintedFileDisposal disposal,
                                      bool showBox) {
  TWindow* box = showBox ? openWaitBox(program, utf8ToCp866("Печатаем файл ~") + name) : nullptr;
  int result = 0;
  {
    // The inner block ends the session, and with it brings back hook and pointer, before the wait
    // box is closed.
    PrinterSession session(app_);
    // The qualifier is needed because the method of the same name hides the free function.
    result = velmo::PrintTextFile(name, disposal, session.port(), session.checker());
  }
  if (box) closeWaitBox(program, box);
  return result;
}

void InstallPrintCommands(TMainApp& app) {
  app.setCommandHandler(cmPrintScreen, [&app](TEvent&) {
    PrintScreen(app);
    return true;
  });
  app.setCommandHandler(cmPrinterSetup, [&app](TEvent&) {
    AppState& state = app.state();
    PrinterSetupDialog(app, state.printer, state.printerDevice, state.screenModeIndex);
    return true;
  });
}

}  // namespace velmo
