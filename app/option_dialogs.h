#pragma once
// Texts of the radio-button dialogs of the Options menu.

#include <vector>

#include "model/core/text_pair.h"

namespace velmo {

struct RadioDialogSpec {
  TextPair title;
  TextPair subtitle;              // empty in all of ours
  std::vector<TextPair> items;    // in index order
};

RadioDialogSpec screenModeDialogSpec();
RadioDialogSpec languageDialogSpec();
RadioDialogSpec transcoderDialogSpec();

}  // namespace velmo
