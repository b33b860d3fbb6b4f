// Containment trees of loops: the winding test of a point against an
// even-odd ray test written here, and trees of nested, side-by-side and
// coinciding loops inserted in every order.
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "base/bm.h"
#include "model/nsglb.h"
#include "tests/model/outer_edge_fixture.h"

namespace {

using namespace oetest;

class OuterEdgeTree : public mtest::ModelTest {};

int InOut(const Poly& closed, double x, double y, double z = 0.0) {
  const std::vector<double> f = Flat(closed);
  double box[6];
  BoxOf(closed, box);
  const double p[3] = {x, y, z};
  std::int32_t idx = -1;
  double nst[3], prm = 0, dst = 0;
  const double tol[2] = {1e-9, 0.01};
  return NSglbPntInOt(p, static_cast<std::int32_t>(closed.size()), f.data(), box, tol, &idx, nst,
                      &prm, &dst);
}

TEST_F(OuterEdgeTree, PointTestAgreesWithTheEvenOddRule) {
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> r(1.0, 6.0), u(-7.0, 7.0), z(-1.0, 1.0);
  for (int n : {3, 5, 12, 40}) {
    // A star-shaped polygon, clockwise for odd n, with z varying.
    Poly p;
    for (int i = 0; i < n; ++i) {
      const double a = (n % 2 ? -1 : 1) * 2 * mtest::kPi * i / n, rr = r(rng);
      p.push_back({rr * std::cos(a), rr * std::sin(a), z(rng)});
    }
    p.push_back(p.front());
    for (int k = 0; k < 400; ++k) {
      const double x = u(rng), y = u(rng);
      EXPECT_EQ(InOut(p, x, y, z(rng)), EvenOdd(p, x, y) ? 2 : 0) << n << " " << x << " " << y;
    }
    // Points on a segment (in xy, whatever their height) lie on it.
    for (int i = 0; i < n; ++i) {
      const P& a = p[static_cast<std::size_t>(i)];
      const P& b = p[static_cast<std::size_t>(i + 1)];
      EXPECT_EQ(InOut(p, 0.3 * a[0] + 0.7 * b[0], 0.3 * a[1] + 0.7 * b[1], 5.0), 1);
    }
  }
}

TEST_F(OuterEdgeTree, PointTestNearestSegmentAndRefusals) {
  const Poly sq = Square(0, 0, 10);
  const std::vector<double> f = Flat(sq);
  const double p[3] = {4, 1, 3};
  std::int32_t idx = -1;
  double nst[3], prm = 0, dst = 0;
  ASSERT_EQ(NSglbPntInOt(p, 5, f.data(), nullptr, kTolA, &idx, nst, &prm, &dst), 2);
  EXPECT_EQ(idx, 1);  // the side x = 5, from (5,-5) to (5,5)
  EXPECT_NEAR(prm, 0.6, 1e-12);
  EXPECT_NEAR(dst, std::hypot(1.0, 3.0), 1e-12);
  EXPECT_NEAR(nst[0], 5.0, 1e-12);
  EXPECT_NEAR(nst[1], 1.0, 1e-12);
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSglbPntInOt(p, 2, f.data(), nullptr, kTolA, &idx, nst, &prm, &dst), -2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n### NSglbPntInOt ERROR(-2) in Few Point!##\n");
  // A polyline that runs round twice encloses its inside twice: outside.
  Poly twice = Square(0, 0, 10);
  twice.pop_back();
  const Poly once = twice;
  twice.insert(twice.end(), once.begin(), once.end());
  twice.push_back(twice.front());
  EXPECT_EQ(InOut(twice, 1, 1), 0);
}

// The tree under root as "lopNo(child child ...)", children in order.
std::string Shape(const NSglbfLpTree* n) {
  std::string s = std::to_string(n->lopNo);
  if (n->childnum == 0) return s;
  s += "(";
  for (int i = 0; i < n->childnum; ++i) {
    if (i > 0) s += " ";
    EXPECT_EQ(n->children[i]->parent, n);
    s += Shape(n->children[i]);
  }
  return s + ")";
}

// The same with every node's children sorted, for orders that may differ.
std::string Canon(const NSglbfLpTree* n) {
  std::vector<std::string> kids;
  for (int i = 0; i < n->childnum; ++i) kids.push_back(Canon(n->children[i]));
  std::sort(kids.begin(), kids.end());
  std::string s = std::to_string(n->lopNo);
  if (kids.empty()) return s;
  s += "(";
  for (std::size_t i = 0; i < kids.size(); ++i) s += (i ? " " : "") + kids[i];
  return s + ")";
}

// Builds the tree of the loops inserted in the given order; returns its
// canonical shape and frees it.
std::string TreeOf(const std::vector<Poly>& loops, const std::vector<int>& order,
                   std::map<int, int>* pairs = nullptr) {
  std::vector<NSglbfLpTree*> nodes;
  for (int k : order) nodes.push_back(Node(k + 1, loops[static_cast<std::size_t>(k)]));
  NSglbfLpTree root{};
  EXPECT_EQ(NSglbCreTree(kTolA, 0.01, static_cast<std::int32_t>(nodes.size()), nodes.data(), &root),
            0);
  const std::string s = Canon(&root);
  Shape(&root);  // parents agree
  if (pairs != nullptr)
    for (NSglbfLpTree* n : nodes) (*pairs)[n->lopNo] = n->pairNo;
  for (int i = 0; i < root.childnum; ++i) EXPECT_EQ(NSglbDelTree(root.children[i]), 0);
  BmFreeArea(root.children);
  return s;
}

TEST_F(OuterEdgeTree, NestedAndSideBySideLoopsInEveryOrder) {
  // 1 holds 2, which holds 3 and 4 side by side; 5 lies beside 1; 6 is
  // inside 3. Clockwise and counter-clockwise loops mixed.
  const std::vector<Poly> loops = {Square(0, 0, 40),  Reversed(Square(0, 0, 30)),
                                   Square(-7, 0, 10), Reversed(Square(7, 0, 10)),
                                   Square(60, 0, 10), Square(-7, 1, 4)};
  std::vector<int> order = {0, 1, 2, 3, 4, 5};
  int n = 0;
  do {
    EXPECT_EQ(TreeOf(loops, order), "0(1(2(3(6) 4)) 5)") << ++n;
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(OuterEdgeTree, ThreeNestedLoopsMakeAChain) {
  const std::vector<Poly> loops = {Square(0, 0, 30), Square(0, 0, 20), Square(0, 0, 10)};
  EXPECT_EQ(TreeOf(loops, {0, 1, 2}), "0(1(2(3)))");
  EXPECT_EQ(TreeOf(loops, {2, 1, 0}), "0(1(2(3)))");
}

TEST_F(OuterEdgeTree, CoincidingLoopsArePairedAndNeitherHoldsTheOther) {
  // The second runs the other way through slightly moved points.
  Poly b = Reversed(Square(0, 0, 10));
  for (P& q : b) q[0] += 0.005;
  // Whatever the order, both stay children of the root and the small loop
  // goes under one of them.
  std::vector<int> order = {0, 1, 2};
  do {
    std::map<int, int> pairs;
    const std::string t = TreeOf({Square(0, 0, 10), b, Square(0, 0, 4)}, order, &pairs);
    EXPECT_TRUE(t == "0(1 2(3))" || t == "0(1(3) 2)") << t;
    EXPECT_EQ(pairs[1], 2);
    EXPECT_EQ(pairs[2], 1);
    EXPECT_EQ(pairs[3], 0);
  } while (std::next_permutation(order.begin(), order.end()));
}

TEST_F(OuterEdgeTree, NoNodesLeaveTheRootWithoutChildren) {
  std::vector<NSglbfLpTree*> nodes = {nullptr, nullptr};
  NSglbfLpTree root{};
  ASSERT_EQ(NSglbCreTree(kTolA, 0.01, 2, nodes.data(), &root), 0);
  EXPECT_EQ(root.childnum, 0);
  BmFreeArea(root.children);
  NSglbfLpTree untouched{};
  untouched.lopNo = 7;
  ASSERT_EQ(NSglbCreTree(kTolA, 0.01, 0, nodes.data(), &untouched), 0);
  EXPECT_EQ(untouched.lopNo, 7);
}

}  // namespace
