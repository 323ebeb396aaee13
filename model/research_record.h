#pragma once
// The persistent part of a research: the grid of its parameters, the names
// and ranges of its criteria, what the window shows and where the sweep
// stands. The result file stores it field by field in this order, so the
// widths and the fixed array sizes are a file format. Arrays are indexed
// from 1 as the axes are numbered; element 0 is unused and never stored.

#include <array>
#include <cstdint>
#include <string>

#include "model/model_host.h"

namespace velmo {

inline constexpr int kMaxResearchParams = 16;
inline constexpr int kMaxResearchCriteria = 16;
inline constexpr int kMaxResearchAxes = 32;
inline constexpr int kMaxErrorFlags = 16;
inline constexpr int kNodeMaskSize = 4096;  // the most grid values of one parameter

// Status values.
inline constexpr std::uint8_t rsFinished = 0;
inline constexpr std::uint8_t rsError = 1;
inline constexpr std::uint8_t rsPaused = 2;
inline constexpr std::uint8_t rsWaiting = 3;
inline constexpr std::uint8_t rsSimulating = 4;

// DisplayMode values.
inline constexpr std::uint8_t kShowNothing = 0;
inline constexpr std::uint8_t kShowErrorPoints = 1;
inline constexpr std::uint8_t kShowAllPoints = 2;
inline constexpr std::uint8_t kShowTriangulation = 3;

// The single-precision bit patterns of ±1e38 that start a criterion's range.
inline constexpr std::uint32_t kCriterionRangeStartBits = 0x7E967699u;

template <class T, int N>
using Axes = std::array<T, N + 1>;

struct ResearchRecord {
  std::int16_t ParamCount = 0;
  std::int16_t CriterionCount = 0;
  Axes<std::string, kMaxResearchAxes> AxisName{};  // at most 6 characters, padded
  Axes<std::uint8_t, kMaxResearchCriteria> CriterionSignal{};
  Axes<std::int16_t, kMaxResearchParams> NodeCount{};
  Axes<std::int16_t, kMaxResearchAxes> Divisions{};
  Axes<float, kMaxResearchAxes> LabelScale{};
  Axes<float, kMaxResearchAxes> Step{};
  Axes<float, kMaxResearchAxes> RangeMin{};
  Axes<float, kMaxResearchAxes> RangeMax{};
  Axes<float, kMaxResearchAxes> ZoneMin{};
  Axes<float, kMaxResearchAxes> ZoneMax{};
  Axes<float, kMaxResearchAxes> ViewMin{};
  Axes<float, kMaxResearchAxes> ViewMax{};
  Axes<std::int16_t, kMaxResearchParams> NodeIndex{};
  Axes<float, kMaxResearchAxes> Current{};
  std::int16_t AxisX = 0;
  std::int16_t AxisY = 0;
  Axes<std::uint16_t, kNodeMaskSize> NodeMask{};
  std::uint16_t IsolineMask = 0;
  std::uint8_t ZoneSelected = 0;
  std::uint8_t ZoneView = 0;
  std::uint8_t DisplayMode = 0;
  std::uint8_t Status = 0;
  std::int16_t PassCounter = 0;
  std::int16_t ErrorFlagCount = 0;
  Axes<std::string, kMaxErrorFlags> ErrorFlagName{};
  Axes<std::uint8_t, kMaxErrorFlags> ErrorFlagSignal{};
  std::uint8_t LabelsShown = 0;
  std::uint8_t RefineActive = 0;
  std::uint8_t RefineParamA = 0;
  std::uint8_t RefineLevelA = 0;
  std::uint8_t RefineParamB = 0;
  std::uint8_t RefineLevelB = 0;
  std::int16_t ReplacedCriterion = 0;

  int axisCount() const { return ParamCount + CriterionCount; }
  bool isParameter(int axis) const { return axis >= 1 && axis <= ParamCount; }
  // Grid values of an axis; a criterion counts as one.
  int gridCount(int axis) const {
    return isParameter(axis) ? NodeCount[static_cast<std::size_t>(axis)] : 1;
  }
};

// The size of the record in the result file.
inline constexpr int kResearchRecordBytes = 9866;

// 1e38 in single precision: a criterion's range starts as [1e38, -1e38].
float CriterionRangeStart();

// How many curves loop `level` multiplies an OUTPUT family by: its enabled
// grid values, 0 for a shown axis (the family is not multiplied then).
int FamilyFactor(const ResearchRecord& record, int level);

// AxisX, AxisY, DisplayMode and IsolineMask of a research just set up.
void InitialViewSettings(ResearchRecord& record);

// The research a compile keeps when its host keeps none: the record alone.
class RecordOnlyResearch : public ResearchSetup {
 public:
  int familyFactor(int level) const override { return FamilyFactor(record_, level); }
  ResearchRecord& record() override { return record_; }
  bool loadedFromFile() const override { return false; }
  void completeSetup() override;

 private:
  ResearchRecord record_;
};

}  // namespace velmo
