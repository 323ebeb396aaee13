// The build's reader of the help source, on any text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ui/toolkit/help_source.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  velmo::parseHelpSource(std::string_view(reinterpret_cast<const char*>(data), size), error);
  return 0;
}
