// The corners of an MD area's outline reached by a flat end's CL: the
// outline [-18, 18] x [5, 25] as read (a point a millimetre, as the area is
// divided), narrowed by the flat's radius 3 to [-15, 15] x [8, 22]. A CL
// that passes a corner within half the pitch without touching it is run
// through it (a far side cutting the corner gets it between its points, a
// level ending short of it gets it as its new end, keeping the cut end's
// mark); a CL through the corner, one farther from it, a corner where the
// flat would reach over a removal area and one of an outline narrower than
// the flat are left as they are. So is the corner where the narrowed
// outline meets the reach of a removal area, rounded at the removal area's
// vertices as the flat swung round them reaches: a removal area
// [-4, 0] x [9, 13] reaches the narrowed side y = 8 at x = sqrt(8), beyond
// the corner (3, 8) of the removal area grown by the flat's radius, and the
// CL along the grown side at x = 3 is run through it.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "base/bm.h"
#include "machining/clmake/corner_reach_internal.h"
#include "machining/pathout/nskvn_out.h"
#include "tests/machining/clmake/pocket_scene.h"
#include "tests/machining/support/cl_fixture.h"

namespace {

using P = std::array<double, 3>;
using Pts = std::vector<P>;

constexpr double kR = 3.0, kTol = 0.01, kReach = 0.5;

const Pts kOutline = {{-18, 5, 0}, {18, 5, 0}, {18, 25, 0}, {-18, 25, 0}};
const Pts kBox = {{-14, 9, 0}, {-12, 9, 0}, {-12, 11, 0}, {-14, 11, 0}};

struct Case {
  const char* name;
  Pts cl;
  bool removal;  // a removal area, by default 1.4 off the corner (-15, 8)
  Pts want;      // the CL after
  Pts outline = kOutline;
  Pts box = kBox;  // the removal area
};

const Case kCases[] = {
    {"a far side cutting the corner",
     {{-14, 8, 0}, {-14.41, 8.05, 0}, {-14.84, 8.18, 0}, {-15, 9, 0}, {-15, 12, 0}},
     false,
     {{-14, 8, 0}, {-14.41, 8.05, 0}, {-15, 8, 0}, {-14.84, 8.18, 0}, {-15, 9, 0}, {-15, 12, 0}}},
    {"a level ending short of two corners",
     {{-14.7, 8.3, 1}, {-14.7, 21.7, 1}},
     false,
     {{-15, 8, 1}, {-14.7, 8.3, 1}, {-14.7, 21.7, 1}, {-15, 22, 1}}},
    {"a CL through the corner", {{-14, 8, 0}, {-15, 8, 0}, {-15, 12, 0}}, false,
     {{-14, 8, 0}, {-15, 8, 0}, {-15, 12, 0}}},
    {"a CL farther than half the pitch", {{-14, 9, 0}, {-14, 12, 0}}, false,
     {{-14, 9, 0}, {-14, 12, 0}}},
    {"a corner beside a removal area",
     {{-14, 8, 0}, {-14.41, 8.05, 0}, {-14.84, 8.18, 0}, {-15, 9, 0}, {-15, 12, 0}},
     true,
     {{-14, 8, 0}, {-14.41, 8.05, 0}, {-14.84, 8.18, 0}, {-15, 9, 0}, {-15, 12, 0}}},
    // An outline 4 wide is narrower than the flat: a flat at (-15, 8) would
    // reach past its side at x = -14.
    {"a corner of an outline narrower than the flat",
     {{-15.2, 8.2, 0}, {-15.2, 12, 0}},
     false,
     {{-15.2, 8.2, 0}, {-15.2, 12, 0}},
     {{-18, 5, 0}, {-14, 5, 0}, {-14, 25, 0}, {-18, 25, 0}}},
    {"a removal area's reach meeting the narrowed outline",
     {{3, 7.7, 0}, {3, 9, 0}, {3, 12, 0}},
     true,
     {{3, 7.7, 0}, {std::sqrt(8.0), 8, 0}, {3, 9, 0}, {3, 12, 0}},
     kOutline,
     {{-4, 9, 0}, {0, 9, 0}, {0, 13, 0}, {-4, 13, 0}}},
};

// A closed area line through the corners, a point every millimetre.
std::vector<NSkvnfArePnt> Line(const Pts& corners) {
  std::vector<NSkvnfArePnt> pts;
  for (std::size_t s = 0; s < corners.size(); ++s) {
    const P& a = corners[s];
    const P& b = corners[(s + 1) % corners.size()];
    const int n = static_cast<int>(std::lround(std::hypot(b[0] - a[0], b[1] - a[1])));
    for (int k = 0; k < n; ++k) {
      NSkvnfArePnt p{};
      for (int c = 0; c < 3; ++c) p.pnt[c] = a[c] + (b[c] - a[c]) * k / n;
      pts.push_back(p);
    }
  }
  pts.push_back(pts.front());
  for (std::size_t k = 0; k + 1 < pts.size(); ++k) pts[k].nxtSP = &pts[k + 1];
  return pts;
}

class MdCornerReach : public cltest::ClTest {};

TEST_F(MdCornerReach, ClPassingBesideACornerRunsThroughIt) {
  NSkvnfShpAr areaShp{}, boxShp{};
  NSkvnfMidAr area{}, rmv{};
  area.bfrshp = &areaShp;
  rmv.id = 1;
  rmv.dim = 2;
  rmv.bfrshp = &boxShp;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.name);
    std::vector<NSkvnfArePnt> outline = Line(c.outline);
    std::vector<NSkvnfArePnt> box = Line(c.box);
    boxShp.numpnt = static_cast<int>(box.size());
    boxShp.pntFstSP = box.data();
    areaShp.numpnt = static_cast<int>(outline.size());
    areaShp.pntFstSP = outline.data();
    NSkvnfMidGudHd hd{};
    hd.areSP = &area;
    hd.rmvSP = &rmv;
    hd.numRmv = c.removal ? 1 : 0;
    NSplbfPthPts* pth = nullptr;
    ASSERT_EQ(NSkvnAddCLLst(&pth, nullptr, nullptr), 0);
    auto* e = static_cast<NSplbfEltPPts*>(BmCAllocArea(1, sizeof(NSplbfEltPPts)));
    e->numPnt = static_cast<int>(c.cl.size());
    e->pntsSP = static_cast<NSplbfPlyLPnt*>(
        BmCAllocArea(1, static_cast<int>(sizeof(NSplbfPlyLPnt) * c.cl.size())));
    for (std::size_t k = 0; k < c.cl.size(); ++k) {
      for (int a = 0; a < 3; ++a) e->pntsSP[k].cpntA[a] = e->pntsSP[k].tpntA[a] = c.cl[k][a];
      e->pntsSP[k].xyA[0] = c.cl[k][0];
      e->pntsSP[k].xyA[1] = c.cl[k][1];
    }
    // The level's start is a cut end.
    e->pntsSP[0].xyA[0] = e->pntsSP[0].xyA[1] = 1.0e9;
    ASSERT_EQ(NSkvnAddCLLst(&pth, nullptr, e), 0);
    EXPECT_EQ(clm::ReachMdCorners(1, &hd, pth, kR, kTol, kReach), 0);
    ASSERT_EQ(e->numPnt, static_cast<int>(c.want.size()));
    for (std::size_t k = 0; k < c.want.size(); ++k)
      for (int a = 0; a < 3; ++a) EXPECT_NEAR(e->pntsSP[k].cpntA[a], c.want[k][a], 1e-9) << k;
    // The cut end stays marked at the end; no other point is.
    EXPECT_EQ(e->pntsSP[0].xyA[0], 1.0e9);
    for (int k = 1; k < e->numPnt; ++k) EXPECT_NE(e->pntsSP[k].xyA[0], 1.0e9) << k;
    if (c.want.size() != c.cl.size()) {
      // The paths' box and start follow the points put in.
      EXPECT_LE(pth->boxAA[0][0], e->boxAA[0][0]);
      EXPECT_EQ(pth->stPntA[0], e->pntsSP[0].cpntA[0]);
    }
    pocketscene::FreeCL(pth->eltPPtsSP, pth, nullptr);
  }
}

}  // namespace
