// The mesh grid of a surface: division services, initial patches by kind,
// patch division, the grid with its re-division, hole lines, cut and pole
// flags, and the vertices with normals, against closed forms.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "base/bm.h"
#include "entity/nsatr.h"
#include "kernel/base/ykernel.h"
#include "model/nsglb.h"
#include "tests/model/mesh_grid_support.h"

namespace {

using namespace mtest;
using namespace mgtest;

// Sagitta of a chord spanning the angle a on a circle of radius r.
double Sagitta(double r, double a) { return r * (1.0 - std::cos(0.5 * a)); }

void ExpectAscending(const std::vector<double>& L, const char* what) {
  for (std::size_t i = 1; i < L.size(); ++i) EXPECT_LT(L[i - 1], L[i]) << what << " at " << i;
}

class MeshGridTest : public MeshTest {
 protected:
  // A bilinear free surface over (0..3) x (0..3) with 3 x 3 patches whose
  // corners rise alternately by the twist.
  YSrf* TwistedSheet(double twist) {
    std::vector<double> cp;
    for (int j = 0; j < 4; ++j) {
      for (int i = 0; i < 4; ++i) {
        for (double c : {1.0 * i, 1.0 * j, twist * ((i + j) % 2)}) cp.push_back(c);
      }
    }
    return Surface(NSATR_FSRF, entenc::fsrf(FreeSurface(1, 1, {0, 1, 2, 3}, {0, 1, 2, 3}, 1, 1, cp), nullptr));
  }
  // A grid of nu x nv cells whose vertex normals are given.
  NMshDat* NormalGrid(int nu, int nv, const std::vector<V3>& nrm) {
    std::vector<double> U, V;
    for (int i = 0; i <= nu; ++i) U.push_back(i);
    for (int j = 0; j <= nv; ++j) V.push_back(j);
    NMshDat* m = Grid(U, V);
    m->vtxnum = (nu + 1) * (nv + 1);
    m->vtxA = static_cast<NVtxDat*>(std::calloc(static_cast<std::size_t>(m->vtxnum), sizeof(NVtxDat)));
    for (int k = 0; k < m->vtxnum; ++k) {
      m->vtxA[k].nx = nrm[k][0];
      m->vtxA[k].ny = nrm[k][1];
      m->vtxA[k].nz = nrm[k][2];
    }
    return m;
  }
};

// ---- Division services ------------------------------------------------

TEST_F(MeshGridTest, RangeMoveKeepsOrderOnEveryRange) {
  struct Case {
    const char* name;
    std::vector<double> in;
    double s, e;
    std::vector<double> want;
  };
  const Case cases[] = {
      {"same length: a shift", {0.0, 0.25, 1.0}, 2.0, 3.0, {2.0, 2.25, 3.0}},
      {"shorter range stays ascending", {0.0, 0.9, 1.0}, 2.0, 2.5, {2.0, 2.45, 2.5}},
      {"longer range", {0.0, 0.5, 1.0}, 2.0, 3.5, {2.0, 2.75, 3.5}},
      {"one value", {7.0}, 2.0, 3.0, {2.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<double> v = c.in;
    EXPECT_EQ(NSglbNExPrRng(static_cast<int>(v.size()), v.data(), c.s, c.e), 0);
    for (std::size_t i = 0; i < v.size(); ++i) EXPECT_NEAR(v[i], c.want[i], 1e-15);
  }
}

// A cell (0,0,0), (1,0,0), (0,1,0), (1,1,h): its diagonals pass each other
// at h / sqrt(h^2 + 4) ... computed plainly as the distance of two lines.
double DiagonalGap(double h) {
  const V3 d1 = {1, 1, h}, d2 = {-1, 1, 0}, w = {1, 0, 0};
  const V3 n = Cross(d1, d2);
  return std::fabs(Dot(w, n)) / Norm(n);
}

TEST_F(MeshGridTest, CellCountFromTheTwistOfItsDiagonals) {
  const double up[3] = {0, 0, 1}, down[3] = {0, 0, -1};
  auto count = [&](double h, int ofsdir, double ofs, double chk, int* st) {
    const double p1[3] = {0, 0, 0}, p2[3] = {1, 0, 0}, p3[3] = {0, 1, 0}, p4[3] = {1, 1, h};
    int cnt = -1;
    *st = NSglbNMshDvNm(nullptr, p1, up, p2, up, p3, up, p4, down, ofsdir, ofs, kTol, chk, &cnt);
    return cnt;
  };
  int st = 0;
  EXPECT_EQ(count(0.0, 0, 0.0, 0.001, &st), 0) << "flat";
  for (double h : {0.05, 0.5}) {
    const int want = static_cast<int>(std::sqrt((0.5 * DiagonalGap(h) - 1e-8) / 0.001));
    EXPECT_EQ(count(h, 0, 0.0, 0.001, &st), want) << h;
    EXPECT_EQ(st, 0);
  }
  // Along the normals the fourth corner comes down by 0.25 and the others
  // go up: flat. Against them the twist doubles.
  EXPECT_EQ(count(0.5, 1, 0.25, 0.001, &st), 0);
  EXPECT_EQ(count(0.5, 2, 0.25, 0.001, &st),
            static_cast<int>(std::sqrt((0.5 * DiagonalGap(1.0) - 1e-8) / 0.001)));
  EXPECT_EQ(count(5.0, 0, 0.0, 1e-6, &st), 50);
  EXPECT_EQ(st, 1);
  // A diagonal shorter than the distance tolerance.
  const double p[3] = {0, 0, 0}, q[3] = {0.0005, 0.0, 0.0}, r[3] = {0, 0.0005, 0}, s[3] = {0.0005, 0.0005, 1e-4};
  int cnt = -1;
  EXPECT_EQ(NSglbNMshDvNm(nullptr, p, up, q, up, r, up, s, up, 0, 0.0, kTol, 1e-9, &cnt), 0);
  EXPECT_EQ(cnt, 0);
}

TEST_F(MeshGridTest, ParameterListRefinedByChordsOfTheOffsetCircle) {
  const double R = 10.0;
  YSrf* cyl = Surface(NSATR_CYL, CylinderRec(R, 5, 0, 6));
  const double prmtol[2] = {1e-4, 1e-4};
  // Deviation at k/8 of a span of angle a on radius r.
  auto wantList = [](const std::vector<double>& p, double r, double chk) {
    std::vector<double> out{p[0]};
    for (std::size_t i = 0; i + 1 < p.size(); ++i) {
      const double a = p[i + 1] - p[i];
      int c = 0;
      for (int k = 1; k <= 7; ++k) {
        if (r * (std::cos((k / 8.0 - 0.5) * a) - std::cos(0.5 * a)) > chk) ++c;
      }
      for (int j = 1; j <= c; ++j) out.push_back(p[i] + j * a / (c + 1));
      out.push_back(p[i + 1]);
    }
    return out;
  };
  // The normals of this cylinder point away from its axis.
  struct Case {
    const char* name;
    int ofsdir;
    double r;
  };
  const Case cases[] = {{"no offset", 0, R}, {"along the normals", 1, R + 3}, {"against them", 2, R - 3}};
  const std::vector<double> prm = {0.0, 0.4, 1.3};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    int n = 0;
    double* list = nullptr;
    ASSERT_EQ(NSglbNPrPreCk(cyl, 2, 1.0, 3, prm.data(), c.ofsdir, 3.0, kTol, prmtol, 0.01, &n, &list), 0);
    const std::vector<double> want = wantList(prm, c.r, 0.01);
    ASSERT_EQ(n, static_cast<int>(want.size()));
    for (int i = 0; i < n; ++i) EXPECT_NEAR(list[i], want[i], 1e-14);
    BmFreeArea(list);
  }
  int n = 0;
  double* list = nullptr;
  const std::vector<double> fine = {0.0, 0.01, 0.02};
  EXPECT_EQ(NSglbNPrPreCk(cyl, 2, 1.0, 3, fine.data(), 0, 0.0, kTol, prmtol, 0.01, &n, &list), 1);
  EXPECT_EQ(list, nullptr);
  EXPECT_EQ(NSglbNPrPreCk(cyl, 2, 1.0, 1, fine.data(), 0, 0.0, kTol, prmtol, 0.01, &n, &list), -2);
  const std::vector<double> tiny = {0.0, 5e-5};
  EXPECT_EQ(NSglbNPrPreCk(cyl, 2, 1.0, 2, tiny.data(), 0, 0.0, kTol, prmtol, 0.01, &n, &list), 10);
  // Along v (uvflg 1) the cylinder is straight: nothing to divide.
  const std::vector<double> vs = {0.0, 5.0};
  EXPECT_EQ(NSglbNPrPreCk(cyl, 1, 1.0, 2, vs.data(), 0, 0.0, kTol, prmtol, 0.01, &n, &list), 1);
}

// ---- Initial patches ----------------------------------------------------

TEST_F(MeshGridTest, PlaneIsOnePatch) {
  YSrf* s = Surface(NSATR_PLN, entenc::pln({0, {-5, 5, -3, 3, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 0, 1}, 0}));
  const double prmtol[2] = {0.001, 0.001};
  NPchDat* pch = nullptr;
  ASSERT_EQ(NSglbNInPcCre(page_, s, 0, 0.0, kTol, prmtol, 0.01, 0.0075, &pch), 0);
  EXPECT_EQ(pch->unum, 1);
  EXPECT_EQ(pch->vnum, 1);
  EXPECT_EQ(pch->udvkind, 2);
  EXPECT_EQ(pch->vdvkind, 2);
  const YParea* pa = s->parea_p;
  EXPECT_EQ(ListOf(pch->uprmA, 1), (std::vector<double>{pa->su, pa->eu}));
  EXPECT_EQ(ListOf(pch->vprmA, 1), (std::vector<double>{pa->sv, pa->ev}));
}

// The arcs of a u list: ascending from su to eu, each sagitta within plytol
// on radius r.
void ExpectArcs(const NPchDat* pch, double su, double eu, double r, double plytol) {
  const std::vector<double> U = ListOf(pch->uprmA, pch->unum);
  EXPECT_DOUBLE_EQ(U.front(), su);
  EXPECT_DOUBLE_EQ(U.back(), eu);
  ExpectAscending(U, "u");
  for (std::size_t i = 1; i < U.size(); ++i) {
    EXPECT_LE(Sagitta(r, U[i] - U[i - 1]), plytol * (1 + 1e-9)) << "arc " << i;
  }
}

TEST_F(MeshGridTest, CylinderArcsKeepTheirSagittaOnTheOffsetRadius) {
  const double prmtol[2] = {1e-4, 0.001};
  const double plytol = 0.0075;
  std::vector<int> counts;
  for (double R : {5.0, 50.0}) {
    YSrf* s = Surface(NSATR_CYL, CylinderRec(R, 10, 0, kPi));
    for (int ofsdir : {0, 1, 2}) {
      SCOPED_TRACE(testing::Message() << "R " << R << " ofsdir " << ofsdir);
      NPchDat* pch = nullptr;
      ASSERT_EQ(NSglbNInPcCre(page_, s, ofsdir, 4.0, kTol, prmtol, 0.01, plytol, &pch), 0);
      EXPECT_EQ(pch->vnum, 1);
      EXPECT_EQ(pch->udvkind, 2);
      ExpectArcs(pch, 0.0, kPi, ofsdir != 0 ? R + 4.0 : R, plytol);
      counts.push_back(pch->unum);
    }
  }
  // More arcs for the larger radius; the offset enlarges the radius on
  // either side.
  EXPECT_LT(counts[0], counts[3]);
  EXPECT_LT(counts[0], counts[1]);
  EXPECT_EQ(counts[1], counts[2]);
}

TEST_F(MeshGridTest, LeftTurningCylinderDividesTheSameQuarter) {
  // The record's frame stays right-handed (x × y = z) while the surface
  // turns left: the arcs still run over the quarter su..eu.
  const double prmtol[2] = {1e-4, 1e-4};
  YSrf* s = Surface(NSATR_CYL, entenc::cyl({2, 0, 0, BigBox(), {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, 5, 10,
                                            0, kPi / 2, {0, 0, 1}}));
  NPchDat* pch = nullptr;
  ASSERT_EQ(NSglbNInPcCre(page_, s, 0, 0.0, kTol, prmtol, 0.01, 0.0075, &pch), 0);
  ExpectArcs(pch, 0.0, kPi / 2, 10.0, 0.0075);
  EXPECT_LT(pch->unum, 30);
}

TEST_F(MeshGridTest, SphereDividesBothDirectionsIntoArcs) {
  YSrf* s = Surface(NSATR_SPH, SphereRec(8.0, nullptr));
  const double prmtol[2] = {1e-4, 1e-4};
  NPchDat* pch = nullptr;
  ASSERT_EQ(NSglbNInPcCre(page_, s, 0, 0.0, kTol, prmtol, 0.01, 0.005, &pch), 0);
  ExpectArcs(pch, 0.0, 2 * kPi, 8.0, 0.005);
  std::vector<double> V = ListOf(pch->vprmA, pch->vnum);
  EXPECT_DOUBLE_EQ(V.front(), -kPi / 2);
  EXPECT_DOUBLE_EQ(V.back(), kPi / 2);
  ExpectAscending(V, "v");
  for (std::size_t i = 1; i < V.size(); ++i) EXPECT_LE(Sagitta(8.0, V[i] - V[i - 1]), 0.005 * (1 + 1e-9));
}

TEST_F(MeshGridTest, FreeSurfaceTakesItsBreakPoints) {
  std::vector<double> cp;
  for (int j = 0; j < 7; ++j) {
    for (int i = 0; i < 10; ++i) {
      for (double c : {1.0 * i, 1.0 * j, 0.1 * i * j}) cp.push_back(c);
    }
  }
  YSrf* s = Surface(NSATR_FSRF, entenc::fsrf(FreeSurface(3, 3, {0, 1, 2.5, 3}, {0, 0.5, 2}, 3, 3, cp), nullptr));
  const double prmtol[2] = {0.001, 0.001};
  NPchDat* pch = nullptr;
  ASSERT_EQ(NSglbNInPcCre(page_, s, 0, 0.0, kTol, prmtol, 0.01, 0.0075, &pch), 0);
  EXPECT_EQ(pch->unum, 3);
  EXPECT_EQ(pch->vnum, 2);
  EXPECT_EQ(pch->udvkind, 1);
  EXPECT_EQ(pch->vdvkind, 1);
  EXPECT_EQ(ListOf(pch->uprmA, 3), (std::vector<double>{0, 1, 2.5, 3}));
  EXPECT_EQ(ListOf(pch->vprmA, 2), (std::vector<double>{0, 0.5, 2}));
}

TEST_F(MeshGridTest, RevolutionOfALineAndOfAnArc) {
  const double prmtol[2] = {1e-4, 1e-4};
  {
    SCOPED_TRACE("line profile from radius 2 to 4");
    YSrf* s = Surface(NSATR_REV, entenc::rev_store({0, 0, BigBox(), 1, 0, {0, 0, 0}, {0, 0, 1}, 0.0, 3.0, {0, 0, 1}},
                                                         NSATR_LIN, entenc::lin({BigBox(), {2, 0, 0}, {4, 0, 5}}), nullptr));
    NPchDat* pch = nullptr;
    ASSERT_EQ(NSglbNInPcCre(page_, s, 1, 1.0, kTol, prmtol, 0.01, 0.005, &pch), 0);
    ExpectArcs(pch, 0.0, 3.0, 5.0, 0.005);
    EXPECT_EQ(pch->vnum, 1);
    EXPECT_EQ(pch->vdvkind, 2);
  }
  {
    SCOPED_TRACE("arc profile, parameter area cut to a part of the arc");
    YSrf* s = Surface(NSATR_REV, TorusRec());
    // A cut parameter area, as a face using part of the tube has.
    s->parea_p->sv = 0.5;
    s->parea_p->ev = 1.0;
    NPchDat* pch = nullptr;
    ASSERT_EQ(NSglbNInPcCre(page_, s, 0, 0.0, kTol, prmtol, 0.01, 0.005, &pch), 0);
    ExpectArcs(pch, 0.0, 3.0, 8.0, 0.005);
    const std::vector<double> V = ListOf(pch->vprmA, pch->vnum);
    EXPECT_DOUBLE_EQ(V.front(), 0.5);
    EXPECT_DOUBLE_EQ(V.back(), 1.0);
    ExpectAscending(V, "v");
    for (std::size_t i = 1; i < V.size(); ++i) EXPECT_LE(Sagitta(2.0, V[i] - V[i - 1]), 0.005 * (1 + 1e-9));
  }
  {
    SCOPED_TRACE("profile on its axis");
    YSrf* s = Surface(NSATR_REV, entenc::rev_store({0, 0, BigBox(), 1, 0, {0, 0, 0}, {0, 0, 1}, 0.0, 3.0, {0, 0, 1}},
                                                   NSATR_LIN, entenc::lin({BigBox(), {2, 0, 0}, {4, 0, 5}}), nullptr));
    // The line moved within 0.005 of the axis.
    auto* line = static_cast<YLinAtr*>(static_cast<YRvlAtr*>(s->bsrf_p->attribute_u)->crv_p->bcrv_p->attribute_u);
    line->pnt[0] = 0.005;
    line->pnt[1] = line->pnt[2] = 0.0;
    line->drc_vec[0] = line->drc_vec[1] = 0.0;
    NPchDat* pch = nullptr;
    EXPECT_EQ(NSglbNInPcCre(page_, s, 0, 0.0, kTol, prmtol, 0.01, 0.005, &pch), -12);
    EXPECT_EQ(pch, nullptr);
  }
}

TEST_F(MeshGridTest, SweptArcDividesOnTheCurvesOwnParameters) {
  // The generating arc runs from angle 1 to 2.5 of its circle: u lives
  // there, not from 0.
  const double a0 = 1.0, a1 = 2.5, r = 6.0;
  const entenc::Tbl tbl = {0, 0, 0, BigBox(), {0, 0, 1}, {0, 0, 0}, 4.0, {0, 0, 1}};
  YSrf* s = Surface(NSATR_TBL, entenc::tbl_store(tbl, NSATR_CARC,
                                                      entenc::carc({BigBox(), {0, 0, 0}, {0, 0, 1}, r,
                                                                    {r * std::cos(a0), r * std::sin(a0), 0},
                                                                    {r * std::cos(a1), r * std::sin(a1), 0}})));
  const double prmtol[2] = {1e-4, 1e-4};
  NPchDat* pch = nullptr;
  ASSERT_EQ(NSglbNInPcCre(page_, s, 0, 0.0, kTol, prmtol, 0.01, 0.0075, &pch), 0);
  const std::vector<double> U = ListOf(pch->uprmA, pch->unum);
  ExpectArcs(pch, U.front(), U.back(), r, 0.0075);
  // The list spans the arc from its start to its end point.
  ExpectNearRel(SurfaceAt(s, U.front(), 0.0), {r * std::cos(a0), r * std::sin(a0), 0.0}, 1e-12, "start");
  ExpectNearRel(SurfaceAt(s, U.back(), 0.0), {r * std::cos(a1), r * std::sin(a1), 0.0}, 1e-12, "end");
  for (double u : U) EXPECT_NEAR(Norm(SurfaceAt(s, u, 0.0)), r, 1e-12);
  EXPECT_NEAR(U.back() - U.front(), a1 - a0, 1e-12);
  EXPECT_EQ(pch->vnum, 1);
}

TEST_F(MeshGridTest, UnknownKindIsRefused) {
  YSrf* s = Surface(NSATR_CYL, CylinderRec(5, 5, 0, 1));
  const YeStyp keep = s->bsrf_p->styp;
  s->bsrf_p->styp = static_cast<YeStyp>(9);
  const double prmtol[2] = {1e-4, 1e-4};
  NPchDat* pch = nullptr;
  EXPECT_EQ(NSglbNInPcCre(page_, s, 0, 0.0, kTol, prmtol, 0.01, 0.0075, &pch), -2);
  s->bsrf_p->styp = keep;
}

// ---- Patch division -----------------------------------------------------

TEST_F(MeshGridTest, SelectionKeepsSamplesAwayFromTheEnds) {
  const double prm[] = {0.0, 0.05, 0.3, 0.98, 1.0, 1.5, 2.0};
  double list[9];
  int cnt = 0;
  ASSERT_EQ(NSglbNPcUVDv_01(7, prm, 0.0, 1.0, 0.1, &cnt, list), 0);
  EXPECT_EQ(std::vector<double>(list, list + cnt), (std::vector<double>{0.0, 0.3, 1.0}));
  // The last sample is never taken; samples beyond b end the walk.
  ASSERT_EQ(NSglbNPcUVDv_01(7, prm, 1.2, 2.0, 0.1, &cnt, list), 0);
  EXPECT_EQ(std::vector<double>(list, list + cnt), (std::vector<double>{1.2, 1.5, 2.0}));
  EXPECT_EQ(NSglbNPcUVDv_01(7, prm, 1.0, 0.5, 0.1, &cnt, list), -1);
}

TEST_F(MeshGridTest, SpanCountFromTheBendOfAnArc) {
  const double prmtol[2] = {1e-4, 1e-4};
  for (double a : {0.05, 0.2, 0.6}) {
    const double r = 10.0;
    const double P[3] = {r, 0, 0}, M[3] = {r * std::cos(a / 2), r * std::sin(a / 2), 0},
                 C[3] = {r * std::cos(a), r * std::sin(a), 0};
    const double chk = 0.001;
    const double s = 2.0 * (2.0 * r * std::sin(a / 2)) * std::sin(a / 4);
    const int want = Sagitta(r, a) < chk ? 0 : std::min(15, static_cast<int>(std::sqrt(s / (8 * chk))) + 1);
    int cnt = -1;
    EXPECT_EQ(NSglbNPcUVDv_02(P, M, C, kTol, prmtol, chk, &cnt), 0);
    EXPECT_EQ(cnt, want) << "angle " << a;
  }
  // Exactly at the tolerance a span counts; just below it does not; a
  // sharp bend stops at 15.
  const double P[3] = {-1, 0, 0}, M[3] = {0, 0.125, 0}, C[3] = {1, 0, 0}, S[3] = {0, 40, 0};
  int cnt = -1;
  NSglbNPcUVDv_02(P, M, C, kTol, prmtol, 0.125, &cnt);
  EXPECT_GE(cnt, 1);
  NSglbNPcUVDv_02(P, M, C, kTol, prmtol, std::nextafter(0.125, 1.0), &cnt);
  EXPECT_EQ(cnt, 0);
  NSglbNPcUVDv_02(P, S, C, kTol, prmtol, 1e-6, &cnt);
  EXPECT_EQ(cnt, 15);
}

TEST_F(MeshGridTest, AnalyticAndFlatSurfacesGetNoDivisionLists) {
  const double prmtol[2] = {1e-4, 1e-4};
  YSrf* cyl = Surface(NSATR_CYL, CylinderRec(5, 5, 0, 2));
  NPchDat* pch = nullptr;
  ASSERT_EQ(NSglbNInPcCre(page_, cyl, 0, 0.0, kTol, prmtol, 0.01, 0.0075, &pch), 0);
  const Loops loops({0, 0, 2, 5});
  NDivDat* ud = reinterpret_cast<NDivDat*>(1);
  NDivDat* vd = reinterpret_cast<NDivDat*>(1);
  EXPECT_EQ(NSglbNPcUVDv(page_, pch, cyl, &loops.set, 0, 0.0, kTol, prmtol, 0.01, 0.0075, &ud, &vd), 0);
  EXPECT_EQ(ud, nullptr);
  EXPECT_EQ(vd, nullptr);
  // A flat free surface of 2 x 2 patches.
  std::vector<double> cp;
  for (int j = 0; j < 5; ++j) {
    for (int i = 0; i < 5; ++i) {
      for (double c : {1.0 * i, 1.0 * j, 0.5 * i - 0.25 * j}) cp.push_back(c);
    }
  }
  YSrf* flat = Surface(NSATR_FSRF, entenc::fsrf(FreeSurface(2, 2, {0, 1, 2}, {0, 1, 2}, 2, 2, cp), nullptr));
  ASSERT_EQ(NSglbNInPcCre(page_, flat, 0, 0.0, kTol, prmtol, 0.01, 0.0075, &pch), 0);
  const Loops all({0, 0, 2, 2});
  ASSERT_EQ(NSglbNPcUVDv(page_, pch, flat, &all.set, 3, 1.0, kTol, prmtol, 0.01, 0.0075, &ud, &vd), 0);
  ASSERT_NE(ud, nullptr);
  ASSERT_NE(vd, nullptr);
  for (int a = 0; a < 2; ++a) {
    EXPECT_EQ(ud[a].dvnum, 0);
    EXPECT_EQ(vd[a].dvnum, 0);
    EXPECT_EQ(ud[a].prmA, nullptr);
  }
  NSglbNDivFre(ud, 2);
  NSglbNDivFre(vd, 2);
}

// ---- The grid -------------------------------------------------------------

TEST_F(MeshGridTest, PlaneGridAndAHoleLine) {
  YSrf* s = Surface(NSATR_PLN, entenc::pln({0, {0, 4, 0, 4, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 0, 1}, 0}));
  const YParea* pa = s->parea_p;
  const double prmtol[2] = {0.001, 0.001};
  NPchDat* pch = nullptr;
  ASSERT_EQ(NSglbNInPcCre(page_, s, 0, 0.0, kTol, prmtol, 0.01, 0.0075, &pch), 0);
  {
    const Loops loops({pa->su, pa->sv, pa->eu, pa->ev});
    NMshDat* m = nullptr;
    ASSERT_EQ(NSglbNInMhCre(page_, pch, s, &loops.set, 0, 0.0, kTol, prmtol, 0.01, 0.0075, &m), 0);
    grids_.push_back(m);
    EXPECT_EQ(m->unum, 1);
    EXPECT_EQ(m->vnum, 1);
    ASSERT_NE(m->facflg, nullptr);
    EXPECT_EQ(m->facflg[0] + m->facflg[1], 0);
    EXPECT_EQ(m->us + m->ue + m->vs + m->ve, 0);
  }
  {
    const double hu = pa->su + 0.3 * (pa->eu - pa->su), hv = pa->sv + 0.6 * (pa->ev - pa->sv);
    const Loops loops({pa->su, pa->sv, pa->eu, pa->ev}, {{hu - 0.1, hv - 0.1, hu + 0.1, hv + 0.1}});
    NMshDat* m = nullptr;
    ASSERT_EQ(NSglbNInMhCre(page_, pch, s, &loops.set, 0, 0.0, kTol, prmtol, 0.01, 0.0075, &m), 0);
    grids_.push_back(m);
    // unum = vnum: the new line is a u value through the hole's middle.
    EXPECT_EQ(ListOf(m->uprmA, m->unum), (std::vector<double>{pa->su, hu, pa->eu}));
    EXPECT_EQ(m->vnum, 1);
  }
}

TEST_F(MeshGridTest, HoleLines) {
  const double prmtol[2] = {0.01, 0.02};
  struct Case {
    const char* name;
    std::vector<double> U, V;
    std::vector<std::vector<double>> holes;
    int st;
    std::vector<double> want;  // the new list of the direction crossed
  };
  const Case cases[] = {
      {"two holes in one interval, apart", {0, 1}, {0, 1, 2}, {{0.2, 0, 0.3, 1}, {0.6, 0, 0.7, 1}}, 0, {0, 0.25, 0.65, 1}},
      {"two holes closer than the tolerance", {0, 1}, {0, 1, 2}, {{0.2, 0, 0.3, 1}, {0.21, 0, 0.3, 1}}, 0, {0, 0.25, 1}},
      {"a hole on a grid line", {0, 0.5, 1}, {0, 1, 2}, {{0.49, 0, 0.52, 1}}, 1, {0, 0.5, 1}},
      {"more v intervals than u: across v", {0, 1, 2, 3}, {0, 1}, {{0, 0.4, 1, 0.5}}, 0, {0, 0.45, 1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NMshDat* m = Grid(c.U, c.V);
    const Loops loops({0, 0, 3, 3}, c.holes);
    EXPECT_EQ(NSglbNMshPrAd(page_, &loops.set, kTol, prmtol, m), c.st);
    const bool across_u = c.U.size() <= c.V.size();
    const std::vector<double> got = across_u ? ListOf(m->uprmA, m->unum) : ListOf(m->vprmA, m->vnum);
    ASSERT_EQ(got.size(), c.want.size());
    for (std::size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], c.want[i], 1e-15);
  }
  // One outer loop only: nothing to add.
  NMshDat* m = Grid({0, 1}, {0, 1});
  const Loops one({0, 0, 1, 1});
  EXPECT_EQ(NSglbNMshPrAd(page_, &one.set, kTol, prmtol, m), 1);
  EXPECT_EQ(NSglbNMshPrAd(page_, &one.set, kTol, prmtol, Grid({0}, {0, 1})), -2);
}

TEST_F(MeshGridTest, HoleLinesForMoreHolesThanAThousand) {
  NMshDat* m = Grid({0, 1}, {0, 1, 2});
  std::vector<std::vector<double>> holes;
  for (int k = 0; k < 1200; ++k) {
    const double c = (k + 1) / 1201.0;
    holes.push_back({c - 1e-5, 0.2, c + 1e-5, 0.3});
  }
  const Loops loops({0, 0, 1, 2}, holes);
  const double prmtol[2] = {1e-5, 1e-5};
  ASSERT_EQ(NSglbNMshPrAd(page_, &loops.set, kTol, prmtol, m), 0);
  ASSERT_EQ(m->unum, 1201);
  const std::vector<double> U = ListOf(m->uprmA, m->unum);
  ExpectAscending(U, "u");
  EXPECT_NEAR(U[600], 600 / 1201.0, 1e-15);
}

TEST_F(MeshGridTest, ReDivisionLimits) {
  const double prmtol[2] = {1e-4, 1e-4};
  NPchDat pch{};
  pch.unum = pch.vnum = 3;
  const Loops loops({0, 0, 3, 3});
  YSrf* sheet = TwistedSheet(0.5);
  auto grid = [&](int nu, int nv) {
    std::vector<double> U, V;
    for (int i = 0; i <= nu; ++i) U.push_back(3.0 * i / nu);
    for (int j = 0; j <= nv; ++j) V.push_back(3.0 * j / nv);
    return Grid(U, V);
  };
  EXPECT_EQ(NSglbNMshReDv(page_, &pch, sheet, &loops.set, 0, 0.0, kTol, prmtol, 0.001, grid(7, 7)), 1);
  NMshDat* m = grid(6, 7);
  EXPECT_EQ(NSglbNMshReDv(page_, &pch, sheet, &loops.set, 0, 0.0, kTol, prmtol, 0.001, m), 0);
  EXPECT_GT(m->unum, 6);
  ExpectAscending(ListOf(m->uprmA, m->unum), "u");
  // An analytic surface is never re-divided.
  YSrf* cyl = Surface(NSATR_CYL, CylinderRec(5, 5, 0, 2));
  EXPECT_EQ(NSglbNMshReDv(page_, &pch, cyl, &loops.set, 0, 0.0, kTol, prmtol, 0.001, grid(1, 1)), 1);
  // A cell needing more than 50: 50 equally spaced lines in each of its
  // intervals.
  NPchDat one{};
  one.unum = one.vnum = 1;
  YSrf* steep = TwistedSheet(3.0);
  NMshDat* c = Grid({0, 1}, {0, 1});
  EXPECT_EQ(NSglbNMshReDv(page_, &one, steep, &loops.set, 0, 0.0, kTol, prmtol, 1e-5, c), 2);
  ASSERT_EQ(c->unum, 51);
  ASSERT_EQ(c->vnum, 51);
  for (int k = 0; k <= 51; ++k) EXPECT_NEAR(c->uprmA[k], k / 51.0, 1e-15);
}

TEST_F(MeshGridTest, FreeSurfaceGridCutToItsOuterLoop) {
  YSrf* s = TwistedSheet(0.0);
  const double prmtol[2] = {1e-3, 1e-3};
  NPchDat* pch = nullptr;
  ASSERT_EQ(NSglbNInPcCre(page_, s, 0, 0.0, kTol, prmtol, 0.01, 0.0075, &pch), 0);
  {
    SCOPED_TRACE("the middle third in u");
    const Loops loops({1.2, 0, 1.8, 3});
    NMshDat* m = nullptr;
    ASSERT_EQ(NSglbNInMhCre(page_, pch, s, &loops.set, 0, 0.0, kTol, prmtol, 0.01, 0.0075, &m), 0);
    grids_.push_back(m);
    EXPECT_EQ(ListOf(m->uprmA, m->unum), (std::vector<double>{1.2, 1.8}));
    EXPECT_EQ(ListOf(m->vprmA, m->vnum), (std::vector<double>{0, 1, 2, 3}));
  }
  {
    SCOPED_TRACE("from inside the first patch to inside the last");
    const Loops loops({0.5, 0, 2.5, 3});
    NMshDat* m = nullptr;
    ASSERT_EQ(NSglbNInMhCre(page_, pch, s, &loops.set, 0, 0.0, kTol, prmtol, 0.01, 0.0075, &m), 0);
    grids_.push_back(m);
    EXPECT_EQ(ListOf(m->uprmA, m->unum), (std::vector<double>{0.5, 1, 2, 2.5}));
  }
  {
    SCOPED_TRACE("the whole range");
    const Loops loops({0, 0, 3, 3});
    NMshDat* m = nullptr;
    ASSERT_EQ(NSglbNInMhCre(page_, pch, s, &loops.set, 0, 0.0, kTol, prmtol, 0.01, 0.0075, &m), 0);
    grids_.push_back(m);
    EXPECT_EQ(ListOf(m->uprmA, m->unum), (std::vector<double>{0, 1, 2, 3}));
    EXPECT_EQ(ListOf(m->vprmA, m->vnum), (std::vector<double>{0, 1, 2, 3}));
  }
}

TEST_F(MeshGridTest, PoleFlags) {
  const double prmtol[2] = {1e-3, 1e-3};
  struct Case {
    const char* name;
    std::uint8_t polev;
    int vs, ve;
  };
  for (const Case& c : {Case{"both ends", 4, 1, 1}, Case{"the end only", 3, 0, 1}}) {
    SCOPED_TRACE(c.name);
    entenc::PolIf pole{};
    pole.poleu = 1;
    pole.polev = c.polev;
    pole.vspar = -kPi / 2;
    pole.vepar = kPi / 2;
    pole.vspnt = {0, 0, -8};
    pole.vepnt = {0, 0, 8};
    YSrf* s = Surface(NSATR_SPH, SphereRec(8.0, &pole));
    NPchDat* pch = nullptr;
    ASSERT_EQ(NSglbNInPcCre(page_, s, 0, 0.0, kTol, prmtol, 0.1, 0.05, &pch), 0);
    const Loops loops({0, -kPi / 2, 2 * kPi, kPi / 2});
    NMshDat* m = nullptr;
    ASSERT_EQ(NSglbNInMhCre(page_, pch, s, &loops.set, 0, 0.0, kTol, prmtol, 0.1, 0.05, &m), 0);
    grids_.push_back(m);
    EXPECT_EQ(m->us + m->ue, 0);
    EXPECT_EQ(m->vs, c.vs);
    EXPECT_EQ(m->ve, c.ve);
    if (c.vs == 1) {
      EXPECT_EQ(m->vsprm, -kPi / 2);
    }
    EXPECT_EQ(m->veprm, kPi / 2);
  }
  // A free surface with a pole at the start of u whose outer loop begins
  // beyond it.
  std::vector<double> cp;
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 4; ++i) {
      for (double c : {i == 0 ? 0.0 : 1.0 * i, i == 0 ? 0.0 : 1.0 * j, 0.0}) cp.push_back(c);
    }
  }
  entenc::PolIf pole{};
  pole.poleu = 2;
  pole.polev = 1;
  pole.uspar = 0.0;
  YSrf* fan = Surface(NSATR_FSRF, entenc::fsrf(FreeSurface(1, 1, {0, 1, 2, 3}, {0, 1}, 1, 1, cp), &pole));
  NPchDat* pch = nullptr;
  ASSERT_EQ(NSglbNInPcCre(page_, fan, 0, 0.0, kTol, prmtol, 0.01, 0.0075, &pch), 0);
  for (double lo : {0.0, 0.5}) {
    const Loops loops({lo, 0, 3, 1});
    NMshDat* m = nullptr;
    ASSERT_EQ(NSglbNInMhCre(page_, pch, fan, &loops.set, 0, 0.0, kTol, prmtol, 0.01, 0.0075, &m), 0);
    grids_.push_back(m);
    EXPECT_EQ(m->us, lo == 0.0 ? 1 : 0) << "loop from " << lo;
  }
}

// ---- Vertices -----------------------------------------------------------

TEST_F(MeshGridTest, VerticesLieOnTheSurfaceWithUnitNormals) {
  const double R = 7.0;
  YSrf* cyl = Surface(NSATR_CYL, CylinderRec(R, 4, 0.5, 2.5));
  YSrf* sph = Surface(NSATR_SPH, SphereRec(R, nullptr));
  YSrf* wave = Surface(NSATR_FSRF, WaveRec());
  for (YSrf* s : {cyl, sph, wave}) {
    NMshDat* m = Mesh(s, 0, 0.0, 0.05);
    ASSERT_NE(m, nullptr);
    ASSERT_EQ(m->vtxnum, (m->unum + 1) * (m->vnum + 1));
    for (int j = 0; j <= m->vnum; ++j) {
      for (int i = 0; i <= m->unum; ++i) {
        const double u = m->uprmA[i], v = m->vprmA[j];
        const NVtxDat& x = m->vtxA[j * (m->unum + 1) + i];
        V3 want;
        if (s == cyl) {
          want = {R * std::cos(u), R * std::sin(u), v};
        } else if (s == sph) {
          want = {R * std::cos(v) * std::cos(u), R * std::cos(v) * std::sin(u), R * std::sin(v)};
        } else {
          want = SurfaceAt(s, u, v);
        }
        ExpectNearRel({x.x, x.y, x.z}, want, 1e-12, "vertex");
        EXPECT_NEAR(Norm({x.nx, x.ny, x.nz}), 1.0, 1e-12);
      }
    }
  }
}

TEST_F(MeshGridTest, ConeApexRowHoldsThePolePoint) {
  YSrf* cone = Surface(NSATR_CONE, ConeRec());
  NMshDat* m = Mesh(cone, 0, 0.0, 0.05);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(m->ve, 1);
  EXPECT_DOUBLE_EQ(m->vprmA[m->vnum], 8.0);
  for (int i = 0; i <= m->unum; ++i) {
    const NVtxDat& x = m->vtxA[m->vnum * (m->unum + 1) + i];
    EXPECT_EQ(V3({x.x, x.y, x.z}), V3({0, 0, 8})) << i;
    EXPECT_NEAR(Norm({x.nx, x.ny, x.nz}), 1.0, 1e-12);
  }
  // The apex row's edges along u are too short: its upper-left triangles
  // are degenerate along u.
  for (int i = 0; i < m->unum; ++i) EXPECT_EQ(m->dgnflg[2 * ((m->vnum - 1) * m->unum + i)], 1) << i;
}

TEST_F(MeshGridTest, ZeroWidthColumnMarksItsTriangles) {
  YSrf* s = Surface(NSATR_PLN, entenc::pln({0, {0, 4, 0, 4, 0, 0}, {0, 0, 0}, {0, 0, 1}, {0, 0, 1}, 0}));
  const double a = s->parea_p->su, b = s->parea_p->eu, c = s->parea_p->sv, d = s->parea_p->ev;
  NMshDat* m = Grid({a, 0.5 * (a + b), 0.5 * (a + b), b}, {c, 0.5 * (c + d), d});
  ASSERT_EQ(NSglbEVtxCre(page_, s, kTol, 1.0e-4, 0, m), 0);
  for (int j = 0; j < 2; ++j) {
    for (int i = 0; i < 3; ++i) {
      const int f = 2 * (j * 3 + i);
      EXPECT_EQ(m->dgnflg[f], i == 1 ? 1 : 0) << "upper-left " << i << "," << j;
      EXPECT_EQ(m->dgnflg[f + 1], i == 1 ? 1 : 0) << "lower-right " << i << "," << j;
    }
  }
}

V3 NormalOf(const NMshDat* m, int k) { return {m->vtxA[k].nx, m->vtxA[k].ny, m->vtxA[k].nz}; }

TEST_F(MeshGridTest, NormalAgreement) {
  const V3 up = {0, 0, 1}, dn = {0, 0, -1};
  struct Case {
    const char* name;
    int nu, nv;
    std::vector<int> flipped;  // vertex indexes pointing down
    int st;
    V3 after;  // every normal afterwards (st 0 and 1)
  };
  const Case cases[] = {
      {"all agree", 2, 2, {}, 0, up},
      {"fewer than half flipped", 2, 2, {0, 1}, 1, up},
      {"more than half flipped", 2, 2, {0, 1, 2, 3, 5, 6}, 1, dn},
      {"1 x 1: the upper-right corner", 1, 1, {3}, 1, up},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<V3> n((c.nu + 1) * (c.nv + 1), up);
    for (int k : c.flipped) n[k] = dn;
    NMshDat* m = NormalGrid(c.nu, c.nv, n);
    EXPECT_EQ(NSglbEVtxChk(page_, m), c.st);
    for (int k = 0; k < m->vtxnum; ++k) EXPECT_EQ(NormalOf(m, k), c.after) << k;
  }
  // A neighbour 90 degrees off: a disagreement, nothing reversed.
  std::vector<V3> n(9, up);
  n[0] = {1, 0, 0};
  n[8] = dn;
  NMshDat* m = NormalGrid(2, 2, n);
  EXPECT_EQ(NSglbEVtxChk(page_, m), 2);
  EXPECT_EQ(NormalOf(m, 8), dn);
}

// A unit normal whose angle from (0, 0, 1), read as the comparison reads
// it, is deg exactly; where no double gives exactly deg, the nearest one
// on the side the limit belongs to (from above for 5, from below for 45
// and 175).
V3 AtLimit(double deg) {
  const bool above = deg < 10.0;
  double d = std::cos(deg * kPi / 180.0);
  for (int k = 0; k < 400; ++k) d = std::nextafter(d, 2.0);
  double best = 0.0, bestang = above ? 1e9 : -1e9;
  for (int k = 0; k < 800; ++k, d = std::nextafter(d, -2.0)) {
    const double ang = std::acos(d) * 57.29577951308232;
    if (ang == deg) return {std::sqrt(1.0 - d * d), 0.0, d};
    if (above ? (ang > deg && ang < bestang) : (ang < deg && ang > bestang)) {
      bestang = ang;
      best = d;
    }
  }
  return {std::sqrt(1.0 - best * best), 0.0, best};
}

TEST_F(MeshGridTest, NormalComparisonAtItsLimits) {
  struct Case {
    double deg;
    bool base_flagged;
    int want;
    bool cmp_flagged;
  };
  const Case cases[] = {
      {5.0, false, 0, false},   {5.0, true, 0, false},   {45.0, false, 0, false},
      {175.0, false, 2, false}, {176.0, false, 1, true}, {176.0, true, 0, false},
      {1.0, true, 1, true},     {90.0, false, 2, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.deg << " degrees, base flagged " << c.base_flagged);
    // The limits exactly; other angles as they come.
    const bool limit = c.deg == 5.0 || c.deg == 45.0 || c.deg == 175.0;
    const double a = c.deg * kPi / 180.0;
    const V3 n = limit ? AtLimit(c.deg) : V3{std::sin(a), 0.0, std::cos(a)};
    NMshDat* m = NormalGrid(1, 1, {{0, 0, 1}, n, {0, 0, 1}, {0, 0, 1}});
    std::int32_t flags[4] = {c.base_flagged ? 1 : 0, 0, 0, 0};
    std::int32_t nflag = c.base_flagged ? 1 : 0;
    EXPECT_EQ(NSglbEVtxChk_01(m, 1, 2, flags, &nflag), c.want);
    EXPECT_EQ(flags[1], c.cmp_flagged ? 1 : 0);
    EXPECT_EQ(nflag, (c.base_flagged ? 1 : 0) + (c.cmp_flagged ? 1 : 0));
  }
  NMshDat* m = NormalGrid(1, 1, std::vector<V3>(4, V3{0, 0, 1}));
  std::int32_t flags[4] = {};
  std::int32_t nflag = 0;
  EXPECT_EQ(NSglbEVtxChk_01(m, 0, 2, flags, &nflag), -1);
  EXPECT_EQ(NSglbEVtxChk_01(m, 1, 5, flags, &nflag), -1);
}

TEST_F(MeshGridTest, OffsetFreeSurfaceWithAgreeingNormals) {
  YSrf* dome = Surface(NSATR_FSRF, DomeRec());
  int vst = -9;
  NMshDat* m = Mesh(dome, 3, 2.0, 0.05, nullptr, &vst);
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(vst, 0);
}

}  // namespace
