#pragma once
// A push button. Its text may be "caption@hint": the caption is shown and
// the hint appears in the status line while the button has the focus. The
// default button also acts on Enter anywhere in its dialog (cmDefault).
// A button whose command is disabled is greyed and does nothing.

#include <string>

#include "ui/toolkit/view.h"

namespace velmo {

class TButton : public TView {
 public:
  TButton(const TRect& bounds, std::string text, int command, bool isDefault = false);

  const std::string& caption() const { return caption_; }
  std::string hint() const override { return hint_; }
  int command() const { return command_; }
  bool isDefault() const { return default_; }
  void press();

  void draw(Canvas& canvas) override;
  void handleEvent(TEvent& event) override;

 private:
  std::string caption_;
  std::string hint_;
  int command_;
  bool default_;
};

}  // namespace velmo
