// Cross points of a cut with the uncut ranges, the area lines and the
// boundary lines, ordered into the cut's point line, against an independent
// 2D segment intersection; and the removal of points off the cut's course.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "base/bm.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/clmake/nskvn_clm_internal.h"
#include "tests/machining/clmake/guide_fixture.h"

namespace {

using P2 = std::array<double, 2>;

// Crossing of segments a-b and c-d in the plane, as the x of the point.
bool Cross2D(P2 a, P2 b, P2 c, P2 d, P2* x) {
  const double r0 = b[0] - a[0], r1 = b[1] - a[1], s0 = d[0] - c[0], s1 = d[1] - c[1];
  const double den = r0 * s1 - r1 * s0;
  if (den == 0.0) return false;
  const double t = ((c[0] - a[0]) * s1 - (c[1] - a[1]) * s0) / den;
  const double u = ((c[0] - a[0]) * r1 - (c[1] - a[1]) * r0) / den;
  if (t < 0 || t > 1 || u < 0 || u > 1) return false;
  *x = {a[0] + t * r0, a[1] + t * r1};
  return true;
}

// A line record with one point line of the given points at height 0.
struct Line {
  std::vector<std::array<double, 3>> p;
  NSkvnfPntsLin pl{};
  NSkvnfScnRng rng{};
  NSkvnfUnCutRng rec{};
  Line(P2 a, P2 b) : p{{a[0], a[1], 0}, {b[0], b[1], 0}} {
    pl.numPnt = 2;
    pl.pntsSP = reinterpret_cast<double(*)[3]>(p.data());
    rec.numLinDat = 1;
    rec.linDatSP = &pl;
    rng.clpEdS.par = 1.0;
    for (int k = 0; k < 3; ++k) rng.clpStS.pntS[k] = p[0][k], rng.clpEdS.pntS[k] = p[1][k];
    rec.numRng = 1;
    rec.rngSP = &rng;
    for (int k = 0; k < 2; ++k) {
      rec.boxA[k] = std::min(a[k], b[k]);
      rec.boxA[3 + k] = std::max(a[k], b[k]);
    }
  }
};

// The rectangle [0, 10] x [0, 4]: y scan lines at x 0.5 .. 9.5 whose ranges
// run over the whole height, except at x 4 .. 5.5 (the gap), where they end
// at y 1.5; x scan lines every 0.5 without ranges.
struct Rect {
  std::vector<NSkvnfUnCutRng> xr, yr;
  std::vector<NSscnfScnLin> lin;
  std::vector<NSscnfScnPlyL> ply;
  std::vector<std::vector<NSplbfPlyLPnt>> pts;
  std::vector<NSkvnfScnRng> rng;
  NSkvnfUnCutRegion ucr{};
  static bool Gap(double x) { return x > 3.9 && x < 5.6; }
  Rect() {
    for (int i = 0; i <= 8; ++i) {
      NSkvnfUnCutRng r{};
      r.scnInf.scnDir = 1;
      r.scnInf.pthPos = 0.5 * i;
      xr.push_back(r);
    }
    const int n = 19;
    lin.resize(n);
    ply.resize(n);
    pts.resize(n);
    rng.resize(n);
    for (int i = 0; i < n; ++i) {
      const double x = 0.5 + 0.5 * i;
      for (int j = 0; j <= 8; ++j) {
        NSplbfPlyLPnt q{};
        q.cpntA[0] = q.tpntA[0] = x;
        q.cpntA[1] = q.tpntA[1] = 0.5 * j;
        q.tpntA[2] = -1;
        pts[i].push_back(q);
      }
      ply[i].NPNT = 9;
      ply[i].PNTP = pts[i].data();
      lin[i].numPly = 1;
      lin[i].plyA = &ply[i];
      const int last = Gap(x) ? 3 : 8;
      rng[i].clpEdS.par = last;
      for (int k = 0; k < 3; ++k) {
        rng[i].clpStS.pntS[k] = pts[i][0].cpntA[k];
        rng[i].clpEdS.pntS[k] = pts[i][last].cpntA[k];
      }
      NSkvnfUnCutRng r{};
      r.scnInf.scnDir = 3;
      r.scnInf.pthPos = x;
      r.numRng = 1;
      r.rngSP = &rng[i];
      r.scnLinSP = &lin[i];
      yr.push_back(r);
    }
    ucr.numScnX = 9;
    ucr.numScnY = n;
    ucr.xScnNoA[1] = 8;
    ucr.yScnNoA[1] = n - 1;
    ucr.xScnSP = xr.data();
    ucr.yScnSP = yr.data();
  }
};

NSkvnfCutPos CutAlongX(double x0, double x1, double y) {
  NSkvnfCutPos c{};
  c.stPntS.pntS[0] = x0;
  c.edPntS.pntS[0] = x1;
  c.stPntS.pntS[1] = c.edPntS.pntS[1] = y;
  c.stPntS.nrmVctS[2] = c.edPntS.nrmVctS[2] = 1.0;
  return c;
}

void FreeLine(NSkvnfPntsLin* l) {
  BmFreeArea(l->flgP);
  BmFreeArea(l->iDatP);
  BmFreeArea(l->dDatP);
  BmFreeArea(l->pntsSP);
  BmFreeArea(l);
}

class CutCross : public guidetest::GuideTest {
 protected:
  void SetUp() override {
    GuideTest::SetUp();
    NSkvnxBndHldFlg = 0;
  }
};

TEST_F(CutCross, PointLineHoldsExactlyTheCrossings) {
  Rect rect;
  // Area lines across the cut: area assist lines at x 0.1 and 9.9, the base
  // and assist line at x 3.9 and 5.6 (either side of the gap); a boundary
  // line slanting across near x 7.15.
  Line aa1({0.1, 0}, {0.1, 4}), aa2({9.9, 0}, {9.9, 4}), bas({3.9, 0}, {3.9, 4}),
      ast({5.6, 0}, {5.6, 4}), bl({7.1, -1}, {7.2, 5});
  NSkvnfOffAreaDat oad{};
  oad.arType = 1;
  oad.basLinSP = &bas.rec;
  oad.astLinSP = &ast.rec;
  oad.arAstLinSA[0] = &aa1.rec;
  oad.arAstLinSA[1] = &aa2.rec;
  NSkvnfBndLine bnd{1, &bl.rec};
  NSkvnxBndHldFlg = 1;
  NSkvnfCutPos cut = CutAlongX(-2, 12, 2.25);
  NSkvnfCutPln pln{};
  ASSERT_EQ(NSkvnMakCutPL(&cut, &pln), 0);
  std::int32_t sr[4];
  ASSERT_EQ(NSkvnCrsChk00(&rect.ucr, &pln, &cut, sr), 0);
  int cnt = 0, cap = 0, wcap = 0, na = 0, capA = 0;
  NSkvnfDivPnt *arr = nullptr, *wrk = nullptr, *al = nullptr;
  // With PLY_IO the arrays that only live here are kept.
  slv_.plyIo = 1;
  ASSERT_EQ(NSkvnCalCrs00(&rect.ucr, &pln, sr, &cnt, &cap, &arr, &wcap, &wrk), 0);
  slv_.plyIo = 0;
  for (const NSscnfScnPlyL& p : rect.ply) EXPECT_NE(p.PNTP, nullptr);
  ASSERT_EQ(NSkvnCrsPlnAL(&oad, &pln, &cut, 0, &na, &capA, &al), 0);
  EXPECT_EQ(na, 4);
  ASSERT_EQ(NSkvnStkCrsPT(&cnt, &cap, &arr, na, al, 4), 0);
  ASSERT_EQ(NSkvnSrtCrsPT(&rect.ucr, &bnd, &cut, &pln, &cnt, &arr, 0, 0, 0, 1, 1, 1, nullptr,
                          nullptr),
            0);
  // The crossings found here: every range segment, area line and boundary
  // line against the cut in the plane.
  struct Want {
    double x;
    int kind;
  };
  std::vector<Want> want;
  const P2 a = {-2, 2.25}, b = {12, 2.25};
  for (size_t i = 0; i < rect.yr.size(); ++i) {
    const NSkvnfScnRng& r = rect.rng[i];
    for (int j = 0; j < static_cast<int>(r.clpEdS.par); ++j) {
      P2 x;
      const double* c = rect.pts[i][j].cpntA;
      const double* d = rect.pts[i][j + 1].cpntA;
      if (Cross2D(a, b, {c[0], c[1]}, {d[0], d[1]}, &x)) want.push_back({x[0], 6});
    }
  }
  for (const Line* l : {&aa1, &aa2, &bas, &ast, &bl}) {
    P2 x;
    if (Cross2D(a, b, {l->p[0][0], l->p[0][1]}, {l->p[1][0], l->p[1][1]}, &x)) {
      want.push_back({x[0], l == &bl ? 9 : 4});
    }
  }
  std::sort(want.begin(), want.end(), [](const Want& p, const Want& q) { return p.x < q.x; });
  want.insert(want.begin(), Want{-2, 4});
  want.push_back(Want{12, 4});
  NSkvnfPntsLin* pl = cut.pntsLinSP;
  ASSERT_NE(pl, nullptr);
  ASSERT_EQ(pl->numPnt, static_cast<int>(want.size()));
  for (int i = 0; i < pl->numPnt; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(pl->pntsSP[i][0], want[i].x, 1e-9);
    EXPECT_NEAR(pl->pntsSP[i][1], 2.25, 1e-9);
    EXPECT_EQ(pl->iDatP[i], want[i].kind);
    // Inside: between the area lines at 0.1 and 3.9 and at 5.6 and 9.9.
    const double x = want[i].x;
    const bool in = (x >= 0.1 - 1e-9 && x < 3.9 - 1e-9) || (x >= 5.6 - 1e-9 && x < 9.9 - 1e-9);
    EXPECT_EQ(pl->flgP[i], in ? 1 : 0);
    const double len = i + 1 < pl->numPnt ? want[i + 1].x - want[i].x : 0.0;
    EXPECT_NEAR(pl->dDatP[i], len, 1e-9);
  }
  EXPECT_EQ(cut.type, 3);
  FreeLine(pl);
  BmFreeArea(arr);
  BmFreeArea(wrk);
  BmFreeArea(al);
}

TEST_F(CutCross, RingAreaHasNoAreaLineCrossings) {
  slv_.areTyp = 2;
  Line aa1({0.1, 0}, {0.1, 4});
  NSkvnfOffAreaDat oad{};
  oad.arAstLinSA[0] = &aa1.rec;
  NSkvnfCutPos cut = CutAlongX(-2, 12, 2.25);
  NSkvnfCutPln pln{};
  ASSERT_EQ(NSkvnMakCutPL(&cut, &pln), 0);
  int n = -1, cap = 0;
  NSkvnfDivPnt* al = nullptr;
  ASSERT_EQ(NSkvnCrsPlnAL(&oad, &pln, &cut, 0, &n, &cap, &al), 0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(al, nullptr);
}

// Cross points along the cut from (0, 0) to (6, 0) at the given u.
std::vector<NSkvnfDivPnt> AlongU(const std::vector<std::pair<double, int>>& uk) {
  std::vector<NSkvnfDivPnt> v;
  for (const auto& [u, kind] : uk) {
    NSkvnfDivPnt d{};
    d.uvParA[0] = u;
    d.pntS[0] = u;
    d.crvID = kind;
    d.useFlg = 1;
    v.push_back(d);
  }
  return v;
}

// The ordered points without a point line: u of each.
std::vector<double> Ordered(const std::vector<NSkvnfDivPnt>& in, int thin) {
  NSkvnfCutPos cut = CutAlongX(0, 6, 0);
  NSkvnfCutPln pln{};
  EXPECT_EQ(NSkvnMakCutPL(&cut, &pln), 0);
  int cnt = 0, cap = 0;
  NSkvnfDivPnt* arr = nullptr;
  EXPECT_EQ(NSkvnStkCrsPT(&cnt, &cap, &arr, static_cast<int>(in.size()), in.data(), 0), 0);
  for (int i = 0; i < cnt; ++i) arr[i].crvID = in[i].crvID;
  int outCnt = -1;
  NSkvnfDivPnt* out = nullptr;
  EXPECT_EQ(NSkvnSrtCrsPT(nullptr, nullptr, &cut, &pln, &cnt, &arr, 0, 0, 0, 0, 0, thin, &outCnt,
                          &out),
            0);
  std::vector<double> u;
  for (int i = 0; i < outCnt; ++i) u.push_back(out[i].uvParA[0]);
  BmFreeArea(out);
  BmFreeArea(arr);
  return u;
}

TEST_F(CutCross, OrderRangeAndThinning) {
  cal_.tol = 0.00001;
  // Only points from the cut's start to its end are kept, in order of u.
  EXPECT_EQ(Ordered(AlongU({{7, 6}, {3, 6}, {-0.5, 6}, {0.0001, 6}}), 0),
            (std::vector<double>{0.0001, 3}));
  cal_.tol = 0.01;
  // A boundary-line crossing within the tolerance of an ordinary crossing
  // survives the thinning, whichever comes first.
  EXPECT_EQ(Ordered(AlongU({{2.0, 6}, {2.000005, 9}, {4, 6}}), 1),
            (std::vector<double>{2.000005, 4}));
  EXPECT_EQ(Ordered(AlongU({{2.000005, 9}, {2.0, 6}, {4, 6}}), 1),
            (std::vector<double>{2.000005, 4}));
  // Without thinning both stay.
  EXPECT_EQ(Ordered(AlongU({{2.0, 6}, {2.000005, 9}}), 0).size(), 2u);
}

TEST_F(CutCross, NearestNeighbourOrderFromTheStart) {
  // A high point first in u, a low one just after: the low one, nearer to
  // the cut's start in space, comes first.
  std::vector<NSkvnfDivPnt> v = AlongU({{0.5, 6}, {0.6, 6}});
  v[0].pntS[2] = 5.0;
  EXPECT_EQ(Ordered(v, 0), (std::vector<double>{0.6, 0.5}));
  // A point between them lies 1.0 aside of the start in the plane: the walk
  // stops there and the low point is not reached.
  v = AlongU({{0.5, 6}, {0.55, 6}, {0.6, 6}});
  v[0].pntS[2] = 5.0;
  v[1].pntS[1] = 1.0;
  EXPECT_EQ(Ordered(v, 0), (std::vector<double>{0.5, 0.55, 0.6}));
}

TEST_F(CutCross, CutWithoutCrossingsIsItsTwoEnds) {
  slv_.areTyp = 3;
  for (double len : {0.4, 3.0}) {
    NSkvnfCutPos cut = CutAlongX(1, 1 + len, 0);
    NSkvnfCutPln pln{};
    ASSERT_EQ(NSkvnMakCutPL(&cut, &pln), 0);
    int cnt = 0;
    NSkvnfDivPnt* arr = nullptr;
    ASSERT_EQ(NSkvnSrtCrsPT(nullptr, nullptr, &cut, &pln, &cnt, &arr, 0, 0, 0, 1, 1, 0, nullptr,
                            nullptr),
              0);
    ASSERT_NE(cut.pntsLinSP, nullptr);
    EXPECT_EQ(cut.pntsLinSP->numPnt, 2);
    EXPECT_EQ(cut.pntsLinSP->flgP[0], 1);
    EXPECT_EQ(cut.pntsLinSP->flgP[1], 0);
    EXPECT_EQ(cut.type, len > 0.5 ? 3 : 2);
    FreeLine(cut.pntsLinSP);
  }
}

// Cross points along the x axis every 0.5 from 0.5 to 9.5.
std::vector<NSkvnfDivPnt> Course() {
  std::vector<NSkvnfDivPnt> v;
  for (int i = 1; i <= 19; ++i) {
    NSkvnfDivPnt d{};
    d.pntS[0] = 0.5 * i;
    d.useFlg = 1;
    d.crvID = 6;
    v.push_back(d);
  }
  return v;
}

TEST_F(CutCross, StrayPointLeavesTheCourse) {
  NSkvnfCutPos cut = CutAlongX(0, 10, 0);
  const double base[3] = {0, 0, 0};
  {
    std::vector<NSkvnfDivPnt> v = Course();
    v[6].pntS[1] = 1.5;  // x 3.5, more than 1.0 off the cut
    v[12].pntS[1] = 0.6;  // x 6.5, near enough
    int kept = 0;
    ASSERT_EQ(NSkvnHsiCutLN(4, base, &cut, 19, &kept, nullptr, v.data()), 0);
    ASSERT_EQ(kept, 18);
    for (int i = 0; i < kept; ++i) EXPECT_NE(v[i].pntS[0], 3.5);
    EXPECT_EQ(v[5].pntS[0], 3.0);
    EXPECT_EQ(v[6].pntS[0], 4.0);
    EXPECT_EQ(v[11].pntS[1], 0.6);
  }
  {
    // A crossing of a second area line is dropped once the first area line
    // is fixed.
    std::vector<NSkvnfDivPnt> v = Course();
    v[2].crvID = 4, v[2].refCrv = 3;
    v[8].crvID = 4, v[8].refCrv = 4;
    v[9].crvID = 4, v[9].refCrv = 3;
    int kept = 0;
    ASSERT_EQ(NSkvnHsiCutLN(4, base, &cut, 19, &kept, nullptr, v.data()), 0);
    EXPECT_EQ(kept, 18);
    for (int i = 0; i < kept; ++i) EXPECT_FALSE(v[i].crvID == 4 && v[i].refCrv == 4);
  }
  {
    // The same on a point line: the cut's ends, the stray removed with its
    // per-point values.
    std::vector<std::array<double, 3>> p = {{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {2.5, 1.6, 0},
                                            {3, 0, 0}, {4, 0, 0}, {10, 0, 0}};
    std::vector<std::int32_t> flg = {1, 1, 1, 1, 1, 1, 0}, kind = {4, 6, 6, 6, 6, 6, 4};
    std::vector<double> len = {0, 1, 2, 3, 4, 5, 6};
    NSkvnfPntsLin pl{7, flg.data(), kind.data(), len.data(), reinterpret_cast<double(*)[3]>(p.data())};
    int kept = 0;
    ASSERT_EQ(NSkvnHsiCutLN(2, base, &cut, 7, &kept, &pl, nullptr), 0);
    ASSERT_EQ(kept, 6);
    EXPECT_EQ(pl.numPnt, 6);
    const double xs[6] = {0, 1, 2, 3, 4, 10};
    const double ls[6] = {0, 1, 2, 4, 5, 6};
    for (int i = 0; i < 6; ++i) {
      EXPECT_EQ(p[i][0], xs[i]);
      EXPECT_EQ(len[i], ls[i]);
      EXPECT_EQ(flg[i], i < 5 ? 1 : 0);
    }
    const double off[3] = {5, 5, 5};
    EXPECT_EQ(NSkvnHsiCutLN(2, off, &cut, 6, &kept, &pl, nullptr), -4);
  }
}

}  // namespace
