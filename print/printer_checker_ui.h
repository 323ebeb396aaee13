#pragma once
// Checking the printer on the desktop: printer trouble asks "Prepare it."
// with OK (retry) and Cancel (abort), and a key pressed while printing asks
// whether to cancel. The mouse pointer shows for the question only.

#include <cstdint>
#include <functional>
#include <string>

#include "model/core/text_pair.h"
#include "print/printer_port.h"

namespace velmo {

class TProgram;

// Shows a message box (text, kind | buttons) and gives the answer.
using PrinterMessageBox = std::function<int(const std::string& text, std::uint16_t options)>;

// The texts of the checks (code page 866, centred).
TextPair PrinterNotReadyText();
TextPair PrinterOutOfPaperText();
TextPair CancelPrintingText();

class ToolkitPrinterChecker final : public PrinterChecker {
 public:
  // Without a box function the toolkit's message box is used.
  explicit ToolkitPrinterChecker(TProgram& program, PrinterMessageBox box = {});

  PrinterCheck check(int ioResult, bool askCancel) override;

 private:
  int ask(const TextPair& text, std::uint16_t options);

  TProgram& program_;
  PrinterMessageBox box_;
};

}  // namespace velmo
