/*
 * Connects six menu commands to the code that carries them out, by registering handlers with the
 * application on construction and clearing them on destruction.
 */
#include "app/model_commands.h"

#include "app/load_files.h"
#include "app/main_app.h"
#include "app/run_command.h"

namespace velmo {

namespace {
// Must list the same commands as the constructor registers: one left out would keep its handler
// after this object is gone.
constexpr Command kTakenCommands[] = {cmNew, cmLoadModel, cmLoadProtocol, cmLoadGraph, cmTile, cmRun};
}

ModelCommands::ModelCommands(TMainApp& app) : app_(app), run_(std::make_unique<RunCommand>(app)) {
  app.setCommandHandler(cmNew, [&app](TEvent&) { return LoadFile(app, LoadKind::New); });
  app.setCommandHandler(cmLoadModel, [&app](TEvent&) { return LoadFile(app, LoadKind::Model); });
  app.setCommandHandler(cmLoadProtocol,
                        [&app](TEvent&) { return LoadFile(app, LoadKind::Protocol); });
  app.setCommandHandler(cmLoadGraph, [&app](TEvent&) { return LoadGraphCommand(app); });
  app.setCommandHandler(cmTile, [&app](TEvent&) {
    TileWindows(app);
    return true;
  });
  app.setCommandHandler(cmRun, [this](TEvent& event) {
    run_->execute(event);
    return true;
  });
}

ModelCommands::~ModelCommands() {
  // Runs before run_ is destroyed, so the Run handler is cleared while its target still exists.
  for (Command command : kTakenCommands) app_.setCommandHandler(command, {});
}

}  // namespace velmo
