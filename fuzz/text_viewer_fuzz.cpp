// Any bytes as a file in the text viewer: its lines and their expansion
// with tabs and colour codes, under a small memory budget.

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>

#include "ui/toolkit/text_viewer_lines.h"
#include "model/core/memory_budget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velmo;
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  MemoryBudget memory(2048);
  const ViewerText text = readViewerLines(in, true, &memory);
  std::uint8_t colour = 14;
  for (const std::string& line : text.lines) {
    if (line.size() > static_cast<std::size_t>(kViewerLineLength)) __builtin_trap();
    const auto cells = expandViewerLine(line, true, 14, colour);
    if (cells.size() > 2 * line.size()) __builtin_trap();
  }
  if (memory.used() != text.charged) __builtin_trap();
  return 0;
}
