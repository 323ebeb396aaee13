/*
 * Owns a batch run's graph views, indexed by graph number, and lends out plain pointers.
 */
#include "app/batch_graph_host.h"

#include "graphs/graph_lifecycle.h"

namespace velmo {

GraphTarget* BatchGraphHost::PrepareGraphWindow(int n, int curveCount, OrderMode mode,
                                                const std::string& modelFileName) {
  if (n < 0) return nullptr;
  auto view = PrepareGraphView(budget_, n, curveCount, static_cast<std::uint8_t>(mode),
                               modelFileName);
  if (!view) return nullptr;
  // Starting with n = 2 leaves slots 0 and 1 null, so readers must check.
  if (views_.size() <= std::size_t(n)) views_.resize(std::size_t(n) + 1);
  // This destroys any earlier view n, ending pointers to it.
  views_[std::size_t(n)] = std::move(view);
  return views_[std::size_t(n)].get();
}

bool BatchGraphHost::AskSignalLevel(const std::string&, bool& levelOverride) {
  levelOverride = false;
  return false;
}

}  // namespace velmo
