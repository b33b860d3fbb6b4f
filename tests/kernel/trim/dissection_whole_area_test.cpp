// Dissection across a plain parameter area: a plane over 0..4 x 0..3 with
// the four border lines as its loop. An iso line runs from border to
// border and is one stretch; its ends are found on the border lines, whose
// parameters are distances along them (worked out by hand below).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "kernel/construct/yconstruct.h"
#include "kernel/trim/ytrim.h"
#include "tests/kernel/trim/trim_test_support.h"

namespace {

using dsctest::Flat;
using dsctest::kTol;
using dsctest::Loop;

class WholeAreaTest : public dsctest::TrimSurfaceTest {
 protected:
  void TearDown() override {
    for (YDscHead* h : heads_) EXPECT_EQ(ydscLdl(h), 0);
    heads_.clear();
    dsctest::TrimSurfaceTest::TearDown();
  }
  std::vector<YDscHead*> heads_;
};

struct EndWant {
  double uv[2];
  double prm;     // cs2prm = cs3prm (distance from the curve's start)
  int sgmno;
  int cbends;
  double cb2prm;  // distance along the border line from its start
};

TEST_F(WholeAreaTest, IsoLineIsOneStretchWithItsEndsOnTheBorder) {
  struct Case {
    const char* name;
    int dir;
    double prm;
    double x0, y0, x1, y1;
    EndWant s, e;
  };
  const Case cases[] = {
      {"u held inside", 0, 1.0, 1, 0, 1, 3, {{1, 0}, 0, 1, YOFF, 1}, {{1, 3}, 3, 3, YOFF, 3}},
      // Corners lie in two border lines' boxes: the later line decides.
      {"v held on the bottom border", 1, 0.0, 0, 0, 4, 0, {{0, 0}, 0, 4, YEON, 3},
       {{4, 0}, 4, 2, YSON, 0}},
  };
  for (const Case& c : cases) {
    YSrf* s = Bordered();
    YCrv* c3 = Line(3, c.x0, c.y0, c.x1, c.y1);
    YCrv* c2 = Line(2, c.x0, c.y0, c.x1, c.y1);
    YDscHead* h = nullptr;
    ASSERT_EQ(ydscJ3(s, c3, c2, c.dir, c.prm, kTol, &h), 0) << c.name;
    ASSERT_NE(h, nullptr);
    heads_.push_back(h);
    EXPECT_EQ(h->crv3_p, c3);
    EXPECT_EQ(h->crv2_p, c2);
    EXPECT_EQ(h->st_prd2, 2);
    EXPECT_EQ(h->st_prd3, 2);
    ASSERT_EQ(h->data_num, 2);
    ASSERT_EQ(h->set_num, 2);
    const YDscData* recs[2] = {h->data_p, h->data_p->next_p};
    const EndWant* want[2] = {&c.s, &c.e};
    const YDscSet* set = h->set_p;
    for (int k = 0; k < 2; ++k, set = set->next_p) {
      const std::string what = std::string(c.name) + (k == 0 ? " start" : " end");
      const YDscData* d = recs[k];
      const EndWant& w = *want[k];
      EXPECT_NEAR(d->cs_uv[0], w.uv[0], 1e-12) << what;
      EXPECT_NEAR(d->cs_uv[1], w.uv[1], 1e-12) << what;
      EXPECT_NEAR(d->cs2prm, w.prm, 1e-12) << what;
      EXPECT_NEAR(d->cs3prm, w.prm, 1e-12) << what;
      EXPECT_NEAR(d->cs_xyz[0], w.uv[0], 1e-12) << what;
      EXPECT_NEAR(d->cs_xyz[1], w.uv[1], 1e-12) << what;
      EXPECT_EQ(d->csends_flag, k == 0 ? YSON : YEON) << what;
      EXPECT_EQ(d->cros_flag, 1);
      EXPECT_EQ(d->cros_prev, k == 0 ? 4 : 1) << what;
      EXPECT_EQ(d->cros_post, k == 0 ? 1 : 4) << what;
      EXPECT_EQ(d->data_type, 1) << what;
      EXPECT_EQ(d->bndno, 1) << what;
      EXPECT_EQ(d->sgmno, w.sgmno) << what;
      EXPECT_EQ(d->cbends_flag, w.cbends) << what;
      EXPECT_NEAR(d->cb2prm, w.cb2prm, 1e-9) << what;
      EXPECT_NEAR(d->cb3prm, w.cb2prm, 1e-9) << what;
      ASSERT_NE(d->sgm_p, nullptr);
      EXPECT_EQ(d->crv_p, d->sgm_p->prm_crv_p);
      EXPECT_NEAR(d->cb_xyz[0], w.uv[0], 1e-12) << what;
      EXPECT_EQ(set->detect_trig, k == 0 ? 1 : 2) << what;
      EXPECT_EQ(set->num, 1);
      EXPECT_EQ(set->start_p, d);
      EXPECT_EQ(set->end_p, d);
      EXPECT_EQ(set->cs3prm, d->cs3prm);
      EXPECT_EQ(set->cs2prm, d->cs2prm);
    }
  }
}

// Not one regular loop: 1 at once and no list.
TEST_F(WholeAreaTest, OtherBoundariesAreRefused) {
  YCrv* c3 = Line(3, 1, 0, 1, 3);
  YCrv* c2 = Line(2, 1, 0, 1, 3);
  YSrf* two = Plane();
  SetLoops(two, {Loop{{Flat(0, 0, 1, 0), Flat(1, 0, 0, 0)}, {}}, Loop{{}, {2, 2, 0}}});
  YDscHead* h = reinterpret_cast<YDscHead*>(&h);
  EXPECT_EQ(ydscJ3(two, c3, c2, 0, 1.0, kTol, &h), 1);
  EXPECT_EQ(h, nullptr);
  YSrf* point = Plane();
  SetLoops(point, {Loop{{}, {2, 2, 0}}});
  EXPECT_EQ(ydscJ3(point, c3, c2, 0, 1.0, kTol, &h), 1);
  EXPECT_EQ(h, nullptr);
}

// An end in a segment's box but off its curve leaves the boundary side
// empty: the iso line u = 2 on a border whose top is a diagonal from
// (4, 3) to (0, 2) ends at (2, 3), in the diagonal's box but 0.5 above it.
TEST_F(WholeAreaTest, EndOffTheBorderCurveKeepsEmptyBoundaryFields) {
  YSrf* s = Plane();
  WmFreePa(s->parea_p);
  Area(s, 0, 4, 0, 3);
  s->pareaf = YCONBSF;
  SetLoops(s, {Loop{{Flat(0, 0, 4, 0), Flat(4, 0, 4, 3), Flat(4, 3, 0, 2), Flat(0, 2, 0, 0)}, {}}});
  YCrv* c3 = Line(3, 2, 0, 2, 3);
  YCrv* c2 = Line(2, 2, 0, 2, 3);
  YDscHead* h = nullptr;
  ASSERT_EQ(ydscJ3(s, c3, c2, 0, 2.0, kTol, &h), 0);
  heads_.push_back(h);
  const YDscData* e = h->data_p->next_p;
  EXPECT_EQ(e->sgm_p, nullptr);
  EXPECT_EQ(e->data_type, 0);
  EXPECT_EQ(e->sgmno, 0);
  EXPECT_EQ(h->data_p->sgmno, 1);
}

}  // namespace
