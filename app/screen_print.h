#pragma once
// The print command (Ctrl+P): what to print (a window's view or the whole
// desktop), where (a PCX file or the dot-matrix printer) and in which
// orientation, asked in three radio-button dialogs.

#include <string>

#include "print/screen_area.h"

namespace velmo {

class Canvas;
class TDesktop;
class TMainApp;
class TView;
class TWindow;

// The PCX file named after the window: its title with the last three
// characters replaced by "PCX" (a title of three characters or less gets
// "PCX" appended); "SCREEN.PCX" without a window.
std::string PcxFileNameFor(const TWindow* window);

// The window covers the desktop exactly.
bool FillsDesktop(const TWindow& window, const TDesktop& desktop);

// The view's rectangle on the screen picture; empty when the view is hidden.
ScreenArea AreaOfView(const TView* view, const Canvas& screen);

void PrintScreen(TMainApp& app);

}  // namespace velmo
