// Interpolation lines of a boundary edge against closed forms: the arc
// around a straight edge between two offset planes, the point count of the
// chord tolerance, the missing side of a one-sided edge, pin fillets, the
// cut, the vertical ends and the model made from the lines.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <vector>

#include "model/bdmdl_internal.h"
#include "model/nsglb.h"
#include "tests/model/bdmdl_support.h"

namespace {

using bdtest::BdTest;
using bdtest::P3;
using bdtest::Pt;

constexpr double kPi = 3.141592653589793;
constexpr double kTol[2] = {0.01, 0.0002617993877991494};

P3 Add(const P3& a, double s, const P3& b) { return {a[0] + s * b[0], a[1] + s * b[1], a[2] + s * b[2]}; }
double Dot(const P3& a, const P3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

class BdLines : public BdTest {
 protected:
  // Base points along x at xs (kind 1 unless listed in inserted), with the
  // tangent t; the start and end polylines at radius r along nR and nL.
  void Edge(const std::vector<double>& xs, const std::vector<int>& inserted, const P3& t,
            const P3& nR, const P3& nL, double r) {
    std::vector<Pt> b, s, e;
    for (std::size_t i = 0; i < xs.size(); ++i) {
      const int kind = std::count(inserted.begin(), inserted.end(), static_cast<int>(i)) ? 2 : 1;
      const P3 x{xs[i], 0, 0};
      b.push_back({x, xs[i], kind});
      s.push_back({Add(x, r, nR), xs[i], kind});
      e.push_back({Add(x, r, nL), xs[i], kind});
    }
    bas_ = Line(b);
    str_ = Line(s);
    end_ = Line(e);
    for (NSglbfBdPnt* p = bas_->first; p != nullptr; p = p->next)
      for (int k = 0; k < 3; ++k) p->vecA[k] = t[k];
  }
  // An interpolation line of the given points in the arena.
  NSglbfBdItpLin ItpLine(const std::vector<P3>& xs) {
    NSglbfBdItpLin l{};
    for (const P3& x : xs) {
      void* p = nullptr;
      EXPECT_EQ(NSglbBdPntCre(&lst_, 2, 0, 0, 0, x.data(), nullptr, &p), 0);
      EXPECT_EQ(NSglbBdPntAdd(2, &l, 2, nullptr, nullptr, p), 0);
    }
    return l;
  }
  NSglbfBdPlyLin* bas_ = nullptr;
  NSglbfBdPlyLin* str_ = nullptr;
  NSglbfBdPlyLin* end_ = nullptr;
};

// A straight convex edge along x between two planes offset outward: every
// point of every line lies at the offset radius from the edge, turns the
// short way from one offset to the other, and every chord stays within
// chktol of the circle; the model's vertices are those points.
TEST_F(BdLines, ArcsAroundAStraightEdgeFollowTheOffsetCircle) {
  const double r = 5.0, chk = 0.01;
  const struct {
    const char* name;
    double dihedral;  // inner angle of the two faces, degrees
  } cases[] = {{"right angle", 90}, {"obtuse", 135}};
  for (const auto& c : cases) {
    const double turn = kPi - c.dihedral * kPi / 180;  // angle between the normals
    const P3 nL{0, 0, 1};
    const P3 nR{0, -std::sin(turn), std::cos(turn)};
    Edge({0, 1, 1.5, 2, 4}, {2}, {1, 0, 0}, nR, nL, r);
    NSglbfBdItpHdr* hdr = nullptr;
    ASSERT_EQ(NSglbBdItpCre(&lst_, 0, bas_, str_, end_, 1, r, 0, 0, 0, chk, kTol, &hdr), 0)
        << c.name;
    ASSERT_EQ(hdr->nitp, 5);
    const int n = hdr->itplinA[0].npt;
    // The count of the chord tolerance, written plainly.
    const int want = static_cast<int>(std::trunc(turn / (1.8 * std::acos((r - chk) / r)))) + 2;
    EXPECT_EQ(n, want) << c.name;
    const double cosTurn = std::cos(turn);
    for (int i = 0; i < hdr->nitp; ++i) {
      const auto xs = bdtest::Xs(hdr->itplinA[i]);
      ASSERT_EQ(static_cast<int>(xs.size()), n) << c.name << " line " << i;
      const double x0 = hdr->itplinA[i].bpntA[0];
      for (std::size_t k = 0; k < xs.size(); ++k) {
        const P3 d{0, xs[k][1], xs[k][2]};
        EXPECT_NEAR(xs[k][0], x0, 1e-9) << c.name;
        EXPECT_NEAR(std::hypot(d[1], d[2]), r, 1e-9) << c.name << " line " << i << " point " << k;
        // Between the two offset directions (the short way round).
        EXPECT_GE(Dot(d, nL) / r, cosTurn - 1e-9) << c.name;
        EXPECT_GE(Dot(d, nR) / r, cosTurn - 1e-9) << c.name;
        if (k > 0) {
          const P3 m{0, 0.5 * (xs[k][1] + xs[k - 1][1]), 0.5 * (xs[k][2] + xs[k - 1][2])};
          EXPECT_GE(std::hypot(m[1], m[2]), r - chk) << c.name << " chord " << k;
        }
      }
      EXPECT_EQ(xs.front(), (P3{x0, r * nR[1], r * nR[2]}));
      EXPECT_EQ(xs.back(), (P3{x0, r * nL[1], r * nL[2]}));
    }
    NMdlDat* m = nullptr;
    ASSERT_EQ(NSglbBdMdlChg(hdr, bas_, 9, 1, 2, 3, 4, 1, &m), 0);
    EXPECT_EQ(m->vtxnum, 5 * n);
    EXPECT_EQ(m->facnum, 8 * (n - 1));
    for (std::int32_t v = 0; v < m->vtxnum; ++v)
      EXPECT_NEAR(std::hypot(NMdlVtxA(m)[v].y, NMdlVtxA(m)[v].z), r, 1e-9);
    std::free(m);
  }
}

TEST_F(BdLines, HalfTurnCountAndDegenerateLines) {
  // Half turn of radius 10 at chktol 0.01: trunc(pi / (1.8 acos(0.999))) + 2.
  Edge({0, 1, 2}, {}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, 10.0);
  NSglbfBdItpHdr* hdr = nullptr;
  ASSERT_EQ(NSglbBdItpNum(&lst_, 0, 0, 1, 0, bas_, str_, end_, 1, 10.0, 0.01, kTol, &hdr), 0);
  EXPECT_EQ(hdr->itplinA[0].npt, 41);
  EXPECT_EQ(hdr->itplinA[1].fltflg, 2);
  EXPECT_DOUBLE_EQ(hdr->itplinA[1].angle, kPi);
  // The half turn passes B + ls (nv x sv) half way.
  ASSERT_EQ(NSglbBdMemCtr(&lst_, 0, 0, nullptr), 0);
  Edge({0, 1, 2}, {}, {1, 0, 0}, {0, -1, 0}, {0, 1, 0}, 10.0);
  ASSERT_EQ(NSglbBdItpCre(&lst_, 0, bas_, str_, end_, 1, 10.0, 0, 0, 0, 0.01, kTol, &hdr), 0);
  const auto xs = bdtest::Xs(hdr->itplinA[0]);
  ASSERT_EQ(xs.size(), 41u);
  // nv = -t = (-1, 0, 0); nv x sv = (-1,0,0) x (0,-1,0) = (0, 0, 1).
  EXPECT_NEAR(xs[20][1], 0.0, 1e-9);
  EXPECT_NEAR(xs[20][2], 10.0, 1e-9);
  // A radius below chktol: every line degenerate, status 1, count 2.
  ASSERT_EQ(NSglbBdMemCtr(&lst_, 0, 0, nullptr), 0);
  Edge({0, 1}, {}, {1, 0, 0}, {0, -1, 0}, {0, 0, 1}, 0.005);
  ASSERT_EQ(NSglbBdItpCre(&lst_, 0, bas_, str_, end_, 1, 0.005, 0, 0, 0, 0.01, kTol, &hdr), 1);
  EXPECT_EQ(hdr->itplinA[0].npt, 2);
  EXPECT_EQ(hdr->itplinA[0].fltflg, 1);
  // Straight lines (cretyp2 2): count 2, fltflg 4.
  ASSERT_EQ(NSglbBdMemCtr(&lst_, 0, 0, nullptr), 0);
  Edge({0, 1}, {}, {1, 0, 0}, {0, -1, 0}, {0, 0, 1}, 5);
  ASSERT_EQ(NSglbBdItpNum(&lst_, 0, 0, 2, 0, bas_, str_, end_, 1, 5, 0.01, kTol, &hdr), 0);
  EXPECT_EQ(hdr->itplinA[1].npt, 2);
  EXPECT_EQ(hdr->itplinA[1].fltflg, 4);
  // Bad arguments.
  EXPECT_EQ(NSglbBdItpNum(&lst_, 0, 0, 0, 0, bas_, str_, end_, 1, 5, 0.0, kTol, &hdr), -2);
  EXPECT_EQ(hdr, nullptr);
}

TEST_F(BdLines, VerticalNormalsMakeAnEvenCountOdd) {
  // A turn whose count is 4 at radius 10: angle 2.5 steps.
  const double step = 1.8 * std::acos(0.999);
  const double a = 2.5 * step;
  const struct {
    const char* name;
    P3 t;
    int want;
  } cases[] = {{"vertical tangents", {0, 0, 1}, 5}, {"horizontal tangents", {0, 1, 0}, 4}};
  for (const auto& c : cases) {
    ASSERT_EQ(NSglbBdMemCtr(&lst_, 0, 0, nullptr), 0);
    Edge({0, 1}, {}, c.t, {1, 0, 0}, {std::cos(a), std::sin(a), 0}, 10.0);
    NSglbfBdItpHdr* hdr = nullptr;
    ASSERT_EQ(NSglbBdItpNum(&lst_, 0, 0, 0, 0, bas_, str_, end_, 1, 10, 0.01, kTol, &hdr), 0);
    EXPECT_EQ(hdr->itplinA[0].npt, c.want) << c.name;
  }
}

TEST_F(BdLines, TheMissingSideOfAVerticalEdgeIsTheMirrorImage) {
  // Vertical edge: base on the z axis, reference at radius 3 along +x.
  std::vector<Pt> b, r;
  for (int i = 0; i < 4; ++i) {
    b.push_back({{0, 0, 1.0 * i}, 1.0 * i});
    r.push_back({{3, 0, 1.0 * i}, 1.0 * i});
  }
  NSglbfBdPlyLin* base = Line(b);
  for (NSglbfBdPnt* p = base->first; p != nullptr; p = p->next) p->vecA[2] = 1;
  const NSglbfBdPlyLin* ref = Line(r);
  NSglbfBdPlyLin* made = nullptr;
  ASSERT_EQ(NSglbBdPlyHri(&lst_, 1, 1, 0.0, kTol, base, ref, &made), 1);
  EXPECT_EQ(made->hriflg, 1);
  for (const P3& x : bdtest::Xs(made)) {
    EXPECT_NEAR(x[0], -3.0, 1e-12);
    EXPECT_NEAR(x[1], 0.0, 1e-12);
  }
  EXPECT_EQ(bdtest::Prms(made), bdtest::Prms(base));
  // A reference of another length: refused.
  EXPECT_EQ(NSglbBdPlyHri(&lst_, 1, 1, 0.0, kTol, base, Line(std::vector<P3>{{3, 0, 0}, {3, 0, 1}}),
                          &made),
            -2);
  EXPECT_EQ(NSglbBdPlyHri(&lst_, 5, 1, 0.0, kTol, base, ref, &made), -2);
}

TEST_F(BdLines, SomeVerticalTangentsTurnTheReferenceAQuarter) {
  // Horizontal edge along x except the last point, whose tangent is
  // vertical; reference along -y (below... beside the edge).
  std::vector<Pt> b, r;
  for (int i = 0; i < 3; ++i) {
    b.push_back({{1.0 * i, 0, 0}, 1.0 * i});
    r.push_back({{1.0 * i, -2, 0}, 1.0 * i});
  }
  NSglbfBdPlyLin* base = Line(b);
  const P3 tans[3] = {{1, 0, 0}, {1, 0, 0}, {0, 0, 1}};
  int i = 0;
  for (NSglbfBdPnt* p = base->first; p != nullptr; p = p->next, ++i)
    for (int k = 0; k < 3; ++k) p->vecA[k] = tans[i][k];
  const NSglbfBdPlyLin* ref = Line(r);
  const struct {
    const char* name;
    int lrflg, ofsdir;
    P3 last;  // base + e unit(t x u) (side 1) or unit(u x t), negated for ofsdir 2
  } cases[] = {{"side 1", 1, 1, {2 + 2, 0, 0}},  // (0,0,1) x (0,-1,0) = (1, 0, 0)
               {"side 2", 2, 1, {2 - 2, 0, 0}},
               {"side 1 against", 1, 2, {2 - 2, 0, 0}}};
  for (const auto& c : cases) {
    NSglbfBdPlyLin* made = nullptr;
    ASSERT_EQ(NSglbBdPlyHri(&lst_, c.lrflg, c.ofsdir, 0.0, kTol, base, ref, &made), 0) << c.name;
    const auto xs = bdtest::Xs(made);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(xs[2][k], c.last[k], 1e-12) << c.name;
  }
  // No offset direction to turn by: the repair fails.
  NSglbfBdPlyLin* made = nullptr;
  EXPECT_EQ(NSglbBdPlyHri(&lst_, 1, 3, 0.0, kTol, base, ref, &made), -3);
  EXPECT_EQ(made, nullptr);
}

// Pin fillets: radius PIN_R_RATIO x (tool radius + THICK), tangent to the
// straight continuations of both offsets, centre at (R - pinR) from both.
TEST_F(BdLines, PinFilletsAreTangentToBothStraightParts) {
  const double r = 5.0;
  cal_.toolRad = 4.0;
  cal_.thick = 1.0;
  const struct {
    const char* name;
    double ratio;
    double turn;  // between the normals
  } cases[] = {{"half radius, right angle", 0.5, kPi / 2},
               {"half radius, obtuse", 0.5, kPi / 4},
               {"full radius", 1.0, kPi / 2}};
  for (const auto& c : cases) {
    ASSERT_EQ(NSglbBdMemCtr(&lst_, 0, 0, nullptr), 0);
    cal_.pinRRatio = c.ratio;
    const double pinR = c.ratio * 5.0;
    const P3 nL{0, 0, 1};
    const P3 nR{0, -std::sin(c.turn), std::cos(c.turn)};
    Edge({0, 1, 2, 3}, {1}, {1, 0, 0}, nR, nL, r);
    NSglbfBdItpHdr* hdr = nullptr;
    ASSERT_EQ(NSglbBdItpNum(&lst_, 0, 0, 0, 0, bas_, str_, end_, 1, r, 0.01, kTol, &hdr), 0);
    ASSERT_EQ(NSglbBdItpPin(&lst_, 0, kTol, hdr), 0) << c.name;
    const double k = (r - pinR) / (1.0 + Dot(nR, nL));
    const P3 wantC = Add(Add({0, 0, 0}, k, nR), k, nL);
    int npt = -1;
    for (int i : {0, 3}) {
      const NSglbfBdItpLin& L = hdr->itplinA[i];
      ASSERT_EQ(L.numPin, 1) << c.name;
      const NSglbfBdItpPin& R1 = L.pinA[0];
      EXPECT_EQ(R1.fltflg, 0) << c.name;
      EXPECT_DOUBLE_EQ(R1.slng, pinR) << c.name;
      EXPECT_NEAR(R1.bpntA[1], wantC[1], 1e-9) << c.name;
      EXPECT_NEAR(R1.bpntA[2], wantC[2], 1e-9) << c.name;
      // Tangency: the fillet's ends lie on the straight continuations
      // (distance r along the normal) and are pinR from the centre along it.
      const P3 s{R1.spntA[0] - L.bpntA[0], R1.spntA[1], R1.spntA[2]};
      const P3 e{R1.epntA[0] - L.bpntA[0], R1.epntA[1], R1.epntA[2]};
      EXPECT_NEAR(Dot(s, nR), r, 1e-9) << c.name;
      EXPECT_NEAR(Dot(e, nL), r, 1e-9) << c.name;
      EXPECT_NEAR(bdtest::Dist({R1.spntA[0], R1.spntA[1], R1.spntA[2]},
                               {R1.bpntA[0], R1.bpntA[1], R1.bpntA[2]}),
                  pinR, 1e-9);
      if (npt < 0) npt = L.npt;
      EXPECT_EQ(L.npt, npt) << c.name;
    }
    // The middle key line and the blended one end with the same count.
    EXPECT_EQ(hdr->itplinA[1].npt, npt) << c.name;
    EXPECT_EQ(hdr->itplinA[2].npt, npt) << c.name;
    EXPECT_EQ(npt, hdr->itplinA[0].pinA[0].npt + hdr->itplinA[0].pinA[0].fltpnt[0] +
                       hdr->itplinA[0].pinA[0].fltpnt[1])
        << c.name;
  }
}

TEST_F(BdLines, PinPointsRunStraightThenRoundTheFillet) {
  cal_.toolRad = 4.0;
  cal_.thick = 1.0;
  cal_.pinRRatio = 0.5;
  const double r = 5.0, pinR = 2.5;
  Edge({0, 1}, {}, {1, 0, 0}, {0, -1, 0}, {0, 0, 1}, r);
  NSglbfBdItpHdr* hdr = nullptr;
  ASSERT_EQ(NSglbBdItpNum(&lst_, 0, 0, 0, 0, bas_, str_, end_, 1, r, 0.01, kTol, &hdr), 0);
  ASSERT_EQ(NSglbBdItpPin(&lst_, 0, kTol, hdr), 0);
  // Points for the lines' new counts, then the pinned points.
  for (int i = 0; i < 2; ++i) {
    NSglbfBdItpLin& L = hdr->itplinA[i];
    const int n = L.npt;
    NSglbfBdItpLin fresh = ItpLine(std::vector<P3>(static_cast<std::size_t>(n), P3{9, 9, 9}));
    L.first = fresh.first;
    L.last = fresh.last;
  }
  ASSERT_EQ(NSglbBdItPnCr(0, 0.01, kTol, hdr), 0);
  EXPECT_EQ(NSglbBdItPnCr(0, 0.0, kTol, hdr), -2);
  const NSglbfBdItpLin& L = hdr->itplinA[0];
  const NSglbfBdItpPin& R1 = L.pinA[0];
  const auto xs = bdtest::Xs(L);
  ASSERT_EQ(static_cast<int>(xs.size()), L.npt);
  const int a = R1.fltpnt[0];
  EXPECT_EQ(xs[0], (P3{0, -r, 0}));
  EXPECT_EQ(xs.back(), (P3{0, 0, r}));
  // The straight part on y = -r up to the fillet start, the arc at pinR
  // round the centre (0, -2.5, 2.5), the straight part on z = r.
  for (int k = 0; k < a; ++k) EXPECT_NEAR(xs[k][1], -r, 1e-12) << k;
  for (int k = a; k < a + R1.npt; ++k)
    EXPECT_NEAR(std::hypot(xs[k][1] + 2.5, xs[k][2] - 2.5), pinR, 1e-9) << k;
  for (std::size_t k = static_cast<std::size_t>(a + R1.npt); k < xs.size(); ++k)
    EXPECT_NEAR(xs[k][2], r, 1e-12) << k;
}

TEST_F(BdLines, CutKeepsFivePointsAtTheChosenEnd) {
  std::vector<P3> pts;
  for (int k = 1; k <= 7; ++k) pts.push_back({1.0 * k, 0, 0});
  NSglbfBdItpLin lines[2] = {ItpLine(pts), ItpLine(pts)};
  NSglbfBdItpHdr hdr{2, lines};
  EXPECT_EQ(NSglbBdItpCut(&lst_, 3, &hdr), -2);
  ASSERT_EQ(NSglbBdItpCut(&lst_, 1, &hdr), 0);
  for (const auto& l : lines) {
    EXPECT_EQ(l.npt, 5);
    const auto xs = bdtest::Xs(l);
    ASSERT_EQ(xs.size(), 5u);
    EXPECT_EQ(xs.front()[0], 3.0);
    EXPECT_EQ(xs.back()[0], 7.0);
  }
  ASSERT_EQ(NSglbBdItpCut(&lst_, 2, &hdr), 0);  // five points: unchanged
  EXPECT_EQ(bdtest::Xs(lines[0]).front()[0], 3.0);
  NSglbfBdItpLin more[1] = {ItpLine(pts)};
  NSglbfBdItpHdr h2{1, more};
  ASSERT_EQ(NSglbBdItpCut(&lst_, 2, &h2), 0);
  EXPECT_EQ(bdtest::Xs(more[0]).back()[0], 5.0);
}

// ---------------------------------------------------------------------------
// Vertical ends.

class BdExtend : public BdLines {
 protected:
  void SetUp() override {
    BdLines::SetUp();
    cal_.dist = 0.01;
    cal_.ang = 0.01;
    cal_.toolRad = 5.0;
  }
};

TEST_F(BdExtend, LiftingAddsTheFormerEnd) {
  NSglbfBdItpLin lines[2] = {ItpLine({{0, 0, 1}, {0, 1, 2}, {0, 2, 3}}),
                             ItpLine({{1, 0, 1}, {1, 1, 2}, {1, 2, 3}})};
  NSglbfBdItpHdr hdr{2, lines};
  ASSERT_EQ(NSglbBdPrdUp(&lst_, 2, 10.0, &hdr), 0);
  const auto xs = bdtest::Xs(lines[0]);
  ASSERT_EQ(xs.size(), 4u);
  EXPECT_EQ(xs[0], (P3{0, 0, 11}));
  EXPECT_EQ(xs[2], (P3{0, 2, 13}));
  EXPECT_EQ(xs[3], (P3{0, 2, 3}));
  EXPECT_EQ(lines[1].npt, 4);
  EXPECT_EQ(NSglbBdPrdUp(&lst_, 3, 1.0, &hdr), -2);
  NSglbfBdItpHdr none{0, nullptr};
  EXPECT_EQ(NSglbBdPrdUp(&lst_, 1, 1.0, &none), 0);
  EXPECT_EQ(NSglbBdPrdDwn(&lst_, 3, 1.0, &none), 0);
}

TEST_F(BdExtend, PlainEndsAndTheMajorityRule) {
  // Two upward lines (first point higher) and one downward.
  NSglbfBdItpLin lines[3] = {ItpLine({{0, 0, 5}, {0, 1, 0}}), ItpLine({{1, 0, 5}, {1, 1, 0}}),
                             ItpLine({{2, 0, 0}, {2, 1, 5}})};
  NSglbfBdItpHdr hdr{3, lines};
  EXPECT_EQ(NSglbBdPrdDwn(&lst_, 3, -2.0, &hdr), 1);
  EXPECT_EQ(lines[0].npt, 2);
  EXPECT_EQ(NSglbBdPrdDwn(&lst_, 7, -2.0, &hdr), -2);
  ASSERT_EQ(NSglbBdPrdDwn(&lst_, 1, -2.0, &hdr), 0);
  for (const auto& l : lines) {
    const auto xs = bdtest::Xs(l);
    ASSERT_EQ(xs.size(), 3u);
    EXPECT_EQ(xs[0][2], -2.0);
    EXPECT_EQ(xs[0][0], xs[1][0]);
    EXPECT_EQ(xs[0][1], xs[1][1]);
  }
  // Two-point lines turning by less than ANGLE stay as they are (5 and 6).
  NSglbfBdItpLin two[1] = {ItpLine({{0, 0, 0}, {0, 1, 0}})};
  NSglbfBdItpHdr h2{1, two};
  ASSERT_EQ(NSglbBdPrdDwn(&lst_, 5, -2.0, &h2), 0);
  EXPECT_EQ(two[0].npt, 2);
}

TEST_F(BdExtend, StraighteningDropsVerticallyFromTheFarthestPoint) {
  // Base chain along x at y = 0; the line goes out to y = 3 and comes back
  // in to y = 1 (seen from above), from z 0 down to z -4.
  NSglbfBdItpLin lines[2] = {
      ItpLine({{0, 3, 0}, {0, 1, -1}, {0, 1, -2}, {0, 1, -4}}),
      ItpLine({{1, 3, 0}, {1, 1, -1}, {1, 1, -2}, {1, 1, -4}})};
  lines[0].bpntA[0] = 0;
  lines[1].bpntA[0] = 1;
  NSglbfBdItpHdr hdr{2, lines};
  // Straighten at the last point down to z -10: the farthest point from the
  // last end's walk is the first point (y 3); the points after it drop
  // straight down from it.
  ASSERT_EQ(NSglbBdPrdDwn(&lst_, 4, -10.0, &hdr), 0);
  const auto xs = bdtest::Xs(lines[0]);
  ASSERT_EQ(xs.size(), 5u);
  EXPECT_EQ(xs[0], (P3{0, 3, 0}));
  const double step = (0.0 - -10.0) / (5 - 0 - 1);
  for (int k = 1; k < 5; ++k) {
    EXPECT_EQ(xs[k][0], 0.0) << k;
    EXPECT_EQ(xs[k][1], 3.0) << k;
    EXPECT_NEAR(xs[k][2], 0.0 - k * step, 1e-12) << k;
  }
  // A single line has no base chain: every distance is twice the tool
  // radius, so the end counts as farthest and only the end is added.
  NSglbfBdItpLin one[1] = {ItpLine({{0, 3, 0}, {0, 1, -1}, {0, 1, -4}})};
  NSglbfBdItpHdr h1{1, one};
  ASSERT_EQ(NSglbBdPrdDwn(&lst_, 4, -10.0, &h1), 0);
  const auto ys = bdtest::Xs(one[0]);
  ASSERT_EQ(ys.size(), 4u);
  EXPECT_EQ(ys[2], (P3{0, 1, -4}));
  EXPECT_EQ(ys[3], (P3{0, 1, -10}));
}

TEST_F(BdExtend, StraighteningAtTheFirstPoint) {
  // Mirror of the last-point case: the line comes in from y 1 and goes out
  // to y 3 at its end; straightened at its first point down to z -10.
  NSglbfBdItpLin lines[2] = {ItpLine({{0, 1, -4}, {0, 1, -2}, {0, 3, 0}, {0, 1, 1}}),
                             ItpLine({{1, 1, -4}, {1, 1, -2}, {1, 3, 0}, {1, 1, 1}})};
  lines[1].bpntA[0] = 1;
  NSglbfBdItpHdr hdr{2, lines};
  // More lines run up (first higher) than not? Both run down: prdpos 3 goes on.
  ASSERT_EQ(NSglbBdPrdDwn(&lst_, 3, -10.0, &hdr), 0);
  const auto xs = bdtest::Xs(lines[0]);
  ASSERT_EQ(xs.size(), 5u);
  // The farthest point (y 3) is number 2; the three points before it drop
  // from it to z -10 in equal steps.
  EXPECT_EQ(xs[3], (P3{0, 3, 0}));
  EXPECT_EQ(xs[4], (P3{0, 1, 1}));
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(xs[static_cast<std::size_t>(k)][1], 3.0) << k;
    EXPECT_NEAR(xs[static_cast<std::size_t>(k)][2], -10.0 + k * 10.0 / 3, 1e-12) << k;
  }
}

// ---------------------------------------------------------------------------
// Models of type 2.

TEST_F(BdLines, ThreeLinesOfFourPointsMakeTwelveFaces) {
  const struct {
    const char* name;
    int ofsdir;
    double nz;
  } cases[] = {{"along", 1, 1.0}, {"against", 2, -1.0}};
  for (const auto& c : cases) {
    NSglbfBdItpLin lines[3];
    for (int i = 0; i < 3; ++i) {
      std::vector<P3> pts;
      for (int j = 0; j < 4; ++j) pts.push_back({1.0 * i, 1.0 * j, 0.5 * j});
      lines[i] = ItpLine(pts);
      lines[i].gujFlg = static_cast<std::uint8_t>(i);
    }
    NSglbfBdItpHdr hdr{3, lines};
    NSglbfBdPlyLin* base = Line({Pt{{0, 0, 0}, 0}, Pt{{1, 0, 0}, 0.5, 2, 3}, Pt{{2, 0, 0}, 1}});
    NMdlDat* m = nullptr;
    ASSERT_EQ(NSglbBdMdlChg(&hdr, base, 70, 11, 12, 13, 14, c.ofsdir, &m), 0);
    EXPECT_EQ(m->type, 2);
    EXPECT_EQ(m->entid, 70);
    EXPECT_EQ(m->vtxnum, 12);
    EXPECT_EQ(m->facnum, 12);
    EXPECT_EQ(m->bptnum, 3);
    EXPECT_EQ(m->trcnum, 0);
    EXPECT_EQ(m->blnnum, 0);
    EXPECT_EQ(m->trcA, 0u);
    EXPECT_EQ(m->unum, 2);
    EXPECT_EQ(m->vnum, 3);
    EXPECT_EQ((std::vector<std::int32_t>{m->lsrfid, m->rsrfid, m->svxid, m->evxid}),
              (std::vector<std::int32_t>{11, 12, 13, 14}));
    const NFacDat* f = NMdlFacA(m);
    EXPECT_EQ((std::vector<std::int32_t>{f[0].vtx1, f[0].vtx2, f[0].vtx3}),
              (std::vector<std::int32_t>{1, 5, 4}));
    EXPECT_EQ((std::vector<std::int32_t>{f[1].vtx1, f[1].vtx2, f[1].vtx3}),
              (std::vector<std::int32_t>{1, 2, 5}));
    EXPECT_EQ((std::vector<std::int32_t>{f[11].vtx1, f[11].vtx2, f[11].vtx3}),
              (std::vector<std::int32_t>{8, 9, 12}));  // last cell, a = 8
    for (int k = 0; k < 12; ++k) EXPECT_EQ(f[k].valid, 1);
    // Vertex (row j, column i) is point j of line i.
    const NVtxDat& v = NMdlVtxA(m)[2 * 3 + 1];
    EXPECT_EQ((P3{v.x, v.y, v.z}), (P3{1, 2, 1}));
    EXPECT_EQ(v.nz, c.nz);
    EXPECT_EQ(m->box[4], 0.0);
    EXPECT_EQ(m->box[5], 1.5);
    const NBptDat* b = NMdlBptA(m);
    EXPECT_EQ(b[0].orgflg, 0);  // a point of the boundary itself
    EXPECT_EQ(b[1].orgflg, 1);  // an inserted one
    EXPECT_EQ(b[1].outflg, 3);
    EXPECT_EQ(b[1].prm, 0.5);
    EXPECT_EQ(b[2].rsv12 & 0xff, 2);  // gujFlg of line 3
    std::int32_t siz = 0;
    ASSERT_EQ(NSglbSizMdl(m, &siz), 0);
    EXPECT_EQ(siz, 128 + 16 * 12 + 48 * 12 + 80 * 3);
    std::free(m);
    // Another column count than the base polyline's points: refused.
    hdr.nitp = 2;
    EXPECT_EQ(NSglbBdMdlChg(&hdr, base, 70, 11, 12, 13, 14, c.ofsdir, &m), -2);
    EXPECT_EQ(m, nullptr);
  }
}

TEST_F(BdLines, AShorterLineRepeatsItsLastPoint) {
  NSglbfBdItpLin lines[2] = {ItpLine({{0, 0, 0}, {0, 1, 0}, {0, 2, 0}}),
                             ItpLine({{1, 0, 0}, {1, 1, 0}})};
  NSglbfBdItpHdr hdr{2, lines};
  NSglbfBdPlyLin* base = Line(std::vector<P3>{{0, 0, 0}, {1, 0, 0}});
  NMdlDat* m = nullptr;
  ASSERT_EQ(NSglbBdMdlChg(&hdr, base, 1, 0, 0, 0, 0, 1, &m), 0);
  const NVtxDat& v = NMdlVtxA(m)[2 * 2 + 1];
  EXPECT_EQ((P3{v.x, v.y, v.z}), (P3{1, 1, 0}));
  std::free(m);
}

TEST_F(BdLines, PlaneModelsRaiseOneRow) {
  std::vector<P3> pts;
  for (int k = 0; k < 5; ++k) pts.push_back({1.0 * k, 0, k == 2 ? 1.0 : 0.0});
  NSglbfBdPlyLin* base = Line(pts);
  PlyLin ply{};
  ply.bndid = 5;
  ply.lsfid = 6;
  ply.rsfid = 7;
  const struct {
    const char* name;
    int mode;
    double val;
    int raisedRow;   // 0 first, 1 second
    bool absolute;
  } cases[] = {{"raised first", 1, 3.0, 0, false},
               {"absolute first", 2, 7.5, 0, true},
               {"raised second", 0, 3.0, 1, false},
               {"absolute second", -2, 7.5, 1, true}};
  for (const auto& c : cases) {
    NMdlDat* m = nullptr;
    ASSERT_EQ(NSglbBdPlnUp(&ply, base, c.mode, c.val, &m), 0) << c.name;
    EXPECT_EQ(m->vtxnum, 10);
    EXPECT_EQ(m->facnum, 8);
    EXPECT_EQ(m->unum, 4);
    EXPECT_EQ(m->vnum, 1);
    EXPECT_EQ(m->entid, 5);
    EXPECT_EQ(m->rsrfid, 7);
    for (int k = 0; k < 5; ++k) {
      const double z0 = pts[static_cast<std::size_t>(k)][2];
      const double raised = c.absolute ? c.val : z0 + c.val;
      EXPECT_EQ(NMdlVtxA(m)[c.raisedRow * 5 + k].z, raised) << c.name << k;
      EXPECT_EQ(NMdlVtxA(m)[(1 - c.raisedRow) * 5 + k].z, z0) << c.name << k;
    }
    EXPECT_EQ(NMdlBptA(m)[2].xyz[2], 1.0);  // boundary points unmoved
    EXPECT_EQ(m->box[4], 0.0);
    std::free(m);
  }
}

}  // namespace

namespace {

// Shapes of lines next to constraint surfaces (the constraint-information
// flag set): elliptic arcs and straight lines to a parallel side.
class BdShapes : public BdLines {
 protected:
  void SetUp() override {
    BdLines::SetUp();
    rgn_.ofsFlg = 1;
    cal_.rgnInfSP = &rgn_;
  }
  // Two base points on x with the start and end points at the offsets
  // s and e from each.
  void Lines(const P3& s, const P3& e, bool parallelStart) {
    std::vector<Pt> b, st, en;
    for (double x : {0.0, 1.0}) {
      b.push_back({{x, 0, 0}, x});
      st.push_back({{x + s[0], s[1], s[2]}, x});
      en.push_back({{x + e[0], e[1], e[2]}, x});
    }
    bas_ = Line(b);
    str_ = Line(st);
    end_ = Line(en);
    str_->hriflg = parallelStart ? 1 : 0;
    for (NSglbfBdPnt* p = bas_->first; p != nullptr; p = p->next) p->vecA[0] = 1;
  }
  NScmnfRgnInf rgn_{};
};

TEST_F(BdShapes, AQuarterEllipseFromTheLongerSide) {
  // ls 10 along -y, le 5 along +z: the points B + 10 cos(t pi/2) sv +
  // 5 sin(t pi/2) ev.
  Lines({0, -10, 0}, {0, 0, 5}, false);
  NSglbfBdItpHdr* hdr = nullptr;
  ASSERT_EQ(NSglbBdItpCre(&lst_, 0, bas_, str_, end_, 1, 10, 5, 0, 0, 0.01, kTol, &hdr), 0);
  const auto xs = bdtest::Xs(hdr->itplinA[0]);
  const int n = static_cast<int>(xs.size());
  EXPECT_EQ(n, static_cast<int>(std::trunc((kPi / 2) / (1.8 * std::acos(0.999)))) + 2);
  for (int k = 0; k < n; ++k) {
    const double t = static_cast<double>(k) / (n - 1);
    EXPECT_NEAR(xs[static_cast<std::size_t>(k)][1], -10 * std::cos(t * kPi / 2), 1e-9) << k;
    EXPECT_NEAR(xs[static_cast<std::size_t>(k)][2], 5 * std::sin(t * kPi / 2), 1e-9) << k;
  }
}

TEST_F(BdShapes, AParallelStartGoesStraightFromTheFootOfTheEnd) {
  // The end projects 5 along sv, beyond ls = 2.
  Lines({0, -2, 0}, {0, -5, 3}, true);
  NSglbfBdItpHdr* hdr = nullptr;
  ASSERT_EQ(NSglbBdItpCre(&lst_, 0, bas_, str_, end_, 1, 5, 6, 0, 0, 0.01, kTol, &hdr), 0);
  const NSglbfBdItpLin& L = hdr->itplinA[0];
  EXPECT_EQ(L.fltflg, 4);
  EXPECT_EQ(L.angle, 0.0);
  const auto xs = bdtest::Xs(L);
  const int n = static_cast<int>(xs.size());
  for (int k = 0; k < n; ++k) {
    EXPECT_NEAR(xs[static_cast<std::size_t>(k)][1], -5.0, 1e-12) << k;
    EXPECT_NEAR(xs[static_cast<std::size_t>(k)][2], 3.0 * k / (n - 1), 1e-12) << k;
  }
}

// A half turn with the first quarter filleted (ctyp 2): the fillet between
// the start side's straight continuation and the start of the arc R2 that
// covers the remaining quarter around B.
TEST_F(BdShapes, AHalfTurnFilletsItsFirstQuarter) {
  cal_.rgnInfSP = nullptr;
  cal_.toolRad = 4.0;
  cal_.thick = 1.0;
  cal_.pinRRatio = 0.4;
  const double r = 5.0, pinR = 2.0;
  Lines({0, -r, 0}, {0, r, 0}, false);
  NSglbfBdItpHdr* hdr = nullptr;
  ASSERT_EQ(NSglbBdItpNum(&lst_, 0, 2, 0, 0, bas_, str_, end_, 1, r, 0.01, kTol, &hdr), 0);
  ASSERT_EQ(hdr->itplinA[0].fltflg, 2);
  ASSERT_EQ(NSglbBdItpPin(&lst_, 2, kTol, hdr), 0);
  NSglbfBdItpLin& L = hdr->itplinA[0];
  ASSERT_EQ(L.numPin, 2);
  const NSglbfBdItpPin& R1 = L.pinA[0];
  const NSglbfBdItpPin& R2 = L.pinA[1];
  EXPECT_NEAR(R2.angle, kPi / 2, 1e-12);
  EXPECT_NEAR(R2.spntA[2], r, 1e-12);  // a quarter turn up from the start side
  EXPECT_NEAR(R2.spntA[1], 0.0, 1e-12);
  EXPECT_NEAR(R1.bpntA[1], -r + pinR, 1e-9);
  EXPECT_NEAR(R1.bpntA[2], r - pinR, 1e-9);
  EXPECT_NEAR(R1.spntA[1], -r, 1e-9);
  EXPECT_NEAR(R1.epntA[2], r, 1e-9);
  // Points for the new counts, then the points from the records.
  for (int i = 0; i < hdr->nitp; ++i) {
    NSglbfBdItpLin& l = hdr->itplinA[i];
    NSglbfBdItpLin fresh =
        ItpLine(std::vector<P3>(static_cast<std::size_t>(l.npt), P3{9, 9, 9}));
    l.first = fresh.first;
    l.last = fresh.last;
  }
  ASSERT_EQ(NSglbBdItPnCr(2, 0.01, kTol, hdr), 0);
  const auto xs = bdtest::Xs(L);
  ASSERT_EQ(static_cast<int>(xs.size()), L.npt);
  EXPECT_EQ(xs.front(), (P3{0, -r, 0}));
  EXPECT_EQ(xs.back(), (P3{0, r, 0}));
  for (const P3& x : xs) {
    const bool startSide = std::fabs(x[1] + r) < 1e-9 && x[2] <= r - pinR + 1e-9;
    const bool fillet = std::fabs(std::hypot(x[1] - (-r + pinR), x[2] - (r - pinR)) - pinR) < 1e-9;
    const bool top = std::fabs(x[2] - r) < 1e-9 && x[1] >= -r + pinR - 1e-9 && x[1] <= 1e-9;
    const bool arc = std::fabs(std::hypot(x[1], x[2]) - r) < 1e-9 && x[1] >= -1e-9;
    EXPECT_TRUE(startSide || fillet || top || arc) << x[1] << " " << x[2];
  }
}

// A fillet that cannot be placed in three tries (the pin radius beyond four
// times the offset) leaves a line the records do not fill: it is written
// straight from its start to its end, within its own points.
TEST_F(BdShapes, AFilletThatCannotBePlacedLeavesAStraightLine) {
  cal_.rgnInfSP = nullptr;
  cal_.toolRad = 4.0;
  cal_.thick = 1.0;
  cal_.pinRRatio = 5.0;  // 25 against an offset of 5
  const double r = 5.0;
  Lines({0, -r, 0}, {0, r, 0}, false);
  NSglbfBdItpHdr* hdr = nullptr;
  ASSERT_EQ(NSglbBdItpNum(&lst_, 0, 2, 0, 0, bas_, str_, end_, 1, r, 0.01, kTol, &hdr), 0);
  ASSERT_EQ(NSglbBdItpPin(&lst_, 2, kTol, hdr), 0);
  NSglbfBdItpLin& L = hdr->itplinA[0];
  ASSERT_EQ(L.numPin, 2);
  EXPECT_EQ(L.pinA[0].fltflg, 1);
  for (NSglbfBdItpPnt* p = L.first; p != nullptr; p = p->next) p->pntA[0] = 99;
  ASSERT_EQ(NSglbBdItPnCr(2, 0.01, kTol, hdr), 0);
  const auto xs = bdtest::Xs(L);
  ASSERT_EQ(static_cast<int>(xs.size()), L.npt);
  const int n = L.npt;
  for (int k = 0; k < n; ++k) {
    EXPECT_EQ(xs[static_cast<std::size_t>(k)][0], 0.0) << k;
    EXPECT_NEAR(xs[static_cast<std::size_t>(k)][1], -r + 2 * r * k / (n - 1), 1e-12) << k;
  }
}

TEST_F(BdShapes, NoOffsetRadiusGivesDegenerateLines) {
  cal_.rgnInfSP = nullptr;
  Lines({0, 0, 0}, {0, 0, 0}, false);
  NSglbfBdItpHdr* hdr = nullptr;
  ASSERT_EQ(NSglbBdItpCre(&lst_, 0, bas_, str_, end_, 1, 0.0, 0, 0, 0, 0.01, kTol, &hdr), 1);
  EXPECT_EQ(hdr->itplinA[0].npt, 2);
  EXPECT_EQ(hdr->itplinA[1].fltflg, 1);
}

}  // namespace
