#pragma once
// The commands on the main road of the program, handed to the application:
// New, Load Model, Load Protocol, Load Graphic file, Tile and Run.

#include <memory>

namespace velmo {

class TMainApp;
class RunCommand;

class ModelCommands {
 public:
  // Takes the commands over for as long as this object lives.
  explicit ModelCommands(TMainApp& app);
  ~ModelCommands();
  ModelCommands(const ModelCommands&) = delete;
  ModelCommands& operator=(const ModelCommands&) = delete;

  RunCommand& run() { return *run_; }

 private:
  TMainApp& app_;
  std::unique_ptr<RunCommand> run_;
};

}  // namespace velmo
