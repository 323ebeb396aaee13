// Placing nodes: the order of the curves, the triangulation and its hull
// ring, and the indexed flip pass against the pass as written.

#include <gtest/gtest.h>

#include <random>

#include "tests/research/research_fixture.h"

namespace velmo {
namespace {

// A plane of two parameters (x = axis 1, y = axis 2) and one criterion.
class Plane {
 public:
  Plane(float xMin, float xMax, float yMin, float yMax, float step, bool literal = false)
      : state("PLANE.RSH") {
    ResearchRecord& r = state.record();
    r.ParamCount = 2;
    r.CriterionCount = 1;
    const float mins[] = {xMin, yMin}, maxs[] = {xMax, yMax};
    for (int i = 1; i <= 2; ++i) {
      r.RangeMin[std::size_t(i)] = mins[i - 1];
      r.RangeMax[std::size_t(i)] = maxs[i - 1];
      r.Step[std::size_t(i)] = step;
      r.NodeCount[std::size_t(i)] = std::int16_t(std::lround((maxs[i - 1] - mins[i - 1]) / step) + 1);
    }
    r.AxisX = 1;
    r.AxisY = 2;
    state.setLiteralFlipPass(literal);
  }
  ResultNode* place(float x, float y, float value = 0) {
    state.record().Current[1] = x;
    state.record().Current[2] = y;
    ResultNode* n = state.AddNode();
    n->Value[3] = value;
    nodes.push_back(n);
    state.PlaceNode(n);
    return n;
  }
  int number(const ResultNode* n) const {
    return int(std::find(nodes.begin(), nodes.end(), n) - nodes.begin());
  }
  std::vector<std::array<int, 3>> triangles() {
    std::vector<std::array<int, 3>> out;
    for (const Triangle* t = state.triangles(); t; t = t->Next) {
      out.push_back({number(t->VertexA), number(t->VertexB), number(t->VertexC)});
    }
    return out;
  }
  // The nodes of PlacedNodes, then -1, then those of NewNodes.
  std::vector<int> lists() const {
    std::vector<int> out;
    for (const ResultNode* n = state.PlacedNodes.head; n; n = n->Next) out.push_back(number(n));
    out.push_back(-1);
    for (const ResultNode* n = state.NewNodes.head; n; n = n->Next) out.push_back(number(n));
    return out;
  }
  std::vector<int> links() const {
    std::vector<int> out;
    for (const ResultNode* n : nodes) out.push_back(n->Link ? number(n->Link) : -1);
    return out;
  }
  // The hull ring from a hull node: its length, or -1 when it does not close.
  int ringLength() const {
    const ResultNode* start = nullptr;
    for (const ResultNode* n : nodes) {
      if (n->Link) {
        start = n;
        break;
      }
    }
    if (!start) return 0;
    int length = 0;
    for (const ResultNode* n = start; length <= int(nodes.size()); n = n->Link) {
      if (!n) return -1;
      ++length;
      if (n->Link == start) return length;
    }
    return -1;
  }

  ResearchState state;
  std::vector<ResultNode*> nodes;
};

TEST(Placement, ThreeCollinearNodesFormNoTriangleUntilAFourthLiesOffTheirLine) {
  Plane p(0, 4, 0, 4, 1);
  p.place(0, 0);
  p.place(1, 1);
  p.place(2, 2);
  EXPECT_TRUE(p.triangles().empty());
  EXPECT_EQ(p.state.PlacedNodes.head, nullptr);
  p.place(2, 0);
  EXPECT_EQ(p.state.NewNodes.head, nullptr);  // all four are placed now
  EXPECT_EQ(p.triangles().size(), 2u);
  EXPECT_EQ(p.ringLength(), 4);
}

TEST(Placement, ANodeOnAHullEdgeJoinsTheRingAndSplitsTheTriangleThere) {
  Plane p(0, 4, 0, 4, 1);
  p.place(0, 0);
  p.place(4, 0);
  p.place(0, 4);
  ASSERT_EQ(p.triangles().size(), 1u);
  ResultNode* q = p.place(2, 0);  // on the edge from (0, 0) to (4, 0)
  EXPECT_EQ(p.triangles().size(), 2u);
  EXPECT_EQ(p.ringLength(), 4);
  EXPECT_NE(q->Link, nullptr);
  EXPECT_EQ(p.nodes[0]->Link == q || p.nodes[1]->Link == q, true);
}

TEST(Placement, ANodeOnADiagonalBetweenHullCornersStaysInsideTheRing) {
  // The square's diagonal (0,0)-(4,4) has both ends on the hull but is no
  // hull edge: a node on it must not be spliced into the ring.
  Plane p(0, 4, 0, 4, 1);
  p.place(0, 0);
  p.place(4, 0);
  p.place(4, 4);
  p.place(0, 4);
  ASSERT_EQ(p.ringLength(), 4);
  ResultNode* q = p.place(2, 2);
  EXPECT_EQ(q->Link, nullptr);
  EXPECT_EQ(p.ringLength(), 4);
  EXPECT_EQ(p.triangles().size(), 4u);
}

TEST(Placement, PlanesInSmallUnitsGrowTheirHull) {
  // A capacitance in farads against a resistance in ohms: the orientation of
  // hull edges is of the order 1e-12, below the tolerance as written.
  Plane p(0, 4e-6f, 0, 4e-6f, 1e-6f);
  for (int i = 0; i <= 4; ++i) {
    for (int j = 0; j <= 4; ++j) p.place(float(i) * 1e-6f, float(j) * 1e-6f);
  }
  EXPECT_EQ(p.state.NewNodes.head, nullptr);
  EXPECT_EQ(p.triangles().size(), 32u);  // 4 x 4 squares of two triangles
  EXPECT_EQ(p.ringLength(), 16);
}

TEST(Placement, ANodeJustOutsideAHullEdgeJoinsTheRingWithoutASliver) {
  Plane p(0, 4, 0, 4, 1);
  p.place(0, 0);
  p.place(4, 0);
  p.place(0, 4);
  // Below the edge (0,0)-(4,0) by less than the visibility tolerance.
  ResultNode* q = p.place(2, -1e-6f);
  EXPECT_NE(q->Link, nullptr);
  EXPECT_EQ(p.ringLength(), 4);
  EXPECT_EQ(p.triangles().size(), 2u);
}

// Places the same nodes with the indexed and the literal flip pass, and
// with the triangles built on demand after the last node.
void expectSameTriangulation(const std::vector<std::pair<float, float>>& points, float range, float step) {
  Plane fast(0, range, 0, range, step, false);
  Plane literal(0, range, 0, range, step, true);
  Plane onDemand(0, range, 0, range, step, false);
  onDemand.state.TriangulateOnDemand(true);
  for (auto [x, y] : points) {
    fast.place(x, y);
    literal.place(x, y);
    onDemand.place(x, y);
  }
  EXPECT_EQ(fast.triangles(), literal.triangles());
  EXPECT_EQ(fast.links(), literal.links());
  EXPECT_GT(fast.triangles().size(), points.size() / 2);
  // Nothing built yet, and the lists already as they come out with it.
  EXPECT_TRUE(onDemand.state.triangulationPending());
  EXPECT_EQ(onDemand.ringLength(), 0);
  EXPECT_EQ(onDemand.lists(), fast.lists());
  EXPECT_EQ(onDemand.triangles(), fast.triangles());
  EXPECT_FALSE(onDemand.state.triangulationPending());
  EXPECT_EQ(onDemand.links(), fast.links());
  EXPECT_EQ(onDemand.lists(), fast.lists());
}

TEST(Placement, TheIndexedFlipPassGivesTheTrianglesOfTheLiteralOne) {
  std::mt19937 random(17);
  std::uniform_real_distribution<float> coordinate(0, 10);
  for (int round = 0; round < 5; ++round) {
    SCOPED_TRACE("random " + std::to_string(round));
    std::vector<std::pair<float, float>> points;
    for (int k = 0; k < 150; ++k) points.push_back({coordinate(random), coordinate(random)});
    expectSameTriangulation(points, 10, 0.1f);
  }
  // A regular grid in odometer order, and the same grid shuffled.
  std::vector<std::pair<float, float>> grid;
  for (int i = 0; i < 12; ++i) {
    for (int j = 0; j < 12; ++j) grid.push_back({float(i) * 0.5f, float(j) * 0.5f});
  }
  {
    SCOPED_TRACE("grid");
    expectSameTriangulation(grid, 5.5f, 0.5f);
  }
  std::shuffle(grid.begin(), grid.end(), random);
  {
    SCOPED_TRACE("shuffled grid");
    expectSameTriangulation(grid, 5.5f, 0.5f);
  }
  // Rows of 30 values summed in single precision, as a sweep gives them:
  // every node of a row flips the fan of the one before it across the row,
  // so triangles are removed and their room taken again many times over.
  std::vector<std::pair<float, float>> rows;
  float x = 0.1f;
  for (int i = 0; i < 30; ++i, x += 0.1f) {
    float y = 0.1f;
    for (int j = 0; j < 30; ++j, y += 0.1f) rows.push_back({y, x});
  }
  SCOPED_TRACE("rows");
  expectSameTriangulation(rows, 3.1f, 0.1f);
}

TEST(Placement, AfterTheShownAxesAreSwappedTheFlipsReadTheSwappedAxes) {
  // The window swaps the axes without a re-sort; the nodes placed after it
  // flip with the places of the triangles' corners on the new axes. Nodes
  // triangulated on demand before the swap are built on the plane they
  // were placed on, when the next node is placed.
  Plane built(0, 4, 0, 4, 1);
  Plane onDemand(0, 4, 0, 4, 1);
  for (Plane* p : {&built, &onDemand}) {
    p->state.TriangulateOnDemand(p == &onDemand);
    for (int i = 0; i <= 3; ++i) {
      for (int j = 0; j <= 3; ++j) p->place(float(i), float(j) * 0.7f);
    }
    std::swap(p->state.record().AxisX, p->state.record().AxisY);
    p->state.TriangulateOnDemand(false);
    p->place(4, 1.3f);
    int checked = 0;
    for (const Triangle* t = p->state.triangles(); t; t = t->Next) {
      const ResultNode* vertices[3] = {t->VertexA, t->VertexB, t->VertexC};
      for (int k = 0; k < 3; ++k, ++checked) {
        EXPECT_EQ(t->corner[k].x, vertices[k]->Value[2]);
        EXPECT_EQ(t->corner[k].y, vertices[k]->Value[1]);
      }
    }
    EXPECT_GT(checked, 40);
  }
  EXPECT_EQ(onDemand.triangles(), built.triangles());
  EXPECT_EQ(onDemand.links(), built.links());
  EXPECT_EQ(onDemand.lists(), built.lists());
}

TEST(Placement, CurvesAreOrderedByTheOtherParametersFromTheLastThenTheShownOne) {
  // Parameters 1 .. 3, the shown parameter 2 against criterion 4.
  ResearchState s("CURVES.RSH");
  ResearchRecord& r = s.record();
  r.ParamCount = 3;
  r.CriterionCount = 1;
  for (int i = 1; i <= 3; ++i) r.Step[std::size_t(i)] = 1;
  r.AxisX = 2;
  r.AxisY = 4;
  std::vector<std::array<float, 3>> arrivals = {{1, 1, 1}, {2, 1, 1}, {1, 2, 1}, {1, 1, 2},
                                                {2, 2, 2}, {1, 2, 2}, {2, 1, 2}, {2, 2, 1}};
  for (const auto& a : arrivals) {
    for (int i = 0; i < 3; ++i) r.Current[std::size_t(i + 1)] = a[std::size_t(i)];
    s.PlaceNode(s.AddNode());
  }
  std::vector<std::array<float, 3>> order;
  for (const ResultNode* n = s.PlacedNodes.head; n; n = n->Next) order.push_back({n->Value[1], n->Value[2], n->Value[3]});
  // From the largest down: parameter 3, then 1, then the shown 2.
  const std::vector<std::array<float, 3>> expected = {{2, 2, 2}, {2, 1, 2}, {1, 2, 2}, {1, 1, 2},
                                                      {2, 2, 1}, {2, 1, 1}, {1, 2, 1}, {1, 1, 1}};
  EXPECT_EQ(order, expected);
  // Failed and error-zone nodes are never placed.
  r.Current[1] = 5;
  ResultNode* failed = s.AddNode();
  failed->State = kNodeRunFailed;
  s.PlaceNode(failed);
  EXPECT_EQ(s.NewNodes.head, failed);
}

}  // namespace
}  // namespace velmo
