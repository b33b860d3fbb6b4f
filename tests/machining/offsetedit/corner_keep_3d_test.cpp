// The smoothing of a 3D offset whose tool centres stand right above the
// area's outline (a ball on a flat part): the offset of a sharp corner of
// the area is the corner itself, so the smoothed outline must come as near
// to it as its scan lines allow. Cutting such a corner in the first passes
// and again in every later one rounds it off by more than two scan pitches
// and leaves a strip of the area beside it that no path reaches.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/machining/offsetedit/smoothing_fixture.h"

namespace {

using smtest::P3;
using smtest::Poly;

// Distance in plan from point c to the closed polygon of the valid points.
double CornerGap(const std::vector<NSkvnfArePnt*>& pts, const P3& c) {
  Poly ring;
  for (const NSkvnfArePnt* p : pts) ring.push_back({p->ofp[0], p->ofp[1], 0.0});
  return smtest::PolyDist(ring, c.data());
}

class CornerKeep3D : public smtest::SmoothTest {};

TEST_F(CornerKeep3D, SharpCornersStayWithinTheirScanLines) {
  const double R = 3.0;  // the tool centres stand R above the area (a ball of R 3)
  const Poly sq = smtest::Rect(5.23, 5.31, 12.14, 11.43);
  // The area's outline, with points along its sides (sharp corners), R
  // below the scan grid.
  Poly sides;
  for (std::size_t i = 0; i < sq.size(); ++i)
    for (int k = 0; k < 5; ++k) {
      const P3& a = sq[i];
      const P3& b = sq[(i + 1) % sq.size()];
      sides.push_back({a[0] + k * (b[0] - a[0]) / 5, a[1] + k * (b[1] - a[1]) / 5, -R});
    }
  NSkvnfArea* area = Area({sides});
  NSkvnxOffRad = R;
  // The offset: the crossings of the outline itself with the scan lines.
  NSkvnfShpAr* shp = Shape(sq);
  ASSERT_EQ(NSkvnOfAEd100(area, shp), 0);
  const std::vector<NSkvnfArePnt*> valid = Valid(shp);
  ASSERT_GE(valid.size(), 4u);
  for (const P3& k : sq) {
    // The crossings next to the corner on the scan lines through its two
    // sides are joined within half a pitch of it.
    EXPECT_LE(CornerGap(valid, k), smtest::kP / 2) << "corner " << k[0] << ", " << k[1];
  }
}

}  // namespace
