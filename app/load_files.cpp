/*
 * Opens model, protocol and graph files in windows and decides what to do with a model's earlier
 * results by comparing packed file times. A model goes into an editor first; then its research
 * results start a run, or, when there are none, its graph files are opened one by one. The
 * application state carries the graph file name into the window opener, so it has to be set before
 * that call. Afterwards the windows are tiled with the editors moved out of the way.
 */
#include "app/load_files.h"

#include <sys/stat.h>

#include <ctime>
#include <system_error>

#include "app/app_graph_window.h"
#include "app/main_app.h"
#include "graphs/graph_lifecycle.h"
#include "graphs/graph_open.h"
#include "model/core/cp866.h"
#include "model/listing_file.h"
#include "ui/toolkit/desktop.h"
#include "ui/toolkit/editor.h"
#include "ui/toolkit/file_dialog.h"

namespace velmo {

namespace {

constexpr int kGraphFilesPerModel = 16;

std::string outdatedQuestion(const char* secondLine) {
  return "\x03" + utf8ToCp866("Модель изменена.") + "\r\r\x03" + utf8ToCp866(secondLine);
}

bool confirmOutdated(TMainApp& app, const char* secondLine) {
  return app.messageBox(outdatedQuestion(secondLine), mfConfirmation, mfOKCancel) == cmOK;
}

// The current window's bounds shifted 8 pixels right and 15 down, or the
// whole desktop when there is no window.
TRect nextWindowBounds(TDesktop& desktop) {
  if (const TWindow* current = desktop.currentWindow()) return current->getBounds().move(8, 15);
  return desktop.getExtent();
}

// The model's name with its directory replaced by the directory for
// generated files, when there is one.
std::string placedModelName(const std::string& modelFile, const std::string& tempDir) {
  // The last three characters are passed on as the extension, so "M1.MOD" stays a MOD name in the
  // new directory. A name shorter than that has no such part to cut.
  if (modelFile.size() < 3) return modelFile;
  return GeneratedFileName(modelFile, modelFile.substr(modelFile.size() - 3), tempDir).string();
}

// The graph files of the model that exist, newer ones opened at once, the
// outdated ones after one question that answers for all of them.
void openGraphFiles(TMainApp& app, const std::string& modelFile, std::int32_t modelTime) {
  const std::string placed = placedModelName(modelFile, app.state().tempDir);
  // Empty means not asked yet. The question comes up at the first outdated file and its answer
  // holds for the rest of the loop; without an outdated file there is no question.
  std::optional<bool> showOutdated;
  for (int n = 0; n < kGraphFilesPerModel; ++n) {
    const std::string graphFile = GraphWindowTitle(placed, n);
    const std::optional<std::int32_t> time = PackedFileTime(graphFile);
    if (!time) continue;
    if (*time < modelTime) {
      if (!showOutdated) showOutdated = confirmOutdated(app, "Показывать устаревшие графики?");
      if (!*showOutdated) continue;
    }
    // OpenGraphFileWindow takes the name from the state, not from an argument.
    app.state().graphFileName = graphFile;
    OpenGraphFileWindow(app);
  }
}

}  // namespace

std::optional<std::int32_t> PackedFileTime(const std::filesystem::path& path) {
  struct stat status {};
  // A directory or other special file under that name counts as absent.
  if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) return std::nullopt;
  const std::time_t seconds = status.st_mtime;
  std::tm local{};
  if (!localtime_r(&seconds, &local)) return std::nullopt;
  // The date goes into the upper 16 bits, so it outweighs the time in a comparison. 15 March 2024
  // gives 44 << 9 | 3 << 5 | 15 = 22639.
  const std::uint32_t date = std::uint32_t(local.tm_year - 80) << 9 |
                             std::uint32_t(local.tm_mon + 1) << 5 | std::uint32_t(local.tm_mday);
  // Seconds are halved to fit five bits: 10:20:30 and 10:20:31 both give 21135, so files saved
  // that close together can compare as equal.
  const std::uint32_t time = std::uint32_t(local.tm_hour) << 11 | std::uint32_t(local.tm_min) << 5 |
                             std::uint32_t(local.tm_sec / 2);
  return static_cast<std::int32_t>(date << 16 | time);
}

ResearchResults LookForResearchResults(TMainApp& app, const std::string& modelFile) {
  const std::optional<std::int32_t> modelTime = PackedFileTime(modelFile);
  const std::optional<std::int32_t> resultsTime =
      PackedFileTime(GeneratedFileName(modelFile, "RSH", app.state().tempDir));
  if (!resultsTime) return ResearchResults::Missing;
  // Equal times count as up to date, which the two-second steps make necessary. A model whose own
  // time cannot be read does not block its results either.
  if (!modelTime || *resultsTime >= *modelTime) return ResearchResults::Load;
  // A refusal is Skip, not Missing, so the caller does not go on to offer the graph files instead.
  return confirmOutdated(app, "Загружать данные устаревшего исследования?") ? ResearchResults::Load
                                                                            : ResearchResults::Skip;
}

void OpenLoadedFile(TMainApp& app, const std::string& fileName, LoadKind kind) {
  AppState& state = app.state();
  if (kind != LoadKind::New) {
    // Keeps the trailing separator. A name without one makes find_last_of return npos, npos + 1
    // wraps to 0, and the directory becomes empty.
    state.modelDir = fileName.substr(0, fileName.find_last_of(":\\/") + 1);
  }
  app.openEditorWindow(kind == LoadKind::New ? std::string() : fileName);
  if (kind != LoadKind::Model) return;

  // Cleared first so that a choice made for an earlier model does not carry over to this one.
  state.loadResearchResults = false;
  switch (LookForResearchResults(app, fileName)) {
    case ResearchResults::Load:
      state.loadResearchResults = true;
      // Posted as a command, so a run started here reaches the same handler as one chosen from the
      // menu.
      app.putEvent(TEvent::command(cmRun, &app));
      break;
    case ResearchResults::Skip:
      break;
    case ResearchResults::Missing:
      // With 0 as the model time, a graph file with a positive packed time is not taken for
      // outdated and opens without a question.
      openGraphFiles(app, fileName, PackedFileTime(fileName).value_or(0));
      break;
  }
  TileWindows(app);
}

bool LoadFile(TMainApp& app, LoadKind kind) {
  if (kind == LoadKind::New) {
    OpenLoadedFile(app, {}, kind);
    return true;
  }
  const std::string mask = kind == LoadKind::Model ? "*.MOD" : "*.PRO";
  const std::string title =
      TextPair::fromUtf8("Select file to edit", "Выберите файл на редактирование")
          .pick(app.state().language);
  const std::optional<std::string> chosen = fileDialog(app, title, app.state().workDir + mask);
  if (!chosen || chosen->empty()) return false;
  OpenLoadedFile(app, *chosen, kind);
  return true;
}

TGraphWindow* OpenGraphFileWindow(TMainApp& app) {
  TDesktop* desktop = app.desktop();
  if (!desktop) return nullptr;
  const std::string& fileName = app.state().graphFileName;
  // The number and bounds are taken before the new window is inserted, while the current window is
  // still the one to be placed over.
  const int number = desktop->lowestFreeNumber();
  const TRect bounds = nextWindowBounds(*desktop);
  GraphOpenResult opened = OpenGraphFile(app.memory(), fileName);
  if (!opened.View) {
    // No view together with kGraphLoaded means there is no error to show, so null is returned
    // without a message.
    if (opened.Code != kGraphLoaded) {
      app.messageBox(opened.Message.Text,
                     opened.Message.BoxKind == kBoxWarning ? mfWarning : mfError, mfOKButton);
    }
    return nullptr;
  }
  return static_cast<TGraphWindow*>(app.insertWindow(std::make_unique<TAppGraphWindow>(
      bounds, fileName, number, std::move(opened.View), app)));
}

bool LoadGraphCommand(TMainApp& app) {
  const std::string title =
      TextPair::fromUtf8("Select Graphic file", "Выберите файл графиков").pick(app.state().language);
  const std::optional<std::string> chosen = fileDialog(app, title, app.state().workDir + "*.GR*");
  if (!chosen || chosen->empty()) return false;
  app.state().graphFileName = *chosen;
  OpenGraphFileWindow(app);
  // Posted even when the file could not be opened; true tells the caller that the dialog was
  // confirmed, not that a window exists.
  app.putEvent(TEvent::command(cmTile));
  return true;
}

void TileWindows(TMainApp& app) {
  TDesktop* desktop = app.desktop();
  if (!desktop) return;
  std::vector<TWindow*> editors;
  int others = 0;
  for (TWindow* window : desktop->windows()) {
    if (dynamic_cast<TEditWindow*>(window)) {
      editors.push_back(window);
    } else {
      ++others;
    }
  }
  // With one other window or none there is nothing to arrange, and the windows keep their places.
  if (others > 1) {
    // Front ones first, so that the editors keep their order among themselves.
    for (auto it = editors.rbegin(); it != editors.rend(); ++it) {
      // For editors collected as A, B, B goes to the back first and A then goes behind it. They
      // are hidden so that tiling divides the desktop among the other windows.
      desktop->makeLast(*it);
      (*it)->hide();
    }
    desktop->tile(desktop->getExtent());
  }
  for (TWindow* editor : editors) editor->show();
}

}  // namespace velmo
