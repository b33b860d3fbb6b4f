// Smoothing of work shapes over a flat scan grid: the outline of a square
// area offset outward, disturbed by a spike, a zigzag and a skipped scan
// line. After the smoothing every point lies on its scan line, the valid
// crossings of every line pair up into ranges that a point-in-polygon test
// of the shape's own outline confirms, and no point comes nearer to the
// area's lines than the offset distance allows.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <random>
#include <vector>

#include "machining/offsetedit/nskvn_oae_internal.h"
#include "tests/machining/offsetedit/smoothing_fixture.h"
#include "tests/support/bm_held.h"

namespace {

using smtest::P3;
using smtest::Poly;
using smtest::WP;

class Smoothing : public smtest::SmoothTest {
 protected:
  // The properties every smoothed shape must have.
  void ExpectProper(const NSkvnfShpAr* shp, const Poly& area, double R, const char* what) {
    SCOPED_TRACE(what);
    const auto valid = Valid(shp);
    ASSERT_FALSE(valid.empty());
    std::vector<P3> ring;
    for (const NSkvnfArePnt* p : valid) ring.push_back({p->ofp[0], p->ofp[1], 0.0});
    std::map<std::pair<int, int>, std::vector<double>> perLine;
    for (const NSkvnfArePnt* p : valid) {
      const int d = p->cF;
      // On its scan line.
      EXPECT_NEAR(p->ofp[1 - d], p->sno[d] * smtest::kP, 1e-9) << "pid " << p->pid;
      // Not nearer to the area's lines than the offset distance.
      EXPECT_GE(smtest::PolyDist(area, p->ofp), R - NSkvnxPrmSet.calCndSP->tol)
          << "pid " << p->pid << " at " << p->ofp[0] << ", " << p->ofp[1];
      perLine[{d, p->sno[d]}].push_back(p->ofp[d]);
    }
    for (auto& [key, xs] : perLine) {
      std::sort(xs.begin(), xs.end());
      EXPECT_EQ(xs.size() % 2, 0u) << "dir " << key.first << " line " << key.second;
      // Between consecutive crossings the line runs alternately inside
      // and outside the shape's own outline.
      for (std::size_t i = 0; i + 1 < xs.size(); ++i) {
        if (xs[i + 1] - xs[i] < 1e-6) continue;
        const double m = (xs[i] + xs[i + 1]) / 2;
        const double fixed = key.second * smtest::kP;
        const bool in = key.first == 0 ? denseref::InsidePolygon(m, fixed, ring)
                                       : denseref::InsidePolygon(fixed, m, ring);
        EXPECT_EQ(in, i % 2 == 0) << "dir " << key.first << " line " << key.second << " gap " << i;
      }
    }
  }
};

TEST_F(Smoothing, OffsetSquareStaysProper) {
  const Poly sq = smtest::Rect(5.23, 5.31, 12.14, 11.43);
  NSkvnfArea* area = Area({sq});
  const Poly outline = smtest::RoundedRect(5.23, 5.31, 12.14, 11.43, 0.6, 12);
  NSkvnfShpAr* shp = Shape(outline);
  ASSERT_EQ(NSkvnOfAEd100(area, shp), 0);
  ExpectProper(shp, sq, 0.6, "plain");
  // Numbered along the chain.
  int k = 0;
  for (const NSkvnfArePnt* p : Edit(shp)) EXPECT_EQ(p->pid, k++);
}

// A shape whose thinning keeps only its first and last point has no window:
// the smoothing ends at once, the shape as it was apart from the marks.
TEST_F(Smoothing, NoWindowLeavesTheShape) {
  NSkvnfArea* area = Area({smtest::Rect(5.23, 5.31, 12.14, 11.43)});
  std::vector<WP> pts;
  for (int L = 12; L <= 20; ++L) pts.push_back(WP{1, L, L * 0.5, 4.71});
  NSkvnfShpAr* shp = Shape(pts);
  const std::vector<NSkvnfArePnt*> before = Edit(shp);
  for (NSkvnfArePnt* p : before) p->pid += 100;
  ASSERT_EQ(NSkvnOfAEd100(area, shp), 0);
  EXPECT_EQ(Edit(shp), before);
  for (const NSkvnfArePnt* p : before) EXPECT_GE(p->pid, 100);  // not renumbered
  EXPECT_EQ(before.front()->tF, 1);
  EXPECT_EQ(before.back()->tF, 1);
  EXPECT_EQ(before[4]->tF, 0);
}

// An area with points along its sides has four sharp corners: the offset
// points nearest to them are fixed in every pass and keep their
// place to the end.
TEST_F(Smoothing, CornerPointsKeepTheirPlace) {
  const Poly sq = smtest::Rect(5.23, 5.31, 12.14, 11.43);
  Poly sides;
  for (std::size_t i = 0; i < sq.size(); ++i)
    for (int k = 0; k < 5; ++k) {
      const P3& a = sq[i];
      const P3& b = sq[(i + 1) % sq.size()];
      sides.push_back({a[0] + k * (b[0] - a[0]) / 5, a[1] + k * (b[1] - a[1]) / 5, 0.0});
    }
  NSkvnfArea* area = Area({sides});
  const std::vector<WP> pts = smtest::CrossingsOf(smtest::RoundedRect(5.23, 5.31, 12.14, 11.43, 0.6, 12));
  NSkvnfShpAr* shp = Shape(pts);
  ASSERT_EQ(NSkvnOfAEd100(area, shp), 0);
  ExpectProper(shp, sq, 0.6, "corners");
  for (const P3& k : sq) {
    const WP* o = nullptr;
    double best = 1e300;
    for (const WP& w : pts) {
      const double d = std::hypot(w.x - k[0], w.y - k[1]);
      if (d < best) {
        best = d;
        o = &w;
      }
    }
    bool kept = false;
    for (const NSkvnfArePnt* p : Valid(shp))
      kept = kept || (std::fabs(p->ofp[0] - o->x) < 1e-9 && std::fabs(p->ofp[1] - o->y) < 1e-9);
    EXPECT_TRUE(kept) << "corner " << k[0] << ", " << k[1];
  }
}

// The same on the sections of a triangle mesh: a gently waved height field
// of cells of 0.5 (each cut along its rising diagonal), whose vertices lie
// on the scan lines, so that sampling the lines every 0.25 gives the exact
// sections. The outline and the area's points lie on the mesh; distances
// are measured in the plane.
double Wave(double x, double y) { return 0.3 * std::sin(x / 3.0) * std::cos(y / 4.0); }
double MeshHeight(double x, double y) {
  const double c = 0.5;
  const double x0 = std::floor(x / c) * c, y0 = std::floor(y / c) * c;
  const double u = (x - x0) / c, v = (y - y0) / c;
  const double z00 = Wave(x0, y0), z10 = Wave(x0 + c, y0), z01 = Wave(x0, y0 + c);
  const double z11 = Wave(x0 + c, y0 + c);
  if (u >= v) return z00 + u * (z10 - z00) + v * (z11 - z10);
  return z00 + v * (z01 - z00) + u * (z11 - z01);
}

TEST_F(Smoothing, OffsetSquareOnAMesh) {
  grid_.reset();
  grid_ = std::make_unique<scntest::ScanGrid>(scn_, MeshHeight, 0.25);
  Poly sq = smtest::Rect(5.23, 5.31, 12.14, 11.43);
  for (P3& q : sq) q[2] = MeshHeight(q[0], q[1]);
  NSkvnfArea* area = Area({sq});
  std::vector<WP> pts = smtest::CrossingsOf(smtest::RoundedRect(5.23, 5.31, 12.14, 11.43, 0.6, 12));
  pts[5].x += pts[5].dir == 0 ? 1.1 : 0.0;  // a spike on a line along x
  pts[5].y += pts[5].dir == 1 ? 1.1 : 0.0;
  NSkvnfShpAr* shp = Shape(pts);
  for (NSkvnfArePnt* p : Edit(shp)) p->ofp[2] = MeshHeight(p->ofp[0], p->ofp[1]);
  ASSERT_EQ(NSkvnOfAEd100(area, shp), 0);
  ExpectProper(shp, sq, 0.6, "mesh");
  for (const NSkvnfArePnt* p : Valid(shp)) {
    EXPECT_NEAR(p->ofp[2], MeshHeight(p->ofp[0], p->ofp[1]), 1e-9) << "pid " << p->pid;
    // The spike is gone: every point near the offset outline.
    EXPECT_LT(smtest::PolyDist(sq, p->ofp), 0.6 + 0.1) << "pid " << p->pid;
  }
}

// Disturbances of the offset outline: a point pushed out along its line
// (spike), alternate points shifted (zigzag), and one scan line's crossings
// on a side left out.
TEST_F(Smoothing, DisturbedOutlinesAreRepaired) {
  const Poly sq = smtest::Rect(5.23, 5.31, 12.14, 11.43);
  const Poly outline = smtest::RoundedRect(5.23, 5.31, 12.14, 11.43, 0.6, 12);
  struct Case {
    const char* name;
    void (*disturb)(std::vector<WP>&);
    bool (*repaired)(const std::vector<NSkvnfArePnt*>&);
  };
  const Case cases[] = {
      {"spike",
       [](std::vector<WP>& w) {
         for (WP& p : w)
           if (p.dir == 0 && p.line == 16 && p.x > 10) p.x += 1.3;
       },
       // The spike is gone from its line.
       [](const std::vector<NSkvnfArePnt*>& v) {
         for (const NSkvnfArePnt* p : v)
           if (p->ofp[0] > 12.74 + 0.01) return false;
         return true;
       }},
      {"zigzag",
       [](std::vector<WP>& w) {
         int k = 0;
         for (WP& p : w)
           if (p.dir == 0 && p.x < 6 && p.line >= 12 && p.line <= 20 && (k++ % 2 == 0)) p.x -= 0.2;
       },
       nullptr},
      {"skipped line",
       [](std::vector<WP>& w) {
         std::erase_if(w, [](const WP& p) { return p.dir == 1 && p.line == 17 && p.y < 6; });
       },
       // The line gets its crossing back, on the offset outline.
       [](const std::vector<NSkvnfArePnt*>& v) {
         for (const NSkvnfArePnt* p : v)
           if (p->cF == 1 && p->sno[1] == 17 && std::fabs(p->ofp[1] - (5.31 - 0.6)) < 0.01)
             return true;
         return false;
       }},
  };
  for (const Case& c : cases) {
    NSkvnfArea* area = Area({sq});
    std::vector<WP> pts = smtest::CrossingsOf(outline);
    c.disturb(pts);
    NSkvnfShpAr* shp = Shape(pts);
    ASSERT_EQ(NSkvnOfAEd100(area, shp), 0) << c.name;
    ExpectProper(shp, sq, 0.6, c.name);
    if (c.repaired != nullptr) {
      EXPECT_TRUE(c.repaired(Valid(shp))) << c.name;
    }
  }
}

// A random star-shaped outline about (10, 10) with its radius varying.
Poly Star(std::mt19937& rng) {
  std::uniform_int_distribution<int> nv(5, 24);
  std::uniform_real_distribution<double> r(1.0, 3.5), jit(-0.4, 0.4);
  const int n = nv(rng);
  Poly p;
  for (int i = 0; i < n; ++i) {
    const double a = 2.0 * M_PI * (i + 0.5 + jit(rng)) / n;
    const double rad = r(rng);
    p.push_back({10.03 + rad * std::cos(a), 10.07 + rad * std::sin(a), 0.0});
  }
  return p;
}

// The smoothing ends on random outlines, both loops, and gives back every
// area and page it took. By the 400th outline of this seed every count of
// vertices (5 to 24) has come up on both loops; later ones repeat them.
TEST_F(Smoothing, RandomOutlinesEndAndReleaseMemory) {
  std::mt19937 rng(8901);
  for (int trial = 0; trial < 400; ++trial) {
    const Poly star = Star(rng);
    NSkvnfArea* area = Area({star});
    const korvan_test::BmHeld before = korvan_test::BmHeldNow();
    NSkvnfShpAr* shp = Shape(star);
    const int st = trial % 4 == 3 ? NSkvnOfAEdt00(area, shp) : NSkvnOfAEd100(area, shp);
    ASSERT_TRUE(st == 0 || st == 1) << "trial " << trial << " status " << st;
    EXPECT_EQ(NSkvnFreShpAr(shp), 0);
    shapes_.pop_back();
    const korvan_test::BmHeld after = korvan_test::BmHeldNow();
    ASSERT_EQ(after.areas, before.areas) << "trial " << trial;
    ASSERT_EQ(after.fpages, before.fpages) << "trial " << trial;
  }
}

// Out of memory at every request in turn: a failure status, never a crash,
// and nothing left held.
TEST_F(Smoothing, OutOfMemoryGivesFailureStatuses) {
  const Poly sq = smtest::Rect(5.23, 5.31, 12.14, 11.43);
  NSkvnfArea* area = Area({sq});
  const Poly outline = smtest::RoundedRect(5.23, 5.31, 12.14, 11.43, 0.6, 6);
  int failures = 0;
  for (std::int64_t nth = 1;; ++nth) {
    NSkvnfShpAr* shp = Shape(outline);
    const korvan_test::BmHeld before = korvan_test::BmHeldNow();
    BmFailNth(nth);
    const int st = NSkvnOfAEd100(area, shp);
    const bool fired = BmFailFired();
    BmFailNth(0);
    if (!fired) {
      EXPECT_EQ(st, 0);
      break;
    }
    // Every failed request is reported: no step swallows a memory failure.
    EXPECT_LT(st, 0) << "request " << nth;
    if (st < 0) ++failures;
    EXPECT_EQ(korvan_test::BmHeldNow().areas, before.areas) << "request " << nth;
    EXPECT_EQ(NSkvnFreShpAr(shp), 0);
    shapes_.pop_back();
  }
  EXPECT_GT(failures, 0);
}

}  // namespace
