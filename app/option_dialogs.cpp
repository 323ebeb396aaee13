/*
 * Builds the title and items of three radio dialogs in both languages; the tildes enclose the
 * hot-key letter of an item.
 */
#include "app/option_dialogs.h"

#include "app/screen_modes.h"

namespace velmo {

RadioDialogSpec screenModeDialogSpec() {
  RadioDialogSpec spec{TextPair::fromUtf8("Screen Mode", "Графич. режим"), {}, {}};
  // A mode's name serves both languages, and item k stays row k of kScreenModes.
  for (const ScreenModeRow& row : kScreenModes) spec.items.push_back({row.name, row.name});
  return spec;
}

RadioDialogSpec languageDialogSpec() {
  return {TextPair::fromUtf8("Language", "Язык"),
          {},
          {TextPair::fromUtf8("~E~nglish", "~А~нглийский"),
           TextPair::fromUtf8("~R~ussian", "~Р~усский")}};
}

RadioDialogSpec transcoderDialogSpec() {
  return {TextPair::fromUtf8("Kbd transcoder", "Русификатор"),
          {},
          {TextPair::fromUtf8("~E~xternal", "В~н~ешний"),
           TextPair::fromUtf8("~I~nternal", "~В~строенный")}};
}

}  // namespace velmo
