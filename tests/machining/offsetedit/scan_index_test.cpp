// Scan indexes on synthetic scan lines: the nearest point against a long
// double search over every segment, index to point and back, the point and
// segment classes, vertical walls, gaps, the nearest-foot variant, and the
// points of parked polylines fetched and released again.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "machining/offsetedit/nskvn_oae.h"
#include "tests/machining/support/scan_line_fixture.h"
#include "tests/support/bm_held.h"

namespace {

using scntest::Line;
using scntest::Pt;
using LD = long double;

class ScanIndex : public scntest::ScnTest {};

// Reference nearest point: every polyline, segments in the stated order
// (from the first point past the query's running coordinate onward, then
// back), the first examined taken and a later one only when nearer by tol.
struct RefHit {
  bool found = false;
  int lno = 0;
  LD par = 0;
  LD dist = 1e9L;
  LD globalMin = 1e9L;  // nearest over every eligible segment
};

RefHit RefNearest(Line& line, const double* q, int flag, double tol) {
  const int r = line.dir();
  const int limit = flag != 0 ? 3 : 16;
  RefHit h;
  for (int j = 0; j < line.lin()->numPly; ++j) {
    const NSscnfScnPlyL& p = line.ply(j);
    const int n = p.NPNT;
    int s = n - 1;
    for (int k = 1; k <= n - 2; ++k) {
      if (p.PNTP[k].cpntA[r] > q[r]) {
        s = k;
        break;
      }
    }
    if (n - 1 <= 1) s = 1;
    std::vector<int> order;
    for (int k = s; k <= n - 2; ++k) order.push_back(k);
    for (int k = s - 1; k >= 0; --k) order.push_back(k);
    for (int k : order) {
      const NSplbfPlyLPnt& a = p.PNTP[k];
      const NSplbfPlyLPnt& b = p.PNTP[k + 1];
      if (a.movtyp > limit || b.movtyp > limit) continue;
      LD d[3], w[3], dd = 0, dw = 0;
      for (int c = 0; c < 3; ++c) {
        d[c] = static_cast<LD>(b.cpntA[c]) - a.cpntA[c];
        w[c] = static_cast<LD>(q[c]) - a.cpntA[c];
        dd += d[c] * d[c];
        dw += d[c] * w[c];
      }
      LD t = dd > 0 ? dw / dd : 0;
      if (t < 0) t = 0;
      if (t > 1) t = 1;
      LD e = 0;
      for (int c = 0; c < 3; ++c) e += (w[c] - t * d[c]) * (w[c] - t * d[c]);
      e = std::sqrt(e);
      if (e < h.globalMin) h.globalMin = e;
      if (!h.found || h.dist - tol > e) {
        h.found = true;
        h.lno = j;
        h.par = k + t;
        h.dist = e;
      }
    }
  }
  return h;
}

// A random scan line: several polylines with gaps between them, vertical
// runs, and points of every motion type.
void RandomLine(std::mt19937& rng, Line& line) {
  std::uniform_real_distribution<double> u(0.0, 1.0);
  const int nply = 2 + static_cast<int>(u(rng) * 3);
  double a = -5.0 + u(rng);
  const std::uint8_t movs[] = {0, 0, 0, 0, 1, 2, 3, 5, 17};
  for (int j = 0; j < nply; ++j) {
    std::vector<Pt> pts;
    double z = u(rng) * 2 - 1;
    const int n = 2 + static_cast<int>(u(rng) * 25);
    for (int i = 0; i < n; ++i) {
      Pt p{a, z};
      p.mov = movs[static_cast<int>(u(rng) * 9) % 9];
      pts.push_back(p);
      if (u(rng) < 0.15) {
        z += u(rng) * 2 - 1;  // a vertical run
      } else {
        a += 0.05 + u(rng) * 0.5;
        z += (u(rng) - 0.5) * 0.6;
      }
    }
    line.Add(pts);
    a += 0.3 + u(rng) * 2;  // the gap to the next polyline
  }
}

TEST_F(ScanIndex, NearestPointAgreesWithSearchOverEverySegment) {
  std::mt19937 rng(86);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  int checked = 0;
  for (int trial = 0; trial < 60; ++trial) {
    Line line(trial % 2, trial, 3.0 + trial * 0.1);
    RandomLine(rng, line);
    for (int k = 0; k < 40; ++k) {
      const double tol = (k % 3 == 0) ? 1e-6 : (k % 3 == 1 ? 1e-4 : 0.01);
      const int flag = k % 2;
      const NSscnfScnPlyL& first = line.ply(0);
      const NSscnfScnPlyL& last = line.ply(line.lin()->numPly - 1);
      const int r = line.dir();
      const double lo = first.BOX[2 * r] - 0.5, hi = last.BOX[2 * r + 1] + 0.5;
      double q[3];
      line.At(lo + (hi - lo) * u(rng), (u(rng) - 0.5) * 3, q);
      q[1 - r] += (u(rng) - 0.5) * 0.6;
      int lno = -1;
      double par = -1, pos[3], md = 0;
      const int st = NSkvnCalScnPt(line.lin(), 3, flag, tol, q, &lno, &par, pos, &md);
      const RefHit h = RefNearest(line, q, flag, tol);
      if (!h.found) {
        EXPECT_EQ(st, 1);
        EXPECT_EQ(md, 1.0e9);
        continue;
      }
      ASSERT_EQ(st, 0);
      EXPECT_EQ(lno, h.lno) << "trial " << trial << " query " << k;
      EXPECT_NEAR(par, static_cast<double>(h.par), 1e-9) << "trial " << trial << " query " << k;
      EXPECT_NEAR(md, static_cast<double>(h.dist), 1e-9);
      EXPECT_LE(md, static_cast<double>(h.globalMin) + tol + 1e-12);
      // The position is the point of the index on its polyline.
      const NSplbfPlyLPnt* P = line.ply(lno).PNTP;
      const int i = static_cast<int>(par);
      const double t = par - i;
      for (int c = 0; c < 3; ++c) {
        const double want =
            t == 0.0 ? P[i].cpntA[c] : P[i].cpntA[c] + t * (P[i + 1].cpntA[c] - P[i].cpntA[c]);
        EXPECT_NEAR(pos[c], want, 1e-9);
      }
      ++checked;
    }
  }
  EXPECT_GT(checked, 1500);
}

// Key 1 then key 0 gives back the index on lines that rise along their
// running coordinate, in both directions.
TEST_F(ScanIndex, IndexToPointAndBack) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  for (int dir = 0; dir < 2; ++dir) {
    Line line(dir, 4, -2.5);
    double a = 0.0;
    for (int j = 0; j < 3; ++j) {
      std::vector<Pt> pts;
      for (int i = 0; i < 12; ++i) {
        pts.push_back(Pt{a, std::sin(a)});
        a += 0.01 + u(rng);
      }
      line.Add(pts);
      a += 1.0;
    }
    for (int k = 0; k < 200; ++k) {
      int lno = static_cast<int>(u(rng) * 3);
      const int seg0 = static_cast<int>(u(rng) * 11);
      double seg = seg0 + (k % 4 == 0 ? 0.0 : 0.01 + 0.98 * u(rng));
      double pos[3];
      std::uint8_t f1 = 99, f2 = 99;
      NSplbfPlyLPnt* sp = nullptr;
      ASSERT_EQ(NSkvnGetScnPt(line.lin(), 1, &lno, &seg, pos, &f1, &f2, &sp), 0);
      EXPECT_EQ(sp != nullptr, k % 4 == 0);
      int lno2 = -1;
      double seg2 = -1;
      double pos2[3] = {pos[0], pos[1], pos[2]};
      std::uint8_t g1 = 99, g2 = 99;
      NSplbfPlyLPnt* sp2 = nullptr;
      ASSERT_EQ(NSkvnGetScnPt(line.lin(), 0, &lno2, &seg2, pos2, &g1, &g2, &sp2), 0);
      EXPECT_EQ(lno2, lno);
      EXPECT_NEAR(seg2, seg, 1e-9);
      EXPECT_EQ(g1, f1);
      EXPECT_EQ(g2, f2);
      EXPECT_EQ(sp2, sp);
      for (int c = 0; c < 3; ++c) EXPECT_NEAR(pos2[c], pos[c], 1e-9);
    }
  }
}

// The classes of points and segments, the fraction limits and the range of
// an index.
TEST_F(ScanIndex, PointAndSegmentClasses) {
  Line line(0, 0, 1.0);
  line.Add({{0, 0},
            {1, 0, 0, 1},
            {2, 0, 1},
            {3, 0, 3},
            {4, 0},
            {4 + 1e-5, 0},
            {5, 0, 2},
            {6, 0, 1, 1},
            {6 + 5e-6, 1, 5},
            {6 + 2.5e-5, 2},
            {7, 2},
            {6.5, 2},
            {8, 2},
            {8 + 5e-6, 2},
            {9, 2}});
  struct Case {
    const char* name;
    double seg;
    int st, f1, f2;
    bool onPoint;
  };
  const Case cases[] = {
      {"plain point", 0, 0, 1, 0, true},
      {"concave point", 1, 0, 4, 0, true},
      {"motion 1", 2, 0, 3, 1, true},
      {"motion 3", 3, 0, 5, 3, true},
      {"coincident with next", 4, 0, 2, 0, true},
      {"coincident with previous", 5, 0, 2, 0, true},
      {"motion 2", 6, 0, 3, 2, true},
      {"concave before motion", 7, 0, 4, 1, true},
      {"motion 5 point", 8, 0, 1, 5, true},
      {"last point", 14, 0, 1, 0, true},
      {"plain segment", 0.5, 0, 0, 0, false},
      {"segment to motion 1", 1.5, 0, 0, 0, false},
      {"steep with motion above 3", 7.5, 0, 0, 3, false},
      {"not steep, motion above 3", 8.5, 0, 0, 7, false},
      {"backwards", 10.5, 0, 0, 3, false},
      {"short without rise", 12.5, 0, 0, 3, false},
      {"fraction 0.9999999 inside", 0.9999999, 0, 0, 0, false},
      {"fraction 5e-7 on the point", 1 + 5e-7, 0, 4, 0, true},
      {"beyond the last point", 14 + 1e-9, -3, 0, 0, false},
      {"negative", -0.1, -3, 0, 0, false},
  };
  for (const Case& c : cases) {
    int lno = 0;
    double seg = c.seg, pos[3] = {0, 0, 0};
    std::uint8_t f1 = 99, f2 = 99;
    NSplbfPlyLPnt* sp = reinterpret_cast<NSplbfPlyLPnt*>(&seg);
    EXPECT_EQ(NSkvnGetScnPt(line.lin(), 1, &lno, &seg, pos, &f1, &f2, &sp), c.st) << c.name;
    if (c.st != 0) continue;
    EXPECT_EQ(f1, c.f1) << c.name;
    EXPECT_EQ(f2, c.f2) << c.name;
    EXPECT_EQ(sp != nullptr, c.onPoint) << c.name;
    const int i = static_cast<int>(c.seg);
    const double t = c.seg - i;
    const NSplbfPlyLPnt* P = line.ply(0).PNTP;
    const double want =
        c.onPoint ? P[i].cpntA[0] : P[i].cpntA[0] + t * (P[i + 1].cpntA[0] - P[i].cpntA[0]);
    EXPECT_NEAR(pos[0], want, 1e-12) << c.name;
  }
  int lno = 1;
  double seg = 0, pos[3];
  std::uint8_t f1, f2;
  NSplbfPlyLPnt* sp;
  EXPECT_EQ(NSkvnGetScnPt(line.lin(), 1, &lno, &seg, pos, &f1, &f2, &sp), -3);
  lno = -1;
  EXPECT_EQ(NSkvnGetScnPt(line.lin(), 1, &lno, &seg, pos, &f1, &f2, &sp), -3);
  lno = 0;
  EXPECT_EQ(NSkvnGetScnPt(line.lin(), 2, &lno, &seg, pos, &f1, &f2, &sp), -4);
  EXPECT_EQ(NSkvnGetScnPt(nullptr, 1, &lno, &seg, pos, &f1, &f2, &sp), -2);
}

// Key 0 in a gap, before and after the line, off the plane, and on a
// vertical wall at several heights.
TEST_F(ScanIndex, PointToIndexChoices) {
  Line line(1, 2, 7.0);
  line.Add({{0, 0}, {1, 0}});
  line.Add({{3, 0}, {4, 1}});
  line.Add({{6, 0}, {7, 0}, {7, 1}, {7, 2}, {7, 3}, {8, 3}});
  struct Case {
    const char* name;
    double a, z;
    int st, lno;
    double seg, za;
  };
  const Case cases[] = {
      {"gap tie goes to the later polyline", 2.0, 0, 1, 1, 0.0, 0.0},
      {"gap nearer the earlier polyline", 1.9, 0, 1, 0, 1.0, 0.0},
      {"before the first polyline", -1.0, 0, 1, 0, 0.0, 0.0},
      {"after the last polyline", 9.0, 0, 1, 2, 5.0, 3.0},
      {"inside a segment", 3.25, 5, 0, 1, 0.25, 0.25},
      {"wall middle", 7.0, 1.5, 0, 2, 2.5, 1.5},
      {"wall upper segment", 7.0, 2.5, 0, 2, 3.5, 2.5},
      {"above the wall", 7.0, 3.5, 0, 2, 4.0, 3.0},
      {"below the wall stops at point 1", 7.0, -1.0, 0, 2, 1.0, 0.0},
  };
  for (const Case& c : cases) {
    int lno = -1;
    double seg = -1, pos[3];
    line.At(c.a, c.z, pos);
    std::uint8_t f1 = 99, f2 = 99;
    NSplbfPlyLPnt* sp = nullptr;
    EXPECT_EQ(NSkvnGetScnPt(line.lin(), 0, &lno, &seg, pos, &f1, &f2, &sp), c.st) << c.name;
    EXPECT_EQ(lno, c.lno) << c.name;
    EXPECT_NEAR(seg, c.seg, 1e-12) << c.name;
    EXPECT_NEAR(pos[2], c.za, 1e-12) << c.name;
    if (c.st == 1) {
      EXPECT_EQ(f1, 99) << c.name;
    }
  }
  int lno = 0;
  double seg = 0, pos[3];
  line.At(3.5, 0, pos);
  pos[0] += 2e-6;
  std::uint8_t f1, f2;
  NSplbfPlyLPnt* sp;
  EXPECT_EQ(NSkvnGetScnPt(line.lin(), 0, &lno, &seg, pos, &f1, &f2, &sp), -1);
  Line empty(0, 0, 0.0);
  EXPECT_EQ(NSkvnGetScnPt(empty.lin(), 0, &lno, &seg, pos, &f1, &f2, &sp), -2);
}

// Nearest-point rules: flag 1 leaves out motion types above 3, and mode 2
// prefers what is nearer in x and y once the best lies beyond 10 DISTANCE.
TEST_F(ScanIndex, NearestPointModesAndFlags) {
  Line fast(0, 0, 0.0);
  fast.Add({{0, 0, 5}, {1, 0, 5}, {2, 0, 4}});
  const double q[3] = {0.5, 0.0, 0.2};
  int lno = 7;
  double par = 7, pos[3] = {1, 1, 1}, md = 0;
  EXPECT_EQ(NSkvnCalScnPt(fast.lin(), 3, 1, 1e-6, q, &lno, &par, pos, &md), 1);
  EXPECT_EQ(md, 1.0e9);
  EXPECT_EQ(lno, 0);
  EXPECT_EQ(par, 0.0);
  EXPECT_EQ(NSkvnCalScnPt(fast.lin(), 3, 0, 1e-6, q, &lno, &par, pos, &md), 0);
  EXPECT_NEAR(par, 0.5, 1e-12);
  EXPECT_NEAR(md, 0.2, 1e-12);

  Line far(0, 0, 0.0);
  far.Add({{-4, 0}, {-3, 0}});    // 3.5 away in space and in x and y
  far.Add({{0.4, 4}, {0.6, 4}});  // 4 away in space, 0 in x and y
  far.Add({{2.6, 0}, {3.0, 0}});  // 2.1 away in space and in x and y
  const double p[3] = {0.5, 0.0, 0.0};
  struct Case {
    const char* name;
    int mode, lno;
    double md;
  };
  for (const Case& c :
       {Case{"mode 3 nearest in space", 3, 2, 2.1}, Case{"mode 2 nearest in x and y", 2, 1, 4.0}}) {
    ASSERT_EQ(NSkvnCalScnPt(far.lin(), c.mode, 0, 1e-6, p, &lno, &par, pos, &md), 0) << c.name;
    EXPECT_EQ(lno, c.lno) << c.name;
    EXPECT_NEAR(md, c.md, 1e-12) << c.name;
  }
  Line none(0, 0, 0.0);
  EXPECT_EQ(NSkvnCalScnPt(none.lin(), 3, 0, 1e-6, p, &lno, &par, pos, &md), 2);
  EXPECT_EQ(NSkvnCalScnPt(nullptr, 3, 0, 1e-6, p, &lno, &par, pos, &md), -1);
}

// The nearest-foot variant of key 0.
TEST_F(ScanIndex, NearestFootVariant) {
  Line line(0, 0, 2.0);
  line.Add({{0, 0}, {1, 1}, {2, 1}, {3, 1}, {3 + 3e-6, 1}, {3 + 6e-6, 1}, {4, 1}, {5, 1}});
  std::uint8_t f1 = 99, f2 = 99;
  NSplbfPlyLPnt* sp = nullptr;
  int lno = -1;
  double seg = -1, pos[3];
  // Half a tolerance above a 45-degree segment: the foot in space.
  line.At(0.5, 0.505, pos);
  ASSERT_EQ(NSkvnGetScnP0(line.lin(), 0, &lno, &seg, pos, &f1, &f2, &sp), 0);
  EXPECT_NEAR(pos[0], 0.5025, 1e-12);
  EXPECT_NEAR(pos[2], 0.5025, 1e-12);
  EXPECT_NEAR(seg, 0.5025, 1e-12);
  EXPECT_EQ(f1, 0);
  line.At(0.5, 0.505, pos);
  ASSERT_EQ(NSkvnGetScnPt(line.lin(), 0, &lno, &seg, pos, &f1, &f2, &sp), 0);
  EXPECT_NEAR(pos[0], 0.5, 1e-12);
  EXPECT_NEAR(pos[2], 0.5, 1e-12);
  // Just before the start: not clamped within 1e-6, clamped beyond.
  line.At(-5e-7, 0, pos);
  EXPECT_EQ(NSkvnGetScnP0(line.lin(), 0, &lno, &seg, pos, &f1, &f2, &sp), 0);
  EXPECT_EQ(seg, 0.0);
  line.At(-2e-6, 0, pos);
  EXPECT_EQ(NSkvnGetScnP0(line.lin(), 0, &lno, &seg, pos, &f1, &f2, &sp), 1);
  // A foot at the end of a segment followed by points equal within 1e-5
  // moves onto the last of them.
  line.At(3.0, 1.3, pos);
  ASSERT_EQ(NSkvnGetScnP0(line.lin(), 0, &lno, &seg, pos, &f1, &f2, &sp), 0);
  EXPECT_EQ(seg, 5.0);
  EXPECT_EQ(f1, 2);
  EXPECT_EQ(sp, &line.ply(0).PNTP[5]);
  EXPECT_EQ(pos[0], line.ply(0).PNTP[5].cpntA[0]);
  Line one(0, 0, 2.0);
  one.Add({{1, 0}});
  line.At(1, 0, pos);
  EXPECT_EQ(NSkvnGetScnP0(one.lin(), 0, &lno, &seg, pos, &f1, &f2, &sp), -2);
}

// Parked polylines are fetched; with PLY_IO on they are released again on
// every way out, with it off they stay.
TEST_F(ScanIndex, ParkedPolylinesFetchedAndReleased) {
  StartStore();
  Line line(0, 0, 1.0);
  line.Add({{0, 0}, {1, 0.5}, {2, 0}});
  line.Add({{3, 0}, {4, 0}});
  line.Park();
  const double q[3] = {3.5, 1.0, 0.25};
  int lno = -1;
  double par = 0, pos[3], md = 0;
  PlyIo(true);
  const auto before = korvan_test::BmHeldNow();
  ASSERT_EQ(NSkvnCalScnPt(line.lin(), 3, 0, 1e-6, q, &lno, &par, pos, &md), 0);
  EXPECT_EQ(lno, 1);
  EXPECT_NEAR(par, 0.5, 1e-12);
  double seg = 1.5;
  std::uint8_t f1, f2;
  NSplbfPlyLPnt* sp;
  lno = 0;
  ASSERT_EQ(NSkvnGetScnPt(line.lin(), 1, &lno, &seg, pos, &f1, &f2, &sp), 0);
  EXPECT_NEAR(pos[2], 0.25, 1e-12);
  double at[3];
  line.At(3.5, 9, at);
  ASSERT_EQ(NSkvnGetScnP0(line.lin(), 0, &lno, &seg, at, &f1, &f2, &sp), 0);
  const auto after = korvan_test::BmHeldNow();
  EXPECT_EQ(before.areas, after.areas);
  for (int j = 0; j < 2; ++j) EXPECT_EQ(line.ply(j).PNTP, nullptr);
  // A polyline that cannot be fetched: the statuses, and the other array
  // released again.
  const NSplbfIofAdr good = line.ply(1).adr;
  line.ply(1).adr.logicadr = 999900;
  EXPECT_EQ(NSkvnCalScnPt(line.lin(), 3, 0, 1e-6, q, &lno, &par, pos, &md), -2);
  EXPECT_EQ(NSkvnGetScnPt(line.lin(), 1, &lno, &seg, pos, &f1, &f2, &sp), -5);
  EXPECT_EQ(line.ply(0).PNTP, nullptr);
  EXPECT_EQ(korvan_test::BmHeldNow().areas, before.areas);
  line.ply(1).adr = good;
  // Without PLY_IO the fetched arrays stay with the line.
  PlyIo(false);
  ASSERT_EQ(NSkvnCalScnPt(line.lin(), 3, 0, 1e-6, q, &lno, &par, pos, &md), 0);
  EXPECT_NE(line.ply(0).PNTP, nullptr);
  EXPECT_NE(line.ply(1).PNTP, nullptr);
}

}  // namespace
