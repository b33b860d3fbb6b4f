// Base CL of a 3D GUIDE area over a scan model of a flat face: the guide
// line cut by the CLOSE outline and crossed with the scan lines gives a
// base CL along the guide inside the outline whose ends lie on the outline
// (against an independent segment-polygon intersection), and the guide
// table marks the cells it passes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "base/bm.h"
#include "base/bm_internal.h"
#include "driver/nskvn.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "tests/machining/offset/shape_builder.h"
#include "tests/scan/face_fixture.h"
#include "tests/scan/scan_model.h"

namespace {

using scnface::kR;
using XY = std::array<double, 2>;

class GuideBaseCL : public scnface::FaceTest {
 protected:
  void SetUp() override {
    scnface::FaceTest::SetUp();
    ParkPlane(8, -2.0, 12.0, 0.0, 0.0, -2.0, 12.0);
    slv_.areTyp = 4;
    NSkvnxPrmSet.slvPrmSP = &slv_;
    NSkvnxMDFlg = 0;
    savedPth_ = NSkvnxScnPth;
    NSkvnxScnPth = 1.0;
    for (auto& b : shp_) b.Init(1);
  }
  void Release() override {
    for (auto& b : shp_) b.Free();
    NSkvnxScnSetA[0] = NSkvnxScnSetA[1] = nullptr;
    NSkvnxScnPth = savedPth_;
    scnface::FaceTest::Release();
  }
  NSkvnfSlvPrm slv_{};
  double savedPth_ = 0.0;
  std::array<mchtest::ShapeBuilder, 2> shp_;
};

// Where the segment a-b crosses the closed polygon, as fractions along it.
std::vector<double> Crossings(const XY& a, const XY& b, const std::vector<XY>& poly) {
  std::vector<double> t;
  for (std::size_t i = 0; i < poly.size(); ++i) {
    const XY& p = poly[i];
    const XY& q = poly[(i + 1) % poly.size()];
    const double d = (b[0] - a[0]) * (q[1] - p[1]) - (b[1] - a[1]) * (q[0] - p[0]);
    if (d == 0) continue;
    const double s = ((p[0] - a[0]) * (q[1] - p[1]) - (p[1] - a[1]) * (q[0] - p[0])) / d;
    const double u = ((p[0] - a[0]) * (b[1] - a[1]) - (p[1] - a[1]) * (b[0] - a[0])) / d;
    if (s >= 0 && s <= 1 && u >= 0 && u <= 1) t.push_back(s);
  }
  return t;
}

TEST_F(GuideBaseCL, GuideInsideACloseOutline) {
  scnmdl::ScanModel m(0.0, 0.0, 1.0, 12, 12, [](double, double) { return kR; },
                      [](int, int) { return std::vector<scnmdl::Stretch>{{-1.0, 11.0}}; }, 0.25,
                      [&](int, int, int, int) { return Id(8); });
  NSkvnxScnSetA[0] = m.pair[0];
  NSkvnxScnSetA[1] = m.pair[1];
  const XY a{0.3, 3.3}, b{9.7, 6.1};
  shp_[0].Add(a[0], a[1], 0.0);
  shp_[0].Add(b[0], b[1], 0.0);
  const std::vector<XY> poly = {{2.2, 2.3}, {8.1, 2.3}, {8.1, 7.9}, {2.2, 7.9}};
  for (const XY& p : poly) {
    const double in[3] = {p[0], p[1], 0.0}, of[3] = {p[0], p[1], kR};
    shp_[1].Add(in, of);
  }
  NSkvnfShpAr shapes[2] = {shp_[0].shp, shp_[1].shp};
  NSkvnfArea area{};
  area.numshp = 2;
  area.areatyp = 4;
  area.arshpSP = shapes;
  area.wkshpSP = shapes;
  auto* gud = static_cast<NSkvnfGudCrs*>(BmCAllocArea(1, sizeof(NSkvnfGudCrs)));
  int n = 0;
  NSplbfPlyLPnt* pts = nullptr;
  double box[6];
  ASSERT_EQ(NSkvnCreBas03(&area, nullptr, &n, &pts, box, gud), 0);
  ASSERT_GE(n, 2);
  std::vector<double> t = Crossings(a, b, poly);
  ASSERT_EQ(t.size(), 2u);
  if (t[0] > t[1]) std::swap(t[0], t[1]);
  const double len = std::hypot(b[0] - a[0], b[1] - a[1]);
  double last = -1.0;
  for (int i = 0; i < n; ++i) {
    const double* c = pts[i].cpntA;
    // On the guide, inside the outline, in the guide's order, on the face.
    const double along = ((c[0] - a[0]) * (b[0] - a[0]) + (c[1] - a[1]) * (b[1] - a[1])) / (len * len);
    const double off = ((c[0] - a[0]) * (b[1] - a[1]) - (c[1] - a[1]) * (b[0] - a[0])) / len;
    EXPECT_NEAR(off, 0.0, 1e-6) << i;
    EXPECT_GE(along, t[0] - 1e-6) << i;
    EXPECT_LE(along, t[1] + 1e-6) << i;
    EXPECT_GT(along, last) << i;
    last = along;
    EXPECT_NEAR(c[2], kR, 1e-6) << i;
    EXPECT_EQ(pts[i].tpntA[2], c[2]);
    EXPECT_EQ(pts[i].movtyp, 3);
    for (int k = 0; k < 3; ++k) {
      EXPECT_GE(c[k], box[2 * k] - 1e-12);
      EXPECT_LE(c[k], box[2 * k + 1] + 1e-12);
    }
  }
  const double* s = pts[0].cpntA;
  const double* e = pts[n - 1].cpntA;
  EXPECT_NEAR(s[0], a[0] + t[0] * (b[0] - a[0]), 1e-6);
  EXPECT_NEAR(s[1], a[1] + t[0] * (b[1] - a[1]), 1e-6);
  EXPECT_NEAR(e[0], a[0] + t[1] * (b[0] - a[0]), 1e-6);
  EXPECT_NEAR(e[1], a[1] + t[1] * (b[1] - a[1]), 1e-6);
  // The guide table marks cells along the guide only.
  ASSERT_EQ(gud->row, 13);
  int marked = 0;
  for (int i = 0; i < gud->row; ++i) {
    for (int j = 0; j < gud->column; ++j) {
      if (gud->gudpassPP[i][j] == 0) continue;
      ++marked;
      // The cell's centre lies within a cell diagonal of the guide line.
      const double cx = j + 0.5, cy = i + 0.5;
      const double d = ((cx - a[0]) * (b[1] - a[1]) - (cy - a[1]) * (b[0] - a[0])) / len;
      EXPECT_LT(std::fabs(d), 1.5) << i << "," << j;
    }
  }
  EXPECT_GT(marked, 4);
  BmFreeArea(pts);
  // Every memory request failed in turn: a failure status, the outputs
  // unset, nothing left but what the table held before.
  std::int32_t areas0 = 0, fp0 = 0, vp0 = 0;
  BmInqUse(&areas0, &fp0, &vp0);
  int failed = 0;
  for (std::int64_t k = 1;; ++k) {
    n = -1;
    pts = nullptr;
    ::testing::internal::CaptureStdout();
    BmFailNth(k);
    const int rc = NSkvnCreBas03(&area, nullptr, &n, &pts, box, gud);
    const bool fired = BmFailFired();
    BmFailNth(0);
    ::testing::internal::GetCapturedStdout();
    if (!fired) {
      EXPECT_EQ(rc, 0);
      BmFreeArea(pts);
      break;
    }
    ++failed;
    std::int32_t areas = 0, fp = 0, vp = 0;
    if (rc == 0) {
      BmFreeArea(pts);
    } else {
      EXPECT_LT(rc, 0) << "request " << k;
      EXPECT_EQ(pts, nullptr) << "request " << k;
      EXPECT_EQ(n, -1) << "request " << k;
    }
    // The table is made anew by every call: count it out.
    BmInqUse(&areas, &fp, &vp);
    int rows = gud->gudpassPP == nullptr ? 0 : 1;
    for (int i = 0; gud->gudpassPP != nullptr && i < gud->row; ++i) rows += gud->gudpassPP[i] != nullptr;
    int rows0 = 1 + 13;
    EXPECT_EQ(areas - rows, areas0 - rows0) << "request " << k;
  }
  EXPECT_GT(failed, 10);
  EXPECT_EQ(NSkvnFreGudTB(gud), 0);
  shp_[0].shp = shapes[0];
  shp_[1].shp = shapes[1];
}

// A guide that never enters the outline: no base CL, the outputs unset,
// nothing left behind; missing outputs are refused.
TEST_F(GuideBaseCL, GuideOutsideTheOutline) {
  scnmdl::ScanModel m(0.0, 0.0, 1.0, 12, 12, [](double, double) { return kR; },
                      [](int, int) { return std::vector<scnmdl::Stretch>{{-1.0, 11.0}}; }, 0.25,
                      [&](int, int, int, int) { return Id(8); });
  NSkvnxScnSetA[0] = m.pair[0];
  NSkvnxScnSetA[1] = m.pair[1];
  shp_[0].Add(0.3, 9.3, 0.0);
  shp_[0].Add(9.7, 9.6, 0.0);
  for (const XY& p : std::vector<XY>{{2.2, 2.3}, {8.1, 2.3}, {8.1, 7.9}, {2.2, 7.9}}) {
    const double in[3] = {p[0], p[1], 0.0}, of[3] = {p[0], p[1], kR};
    shp_[1].Add(in, of);
  }
  NSkvnfShpAr shapes[2] = {shp_[0].shp, shp_[1].shp};
  NSkvnfArea area{};
  area.numshp = 2;
  area.arshpSP = area.wkshpSP = shapes;
  NSkvnfGudCrs gud{};
  int n = 7;
  NSplbfPlyLPnt* pts = nullptr;
  double box[6];
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnCreBas03(&area, nullptr, &n, &pts, box, &gud), -11);
  EXPECT_EQ(NSkvnCreBas03(&area, nullptr, &n, &pts, box, nullptr), -17);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "\n### NSkvnCreBas03 GuideCrv Out of Area: ret = -11 \n"
            "\n### NSkvnCreBas03: ret = -17\n");
  EXPECT_EQ(n, 7);
  EXPECT_EQ(pts, nullptr);
  EXPECT_EQ(gud.gudpassPP, nullptr);
}

// MD mode: a guide of the mid-guide header drawn without heights becomes
// one partition line inside the outline: its transit points lie on the
// guide inside the outline, in order, and its shape is the guide's part
// between the first and the last of them. A guide that starts inside the
// outline does not reach the area at both ends and stops the calculation.
TEST_F(GuideBaseCL, MdPartitionLines) {
  scnmdl::ScanModel m(0.0, 0.0, 1.0, 12, 12, [](double, double) { return kR; },
                      [](int, int) { return std::vector<scnmdl::Stretch>{{-1.0, 11.0}}; }, 0.25,
                      [&](int, int, int, int) { return Id(8); });
  NSkvnxScnSetA[0] = m.pair[0];
  NSkvnxScnSetA[1] = m.pair[1];
  NSkvnxMDFlg = 1;
  const std::vector<XY> poly = {{2.2, 2.3}, {8.1, 2.3}, {8.1, 7.9}, {2.2, 7.9}};
  for (const XY& p : poly) {
    const double in[3] = {p[0], p[1], 0.0}, of[3] = {p[0], p[1], kR};
    shp_[1].Add(in, of);
  }
  struct Case {
    const char* name;
    XY a, b;
    int rc;
  };
  const Case cases[] = {{"across the outline", {0.3, 3.3}, {9.7, 6.1}, 0},
                        {"starts inside", {5.1, 4.7}, {9.7, 6.1}, -14}};
  for (const Case& c : cases) {
    mchtest::ShapeBuilder g;
    g.Init(1);
    NSkvnfArePnt* p0 = g.Add(c.a[0], c.a[1], 0.0);
    g.Add(c.b[0], c.b[1], 0.0)->aF = 3;
    p0->aF = 2;
    g.shp.numcrv = 1;
    g.shp.crvSP = static_cast<NSkvnfShpCrv*>(BmCAllocArea(1, sizeof(NSkvnfShpCrv)));
    g.shp.crvSP[0].numpnt = 2;
    g.shp.crvSP[0].pntSP = p0;
    NSkvnfMidAr are{}, gud{};
    are.id = 0;
    are.type = 1;
    are.aftshp = &shp_[1].shp;
    gud.id = 3;
    gud.type = 2;
    gud.dim = 1;
    gud.bfrshp = &g.shp;
    NSkvnfMidGudHd mid{};
    mid.areSP = &are;
    mid.gudSP = &gud;
    mid.numGud = 1;
    ::testing::internal::CaptureStdout();
    const int rc = NSkvnCreBas03(nullptr, &mid, nullptr, nullptr, nullptr, nullptr);
    const std::string out = ::testing::internal::GetCapturedStdout();
    ASSERT_EQ(rc, c.rc) << c.name << out;
    if (c.rc != 0) {
      EXPECT_EQ(out, "\n [ERROR] CL Calculate end because Guide Line doesn't reach to KAKO-Area\n");
      EXPECT_EQ(mid.numPrt, 0) << c.name;
      g.Free();
      continue;
    }
    EXPECT_EQ(out, "");
    ASSERT_EQ(mid.numPrt, 1) << c.name;
    NSkvnfMidAr& e = mid.prtSP[0];
    EXPECT_EQ(e.id, 0);
    EXPECT_EQ(e.type, 2);
    EXPECT_EQ(e.dim, 1);
    EXPECT_EQ(e.org, 3);
    EXPECT_EQ(e.side, 1);
    EXPECT_EQ(e.reachFlg, 1);
    EXPECT_EQ(mid.guidId, 0);
    std::vector<double> t = Crossings(c.a, c.b, poly);
    ASSERT_EQ(t.size(), 2u);
    if (t[0] > t[1]) std::swap(t[0], t[1]);
    const double len = std::hypot(c.b[0] - c.a[0], c.b[1] - c.a[1]);
    ASSERT_NE(e.afttrsSP, nullptr);
    const NSscnfTrsPntHed& h = *e.afttrsSP;
    ASSERT_GE(h.trsPos, 3);
    EXPECT_EQ(h.trsArea, 0);
    double last = -1;
    for (int i = 0; i < h.trsPos; ++i) {
      const double* q = h.trsPntSP[i].pntA;
      const double along = ((q[0] - c.a[0]) * (c.b[0] - c.a[0]) + (q[1] - c.a[1]) * (c.b[1] - c.a[1])) /
                           (len * len);
      EXPECT_EQ(h.trsPntSP[i].flg, 2);
      EXPECT_GE(along, t[0] - 1e-6) << i;
      EXPECT_LE(along, t[1] + 1e-6) << i;
      EXPECT_GE(along, last) << i;
      last = along;
    }
    // The partition line's shape runs between the first and last points.
    ASSERT_NE(e.bfrshp, nullptr);
    const NSkvnfArePnt* f = e.bfrshp->pntFstSP;
    const NSkvnfArePnt* l = e.bfrshp->pntLstSP;
    ASSERT_NE(f, nullptr);
    EXPECT_NEAR(f->pnt[0], h.trsPntSP[0].pntA[0], 1e-6);
    EXPECT_NEAR(f->pnt[1], h.trsPntSP[0].pntA[1], 1e-6);
    EXPECT_NEAR(l->pnt[0], h.trsPntSP[h.trsPos - 1].pntA[0], 1e-6);
    EXPECT_NEAR(l->pnt[1], h.trsPntSP[h.trsPos - 1].pntA[1], 1e-6);
    BmFreeArea(e.afttrsSP->trsPntSP);
    BmFreeArea(e.afttrsSP);
    NSkvnFreShpAr(e.bfrshp);
    BmFreeArea(e.bfrshp);
    BmFreeArea(mid.prtSP);
    g.Free();
  }
  NSkvnxMDFlg = 0;
}

}  // namespace
