// Direction of a CL against a base line: open and closed CL against open and
// closed base lines, and the segment comparison.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "machining/pathout/nskvn_out.h"
#include "machining/pathout/nskvn_out_internal.h"
#include "tests/machining/support/cl_fixture.h"

namespace {

using Pts = std::vector<std::array<double, 3>>;

// An element path over tool centres.
struct Path {
  std::vector<NSplbfPlyLPnt> p;
  NSplbfEltPPts e{};
  explicit Path(const Pts& pts) : p(pts.size()) {
    for (size_t i = 0; i < pts.size(); ++i) {
      for (int k = 0; k < 3; ++k) p[i].cpntA[k] = pts[i][k];
    }
    e.numPnt = static_cast<std::int32_t>(p.size());
    e.pntsSP = p.data();
  }
};

// A square of side s about the origin at height 0, counter-clockwise (ccw
// true) or clockwise, starting at corner (s/2, -s/2), closed.
Pts Square(double s, bool ccw) {
  const double h = s / 2;
  Pts q = {{h, -h, 0}, {h, h, 0}, {-h, h, 0}, {-h, -h, 0}};
  if (!ccw) q = {{h, -h, 0}, {-h, -h, 0}, {-h, h, 0}, {h, h, 0}};
  // Points along the sides so that the line is smooth inside each side.
  Pts out;
  for (int i = 0; i < 4; ++i) {
    const auto& a = q[i];
    const auto& b = q[(i + 1) % 4];
    for (int j = 0; j < 4; ++j) {
      const double t = j / 4.0;
      out.push_back({a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), 0});
    }
  }
  out.push_back(out[0]);
  return out;
}

class ClDirectionTest : public cltest::ClTest {};

TEST_F(ClDirectionTest, FlagsOfOpenAndClosedLines) {
  const struct {
    const char* name;
    Pts cl, bas;
    int ofsSide;
    int want;
  } cases[] = {
      {"open CL along open base", {{0, 0, 0}, {10, 0, 0}}, {{0, 1, 0}, {10, 1, 0}}, 0, 0},
      {"open CL against open base", {{0, 0, 0}, {10, 0, 0}}, {{10, 1, 0}, {0, 1, 0}}, 0, 1},
      {"nearest at the CL's first point", {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}},
       {{-2, 0, 0}, {-2, 5, 0}}, 0, 0},
      {"nearest at the CL's last point", {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}},
       {{12, 0, 0}, {12, 5, 0}}, 0, 1},
      {"open CL inside, along", {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}, {{4, 1, 0}, {6, 1, 0}}, 0, 0},
      {"open CL inside, against", {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}}, {{6, 1, 0}, {4, 1, 0}}, 0, 1},
      {"closed CL along closed base", Square(4, true), Square(6, true), 0, 0},
      {"closed CL against closed base", Square(4, false), Square(6, true), 0, 1},
      {"closed CL along, nearest side", Square(4, true), Square(6, true), 2, 0},
      {"closed CL against, nearest side", Square(4, false), Square(6, true), 2, 1},
      {"open CL end against closed base", {{-1, -2, 0}, {0, -2, 0}, {1.5, -2, 0}},
       Square(6, false), 0, 1},
      {"open CL start along closed base", {{1.5, -2, 0}, {0, -2, 0}, {-1, -2, 0}},
       Square(6, false), 0, 0},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    NSkvnxOfstSideFlg = tc.ofsSide;
    Path cl(tc.cl), bas(tc.bas);
    int flg = 7;
    ASSERT_EQ(NSkvnJdgDirCL(&cl.e, &bas.e, &flg), 0);
    EXPECT_EQ(flg, tc.want);
  }
  NSkvnxOfstSideFlg = 0;
}

TEST_F(ClDirectionTest, ClosedBaseWithoutDistinctPointsGivesNoJudgePosition) {
  Path cl({{0, 0, 0}, {10, 0, 0}});
  Path bas({{1, 1, 0}, {1.001, 1, 0}, {1, 1.001, 0}, {1, 1, 0}});
  int flg = 7;
  EXPECT_EQ(NSkvnJdgDirCL(&cl.e, &bas.e, &flg), 2);
  EXPECT_EQ(flg, 0);
  EXPECT_EQ(NSkvnJdgDirCL(nullptr, &bas.e, &flg), -1);
}

TEST_F(ClDirectionTest, UndecidedComparisonLeavesNoStaleFlag) {
  // The CL crosses the base direction at right angles: A and B are seen at
  // equal angles, so the comparison cannot decide.
  const double P[3] = {0, 0, 0}, A[3] = {-5, 0, 0}, B[3] = {5, 0, 0};
  const double C[3] = {0, 1, 0}, D[3] = {0, 2, 0};
  int flg = 7;
  EXPECT_EQ(NSkvnChkDirCl(P, A, B, C, D, &flg), 1);
  EXPECT_EQ(flg, 7);
  EXPECT_EQ(NSkvnChkDirCl(P, A, B, D, C, nullptr), -1);
  const double E[3] = {1, 1, 0};
  EXPECT_EQ(NSkvnChkDirCl(P, A, B, C, E, &flg), 0);
  EXPECT_EQ(flg, 0);
  EXPECT_EQ(NSkvnChkDirCl(P, B, A, C, E, &flg), 0);
  EXPECT_EQ(flg, 1);
  // Through the judgement the flag is always set.
  Path cl({{-5, 0, 0}, {0, 0, 0}, {5, 0, 0}});
  Path bas({{0, 1, 0}, {0, 2, 0}});
  flg = 7;
  ASSERT_EQ(NSkvnJdgDirCL(&cl.e, &bas.e, &flg), 0);
  EXPECT_EQ(flg, 0);
}

}  // namespace
