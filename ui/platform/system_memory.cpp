#include "ui/platform/system_memory.h"

#include <unistd.h>

namespace velmo {

namespace {

// Bytes of `pages` pages of the machine, 0 when either count is unknown.
std::uint64_t pagesInBytes(long pages) {
  const long size = sysconf(_SC_PAGESIZE);
  if (pages <= 0 || size <= 0) return 0;
  return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(size);
}

}  // namespace

std::uint64_t systemFreeMemory() { return pagesInBytes(sysconf(_SC_AVPHYS_PAGES)); }

std::uint64_t systemTotalMemory() { return pagesInBytes(sysconf(_SC_PHYS_PAGES)); }

}  // namespace velmo
