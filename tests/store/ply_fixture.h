// Fixture of the tests of the polyline operations (thinning, crossing,
// merge): the memory manager started and checked for leaks, points made
// from plain coordinates, calculation conditions with given tolerances.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/bm.h"
#include "driver/nskvn.h"
#include "store/nsplb.h"
#include "tests/support/bm_held.h"

namespace ply_test {

struct P3 {
  double x, y, z;
};

// A point at tool centre c, touch point c - (0, 0, 1), figure id fig.
inline NSplbfPlyLPnt Pnt(P3 c, int fig = 1) {
  NSplbfPlyLPnt p;
  std::memset(&p, 0, sizeof p);
  p.figId = fig;
  p.cpntA[0] = c.x;
  p.cpntA[1] = c.y;
  p.cpntA[2] = c.z;
  p.tpntA[0] = c.x;
  p.tpntA[1] = c.y;
  p.tpntA[2] = c.z - 1.0;
  return p;
}

inline std::vector<NSplbfPlyLPnt> Pnts(const std::vector<P3>& cs) {
  std::vector<NSplbfPlyLPnt> v;
  for (const P3& c : cs) v.push_back(Pnt(c));
  return v;
}

// Calculation conditions with TOLERANCE, LINE_MIN and LINE_MAX.
inline NSkvnfCalCnd Cond(double tol, double lineMin, double lineMax) {
  NSkvnfCalCnd c;
  std::memset(&c, 0, sizeof c);
  c.tol = tol;
  c.dist = tol;
  c.ang = 0.01;
  c.lineMin = lineMin;
  c.lineMax = lineMax;
  return c;
}

// A memory-manager copy of points, as the callers hand them over.
inline NSplbfPlyLPnt* BmCopy(const std::vector<NSplbfPlyLPnt>& v) {
  auto* a = static_cast<NSplbfPlyLPnt*>(
      BmAllocAry(1, static_cast<std::int64_t>(v.size()), sizeof(NSplbfPlyLPnt)));
  std::memcpy(a, v.data(), v.size() * sizeof(NSplbfPlyLPnt));
  return a;
}

// Thins the points with fn (NSplbThnPlyL, NSscnThnPlyL): the kept points;
// the status in *rc.
using ThinFn = int (*)(int, const NSplbfPlyLPnt*, int, const NSkvnfCalCnd*, int*, NSplbfPlyLPnt**);
inline std::vector<NSplbfPlyLPnt> ThinWith(ThinFn fn, const std::vector<NSplbfPlyLPnt>& in, int dir,
                                           const NSkvnfCalCnd& c, int* rc) {
  int n = -1;
  NSplbfPlyLPnt* out = nullptr;
  *rc = fn(static_cast<int>(in.size()), in.data(), dir, &c, &n, &out);
  std::vector<NSplbfPlyLPnt> v;
  if (out != nullptr) {
    v.assign(out, out + n);
    BmFreeArea(out);
  }
  return v;
}

// A case of an end correction (second pass) on a kept list over the points
// 0, 0.1, ..., 1.0 along x.
struct EndCase {
  const char* name;
  double minPch;
  std::vector<int> kept, want;
  int rc;
};
using EndFn = int (*)(const NSplbfPlyLPnt* const*, int*, int*, double, double);

inline void CheckEndCases(EndFn fn, const std::vector<EndCase>& cases) {
  std::vector<NSplbfPlyLPnt> in;
  for (int i = 0; i <= 10; ++i) in.push_back(Pnt({i * 0.1, 0, 0}));
  std::vector<const NSplbfPlyLPnt*> ptr;
  for (auto& p : in) ptr.push_back(&p);
  for (const EndCase& t : cases) {
    std::vector<int> pos = t.kept;
    int cnt = static_cast<int>(pos.size());
    EXPECT_EQ(fn(ptr.data(), &cnt, pos.data(), t.minPch, 0.0), t.rc) << t.name;
    pos.resize(static_cast<size_t>(cnt));
    EXPECT_EQ(pos, t.want) << t.name;
  }
  std::vector<int> pos = {0, 5, 9, 10};
  int cnt = 4;
  EXPECT_EQ(fn(ptr.data(), &cnt, pos.data(), 0.02, 0.03), -1) << "inconsistent bounds";
}

class PlyTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(BmInit(4096), 0);
    held_.Note();
  }
  void TearDown() override {
    held_.Check();
    BmTerm();
  }
  korvan_test::BmHeldCheck held_;
};

}  // namespace ply_test
