// Projection of a point onto a scan line: heights along the line, points
// already on it, the nearest point, the far status and the search start.
#include <gtest/gtest.h>

#include "machining/offsetedit/nskvn_oae.h"
#include "tests/machining/support/scan_line_fixture.h"

namespace {

using scntest::Line;

class ScanPointProjection : public scntest::ScnTest {};

TEST_F(ScanPointProjection, HeightsNearestAndStatuses) {
  Line line(0, 1, 1.0);
  line.Add({{0, 0}, {1, 0}, {2, 1}, {3, 0}, {4, 0}});
  line.Add({{6, 0}, {7, 2}, {8, 2}});
  struct Case {
    const char* name;
    double p[3];
    int srh, flag, rc;
    double want[3];
    int blk;
    double pos;
  };
  const Case cases[] = {
      {"above a scan point takes its height", {2.0005, 1, 5}, -1, 0, 0, {2.0005, 1, 1}, 0, 2},
      {"height along a segment", {1.5, 1.3, 3}, -1, 0, 0, {1.5, 1.3, 0.5}, 0, 1.5},
      {"on the line within DISTANCE is kept", {1.5, 1, 0.505}, -1, 1, 0, {1.5, 1, 0.505}, 0, 1.5},
      {"nearest point nearer than the height", {1.5, 1, 2.5}, -1, 1, 0, {2, 1, 1}, 0, 1.5},
      {"nearest foot inside a segment", {1.5, 1, 0.55}, -1, 2, 0, {1.525, 1, 0.525}, 0, 1.5},
      {"far in both measures", {1.5, 1, 9}, -1, 2, 9, {1.5, 1, 9}, 0, 1.5},
      {"far, flag 1 takes the nearer", {1.5, 1, 9}, -1, 1, 0, {2, 1, 1}, 0, 1.5},
      {"second polyline", {7.5, 1, 2}, -1, 0, 0, {7.5, 1, 2}, 1, 1.5},
      {"search from the second polyline", {7.25, 1, 0}, 0, 0, 0, {7.25, 1, 2}, 1, 1.25},
      {"before the first point", {-0.05, 1, 0}, -1, 0, -3, {-0.05, 1, 0}, -7, -7},
      {"search start past the point", {2.5, 1, 0}, 0, 0, -3, {2.5, 1, 0}, -7, -7},
  };
  for (const Case& c : cases) {
    double p[3] = {c.p[0], c.p[1], c.p[2]};
    std::int32_t blk = c.srh == -1 ? -7 : 1;
    double pos = c.srh == -1 ? -7 : 0;
    ASSERT_EQ(NSkvnPrjScnPT(line.lin(), p, c.srh, c.flag, 0.1, &blk, &pos), c.rc) << c.name;
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(p[k], c.want[k], 1e-12) << c.name << " " << k;
    if (c.rc == 0) {
      EXPECT_EQ(blk, c.blk) << c.name;
      EXPECT_NEAR(pos, c.pos, 1e-12) << c.name;
    }
  }
  double p[3] = {1, 1, 1};
  std::int32_t blk = 0;
  double pos = 0;
  EXPECT_EQ(NSkvnPrjScnPT(nullptr, p, -1, 0, 0.1, &blk, &pos), -1);
  Line empty(0, 0, 0.0);
  EXPECT_EQ(NSkvnPrjScnPT(empty.lin(), p, -1, 0, 0.1, &blk, &pos), 1);
}

}  // namespace
