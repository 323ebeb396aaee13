/*
 * While the interval has not passed, a call costs one clock reading and takes no interpreter lock;
 * a failed Python call becomes one Stop command.
 */
#include "python_run_events.h"

#include "model/model_context.h"

namespace py = pybind11;

namespace velmo {

namespace {
constexpr auto kInterval = std::chrono::milliseconds(100);
}

PythonRunEvents::PythonRunEvents(const ModelContext& model, py::object progress)
    : model_(model), progress_(std::move(progress)), next_(std::chrono::steady_clock::now() + kInterval) {}

HandledEvent PythonRunEvents::handleNextEvent() {
  if (stopped_) return {};
  const auto now = std::chrono::steady_clock::now();
  if (now < next_) return {};
  // Counted from now, so a slow iteration is followed by one call and not by a burst of overdue
  // ones.
  next_ = now + kInterval;
  const double time = model_.CurrentTime.value();
  const bool goOn = callPython([&] {
    if (!progress_.is_none()) progress_(time);
  });
  if (goOn) return {};
  stopped_ = true;
  HandledEvent stop;
  stop.empty = false;
  stop.stillCommand = true;
  stop.command = cmStop;
  return stop;
}

}  // namespace velmo
