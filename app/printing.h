#pragma once
// The application's printing: the printer port made from the printer device
// setting for every job, printer trouble asked on the desktop, the keyboard
// hook and the mouse pointer put aside while the printer works, and the
// commands Print and Printer setup.

#include <string>

#include "ui/toolkit/text_printing.h"
#include "print/printer_device.h"
#include "print/printer_jobs.h"
#include "print/screen_area.h"

namespace velmo {

class TMainApp;
struct AppState;

// The device of the setting, or nothing when the setting is not usable.
std::optional<PrinterDevice> ConfiguredPrinterDevice(const AppState& state);

// Prints the area on the dot-matrix printer with the placement chosen for
// this job (the setting itself stays as it is).
PrintResult PrintAreaOnPrinter(TMainApp& app, const ScreenArea& area, int placement);

// Text files on the printer: the text viewer's print command and whoever
// else prints a file (the research search's result).
class AppTextFilePrinter final : public TextFilePrinter {
 public:
  explicit AppTextFilePrinter(TMainApp& app) : app_(app) {}
  int PrintTextFile(TProgram& program, const std::string& name, PrintedFileDisposal disposal,
                    bool showBox) override;

 private:
  TMainApp& app_;
};

// cmPrintScreen and cmPrinterSetup.
void InstallPrintCommands(TMainApp& app);

}  // namespace velmo
