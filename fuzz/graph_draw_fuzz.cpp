// Any settings and values a graph file may bring, drawn in every order mode:
// the drawing, the incremental drawing, the read-out and the table rows
// never crash, hang or convert an out-of-range number.
#include <cstdint>
#include <cstring>
#include <vector>

#include "graphs/graph_draw.h"
#include "graphs/graph_readout.h"
#include "graphs/graph_table.h"
#include "model/core/memory_budget.h"
#include "ui/platform/canvas.h"

namespace {

// Hands out the input from front to back and gives zeros once it is used up, so a short input
// still fills every setting.
class Bytes {
 public:
  Bytes(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}
  bool more() const { return at_ < size_; }
  std::uint8_t byte() { return at_ < size_ ? data_[at_++] : 0; }
  // Low byte first: 00 00 80 3F gives 1.0. The bits are copied unchecked, so NaN and infinities
  // reach the drawing code too.
  float single() {
    std::uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= static_cast<std::uint32_t>(byte()) << (8 * i);
    float v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
  }

 private:
  const std::uint8_t* data_;
  std::size_t size_;
  std::size_t at_ = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmo;
  Bytes in(data, size);
  const int curves = 1 + in.byte() % 6;
  const auto order = static_cast<std::uint8_t>(in.byte() % 5);
  MemoryBudget budget(std::int64_t{4} << 20);
  TGraphView view(budget, curves, order);
  GraphSettings& s = view.Settings();
  s.AxesFlags = in.byte();
  const std::uint8_t switches = in.byte();
  s.ScaleSeparate = switches & 1;
  s.AxesScaleSeparate = (switches >> 1) & 1;
  s.LegendOff = (switches >> 2) & 1;
  view.MarksShown = (switches >> 3) & 1;
  if (switches & 0x10) view.SetGraphTitle("T");
  for (int i = 0; i < curves; ++i) {
    s.CurveVisible[static_cast<std::size_t>(i)] = in.byte() & 1;
    // Curve 0 sets CurveScale[1]; entry 0 is not written here.
    s.CurveScale[static_cast<std::size_t>(i) + 1] = in.single();
  }
  // Both bounds are read before the records, because the loop below may consume all the remaining
  // bytes. Nothing orders them, so lower may exceed upper.
  const float lower = in.single();
  const float upper = in.single();
  std::vector<float> record(static_cast<std::size_t>(curves));
  // One record takes 4 bytes for t and 4 per curve, 12 with two curves; a cut-off last record is
  // completed with zeros. The limit of 2000 bounds the time spent on long inputs.
  for (int k = 0; in.more() && k < 2000; ++k) {
    const float t = in.single();
    for (float& v : record) v = in.single();
    if (!view.AppendSample(t, record)) break;
  }
  Canvas canvas(160, 120);
  DrawGraph(view, canvas);
  DrawGraphIncremental(view, canvas, {lower, upper, kIncrementalHeadroom});
  if (const auto readout = ComputeReadout(view, 80)) DrawReadout(view, *readout, canvas);
  // The tail is used only when a sample was stored, since the input may end before the first
  // record.
  if (view.store.SampleCount() > 0) GraphTableRow(view, view.SampleTail());
  return 0;
}
