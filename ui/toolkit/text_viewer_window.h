#pragma once
// The numbered desktop window around a text viewer: titled with the file's
// name, with the two standard scroll bars and the viewer filling the rest.

#include <memory>
#include <string>

#include "ui/toolkit/text_viewer.h"
#include "ui/toolkit/window.h"

namespace velmo {

inline constexpr std::size_t kViewerTitleLength = 78;

class TTextViewerWindow : public TWindow {
 public:
  TTextViewerWindow(const TRect& bounds, const std::string& fileName, int number, int charWidth,
                    int lineHeight, std::uint8_t options, TextViewerServices services);

  TTextViewer& viewer() { return *viewer_; }
  void changeBounds(const TRect& bounds) override;

 private:
  TScrollBar* hBar_;
  TScrollBar* vBar_;
  TTextViewer* viewer_;
};

// Opens a viewer window on the file with the lowest free window number.
// When the file was read the window goes into the desktop and is returned,
// or, with kViewerModal, runs modally and is released afterwards (null is
// returned then too). When it could not be read the user has been told and
// there is no window.
TTextViewerWindow* OpenTextViewer(TProgram& program, const TRect& bounds, const std::string& fileName,
                                  int charWidth, int lineHeight, std::uint8_t options,
                                  TextViewerServices services = {});

}  // namespace velmo
