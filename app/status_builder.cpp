/*
 * Converts the status table into toolkit definitions, keeping its order because the first matching
 * range wins. The language is fixed in the result, so a change of language needs a new call.
 */
#include "app/status_builder.h"

#include "app/status_table.h"

namespace velmo {

std::vector<TStatusDef> buildStatusLine(Language language) {
  std::vector<TStatusDef> defs;
  for (const StatusDefSpec& spec : statusLineTable()) {
    TStatusDef def;
    def.minContext = spec.minContext;
    def.maxContext = spec.maxContext;
    for (const StatusItemSpec& item : spec.items) {
      def.items.push_back({item.visible() ? item.text(language) : std::string(),
                           keyCodeOf(item.key), item.command});
    }
    defs.push_back(std::move(def));
  }
  return defs;
}

}  // namespace velmo
