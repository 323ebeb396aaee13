#pragma once
// The two print jobs: a screen area as bit-image graphics, and a text file
// line by line. Both are synchronous and check the printer after every
// write; a retry starts the picture again from its top (after a reset) or
// writes the same character of the text again.

#include <filesystem>
#include <string>

#include "print/printer_port.h"
#include "print/printer_settings.h"
#include "print/screen_area.h"
#include "ui/toolkit/text_printing.h"

namespace velmo {

enum class PrintResult { Printed, Aborted, NothingToPrint };

// `placement` 0 prints the screen rows across the paper, 1 turns the
// picture by 90 degrees; `screenHeight` is the height of the screen mode,
// which chooses the vertical bit-image command.
PrintResult PrintViewImage(const ScreenArea& area, const PrinterSettings& settings, int placement,
                           int screenHeight, PrinterPort& port, PrinterChecker& checker);

// The code of a text file that cannot be opened.
inline constexpr int kPrintFileNotFound = 2;
// The code of a text job the user cancelled.
inline constexpr int kPrintCancelled = -1;

// Prints the file's lines, each ended with CR LF, with the IBM type's reset
// whatever type is set. 0 when all was printed; otherwise the I/O result of
// the printer trouble that ended it, kPrintCancelled, or kPrintFileNotFound.
// The file is emptied or deleted as asked only when it was printed whole.
int PrintTextFile(const std::filesystem::path& name, PrintedFileDisposal disposal, PrinterPort& port,
                  PrinterChecker& checker);

}  // namespace velmo
