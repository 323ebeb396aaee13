#pragma once
// The tools of the Model menu that need no model: the calculator and the
// frequency analysis.

namespace velmo {

class TMainApp;

// Makes `app` answer cmCalculator and cmFrequency. The frequency dialog
// keeps the values entered last for as long as the application lives.
void InstallToolCommands(TMainApp& app);

}  // namespace velmo
