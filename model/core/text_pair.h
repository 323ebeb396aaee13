#pragma once
// Every user-visible text exists in English and in Russian; the two variants
// are kept together and one is picked when the text is shown.

#include <cstdint>
#include <string>
#include <string_view>

namespace velmo {

enum class Language : std::uint8_t { English = 0, Russian = 1 };

struct TextPair {
  std::string english;  // code page 866
  std::string russian;  // code page 866

  const std::string& pick(Language language) const;
  // Both texts written as UTF-8 (as in our source) and converted once.
  static TextPair fromUtf8(std::string_view en, std::string_view ru);
};

}  // namespace velmo
