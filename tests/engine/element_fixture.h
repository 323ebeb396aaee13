#pragma once
// Elements built by hand, fed from source slots the test sets step by step,
// for checking one kind's rules without a model text around them.

#include <deque>
#include <initializer_list>
#include <vector>

#include "engine/element_step.h"
#include "model/element_record.h"

namespace velmo::test {

using StepFunction = void (*)(ElementRecord&, const ElementStep&);

class ElementFixture {
 public:
  ElementFixture(Kind kind, int nState, const std::vector<long double>& params,
                 const std::vector<long double>& initialState = {});

  // A new input with that component (±(signal + 1)) reading a fresh source.
  Real48& addInput(int component = 1, long double value = 0);
  // An input reading an existing real.
  void addInputFrom(Real48& source, int component = 1);

  // Gathers the inputs as the run does and evaluates the element once.
  void step(StepFunction kind, long double t = 0, long double h = 0.1);
  // Runs `kind` with input 1 set to each of `xs` in turn, the time going up
  // by h from t0; returns the outputs.
  std::vector<double> run(StepFunction kind, const std::vector<long double>& xs, long double h,
                          long double t0 = 0);

  Real48& y() { return element.state()[0]; }
  Real48& s(int i) { return element.state()[i]; }
  Real48& source(int i) { return sources[std::size_t(i)]; }

  ElementRecord element;
  std::deque<Real48> sources;
};

}  // namespace velmo::test
