/*
 * Gives Python access to a graph view: texts are recoded from code page 866 to UTF-8, samples are
 * copied into new numpy arrays, and the view can be saved or drawn as PNG bytes. readGraph fills a
 * LoadedGraph and returns a handle that shares ownership of it, so the view stays valid while the
 * Python object lives. The helpers take the plain view, which lets them serve handles with a
 * different owner as well. Failures to load, save or encode surface as Python exceptions.
 */
#include "graph_binding.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "graphs/graph_draw.h"
#include "graphs/graph_file.h"
#include "model/core/cp866.h"
#include "app/terminal_text.h"
#include "model/core/memory_budget.h"
#include "ui/platform/canvas.h"
#include "ui/platform/png_image.h"

namespace py = pybind11;

namespace velmo {

namespace {

// A graph file read on its own: the budget its view was charged to and the view.
struct LoadedGraph {
  MemoryBudget budget{std::int64_t{1} << 30};
  // Declared after the budget and so destroyed before it: the view never outlives the budget it
  // was charged to.
  std::unique_ptr<TGraphView> view;
};

std::string orderName(std::uint8_t order) {
  switch (order) {
    case kOrderTime: return "Time";
    case kOrderTrack: return "Track";
    case kOrderIzometr: return "Izometr";
    case kOrderAcsonometr: return "Acsonometr";
    default: return "Carried";
  }
}

std::vector<std::string> legends(const TGraphView& view) {
  std::vector<std::string> texts;
  for (int i = 0; i < view.CurveCount; ++i) texts.push_back(cp866ToUtf8(view.CurveLegend(i)));
  return texts;
}

// Entry k is the time of record k, so it lines up with row k of values().
py::array_t<double> times(const TGraphView& view) {
  const auto count = static_cast<py::ssize_t>(view.store.SampleCount());
  py::array_t<double> result(count);
  auto out = result.mutable_unchecked<1>();
  for (py::ssize_t k = 0; k < count; ++k) out(k) = view.BlockTime(static_cast<RecordIndex>(k));
  return result;
}

// One row a sample, one column a curve; a value not recorded is NaN.
py::array_t<double> values(const TGraphView& view) {
  const auto count = static_cast<py::ssize_t>(view.store.SampleCount());
  const py::ssize_t curves = view.store.N();
  py::array_t<double> result({count, curves});
  auto out = result.mutable_unchecked<2>();
  for (py::ssize_t k = 0; k < count; ++k) {
    const std::span<const float> record = view.store.Record(static_cast<RecordIndex>(k));
    for (py::ssize_t j = 0; j < curves; ++j) {
      const float v = record[static_cast<std::size_t>(j)];
      out(k, j) = IsMissingValue(v) ? std::numeric_limits<double>::quiet_NaN() : double(v);
    }
  }
  return result;
}

// The view drawn into a picture of the given size by the routine its
// window draws with, as PNG file bytes.
py::bytes picture(TGraphView& view, int width, int height) {
  // Checked before the canvas is allocated. The limits are inclusive: 64x48 passes, 63x48 is
  // refused.
  if (width < 64 || height < 48 || width > 8192 || height > 8192) {
    throw py::value_error("a picture is 64x48 to 8192x8192 pixels");
  }
  Canvas canvas(width, height);
  canvas.clear();
  DrawGraph(view, canvas);
  std::string error;
  const std::vector<std::uint8_t> png = encodePng(canvas, &error);
  // An empty result means the encoding failed, with the reason in error.
  if (png.empty()) throw std::runtime_error(error);
  return py::bytes(reinterpret_cast<const char*>(png.data()), png.size());
}

void save(TGraphView& view, const std::string& path) {
  const GraphSaveResult saved = SaveGraph(view, path);
  if (!saved.Ok) throw py::value_error(path + ": " + terminalText(saved.Message));
}

GraphHandle readGraph(const std::string& path) {
  auto loaded = std::make_shared<LoadedGraph>();
  GraphLoadResult result = LoadGraph(loaded->budget, path);
  // The view is tested as well as the code, because the lines below dereference it without a
  // further check.
  if (result.Code != kGraphLoaded || !result.View) {
    const GraphMessage message = GraphErrorMessage(result.Code, path);
    throw py::value_error(path + ": " + terminalText(message.Text));
  }
  loaded->view = std::move(result.View);
  loaded->view->GraphFile = path;
  // Taken before the move below: the braces are evaluated left to right, so reading loaded->view
  // there would go through an already emptied pointer.
  TGraphView* view = loaded->view.get();
  return GraphHandle{std::move(loaded), view};
}

}  // namespace

void bindGraphs(py::module_& module) {
  // The properties are computed on every access: reading values twice copies the samples twice,
  // and writing to such an array leaves the view unchanged.
  py::class_<GraphHandle>(module, "Graph")
      .def_property_readonly("title", [](const GraphHandle& g) { return cp866ToUtf8(g.view->GraphTitle()); })
      .def_property_readonly("legends", [](const GraphHandle& g) { return legends(*g.view); })
      .def_property_readonly("order", [](const GraphHandle& g) { return orderName(g.view->OrderMode); })
      .def_property_readonly("file", [](const GraphHandle& g) { return g.view->GraphFile; })
      .def_property_readonly("time", [](const GraphHandle& g) { return times(*g.view); })
      .def_property_readonly("values", [](const GraphHandle& g) { return values(*g.view); })
      .def("save", [](GraphHandle& g, const std::string& path) { save(*g.view, path); }, py::arg("path"))
      .def("png", [](GraphHandle& g, int width, int height) { return picture(*g.view, width, height); },
           py::arg("width"), py::arg("height"));
  module.def("read_graph", &readGraph, py::arg("path"));
}

}  // namespace velmo
