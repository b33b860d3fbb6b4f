// The steps of the boundary-edge polyline one by one: the point at a curve
// parameter and the folding of (u, v), the two counters, the thinning, the
// reversal removal, the pole repair, the reversal of a polyline and the
// tangent repair of the sampling.
#include <cmath>
#include <string>
#include <vector>

#include "base/bm.h"
#include "entity/nsatr.h"
#include "kernel/base/wm.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/spline/yspline.h"
#include "model/boundary_loops_internal.h"
#include "model/edge_polyline_internal.h"
#include "model/nsglb.h"
#include "model/nsiof.h"
#include "tests/model/model_test_support.h"

namespace {

using namespace mtest;

const entenc::Box kBox = {-100, 100, -100, 100, -100, 100};

class EdgeSteps : public ModelTest {
 protected:
  const YSrf* Plane() {
    return Surface(NSATR_PLN, entenc::pln({0, kBox, {0, 0, 0}, {0, 0, 1}, {0, 0, 1}, 0}));
  }
  // A whole cylinder of radius 5 about the z axis, u the angle from x.
  const YSrf* Cylinder() {
    return Surface(NSATR_CYL, entenc::cyl({1, 0, 0, kBox, {1, 0, 0}, {0, 1, 0}, {0, 0, 1},
                                           {0, 0, 0}, 10, 5, 0, 2 * kPi, {0, 0, 1}}));
  }
  // A sphere of radius 10 whose v starts at its south pole.
  const YSrf* Sphere() {
    entenc::PolIf pole{};
    pole.poleu = 1;
    pole.polev = 2;
    pole.vspar = -kPi / 2;
    pole.vspnt = {0, 0, -10};
    return Surface(NSATR_SPH, entenc::sph({1, 0, 0, kBox, {0, 0, 0}, {1, 0, 0}, {0, 1, 0},
                                           {0, 0, 1}, 10, 0, 2 * kPi, -kPi / 2, 1.0, {0, 0, 1}},
                                          &pole));
  }
  // The free curve of a line from a along d over 0..1.
  const YCrv* FreeLine(const V3& a, const V3& d) {
    YCrv* l = nullptr;
    EXPECT_EQ(ygln05(3, a.data(), d.data(), 0.0, 1.0, kTol, &l), 0);
    YCrv* f = nullptr;
    EXPECT_EQ(yaac00(3, l, 1, kTol, &f), 0);
    WmFreeCvC(l);
    return Keep(f);
  }
  // A polyline in the memory manager over the given points (positions,
  // tangents and left (u, v) from the tables; left face flags as given).
  PlyLin Make(const std::vector<V3>& pos, const std::vector<V3>& tan,
              const std::vector<std::array<double, 2>>& luv, int lsflg = 0) {
    PlyLin p{};
    p.npnt = static_cast<std::int32_t>(pos.size());
    p.plinP = static_cast<PLinData*>(
        BmCAllocArea(1, static_cast<std::int32_t>(sizeof(PLinData) * (pos.size() + 1))));
    for (std::size_t i = 0; i < pos.size(); ++i) {
      PLinData& q = p.plinP[i];
      q.prev = i > 0 ? &p.plinP[i - 1] : nullptr;
      q.next = i + 1 < pos.size() ? &p.plinP[i + 1] : nullptr;
      for (int k = 0; k < 3; ++k) {
        q.pntA[k] = pos[i][k];
        q.tanA[k] = tan.empty() ? (k == 0 ? 1.0 : 0.0) : tan[i][k];
      }
      q.prm = static_cast<double>(i);
      q.lsflg = lsflg;
      if (!luv.empty()) {
        q.lsprm[0] = luv[i][0];
        q.lsprm[1] = luv[i][1];
      }
      q.lsnrmA[2] = 1.0;
      q.zflg = static_cast<std::int32_t>(i);  // tells the points apart
    }
    return p;
  }
  static std::vector<int> Ids(const PlyLin& p) {
    std::vector<int> v;
    for (std::int32_t i = 0; i < p.npnt; ++i) {
      v.push_back(p.plinP[i].zflg);
      EXPECT_EQ(p.plinP[i].prev, i > 0 ? &p.plinP[i - 1] : nullptr);
      EXPECT_EQ(p.plinP[i].next, i + 1 < p.npnt ? &p.plinP[i + 1] : nullptr);
    }
    return v;
  }
};

using Ints = std::vector<int>;

TEST_F(EdgeSteps, PointAtAParameterCarriesBothFaces) {
  const YSrf* pln = Plane();
  const YSrf* cyl = Cylinder();
  // A line along the cylinder's generator at angle 1 on z = 0 .. 10: on
  // the plane z = 0 only at its start.
  const V3 a{5 * std::cos(1.0), 5 * std::sin(1.0), 0};
  const YCrv* crv = FreeLine(a, {0, 0, 10});
  PLinData p{};
  const double guess[2] = {0.9, 1.0};
  ASSERT_EQ(NSglbPlyDiv(0.0, crv, 3, pln, cyl, 0, nullptr, 1, guess, 1, kTol, &p), 0);
  ExpectNearRel(FromPtr(p.pntA), a, 1e-12, "pntA");
  ExpectNearRel(FromPtr(p.tanA), {0, 0, 1}, 1e-12, "tanA");
  EXPECT_EQ(p.lsflg, 1);
  EXPECT_EQ(p.rsflg, 1);
  EXPECT_NEAR(p.rsprm[0], 1.0, 1e-6);
  ExpectNearRel(SurfaceAt(pln, p.lsprm[0], p.lsprm[1]), a, 1e-6, "left");
  ExpectNearRel(SurfaceAt(cyl, p.rsprm[0], p.rsprm[1]), a, 1e-6, "right");
  EXPECT_NEAR(std::fabs(p.lsnrmA[2]), 1.0, 1e-12);
  EXPECT_NEAR(std::fabs(Dot(FromPtr(p.rsnrmA), {std::cos(1.0), std::sin(1.0), 0})), 1.0, 1e-9);
  EXPECT_EQ(p.addflg, 1);
  EXPECT_EQ(p.calflg, 1);
  EXPECT_EQ(p.vecflg, 0);

  // One face: the other marked absent; a named face without surface: -2.
  PLinData q{};
  ASSERT_EQ(NSglbPlyDiv(0.5, crv, 2, nullptr, cyl, 0, nullptr, 0, nullptr, 0, kTol, &q), 0);
  EXPECT_EQ(q.lsflg, 2);
  EXPECT_EQ(q.rsflg, 1);
  PLinData r{};
  EXPECT_EQ(NSglbPlyDiv(0.5, crv, 3, nullptr, cyl, 0, nullptr, 0, nullptr, 0, kTol, &r), -2);
  EXPECT_EQ(r.calflg, 0);
  EXPECT_EQ(r.prm, 0.0);
}

TEST_F(EdgeSteps, ShortDerivativesGiveNoTangent) {
  const YSrf* pln = Plane();
  struct Case {
    const char* name;
    double len;  // |derivative|
    int vecflg;
  } cases[] = {{"just under", 0.99e-3, 1}, {"just over", 1.01e-3, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const YCrv* crv = FreeLine({1, 2, 0}, {0, c.len, 0});
    PLinData p{};
    ASSERT_EQ(NSglbPlyDiv(0.5, crv, 1, pln, nullptr, 0, nullptr, 0, nullptr, 0, kTol, &p), 0);
    EXPECT_EQ(p.vecflg, c.vecflg);
    EXPECT_EQ(Norm(FromPtr(p.tanA)), c.vecflg == 1 ? 0.0 : 1.0);
  }
}

TEST_F(EdgeSteps, FoldingOntoAPeriodicArea) {
  const YSrf* cyl = Cylinder();
  ASSERT_NE(cyl->parea_p, nullptr);
  const double su = cyl->parea_p->su, eu = cyl->parea_p->eu;
  ASSERT_NEAR(eu - su, 2 * kPi, 1e-12);
  struct Case {
    const char* name;
    double u, want;
  } cases[] = {
      {"below by more than the tolerance", su - 0.5, su - 0.5 + 2 * kPi},
      {"below within the tolerance", su - 0.5 * kTol[0], su},
      {"above by more than the tolerance", eu + 0.5, eu + 0.5 - 2 * kPi},
      {"above within the tolerance", eu + 0.5 * kTol[0], eu},
      {"inside", su + 1.0, su + 1.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const double uv[2] = {c.u, 3.0};
    double out[2];
    EXPECT_EQ(NSglbPlyDiv_01(cyl, uv, kTol, out), 0);
    EXPECT_DOUBLE_EQ(out[0], c.want);
    EXPECT_EQ(out[1], 3.0);  // the height is not periodic
  }
  const double uv[2] = {-7.0, 9.0};
  double out[2];
  EXPECT_EQ(NSglbPlyDiv_01(Plane(), uv, kTol, out), 1);
  EXPECT_EQ(out[0], -7.0);
  EXPECT_EQ(out[1], 9.0);
}

// Deviation d of M from the chord AB of length L, with the count
// trunc(sqrt((|AB x u1| + |AB x u2|) / 8x)) + 1 worked out by hand.
TEST_F(EdgeSteps, CountersOfPointsPerSegment) {
  struct Case {
    const char* name;
    V3 a, m, b;
    double x;
    int space, plane;
  } cases[] = {
      {"on the chord", {0, 0, 0}, {3, 0, 0}, {12, 0, 0}, 0.1, 0, 0},
      {"just below", {0, 0, 0}, {6, 0.0999, 0}, {12, 0, 0}, 0.1, 0, 0},
      // |AB x u1| + |AB x u2| = 12 (0.8 + 0.8) = 19.2; sqrt(19.2 / 0.8) = 4.9.
      {"arc-like", {0, 0, 0}, {6, 8, 0}, {12, 0, 0}, 0.1, 5, 5},
      // sqrt(19.2 / 0.008) = 48.99: capped in space only.
      {"many", {0, 0, 0}, {6, 8, 0}, {12, 0, 0}, 0.001, 15, 49},
      {"zero chord", {1, 1, 0}, {2, 2, 0}, {1, 1, 0}, 0.1, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int n = -1;
    EXPECT_EQ(NSglbMdlBndDv_01(c.a.data(), c.m.data(), c.b.data(), c.x, &n), 0);
    EXPECT_EQ(n, c.space);
    EXPECT_EQ(NSglbBndUVChk_01(c.a.data(), c.m.data(), c.b.data(), c.x, &n), 0);
    EXPECT_EQ(n, c.plane);
  }
  // A deviation equal to the tolerance counts.
  const double A[3] = {0, 0, 0}, M[3] = {1, 0.25, 0}, B[3] = {2, 0, 0};
  int n = 0;
  NSglbMdlBndDv_01(A, M, B, 0.25, &n);
  EXPECT_GE(n, 1);
  NSglbBndUVChk_01(A, M, B, 0.25, &n);
  EXPECT_GE(n, 1);
}

TEST_F(EdgeSteps, ThinningOfShortSegmentsOnTheChord) {
  const double t = kTol[0];
  struct Case {
    const char* name;
    double step;
    Ints kept;
  } cases[] = {
      // 1 and 2 go one after the other (a stays 0); only the ends would
      // stay, so point n / 2 = 2 stays as well.
      {"spaced 0.5 t", 0.5 * t, {0, 2, 3}},
      {"spaced 10 t", 10 * t, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    PlyLin p = Make({{0, 0, 0}, {c.step, 0, 0}, {2 * c.step, 0, 0}, {3 * c.step, 0, 0}}, {}, {});
    ASSERT_EQ(NSglbMdlBndFr(&p, kTol), 0);
    EXPECT_EQ(Ids(p), c.kept);
    BmFreeArea(p.plinP);
  }
  // A short segment off the chord, or a normal that turns, keeps its point.
  PlyLin off = Make({{0, 0, 0}, {0.5 * t, 3 * t, 0}, {t, 0, 0}, {5, 0, 0}, {6, 0, 0}}, {}, {});
  ASSERT_EQ(NSglbMdlBndFr(&off, kTol), 0);
  EXPECT_EQ(Ids(off), (Ints{0, 1, 2, 3, 4}));
  BmFreeArea(off.plinP);
  PlyLin turn = Make({{0, 0, 0}, {0.5 * t, 0, 0}, {t, 0, 0}, {5, 0, 0}}, {}, {}, 1);
  turn.plinP[1].lsnrmA[0] = 2e-8;
  turn.plinP[2].lsnrmA[0] = 2e-8;
  ASSERT_EQ(NSglbMdlBndFr(&turn, kTol), 0);
  EXPECT_EQ(Ids(turn), (Ints{0, 1, 3}));  // 1 kept by its normal, 2 then goes
  BmFreeArea(turn.plinP);
  PlyLin one = Make({{0, 0, 0}}, {}, {});
  EXPECT_EQ(NSglbMdlBndFr(&one, kTol), -2);
  EXPECT_EQ(NSglbMdlBndAs(&one, kTol), -2);
  BmFreeArea(one.plinP);
}

TEST_F(EdgeSteps, RemovalOfPointsThatStepBackwards) {
  const V3 f{1, 0, 0}, r{-1, 0, 0};
  struct Case {
    const char* name;
    std::vector<V3> tan;
    std::vector<std::array<double, 2>> uv;
    Ints kept;
  } cases[] = {
      {"one tangent backwards", {f, f, r, f, f, f}, {}, {0, 1, 3, 4, 5}},
      // Five of six inner points would go: the one forward point goes.
      {"mostly backwards", {f, r, r, r, f, r, r, f}, {}, {0, 1, 2, 3, 5, 6, 7}},
      {"left (u, v) stepping back",
       {},
       {{{0, 0}}, {{1, 0}}, {{0.5, 0}}, {{2, 0}}, {{3, 0}}},
       {0, 2, 3, 4}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::size_t n = c.tan.empty() ? c.uv.size() : c.tan.size();
    std::vector<V3> pos;
    for (std::size_t i = 0; i < n; ++i) pos.push_back({double(i), 0, 0});
    PlyLin p = Make(pos, c.tan, c.uv, c.uv.empty() ? 0 : 1);
    ASSERT_EQ(NSglbMdlBndAs(&p, kTol), 0);
    EXPECT_EQ(Ids(p), c.kept);
    BmFreeArea(p.plinP);
  }
}

TEST_F(EdgeSteps, PoleRepairTakesTheFreeParameterFromANeighbour) {
  const YSrf* sph = Sphere();
  // The sphere's pole lies at the start of v: u is free there.
  PlyLin p = Make({{0, 0, -10}, {0, 0, -10}, {1, 0, -9.9}, {0, 0, -10}},
                  {}, {{{0.1, -1.5}}, {{0.2, -1.5}}, {{0.7, -1.4}}, {{0.9, -1.5}}}, 1);
  for (int i : {0, 1, 3}) p.plinP[i].lnrmflg = 2;
  EXPECT_EQ(NSglbBndReMak(1, sph, nullptr, &p), 0);
  // The first point from the first later point off the pole (2), the others
  // from their predecessor (1 from the repaired 0).
  const double want[4][2] = {{0.7, -1.5}, {0.7, -1.5}, {0.7, -1.4}, {0.7, -1.5}};
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(p.plinP[i].lsprm[0], want[i][0]) << i;
    EXPECT_EQ(p.plinP[i].lsprm[1], want[i][1]) << i;
  }
  // The right face is repaired also when the left face has no pole.
  for (std::int32_t i = 0; i < p.npnt; ++i) {
    PLinData& q = p.plinP[i];
    q.rsflg = 1;
    q.rnrmflg = q.lnrmflg;
    q.lnrmflg = 0;
    q.rsprm[0] = 0.1 * (i + 1);
    q.rsprm[1] = -1.5;
  }
  EXPECT_EQ(NSglbBndReMak(3, Plane(), sph, &p), 0);
  const double u2 = p.plinP[2].rsprm[0];
  EXPECT_EQ(p.plinP[0].rsprm[0], u2);
  EXPECT_EQ(p.plinP[1].rsprm[0], u2);
  EXPECT_EQ(p.plinP[3].rsprm[0], u2);
  EXPECT_EQ(p.plinP[0].lsprm[0], 0.7);
  BmFreeArea(p.plinP);
}

TEST_F(EdgeSteps, ReversalExchangesTheFaces) {
  PlyLin p = Make({{0, 0, 0}, {1, 0, 0}, {4, 0, 0}}, {}, {});
  const double prm[3] = {0, 1, 4};
  for (int i = 0; i < 3; ++i) {
    PLinData& q = p.plinP[i];
    q.prm = prm[i];
    q.lsflg = 1;
    q.rsflg = 2;
    q.lnrmflg = 2;
    q.lsprm[0] = 10 + i;
    q.lsnrmA[1] = 1;
    q.secflg = static_cast<std::uint8_t>(i + 1);
    q.addflg = 7;
  }
  ASSERT_EQ(NSglbMdlBndRv(&p, kTol), 0);
  EXPECT_EQ(Ids(p), (Ints{2, 1, 0}));
  const double want[3] = {0, 3, 4};
  for (int i = 0; i < 3; ++i) {
    const PLinData& q = p.plinP[i];
    EXPECT_EQ(q.prm, want[i]) << i;
    EXPECT_EQ(q.tanA[0], -1.0);
    EXPECT_EQ(q.lsflg, 2);
    EXPECT_EQ(q.rsflg, 1);
    EXPECT_EQ(q.rnrmflg, 2);
    EXPECT_EQ(q.lnrmflg, 0);
    EXPECT_EQ(q.rsprm[0], 12 - i);
    EXPECT_EQ(q.rsnrmA[1], 1.0);
    EXPECT_EQ(q.lsnrmA[1], 0.0);
    EXPECT_EQ(q.addflg, 7);
  }
  EXPECT_EQ(p.plinP[0].secflg, 3);
  EXPECT_EQ(p.plinP[1].secflg, 1);  // 2 <-> 1
  EXPECT_EQ(p.plinP[2].secflg, 2);
  BmFreeArea(p.plinP);
  PlyLin one = Make({{0, 0, 0}}, {}, {});
  EXPECT_EQ(NSglbMdlBndRv(&one, kTol), -2);
  BmFreeArea(one.plinP);
}

// A curve whose derivative is too short everywhere: an open one gets its
// chord direction at every point; a closed one has no chord and fails
// instead of storing undefined tangents.
TEST_F(EdgeSteps, TangentsOfCurvesWithoutDerivative) {
  const YSrf* pln = Plane();
  struct Case {
    const char* name;
    V3 ep;
    int status;
  } cases[] = {{"half circle", {-2e-5, 0, 0}, 0}, {"full circle", {2e-5, 0, 0}, -3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const bool full = c.status != 0;
    // Tolerances far below the radius, so that the circle can be made.
    const double tol[2] = {1e-7, kTol[1]};
    Rec rec = full ? Rec(NSATR_CRC, entenc::crc({kBox, {0, 0, 0}, {0, 0, 1}, 2e-5}))
                   : Rec(NSATR_CARC, entenc::carc({kBox, {0, 0, 0}, {0, 0, 1}, 2e-5,
                                                   {2e-5, 0, 0}, c.ep}));
    YCrv* arc = nullptr;
    ASSERT_EQ(NSiofChgCrvSY(rec.get(), tol, &arc), 0);
    Keep(arc);
    YCrv* f = nullptr;
    ASSERT_EQ(yaac00(3, arc, 1, tol, &f), 0);
    Keep(f);
    PlyLin p{};
    EXPECT_EQ(NSglbMdlBndPt(5, f, 1, pln, nullptr, 1, 0.0, 1e-5, 1e-7, 0.75e-5, tol, &p),
              c.status);
    ASSERT_GE(p.npnt, 3);
    for (std::int32_t i = 0; i < p.npnt; ++i) {
      const PLinData& q = p.plinP[i];
      for (double v : q.tanA) EXPECT_TRUE(std::isfinite(v));
      if (!full) {
        EXPECT_EQ(q.vecflg, 0);
        ExpectNearRel(FromPtr(q.tanA), {-1, 0, 0}, 1e-9, "chord");
      }
    }
    BmFreeArea(p.plinP);
  }
}

}  // namespace
