/*
 * Hands out fake graph windows that the host owns and that keep the settings given to them, and
 * answers the level question from preset fields while logging its title.
 */
#include "tests/support/fake_host.h"

namespace velmo::test {

const std::string& FakeGraph::CurveLegend(int curve) const {
  static const std::string none;
  const auto it = legends.find(curve);
  return it == legends.end() ? none : it->second;
}

GraphTarget* FakeHost::PrepareGraphWindow(int n, int curveCount, OrderMode mode,
                                          const std::string& modelFileName) {
  auto graph = std::make_unique<FakeGraph>();
  graph->number = n;
  graph->curveCount = curveCount;
  graph->order = mode;
  graph->modelFileName = modelFileName;
  graphs.push_back(std::move(graph));
  return graphs.back().get();
}

bool FakeHost::AskSignalLevel(const std::string& title, bool& levelOverride) {
  questions.push_back(title);
  // A refused dialog leaves levelOverride as the caller had it.
  if (accept) levelOverride = allow;
  return accept;
}

}  // namespace velmo::test
