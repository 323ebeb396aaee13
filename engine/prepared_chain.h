#pragma once
// The chain a loop's body walks in every iteration, prepared once per pass
// of the loop: each element with its kind's step looked up, cut into
// stretches of repeatable elements (whose faults are looked for once per
// stretch, the stretch being evaluated again element by element from its
// saved states only when one was flagged) and single elements checked one
// by one. It ends before the loop element of the next level, if any.

#include <vector>

#include "engine/kind_steps.h"

namespace velmo {

struct PreparedElement {
  ElementRecord* element;
  KindStepFunction step;
  OwnStep own;  // in a repeatable stretch
  // The element's state slots, which stay where they are for the element's
  // life (and so for the chain's).
  Real48* state;
  int nState;
};

struct PreparedStretch {
  std::size_t begin, end;  // elements [begin, end)
  bool repeatable;         // more than one repeatable element
};

class PreparedChain {
 public:
  // The chain from `first` up to its first FOR element or its end.
  void prepare(ElementRecord* first);
  void forget() { first_ = nullptr; }
  bool preparedFrom(const ElementRecord* first) const { return first_ && first_ == first; }

  const std::vector<PreparedElement>& elements() const { return elements_; }
  const std::vector<PreparedStretch>& stretches() const { return stretches_; }
  ElementRecord* loop() const { return loop_; }

  // The state slots of the elements of a stretch, kept before it runs and
  // put back before it is evaluated again.
  void saveStates(const PreparedStretch& stretch) {
    // A few slots an element, copied in place: a call would cost more.
    Real48* to = saved_.data();
    for (std::size_t i = stretch.begin; i < stretch.end; ++i) {
      const PreparedElement& e = elements_[i];
      for (int n = 0; n < e.nState; ++n) *to++ = e.state[n];
    }
  }
  void restoreStates(const PreparedStretch& stretch);

 private:
  ElementRecord* first_ = nullptr;
  std::vector<PreparedElement> elements_;
  std::vector<PreparedStretch> stretches_;
  ElementRecord* loop_ = nullptr;
  std::vector<Real48> saved_;
};

}  // namespace velmo
