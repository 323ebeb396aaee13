/*
 * Selects one of two stored language variants, English unless Russian is asked, and builds pairs
 * from UTF-8.
 */
#include "model/core/text_pair.h"

#include "model/core/cp866.h"

namespace velmo {

const std::string& TextPair::pick(Language language) const {
  return language == Language::Russian ? russian : english;
}

TextPair TextPair::fromUtf8(std::string_view en, std::string_view ru) {
  return TextPair{utf8ToCp866(en), utf8ToCp866(ru)};
}

}  // namespace velmo
