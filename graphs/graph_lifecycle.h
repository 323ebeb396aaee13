#pragma once
// A graph view's answers to the toolkit's validity queries, the question
// about unsaved graphs at exit and the two broadcasts that carry its answer,
// the title of a run's graph window, and the stream form that refers to a
// graph file by name.

#include <optional>
#include <string>

#include "graphs/graph_file.h"

namespace velmo {

class CompressedFileStream;

inline constexpr int cmGraphSaveIfModified = 208;
inline constexpr int cmGraphDiscard = 209;

enum class GraphValidity {
  Valid,
  LoadFailed,  // report LoadError, the view is not valid
  Refused,     // a close while a model runs
  AskToSave,   // ask the save question, broadcast its answer, then quit
};

// command: 0 the "valid" query after construction, 1 quit, 4 close.
GraphValidity GraphValid(const TGraphView& view, int command, bool runActive);

// "Сохранять измененные графики ?" in code page 866 (a box with OK and
// Cancel; OK broadcasts 208, Cancel 209).
std::string SaveChangedGraphsQuestion();

// 208 saves a modified view to its GraphFile, 209 forgets its changes.
// The result of the save when one was made.
std::optional<GraphSaveResult> HandleGraphBroadcast(TGraphView& view, int command);

// The title of graph n (from 0) of a model: its file name with the last three
// characters replaced by "GR" and the digit of n + 1 (1..9, A..G); "$" stays.
std::string GraphWindowTitle(const std::string& modelFileName, int n);

// The view of graph n of a run: empty, GraphFile = its window title, and
// unsaved (Modified 1). The window around it is the caller's.
std::unique_ptr<TGraphView> PrepareGraphView(MemoryBudget& budget, int n, int curveCount,
                                             std::uint8_t orderMode, const std::string& modelFileName);

// The stream form: GraphFile as a string[79] (80 bytes). Storing saves the
// graph first when no file of that name exists, and gives that save's
// result so that a failed write is not lost.
std::optional<GraphSaveResult> StoreGraphReference(CompressedFileStream& stream, TGraphView& view);
// Reads the name and loads the graph from it; a failed load is kept in the
// view's LoadError for GraphValid to report.
std::unique_ptr<TGraphView> LoadGraphReference(CompressedFileStream& stream, MemoryBudget& budget);

}  // namespace velmo
