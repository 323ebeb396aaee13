#pragma once
// A model host for tests: graph windows that remember every setting the
// compiler writes, and a scripted answer to the level question.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "model/model_host.h"

namespace velmo::test {

class FakeGraph : public GraphTarget {
 public:
  int number = 0;
  int curveCount = 0;
  std::string modelFileName;
  OrderMode order = OrderMode::Time;
  bool scaleSeparate = false;
  bool axesScaleSeparate = false;
  bool legendOff = false;
  bool axesOff = false;
  std::string title;
  std::map<int, std::string> legends;  // curves from 0
  std::map<int, float> scales;         // curves from 0

  void setOrderMode(OrderMode mode) override { order = mode; }
  OrderMode orderMode() const override { return order; }
  void setScaleSeparate(bool v) override { scaleSeparate = v; }
  void setAxesScaleSeparate(bool v) override { axesScaleSeparate = v; }
  void setLegendOff(bool v) override { legendOff = v; }
  void setAxesOff(bool v) override { axesOff = v; }
  void SetGraphTitle(std::string t) override { title = std::move(t); }
  void SetCurveLegend(int curve, std::string legend) override { legends[curve] = std::move(legend); }
  const std::string& CurveLegend(int curve) const override;
  void setCurveScale(int curve, float scale) override { scales[curve] = scale; }
};

class FakeHost : public ModelHost {
 public:
  std::vector<std::unique_ptr<FakeGraph>> graphs;
  std::vector<std::string> questions;  // titles asked, code page 866
  bool accept = false;                 // the dialog is accepted
  bool allow = false;                  // the choice made in it

  GraphTarget* PrepareGraphWindow(int n, int curveCount, OrderMode mode,
                                  const std::string& modelFileName) override;
  bool AskSignalLevel(const std::string& title, bool& levelOverride) override;
};

}  // namespace velmo::test
