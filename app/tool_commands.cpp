/*
 * Registers two command handlers that hold the application by reference, so it has to outlive
 * them.
 */
#include "app/tool_commands.h"

#include <memory>

#include "app/commands.h"
#include "app/main_app.h"
#include "calc/dialog/calculator_dialog.h"
#include "freq/dialog/frequency_analysis.h"
#include "freq/freq_settings.h"

namespace velmo {

void InstallToolCommands(TMainApp& app) {
  app.setCommandHandler(cmCalculator, [&app](TEvent&) {
    OpenCalculator(app, calculatorMenuTitle(app.state().language), kCalculatorMenuHistory,
                   hcCalculator, nullptr);
    return true;
  });
  // Shared ownership lets copies of the handler use one settings object, which is how entered
  // values survive between dialogs.
  auto settings = std::make_shared<FreqSettings>();
  app.setCommandHandler(cmFrequency, [&app, settings](TEvent&) {
    RunFrequencyAnalysis(app, *settings, app.memory(), app.state().tempDir);
    return true;
  });
}

}  // namespace velmo
