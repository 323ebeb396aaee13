#pragma once
// The mouse pointer pictures: 16x16, rows of '#' (black), '-' (white) and
// ' ' (transparent), with the hot spot.

#include <array>
#include <string_view>

#include "ui/platform/backend.h"

namespace velmo {

struct CursorPicture {
  std::array<std::string_view, 16> rows;
  int hotX = 0;
  int hotY = 0;
};

const CursorPicture& cursorPicture(CursorShape shape);

}  // namespace velmo
