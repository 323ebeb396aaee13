// The build's reader of the element kinds' descriptions, on any text.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "model/kind_help.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  velmo::KindHelpSource(std::string_view(reinterpret_cast<const char*>(data), size), error);
  return 0;
}
