/*
 * Checks which frequency settings are accepted and which message a refusal gives. Each case starts
 * from default settings, changes a few fields and compares the message as text, with a fixed word
 * for acceptance. The legends of the curves are checked for each kind of characteristic.
 */
#include "freq/freq_settings.h"

#include <gtest/gtest.h>

#include "model/core/cp866.h"

namespace velmo {
namespace {

// Messages are CP866 bytes while the expected texts here are UTF-8, so they are converted before
// comparing. No message means the settings were accepted.
std::string messageOf(const FreqSettings& s) {
  const auto m = checkFreqSettings(s);
  return m ? cp866ToUtf8(*m) : std::string("accepted");
}

TEST(FreqSettingsTest, InitialValuesAreAccepted) {
  const FreqSettings s;
  EXPECT_EQ(messageOf(s), "accepted");
  EXPECT_EQ(s.Denominator[0].value(), 1);
  EXPECT_EQ(s.Numerator[0].value(), 1);
  EXPECT_EQ(s.EndFrequency.value(), 1000);
}

TEST(FreqSettingsTest, RefusalsInTheirOrder) {
  struct Row {
    const char* what;
    // A plain function pointer is enough because the lambdas below capture nothing.
    void (*change)(FreqSettings&);
    const char* message;
  };
  // Rows with two faults at once fix which check comes first: with start -5 and end -6 the order
  // of the frequencies is reported, not the invalid start. A start of 0 is refused only for the
  // logarithmic kind, as 0 has no logarithm.
  const Row rows[] = {
      {"zero denominator, zero numerator too",
       [](FreqSettings& s) { s.Denominator[0] = 0; s.Numerator[0] = 0; },
       "Знаменатель равен нулю"},
      {"zero numerator", [](FreqSettings& s) { s.Numerator[0] = 0; }, "Числитель равен нулю"},
      {"numerator of a higher power only",
       [](FreqSettings& s) { s.Numerator[0] = 0; s.Numerator[7] = 2; }, "accepted"},
      {"equal frequencies", [](FreqSettings& s) { s.EndFrequency = s.StartFrequency; },
       "Конечная частота больше начальной"},
      {"reversed range, start also invalid",
       [](FreqSettings& s) { s.StartFrequency = -5; s.EndFrequency = -6; },
       "Конечная частота больше начальной"},
      {"start 0, logarithmic", [](FreqSettings& s) { s.StartFrequency = 0; },
       "Недопустимое значение начальной частоты"},
      {"start 0, amplitude and phase",
       [](FreqSettings& s) { s.StartFrequency = 0; s.Characteristic = kAmplitudeAndPhase; },
       "accepted"},
      {"start 0, amplitude-phase plot",
       [](FreqSettings& s) { s.StartFrequency = 0; s.Characteristic = kAmplitudePhasePlot; },
       "accepted"},
      {"negative start, amplitude and phase",
       [](FreqSettings& s) { s.StartFrequency = -1; s.Characteristic = kAmplitudeAndPhase; },
       "Недопустимое значение начальной частоты"},
  };
  for (const Row& row : rows) {
    // Fresh settings for each row, so no change leaks into the next.
    FreqSettings s;
    row.change(s);
    EXPECT_EQ(messageOf(s), row.message) << row.what;
  }
}

TEST(FreqSettingsTest, LegendsOfTheChoices) {
  EXPECT_EQ(cp866ToUtf8(freqLegends(kLogAmplitudeAndPhase)[0]), "ЛАЧХ");
  EXPECT_EQ(cp866ToUtf8(freqLegends(kLogAmplitudeAndPhase)[1]), "ЛФЧХ");
  EXPECT_EQ(cp866ToUtf8(freqLegends(kAmplitudeAndPhase)[0]), "АЧХ");
  EXPECT_EQ(cp866ToUtf8(freqLegends(kAmplitudeAndPhase)[1]), "ФЧХ");
  EXPECT_EQ(cp866ToUtf8(freqLegends(kAmplitudePhasePlot)[0]), "АФЧХ");
  EXPECT_EQ(freqLegends(kAmplitudePhasePlot)[1], "");
}

}  // namespace
}  // namespace velmo
