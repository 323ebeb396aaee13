/*
 * Builds the frequency dialog from a settings record, reads its controls back into such a record
 * and repeats this until the check accepts the values or the user cancels. The constructor hands
 * each control to the dialog and keeps plain pointers to those that settings() reads later, so
 * they are valid only while the dialog lives. Every round of the editing loop makes a new dialog
 * from the record filled by the round before.
 */
#include "freq/dialog/freq_dialog.h"

#include <algorithm>
#include <cstdio>
#include <memory>
#include <string>

#include "ui/toolkit/button.h"
#include "ui/toolkit/cluster.h"
#include "ui/toolkit/input_line.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/program.h"
#include "ui/toolkit/static_text.h"

namespace velmo {
namespace {

constexpr int kWidth = 560;
constexpr int kHeight = 160;
constexpr int kFirstColumn = 104;
constexpr int kColumnStep = 56;
constexpr int kInputWidth = 52;
constexpr int kRowHeight = 10;
// Numbers as far as a coefficient or frequency may sensibly go.
constexpr double kLimit = 1e36;

// Enough digits that a value shown again is the value entered.
std::string shownValue(const Real48& value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.12g", value.value());
  return text;
}

// The dialog takes over the control; the returned pointer merely refers to it. The text is set
// from the record so that an untouched field reads back as its old value.
TRealInputLine* valueInput(TDialog& dialog, const TRect& bounds, const Real48& value) {
  auto* input = dialog.insert(std::make_unique<TRealInputLine>(bounds, -kLimit, kLimit));
  input->setText(shownValue(value));
  return input;
}

// An input that yields no value counts as 0.
Real48 valueOf(const TRealInputLine& input) { return Real48(input.value().value_or(0)); }

}  // namespace

TFreqDialog::TFreqDialog(Language language, const FreqSettings& settings)
    : TDialog(TRect(0, 0, kWidth, kHeight),
              TextPair::fromUtf8("Frequency analysis", "Частотные характеристики").pick(language)) {
  options |= ofCentred;
  helpCtx = hcFreqDialog;
  const auto pick = [language](std::string_view en, std::string_view ru) {
    return TextPair::fromUtf8(en, ru).pick(language);
  };
  for (int i = 0; i < kFreqCoefficients; ++i) {
    // Headings and inputs share this formula, which keeps them aligned. The last column, i = 7,
    // starts at 104 + 7 * 56 = 496 and ends at 548, inside the width of 560.
    const int x = kFirstColumn + i * kColumnStep;
    insert(std::make_unique<TStaticText>(TRect(x, 22, x + kInputWidth, 30), "s^" + std::to_string(i)));
  }
  // Creates one line of coefficient inputs and stores their pointers in the given member array. It
  // must run before the label of the line is made, because the label is linked to the first input.
  const auto row = [&](int y, const std::array<Real48, kFreqCoefficients>& values,
                       std::array<TRealInputLine*, kFreqCoefficients>& inputs) {
    for (int i = 0; i < kFreqCoefficients; ++i) {
      const int x = kFirstColumn + i * kColumnStep;
      inputs[static_cast<std::size_t>(i)] =
          valueInput(*this, TRect(x, y, x + kInputWidth, y + kRowHeight), values[static_cast<std::size_t>(i)]);
    }
  };
  row(34, settings.Denominator, denominator_);
  insert(std::make_unique<TLabel>(TRect(8, 35, kFirstColumn - 4, 43), pick("~D~enominator", "~З~наменатель"),
                                  denominator_[0]));
  row(50, settings.Numerator, numerator_);
  insert(std::make_unique<TLabel>(TRect(8, 51, kFirstColumn - 4, 59), pick("~N~umerator", "~Ч~ислитель"),
                                  numerator_[0]));

  start_ = valueInput(*this, TRect(168, 70, 264, 80), settings.StartFrequency);
  insert(std::make_unique<TLabel>(TRect(8, 71, 164, 79), pick("~S~tart frequency", "~Н~ачальная частота"),
                                  start_));
  end_ = valueInput(*this, TRect(440, 70, 536, 80), settings.EndFrequency);
  insert(std::make_unique<TLabel>(TRect(284, 71, 436, 79), pick("~E~nd frequency", "~К~онечная частота"),
                                  end_));

  characteristic_ = insert(std::make_unique<TRadioButtons>(
      TRect(kFirstColumn, 88, 400, 118),
      std::vector<std::string>{pick("~L~og amplitude and phase", "~Л~АЧХ и ЛФЧХ"),
                               pick("~A~mplitude and phase", "~А~ЧХ и ФЧХ"),
                               pick("Amplitude-~p~hase plot", "А~Ф~ЧХ")}));
  // The clamp makes a number outside the known characteristics select the nearest button. The
  // button order has to match the numbering of the characteristics, since settings() stores the
  // chosen button's number directly.
  characteristic_->setValue(static_cast<std::uint32_t>(
      std::clamp<int>(settings.Characteristic, kLogAmplitudeAndPhase, kAmplitudePhasePlot)));
  insert(std::make_unique<TLabel>(TRect(8, 89, kFirstColumn - 4, 97), pick("~K~ind", "~В~ид"),
                                  characteristic_));

  insert(std::make_unique<TButton>(TRect(168, 128, 268, 146), pick("O~k~", "O~к~"), cmOK, true));
  insert(std::make_unique<TButton>(TRect(292, 128, 392, 146), pick("~C~ancel", "~О~тменить"), cmCancel));
  setCurrent(denominator_[0]);
}

FreqSettings TFreqDialog::settings() const {
  FreqSettings out;
  for (std::size_t i = 0; i < kFreqCoefficients; ++i) {
    out.Denominator[i] = valueOf(*denominator_[i]);
    out.Numerator[i] = valueOf(*numerator_[i]);
  }
  out.StartFrequency = valueOf(*start_);
  out.EndFrequency = valueOf(*end_);
  out.Characteristic = static_cast<std::int16_t>(characteristic_->chosen());
  return out;
}

bool EditFreqSettings(TProgram& program, FreqSettings& settings) {
  while (true) {
    std::unique_ptr<TWindow> dialog = std::make_unique<TFreqDialog>(program.language(), settings);
    if (program.execDialog(dialog) != cmOK) return false;
    // The record is updated before the check, so a refused entry fills the next dialog for
    // correction. Cancelling there drops only the edits made since the refusal; cancelling the
    // first dialog leaves the record untouched.
    settings = static_cast<TFreqDialog&>(*dialog).settings();
    const auto refusal = checkFreqSettings(settings);
    if (!refusal) return true;
    messageBox(program, "\x03" + *refusal, mfError | mfOKButton);
  }
}

}  // namespace velmo
