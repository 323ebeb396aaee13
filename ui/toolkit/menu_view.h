#pragma once
// The menu bar along the top of the screen and the menu boxes it drops;
// a menu box alone is also the pop-up menu. A menu runs its own event loop
// while it is open and gives back the chosen command (0 for none).

#include <memory>

#include "ui/toolkit/menu.h"
#include "ui/toolkit/view.h"

namespace velmo {

class TMenuBar;

inline constexpr int kMenuRowHeight = 12;

class TMenuBox : public TView {
 public:
  // `bar` is the menu bar that dropped it, nullptr for a pop-up.
  TMenuBox(TPoint where, const TMenu& menu, TMenuBar* bar);

  // The size a box needs for a menu.
  static TPoint sizeFor(const TMenu& menu);

  enum class Outcome { Chosen, Cancelled, Left, Right, SwitchTo };
  struct Result {
    Outcome outcome = Outcome::Cancelled;
    int command = 0;
    int barIndex = -1;  // for SwitchTo
  };
  // Runs until an item is chosen or the menu is left.
  Result run();
  int highlighted() const { return current_; }

  void draw(Canvas& canvas) override;

 private:
  int itemAt(TPoint local) const;  // -1 outside the items
  bool selectable(int index) const;

  const TMenu& menu_;
  TMenuBar* bar_;
  int current_ = -1;
};

class TMenuBar : public TView {
 public:
  TMenuBar(const TRect& bounds, TMenu menu);

  const TMenu& menu() const { return menu_; }
  // Index of the title that is open or highlighted, -1 when the bar is idle.
  int openIndex() const { return open_; }
  // The title under a local x position, -1 for none.
  int titleAt(int x) const;
  // Opens the menu of title `index` and runs the menus; returns the chosen
  // command (0 when cancelled). The command is not posted.
  int runFrom(int index);

  void draw(Canvas& canvas) override;
  void handleEvent(TEvent& event) override;

 private:
  int titleLeft(int index) const;
  TMenu menu_;
  int open_ = -1;
};

// Opens a menu as a pop-up with its top-left corner at `where` (screen
// pixels), or centred on the screen when `where` is nullptr; returns the
// chosen command or 0.
class TProgram;
int popupMenu(TProgram& program, const TMenu& menu, const TPoint* where = nullptr);

}  // namespace velmo
