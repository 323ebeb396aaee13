#pragma once
// Axis scaling shared by the graph views and the research window: bringing
// a bound into a decade with its power-of-ten factor, and choosing a round
// grid step and round bounds for a range.

namespace velmo {

struct NormalizedValue {
  float Value = 0;   // the value divided by Factor
  float Factor = 1;  // a power of ten (as single-precision steps give it)
};

// Divides x by 10 while |x| > hi and by 0.1 while |x| < lo; 0 and values
// that are not finite keep factor 1.
NormalizedValue NormalizeScale(float x, float lo, float hi);

// A round step (1, 2 or 5 times a power of ten, at least (High - Low) /
// MaxDiv) and the multiples-of-step walk from a round start that encloses
// Low..High: High and Low grow to the bounds found, Divisions is the number
// of steps between them. High <= Low gives Step 0 and Divisions 0 with the
// bounds unchanged. A MaxDiv below 1 counts as 1. MinDiv does not change
// the result.
//
// All arithmetic is single precision. The walk is computed without taking
// its steps one by one, so a range that is narrow beside its distance from
// zero costs nothing more, and its result is the one the step-by-step walk
// reaches. Where that walk would never end (the step is lost in the
// rounding of the bounds) the bounds are the multiples of the step around
// the range.
void NiceScale(int MinDiv, int MaxDiv, float& High, float& Low, float& Step, int& Divisions);

}  // namespace velmo
