/*
 * Turns the linked list of elements into flat arrays that a loop can walk quickly, stopping at the
 * first FOR element. Neighbouring repeatable elements are merged into one stretch, and a single
 * buffer holds the states of whichever stretch is being run.
 */
#include "engine/prepared_chain.h"

#include <algorithm>

namespace velmo {

namespace {

// Elements with more state than this (DELAY keeps its whole queue) are
// cheaper checked on their own than saved in every step.
constexpr int kMostSavedSlots = 16;

bool repeatable(const ElementRecord& e) {
  return KindStepOf(e.kind).repeatable && e.nState <= kMostSavedSlots;
}

}  // namespace

void PreparedChain::prepare(ElementRecord* first) {
  first_ = first;
  elements_.clear();
  stretches_.clear();
  loop_ = nullptr;
  std::size_t savedSlots = 0;
  std::size_t stretchSlots = 0;
  for (ElementRecord* e = first; e; e = e->next) {
    if (e->kind == Kind::For) {
      loop_ = e;
      break;
    }
    const std::size_t at = elements_.size();
    const KindStep& kind = KindStepOf(e->kind);
    elements_.push_back(
        {e, kind.step, kind.repeatable ? OwnStepFor(*e) : nullptr, e->state(), e->nState});
    // Three repeatable elements followed by another kind give the stretches [0, 3) and [3, 4). A
    // repeatable element with no repeatable neighbour becomes a single one, as there is nothing to
    // share a check with.
    const bool joins = repeatable(*e) && !stretches_.empty() && stretches_.back().repeatable &&
                       stretches_.back().end == at;
    if (joins) {
      stretches_.back().end = at + 1;
      stretchSlots += std::size_t(e->nState);
    } else if (repeatable(*e) && e->next && e->next->kind != Kind::For && repeatable(*e->next)) {
      stretches_.push_back({at, at + 1, true});
      stretchSlots = std::size_t(e->nState);
    } else {
      stretches_.push_back({at, at + 1, false});
      stretchSlots = 0;
    }
    savedSlots = std::max(savedSlots, stretchSlots);
  }
  // Sized for the largest stretch only, so saving a stretch overwrites the states of the one
  // before.
  saved_.resize(savedSlots);
}

// Reads the slots in the order saveStates wrote them; both loops must change together.
void PreparedChain::restoreStates(const PreparedStretch& stretch) {
  const Real48* from = saved_.data();
  for (std::size_t i = stretch.begin; i < stretch.end; ++i) {
    const PreparedElement& e = elements_[i];
    for (int n = 0; n < e.nState; ++n) e.state[n] = *from++;
  }
}

}  // namespace velmo
