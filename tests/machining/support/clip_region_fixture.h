// Flat scan regions built in the test for the clipping of uncut ranges: x
// and y scan lines at pitch 1 in the plane z = 0, each with one point line
// (scan point k at coordinate k along the line) and ranges given by
// parameters; clip CL as element paths of tool centres.
#pragma once

#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "base/bm.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/trace/nskvn_trs.h"
#include "tests/machining/support/mch_fixture.h"
#include "tests/machining/support/range_end_fixture.h"

namespace cliptest {

using P2 = std::array<double, 2>;

// A range over parameters a..b of block 0, never cut.
inline NSkvnfScnRng Range(int dir, double pos, double a, double b) {
  NSkvnfScnRng r{};
  r.rngStS = r.clpStS = End(dir, pos, a, 1);
  r.rngEdS = r.clpEdS = End(dir, pos, b, 2);
  for (int k = 0; k < 3; ++k) {
    r.boxA[k] = std::fmin(r.rngStS.pntS[k], r.rngEdS.pntS[k]);
    r.boxA[3 + k] = std::fmax(r.rngStS.pntS[k], r.rngEdS.pntS[k]);
  }
  return r;
}

// Fills a scan path data record (memory-manager arrays) of numPnt points.
inline void FillLine(NSkvnfUnCutRng* s, int dir, double pos, int numPnt,
                     const std::vector<NSkvnfScnRng>& rngs) {
  std::memset(s, 0, sizeof *s);
  s->scnInf.scnDir = static_cast<std::uint8_t>(dir);
  s->scnInf.pthPos = pos;
  s->numLinDat = 1;
  s->linDatSP = static_cast<NSkvnfPntsLin*>(BmAllocAry(1, 1, sizeof(NSkvnfPntsLin)));
  std::memset(s->linDatSP, 0, sizeof(NSkvnfPntsLin));
  s->linDatSP->numPnt = numPnt;
  s->linDatSP->pntsSP = static_cast<double(*)[3]>(BmAllocAry(1, numPnt, 24));
  for (int k = 0; k < numPnt; ++k) LinePoint(dir, pos, k, s->linDatSP->pntsSP[k]);
  for (int k = 0; k < 3; ++k) s->boxA[k] = 1.0e9, s->boxA[3 + k] = -1.0e9;
  s->numRng = static_cast<std::int32_t>(rngs.size());
  if (!rngs.empty()) {
    s->rngSP = static_cast<NSkvnfScnRng*>(BmAllocAry(1, s->numRng, sizeof(NSkvnfScnRng)));
    for (int i = 0; i < s->numRng; ++i) s->rngSP[i] = rngs[i];
  }
}

// Releases what FillLine and the clipping put into a record.
inline void FreeLine(NSkvnfUnCutRng* s) {
  if (s->rngSP != nullptr) BmFreeArea(s->rngSP);
  for (int i = 0; s->linDatSP != nullptr && i < s->numLinDat; ++i) {
    if (s->linDatSP[i].pntsSP != nullptr) BmFreeArea(s->linDatSP[i].pntsSP);
  }
  if (s->linDatSP != nullptr) BmFreeArea(s->linDatSP);
  s->rngSP = nullptr;
  s->linDatSP = nullptr;
  s->numRng = 0;
}

// A clip CL through the given XY points.
struct ClipCL {
  std::vector<NSplbfPlyLPnt> pts;
  NSplbfEltPPts elt{};
  ClipCL(const std::vector<P2>& xy, int clNo) {
    pts.resize(xy.size());
    for (std::size_t i = 0; i < xy.size(); ++i) {
      std::memset(&pts[i], 0, sizeof pts[i]);
      pts[i].cpntA[0] = xy[i][0];
      pts[i].cpntA[1] = xy[i][1];
    }
    elt.numPnt = static_cast<std::int32_t>(pts.size());
    elt.pntsSP = pts.data();
    elt.typnum = clNo;
    elt.setNo = clNo;
  }
};

// Distance of (x, y) from the polyline.
inline double PolyDist(const std::vector<P2>& poly, double x, double y) {
  double best = 1.0e300;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const P2& a = poly[i];
    const P2& b = i + 1 < poly.size() ? poly[i + 1] : poly[i];
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    const double l2 = dx * dx + dy * dy;
    double t = l2 > 0 ? ((x - a[0]) * dx + (y - a[1]) * dy) / l2 : 0.0;
    t = std::fmax(0.0, std::fmin(1.0, t));
    best = std::fmin(best, std::hypot(x - a[0] - t * dx, y - a[1] - t * dy));
  }
  return best;
}

// The stretches of [a, b] on a scan line that lie at distance r or more
// from the polyline, by dense sampling refined by bisection.
inline std::vector<P2> Remaining(const std::vector<P2>& poly, double r, int dir, double pos,
                                 double a, double b) {
  auto outside = [&](double p) {
    double q[3];
    LinePoint(dir, pos, p, q);
    return PolyDist(poly, q[0], q[1]) >= r;
  };
  auto edge = [&](double lo, double hi) {  // outside(lo) != outside(hi)
    const bool o = outside(lo);
    for (int it = 0; it < 60; ++it) {
      const double m = 0.5 * (lo + hi);
      (outside(m) == o ? lo : hi) = m;
    }
    return 0.5 * (lo + hi);
  };
  std::vector<P2> out;
  const int n = 4000;
  bool cur = outside(a);
  double st = a, prev = a;
  for (int i = 1; i <= n; ++i) {
    const double p = a + (b - a) * i / n;
    if (outside(p) != cur) {
      const double e = edge(prev, p);
      if (cur) out.push_back({st, e});
      st = e;
      cur = !cur;
    }
    prev = p;
  }
  if (cur) out.push_back({st, b});
  return out;
}

class ClipTest : public mchtest::MchTest {
 protected:
  void SetUp() override {
    mchtest::MchTest::SetUp();
    ASSERT_NE(NSkvnxPrmSet.calCndSP, nullptr);
    NSkvnxPrmSet.calCndSP->dist = 0.01;
    NSkvnxPrmSet.calCndSP->tol = 0.01;
    savedPth_ = NSkvnxScnPth;
    NSkvnxScnPth = 1.0;
    // Pitch 1, CORNER 0.5.
    NSkvnxSwpRadA[0] = 1.0;
    NSkvnxSwpRadA[1] = 1.5;
    NSkvnxSwpRadA[2] = 0.5;
    NSkvnxSwpRadA[3] = 0.5;
  }
  void TearDown() override {
    NSkvnxScnPth = savedPth_;
    NSkvnxClipStatus = -99;
    NSkvnxOffSetFlag = -99;
    mchtest::MchTest::TearDown();
  }
  double savedPth_ = 0.0;
};

}  // namespace cliptest
