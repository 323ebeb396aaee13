/*
 * Prints points, rectangles and events as short text on an output stream; a rectangle shows both
 * corners, so 10 by 5 pixels at the origin read [0,0 - 10,5].
 */
#include "ui/toolkit/geometry.h"

#include <ostream>

#include "ui/toolkit/event.h"

namespace velmo {

std::ostream& operator<<(std::ostream& os, const TPoint& p) {
  return os << '(' << p.x << ',' << p.y << ')';
}

std::ostream& operator<<(std::ostream& os, const TRect& r) {
  return os << '[' << r.a.x << ',' << r.a.y << " - " << r.b.x << ',' << r.b.y << ')';
}

std::ostream& operator<<(std::ostream& os, const TEvent& e) {
  switch (e.what) {
    case evNothing: return os << "nothing";
    // std::hex stays set on a stream, hence the std::dec for whatever is printed next.
    case evKeyDown: return os << "key 0x" << std::hex << e.keyDown.keyCode << std::dec;
    case evCommand: return os << "command " << e.message.command;
    case evBroadcast: return os << "broadcast " << e.message.command;
    default: break;
  }
  if (e.what & evMouse) {
    return os << "mouse " << e.what << " at " << e.mouse.where << " buttons "
              << int(e.mouse.buttons);
  }
  return os << "event " << e.what;
}

}  // namespace velmo
