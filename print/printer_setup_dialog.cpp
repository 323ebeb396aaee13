/*
 * Builds the printer setup dialog, fills it from the settings, runs it and copies the choices back
 * unless it was cancelled. The position of an item in a radio group is the number stored in
 * PrinterSettings, so reordering the items would change what saved settings mean. The device line
 * uses the parser that defines the port's target, so a command it cannot split is refused while
 * the dialog is open.
 */
#include "print/printer_setup_dialog.h"

#include <memory>
#include <string>
#include <vector>

#include "model/core/cp866.h"
#include "print/printer_device.h"
#include "ui/toolkit/button.h"
#include "ui/toolkit/cluster.h"
#include "ui/toolkit/dialog.h"
#include "ui/toolkit/input_line.h"
#include "ui/toolkit/program.h"
#include "ui/toolkit/static_text.h"

namespace velmo {
namespace {

std::vector<std::string> typeItems(Language language) {
  return {utf8ToCp866("Epson       "), utf8ToCp866("IBM         "),
          TextPair::fromUtf8("7-pin", "7-игольчатые").pick(language)};
}

// BitImageCommand reads these positions: 1 to 4 give the letters K, L, Y and Z, and 0 takes its
// default branch. Choosing "137 mm" stores 2 and so prints with ESC "L" in horizontal placement.
std::vector<std::string> widthItems(Language language) {
  return {"170 mm (Epson)", "274 mm", "137 mm",
          "137 mm (" + TextPair::fromUtf8("Skip 2-nd point)", "Через точку)").pick(language), "68 mm"};
}

// The device line refuses a print command it cannot start: "|" without a
// program, or a quote left open.
class TPrinterDeviceLine : public TInputLine {
 public:
  TPrinterDeviceLine(const TRect& bounds, Language language)
      : TInputLine(bounds, int(kPrinterDeviceLength)), language_(language) {}

 protected:
  bool checkText(std::string& why) const override {
    // Only whether the text parses matters here, not the resulting path, so an empty temporary
    // directory will do. An empty line passes and stands for the default file.
    if (ParsePrinterDevice(text(), {})) return true;
    // Split after \x03 because the "Af" of "After" would be read as hex digits of the escape.
    why = TextPair::fromUtf8("\x03" "After | give a program and its arguments, quotes in pairs",
                             "\x03После | укажите программу и её аргументы, кавычки парами")
              .pick(language_);
    return false;
  }

 private:
  Language language_;
};

}  // namespace

// The dialog is 400 by 160. Index 0 moves its top from 60 up to 3, index 2 down to 120, and other
// indexes leave it at 60.
TRect PrinterSetupBounds(int screenModeIndex) {
  TRect bounds(120, 60, 520, 220);
  if (screenModeIndex == 0) return bounds.move(0, -57);
  if (screenModeIndex == 2) return bounds.move(0, 60);
  return bounds;
}

bool PrinterSetupDialog(TProgram& program, PrinterSettings& settings, std::string& device, int screenModeIndex) {
  const Language language = program.language();
  std::unique_ptr<TWindow> dialog = std::make_unique<TDialog>(PrinterSetupBounds(screenModeIndex), utf8ToCp866("Принтер"));
  // The dialog takes over each inserted view; the plain pointers kept here own nothing and are
  // good only while the dialog lives. A group is inserted before its label because the label needs
  // the pointer to it.
  auto* type = dialog->insert(std::make_unique<TRadioButtons>(TRect(15, 40, 162, 65), typeItems(language)));
  dialog->insert(std::make_unique<TLabel>(TRect(15, 30, 162, 40), utf8ToCp866("~Т~ип принтера"), type));
  auto* width = dialog->insert(std::make_unique<TRadioButtons>(TRect(175, 35, 384, 76), widthItems(language)));
  dialog->insert(std::make_unique<TLabel>(TRect(175, 25, 384, 35), utf8ToCp866("~Ш~ирина печати"), width));
  auto* placement = dialog->insert(std::make_unique<TRadioButtons>(
      TRect(113, 95, 272, 112), std::vector<std::string>{utf8ToCp866("Горизонтальное"), utf8ToCp866("Вертикальное")}));
  dialog->insert(std::make_unique<TLabel>(TRect(113, 85, 384, 95), utf8ToCp866("~Р~асположение графиков на листе"),
                                          placement));
  // Between the placement and the buttons: where the byte stream goes.
  auto* deviceLine = dialog->insert(std::make_unique<TPrinterDeviceLine>(TRect(113, 114, 384, 124), language));
  dialog->insert(std::make_unique<TLabel>(TRect(15, 114, 110, 124), utf8ToCp866("~У~стройство"), deviceLine));
  dialog->insert(std::make_unique<TButton>(TRect(98, 126, 188, 144), utf8ToCp866("О~к~"), cmOK, true));
  dialog->insert(std::make_unique<TButton>(TRect(198, 126, 288, 144), utf8ToCp866("~О~тменить"), cmCancel));

  type->setValue(static_cast<std::uint32_t>(settings.printerType));
  width->setValue(static_cast<std::uint32_t>(settings.printWidth));
  placement->setValue(settings.graphPlacement);
  deviceLine->setText(device);
  type->select();
  // Cancel returns before anything is copied, so `settings` and `device` keep their old values.
  // The controls are read after the dialog has run, so it must still exist then.
  if (program.execDialog(dialog) == cmCancel) return false;
  settings.printerType = static_cast<std::int16_t>(type->chosen());
  settings.printWidth = static_cast<std::int16_t>(width->chosen());
  // Whatever is not the first item is stored as 1, so the field holds only 0 or 1.
  settings.graphPlacement = placement->chosen() == 0 ? 0 : 1;
  device = deviceLine->text();
  return true;
}

}  // namespace velmo
