#pragma once
// The research window: a dialog window over the whole desktop with the
// research plane on the left and the side panel with the information panel
// in the rightmost 128 pixels. It only draws the research and forwards the
// user's commands to it; the research itself lives in ResearchState.

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "research/node_run.h"
#include "research/research_info.h"
#include "research/research_plot.h"
#include "research/research_port.h"
#include "ui/toolkit/dialog.h"

namespace velmo {

class TMainApp;
class TCheckBoxes;
class TDropDownList;
class TInputLine;
class TResearchInfoView;

// The window's own commands.
inline constexpr int cmRangeRight = 10001;
inline constexpr int cmRangeLeft = 10002;
inline constexpr int cmRangeUp = 10003;
inline constexpr int cmRangeDown = 10004;
inline constexpr int cmFindMin = 10010;
inline constexpr int cmFindMax = 10011;
inline constexpr int cmParamDialog = 10012;

inline constexpr int kResearchPanelWidth = 128;

class TResearchView : public TView, public ResearchPort {
 public:
  TResearchView(const TRect& bounds, ResearchState& research, TMainApp& app);

  ResearchState& research() { return research_; }
  ResearchPlot& plot() { return plot_; }
  void setInfoView(TResearchInfoView* info) { info_ = info; }
  const std::optional<PointerValues>& pointer() const { return pointer_; }
  void setModelName(std::string name) { modelName_ = std::move(name); }
  // What computes the nodes (the dialog's single run runs on it too).
  void setNodes(NodeRunner* nodes) { nodes_ = nodes; }
  // The labels of a loaded result file into the window.
  void restoreLabels();
  // After an event: the result file's labels follow the window's.
  void takeLabelChanges() {
    if (labelsChanged_) storeLabels();
    labelsChanged_ = false;
  }
  // Where a search wants the pointer when the event has been handled.
  std::optional<TPoint> takePendingPointer() {
    std::optional<TPoint> p = pendingPointer_;
    pendingPointer_.reset();
    return p;
  }
  // The side panel shows the value lists' marks from NodeMask again.
  std::function<void()> onNodeMaskChanged;

  void draw(Canvas& canvas) override;
  void handleEvent(TEvent& event) override;
  void changeBounds(const TRect& bounds) override;

  // ResearchPort.
  std::int32_t now() override;
  Language language() const override;
  void redrawView() override { drawView(); }
  void drawInfo() override;
  void drawMarker(const ResultNode& node, std::uint8_t state) override;
  void drawTriangle(const Triangle& triangle, int colour) override;
  void showInformation(const std::string& text) override;
  void showError(const std::string& text) override;
  bool confirm(const std::string& text) override;
  int askYesNoCancel(const std::string& text) override;
  bool askRangeValue(const std::string& title, const std::string& label, float& value) override;
  bool prepareSingleRun(const std::string& titleSuffix, std::string& message) override;
  void endSingleRuns() override;
  // Compiles the model again with graph windows for the single runs (the
  // Run command's model); false with the message on a failure.
  std::function<bool(const std::string& titleSuffix, std::string& message)> recompileForSingleRuns;

 private:
  void continueOrRefine();
  void zoom();
  void cancelZone();
  void toggleLabels();
  void rangeCommand(int command);
  void findExtremum(bool maximum);
  void mouseDown(TEvent& event);
  void rubberBand(TEvent& event);
  void singleRunAt(TPoint local);
  void insertLabel(TPoint where, const std::string& text, std::uint8_t colour);
  void storeLabels();
  void parameterDialog();
  void runFromDialog(const std::vector<class TRealInputLine*>& fields);

  ResearchState& research_;
  TMainApp& app_;
  ResearchPlot plot_;
  TResearchInfoView* info_ = nullptr;
  std::optional<PointerValues> pointer_;
  std::optional<TPoint> pendingPointer_;
  std::string modelName_;
  NodeRunner* nodes_ = nullptr;
  bool labelsChanged_ = false;
};

// The information panel below the side-panel controls.
class TResearchInfoView : public TView {
 public:
  TResearchInfoView(const TRect& bounds, TResearchView& plot) : TView(bounds), plot_(plot) {}
  void draw(Canvas& canvas) override;

 private:
  TResearchView& plot_;
};

class TResearchWindow : public TDialog {
 public:
  // Over `bounds` (the desktop's extent), titled with the result file.
  TResearchWindow(const TRect& bounds, ResearchState& research, TMainApp& app);

  TResearchView& view() { return *view_; }
  // Printing the window prints the research plane.
  TView* viewToPrint() override { return view_; }
  bool valid(int command) override;
  void handleEvent(TEvent& event) override;

 private:
  void buildSidePanel();
  // The side panel in the program's language again, after a change of it.
  void rebuildSidePanel();
  void synchronise();
  void synchroniseControls();
  void synchroniseValueLists();
  void synchroniseCriteria();
  void synchroniseReplacement();
  void removeLabels();
  void showValueLists();
  // The items of parameter i's value list with their check marks.
  std::vector<std::string> valueItems(int i) const;
  // Builds the value lists again whose parameter's grid changed.
  void refreshValueLists();
  // Whether a modal view (a value list's pop-up among them) stands.
  bool listOpen() const;

  // The grid a value list was built for.
  struct ListedGrid {
    std::int16_t count;
    float min;
    float step;
    bool operator==(const ListedGrid&) const = default;
  };

  ResearchState& research_;
  TMainApp& app_;
  TResearchView* view_ = nullptr;
  TResearchInfoView* info_ = nullptr;
  TDropDownList* displayList_ = nullptr;
  TDropDownList* axisXList_ = nullptr;
  TDropDownList* axisYList_ = nullptr;
  std::vector<TDropDownList*> valueLists_;  // [i - 1] for parameter i
  std::vector<ListedGrid> listedGrids_;     // [i - 1] for parameter i
  TCheckBoxes* criteriaBoxes_ = nullptr;
  std::vector<TInputLine*> levelLines_;     // [k - 1] for criterion k
  TDropDownList* replacedList_ = nullptr;
  TInputLine* replacementLine_ = nullptr;
  TInputLine* conditionLine_ = nullptr;
  bool synchronising_ = false;
};

}  // namespace velmo
