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
  std::uint16_t minContext = 0;
  std::uint16_t maxContext = 0;
  std::vector<StatusItemSpec> items;

  bool covers(std::uint16_t helpContext) const {
    return minContext <= helpContext && helpContext <= maxContext;
  }
};

// The definitions in the order they are searched.
std::vector<StatusDefSpec> statusLineTable();

// Index into the table of the definition shown for a help context, or -1.
int statusDefinitionFor(const std::vector<StatusDefSpec>& table, std::uint16_t helpContext);

}  // namespace velmo
