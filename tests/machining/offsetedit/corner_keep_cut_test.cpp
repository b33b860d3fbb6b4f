// Keeping and cutting a corner on a flat grid. Keeping copies the shape's
// own crossings between the middles of a window's sides, each once along a
// straight outline; cutting replaces the crossings about B by those of the
// chords of a chamfer, accepted or refused by the offset distance from the
// area's lines and by the fixed mark of the point a crossing replaces.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/machining/offsetedit/smoothing_fixture.h"
#include "machining/offsetedit/nskvn_oae_internal.h"

namespace {

using smtest::P3;
using smtest::Poly;
using smtest::WP;

class CornerKeepCut : public smtest::SmoothTest {
 protected:
  // A new shape for the steps to append to.
  NSkvnfShpAr* NewShape() {
    NSkvnfShpAr* n = Shape(std::vector<WP>{}, 1, false);
    return n;
  }
  static std::vector<P3> Positions(const NSkvnfShpAr* shp) {
    std::vector<P3> v;
    for (const NSkvnfArePnt* p = shp->pntFstSP; p != nullptr; p = p->nxvSP)
      if (p->pF == 1) v.push_back({p->ofp[0], p->ofp[1], p->ofp[2]});
    return v;
  }
  // Distance of p from the segment a-b in the plane.
  static double Off(const P3& a, const P3& b, const P3& p) {
    return smtest::SegDist(a, b, p.data());
  }
};

// Windows along a straight outline: the copies run from the middle of the
// first side to the middle of the last, every crossing once, in order.
TEST_F(CornerKeepCut, KeptCornersCopyEachCrossingOnce) {
  const Poly line = {{5.1, 5.2, 0}, {11.1, 8.3, 0}, {11.1, 12.3, 0}, {5.1, 12.3, 0}};
  NSkvnfArea* area = Area({line});
  NSkvnfShpAr* shp = Shape(line);
  NSkvnfShpAr* nshp = NewShape();
  const auto w = Edit(shp);
  // The crossings of the first side only.
  std::vector<NSkvnfArePnt*> side;
  for (NSkvnfArePnt* p : w)
    if (p->ofp[0] < 11.1 - 1e-9 && p->ofp[1] < 8.3) side.push_back(p);
  ASSERT_GE(side.size(), 12u);
  int fsno[2] = {smtest::kLines + 1, smtest::kLines + 1};
  ASSERT_EQ(NSkvnOfAEd203(area, nshp, shp, side[0], side[3], side[6], fsno), 0);
  ASSERT_EQ(NSkvnOfAEd203(area, nshp, shp, side[3], side[6], side[9], fsno), 0);
  const auto got = Positions(nshp);
  // The reference: the crossings strictly after the middle of 0-3 up to the
  // middle of 6-9 (a crossing on a middle counts with the first window).
  auto along = [&](const NSkvnfArePnt* p) { return p->ofp[0]; };
  const double from = (along(side[0]) + along(side[3])) / 2;
  const double to = (along(side[6]) + along(side[9])) / 2;
  std::vector<P3> want;
  for (const NSkvnfArePnt* p : side)
    if (along(p) >= from - 1e-9 && along(p) <= to + 1e-9)
      want.push_back({p->ofp[0], p->ofp[1], p->ofp[2]});
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    EXPECT_NEAR(got[i][0], want[i][0], 1e-12) << i;
    EXPECT_NEAR(got[i][1], want[i][1], 1e-12) << i;
  }
}

TEST_F(CornerKeepCut, HalfSideEdges) {
  const Poly line = {{5.1, 5.2, 0}, {11.1, 8.3, 0}, {11.1, 12.3, 0}, {5.1, 12.3, 0}};
  NSkvnfArea* area = Area({line});
  NSkvnfShpAr* shp = Shape(line);
  NSkvnfShpAr* nshp = NewShape();
  const auto w = Edit(shp);
  int fsno[2] = {7, -9};
  // A half side of no length copies nothing and keeps the memory.
  EXPECT_EQ(kvnOE2Sub00(area, nshp, shp, w[0], w[3], w[2]->ofp, w[2]->ofp, fsno), 1);
  EXPECT_EQ(fsno[0], 7);
  EXPECT_EQ(fsno[1], -9);
  EXPECT_EQ(nshp->pntFstSP, nullptr);
  // A point off the half side by more than TOLERANCE is never copied.
  const double s[3] = {w[0]->ofp[0], w[0]->ofp[1] + 0.05, 0}, e[3] = {w[4]->ofp[0], w[4]->ofp[1] + 0.05, 0};
  int fresh[2] = {smtest::kLines + 1, smtest::kLines + 1};
  EXPECT_EQ(kvnOE2Sub00(area, nshp, shp, w[0], w[4], s, e, fresh), 0);
  EXPECT_EQ(nshp->pntFstSP, nullptr);
  // A middle within TOLERANCE of the outline moves onto it; one farther
  // off stays.
  const double mx = (w[1]->ofp[0] + w[2]->ofp[0]) / 2, my = (w[1]->ofp[1] + w[2]->ofp[1]) / 2;
  double near[3] = {mx, my + 0.005, 0};
  kvnMA0Sub00(area, shp, w[0], w[4], near);
  EXPECT_LT(smtest::SegDist(line[0], line[1], near), 1e-9);
  double far[3] = {mx, my + 0.05, 0};
  kvnMA0Sub00(area, shp, w[0], w[4], far);
  EXPECT_EQ(far[0], mx);
  EXPECT_EQ(far[1], my + 0.05);
}

// A V with its corner B at (6, 6): the chamfer's crossings are accepted or
// the corner is kept. The area's line lies below at y = 6 - R - below.
TEST_F(CornerKeepCut, CornerCutAcceptedOrRefused) {
  struct Case {
    const char* name;
    double below, tol;
    bool fixB;
    bool single;  // the lighter cut by one chord
    int want;
  };
  const Case cases[] = {
      {"replaced points off by tol, the new ones near enough", 0.1, 0.02, false, false, 1},
      {"the replaced corner lies at the offset distance", 0.0, 0.01, false, false, 0},
      {"the new ones differ by more than 16 tol", 0.1, 0.005, false, false, 0},
      {"the corner is fixed", 0.1, 0.02, true, false, 0},
      {"one chord between the middles", 0.1, 0.05, false, true, 1},
  };
  for (const Case& c : cases) {
    NSkvnxPrmSet.calCndSP->tol = c.tol;
    const double R = NSkvnxOffRad;
    const double yl = 6.0 - R - c.below;
    NSkvnfArea* area = Area({Poly{{0.3, yl, 0}, {19.3, yl, 0}, {19.3, 0.2, 0}, {0.3, 0.2, 0}}});
    const Poly v = {{5.0, 7.0, 0}, {6.0, 6.0, 0}, {7.0, 7.0, 0}};
    // A, then the crossings of A-B and B-C (not those of the way back).
    std::vector<WP> pts = smtest::CrossingsOf(v);
    std::erase_if(pts, [](const WP& p) { return p.y == 7.0 && p.x < 7.0 - 1e-9; });
    pts.insert(pts.begin(), WP{1, 10, 5.0, 7.0});
    NSkvnfShpAr* shp = Shape(pts);
    const auto w = Edit(shp);
    NSkvnfArePnt* a = w.front();
    NSkvnfArePnt* c3 = w.back();
    NSkvnfArePnt* b = nullptr;
    for (NSkvnfArePnt* p : w)
      if (std::fabs(p->ofp[0] - 6.0) < 1e-9 && std::fabs(p->ofp[1] - 6.0) < 1e-9) b = p;
    ASSERT_NE(b, nullptr);
    if (c.fixB) b->mflg = 1;
    NSkvnfShpAr* nshp = NewShape();
    int fsno[2] = {smtest::kLines + 1, smtest::kLines + 1};
    const int st = c.single ? NSkvnMdfArePt(area, nshp, shp, a, b, c3, fsno)
                            : NSkvnMdfAreP0(area, nshp, shp, a, b, c3, fsno);
    EXPECT_EQ(st, c.want) << c.name;
    const auto got = Positions(nshp);
    bool hasB = false;
    for (const P3& p : got) hasB = hasB || (std::hypot(p[0] - 6.0, p[1] - 6.0) < 1e-9);
    if (st == 1) {
      ASSERT_FALSE(got.empty()) << c.name;
      EXPECT_FALSE(hasB) << c.name;
      // Every new crossing lies on the chords about B and on its line.
      const P3 m1{5.5, 6.5, 0}, m2{6.5, 6.5, 0};
      const double h = 0.25 / std::sqrt(2.0);
      const P3 x{6.0 - h, 6.0 + h, 0}, y{6.0 + h, 6.0 + h, 0};
      for (const P3& p : got) {
        const double off = c.single ? Off(m1, m2, p)
                                    : std::min({Off(m1, x, p), Off(x, y, p), Off(y, m2, p)});
        EXPECT_LT(off, 1e-9) << c.name << " at " << p[0] << ", " << p[1];
      }
    } else {
      EXPECT_TRUE(hasB) << c.name;  // the corner kept
    }
  }
}

// The V of the cut above, accepted while each scan point touches straight
// below its centre; where the touches of the scan points round the chord
// (not those of A, B and C) lie 1.0 farther out across the area's line,
// as a ball's touch on a floor beyond the line does while its centre is
// held by a wall inside, the chord's crossings would cut outside the area
// beyond where A and C touch, and the corner is kept.
TEST_F(CornerKeepCut, CornerCutNeverTouchesOutsideTheArea) {
  struct Case {
    const char* name;
    double shift;  // of the touches round the chord, outwards (+y)
    int want;
  };
  const Case cases[] = {
      {"touches below the centres", 0.0, 1},
      {"touches by the chord beyond the line", 1.0, 0},
  };
  NSkvnxPrmSet.calCndSP->tol = 0.02;
  for (const Case& c : cases) {
    const double yl = 6.0 - NSkvnxOffRad - 0.1;
    NSkvnfArea* area = Area({Poly{{0.3, yl, 0}, {19.3, yl, 0}, {19.3, 0.2, 0}, {0.3, 0.2, 0}}});
    for (int dir = 0; dir < 2; ++dir) {
      for (int L = 0; L < smtest::kLines; ++L) {
        NSscnfScnLin* lin = grid_->lin(dir, L);
        for (int j = 0; j < lin->numPly; ++j) {
          NSscnfScnPlyL& ply = lin->plyA[j];
          for (int k = 0; k < ply.NPNT; ++k) {
            NSplbfPlyLPnt& q = ply.PNTP[k];
            const bool nearChord = q.cpntA[0] > 5.05 && q.cpntA[0] < 6.95 &&
                                   q.cpntA[1] > 6.05 && q.cpntA[1] < 6.95;
            q.tpntA[1] = q.cpntA[1] + (nearChord ? c.shift : 0.0);
          }
        }
      }
    }
    const Poly v = {{5.0, 7.0, 0}, {6.0, 6.0, 0}, {7.0, 7.0, 0}};
    std::vector<WP> pts = smtest::CrossingsOf(v);
    std::erase_if(pts, [](const WP& p) { return p.y == 7.0 && p.x < 7.0 - 1e-9; });
    pts.insert(pts.begin(), WP{1, 10, 5.0, 7.0});
    NSkvnfShpAr* shp = Shape(pts);
    const auto w = Edit(shp);
    NSkvnfArePnt* b = nullptr;
    for (NSkvnfArePnt* p : w)
      if (std::fabs(p->ofp[0] - 6.0) < 1e-9 && std::fabs(p->ofp[1] - 6.0) < 1e-9) b = p;
    ASSERT_NE(b, nullptr);
    NSkvnfShpAr* nshp = NewShape();
    int fsno[2] = {smtest::kLines + 1, smtest::kLines + 1};
    EXPECT_EQ(NSkvnMdfAreP0(area, nshp, shp, w.front(), b, w.back(), fsno), c.want) << c.name;
  }
}

// The tool centre stands R over the area's line (a 3D offset on a floor):
// the window runs along the line round a corner at (6.2, 6.2), which no
// scan line meets, and the chamfer's crossing on the line x = 6.5 lies
// 0.094 off the line in plan but only about 0.007 farther from it in
// space. Where that takes it out of the area (the area's inside corner)
// the corner is kept; where it stays inside (the area's outside corner) the
// cut goes on.
TEST_F(CornerKeepCut, CornerCutNeverLeavesTheAreaInPlan) {
  struct Case {
    const char* name;
    bool notch;  // the area is an L whose notch is x > 6.2, y > 6.2
    int want;
  };
  const Case cases[] = {
      {"inside corner of an L: the chord crosses the notch", true, 0},
      {"outside corner of a square: the chord runs inside", false, 1},
  };
  const double R = NSkvnxOffRad, k = 6.2, tol = NSkvnxPrmSet.calCndSP->tol;
  for (const Case& c : cases) {
    const double z = -R;
    const Poly l = {{0.3, 0.3, z}, {11.3, 0.3, z}, {11.3, k, z},
                    {k, k, z},     {k, 11.3, z},   {0.3, 11.3, z}};
    const Poly sq = {{k, k, z}, {11.3, k, z}, {11.3, 11.3, z}, {k, 11.3, z}};
    NSkvnfArea* area = Area({c.notch ? l : sq});
    // How far a point lies outside the area in plan, near the corner.
    auto outside = [&](const P3& p) {
      if (c.notch) return std::max(0.0, std::min(p[0] - k, p[1] - k));
      return std::max({0.0, k - p[0], k - p[1]});
    };
    NSkvnfShpAr* shp = Shape(std::vector<WP>{{1, 14, 7.0, k}, {1, 13, 6.5, k}, {0, 13, k, 6.5}});
    const auto w = Edit(shp);
    ASSERT_EQ(w.size(), 3u);
    NSkvnfShpAr* nshp = NewShape();
    int fsno[2] = {smtest::kLines + 1, smtest::kLines + 1};
    EXPECT_EQ(NSkvnMdfAreP0(area, nshp, shp, w[0], w[1], w[2], fsno), c.want) << c.name;
    const auto got = Positions(nshp);
    ASSERT_FALSE(got.empty()) << c.name;
    bool cut = false;
    for (const P3& p : got) {
      EXPECT_LE(outside(p), tol) << c.name << " at " << p[0] << ", " << p[1];
      cut = cut || std::min(p[0], p[1]) > k + 1e-9;
    }
    // The outside corner's cut makes a point off the line, inside the area.
    EXPECT_EQ(cut, !c.notch) << c.name;
  }
}

}  // namespace
