#pragma once
// A free text label on top of a graph: a one-line input of at most 63
// characters in its own colour on a transparent background, always as wide
// as its text (8 pixels a character) and 8 pixels high. The first click
// selects it; dragging moves it within its window; the right button, or Esc
// while it has the focus, removes it.

#include <cstdint>
#include <string>

#include "ui/toolkit/input_line.h"

namespace velmo {

inline constexpr int kMarkLabelLength = 63;

class TMarkLabel : public TInputLine {
 public:
  // At `where` in the owner's coordinates.
  TMarkLabel(TPoint where, std::string text, std::uint8_t colour);

  std::uint8_t colour() const { return colour_; }
  void draw(Canvas& canvas) override;
  void handleEvent(TEvent& event) override;

 protected:
  // The marks command reaching a label; a graph's label passes it on to the
  // views of its window as a broadcast.
  virtual void marksCommand(TEvent& event);
  // The label was edited, moved or is being removed.
  virtual void changed() {}

 private:
  void fitWidth();
  void drag(TEvent& event);
  void removeSelf();

  std::uint8_t colour_;
};

}  // namespace velmo
