#pragma once
// The whole application on random events: bytes become a headless script
// of keys, typed text, mouse clicks and drags and waits, which the real
// TMainApp runs with two models open in editors in a scratch folder. Then
// the drive quits (F8, Esc, Alt+X, Enter for every question) and looks at
// what is left:
// - when the program ended by that quit, no editor with a file still holds
//   changed text (each was asked and saved);
// - no file of the kinds the program writes appeared or changed in the
//   folder the drive started in (the program works in the scratch folder, a
//   few levels down so that a file dialog that climbs out stays inside).
// A crash, a sanitizer fault or a hang shows itself by the process.

#include <cstdint>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

namespace velmo::test {

struct DriveReport {
  std::string script;                 // the events as a headless script
  bool endedByQuit = false;           // the program ended by the closing quit
  std::vector<std::string> problems;  // what was found wrong, empty when all is well
};

// The events of `bytes` as headless script lines (at most `maxEvents`).
std::string driveScript(std::span<const std::uint8_t> bytes, int maxEvents);

// Runs the application in a new scratch folder under `scratchRoot` (which
// must exist and be empty) on `script`, followed by the quit. `helpFile`
// may be empty.
DriveReport driveApplication(const std::string& script, const std::filesystem::path& scratchRoot,
                             const std::string& helpFile);

}  // namespace velmo::test
