/*
 * Checks entered settings, returning the message of the first test that fails, and names the
 * curves of a characteristic, with the Russian texts converted from UTF-8 to code page 866.
 */
#include "freq/freq_settings.h"

#include <algorithm>

#include "model/core/cp866.h"

namespace velmo {
namespace {

bool allZero(const std::array<Real48, kFreqCoefficients>& coefficients) {
  return std::all_of(coefficients.begin(), coefficients.end(),
                     [](Real48 c) { return c.value() == 0; });
}

}  // namespace

std::optional<std::string> checkFreqSettings(const FreqSettings& settings) {
  if (allZero(settings.Denominator)) return utf8ToCp866("Знаменатель равен нулю");
  if (allZero(settings.Numerator)) return utf8ToCp866("Числитель равен нулю");
  const double start = settings.StartFrequency.value();
  if (settings.EndFrequency.value() <= start)
    return utf8ToCp866("Конечная частота больше начальной");
  const bool logarithmic = settings.Characteristic == kLogAmplitudeAndPhase;
  // lg needs a start above 0, while the two linear choices accept 0 itself. The end needs no such
  // test: by now it is known to exceed the start.
  if (logarithmic ? start <= 0 : start < 0)
    return utf8ToCp866("Недопустимое значение начальной частоты");
  return std::nullopt;
}

std::array<std::string, 2> freqLegends(std::int16_t characteristic) {
  switch (characteristic) {
    case kLogAmplitudeAndPhase: return {utf8ToCp866("ЛАЧХ"), utf8ToCp866("ЛФЧХ")};
    case kAmplitudeAndPhase: return {utf8ToCp866("АЧХ"), utf8ToCp866("ФЧХ")};
    default: return {utf8ToCp866("АФЧХ"), std::string()};
  }
}

}  // namespace velmo
