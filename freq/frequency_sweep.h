#pragma once
// The computation behind the frequency analysis command: W at 501
// frequencies across the range, each turned into one point of the chosen
// characteristic. It runs a frequency at a time so that the graph window can
// show its progress.

#include <optional>
#include <vector>

#include "freq/freq_complex.h"
#include "freq/freq_settings.h"
#include "model/core/real48.h"

namespace velmo {

// One recorded sample: the abscissa and the two curve values, in single
// precision as graphs keep them.
struct FreqPoint {
  double x;  // lg ω or ω as the sweep computed it
  float values[2];
};

inline constexpr int kFreqSteps = 500;  // a full range gives kFreqSteps + 1 points

class FrequencySweep {
 public:
  // The settings must have passed checkFreqSettings.
  explicit FrequencySweep(const FreqSettings& settings);

  bool done() const { return done_; }
  // Computes the next frequency. Returns its point, or nothing when that
  // frequency gives none (out of range, or a zero modulus whose logarithm the
  // logarithmic characteristic cannot show).
  std::optional<FreqPoint> step();

  // All the points of the range.
  static std::vector<FreqPoint> computeAll(const FreqSettings& settings);

 private:
  std::optional<FreqPoint> pointOf(const Complex& w) const;
  // Whole turns added or taken away so that the phase is continuous with the
  // previous frequency's.
  long double continuousPhase(long double arg);

  FreqSettings settings_;
  ComplexArithmetic arithmetic_;
  Real48 x_, x0_, x1_, delta_;
  int frequencies_ = 0;
  bool done_ = false;
  bool havePhase_ = false;
  long double previousPhase_ = 0;
};

}  // namespace velmo
