/*
 * Turns marked-up text into spans, plain text, a hot letter, screen lines or a caption with its
 * hint. The public functions don't depend on one another and keep no state. splitLines leaves the
 * tildes in its pieces, so a line can go through splitTildes afterwards, and breakLine measures
 * with visibleLength so that tildes use up no columns.
 */
#include "ui/toolkit/text_markup.h"

namespace velmo {

std::vector<MarkupSpan> splitTildes(std::string_view text) {
  std::vector<MarkupSpan> spans;
  MarkupSpan current;
  for (char c : text) {
    if (c == '~') {
      // Empty stretches are dropped but still flip the highlight: "a~~b" gives "a" and "b", both
      // plain.
      if (!current.text.empty()) spans.push_back(current);
      current = MarkupSpan{"", !current.highlighted};
    } else {
      current.text += c;
    }
  }
  if (!current.text.empty()) spans.push_back(current);
  return spans;
}

std::string stripTildes(std::string_view text) {
  std::string out;
  for (char c : text)
    if (c != '~') out += c;
  return out;
}

unsigned char hotLetter(std::string_view text) {
  const auto tilde = text.find('~');
  if (tilde == std::string_view::npos || tilde + 1 >= text.size()) return 0;
  const auto c = static_cast<unsigned char>(text[tilde + 1]);
  return c == '~' ? 0 : c;
}

namespace {

// Visible length: the tildes take no room on screen.
int visibleLength(std::string_view s) {
  int n = 0;
  for (char c : s)
    if (c != '~') ++n;
  return n;
}

void breakLine(const std::string& text, bool centred, int columns,
               std::vector<MarkupLine>& out) {
  std::string rest = text;
  while (columns > 0 && visibleLength(rest) > columns) {
    // Find the byte index at which `columns` visible characters end.
    std::size_t limit = 0;
    for (int seen = 0; limit < rest.size(); ++limit) {
      if (rest[limit] == '~') continue;
      if (seen == columns) break;
      ++seen;
    }
    // A blank exactly at the limit counts too: "abc de" at 3 columns gives "abc" and "de", and the
    // blank itself is dropped.
    std::size_t cut = rest.rfind(' ', limit);
    std::size_t next = cut;
    // A blank at index 0 would give an empty piece, so this case also breaks at limit, which is at
    // least 1 here and keeps the loop moving forward.
    if (cut == std::string::npos || cut == 0) {
      cut = limit;
      next = limit;
    } else {
      next = cut + 1;
    }
    out.push_back({rest.substr(0, cut), centred});
    rest = rest.substr(next);
  }
  out.push_back({rest, centred});
}

}  // namespace

std::vector<MarkupLine> splitLines(std::string_view text, int columns) {
  std::vector<MarkupLine> lines;
  std::size_t start = 0;
  while (true) {
    const auto end = text.find(kNewLineCode, start);
    std::string_view line = text.substr(start, end == std::string_view::npos ? text.npos : end - start);
    bool centred = false;
    if (!line.empty() && line.front() == kCentreCode) {
      centred = true;
      line.remove_prefix(1);
    }
    // Empty text, or nothing after a final code 13, still yields one empty line.
    breakLine(std::string(line), centred, columns, lines);
    if (end == std::string_view::npos) break;
    start = end + 1;
  }
  return lines;
}

CaptionHint splitCaptionHint(std::string_view text) {
  const auto at = text.find('@');
  if (at == std::string_view::npos) return {std::string(text), {}};
  return {std::string(text.substr(0, at)), std::string(text.substr(at + 1))};
}

}  // namespace velmo
