/*
 * Chooses the importer or the graph file loader by the form of the name. Only a complete load
 * passes its view on; otherwise the caller gets the code and a message that names the file without
 * the import prefix.
 */
#include "graphs/graph_open.h"

#include "graphs/graph_import.h"

namespace velmo {

GraphOpenResult OpenGraphFile(MemoryBudget& budget, const std::string& graphFileName) {
  if (graphFileName.empty()) return {};
  const bool import = IsImportRequest(graphFileName);
  GraphLoadResult loaded = import ? ImportGraph(budget, graphFileName) : LoadGraph(budget, graphFileName);
  GraphOpenResult result;
  result.Code = loaded.Code;
  if (loaded.Code == kGraphLoaded) {
    result.View = std::move(loaded.View);
    return result;
  }
  result.Message = GraphErrorMessage(loaded.Code, import ? ImportFileName(graphFileName) : graphFileName);
  return result;
}

}  // namespace velmo
