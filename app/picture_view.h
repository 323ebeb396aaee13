#pragma once
// A whole-screen picture shown modally until a key is pressed or a mouse
// button clicked: the second video page.

#include "ui/platform/canvas.h"
#include "ui/toolkit/group.h"

namespace velmo {

// A group, because only groups run modal loops of their own.
class TPictureView : public TGroup {
 public:
  TPictureView(const TRect& bounds, Canvas picture);

  void handleEvent(TEvent& event) override;

 protected:
  void drawBackground(Canvas& canvas) override;

 private:
  Canvas picture_;
};

}  // namespace velmo
