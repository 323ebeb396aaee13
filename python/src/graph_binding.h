#pragma once
// Graph views as Python sees them: a handle that keeps the view (and the
// memory budget it was charged to) alive for as long as Python holds it.

#include <pybind11/pybind11.h>

#include <memory>

namespace velmo {

class TGraphView;

struct GraphHandle {
  std::shared_ptr<void> owner;  // whatever owns the view and its budget
  TGraphView* view = nullptr;
};

// The class velmo._velmo.Graph and velmo._velmo.read_graph.
void bindGraphs(pybind11::module_& module);

}  // namespace velmo
