// The corner cut of a RING area's offset, where the tool centre stands R
// over the area's lines (a 3D offset on a floor): round the corner of the
// ring's inner loop the chamfer's crossing lies 0.094 inside the inner loop
// in plan but only about 0.007 farther from its line in space, so only a
// test in plan sees that it leaves the area. The area lies between its
// loops, whichever comes first.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/machining/offsetedit/smoothing_fixture.h"
#include "machining/offsetedit/nskvn_oae_internal.h"

namespace {

using smtest::P3;
using smtest::Poly;
using smtest::WP;

class RingCornerCut : public smtest::SmoothTest {};

TEST_F(RingCornerCut, NeverLeavesTheRingInPlan) {
  struct Case {
    const char* name;
    bool innerFirst;  // the inner loop is the area's first shape
    bool ring;        // false: a CLOSE area inside the inner loop
    int want;
  };
  const Case cases[] = {
      {"ring, outer loop first: the chord crosses into the inner loop", false, true, 0},
      {"ring, inner loop first", true, true, 0},
      {"a CLOSE area of the inner loop alone: the chord runs inside", false, false, 1},
  };
  const double R = NSkvnxOffRad, k = 6.2, tol = NSkvnxPrmSet.calCndSP->tol;
  const double z = -R;
  const Poly outer = {{0.3, 0.3, z}, {15.3, 0.3, z}, {15.3, 15.3, z}, {0.3, 15.3, z}};
  const Poly inner = {{k, k, z}, {11.3, k, z}, {11.3, 11.3, z}, {k, 11.3, z}};
  for (const Case& c : cases) {
    std::vector<Poly> loops = {inner};
    if (c.ring) loops.insert(c.innerFirst ? loops.end() : loops.begin(), outer);
    NSkvnfArea* area = Area(loops, c.ring ? 2 : 3);
    // The window runs along the inner loop's lines round its corner (k, k),
    // which no scan line meets.
    NSkvnfShpAr* shp = Shape(std::vector<WP>{{1, 14, 7.0, k}, {1, 13, 6.5, k}, {0, 13, k, 6.5}},
                             c.ring && !c.innerFirst ? 2 : 1);
    const auto w = Edit(shp);
    ASSERT_EQ(w.size(), 3u);
    NSkvnfShpAr* nshp = Shape(std::vector<WP>{}, 1, false);
    int fsno[2] = {smtest::kLines + 1, smtest::kLines + 1};
    EXPECT_EQ(NSkvnMdfAreP0(area, nshp, shp, w[0], w[1], w[2], fsno), c.want) << c.name;
    bool inInner = false;
    int n = 0;
    for (const NSkvnfArePnt* p = nshp->pntFstSP; p != nullptr; p = p->nxvSP) {
      if (p->pF != 1) continue;
      ++n;
      inInner = inInner || std::min(p->ofp[0], p->ofp[1]) > k + tol;
    }
    EXPECT_GT(n, 0) << c.name;
    EXPECT_EQ(inInner, !c.ring) << c.name;
  }
}

}  // namespace
