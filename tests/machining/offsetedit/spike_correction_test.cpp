// Spike correction on a flat grid: a kept point B between kept A and C
// where the outline turns back is moved onto the crossing of the bridge
// A-C with B's scan line, dropped when the bridge has no such crossing, and
// left alone when the outline around it does not hug the bridge, the bridge
// is too long, or the move would not keep the offset distance.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "tests/machining/offsetedit/smoothing_fixture.h"
#include "machining/offsetedit/nskvn_oae_internal.h"

namespace {

using smtest::Poly;
using smtest::WP;

class Spikes : public smtest::SmoothTest {};

TEST_F(Spikes, SpikeIsMovedDroppedOrLeft) {
  // A on line x = 6, B on x = 6.5 high above, C on x = 7, all kept; the
  // area line lies at y = 6.1 - R, so the bridge y = 6.1 keeps the offset
  // distance.
  struct Case {
    const char* name;
    std::vector<WP> pts;  // A, [extra], B, C in chain order
    int b;                // index of B
    double R;             // offset radius
    int want;             // result of the correction
    double bx, by;        // where B ends
    int bValid;
  };
  const WP A{1, 12, 6.0, 6.1}, C{1, 14, 7.0, 6.1};
  const WP B{1, 13, 6.5, 8.0};
  const Case cases[] = {
      {"moved onto the bridge", {A, B, C}, 1, 0.6, 1, 6.5, 6.1, 1},
      {"no crossing on its line: dropped to the middle", {A, WP{0, 16, 6.5, 8.0}, C}, 1, 0.6, 1,
       6.5, 6.1, 0},
      {"outline before B leaves A by 0.6 p", {A, WP{1, 12, 6.0, 6.4}, B, C}, 2, 0.6, 0, 6.5, 8.0, 1},
      {"would not keep the offset distance", {A, B, C}, 1, 0.2, 0, 6.5, 8.0, 1},
  };
  for (const Case& c : cases) {
    NSkvnxOffRad = c.R;
    NSkvnfArea* area = Area({Poly{{0.3, 6.1 - 0.6, 0}, {19.3, 6.1 - 0.6, 0}, {19.3, 1, 0}, {0.3, 1, 0}}});
    NSkvnfShpAr* shp = Shape(c.pts);
    const auto w = Edit(shp);
    NSkvnfArePnt* b = w[static_cast<std::size_t>(c.b)];
    EXPECT_EQ(NSkvnOfAEdt07(area, shp, w.front(), b, w.back()), c.want) << c.name;
    EXPECT_NEAR(b->ofp[0], c.bx, 1e-9) << c.name;
    EXPECT_NEAR(b->ofp[1], c.by, 1e-9) << c.name;
    EXPECT_EQ(b->pF, c.bValid) << c.name;
  }
}

// The bridge A-C may be three pitches long, no longer.
TEST_F(Spikes, BridgeLengthLimit) {
  for (double len : {1.5, 1.5 + 1e-6}) {
    NSkvnfArea* area = Area({Poly{{0.3, 5.5, 0}, {19.3, 5.5, 0}, {19.3, 1, 0}, {0.3, 1, 0}}});
    NSkvnfShpAr* shp = Shape({WP{1, 12, 6.0, 6.1}, WP{1, 13, 6.5, 9.0}, WP{0, 12, 6.0 + len, 6.1}});
    const auto w = Edit(shp);
    EXPECT_EQ(NSkvnOfAEdt07(area, shp, w[0], w[1], w[2]), len <= 1.5 ? 1 : 0) << len;
  }
}

// The window walk over the kept points: only turns sharper than 150
// degrees are corrected, and the status says whether one was.
TEST_F(Spikes, WindowsFindTheSpikes) {
  NSkvnfArea* area = Area({Poly{{0.3, 5.5, 0}, {19.3, 5.5, 0}, {19.3, 1, 0}, {0.3, 1, 0}}});
  // An open run along y = 6.1 with one spike at x = 6.5 and a mild bump at
  // x = 8.5; the ring closes back from the last point to the first.
  std::vector<WP> pts;
  for (int L = 10; L <= 20; ++L) pts.push_back(WP{1, L, L * 0.5, 6.1});
  pts[3].y = 8.0;  // x = 6.5
  pts[7].y = 6.3;  // x = 8.5
  pts.push_back(WP{0, 16, 7.5, 8.0});  // back over the top
  NSkvnfShpAr* shp = Shape(pts);
  for (NSkvnfArePnt* q : Edit(shp)) q->tF = 1;
  EXPECT_EQ(NSkvnOfAEdt06(area, shp), 1);
  const auto w = Edit(shp);
  EXPECT_NEAR(w[3]->ofp[1], 6.1, 1e-9);
  EXPECT_NEAR(w[7]->ofp[1], 6.3, 1e-9);

  // Nothing sharp left: 0.
  EXPECT_EQ(NSkvnOfAEdt06(area, shp), 0);
}

}  // namespace
