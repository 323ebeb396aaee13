#pragma once
// One OUTPUT statement: the signals it names and the family of curves of its
// graph.

#include <array>
#include <cstdint>
#include <iosfwd>

#include "model/core/real48.h"
#include "model/element_record.h"

namespace velmo {

struct SampleRecord;  // the engine's recording buffer (owned by the graph store)

inline constexpr int kMaxCurves = 256;

struct OutputDescriptor {
  std::int16_t nSignals = 0;
  std::int16_t nCurves = 0;  // nSignals times the family size, at most 256
  std::int16_t level = 0;    // loop level of the OUTPUT statement
  // The first nSignals are written by the compiler; the run copies them into
  // further blocks, one per member of the family of curves.
  std::array<InputRef, kMaxCurves> signals{};
  std::array<Real48*, kMaxCurves> values{};  // resolved address per curve
  std::int16_t firstIndex = 0;                // first entry of the current member
  SampleRecord* recordBuffer = nullptr;       // owned by the output recording
  std::array<Real48, kMaxCurves> scale{};     // factor after '*'; 0 when none
};

inline constexpr std::size_t kOutputDescriptorBytes =
    2 + 2 + 2 + 12 * kMaxCurves + 4 * kMaxCurves + 2 + 4 + 6 * kMaxCurves;

std::ostream& operator<<(std::ostream& os, const OutputDescriptor& output);

}  // namespace velmo
