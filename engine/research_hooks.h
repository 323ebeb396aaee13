#pragma once
// What a research driving the run tells the engine. A research computes one
// grid node per run: its own parameters fix the values of the outer loops,
// and recording is left out unless the research asks for a single run that
// shows its graphs.

namespace velmo {

class ResearchHooks {
 public:
  virtual ~ResearchHooks() = default;
  // Set when this run is to record its graphs like an ordinary run.
  virtual bool singleRun() const = 0;
  // Loop levels 1..paramCount() take their value from the research.
  virtual int paramCount() const = 0;
  // The value of the research parameter of a loop level (single precision).
  virtual float current(int level) const = 0;
  // The loop levels shown on the research's axes, left out of legends.
  virtual int axisX() const = 0;
  virtual int axisY() const = 0;
};

}  // namespace velmo
