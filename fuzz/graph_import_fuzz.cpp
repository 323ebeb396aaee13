// Any byte sequence as a raw-series import (/M:FILE): ImportGraph answers
// with a code and never crashes, hangs or takes more memory than its budget.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "graphs/graph_import.h"
#include "model/core/memory_budget.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string path = "/tmp/velmo-fuzz-import-" + std::to_string(::getpid()) + ".DAT";
  std::FILE* f = std::fopen(path.c_str(), "wb");
  if (f == nullptr) return 0;
  std::fwrite(data, 1, size, f);
  std::fclose(f);
  velmo::MemoryBudget budget(std::int64_t{4} << 20);
  {
    const velmo::GraphLoadResult r = velmo::ImportGraph(budget, "/M:" + path);
    if (r.Code < 0 || r.Code > 5) std::abort();
    if (r.Code == 0 && r.View == nullptr) std::abort();
  }
  if (budget.used() != 0) std::abort();
  std::remove(path.c_str());
  return 0;
}
