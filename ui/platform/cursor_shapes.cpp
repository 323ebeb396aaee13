/*
 * Keeps the pointer pictures as constant text grids and hands out the one that belongs to a shape.
 * Each grid is sixteen rows of sixteen characters, followed by the column and row of the hot spot,
 * both counted from 0 at the top left. The pictures have static storage, so the reference a caller
 * receives stays valid for the whole run and need not be copied.
 */
#include "ui/platform/cursor_shapes.h"

namespace velmo {
namespace {

// The white rim keeps the black body visible on dark backgrounds. The hot spot (0, 0) is the tip,
// the first character of the first row. The row type does not check lengths: a row typed too short
// still compiles, and a row left out becomes an empty string_view at the end, so keep all sixteen
// at full width when editing.
constexpr CursorPicture kArrow = {{
                                      "-               ",
                                      "--              ",
                                      "-#-             ",
                                      "-##-            ",
                                      "-###-           ",
                                      "-####-          ",
                                      "-#####-         ",
                                      "-######-        ",
                                      "-#######-       ",
                                      "-########-      ",
                                      "-#####-----     ",
                                      "-##-##-         ",
                                      "-#- -##-        ",
                                      "--  -##-        ",
                                      "     -##-       ",
                                      "     ---        ",
                                  },
                                  0, 0};

// An hourglass drawn in columns 0 to 13, with the last two left transparent. The hot spot (7, 7)
// falls on a black pixel of the neck, where the two halves meet.
constexpr CursorPicture kBusy = {{
                                     "--------------  ",
                                     "-############-  ",
                                     " -##########-   ",
                                     " -#--------#-   ",
                                     "  -#------#-    ",
                                     "   -#----#-     ",
                                     "    -#--#-      ",
                                     "     -##-       ",
                                     "     -##-       ",
                                     "    -#--#-      ",
                                     "   -#-##-#-     ",
                                     "  -#-####-#-    ",
                                     " -#-######-#-   ",
                                     " -##########-   ",
                                     "-############-  ",
                                     "--------------  ",
                                 },
                                 7, 7};

// A thin cross whose centre, the hot spot, stays open so the pixel under
// it can be seen.
constexpr CursorPicture kCross = {{
                                      "      ---       ",
                                      "      -#-       ",
                                      "      -#-       ",
                                      "      -#-       ",
                                      "      -#-       ",
                                      "      ---       ",
                                      "-----     ----- ",
                                      "-####     ####- ",
                                      "-----     ----- ",
                                      "      ---       ",
                                      "      -#-       ",
                                      "      -#-       ",
                                      "      -#-       ",
                                      "      -#-       ",
                                      "      ---       ",
                                      "                ",
                                  },
                                  7, 7};

}  // namespace

// The switch has no default, so a compiler can warn when a new shape lacks a case. Arrow leaves
// the switch to reach the shared return, which also serves a value outside the enumeration.
const CursorPicture& cursorPicture(CursorShape shape) {
  switch (shape) {
    case CursorShape::Busy:
      return kBusy;
    case CursorShape::Cross:
      return kCross;
    case CursorShape::Arrow:
      break;
  }
  return kArrow;
}

}  // namespace velmo
