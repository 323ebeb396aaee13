#pragma once
// Small ready-made dialogs: a choice among radio buttons, a line of text
// and a number. Both are centred on the desktop and have OK (the default) and
// Cancel buttons; Cancel gives nothing.

#include <optional>
#include <string>
#include <vector>

#include "ui/toolkit/geometry.h"

namespace velmo {

class TDialog;
class TProgram;

// The index of the chosen item, starting at `initial`.
std::optional<int> radioDialog(TProgram& program, const std::string& title,
                               const std::string& subtitle, const std::vector<std::string>& items,
                               int initial = 0);

// The confirmed text, starting with `initial` (at most `maxLength` characters).
std::optional<std::string> inputLineDialog(TProgram& program, const std::string& title,
                                           const std::string& label, const std::string& initial,
                                           int maxLength = 80);

// The confirmed number, starting with the text `initial`: OK keeps the
// dialog open with the number line's message until the text is a number
// within min ... max.
std::optional<double> realInputDialog(TProgram& program, const std::string& title,
                                      const std::string& label, const std::string& initial,
                                      double min, double max);

// Bounds of a w x h dialog centred on the desktop (limited to it).
TRect centredOnDesktop(const TProgram& program, int w, int h);
// OK (the default) and Cancel side by side at `y`, centred in the dialog.
void addOkCancelButtons(const TProgram& program, TDialog& dialog, int y);

// The labels of the OK and Cancel buttons in the program's language.
std::string okButtonText(const TProgram& program);
std::string cancelButtonText(const TProgram& program);

}  // namespace velmo
