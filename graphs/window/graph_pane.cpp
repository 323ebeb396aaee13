/*
 * Shows a graph view in a window and carries out the user's commands on it. The pane registers
 * itself as the view's painter, so recording draws through it, while ordinary redraws go through
 * draw. Commands arrive as events, pass the filter in handleEvent and are dispatched by command;
 * the pop-up menu and the mark labels' broadcast post a command event instead of calling it
 * directly. Mark labels are sibling views inserted into the pane's owner, not parts of the pane.
 */
#include "graphs/window/graph_pane.h"

#include <filesystem>
#include <vector>

#include "graphs/curve_groups.h"
#include "graphs/graph_commands.h"
#include "graphs/graph_draw.h"
#include "graphs/graph_file.h"
#include "graphs/graph_readout.h"
#include "graphs/graph_table.h"
#include "graphs/window/graph_menu.h"
#include "graphs/window/mark_label.h"
#include "graphs/window/properties_dialog.h"
#include "ui/platform/backend.h"
#include "ui/platform/canvas.h"
#include "ui/platform/events.h"
#include "ui/toolkit/commands.h"
#include "ui/toolkit/file_dialog.h"
#include "ui/toolkit/group.h"
#include "ui/toolkit/menu_view.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/program.h"
#include "ui/toolkit/std_dialogs.h"
#include "ui/toolkit/window.h"

namespace velmo {

namespace {

constexpr std::size_t kGraphFileLength = 79;

std::string Text(Language language, const char* english, const char* russian) {
  return TextPair::fromUtf8(english, russian).pick(language);
}

// Asks before a file is replaced; true when it may be written.
bool MayReplace(TProgram& program, const std::string& fileName) {
  // With an error code, exists does not throw; a lookup that fails returns false and the name
  // counts as free.
  std::error_code ignored;
  if (!std::filesystem::exists(fileName, ignored)) return true;
  const std::string question =
      Text(program.language(), "File exists. Replace ?", "Файл уже существует. Обновить ?");
  return messageBox(program, question, mfWarning | mfOKCancel) == cmOK;
}

}  // namespace

TGraphPane::TGraphPane(const TRect& bounds, std::unique_ptr<TGraphView> graph)
    : TView(bounds), graph_(std::move(graph)) {
  options |= ofSelectable;
  // Mouse moves drive the read-out, and broadcasts bring cmMarks from the labels.
  eventMask |= evMouseMove | evBroadcast;
  helpCtx = hcGraphView;
  graph_->SetPainter(this);
}

// Detaches the painter while graph_ still exists, so the view keeps no pointer to a destroyed
// pane.
TGraphPane::~TGraphPane() { graph_->SetPainter(nullptr); }

void TGraphPane::draw(Canvas& canvas) {
  canvas.setBackgroundColour(0);
  canvas.clearViewport();
  DrawGraph(*graph_, canvas);
}

void TGraphPane::DrawIncremental(TGraphView& view, double lower, double upper, float headroom) {
  // Drawing happens inside paint's callback, which supplies the canvas; the bounds are narrowed to
  // single precision for the drawing code.
  paint([&](Canvas& canvas) {
    DrawGraphIncremental(view, canvas, {static_cast<float>(lower), static_cast<float>(upper), headroom});
  });
}

void TGraphPane::changedSettings() {
  graph_->Modified = 1;
  drawView();
}

void TGraphPane::radioCommand(int command) {
  TProgram* p = program();
  // A command without a radio setting, or a pane without a program, ends here; a cancelled dialog
  // leaves the settings as they were.
  const std::optional<RadioSetting> setting = GraphRadioSetting(command);
  if (!p || !setting) return;
  const std::optional<int> chosen =
      radioDialog(*p, setting->Title, "", setting->Items, CurrentRadioChoice(*graph_, command));
  if (!chosen) return;
  ApplyRadioChoice(*graph_, command, *chosen);
  drawView();
}

void TGraphPane::propertiesCommand() {
  TProgram* p = program();
  // The dialog edits a copy, so cancelling leaves the view unchanged and unmodified.
  std::optional<GraphProperties> properties = CurrentProperties(*graph_);
  if (!p || !properties) return;
  if (!EditGraphProperties(*p, *properties)) return;
  ApplyProperties(*graph_, *properties);
  changedSettings();
}

void TGraphPane::saveCommand() {
  TProgram* p = program();
  // The save itself needs no program; without one there is merely no wait box and no error
  // message. The box is closed before a failure is reported.
  TWindow* wait = p ? openWaitBox(*p, SavingGraphText(graph_->GraphFile)) : nullptr;
  const GraphSaveResult result = SaveGraph(*graph_, graph_->GraphFile);
  if (p) closeWaitBox(*p, wait);
  if (!result.Ok && p) messageBox(*p, result.Message, mfError | mfOKButton);
}

void TGraphPane::saveAsCommand() {
  TProgram* p = program();
  if (!p) return;
  const std::optional<std::string> answer =
      fileDialog(*p, Text(p->language(), "New file name?", "Новое имя файла"), graph_->GraphFile);
  if (!answer || answer->empty()) return;
  // Keeping the current name skips the question, since saving over the graph's own file is what
  // cmSave does too.
  if (*answer != graph_->GraphFile && !MayReplace(*p, *answer)) return;
  // The name must be stored before saveCommand, which takes its target from GraphFile. Names are
  // cut to 79 bytes.
  graph_->GraphFile = answer->substr(0, kGraphFileLength);
  if (auto* window = dynamic_cast<TWindow*>(owner)) window->setTitle(graph_->GraphFile);
  saveCommand();
}

void TGraphPane::writeTableCommand(TableFormat format) {
  TProgram* p = program();
  if (!p) return;
  const bool csv = format == TableFormat::Csv;
  const TextPair title = csv ? CsvFileDialogTitle() : TableFileDialogTitle();
  const std::optional<std::string> answer = fileDialog(*p, title.pick(p->language()), csv ? "*.csv" : "*.txt");
  // Exporting a table leaves GraphFile alone, so a later save still goes to the graph's own file.
  // An existing target needs consent every time.
  if (!answer || answer->empty() || !MayReplace(*p, *answer)) return;
  if (!WriteGraphTable(*graph_, *answer, format)) {
    messageBox(*p, TableWriteFailedText(*answer).pick(p->language()), mfError | mfOKButton);
  }
}

void TGraphPane::removeMarkLabels() {
  if (!owner) return;
  std::vector<TView*> labels;
  // The labels are gathered first and removed afterwards, so the owner's list of views does not
  // change while forEach walks it.
  owner->forEach([&](TView* v) {
    if (dynamic_cast<TMarkLabel*>(v)) labels.push_back(v);
  });
  TProgram* p = program();
  for (TView* label : labels) {
    std::unique_ptr<TView> removed = owner->remove(label);
    // The program takes over the removed label when there is one; otherwise it is destroyed at the
    // end of this pass.
    if (p) p->dispose(std::move(removed));
  }
  owner->drawView();
}

// Works as a toggle on MarksShown: the first call places and inserts the labels, the next one
// removes them.
void TGraphPane::marksCommand() {
  if (graph_->MarksShown != 0) {
    removeMarkLabels();
    graph_->MarksShown = 0;
    return;
  }
  graph_->MarksShown = 1;
  // The redraw places the rectangles; a picture of the pane's size places
  // them where the pane shows them.
  Canvas picture(std::max(1, size.x), std::max(1, size.y));
  // This drawing must come before the loop below, which reads the rectangles from Marks.
  DrawGraph(*graph_, picture);
  drawView();
  if (!owner) return;
  const std::size_t groups = CurveGroups(*graph_).size();
  for (std::size_t r = 0; r < groups; ++r) {
    const PixelRect& rect = graph_->Marks[r].Rect;
    // An empty rectangle means the group has no place for a label, so none is inserted.
    if (rect.Empty()) continue;
    const std::uint8_t colour = GroupColour(static_cast<int>(r));
    // The rectangle is relative to the pane, but the label becomes a child of the owner, so the
    // pane's origin is added: Left 30 in a pane at x 1 gives 31.
    owner->insert(std::make_unique<TMarkLabel>(TPoint{rect.Left + origin.x, rect.Top + origin.y},
                                               std::string(1, CurveNumber(colour)), colour));
  }
  select();
}

void TGraphPane::popupMenu() {
  TProgram* p = program();
  if (!p) return;
  TMenu menu = GraphPropertyMenu(p->language());
  menu.defaultIndex = graph_->PopupState;
  const int chosen = velmo::popupMenu(*p, menu);
  // 0 means nothing was chosen, and the remembered item stays.
  if (chosen == 0) return;
  for (std::size_t i = 0; i < menu.items.size(); ++i) {
    if (menu.items[i].command == chosen) graph_->PopupState = static_cast<std::int16_t>(i);
  }
  // Posted as an event, the choice comes back through handleEvent like the same command from the
  // menu bar.
  putEvent(TEvent::command(chosen));
}

void TGraphPane::mouseMoved(const TEvent& event) {
  if (TProgram* p = program()) p->backend().setMouseCursor(CursorShape::Cross);
  // Only the x coordinate selects the read-out; without one nothing is painted.
  const std::optional<Readout> readout = ComputeReadout(*graph_, makeLocal(event.mouse.where).x);
  if (!readout) return;
  paint([&](Canvas& canvas) { DrawReadout(*graph_, *readout, canvas); });
}

void TGraphPane::command(int command) {
  switch (command) {
    case cmGraphScaling:
    case cmGraphOrder:
    case cmGraphAxes:
    case cmGraphLegend:
    case cmGraphAxesScale:
      radioCommand(command);
      return;
    case cmGraphProperties:
      propertiesCommand();
      return;
    case cmSave:
      saveCommand();
      return;
    case cmSaveAs:
      saveAsCommand();
      return;
    case cmGraphWriteText:
      writeTableCommand(TableFormat::Text);
      return;
    case cmGraphWriteCsv:
      writeTableCommand(TableFormat::Csv);
      return;
    case cmMarks:
      marksCommand();
      return;
    default:
      return;
  }
}

void TGraphPane::handleEvent(TEvent& event) {
  TView::handleEvent(event);
  switch (event.what) {
    case evMouseMove:
      mouseMoved(event);
      clearEvent(event);
      return;
    case evMouseDown:
      // Other buttons return with the event uncleared.
      if ((event.mouse.buttons & 2) == 0) return;
      // Moves are swallowed until mouseEvent returns false, and only then does the menu open.
      while (mouseEvent(event, evMouseMove)) {
      }
      clearEvent(event);
      popupMenu();
      return;
    case evKeyDown:
      if (event.keyDown.keyCode != key::altFKey(10)) return;
      clearEvent(event);
      popupMenu();
      return;
    case evCommand: {
      const int c = event.message.command;
      // This filter and the switch in command must list the same commands. One missing here never
      // reaches the switch; one missing there is cleared and then ignored.
      if (!GraphRadioSetting(c) && c != cmGraphProperties && c != cmSave && c != cmSaveAs &&
          c != cmGraphWriteText && c != cmGraphWriteCsv && c != cmMarks) {
        return;
      }
      clearEvent(event);
      // c was copied before clearEvent, so the command number does not depend on the cleared
      // event.
      command(c);
      return;
    }
    case evBroadcast:
      // A label passed the command on: the pane takes it as its own once
      // the broadcast is over, since the labels may go away with it.
      if (event.message.command == cmMarks) {
        select();
        putEvent(TEvent::command(cmMarks));
      }
      return;
    default:
      return;
  }
}

}  // namespace velmo
