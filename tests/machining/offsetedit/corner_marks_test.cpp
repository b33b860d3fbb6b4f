// Corner marks from the area: which offset points get the keep mark and
// mflg, against a brute-force reference: for every turn of the reference
// outline above 60 degrees whose neighbours are no such turns, the offset
// point nearest to it (when within sqrt(R^2 + 18 p^2)) and, when it lies
// within sqrt(2) p, the nearer of its two neighbours (the following one on
// a tie); DISTANCE is small here, so no further neighbour comes in.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

#include "tests/machining/offsetedit/smoothing_fixture.h"
#include "machining/offsetedit/nskvn_oae_internal.h"

namespace {

using smtest::P3;
using smtest::Poly;

// The polygon with every edge cut into m pieces.
Poly Subdivide(const Poly& p, int m) {
  Poly out;
  for (std::size_t i = 0; i < p.size(); ++i) {
    const P3& a = p[i];
    const P3& b = p[(i + 1) % p.size()];
    for (int k = 0; k < m; ++k) {
      const double t = static_cast<double>(k) / m;
      out.push_back({a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), 0.0});
    }
  }
  return out;
}

Poly Regular(int n, double cx, double cy, double r) {
  Poly p;
  for (int i = 0; i < n; ++i)
    p.push_back({cx + r * std::cos(2 * M_PI * i / n), cy + r * std::sin(2 * M_PI * i / n), 0});
  return p;
}

class CornerMarks : public smtest::SmoothTest {
 protected:
  // The indexes of the points the reference marks.
  std::set<int> Reference(const Poly& corners, const std::vector<NSkvnfArePnt*>& w) const {
    std::set<int> out;
    const double p = smtest::kP, R = NSkvnxOffRad;
    const std::size_t n = corners.size();
    auto sharp = [&](std::size_t i) {
      const P3& a = corners[(i + n - 1) % n];
      const P3& b = corners[i];
      const P3& c = corners[(i + 1) % n];
      const double ux = b[0] - a[0], uy = b[1] - a[1], vx = c[0] - b[0], vy = c[1] - b[1];
      return (ux * vx + uy * vy) / std::hypot(ux, uy) / std::hypot(vx, vy) < 0.5;
    };
    const int m = static_cast<int>(w.size());
    for (std::size_t i = 0; i < n; ++i) {
      if (!sharp(i) || sharp((i + n - 1) % n) || sharp((i + 1) % n)) continue;
      int o = -1;
      double best = 1e300;
      for (int j = 0; j < m; ++j) {
        const double d = std::hypot(w[j]->ofp[0] - corners[i][0], w[j]->ofp[1] - corners[i][1]);
        if (d < best - 1e-9) {
          best = d;
          o = j;
        }
      }
      if (best * best >= R * R + 18 * p * p) continue;
      out.insert(o);
      auto d2 = [&](int j) {
        const int k = (j + m) % m;
        return std::pow(w[k]->ofp[0] - w[o]->ofp[0], 2) + std::pow(w[k]->ofp[1] - w[o]->ofp[1], 2);
      };
      const double db = d2(o - 1), df = d2(o + 1);
      if (db < df && db < 2 * p * p) out.insert((o - 1 + m) % m);
      else if (df < 2 * p * p) out.insert((o + 1) % m);
    }
    return out;
  }
};

TEST_F(CornerMarks, SharpCornersFixTheirOffsetPoints) {
  struct Case {
    const char* name;
    Poly reference;   // the area outline (its points)
    Poly offset;      // the work shape's outline
    std::size_t want; // points marked
  };
  const Poly sq = smtest::Rect(5.23, 5.31, 10.14, 10.43);
  const Poly around = smtest::RoundedRect(5.23, 5.31, 10.14, 10.43, 0.6, 10);
  const Case cases[] = {
      {"square with points along its sides", Subdivide(sq, 4), around, 8},
      {"square of its four corners alone", sq, around, 0},
      {"octagon", Regular(8, 8.03, 8.07, 3.0), Regular(8, 8.03, 8.07, 3.6), 0},
      {"offset points too far off", Subdivide(sq, 4),
       smtest::RoundedRect(5.23, 5.31, 10.14, 10.43, 3.0, 10), 0},
  };
  for (const Case& c : cases) {
    NSkvnfArea* area = Area({c.reference});
    NSkvnfShpAr* shp = Shape(c.offset);
    for (NSkvnfArePnt* q : Edit(shp)) q->tF = 0;
    ASSERT_EQ(NSkvnChkArePt(area, shp), 0) << c.name;
    const auto w = Edit(shp);
    std::set<int> got;
    for (int j = 0; j < static_cast<int>(w.size()); ++j) {
      EXPECT_EQ(w[j]->tF, w[j]->mflg) << c.name << " point " << j;
      if (w[j]->mflg == 1) got.insert(j);
    }
    EXPECT_EQ(got, Reference(c.reference, w)) << c.name;
    EXPECT_EQ(got.size(), c.want) << c.name;
  }
}

// Reference points closer than DISTANCE count once, so a doubled corner
// point does not make a notch of two turns; a single remaining point gives
// no corner.
TEST_F(CornerMarks, CloseReferencePointsCountOnce) {
  NSkvnxPrmSet.calCndSP->dist = 0.05;
  const Poly sq = smtest::Rect(5.23, 5.31, 10.14, 10.43);
  Poly doubled = Subdivide(sq, 4);
  doubled.insert(doubled.begin() + 4, {10.14 + 0.01, 5.31, 0.0});
  NSkvnfArea* area = Area({doubled});
  NSkvnfShpAr* shp = Shape(smtest::RoundedRect(5.23, 5.31, 10.14, 10.43, 0.6, 10));
  ASSERT_EQ(NSkvnChkArePt(area, shp), 0);
  int marked = 0;
  for (const NSkvnfArePnt* q : Edit(shp)) marked += q->mflg;
  EXPECT_GE(marked, 8);

  NSkvnfArea* single = Area({Poly{{6, 6, 0}, {6.01, 6, 0}}});
  NSkvnfShpAr* other = Shape(smtest::RoundedRect(5.23, 5.31, 10.14, 10.43, 0.6, 10));
  for (NSkvnfArePnt* q : Edit(other)) q->mflg = 0;
  ASSERT_EQ(NSkvnChkArePt(single, other), 0);
  for (const NSkvnfArePnt* q : Edit(other)) EXPECT_EQ(q->mflg, 0);
}

}  // namespace
