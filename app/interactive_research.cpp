/*
 * Connects the research to the interactive program. The port's methods turn its messages and
 * questions into modal boxes and their answers into plain values. RecompileForSingleRuns builds
 * the model anew from its file, and leaves it marked as running only when every step succeeded.
 */
#include "app/interactive_research.h"

#include "app/main_app.h"
#include "engine/model_run.h"
#include "model/compiler.h"
#include "model/model_context.h"
#include "research/research_state.h"
#include "ui/toolkit/commands.h"
#include "ui/toolkit/message_box.h"

namespace velmo {

std::int32_t MessageBoxResearchPort::now() { return static_cast<std::int32_t>(app_.clock()); }

Language MessageBoxResearchPort::language() const { return app_.language(); }

void MessageBoxResearchPort::showInformation(const std::string& text) {
  app_.messageBox(text, mfInformation, mfOKButton);
}

void MessageBoxResearchPort::showError(const std::string& text) {
  app_.messageBox(text, mfError, mfOKButton);
}

bool MessageBoxResearchPort::confirm(const std::string& text) {
  // Every answer other than OK counts as a refusal.
  return app_.messageBox(text, mfConfirmation, mfOKCancel) == cmOK;
}

int MessageBoxResearchPort::askYesNoCancel(const std::string& text) {
  const int answer = app_.messageBox(text, mfConfirmation, mfYesNoCancel);
  // Yes is 1 and No is 0; whatever else the box returns becomes -1.
  return answer == cmYes ? 1 : answer == cmNo ? 0 : -1;
}

bool RecompileForSingleRuns(ModelContext& model, const std::string& modelFile,
                            const RunServices& services, std::string& message) {
  ReleaseModelRoot(model);
  // Only the model's pointers are cleared here, so the new compilation does not take up the
  // earlier targets.
  for (auto& graph : model.GraphWindows) graph = nullptr;
  model.ResearchPass = 1;  // the research stays; the graph statements make windows
  model.RunActive = false;
  // Emptied so that a message handed back below stems from this attempt and not from an earlier
  // one.
  model.LastMessage.clear();
  CreateModelRoot(model, modelFile);
  model.root->CurrentLevel = 0;
  CompileModel(model, 0);
  // The order counts: && stops at the first failure, so a model that failed to compile or lacks a
  // loop or a graph is not resolved.
  bool ok = model.modelStatus() != kModelFailed && ModelHasLoop(model) && ModelHasGraph(model, services) &&
            ResolveModel(model);
  // The status is read again because resolving may change it after the first look.
  ok = ok && model.modelStatus() != kModelFailed;
  model.RunActive = ok;
  if (!ok) message = model.LastMessage;
  return ok;
}

}  // namespace velmo
