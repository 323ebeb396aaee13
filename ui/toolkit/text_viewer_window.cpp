/*
 * Builds the window around a viewer and opens it on a file. The window keeps plain pointers to the
 * bars and the viewer, and changeBounds lays all three out again. OpenTextViewer loads the file
 * before the window is shown, so a failed load leaves nothing to remove from the desktop.
 */
#include "ui/toolkit/text_viewer_window.h"

#include "ui/toolkit/desktop.h"
#include "ui/toolkit/program.h"
#include "ui/toolkit/scroll_bar.h"

namespace velmo {
namespace {

// Leaves a strip for the bars at the right and the bottom.
TRect viewerArea(const TRect& client) {
  return TRect(client.a.x, client.a.y, client.b.x - kScrollBarWidth, client.b.y - kScrollBarWidth);
}

}  // namespace

TTextViewerWindow::TTextViewerWindow(const TRect& bounds, const std::string& fileName, int number,
                                     int charWidth, int lineHeight, std::uint8_t options,
                                     TextViewerServices services)
    : TWindow(bounds, fileName.substr(0, kViewerTitleLength), number) {
  // The parameter options hides the view's member of that name, hence this->.
  this->options |= ofTileable;
  // The bars come before the viewer, whose constructor takes their pointers.
  vBar_ = standardScrollBar(true);
  hBar_ = standardScrollBar(false);
  viewer_ = insert(std::make_unique<TTextViewer>(viewerArea(clientRect()), hBar_, vBar_, charWidth,
                                                 lineHeight, options, services));
  setCurrent(viewer_);
}

void TTextViewerWindow::changeBounds(const TRect& bounds) {
  // The base goes first, so that clientRect() is asked once the new bounds are in place.
  TWindow::changeBounds(bounds);
  const TRect c = clientRect();
  vBar_->changeBounds(TRect(c.b.x - kScrollBarWidth, c.a.y, c.b.x, c.b.y - kScrollBarWidth));
  hBar_->changeBounds(TRect(c.a.x, c.b.y - kScrollBarWidth, c.b.x - kScrollBarWidth, c.b.y));
  viewer_->changeBounds(viewerArea(c));
}

TTextViewerWindow* OpenTextViewer(TProgram& program, const TRect& bounds, const std::string& fileName,
                                  int charWidth, int lineHeight, std::uint8_t options,
                                  TextViewerServices services) {
  TDesktop* desk = program.desktop();
  const int number = desk ? desk->lowestFreeNumber() : wnNoNumber;
  auto window = std::make_unique<TTextViewerWindow>(bounds, fileName, number, charWidth, lineHeight,
                                                    options, services);
  if (!window->viewer().LoadFile(program, fileName)) return nullptr;
  if (options & kViewerModal) {
    // The local pointer releases the window at the end of this block, unless execDialog has
    // already emptied it, so there is none to return.
    std::unique_ptr<TWindow> modal = std::move(window);
    program.execDialog(modal);
    return nullptr;
  }
  return static_cast<TTextViewerWindow*>(program.insertWindow(std::move(window)));
}

}  // namespace velmo
