#pragma once
// The frequency analysis dialog: the eight denominator and eight numerator
// coefficients of W(s) = N(s)/D(s) from s^0 upwards, the frequency range and
// the characteristic to draw. It reappears with the values entered until
// they pass the input checks.

#include <array>

#include "freq/freq_settings.h"
#include "ui/toolkit/dialog.h"

namespace velmo {

class TProgram;
class TRadioButtons;
class TRealInputLine;

// Help context of the dialog.
inline constexpr int hcFreqDialog = 25;

class TFreqDialog : public TDialog {
 public:
  TFreqDialog(Language language, const FreqSettings& settings);

  TRealInputLine& denominator(int i) { return *denominator_[static_cast<std::size_t>(i)]; }
  TRealInputLine& numerator(int i) { return *numerator_[static_cast<std::size_t>(i)]; }
  TRealInputLine& startFrequency() { return *start_; }
  TRealInputLine& endFrequency() { return *end_; }
  TRadioButtons& characteristic() { return *characteristic_; }

  // The values of the controls (the inputs have checked that they are numbers).
  FreqSettings settings() const;

 private:
  std::array<TRealInputLine*, kFreqCoefficients> denominator_{};
  std::array<TRealInputLine*, kFreqCoefficients> numerator_{};
  TRealInputLine* start_ = nullptr;
  TRealInputLine* end_ = nullptr;
  TRadioButtons* characteristic_ = nullptr;
};

// Shows the dialog on `settings` until its values pass checkFreqSettings
// (each refusal in an error box) or it is cancelled. The settings keep what
// was entered last, also when refused; false for Cancel.
bool EditFreqSettings(TProgram& program, FreqSettings& settings);

}  // namespace velmo
