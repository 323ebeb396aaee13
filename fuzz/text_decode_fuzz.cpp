// Model, protocol and editor files of any bytes: the decoder must never read
// past them, keeps a code page 866 file as it is, and places an unmapped
// character inside the text it made.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/core/text_encoding.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const velmo::DecodedText decoded = velmo::decodeText(input);
  if (decoded.text.size() > size) std::abort();
  if (decoded.encoding == velmo::TextEncoding::Cp866 && decoded.text != input) std::abort();
  if (decoded.firstUnmapped && (decoded.firstUnmapped->offset >= decoded.text.size() ||
                                decoded.text[decoded.firstUnmapped->offset] != '?')) {
    std::abort();
  }
  return 0;
}
