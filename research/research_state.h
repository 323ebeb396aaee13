#pragma once
// The whole state of one research: its record, the two node lists, the
// triangulation, the replacement rule and the bookkeeping of redraws and
// saves. The application owns it (one per research window); the compiler
// fills it through ResearchSetup and the engine reads the node being
// computed through ResearchHooks.

#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/research_hooks.h"
#include "model/model_host.h"
#include "model/research_record.h"
#include "research/node_grid_index.h"
#include "research/node_run.h"
#include "research/research_nodes.h"
#include "research/research_port.h"
#include "research/triangle_edge_index.h"
#include "research/triangle_pool.h"

namespace velmo {

class MemoryBudget;
class TaskThread;

class ResearchState : public ResearchSetup, public ResearchHooks {
 public:
  // `port` (may be null: nothing drawn or asked, the clock stands at 0)
  // must outlive the state.
  explicit ResearchState(std::string resultFile, ResearchPort* port = nullptr);
  ~ResearchState() override;
  ResearchState(const ResearchState&) = delete;
  ResearchState& operator=(const ResearchState&) = delete;

  // ---- ResearchSetup (the RESEARCH statement) --------------------------
  int familyFactor(int level) const override { return FamilyFactor(record_, level); }
  ResearchRecord& record() override { return record_; }
  const ResearchRecord& record() const { return record_; }
  bool loadedFromFile() const override { return loaded_; }
  void completeSetup() override;

  // ---- ResearchHooks (the engine) ---------------------------------------
  bool singleRun() const override { return SingleRun; }
  int paramCount() const override { return record_.ParamCount; }
  float current(int level) const override;
  int axisX() const override { return record_.AxisX; }
  int axisY() const override { return record_.AxisY; }

  // ---- Grid (research_grid.cpp) -------------------------------------------
  int axisCount() const { return record_.axisCount(); }
  float GridValue(int i, int j) const;
  // j of the grid value of parameter i that `value` equals (tolerance
  // 0.001 Step), or 0.
  int GridIndexOf(int i, float value) const;
  bool InSlice(const ResultNode& node, bool ignoreView) const;
  // Every parameter of `node` within Step/10 of Current.
  bool IsAtCurrentNode(const ResultNode& node) const;
  // Whether `level` halvings of the shown axes stay within the 4096 values;
  // false after the refusal message.
  bool RefineAllowed(int level);
  void Refine(int i, int n);
  void EndRefinement();
  // A refinement chosen in the window: temporary while a round is under
  // way. `both` refines AxisX and AxisY (pair A and B), else parameter i.
  void RefineChosen(int i, int level, bool both);
  bool RescaleAxis(int i);
  void ChangeRangeMin(int i) { changeRange(i, false); }
  void ChangeRangeMax(int i) { changeRange(i, true); }
  void Resort();
  // ViewMin/ViewMax and the zone from the ranges, zone cleared.
  void ResetViewToRanges();

  // ---- Run (research_run.cpp) ---------------------------------------------
  void RestartSweeps();
  void AdvanceOdometer(int i);
  bool SkipNode() const;
  // One idle step: skips to the next node that needs a run and computes it
  // with `runner`, or ends the round.
  void ResearchStep(NodeRunner& runner);
  // The part of a step after the run of the node at the odometer.
  // False when the step stopped (interrupted run, research error).
  bool CommitNode(const NodeOutcome& outcome);
  // The sweep search of step 2 alone: true when a node at the odometer
  // needs a run, false when the round is over (PassCounter 0).
  bool FindWork();
  // Step 3: the round is over.
  void EndRound(bool negativeAtEntry);
  // The nodes that the next steps of the round would compute, at most
  // `limit`, in the order they would come: what each step's search finds
  // when every node before it is taken as computed. The state is left as
  // it was. A plan continues where the last one ended until EndPlanning,
  // so one batch may be planned while the one before it still runs; the
  // nodes of every plan not yet dropped count as computed. Empty when the
  // next step ends the round; also whenever a zone or a temporary
  // refinement is in force or more than 4 sweeps are left (the sweeps may
  // then change the zone and the grid), so that such steps go one at a
  // time.
  struct PlannedNode {
    std::array<float, kMaxResearchParams + 1> current{};
    std::array<std::int16_t, kMaxResearchParams + 1> nodeIndex{};
    std::int16_t passCounter = 0;
    bool operator==(const PlannedNode&) const = default;
  };
  std::vector<PlannedNode> PlanNodes(int limit);
  // The oldest plan is about to be committed: its nodes no longer count
  // as computed (the commits add them to the lists).
  void DropOldestPlan();
  // Forgets every plan; the next one starts at the odometer.
  void EndPlanning();
  // When a plan came back empty because the sweeps found nothing left and
  // every plan before it is committed: ends the round as the next step
  // would, without sweeping the grid again. False when it does not apply.
  bool EndPlannedRound();
  // The step of a planned node after its run: as ResearchStep would
  // commit it. False when the round stopped there.
  bool CommitPlanned(const PlannedNode& planned, const NodeOutcome& outcome);
  // Sets the single-run state of a run requested from the window.
  void BeginSingleRuns();
  // The runs the window starts at chosen values with the ordinary graph
  // windows: the single-run state, then the model compiled again by the
  // port. A failure is shown ("Ошибка загрузки модели:") and the single
  // runs are abandoned (Status 2, the research window shown again), so
  // that no step runs a model whose compile failed. False then.
  bool PrepareSingleRun(const std::string& titleSuffix);
  // The model whose signals the replacement rule may name (may be null).
  void setModel(ModelContext* model) { model_ = model; }
  ModelContext* model() const { return model_; }
  void ApplyReplacement(ResultNode& node);
  void RestoreReplacedCriterion();

  // ---- Placing (node_placement.cpp, triangulation.cpp) ---------------------
  void PlaceNode(ResultNode* node);
  // While deferred, committed nodes wait outside both lists and are placed
  // later, one after another in the order of their commits, exactly as the
  // commits would have placed them: a round without a window need not keep
  // curves and triangles as nodes arrive. Only while nothing that placing
  // reads changes (the shown axes, steps, ranges of the parameters, the
  // value lists): the planned batches of a round. Saving places them first;
  // ending the deferral places them.
  //
  // `onThread` places them on a thread of its own, as they are handed over
  // (HandOverDeferred), while the commits go on: the lists and triangles
  // then belong to that thread until everything handed over is placed
  // (PlaceDeferredNodes, which every reader of the lists calls first). The
  // port is asked to draw triangles from that thread, so only a port that
  // draws nothing may be set.
  void DeferPlacing(bool defer, bool onThread = false);
  void PlaceDeferredNodes();
  // Places the oldest deferred node; false when none waits (or they are
  // placed on a thread of their own).
  bool PlaceNextDeferredNode();
  // Hands the nodes committed since the last hand-over to the placing
  // thread; nothing without one.
  void HandOverDeferred();
  // The processor time placing took on threads of its own so far (seconds).
  double placingThreadSeconds() const { return placingThreadSeconds_; }
  // With `onDemand` set, placing a node into the plane only moves it into
  // PlacedNodes, where building the triangulation would have moved it, and
  // notes the placing: the lists, and so the result file, come out as they
  // would, and the triangles and the hull ring are built from the placings
  // noted, in their order and on the plane as it was shown then, at the
  // first thing that needs them: triangles(), a placing without the
  // setting, a re-sort, a node deleted. For a round that draws nothing.
  void TriangulateOnDemand(bool onDemand) { triangulateOnDemand_ = onDemand; }
  bool triangulationPending() const { return pendingTriangulation_.has_value(); }
  bool AddTriangle(ResultNode* a, ResultNode* b, ResultNode* c);
  void RemoveTriangle(Triangle* t);
  void RemoveAllTriangles();
  // The triangles, the newest first, and the hull ring through the placed
  // nodes' links: a pending triangulation is built first.
  Triangle* triangles() {
    buildTriangulation();
    return triangleHead_;
  }
  // The flip pass as written, restarting from the head after every flip;
  // for comparing with the indexed pass.
  void setLiteralFlipPass(bool literal) { literalFlips_ = literal; }
  // Orientation tolerance for the hull's visibility test.
  float visibilityTolerance() const;

  // ---- Nodes -----------------------------------------------------------------
  // A new node at Current, pushed at the head of NewNodes.
  ResultNode* AddNode();
  // A node appended behind `last` of `list` as a loaded file gives it.
  ResultNode* AppendLoadedNode(NodeList& list, ResultNode*& last);
  void DeleteNode(ResultNode* node);
  int nodeValueCount() const { return axisCount() + 2; }
  // Rebuilds the duplicate index after the grid changed.
  void ReindexNodes();

  // ---- Saving (result_file.cpp) ----------------------------------------
  bool SaveResearch(bool ask);
  // False (with `error` naming the file) when the file cannot be used.
  bool LoadResearch(const std::string& path, std::string& error);
  const std::string& resultFile() const { return resultFile_; }
  // Whether the next RESEARCH statement continues from the result file.
  void setLoadFromFile(bool load) { loadFromFile_ = load; }
  bool loadFromFileRequested() const { return loadFromFile_; }
  void markLoaded() { loaded_ = true; }

  // ---- Redraw throttle -------------------------------------------------------
  // The view says how long its redraw took (hundredths, capped at 600).
  void noteRedraw(std::int32_t start, std::int32_t duration);
  std::int32_t now() const { return port_ ? port_->now() : 0; }
  ResearchPort* port() const { return port_; }
  // The window that shows the research takes over its drawing and questions.
  void setPort(ResearchPort* port) { port_ = port; }

  // Node lists and non-persistent fields (names as the research knows them).
  NodeList NewNodes;
  NodeList PlacedNodes;
  std::optional<std::string> ConditionText;
  std::optional<std::string> ReplacementText;
  std::array<std::optional<std::string>, kMaxResearchCriteria + 1> LevelText{};
  std::vector<std::string> Legend;
  std::int32_t DrawStart = 0;
  std::int32_t DrawDuration = 0;
  std::int32_t LastSave = 0;
  bool Modified = false;
  bool SingleRun = false;
  std::int32_t StoredNodes = 0;
  int PlotColour = 1;
  // The research error's message (code page 866), when Status became 1.
  std::string lastError;
  // Labels of the window kept for the result file: colour and stored form.
  struct StoredLabel {
    std::uint16_t colour = 0;
    std::vector<std::uint8_t> record;  // the LabelRecord bytes
  };
  std::vector<StoredLabel> labels;

 private:
  void changeRange(int i, bool upper);
  void researchError(const std::string& name);
  void addNodeResults(ResultNode& node, const NodeOutcome& outcome, bool& rangeMoved);
  void placeOnCurve(ResultNode* q);
  void placeInTriangulation(ResultNode* q);
  // Moves a node from the new to the placed nodes; a node that is not new
  // stays where it is, so no list can ever run into itself.
  void movePlaced(ResultNode* n);
  bool startTriangulation(ResultNode* q);
  // The first triangle (q, f, h) and the hull ring through its corners.
  void beginTriangles(ResultNode* q, ResultNode* f, ResultNode* h);
  // The triangles of q, placed (at the head of PlacedNodes when it came
  // from NewNodes): into the hull or inside it, then the flip pass. The
  // hull is walked from the first node from `from` on that has a link.
  void triangulateNode(ResultNode* q, ResultNode* from, double tolerance);
  bool insertIntoHull(ResultNode* q, ResultNode* from, double tolerance);
  void insertInside(ResultNode* q);
  // The triangles and the hull of the placings noted while triangulating
  // on demand; nothing when none is pending.
  void buildTriangulation();
  struct TrianglePlacing;
  void notePlacing(const TrianglePlacing& placing);
  void flipPass();
  // Current, NodeIndex (of the parameters) and PassCounter.
  PlannedNode odometer() const;
  void setOdometer(const PlannedNode& at);
  void flipPassLiteral();
  bool tryFlips(Triangle* t);
  Triangle* findNeighbour(const Triangle* t, ResultNode* a, ResultNode* b) const;
  void linkTriangle(Triangle* t);
  // AddTriangle with the corners' places on the plane already at hand.
  bool addTriangleAt(ResultNode* a, ResultNode* b, ResultNode* c, PlanePoint pa, PlanePoint pb, PlanePoint pc);
  // The triangles' corners taken again when the shown axes changed since
  // they were taken (the window swaps them without a re-sort).
  void syncCorners();
  void unlinkTriangle(Triangle* t);
  bool sameSlice(const ResultNode& a, const ResultNode& b) const;
  NodeGridIndex::Key keyOf(const float* values) const;
  void indexNode(ResultNode* node);

  struct GridValues {
    float start = 0;
    float step = 0;
    std::vector<float> values;  // values[j - 1] is grid value j
  };
  mutable std::array<GridValues, kMaxResearchParams + 1> gridCache_{};

  std::string resultFile_;
  ResearchPort* port_;
  ResearchRecord record_;
  bool loadFromFile_ = false;
  bool loaded_ = false;
  bool literalFlips_ = false;
  ModelContext* model_ = nullptr;
  std::vector<std::unique_ptr<ResultNode>> nodes_;
  TrianglePool triangles_;
  Triangle* triangleHead_ = nullptr;
  NodeGridIndex index_;
  // Nodes the plans have taken, counted as computed while planning; one
  // entry per plan, the oldest first.
  NodeGridIndex pendingIndex_;
  std::deque<std::vector<std::unique_ptr<ResultNode>>> pendingPlans_;
  // Where the last plan left the odometer.
  std::optional<PlannedNode> planEnd_;
  // The first search of the plans that found nothing: where it began and
  // where it left the odometer.
  std::optional<std::pair<PlannedNode, PlannedNode>> roundEnd_;
  TriangleEdgeIndex edges_;
  // The shown axes the triangles' corners were taken with.
  std::int16_t cornerAxisX_ = 0;
  std::int16_t cornerAxisY_ = 0;
  // Committed nodes not yet in a list, oldest first, with whether the
  // commit places them.
  struct DeferredNode {
    ResultNode* node;
    bool place;
  };
  // The placings whose triangles are not built yet, the oldest first, and
  // the plane they were made on: the triangulation stands as it stood
  // before the first of them, and their nodes have no links yet.
  struct TrianglePlacing {
    ResultNode* node;
    // Set when the node began the triangulation with these two.
    ResultNode* first = nullptr;
    ResultNode* second = nullptr;
  };
  struct PendingTriangulation {
    std::vector<TrianglePlacing> placings;
    std::int16_t axisX = 0;
    std::int16_t axisY = 0;
    std::uint8_t displayMode = 0;
    double tolerance = 0;
  };
  bool triangulateOnDemand_ = false;
  std::optional<PendingTriangulation> pendingTriangulation_;
  bool deferPlacing_ = false;
  std::vector<DeferredNode> deferred_;
  std::size_t deferredPlaced_ = 0;  // deferred_ before this index are placed
  std::unique_ptr<TaskThread> placer_;
  double placingThreadSeconds_ = 0;
};

// The time from `then` to `now`, both times of day in hundredths: across
// midnight the clock starts again from 0, and a research that runs past it
// still saves itself and redraws when due.
std::int32_t ElapsedHundredths(std::int32_t now, std::int32_t then);

// The 15-character text of a status.
std::string StatusText(std::uint8_t status);

}  // namespace velmo
