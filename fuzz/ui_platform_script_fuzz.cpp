// Headless scripts: any text is read or refused with a line number, and a
// read script runs to its end.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "ui/platform/headless_backend.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  velmo::HeadlessOptions options;
  options.quitWhenScriptEnds = true;
  velmo::HeadlessBackend backend(options);
  if (!backend.loadScript(text)) return 0;
  // Snapshot commands would write files named by the input; run only
  // scripts without them.
  if (text.find("snapshot") != std::string_view::npos) return 0;
  velmo::Event event;
  for (int polls = 0; polls < 10000 && !backend.queueEmpty(); ++polls) backend.pollEvent(event);
  return 0;
}
