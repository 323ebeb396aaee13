/*
 * Runs a model for Python and turns the report into a plain outcome. runModel builds a session,
 * lends its parts to the runner through RunServices, prepares and runs with the interpreter lock
 * released, then reads the report with the lock held again. An exception that Python raises inside
 * PythonRunEvents stays pending until takeInterrupt collects it. The graphs returned share
 * ownership of the session, so its budget and views last as long as they do.
 */
#include "run_binding.h"

#include <pybind11/stl.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "graph_binding.h"
#include "python_run_events.h"
#include "app/terminal_text.h"
#include "run_session.h"

namespace py = pybind11;

namespace velmo {

namespace {

// What a run came to, for the Python layer to return or raise.
struct RunOutcome {
  bool ok = false;
  std::string stage;
  bool stopped = false;      // ended by the Stop command, or by Python
  bool interrupted = false;  // Ctrl+C in Python stopped it
  bool research = false;     // the model is a parameter study
  std::string file;
  int line = 0;    // from 1
  int column = 0;  // from 1
  std::string message;  // UTF-8
  std::string listing;
  std::vector<GraphHandle> graphs;
};

std::string stageName(RunReport::Stage stage) {
  switch (stage) {
    case RunReport::Stage::Compile: return "compile";
    case RunReport::Stage::Check: return "check";
    case RunReport::Stage::Resolve: return "resolve";
    case RunReport::Stage::Run: return "run";
    case RunReport::Stage::Finished: return "finished";
    case RunReport::Stage::Stopped: return "stopped";
  }
  // Reached only by a value outside the enumeration, since the cases above return.
  return "run";
}

// A KeyboardInterrupt pending from the run is the outcome's; any other
// exception is raised.
bool takeInterrupt() {
  if (!PyErr_Occurred()) return false;
  // Constructing this takes the pending exception out of the interpreter; left there, it would
  // clash with the result returned to Python.
  py::error_already_set error;
  if (error.matches(PyExc_KeyboardInterrupt)) return true;
  throw error;
}

RunOutcome runModel(const std::string& modelFile, const std::optional<std::string>& text,
                    const std::string& tempDir, const py::object& progress) {
  auto session = std::make_shared<RunSession>(tempDir);
  // Keeps a reference to the session's model context, so the session has to be created first.
  auto events = std::make_unique<PythonRunEvents>(session->runner.context(), progress);
  RunServices services;
  services.random = &session->random;
  services.protocols = &session->protocols;
  services.events = events.get();
  services.outputs = &session->graphViews;

  RunOutcome outcome;
  RunReport report;
  {
    py::gil_scoped_release unlocked;
    ModelRunner& runner = session->runner;
    const bool prepared =
        text ? runner.prepareText(modelFile, *text, tempDir, services, report)
             : runner.prepare(modelFile, tempDir, services, report);
    if (prepared) {
      // A study is not run here: the flag tells the caller so, and the prepared model is released
      // without runPrepared.
      if (session->host.research()) {
        outcome.research = true;
        ReleaseModelRoot(runner.context());
      } else {
        runner.runPrepared(services, report);
      }
    }
  }
  // Destroyed after the block above has taken the lock back, because it drops a reference to the
  // progress object.
  events.reset();
  outcome.interrupted = takeInterrupt();
  outcome.ok = report.ok();
  outcome.stage = stageName(report.stage);
  outcome.stopped = report.stage == RunReport::Stage::Stopped;
  outcome.listing = report.listingPath;
  if (!report.ok()) {
    outcome.file = errorFileOf(*session, report, modelFile);
    outcome.line = report.errorLine + 1;
    outcome.column = std::max(report.errorColumn, 1);
    outcome.message = terminalText(report.message);
  }
  // Gathered whether or not the run succeeded, so a stopped run still hands over the views it has.
  // Empty slots are skipped.
  for (const auto& view : session->graphs.views()) {
    if (view) outcome.graphs.push_back(GraphHandle{session, view.get()});
  }
  return outcome;
}

}  // namespace

void bindRuns(py::module_& module) {
  py::class_<RunOutcome>(module, "RunOutcome")
      .def_readonly("ok", &RunOutcome::ok)
      .def_readonly("stage", &RunOutcome::stage)
      .def_readonly("stopped", &RunOutcome::stopped)
      .def_readonly("interrupted", &RunOutcome::interrupted)
      .def_readonly("research", &RunOutcome::research)
      .def_readonly("file", &RunOutcome::file)
      .def_readonly("line", &RunOutcome::line)
      .def_readonly("column", &RunOutcome::column)
      .def_readonly("message", &RunOutcome::message)
      .def_readonly("listing", &RunOutcome::listing)
      .def_readonly("graphs", &RunOutcome::graphs);
  module.def(
      "run",
      [](const std::string& path, const std::string& tempDir, const py::object& progress) {
        return runModel(path, std::nullopt, tempDir, progress);
      },
      py::arg("path"), py::arg("temp_dir"), py::arg("progress"));
  module.def(
      "run_text",
      [](const py::bytes& source, const std::string& name, const std::string& tempDir,
         const py::object& progress) {
        return runModel(name, std::string(source), tempDir, progress);
      },
      py::arg("source"), py::arg("name"), py::arg("temp_dir"), py::arg("progress"));
}

}  // namespace velmo
