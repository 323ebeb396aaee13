/*
 * Runs or reads a parameter study and copies its nodes and grid into numpy arrays and a dict.
 * runStudy prepares the model to obtain the research, releases the model, lets RunBatchResearch
 * compute with the interpreter lock released, and has dataOf copy the result; readStudy loads a
 * result file into a state of its own and uses the same copy. Python is called back through
 * onProgress, whose failure sets the shared stop flag. Compile and research failures come back as
 * an ending with a message, while a model without a research or results that fail to load raise an
 * exception.
 */
#include "study_binding.h"

#include <pybind11/numpy.h>
#include <pybind11/stl.h>

#include <algorithm>
#include <atomic>
#include <string>
#include <vector>

#include "python_run_events.h"
#include "app/terminal_text.h"
#include "model/core/cp866.h"
#include "research/research_state.h"
#include "run_session.h"

namespace py = pybind11;

namespace velmo {

namespace {

// The nodes of a research in list order (new nodes, then placed ones) and
// its grid, for the Python layer to sort and name.
struct StudyData {
  std::vector<std::string> axes;  // UTF-8, without the padding
  int paramCount = 0;
  py::array_t<double> values;     // one row a node, one column an axis
  py::array_t<int> states;
  py::dict record;
  std::string resultFile;
  // A study that did not end its round: "", "stopped" or "error".
  std::string ending;
  bool interrupted = false;
  std::string message;  // UTF-8, when the research failed
  // Where the model failed to compile (ending "compile"), from 1.
  std::string errorFile;
  int line = 0;
  int column = 0;
};

// Slot 0 of these arrays is skipped, axes being numbered from 1: a count of 2 gives values[1] and
// values[2] as list items 0 and 1.
template <typename T, std::size_t N>
py::list axisList(const std::array<T, N>& values, int count) {
  py::list list;
  for (int i = 1; i <= count; ++i) list.append(values[static_cast<std::size_t>(i)]);
  return list;
}

py::dict recordOf(const ResearchRecord& r) {
  py::dict record;
  record["param_count"] = r.ParamCount;
  record["criterion_count"] = r.CriterionCount;
  // One entry a parameter, while the lists below have one entry an axis.
  record["node_count"] = axisList(r.NodeCount, r.ParamCount);
  record["step"] = axisList(r.Step, r.axisCount());
  record["range_min"] = axisList(r.RangeMin, r.axisCount());
  record["range_max"] = axisList(r.RangeMax, r.axisCount());
  record["status"] = r.Status;
  record["pass_counter"] = r.PassCounter;
  return record;
}

StudyData dataOf(const ResearchState& state) {
  const ResearchRecord& r = state.record();
  StudyData data;
  data.paramCount = r.ParamCount;
  data.resultFile = state.resultFile();
  for (int i = 1; i <= r.axisCount(); ++i) {
    std::string name = r.AxisName[static_cast<std::size_t>(i)];
    while (!name.empty() && name.back() == ' ') name.pop_back();
    data.axes.push_back(cp866ToUtf8(name));
  }
  // Collected first because the row count must be known before the arrays are allocated. The rows
  // keep this order, so row k of values and entry k of states are the same node.
  std::vector<const ResultNode*> nodes;
  for (const ResultNode* list : {state.NewNodes.head, state.PlacedNodes.head}) {
    for (const ResultNode* n = list; n; n = n->Next) nodes.push_back(n);
  }
  const auto rows = static_cast<py::ssize_t>(nodes.size());
  const py::ssize_t columns = r.axisCount();
  data.values = py::array_t<double>({rows, columns});
  data.states = py::array_t<int>(rows);
  auto values = data.values.mutable_unchecked<2>();
  auto states = data.states.mutable_unchecked<1>();
  for (py::ssize_t k = 0; k < rows; ++k) {
    const ResultNode& node = *nodes[static_cast<std::size_t>(k)];
    // Column 0 holds axis 1: with three columns the slots read are Value[1] to Value[3].
    for (py::ssize_t i = 0; i < columns; ++i) values(k, i) = node.Value[static_cast<std::size_t>(i + 1)];
    states(k) = node.State;
  }
  data.record = recordOf(r);
  return data;
}

StudyData compileFailure(const RunSession& session, const RunReport& report,
                         const std::string& modelFile) {
  StudyData data;
  data.ending = "compile";
  data.errorFile = errorFileOf(session, report, modelFile);
  data.line = report.errorLine + 1;
  data.column = std::max(report.errorColumn, 1);
  data.message = terminalText(report.message);
  return data;
}

StudyData runStudy(const std::string& modelFile, const std::string& tempDir, int jobs, bool fresh,
                   const py::object& progress) {
  // A local is enough here, since dataOf copies what is returned and nothing in the result points
  // into the session.
  RunSession session(tempDir);
  session.host.setLoadResults(ContinueResearch(modelFile, tempDir, fresh));
  RunServices services;
  services.random = &session.random;
  services.protocols = &session.protocols;
  services.outputs = &session.graphViews;

  RunReport report;
  bool prepared = false;
  {
    py::gil_scoped_release unlocked;
    prepared = session.runner.prepare(modelFile, tempDir, services, report);
    if (prepared) ReleaseModelRoot(session.runner.context());
  }
  if (!prepared) return compileFailure(session, report, modelFile);
  ResearchState* research = session.host.research();
  if (!research) throw py::value_error(modelFile + ": the model has no RESEARCH statement");
  if (!session.host.loadError().empty()) {
    throw py::value_error(session.host.loadError() + " (fresh=True starts the research anew)");
  }

  // Atomic because the callback sets it while the research, holding a pointer to it, may be
  // reading it.
  std::atomic<bool> stop{false};
  BatchResearchOptions options;
  options.modelFile = modelFile;
  options.tempDir = tempDir;
  options.jobs = jobs;
  options.stop = &stop;
  // Called while this function has given up the lock, hence callPython, which takes it back for
  // the call. The node count is read before that, so the lock is held only for Python's part.
  options.onProgress = [&progress, &stop](const ResearchState& state) {
    const int count = state.StoredNodes;
    if (!callPython([&] {
          if (!progress.is_none()) progress(count);
        })) {
      stop = true;
    }
  };
  int code = 0;
  {
    py::gil_scoped_release unlocked;
    code = RunBatchResearch(*research, options);
  }
  StudyData data = dataOf(*research);
  // Ctrl+C becomes a flag so that the nodes computed so far still reach the caller; another
  // exception is raised and the data is dropped.
  if (PyErr_Occurred()) {
    py::error_already_set error;
    if (!error.matches(PyExc_KeyboardInterrupt)) throw error;
    data.interrupted = true;
  }
  if (code != 0) {
    // A nonzero code alone does not tell a stop from a failure; the record's status does.
    const std::uint8_t status = research->record().Status;
    data.ending = status == rsPaused ? "stopped" : "error";
    data.message = status == rsError ? terminalText(research->lastError) : "the study failed (see standard error)";
  }
  return data;
}

StudyData readStudy(const std::string& path) {
  ResearchState state(path);
  std::string error;
  if (!state.LoadResearch(path, error)) throw py::value_error(terminalText(error));
  return dataOf(state);
}

}  // namespace

void bindStudies(py::module_& module) {
  py::class_<StudyData>(module, "StudyData")
      .def_readonly("axes", &StudyData::axes)
      .def_readonly("param_count", &StudyData::paramCount)
      .def_readonly("values", &StudyData::values)
      .def_readonly("states", &StudyData::states)
      .def_readonly("record", &StudyData::record)
      .def_readonly("result_file", &StudyData::resultFile)
      .def_readonly("ending", &StudyData::ending)
      .def_readonly("interrupted", &StudyData::interrupted)
      .def_readonly("message", &StudyData::message)
      .def_readonly("error_file", &StudyData::errorFile)
      .def_readonly("line", &StudyData::line)
      .def_readonly("column", &StudyData::column);
  module.def("study", &runStudy, py::arg("path"), py::arg("temp_dir"), py::arg("jobs"), py::arg("fresh"),
             py::arg("progress"));
  module.def("read_study", &readStudy, py::arg("path"));
}

}  // namespace velmo
