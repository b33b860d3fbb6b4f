// Set-up of the pick-feed tests: a ball tool of the run (its cusp pitch is
// the spacing of pick-feed points), an empty target shape (no surface lifts
// anything), element paths over given tool centres, tool paths chained from
// them, and plain geometry to check the results against.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <vector>

#include "machining/pathout/nskvn_out.h"
#include "projection/nsprj.h"
#include "tests/machining/pathout/ball_tool.h"
#include "tests/machining/support/cl_fixture.h"

namespace pftest {

using P3 = std::array<double, 3>;

// A closed polygon through n points of a circle of radius r (centre c, at
// height z), starting at angle a0 and running counter-clockwise.
inline std::vector<P3> Circle(double r, int n, double a0 = 0.0, double z = 0.0, P3 c = {0, 0, 0}) {
  std::vector<P3> v;
  for (int i = 0; i < n; ++i) {
    const double a = a0 + 2.0 * M_PI * i / n;
    v.push_back({c[0] + r * std::cos(a), c[1] + r * std::sin(a), z});
  }
  v.push_back(v.front());
  return v;
}
// A closed square of half side h round the origin, counter-clockwise from
// (h, 0), with k points per side.
inline std::vector<P3> Square(double h, int k) {
  const P3 corner[4] = {{h, h, 0}, {-h, h, 0}, {-h, -h, 0}, {h, -h, 0}};
  std::vector<P3> v{{h, 0, 0}};
  P3 from = v[0];
  for (int s = 0; s < 5; ++s) {
    const P3 to = s < 4 ? corner[s] : P3{h, 0, 0};
    const int m = s == 0 || s == 4 ? k / 2 : k;
    for (int i = 1; i <= m; ++i) {
      const double q = static_cast<double>(i) / m;
      v.push_back({from[0] + q * (to[0] - from[0]), from[1] + q * (to[1] - from[1]), 0});
    }
    from = to;
  }
  return v;
}

inline double Dist(const double* a, const double* b) {
  return std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) + (a[2] - b[2]) * (a[2] - b[2]));
}
// Distance from p to the segment a-b (xy only when flat).
inline double SegDist(const double* p, const double* a, const double* b, bool flat = false) {
  const int n = flat ? 2 : 3;
  double ab2 = 0, t = 0;
  for (int k = 0; k < n; ++k) {
    ab2 += (b[k] - a[k]) * (b[k] - a[k]);
    t += (p[k] - a[k]) * (b[k] - a[k]);
  }
  t = ab2 > 0 ? std::clamp(t / ab2, 0.0, 1.0) : 0.0;
  double d = 0;
  for (int k = 0; k < n; ++k) {
    const double q = a[k] + t * (b[k] - a[k]) - p[k];
    d += q * q;
  }
  return std::sqrt(d);
}
// Distance from p to a polyline (xy only when flat).
inline double PolyDist(const double* p, const std::vector<P3>& v, bool flat = false) {
  double d = 1e300;
  for (std::size_t i = 0; i + 1 < v.size(); ++i) d = std::min(d, SegDist(p, v[i].data(), v[i + 1].data(), flat));
  return d;
}
// Arc length of the closed polyline v at point p (which lies on it).
inline double ArcAt(const std::vector<P3>& v, const double* p) {
  double best = 1e300, at = 0, run = 0;
  for (std::size_t i = 0; i + 1 < v.size(); ++i) {
    const double d = SegDist(p, v[i].data(), v[i + 1].data());
    if (d < best - 1e-12) {
      best = d;
      at = run + Dist(v[i].data(), p);
    }
    run += Dist(v[i].data(), v[i + 1].data());
  }
  return at;
}
inline double Length(const std::vector<P3>& v) {
  double l = 0;
  for (std::size_t i = 0; i + 1 < v.size(); ++i) l += Dist(v[i].data(), v[i + 1].data());
  return l;
}

class PickFeedTest : public cltest::ClTest {
 protected:
  void SetUp() override {
    ClTest::SetUp();
    SetBall(2.0);
    slv_.picKnd = 1;
    slv_.picVal1 = 100.0;
    slv_.pckOrd = 0;
  }
  void TearDown() override {
    for (NSplbfEltPPts* e : made_) FreeElt(e);
    made_.clear();
    ClTest::TearDown();
  }
  // The run's tool: a ball of radius r1 (cusp pitch 2 sqrt(r1^2 - (r1 - t)^2)).
  void SetBall(double r1) { ball_.Attach(&cal_, r1); }
  double Cusp() const {
    const double r = ball_.shape.r1, t = cal_.tol;
    return 2.0 * std::sqrt(r * r - (r - t) * (r - t));
  }
  // An element path over the tool centres (closed when the last point
  // repeats the first), forward, cutting; freed at the end of the test
  // unless released with Forget.
  NSplbfEltPPts* Elt(const std::vector<P3>& pts) {
    auto* e = static_cast<NSplbfEltPPts*>(BmCAllocArea(1, sizeof(NSplbfEltPPts)));
    const int n = static_cast<int>(pts.size());
    e->numPnt = n;
    e->pntsSP = static_cast<NSplbfPlyLPnt*>(BmCAllocArea(1, static_cast<int>(sizeof(NSplbfPlyLPnt)) * n));
    for (int i = 0; i < n; ++i) {
      std::memcpy(e->pntsSP[i].cpntA, pts[static_cast<std::size_t>(i)].data(), sizeof(double) * 3);
      std::memcpy(e->pntsSP[i].tpntA, pts[static_cast<std::size_t>(i)].data(), sizeof(double) * 3);
      e->pntsSP[i].movtyp = 3;
      e->pntsSP[i].cutflg = 1;
    }
    e->opnflg = n > 2 && pts.front() == pts.back() ? 1 : 0;
    e->pntdir = 1;
    e->movtyp = 3;
    std::memcpy(e->stPntA, pts.front().data(), sizeof(double) * 3);
    std::memcpy(e->edPntA, pts.back().data(), sizeof(double) * 3);
    made_.push_back(e);
    return e;
  }
  // A tool path of the element paths in order.
  NSplbfPthPts Path(const std::vector<NSplbfEltPPts*>& elts) {
    NSplbfPthPts p{};
    for (std::size_t i = 0; i < elts.size(); ++i) elts[i]->nextSP = i + 1 < elts.size() ? elts[i + 1] : nullptr;
    p.numEltPPts = static_cast<int>(elts.size());
    p.eltPPtsSP = elts.empty() ? nullptr : elts[0];
    return p;
  }
  // The element paths of a path, in chain order.
  static std::vector<NSplbfEltPPts*> Chain(const NSplbfPthPts& p) {
    std::vector<NSplbfEltPPts*> v;
    for (NSplbfEltPPts* e = p.eltPPtsSP; e != nullptr; e = e->nextSP) v.push_back(e);
    return v;
  }
  // Frees at the end of the test the element paths of p that the test did
  // not make (the inserted pick feeds).
  void Adopt(const NSplbfPthPts& p) {
    for (NSplbfEltPPts* e : Chain(p)) {
      if (std::find(made_.begin(), made_.end(), e) == made_.end()) made_.push_back(e);
    }
  }
  void Forget(NSplbfEltPPts* e) { made_.erase(std::remove(made_.begin(), made_.end(), e), made_.end()); }
  static void FreeElt(NSplbfEltPPts* e) {
    if (e->pntsSP != nullptr) BmFreeArea(e->pntsSP);
    BmFreeArea(e);
  }
  static std::vector<P3> Pts(const NSplbfEltPPts* e) {
    std::vector<P3> v;
    for (int i = 0; i < e->numPnt; ++i) v.push_back({e->pntsSP[i].cpntA[0], e->pntsSP[i].cpntA[1], e->pntsSP[i].cpntA[2]});
    return v;
  }
  static std::vector<P3> Pts(const NSplbfPlyLPnt* p, int n) {
    std::vector<P3> v;
    for (int i = 0; i < n; ++i) v.push_back({p[i].cpntA[0], p[i].cpntA[1], p[i].cpntA[2]});
    return v;
  }

  BallTool ball_;
  NScmnfTarShp tar_{};
  std::vector<NSplbfEltPPts*> made_;
};

}  // namespace pftest
