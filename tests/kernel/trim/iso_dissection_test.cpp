// The dissection along iso-parameter lines: period shifts and seam
// records, common ranges, the alternating states and triggers, and the
// whole iso-line path compared with the general path on a plane with a
// hole, a cylinder and a free surface. The boundaries carry their uv
// curves, so the in/out samples run in the parameter plane.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "kernel/oncurve/yoncurve.h"
#include "kernel/trim/trim_internal.h"
#include "kernel/trim/ytrim.h"
#include "tests/fixtures/trim_shapes.h"
#include "tests/kernel/base/eval_test_support.h"

namespace {

using evaltest::k2Pi;
using trimtest::UV;

class IsoDissectionTest : public evaltest::EvalTest {
 protected:
  void TearDown() override {
    for (YDscHead* h : heads_) EXPECT_EQ(ydscLdl(h), 0);
    for (YGpaHead* g : gpas_) EXPECT_EQ(ygpaLdl(g), 0);
    heads_.clear();
    gpas_.clear();
    evaltest::EvalTest::TearDown();
  }
  YSrf* KeepSrf(YSrf* s) {
    srfs_.push_back(s);
    return s;
  }
  // The plane z = 0 (u = x, v = y) with the face 0..10 x 0..6 and the
  // square hole 4..6 x 2..4.
  YSrf* PlaneWithHole() {
    YSrf* s = KeepSrf(trimtest::Plane());
    s->mtype = YPLANE;
    trimtest::SetArea(s, -20, 20, -20, 20);
    std::vector<trimtest::Loop> loops = {trimtest::PlaneLoop({{0, 0}, {10, 0}, {10, 6}, {0, 6}}),
                                         trimtest::PlaneLoop({{4, 2}, {4, 4}, {6, 4}, {6, 2}})};
    trimtest::SetLoops(s, loops);
    return s;
  }
  // The cylinder of radius 2 about z with the face u 0.5..2.5 x v 0..1.
  YSrf* CylinderPatch() {
    YSrf* s = KeepSrf(trimtest::Cylinder());
    s->mtype = YCYLINDER;
    trimtest::SetArea(s, 0, k2Pi, -5, 5);
    std::vector<trimtest::Loop> loops = {trimtest::CylRect(0.5, 2.5, 0, 1)};
    trimtest::SetLoops(s, loops);
    return s;
  }
  // The boundary boxes with joint records and pole loops (kept).
  YGpaHead* Boxes(YSrf* s) {
    YGpaHead* gpa = nullptr;
    EXPECT_EQ(ygpaJ0(s, 1, 1, 1, trimtest::kTol, &gpa), 0);
    if (gpa != nullptr) gpas_.push_back(gpa);
    return gpa;
  }
  YDscHead* Keep(YDscHead* h) {
    if (h != nullptr) heads_.push_back(h);
    return h;
  }
  // A list of records at the given cs3prm, one set each with the given
  // triggers (records of data_type 0 where end is set).
  YDscHead* List(const std::vector<double>& at, const std::vector<int>& trig,
                 const std::vector<int>& end_type) {
    auto* h = Keep(static_cast<YDscHead*>(ydscLcr(0)));
    for (size_t k = 0; k < at.size(); ++k) {
      auto* d = static_cast<YDscData*>(ydscLcr(1));
      d->cs3prm = d->cs2prm = at[k];
      d->data_type = end_type[k] != 0 ? 0 : 1;
      ydscLa2(h, 0, d);
      auto* s = static_cast<YDscSet*>(ydscLcr(2));
      s->detect_trig = trig[k];
      s->num = 1;
      s->start_p = s->end_p = d;
      s->cs3prm = s->cs2prm = at[k];
      ydscLa1(h, s);
    }
    return h;
  }
  std::vector<YDscHead*> heads_;
  std::vector<YGpaHead*> gpas_;
};

// The triggers of a result list: (trigger, cs3prm) in set order.
std::vector<std::pair<int, double>> Triggers(const YDscHead* h) {
  std::vector<std::pair<int, double>> out;
  const YDscSet* s = h->set_p;
  for (int k = 0; k < h->set_num && s != nullptr; ++k, s = s->next_p)
    if (s->detect_trig != 0) out.emplace_back(s->detect_trig, s->cs3prm);
  return out;
}

TEST_F(IsoDissectionTest, ShiftRangeOfASegment) {
  SEGMENT_DATA sgd{};
  sgd.box[0] = 0.5;
  sgd.box[2] = 7.0;
  sgd.box[1] = -1;
  sgd.box[3] = 1;
  const int prd[2] = {0, 1};
  const double per[2] = {k2Pi, -1};
  const double ptol[2] = {1e-6, 1e-6};
  int k1 = 9, k2 = 9;
  ASSERT_EQ(ydscK11(&sgd, prd, per, 0, 0.0, ptol, &k1, &k2), 0);
  EXPECT_EQ(k1, 0);
  EXPECT_EQ(k2, 2);
  // Shifted lines from k1 to k2 reach over the whole box.
  EXPECT_LE(0.0 + k1 * k2Pi, sgd.box[0]);
  EXPECT_GE(0.0 + k2 * k2Pi, sgd.box[2]);
  ASSERT_EQ(ydscK11(&sgd, prd, per, 1, 0.0, ptol, &k1, &k2), 0);
  EXPECT_EQ(k1, 0);
  EXPECT_EQ(k2, 0);
}

TEST_F(IsoDissectionTest, FoldIntoTheIsoCurvesWindow) {
  struct Case {
    const char* name;
    int dir;
    double varying;
    double want;
  };
  const double lo = 0.5;
  const Case cases[] = {
      {"one period up comes down", 1, lo + 1.0 + k2Pi, lo + 1.0},
      {"below comes up", 1, lo - 1.0, lo - 1.0 + k2Pi},
      {"exactly one period above keeps its value", 1, lo + k2Pi, lo + k2Pi},
      {"just below the lower end stays", 1, lo - 5e-15, lo - 5e-15},
      {"not periodic along v", 0, 17.0, 17.0},
  };
  const int prd[2] = {0, 1};
  const double per[2] = {k2Pi, -1};
  const double box[4] = {lo, 0, lo + k2Pi, 1};
  const double ptol[2] = {1e-6, 1e-6};
  for (const Case& c : cases) {
    YDscHead* h = List({0.0}, {0}, {0});
    YDscData* d = h->data_p;
    const int g = 1 - c.dir;
    d->cs_uv[g] = c.varying;
    d->cs_uv[c.dir] = 99.0;
    d->cs2prm = d->cs3prm = c.varying;
    d->cb_uv[0] = 42.0;
    ASSERT_EQ(ydscK12(d, 1, box, prd, per, c.dir, 0.25, ptol), 0) << c.name;
    EXPECT_DOUBLE_EQ(d->cs_uv[g], c.want) << c.name;
    EXPECT_DOUBLE_EQ(d->cs3prm, c.want) << c.name;
    EXPECT_DOUBLE_EQ(d->cs2prm, c.want) << c.name;
    EXPECT_EQ(d->cs_uv[c.dir], 0.25) << c.name;
    EXPECT_EQ(d->cb_uv[0], 42.0) << c.name;
  }
}

TEST_F(IsoDissectionTest, SeamRecordsOfAClosedIsoCurve) {
  YSrf* s = CylinderPatch();
  YCrv* c3 = Circle({0, 0, 0.5}, {1, 0, 0}, {0, 1, 0}, 2.0, YALL, 0, 0, 3);
  YCrv* c2 = Line({0, 0.5, 0}, {1, 0, 0}, YBND, 0, k2Pi, 2);
  const int prd[2] = {0, 1};
  const double per[2] = {k2Pi, -1};
  const double box[4] = {0.5, 0, 0.5 + k2Pi, 1};
  auto* h = Keep(static_cast<YDscHead*>(ydscLcr(0)));
  // The u-constant curve gets none.
  ASSERT_EQ(ydscK13(s, box, prd, per, 0, 1.0, c3, c2, trimtest::kTol, h), 0);
  EXPECT_EQ(h->data_num, 0);
  ASSERT_EQ(ydscK13(s, box, prd, per, 1, 0.5, c3, c2, trimtest::kTol, h), 0);
  ASSERT_EQ(h->data_num, 2);
  const YDscData* a = h->data_p;
  const YDscData* b = a->next_p;
  EXPECT_EQ(a->cros_prev, 4);
  EXPECT_EQ(a->csends_flag, YSON);
  EXPECT_EQ(b->cros_post, 4);
  EXPECT_EQ(b->csends_flag, YEON);
  EXPECT_EQ(a->cs3prm, 0.5);
  EXPECT_EQ(b->cs3prm, 0.5 + k2Pi);
  double p[3];
  trimtest::CylPoint(0.5, 0.5, p);
  for (int k = 0; k < 3; ++k) {
    EXPECT_NEAR(a->cs_xyz[k], p[k], 1e-12);
    EXPECT_NEAR(b->cs_xyz[k], p[k], 1e-12);
  }
  EXPECT_EQ(a->sgm_p, nullptr);
  EXPECT_EQ(a->data_type, 0);
}

TEST_F(IsoDissectionTest, OpenListAlternatesAndTriggers) {
  YDscHead* h = List({1, 2, 3, 4}, {0, 0, 0, 0}, {0, 0, 0, 0});
  h->st_prd3 = 2;
  ASSERT_EQ(ydscK15(nullptr, trimtest::kTol, h), 0);
  const int want[4][2] = {{2, 1}, {1, 2}, {2, 1}, {1, 2}};
  const YDscData* d = h->data_p;
  for (int k = 0; k < 4; ++k, d = d->next_p) {
    EXPECT_EQ(d->cros_prev, want[k][0]) << k;
    EXPECT_EQ(d->cros_post, want[k][1]) << k;
    EXPECT_EQ(d->cros_flag, 1) << k;
  }
  ASSERT_EQ(ydscK16(h), 0);
  EXPECT_EQ(Triggers(h), (std::vector<std::pair<int, double>>{{1, 1}, {2, 2}, {1, 3}, {2, 4}}));
  // An odd count: the record left over enters and nothing wraps round to
  // the first record, so the starts outnumber the ends.
  YDscHead* odd = List({1, 2, 3}, {0, 0, 0}, {0, 0, 0});
  odd->st_prd3 = 2;
  ASSERT_EQ(ydscK15(nullptr, trimtest::kTol, odd), 0);
  EXPECT_EQ(odd->data_p->cros_prev, 2);
  EXPECT_EQ(odd->data_p->cros_post, 1);
  EXPECT_EQ(odd->data_p->prev_p->cros_prev, 2);
  EXPECT_EQ(odd->data_p->prev_p->cros_post, 1);
  ASSERT_EQ(ydscK16(odd), 0);
  EXPECT_EQ(Triggers(odd), (std::vector<std::pair<int, double>>{{1, 1}, {2, 2}, {1, 3}}));
  // A set of one start and one end gets no trigger.
  YDscHead* g = List({1, 1}, {0, 0}, {0, 0});
  g->data_p->cros_prev = 2, g->data_p->cros_post = 1;
  g->data_p->next_p->cros_prev = 1, g->data_p->next_p->cros_post = 2;
  YDscSet* st = g->set_p;
  st->num = 2;
  st->end_p = g->data_p->next_p;
  g->set_num = 1;
  YDscSet* extra = st->next_p;
  st->next_p = st->prev_p = st;
  EXPECT_EQ(WmFreeWk(extra), 0);
  ASSERT_EQ(ydscK16(g), 0);
  EXPECT_EQ(st->detect_trig, 0);
  // A refused pair of states.
  g->data_p->cros_prev = 4, g->data_p->cros_post = 4;
  EXPECT_EQ(ydscK16(g), -1);
}

TEST_F(IsoDissectionTest, TurningAClosedList) {
  // Only the triggers at the curve's ends: unchanged.
  YDscHead* a = List({0, 1, 2, 6.28}, {1, 0, 0, 2}, {1, 0, 0, 1});
  a->st_prd3 = 0;
  a->period3 = 6.28;
  const YDscSet* first = a->set_p;
  ASSERT_EQ(ydscK17(a), 0);
  EXPECT_EQ(a->set_p, first);
  EXPECT_EQ(a->data_p->cs3prm, 0.0);
  // Beginning with an end: turned to the first start, the sets before it
  // one period on.
  YDscHead* b = List({1, 2, 3, 4}, {2, 1, 2, 1}, {0, 0, 0, 0});
  b->st_prd3 = 0;
  b->period3 = 10;
  ASSERT_EQ(ydscK17(b), 0);
  EXPECT_EQ(b->set_p->cs3prm, 2.0);
  EXPECT_EQ(b->data_p->cs3prm, 2.0);
  EXPECT_EQ(b->set_p->prev_p->cs3prm, 11.0);
  EXPECT_EQ(b->set_p->prev_p->start_p->cs3prm, 11.0);
  EXPECT_EQ(b->set_p->prev_p->start_p->cs2prm, 11.0);
  // Curve-end triggers with more between: both lose theirs and the list
  // turns to the next start.
  YDscHead* c = List({0, 1, 2, 3, 10}, {1, 2, 1, 0, 2}, {1, 0, 0, 0, 1});
  c->st_prd3 = 0;
  c->period3 = 10;
  ASSERT_EQ(ydscK17(c), 0);
  EXPECT_EQ(c->set_p->cs3prm, 2.0);
  EXPECT_EQ(c->set_p->prev_p->cs3prm, 11.0);         // was at 1
  EXPECT_EQ(c->set_p->prev_p->prev_p->cs3prm, 10.0);  // was at 0, the curve's start
  EXPECT_EQ(c->set_p->prev_p->prev_p->detect_trig, 0);
  EXPECT_EQ(c->set_p->prev_p->prev_p->prev_p->detect_trig, 0);  // the curve's end
}

TEST_F(IsoDissectionTest, ClosedListTakesItsPhaseFromTheFirstDecidedStretch) {
  YSrf* s = CylinderPatch();
  YCrv* c3 = Circle({0, 0, 0.5}, {1, 0, 0}, {0, 1, 0}, 2.0, YALL, 0, 0, 3);
  struct Case {
    const char* name;
    double first;  // the list's first parameter (a curve end)
    int want[3][2];
  };
  // The face covers u 0.5..2.5: from 0.6 the first stretch is inside and
  // starts at the first record; from 2.6 it is outside.
  const Case cases[] = {{"inside first", 0.6, {{4, 1}, {1, 2}, {1, 4}}},
                        {"outside first", 2.6, {{2, 2}, {2, 1}, {2, 2}}}};
  for (const Case& c : cases) {
    const double mid = c.first < 1 ? 2.5 : 0.5 + k2Pi;
    YDscHead* h = List({c.first, mid, c.first + k2Pi}, {0, 0, 0}, {1, 0, 1});
    h->crv3_p = c3;
    h->st_prd3 = 0;
    h->period3 = k2Pi;
    ASSERT_EQ(ydscK15(s, trimtest::kTol, h), 0) << c.name;
    const YDscData* d = h->data_p;
    for (int k = 0; k < 3; ++k, d = d->next_p) {
      EXPECT_EQ(d->cros_prev, c.want[k][0]) << c.name << " " << k;
      EXPECT_EQ(d->cros_post, c.want[k][1]) << c.name << " " << k;
      EXPECT_EQ(d->cros_flag, 1) << c.name << " " << k;
    }
  }
}

// The record of a crossing at a boundary segment's end carries the end
// flag and the end parameter of the segment's 3D curve; a pole line or a
// joint without a kernel segment gives a record without segment.
TEST_F(IsoDissectionTest, CrossingRecordsAtSegmentEnds) {
  YSrf* s = PlaneWithHole();
  const YGpaHead* gpa = Boxes(s);
  ASSERT_NE(gpa, nullptr);
  auto* h = Keep(static_cast<YDscHead*>(ydscLcr(0)));
  h->crv3_p = Line({0, 0, 0}, {1, 0, 0}, YBND, -1, 11, 3);
  h->crv2_p = Line({0, 0, 0}, {1, 0, 0}, YBND, -1, 11, 2);
  const SEGMENT_DATA* bottom = gpa->cbd_p->sgd_p;  // (0, 0) to (10, 0)
  ASSERT_EQ(bottom->seg_form, 1);
  const double ptol[2] = {1e-3, 1e-3};
  const double end[2] = {10, 0};
  YDscData* d = nullptr;
  ASSERT_EQ(ydscL5(s, bottom, h, end, end, 10.0, 10.0, trimtest::kTol, ptol, &d), 0);
  ASSERT_NE(d, nullptr);
  EXPECT_EQ(d->cbends_flag, YEON);
  EXPECT_NEAR(d->cb3prm, 10.0, 1e-9);  // the 3D line runs 0..10 from (0, 0)
  EXPECT_EQ(d->sgm_p, bottom->seg_p);
  EXPECT_EQ(d->crv_p, bottom->seg_p->prm_crv_p);
  EXPECT_EQ(d->cs3prm, 10.0);
  EXPECT_EQ(d->data_type, 1);
  EXPECT_EQ(d->csends_flag, YOFF);
  EXPECT_EQ(d->cros_flag, 0);
  EXPECT_EQ(WmFreeWk(d), 0);
  SEGMENT_DATA pole{};
  pole.seg_form = 4;
  const double mid[2] = {3, 0};
  ASSERT_EQ(ydscL5(s, &pole, h, mid, mid, 7.0, 3.0, trimtest::kTol, ptol, &d), 0);
  EXPECT_EQ(d->sgm_p, nullptr);
  EXPECT_EQ(d->bndno, 0);
  EXPECT_EQ(d->cb3prm, 0.0);
  EXPECT_EQ(d->cbends_flag, YOFF);
  EXPECT_EQ(WmFreeWk(d), 0);
  // An invalid record is passed over.
  SEGMENT_DATA none{};
  YDscData* f1 = nullptr;
  YDscData* f2 = nullptr;
  int n1 = 5, n2 = 5, sx = 5;
  ASSERT_EQ(ydscK10(s, &none, 0, 3.0, trimtest::kTol, ptol, h, h, &f1, &f2, &n1, &n2, &sx), 0);
  EXPECT_EQ(n1 + n2 + sx, 0);
  EXPECT_EQ(h->data_num, 0);
}

// On a bounded iso curve a crossing found just beyond its start is moved
// onto the start, point and parameter.
TEST_F(IsoDissectionTest, CrossingBeyondABoundedIsoCurveIsClamped) {
  YSrf* s = PlaneWithHole();
  const YGpaHead* gpa = Boxes(s);
  ASSERT_NE(gpa, nullptr);
  auto* h1 = Keep(static_cast<YDscHead*>(ydscLcr(0)));
  auto* h2 = Keep(static_cast<YDscHead*>(ydscLcr(0)));
  for (YDscHead* h : {h1, h2}) {
    h->crv3_p = Line({5, 0, 0}, {0, 1, 0}, YBND, 1e-4, 7, 3);
    h->crv2_p = Line({5, 0, 0}, {0, 1, 0}, YBND, 1e-4, 7, 2);
    h->st_prd3 = 2;
  }
  const SEGMENT_DATA* bottom = gpa->cbd_p->sgd_p;
  const double ptol[2] = {1e-3, 1e-3};
  YDscData* f1 = nullptr;
  YDscData* f2 = nullptr;
  int n1 = 0, n2 = 0, sx = 0;
  ASSERT_EQ(ydscK10(s, bottom, 0, 5.0, trimtest::kTol, ptol, h1, h2, &f1, &f2, &n1, &n2, &sx), 0);
  ASSERT_EQ(n1, 1);
  EXPECT_EQ(n2, 0);
  EXPECT_EQ(sx, 0);
  ASSERT_EQ(f1, h1->data_p);
  EXPECT_EQ(f1->cs2prm, 1e-4);
  EXPECT_NEAR(f1->cs_uv[1], 1e-4, 1e-15);
  EXPECT_NEAR(f1->cb_uv[1], 0.0, 1e-15);
  EXPECT_NEAR(f1->cb_uv[0], 5.0, 1e-15);
  EXPECT_NEAR(f1->cb3prm, 5.0, 1e-9);
}

// The tangent-line iteration on a cylinder: a boundary line along the
// axis met by the v-constant circle, started off the crossing.
TEST_F(IsoDissectionTest, CylinderImprovementConverges) {
  YSrf* s = CylinderPatch();
  const double a = 1.2;
  YCrv* b = Line({2 * std::cos(a), 2 * std::sin(a), 0}, {0, 0, 1}, YBND, -1, 2, 3);
  YCrv* c = Circle({0, 0, 0.5}, {1, 0, 0}, {0, 1, 0}, 2.0, YALL, 0, 0, 3);
  int n = 2;
  double cb[2][3] = {{0, 0, 0}, {0, 0, 0}}, cs[2][3] = {{0, 0, 0}, {0, 0, 0}};
  double tb[2] = {0.53, 0.5}, ts[2] = {a - 0.02, a};
  ASSERT_EQ(ydscM0(s, b, c, trimtest::kTol, &n, cb, cs, tb, ts), 1);
  EXPECT_NEAR(tb[0], 0.5, 1e-4);
  EXPECT_NEAR(ts[0], a, 1e-4);
  double d2 = 0;
  for (int k = 0; k < 3; ++k) d2 += (cb[0][k] - cs[0][k]) * (cb[0][k] - cs[0][k]);
  EXPECT_LT(std::sqrt(d2), 0.2 * trimtest::kTol[0]);
  // Already together: left untouched.
  EXPECT_EQ(tb[1], 0.5);
  EXPECT_EQ(ts[1], a);
  EXPECT_EQ(cb[1][0], 0.0);
}

TEST_F(IsoDissectionTest, CommonRangeAlongTheHolesEdge) {
  YSrf* s = PlaneWithHole();
  const YGpaHead* gpa = Boxes(s);
  ASSERT_NE(gpa, nullptr);
  YCrv* c3 = Line({0, 2, 0}, {1, 0, 0}, YBND, -1, 11, 3);
  YCrv* c2 = Line({0, 2, 0}, {1, 0, 0}, YBND, -1, 11, 2);
  auto* h = Keep(static_cast<YDscHead*>(ydscLcr(0)));
  h->crv3_p = c3;
  h->crv2_p = c2;
  h->st_prd3 = 2;
  const double ptol[2] = {1e-3, 1e-3};
  int found = 0, misses = 0;
  const CBOUNDARY_DATA* cbd = gpa->cbd_p;
  for (int b = 0; b < gpa->cbnd_n; ++b, cbd = cbd->next_p) {
    const SEGMENT_DATA* sgd = cbd->sgd_p;
    for (int k = 0; k < cbd->seg_n; ++k, sgd = sgd->next_p) {
      YDscData* f = nullptr;
      int n = 0;
      const int st = ykccK0(sgd, 1, 2.0, trimtest::kTol, ptol, h, &f, &n);
      ASSERT_GE(st, 0);
      if (st == 1) {
        ++misses;
        EXPECT_EQ(f, nullptr);
        EXPECT_EQ(n, 0);
        continue;
      }
      ++found;
      // The hole's bottom runs from (6, 2) to (4, 2), against the iso
      // curve: its start record lies at its own end.
      ASSERT_EQ(n, 2);
      EXPECT_EQ(sgd->cbnd_no, 2);
      EXPECT_NEAR(f->cs3prm, 4.0, 1e-9);
      EXPECT_NEAR(f->next_p->cs3prm, 6.0, 1e-9);
      EXPECT_NEAR(f->cb_xyz[0], 4.0, 1e-9);
      EXPECT_NEAR(f->cs_uv[0], 4.0, 1e-9);
      EXPECT_EQ(f->cros_prev, 2);
      EXPECT_EQ(f->cros_post, 3);
      EXPECT_EQ(f->cbends_flag, YSON);
      EXPECT_EQ(f->next_p->cros_prev, 3);
      EXPECT_EQ(f->next_p->cros_post, 2);
      EXPECT_EQ(f->next_p->cbends_flag, YEON);
      EXPECT_EQ(f->csends_flag, YOFF);
      EXPECT_EQ(f->sgm_p, nullptr);
    }
  }
  EXPECT_EQ(found, 1);
  EXPECT_GT(misses, 0);
  EXPECT_EQ(h->data_num, 2);
}

// Runs both paths on one iso curve and compares their stretches.
struct Iso {
  const char* name;
  int dir;
  double prm;
  YCrv* c3;
  YCrv* c2;
  std::vector<double> want;  // start, end, start, end ... of the stretches
};

void SamePaths(YSrf* s, const Iso& c, std::vector<YDscHead*>* keep) {
  YDscHead* h1 = nullptr;
  testing::internal::CaptureStdout();
  const int st1 = ydscJ1(s, c.c3, c.c2, c.dir, c.prm, trimtest::kTol, &h1);
  YDscHead* h0 = nullptr;
  const int st0 = ydscJ0(s, c.c3, c.c2, trimtest::kTol, &h0);
  const std::string noise = testing::internal::GetCapturedStdout();
  if (h1 != nullptr) keep->push_back(h1);
  if (h0 != nullptr) keep->push_back(h0);
  EXPECT_EQ(noise, "") << c.name;
  ASSERT_EQ(st1, 0) << c.name;
  ASSERT_EQ(st0, 0) << c.name;
  const auto t1 = Triggers(h1), t0 = Triggers(h0);
  ASSERT_EQ(t1.size(), c.want.size()) << c.name;
  for (size_t k = 0; k < c.want.size(); ++k) {
    EXPECT_EQ(t1[k].first, k % 2 == 0 ? 1 : 2) << c.name << " " << k;
    EXPECT_NEAR(t1[k].second, c.want[k], 1e-6) << c.name << " " << k;
  }
  ASSERT_EQ(t0.size(), c.want.size()) << c.name;
  for (size_t k = 0; k < c.want.size(); ++k) {
    EXPECT_EQ(t0[k].first, k % 2 == 0 ? 1 : 2) << c.name << " " << k;
    EXPECT_NEAR(t0[k].second, c.want[k], 1e-6) << c.name << " " << k;
  }
}

// The crossings of the iso lines with the plane's square borders are at
// the border coordinates themselves (closed form).
TEST_F(IsoDissectionTest, PlaneWithAHoleBothPathsAgree) {
  YSrf* s = PlaneWithHole();
  const Iso cases[] = {
      {"v = 3 across the hole", 1, 3.0, Line({0, 3, 0}, {1, 0, 0}, YBND, -1, 11, 3),
       Line({0, 3, 0}, {1, 0, 0}, YBND, -1, 11, 2), {0, 4, 6, 10}},
      {"u = 5 across the hole", 0, 5.0, Line({5, 0, 0}, {0, 1, 0}, YBND, -1, 7, 3),
       Line({5, 0, 0}, {0, 1, 0}, YBND, -1, 7, 2), {0, 2, 4, 6}},
      {"v = 1 below the hole", 1, 1.0, Line({0, 1, 0}, {1, 0, 0}, YBND, -2, 12, 3),
       Line({0, 1, 0}, {1, 0, 0}, YBND, -2, 12, 2), {0, 10}},
  };
  for (const Iso& c : cases) SamePaths(s, c, &heads_);
}

TEST_F(IsoDissectionTest, CylinderBothPathsAgree) {
  YSrf* s = CylinderPatch();
  const double c1 = 2 * std::cos(1.0), s1 = 2 * std::sin(1.0);
  const Iso cases[] = {
      {"u = 1 along the axis", 0, 1.0, Line({c1, s1, 0}, {0, 0, 1}, YBND, -1, 2, 3),
       Line({1, 0, 0}, {0, 1, 0}, YBND, -1, 2, 2), {0, 1}},
  };
  for (const Iso& c : cases) SamePaths(s, c, &heads_);
}

// A plane face 0..10 x 0..6 whose bottom border is a cubic free curve
// (in uv and in space alike) waving about v = 0. An iso line u = prm
// enters the face on the free curve, where the curve's v at u = prm is
// found here by bisection of the curve's u, and leaves it at v = 6.
TEST_F(IsoDissectionTest, FreeCurveBorderBothPathsAgree) {
  YSrf* s = KeepSrf(trimtest::Plane());
  s->mtype = YPLANE;
  trimtest::SetArea(s, -20, 20, -20, 20);
  std::vector<trimtest::Loop> loops = {trimtest::PlaneLoop({{0, 0}, {10, 0}, {10, 6}, {0, 6}})};
  trimtest::SetLoops(s, loops);
  evaltest::FreeShape f;
  f.m = 3;
  f.unimlt = 3;
  f.brk = {0, 1, 2};
  f.cp = {0, 0, 0, 2, -2, 0, 3, 1.5, 0, 5, 0, 0, 7, -1.5, 0, 8, 2, 0, 10, 0, 0};
  f.dim = 3;
  YCrv* b3 = Free(f, YBND, 0, 2);
  f.dim = 2;
  YCrv* b2 = Free(f, YBND, 0, 2);
  // The surface owns the border's curves from here on.
  crvs_.resize(crvs_.size() - 2);
  YSgm* g = s->cbnd_p->sgm_p;
  WmFreeCvC(g->crv_p);
  WmFreeCvC(g->prm_crv_p);
  g->crv_p = b3;
  g->prm_crv_p = b2;
  auto v_at = [&](double u) {
    double lo = 0, hi = 2;
    for (int k = 0; k < 200; ++k) {
      const double mid = 0.5 * (lo + hi);
      double p[3];
      yvcv00(b2->bcrv_p, mid, 0, p);
      (p[0] < u ? lo : hi) = mid;
    }
    double p[3];
    yvcv00(b2->bcrv_p, 0.5 * (lo + hi), 0, p);
    return p[1];
  };
  for (double u : {1.0, 4.0, 6.5, 9.0}) {
    const std::string name = "u = " + std::to_string(u);
    const Iso c{name.c_str(), 0, u, Line({u, 0, 0}, {0, 1, 0}, YBND, -3, 8, 3),
                Line({u, 0, 0}, {0, 1, 0}, YBND, -3, 8, 2), {v_at(u), 6.0}};
    SamePaths(s, c, &heads_);
  }
  // The line v = 0.5 runs in and out of the waves: the curve's crossings
  // of v = 0.5 by sampling and bisection, between the side borders.
  auto at = [&](double t) {
    double p[3];
    yvcv00(b2->bcrv_p, t, 0, p);
    return std::vector<double>{p[0], p[1]};
  };
  std::vector<double> want = {0.0};
  const int n = 4000;
  for (int i = 0; i < n; ++i) {
    double lo = 2.0 * i / n, hi = 2.0 * (i + 1) / n;
    const bool below = at(lo)[1] < 0.5;
    if (below == (at(hi)[1] < 0.5)) continue;
    for (int k = 0; k < 200; ++k) {
      const double mid = 0.5 * (lo + hi);
      ((at(mid)[1] < 0.5) == below ? lo : hi) = mid;
    }
    want.push_back(at(0.5 * (lo + hi))[0]);
  }
  want.push_back(10.0);
  ASSERT_GE(want.size(), 4u);
  ASSERT_EQ(want.size() % 2, 0u);
  // Both wave crossings lie on one span of the border, close together.
  const Iso wave{"v = 0.5", 1, 0.5, Line({0, 0.5, 0}, {1, 0, 0}, YBND, -1, 11, 3),
                 Line({0, 0.5, 0}, {1, 0, 0}, YBND, -1, 11, 2), want};
  SamePaths(s, wave, &heads_);
}

// The v-constant circle of the cylinder, closed over its whole period:
// the iso-line path closes it with seam records; both paths find the
// stretch u 0.5..2.5. The same with the face's side u = 2.5 drawn in uv
// as a straight cubic free curve, which takes the sweep, the 3D check and
// the cylinder improvement.
TEST_F(IsoDissectionTest, CylinderCircleBothPathsAgree) {
  YSrf* s = CylinderPatch();
  const Iso circle{"circle v = 0.5", 1, 0.5,
                   Circle({0, 0, 0.5}, {1, 0, 0}, {0, 1, 0}, 2.0, YALL, 0, 0, 3),
                   Line({0, 0.5, 0}, {1, 0, 0}, YBND, 0, k2Pi, 2), {0.5, 2.5}};
  SamePaths(s, circle, &heads_);
  evaltest::FreeShape f;
  f.dim = 2;
  f.brk = {0, 1};
  f.cp = {2.5, 0, 0, 2.5, 1 / 3.0, 0, 2.5, 2 / 3.0, 0, 2.5, 1, 0};
  YCrv* side = Free(f, YBND, 0, 1);
  crvs_.pop_back();
  YSgm* g = s->cbnd_p->sgm_p->next_p;  // (2.5, 0) to (2.5, 1)
  WmFreeCvC(g->prm_crv_p);
  g->prm_crv_p = side;
  const Iso again{"circle v = 0.3, free side", 1, 0.3,
                  Circle({0, 0, 0.3}, {1, 0, 0}, {0, 1, 0}, 2.0, YALL, 0, 0, 3),
                  Line({0, 0.3, 0}, {1, 0, 0}, YBND, 0, k2Pi, 2), {0.5, 2.5}};
  SamePaths(s, again, &heads_);
}

// A bicubic patch z = f(u, v) over 0..1 x 0..1 trimmed to u 0.2..0.8 x
// v 0.3..0.7; the boundary's 3D curves are its own iso curves.
TEST_F(IsoDissectionTest, FreeSurfaceBothPathsAgree) {
  evaltest::FreeSrfShape f;
  f.brku = {0, 1};
  f.brkv = {0, 1};
  f.nup = f.nvp = 4;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i)
      f.cp.insert(f.cp.end(), {i / 3.0, j / 3.0, 0.3 * std::sin(i + 2.0 * j)});
  YSrf* s = FreeSurface(f);
  ASSERT_NE(s, nullptr);
  s->mtype = YFSRF;
  s->srf_side = TRUE;
  trimtest::SetArea(s, 0, 1, 0, 1);
  auto iso = [&](int dir, double prm, double a, double b) {
    YCrv* c = nullptr;
    EXPECT_EQ(yspr00(s, dir, prm, trimtest::kTol, &c), 0);
    if (c != nullptr) {
      EXPECT_GE(ywrngcvSetBnd(c, a, b), 0);
    }
    return c;
  };
  trimtest::Loop l{};
  const UV corner[4] = {{0.2, 0.3}, {0.8, 0.3}, {0.8, 0.7}, {0.2, 0.7}};
  for (int k = 0; k < 4; ++k) l.segs.push_back({corner[k], corner[(k + 1) % 4], nullptr});
  l.crv3 = {iso(1, 0.3, 0.2, 0.8), iso(0, 0.8, 0.3, 0.7), iso(1, 0.7, 0.8, 0.2),
            iso(0, 0.2, 0.7, 0.3)};
  std::vector<trimtest::Loop> loops = {l};
  trimtest::SetLoops(s, loops);
  YCrv* u5 = iso(0, 0.5, 0.0, 1.0);
  YCrv* v5 = iso(1, 0.5, 0.0, 1.0);
  crvs_.push_back(u5);
  crvs_.push_back(v5);
  const Iso cases[] = {
      {"v = 0.5", 1, 0.5, v5, Line({0, 0.5, 0}, {1, 0, 0}, YBND, 0, 1, 2), {0.2, 0.8}},
      {"u = 0.5", 0, 0.5, u5, Line({0.5, 0, 0}, {0, 1, 0}, YBND, 0, 1, 2), {0.3, 0.7}},
  };
  for (const Iso& c : cases) SamePaths(s, c, &heads_);
}

}  // namespace
