// The offset calculation tool: every tool type grown and shrunk against
// values worked out by hand, the type switches and failures, the growth of
// holder parts against their geometry, and the placement of the parts.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "base/bm.h"
#include "driver/nskvn.h"
#include "entity/nsatr.h"
#include "projection/holder_internal.h"
#include "projection/nsprj.h"
#include "projection/prj_internal.h"
#include "projection/tool_internal.h"
#include "tests/projection/cal_tool_fixture.h"
#include "tests/support/bm_held.h"

namespace {

constexpr double kNo = -999;  // field not checked

struct OfsCase {
  const char* name;
  std::uint8_t tltyp;
  double dia, angle, toprad, topdia;
  double a;  // allow1
  int status;
  std::uint8_t tltypAfter;
  double r1, r, rr, r2, r3, l1, l2, pathofs;
};

// DISTANCE 0.01 throughout.
const OfsCase kCases[] = {
    {"ball shrunk, l1 snaps to 0", 1, 10, 0, 0, 0, -0.01, 0, 1, 4.99, 0, 0, 0, 0, 0, 0, 0},
    {"flat shrunk stays flat", 3, 10, 0, 0, 0, -0.01, 0, 3, 4.99, 0, 0, 0, 0, 0, 0, -0.01},
    {"flat grown gets a corner", 3, 10, 0, 0, 0, 0.5, 0, 4, 5.5, 0.5, 0.25, 0, 0, 0.5, 0, 0},
    {"radius grown", 4, 10, 0, 2, 0, 0.5, 0, 4, 5.5, 2.5, 6.25, 0, 0, 0.5, 0, 0},
    {"radius loses its corner", 4, 10, 0, 0.005, 0, -0.01, 0, 3, 4.99, 0, 0.000025, 0, 0, 0, 0,
     -0.005},
    {"tiny ball vanishes", 1, 0.01, 0, 0, 0, -0.01, -4, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"flat eaten", 3, 10, 0, 0, 0, -5, -4, 0, 0, 0, 0, 0, 0, 0, 0, 0},
    {"drill shrunk", 6, 10, 118, 0, 0, -0.01, 0, 6, 4.980584, 0, 0, 0, 0, 0, 2.992637, -0.011666},
    {"tapered ball grown", 2, 10, 10, 1, 0, 0.1, 0, 2, 5.101543, 1.101543, 1.213396, 0, 1.084808,
     23.690297, 22.780036, 0},
    {"tapered radius shrunk", 5, 10, 30, 1, 2, -0.01, 0, 5, 4.988453, 0.988453, kNo, 1, 1.856025,
     5.919750, 5.425524, 0},
    {"tapered radius loses its corner", 5, 10, 30, 0.005, 2, -0.01, 0, 7, 4.988453, 0, 0.000025,
     0.997233, 0.997233, 6.911656, 6.912996, -0.006547},
    {"tapered flat shrunk", 7, 10, 45, 0, 4, -0.01, 0, 7, 4.985858, 0, 0, 2.005858, 2.005858, 2.98,
     2.98, -0.02},
    {"tapered flat gets a corner", 7, 10, 45, 0, 4, 0.5, 0, 5, 5.707107, 0.707107, 0.5, 2, 2.5,
     3.414214, 3.207107, 0},
};

class OffsetToolTest : public prjtest::CalToolFixture {
 protected:
  void SetUp() override {
    CalToolFixture::SetUp();
    cal_.dist = 0.01;
    cal_.ang = 0.01;
  }
  void Rebuild() {
    FreeSet(cal_.ctTlSetSP);
    FreeSet(cal_.itfTlSetSP);
    cal_.ctTlSetSP = cal_.itfTlSetSP = nullptr;
    ASSERT_EQ(NSprjSetCalTl(&cal_), 0);
  }
};

TEST_F(OffsetToolTest, ToolTypesAndAllowances) {
  for (const OfsCase& c : kCases) {
    SCOPED_TRACE(c.name);
    tool_.tltyp = c.tltyp;
    tool_.diamet = c.dia;
    tool_.angle = c.angle;
    tool_.toprad = c.toprad;
    tool_.topdia = c.topdia;
    Rebuild();
    const double tlofs[3] = {c.a, 0, 0};
    double ofs = 123;
    ASSERT_EQ(NSprjACSetCalOf(tlofs, 0, &cal_, &ofs), c.status);
    if (c.status != 0) continue;
    const NSprjfCtTlSet* s = cal_.ctTlSetSP;
    const NSprjfCalTool* t = s->calToolSP;
    EXPECT_EQ(s->tltyp, c.tltypAfter);
    const double got[] = {t->r1, t->r, t->rr, t->r2, t->r3, t->l1, t->l2, ofs};
    const double want[] = {c.r1, c.r, c.rr, c.r2, c.r3, c.l1, c.l2, c.pathofs};
    const char* names[] = {"r1", "r", "rr", "r2", "r3", "l1", "l2", "pathofs"};
    for (int k = 0; k < 8; ++k) {
      if (want[k] != kNo) {
        EXPECT_NEAR(got[k], want[k], 1e-6) << names[k];
      }
    }
    EXPECT_NEAR(t->r1r1, t->r1 * t->r1, 1e-12);
    EXPECT_NEAR(t->r3r3, t->r3 * t->r3, 1e-12);
    EXPECT_NEAR(t->r2r2, t->r2 * t->r2, 1e-12);
    // The set's box is the tool's circle widened by DISTANCE (no parts).
    EXPECT_NEAR(s->box[1], t->r1 + 0.01, 1e-12);
    EXPECT_NEAR(s->box[2], -t->r1 - 0.01, 1e-12);
  }
}

TEST_F(OffsetToolTest, MissingArgumentsAndCounts) {
  tool_.tltyp = 1;
  tool_.diamet = 10;
  double ofs = 5;
  EXPECT_EQ(NSprjACSetCalOf(nullptr, 0, &cal_, &ofs), -1);  // no set yet
  EXPECT_EQ(ofs, 0.0);
  ASSERT_EQ(NSprjSetCalTl(&cal_), 0);
  EXPECT_EQ(NSprjACSetCalOf(nullptr, 0, nullptr, &ofs), -1);
  EXPECT_EQ(NSprjACSetCalOf(nullptr, 0, &cal_, nullptr), -1);
  // A null allowance array offsets nothing.
  ASSERT_EQ(NSprjACSetCalOf(nullptr, 0, &cal_, &ofs), 0);
  EXPECT_DOUBLE_EQ(cal_.ctTlSetSP->calToolSP->r1, 5);
  // The tool record names one HOLDER part the set does not have.
  NSatrHld h = Holder(1, 0, 10, 10, 10);
  ts_.hldLstA[1] = {1, &h};
  EXPECT_EQ(NSprjACSetCalOf(nullptr, 0, &cal_, &ofs), -5);
  ts_.hldLstA[1] = {0, nullptr};
  cal_.ctTlSetSP->tltyp = 9;
  EXPECT_EQ(NSprjACSetCalOf(nullptr, 0, &cal_, &ofs), -4);
}

// Parts grow by their list's allowance and ride on the offset tool: base
// point moved by d - b j; a cone's flank moves outward by exactly b.
TEST_F(OffsetToolTest, PartsGrowAndRide) {
  tool_.tltyp = 1;
  tool_.diamet = 10;
  NSatrHld up[] = {Holder(3, 0, 4, 6, 20)};
  NSatrHld hld[] = {Holder(1, 0, 10, 10, 30), Holder(2, 0, 10, 20, 8)};
  NSatrHld kui[] = {Holder(1, 0, 40, 40, 50)};
  ts_.hldLstA[0] = {1, up};
  ts_.hldLstA[1] = {2, hld};
  ts_.hldLstA[3] = {1, kui};
  ASSERT_EQ(NSprjSetCalTl(&cal_), 0);
  const double a = 0.2, b2 = 0.5, b3 = -1;
  const double tlofs[3] = {a, b2, b3};
  double ofs = 1;
  ASSERT_EQ(NSprjACSetCalOf(tlofs, 0, &cal_, &ofs), 0);
  EXPECT_EQ(ofs, 0.0);
  const NSprjfCtTlSet* s = cal_.ctTlSetSP;
  // BALL: l1 = 0 + 0.2 = 0.2 is kept; parts move up by d = 0.2 and down by b.
  EXPECT_DOUBLE_EQ(s->calToolSP->l1, 0.2);
  const auto* cub = static_cast<const NSprjfHldCub*>(s->tlupSP[0].geoSP);
  EXPECT_DOUBLE_EQ(cub->lx, 4.4);
  EXPECT_DOUBLE_EQ(cub->ly, 6.4);
  EXPECT_DOUBLE_EQ(cub->lz, 20.2);
  EXPECT_NEAR(s->tlupSP[0].vecA[2], 0 + a - a, 1e-12);  // up by d, down by b
  EXPECT_NEAR(cub->bottom[0][0], -2.2, 1e-12);
  EXPECT_NEAR(cub->upper[2][2], 20.2, 1e-12);
  const auto* cyl = static_cast<const NSprjfHldRnd*>(s->hldSP[0].geoSP);
  EXPECT_DOUBLE_EQ(cyl->r1, 5.5);
  EXPECT_DOUBLE_EQ(cyl->l, 30.5);
  EXPECT_NEAR(s->hldSP[0].vecA[2], 20 + 0.2 - b2, 1e-12);
  EXPECT_NEAR(cyl->p2[2], 20 + 0.2 - b2 + 30.5, 1e-12);
  // Cone: bottom radius 5, top 10, height 8 before; in the (rho, z) plane
  // the old flank runs from (5, z0) to (10, z0 + 8).
  const auto* cone = static_cast<const NSprjfHldRnd*>(s->hldSP[1].geoSP);
  const double z0 = 50 + 0.2;  // its base without the growth
  const double zb = s->hldSP[1].vecA[2];
  EXPECT_NEAR(zb, z0 - b2, 1e-12);
  const double s0 = std::hypot(5.0, 8.0);
  auto flankDist = [&](double rho, double z) {  // signed, outward positive
    return ((rho - 5) * 8 - (z - z0) * 5) / s0;
  };
  EXPECT_NEAR(flankDist(cone->r1, zb), b2, 1e-12);
  EXPECT_NEAR(flankDist(cone->r2, zb + cone->l), b2, 1e-12);
  EXPECT_NEAR(zb + cone->l, z0 + 8, 1e-12);  // the top stays
  EXPECT_NEAR(cone->tcsa, cone->l / std::hypot(cone->l, cone->r2 - cone->r1), 1e-15);
  // The quill shrinks by 1 (allow3).
  const auto* kq = static_cast<const NSprjfHldRnd*>(s->kuiSP[0].geoSP);
  EXPECT_DOUBLE_EQ(kq->r1, 19);
  EXPECT_DOUBLE_EQ(kq->l, 49);
  EXPECT_NEAR(s->box[1], 19 + 0.01, 1e-12);
  EXPECT_NEAR(s->box[2], -19 - 0.01, 1e-12);

  // cutonly: the parts keep their size (another fresh set).
  Rebuild();
  ASSERT_EQ(NSprjACSetCalOf(tlofs, 1, &cal_, &ofs), 0);
  EXPECT_DOUBLE_EQ(static_cast<const NSprjfHldRnd*>(cal_.ctTlSetSP->kuiSP[0].geoSP)->r1, 20);
  // A part shrunk below DISTANCE fails.
  Rebuild();
  const double eat[3] = {0, 0, -20};
  EXPECT_EQ(NSprjACSetCalOf(eat, 0, &cal_, &ofs), -3);
}

// Placement: a vertical cylinder on a tool of length 50; a tilted cylinder
// whose box must hold its whole surface; a sphere; an unknown kind.
TEST_F(OffsetToolTest, Placement) {
  NSprjfCalTool tool{};
  tool.r1 = 3;
  NSprjfHldRnd up{}, tilt{}, sph{};
  up.j[2] = 1;
  up.csa = 1;
  up.l = 30;
  up.r1 = 10;
  up.r2 = 12;
  const double c = 0.8, sn = 0.6;  // axis (0.6, 0, 0.8)
  tilt.j[0] = sn;
  tilt.j[2] = c;
  tilt.csa = c;
  tilt.sna = sn;
  tilt.l = 40;
  tilt.r1 = 5;
  tilt.r2 = 5;
  sph.r1 = 4;
  NSprjfHldPrt parts[3] = {};
  parts[0] = {NSPRJ_CYLINDER, &up, {0, 0, 5}, {}};
  parts[1] = {NSPRJ_CYLINDER, &tilt, {0, 0, 40}, {}};
  parts[2] = {NSPRJ_SPHERE, &sph, {1, 2, 100}, {}};
  NSprjfCtTlSet set{};
  set.calToolSP = &tool;
  set.numHld = 3;
  set.hldSP = parts;
  const double tp[3] = {0, 0, 0}, tolA[2] = {0.01, 0.01};
  ASSERT_EQ(NSprjACSetCalPt(tp, 50, tolA, &set), 0);
  EXPECT_DOUBLE_EQ(parts[0].vecA[2], 55);
  EXPECT_DOUBLE_EQ(up.p1[2], 55);
  EXPECT_DOUBLE_EQ(up.p2[2], 85);
  EXPECT_DOUBLE_EQ(up.v12[2], 30);
  const double wantUp[6] = {-12.01, 12.01, -12.01, 12.01, 55, 85};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(parts[0].BOX[k], wantUp[k], 1e-12) << k;
  // Tilted in the xz plane the box is exact: x from -r c to l s + r c, y
  // +-r, z from -r s to l c + r s, about the base (0, 0, 90).
  const double wantTilt[6] = {-4 - 0.01, 24 + 4 + 0.01, -5.01, 5.01, 90 - 3, 90 + 32 + 3};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(parts[1].BOX[k], wantTilt[k], 1e-12) << k;
  EXPECT_NEAR(tilt.p2[0], 24, 1e-12);
  EXPECT_NEAR(tilt.p2[2], 122, 1e-12);
  const double wantSph[6] = {1 - 4.01, 1 + 4.01, 2 - 4.01, 2 + 4.01, 146, 154};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(parts[2].BOX[k], wantSph[k], 1e-12) << k;
  const double wantSet[4] = {-12.01, 28.01, -12.01, 12.01};
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(set.box[k], wantSet[k], 1e-12) << k;

  // A box of a prism turned 45 degrees about z: the corners' box.
  NSprjfHldCub cub{};
  const double h = std::sqrt(0.5);
  cub.j[2] = cub.vz[2] = 1;
  cub.vx[0] = h;
  cub.vx[1] = h;
  cub.vy[0] = -h;
  cub.vy[1] = h;
  cub.lx = cub.ly = 2;
  cub.lz = 7;
  NSprjfHldPrt p{NSPRJ_CUBE, &cub, {0, 0, 0}, {}};
  NSprjfCtTlSet one{};
  one.calToolSP = &tool;
  one.numTlup = 1;
  one.tlupSP = &p;
  ASSERT_EQ(NSprjACSetCalPt(tp, 10, tolA, &one), 0);
  const double wantCub[6] = {-2 * h - 0.01, 2 * h + 0.01, -2 * h - 0.01, 2 * h + 0.01, 10, 17};
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(p.BOX[k], wantCub[k], 1e-12) << k;

  p.kind = 7;
  one.box[0] = 42;
  EXPECT_EQ(NSprjACSetCalPt(tp, 10, tolA, &one), -3);
  EXPECT_EQ(one.box[0], 42);
}

}  // namespace
