#pragma once
// Sampling the signals of every OUTPUT statement into the store of its graph
// window, once per iteration of the loop the statement stands in. A graph
// inside outer loops gathers a family of curves: every pass of the outer
// loops records the same signals again, as the next member, into the
// records the first pass made.

#include <array>

#include "engine/output_sink.h"
#include "engine/research_hooks.h"
#include "model/model_context.h"

namespace velmo {

class OutputRecorder {
 public:
  // `sinks` (may be null: nothing is recorded) give the sink of every graph
  // window of the model.
  OutputRecorder(ModelContext& model, const ResearchHooks* research, OutputSinks* sinks);

  // A loop at graph g's level starts: the member writes from the first
  // record again, takes its copy of the signal entries and its legends.
  void StartFamilyMember(int g);
  // After the loop body was compiled again: the member's value addresses.
  void ResolveFamilyMember(int g);
  // After an iteration of the loop of `level`, whose value is v. False (with
  // the message and status 1) when there was no memory for a record.
  bool RecordOutputs(Real48 v, Real48 level) {
    // Most iterations record nothing: one comparison with the next output
    // instants of the level says so (reals compare exactly as doubles).
    if (instantsKnown_ && instantsLevel_ == level.value() && v.value() < nextUp_ &&
        v.value() > nextDown_) {
      return true;
    }
    return recordDueOutputs(v, level);
  }
  // The loop at graph g's level has finished: the next pass is a new member.
  void EndFamilyMember(int g);

  // The same for every graph of a loop level: starting and ending at that
  // level, resolving at that level and the levels outside it (their
  // members read elements of the body just compiled again).
  void StartFamilyMembers(int level);
  void ResolveFamilyMembers(int level);
  void EndFamilyMembers(long double level);  // compared as reals

 private:
  OutputSink* sink(int g) const;
  template <class Matches>
  void eachGraph(Matches matches, void (OutputRecorder::*act)(int));
  // The member's curves lie within the graph's curves.
  bool memberFits(const OutputDescriptor& out) const;
  std::string legend(const GraphTarget& window, const OutputDescriptor& out, int j) const;
  bool recordDueOutputs(long double v, long double level);
  bool recordGraph(int g, long double v);
  // The earliest NextOut of the graphs of `level` that step up, the latest
  // of those that step down: no graph is due at a loop value between.
  void findNextInstants(long double level);
  void fail(const std::string& message);

  ModelContext& model_;
  const ResearchHooks* research_;
  OutputSinks* sinks_;
  // The sample the current family member of each graph writes next.
  std::array<SampleIndex, kMaxOutputs + 1> memberSample_{};
  bool instantsKnown_ = false;
  double instantsLevel_ = 0;
  double nextUp_ = 0;
  double nextDown_ = 0;
};

}  // namespace velmo
