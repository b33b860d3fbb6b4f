// Projection of boundary lines onto a synthetic scan grid whose tool
// centres lie on a sphere of the offset radius about the boundary's touch
// point: every point made lies on its scan line at the offset distance from
// the touch point (below the limit the candidates are held to) and follows
// the arc from the start to the end.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <random>
#include <vector>

#include "driver/nskvn.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "tests/machining/support/scan_line_fixture.h"

namespace {

using scntest::Pt;
using scntest::ScanGrid;

constexpr double kTx = 101.7, kTy = 202.2;

class BoundaryLineProjection : public scntest::ShapeTest {};

// The lines of a ball of radius R rolled about the point (kTx, kTy, 0): the
// sphere about it, the plane z = 0 beyond, with the points where the two
// meet added to every line that reaches the sphere.
ScanGrid Sphere(const NSscnfCtPnSet& s, double R) {
  auto h = [R](double x, double y) {
    const double q = R * R - (x - kTx) * (x - kTx) - (y - kTy) * (y - kTy);
    return q > 0 ? std::sqrt(q) : 0.0;
  };
  return ScanGrid(s, h, 0.05, [&s, R](int dir, int k, std::vector<Pt> pts) {
    const double v = s.basPosA[dir == 0 ? 1 : 0] + k * s.pitch;
    const double cv = dir == 0 ? kTy : kTx, ca = dir == 0 ? kTx : kTy;
    const double q = R * R - (v - cv) * (v - cv);
    if (q > 0) {
      for (double a : {ca - std::sqrt(q), ca + std::sqrt(q)}) {
        auto at = std::lower_bound(pts.begin(), pts.end(), Pt{a, 0},
                                   [](const Pt& x, const Pt& y) { return x.a < y.a; });
        pts.insert(at, Pt{a, 0});
      }
    }
    return std::vector<std::vector<Pt>>{pts};
  });
}

TEST_F(BoundaryLineProjection, PointsStayOnTheOffsetCircle) {
  std::mt19937 rng(161);
  std::uniform_real_distribution<double> u(0.0, 1.0);
  int made = 0;
  for (int trial = 0; trial < 30; ++trial) {
    const double R = 0.6 + 0.7 * u(rng);
    const double a0 = 2 * std::numbers::pi * u(rng);
    const double sweep = (0.9 + 1.2 * u(rng)) * (trial % 2 == 0 ? 1 : -1);
    NSkvnxOffRad = R;
    ScanGrid grid = Sphere(scn_, R);
    Reset();
    NSkvnfArePnt st{}, ed{};
    for (NSkvnfArePnt* p : {&st, &ed}) {
      const double a = p == &st ? a0 : a0 + sweep;
      p->ofp[0] = kTx + R * std::cos(a);
      p->ofp[1] = kTy + R * std::sin(a);
      p->pnt[0] = kTx;
      p->pnt[1] = kTy;
      p->cid = 3;
    }
    st.aF = 3;
    ed.aF = 2;
    ASSERT_EQ(NSkvnTrsBndLn(&shp_, &st, &ed), 0);
    double last = 0.0;
    int n = 0;
    for (NSkvnfArePnt* p = shp_.pntFstSP; p != nullptr; p = p->nxtSP, ++n) {
      EXPECT_EQ(p->pF, 1);
      const int dir = p->cF;
      const int c = dir == 0 ? 1 : 0;
      EXPECT_EQ(p->ofp[c], scn_.basPosA[c] + p->sno[dir] * scn_.pitch);
      const double d = std::sqrt((p->ofp[0] - kTx) * (p->ofp[0] - kTx) +
                                 (p->ofp[1] - kTy) * (p->ofp[1] - kTy) + p->ofp[2] * p->ofp[2]);
      EXPECT_GT(d, R - 1e-3) << "trial " << trial << " point " << n;
      EXPECT_LT(d, R + 0.01) << "trial " << trial << " point " << n;
      // The tool turns about the boundary point both ends touch.
      EXPECT_NEAR(p->pnt[0], kTx, 1e-9);
      EXPECT_NEAR(p->pnt[1], kTy, 1e-9);
      EXPECT_NEAR(p->pnt[2], 0.0, 1e-9);
      // The angle swept from the start, along the sweep's sense.
      double a = std::atan2(p->ofp[1] - kTy, p->ofp[0] - kTx) - a0;
      while (a > std::numbers::pi) a -= 2 * std::numbers::pi;
      while (a < -std::numbers::pi) a += 2 * std::numbers::pi;
      a *= sweep > 0 ? 1 : -1;
      EXPECT_GE(a, last - 1e-3) << "trial " << trial << " point " << n;
      EXPECT_LE(a, std::fabs(sweep) + 1e-3) << "trial " << trial;
      last = a;
    }
    // At least every line of one direction crossed by the chord.
    const double dx = std::fabs(ed.ofp[0] - st.ofp[0]), dy = std::fabs(ed.ofp[1] - st.ofp[1]);
    EXPECT_GE(n, static_cast<int>(std::max(dx, dy) / scn_.pitch) - 1) << "trial " << trial;
    made += n;
  }
  EXPECT_GT(made, 60);
}

// A span from (100.7, 200.7) to (101.7, 201.7) crosses x lines 2 and 3 and
// y lines 2 and 3: equal counts, so the x lines (x = 101, 101.5) are used,
// with 1.2 offset radii about each crossing, and the y lines only fill the
// gaps, with one pitch. Here the y lines are empty and each x line holds
// the points given; the touch point lies 1 below (101.2, 201.2).
struct SpanCase {
  const char* name;
  std::uint8_t bF;  // class of both ends
  std::vector<Pt> x2, x3;
  std::vector<double> wantY;  // the points linked, in order, by their y
  std::vector<int> wantBF;
};

TEST_F(BoundaryLineProjection, DirectionWindowAndSlots) {
  NSkvnxOffRad = 1.0;
  const SpanCase cases[] = {
      {"points 0.75 from the crossings are taken on the x lines",
       0,
       {{201.75, 0}, {203.5, 0}},
       {{202.25, 0}, {204.0, 0}},
       {201.75, 202.25},
       {1, 1}},
      {"points 1.5 from the crossings are not placed",
       0,
       {{202.5, 0}, {204.0, 0}},
       {{203.0, 0}, {204.5, 0}},
       {},
       {}},
      {"plain ends keep the weak candidate",
       0,
       {{201.0, 0}, {201.1, 0, 0, 1, 1}, {203.0, 0}},
       {},
       {201.0},
       {1}},
      {"concave ends take the concave point",
       4,
       {{201.0, 0}, {201.1, 0, 0, 1, 1}, {203.0, 0}},
       {},
       {201.1},
       {4}},
  };
  for (const SpanCase& c : cases) {
    ScanGrid grid(
        scn_, [](double, double) { return 0.0; }, 0.25,
        [&c](int dir, int k, std::vector<Pt>) {
          std::vector<std::vector<Pt>> out;
          if (dir == 1 && k == 2 && !c.x2.empty()) out.push_back(c.x2);
          if (dir == 1 && k == 3 && !c.x3.empty()) out.push_back(c.x3);
          return out;
        });
    Reset();
    NSkvnfArePnt st{}, ed{};
    st.ofp[0] = 100.7;
    st.ofp[1] = 200.7;
    ed.ofp[0] = 101.7;
    ed.ofp[1] = 201.7;
    for (NSkvnfArePnt* p : {&st, &ed}) {
      p->pnt[0] = 101.2;
      p->pnt[1] = 201.2;
      p->pnt[2] = -1.0;
      p->bF = c.bF;
    }
    ASSERT_EQ(NSkvnTrsBndLn(&shp_, &st, &ed), 0) << c.name;
    const std::vector<NSkvnfArePnt*> chain = Chain();
    ASSERT_EQ(chain.size(), c.wantY.size()) << c.name;
    for (std::size_t i = 0; i < chain.size(); ++i) {
      EXPECT_EQ(chain[i]->cF, 1) << c.name;
      EXPECT_EQ(chain[i]->pF, 1) << c.name;
      EXPECT_EQ(chain[i]->ofp[0], 101.0 + 0.5 * static_cast<double>(i)) << c.name;
      EXPECT_NEAR(chain[i]->ofp[1], c.wantY[i], 1e-12) << c.name;
      EXPECT_EQ(chain[i]->bF, c.wantBF[i]) << c.name;
    }
  }
}

TEST_F(BoundaryLineProjection, ShortSpan) {
  ScanGrid grid = Sphere(scn_, 1.0);
  NSkvnfArePnt st{}, ed{};
  st.ofp[0] = ed.ofp[0] = 101.0;
  st.ofp[1] = 202.0;
  ed.ofp[1] = 202.0005;
  EXPECT_EQ(NSkvnTrsBndLn(&shp_, &st, &ed), 1);
  EXPECT_EQ(shp_.numpnt, 0);
}

}  // namespace
