/*
 * Turns the I/O result of a printer write into a verdict, asking the user where one is needed.
 * check() chooses the question, and ask() shows it in the program's language and puts the mouse
 * pointer back as it was.
 */
#include "print/printer_checker_ui.h"

#include "ui/platform/backend.h"
#include "ui/toolkit/commands.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/program.h"
#include "ui/toolkit/status_line.h"

namespace velmo {

TextPair PrinterNotReadyText() {
  return TextPair::fromUtf8("\x03Printer not ready. Prepare it.", "\x03Принтер не готов. Подготовьте его к печати.");
}

TextPair PrinterOutOfPaperText() {
  return TextPair::fromUtf8("\x03Printer out of paper. Prepare it.", "\x03Нет бумаги. Подготовьте принтер к печати.");
}

// The literal is split after \x03 because the "Ca" of "Cancel" are hex digits and would be read as
// part of the escape.
TextPair CancelPrintingText() { return TextPair::fromUtf8("\x03" "Cancel printing ?", "\x03Прекратить печать ?"); }

ToolkitPrinterChecker::ToolkitPrinterChecker(TProgram& program, PrinterMessageBox box)
    : program_(program), box_(std::move(box)) {
  if (!box_) {
    // The default box holds `this`, so a copy of the checker would carry a box that still points
    // at the first one.
    box_ = [this](const std::string& text, std::uint16_t options) { return messageBox(program_, text, options); };
  }
}

int ToolkitPrinterChecker::ask(const TextPair& text, std::uint16_t options) {
  Backend& backend = program_.backend();
  const bool pointerShown = backend.mouseVisible();
  backend.showMouse(true);
  const int answer = box_(text.pick(program_.language()), options);
  backend.showMouse(pointerShown);
  if (program_.statusLine()) program_.statusLine()->update();
  return answer;
}

PrinterCheck ToolkitPrinterChecker::check(int ioResult, bool askCancel) {
  switch (ioResult) {
    // Only a good write leaves the switch and can reach the cancel question; the other cases
    // return.
    case 0: break;
    case kPrinterNotReady:
    case kPrinterWriteFault:
    case kPrinterHardwareFailure:
      return ask(PrinterNotReadyText(), mfConfirmation | mfOKCancel) == cmOK ? PrinterCheck::Retry
                                                                            : PrinterCheck::Abort;
    case kPrinterOutOfPaper:
      return ask(PrinterOutOfPaperText(), mfConfirmation | mfOKCancel) == cmOK ? PrinterCheck::Retry
                                                                              : PrinterCheck::Abort;
    default: return PrinterCheck::Go;
  }
  // askCancel is tested first, so that no waiting key is asked for when the caller does not want
  // the question. An answer other than Yes lets the job go on.
  if (askCancel && program_.takeWaitingKey() &&
      ask(CancelPrintingText(), mfConfirmation | mfYesButton | mfNoButton) == cmYes) {
    return PrinterCheck::Cancelled;
  }
  return PrinterCheck::Go;
}

}  // namespace velmo
