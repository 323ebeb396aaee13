#pragma once
// Opening files on the desktop: model and protocol files in editor windows
// (with the results of earlier runs of a model), saved graph files in graph
// windows, and tiling that leaves the editors behind the graphs.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace velmo {

class TMainApp;
class TGraphWindow;

enum class LoadKind { New, Model, Protocol };

// New, Load Model, Load Protocol. False when the file dialog was cancelled
// (the command is then left as it came).
bool LoadFile(TMainApp& app, LoadKind kind);

// Opens `fileName` in an editor window and, for a model, looks for the
// results of its earlier runs: its research results start a run, else its
// graph files open (outdated ones only when the user wants them).
void OpenLoadedFile(TMainApp& app, const std::string& fileName, LoadKind kind);

// The modification time of a file as the file system packs date and time,
// compared as one signed number; nothing when the file does not exist.
std::optional<std::int32_t> PackedFileTime(const std::filesystem::path& path);

enum class ResearchResults { Missing, Load, Skip };
// What to do with the research results file of a model: load it when it is
// not older than the model, or when it is and the user says so.
ResearchResults LookForResearchResults(TMainApp& app, const std::string& modelFile);

// Opens the graph file named in the state's graphFileName in a new graph
// window over the current one; null (after the message) when it cannot.
TGraphWindow* OpenGraphFileWindow(TMainApp& app);

// The Load Graphic file command. False when the dialog was cancelled.
bool LoadGraphCommand(TMainApp& app);

// Tiles the windows that are not editors over the desktop, editors behind.
void TileWindows(TMainApp& app);

}  // namespace velmo
