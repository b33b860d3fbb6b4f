// A machining test over a target shape whose surfaces carry triangle models
// parked in the entity store: the case records of MchTest, a ball tool of
// radius 2.5 as the calculation and interference tool, and the surfaces
// added by AddSurface as the run's target shape (one group). The parking
// itself (ParkedTarget) serves other fixtures too.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "base/bf.h"
#include "common/nscmn.h"
#include "driver/nskvn.h"
#include "entity/nsapi.h"
#include "tests/machining/support/mch_fixture.h"
#include "tests/support/bf_cleanup.h"
#include "tests/support/example_case.h"
#include "tests/support/figure_writer.h"
#include "tests/support/tool_drop.h"

namespace mchtest {

// Height of the triangles under (x, y) (the highest covering one) and the
// z of its unit normal; false when none covers the point.
inline bool MeshHeight(const std::vector<tooldrop::Tri>& tris, double x, double y, double* z, double* nz) {
  bool hit = false;
  for (const tooldrop::Tri& t : tris) {
    const double d = (t.b[0] - t.a[0]) * (t.c[1] - t.a[1]) - (t.c[0] - t.a[0]) * (t.b[1] - t.a[1]);
    if (std::fabs(d) < 1e-15) continue;
    const double u = ((x - t.a[0]) * (t.c[1] - t.a[1]) - (t.c[0] - t.a[0]) * (y - t.a[1])) / d;
    const double v = ((t.b[0] - t.a[0]) * (y - t.a[1]) - (x - t.a[0]) * (t.b[1] - t.a[1])) / d;
    if (u < -1e-12 || v < -1e-12 || u + v > 1 + 1e-12) continue;
    const double h = t.a[2] + u * (t.b[2] - t.a[2]) + v * (t.c[2] - t.a[2]);
    if (hit && h <= *z) continue;
    const double e1[3] = {t.b[0] - t.a[0], t.b[1] - t.a[1], t.b[2] - t.a[2]};
    const double e2[3] = {t.c[0] - t.a[0], t.c[1] - t.a[1], t.c[2] - t.a[2]};
    const double n[3] = {e1[1] * e2[2] - e1[2] * e2[1], e1[2] * e2[0] - e1[0] * e2[2],
                         e1[0] * e2[1] - e1[1] * e2[0]};
    *z = h;
    *nz = std::fabs(n[2]) / std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
    hit = true;
  }
  return hit;
}

// The entity store and the model layer started with a small model whose
// entities carry the parked triangle models, a ball tool set as the
// calculation and interference tool of the conditions, and the surfaces
// added by Add as the run's target shape (one group).
struct ParkedTarget {
  // Starts the store and the model layer and opens the model (the test's
  // directory holds its file); the ball of radius r becomes the tool of cal.
  void Start(NSkvnfCalCnd* cal, double r) {
    ASSERT_EQ(NSapiInit(), 0);
    ASSERT_EQ(NSglbInt(), 0);
    korvan_test::FigModel m;
    m.ctime = "2026/01/05-09:00:00";
    for (int i = 0; i < 4; ++i) {
      m.ents.push_back(
          excase::Ent(311, entenc::infpn({0, {0, 0, 0}, {0, 0, 1}, {0, 0, 1}}), i + 1));
    }
    korvan_test::WriteFile("rgn.fig", korvan_test::BuildFigure(m));
    ASSERT_EQ(NSapiGetOpn(nullptr, "rgn.fig", nullptr, &fd), 0);
    this->cal = cal;
    tool.r1 = r;
    tool.r1r1 = r * r;
    ct.tltyp = 1;
    ct.calToolSP = &tool;
    cal->ctTlSetSP = &ct;
    cal->itfTlSetSP = &ct;
  }
  void Stop() {
    if (cal != nullptr) cal->ctTlSetSP = cal->itfTlSetSP = nullptr;
    NSkvnxPrmSet.tarShpSP = nullptr;
    NSglbTrm();
    EXPECT_EQ(NSapiTerm(), 0);
    korvan_test::CloseBfHandles();
  }
  // Parks the triangles as the model of entity k and makes them a surface
  // of the target shape.
  void Add(int k, const std::vector<tooldrop::Tri>& tris) {
    auto mdl = tooldrop::TriModel(tris, (fd << 24) | k);
    ASSERT_EQ(NSapiPutMsh1((fd << 24) | k, mdl.get()), 0);
    NScmnfTarSrf s{};
    std::copy(mdl->box, mdl->box + 6, s.box);
    s.srfId = (fd << 24) | k;
    s.vldFlg = 1;
    srf.push_back(s);
    all.insert(all.end(), tris.begin(), tris.end());
    grp = NScmnfTarGrp{};
    for (int c = 0; c < 3; ++c) {
      grp.box[2 * c] = 1e300;
      grp.box[2 * c + 1] = -1e300;
      for (const NScmnfTarSrf& t : srf) {
        grp.box[2 * c] = std::min(grp.box[2 * c], t.box[2 * c]);
        grp.box[2 * c + 1] = std::max(grp.box[2 * c + 1], t.box[2 * c + 1]);
      }
    }
    grp.numSrfInf = static_cast<std::int32_t>(srf.size());
    grp.srfSP = srf.data();
    tar.numGrpSrf = 1;
    tar.grpSP = &grp;
    NSkvnxPrmSet.tarShpSP = &tar;
  }
  std::int32_t fd = 0;
  NSkvnfCalCnd* cal = nullptr;
  NSprjfCalTool tool{};
  NSprjfCtTlSet ct{};
  std::vector<NScmnfTarSrf> srf;
  NScmnfTarGrp grp{};
  NScmnfTarShp tar{};
  std::vector<tooldrop::Tri> all;
};

class MeshTarget : public MchTest {
 protected:
  void SetUp() override {
    setenv("FIGUREPAGE", "pagefile", 1);
    MchTest::SetUp();
    cal_ = NSkvnxPrmSet.calCndSP;
    park_.Start(cal_, 2.5);
  }
  void TearDown() override {
    park_.Stop();
    MchTest::TearDown();
    unsetenv("FIGUREPAGE");
  }
  void AddSurface(int k, const std::vector<tooldrop::Tri>& tris) { park_.Add(k, tris); }
  ParkedTarget park_;
  std::int32_t& fd_ = park_.fd;
  NSkvnfCalCnd* cal_ = nullptr;
  NSprjfCalTool& tool_ = park_.tool;
  NSprjfCtTlSet& ct_ = park_.ct;
  std::vector<tooldrop::Tri>& all_ = park_.all;
};

}  // namespace mchtest
