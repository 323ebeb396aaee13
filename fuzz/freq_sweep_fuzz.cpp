// Any coefficients and range a user can type (any 48-bit reals) either fail
// the input checks or compute 501 frequencies without a fault.
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "freq/frequency_sweep.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  constexpr std::size_t kReals = 2 * velmo::kFreqCoefficients + 2;
  if (size < kReals * 6 + 1) return 0;
  velmo::FreqSettings s;
  auto next = [&, i = std::size_t{0}]() mutable { return velmo::Real48::fromBytes(data + 6 * i++); };
  for (auto& c : s.Denominator) c = next();
  for (auto& c : s.Numerator) c = next();
  s.StartFrequency = next();
  s.EndFrequency = next();
  s.Characteristic = static_cast<std::int16_t>(data[kReals * 6] % 3);
  if (velmo::checkFreqSettings(s)) return 0;
  if (velmo::FrequencySweep::computeAll(s).size() > velmo::kFreqSteps + 1) std::abort();
  return 0;
}
