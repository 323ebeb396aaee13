#pragma once
// Picture helpers for canvas tests: a canvas region as rows of characters
// ('.' for colour 0, the colour's hex digit otherwise), so that an expected
// picture can be written out in the test.

#include <string>

#include "ui/platform/canvas.h"

namespace velmo::test {

// Rows top..bottom of columns left..right, each row ending in '\n'.
inline std::string picture(const Canvas& canvas, int left, int top, int right, int bottom) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      const int c = (x < 0 || y < 0 || x >= canvas.width() || y >= canvas.height())
                        ? 0
                        : canvas.row(y)[x];
      out += c == 0 ? '.' : kDigits[c & 15];
    }
    out += '\n';
  }
  return out;
}

// Number of pixels of the canvas that are not colour 0.
inline int countSet(const Canvas& canvas) {
  int n = 0;
  for (std::uint8_t p : canvas.pixels()) n += p != 0;
  return n;
}

}  // namespace velmo::test
