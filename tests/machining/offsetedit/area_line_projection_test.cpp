// Projection of area-line spans onto synthetic scan grids: one area point
// on every scan line crossed (crossings solved here from the span), on its
// line and in order along the span; the rules at the ends of a span, the cut
// marks, ties, failed look-ups, the move onto edge points, and, where the
// lines touch beside their tool centres, the move onto the centre that
// touches the area line.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "driver/nskvn.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "tests/machining/support/scan_line_fixture.h"

namespace {

using scntest::Pt;
using scntest::ScanGrid;

double Wavy(double x, double y) { return 0.1 * std::sin(x) + 0.05 * std::cos(1.3 * y); }
double Flat(double, double) { return 0.0; }

class AreaLineProjection : public scntest::ShapeTest {
 protected:
  // An area point at (x, y) on the height function, its touch point the same.
  static NSkvnfArePnt At(double x, double y, double (*f)(double, double)) {
    NSkvnfArePnt p{};
    p.ofp[0] = p.pnt[0] = x;
    p.ofp[1] = p.pnt[1] = y;
    p.ofp[2] = p.pnt[2] = f(x, y);
    p.cid = 7;
    p.bF = 1;
    return p;
  }
  // (direction, line) of every point of the chain.
  std::vector<std::pair<int, int>> Lines() const {
    std::vector<std::pair<int, int>> v;
    for (NSkvnfArePnt* p : Chain()) v.emplace_back(p->cF, p->sno[p->cF]);
    return v;
  }
};

// Random spans over a wavy grid whose lines have gaps: exactly the lines
// strictly between the ends, each point on its line near the crossing with
// the area line's point there as its touch point, in order along the span.
TEST_F(AreaLineProjection, OnePointPerCrossedLine) {
  ScanGrid grid(scn_, Wavy, 0.05, [](int, int k, std::vector<Pt> pts) {
    std::vector<std::vector<Pt>> out(2);
    const double cut = pts.front().a + 1.0 + 0.35 * (k % 5);
    for (const Pt& p : pts) {
      if (p.a < cut) out[0].push_back(p);
      if (p.a > cut + 0.15) out[1].push_back(p);
    }
    return out;
  });
  std::mt19937 rng(1986);
  std::uniform_real_distribution<double> ux(100.05, 103.45), uy(200.05, 204.45);
  int made = 0;
  for (int trial = 0; trial < 150; ++trial) {
    Reset();
    NSkvnfArePnt st = At(ux(rng), uy(rng), Wavy);
    NSkvnfArePnt ed = At(ux(rng), uy(rng), Wavy);
    const double dx = ed.ofp[0] - st.ofp[0], dy = ed.ofp[1] - st.ofp[1];
    ASSERT_EQ(NSkvnTrsPrjLn(&shp_, &st, &ed), 0);
    // The crossings, solved from the span.
    std::set<std::pair<int, int>> want;
    std::vector<double> sAt[2];
    for (int dir = 0; dir < 2; ++dir) {
      const int c = dir == 0 ? 1 : 0;
      sAt[dir].assign(static_cast<std::size_t>(scn_.numCtPlA[dir]), -1.0);
      const double a = std::min(st.ofp[c], ed.ofp[c]), b = std::max(st.ofp[c], ed.ofp[c]);
      for (int k = 0; k < scn_.numCtPlA[dir]; ++k) {
        const double v = scn_.basPosA[c] + k * scn_.pitch;
        if (v > a + 1e-8 && v < b - 1e-8) {
          want.insert({dir, k});
          sAt[dir][static_cast<std::size_t>(k)] = (v - st.ofp[c]) / (ed.ofp[c] - st.ofp[c]);
        }
      }
    }
    const std::vector<NSkvnfArePnt*> chain = Chain();
    ASSERT_EQ(chain.size(), want.size()) << "trial " << trial;
    const int ax = std::fabs(dx) > std::fabs(dy) ? 0 : 1;
    double lastKey = -1.0, lastS = -1.0;
    NSkvnfArePnt* prev = nullptr;
    for (NSkvnfArePnt* p : chain) {
      const int dir = p->cF;
      const int k = p->sno[dir];
      ASSERT_EQ(want.count({dir, k}), 1u) << "trial " << trial;
      want.erase({dir, k});
      EXPECT_EQ(p->sF, dir + 1);
      EXPECT_EQ(p->pF, 1);
      EXPECT_EQ(p->aF, 0);
      EXPECT_EQ(p->cid, 7);
      EXPECT_EQ(p->sid, 1);
      EXPECT_EQ(p->preSP, prev);
      const int c = dir == 0 ? 1 : 0;
      EXPECT_EQ(p->ofp[c], scn_.basPosA[c] + k * scn_.pitch);
      const double s = sAt[dir][static_cast<std::size_t>(k)];
      const double cx = st.ofp[0] + s * dx, cy = st.ofp[1] + s * dy;
      EXPECT_LT(std::hypot(p->ofp[0] - cx, p->ofp[1] - cy), 0.2) << "trial " << trial;
      // Its touch point is the area line's point at the crossing, so that
      // the area's corners can be found among the points.
      for (int a = 0; a < 3; ++a)
        EXPECT_NEAR(p->pnt[a], st.pnt[a] + s * (ed.pnt[a] - st.pnt[a]), 1e-9) << "trial " << trial;
      const double key = std::fabs(p->ofp[ax] - st.ofp[ax]);
      EXPECT_GE(key, lastKey);
      // Crossings clearly apart along the span keep their order.
      if (lastS >= 0.0 && std::fabs(s - lastS) * std::hypot(dx, dy) > 0.25) {
        EXPECT_GT(s, lastS);
      }
      lastKey = key;
      lastS = s;
      prev = p;
      ++made;
    }
    EXPECT_EQ(shp_.pntLstSP, chain.empty() ? nullptr : chain.back());
    EXPECT_EQ(shp_.numpnt, static_cast<int>(chain.size()));
  }
  EXPECT_GT(made, 600);
}

// Spans of a damaged model with an end far beyond the grid: a point on
// every line of the grid the span crosses and on no other, never a line
// index cast out of int's range nor a walk over lines that do not exist.
TEST_F(AreaLineProjection, SpansReachingFarBeyondTheGrid) {
  ScanGrid grid(scn_, Flat, 0.25);
  struct Case {
    const char* name;
    double sx, sy, ex, ey;
  };
  const Case cases[] = {
      {"to far beyond in x", 101.3, 201.7, 1.0e12, 201.9},
      {"to far before in y", 101.3, 201.7, 101.9, -1.0e12},
      {"from far before in x", -3.0e15, 202.2, 101.3, 201.7},
      {"to the ends of the doubles", 101.3, 201.7, -1.0e300, 1.0e300},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Reset();
    NSkvnfArePnt st = At(c.sx, c.sy, Flat);
    NSkvnfArePnt ed = At(c.ex, c.ey, Flat);
    ASSERT_EQ(NSkvnTrsPrjLn(&shp_, &st, &ed), 0);
    std::set<std::pair<int, int>> want;
    for (int dir = 0; dir < 2; ++dir) {
      const int a = dir == 0 ? 1 : 0;
      const double s = a == 1 ? c.sy : c.sx, e = a == 1 ? c.ey : c.ex;
      const double lo = std::min(s, e), hi = std::max(s, e);
      for (int k = 0; k < scn_.numCtPlA[dir]; ++k) {
        const double v = scn_.basPosA[a] + k * scn_.pitch;
        if (v > lo + 1e-8 && v < hi - 1e-8) want.insert({dir, k});
      }
    }
    const std::vector<std::pair<int, int>> got = Lines();
    const std::set<std::pair<int, int>> made(got.begin(), got.end());
    EXPECT_EQ(made, want);
    EXPECT_EQ(got.size(), want.size());
  }
}

// The ends of a span: lines an end lies on, cut marks, the 1e-8 margin,
// spans parallel to a direction, ties and falling spans.
TEST_F(AreaLineProjection, EndsMarksAndTies) {
  ScanGrid grid(scn_, Flat, 0.25);
  using L = std::vector<std::pair<int, int>>;
  struct Case {
    const char* name;
    double x0, y0, x1, y1;
    std::uint8_t sF0, tF0;  // bits of the start (line 1 of direction 0)
    L want;
    std::uint8_t tFafter;
  };
  const double on = 200.5 - 1e-7;  // just below y line 1
  const Case cases[] = {
      {"start near line 1 by its scan mark", 101.3, on, 101.3, 201.7, 1, 0, {{0, 2}, {0, 3}}, 0},
      {"start near line 1 without mark",
       101.3,
       on,
       101.3,
       201.7,
       0,
       0,
       {{0, 1}, {0, 2}, {0, 3}},
       0},
      {"start on line 1 with its cut mark",
       101.3,
       200.5,
       101.3,
       201.7,
       1,
       1,
       {{0, 1}, {0, 2}, {0, 3}},
       0},
      {"cut mark of direction 1",
       101.0,
       200.5,
       101.7,
       201.7,
       3,
       2,
       {{1, 2}, {0, 2}, {1, 3}, {0, 3}},
       0},
      {"end within 1e-8 of a line", 101.3, 200.7, 101.3, 201.5 + 5e-9, 0, 0, {{0, 2}}, 0},
      {"end 2e-8 past a line", 101.3, 200.7, 101.3, 201.5 + 2e-8, 0, 0, {{0, 2}, {0, 3}}, 0},
      {"parallel to the x lines", 100.2, 200.7, 101.2, 200.7, 0, 0, {{1, 1}, {1, 2}}, 0},
      {"tie at a grid node: direction 0 first",
       100.2,
       200.2,
       100.8,
       200.8,
       0,
       0,
       {{0, 1}, {1, 1}},
       0},
      {"falling span", 101.7, 201.7, 100.7, 200.7, 0, 0, {{0, 3}, {1, 3}, {0, 2}, {1, 2}}, 0},
  };
  for (const Case& c : cases) {
    Reset();
    NSkvnfArePnt st = At(c.x0, c.y0, Flat);
    NSkvnfArePnt ed = At(c.x1, c.y1, Flat);
    st.sF = c.sF0;
    st.tF = c.tF0;
    st.sno[0] = 1;
    st.sno[1] = 2;
    ASSERT_EQ(NSkvnTrsPrjLn(&shp_, &st, &ed), 0) << c.name;
    EXPECT_EQ(Lines(), c.want) << c.name;
    EXPECT_EQ(st.tF, c.tFafter) << c.name;
  }
  Reset();
  NSkvnfArePnt st = At(101.0, 201.0, Flat);
  NSkvnfArePnt ed = At(101.0005, 201.0005, Flat);
  EXPECT_EQ(NSkvnTrsPrjLn(&shp_, &st, &ed), 1);
  EXPECT_EQ(shp_.numpnt, 0);
  EXPECT_EQ(shp_.pntFstSP, nullptr);
}

// A line without polylines: its point stays in the chain, not valid; the
// chain is appended after what the shape held.
TEST_F(AreaLineProjection, FailedLookupAndAppend) {
  ScanGrid grid(scn_, Flat, 0.05, [](int dir, int k, std::vector<Pt> pts) {
    std::vector<std::vector<Pt>> out;
    if (!(dir == 0 && k == 2)) out.push_back(pts);
    return out;
  });
  NSkvnfArePnt st = At(101.3, 200.7, Flat);
  NSkvnfArePnt ed = At(101.3, 201.7, Flat);
  ASSERT_EQ(NSkvnTrsPrjLn(&shp_, &st, &ed), 0);
  NSkvnfArePnt st2 = At(101.3, 201.7, Flat);
  NSkvnfArePnt ed2 = At(102.3, 201.7, Flat);
  ASSERT_EQ(NSkvnTrsPrjLn(&shp_, &st2, &ed2), 0);
  const std::vector<std::pair<int, int>> want = {{0, 2}, {0, 3}, {1, 3}, {1, 4}};
  EXPECT_EQ(Lines(), want);
  const std::vector<NSkvnfArePnt*> chain = Chain();
  EXPECT_EQ(chain[0]->pF, 0);
  for (std::size_t i = 1; i < chain.size(); ++i) EXPECT_EQ(chain[i]->pF, 1);
  for (std::size_t i = 0; i < chain.size(); ++i) EXPECT_EQ(chain[i]->pid, static_cast<int>(i));
}

// Ends on an edge of the model: the made points move along their lines
// onto the concave points of the edge; without edge ends they move to where
// they touch the area line.
TEST_F(AreaLineProjection, MovesOntoEdgePoints) {
  ScanGrid grid(scn_, Flat, 0.05, [](int dir, int, std::vector<Pt> pts) {
    if (dir == 0) {
      Pt edge{101.23, 0.0, 0, 1, 1};
      auto at = std::lower_bound(pts.begin(), pts.end(), edge,
                                 [](const Pt& a, const Pt& b) { return a.a < b.a; });
      pts.insert(at, edge);
    }
    return std::vector<std::vector<Pt>>{pts};
  });
  struct Case {
    const char* name;
    std::uint8_t bF0, bF1;
    double x;
    int bF;
    bool oneTouch;  // both ends touch at one point: distances from it
  };
  for (const Case& c : {Case{"concave ends", 4, 4, 101.23, 4, false},
                        Case{"ends of different classes", 4, 3, 101.23, 4, false},
                        Case{"plain ends", 1, 1, 101.23, -1, false},
                        Case{"one touch point for both ends", 4, 4, 101.23, 4, true}}) {
    Reset();
    NSkvnfArePnt st = At(101.30, 200.1, Flat);
    NSkvnfArePnt ed = At(101.30, 201.9, Flat);
    st.pnt[0] = ed.pnt[0] = 101.23;  // the edge the touch points lie on
    if (c.oneTouch) st.pnt[1] = ed.pnt[1] = 201.0;
    st.bF = c.bF0;
    ed.bF = c.bF1;
    ASSERT_EQ(NSkvnTrsPrjLn(&shp_, &st, &ed), 0) << c.name;
    const std::vector<NSkvnfArePnt*> chain = Chain();
    ASSERT_EQ(chain.size(), 3u) << c.name;
    for (NSkvnfArePnt* p : chain) {
      EXPECT_NEAR(p->ofp[0], c.x, 1e-9) << c.name;
      if (c.bF >= 0) {
        EXPECT_EQ(p->bF, c.bF) << c.name;
        EXPECT_EQ(p->par[0], std::floor(p->par[0])) << c.name;
      }
    }
  }
}

// Distance in plan of p from the segment a-b.
double PlanDist(const double* p, const double* a, const double* b) {
  const double ux = b[0] - a[0], uy = b[1] - a[1];
  const double w =
      std::clamp(((p[0] - a[0]) * ux + (p[1] - a[1]) * uy) / (ux * ux + uy * uy), 0.0, 1.0);
  return std::hypot(p[0] - a[0] - w * ux, p[1] - a[1] - w * uy);
}

// Scan lines whose touch points lie beside their tool centres, as a ball's
// do on a slope: the touch point is the centre moved by kShift in plan.
class TouchBeside : public AreaLineProjection {
 protected:
  static constexpr double kShift[2] = {0.3, -0.2};
  void Shift(ScanGrid& grid, const double* shift) {
    for (int dir = 0; dir < 2; ++dir)
      for (int k = 0; k < scn_.numCtPlA[dir]; ++k)
        for (int j = 0; j < grid.lin(dir, k)->numPly; ++j) {
          NSscnfScnPlyL& ply = grid.line(dir, k).ply(j);
          for (int i = 0; i < ply.NPNT; ++i)
            for (int c = 0; c < 2; ++c) ply.PNTP[i].tpntA[c] += shift[c];
        }
  }
  // An area point touching at t, its centre off the one touching there by
  // off (as an area point put on its nearest scan line is).
  static NSkvnfArePnt Touching(const double* t, const double* shift, const double* off) {
    NSkvnfArePnt p = At(t[0], t[1], Flat);
    for (int c = 0; c < 2; ++c) p.ofp[c] = t[c] - shift[c] + off[c];
    return p;
  }
};

// The centre of each crossed line nearest to where the centres' path
// crosses it touches as far off the area line as the area points' centres
// lie off the centres touching them (up to half a scan pitch); the made
// point is instead the centre of its line that touches the area line, and
// the area line's point there is its touch point.
TEST_F(TouchBeside, MadePointsTouchTheAreaLine) {
  ScanGrid grid(scn_, Flat, 0.05);
  Shift(grid, kShift);
  struct Case {
    const char* name;
    double t0[2], t1[2];  // the area line
    double off0[2], off1[2];
  };
  const Case cases[] = {
      {"along y, centres outside", {101.0, 200.2}, {101.0, 202.8}, {0.2, 0.1}, {0.2, -0.1}},
      {"along x, centres inside", {100.6, 201.6}, {103.2, 201.6}, {0.1, -0.2}, {-0.1, -0.2}},
      {"slanted", {100.7, 200.3}, {102.9, 203.1}, {0.15, -0.15}, {0.2, -0.1}},
      {"slanted, falling", {102.9, 203.4}, {100.9, 200.9}, {-0.2, 0.2}, {-0.1, 0.2}},
  };
  const double tol = 0.5 * 0.01;
  for (const Case& c : cases) {
    Reset();
    NSkvnfArePnt st = Touching(c.t0, kShift, c.off0);
    NSkvnfArePnt ed = Touching(c.t1, kShift, c.off1);
    ASSERT_EQ(NSkvnTrsPrjLn(&shp_, &st, &ed), 0) << c.name;
    const std::vector<NSkvnfArePnt*> chain = Chain();
    ASSERT_GE(chain.size(), 3u) << c.name;
    for (const NSkvnfArePnt* p : chain) {
      const int dir = p->cF;
      const int across = dir == 0 ? 1 : 0;
      EXPECT_EQ(p->pF, 1) << c.name;
      EXPECT_NEAR(p->ofp[across], scn_.basPosA[across] + p->sno[dir] * scn_.pitch, 1e-9) << c.name;
      const double touch[2] = {p->ofp[0] + kShift[0], p->ofp[1] + kShift[1]};
      EXPECT_LE(PlanDist(touch, c.t0, c.t1), tol)
          << c.name << ": line " << dir << "/" << p->sno[dir] << " centre " << p->ofp[0] << ", "
          << p->ofp[1];
      EXPECT_NEAR(p->pnt[0], touch[0], 1e-6) << c.name;
      EXPECT_NEAR(p->pnt[1], touch[1], 1e-6) << c.name;
    }
  }
}

// The same across a gap between two curves wider than the scan pitch,
// which is laid as a boundary line: the points made on the lines of both
// directions touch the area line.
TEST_F(TouchBeside, GapBetweenCurvesTouchesTheAreaLine) {
  ScanGrid grid(scn_, Flat, 0.05);
  Shift(grid, kShift);
  const double t0[2] = {100.6, 200.7}, t1[2] = {102.9, 201.9};
  const double off0[2] = {0.2, -0.1}, off1[2] = {-0.15, 0.2};
  NSkvnfArePnt st = Touching(t0, kShift, off0);
  NSkvnfArePnt ed = Touching(t1, kShift, off1);
  st.aF = 3;
  ed.aF = 2;
  ASSERT_EQ(NSkvnTrsBndLn(&shp_, &st, &ed), 0);
  const std::vector<NSkvnfArePnt*> chain = Chain();
  ASSERT_GE(chain.size(), 4u);
  for (const NSkvnfArePnt* p : chain) {
    EXPECT_EQ(p->pF, 1);
    const double touch[2] = {p->ofp[0] + kShift[0], p->ofp[1] + kShift[1]};
    EXPECT_LE(PlanDist(touch, t0, t1), 0.005)
        << "line " << int{p->cF} << "/" << p->sno[p->cF] << " centre " << p->ofp[0] << ", "
        << p->ofp[1];
  }
}

// A span that starts on a scan line by its cut mark, while that line
// touches only beside the area line (the centres' path runs along it):
// its point there bounds nothing of the area and is not valid; the points
// of the lines it crosses touch the area line.
TEST_F(TouchBeside, LineTouchingBesideTheAreaLineBoundsNothing) {
  ScanGrid grid(scn_, Flat, 0.05);
  const double shift[2] = {0.0, 0.3};
  Shift(grid, shift);
  const double t0[2] = {100.6, 201.4}, t1[2] = {102.4, 201.4};
  const double off0[2] = {0.0, -0.1}, off1[2] = {0.0, 0.0};
  NSkvnfArePnt st = Touching(t0, shift, off0);  // centre on line 2 (y 201)
  NSkvnfArePnt ed = Touching(t1, shift, off1);
  st.sF = 1;
  st.tF = 1;
  st.sno[0] = 2;
  ASSERT_EQ(NSkvnTrsPrjLn(&shp_, &st, &ed), 0);
  int onLine2 = 0, valid = 0;
  for (const NSkvnfArePnt* p : Chain()) {
    if (p->cF == 0 && p->sno[0] == 2) {
      ++onLine2;
      EXPECT_EQ(p->pF, 0);
      continue;
    }
    ++valid;
    EXPECT_EQ(p->pF, 1);
    const double touch[2] = {p->ofp[0] + shift[0], p->ofp[1] + shift[1]};
    EXPECT_LE(PlanDist(touch, t0, t1), 0.005);
  }
  EXPECT_EQ(onLine2, 1);
  EXPECT_EQ(valid, 3);
}

// A line whose every segment is passed over (motion types above 16) gives
// no index: its point is not valid. A line whose points cannot be fetched
// from the store fails the projection.
TEST_F(AreaLineProjection, NearestPointNotFoundOrFailed) {
  StartStore();
  ScanGrid grid(scn_, Flat, 0.25, [](int dir, int k, std::vector<Pt> pts) {
    if (dir == 0 && k == 3) {
      for (Pt& p : pts) p.mov = 17;
    }
    return std::vector<std::vector<Pt>>{pts};
  });
  NSkvnfArePnt st = At(101.3, 200.7, Flat);
  NSkvnfArePnt ed = At(101.3, 201.7, Flat);
  ASSERT_EQ(NSkvnTrsPrjLn(&shp_, &st, &ed), 0);
  const std::vector<NSkvnfArePnt*> chain = Chain();
  ASSERT_EQ(chain.size(), 2u);
  EXPECT_EQ(chain[0]->pF, 1);
  EXPECT_EQ(chain[1]->pF, 0);
  Reset();
  grid.line(0, 2).Park();
  grid.line(0, 2).ply(0).adr.logicadr = 999900;
  st = At(101.3, 200.7, Flat);
  ed = At(101.3, 201.7, Flat);
  EXPECT_EQ(NSkvnTrsPrjLn(&shp_, &st, &ed), -2);
  EXPECT_EQ(shp_.pntFstSP, nullptr);
}

}  // namespace
