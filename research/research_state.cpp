/*
 * Creates, indexes, queues and deletes the stored nodes of one research. nodes_ owns them, while
 * the lists, the index and the queue of deferred nodes hold bare pointers. A new node enters
 * NewNodes at once or, while placing is deferred, waits in the queue, which is worked off oldest
 * first on the caller's thread or on the placing thread. PlaceDeferredNodes brings the lists up to
 * date and must come before they are read.
 */
#include "research/research_state.h"

#include <algorithm>
#include <cmath>

#include "model/model_messages.h"
#include "research/task_thread.h"

namespace velmo {

ResearchState::ResearchState(std::string resultFile, ResearchPort* port)
    : resultFile_(std::move(resultFile)), port_(port) {}

ResearchState::~ResearchState() {
  // The placing thread finishes with the lists before they go.
  placer_.reset();
}

void ResearchState::completeSetup() {
  InitialViewSettings(record_);
  // The first synchronisation of the window's value lists checks the value
  // each list shows, its first grid value.
  for (int i = 1; i <= record_.ParamCount; ++i) record_.NodeMask[1] |= std::uint16_t(1u << (i - 1));
  ResetViewToRanges();
  for (int i = 1; i <= axisCount(); ++i) RescaleAxis(i);
  Modified = false;
}

float ResearchState::current(int level) const {
  if (level < 1 || level > record_.ParamCount) return 0;
  return record_.Current[static_cast<std::size_t>(level)];
}

ResultNode* ResearchState::AddNode() {
  auto node = std::make_unique<ResultNode>();
  // Entries are counted from 1: with 5 axes there are entries 0 to 6. Those from 1 to ParamCount
  // take Current, the rest start at 0.
  node->Value.assign(static_cast<std::size_t>(nodeValueCount()), 0.0f);
  for (int i = 1; i <= record_.ParamCount; ++i) {
    node->Value[static_cast<std::size_t>(i)] = record_.Current[static_cast<std::size_t>(i)];
  }
  ResultNode* added = node.get();
  nodes_.push_back(std::move(node));
  if (deferPlacing_) {
    deferred_.push_back({added, false});
  } else {
    NewNodes.push(added);
  }
  // The index takes the node even while it waits in the queue, so a search by grid position finds
  // it before it is placed.
  indexNode(added);
  ++StoredNodes;
  Modified = true;
  return added;
}

// Leaves the index and Modified alone, so the caller runs ReindexNodes after the last node. A null
// `last` makes the node the head of the list.
ResultNode* ResearchState::AppendLoadedNode(NodeList& list, ResultNode*& last) {
  auto node = std::make_unique<ResultNode>();
  node->Value.assign(static_cast<std::size_t>(nodeValueCount()), 0.0f);
  ResultNode* added = node.get();
  nodes_.push_back(std::move(node));
  (last ? last->Next : list.head) = added;
  last = added;
  ++StoredNodes;
  return added;
}

void ResearchState::DeleteNode(ResultNode* node) {
  // A queued node is in neither list, and a noted placing still points at its node, so both are
  // worked off before the node goes.
  PlaceDeferredNodes();
  buildTriangulation();
  if (!NewNodes.remove(node)) PlacedNodes.remove(node);
  // The key is computed from the node's own values, so this has to happen before the node is
  // freed.
  index_.remove(keyOf(node->Value.data()), node);
  auto it = std::find_if(nodes_.begin(), nodes_.end(),
                         [node](const std::unique_ptr<ResultNode>& n) { return n.get() == node; });
  if (it != nodes_.end()) {
    std::swap(*it, nodes_.back());
    nodes_.pop_back();
  }
  --StoredNodes;
}

// Takes the nearest grid step of each parameter: with RangeMin 1 and Step 0.5 the value 2.5 gives
// 3, and a zero Step gives 0. Keys go stale when RangeMin or Step changes, hence ReindexNodes.
NodeGridIndex::Key ResearchState::keyOf(const float* values) const {
  NodeGridIndex::Key key{};
  for (int i = 1; i <= record_.ParamCount; ++i) {
    const auto a = static_cast<std::size_t>(i);
    const double step = record_.Step[a];
    double k = step > 0 ? std::nearbyint((double(values[i]) - record_.RangeMin[a]) / step) : 0;
    if (!(k > -2e9)) k = -2e9;  // NaN and far below the grid share one bucket
    if (k > 2e9) k = 2e9;
    key[a - 1] = static_cast<std::int32_t>(k);
  }
  return key;
}

void ResearchState::indexNode(ResultNode* node) { index_.add(keyOf(node->Value.data()), node); }

void ResearchState::ReindexNodes() {
  index_.clear();
  for (const auto& n : nodes_) indexNode(n.get());
}

void ResearchState::DeferPlacing(bool defer, bool onThread) {
  if (!defer) {
    PlaceDeferredNodes();
    if (placer_) placingThreadSeconds_ += placer_->busySeconds();
    placer_.reset();
  } else if (onThread && !placer_) {
    // The placing thread reads the grid values of the parameters: they are
    // all summed up now, so that no sweep adds to them while it reads.
    for (int i = 1; i <= record_.ParamCount; ++i) GridValue(i, record_.NodeCount[static_cast<std::size_t>(i)]);
    placer_ = std::make_unique<TaskThread>();
  }
  deferPlacing_ = defer;
}

void ResearchState::PlaceDeferredNodes() {
  if (placer_) {
    HandOverDeferred();
    placer_->drain();
    return;
  }
  while (PlaceNextDeferredNode()) {
  }
}

bool ResearchState::PlaceNextDeferredNode() {
  if (placer_) return false;
  if (deferredPlaced_ == deferred_.size()) {
    deferred_.clear();
    deferredPlaced_ = 0;
    return false;
  }
  // Each node enters NewNodes as its commit would have pushed it, and is
  // placed before the next one enters.
  const DeferredNode d = deferred_[deferredPlaced_++];
  NewNodes.push(d.node);
  if (d.place) PlaceNode(d.node);
  return true;
}

void ResearchState::HandOverDeferred() {
  if (!placer_ || deferredPlaced_ == deferred_.size()) return;
  // The task gets its own copy, so later commits can go on filling deferred_ while it runs.
  std::vector<DeferredNode> nodes(deferred_.begin() + static_cast<std::ptrdiff_t>(deferredPlaced_), deferred_.end());
  deferred_.clear();
  deferredPlaced_ = 0;
  placer_->post([this, nodes = std::move(nodes)] {
    for (const DeferredNode& d : nodes) {
      NewNodes.push(d.node);
      if (d.place) PlaceNode(d.node);
    }
  });
}

void ResearchState::noteRedraw(std::int32_t start, std::int32_t duration) {
  DrawStart = start;
  // A duration of 750 is kept as 600, one of -3 as 0.
  DrawDuration = std::min<std::int32_t>(std::max<std::int32_t>(duration, 0), 600);
}

std::string StatusText(std::uint8_t status) {
  switch (status) {
    case rsFinished:
      return ru(" Закончено     ");
    case rsError:
      return ru("Ошибка RESEARCH");
    case rsPaused:
      return ru(" Приостановлено");
    case rsWaiting:
      return ru("Ждите ответа...");
    case rsSimulating:
      return ru(" Моделирование ");
    default:
      return std::string(15, ' ');
  }
}

}  // namespace velmo
