/*
 * Builds the dialog's text as one string in the given language.
 */
#include "app/about_text.h"

#include "app/version.h"

namespace velmo {

std::string aboutText(Language language) {
  const TextPair what = TextPair::fromUtf8("Simulator of dynamic systems",
                                           "Моделирование динамических систем");
  const TextPair version = TextPair::fromUtf8("Version ", "Версия ");
  // \x03 centres only its own line, so each line of text repeats it.
  return std::string("\x03") + programName() + "\r\x03" + what.pick(language) + "\r\r\x03" +
         version.pick(language) + programVersion();
}

}  // namespace velmo
