// The reference researches: each model run to the end of its round must
// give the record, the nodes in the order computed, both lists, the hull
// links and the triangles of its vector.

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <bit>
#include <map>

#include "model/core/cp866.h"
#include "research/research_round.h"
#include "tests/research/research_fixture.h"

namespace velmo {
namespace {

std::uint32_t bits(float v) { return std::bit_cast<std::uint32_t>(v); }
std::uint32_t bits(const nlohmann::json& j) { return bits(static_cast<float>(j.get<double>())); }

class ResearchVectors : public ::testing::TestWithParam<std::string> {};

TEST_P(ResearchVectors, RoundEndsAsTheVectorSays) {
  const auto dir = test::vectorsDir();
  ASSERT_TRUE(dir) << "no reference vectors";
  const auto base = *dir / "research" / GetParam();
  const auto expected = nlohmann::json::parse(test::readFileText(base.string() + ".expected.json"));
  auto r = test::CompiledResearch::fromFile(base.string() + ".MOD");

  if (expected["stage"] == "compile") {
    ASSERT_FALSE(r->compiled());
    EXPECT_EQ(r->message(), expected["message"].get<std::string>());
    EXPECT_EQ(r->errorLine(), expected["line"].get<int>());
    EXPECT_EQ(r->errorColumn(), expected["column"].get<int>());
    return;
  }
  ASSERT_TRUE(r->compiled()) << r->message();
  const int steps = r->runRound();
  EXPECT_EQ(steps, expected["steps"].get<int>());

  const auto& rec = expected["record"];
  const ResearchRecord& got = r->record();
  const int p = rec["ParamCount"], c = rec["CriterionCount"];
  EXPECT_EQ(got.ParamCount, p);
  EXPECT_EQ(got.CriterionCount, c);
  for (int i = 1; i <= p + c; ++i) {
    const auto a = static_cast<std::size_t>(i);
    SCOPED_TRACE("axis " + std::to_string(i));
    EXPECT_EQ(cp866ToUtf8(got.AxisName[a]), rec["AxisName"][a - 1].get<std::string>());
    EXPECT_EQ(got.gridCount(i), rec["NodeCount"][a - 1].get<int>());
    EXPECT_EQ(bits(got.Step[a]), bits(rec["Step"][a - 1]));
    EXPECT_EQ(bits(got.RangeMin[a]), bits(rec["RangeMin"][a - 1]));
    EXPECT_EQ(bits(got.RangeMax[a]), bits(rec["RangeMax"][a - 1]));
  }
  for (int k = 1; k <= c; ++k) {
    EXPECT_EQ(got.CriterionSignal[std::size_t(k)], rec["CriterionSignal"][std::size_t(k - 1)].get<int>());
  }
  ASSERT_EQ(got.ErrorFlagCount, rec["ErrorFlagCount"].get<int>());
  for (int f = 1; f <= got.ErrorFlagCount; ++f) {
    EXPECT_EQ(cp866ToUtf8(got.ErrorFlagName[std::size_t(f)]), rec["ErrorFlagName"][std::size_t(f - 1)].get<std::string>());
    EXPECT_EQ(got.ErrorFlagSignal[std::size_t(f)], rec["ErrorFlagSignal"][std::size_t(f - 1)].get<int>());
  }
  EXPECT_EQ(got.Status, rec["Status"].get<int>());
  EXPECT_EQ(got.PassCounter, rec["PassCounter"].get<int>());
  if (expected.contains("message")) {
    ASSERT_FALSE(r->port.information.empty());
    EXPECT_EQ(cp866ToUtf8(r->port.information.back()), "\x03" + expected["message"].get<std::string>());
  }

  // Nodes in computed order: NewNodes takes them at its head, so creation
  // order is the order of the records in memory; identify nodes by params.
  const auto& nodes = expected["nodes"];
  auto nodeKey = [&](const ResultNode* n) {
    std::vector<std::uint32_t> key;
    for (int i = 1; i <= p; ++i) key.push_back(bits(n->Value[std::size_t(i)]));
    return key;
  };
  std::map<std::vector<std::uint32_t>, int> indexOf;
  for (std::size_t k = 0; k < nodes.size(); ++k) {
    std::vector<std::uint32_t> key;
    for (const auto& v : nodes[k]["params"]) key.push_back(bits(v));
    indexOf[key] = int(k);
  }
  const auto all = test::allNodes(r->state());
  ASSERT_EQ(all.size(), nodes.size());
  std::map<const ResultNode*, int> number;
  for (const ResultNode* n : all) {
    auto it = indexOf.find(nodeKey(n));
    ASSERT_NE(it, indexOf.end());
    number[n] = it->second;
    const auto& want = nodes[std::size_t(it->second)];
    EXPECT_EQ(n->State, want["state"].get<int>()) << "node " << it->second;
    for (int k = 1; k <= c; ++k) {
      EXPECT_EQ(bits(n->Value[std::size_t(p + k)]), bits(want["criteria"][std::size_t(k - 1)]))
          << "node " << it->second << " criterion " << k;
    }
  }
  auto order = [&](const NodeList& list) {
    std::vector<int> out;
    for (const ResultNode* n = list.head; n; n = n->Next) out.push_back(number[n]);
    return out;
  };
  EXPECT_EQ(order(r->state().NewNodes), expected["lists"]["new"].get<std::vector<int>>());
  EXPECT_EQ(order(r->state().PlacedNodes), expected["lists"]["placed"].get<std::vector<int>>());
  for (const ResultNode* n : all) {
    const auto& link = expected["links"][std::size_t(number[n])];
    if (link.is_null()) {
      EXPECT_EQ(n->Link, nullptr) << "node " << number[n];
    } else {
      ASSERT_NE(n->Link, nullptr) << "node " << number[n];
      EXPECT_EQ(number[n->Link], link.get<int>()) << "node " << number[n];
    }
  }
  std::vector<std::vector<int>> triangles;
  for (const Triangle* t = r->state().triangles(); t; t = t->Next) {
    triangles.push_back({number[t->VertexA], number[t->VertexB], number[t->VertexC]});
  }
  EXPECT_EQ(triangles, expected["triangles"].get<std::vector<std::vector<int>>>());
}

// The same round on three workers, computed in batches ahead of their
// commits, leaves the same lists, links and triangles as the steps one by one.
TEST(ResearchRound, ThreeWorkersGiveTheListsOfOneByOneSteps) {
  // 130 nodes: several batches of 48, each planned while the one before runs.
  const std::string model =
      "a FOR (1, 10, 1);\n b FOR [0, 0.5, 6];\n  t FOR (0, 1, 0.1);\n   f = a*b + t;\n"
      "   g = 1/(a - 4) + b;\n   aa = a;\n   err RELAY(0, 8.5, 1) (aa);\n  next;\n  RESEARCH f, g - err;\n next;\nnext;";
  auto single = test::CompiledResearch::fromText(model);
  auto parallel = test::CompiledResearch::fromText(model);
  // The same with the triangles left until they are asked for.
  auto onDemand = test::CompiledResearch::fromText(model);
  ASSERT_TRUE(single->compiled() && parallel->compiled() && onDemand->compiled());
  single->runRound();
  auto second = parallel->newWorker();
  auto third = parallel->newWorker();
  RunResearchRound(parallel->state(), {parallel->worker.get(), second.get(), third.get()});
  EXPECT_EQ(parallel->record().Status, rsFinished);
  onDemand->state().TriangulateOnDemand(true);
  auto secondOnDemand = onDemand->newWorker();
  auto thirdOnDemand = onDemand->newWorker();
  RunResearchRound(onDemand->state(), {onDemand->worker.get(), secondOnDemand.get(), thirdOnDemand.get()});
  EXPECT_EQ(onDemand->record().Status, rsFinished);
  // Its result file, saved with nothing built, is the one of the steps.
  EXPECT_TRUE(onDemand->state().triangulationPending());
  EXPECT_EQ(test::readFileText(onDemand->state().resultFile()), test::readFileText(single->state().resultFile()));
  auto shape = [](ResearchState& s) {
    std::vector<std::vector<float>> out;
    s.triangles();  // the links of a triangulation built on demand
    for (const ResultNode* list : {s.NewNodes.head, s.PlacedNodes.head}) {
      for (const ResultNode* n = list; n; n = n->Next) {
        out.push_back(n->Value);
        out.back().push_back(n->Link ? n->Link->Value[1] * 100 + n->Link->Value[2] : -1);
      }
    }
    for (const Triangle* t = s.triangles(); t; t = t->Next) {
      out.push_back({t->VertexA->Value[1], t->VertexA->Value[2], t->VertexB->Value[1],
                     t->VertexB->Value[2], t->VertexC->Value[1], t->VertexC->Value[2]});
    }
    return out;
  };
  EXPECT_EQ(shape(parallel->state()), shape(single->state()));
  EXPECT_EQ(shape(onDemand->state()), shape(single->state()));
  EXPECT_EQ(parallel->state().StoredNodes, 130);
  // a = 4 fails (1/0), a = 9 and 10 lie in the error zone, the rest is placed.
  EXPECT_EQ(parallel->state().PlacedNodes.count(), 7 * 13);
}

// Saves while the round goes on (as the batch mode's regular saves make
// them) wait for the nodes committed so far to be placed: the file at the
// end is the one of the steps one by one.
TEST(ResearchRound, SavingDuringAParallelRoundEndsWithTheFileOfOneByOneSteps) {
  const std::string model =
      "a FOR (1, 12, 1);\n b FOR [0, 0.5, 6];\n  t FOR (0, 1, 0.1);\n   f = a*b + t;\n"
      "   g = a - b;\n  next;\n  RESEARCH f, g;\n next;\nnext;";
  auto single = test::CompiledResearch::fromText(model);
  auto parallel = test::CompiledResearch::fromText(model);
  ASSERT_TRUE(single->compiled() && parallel->compiled());
  single->runRound();
  auto second = parallel->newWorker();
  int saves = 0;
  RunResearchRound(parallel->state(), {parallel->worker.get(), second.get()}, [&](const ResearchState&) {
    EXPECT_TRUE(parallel->state().SaveResearch(false));
    parallel->state().Modified = true;  // the round's end saves again
    ++saves;
  });
  EXPECT_EQ(parallel->record().Status, rsFinished);
  EXPECT_GT(saves, 2);
  EXPECT_EQ(test::readFileText(parallel->state().resultFile()), test::readFileText(single->state().resultFile()));
}

// One parameter: the nodes go into the order of the curves, which the
// parallel round leaves as the steps one by one do.
TEST(ResearchRound, FourWorkersGiveTheCurveOrderOfOneByOneSteps) {
  const std::string model =
      "a FOR [0, 0.25, 30];\n t FOR (0, 1, 0.1);\n  f = 1/(a - 4) + a*t;\n  aa = a;\n"
      "  err RELAY(0, 25.5, 1) (aa);\n next;\n RESEARCH f - err;\nnext;";
  auto single = test::CompiledResearch::fromText(model);
  auto parallel = test::CompiledResearch::fromText(model);
  ASSERT_TRUE(single->compiled() && parallel->compiled());
  single->runRound();
  std::vector<std::unique_ptr<NodeWorker>> more;
  std::vector<NodeRunner*> workers{parallel->worker.get()};
  for (int w = 1; w < 4; ++w) {
    more.push_back(parallel->newWorker());
    workers.push_back(more.back().get());
  }
  RunResearchRound(parallel->state(), workers);
  EXPECT_EQ(parallel->record().Status, rsFinished);
  auto lists = [](ResearchState& s) {
    std::vector<std::vector<float>> out;
    for (const ResultNode* list : {s.NewNodes.head, s.PlacedNodes.head}) {
      for (const ResultNode* n = list; n; n = n->Next) out.push_back(n->Value);
      out.push_back({});
    }
    return out;
  };
  EXPECT_EQ(lists(parallel->state()), lists(single->state()));
  EXPECT_EQ(parallel->state().StoredNodes, 121);
  // a = 4 fails (1/0) and the last values lie in the error zone: neither
  // is placed, the rest is on the curve.
  EXPECT_GT(parallel->state().NewNodes.count(), 1);
  EXPECT_GT(parallel->state().PlacedNodes.count(), 90);
}

TEST(ResearchRound, AStopRequestPausesTheRoundWithItsNodesKept) {
  auto r = test::CompiledResearch::fromText(
      "a FOR (1, 20, 1);\n b FOR (1, 10, 1);\n  t FOR (0, 1, 0.1);\n   f = a*b + t;\n  next;\n"
      "  RESEARCH f;\n next;\nnext;");
  ASSERT_TRUE(r->compiled());
  auto second = r->newWorker();
  std::atomic<bool> stop{false};
  RunResearchRound(r->state(), {r->worker.get(), second.get()},
                   [&stop](const ResearchState&) { stop = true; }, &stop);
  EXPECT_EQ(r->record().Status, rsPaused);
  EXPECT_GT(r->state().StoredNodes, 0);
  EXPECT_LT(r->state().StoredNodes, 200);
  // Continued, the round computes the rest and nothing twice.
  r->record().Status = rsWaiting;
  r->state().RestartSweeps();
  RunResearchRound(r->state(), {r->worker.get(), second.get()});
  EXPECT_EQ(r->record().Status, rsFinished);
  EXPECT_EQ(r->state().StoredNodes, 200);
}

INSTANTIATE_TEST_SUITE_P(All, ResearchVectors,
                         ::testing::Values("ce_research_twice", "r1_gain_overshoot", "r4_list_grid",
                                           "r7_error_flags"));

}  // namespace
}  // namespace velmo
