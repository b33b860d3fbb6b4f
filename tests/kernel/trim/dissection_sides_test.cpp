// Side of a curve between crossings on a plane whose face is the square
// 0..4 x 0..3, its loop counter-clockwise (the face on the left of each
// border line). Sample points above the bottom line lie inside, below it
// outside; flipping srf_side flips the answer; a stretch along the border
// stays undecided. The states then give the triggers of a line across.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/construct/yconstruct.h"
#include "kernel/trim/trim_internal.h"
#include "kernel/trim/ytrim.h"
#include "tests/kernel/trim/trim_test_support.h"

namespace {

using dsctest::Flat;
using dsctest::kTol;
using dsctest::Loop;

class SideTest : public dsctest::TrimSurfaceTest {
 protected:
  void TearDown() override {
    for (YDscHead* h : heads_) EXPECT_EQ(ydscLdl(h), 0);
    heads_.clear();
    dsctest::TrimSurfaceTest::TearDown();
  }
  YSrf* Square() {
    YSrf* s = Plane();
    Loop l{{Flat(0, 0, 4, 0), Flat(4, 0, 4, 3), Flat(4, 3, 0, 3), Flat(0, 3, 0, 0)}, {}};
    SetLoops(s, {l});
    return s;
  }
  YCrv* Line(double x0, double y0, double x1, double y1) {
    const double a[3] = {x0, y0, 0}, b[3] = {x1, y1, 0};
    YCrv* c = nullptr;
    EXPECT_EQ(ygln01(3, a, b, kTol, &c), 0);
    crvs_.push_back(c);
    return c;
  }
  static const YSgm* Seg(const YSrf* s, int n) {
    const YSgm* g = s->cbnd_p->sgm_p;
    for (int k = 1; k < n; ++k) g = g->next_p;
    return g;
  }
  std::vector<YDscHead*> heads_;
};

TEST_F(SideTest, SideOfTheBoundaryCurve) {
  struct Case {
    const char* name;
    double y;       // the stretch runs along x = 1..3 at this y
    BOOL side;
    int want;
  };
  const Case cases[] = {
      {"above the bottom line", 0.5, TRUE, 1},
      {"below the bottom line", -0.5, TRUE, 2},
      {"above, face on the right", 0.5, FALSE, 2},
      {"below, face on the right", -0.5, FALSE, 1},
      {"along the bottom line", 0.0, TRUE, 3},
  };
  YSrf* s = Square();
  for (const Case& c : cases) {
    s->srf_side = c.side;
    YCrv* crv = Line(1, c.y, 3, c.y);
    EXPECT_EQ(ydscL3(s, crv, Seg(s, 1)->crv_p, 0.0, 2.0, 4, kTol), c.want) << c.name;
    // Every stretch below the top line lies on its left (it runs towards
    // smaller x): inside when the face is on the left.
    if (c.want != 3) {
      EXPECT_EQ(ydscL3(s, crv, Seg(s, 3)->crv_p, 0.0, 2.0, 4, kTol), c.side == TRUE ? 1 : 2)
          << c.name;
    }
  }
}

// A line from (2, -1) to (2, 4) crosses the bottom at t = 1 and the top at
// t = 4; its end records are decided already. The states of the crossings
// follow from the sides, and the triggers from the states.
TEST_F(SideTest, StatesAndTriggersOfALineAcross) {
  YSrf* s = Square();
  YCrv* crv = Line(2, -1, 2, 4);
  auto* h = static_cast<YDscHead*>(ydscLcr(0));
  ASSERT_NE(h, nullptr);
  heads_.push_back(h);
  h->crv3_p = h->crv2_p = crv;
  h->st_prd2 = h->st_prd3 = 2;
  struct Rec {
    double t;
    int seg;
    int prev, post, flag;
  };
  const Rec recs[] = {{0, 0, 4, 2, 1}, {1, 1, 0, 0, 0}, {4, 3, 0, 0, 0}, {5, 0, 2, 4, 1}};
  for (const Rec& r : recs) {
    auto* d = static_cast<YDscData*>(ydscLcr(1));
    d->cs3prm = d->cs2prm = r.t;
    d->cs_xyz[0] = d->cb_xyz[0] = 2.0;
    d->cs_xyz[1] = d->cb_xyz[1] = -1.0 + r.t;
    d->sgm_p = r.seg != 0 ? const_cast<YSgm*>(Seg(s, r.seg)) : nullptr;
    d->data_type = r.seg != 0 ? 1 : 0;
    d->cros_prev = r.prev;
    d->cros_post = r.post;
    d->cros_flag = r.flag;
    ASSERT_EQ(ydscLa2(h, 0, d), 0);
  }
  ASSERT_EQ(ydscK04(h, kTol), 0);
  ASSERT_EQ(h->set_num, 4);
  ASSERT_EQ(ydscK05(s, crv, kTol, h), 0);
  const YDscData* bottom = h->data_p->next_p;
  const YDscData* top = bottom->next_p;
  EXPECT_EQ(bottom->cros_prev, 2);
  EXPECT_EQ(bottom->cros_post, 1);
  EXPECT_EQ(top->cros_prev, 1);
  EXPECT_EQ(top->cros_post, 2);
  EXPECT_EQ(bottom->cros_flag + top->cros_flag, 2);
  ASSERT_EQ(ydscK06(h, kTol), 0);
  std::vector<int> trigs;
  const YDscSet* st = h->set_p;
  for (int k = 0; k < h->set_num; ++k, st = st->next_p) trigs.push_back(st->detect_trig);
  EXPECT_EQ(trigs, (std::vector<int>{0, 1, 2, 0}));
}

// The in/out samples: a stretch inside the square is inside, one beyond
// it outside.
TEST_F(SideTest, InOutSamples) {
  YSrf* s = Square();
  YCrv* in = Line(1, 1, 3, 1);
  YCrv* out = Line(5, 1, 7, 1);
  testing::internal::CaptureStdout();
  const int a = ydscL4(s, in, 0.0, 2.0, 4, kTol);
  testing::internal::GetCapturedStdout();
  EXPECT_EQ(a, 1);
  EXPECT_EQ(ydscL4(s, out, 0.0, 2.0, 4, kTol), 2);
}

}  // namespace
