// Text typed at the terminal or delivered by SDL text input arrives as UTF-8
// of any shape; the conversion must never read past it and must give one
// byte per decoded character.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "model/core/cp866.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::string cp = velmo::utf8ToCp866(input);
  if (cp.size() > size) std::abort();
  // Whatever came in, the result converts back and forth unchanged.
  if (velmo::utf8ToCp866(velmo::cp866ToUtf8(cp)) != cp) std::abort();
  return 0;
}
