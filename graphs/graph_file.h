#pragma once
// Graph files: the settings and the whole recorded series of a graph view,
// behind a plain header (magic, curve count, order mode) in one compressed
// unit.

#include <cstdint>
#include <memory>
#include <string>

#include "graphs/graph_view.h"

namespace velmo {

class MemoryBudget;

inline constexpr char kGraphMagic[] = "GrafFormat-QX-06.12.1998";
inline constexpr std::uint16_t kGraphBufferSize = 4096;
inline constexpr std::int16_t kGraphDictCapacity = 4352;

// Load codes.
inline constexpr int kGraphLoaded = 0;
inline constexpr int kGraphCannotOpen = 1;
inline constexpr int kGraphBadFormat = 2;   // wrong magic, mode or curve count
inline constexpr int kGraphNoMemory = 3;
inline constexpr int kGraphReadError = 4;   // truncated or damaged series
inline constexpr int kGraphBadParameter = 5;  // an import request that is not /M

// A failed load still gives back a view (empty, or what was read before the
// failure) so that a caller can keep its LoadError; whoever shows the graph
// discards it when Code is not 0.
struct GraphLoadResult {
  int Code = kGraphLoaded;
  std::unique_ptr<TGraphView> View;
};

GraphLoadResult LoadGraph(MemoryBudget& budget, const std::string& fileName);

struct GraphSaveResult {
  bool Ok = false;
  std::string Message;  // code page 866, for an error box when not Ok
  std::int16_t StreamStatus = 0;
  std::int16_t ErrorInfo = 0;
};

// Writes a temporary file beside fileName and renames it over fileName only
// when every byte was written, so a failed save leaves the old file intact.
// Clears Modified on success.
GraphSaveResult SaveGraph(TGraphView& view, const std::string& fileName);

// The box a load failure is reported in, with its text (code page 866).
inline constexpr int kBoxWarning = 0;
inline constexpr int kBoxError = 1;
struct GraphMessage {
  int BoxKind = kBoxError;
  std::string Text;
};
GraphMessage GraphErrorMessage(int code, const std::string& fileName);

// Texts of the wait boxes shown while a graph is written or read.
std::string SavingGraphText(const std::string& fileName);
std::string LoadingGraphText(const std::string& fileName);

}  // namespace velmo
