// The calculation tool: tool shapes of every type against values worked
// out by hand, the stacking of holder parts in both sets, and the failures.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/bm.h"
#include "driver/nskvn.h"
#include "entity/nsatr.h"
#include "projection/holder_internal.h"
#include "projection/nsprj.h"
#include "tests/projection/cal_tool_fixture.h"
#include "tests/support/bm_held.h"

namespace {

struct Shape {  // the thirteen doubles, in record order
  double l1, l2, r1, r1r1, r2, r2r2, r, rr, ang, csa, sna, r3, r3r3;
};

struct ToolCase {
  const char* name;
  std::uint8_t tltyp;
  double dia, angle, toprad, topdia, thick;
  int status;
  Shape want;  // checked when status is 0
};

constexpr double kDeg = 0.017453292519943295;

const ToolCase kTools[] = {
    {"ball with stock", 1, 10, 0, 0, 0, 0.5, 0, {0, 0, 5.5, 30.25, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"tapered ball", 2, 10, 10, 1, 0, 0, 0,
     {23.597639, 22.771287, 5, 25, 0, 0, 1, 1, 10 * kDeg, 0.984808, 0.173648, 0.984808,
      0.969846}},
    {"flat", 3, 8, 0, 0, 0, 0.25, 0, {0, 0, 4.25, 18.0625, 0, 0, 0, 0, 0, 0, 0, 0, 0}},
    {"radius", 4, 10, 0, 2, 0, 0.5, 0, {0, 0, 5.5, 30.25, 0, 0, 2.5, 6.25, 0, 0, 0, 0, 0}},
    // r3 = cos 30 + 1, l2 = cos 30 (5 - r3) / sin 30; the flat tip takes no stock.
    {"tapered radius", 5, 10, 30, 1, 2, 0, 0,
     {5.928203, 5.428203, 5, 25, 1, 1, 1, 1, 30 * kDeg, 0.866025, 0.5, 1.866025, 3.482051}},
    {"tapered radius with stock", 5, 10, 30, 1, 2, 0.5, 0,
     {6.294229, 5.544229, 5.5, 30.25, 1, 1, 1.5, 2.25, 30 * kDeg, 0.866025, 0.5,
      2.299038, 5.285576}},
    {"drill", 6, 10, 118, 0, 0, 0, 0,
     {0, 3.004303, 5, 25, 0, 0, 0, 0, 59 * kDeg, 0.515038, 0.857167, 0, 0}},
    {"tapered flat", 7, 10, 45, 0, 4, 0, 0,
     {3, 3, 5, 25, 2, 4, 0, 0, 45 * kDeg, 0.707107, 0.707107, 2, 4}},
    {"unknown type", 8, 10, 0, 0, 0, 0, -3, {}},
    {"type 0", 0, 10, 0, 0, 0, 0, -3, {}},
    {"no diameter, no stock", 1, 0, 0, 0, 0, 0, -4, {}},
    {"stock eats the diameter", 3, 2, 0, 0, 0, -1, -4, {}},
};

class CalToolTest : public prjtest::CalToolFixture {};

TEST_F(CalToolTest, ToolShapesAndFailures) {
  for (const ToolCase& c : kTools) {
    SCOPED_TRACE(c.name);
    tool_.tltyp = c.tltyp;
    tool_.diamet = c.dia;
    tool_.angle = c.angle;
    tool_.toprad = c.toprad;
    tool_.topdia = c.topdia;
    cal_.thick = c.thick;
    ASSERT_EQ(NSprjSetCalTl(&cal_), c.status);
    if (c.status != 0) continue;
    for (NSprjfCtTlSet* s : {cal_.ctTlSetSP, cal_.itfTlSetSP}) {
      ASSERT_NE(s, nullptr);
      EXPECT_EQ(s->tltyp, c.tltyp);
      const double* got = &s->calToolSP->l1;
      const double* want = &c.want.l1;
      static const char* kNames[] = {"l1", "l2", "r1",  "r1r1", "r2",  "r2r2", "r",
                                     "rr", "ang", "csa", "sna", "r3", "r3r3"};
      for (int k = 0; k < 13; ++k) EXPECT_NEAR(got[k], want[k], 1e-6) << kNames[k];
      EXPECT_EQ(s->numTlup + s->numHld + s->numAtc + s->numKui, 0);
      EXPECT_EQ(s->tlupSP, nullptr);
      EXPECT_EQ(s->kuiSP, nullptr);
    }
  }
}

TEST_F(CalToolTest, MissingRecordsFail) {
  EXPECT_EQ(NSprjSetCalTl(nullptr), -1);
  ts_.toolSP = nullptr;
  EXPECT_EQ(NSprjSetCalTl(&cal_), -1);
  cal_.toolSetSP = nullptr;
  EXPECT_EQ(NSprjSetCalTl(&cal_), -1);
  EXPECT_EQ(cal_.ctTlSetSP, nullptr);
}

// Parts stack from the top of the tool across the four lists in order; a
// prism is 2 THICK taller in the interference set, so what follows it sits
// higher there.
TEST_F(CalToolTest, HolderPartsStackInBothSets) {
  tool_.tltyp = 1;
  tool_.diamet = 10;
  cal_.thick = 1;
  NSatrHld up[] = {Holder(3, 0, 4, 6, 20)};
  NSatrHld hld[] = {Holder(1, 0, 10, 10, 30), Holder(2, 5, 10, 20, 8)};
  NSatrHld kui[] = {Holder(1, 0, 40, 40, 50)};
  ts_.hldLstA[0] = {1, up};
  ts_.hldLstA[1] = {2, hld};
  ts_.hldLstA[3] = {1, kui};
  ASSERT_EQ(NSprjSetCalTl(&cal_), 0);
  // Base heights: prism at 0; cylinder after the prism; cone 5 above the
  // cylinder's top; the quill on the cone's top.
  const double baseCt[] = {0, 20, 55, 63};
  const double baseItf[] = {0, 22, 57, 65};
  for (int set = 0; set < 2; ++set) {
    SCOPED_TRACE(set == 0 ? "machining shape" : "interference shape");
    const NSprjfCtTlSet* s = set == 0 ? cal_.ctTlSetSP : cal_.itfTlSetSP;
    const double* base = set == 0 ? baseCt : baseItf;
    ASSERT_EQ(s->numTlup, 1);
    ASSERT_EQ(s->numHld, 2);
    ASSERT_EQ(s->numAtc, 0);
    EXPECT_EQ(s->atcSP, nullptr);
    ASSERT_EQ(s->numKui, 1);
    const NSprjfHldPrt* parts[] = {&s->tlupSP[0], &s->hldSP[0], &s->hldSP[1], &s->kuiSP[0]};
    const std::uint8_t kinds[] = {3, 1, 2, 1};
    for (int i = 0; i < 4; ++i) {
      EXPECT_EQ(parts[i]->kind, kinds[i]);
      EXPECT_DOUBLE_EQ(parts[i]->vecA[0], 0.0);
      EXPECT_DOUBLE_EQ(parts[i]->vecA[2], base[i]) << "part " << i;
      for (double b : parts[i]->BOX) EXPECT_EQ(b, 0.0);
    }
    const auto* cub = static_cast<const NSprjfHldCub*>(parts[0]->geoSP);
    EXPECT_DOUBLE_EQ(cub->lx, 6);
    EXPECT_DOUBLE_EQ(cub->ly, 8);
    EXPECT_DOUBLE_EQ(cub->lz, set == 0 ? 20 : 22);
    EXPECT_DOUBLE_EQ(cub->csa, 1);
    EXPECT_DOUBLE_EQ(cub->vx[0], 1);
    EXPECT_DOUBLE_EQ(cub->vy[1], 1);
    const auto* cone = static_cast<const NSprjfHldRnd*>(parts[2]->geoSP);
    EXPECT_DOUBLE_EQ(cone->l, 8);
    EXPECT_DOUBLE_EQ(cone->r1, 6);   // 10 / 2 + THICK
    EXPECT_DOUBLE_EQ(cone->r2, 11);  // 20 / 2 + THICK
    EXPECT_DOUBLE_EQ(cone->r2r2, 121);
    EXPECT_NEAR(cone->tcsa, 8 / std::sqrt(89.0), 1e-15);
    EXPECT_NEAR(cone->tsna, 5 / std::sqrt(89.0), 1e-15);
    EXPECT_DOUBLE_EQ(cone->csa, 1);
    EXPECT_DOUBLE_EQ(cone->sna, 0);
  }
}

// A tilted axis carries the stack along it.
TEST_F(CalToolTest, TiltedPartCarriesTheStack) {
  tool_.tltyp = 3;
  tool_.diamet = 6;
  NSatrHld a = Holder(1, 0, 6, 6, 10);
  a.zvec[0] = 0.6;
  a.zvec[2] = 0.8;
  NSatrHld b = Holder(1, 1, 6, 6, 10);
  NSatrHld list[] = {a, b};
  ts_.hldLstA[1] = {2, list};
  ASSERT_EQ(NSprjSetCalTl(&cal_), 0);
  const NSprjfHldPrt& p = cal_.ctTlSetSP->hldSP[1];
  EXPECT_DOUBLE_EQ(p.vecA[0], 6);
  EXPECT_DOUBLE_EQ(p.vecA[2], 9);
  const auto* g = static_cast<const NSprjfHldRnd*>(cal_.ctTlSetSP->hldSP[0].geoSP);
  EXPECT_DOUBLE_EQ(g->csa, 0.8);
  EXPECT_DOUBLE_EQ(g->sna, 0.6);
}

TEST_F(CalToolTest, SphereHolderRefused) {
  tool_.tltyp = 1;
  tool_.diamet = 10;
  NSatrHld list[] = {Holder(1, 0, 6, 6, 10), Holder(4, 0, 6, 6, 10)};
  ts_.hldLstA[2] = {2, list};
  EXPECT_EQ(NSprjSetCalTl(&cal_), -2);
  // What was made before the failure stays in place.
  ASSERT_NE(cal_.ctTlSetSP, nullptr);
  EXPECT_EQ(cal_.ctTlSetSP->numAtc, 2);
  EXPECT_EQ(cal_.ctTlSetSP->atcSP[0].kind, 1);
  EXPECT_EQ(cal_.itfTlSetSP, nullptr);
}

// A second set-up reuses both sets and their tool shapes.
TEST_F(CalToolTest, SecondSetUpReusesTheSets) {
  tool_.tltyp = 1;
  tool_.diamet = 10;
  ASSERT_EQ(NSprjSetCalTl(&cal_), 0);
  NSprjfCtTlSet* ct = cal_.ctTlSetSP;
  NSprjfCalTool* shape = ct->calToolSP;
  tool_.tltyp = 4;
  tool_.toprad = 1;
  ASSERT_EQ(NSprjSetCalTl(&cal_), 0);
  EXPECT_EQ(cal_.ctTlSetSP, ct);
  EXPECT_EQ(ct->calToolSP, shape);
  EXPECT_EQ(ct->tltyp, 4);
  EXPECT_DOUBLE_EQ(shape->r, 1);
}

// A set-up run again over sets with holder parts gives the old parts back:
// the memory manager holds as many areas after the second run as after the
// first, for each part count.
TEST_F(CalToolTest, SecondSetUpFreesTheOldParts) {
  tool_.tltyp = 1;
  tool_.diamet = 10;
  NSatrHld hld[3] = {Holder(NSPRJ_CYLINDER, 0, 20, 20, 30), Holder(NSPRJ_CUBE, 0, 30, 30, 10),
                     Holder(NSPRJ_CONE, 0, 20, 40, 15)};
  ts_.hldLstA[1].num = 3;
  ts_.hldLstA[1].hldSP = hld;
  ASSERT_EQ(NSprjSetCalTl(&cal_), 0);
  const std::int32_t first = korvan_test::BmHeldNow().areas;
  ASSERT_EQ(NSprjSetCalTl(&cal_), 0);
  EXPECT_EQ(korvan_test::BmHeldNow().areas, first);
  ts_.hldLstA[1].num = 1;  // fewer parts: fewer areas, 2 geometries each set
  ASSERT_EQ(NSprjSetCalTl(&cal_), 0);
  EXPECT_EQ(korvan_test::BmHeldNow().areas, first - 4);
  EXPECT_EQ(cal_.ctTlSetSP->numHld, 1);
  EXPECT_EQ(cal_.itfTlSetSP->numHld, 1);
}

}  // namespace
