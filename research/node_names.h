#pragma once
// The axis names of one node, for the texts that the evaluator reads at a
// research point: the replacement rule and the conditions of isoline levels.

#include <string>

#include "model/evaluator.h"
#include "model/core/cp866.h"
#include "model/research_record.h"
#include "research/research_nodes.h"

namespace velmo {

class NodeNames : public ResearchNames {
 public:
  NodeNames(const ResearchRecord& record, const ResultNode& node) : record_(record), node_(node) {}
  bool axisValue(const std::string& name, long double& value) const override {
    for (int i = 1; i <= record_.axisCount(); ++i) {
      if (SameName(name, record_.AxisName[static_cast<std::size_t>(i)])) {
        value = node_.Value[static_cast<std::size_t>(i)];
        return true;
      }
    }
    return false;
  }

 private:
  const ResearchRecord& record_;
  const ResultNode& node_;
};

}  // namespace velmo
