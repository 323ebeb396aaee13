#pragma once
// A dialog: a grey window of controls. Esc becomes cmCancel, Enter and
// Ctrl+Enter the broadcast cmDefault (the default button acts); cmOK,
// cmCancel, cmYes and cmNo end it when it runs modally. Its controls are
// asked valid() before it ends with anything but cmCancel.

#include "ui/toolkit/window.h"

namespace velmo {

// Help context of dialogs (the status line's dialog definition covers it).
inline constexpr int hcDialog = 4095;

class TDialog : public TWindow {
 public:
  TDialog(const TRect& bounds, std::string title);

  void handleEvent(TEvent& event) override;
  bool valid(int command) override;
};

}  // namespace velmo
