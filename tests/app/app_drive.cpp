#include "tests/app/app_drive.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <fstream>
#include <map>
#include <memory>
#include <system_error>

#include "app/main_app.h"
#include "app/model_commands.h"
#include "model/core/memory_budget.h"
#include "ui/platform/headless_backend.h"
#include "ui/toolkit/desktop.h"
#include "ui/toolkit/editor.h"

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

// The events a backend still delivers (the end-of-input Quit included).
int eventsLeft(HeadlessBackend& backend) {
  int count = 0;
  Event event;
  // A wait delivers nothing for a while; a script is finite.
  for (int polls = 0; polls < 1000000; ++polls) {
    if (backend.pollEvent(event)) {
      ++count;
      continue;
    }
    if (backend.queueEmpty()) break;
  }
  return count;
}

int eventsOf(const std::string& script) {
  HeadlessOptions options;
  options.quitWhenScriptEnds = true;
  HeadlessBackend backend(options);
  backend.loadScript(script);
  return eventsLeft(backend);
}

// A name the program gives the files it writes: models, protocols, graphs,
// listings, backups, tables, pictures, setups, results and temporaries.
bool programFileName(std::string name) {
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  const std::size_t dot = name.rfind('.');
  if (dot == std::string::npos) return false;
  const std::string extension = name.substr(dot + 1);
  static const std::array<const char*, 14> kExtensions = {"MOD", "PRO", "PRN", "BAK", "CFG", "$$$", "RSH",
                                                          "TXT", "PNG", "PCX", "CSV", "TMP", "HLP", "GRA"};
  if (extension.size() == 3 && extension.rfind("GR", 0) == 0) return true;  // GR1 ... GRG
  return std::find(kExtensions.begin(), kExtensions.end(), extension) != kExtensions.end();
}

// Names and times of the program's kind of files in a folder (not below
// it). Other files are left out: a build or a fuzzer beside us changes its
// own files there.
std::map<std::string, fs::file_time_type> listing(const fs::path& dir) {
  std::map<std::string, fs::file_time_type> out;
  std::error_code ec;
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec)) {
    std::error_code error;
    const std::string name = it->path().filename().string();
    if (it->is_directory(error) || !programFileName(name)) continue;
    out[name] = fs::last_write_time(it->path(), error);
  }
  return out;
}

void writeFile(const fs::path& path, const char* text) {
  std::ofstream(path, std::ios::binary) << text;
}

// Once the program has ended by the quit, which asks about every changed
// text, none may be left changed: its question was skipped or its save
// failed unseen. (Whether a file holds an editor's text cannot be told in
// general: two windows may hold one file, and Save As may overwrite one.)
void checkEditors(TMainApp& app, DriveReport& report) {
  if (!app.desktop()) return;
  for (TWindow* w : app.desktop()->windows()) {
    auto* window = dynamic_cast<TEditWindow*>(w);
    if (!window || window->editor()->isClipboard) continue;
    const TFileEditor& editor = *window->editor();
    // An untitled text goes through Save As, which the quit does not answer.
    if (editor.fileName().empty()) continue;
    if (editor.modified())
      report.problems.push_back(editor.fileName() + ": changed text left unsaved by a quit that went through");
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
      // Ended by the closing quit: the random events were used up first, so
      // every question of that quit was answered Yes. A quit among the
      // random events may have been answered No, which is the user's word.
      report.endedByQuit = !app.inputEnded() && eventsLeft(backend) < eventsOf(quitAndAgreeToEverything());
      if (report.endedByQuit) checkEditors(app, report);
    }
  }

  fs::current_path(startedIn, ec);
  if (listing(startedIn) != startedInBefore)
    report.problems.push_back("a file changed in " + startedIn.string());
  return report;
}

}  // namespace velmo::test
