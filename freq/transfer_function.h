#pragma once
// W(jω) = N(jω) / D(jω) for the polynomials of the frequency analysis.

#include "freq/freq_complex.h"
#include "freq/freq_settings.h"

namespace velmo {

// Horner's scheme in complex arithmetic, from the highest coefficient that is
// not 0. Sets arithmetic.FreqOverflow (and the result means nothing) when a
// part grows out of range or the denominator is too close to 0.
Complex evaluateTransferFunction(ComplexArithmetic& arithmetic, const FreqSettings& settings,
                                 long double omega);

}  // namespace velmo
