/*
 * Paints the information panel beside the plot from the research record and its node lists.
 * DrawResearchInfo clears the panel, writes the pointer's values and those of the node NearestNode
 * finds, then the view and status lines, and last the progress bar. It reads the research and
 * changes nothing but the canvas, so it can be repeated at will.
 */
#include "research/research_info.h"

#include <cmath>

#include "model/core/format_real.h"
#include "research/plot_text.h"

namespace velmo {

namespace {

// The box behind the text is just as wide as the text, so it does not erase the tail of a longer
// one drawn there before.
void PanelText(Canvas& canvas, int x, int y, const std::string& text, std::uint8_t colour) {
  canvas.setFillStyle(FillStyle::Solid, 8);
  canvas.bar(x, y, x + canvas.textWidth(text) - 1, y + 7);
  canvas.setColour(colour);
  canvas.outTextXY(x, y, text);
}

}  // namespace

const ResultNode* NearestNode(const ResearchState& research, float x, float y, bool& placed) {
  const ResearchRecord& r = research.record();
  const auto ax = AxisSlot(r.AxisX);
  const auto ay = AxisSlot(r.AxisY);
  const double dx = double(r.ViewMax[ax]) - r.ViewMin[ax];
  const double dy = double(r.ViewMax[ay]) - r.ViewMin[ay];
  // A node has to be strictly nearer than this first bound: with ranges 3 and 4 wide it is 5. When
  // both ranges are empty it is 0 and no node is found.
  double best = std::sqrt(dx * dx + dy * dy);
  const ResultNode* found = nullptr;
  auto scan = [&](const NodeList& list, bool inPlaced) {
    for (const ResultNode* n = list.head; n; n = n->Next) {
      if (!research.InSlice(*n, false)) continue;
      const double d = std::hypot(double(n->Value[ax]) - x, double(n->Value[ay]) - y);
      if (d < best) {
        best = d;
        found = n;
        placed = inPlaced;
      }
    }
  };
  // The comparison is strict and placed nodes go first, so at equal distance a placed node wins.
  // `placed` is left untouched when nothing is found.
  scan(research.PlacedNodes, true);
  scan(research.NewNodes, false);
  return found;
}

std::string ViewText(const ResearchRecord& record, Language language) {
  return record.ZoneView == 1
             ? TextPair::fromUtf8("view: selected ", "вид: выделенное").pick(language)
             : TextPair::fromUtf8("view: full     ", "вид: полностью ").pick(language);
}

std::string StatusText(std::uint8_t status, Language language) {
  // The one-argument overload supplies the Russian text. The English ones are padded to one width,
  // so a new status covers the old one wholly.
  if (language == Language::Russian) return StatusText(status);
  switch (status) {
    case rsFinished:
      return " Finished      ";
    case rsError:
      return "RESEARCH error ";
    case rsPaused:
      return " Paused        ";
    case rsWaiting:
      return "Wait, please...";
    case rsSimulating:
      return " Simulating    ";
    default:
      return std::string(15, ' ');
  }
}

int InfoTop(const ResearchRecord& record, int windowHeight, int controlsBottom) {
  // Ten pixels for each axis and 46 for the rest: height 480 with 4 axes gives 480 - 40 - 46 =
  // 394.
  return std::max(windowHeight - 10 * record.axisCount() - 46, controlsBottom);
}

void DrawResearchInfo(Canvas& canvas, const ResearchState& research, const InfoLayout& layout,
                      const std::optional<PointerValues>& pointer) {
  const ResearchRecord& r = research.record();
  const int x0 = layout.x0;
  const int h = layout.windowHeight;
  canvas.setFillStyle(FillStyle::Solid, 7);
  canvas.bar(x0, layout.top, x0 + 120, h - 4);
  if (pointer) {
    PanelText(canvas, x0, layout.top,
              FormatReal(pointer->x, 0, 6, 3) + "   " + FormatReal(pointer->y, 0, 6, 3), 15);
    bool placed = false;
    if (const ResultNode* n = NearestNode(research, pointer->x, pointer->y, placed)) {
      for (int i = 1; i <= r.axisCount(); ++i) {
        std::string name = r.AxisName[AxisSlot(i)];
        while (!name.empty() && name.back() == ' ') name.pop_back();
        // Colour 10 marks a node of the placed list, 12 one of the new list.
        PanelText(canvas, x0, layout.top + 9 * i + 4,
                  name + "=" + FormatReal(n->Value[AxisSlot(i)], 0, 8, 4), placed ? 10 : 12);
      }
    }
  }
  PanelText(canvas, x0, h - 26, ViewText(r, layout.language), 15);
  PanelText(canvas, x0, h - 16, StatusText(r.Status, layout.language), 15);
  const int length = layout.windowWidth - 8 - x0;
  canvas.setColour(0);
  canvas.line(x0, h - 5, layout.windowWidth - 8, h - 5);
  double total = 1;
  // The full grid is the product of the node counts, held in a double so that many axes cannot
  // overflow an int. Counts 5 and 4 with 10 stored nodes fill half the bar.
  for (int i = 1; i <= r.ParamCount; ++i) total *= std::max<int>(r.NodeCount[AxisSlot(i)], 1);
  const double share = std::min(1.0, double(research.StoredNodes) / total);
  const int filled = static_cast<int>(share * length);
  if (filled > 0) {
    canvas.setColour(10);
    canvas.line(x0, h - 5, x0 + filled, h - 5);
  }
}

}  // namespace velmo
