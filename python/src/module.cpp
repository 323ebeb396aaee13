// velmo._velmo: the compiled half of the Python module velmo. The Python
// layer (velmo/__init__.py) wraps what is defined here in the classes and
// exceptions a script uses.

#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include <memory>
#include <string>
#include <vector>

#include "calc/calculator_evaluation.h"
#include "freq/freq_graph.h"
#include "freq/freq_recording.h"
#include "model/core/memory_budget.h"
#include "graph_binding.h"
#include "app/terminal_text.h"
#include "model/core/cp866.h"
#include "run_binding.h"
#include "study_binding.h"

namespace py = pybind11;

namespace velmo {

namespace {

// The calculator's result: the value, or the position (from 1) of the
// character where the expression failed.
struct CalcOutcome {
  bool ok = false;
  double value = 0;
  int position = 0;
  std::string expression;  // without its blanks, UTF-8
  std::string result;      // the result line, UTF-8
};

CalcOutcome calculate(const std::string& utf8Expression) {
  const CalculatorResult r = EvaluateCalculatorText(utf8ToCp866(utf8Expression), nullptr, Language::English);
  return CalcOutcome{r.ok, double(r.value), r.errorPos, cp866ToUtf8(r.expression), cp866ToUtf8(r.result)};
}

// A frequency characteristic as --freq computes it, as a graph of its own.
struct FreqGraph {
  MemoryBudget budget;
  std::unique_ptr<TGraphView> view;
};

GraphHandle frequency(const std::vector<double>& numerator, const std::vector<double>& denominator,
                      double from, double to, int kind) {
  if (numerator.size() > std::size_t(kFreqCoefficients) || denominator.size() > std::size_t(kFreqCoefficients)) {
    throw py::value_error("a polynomial has at most 8 coefficients");
  }
  if (kind < 0 || kind > 2) throw py::value_error("kind is 0, 1 or 2");
  FreqSettings settings;
  settings.Numerator.fill(0);
  settings.Denominator.fill(0);
  for (std::size_t i = 0; i < numerator.size(); ++i) settings.Numerator[i] = numerator[i];
  for (std::size_t i = 0; i < denominator.size(); ++i) settings.Denominator[i] = denominator[i];
  settings.StartFrequency = from;
  settings.EndFrequency = to;
  settings.Characteristic = static_cast<std::int16_t>(kind);
  if (const auto refusal = checkFreqSettings(settings)) throw py::value_error(terminalText(*refusal));
  auto graph = std::make_shared<FreqGraph>();
  graph->view = makeFreqGraphView(graph->budget, settings.Characteristic);
  bool recorded = false;
  {
    py::gil_scoped_release unlocked;
    recorded = recordFrequencyCharacteristics(settings, graph->view->store);
  }
  if (!recorded) throw py::value_error(terminalText(utf8ToCp866("Мало памяти для графика")));
  TGraphView* view = graph->view.get();
  return GraphHandle{std::move(graph), view};
}

}  // namespace

}  // namespace velmo

PYBIND11_MODULE(_velmo, module) {
  using namespace velmo;
  module.doc() = "The compiled part of velmo; use the package velmo.";
  bindGraphs(module);
  bindRuns(module);
  bindStudies(module);
  py::class_<CalcOutcome>(module, "CalcOutcome")
      .def_readonly("ok", &CalcOutcome::ok)
      .def_readonly("value", &CalcOutcome::value)
      .def_readonly("position", &CalcOutcome::position)
      .def_readonly("expression", &CalcOutcome::expression)
      .def_readonly("result", &CalcOutcome::result);
  module.def("calc", &calculate, py::arg("expression"));
  module.def("freq", &frequency, py::arg("num"), py::arg("den"), py::arg("w0"), py::arg("w1"), py::arg("kind"));
}
