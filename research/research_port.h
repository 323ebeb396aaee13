#pragma once
// What a research needs of the window that shows it. The research window
// implements it; the batch mode and the tests leave most of it as it is
// here (nothing drawn, nothing asked, every question answered "go on").

#include <cstdint>
#include <string>
#include <string_view>

#include "model/core/text_pair.h"

namespace velmo {

struct ResultNode;
struct Triangle;

class ResearchPort {
 public:
  virtual ~ResearchPort() = default;

  // The time of day in hundredths of a second.
  virtual std::int32_t now() = 0;

  // Drawing. The view measures its own redraw and reports the time it
  // took through ResearchState::noteRedraw.
  virtual void redrawView() {}
  virtual void drawInfo() {}
  virtual void drawMarker(const ResultNode& /*node*/, std::uint8_t /*state*/) {}
  // A triangle taken in (colour 1..15) or erased (colour 0) while the
  // triangulation is shown.
  virtual void drawTriangle(const Triangle& /*triangle*/, int /*colour*/) {}

  // The language of the messages and questions below.
  virtual Language language() const { return Language::Russian; }

  // Messages (code page 866, with the centring and highlight marks).
  virtual void showInformation(const std::string& /*text*/) {}
  virtual void showError(const std::string& /*text*/) {}
  // An OK/Cancel question; true for OK.
  virtual bool confirm(const std::string& /*text*/) { return true; }
  // Yes / No / Cancel: 1, 0, -1.
  virtual int askYesNoCancel(const std::string& /*text*/) { return 1; }
  // The number dialog of a range change: `value` comes in proposed and
  // goes out as typed; false on Cancel.
  virtual bool askRangeValue(const std::string& /*title*/, const std::string& /*label*/,
                             float& /*value*/) {
    return false;
  }
  // Compiles the model again so that the single runs record into graph
  // windows (the graph windows of the last runs stay on the desktop, the
  // model forgets them), with `titleSuffix` (may be empty) added to each
  // new window's title. False with `message` (LastMessage) on a failure.
  virtual bool prepareSingleRun(const std::string& /*titleSuffix*/, std::string& message) {
    message.clear();
    return false;
  }
  // A round of single runs has ended: the graph windows are the user's
  // now and the research window shows again.
  virtual void endSingleRuns() {}
  // A wait box stands while a save or a re-sort runs.
  virtual void showWait(const std::string& /*text*/) {}
  virtual void hideWait() {}
};

// A message of the research in the port's language (both texts UTF-8);
// Russian without a port.
inline std::string PortText(const ResearchPort* port, std::string_view en, std::string_view ru) {
  return TextPair::fromUtf8(en, ru).pick(port ? port->language() : Language::Russian);
}

}  // namespace velmo
