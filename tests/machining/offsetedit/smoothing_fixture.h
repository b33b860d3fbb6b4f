// Work shapes for the smoothing tests: a flat synthetic scan grid (base
// (0, 0), pitch 0.5, 40 lines each way, z = 0), an area built from closed
// polygons, and work shapes whose points are given by hand or are the
// crossings of a closed outline with the scan lines, solved here segment by
// segment. References: distances to segments, crossing parity along a scan
// line, and the even-odd point-in-polygon test of tests/support.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <deque>
#include <memory>
#include <vector>

#include "driver/nskvn.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "tests/machining/support/scan_line_fixture.h"
#include "tests/machining/support/ucr_scan_fixture.h"
#include "tests/support/dense_inside.h"

namespace smtest {

using P3 = std::array<double, 3>;
using Poly = std::vector<P3>;

constexpr double kP = 0.5;  // pitch
constexpr int kLines = 40;  // lines per direction

// One point of a hand-made work shape.
struct WP {
  int dir;  // cF: 0 on a line y = const, 1 on a line x = const
  int line;
  double x, y;
  int pF = 1;
};

// The crossings of the closed outline poly with the scan lines of both
// directions, in order along it: a crossing of segment a-b at parameter t in
// (0, 1], the two directions merged by t (direction 0 first on a tie).
inline std::vector<WP> CrossingsOf(const Poly& poly) {
  std::vector<WP> out;
  const std::size_t n = poly.size();
  for (std::size_t i = 0; i < n; ++i) {
    const P3& a = poly[i];
    const P3& b = poly[(i + 1) % n];
    struct X {
      double t;
      WP w;
    };
    std::vector<X> xs;
    for (int dir = 0; dir < 2; ++dir) {
      const int c = 1 - dir;  // coordinate across the lines
      if (std::fabs(b[c] - a[c]) < 1e-12) continue;
      for (int L = 0; L < kLines; ++L) {
        const double v = L * kP;
        const double t = (v - a[c]) / (b[c] - a[c]);
        if (t <= 1e-12 || t > 1.0 + 1e-12) continue;
        xs.push_back({t, WP{dir, L, a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])}});
      }
    }
    std::stable_sort(xs.begin(), xs.end(), [](const X& p, const X& q) {
      return p.t < q.t - 1e-12 || (std::fabs(p.t - q.t) <= 1e-12 && p.w.dir < q.w.dir);
    });
    for (const X& x : xs) out.push_back(x.w);
  }
  return out;
}

// Distance from p to segment a-b in the plane.
inline double SegDist(const P3& a, const P3& b, const double* p) {
  const double ux = b[0] - a[0], uy = b[1] - a[1];
  const double l2 = ux * ux + uy * uy;
  double t = l2 > 0 ? ((p[0] - a[0]) * ux + (p[1] - a[1]) * uy) / l2 : 0.0;
  t = std::clamp(t, 0.0, 1.0);
  const double dx = a[0] + t * ux - p[0], dy = a[1] + t * uy - p[1];
  return std::sqrt(dx * dx + dy * dy);
}
inline double PolyDist(const Poly& poly, const double* p) {
  double m = 1e300;
  for (std::size_t i = 0; i < poly.size(); ++i)
    m = std::min(m, SegDist(poly[i], poly[(i + 1) % poly.size()], p));
  return m;
}

// A rectangle [x0, x1] x [y0, y1], counter-clockwise.
inline Poly Rect(double x0, double y0, double x1, double y1) {
  return {{x0, y0, 0}, {x1, y0, 0}, {x1, y1, 0}, {x0, y1, 0}};
}
// The outline at distance r outside a counter-clockwise rectangle, corners
// as arcs of m pieces.
inline Poly RoundedRect(double x0, double y0, double x1, double y1, double r, int m) {
  Poly out;
  const double cx[4] = {x1, x1, x0, x0}, cy[4] = {y0, y1, y1, y0};
  for (int c = 0; c < 4; ++c) {
    const double a0 = -M_PI / 2 + c * M_PI / 2;
    for (int k = 0; k <= m; ++k) {
      const double a = a0 + (M_PI / 2) * k / m;
      out.push_back({cx[c] + r * std::cos(a), cy[c] + r * std::sin(a), 0.0});
    }
  }
  return out;
}

class SmoothTest : public scntest::ScnTest {
 protected:
  void SetUp() override {
    ScnTest::SetUp();
    scn_ = NSscnfCtPnSet{{0.0, 0.0}, kP, {kLines, kLines}};
    grid_ = std::make_unique<scntest::ScanGrid>(scn_, [](double, double) { return 0.0; }, 0.25);
    NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
    cal->tol = 0.01;
    cal->dist = 0.001;
    cal->dist2 = 1e-6;
    cal->toolRad = 0.25;
    cal->lineMin = 0.0;
    cal->lineMax = 0.0;
    NSkvnxScnPth = kP;
    NSkvnxOffRad = 0.6;
  }
  void TearDown() override {
    for (NSkvnfShpAr& s : shapes_) NSkvnFreShpAr(&s);
    shapes_.clear();
    grid_.reset();
    area_.reset();
    NSkvnxScnPth = 0.0;
    NSkvnxOffRad = 0.0;
    ScnTest::TearDown();
  }

  // The area of closed polygons (shape ids 1, 2, ...), type CLOSE unless
  // given; its points valid and chained from each shape's first point.
  NSkvnfArea* Area(const std::vector<Poly>& polys, std::uint8_t type = 3) {
    std::vector<std::vector<std::vector<ucrtest::P3>>> shapes;
    for (const Poly& p : polys) {
      std::vector<ucrtest::P3> c;
      for (const P3& q : p) c.push_back({q[0], q[1], q[2]});
      c.push_back(c.front());
      shapes.push_back({c});
    }
    area_ = std::make_unique<ucrtest::AreaBuild>(type, shapes);
    for (std::size_t s = 0; s < area_->shps.size(); ++s) {
      for (NSkvnfArePnt& p : area_->pts[s]) p.pF = 1;
      area_->shps[s].pntFstSP = &area_->pts[s][0];
      area_->shps[s].pntLstSP = &area_->pts[s].back();
    }
    return &area_->area;
  }

  // A work shape (id sid) of the given points chained in order along its
  // edit chain, placed on their scan lines (lno and par) when they can be.
  NSkvnfShpAr* Shape(const std::vector<WP>& pts, int sid = 1, bool closed = true) {
    shapes_.emplace_back();
    NSkvnfShpAr* shp = &shapes_.back();
    EXPECT_EQ(NSkvnIniShpAr(shp, sid), 0);
    shp->shptyp = 10;
    shp->ocflag = closed ? 1 : 0;
    for (const WP& w : pts) {
      NSkvnfArePnt* p = NSkvnGetShpPt(shp);
      p->sid = sid;
      p->pF = static_cast<std::uint8_t>(w.pF);
      p->cF = static_cast<std::uint8_t>(w.dir);
      p->sF = static_cast<std::uint8_t>(w.dir + 1);
      p->sno[w.dir] = w.line;
      p->ofp[0] = p->pnt[0] = w.x;
      p->ofp[1] = p->pnt[1] = w.y;
      double pos[3], d = 0;
      NSkvnCalScnPt(grid_->lin(w.dir, w.line), 3, 0, 1e-6, p->ofp, &p->lno[w.dir],
                    &p->par[w.dir], pos, &d);
      p->prvSP = shp->pntLstSP;
      if (shp->pntLstSP == nullptr) {
        shp->pntFstSP = p;
      } else {
        shp->pntLstSP->nxvSP = p;
      }
      shp->pntLstSP = p;
    }
    return shp;
  }
  NSkvnfShpAr* Shape(const Poly& outline, int sid = 1) { return Shape(CrossingsOf(outline), sid); }

  static std::vector<NSkvnfArePnt*> Edit(const NSkvnfShpAr* shp) {
    std::vector<NSkvnfArePnt*> v;
    for (NSkvnfArePnt* p = shp->pntFstSP; p != nullptr; p = p->nxvSP) v.push_back(p);
    return v;
  }
  static std::vector<NSkvnfArePnt*> Valid(const NSkvnfShpAr* shp) {
    std::vector<NSkvnfArePnt*> v;
    for (NSkvnfArePnt* p : Edit(shp))
      if (p->pF == 1) v.push_back(p);
    return v;
  }
  // The points of a hand-made shape by their index in the page order.
  static NSkvnfArePnt* At(const NSkvnfShpAr* shp, int i) {
    NSkvnfArePnt* p = shp->pntFstSP;
    for (int k = 0; k < i && p != nullptr; ++k) p = p->nxvSP;
    return p;
  }

  std::unique_ptr<scntest::ScanGrid> grid_;
  std::unique_ptr<ucrtest::AreaBuild> area_;
  std::deque<NSkvnfShpAr> shapes_;
};

}  // namespace smtest
