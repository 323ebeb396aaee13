// PNG pictures: any bytes decode to a canvas or are refused with a message;
// what decodes writes and reads back the same.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <span>
#include <string>

#include "ui/platform/png_image.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string error;
  const auto canvas = velmo::decodePng(std::span<const std::uint8_t>(data, size), &error);
  if (!canvas) {
    if (error.empty()) std::abort();
    return 0;
  }
  const auto bytes = velmo::encodePng(*canvas, &error);
  const auto again = velmo::decodePng(bytes, &error);
  if (!again || again->pixels() != canvas->pixels()) std::abort();
  return 0;
}
