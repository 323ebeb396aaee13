/*
 * Decides at each loop iteration which graphs are due a sample and hands the values to their
 * sinks. The schedule lives in the model: a record is taken once the loop value reaches NextOut,
 * which then moves on by StepOut. For a family of curves, starting a member rewinds the sample
 * cursor and copies the signal entries, resolving it puts NextOut back to StartOut, and ending it
 * shifts firstIndex past the member's curves. The instants cached for one loop level depend on all
 * of this, so each of those steps discards them.
 */
#include "engine/output_recorder.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "model/compiler.h"
#include "model/core/format_real.h"
#include "model/core/memory_budget.h"
#include "model/evaluator.h"
#include "model/model_messages.h"

namespace velmo {

namespace {

// A record is refused when no more than this is left of the free memory.
constexpr std::int64_t kGraphMemoryReserve = 10000;

}  // namespace

OutputRecorder::OutputRecorder(ModelContext& model, const ResearchHooks* research,
                               OutputSinks* sinks)
    : model_(model), research_(research), sinks_(sinks) {
  // Zero is a valid sample index, so the array's zero initialisation would not mean "none".
  memberSample_.fill(kNoSample);
}

OutputSink* OutputRecorder::sink(int g) const {
  GraphTarget* window = model_.GraphWindows[std::size_t(g)];
  return window && sinks_ ? sinks_->sinkOf(*window) : nullptr;
}

bool OutputRecorder::memberFits(const OutputDescriptor& out) const {
  return out.firstIndex >= 0 && out.firstIndex + out.nSignals <= out.nCurves &&
         out.firstIndex + out.nSignals <= kMaxCurves;
}

// Must run before the member's first record, because it places the cursor that recordGraph
// advances. The cursor and the drawing are rewound even for a member that does not fit.
void OutputRecorder::StartFamilyMember(int g) {
  instantsKnown_ = false;
  OutputDescriptor& out = *model_.OutputDescriptors[std::size_t(g)];
  OutputSink* recorded = sink(g);
  memberSample_[std::size_t(g)] = recorded ? recorded->firstSample() : kNoSample;
  if (recorded) recorded->RewindDrawing();
  if (!memberFits(out)) return;
  // The first member's entries are the pattern for later ones: with two signals and firstIndex 4,
  // entries 0 and 1 are copied to 4 and 5. For the first member source and target would be the
  // same.
  if (out.firstIndex > 0) {
    for (int i = 0; i < out.nSignals; ++i) {
      out.signals[std::size_t(out.firstIndex + i)] = out.signals[std::size_t(i)];
    }
  }
  if (!recorded) return;
  GraphTarget* window = model_.GraphWindows[std::size_t(g)];
  for (int j = out.firstIndex; j < out.firstIndex + out.nSignals; ++j) {
    // Only an empty legend is filled, so one that is already set stays.
    if (window->CurveLegend(j).empty()) window->SetCurveLegend(j, legend(*window, out, j));
  }
}

std::string OutputRecorder::legend(const GraphTarget& window, const OutputDescriptor& out,
                                   int j) const {
  std::string loops;
  const ModelRoot& root = *model_.root;
  // Stops below CurrentLevel, so the value of the current loop itself does not appear in the
  // legend.
  for (int i = 1; i <= root.CurrentLevel - 1; ++i) {
    if (research_ && (i == research_->axisX() || i == research_->axisY())) continue;
    const ElementRecord* loop = root.LoopElements[std::size_t(i)];
    if (!loop) continue;
    loops += " " + TrimName(loop->name) + "=" + FormatReal(loop->state()[0], 1, 0, 3);
  }
  const std::string name = TrimName(out.signals[std::size_t(j)].name);
  if (loops.empty()) return name;
  const std::string at = ru(" при");
  // In this order mode the legend also names the preceding signal in brackets; j > 0 keeps the
  // index j - 1 valid.
  if (window.orderMode() == OrderMode::Izometr && j > 0) {
    return name + "(" + TrimName(out.signals[std::size_t(j - 1)].name) + ")" + at + loops;
  }
  return name + at + loops;
}

void OutputRecorder::ResolveFamilyMember(int g) {
  instantsKnown_ = false;
  OutputDescriptor& out = *model_.OutputDescriptors[std::size_t(g)];
  if (memberFits(out)) ResolveOutputs(model_, out);
  // NextOut is reset even when the member does not fit, so that its schedule still starts over
  // with the new pass.
  model_.NextOut[std::size_t(g)] = model_.StartOut[std::size_t(g)];
}

void OutputRecorder::EndFamilyMember(int g) {
  instantsKnown_ = false;
  OutputDescriptor& out = *model_.OutputDescriptors[std::size_t(g)];
  // With two signals firstIndex runs 0, 2, 4. If nCurves is 6, the next value 6 fails memberFits
  // and further passes record no values, though their NextOut still advances.
  out.firstIndex = std::int16_t(out.firstIndex + out.nSignals);
}

// Graphs are numbered from 1, and a number without a descriptor is skipped. The matcher sees only
// the loop level, which lets the callers choose between "this level" and "this level and those
// outside it".
template <class Matches>
void OutputRecorder::eachGraph(Matches matches, void (OutputRecorder::*act)(int)) {
  for (int g = 1; g <= model_.OutputCount; ++g) {
    const OutputDescriptor* out = model_.OutputDescriptors[std::size_t(g)].get();
    if (out && matches(out->level)) (this->*act)(g);
  }
}

void OutputRecorder::StartFamilyMembers(int level) {
  eachGraph([level](int at) { return at == level; }, &OutputRecorder::StartFamilyMember);
}

void OutputRecorder::ResolveFamilyMembers(int level) {
  eachGraph([level](int at) { return at <= level; }, &OutputRecorder::ResolveFamilyMember);
}

void OutputRecorder::EndFamilyMembers(long double level) {
  eachGraph([level](int at) { return at == level; }, &OutputRecorder::EndFamilyMember);
}

void OutputRecorder::findNextInstants(long double level) {
  // A graph stepping up is due no sooner than its NextOut, one stepping
  // down no later; one whose NextOut is no number is left to the full test.
  constexpr double kNever = std::numeric_limits<double>::infinity();
  nextUp_ = kNever;
  nextDown_ = -kNever;
  for (int g = 1; g <= model_.OutputCount; ++g) {
    const OutputDescriptor* out = model_.OutputDescriptors[std::size_t(g)].get();
    if (!out || out->level != level) continue;
    const double d = model_.StepOut[std::size_t(g)].value();
    const double n = model_.NextOut[std::size_t(g)].value();
    if (std::isnan(n)) {
      // These crossed bounds make the quick test fail for every loop value. Later graphs cannot
      // undo that, since min keeps minus infinity and max keeps plus infinity.
      nextUp_ = -kNever;
      nextDown_ = kNever;
    } else if (d > 0) {
      nextUp_ = std::min(nextUp_, n);
    } else if (d < 0) {
      nextDown_ = std::max(nextDown_, n);
    }
  }
  instantsLevel_ = double(level);
  instantsKnown_ = true;
}

bool OutputRecorder::recordDueOutputs(long double v, long double level) {
  // Returns before any NextOut is touched, so such a run leaves the output schedule as it was.
  if (research_ && !research_->singleRun()) return true;
  if (!instantsKnown_ || instantsLevel_ != level) findNextInstants(level);
  if (v < nextUp_ && v > nextDown_) return true;  // compared as long double, which is exact
  // recordGraph moves NextOut, so the cached bounds are stale from here on; the next call rebuilds
  // them.
  instantsKnown_ = false;
  for (int g = 1; g <= model_.OutputCount; ++g) {
    const OutputDescriptor* out = model_.OutputDescriptors[std::size_t(g)].get();
    if (!out || out->level != level) continue;
    if (!recordGraph(g, v)) return false;
  }
  return true;
}

bool OutputRecorder::recordGraph(int g, long double v) {
  const std::size_t gi = std::size_t(g);
  OutputDescriptor& out = *model_.OutputDescriptors[gi];
  const long double start = model_.StartOut[gi];
  const long double stop = model_.StopOut[gi];
  const long double d = model_.StepOut[gi];
  const long double n = model_.NextOut[gi];
  // Half a step of slack at both ends keeps rounding in the loop value from losing the first or
  // last record. With start 0, stop 2 and step 0.5, values from -0.25 to 2.25 are accepted. A zero
  // step satisfies neither branch, so that graph is never due.
  const bool due = (d > 0 && n <= v && start - d / 2 <= v && v <= stop + d / 2) ||
                   (d < 0 && n >= v && start - d / 2 >= v && v >= stop + d / 2);
  if (!due) return true;

  OutputSink* recorded = sink(g);
  if (recorded && memberFits(out) && out.firstIndex + out.nSignals <= recorded->curveCount()) {
    const std::span<Real48* const> values(out.values.data() + out.firstIndex,
                                          std::size_t(out.nSignals));
    SampleIndex& sample = memberSample_[gi];
    // The first member creates the samples. A later member overwrites them one by one and appends
    // when it has run past the last, as happens when its loop takes more records than the earlier
    // ones.
    if (out.firstIndex == 0 || sample == kNoSample) {
      MemoryBudget* budget = model_.budget;
      if ((budget && budget->freeBytes() <= kGraphMemoryReserve) ||
          !recorded->appendValues(double(v), out.firstIndex, values)) {
        fail(ru("Мало памяти для графика"));
        return false;
      }
    } else {
      recorded->updateValues(sample, double(v), out.firstIndex, values);
      sample = recorded->nextSample(sample);
    }
  }
  // Advances from the planned instant and not from v, so lateness does not add up: with n = 0.5, d
  // = 0.5 and v = 0.52 the next instant is 1.0, not 1.02. It advances by one step per call,
  // however far v has gone.
  model_.NextOut[gi] = n + d;
  if (recorded) {
    std::optional<AbscissaRange> range;
    if (model_.GraphWindows[gi]->orderMode() == OrderMode::Time) {
      range = AbscissaRange{double(start), double(stop)};
    }
    recorded->drawNewPoints(range);
  }
  return true;
}

void OutputRecorder::fail(const std::string& message) {
  model_.setMessage(message);
  model_.setModelStatus(kModelFailed);
}

}  // namespace velmo
