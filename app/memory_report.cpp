/*
 * Words the exit message about lost memory: 1000 at start and 900 now report 100.
 */
#include "app/memory_report.h"

namespace velmo {

std::string memoryReport(std::int64_t startMemory, std::int64_t freeNow) {
  if (startMemory == freeNow) return "";
  return "\n\nНе освобождено памяти: " + std::to_string(startMemory - freeNow) + "\n";
}

}  // namespace velmo
