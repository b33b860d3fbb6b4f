// The boundary-box structure of trimmed surfaces: loop and segment records,
// period shifts, joints and loop kinds on a plane, a cylinder, a cone with
// its apex and a torus; the ring operations and release. Expected records
// are worked out by hand from the loops laid down in each test.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/wm.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/trim/trim_internal.h"
#include "kernel/trim/ytrim.h"
#include "tests/fixtures/wm_test_support.h"
#include "tests/kernel/trim/trim_test_support.h"

namespace {

using dsctest::Flat;
using dsctest::k2Pi;
using dsctest::kPi;
using dsctest::kTol;
using dsctest::Loop;
using dsctest::Seg;

class BoundaryBoxTest : public dsctest::TrimSurfaceTest {
 protected:
  void TearDown() override {
    for (YGpaHead* h : heads_) EXPECT_EQ(ygpaLdl(h), 0);
    heads_.clear();
    dsctest::TrimSurfaceTest::TearDown();
  }
  YGpaHead* Build(YSrf* s, int opt1, int opt2, int opt3) {
    YGpaHead* h = nullptr;
    EXPECT_EQ(ygpaJ0(s, opt1, opt2, opt3, kTol, &h), 0);
    if (h != nullptr) heads_.push_back(h);
    return h;
  }
  std::vector<YGpaHead*> heads_;
};

std::vector<const CBOUNDARY_DATA*> Loops(const YGpaHead* h) {
  std::vector<const CBOUNDARY_DATA*> out;
  const CBOUNDARY_DATA* c = h->cbd_p;
  for (int k = 0; c != nullptr && k < h->cbnd_n; ++k, c = c->next_p) out.push_back(c);
  return out;
}
std::vector<const SEGMENT_DATA*> Records(const CBOUNDARY_DATA* c) {
  std::vector<const SEGMENT_DATA*> out;
  const SEGMENT_DATA* s = c->sgd_p;
  for (int k = 0; s != nullptr && k < c->seg_n; ++k, s = s->next_p) out.push_back(s);
  return out;
}
void ExpectBox(const double* got, double a, double b, double c, double d, const std::string& what) {
  const double want[4] = {a, b, c, d};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(got[k], want[k], 1e-9) << what << " entry " << k;
}
// Shifted start and end of a record.
void ExpectShifted(const SEGMENT_DATA* r, double su, double sv, double eu, double ev,
                   const std::string& what) {
  EXPECT_NEAR(r->spnt[0] + r->shiftU, su, 1e-9) << what;
  EXPECT_NEAR(r->spnt[1] + r->shiftV, sv, 1e-9) << what;
  EXPECT_NEAR(r->epnt[0] + r->shiftU, eu, 1e-9) << what;
  EXPECT_NEAR(r->epnt[1] + r->shiftV, ev, 1e-9) << what;
}

// A plane with a counter-clockwise outer square, a point loop and a
// clockwise hole: two loop records numbered 1 and 3, kinds 5 and 6, one
// zero-length joint per record, boxes as laid down.
TEST_F(BoundaryBoxTest, PlaneOuterLoopPointLoopAndHole) {
  YSrf* s = Plane();
  Loop outer{{Flat(0, 0, 4, 0), Flat(4, 0, 4, 3), Flat(4, 3, 0, 3), Flat(0, 3, 0, 0)}, {}};
  Loop point{{}, {1, 1, 0}};
  Loop hole{{Flat(1, 1, 1, 2), Flat(1, 2, 2, 2), Flat(2, 2, 2, 1), Flat(2, 1, 1, 1)}, {}};
  SetLoops(s, {outer, point, hole});
  for (int opt1 = 0; opt1 <= 1; ++opt1) {
    const std::string what = "opt1 " + std::to_string(opt1);
    YGpaHead* h = Build(s, opt1, 1, 0);
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->srf_side, TRUE);
    ASSERT_EQ(h->cbnd_n, 2) << what;
    ExpectBox(h->boxbase, 0, 0, 4, 3, what);
    ExpectBox(h->boxorg, 0, 0, 4, 3, what);
    const auto loops = Loops(h);
    EXPECT_EQ(loops[0]->cbnd_no, 1);
    EXPECT_EQ(loops[1]->cbnd_no, 3);
    EXPECT_EQ(loops[0]->loop, 5) << what;
    EXPECT_EQ(loops[1]->loop, 6) << what;
    ExpectBox(loops[1]->boxbase, 1, 1, 2, 2, what);
    for (const CBOUNDARY_DATA* c : loops) {
      EXPECT_EQ(c->bnd_form, 1);
      const auto recs = Records(c);
      ASSERT_EQ(static_cast<int>(recs.size()), opt1 == 1 ? 8 : 4) << what;
      for (int k = 0; k < static_cast<int>(recs.size()); ++k) {
        const SEGMENT_DATA* r = recs[k];
        EXPECT_EQ(r->cbnd_no, c->cbnd_no);
        EXPECT_EQ(r->seg_no, k % 4 + 1);
        EXPECT_EQ(r->seg_form, k < 4 ? 1 : 3);
        EXPECT_EQ(r->shiftU, 0.0);
        EXPECT_EQ(r->spnt_pole + r->epnt_pole, 0);
        if (k >= 4) {
          // The joint after record k - 4 sits at its end, zero length.
          EXPECT_EQ(r->seg_p, recs[k - 4]->seg_p);
          ExpectBox(r->box, recs[k - 4]->epnt[0], recs[k - 4]->epnt[1], recs[k - 4]->epnt[0],
                    recs[k - 4]->epnt[1], what + " joint");
        }
      }
      EXPECT_EQ(recs[0]->spnt[0], c == loops[0] ? 0.0 : 1.0);
    }
  }
}

// Shifts chain a split loop on a cylinder: the records stored one period
// up move down by 2 pi behind the base record of least u, the chain then
// closes with zero-length joints and turns counter-clockwise. Seam loops of
// one line around the cylinder jump across their whole u extent.
TEST_F(BoundaryBoxTest, CylinderSplitLoopAndSeamLoops) {
  YSrf* s = Cylinder();
  const double a = 5.5, b = 7.0;
  Loop split{{Flat(a, 0, b, 0), Flat(b - k2Pi, 0, b - k2Pi, 1), Flat(b, 1, a, 1),
              Flat(a - k2Pi, 1, a - k2Pi, 0)},
             {}};
  Loop lower{{Flat(0, 0, k2Pi, 0)}, {}};
  Loop upper{{Flat(k2Pi, 1, 0, 1)}, {}};
  SetLoops(s, {split, lower, upper});
  YGpaHead* h = Build(s, 1, 1, 1);
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(h->cbnd_n, 3);
  const auto loops = Loops(h);
  const auto recs = Records(loops[0]);
  ASSERT_EQ(recs.size(), 8u);
  const double want_shift[4] = {-k2Pi, 0, -k2Pi, 0};
  const int want_form[4] = {1, 0, 1, 0};
  for (int k = 0; k < 4; ++k) {
    EXPECT_NEAR(recs[k]->shiftU, want_shift[k], 1e-12) << "record " << k;
    EXPECT_EQ(recs[k]->shift_form, want_form[k]) << "record " << k;
    EXPECT_EQ(recs[k]->shiftV, 0.0);
  }
  // Each shifted start meets the shifted end before it.
  for (int k = 0; k < 4; ++k) {
    const SEGMENT_DATA* p = recs[(k + 3) % 4];
    const SEGMENT_DATA* n = recs[k];
    EXPECT_NEAR(n->spnt[0] + n->shiftU, p->epnt[0] + p->shiftU, 1e-9) << "record " << k;
    ExpectBox(recs[4 + k]->box, n->epnt[0] + n->shiftU, n->epnt[1], n->epnt[0] + n->shiftU,
              n->epnt[1], "joint " + std::to_string(k));
  }
  ExpectBox(loops[0]->boxbase, a - k2Pi, 0, b - k2Pi, 1, "split base");
  ExpectBox(loops[0]->boxorg, a - k2Pi, 0, b, 1, "split stored");
  EXPECT_EQ(loops[0]->loop, 5);
  // One line around: the jump from its end back to its start runs towards
  // smaller u (kind 1) or larger u (kind 2); its joint folds to zero length.
  EXPECT_EQ(loops[1]->loop, 1);
  EXPECT_EQ(loops[2]->loop, 2);
  const auto lrec = Records(loops[1]);
  ASSERT_EQ(lrec.size(), 2u);
  EXPECT_EQ(lrec[1]->seg_form, 3);
  ExpectShifted(lrec[1], k2Pi, 0, k2Pi, 0, "seam joint");
  ExpectBox(h->boxbase, a - k2Pi, 0, k2Pi, 1, "head base");
}

// The cone's apex is its v end pole: a point loop there becomes a pole
// line across the whole u period (direction by srf_side) when asked for;
// a loop through the apex shifts behind the pole, walks along the pole
// line, and its chain jumps across its whole u extent.
TEST_F(BoundaryBoxTest, ConeApexPoleLoopAndLoopThroughTheApex) {
  YSrf* s = Cone();
  const double apex[3] = {0, 0, 3};
  const double c1 = 2 * std::cos(1.0), s1 = 2 * std::sin(1.0);
  Loop base{{{0, 0, k2Pi, 0, {2, 0, 0}, {2, 0, 1e-3}}}, {}};
  Loop pole{{}, {0, 0, 3}};
  SetLoops(s, {base, pole});
  struct Case {
    const char* name;
    BOOL side;
    int opt2;
    int loops;
    double su, eu;
  };
  const Case cases[] = {{"left side", TRUE, 1, 2, k2Pi, 0},
                        {"right side", FALSE, 1, 2, 0, k2Pi},
                        {"no pole loops", TRUE, 0, 1, 0, 0}};
  for (const Case& c : cases) {
    s->srf_side = c.side;
    YGpaHead* h = Build(s, 1, c.opt2, 0);
    ASSERT_NE(h, nullptr) << c.name;
    ASSERT_EQ(h->cbnd_n, c.loops) << c.name;
    if (c.loops < 2) continue;
    const CBOUNDARY_DATA* p = Loops(h)[1];
    EXPECT_EQ(p->cbnd_no, 2);
    EXPECT_EQ(p->bnd_form, 2);
    EXPECT_EQ(p->loop, 0);
    const auto recs = Records(p);
    ASSERT_EQ(recs.size(), 1u) << c.name;
    EXPECT_EQ(recs[0]->seg_form, 4);
    EXPECT_EQ(recs[0]->seg_p, nullptr);
    EXPECT_EQ(recs[0]->spnt_pole, 4);
    EXPECT_EQ(recs[0]->epnt_pole, 4);
    ExpectBox(recs[0]->box, 0, 3, k2Pi, 3, c.name);
    ExpectBox(p->boxorg, 0, 3, k2Pi, 3, c.name);
    ExpectShifted(recs[0], c.su, 3, c.eu, 3, c.name);
  }
  s->srf_side = TRUE;

  YSrf* t = Cone();
  Loop through{{{0, 0, 0, 3, {2, 0, 0}, {apex[0], apex[1], apex[2]}},
                {1, 3, 1, 0, {apex[0], apex[1], apex[2]}, {c1, s1, 0}},
                {1, 0, 0, 0, {c1, s1, 0}, {2, 0, 0}}},
               {}};
  SetLoops(t, {through});
  YGpaHead* h = Build(t, 1, 1, 0);
  ASSERT_NE(h, nullptr);
  const auto recs = Records(Loops(h)[0]);
  ASSERT_EQ(recs.size(), 8u);
  EXPECT_EQ(recs[0]->epnt_pole, 4);
  EXPECT_EQ(recs[1]->spnt_pole, 4);
  EXPECT_EQ(recs[0]->spnt_pole + recs[1]->epnt_pole + recs[2]->spnt_pole + recs[2]->epnt_pole, 0);
  // After the end on the pole the next start is placed behind it.
  EXPECT_NEAR(recs[1]->shiftU, -k2Pi, 1e-12);
  EXPECT_NEAR(recs[2]->shiftU, -k2Pi, 1e-12);
  // Three joints along the pole: up to the pole line, along it, down.
  ExpectShifted(recs[3], 0, 3, 0, 3, "to the pole line");
  ExpectShifted(recs[4], 0, 3, 1 - k2Pi, 3, "along the pole line");
  ExpectShifted(recs[5], 1 - k2Pi, 3, 1 - k2Pi, 3, "from the pole line");
  for (int k = 3; k <= 5; ++k) EXPECT_EQ(recs[k]->seg_p, nullptr);
  ExpectShifted(recs[6], 1 - k2Pi, 0, 1 - k2Pi, 0, "bottom corner");
  // The closing joint: boxed first, then its end folded by a period.
  ExpectBox(recs[7]->box, -k2Pi, 0, 0, 0, "closing joint");
  ExpectShifted(recs[7], -k2Pi, 0, -k2Pi, 0, "closing joint");
  ExpectBox(Loops(h)[0]->boxbase, -k2Pi, 0, 0, 3, "through base");
  EXPECT_EQ(Loops(h)[0]->loop, 2);
}

// A torus is periodic both ways: without loops the head holds its
// parameter box; a small rectangle turns counter-clockwise, reversed
// clockwise; a loop once around v jumps across its whole v extent.
TEST_F(BoundaryBoxTest, TorusLoopsAndParameterBox) {
  YSrf* bare = Torus();
  YGpaHead* h0 = Build(bare, 0, 0, 0);
  ASSERT_NE(h0, nullptr);
  EXPECT_EQ(h0->cbnd_n, 0);
  ExpectBox(h0->boxbase, 0, 0, k2Pi, k2Pi, "bare base");
  ExpectBox(h0->boxorg, 0, 0, k2Pi, k2Pi, "bare stored");

  YSrf* s = Torus();
  Loop ccw{{Flat(1, 1, 2, 1), Flat(2, 1, 2, 2), Flat(2, 2, 1, 2), Flat(1, 2, 1, 1)}, {}};
  Loop cw{{Flat(3, 3, 3, 4), Flat(3, 4, 4, 4), Flat(4, 4, 4, 3), Flat(4, 3, 3, 3)}, {}};
  Loop around{{Flat(5, 0, 5, kPi), Flat(5, kPi + k2Pi, 5, 2 * k2Pi)}, {}};
  SetLoops(s, {ccw, cw, around});
  YGpaHead* h = Build(s, 0, 0, 0);
  ASSERT_NE(h, nullptr);
  ASSERT_EQ(h->cbnd_n, 3);
  const auto loops = Loops(h);
  EXPECT_EQ(loops[0]->loop, 5);
  EXPECT_EQ(loops[1]->loop, 6);
  // The second half of the line around is stored a period up and comes
  // down behind the first; the chain jumps back by 2 pi in v.
  const auto recs = Records(loops[2]);
  ASSERT_EQ(recs.size(), 2u);
  EXPECT_NEAR(recs[1]->shiftV, -k2Pi, 1e-12);
  EXPECT_EQ(recs[1]->shift_form, 2);
  EXPECT_EQ(loops[2]->loop, 3);
  ExpectBox(loops[2]->boxbase, 5, 0, 5, k2Pi, "around base");
  ExpectBox(loops[2]->boxorg, 5, 0, 5, 2 * k2Pi, "around stored");
}

// The shift windows: nearest copy, at or ahead of the end, at or behind
// it, in whole periods either way.
TEST(BoundaryShiftTest, WindowsOfTheNextStart) {
  struct Case {
    const char* name;
    double end, shift_prev, start;
    int opt;
    double want;
  };
  const double p = k2Pi;
  const Case cases[] = {
      {"nearest, stored a period up", 0.5, 0, 0.5 + p, 0, -p},
      {"nearest, stored a period down", 6.0, 0, 6.0 - p, 0, p},
      {"nearest, builds on the shift before", 0.5, -p, 0.5, 0, -p},
      {"nearest, two periods away", 1.0, 0, 1.0 + 2 * p, 0, -2 * p},
      {"ahead of a pole end, nearer copy behind", 1.0, 0, 0.5, 1, p},
      {"behind a pole end, nearer copy ahead", 1.0, 0, 1.5, -1, -p},
      {"ahead, already there", 1.0, 0, 1.0, 1, 0},
      {"behind, already there", 1.0, 0, 1.0, -1, 0},
  };
  for (const Case& c : cases) {
    SEGMENT_DATA prev{}, next{};
    prev.epnt[0] = c.end;
    prev.shiftU = c.shift_prev;
    next.spnt[0] = c.start;
    int form = -1;
    double shift = 1.0;
    EXPECT_EQ(ygpaL1_01(&prev, &next, 0, p, c.opt, &form, &shift), 0);
    EXPECT_NEAR(shift, c.want, 1e-12) << c.name;
    EXPECT_EQ(form, c.want != 0 ? 1 : 0) << c.name;
  }
  // Between two loops the nearest window is a whole period wide.
  SEGMENT_DATA a{}, b{};
  CBOUNDARY_DATA la{}, lb{};
  la.sgd_p = &a;
  lb.sgd_p = &b;
  a.epnt[1] = 0.0;
  b.spnt[1] = 4.0;
  int form = -1;
  double shift = 1.0;
  EXPECT_EQ(ygpaJ04_01(&la, &lb, 1, p, 0, &form, &shift), 0);
  EXPECT_EQ(shift, 0.0);
  EXPECT_EQ(form, 0);
  b.spnt[1] = 7.0;
  EXPECT_EQ(ygpaJ04_01(&la, &lb, 1, p, 0, &form, &shift), 0);
  EXPECT_NEAR(shift, -p, 1e-12);
  EXPECT_EQ(form, 1);
}

// Rings: opt 0 appends at the end, opt 1 puts the new record first; the
// counts follow; release of a head with or without loops.
TEST_F(BoundaryBoxTest, RingsAndRelease) {
  auto* h = static_cast<YGpaHead*>(ygpaLcr(0));
  ASSERT_NE(h, nullptr);
  EXPECT_EQ(h->cbnd_n, 0);
  EXPECT_EQ(h->cbd_p, nullptr);
  EXPECT_EQ(ygpaLa1(nullptr, 0, nullptr), -1);
  EXPECT_EQ(ygpaLa2(nullptr, 0, nullptr), -1);
  std::vector<CBOUNDARY_DATA*> cs;
  for (int k = 0; k < 3; ++k) {
    auto* c = static_cast<CBOUNDARY_DATA*>(ygpaLcr(1));
    ASSERT_NE(c, nullptr);
    c->cbnd_no = k + 1;
    cs.push_back(c);
  }
  ASSERT_EQ(ygpaLa1(h, 0, cs[0]), 0);
  ASSERT_EQ(ygpaLa1(h, 0, cs[1]), 0);
  ASSERT_EQ(ygpaLa1(h, 1, cs[2]), 0);
  EXPECT_EQ(h->cbnd_n, 3);
  const auto order = Loops(h);
  EXPECT_EQ(order[0]->cbnd_no, 3);
  EXPECT_EQ(order[1]->cbnd_no, 1);
  EXPECT_EQ(order[2]->cbnd_no, 2);
  EXPECT_EQ(order[0]->prev_p, order[2]);
  for (int k = 0; k < 3; ++k) {
    auto* sg = static_cast<SEGMENT_DATA*>(ygpaLcr(2));
    ASSERT_NE(sg, nullptr);
    EXPECT_EQ(sg->shift_form + sg->spnt_pole + sg->epnt_pole, 0);
    EXPECT_EQ(sg->shiftU, 0.0);
    sg->seg_no = k + 1;
    ASSERT_EQ(ygpaLa2(cs[0], k == 2 ? 1 : 0, sg), 0);
  }
  const auto recs = Records(cs[0]);
  EXPECT_EQ(cs[0]->seg_n, 3);
  EXPECT_EQ(recs[0]->seg_no, 3);
  EXPECT_EQ(recs[1]->seg_no, 1);
  EXPECT_EQ(recs[2]->seg_no, 2);
  EXPECT_EQ(ygpaLdl(h), 0);
  EXPECT_EQ(ygpaLdl(nullptr), 0);
  auto* empty = static_cast<YGpaHead*>(ygpaLcr(0));
  EXPECT_EQ(ygpaLdl(empty), 0);
}

TEST_F(BoundaryBoxTest, RefusedArguments) {
  YSrf* s = Plane();
  YGpaHead* h = reinterpret_cast<YGpaHead*>(&h);
  const double bad_tol[2] = {1e-6, 0.0};
  EXPECT_EQ(ygpaJ0(s, 0, 0, 0, bad_tol, &h), -31);
  EXPECT_EQ(h, nullptr);
  EXPECT_EQ(ygpaJ0(s, 0, -1, 0, kTol, &h), -1);
  EXPECT_EQ(ygpaJ0(nullptr, 0, 0, 0, kTol, &h), -9);
  // A curve segment without its uv curve cannot be boxed: -30, nothing left.
  Loop l{{Flat(0, 0, 1, 0), Flat(1, 0, 0, 0)}, {}};
  SetLoops(s, {l});
  WmFreeCvC(s->cbnd_p->sgm_p->next_p->prm_crv_p);
  s->cbnd_p->sgm_p->next_p->prm_crv_p = nullptr;
  EXPECT_EQ(ygpaJ0(s, 1, 1, 0, kTol, &h), -30);
  EXPECT_EQ(h, nullptr);
}

// The print goes into the snap output only for a traced caller.
TEST_F(BoundaryBoxTest, PrintOnlyForATracedCaller) {
  YSrf* s = Plane();
  Loop l{{Flat(0, 0, 1, 0), Flat(1, 0, 1, 1), Flat(1, 1, 0, 0)}, {}};
  SetLoops(s, {l});
  YGpaHead* h = Build(s, 0, 0, 0);
  ASSERT_NE(h, nullptr);
  Start("99999");
  EXPECT_EQ(ygpaLpr(h), 0);
  wmtest::InQuietFrame([&] { EXPECT_EQ(ygpaLpr(h), 0); });
  std::string out = Stop();
  EXPECT_FALSE(Has(out, "[/--- head ---/]")) << out;
  Start("99999");
  wmtest::InTracedFrame([&] { EXPECT_EQ(ygpaLpr(h), 0); });
  out = Stop();
  for (const char* line : {"[/--- head ---/]  ", "  srf_side : TRUE", "  cbnd_n  : 1",
                           "[/--- CBOUNDARY_DATA --No.1--/]", "  seg_n    : 3",
                           "[/--- SEGMENT_DATA --No.3--/]", "  seg_form  : 1",
                           "********** ygpaLpr_end **************"})
    EXPECT_TRUE(Has(out, line)) << line << "\n" << out;
}

}  // namespace
