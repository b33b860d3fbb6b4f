// Guide-line division: the leading line, the aligned second line, guide
// sections and their corrections, the cut positions with their spacing
// along the lines, and the normals at their ends.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "base/bm.h"
#include "machining/clmake/nskvn_clm_internal.h"
#include "tests/machining/clmake/guide_fixture.h"

namespace {

using guidetest::ArcAt;
using guidetest::Guide;
using guidetest::OnSurface;
using guidetest::P3;
using guidetest::ScanRegion;

class GuideDivision : public guidetest::GuideTest {};

// The division of an area of two guide lines; what it makes is released
// at the end.
struct Division {
  NSkvnfOffAreaDat oad{};
  NSkvnfGudRng gud{};
  int num = 0;
  NSkvnfCutPos* cut = nullptr;
  int Run(ScanRegion* reg, Guide* bas, Guide* ast, int arType) {
    oad.arType = arType;
    oad.basLinSP = &bas->rec;
    oad.astLinSP = &ast->rec;
    return NSkvnDivGudLN(&reg->ucr, &oad, &gud, &num, &cut);
  }
  ~Division() {
    BmFreeArea(cut);
    BmFreeArea(gud.areaSP);
  }
};

// Signed area of a closed polyline in the plane (positive counter-clockwise).
double Area(const std::vector<P3>& L) {
  double a = 0;
  for (size_t i = 0; i + 1 < L.size(); ++i) a += L[i][0] * L[i + 1][1] - L[i + 1][0] * L[i][1];
  return a / 2;
}

TEST_F(GuideDivision, StraightGuidesWithBendPoints) {
  ScanRegion reg(-1, 31, -1, 5);
  // Base line with three bend points (x 0, 12, 30), assist line with two:
  // the base line leads.
  Guide bas(OnSurface({{0, 0}, {30, 0}}, 1.0), {0, 12, 30});
  Guide ast(OnSurface({{0, 4}, {2.5, 4}, {7, 4.5}, {30, 4}}, 0.7), {});
  ast.bend[0] = ast.bend.back() = 1;
  Division dv;
  ASSERT_EQ(dv.Run(&reg, &bas, &ast, 1), 0);
  const NSkvnfGudRng& gud = dv.gud;
  const int num = dv.num;
  const NSkvnfCutPos* cut = dv.cut;
  ASSERT_EQ(gud.baseCrv, 1);
  ASSERT_EQ(gud.numArea, 2);
  // Lengths along both lines between the boundaries, measured here.
  int want = 0;
  for (int k = 0; k < 2; ++k) {
    const NSkvnfGudKkn& g = gud.areaSP[k];
    EXPECT_EQ(g.useFlg, 1);
    const double lb = ArcAt(bas.p, g.edLinS.stPntS.tPar) - ArcAt(bas.p, g.stLinS.stPntS.tPar);
    const double la = ArcAt(ast.p, g.edLinS.edPntS.tPar) - ArcAt(ast.p, g.stLinS.edPntS.tPar);
    EXPECT_NEAR(g.gudLngA[0], lb, 1e-9);
    EXPECT_NEAR(g.gudLngA[1], la, 1e-9);
    EXPECT_EQ(g.divNum, std::max(10, static_cast<int>(std::trunc(std::max(lb, la) / 1.0)) + 3));
    want += g.divNum;
  }
  EXPECT_EQ(gud.areaSP[0].stLinS.stPntS.tPar, 0.0);
  EXPECT_EQ(gud.areaSP[0].edLinS.stPntS.tPar, 12.0);
  EXPECT_EQ(gud.areaSP[1].edLinS.stPntS.tPar, 30.0);
  EXPECT_EQ(gud.areaSP[0].stLinS.edPntS.tPar, 0.0);
  EXPECT_EQ(gud.areaSP[1].edLinS.edPntS.tPar, ast.p.size() - 1.0);
  // The shared boundary counts once.
  ASSERT_EQ(num, want - 1);
  int p = 0, checked = 0;
  for (int k = 0; k < 2; ++k) {
    const NSkvnfGudKkn& g = gud.areaSP[k];
    const int count = k == 0 ? g.divNum - 1 : g.divNum;
    const double s0 = ArcAt(bas.p, g.stLinS.stPntS.tPar), s1 = ArcAt(bas.p, g.edLinS.stPntS.tPar);
    const double e0 = ArcAt(ast.p, g.stLinS.edPntS.tPar), e1 = ArcAt(ast.p, g.edLinS.edPntS.tPar);
    for (int i = 0; i < count; ++i, ++p) {
      SCOPED_TRACE("position " + std::to_string(p));
      const NSkvnfCutPos& c = cut[p];
      EXPECT_EQ(c.id, p);
      EXPECT_EQ(c.rngID, k);
      EXPECT_EQ(c.stPntS.id, p);
      EXPECT_EQ(c.edPntS.id, p);
      EXPECT_EQ(c.stPntS.crvID, 1);
      EXPECT_EQ(c.edPntS.crvID, 2);
      EXPECT_EQ(c.useTngVct, 1);
      EXPECT_NEAR(ArcAt(bas.p, c.stPntS.tPar), s0 + i * (s1 - s0) / (g.divNum - 1), 1e-9);
      EXPECT_NEAR(ArcAt(ast.p, c.edPntS.tPar), e0 + i * (e1 - e0) / (g.divNum - 1), 1e-9);
      for (const NSkvnfDivPnt* d : {&c.stPntS, &c.edPntS}) {
        double margin = 0;
        const P3 n = reg.NearestNormal(d->pntS, &margin);
        if (margin < 0.002) continue;  // two path points about as near
        ++checked;
        for (int k2 = 0; k2 < 3; ++k2) EXPECT_NEAR(d->nrmVctS[k2], n[k2], 1e-12);
      }
    }
  }
  EXPECT_GT(checked, num);  // most ends have one clearly nearest path point
}

TEST_F(GuideDivision, RingAssistIsRestartedAndReversed) {
  slv_.areTyp = 2;
  // Base: counter-clockwise square from (0, 0); assist: a larger square run
  // clockwise from the far corner (12, 12).
  Guide bas(OnSurface({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 1.0), {0, 10, 20, 30, 40});
  Guide ast(OnSurface({{12, 12}, {12, -2}, {-2, -2}, {-2, 12}, {12, 12}}, 1.0), {0, 14, 28, 42, 56});
  ASSERT_LT(Area(ast.p), 0);
  // The assist point nearest to the base line's start, found here.
  P3 nearest{};
  double best = 1e300;
  for (const P3& q : ast.p) {
    const double d = std::pow(q[0] - bas.p[0][0], 2) + std::pow(q[1] - bas.p[0][1], 2) +
                     std::pow(q[2] - bas.p[0][2], 2);
    if (d < best) best = d, nearest = q;
  }
  // Segment lengths measured before the re-start must not outlive it.
  double len = 0;
  int num = 0;
  NSkvnfDivPnt* dv = nullptr;
  ASSERT_EQ(NSkvnDivPntLN(2, 0, 0.0, &ast.line, 0, 10, ast.line.pntsSP[0], ast.line.pntsSP[10],
                          &len, &num, &dv),
            0);
  ASSERT_NE(ast.line.dDatP, nullptr);
  ASSERT_EQ(NSkvnSrtAstLn(&bas.rec, &ast.rec, 0, 0), 0);
  ASSERT_EQ(NSkvnDivPntLN(2, 0, 0.0, &ast.line, 0, 10, ast.line.pntsSP[0], ast.line.pntsSP[10],
                          &len, &num, &dv),
            0);
  EXPECT_NEAR(len, ArcAt(ast.p, 10), 1e-12);
  EXPECT_EQ(ast.p.front(), nearest);
  EXPECT_EQ(ast.p.back(), nearest);
  EXPECT_GT(Area(ast.p), 0);
  // The bend marks moved with their points: every corner and only corners.
  for (size_t i = 0; i < ast.p.size(); ++i) {
    const bool isCorner = std::fabs(std::fabs(ast.p[i][0] - 5) - 7) < 1e-12 &&
                          std::fabs(std::fabs(ast.p[i][1] - 5) - 7) < 1e-12;
    EXPECT_EQ(ast.bend[i], isCorner ? 1 : 0) << i;
  }
}

TEST_F(GuideDivision, RingDivisionClosesOnItsStart) {
  slv_.areTyp = 2;
  ScanRegion reg(-3, 13, -3, 13);
  Guide bas(OnSurface({{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}}, 1.0), {0, 10, 20, 30, 40});
  Guide ast(OnSurface({{-2, -2}, {12, -2}, {12, 12}, {-2, 12}, {-2, -2}}, 1.0), {0, 56});
  Division dv;
  ASSERT_EQ(dv.Run(&reg, &bas, &ast, 2), 0);
  const NSkvnfGudRng& gud = dv.gud;
  const int num = dv.num;
  const NSkvnfCutPos* cut = dv.cut;
  ASSERT_EQ(gud.numArea, 4);
  int want = 0;
  for (int k = 0; k < 4; ++k) want += gud.areaSP[k].divNum;
  ASSERT_EQ(num, want - 3);
  const NSkvnfGudKkn& last = gud.areaSP[3];
  EXPECT_EQ(last.edLinS.edPntS.tPar, ast.p.size() - 1.0);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(last.edLinS.edPntS.pntS[k], gud.areaSP[0].stLinS.edPntS.pntS[k]);
  }
  // Each boundary pairs a corner of the base with a point of the assist
  // line beside it, in the order of the ring.
  double prev = -1;
  for (int k = 0; k < 4; ++k) {
    const NSkvnfDivPnt& a = gud.areaSP[k].stLinS.stPntS;
    const NSkvnfDivPnt& b = gud.areaSP[k].stLinS.edPntS;
    EXPECT_LE(std::hypot(b.pntS[0] - a.pntS[0], b.pntS[1] - a.pntS[1]), 2.0 * std::sqrt(2.0) + 1e-9);
    EXPECT_GT(b.tPar, prev);
    prev = b.tPar;
  }
  for (int k = 0; k < 3; ++k) EXPECT_NEAR(cut[num - 1].stPntS.pntS[k], bas.p.back()[k], 1e-9);
}

// Guide info of sections with the given use flags and counts; boundaries
// at every tenth point of straight lines along x (leading y = 0, other y 4).
struct HandGuide {
  Guide lead, oth;
  NSkvnfOffAreaDat oad{};
  std::vector<NSkvnfGudKkn> sec;
  NSkvnfGudRng gud{};
  HandGuide(const std::vector<int>& use, const std::vector<int>& div)
      : lead(OnSurface({{0, 0}, {10.0 * use.size(), 0}}, 1.0), {}),
        oth(OnSurface({{0, 4}, {10.0 * use.size(), 4}}, 1.0), {}) {
    oad.basLinSP = &lead.rec;
    oad.astLinSP = &oth.rec;
    sec.resize(use.size());
    for (size_t k = 0; k < use.size(); ++k) {
      NSkvnfGudKkn& g = sec[k];
      g.no = static_cast<int>(k);
      g.useFlg = static_cast<std::uint8_t>(use[k]);
      g.divNum = div[k];
      for (int e = 0; e < 2; ++e) {
        NSkvnfCutPos& b = e == 0 ? g.stLinS : g.edLinS;
        const int i = static_cast<int>(10 * (k + e));
        b.stPntS.tPar = b.edPntS.tPar = i;
        for (int c = 0; c < 3; ++c) {
          b.stPntS.pntS[c] = lead.p[i][c];
          b.edPntS.pntS[c] = oth.p[i][c];
        }
      }
    }
    gud.baseCrv = 1;
    gud.numArea = static_cast<int>(sec.size());
    gud.areaSP = sec.data();
  }
};

TEST_F(GuideDivision, CountsOfCutPositions) {
  const struct {
    const char* name;
    int areTyp;
    std::vector<int> use, div;
    int want;
    std::vector<int> rng;  // section of each position
  } cases[] = {
      {"two used sections share a boundary", 1, {1, 1}, {10, 12}, 21, {}},
      {"an unused section between", 1, {1, 0, 1}, {10, 7, 12}, 22, {}},
      {"ring with its last section unused", 2, {1, 1, 0}, {10, 12, 5}, 22, {}},
      {"ring with every section used", 2, {1, 1, 1}, {3, 3, 3}, 7, {0, 0, 1, 1, 2, 2, 2}},
      {"small counts", 1, {1, 0, 1}, {2, 9, 3}, 5, {0, 0, 2, 2, 2}},
  };
  for (const auto& tc : cases) {
    SCOPED_TRACE(tc.name);
    slv_.areTyp = static_cast<std::uint8_t>(tc.areTyp);
    HandGuide h(tc.use, tc.div);
    int num = 0, maxDiv = 0;
    NSkvnfCutPos* cut = nullptr;
    ASSERT_EQ(NSkvnSumCutPS(&h.gud, &num, &cut, &maxDiv), 0);
    EXPECT_EQ(num, tc.want);
    for (size_t i = 0; i < tc.rng.size(); ++i) EXPECT_EQ(cut[i].rngID, tc.rng[i]) << i;
    for (int i = 0; i < num; ++i) {
      EXPECT_EQ(cut[i].id, i);
      EXPECT_EQ(cut[i].fp, -1);
    }
    BmFreeArea(cut);
  }
}

TEST_F(GuideDivision, RingWithUnusedLastSectionRepeatsTheFirstPosition) {
  slv_.areTyp = 2;
  HandGuide h({1, 1, 0}, {10, 12, 5});
  int num = 0;
  NSkvnfCutPos* cut = nullptr;
  ASSERT_EQ(NSkvnMakCutPS(&h.oad, &h.gud, &num, &cut), 0);
  ASSERT_EQ(num, 22);
  // Section 0: x 0, 10/9, ..., section 1 from x 10 to 20 in 11 steps.
  for (int i = 0; i < 21; ++i) {
    const double x = i < 9 ? i * 10.0 / 9 : 10.0 + (i - 9) * 10.0 / 11;
    EXPECT_NEAR(cut[i].stPntS.pntS[0], x, 1e-9) << i;
    EXPECT_NEAR(cut[i].edPntS.pntS[0], x, 1e-9) << i;
    EXPECT_EQ(cut[i].rngID, i < 9 ? 0 : 1);
  }
  const NSkvnfCutPos& c = cut[21];
  EXPECT_EQ(c.id, 0);
  EXPECT_EQ(c.rngID, 2);
  EXPECT_EQ(c.stPntS.id, 21);
  EXPECT_EQ(c.edPntS.id, 21);
  EXPECT_EQ(c.stPntS.pntS[0], cut[0].stPntS.pntS[0]);
  BmFreeArea(cut);
}

TEST_F(GuideDivision, LeadingLineAndBendCounts) {
  Guide a(OnSurface({{0, 0}, {10, 0}}, 1.0), {0, 5, 10});
  Guide b(OnSurface({{0, 4}, {10, 4}}, 1.0), {0, 3, 7, 10});
  Guide c(OnSurface({{0, 4}, {10, 4}}, 1.0), {0, 4, 10});
  int flg = 0;
  std::int32_t n[2];
  ASSERT_EQ(NSkvnJdgBasGL(&a.line, &b.line, &flg, n), 0);
  EXPECT_EQ(flg, 2);
  EXPECT_EQ(n[0], 3);
  EXPECT_EQ(n[1], 4);
  ASSERT_EQ(NSkvnJdgBasGL(&a.line, &c.line, &flg, n), 0);
  EXPECT_EQ(flg, 1);
  // Fewer than two bend points bound no section.
  NSkvnfGudRng gud{1, 0, nullptr};
  Guide one(OnSurface({{0, 0}, {10, 0}}, 1.0), {4});
  EXPECT_EQ(NSkvnIntGudAR(&one.line, &gud, 1), -3);
  EXPECT_EQ(gud.areaSP, nullptr);
}

TEST_F(GuideDivision, StopIdStopsBeforeTheInputCheck) {
  NSkvnxDbgOff = 0;
  NSkvnxOpStop = 51000;
  int num = 0;
  NSkvnfCutPos* cut = nullptr;
  EXPECT_EQ(NSkvnDivGudLN(nullptr, nullptr, nullptr, &num, &cut), 999);
  NSkvnxDbgOff = 1;
  EXPECT_EQ(NSkvnDivGudLN(nullptr, nullptr, nullptr, &num, &cut), -1);
  NSkvnxOpStop = 0;
}

TEST_F(GuideDivision, OrderAndCollapseCorrections) {
  HandGuide h({1, 1, 1}, {10, 10, 10});
  // Boundary 1 ends beyond boundary 2 on the other line: they swap.
  h.sec[0].edLinS.edPntS.tPar = h.sec[1].stLinS.edPntS.tPar = 25;
  h.sec[1].edLinS.edPntS.tPar = h.sec[2].stLinS.edPntS.tPar = 15;
  ASSERT_EQ(NSkvnHsiGAr00(&h.gud), 0);
  EXPECT_EQ(h.sec[1].stLinS.edPntS.tPar, 15);
  EXPECT_EQ(h.sec[1].stLinS.edPntS.id, 2);
  EXPECT_EQ(h.sec[0].edLinS.edPntS.tPar, 15);
  EXPECT_EQ(h.sec[1].edLinS.edPntS.tPar, 25);
  EXPECT_EQ(h.sec[2].stLinS.edPntS.tPar, 25);
  // A section whose two ends on the other line coincide: sykFlg 2, nothing
  // moved.
  HandGuide c({1, 1, 1}, {10, 10, 10});
  c.sec[1].edLinS.edPntS = c.sec[1].stLinS.edPntS;
  c.sec[2].stLinS.edPntS = c.sec[1].stLinS.edPntS;
  ASSERT_EQ(NSkvnHsiGAr02(&c.oad, &c.gud), 0);
  EXPECT_EQ(c.sec[1].sykFlg, 2);
  EXPECT_EQ(c.sec[0].sykFlg, 0);
  EXPECT_EQ(c.sec[1].edLinS.edPntS.tPar, 10);
  // Ends 0.3 apart inside one segment: both move to their midpoint.
  HandGuide m({1, 1, 1}, {10, 10, 10});
  for (NSkvnfDivPnt* d : {&m.sec[1].stLinS.edPntS, &m.sec[0].edLinS.edPntS}) {
    d->tPar = 14.2;
    d->pntS[0] = 14.2;
    d->pntS[2] = guidetest::Surf(14.2, 4);
  }
  for (NSkvnfDivPnt* d : {&m.sec[1].edLinS.edPntS, &m.sec[2].stLinS.edPntS}) {
    d->tPar = 14.5;
    d->pntS[0] = 14.5;
    d->pntS[2] = guidetest::Surf(14.5, 4);
  }
  ASSERT_EQ(NSkvnHsiGAr02(&m.oad, &m.gud), 0);
  EXPECT_EQ(m.sec[1].sykFlg, 2);
  for (const NSkvnfDivPnt* d : {&m.sec[1].stLinS.edPntS, &m.sec[0].edLinS.edPntS,
                                &m.sec[1].edLinS.edPntS, &m.sec[2].stLinS.edPntS}) {
    EXPECT_NEAR(d->tPar, 14.35, 1e-12);
    EXPECT_NEAR(d->pntS[0], 14.35, 1e-12);
  }
  // The count of a section of length 20 with a distance of 0.5.
  HandGuide s({1, 1}, {0, 0});
  s.sec[0].edLinS.stPntS.tPar = s.sec[1].stLinS.stPntS.tPar = 20;
  s.sec[0].edLinS.stPntS.pntS[0] = 20;
  s.sec[0].edLinS.stPntS.pntS[2] = s.lead.p[20][2];
  ASSERT_EQ(NSkvnSetBasAR(&s.oad, &s.gud), 0);
  EXPECT_NEAR(s.sec[0].gudLngA[0], ArcAt(s.lead.p, 20), 1e-9);
  EXPECT_EQ(s.sec[0].divNum, static_cast<int>(std::trunc(ArcAt(s.lead.p, 20))) + 3);
  EXPECT_EQ(s.sec[0].divCrvFlg, 1);
  // Section 1 has no length along the leading line: the other line counts.
  EXPECT_EQ(s.sec[1].divCrvFlg, 0);
  EXPECT_EQ(s.sec[1].divNum, static_cast<int>(std::trunc(ArcAt(s.oth.p, 20) - ArcAt(s.oth.p, 10))) + 3);
}

TEST_F(GuideDivision, RunBackBoundaryIsRepairedOrGivenUp) {
  ScanRegion reg(-6, 22, -1, 5);
  const P3 up = {0, 0, 1};
  auto build = [&](double hookEnd, NSkvnfGudRng* gud, std::vector<NSkvnfGudKkn>* sec,
                   Guide** lead, Guide** oth) {
    // The leading line turns back at x 20 and runs at y 3 to hookEnd.
    *lead = new Guide({{0, 0, 1}, {10, 0, 1}, {20, 0, 1}, {20, 3, 1}, {hookEnd, 3, 1}, {hookEnd, 3.5, 1}},
                      {0, 1, 5});
    std::vector<P3> o;
    for (int i = 0; i <= 20; ++i) o.push_back({double(i), 4, 1});
    *oth = new Guide(o, {});
    sec->assign(2, NSkvnfGudKkn{});
    const int li[3] = {0, 1, 5}, oi[3] = {0, 10, 20};
    for (int k = 0; k < 2; ++k) {
      NSkvnfGudKkn& g = (*sec)[k];
      g.useFlg = 1;
      for (int e = 0; e < 2; ++e) {
        NSkvnfCutPos& b = e == 0 ? g.stLinS : g.edLinS;
        b.id = k + e;
        b.stPntS.tPar = li[k + e];
        b.edPntS.tPar = oi[k + e];
        b.edPntS.crvID = 2;
        for (int c = 0; c < 3; ++c) {
          b.stPntS.pntS[c] = (*lead)->p[li[k + e]][c];
          b.edPntS.pntS[c] = (*oth)->p[oi[k + e]][c];
          b.stPntS.nrmVctS[c] = b.edPntS.nrmVctS[c] = up[c];
        }
      }
    }
    *gud = NSkvnfGudRng{1, 2, sec->data()};
  };
  {
    // The hook ends at x 8: the plane to the other line's start meets the
    // leading line only at the boundary's own start; the repair takes it.
    NSkvnfGudRng gud{};
    std::vector<NSkvnfGudKkn> sec;
    Guide *lead = nullptr, *oth = nullptr;
    build(8, &gud, &sec, &lead, &oth);
    NSkvnfOffAreaDat oad{};
    oad.basLinSP = &lead->rec;
    oad.astLinSP = &oth->rec;
    ASSERT_EQ(NSkvnHsiGAr01(&reg.ucr, &oad, &gud), 0);
    EXPECT_EQ(sec[1].useFlg, 1);
    EXPECT_EQ(sec[1].sykFlg, 1);
    EXPECT_EQ(sec[0].sykFlg, 2);
    EXPECT_EQ(sec[1].stLinS.edPntS.pntS[0], 0.0);
    EXPECT_EQ(sec[0].edLinS.edPntS.pntS[0], 0.0);
    delete lead;
    delete oth;
  }
  {
    // The hook runs back past the whole other line: no candidate passes,
    // the section is given up with the warning lines.
    NSkvnfGudRng gud{};
    std::vector<NSkvnfGudKkn> sec;
    Guide *lead = nullptr, *oth = nullptr;
    build(-5, &gud, &sec, &lead, &oth);
    NSkvnfOffAreaDat oad{};
    oad.basLinSP = &lead->rec;
    oad.astLinSP = &oth->rec;
    testing::internal::CaptureStdout();
    ASSERT_EQ(NSkvnHsiGAr01(&reg.ucr, &oad, &gud), 0);
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_EQ(sec[1].useFlg, 0);
    EXPECT_EQ(sec[0].useFlg, 1);
    EXPECT_NE(out.find("[warning] Cannot solve given condition.\n"), std::string::npos);
    EXPECT_EQ(sec[1].stLinS.edPntS.pntS[0], 10.0);
    delete lead;
    delete oth;
  }
}

}  // namespace

namespace {

// Two sections on a leading line that hooks back between the guide lines
// (x 1 .. 3 at y 3 .. 6); the other line runs along y 4 from x 0 to 20.
// Section 1 starts at (10, 0) and its boundary ends at (2, 4), across the
// hook.
struct HookScene {
  Guide lead{{{0, 0, 1}, {10, 0, 1}, {20, 0, 1}, {20, 6, 1}, {3, 6, 1}, {3, 3, 1}, {1, 3, 1},
              {1, 6, 1}},
             {0, 1, 7}};
  Guide oth{[] {
              std::vector<P3> o;
              for (int i = 0; i <= 20; ++i) o.push_back({double(i), 4, 1});
              return o;
            }(),
            {}};
  std::vector<NSkvnfGudKkn> sec = std::vector<NSkvnfGudKkn>(2);
  NSkvnfGudRng gud{1, 2, nullptr};
  NSkvnfOffAreaDat oad{};
  HookScene() {
    const int li[3] = {0, 1, 7};
    const double ox[3] = {0, 2, 20};
    for (int k = 0; k < 2; ++k) {
      NSkvnfGudKkn& g = sec[k];
      g.useFlg = 1;
      for (int e = 0; e < 2; ++e) {
        NSkvnfCutPos& b = e == 0 ? g.stLinS : g.edLinS;
        b.id = b.stPntS.id = b.edPntS.id = k + e;
        b.stPntS.tPar = li[k + e];
        b.edPntS.tPar = ox[k + e];
        b.edPntS.crvID = 2;
        for (int c = 0; c < 3; ++c) b.stPntS.pntS[c] = lead.p[li[k + e]][c];
        b.edPntS.pntS[0] = ox[k + e];
        b.edPntS.pntS[1] = 4;
        b.edPntS.pntS[2] = 1;
        b.stPntS.nrmVctS[2] = b.edPntS.nrmVctS[2] = 1;
      }
    }
    gud.areaSP = sec.data();
    oad.basLinSP = &lead.rec;
    oad.astLinSP = &oth.rec;
  }
};

TEST_F(GuideDivision, RepairWalksAlongTheOtherLine) {
  ScanRegion reg(-1, 22, -1, 7);
  HookScene h;
  ASSERT_EQ(NSkvnHsiGAr01(&reg.ucr, &h.oad, &h.gud), 0);
  // The previous section's start (x 0) and the points every 20/21 up to x 3
  // still meet the hook; the first beyond it, x 4 x 20/21, is taken.
  EXPECT_EQ(h.sec[1].useFlg, 1);
  EXPECT_EQ(h.sec[1].sykFlg, 0);
  EXPECT_NEAR(h.sec[1].stLinS.edPntS.pntS[0], 80.0 / 21.0, 1e-9);
  EXPECT_NEAR(h.sec[0].edLinS.edPntS.pntS[0], 80.0 / 21.0, 1e-9);
  EXPECT_EQ(h.sec[1].stLinS.edPntS.id, 1);
}

TEST_F(GuideDivision, RepairMemoryFailuresAreErrors) {
  ScanRegion reg(-1, 22, -1, 7);
  const korvan_test::BmHeld before = korvan_test::BmHeldNow();
  for (std::int64_t k = 1;; ++k) {
    HookScene h;
    testing::internal::CaptureStdout();
    BmFailNth(k);
    const int rc = NSkvnHsiGAr01(&reg.ucr, &h.oad, &h.gud);
    const bool fired = BmFailFired();
    BmFailNth(0);
    testing::internal::GetCapturedStdout();
    if (rc == 0) {
      // A memory failure never turns into a section given up.
      EXPECT_EQ(h.sec[1].useFlg, 1) << "request " << k;
      EXPECT_NEAR(h.sec[1].stLinS.edPntS.pntS[0], 80.0 / 21.0, 1e-9) << "request " << k;
    } else {
      EXPECT_TRUE(rc == -5 || rc == -11) << "request " << k << ": " << rc;
    }
    if (h.oth.line.dDatP != nullptr) BmFreeArea(h.oth.line.dDatP), h.oth.line.dDatP = nullptr;
    EXPECT_EQ(korvan_test::BmHeldNow().areas, before.areas) << "request " << k;
    if (!fired) break;
  }
}

}  // namespace

namespace {

TEST_F(GuideDivision, MemoryFailuresOfTheDivisionReleaseEverything) {
  ScanRegion reg(-1, 31, -1, 5);
  const korvan_test::BmHeld before = korvan_test::BmHeldNow();
  int failed = 0;
  for (std::int64_t k = 1;; ++k) {
    Guide bas(OnSurface({{0, 0}, {30, 0}}, 1.0), {0, 12, 30});
    Guide ast(OnSurface({{0, 4}, {30, 4}}, 1.5), {0, 20});
    auto dv = std::make_unique<Division>();
    dv->num = -1;
    testing::internal::CaptureStdout();
    BmFailNth(k);
    const int rc = dv->Run(&reg, &bas, &ast, 1);
    const int num = dv->num;
    const NSkvnfCutPos* cut = dv->cut;
    const bool fired = BmFailFired();
    BmFailNth(0);
    testing::internal::GetCapturedStdout();
    if (rc == 0) {
      EXPECT_GT(num, 20);
    } else {
      ++failed;
      EXPECT_LT(rc, 0) << "request " << k;
      EXPECT_EQ(cut, nullptr) << "request " << k;
      EXPECT_EQ(num, 0) << "request " << k;
    }
    dv.reset();  // the sections are the caller's, as are the positions
    for (Guide* g : {&bas, &ast}) {
      if (g->line.dDatP != nullptr) BmFreeArea(g->line.dDatP), g->line.dDatP = nullptr;
    }
    EXPECT_EQ(korvan_test::BmHeldNow().areas, before.areas) << "request " << k;
    if (!fired) {
      EXPECT_EQ(rc, 0);
      break;
    }
  }
  EXPECT_GT(failed, 5);
}

}  // namespace
