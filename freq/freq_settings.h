#pragma once
// What the frequency analysis dialog edits: the two polynomials of
// W(s) = N(s)/D(s), the frequency range and the characteristic to draw.
// The record outlives the dialog so that it shows the values last entered.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "model/core/real48.h"

namespace velmo {

// The three choices of characteristic.
enum FreqCharacteristic : std::int16_t {
  kLogAmplitudeAndPhase = 0,  // ЛАЧХ and ЛФЧХ against lg ω
  kAmplitudeAndPhase = 1,     // АЧХ and ФЧХ against ω
  kAmplitudePhasePlot = 2,    // АФЧХ: imaginary against real part
};

inline constexpr int kFreqCoefficients = 8;

struct FreqSettings {
  // Coefficient i multiplies s^i.
  std::array<Real48, kFreqCoefficients> Denominator{1, 0, 0, 0, 0, 0, 0, 0};
  std::array<Real48, kFreqCoefficients> Numerator{1, 0, 0, 0, 0, 0, 0, 0};
  Real48 StartFrequency = 0.1L;
  Real48 EndFrequency = 1000;
  std::int16_t Characteristic = kLogAmplitudeAndPhase;
};

// The first input error, as the message box shows it (code page 866), or
// nothing when the settings can be computed.
std::optional<std::string> checkFreqSettings(const FreqSettings& settings);

// The legends of the two curves of a characteristic (code page 866); the
// amplitude-phase plot names only its first curve.
std::array<std::string, 2> freqLegends(std::int16_t characteristic);

}  // namespace velmo
