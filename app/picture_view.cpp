#include "app/picture_view.h"

#include "ui/toolkit/commands.h"

namespace velmo {

TPictureView::TPictureView(const TRect& bounds, Canvas picture)
    : TGroup(bounds), picture_(std::move(picture)) {
  options |= ofSelectable;
}

void TPictureView::drawBackground(Canvas& canvas) {
  canvas.setBackgroundColour(0);
  canvas.clearViewport();
  canvas.copyFrom(picture_, 0, 0, picture_.width(), picture_.height(), 0, 0);
}

void TPictureView::handleEvent(TEvent& event) {
  // Keys that the status line turned into commands end it as well.
  if (event.what == evKeyDown || event.what == evMouseDown || event.what == evCommand) {
    // A quit goes on to the program once the picture is gone.
    if (event.what == evCommand && event.message.command == cmQuit) putEvent(event);
    endModal(cmOK);
    clearEvent(event);
    return;
  }
  TGroup::handleEvent(event);
}

}  // namespace velmo
