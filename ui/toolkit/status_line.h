#pragma once
// The status line: definitions, each for a range of help contexts, with
// items that show a text and bind a key to a command. The first definition
// whose range holds the focused view's help context is shown. An item with
// an empty text only binds its key. The hint of the focused view is shown
// after the items.

#include <cstdint>
#include <string>
#include <vector>

#include "ui/toolkit/view.h"

namespace velmo {

struct TStatusItem {
  std::string text;           // code page 866, `~` highlights; empty: invisible
  std::uint16_t keyCode = 0;  // 0: no key
  int command = 0;            // 0: the item only shows a text
};

struct TStatusDef {
  int minContext = 0;
  int maxContext = 0;
  std::vector<TStatusItem> items;
};

class TStatusLine : public TView {
 public:
  TStatusLine(const TRect& bounds, std::vector<TStatusDef> defs);

  // Index of the definition shown now (-1 for none).
  int currentDefinition() const { return current_; }
  const std::vector<TStatusDef>& definitions() const { return defs_; }
  // Chooses the definition for the focused view's help context; repaints
  // only when the choice or the hint changed.
  void update();

  void draw(Canvas& canvas) override;
  void handleEvent(TEvent& event) override;

  // The definition for a help context, -1 when none covers it.
  static int definitionFor(const std::vector<TStatusDef>& defs, int helpContext);

 private:
  // The visible item at a local x position, or nullptr.
  const TStatusItem* itemAt(int x) const;

  std::vector<TStatusDef> defs_;
  int current_ = -1;
  std::string hint_;
};

}  // namespace velmo
