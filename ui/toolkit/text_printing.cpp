/*
 * Stands in for a printer by showing a centred notice in the program's language and returning a
 * failure code; the file name, disposal and box flag are ignored.
 */
#include "ui/toolkit/text_printing.h"

#include "model/core/text_pair.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/program.h"

namespace velmo {

int PrintingNotAvailable::PrintTextFile(TProgram& program, const std::string&, PrintedFileDisposal,
                                        bool) {
  const TextPair message =
      TextPair::fromUtf8("\x03Printing is not available", "\x03Печать недоступна");
  messageBox(program, message.pick(program.language()), mfInformation | mfOKButton);
  return kPrintingNotAvailable;
}

}  // namespace velmo
