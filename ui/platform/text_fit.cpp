/*
 * Counts bytes as character cells and puts the dots in place of a text's lost end or a path's lost
 * beginning.
 */
#include "ui/platform/text_fit.h"

namespace velmo {

namespace {

int Size(std::string_view s) { return static_cast<int>(s.size()); }

}  // namespace

std::string FitEnd(std::string_view text, int room) {
  if (Size(text) <= room) return std::string(text);
  if (room < Size(kEllipsis)) return {};
  // With room 8, "configuration" keeps 8 - 3 = 5 characters and becomes "confi...".
  return std::string(text.substr(0, static_cast<std::size_t>(room - Size(kEllipsis)))) + std::string(kEllipsis);
}

std::string FitPath(std::string_view path, int room) {
  if (Size(path) <= room) return std::string(path);
  if (room < Size(kEllipsis)) return {};
  std::string_view tail = path.substr(path.size() - static_cast<std::size_t>(room - Size(kEllipsis)));
  // Start the tail at a separator, so that no directory shows half its name.
  const auto separator = tail.find_first_of("/\\");
  const auto name = path.find_last_of("/\\");
  const std::size_t nameStart = name == std::string_view::npos ? 0 : name;
  // Of "/home/user/file.txt" with room 15 the tail is "ser/file.txt", cut here to "/file.txt".
  // Without a separator in the tail, the file name itself loses its beginning.
  if (separator != std::string_view::npos && path.size() - tail.size() + separator <= nameStart) {
    tail = tail.substr(separator);
  }
  return std::string(kEllipsis) + std::string(tail);
}

}  // namespace velmo
