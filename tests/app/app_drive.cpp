#include "tests/app/app_drive.h"

#include <algorithm>
#include <array>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <system_error>

#include "app/main_app.h"
#include "app/model_commands.h"
#include "model/core/memory_budget.h"
#include "ui/platform/headless_backend.h"
#include "ui/toolkit/desktop.h"
#include "ui/toolkit/editor.h"
#include "ui/toolkit/text_file.h"

namespace velmo::test {

namespace fs = std::filesystem;

namespace {

// Keys of the script language; Alt and Ctrl with letters reach menus and
// hot keys.
constexpr std::array<const char*, 58> kKeys = {
    "F1",  "F2",   "F3",   "F4",  "F5",    "F6",        "F7",   "F8",   "F9",   "F10",
    "Enter", "Esc", "Tab", "Backspace", "Space", "Ins", "Del",  "Home", "End",  "PgUp",
    "PgDn", "Up",  "Down", "Left", "Right", "LeftShift", "a",   "b",    "c",    "d",
    "e",   "f",    "g",    "h",   "i",     "j",         "k",    "l",    "m",    "n",
    "o",   "p",    "q",    "r",   "s",     "t",         "u",    "v",    "w",    "x",
    "y",   "z",    "0",    "1",   "2",     "9",         ".",    "("};
constexpr std::array<const char*, 4> kModifiers = {"", "Shift+", "Ctrl+", "Alt+"};
// Typed text: enough of the model language and of numbers to get past the
// readers now and then. No slash, so that typed file names stay here.
constexpr std::string_view kTyped = "tyrkxVLFOR0123456789 .,;+-*()=e{}pOUTPUnext";

constexpr int kScreenWidth = 640;
constexpr int kScreenHeight = 350;

const char* const kStepModel =
    "{ A first-order lag answering a unit step. }\n"
    "t FOR (0, 2, 0.01);\n  r V(0, 1);\n  y L(1/1+0.2p) (r);\n  OUTPUT r, y;\nnext;\n";
const char* const kTwoGraphs =
    "{ Two graphs over an outer loop of gains. }\n"
    "g FOR (1, 2, 1);\nt FOR (0, 1, 0.02);\n  r V(0, 1);\n  y L(g/1+0.2p) (r);\n"
    "  OUTPUT r;\n  OUTPUT y;\nnext;\nnext;\n";

class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}
  bool more() const { return at_ < bytes_.size(); }
  std::uint8_t next() { return more() ? bytes_[at_++] : 0; }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t at_ = 0;
};

std::string point(ByteReader& in) {
  const int x = in.next() * kScreenWidth / 256;
  const int y = in.next() * kScreenHeight / 256;
  return std::to_string(x) + " " + std::to_string(y);
}

std::string eventLine(ByteReader& in) {
  const std::uint8_t op = in.next();
  switch (op % 16) {
    case 0: case 1: case 2: case 3: case 4: case 5: {
      const std::string modifier = kModifiers[(op / 16) % kModifiers.size()];
      const std::string name = kKeys[in.next() % kKeys.size()];
      // Alt+X would end most sessions early; the quit at the end asks.
      if (modifier == "Alt+" && name == "x") return "key Alt+F10";
      return "key " + modifier + name;
    }
    case 6: case 7: {
      std::string text;
      const int length = 1 + in.next() % 8;
      for (int i = 0; i < length; ++i) text += kTyped[in.next() % kTyped.size()];
      // A leading blank would be lost to the script reader.
      if (text.front() == ' ') text.front() = 'x';
      return "type " + text;
    }
    case 8: case 9: return "mouse click left " + point(in);
    case 10: return "mouse doubleclick left " + point(in);
    case 11: {
      const std::string from = point(in);
      return "mouse drag left " + from + " " + point(in);
    }
    case 12: return "mouse click right " + point(in);
    case 13: return "key Enter";
    case 14: return "wait idle";
    default: return "wait " + std::to_string(in.next() % 60);
  }
}

// Ends whatever is going on, then quits and says Yes (or OK) to every
// question on the way.
std::string quitAndAgreeToEverything() {
  std::string s = "key F8\nwait idle\n";
  for (int i = 0; i < 6; ++i) s += "key Esc\nwait idle\n";
  s += "key Alt+X\nwait idle\n";
  for (int i = 0; i < 12; ++i) s += "key Enter\nwait idle\n";
  return s;
}

// Names and times of what a folder holds (not below it).
std::map<std::string, fs::file_time_type> listing(const fs::path& dir) {
  std::map<std::string, fs::file_time_type> out;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code timeError;
    out[it->path().filename().string()] = fs::last_write_time(it->path(), timeError);
  }
  return out;
}

void writeFile(const fs::path& path, const char* text) {
  std::ofstream(path, std::ios::binary) << text;
}

// The editors' texts against their files, once the program has ended.
void checkEditors(TMainApp& app, DriveReport& report) {
  if (!app.desktop()) return;
  for (TWindow* w : app.desktop()->windows()) {
    auto* window = dynamic_cast<TEditWindow*>(w);
    if (!window || window->editor()->isClipboard) continue;
    const TFileEditor& editor = *window->editor();
    // An untitled text has no file of its own to compare.
    if (editor.fileName().empty()) continue;
    if (editor.modified()) {
      report.problems.push_back(editor.fileName() + ": changed text left unsaved at quit");
      continue;
    }
    TextFileContent onDisk;
    std::string error;
    if (!readTextFile(editor.fileName(), onDisk, error)) {
      // A name typed into Save As that never was written is no loss.
      continue;
    }
    if (onDisk.text != editor.buffer().text())
      report.problems.push_back(editor.fileName() + ": the file does not hold the editor's text");
  }
}

}  // namespace

std::string driveScript(std::span<const std::uint8_t> bytes, int maxEvents) {
  ByteReader in(bytes);
  std::string script;
  for (int n = 0; n < maxEvents && in.more(); ++n) script += eventLine(in) + "\n";
  return script;
}

DriveReport driveApplication(const std::string& script, const fs::path& scratchRoot,
                             const std::string& helpFile) {
  DriveReport report;
  report.script = script;
  // Folders between the root and the work: a file dialog that climbs out
  // of the work folder (a user may) still writes inside the root.
  const fs::path work = scratchRoot / "a" / "b" / "c" / "work";
  fs::create_directories(work);
  writeFile(work / "STEP.MOD", kStepModel);
  writeFile(work / "TWO.MOD", kTwoGraphs);

  std::error_code ec;
  const fs::path startedIn = fs::current_path(ec);
  const auto startedInBefore = listing(startedIn);
  fs::current_path(work, ec);

  {
    AppState state;
    state.homeDir = work.string() + "/";
    state.workDir = work.string();
    state.modelDir = work.string();
    state.helpFileName = helpFile;
    HeadlessOptions options;
    options.quitWhenScriptEnds = true;
    HeadlessBackend backend(options);
    MemoryBudget memory;
    if (!backend.loadScript(script + quitAndAgreeToEverything())) {
      report.problems.push_back("script: " + backend.error());
    } else {
      TMainApp app(backend, state, memory);
      ModelCommands modelCommands(app);
      app.setEndWhenInputEnds(true);
      app.start(false, {(work / "STEP.MOD").string(), (work / "TWO.MOD").string()});
      if (!app.inputEnded()) app.run();
      report.endedByQuit = !app.inputEnded();
      if (report.endedByQuit) checkEditors(app, report);
    }
  }

  fs::current_path(startedIn, ec);
  if (listing(startedIn) != startedInBefore)
    report.problems.push_back("a file changed in " + startedIn.string());
  return report;
}

}  // namespace velmo::test
