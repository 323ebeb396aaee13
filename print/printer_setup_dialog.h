#pragma once
// The printer setup dialog "Принтер": printer type, print width, placement
// of graphs on the sheet, and the device the byte stream goes to.

#include <string>

#include "print/printer_settings.h"
#include "ui/toolkit/geometry.h"

namespace velmo {

class TProgram;

// The dialog's bounds in the desktop for a screen mode: (120, 60)-(520, 220),
// 57 pixels higher in mode 0 and 60 lower in mode 2.
TRect PrinterSetupBounds(int screenModeIndex);

// Shows the settings and the printer device (see print/printer_device.h);
// true, with both changed to the choices, when it was confirmed. Cancel
// leaves them as they were.
bool PrinterSetupDialog(TProgram& program, PrinterSettings& settings, std::string& device, int screenModeIndex);

}  // namespace velmo
