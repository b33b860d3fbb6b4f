// Division of point lines against an independent arc-length walk, parts of
// shapes and transit lists, and reversal of element paths and CL.
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "tests/machining/support/mch_fixture.h"
#include "tests/support/bm_held.h"

namespace {

using P3 = std::array<double, 3>;
using LD = long double;

class DivLinesTest : public mchtest::MchTest {};

// A point line over the given points; owns nothing the division allocates
// except dDatP, freed here.
struct Line {
  std::vector<P3> p;
  NSkvnfPntsLin l{};
  explicit Line(std::vector<P3> pts) : p(std::move(pts)) {
    l.numPnt = static_cast<int>(p.size());
    l.pntsSP = reinterpret_cast<double(*)[3]>(p.data());
  }
  ~Line() {
    if (l.dDatP != nullptr) BmFreeArea(l.dDatP);
  }
};

// The point at arc length s along the line from point i0's segment start
// point st (independent walk in long double).
P3 atLength(const std::vector<P3>& p, int i0, const P3& st, LD s) {
  P3 cur = st;
  int i = i0;
  while (i + 1 < static_cast<int>(p.size())) {
    LD d = 0;
    for (int k = 0; k < 3; ++k) d += (static_cast<LD>(p[i + 1][k]) - cur[k]) * (p[i + 1][k] - cur[k]);
    d = std::sqrt(d);
    if (s <= d) {
      P3 r;
      for (int k = 0; k < 3; ++k) r[k] = static_cast<double>(cur[k] + (p[i + 1][k] - cur[k]) * (s / d));
      return r;
    }
    s -= d;
    cur = p[i + 1];
    ++i;
  }
  return cur;
}

TEST_F(DivLinesTest, StraightStretch) {
  Line ln({{0, 0, 0}, {4, 0, 0}, {10, 0, 0}});
  const double st[3] = {0, 0, 0}, ed[3] = {10, 0, 0};
  double len = 0;
  int n = 0;
  NSkvnfDivPnt* d = nullptr;
  ASSERT_EQ(NSkvnDivPntLN(1, 0, 2.5, &ln.l, 0, 2, st, ed, &len, &n, &d), 0);
  EXPECT_EQ(len, 10.0);
  ASSERT_EQ(n, 5);
  const double tp[5] = {0, 2.5 / 4, 1 + 1 / 6.0, 1 + 3.5 / 6, 2};
  for (int k = 0; k < 5; ++k) {
    EXPECT_NEAR(d[k].pntS[0], 2.5 * k, 1e-12);
    EXPECT_NEAR(d[k].tPar, tp[k], 1e-12);
    EXPECT_EQ(d[k].useFlg, 1);
    EXPECT_EQ(d[k].tngVctS[0], 1.0);
  }
  BmFreeArea(d);
  ASSERT_EQ(NSkvnDivPntLN(2, 5, 0, &ln.l, 0, 2, st, ed, &len, &n, &d), 0);
  ASSERT_EQ(n, 5);
  EXPECT_EQ(d[4].pntS[0], 10.0);
  EXPECT_NEAR(d[2].pntS[0], 5.0, 1e-12);
  BmFreeArea(d);
  ASSERT_EQ(NSkvnDivPntLN(1, 0, 3.0, &ln.l, 0, 2, st, ed, &len, &n, &d), 0);
  ASSERT_EQ(n, 4);
  EXPECT_NEAR(d[3].pntS[0], 9.0, 1e-12);
  BmFreeArea(d);
  // A division point within 1e-4 of a vertex is the vertex.
  ASSERT_EQ(NSkvnDivPntLN(1, 0, 4.00005, &ln.l, 0, 2, st, ed, &len, &n, &d), 0);
  EXPECT_EQ(d[1].tPar, 1.0);
  EXPECT_EQ(d[1].pntS[0], 4.0);
  BmFreeArea(d);
  // Number 0: the length only.
  d = nullptr;
  ASSERT_EQ(NSkvnDivPntLN(2, 0, 0, &ln.l, 0, 2, st, ed, &len, &n, &d), 0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(d, nullptr);
  EXPECT_EQ(len, 10.0);
  // Number 1: the start point alone (no division by zero).
  ASSERT_EQ(NSkvnDivPntLN(2, 1, 0, &ln.l, 0, 2, st, ed, &len, &n, &d), 0);
  ASSERT_EQ(n, 1);
  EXPECT_EQ(d[0].pntS[0], 0.0);
  BmFreeArea(d);
  // A stretch without length: copies of the start with zero tangents.
  const double mid[3] = {2, 0, 0};
  ASSERT_EQ(NSkvnDivPntLN(2, 3, 0, &ln.l, 0, 0, mid, mid, &len, &n, &d), 0);
  ASSERT_EQ(n, 3);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(d[k].pntS[0], 2.0);
    EXPECT_EQ(d[k].tPar, 0.0);
    EXPECT_EQ(d[k].tngVctS[0], 0.0);
  }
  BmFreeArea(d);
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnDivPntLN(3, 0, 1, &ln.l, 0, 2, st, ed, &len, &n, &d), -4);
  EXPECT_EQ(NSkvnDivPntLN(1, 0, 1, nullptr, 0, 2, st, ed, &len, &n, &d), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n[NSkvnDivPntLN ERROR] Divided Type Error\n\n[NSkvnDivPntLN ERROR] Input Parameter\n");
}

TEST_F(DivLinesTest, PointsLieAtTheirArcLength) {
  std::mt19937 rng(21);
  std::uniform_real_distribution<double> u(-5, 5), f(0.05, 0.95);
  for (int trial = 0; trial < 40; ++trial) {
    const int np = 3 + trial * 3;
    std::vector<P3> pts(np);
    for (P3& q : pts) q = {u(rng), u(rng), u(rng)};
    Line ln(pts);
    const int i0 = trial % 2, i1 = np - 2;
    const double a = f(rng), b = f(rng);
    P3 st, ed;
    for (int k = 0; k < 3; ++k) {
      st[k] = pts[i0][k] + a * (pts[i0 + 1][k] - pts[i0][k]);
      ed[k] = pts[i1][k] + b * (pts[i1 + 1][k] - pts[i1][k]);
    }
    double len = 0;
    int n = 0;
    NSkvnfDivPnt* d = nullptr;
    const bool byNum = trial % 3 == 0;
    ASSERT_EQ(NSkvnDivPntLN(byNum ? 2 : 1, 17, 0.37, &ln.l, i0, i1, st.data(), ed.data(), &len, &n,
                            &d),
              0);
    const double w = byNum ? len / 16 : 0.37;
    for (int k = 0; k < n; ++k) {
      P3 ref = atLength(pts, i0, st, static_cast<LD>(w) * k);
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(d[k].pntS[c], ref[c], 1e-9) << trial << ":" << k;
      // tPar names the same point.
      const int s = static_cast<int>(d[k].tPar);
      const double g = d[k].tPar - s;
      if (s + 1 < np) {
        for (int c = 0; c < 3; ++c) {
          EXPECT_NEAR(pts[s][c] + g * (pts[s + 1][c] - pts[s][c]), d[k].pntS[c], 1e-9);
        }
      }
    }
    BmFreeArea(d);
  }
}

TEST_F(DivLinesTest, ElementPathReversedTwiceIsItself) {
  NSplbfPlyLPnt p[5] = {};
  for (int i = 0; i < 5; ++i) {
    p[i].cpntA[0] = i;
    p[i].figId = 10 + i;
  }
  NSplbfEltPPts e{};
  e.numPnt = 5;
  e.pntsSP = p;
  ASSERT_EQ(NSkvnRevDirDt(1, &e, nullptr), 0);
  EXPECT_EQ(p[0].figId, 14);
  EXPECT_EQ(e.stPntA[0], 4.0);
  EXPECT_EQ(e.edPntA[0], 0.0);
  ASSERT_EQ(NSkvnRevDirDt(1, &e, nullptr), 0);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(p[i].figId, 10 + i);
  EXPECT_EQ(NSkvnRevDirDt(1, nullptr, nullptr), -1);
  EXPECT_EQ(NSkvnRevDirDt(9, nullptr, nullptr), 0);
}

// The cell infos of a CL point describe the cell of its incoming segment;
// after the reversal each cell is still described by the later point of its
// segment, and the new first point carries the former first point's.
TEST_F(DivLinesTest, ClReversedKeepsCellsAttached) {
  NSkvnfCLPoint pt[4] = {};
  for (int i = 0; i < 4; ++i) {
    pt[i].no = i;
    pt[i].preSP = i > 0 ? &pt[i - 1] : nullptr;
    pt[i].nxtSP = i < 3 ? &pt[i + 1] : nullptr;
    pt[i].meshA[0].pthNo = 100 + i;  // the cell between point i - 1 and i
  }
  NSkvnfCLData cl{};
  cl.numclp = 4;
  cl.clPntSP = &pt[0];
  ASSERT_EQ(NSkvnRevDirDt(2, nullptr, &cl), 0);
  ASSERT_EQ(cl.clPntSP, &pt[3]);
  int order[4], k = 0;
  for (NSkvnfCLPoint* p = cl.clPntSP; p != nullptr; p = p->nxtSP) order[k++] = p->no;
  ASSERT_EQ(k, 4);
  EXPECT_EQ(order[0], 3);
  EXPECT_EQ(order[3], 0);
  EXPECT_EQ(pt[3].meshA[0].pthNo, 100);  // the head keeps the former head's
  for (NSkvnfCLPoint* p = cl.clPntSP; p->nxtSP != nullptr; p = p->nxtSP) {
    // The cell between p and its new successor: old number of the later one.
    const int hi = std::max(p->no, p->nxtSP->no);
    EXPECT_EQ(p->nxtSP->meshA[0].pthNo, 100 + hi);
    EXPECT_EQ(p->nxtSP->preSP, p);
  }
  ASSERT_EQ(NSkvnRevDirDt(2, nullptr, &cl), 0);
  for (int i = 0; i < 4; ++i) EXPECT_EQ(pt[i].meshA[0].pthNo, 100 + i);
  EXPECT_EQ(cl.clPntSP, &pt[0]);
}

// A closed square outline of 8 points as a transit list and as a shape.
std::vector<P3> square() {
  return {{0, 0, 0}, {5, 0, 0}, {10, 0, 0}, {10, 5, 0}, {10, 10, 0}, {5, 10, 0}, {0, 10, 0},
          {0, 0, 0}};
}

struct Trs {
  NSscnfTrsPntHed h{};
  std::vector<NSscnfTrsPnt> t;
  explicit Trs(const std::vector<P3>& p) : t(p.size()) {
    for (std::size_t i = 0; i < p.size(); ++i) {
      t[i] = NSscnfTrsPnt{};
      t[i].ID = static_cast<int>(i);
      t[i].Typ = 3;
      std::memcpy(t[i].pntA, p[i].data(), 24);
      std::memcpy(t[i].pnt2A, p[i].data(), 24);
    }
    h.trsPntSP = t.data();
    h.trsPos = h.trsArea = static_cast<int>(p.size());
  }
};

void freeTrs(NSscnfTrsPntHed* h) {
  if (h == nullptr) return;
  if (h->trsPntSP != nullptr) BmFreeArea(h->trsPntSP);
  BmFreeArea(h);
}

std::vector<int> ids(const NSscnfTrsPntHed* h) {
  std::vector<int> v;
  for (int i = 0; i < h->trsPos; ++i) v.push_back(h->trsPntSP[i].Typ == 0 ? -1 : h->trsPntSP[i].ID);
  return v;
}

TEST_F(DivLinesTest, TransitPartsAcrossTheClosingPoint) {
  Trs src(square());
  double st[3] = {2, 10, 0}, ed[3] = {0, 3, 0};  // in segments 5 and 6... and 6
  double st2[3] = {7.5, 10, 0}, ed2[3] = {3, 0, 0};
  NSscnfTrsPntHed* out = nullptr;
  // From segment 5 (x 5..0 at y 10) forward past the closing point to
  // segment 0: the tail, then the head, both ends inserted.
  ASSERT_EQ(NSkvnDivPlyLn(6, 1, 1, nullptr, &src.h, 4.5, 0.6, st2, ed2, 0.01, nullptr, &out), 0);
  EXPECT_EQ(ids(out), (std::vector<int>{-1, 5, 6, 7, 0, -1}));
  EXPECT_EQ(out->trsPntSP[0].pntA[0], 7.5);
  EXPECT_EQ(out->trsPntSP[5].pntA[0], 3.0);
  freeTrs(out);
  out = nullptr;
  // The whole line backward.
  ASSERT_EQ(NSkvnDivPlyLn(6, -1, 0, nullptr, &src.h, 0, 0, st, ed, 0.01, nullptr, &out), 0);
  EXPECT_EQ(ids(out), (std::vector<int>{7, 6, 5, 4, 3, 2, 1, 0}));
  // Appended: a backward part from segment 6 down to segment 5.
  ASSERT_EQ(NSkvnDivPlyLn(6, -1, 1, nullptr, &src.h, 6.7, 5.6, ed, st, 0.01, nullptr, &out), 0);
  EXPECT_EQ(ids(out), (std::vector<int>{7, 6, 5, 4, 3, 2, 1, 0, -1, 6, -1}));
  freeTrs(out);
  out = nullptr;
  // Both points inside one segment: the part between them.
  double a[3] = {10, 1, 0}, b[3] = {10, 4, 0};
  ASSERT_EQ(NSkvnDivPlyLn(6, 1, 1, nullptr, &src.h, 2.2, 2.8, a, b, 0.01, nullptr, &out), 0);
  ASSERT_EQ(out->trsPos, 2);
  EXPECT_EQ(out->trsPntSP[0].pntA[1], 1.0);
  EXPECT_EQ(out->trsPntSP[1].pntA[1], 4.0);
  freeTrs(out);
  out = nullptr;
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnDivPlyLn(6, 1, 1, nullptr, &src.h, 0, 7.5, a, b, 0.01, nullptr, &out), -3);
  EXPECT_EQ(NSkvnDivPlyLn(6, 1, 1, nullptr, nullptr, 0, 1, a, b, 0.01, nullptr, &out), -1);
  testing::internal::GetCapturedStdout();
  freeTrs(out);
}

TEST_F(DivLinesTest, ShapePartsWithCurves) {
  NSkvnfShpAr src{};
  ASSERT_EQ(NSkvnIniShpAr(&src, 1), 0);
  std::vector<P3> sq = square();
  src.numcrv = 2;
  src.crvSP = static_cast<NSkvnfShpCrv*>(BmCAllocArea(1, 2 * sizeof(NSkvnfShpCrv)));
  src.crvSP[0].entid = 70;
  src.crvSP[1].entid = 71;
  NSkvnfArePnt* prev = nullptr;
  for (int i = 0; i < 8; ++i) {
    NSkvnfArePnt* p = NSkvnGetShpPt(&src);
    p->cid = i < 4 ? 0 : 1;
    p->pF = 1;
    std::memcpy(p->pnt, sq[i].data(), 24);
    p->ofp[2] = 100 + i;
    if (prev != nullptr) prev->nxtSP = p;
    else src.pntFstSP = p;
    p->preSP = prev;
    prev = p;
  }
  src.pntLstSP = prev;
  src.ocflag = 1;
  NSkvnfShpAr* out = nullptr;
  double st[3] = {7.5, 10, 0}, ed[3] = {3, 0, 0};
  ASSERT_EQ(NSkvnDivPlyLn(3, 1, 1, &src, nullptr, 4.5, 0.6, st, ed, 0.01, &out, nullptr), 0);
  ASSERT_EQ(out->numpnt, 6);
  EXPECT_EQ(out->ocflag, 1);
  std::vector<double> xs;
  std::vector<int> cids;
  for (NSkvnfArePnt* p = out->pntFstSP; p != nullptr; p = p->nxtSP) {
    xs.push_back(p->pnt[0]);
    cids.push_back(p->cid);
  }
  EXPECT_EQ(xs, (std::vector<double>{7.5, 5, 0, 0, 0, 3}));
  // Runs of source curves 1 then 0: two curves, the second reopened.
  EXPECT_EQ(cids, (std::vector<int>{0, 0, 0, 0, 1, 1}));
  ASSERT_EQ(out->numcrv, 2);
  EXPECT_EQ(out->crvSP[0].entid, 71);
  EXPECT_EQ(out->crvSP[1].entid, 70);
  EXPECT_EQ(out->crvSP[0].numpnt, 4);
  EXPECT_EQ(out->crvSP[0].crvbox[1], 7.5);  // Xmax rebuilt from its points
  EXPECT_EQ(out->pntFstSP->aF, 2);
  EXPECT_EQ(out->pntLstSP->aF, 3);
  EXPECT_EQ(out->pntFstSP->ofp[2], 104.0);  // a copy of its segment's first record
  EXPECT_EQ(out->arbox[0], 0.0);
  EXPECT_EQ(out->arbox[3], 10.0);
  // Parameters from the nearest points of the given points.
  NSkvnfShpAr* out2 = nullptr;
  double ns[3] = {10.2, 2, 0}, ne[3] = {3, 10.1, 0};
  ASSERT_EQ(NSkvnDivPlyLn(3, 1, 1, &src, nullptr, -1, -1, ns, ne, 0.01, &out2, nullptr), 0);
  std::vector<double> ys;
  for (NSkvnfArePnt* p = out2->pntFstSP; p != nullptr; p = p->nxtSP) ys.push_back(p->pnt[1]);
  EXPECT_EQ(ys, (std::vector<double>{2, 5, 10, 10, 10.1}));
  // A start point inside the segment that joins curves 0 and 1: exactly the
  // inserted point, the records up to the end, the inserted end point.
  NSkvnfShpAr* out3 = nullptr;
  double js[3] = {10, 7, 0}, je[3] = {7.5, 10, 0};
  ASSERT_EQ(NSkvnDivPlyLn(3, 1, 1, &src, nullptr, 3.4, 4.5, js, je, 0.01, &out3, nullptr), 0);
  std::vector<double> jy;
  std::vector<int> jc;
  for (NSkvnfArePnt* p = out3->pntFstSP; p != nullptr; p = p->nxtSP) {
    jy.push_back(p->pnt[1]);
    jc.push_back(p->cid);
  }
  EXPECT_EQ(jy, (std::vector<double>{7, 10, 10}));
  EXPECT_EQ(jc, (std::vector<int>{0, 1, 1}));
  EXPECT_EQ(out3->crvSP[0].entid, 70);
  EXPECT_EQ(out3->crvSP[1].entid, 71);
  for (NSkvnfShpAr* o : {out, out2, out3}) {
    NSkvnFreShpAr(o);
    BmFreeArea(o);
  }
  NSkvnFreShpAr(&src);
}

// Every memory request of a division failing in turn: the call ends with
// a status below 0 and leaves nothing taken but the caller's output; a call
// that no planned failure reaches gives the part of the call without
// failures.
TEST_F(DivLinesTest, EachMemoryFailureEndsWithAStatusAndTakesNothing) {
  Trs src(square());
  double st[3] = {7.5, 10, 0}, ed[3] = {3, 0, 0};
  const korvan_test::BmHeld before = korvan_test::BmHeldNow();
  NSscnfTrsPntHed* out = nullptr;
  const int failed = mchtest::FailEachRequest(
      [&] { return NSkvnDivPlyLn(6, 1, 1, nullptr, &src.h, 4.5, 0.6, st, ed, 0.01, nullptr, &out); },
      [&](std::int64_t k, int rc, bool fired, const std::string&) {
        if (fired) {
          EXPECT_LT(rc, 0) << "request " << k;
        } else {
          EXPECT_EQ(rc, 0);
          ASSERT_NE(out, nullptr);
          EXPECT_EQ(ids(out), (std::vector<int>{-1, 5, 6, 7, 0, -1}));
        }
        if (out != nullptr) freeTrs(out);
        out = nullptr;
        EXPECT_EQ(korvan_test::BmHeldNow().areas, before.areas) << "request " << k;
      });
  EXPECT_GE(failed, 2);
}

}  // namespace
