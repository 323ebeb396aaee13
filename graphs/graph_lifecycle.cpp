/*
 * Decides how a graph view takes part in closing, quitting and saving, and keeps graphs in a
 * stream by file name instead of by content. PrepareGraphView gives a run's view its name through
 * GraphWindowTitle; the quit check, the save broadcast and StoreGraphReference then work with that
 * GraphFile. StoreGraphReference and LoadGraphReference must agree on the field of one length byte
 * and 79 characters.
 */
#include "graphs/graph_lifecycle.h"

#include <algorithm>
#include <filesystem>

#include "io/compressed_file_stream.h"
#include "model/core/cp866.h"

namespace velmo {

namespace {
constexpr int kCommandValid = 0;
constexpr int kCommandQuit = 1;
constexpr int kCommandClose = 4;
constexpr std::size_t kNameField = 79;
}  // namespace

GraphValidity GraphValid(const TGraphView& view, int command, bool runActive) {
  switch (command) {
    case kCommandValid:
      return view.LoadError != 0 ? GraphValidity::LoadFailed : GraphValidity::Valid;
    case kCommandClose:
      return runActive ? GraphValidity::Refused : GraphValidity::Valid;
    case kCommandQuit:
      // A view without a name or without samples has nothing to save, so it does not hold up the
      // exit even when it is marked modified.
      return view.Modified != 0 && !view.GraphFile.empty() && view.store.SampleCount() > 0
                 ? GraphValidity::AskToSave
                 : GraphValidity::Valid;
    default:
      return GraphValidity::Valid;
  }
}

std::string SaveChangedGraphsQuestion() { return utf8ToCp866("Сохранять измененные графики ?"); }

std::optional<GraphSaveResult> HandleGraphBroadcast(TGraphView& view, int command) {
  if (command == cmGraphDiscard) {
    view.Modified = 0;
    return std::nullopt;
  }
  if (command == cmGraphSaveIfModified && view.Modified != 0) return SaveGraph(view, view.GraphFile);
  return std::nullopt;
}

std::string GraphWindowTitle(const std::string& modelFileName, int n) {
  if (modelFileName == "$") return "$";
  static constexpr char kDigits[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
  // Keeps the index inside the 36 digits; n = 0 gives "1" and n = 9 gives "A".
  const int digit = std::clamp(n + 1, 0, 35);
  // "tank.mod" with n = 0 becomes "tank.GR1". A name of fewer than three characters is dropped
  // whole.
  const std::size_t keep = modelFileName.size() >= 3 ? modelFileName.size() - 3 : 0;
  return modelFileName.substr(0, keep) + "GR" + kDigits[digit];
}

std::unique_ptr<TGraphView> PrepareGraphView(MemoryBudget& budget, int n, int curveCount,
                                             std::uint8_t orderMode, const std::string& modelFileName) {
  auto view = std::make_unique<TGraphView>(budget, curveCount, orderMode);
  view->GraphFile = GraphWindowTitle(modelFileName, n);
  view->Modified = 1;
  return view;
}

std::optional<GraphSaveResult> StoreGraphReference(CompressedFileStream& stream, TGraphView& view) {
  std::optional<GraphSaveResult> saved;
  std::error_code ec;
  // With the error code argument exists does not throw; a failed query counts as no file and leads
  // to a save.
  if (!view.GraphFile.empty() && !std::filesystem::exists(view.GraphFile, ec))
    saved = SaveGraph(view, view.GraphFile);
  const std::string name = view.GraphFile.substr(0, kNameField);
  // Zeroed so that the bytes after the name are defined, since the whole field is written.
  char field[kNameField + 1] = {};
  field[0] = static_cast<char>(name.size());
  std::copy(name.begin(), name.end(), field + 1);
  stream.Write(field, sizeof field);
  return saved;
}

std::unique_ptr<TGraphView> LoadGraphReference(CompressedFileStream& stream, MemoryBudget& budget) {
  char field[kNameField + 1] = {};
  stream.Read(field, sizeof field);
  // Without the unsigned cast a length byte above 127 could turn negative; the cap keeps the name
  // inside the field.
  const std::size_t length = std::min<std::size_t>(static_cast<unsigned char>(field[0]), kNameField);
  const std::string name(field + 1, length);
  GraphLoadResult loaded = LoadGraph(budget, name);
  // Relies on LoadGraph returning a view on failure too, as the error code is stored in it.
  loaded.View->GraphFile = name;
  loaded.View->LoadError = static_cast<std::uint8_t>(loaded.Code);
  return std::move(loaded.View);
}

}  // namespace velmo
