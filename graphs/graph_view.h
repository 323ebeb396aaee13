#pragma once
// The graph view's data: its store of recorded series with the settings
// group that graph files carry, the texts, the file it belongs to, and the
// state of the current picture. Drawing on a Canvas (graphs/graph_draw*.cpp)
// and the window around the view (the toolkit) work on this model; it knows
// neither of them.

#include <array>
#include <cstdint>
#include <span>
#include <string>

#include "graphs/graph_store.h"
#include "graphs/store_sink.h"
#include "model/graph_target.h"

namespace velmo {

class MemoryBudget;

inline constexpr std::uint8_t kOrderTime = 0;
inline constexpr std::uint8_t kOrderTrack = 1;
inline constexpr std::uint8_t kOrderIzometr = 2;
inline constexpr std::uint8_t kOrderAcsonometr = 3;
// Graph files may carry a fifth mode that no dialog offers.
inline constexpr std::uint8_t kOrderCarried = 4;

// A range of the current picture and the step of its grid.
struct ShownRange {
  float Min = 0;
  float Max = 0;
  float Step = 0;
};

struct PixelRect {
  std::int16_t Left = 0;
  std::int16_t Top = 0;
  std::int16_t Right = 0;
  std::int16_t Bottom = 0;
  // Empty when both its right and bottom coordinates are 0.
  bool Empty() const { return Right == 0 && Bottom == 0; }
};

// Where the mark label of a curve group goes.
struct MarkRecord {
  std::uint8_t Placed = 0;
  PixelRect Rect;
};

class TGraphView;

// Whoever shows a view draws it (on a window's canvas, into a picture); the
// view only says when.
class GraphPainter {
 public:
  virtual ~GraphPainter() = default;
  // Lower and Upper: the abscissa range of a time graph being recorded, both
  // 0 for the other orders; headroom: the share of the span kept free.
  virtual void DrawIncremental(TGraphView& view, double lower, double upper, float headroom) = 0;
};

// The headroom of incremental drawing while a model runs.
inline constexpr float kIncrementalHeadroom = 0.24f;

class TGraphView : public GraphTarget, public StoreSink {
 public:
  // Init: an empty view of curveCount curves (1..256) in the given order.
  TGraphView(MemoryBudget& budget, int curveCount, std::uint8_t orderMode);
  TGraphView(const TGraphView&) = delete;
  TGraphView& operator=(const TGraphView&) = delete;
  ~TGraphView() override = default;

  // The settings the model's graph statements write (curves from 1).
  void setOrderMode(velmo::OrderMode mode) override;
  velmo::OrderMode orderMode() const override;
  void setScaleSeparate(bool separate) override;
  void setAxesScaleSeparate(bool separate) override;
  void setLegendOff(bool off) override;
  void setAxesOff(bool off) override;
  void setCurveScale(int curve, float scale) override;

  // The sink the engine records into: the samples go into the store, the
  // drawing to the painter.
  void drawNewPoints(const std::optional<AbscissaRange>& range) override;

  // The painter is not owned; null draws nothing.
  void SetPainter(GraphPainter* painter) { painter_ = painter; }

  GraphSettings& Settings() { return store.settings; }
  const GraphSettings& Settings() const { return store.settings; }

  // Curve i counts from 0; an empty text is no text.
  const std::string& GraphTitle() const { return GraphTexts[0]; }
  void SetGraphTitle(std::string title) override { GraphTexts[0] = std::move(title); }
  const std::string& CurveLegend(int i) const override {
    return GraphTexts[static_cast<std::size_t>(i) + 1];
  }
  void SetCurveLegend(int i, std::string legend) override;

  // The two writers of the store, for the recorder and the frequency
  // analysis. AppendSample is false when the memory budget is exhausted.
  bool AppendSample(double time, std::span<const float> record);
  void UpdateSample(double time, RecordIndex record);
  // DrawCursor := SampleList, NewBlock := SampleTail, DrawnCount := 0.
  void RewindDrawing() override;

  RecordIndex SampleList() const { return store.SampleList(); }
  RecordIndex SampleTail() const { return store.SampleTail(); }
  RecordIndex NewBlock() const { return store.CurrentRecord(); }
  bool StopAtLast() const { return store.StopAtCurrent(); }
  // The time of block k.
  float BlockTime(RecordIndex k) const;

  // The store and the first group of fields (Settings()): SampleCount
  // to LegendOff, written to graph files byte for byte.
  GraphStore store;
  std::array<float, 4> Reserved{};  // always 0
  std::int16_t CurveCount;
  // Entry 0 GraphTitle, entry i + 1 CurveLegend of curve i.
  std::array<std::string, kAxisEntries> GraphTexts;
  std::uint8_t Modified = 0;
  std::string GraphFile;
  std::uint8_t LoadError = 0;
  RecordIndex DrawCursor = kNoRecord;  // last block already drawn
  std::int32_t DrawnCount = 0;
  // Horizontal, vertical and depth ranges of the current picture.
  std::array<ShownRange, 3> Shown{};
  std::array<std::int16_t, 3> ShownDivisions{};
  std::uint8_t OrderMode;
  std::int16_t PopupState = 0;  // item chosen last in the property pop-up
  PixelRect Plot;
  std::int16_t OriginX = 0;  // screen position of (0, 0, 0) in Izometr
  std::int16_t OriginY = 0;
  // Horizontal, vertical and depth: pixels per unit in Time and Track,
  // units per pixel in Izometr.
  std::array<float, 3> PixelScale{};
  float TimeStep = 0;
  std::int16_t ReadoutX = 0;  // x of the read-out cursor line, 0 for none
  std::array<MarkRecord, kMaxGraphCurves> Marks{};
  std::uint8_t MarksShown = 0;

 protected:
  GraphStore& sinkStore() override { return store; }
  const GraphStore& sinkStore() const override { return store; }

 private:
  GraphPainter* painter_ = nullptr;
};

// The output sinks of a host whose graph windows are all graph views: each
// window records into itself.
class GraphViewSinks final : public OutputSinks {
 public:
  OutputSink* sinkOf(GraphTarget& window) override { return &static_cast<TGraphView&>(window); }
};

}  // namespace velmo
