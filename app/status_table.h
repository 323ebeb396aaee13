#pragma once
// The six status-line definitions as plain data in both languages. The
// toolkit's status line shows the first definition whose help-context range
// holds the focused view's help context.

#include <cstdint>
#include <string>
#include <vector>

#include "app/commands.h"
#include "app/key_spec.h"
#include "model/core/text_pair.h"

namespace velmo {

struct StatusItemSpec {
  std::string keyText;  // "~F1~ "; code page 866
  TextPair label;       // "Help" / "Справка"
  KeySpec key;
  Command command = 0;  // 0: the item only shows a text

  // The shown text, the key text followed by the label; empty for an item
  // that only binds its key.
  std::string text(Language language) const { return keyText + label.pick(language); }
  bool visible() const { return !keyText.empty() || !label.english.empty(); }
};

struct StatusDefSpec {
  int minContext = 0;
  int maxContext = 0;
  std::vector<StatusItemSpec> items;
};

// The definitions in the order they are searched.
std::vector<StatusDefSpec> statusLineTable();

}  // namespace velmo
