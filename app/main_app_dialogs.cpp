// The boxes and dialogs of the application object.
#include <memory>

#include "app/about_text.h"
#include "app/main_app.h"
#include "ui/toolkit/button.h"
#include "ui/toolkit/dialog.h"
#include "ui/toolkit/draw_utils.h"
#include "ui/toolkit/message_box.h"
#include "ui/toolkit/static_text.h"
#include "ui/toolkit/std_dialogs.h"

namespace velmo {

int TMainApp::messageBox(const std::string& text, int kind, int buttons) {
  // Recorded before the box opens, so the text is already in the list while the box waits for an
  // answer.
  messagesShown_.push_back(text);
  return velmo::messageBox(*this, text, static_cast<std::uint16_t>(kind | buttons));
}

std::optional<int> TMainApp::radioDialog(const RadioDialogSpec& spec, int selected) {
  std::vector<std::string> items;
  // Items keep the order of the spec, so the selected index means the same entry in either
  // language.
  for (const TextPair& item : spec.items) items.push_back(item.pick(state_.language));
  return velmo::radioDialog(*this, spec.title.pick(state_.language),
                            spec.subtitle.pick(state_.language), items, selected);
}

void TMainApp::showAbout() {
  constexpr int kWidth = 40 * kCharWidth;
  constexpr int kHeight = 120;
  constexpr int kButtonWidth = 10 * kCharWidth;
  auto dialog = std::make_unique<TDialog>(TRect(0, 0, kWidth, kHeight), kAboutTitle);
  dialog->options |= ofCentred;
  const TRect inside = dialog->clientRect();
  dialog->insert(std::make_unique<TStaticText>(
      TRect(inside.a.x + kCharWidth, inside.a.y + 8, inside.b.x - kCharWidth, inside.a.y + 48),
      aboutText(state_.language)));
  // Centres the button: in an inside width of 300 a button of 80 starts 110 from the left edge.
  const int left = inside.a.x + (inside.width() - kButtonWidth) / 2;
  auto* ok = dialog->insert(std::make_unique<TButton>(
      TRect(left, inside.b.y - 24, left + kButtonWidth, inside.b.y - 8), okButtonText(*this), cmOK,
      true));
  // Has to come while the dialog still exists, as ok is a plain pointer into it.
  ok->select();
  // execDialog takes its argument as a TWindow pointer, so ownership moves to one of that type;
  // the answer is ignored because OK is the one button.
  std::unique_ptr<TWindow> window = std::move(dialog);
  execDialog(window);
}

}  // namespace velmo
