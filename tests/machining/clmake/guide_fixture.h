// Test scenery of the cut-line tests: an uncut region whose x and y scan
// lines carry path points over a known surface (tool centres on it, touch
// points one tool radius back along its normal), and guide lines of offset
// area data.
#pragma once

#include <array>
#include <cmath>
#include <memory>
#include <vector>

#include "base/bm.h"
#include "machining/clmake/nskvn_clm.h"
#include "tests/machining/support/cl_fixture.h"

namespace guidetest {

using P3 = std::array<double, 3>;

// Tool-centre surface and its unit normal.
inline double Surf(double x, double y) { return 1.0 + 0.08 * x + 0.03 * y * y; }
inline P3 Normal(double, double y) {
  const double fx = 0.08, fy = 0.06 * y;
  const double l = std::sqrt(fx * fx + fy * fy + 1.0);
  return {-fx / l, -fy / l, 1.0 / l};
}

// An uncut region over [x0, x1] x [y0, y1] with scan lines every pitch and
// path points every step along them (one range per line, its whole length).
struct ScanRegion {
  double pitch, step;
  std::vector<NSkvnfUnCutRng> rec[2];
  std::vector<NSscnfScnLin> lin[2];
  std::vector<NSscnfScnPlyL> ply[2];
  std::vector<std::vector<NSplbfPlyLPnt>> pts[2];
  std::vector<NSkvnfScnRng> rng[2];
  NSkvnfUnCutRegion ucr{};

  ScanRegion(double x0, double x1, double y0, double y1, double p = 0.5, double s = 0.25)
      : pitch(p), step(s) {
    // Direction 0: x scan lines at y positions; 1: y scan lines at x.
    const double lo[2] = {y0, x0}, hi[2] = {y1, x1}, alo[2] = {x0, y0}, ahi[2] = {x1, y1};
    for (int d = 0; d < 2; ++d) {
      const int n = static_cast<int>(std::round((hi[d] - lo[d]) / p)) + 1;
      const int m = static_cast<int>(std::round((ahi[d] - alo[d]) / s)) + 1;
      rec[d].resize(n);
      lin[d].resize(n);
      ply[d].resize(n);
      pts[d].resize(n);
      rng[d].resize(n);
      for (int i = 0; i < n; ++i) {
        const double c = lo[d] + i * p;
        auto& v = pts[d][i];
        v.resize(m);
        for (int j = 0; j < m; ++j) {
          const double a = alo[d] + j * s;
          const double x = d == 0 ? a : c, y = d == 0 ? c : a;
          const P3 nn = Normal(x, y);
          const double C[3] = {x, y, Surf(x, y)};
          for (int k = 0; k < 3; ++k) {
            v[j].cpntA[k] = C[k];
            v[j].tpntA[k] = C[k] - 2.0 * nn[k];
          }
        }
        ply[d][i] = NSscnfScnPlyL{};
        ply[d][i].NPNT = m;
        ply[d][i].PNTP = v.data();
        lin[d][i] = NSscnfScnLin{};
        lin[d][i].numPly = 1;
        lin[d][i].plyA = &ply[d][i];
        NSkvnfScnRng& r = rng[d][i];
        r = NSkvnfScnRng{};
        r.clpStS.par = 0.0;
        r.clpEdS.par = m - 1;
        for (int k = 0; k < 3; ++k) {
          r.clpStS.pntS[k] = v[0].cpntA[k];
          r.clpEdS.pntS[k] = v[m - 1].cpntA[k];
        }
        NSkvnfUnCutRng& u = rec[d][i];
        u = NSkvnfUnCutRng{};
        u.scnInf.pthNo = i;
        u.scnInf.scnDir = d == 0 ? 1 : 3;
        u.scnInf.pthPos = c;
        u.numRng = 1;
        u.rngSP = &r;
        u.scnLinSP = &lin[d][i];
      }
    }
    ucr.numScnX = static_cast<std::int32_t>(rec[0].size());
    ucr.numScnY = static_cast<std::int32_t>(rec[1].size());
    ucr.xScnNoA[1] = ucr.numScnX - 1;
    ucr.yScnNoA[1] = ucr.numScnY - 1;
    ucr.xScnSP = rec[0].data();
    ucr.yScnSP = rec[1].data();
  }

  // Brute force over every path point of every scan line: the unit vector
  // from touch point to tool centre of the nearest tool centre, and the
  // margin to the nearest point of another scan line.
  P3 NearestNormal(const double* P, double* margin) const {
    double best = 1e300, second = 1e300;
    const NSplbfPlyLPnt* bp = nullptr;
    int bd = -1, bi = -1;
    for (int d = 0; d < 2; ++d) {
      for (size_t i = 0; i < pts[d].size(); ++i) {
        for (const NSplbfPlyLPnt& q : pts[d][i]) {
          double s = 0;
          for (int k = 0; k < 3; ++k) s += (P[k] - q.cpntA[k]) * (P[k] - q.cpntA[k]);
          if (s < best) {
            if (bp != nullptr && (bd != d || bi != static_cast<int>(i))) second = std::min(second, best);
            best = s, bp = &q, bd = d, bi = static_cast<int>(i);
          } else if (bd != d || bi != static_cast<int>(i)) {
            second = std::min(second, s);
          }
        }
      }
    }
    *margin = second - best;
    P3 v{};
    double l = 0;
    for (int k = 0; k < 3; ++k) v[k] = bp->cpntA[k] - bp->tpntA[k], l += v[k] * v[k];
    l = std::sqrt(l);
    for (double& c : v) c /= l;
    return v;
  }
};

// A guide line record with one point line; segment lengths that the code
// adds are released at the end.
struct Guide {
  std::vector<P3> p;
  std::vector<std::int32_t> bend;
  NSkvnfPntsLin line{};
  NSkvnfUnCutRng rec{};
  Guide(const std::vector<P3>& pts, const std::vector<int>& bends) : p(pts), bend(pts.size(), 0) {
    for (int b : bends) bend[b] = 1;
    line.numPnt = static_cast<std::int32_t>(p.size());
    line.pntsSP = reinterpret_cast<double(*)[3]>(p.data());
    line.iDatP = bend.data();
    rec.numLinDat = 1;
    rec.linDatSP = &line;
  }
  ~Guide() {
    if (line.dDatP != nullptr) BmFreeArea(line.dDatP);
  }
  Guide(const Guide&) = delete;
  Guide& operator=(const Guide&) = delete;
};

// Points of a polyline through the corners, every step, on the surface.
inline std::vector<P3> OnSurface(const std::vector<std::array<double, 2>>& corners, double step) {
  std::vector<P3> out;
  for (size_t i = 0; i + 1 < corners.size(); ++i) {
    const auto& a = corners[i];
    const auto& b = corners[i + 1];
    const double L = std::hypot(b[0] - a[0], b[1] - a[1]);
    const int n = std::max(1, static_cast<int>(std::round(L / step)));
    for (int j = 0; j < n; ++j) {
      const double x = a[0] + (b[0] - a[0]) * j / n, y = a[1] + (b[1] - a[1]) * j / n;
      out.push_back({x, y, Surf(x, y)});
    }
  }
  const auto& e = corners.back();
  out.push_back({e[0], e[1], Surf(e[0], e[1])});
  return out;
}

// Arc length from the line's start to a point at parameter tPar.
inline double ArcAt(const std::vector<P3>& L, double tPar) {
  const int i = static_cast<int>(tPar);
  double s = 0;
  for (int j = 0; j < i && j + 1 < static_cast<int>(L.size()); ++j) {
    s += std::sqrt(std::pow(L[j + 1][0] - L[j][0], 2) + std::pow(L[j + 1][1] - L[j][1], 2) +
                   std::pow(L[j + 1][2] - L[j][2], 2));
  }
  if (i + 1 < static_cast<int>(L.size())) {
    const double f = tPar - i;
    s += f * std::sqrt(std::pow(L[i + 1][0] - L[i][0], 2) + std::pow(L[i + 1][1] - L[i][1], 2) +
                       std::pow(L[i + 1][2] - L[i][2], 2));
  }
  return s;
}

class GuideTest : public cltest::ClTest {
 protected:
  void SetUp() override {
    ClTest::SetUp();
    NSkvnxScnPth = 0.5;
    NSkvnxScnPth2 = 0.25;
    NSkvnxKspDist = 0.5;
    NSkvnxKspDist2 = 0.25;
    NSkvnxOffRad = 1.0;
    slv_.pitTyp = 2;
    slv_.areTyp = 1;
  }
};

}  // namespace guidetest
