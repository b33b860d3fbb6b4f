// An area with work shapes of cut points laid out by hand or cut from
// polygons on a grid of straight scan lines, for the region step and the
// projections that end in it. Cut points are found independently here: the
// crossings of polygon edges with the lines y = j (x lines) and x = i (y
// lines) of a unit grid whose scan polylines run from 0 to kSpan with
// points kStep apart.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "machining/offset/nskvn_ofs_internal.h"
#include "tests/machining/support/ucr_scan_fixture.h"

namespace rgntest {

using P2 = std::array<double, 2>;
using Poly = std::vector<P2>;

constexpr double kStep = 0.25;
constexpr double kSpan = 12.0;
constexpr double kLift = 0.5;  // tool centres this far above the touch points

// Even-odd point in polygon.
inline bool Inside(const Poly& poly, double x, double y) {
  bool in = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const P2& a = poly[i];
    const P2& b = poly[j];
    if ((a[1] > y) != (b[1] > y) && x < (b[0] - a[0]) * (y - a[1]) / (b[1] - a[1]) + a[0])
      in = !in;
  }
  return in;
}

// One straight scan polyline along direction d at c, from 0 to kSpan.
inline std::vector<ucrtest::Pt> StraightLine(int d, double c) {
  std::vector<ucrtest::P3> cs;
  for (double s = 0.0; s <= kSpan + 1e-9; s += kStep)
    cs.push_back(d == 0 ? ucrtest::P3{s, c, kLift} : ucrtest::P3{c, s, kLift});
  return ucrtest::Along(cs, kLift);
}

inline ucrtest::ScanSets::Lines Grid(int n, int d) {
  ucrtest::ScanSets::Lines l;
  for (int j = 0; j < n; ++j) l.push_back({StraightLine(d, j)});
  return l;
}

class RgnStepTest : public ucrtest::UcrTest {
 protected:
  static constexpr int kLines = 12;
  void SetUp() override {
    UcrTest::SetUp();
    scn_ = NSscnfCtPnSet{{0.0, 0.0}, 1.0, {kLines, kLines}};
    NSscnxCtPnSet = &scn_;
  }
  void TearDown() override {
    if (ucr_ != nullptr) {
      EXPECT_EQ(NSkvnFreUcr00(ucr_), 0);
    }
    EXPECT_EQ(NSkvnFreRgnAr(&area_), 0);
    for (NSkvnfShpAr& s : wk_) EXPECT_EQ(NSkvnFreShpAr(&s), 0);
    UcrTest::TearDown();
  }
  // An area of n work shapes (sids 1..n) with empty region arrays.
  void MakeArea(int n, std::uint8_t type) {
    wk_.assign(static_cast<std::size_t>(n), NSkvnfShpAr{});
    last_.assign(static_cast<std::size_t>(n), nullptr);
    for (int i = 0; i < n; ++i) ASSERT_EQ(NSkvnIniShpAr(&wk_[i], i + 1), 0);
    area_ = NSkvnfArea{};
    area_.numshp = n;
    area_.wkshpSP = wk_.data();
    area_.outsid = 1;
    area_.areatyp = type;
    ASSERT_EQ(NSkvnIniRgnAr(&area_), 0);
  }
  // Appends a cut point of direction d to shape sid, in list and valid order.
  NSkvnfArePnt* Cut(int sid, int d, int sno, int lno, double par, double x, double y) {
    NSkvnfShpAr& s = wk_[sid - 1];
    NSkvnfArePnt* p = NSkvnGetShpPt(&s);
    EXPECT_NE(p, nullptr);
    p->sid = sid;
    p->pF = 1;
    p->cF = static_cast<std::uint8_t>(d);
    p->sno[d] = sno;
    p->lno[d] = lno;
    p->par[d] = par;
    p->ofp[0] = x;
    p->ofp[1] = y;
    p->ofp[2] = kLift;
    NSkvnfArePnt*& last = last_[sid - 1];
    if (last == nullptr) {
      s.pntFstSP = p;
    } else {
      last->nxtSP = p;
      last->nxvSP = p;
      p->preSP = p->prvSP = last;
    }
    last = p;
    s.pntLstSP = p;
    return p;
  }
  // The cut points of a closed polygon on the unit grid, in outline order.
  void CutPolygon(int sid, const Poly& poly) {
    const std::size_t n = poly.size();
    for (std::size_t e = 0; e < n; ++e) {
      const P2 a = poly[e];
      const P2 b = poly[(e + 1) % n];
      struct Hit {
        double t;
        int d;
        int line;
        double x, y;
      };
      std::vector<Hit> hits;
      for (int d = 0; d < 2; ++d) {
        const int ax = d == 0 ? 1 : 0;  // x lines are counted along y
        for (int j = 0; j < kLines; ++j) {
          const double lo = std::min(a[ax], b[ax]);
          const double hi = std::max(a[ax], b[ax]);
          if (!(j >= lo && j < hi)) continue;
          const double t = (j - a[ax]) / (b[ax] - a[ax]);
          hits.push_back({t, d, j, a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])});
        }
      }
      std::sort(hits.begin(), hits.end(), [](const Hit& u, const Hit& v) { return u.t < v.t; });
      for (const Hit& h : hits) {
        const double along = h.d == 0 ? h.x : h.y;
        Cut(sid, h.d, h.line, 0, along / kStep, h.x, h.y);
      }
    }
  }
  void FillRegions() {
    for (NSkvnfShpAr& s : wk_) ASSERT_EQ(NSkvnMakRgnDt(&area_, &s, 0), 0);
  }
  int Count(int d, int s) const {
    return (d == 0 ? area_.rgnXSP : area_.rgnYSP)[s].numpnt;
  }

  NSkvnfArea area_{};
  std::vector<NSkvnfShpAr> wk_;
  std::vector<NSkvnfArePnt*> last_;
  NSkvnfUnCutRegion* ucr_ = nullptr;
};

// The scan path data of line s of direction d in the region, or null.
inline const NSkvnfUnCutRng* LineOf(const NSkvnfUnCutRegion* u, int d, int s) {
  const std::int32_t* no = d == 0 ? u->xScnNoA : u->yScnNoA;
  const std::int32_t n = d == 0 ? u->numScnX : u->numScnY;
  if (n <= 0 || s < no[0] || s > no[1]) return nullptr;
  return &(d == 0 ? u->xScnSP : u->yScnSP)[s - no[0]];
}

// Whether the coordinate along the line lies in a range of line s.
inline bool InRanges(const NSkvnfUnCutRegion* u, int d, int s, double along) {
  const NSkvnfUnCutRng* l = LineOf(u, d, s);
  if (l == nullptr) return false;
  for (int r = 0; r < l->numRng; ++r) {
    const double a = l->rngSP[r].clpStS.pntS[d];
    const double b = l->rngSP[r].clpEdS.pntS[d];
    if (along >= std::min(a, b) && along <= std::max(a, b)) return true;
  }
  return false;
}

}  // namespace rgntest
