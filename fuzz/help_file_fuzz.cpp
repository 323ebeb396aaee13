// The help viewer's reader of vhelp.hlp, on any bytes; decoded topics are
// also laid out as the viewer does.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>

#include "ui/toolkit/help_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  if (auto help = velmo::decodeHelpFile(std::span<const std::uint8_t>(data, size), error)) {
    for (const auto& topic : help->topics) velmo::layoutHelpText(topic.text.english, 40);
  }
  return 0;
}
