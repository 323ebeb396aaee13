#pragma once
// What a run started from Python does between its loop iterations, at most
// ten times a second: it takes the interpreter lock back for a moment,
// lets Python handle its signals (Ctrl+C stops the run as the Stop command
// does) and hands the progress callback the model time. An exception from
// either stops the run too; it is left pending for the caller to raise.

#include <pybind11/pybind11.h>

#include <chrono>

#include "engine/run_events.h"

namespace velmo {

struct ModelContext;

class PythonRunEvents : public RunEvents {
 public:
  // `progress` may be None.
  PythonRunEvents(const ModelContext& model, pybind11::object progress);

  HandledEvent handleNextEvent() override;

  // Python raised (KeyboardInterrupt, or in the callback) and the run was
  // asked to stop; the exception is pending in the interpreter.
  bool stopped() const { return stopped_; }

 private:
  const ModelContext& model_;
  pybind11::object progress_;
  std::chrono::steady_clock::time_point next_;
  bool stopped_ = false;
};

// Calls Python with the lock held: signals first, then `call`. False (the
// exception pending) when either raised.
template <typename Call>
bool callPython(Call&& call) {
  pybind11::gil_scoped_acquire lock;
  if (PyErr_CheckSignals() != 0) return false;
  try {
    call();
  } catch (pybind11::error_already_set& error) {
    error.restore();
    return false;
  }
  return true;
}

}  // namespace velmo
