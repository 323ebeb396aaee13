/*
 * Builds a single element by hand and steps it on its own. The constructor lays out its signals,
 * inputs are then attached as pointers to source reals, and a step gathers the inputs before
 * calling the kind's function. State stays in the element, so a second run continues from the
 * first.
 */
#include "tests/engine/element_fixture.h"

#include "engine/gather_inputs.h"

namespace velmo::test {

ElementFixture::ElementFixture(Kind kind, int nState, const std::vector<long double>& params,
                               const std::vector<long double>& initialState) {
  element.kind = kind;
  element.name = "E     ";
  element.nState = std::int16_t(nState);
  element.nParam = std::int16_t(params.size());
  element.signals.assign(std::size_t(nState) + params.size(), Real48());
  std::size_t i = 0;
  for (long double v : initialState) element.signals[i++] = v;
  // Parameters follow the state: with nState 2 and three parameters they fill slots 2 to 4.
  i = std::size_t(nState);
  for (long double v : params) element.signals[i++] = v;
}

Real48& ElementFixture::addInput(int component, long double value) {
  sources.emplace_back(value);
  addInputFrom(sources.back(), component);
  return sources.back();
}

void ElementFixture::addInputFrom(Real48& source, int component) {
  InputRef ref;
  ref.value = &source;
  ref.component = component;
  ref.name = "SRC   ";
  element.inputs.push_back(ref);
  element.nInput = std::int16_t(element.inputs.size());
}

void ElementFixture::step(StepFunction kind, long double t, long double h) {
  ElementStep in;
  GatherInputValues(element, in);
  in.t = Real48(t);  // the run's clock is made of reals
  in.h = Real48(h);
  kind(element, in);
}

std::vector<double> ElementFixture::run(StepFunction kind, const std::vector<long double>& xs,
                                        long double h, long double t0) {
  std::vector<double> out;
  long double t = t0;
  for (long double x : xs) {
    // Needs an input added beforehand, since each value overwrites the first source.
    source(0) = x;
    step(kind, t, h);
    out.push_back(y().value());
    t += h;
  }
  return out;
}

}  // namespace velmo::test
