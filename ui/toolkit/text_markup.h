#pragma once
// The small text markup of menus, buttons, messages and status items:
// a pair of `~` marks a hot letter or a highlighted stretch, code 13 starts
// a new line, a line that begins with code 3 is centred, and a button text
// "caption@hint" shows only the caption.

#include <string>
#include <string_view>
#include <vector>

namespace velmo {

inline constexpr char kCentreCode = 3;
inline constexpr char kNewLineCode = 13;

struct MarkupSpan {
  std::string text;
  bool highlighted = false;
  friend bool operator==(const MarkupSpan&, const MarkupSpan&) = default;
};

// "~F~ile" -> {"F", highlighted}, {"ile"}. An unpaired `~` highlights the rest.
std::vector<MarkupSpan> splitTildes(std::string_view text);
std::string stripTildes(std::string_view text);
// The character after the first `~`, or 0 when there is none.
unsigned char hotLetter(std::string_view text);

struct MarkupLine {
  std::string text;
  bool centred = false;
  friend bool operator==(const MarkupLine&, const MarkupLine&) = default;
};

// Splits at code 13 and takes off the centring code 3 at the start of a line.
// Lines longer than `columns` (when positive) are broken at the last blank
// before the limit, or hard at the limit when there is none; a broken line's
// pieces keep its centring.
std::vector<MarkupLine> splitLines(std::string_view text, int columns = 0);

struct CaptionHint {
  std::string caption;
  std::string hint;
};
// "min@find the minimum" -> {"min", "find the minimum"}; no "@": all caption.
CaptionHint splitCaptionHint(std::string_view text);

}  // namespace velmo
