// Boundary points: the nearest pair of two point lines against a brute-force
// search, the insertion judgement against closed-form bends, the doubling
// of boundary points and their survival through thinning.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <vector>

#include "machining/clmake/nskvn_clm.h"
#include "machining/clmake/nskvn_clm_internal.h"
#include "tests/machining/support/cl_fixture.h"

namespace {

using V3 = std::array<double, 3>;

using BndPoints = cltest::ClTest;

// Closest points of two segments by nested ternary searches: the distance
// from a point of segment a to segment b is convex along a.
double PntSeg(const V3& p, const V3& b0, const V3& b1, double* u, V3* q) {
  V3 d{b1[0] - b0[0], b1[1] - b0[1], b1[2] - b0[2]};
  const double l2 = d[0] * d[0] + d[1] * d[1] + d[2] * d[2];
  double t = ((p[0] - b0[0]) * d[0] + (p[1] - b0[1]) * d[1] + (p[2] - b0[2]) * d[2]) / l2;
  t = std::clamp(t, 0.0, 1.0);
  for (int k = 0; k < 3; ++k) (*q)[k] = b0[k] + t * d[k];
  *u = t;
  return std::hypot((*q)[0] - p[0], (*q)[1] - p[1], (*q)[2] - p[2]);
}
double SegSeg(const V3& a0, const V3& a1, const V3& b0, const V3& b1, double* s, double* u,
              V3* pa, V3* pb) {
  auto at = [&](double x) {
    return V3{a0[0] + x * (a1[0] - a0[0]), a0[1] + x * (a1[1] - a0[1]), a0[2] + x * (a1[2] - a0[2])};
  };
  double lo = 0.0, hi = 1.0;
  V3 q;
  double uu;
  for (int i = 0; i < 200; ++i) {
    const double m1 = lo + (hi - lo) / 3.0, m2 = hi - (hi - lo) / 3.0;
    if (PntSeg(at(m1), b0, b1, &uu, &q) < PntSeg(at(m2), b0, b1, &uu, &q)) {
      hi = m2;
    } else {
      lo = m1;
    }
  }
  *s = (lo + hi) / 2.0;
  *pa = at(*s);
  return PntSeg(*pa, b0, b1, u, pb);
}

TEST_F(BndPoints, NearestPairAgreesWithBruteForce) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> U(-5.0, 5.0);
  int interior = 0;
  for (int trial = 0; trial < 60; ++trial) {
    SCOPED_TRACE(trial);
    // A segment, and a zigzag line that passes over it at other heights.
    const double a[2][3] = {{U(rng), U(rng), U(rng) * 0.1}, {U(rng), U(rng), U(rng) * 0.1}};
    std::vector<std::array<double, 3>> b;
    const double cx = (a[0][0] + a[1][0]) / 2, cy = (a[0][1] + a[1][1]) / 2;
    for (int k = 0; k < 8; ++k) {
      b.push_back({cx + U(rng) * 0.8, cy + U(rng) * 0.8, 0.3 + U(rng) * 0.1});
    }
    int p1 = -1, p2 = -1, f1 = -1, f2 = -1;
    double nr[9];
    const int st = NSkvnGetNerPL(1.0, 2, a, static_cast<int>(b.size()),
                                 reinterpret_cast<const double(*)[3]>(b.data()), &p1, &p2, &f1, &f2, nr);
    // Brute force over every segment pair.
    double best = 1e300, bs = 0, bu = 0;
    int bk = -1;
    V3 ba, bb;
    const V3 a0{a[0][0], a[0][1], a[0][2]}, a1{a[1][0], a[1][1], a[1][2]};
    for (std::size_t k = 0; k + 1 < b.size(); ++k) {
      double s, u;
      V3 pa, pb;
      const double d = SegSeg(a0, a1, b[k], b[k + 1], &s, &u, &pa, &pb);
      if (d < best) {
        best = d;
        bs = s;
        bu = u;
        bk = static_cast<int>(k);
        ba = pa;
        bb = pb;
      }
    }
    ASSERT_EQ(st, 0);
    // Never nearer than the true nearest pair, and its distance is that of
    // its two points.
    EXPECT_GE(nr[8], best - 1e-9);
    EXPECT_NEAR(nr[8], std::hypot(nr[0] - nr[4], nr[1] - nr[5], nr[2] - nr[6]), 1e-9);
    const double la = std::hypot(a1[0] - a0[0], a1[1] - a0[1], a1[2] - a0[2]);
    const double lb = std::hypot(b[bk + 1][0] - b[bk][0], b[bk + 1][1] - b[bk][1], b[bk + 1][2] - b[bk][2]);
    if (bs * la > 0.02 && (1 - bs) * la > 0.02 && bu * lb > 0.02 && (1 - bu) * lb > 0.02) {
      ++interior;
      EXPECT_EQ(p1, 0);
      EXPECT_EQ(p2, bk);
      EXPECT_EQ(f1, 0);
      EXPECT_EQ(f2, 0);
      EXPECT_NEAR(nr[8], best, 1e-9);
      EXPECT_NEAR(nr[3], bs, 1e-7);
      EXPECT_NEAR(nr[7], bu, 1e-7);
      for (int k = 0; k < 3; ++k) {
        EXPECT_NEAR(nr[k], ba[k], 1e-7);
        EXPECT_NEAR(nr[4 + k], bb[k], 1e-7);
      }
    }
  }
  EXPECT_GT(interior, 20);
}

TEST_F(BndPoints, NearestPairEndsAndStatuses) {
  // The nearest approach lies beyond the end of the segment: its end, flag 2.
  const double a[2][3] = {{0, 0, 0}, {1, 0, 0}};
  const double b[3][3] = {{2, -1, 1}, {2, 1, 1}, {3, 1, 1}};
  int p1, p2, f1, f2;
  double nr[9];
  ASSERT_EQ(NSkvnGetNerPL(5.0, 2, a, 3, b, &p1, &p2, &f1, &f2, nr), 0);
  EXPECT_EQ(p2, 0);
  EXPECT_EQ(f1, 2);
  EXPECT_EQ(f2, 0);
  EXPECT_EQ(nr[3], 1.0);
  EXPECT_NEAR(nr[8], std::sqrt(2.0), 1e-12);
  // Outside the widened box in the plane: nothing near.
  EXPECT_EQ(NSkvnGetNerPL(0.5, 2, a, 3, b, &p1, &p2, &f1, &f2, nr), 1);
  EXPECT_EQ(NSkvnGetNerPL(-1.0, 2, a, 3, b, &p1, &p2, &f1, &f2, nr), -3);
  EXPECT_EQ(NSkvnGetNerPL(1.0, 2, a, 3, b, nullptr, &p2, &f1, &f2, nr), -1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnGetNerPL(1.0, 1, a, 3, b, &p1, &p2, &f1, &f2, nr), -2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n[NSkvnGetNerPL ERROR(-2)] Input Parameter\n");
}

TEST_F(BndPoints, InsertionJudgement) {
  const double h = 0.5;
  struct Case {
    const char* name;
    int mode;
    V3 ins, c1, c2, c3, c4;
    int status;
    double angle;
  } cases[] = {
      {"on the segment", 0, {1, 0, 0}, {0, 0, 0}, {2, 0, 0}, {-1, 0, 0}, {3, 0, 0}, 0, 0.0},
      {"bend on a straight line", 0, {1, h, 0}, {0, 0, 0}, {2, 0, 0}, {-1, 0, 0}, {3, 0, 0}, 0,
       std::atan(h)},
      {"straightens", 3, {1, h, 0}, {0, 0, 0}, {2, 0, 0}, {-1, -1, 0}, {3, -1, 0}, 0, -std::atan(h)},
      // The turns at both ends grow from 45 degrees by atan(h).
      {"sharpens", 0, {1, -h, 0}, {0, 0, 0}, {2, 0, 0}, {-1, -1, 0}, {3, -1, 0}, 0, std::atan(h)},
      {"no point before or after", 0, {1, h, 0}, {0, 0, 0}, {2, 0, 0}, {0, 0, 0}, {2, 0, 0}, 0,
       std::atan(h)},
      {"segment shorter than DISTANCE", 0, {1, 0, 0}, {0, 0, 0}, {0.005, 0, 0}, {-1, 0, 0}, {3, 0, 0}, 1, 0},
      {"farther than 1.2 pitches", 0, {1, 1.3, 0}, {0, 0, 0}, {2, 0, 0}, {-1, 0, 0}, {3, 0, 0}, 2, 0},
      {"vertical segment, point off", 0, {1.3, 0, 0.5}, {0, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {3, 0, 0}, 2, 0},
      {"vertical segment, point near", 0, {0.5, 0, 0.5}, {0, 0, 0}, {0, 0, 1}, {0, 0, -1}, {0, 0, 2}, 0, 0},
      {"on an end", 0, {2.005, 0, 0}, {0, 0, 0}, {2, 0, 0}, {-1, 0, 0}, {3, 0, 0}, 3, 0},
      {"mode out of range", 4, {1, 0, 0}, {0, 0, 0}, {2, 0, 0}, {-1, 0, 0}, {3, 0, 0}, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    double ang = 99.0;
    testing::internal::CaptureStdout();
    const int st = NSkvnJdgInsPT(c.mode, c.ins.data(), c.c1.data(), c.c2.data(), c.c3.data(),
                                 c.c4.data(), nullptr, c.c1.data(), c.c2.data(), &ang);
    testing::internal::GetCapturedStdout();
    EXPECT_EQ(st, c.status);
    if (st == 0 && std::string(c.name) != "vertical segment, point near") {
      EXPECT_NEAR(ang, c.angle, 1e-12);
    }
    if (st != 0) {
      EXPECT_EQ(ang, 0.0);
    }
  }
}

NSplbfPlyLPnt Pt(double x, double y, int bnd) {
  NSplbfPlyLPnt p;
  std::memset(&p, 0, sizeof p);
  p.cpntA[0] = p.tpntA[0] = x;
  p.cpntA[1] = p.tpntA[1] = y;
  p.ccvflg = static_cast<std::uint8_t>(bnd);
  p.figId = static_cast<int>(x * 10);
  return p;
}
NSplbfPlyLPnt* BmPts(const std::vector<NSplbfPlyLPnt>& v) {
  auto* a = static_cast<NSplbfPlyLPnt*>(BmAllocAry(1, static_cast<int>(v.size()), sizeof(NSplbfPlyLPnt)));
  std::memcpy(a, v.data(), v.size() * sizeof(NSplbfPlyLPnt));
  return a;
}

TEST_F(BndPoints, BoundaryPointsDoubled) {
  int n = 4;
  NSplbfPlyLPnt* p = BmPts({Pt(0, 0, 0), Pt(1, 0, 1), Pt(2, 0, 0), Pt(3, 0, 1)});
  ASSERT_EQ(NSkvnAddBndPT(&n, &p), 0);
  ASSERT_EQ(n, 6);
  const int want[6] = {0, 10, 10, 20, 30, 30};
  for (int i = 0; i < 6; ++i) EXPECT_EQ(p[i].figId, want[i]);
  NSplbfPlyLPnt* same = p;
  int m = 2;
  p[0].ccvflg = p[1].ccvflg = 0;
  ASSERT_EQ(NSkvnAddBndPT(&m, &p), 0);  // none: nothing changes
  EXPECT_EQ(p, same);
  EXPECT_EQ(m, 2);
  BmFreeArea(p);
  testing::internal::CaptureStdout();
  int z = 0;
  EXPECT_EQ(NSkvnAddBndPT(&z, &p), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n[NSkvnAddBndPT ERROR(-1)] Input Parameter\n");
}

TEST_F(BndPoints, ThinningKeepsTheBoundaryPoint) {
  cal_.lineMin = 0.0;
  cal_.lineMax = 0.0;
  // A straight line with a boundary point off it by more than the thinning
  // tolerance: the element path takes the thinned points, the boundary
  // point once, in order.
  std::vector<NSplbfPlyLPnt> v;
  for (int i = 0; i <= 20; ++i) v.push_back(Pt(i * 0.5, i == 10 ? 0.02 : 0.0, i == 10 ? 1 : 0));
  NSplbfEltPPts e{};
  e.numPnt = static_cast<int>(v.size());
  e.pntsSP = BmPts(v);
  ASSERT_EQ(NSkvnMbkCldat(&e), 0);
  EXPECT_LT(e.numPnt, 8);
  int bnd = 0;
  for (int i = 0; i < e.numPnt; ++i) {
    if (i > 0) {
      EXPECT_LT(e.pntsSP[i - 1].cpntA[0], e.pntsSP[i].cpntA[0]);
    }
    if (e.pntsSP[i].ccvflg == 1) {
      ++bnd;
      EXPECT_EQ(e.pntsSP[i].cpntA[0], 5.0);
      EXPECT_EQ(e.pntsSP[i].cpntA[1], 0.02);
    }
  }
  EXPECT_EQ(bnd, 1);
  EXPECT_EQ(e.pntsSP[0].cpntA[0], 0.0);
  EXPECT_EQ(e.pntsSP[e.numPnt - 1].cpntA[0], 10.0);
  BmFreeArea(e.pntsSP);
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnMbkCldat(nullptr), -1);
  testing::internal::GetCapturedStdout();
}

TEST_F(BndPoints, InsertionLeavesLinesWithoutBoundaryNearAlone) {
  // A CL line and a boundary line far from it: nothing inserted, the points
  // renumbered from 1.
  NSkvnxBndHldFlg = 1;
  NSkvnfCLData* cl = nullptr;
  NSkvnfCLPoint* base = nullptr;
  for (int i = 0; i < 4; ++i) {
    auto* p = static_cast<NSkvnfCLPoint*>(BmCAllocArea(1, sizeof(NSkvnfCLPoint)));
    p->scnInfS.scnDir = 1;
    p->clptS.pntS[0] = i;
    ASSERT_EQ(NSkvnAddTrpCL(3, &cl, 1, &base, p), 0);
  }
  double far[2][3] = {{0, 50, 0}, {3, 50, 0}};
  NSkvnfPntsLin pl{2, nullptr, nullptr, nullptr, far};
  NSkvnfUnCutRng line{};
  line.numLinDat = 1;
  line.linDatSP = &pl;
  NSkvnfBndLine bnd{1, &line};
  NSkvnfUnCutRegion ucr{};
  ASSERT_EQ(NSkvnInsBnd02(&bnd, &ucr, cl), 0);
  int no = 1;
  for (NSkvnfCLPoint* p = cl->clPntSP; p != nullptr; p = p->nxtSP, ++no) {
    EXPECT_EQ(p->no, no);
    EXPECT_EQ(p->clptS.trcIdx, no);
  }
  EXPECT_EQ(cl->numclp, 4);
  NSkvnxBndHldFlg = 0;
  EXPECT_EQ(NSkvnInsBnd02(nullptr, nullptr, nullptr), 0);  // BOND_HOLD OFF
  NSkvnxBndHldFlg = 1;
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnInsBnd02(&bnd, nullptr, cl), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n[NSkvnInsBnd02 ERROR(-1)] Input Parameter\n");
  cltest::FreeTrace(cl);
}

}  // namespace

namespace {

TEST_F(BndPoints, AreaLinesWithoutBoundaryNearStayAsTheyAre) {
  NSkvnxBndHldFlg = 1;
  double line[3][3] = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}};
  double shortLine[2][3] = {{0, 0, 0}, {0.005, 0, 0}};
  NSkvnfPntsLin pl[2] = {{3, nullptr, nullptr, nullptr, line}, {2, nullptr, nullptr, nullptr, shortLine}};
  NSkvnfUnCutRng base{};
  base.numLinDat = 2;
  base.linDatSP = pl;
  NSkvnfOffAreaDat oadS{};
  oadS.arType = 3;
  oadS.numLine = 1;
  oadS.basLinSP = &base;
  NSkvnfOffAreaDat* oad = &oadS;
  double far[2][3] = {{0, 50, 0}, {3, 50, 0}};
  NSkvnfPntsLin bl{2, nullptr, nullptr, nullptr, far};
  NSkvnfUnCutRng b{};
  b.numLinDat = 1;
  b.linDatSP = &bl;
  NSkvnfBndLine bnd{1, &b};
  NSkvnfUnCutRegion ucr{};
  EXPECT_EQ(NSkvnInsBnd00(&bnd, &ucr, nullptr, oad), 0);
  EXPECT_EQ(pl[0].pntsSP, line);
  EXPECT_EQ(pl[0].numPnt, 3);
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnInsBnd00(&bnd, &ucr, nullptr, nullptr), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n[NSkvnInsBnd00 ERROR(-1)] Input Parameter\n");
  NSkvnxBndHldFlg = 0;
  EXPECT_EQ(NSkvnInsBnd00(nullptr, nullptr, nullptr, nullptr), 0);
}

TEST_F(BndPoints, ProjectionFailureGivesBackItsPoints) {
  // Without a target shape and a calculation tool the line cannot be laid
  // onto the model; the converted points are released.
  NSkvnfCLData* cl = nullptr;
  NSkvnfCLPoint* base = nullptr;
  for (int i = 0; i < 3; ++i) {
    auto* p = static_cast<NSkvnfCLPoint*>(BmCAllocArea(1, sizeof(NSkvnfCLPoint)));
    p->scnInfS.scnDir = 1;
    p->clptS.pntS[0] = i;
    ASSERT_EQ(NSkvnAddTrpCL(3, &cl, 1, &base, p), 0);
  }
  NSplbfEltPPts* e = nullptr;
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnPrjLinCL(cl, 3, 0, &e), -4);
  EXPECT_EQ(NSkvnPrjLinCL(nullptr, 3, 0, &e), -1);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(e, nullptr);
  cltest::FreeTrace(cl);
}

}  // namespace
