#pragma once
// What a graph window is built from: nothing (an empty window for a run's
// graph), an import request, or a graph file.

#include <string>

#include "graphs/graph_file.h"

namespace velmo {

struct GraphOpenResult {
  int Code = kGraphLoaded;
  std::unique_ptr<TGraphView> View;  // null for an empty name and on failure
  GraphMessage Message;              // the box to show when Code is not 0
};

// An empty name gives no view and no error; "/M:name" and the like are
// import requests; anything else is loaded as a graph file. A view that
// failed to load is destroyed here, so only complete graphs come back.
GraphOpenResult OpenGraphFile(MemoryBudget& budget, const std::string& graphFileName);

}  // namespace velmo
