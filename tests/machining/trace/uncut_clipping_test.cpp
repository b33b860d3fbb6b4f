// Clipping of the ranges of an uncut region, its area lines and boundary
// lines by the volume swept along a clip CL, against the stretches left at
// the swept radius from the CL found by dense sampling of each scan line.
#include <algorithm>
#include <string>
#include <vector>

#include "machining/clmake/nskvn_clm_internal.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/mch_helpers_internal.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "tests/machining/support/clip_region_fixture.h"

namespace {

using cliptest::P2;

constexpr int kLines = 30;
constexpr double kTol = 0.01;  // TOLERANCE of the run

// The source ranges of a scan line at pos: lines through the pocket
// (10 < pos < 20) have two ranges beside it and a short island in it.
std::vector<P2> sourceRanges(double pos) {
  if (pos > 10.0 && pos < 20.0) return {{2.0, 10.0}, {14.2, 14.9}, {19.0, 27.0}};
  return {{2.0, 27.0}};
}

struct Region {
  std::vector<NSkvnfUnCutRng> x, y;
  NSkvnfUnCutRegion ucr{};
  Region() : x(kLines), y(kLines) {
    for (int i = 0; i < kLines; ++i) {
      std::vector<NSkvnfScnRng> rx, ry;
      for (const P2& r : sourceRanges(i)) {
        rx.push_back(cliptest::Range(1, i, r[0], r[1]));
        ry.push_back(cliptest::Range(3, i, r[0], r[1]));
      }
      cliptest::FillLine(&x[i], 1, i, kLines, rx);
      cliptest::FillLine(&y[i], 3, i, kLines, ry);
    }
    ucr.numScnX = ucr.numScnY = kLines;
    ucr.xScnNoA[1] = ucr.yScnNoA[1] = kLines - 1;
    ucr.xScnSP = x.data();
    ucr.yScnSP = y.data();
  }
  ~Region() {
    mch::ClpBoxesFree(&ucr);  // the boxes the clip kept of the lines
    for (auto& s : x) cliptest::FreeLine(&s);
    for (auto& s : y) cliptest::FreeLine(&s);
  }
};

// Checks one record clipped by poly at radius r against the sampled
// reference: the live ranges are exactly the stretches left, moved ends lie
// at r from the CL, no live point lies nearer, parts of one source range
// are marked divided and a source range with nothing left is deleted.
void checkRecord(const NSkvnfUnCutRng& s, const std::vector<P2>& poly, double r,
                 const std::string& where) {
  const int dir = s.scnInf.scnDir;
  const double pos = s.scnInf.pthPos;
  std::vector<const NSkvnfScnRng*> live;
  for (int i = 0; i < s.numRng; ++i) {
    if (s.rngSP[i].type != NSkvncRngDel) live.push_back(&s.rngSP[i]);
  }
  std::size_t k = 0;
  for (const P2& src : sourceRanges(pos)) {
    std::vector<P2> want;
    for (const P2& c : cliptest::Remaining(poly, r, dir, pos, src[0], src[1])) {
      if (c[1] - c[0] > 0.02) want.push_back(c);
    }
    if (want.empty()) {
      bool deleted = false;
      for (int i = 0; i < s.numRng; ++i) {
        const NSkvnfScnRng& g = s.rngSP[i];
        deleted = deleted || (g.type == NSkvncRngDel && std::fabs(g.rngStS.par - src[0]) < 1e-9 &&
                              std::fabs(g.rngEdS.par - src[1]) < 1e-9);
      }
      EXPECT_TRUE(deleted) << where << " source " << src[0] << ".." << src[1];
      continue;
    }
    for (const P2& c : want) {
      ASSERT_LT(k, live.size()) << where << " missing part " << c[0] << ".." << c[1];
      const NSkvnfScnRng& g = *live[k++];
      EXPECT_NEAR(g.clpStS.par, c[0], kTol) << where;
      EXPECT_NEAR(g.clpEdS.par, c[1], kTol) << where;
      EXPECT_EQ(g.clpStS.type, 1) << where;
      EXPECT_EQ(g.clpEdS.type, 2) << where;
      EXPECT_EQ(g.div, want.size() > 1 ? 1 : 0) << where << " part " << c[0];
      for (const NSkvnfCLPtInf* e : {&g.clpStS, &g.clpEdS}) {
        const bool moved = std::fabs(e->par - (e == &g.clpStS ? src[0] : src[1])) > 1e-4;
        if (moved) {
          EXPECT_NEAR(cliptest::PolyDist(poly, e->pntS[0], e->pntS[1]), r, kTol) << where;
          EXPECT_NE(e->clip, 1) << where;
        }
      }
      for (int q = 0; q <= 200; ++q) {
        double p[3];
        cliptest::LinePoint(dir, pos, g.clpStS.par + (g.clpEdS.par - g.clpStS.par) * q / 200.0, p);
        ASSERT_GE(cliptest::PolyDist(poly, p[0], p[1]), r - kTol) << where << " at " << q;
      }
    }
  }
  EXPECT_EQ(k, live.size()) << where << " extra live ranges";
}

struct ClipCase {
  const char* name;
  std::vector<P2> poly;
};

const ClipCase kShapes[] = {
    {"straight", {{-3.0, 4.3}, {33.0, 21.7}}},
    {"bent", {{3.2, -2.0}, {14.6, 16.4}, {31.0, 5.3}}},
    {"loop", {{6.5, 6.5}, {23.3, 6.8}, {23.1, 23.4}, {6.7, 23.2}, {6.5, 6.5}}},
    {"short", {{14.45, 16.2}, {14.62, 16.9}}},
};

struct StatusCase {
  int status;
  int radIdx;
};
const StatusCase kStatuses[] = {{-10, 0}, {-20, 1}, {-40, 3}};

class UncutClip : public cliptest::ClipTest {};

TEST_F(UncutClip, RegionRangesEndAtTheSweptRadiusOfEachStatus) {
  for (const StatusCase& sc : kStatuses) {
    for (const ClipCase& cc : kShapes) {
      Region reg;
      cliptest::ClipCL cl(cc.poly, 7);
      NSkvnxClipStatus = sc.status;
      NSkvnfCLInfHed inf{};
      NSkvnfUnCutRegion* u = &reg.ucr;
      ASSERT_EQ(NSkvnMakScnBD(&cl.elt, &u, &inf), 0) << cc.name;
      EXPECT_EQ(reg.ucr.clpPntNum, cl.elt.numPnt);
      const double r = NSkvnxSwpRadA[sc.radIdx];
      for (int i = 0; i < kLines; ++i) {
        const std::string at = std::string(cc.name) + " status " + std::to_string(sc.status);
        checkRecord(reg.x[i], cc.poly, r, at + " x line " + std::to_string(i));
        checkRecord(reg.y[i], cc.poly, r, at + " y line " + std::to_string(i));
      }
    }
  }
}

TEST_F(UncutClip, SecondClipCLCutsTheRangesAsLeftByTheFirst) {
  Region reg;
  const std::vector<P2> a{{-3.0, 4.3}, {33.0, 21.7}};
  const std::vector<P2> b{{8.2, -2.0}, {8.9, 31.0}};
  cliptest::ClipCL ca(a, 3), cb(b, 4);
  NSkvnxClipStatus = -10;
  NSkvnfCLInfHed inf{};
  NSkvnfUnCutRegion* u = &reg.ucr;
  ASSERT_EQ(NSkvnMakScnBD(&ca.elt, &u, &inf), 0);
  ASSERT_EQ(NSkvnMakScnBD(&cb.elt, &u, &inf), 0);
  // Both CL as one reference: the distance to the nearer is what counts.
  for (int i = 0; i < kLines; ++i) {
    const NSkvnfUnCutRng& s = reg.x[i];
    for (int j = 0; j < s.numRng; ++j) {
      const NSkvnfScnRng& g = s.rngSP[j];
      if (g.type == NSkvncRngDel) continue;
      for (int q = 0; q <= 100; ++q) {
        double p[3];
        cliptest::LinePoint(1, i, g.clpStS.par + (g.clpEdS.par - g.clpStS.par) * q / 100.0, p);
        ASSERT_GE(std::min(cliptest::PolyDist(a, p[0], p[1]), cliptest::PolyDist(b, p[0], p[1])),
                  1.0 - kTol)
            << "x line " << i;
      }
      EXPECT_GE(g.numCut, 0);
    }
  }
  // A line crossed by both: its range x 2..27 at y 0 keeps the stretches
  // left of CL b, between the two and right of CL a.
  const NSkvnfUnCutRng& s = reg.x[0];
  int live = 0;
  for (int j = 0; j < s.numRng; ++j) live += s.rngSP[j].type != NSkvncRngDel ? 1 : 0;
  EXPECT_EQ(live, 2);
}

TEST_F(UncutClip, NothingToClipOrNothingLeft) {
  NSkvnxClipStatus = -10;
  NSkvnfCLInfHed inf{};
  // No ranges at all.
  std::vector<NSkvnfUnCutRng> x(2);
  cliptest::FillLine(&x[0], 1, 0.0, 10, {});
  cliptest::FillLine(&x[1], 1, 1.0, 10, {});
  NSkvnfUnCutRegion ucr{};
  ucr.numScnX = 2;
  ucr.xScnSP = x.data();
  NSkvnfUnCutRegion* u = &ucr;
  cliptest::ClipCL cl({{0.0, 0.0}, {9.0, 1.0}}, 1);
  // A one-block scan line without ranges is a scan area error.
  EXPECT_EQ(NSkvnMakScnBD(&cl.elt, &u, &inf), 1);
  int n = -1;
  NSkvnfScnRng* c = nullptr;
  EXPECT_EQ(NSkvnClpRngCL(&cl.elt, &x[0], 0, &n, &c), -9);
  // A CL far from the range leaves it as it was.
  cliptest::FreeLine(&x[0]);
  cliptest::FillLine(&x[0], 1, 0.0, 10, {cliptest::Range(1, 0.0, 1.0, 8.0)});
  const NSkvnfScnRng before = x[0].rngSP[0];
  cliptest::ClipCL far({{0.0, 5.0}, {9.0, 5.0}}, 2);
  EXPECT_EQ(NSkvnMakScnBD(&far.elt, &u, &inf), 0);
  EXPECT_EQ(x[0].rngSP[0].clpStS.par, before.clpStS.par);
  EXPECT_EQ(x[0].rngSP[0].clpEdS.par, before.clpEdS.par);
  EXPECT_EQ(x[0].rngSP[0].type, before.type);
  // A CL over the whole range deletes it, and then no range is left.
  cliptest::ClipCL over({{0.0, 0.0}, {9.0, 0.0}}, 3);
  EXPECT_EQ(NSkvnMakScnBD(&over.elt, &u, &inf), 0);
  EXPECT_EQ(x[0].numRng, 1);
  EXPECT_EQ(x[0].rngSP[0].type, NSkvncRngDel);
  // A one-point CL or a segment shorter than DISTANCE cuts nothing, even
  // with a large radius.
  NSkvnxSwpRadA[0] = 50.0;
  cliptest::FreeLine(&x[0]);
  cliptest::FillLine(&x[0], 1, 0.0, 10, {cliptest::Range(1, 0.0, 1.0, 8.0)});
  cliptest::ClipCL dot({{4.0, 0.0}}, 4), tiny({{4.0, 0.0}, {4.005, 0.005}}, 5);
  EXPECT_EQ(NSkvnClpRngCL(&dot.elt, &x[0], 0, &n, &c), 0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(NSkvnClpRngCL(&tiny.elt, &x[0], 0, &n, &c), 0);
  EXPECT_EQ(n, 0);
  EXPECT_EQ(c, nullptr);
  // Missing arguments.
  EXPECT_EQ(NSkvnMakScnBD(nullptr, &u, &inf), -1);
  EXPECT_EQ(NSkvnMakScnBD(&cl.elt, &u, nullptr), -1);
  EXPECT_EQ(NSkvnClpRngCL(&cl.elt, nullptr, 0, &n, &c), -1);
  mch::ClpBoxesFree(&ucr);
  for (auto& s : x) cliptest::FreeLine(&s);
}

TEST_F(UncutClip, ClipRangesCarryRangeClipCLAndFootParameter) {
  // A bent CL of three segments over the line y = 0 (range 2..27, cut
  // before so that its clipped stretch is read).
  const std::vector<P2> poly{{4.0, -3.0}, {6.0, 0.4}, {15.0, -0.3}, {20.0, 4.0}};
  cliptest::ClipCL cl(poly, 42);
  NSkvnfUnCutRng s{};
  NSkvnfScnRng r = cliptest::Range(1, 0.0, 2.0, 27.0);
  r.clip = 1;
  cliptest::FillLine(&s, 1, 0.0, 30, {cliptest::Range(1, 0.0, 0.0, 29.0), r});
  struct St {
    int status;
    int clipField;
  };
  for (const St st : {St{-10, 1}, St{-20, 1}, St{-40, 1}}) {
    NSkvnxClipStatus = st.status;
    int n = 0;
    NSkvnfScnRng* c = nullptr;
    ASSERT_EQ(NSkvnClpRngCL(&cl.elt, &s, 0, &n, &c), 0);
    ASSERT_GT(n, 0);
    for (int i = 0; i < n; ++i) {
      EXPECT_EQ(c[i].clip, st.clipField);
      EXPECT_TRUE(c[i].type == 1 || c[i].type == 2);
      EXPECT_EQ(c[i].div, 0);
      for (const NSkvnfCLPtInf* e : {&c[i].clpStS, &c[i].clpEdS}) {
        EXPECT_TRUE(e->no == 0 || e->no == 1);
        EXPECT_EQ(e->clipCLNo, 42);
        // CL parameter j + t: t is the clamped foot of the end on segment j
        // (a whole number k stands for the end of segment k - 1 or the
        // start of segment k).
        ASSERT_GE(e->clippar, 0.0);
        ASSERT_LE(e->clippar, 3.0);
        auto foot = [&](int j) {
          const P2& a = poly[j];
          const P2& b = poly[j + 1];
          const double dx = b[0] - a[0], dy = b[1] - a[1];
          const double t = ((e->pntS[0] - a[0]) * dx + (e->pntS[1] - a[1]) * dy) / (dx * dx + dy * dy);
          return j + std::clamp(t, 0.0, 1.0);
        };
        const int j = static_cast<int>(e->clippar);
        bool ok = j < 3 && std::fabs(foot(j) - e->clippar) < 1e-9;
        ok = ok || (j == e->clippar && j > 0 && std::fabs(foot(j - 1) - e->clippar) < 1e-9);
        EXPECT_TRUE(ok) << e->clippar;
      }
    }
    BmFreeArea(c);
  }
  cliptest::FreeLine(&s);
}

// Frees offset area data made by NSkvnMakIniOA after FillLine filled lines.
void freeOad(NSkvnfOffAreaDat* d) {
  NSkvnfUnCutRng* slots[4] = {d->basLinSP, d->astLinSP, d->arAstLinSA[0], d->arAstLinSA[1]};
  for (NSkvnfUnCutRng* s : slots) {
    if (s == nullptr) continue;
    cliptest::FreeLine(s);
    BmFreeArea(s);
  }
  if (d->offPntsSP != nullptr) BmFreeArea(d->offPntsSP);
  BmFreeArea(d);
}

TEST_F(UncutClip, AreaAndBoundaryLinesGetMovedEndsOfTheirOwnType) {
  NSkvnxClipStatus = -20;
  const double r = NSkvnxSwpRadA[1];
  // A straight CL across line x = 5 at y = 12, and one over its start.
  const std::vector<P2> across{{0.0, 11.0}, {10.0, 13.0}};
  const std::vector<P2> atStart{{0.0, 2.5}, {10.0, 2.5}};
  struct Case {
    const char* name;
    std::vector<P2> poly;
    int parts;
    bool startMoved, endMoved;
  };
  const Case cases[] = {{"across", across, 2, false, false}, {"at start", atStart, 1, true, false}};
  for (const Case& c : cases) {
    cliptest::ClipCL cl(c.poly, 9);
    NSkvnfOffAreaDat* oad = nullptr;
    ASSERT_EQ(NSkvnMakIniOA(1, 4, &oad), 0);
    cliptest::FillLine(oad->basLinSP, 7, 5.0, 30, {cliptest::Range(7, 5.0, 2.0, 27.0)});
    cliptest::FillLine(oad->astLinSP, 7, 5.0, 30, {cliptest::Range(7, 5.0, 2.0, 27.0)});
    NSkvnfBndLine* bnd = nullptr;
    ASSERT_EQ(NSkvnMakBnd00(2, &bnd), 0);
    cliptest::FillLine(&bnd->linSP[0], 7, 5.0, 30, {cliptest::Range(7, 5.0, 2.0, 27.0)});
    cliptest::FillLine(&bnd->linSP[1], 7, 5.0, 30, {});
    EXPECT_EQ(NSkvnMakAreBD(&cl.elt, &oad), 0) << c.name;
    EXPECT_EQ(NSkvnMakBndBD(&cl.elt, bnd), 0) << c.name;
    // The base line is never clipped.
    EXPECT_EQ(oad->basLinSP->rngSP[0].clpStS.par, 2.0);
    EXPECT_EQ(oad->basLinSP->rngSP[0].clpEdS.par, 27.0);
    struct Held {
      const NSkvnfUnCutRng* s;
      int moved;
    };
    for (const Held& h : {Held{oad->astLinSP, 4}, Held{&bnd->linSP[0], 9}}) {
      ASSERT_EQ(h.s->numRng, c.parts) << c.name;
      for (int i = 0; i < h.s->numRng; ++i) {
        const NSkvnfScnRng& g = h.s->rngSP[i];
        const bool stMoved = c.parts == 2 ? i == 1 : c.startMoved;
        const bool edMoved = c.parts == 2 ? i == 0 : c.endMoved;
        EXPECT_EQ(g.clpStS.type, stMoved ? h.moved : 1) << c.name << " " << i;
        EXPECT_EQ(g.clpEdS.type, edMoved ? h.moved : 2) << c.name << " " << i;
        for (const NSkvnfCLPtInf* e : {&g.clpStS, &g.clpEdS}) {
          if (e->clip != 1) {
            EXPECT_NEAR(cliptest::PolyDist(c.poly, e->pntS[0], e->pntS[1]), r, kTol) << c.name;
          }
        }
      }
    }
    cliptest::FreeLine(&bnd->linSP[0]);
    cliptest::FreeLine(&bnd->linSP[1]);
    ASSERT_EQ(NSkvnDelBndRG(bnd), 0);
    freeOad(oad);
  }
  // Only the base line: nothing to clip.
  NSkvnfOffAreaDat* one = nullptr;
  ASSERT_EQ(NSkvnMakIniOA(2, 1, &one), 0);
  cliptest::ClipCL cl(across, 1);
  EXPECT_EQ(NSkvnMakAreBD(&cl.elt, &one), 1);
  EXPECT_EQ(NSkvnMakAreBD(nullptr, &one), -1);
  EXPECT_EQ(NSkvnMakBndBD(&cl.elt, nullptr), -1);
  freeOad(one);
}

}  // namespace
