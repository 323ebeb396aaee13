/*
 * Shows a research on the desktop: a view draws the plot and carries out mouse actions and
 * commands, an information view draws the figures, and a side panel holds the controls. The
 * research and its record are the state they share. Commands change the record directly in the
 * plot view, while the lists, boxes and input lines are compared with the record after an event,
 * in synchronise, and the differences applied. The plot view is also the research's port, through
 * which it draws and asks questions.
 */
#include "app/research_window.h"

#include <filesystem>

#include "app/commands.h"
#include "app/main_app.h"
#include "app/research_labels.h"
#include "graphs/window/mark_label.h"
#include "model/core/cp866.h"
#include "model/core/format_real.h"
#include "model/core/safe_file_write.h"
#include "model/core/text_pair.h"
#include "model/evaluator.h"
#include "model/model_context.h"
#include "research/extremum_search.h"
#include "research/node_names.h"
#include "research/plot_text.h"
#include "ui/platform/backend.h"
#include "ui/toolkit/button.h"
#include "ui/toolkit/cluster.h"
#include "ui/toolkit/desktop.h"
#include "ui/toolkit/drop_down.h"
#include "ui/toolkit/input_line.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/static_text.h"
#include "ui/toolkit/std_dialogs.h"
#include "ui/toolkit/text_viewer_window.h"

namespace velmo {

namespace {

std::string Ru(const char* utf8) { return utf8ToCp866(utf8); }

// A text of the window in the program's language.
std::string Pick(const TProgram& program, std::string_view en, std::string_view ru) {
  return TextPair::fromUtf8(en, ru).pick(program.language());
}

// The bits alternate, so the band is dotted.
constexpr std::uint16_t kRubberBandPattern = 0x5555;

// Radio dialog items of the refinement factor; the level is the choice + 1.
std::vector<std::string> FactorItems(const TProgram& program) {
  return {Pick(program, "by 2", "в 2 раза"), Pick(program, "by 4", "в 4 раза"),
          Pick(program, "by 8", "в 8 раза"), Pick(program, "by 16", "в 16 раз")};
}

std::string RefineTitle(const TProgram& program) {
  return Pick(program, "Reduce grid step", "Уменьшить шаг сетки");
}

}  // namespace

// A label of the research window: editing, moving or removing it changes
// the research, whose result file keeps the labels.
class TResearchLabel : public TMarkLabel {
 public:
  TResearchLabel(TPoint where, std::string text, std::uint8_t colour, std::function<void()> onChange)
      : TMarkLabel(where, std::move(text), colour), onChange_(std::move(onChange)) {}

 protected:
  void changed() override {
    if (onChange_) onChange_();
  }

 private:
  std::function<void()> onChange_;
};

// ---- the plot view ------------------------------------------------------------

TResearchView::TResearchView(const TRect& bounds, ResearchState& research, TMainApp& app)
    : TView(bounds), research_(research), app_(app), plot_(research, bounds.b.x - bounds.a.x,
                                                          bounds.b.y - bounds.a.y) {
  options |= ofPostProcess;
  eventMask = 0xFFFF;
}

void TResearchView::changeBounds(const TRect& bounds) {
  TView::changeBounds(bounds);
  plot_.resize(size.x, size.y);
}

// The application's clock cut to 32 bits, the form in which LastSave and DrawStart are kept.
std::int32_t TResearchView::now() { return static_cast<std::int32_t>(app_.clock()); }

Language TResearchView::language() const { return app_.language(); }

void TResearchView::draw(Canvas& canvas) {
  plot_.resize(size.x, size.y);
  // A redraw is timed, from DrawStart to now, when Draw returns true; otherwise no time is noted.
  if (plot_.Draw(canvas)) {
    const std::int32_t start = research_.DrawStart;
    research_.noteRedraw(start, now() - start);
  }
  if (info_) info_->drawView();
}

// Repaints the information view alone, so following the mouse pointer does not redraw the plot.
void TResearchView::drawInfo() {
  if (info_) info_->paint([this](Canvas& canvas) { info_->draw(canvas); });
}

// Paints one marker over the plot as it stands, without a full redraw; drawTriangle works the same
// way.
void TResearchView::drawMarker(const ResultNode& node, std::uint8_t state) {
  paint([&](Canvas& canvas) { plot_.DrawMarker(canvas, node, state); });
}

void TResearchView::drawTriangle(const Triangle& triangle, int colour) {
  paint([&](Canvas& canvas) { plot_.DrawTriangleNow(canvas, triangle, colour); });
}

void TResearchView::showInformation(const std::string& text) {
  app_.messageBox(text, mfInformation, mfOKButton);
}

void TResearchView::showError(const std::string& text) { app_.messageBox(text, mfError, mfOKButton); }

bool TResearchView::confirm(const std::string& text) {
  return app_.messageBox(text, mfConfirmation, mfOKCancel) == cmOK;
}

// Yes gives 1, No gives 0, and whatever else the box returns gives -1.
int TResearchView::askYesNoCancel(const std::string& text) {
  const int answer = app_.messageBox(text, mfConfirmation, mfYesNoCancel);
  return answer == cmYes ? 1 : answer == cmNo ? 0 : -1;
}

// value is both the text first shown and the result; it stays untouched when the dialog is left
// without a number. The limits of 1e36 keep the typed double inside the range of a float, about
// 3.4e38.
bool TResearchView::askRangeValue(const std::string& title, const std::string& label, float& value) {
  const std::optional<double> typed =
      realInputDialog(app_, title, label, Trimmed(FormatReal(value, 0, 0, 0)), -1e36, 1e36);
  if (!typed) return false;
  value = static_cast<float>(*typed);
  return true;
}

// False with an empty message means that there is nothing to recompile with; a failed compilation
// fills the message itself.
bool TResearchView::prepareSingleRun(const std::string& titleSuffix, std::string& message) {
  if (!recompileForSingleRuns) {
    message.clear();
    return false;
  }
  return recompileForSingleRuns(titleSuffix, message);
}

// The counterpart of the hide in singleRunAt: shows the window again and redraws the screen over
// what the runs left.
void TResearchView::endSingleRuns() {
  if (owner) owner->show();
  app_.redrawAll();
}

// Prepares one run at the point under the mouse. The parameters first take their last grid value;
// those on the two shown axes are then replaced by the values at the point, so hidden parameters
// run at the end of their grid.
void TResearchView::singleRunAt(TPoint local) {
  ResearchRecord& r = research_.record();
  for (int i = 1; i <= r.ParamCount; ++i) {
    r.NodeIndex[AxisSlot(i)] = r.NodeCount[AxisSlot(i)];
    r.Current[AxisSlot(i)] = research_.GridValue(i, r.NodeCount[AxisSlot(i)]);
  }
  std::string suffix = Ru(" при");
  // A criterion on an axis is a result and cannot be set, so it is passed over. For a parameter
  // the value goes both into Current and, as name=value, into the suffix for the run.
  auto take = [&](int axis, float value) {
    if (!r.isParameter(axis)) return;
    r.Current[AxisSlot(axis)] = value;
    suffix += " " + Trimmed(r.AxisName[AxisSlot(axis)]) + "=" + Trimmed(FormatReal(value, 0, 0, 3));
  };
  take(r.AxisX, plot_.ValueAtColumn(local.x));
  take(r.AxisY, plot_.ValueAtRow(local.y));
  if (owner) owner->hide();
  research_.PrepareSingleRun(suffix);
}

// Computes one node with the typed values, outside the sweep of the grid. Called from the dialog's
// loop, which goes on afterwards, so several runs can follow one another.
void TResearchView::runFromDialog(const std::vector<TRealInputLine*>& fields) {
  ResearchRecord& r = research_.record();
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // Field i belongs to parameter i + 1. A field without a valid number leaves that parameter as
    // it was; with no fields, Current is used unchanged.
    if (const std::optional<double> v = fields[i]->value()) r.Current[i + 1] = static_cast<float>(*v);
  }
  // Leaving here is harmless to the status, which is changed only below.
  if (!research_.PrepareSingleRun("") || !nodes_) return;
  r.Status = rsSimulating;
  // The criteria follow the parameters in Current: with 2 parameters, criterion 1 is entry 3. They
  // are cleared so that values of an earlier node do not remain.
  for (int k = 1; k <= r.CriterionCount; ++k) r.Current[AxisSlot(r.ParamCount + k)] = 0;
  r.PassCounter = -1;
  const NodeOutcome outcome = nodes_->runNode(r);
  // Must follow the run, whatever its outcome: valid refuses to close the window while the status
  // is rsSimulating.
  r.Status = rsWaiting;
  if (outcome.modelStatus == 1) app_.messageBox("\x03" + outcome.message, mfError, mfOKButton);
  research_.ResearchStep(*nodes_);
}

// Opens the dialog for single runs and keeps its own event loop until it is cancelled, closed or
// the program quits. The research window is hidden meanwhile and shown again on the way out.
void TResearchView::parameterDialog() {
  ResearchRecord& r = research_.record();
  if (r.Status == rsSimulating) {
    // During a simulation the command only asks for a stop; the dialog needs the command once more
    // afterwards.
    putEvent(TEvent::command(cmStop, this));
    return;
  }
  TDesktop* desktop = app_.desktop();
  if (!desktop || !owner) return;
  owner->hide();
  const TRect area = desktop->getExtent();
  auto dialog = std::make_unique<TDialog>(TRect(area.b.x - 136, area.a.y, area.b.x, area.b.y),
                                          Pick(app_, "Parameters:", "Параметры:"));
  std::vector<TRealInputLine*> fields;
  // With a single parameter no field is made, and a run takes the value that Current already
  // holds.
  if (r.ParamCount >= 2) {
    int y = 24;
    for (int i = 1; i <= r.ParamCount; ++i) {
      auto field = std::make_unique<TRealInputLine>(TRect(56, y, 128, y + 12), -1e30, 1e30);
      field->setValue(r.Current[AxisSlot(i)]);
      // The dialog owns the field. These plain pointers are used inside the loop below, before the
      // dialog is disposed of.
      TRealInputLine* raw = dialog->insert(std::move(field));
      dialog->insert(std::make_unique<TLabel>(TRect(8, y, 56, y + 12), Trimmed(r.AxisName[AxisSlot(i)]), raw));
      fields.push_back(raw);
      y += 16;
    }
  }
  const int bottom = area.height() - 8;
  dialog->insert(
      std::make_unique<TButton>(TRect(8, bottom - 40, 128, bottom - 24),
                                Pick(app_, "Compute@start a simulation with these parameters",
                                     "Считать@запуск моделирования с указанными параметрами"),
                                cmRun, true));
  dialog->insert(std::make_unique<TButton>(
      TRect(8, bottom - 20, 128, bottom - 4),
      Pick(app_, "Cancel@leave the dialog mode", "Отменить@Выйти из режима диалога"), cmCancel));
  TWindow* window = app_.insertWindow(std::move(dialog));
  // The dialog's own loop: everything else goes on to the desktop, so the
  // graph windows of its runs stay usable.
  while (desktop->holds(window)) {
    TEvent event;
    app_.getEvent(event);
    if (event.what == evNothing) {
      if (app_.inputEnded() && !app_.hasPendingEvents()) break;
      continue;
    }
    // Taken out before the application sees it, so that the dialog's button starts a run here
    // instead of continuing the research.
    if (event.what == evCommand && event.message.command == cmRun) {
      runFromDialog(fields);
      continue;
    }
    if (event.what == evCommand && (event.message.command == cmCancel || event.message.command == cmQuit)) {
      // The quit is queued again, so the loop around this one can end the research after the
      // dialog is gone.
      if (event.message.command == cmQuit) putEvent(event);
      break;
    }
    app_.handleEvent(event);
  }
  // The dialog may have closed itself during the loop; it is disposed of here when the desktop
  // still holds it.
  if (desktop->holds(window)) app_.dispose(desktop->remove(window));
  owner->show();
  owner->select();
  drawView();
}

// A paused research without a selected zone simply goes on. In the other states let through here a
// finer grid is offered first. Declining a question skips the refinement, but the research is
// still set waiting and its sweeps restarted.
void TResearchView::continueOrRefine() {
  ResearchRecord& r = research_.record();
  if (r.Status == rsError || r.Status == rsSimulating) return;
  if (!(r.ZoneSelected == 0 && r.Status == rsPaused)) {
    if (r.ParamCount == 1) {
      const std::string name = Trimmed(r.AxisName[1]);
      if (confirm("\x03" + Pick(app_, "Reduce grid step along ~", "Уменьшить шаг сетки по ~") +
                  name + "~ ?")) {
        const std::optional<int> factor =
            radioDialog(app_, RefineTitle(app_), "", FactorItems(app_), 0);
        // The choice counts from 0 and the level from 1: "by 8" is choice 2, so level 3, and 2 to
        // the power 3 is 8.
        if (factor && research_.RefineAllowed(*factor + 1)) research_.RefineChosen(1, *factor + 1, false);
      }
    } else {
      // The entry for the visible axes takes place 0, so the places after it equal the parameter
      // numbers and the choice can be passed on as it is. Place 0 also sets the last argument of
      // RefineChosen.
      std::vector<std::string> along = {Pick(app_, "along visible axes", "по видимым осям")};
      for (int i = 1; i <= r.ParamCount; ++i) {
        along.push_back(Pick(app_, "along ", "по ") + Trimmed(r.AxisName[AxisSlot(i)]));
      }
      const std::optional<int> choice = radioDialog(app_, RefineTitle(app_), "", along, 0);
      if (choice) {
        const std::optional<int> factor =
            radioDialog(app_, RefineTitle(app_), "", FactorItems(app_), 0);
        if (factor && research_.RefineAllowed(*factor + 1)) {
          research_.RefineChosen(*choice, *factor + 1, *choice == 0);
        }
      }
    }
    drawView();
  }
  // Waiting is the status in which the session's idle task computes nodes.
  r.Status = rsWaiting;
  research_.RestartSweeps();
  research_.LastSave = now();
  drawInfo();
}

// Switches between the selected zone and the full range. Going back to the full range leaves the
// zone selected, so the next zoom shows it again; without a zone and a zone view there is nothing
// to switch.
void TResearchView::zoom() {
  ResearchRecord& r = research_.record();
  if (r.ZoneSelected == 0 && r.ZoneView == 0) return;
  const auto x = AxisSlot(r.AxisX);
  const auto y = AxisSlot(r.AxisY);
  // Exact comparison of floats works because the limits were copied from one another, not computed
  // anew.
  const bool showsZone = r.ViewMin[x] == r.ZoneMin[x] && r.ViewMax[x] == r.ZoneMax[x] &&
                         r.ViewMin[y] == r.ZoneMin[y] && r.ViewMax[y] == r.ZoneMax[y];
  if (r.ZoneSelected == 1 && showsZone && r.ZoneView == 1) {
    for (int i = 1; i <= r.axisCount(); ++i) {
      r.ViewMin[AxisSlot(i)] = r.RangeMin[AxisSlot(i)];
      r.ViewMax[AxisSlot(i)] = r.RangeMax[AxisSlot(i)];
    }
    r.ZoneView = 0;
    research_.RescaleAxis(r.AxisX);
    research_.RescaleAxis(r.AxisY);
  } else {
    for (int i = 1; i <= r.axisCount(); ++i) {
      r.ViewMin[AxisSlot(i)] = r.ZoneMin[AxisSlot(i)];
      r.ViewMax[AxisSlot(i)] = r.ZoneMax[AxisSlot(i)];
    }
    // With no zone selected this also ends the zone view, since ZoneSelected is then 0.
    r.ZoneView = r.ZoneSelected;
    research_.RescaleAxis(r.AxisX);
    research_.RescaleAxis(r.AxisY);
    if (r.ZoneSelected == 1) {
      // Whatever limits RescaleAxis left in the view are copied back into the zone. Otherwise
      // showsZone could fail at the next zoom, which would then zoom in again instead of out.
      for (auto a : {x, y}) {
        r.ZoneMin[a] = r.ViewMin[a];
        r.ZoneMax[a] = r.ViewMax[a];
      }
    }
  }
  drawView();
  research_.LastSave = now();
}

// In a zone view the selection falls back to the part on show and stays selected, which drops a
// smaller band drawn inside it. In the full view the zone becomes the whole range and is no longer
// selected.
void TResearchView::cancelZone() {
  ResearchRecord& r = research_.record();
  if (r.ZoneSelected != 1) return;
  if (r.ZoneView == 1) {
    for (int i = 1; i <= r.axisCount(); ++i) {
      r.ZoneMin[AxisSlot(i)] = r.ViewMin[AxisSlot(i)];
      r.ZoneMax[AxisSlot(i)] = r.ViewMax[AxisSlot(i)];
    }
  } else {
    for (int i = 1; i <= r.axisCount(); ++i) {
      r.ZoneMin[AxisSlot(i)] = r.RangeMin[AxisSlot(i)];
      r.ZoneMax[AxisSlot(i)] = r.RangeMax[AxisSlot(i)];
    }
    r.ZoneSelected = 0;
  }
  research_.EndRefinement();
  drawView();
  research_.LastSave = now();
}

// Removes the labels when they are shown, otherwise asks the plot for a new set and inserts it.
// Either way the stored labels are rebuilt at the end, so after a removal the research holds none.
void TResearchView::toggleLabels() {
  ResearchRecord& r = research_.record();
  TGroup* window = owner;
  if (!window) return;
  if (r.LabelsShown == 1) {
    // Collected first, because removing a view changes the list being walked.
    std::vector<TView*> labels;
    for (const auto& v : window->subviews()) {
      if (dynamic_cast<TMarkLabel*>(v.get())) labels.push_back(v.get());
    }
    for (TView* v : labels) {
      std::unique_ptr<TView> taken = window->remove(v);
      if (TProgram* p = program()) p->dispose(std::move(taken));
    }
    r.LabelsShown = 0;
  } else {
    // The plot gives positions within this view, but the labels are inserted into the window, so
    // the view's origin is added.
    const TPoint base = origin;
    std::vector<TRect> taken;
    // Tells the plot whether a label fits, and reserves its area when it does. A character counts
    // as 8 by 8 pixels: 5 characters at (10, 20) cover columns 10 to 50 and rows 20 to 28. Labels
    // whose edges just touch do not overlap.
    auto free = [&](const PlotLabel& label) {
      const TRect area(TPoint{label.x, label.y},
                       TPoint{label.x + 8 * int(label.text.size()), label.y + 8});
      for (const TRect& t : taken) {
        if (area.a.x < t.b.x && t.a.x < area.b.x && area.a.y < t.b.y && t.a.y < area.b.y) return false;
      }
      taken.push_back(area);
      return true;
    };
    for (const PlotLabel& label : plot_.Labels(free)) {
      insertLabel(TPoint{base.x + label.x, base.y + label.y}, label.text, label.colour);
    }
    r.LabelsShown = 1;
  }
  storeLabels();
  research_.LastSave = now();
  drawView();
}

// The label goes into the window, not into this view. Its callback merely sets flags; the window
// calls takeLabelChanges after the event, when a label being removed is gone.
void TResearchView::insertLabel(TPoint where, const std::string& text, std::uint8_t colour) {
  if (!owner) return;
  owner->insert(std::make_unique<TResearchLabel>(where, text, colour, [this] {
    // Called while the label still stands (a removal follows at once).
    research_.Modified = true;
    labelsChanged_ = true;
  }));
}

// Rebuilds the list from the labels now in the window. Their origins are window coordinates
// already, so restoreLabels hands them back without adding the view's origin.
void TResearchView::storeLabels() {
  research_.labels.clear();
  if (!owner) return;
  for (const auto& v : owner->subviews()) {
    const auto* label = dynamic_cast<const TMarkLabel*>(v.get());
    if (!label) continue;
    ResearchState::StoredLabel stored;
    stored.colour = label->colour();
    stored.record = EncodeLabelRecord({label->origin, label->text()}, label->size, label->options,
                                      label->eventMask);
    research_.labels.push_back(std::move(stored));
  }
}

void TResearchView::restoreLabels() {
  for (const ResearchState::StoredLabel& stored : research_.labels) {
    LabelPlace place;
    // A record that cannot be decoded gets no label on the screen, but stays in the research until
    // storeLabels next rebuilds the list.
    if (DecodeLabelRecord(stored.record, place)) {
      insertLabel(place.where, place.text, static_cast<std::uint8_t>(stored.colour));
    }
  }
}

void TResearchView::rangeCommand(int command) {
  ResearchRecord& r = research_.record();
  // The grid is left alone while a node is being computed.
  if (r.Status == rsSimulating) return;
  switch (command) {
    case cmRangeLeft: research_.ChangeRangeMin(r.AxisX); break;
    case cmRangeRight: research_.ChangeRangeMax(r.AxisX); break;
    case cmRangeDown: research_.ChangeRangeMin(r.AxisY); break;
    case cmRangeUp: research_.ChangeRangeMax(r.AxisY); break;
    default: break;
  }
  drawView();
}

// Asks for the criterion and the area, finds the node, shows a report in the text viewer and
// leaves the node's place for the mouse pointer. Cancelling a dialog, finding no node or failing
// to write the report ends it without touching the node marks.
void TResearchView::findExtremum(bool maximum) {
  ResearchRecord& r = research_.record();
  const std::string title =
      maximum ? Pick(app_, "Find max:", "Найти max:") : Pick(app_, "Find min:", "Найти min:");
  std::vector<std::string> criteria;
  for (int k = 1; k <= r.CriterionCount; ++k) criteria.push_back(Trimmed(r.AxisName[AxisSlot(r.ParamCount + k)]));
  const std::optional<int> criterion = radioDialog(app_, title, "", criteria, 0);
  if (!criterion) return;
  const std::optional<int> where = radioDialog(
      app_, title, "",
      {Pick(app_, "absolute", "абсолютный"), Pick(app_, "on visible area", "на видимой области")},
      1);
  if (!where) return;
  // Axes number the parameters first and the criteria after them, while the choice counts from 0:
  // with 2 parameters, the first criterion is axis 3.
  const int axis = r.ParamCount + *criterion + 1;
  const bool visibleOnly = *where == 1;
  const ResultNode* found = FindExtremum(research_, axis, maximum, visibleOnly);
  if (!found) return;
  const std::string report = ExtremumReport(research_, *found, axis, maximum, visibleOnly, modelName_);
  std::string error;
  if (!writeFileSafely("$", report, &error)) {
    app_.messageBox("\x03" + error, mfError, mfOKButton);
    return;
  }
  // The viewer reads the report from the file just written, so the write must have succeeded.
  OpenTextViewer(app_, app_.getExtent(), "$", 8, 12, kViewerModal);
  if (!visibleOnly) {
    // The slice takes the node found: each hidden parameter shows its value.
    for (int i = 1; i <= r.ParamCount; ++i) {
      if (i == r.AxisX || i == r.AxisY) continue;
      // Bit i - 1 of NodeMask[j] marks grid value j of parameter i: value 2 of parameter 3 is the
      // bit 4 in NodeMask[2].
      const std::uint16_t bit = static_cast<std::uint16_t>(1u << (i - 1));
      for (int j = 1; j <= r.NodeCount[AxisSlot(i)] && j <= kNodeMaskSize; ++j) {
        const bool same = research_.GridIndexOf(i, found->Value[AxisSlot(i)]) == j;
        std::uint16_t& word = r.NodeMask[AxisSlot(j)];
        // Sets the bit at the grid value of the node found and clears it at the others, touching
        // no other parameter's bits.
        word = static_cast<std::uint16_t>(same ? word | bit : word & ~bit);
      }
    }
    // The value lists must be reloaded now. With their old check marks, synchroniseValueLists
    // would take the difference for a choice of the user and write the old marks back.
    if (onNodeMaskChanged) onNodeMaskChanged();
  }
  research_.LastSave = now();
  const Point p = plot_.NodePoint(*found);
  // The mouse is not moved here; TResearchWindow::handleEvent takes this point once the event is
  // finished.
  pendingPointer_ = makeGlobal(TPoint{p.x, p.y});
}

// Follows the mouse with a dotted frame and decides on release. A frame that holds a grid value on
// both axes becomes the zone; a plain click or a frame without nodes sets a single point to
// compute instead.
void TResearchView::rubberBand(TEvent& event) {
  const TPoint start = makeLocal(event.mouse.where);
  TPoint end = start;
  // Drawing the same frame twice in Xor mode restores the picture, so each call is paired with a
  // second one at the same corners. The write mode and line style are put back for later drawing.
  auto xorRect = [&](TPoint a, TPoint b) {
    paint([&](Canvas& canvas) {
      canvas.setWriteMode(WriteMode::Xor);
      canvas.setColour(15);
      canvas.setLineStyle(LineStyle::User, kRubberBandPattern);
      canvas.rectangle(a.x, a.y, b.x, b.y);
      canvas.setWriteMode(WriteMode::Copy);
      canvas.setLineStyle(LineStyle::Solid);
    });
  };
  xorRect(start, end);
  while (mouseEvent(event, evMouseMove | evMouseAuto)) {
    xorRect(start, end);
    end = makeLocal(event.mouse.where);
    xorRect(start, end);
  }
  // A drag may end with the release at a new place; other events carry no final position.
  if (event.what == evMouseUp) end = makeLocal(event.mouse.where);
  xorRect(start, end);

  ResearchRecord& r = research_.record();
  const float x1 = plot_.ValueAtColumn(std::min(start.x, end.x));
  const float x2 = plot_.ValueAtColumn(std::max(start.x, end.x));
  // Rows count downwards while values grow upwards, so the larger row gives the lower limit.
  const float y1 = plot_.ValueAtRow(std::max(start.y, end.y));
  const float y2 = plot_.ValueAtRow(std::min(start.y, end.y));
  // An axis that shows a criterion has no grid and passes. For a parameter with grid values 0, 1
  // and 2, limits of 0.2 and 0.8 hold none of them, while 0.8 and 1.2 hold 1.
  auto holdsGridValue = [&](int axis, float lo, float hi) {
    if (!r.isParameter(axis)) return true;
    for (int j = 1; j <= r.NodeCount[AxisSlot(axis)]; ++j) {
      const float v = research_.GridValue(axis, j);
      if (v >= lo && v <= hi) return true;
    }
    return false;
  };
  const bool dragged = start.x != end.x || start.y != end.y;
  if (dragged && holdsGridValue(r.AxisX, x1, x2) && holdsGridValue(r.AxisY, y1, y2)) {
    // The full range is set on all axes first, so no limits of an earlier zone survive; then the
    // parameters on show are narrowed. A criterion on an axis keeps its full range.
    for (int i = 1; i <= r.axisCount(); ++i) {
      r.ZoneMin[AxisSlot(i)] = r.RangeMin[AxisSlot(i)];
      r.ZoneMax[AxisSlot(i)] = r.RangeMax[AxisSlot(i)];
    }
    if (r.isParameter(r.AxisX)) {
      r.ZoneMin[AxisSlot(r.AxisX)] = x1;
      r.ZoneMax[AxisSlot(r.AxisX)] = x2;
    }
    if (r.isParameter(r.AxisY)) {
      r.ZoneMin[AxisSlot(r.AxisY)] = y1;
      r.ZoneMax[AxisSlot(r.AxisY)] = y2;
    }
    r.ZoneSelected = 1;
    r.PassCounter = 8;
    drawView();
    return;
  }
  const bool running = r.Status == rsSimulating;
  // A running simulation is given up only after the user agrees; otherwise the record stays
  // unchanged.
  if (running &&
      !confirm("\x03" + Pick(app_, "No nodes in the selected range. Stop the simulation?",
                             "В выделенном диапазоне нет узлов. Прекратить моделирование?"))) {
    return;
  }
  // The point is the upper left corner of the frame, which for a click is the place clicked.
  // Hidden parameters keep their values in Current.
  if (r.isParameter(r.AxisX)) r.Current[AxisSlot(r.AxisX)] = plot_.ValueAtColumn(std::min(start.x, end.x));
  if (r.isParameter(r.AxisY)) r.Current[AxisSlot(r.AxisY)] = plot_.ValueAtRow(std::min(start.y, end.y));
  r.PassCounter = -4;
  if (running) {
    // The stop is queued as a command to be handled later, so the status is not changed here as it
    // is in the other branch.
    putEvent(TEvent::command(cmStop, this));
  } else {
    r.Status = rsWaiting;
    drawInfo();
  }
}

// Bit 1 is tested first, so with both buttons down the rubber band is drawn. The second button
// stops a running simulation or starts a single run at the point.
void TResearchView::mouseDown(TEvent& event) {
  if (event.mouse.buttons & 1) {
    rubberBand(event);
  } else if (event.mouse.buttons & 2) {
    if (research_.record().Status == rsSimulating) {
      putEvent(TEvent::command(cmStop, this));
    } else {
      singleRunAt(makeLocal(event.mouse.where));
    }
  }
}

void TResearchView::handleEvent(TEvent& event) {
  TView::handleEvent(event);
  if (event.what & evMouse) {
    // A button release counts even outside the view, as a drag may end there.
    if (!containsMouse(event) && event.what != evMouseUp) return;
    research_.LastSave = now();
    const TPoint local = makeLocal(event.mouse.where);
    if (event.what == evMouseMove || event.what == evMouseAuto) {
      app_.backend().setMouseCursor(CursorShape::Cross);
      if (plot_.InPlot({local.x, local.y})) {
        pointer_ = PointerValues{plot_.ValueAtColumn(local.x), plot_.ValueAtRow(local.y)};
      } else {
        // Outside the plot there are no values to show, so the information view stops showing
        // them.
        pointer_.reset();
      }
      drawInfo();
    } else if (event.what == evMouseDown) {
      mouseDown(event);
    }
    clearEvent(event);
    return;
  }
  if (event.what != evCommand) return;
  switch (event.message.command) {
    case cmRun: continueOrRefine(); break;
    case cmZoom: zoom(); break;
    case cmCancel: cancelZone(); break;
    case cmMarks: toggleLabels(); break;
    case cmSave: research_.SaveResearch(false); drawInfo(); break;
    case cmRangeLeft:
    case cmRangeRight:
    case cmRangeUp:
    case cmRangeDown: rangeCommand(event.message.command); break;
    case cmFindMin: findExtremum(false); break;
    case cmFindMax: findExtremum(true); break;
    case cmParamDialog: parameterDialog(); break;
    // Returns without clearing, so a command unknown here remains for others to handle.
    default: return;
  }
  clearEvent(event);
}

// ---- the information panel ---------------------------------------------------

void TResearchInfoView::draw(Canvas& canvas) {
  // The panel's rows are given from the window's bottom; this view ends there.
  const TPoint windowSize = owner ? owner->size : size;
  InfoLayout layout;
  layout.x0 = 0;
  layout.top = 0;
  layout.windowWidth = size.x + 8;
  // The window's height measured from this view's top: in a window 200 high, a view that starts at
  // 120 gets 80.
  layout.windowHeight = windowSize.y - origin.y;
  if (const TProgram* p = program()) layout.language = p->language();
  DrawResearchInfo(canvas, plot_.research(), layout, plot_.pointer());
}

// ---- the window ----------------------------------------------------------------

TResearchWindow::TResearchWindow(const TRect& bounds, ResearchState& research, TMainApp& app)
    : TDialog(bounds, std::filesystem::absolute(research.resultFile()).string()),
      research_(research),
      app_(app) {
  helpCtx = hcGraphWindow;
  flags = wfClose;
  const TRect client = clientRect();
  view_ = insert(std::make_unique<TResearchView>(
      TRect(client.a, TPoint{client.b.x - kResearchPanelWidth, client.b.y}), research, app));
  // From here on the research draws and asks through the view; RunResearchSession puts the former
  // port back when the window is gone.
  research.setPort(view_);
  // Needs view_, beside which the information view is placed.
  buildSidePanel();
  if (research.record().LabelsShown) view_->restoreLabels();
}

// Lays the controls out downwards from the window's right edge, with y as the running row. Their
// first contents come from the research, so the next synchronise finds no difference and does not
// take them for changes of the user. It runs again after a language change, with the old controls
// removed.
void TResearchWindow::buildSidePanel() {
  const ResearchRecord& r = research_.record();
  const int s = size.x;
  insert(
      std::make_unique<TStaticText>(TRect(TPoint{s - 128, 16}, TPoint{s - 40, 56}),
                                    Pick(app_, "widening   the study  zone       ----------Find:",
                                         "расширение зоны      исслед-я   ----------Найти:")));
  struct Cross {
    int dx, dy;
    const char* en;
    const char* ru;
    int command;
  };
  const Cross cross[] = {{-40, 20, "^@upper border", "^@верхняя граница", cmRangeUp},
                         {-40, 32, "v@lower border", "v@нижняя граница", cmRangeDown},
                         {-56, 26, "<@left border", "<@левая граница", cmRangeLeft},
                         {-24, 26, ">@right border", ">@правая граница", cmRangeRight}};
  for (const Cross& c : cross) {
    insert(
        std::make_unique<TButton>(TRect(TPoint{s + c.dx, c.dy}, TPoint{s + c.dx + 16, c.dy + 12}),
                                  Pick(app_, c.en, c.ru), c.command));
  }
  const struct {
    const char* en;
    const char* ru;
    int command;
  } finds[] = {{"min@find the criterion minimum", "min@найти минимум критерия", cmFindMin},
               {"max@find the criterion maximum", "max@найти максимум критерия", cmFindMax},
               {"dlg@set the computation parameters in a dialog",
                "dlg@задать параметры расчета в диалоге", cmParamDialog}};
  for (int i = 0; i < 3; ++i) {
    // The third button, dlg, is the default one, so Enter opens the parameter dialog.
    insert(
        std::make_unique<TButton>(TRect(TPoint{s - 128 + 40 * i, 48}, TPoint{s - 88 + 40 * i, 60}),
                                  Pick(app_, finds[i].en, finds[i].ru), finds[i].command, i == 2));
  }
  int y = 64;
  displayList_ = insert(std::make_unique<TDropDownList>(
      TRect(TPoint{s - 72, y}, TPoint{s - 8, y + 8}),
      std::vector<std::string>{
          Pick(app_, "off", "выкл"), Pick(app_, "error zone points", "точки в зоне ошибок"),
          Pick(app_, "all points", "все точки"), Pick(app_, "triangulation", "триангуляция")}));
  insert(std::make_unique<TLabel>(TRect(TPoint{s - 128, y}, TPoint{s - 72, y + 8}),
                                  Pick(app_, "Aux.inf", "Cл.инф."), displayList_));
  // The order of the four items is that of the DisplayMode values 0 to 3.
  displayList_->setShown(r.DisplayMode);
  std::vector<std::string> axes;
  for (int i = 1; i <= r.axisCount(); ++i) axes.push_back(Trimmed(r.AxisName[AxisSlot(i)]));
  y += 18;
  axisXList_ = insert(std::make_unique<TDropDownList>(TRect(TPoint{s - 72, y}, TPoint{s - 8, y + 8}), axes));
  insert(std::make_unique<TLabel>(TRect(TPoint{s - 128, y}, TPoint{s - 72, y + 8}),
                                  Pick(app_, "X axis", "Ось X"), axisXList_));
  // Axes count from 1 and list items from 0; synchroniseControls adds the 1 again.
  axisXList_->setShown(r.AxisX - 1);
  y += 18;
  axisYList_ = insert(std::make_unique<TDropDownList>(TRect(TPoint{s - 72, y}, TPoint{s - 8, y + 8}), axes));
  insert(std::make_unique<TLabel>(TRect(TPoint{s - 128, y}, TPoint{s - 72, y + 8}),
                                  Pick(app_, "Y axis", "Ось Y"), axisYList_));
  axisYList_->setShown(r.AxisY - 1);
  y += 20;
  insert(std::make_unique<TStaticText>(TRect(TPoint{s - 128, y}, TPoint{s - 8, y + 8}),
                                       Pick(app_, " Parameters:", " Параметры:")));
  y += 9;
  // With one parameter there is nothing to slice: two criteria are refused as axes, so that
  // parameter is on show.
  if (r.ParamCount >= 2) {
    for (int i = 1; i <= r.ParamCount; ++i) {
      TDropDownList* list = insert(std::make_unique<TDropDownList>(
          TRect(TPoint{s - 72, y}, TPoint{s - 8, y + 8}), valueItems(i), true));
      insert(std::make_unique<TLabel>(TRect(TPoint{s - 128, y}, TPoint{s - 72, y + 8}),
                                      Trimmed(r.AxisName[AxisSlot(i)]), list));
      valueLists_.push_back(list);
      // Entry k of valueLists_ and of listedGrids_ both belong to parameter k + 1, so they must be
      // filled together. The grid is remembered to notice later that the list shows old values.
      listedGrids_.push_back(
          {r.NodeCount[AxisSlot(i)], r.RangeMin[AxisSlot(i)], r.Step[AxisSlot(i)]});
      y += 9;
    }
  }
  y += 11;
  std::vector<std::string> criteria;
  for (int k = 1; k <= r.CriterionCount; ++k) {
    criteria.push_back(Trimmed(r.AxisName[AxisSlot(r.ParamCount + k)]));
  }
  insert(std::make_unique<TStaticText>(TRect(TPoint{s - 128, y}, TPoint{s - 8, y + 8}),
                                       Pick(app_, "Criteria:", "Показатели:")));
  y += 9;
  criteriaBoxes_ = insert(std::make_unique<TCheckBoxes>(
      TRect(TPoint{s - 128, y}, TPoint{s - 64, y + 9 * r.CriterionCount}), criteria));
  criteriaBoxes_->setValue(r.IsolineMask);
  for (int k = 1; k <= r.CriterionCount; ++k) {
    // The rows are 9 pixels apart like the check boxes beside them, so a line stands next to its
    // criterion. levelLines_[k] goes with LevelText[k + 1].
    auto line = std::make_unique<TInputLine>(TRect(TPoint{s - 56, y}, TPoint{s - 8, y + 8}), 80);
    line->setText(research_.LevelText[AxisSlot(k)].value_or(""));
    levelLines_.push_back(insert(std::move(line)));
    y += 9;
  }
  y += 3;
  insert(std::make_unique<TStaticText>(TRect(TPoint{s - 128, y}, TPoint{s - 8, y + 8}),
                                       Pick(app_, "=======if cond", "=======при усл")));
  y += 9;
  // The extra item takes place 0, so the place chosen is the criterion's number and 0 stands for
  // no replacement, as in ReplacedCriterion.
  std::vector<std::string> replaced = {Pick(app_, "don't replace", "не заменять")};
  replaced.insert(replaced.end(), criteria.begin(), criteria.end());
  replacedList_ = insert(std::make_unique<TDropDownList>(TRect(TPoint{s - 128, y}, TPoint{s - 8, y + 8}),
                                                         replaced));
  replacedList_->setShown(r.ReplacedCriterion);
  y += 9;
  replacementLine_ = insert(std::make_unique<TInputLine>(TRect(TPoint{s - 128, y}, TPoint{s - 8, y + 8}), 80));
  replacementLine_->setText(research_.ReplacementText.value_or(""));
  y += 9;
  conditionLine_ = insert(std::make_unique<TInputLine>(TRect(TPoint{s - 128, y}, TPoint{s - 8, y + 8}), 80));
  conditionLine_->setText(research_.ConditionText.value_or(""));
  y += 10;
  const TRect client = clientRect();
  const int top = InfoTop(r, client.b.y, y);
  info_ = insert(std::make_unique<TResearchInfoView>(
      TRect(TPoint{view_->origin.x + view_->size.x + 8, top}, TPoint{client.b.x, client.b.y}), *view_));
  view_->setInfoView(info_);
  view_->onNodeMaskChanged = [this] { showValueLists(); };
  // Enter is the default button's, not that of a focused button.
  displayList_->select();
}

// Lists the grid values of parameter i. The last character of an item is its check mark as a raw
// byte, 1 or 0, not a digit. Values beyond kNodeMaskSize have no mark to hold and are left out.
std::vector<std::string> TResearchWindow::valueItems(int i) const {
  const ResearchRecord& r = research_.record();
  std::vector<std::string> items;
  const int count = std::min<int>(r.NodeCount[AxisSlot(i)], kNodeMaskSize);
  for (int j = 1; j <= count; ++j) {
    const bool on = (r.NodeMask[AxisSlot(j)] >> (i - 1)) & 1u;
    items.push_back(Trimmed(FormatReal(research_.GridValue(i, j), 0, 0, 3)) + char(on ? 1 : 0));
  }
  return items;
}

// Brings the lists in line with NodeMask after the view changed it, then sorts the nodes again for
// the new slice and redraws.
void TResearchWindow::showValueLists() {
  for (std::size_t list = 0; list < valueLists_.size(); ++list) {
    valueLists_[list]->setItems(valueItems(static_cast<int>(list) + 1));
  }
  research_.Resort();
  view_->drawView();
}

void TResearchWindow::removeLabels() {
  // cmMarks toggles, so it is sent only while labels are shown; otherwise it would create them.
  if (research_.record().LabelsShown) message(view_, evCommand, cmMarks);
}

void TResearchWindow::synchronise() {
  // A question asked here runs a loop of its own, whose broadcasts come back.
  if (synchronising_) return;
  // Set before any control is compared and reset after the last, so a nested call returns at once
  // and the outer one finishes the work.
  synchronising_ = true;
  synchroniseControls();
  synchronising_ = false;
}

void TResearchWindow::synchroniseControls() {
  ResearchRecord& r = research_.record();
  const int newX = axisXList_->shown() + 1;
  const int newY = axisYList_->shown() + 1;
  if (newX != r.AxisX || newY != r.AxisY) {
    // One list was set to the other's axis. With X 1 and Y 2, choosing 2 for X makes X 2 and Y 1.
    // The pair stays the same, so no Resort is needed here, unlike for a new pair below.
    if (newX == newY) {
      // The list that was not changed takes the other old axis.
      std::swap(r.AxisX, r.AxisY);
      axisXList_->setShown(r.AxisX - 1);
      axisYList_->setShown(r.AxisY - 1);
      removeLabels();
      research_.Modified = true;
      view_->drawView();
    } else if (!r.isParameter(newX) && !r.isParameter(newY)) {
      axisXList_->setShown(r.AxisX - 1);
      axisYList_->setShown(r.AxisY - 1);
      app_.messageBox("\x03" + Pick(app_, "Invalid choice of axes!", "Недопустимый выбор осей!"),
                      mfError, mfOKButton);
    } else {
      // Labels are taken away when the axes change, since their places belong to the old plot.
      removeLabels();
      r.AxisX = static_cast<std::int16_t>(newX);
      r.AxisY = static_cast<std::int16_t>(newY);
      research_.Resort();
      research_.Modified = true;
      view_->drawView();
    }
  }
  if (displayList_->shown() != r.DisplayMode) {
    r.DisplayMode = static_cast<std::uint8_t>(displayList_->shown());
    research_.Modified = true;
    view_->drawView();
  }
  synchroniseValueLists();
  synchroniseCriteria();
  synchroniseReplacement();
}

bool TResearchWindow::listOpen() const {
  // A value list's pop-up is a modal view of its own; the window runs
  // without one.
  const TProgram* p = program();
  return p && p->modalView() != p;
}

// Reloads the lists whose grid has changed since they were filled. An open list is left alone,
// because new items would replace those the user is choosing from.
void TResearchWindow::refreshValueLists() {
  if (listOpen()) return;
  const ResearchRecord& r = research_.record();
  for (std::size_t list = 0; list < valueLists_.size(); ++list) {
    const int i = static_cast<int>(list) + 1;
    const ListedGrid grid{r.NodeCount[AxisSlot(i)], r.RangeMin[AxisSlot(i)], r.Step[AxisSlot(i)]};
    // Count, start and step together settle the grid values, so a list with the same three keeps
    // its items and marks.
    if (grid == listedGrids_[list]) continue;
    valueLists_[list]->setItems(valueItems(i));
    listedGrids_[list] = grid;
  }
}

void TResearchWindow::synchroniseValueLists() {
  // The marks of an open list count when it closes.
  if (listOpen()) return;
  ResearchRecord& r = research_.record();
  // A refinement or a range change gave a parameter other grid values: its
  // list shows them, with the marks NodeMask holds for them (marks set in
  // the list meanwhile named values of the grid before and are dropped).
  refreshValueLists();
  bool changed = false;
  for (std::size_t list = 0; list < valueLists_.size(); ++list) {
    const int i = static_cast<int>(list) + 1;
    const std::uint16_t bit = static_cast<std::uint16_t>(1u << (i - 1));
    // No checked item: the shown one counts as the only checked one.
    const std::vector<bool> checks = valueLists_[list]->effectiveChecks();
    // Checks count from 0 and NodeMask from 1, so check j belongs to entry j + 1.
    for (std::size_t j = 0; j < checks.size() && j < std::size_t(kNodeMaskSize); ++j) {
      std::uint16_t& word = r.NodeMask[j + 1];
      if (bool(word & bit) == checks[j]) continue;
      word = static_cast<std::uint16_t>(checks[j] ? word | bit : word & ~bit);
      changed = true;
    }
  }
  // Without a changed mark the labels stay and the nodes are not sorted again, which matters
  // because this runs after ordinary events.
  if (!changed) return;
  removeLabels();
  research_.Resort();
  view_->drawView();
  research_.LastSave = research_.now();
}

// Takes over the isoline boxes as one mask and the level texts one by one. An empty line is stored
// as no text at all, and value_or makes the two compare as equal.
void TResearchWindow::synchroniseCriteria() {
  ResearchRecord& r = research_.record();
  const auto mask = static_cast<std::uint16_t>(criteriaBoxes_->value());
  if (mask != r.IsolineMask) {
    r.IsolineMask = mask;
    research_.Modified = true;
    view_->drawView();
  }
  for (std::size_t k = 0; k < levelLines_.size(); ++k) {
    std::optional<std::string>& level = research_.LevelText[k + 1];
    const std::string& typed = levelLines_[k]->text();
    if (level.value_or("") == typed) continue;
    level = typed.empty() ? std::nullopt : std::optional<std::string>(typed);
    research_.Modified = true;
    view_->drawView();
  }
}

// Applies a change of the replaced criterion, its formula or the condition. The replacement in
// force is undone first, then the new texts are tried on a node, and only texts that evaluate are
// applied to the nodes.
void TResearchWindow::synchroniseReplacement() {
  ResearchRecord& r = research_.record();
  const int chosen = replacedList_->shown();
  const std::string& value = replacementLine_->text();
  const std::string& condition = conditionLine_->text();
  if (chosen == r.ReplacedCriterion && value == research_.ReplacementText.value_or("") &&
      condition == research_.ConditionText.value_or("")) {
    return;
  }
  if (r.ReplacedCriterion != 0) {
    const bool onlyText = chosen == r.ReplacedCriterion;
    // Must come before ReplacedCriterion is changed and new values are applied, so that a second
    // replacement starts from the restored values.
    research_.RestoreReplacedCriterion();
    r.ReplacedCriterion = 0;
    // When only a text was edited, the choice returns to "don't replace". A formula still being
    // typed is therefore not applied, and the user picks the criterion again when it is ready.
    if (onlyText) replacedList_->setShown(0);
    research_.Modified = true;
    view_->drawView();
  }
  const ResultNode* first = research_.PlacedNodes.head;
  // The trial needs a placed node to supply values for the names, so without one no replacement
  // can be set.
  bool usable = !value.empty() && !condition.empty() && first;
  if (usable) {
    ModelContext empty;
    ModelContext& model = research_.model() ? *research_.model() : empty;
    const NodeNames names(r, *first);
    // The trial evaluations may leave a message of their own in the model; the former one is kept
    // and put back.
    const std::string message = model.LastMessage;
    usable = Evaluate(model, value, &names, kNoLevelLimit, false).ok() &&
             Evaluate(model, condition, &names, kNoLevelLimit, false).ok();
    model.LastMessage = message;
  }
  // The texts are stored even when they are unusable. Otherwise the comparison at the top would
  // find a difference after every event and repeat the trial.
  research_.ReplacementText = value.empty() ? std::nullopt : std::optional<std::string>(value);
  research_.ConditionText = condition.empty() ? std::nullopt : std::optional<std::string>(condition);
  if (!usable) {
    if (replacedList_->shown() != 0) replacedList_->setShown(0);
    return;
  }
  // Read from the list again, not from chosen: it may have been set to 0 above.
  r.ReplacedCriterion = static_cast<std::int16_t>(replacedList_->shown());
  if (r.ReplacedCriterion != 0) {
    // Nodes still waiting in NewNodes are treated like the placed ones, so none keeps its
    // unreplaced value.
    for (NodeList* list : {&research_.NewNodes, &research_.PlacedNodes}) {
      for (ResultNode* n = list->head; n; n = n->Next) research_.ApplyReplacement(*n);
    }
    view_->drawView();
  }
  research_.Modified = true;
}

// Remakes the controls with texts of the current language. The plot view and the labels stay; the
// other subviews are collected first, because removal changes the list being walked.
void TResearchWindow::rebuildSidePanel() {
  std::vector<TView*> panel;
  for (const auto& v : subviews()) {
    if (v.get() != view_ && !dynamic_cast<TMarkLabel*>(v.get())) panel.push_back(v.get());
  }
  for (TView* v : panel) {
    std::unique_ptr<TView> taken = remove(v);
    if (TProgram* p = program()) p->dispose(std::move(taken));
  }
  // These hold pointers to the controls just removed, and buildSidePanel appends to them, so they
  // must be empty before it runs.
  valueLists_.clear();
  listedGrids_.clear();
  levelLines_.clear();
  // The controls come back with what the research holds, which every event
  // has brought up to date.
  buildSidePanel();
  drawView();
}

void TResearchWindow::handleEvent(TEvent& event) {
  if (event.what == evBroadcast && event.message.command == cmLanguageChanged) rebuildSidePanel();
  // The idle steps may have changed the grid (a temporary refinement ends
  // with the zone's sweeps): no list opens with values of the grid before.
  refreshValueLists();
  // Noted before the base class acts, which may clear the event and close the window. After a
  // close command no member may be relied on, hence the early return.
  const bool closing = event.what == evCommand && event.message.command == cmClose;
  TDialog::handleEvent(event);
  if (closing) return;
  synchronise();
  view_->takeLabelChanges();
  if (const std::optional<TPoint> where = view_->takePendingPointer()) {
    // The information panel shows the node found.
    app_.backend().setMousePosition(where->x, where->y);
    // A move event is made by hand and given to the view, so the values at the node are shown
    // without waiting for the mouse to report its new place.
    TEvent move;
    move.what = evMouseMove;
    move.mouse.where = *where;
    view_->handleEvent(move);
  }
}

// Closing and quitting are refused while a node is being computed. With unsaved changes the answer
// of SaveResearch decides, so a false from it keeps the window open.
bool TResearchWindow::valid(int command) {
  if (command != cmClose && command != cmQuit) return TDialog::valid(command);
  if (research_.record().Status == rsSimulating) return false;
  if (research_.Modified) return research_.SaveResearch(true);
  return true;
}

}  // namespace velmo
