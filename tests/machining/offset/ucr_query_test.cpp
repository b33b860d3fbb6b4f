// Points against uncut regions, clip points of scan ranges and boundary line
// records.
#include <vector>

#include "tests/machining/support/mch_fixture.h"

namespace {

class UcrQueryTest : public mchtest::MchTest {
 protected:
  void SetUp() override {
    MchTest::SetUp();
    NSkvnxScnPth = 1.0;
  }
  void TearDown() override {
    for (NSkvnfUnCutRegion* u : made_) NSkvnFreUcr00(u);
    MchTest::TearDown();
  }
  // A region of nx x lines at y = 0, 1, ... and ny y lines at x = 0, 1, ...
  NSkvnfUnCutRegion* region(int nx, int ny) {
    const std::int32_t xNo[2] = {nx > 0 ? 0 : -1, nx - 1}, yNo[2] = {ny > 0 ? 0 : -1, ny - 1};
    NSkvnfUnCutRegion* u = nullptr;
    EXPECT_EQ(NSkvnMakUcr00(1, xNo, yNo, &u), 0);
    for (int i = 0; i < nx; ++i) u->xScnSP[i].scnInf.pthPos = i;
    for (int i = 0; i < ny; ++i) u->yScnSP[i].scnInf.pthPos = i;
    made_.push_back(u);
    return u;
  }
  // Ranges on scan path data: x from a to b, parameters pa to pb.
  static void ranges(NSkvnfUnCutRng* s, const std::vector<std::array<double, 4>>& r) {
    s->numRng = static_cast<int>(r.size());
    s->rngSP = static_cast<NSkvnfScnRng*>(
        BmCAllocArea(1, static_cast<int>(r.size() * sizeof(NSkvnfScnRng))));
    for (std::size_t i = 0; i < r.size(); ++i) {
      NSkvnfScnRng& g = s->rngSP[i];
      g.rngStS.pntS[0] = r[i][0];
      g.rngEdS.pntS[0] = r[i][1];
      g.rngStS.pntS[1] = g.rngEdS.pntS[1] = s->scnInf.pthPos;
      g.rngStS.par = r[i][2];
      g.rngEdS.par = r[i][3];
    }
  }
  std::vector<NSkvnfUnCutRegion*> made_;
};

TEST_F(UcrQueryTest, PointOnRange) {
  NSkvnfUnCutRegion* u = region(3, 0);
  ranges(&u->xScnSP[1], {{0, 4, 0.0, 4.0}, {6, 9, 6.0, 9.0}, {5, 8, 10.0, 13.0}});
  int on = -9, rng = -9, end = -9;
  struct Case {
    const char* name;
    double p[3], par;
    int on, rng, end;
  } cases[] = {
      {"near the start, any parameter", {0.005, 1, 0}, 77.0, 1, 0, 1},
      {"inside", {2, 1, 0}, 2.0, 1, 0, 0},
      {"inside, parameter beyond by more than 1e-4", {2, 1, 0}, 4.0002, 0, -1, 0},
      {"inside the third by parameter", {7, 1, 0}, 11.0, 1, 2, 0},
      {"parameter within 1e-4", {7, 1, 0}, 9.00009, 1, 1, 0},
      {"outside all", {20, 1, 0}, 20.0, 0, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(NSkvnChkOnUcr(u, c.p, c.par, 0, 1, &on, &rng, &end), 0);
    EXPECT_EQ(on, c.on);
    EXPECT_EQ(rng, c.rng);
    EXPECT_EQ(end, c.end);
  }
  const double p[3] = {2, 1, 0};
  EXPECT_EQ(NSkvnChkOnUcr(u, p, 0, 0, 3, &on, &rng, &end), -2);
  EXPECT_EQ(NSkvnChkOnUcr(u, p, 0, 1, 0, &on, &rng, &end), -2);
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnChkOnUcr(u, p, 0, 2, 0, &on, &rng, &end), -1);
  ranges(&u->xScnSP[2], {{0, 4, 5.0, 1.0}});
  const double q[3] = {2, 2, 0};
  EXPECT_EQ(NSkvnChkOnUcr(u, q, 0, 0, 2, &on, &rng, &end), -3);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n[NSkvnChkOnUcr ERROR] Input Parameter\n"
            "\n[NSkvnChkOnUcr ERROR] Given Area's Par NG = 5.000000, 1.000000\n");
}

TEST_F(UcrQueryTest, ReferenceScanArea) {
  NSkvnfUnCutRegion* u = region(6, 6);
  struct Case {
    const char* name;
    double p[3];
    std::int32_t want[4];
  } cases[] = {
      {"on the third x line", {2.5, 2, 0}, {1, 3, 2, 3}},
      {"midway", {2.5, 2.5, 0}, {2, 3, 2, 3}},
      {"below the first line", {-3, -3, 0}, {0, 1, 0, 1}},
      {"on the last line", {5, 5, 0}, {4, 5, 4, 5}},
      {"beyond the last line", {50, 50, 0}, {5, 5, 5, 5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::int32_t a[4] = {-1, -1, -1, -1};
    ASSERT_EQ(NSkvnGetRefSA(u, c.p, 0.01, a), 0);
    EXPECT_EQ(std::vector<std::int32_t>(a, a + 4), std::vector<std::int32_t>(c.want, c.want + 4));
  }
  std::int32_t a[4];
  const double p[3] = {1, 1, 0};
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnGetRefSA(region(3, 0), p, 0.01, a), -4);
  EXPECT_EQ(NSkvnGetRefSA(u, p, -1.0, a), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n[NSkvnGetRefSA ERROR] on kvnGRSSub00(): -1\n\n[NSkvnGetRefSA ERROR] Input Parameter\n");
}

// Scan path data with one guide-line point line of 10 points (x = index).
struct Guide {
  NSkvnfUnCutRng s{};
  NSkvnfPntsLin l{};
  double p[10][3] = {};
  NSkvnfScnRng r[2] = {};
  Guide() {
    for (int i = 0; i < 10; ++i) p[i][0] = i;
    l.numPnt = 10;
    l.pntsSP = p;
    s.numLinDat = 1;
    s.linDatSP = &l;
    s.numRng = 2;
    s.rngSP = r;
    for (NSkvnfScnRng& g : r) {
      for (int k = 0; k < 3; ++k) {
        g.boxA[k] = 1.0e9;
        g.boxA[3 + k] = -1.0e9;
      }
      g.clpStS.type = 1;
      g.clpEdS.type = 2;
    }
  }
  void set(NSkvnfCLPtInf* e, double par) {
    e->par = par;
    e->pntS[0] = par;
    e->pntS[1] = 0.5;
  }
};

TEST_F(UcrQueryTest, ClipPoints) {
  Guide g;
  g.set(&g.r[0].clpStS, 2.3);
  g.set(&g.r[0].clpEdS, 5.6);
  int n = 0;
  double (*pts)[3] = nullptr;
  double par[2];
  ASSERT_EQ(NSkvnGetClpPT(8, &g.s, 0, -1, &n, &pts, par), 0);
  ASSERT_EQ(n, 5);
  const double xs[5] = {2.3, 3, 4, 5, 5.6};
  for (int k = 0; k < 5; ++k) EXPECT_EQ(pts[k][0], xs[k]);
  EXPECT_EQ(par[0], 2.3);
  EXPECT_EQ(par[1], 5.6);
  EXPECT_EQ(g.r[0].boxA[0], 2.3);  // the empty box became the points' box
  EXPECT_EQ(g.r[0].boxA[4], 0.5);
  EXPECT_EQ(g.r[0].boxA[3], 5.6);
  BmFreeArea(pts);
  g.set(&g.r[0].clpEdS, 5.0);
  ASSERT_EQ(NSkvnGetClpPT(8, &g.s, 0, -1, &n, &pts, par), 0);
  ASSERT_EQ(n, 4);
  EXPECT_EQ(pts[3][0], 5.0);
  EXPECT_EQ(g.r[0].boxA[3], 5.6);  // a box already set is kept
  BmFreeArea(pts);
  // Mode 7: from the clipped end of range 0 to the clipped start of range 1.
  g.set(&g.r[1].clpStS, 7.5);
  ASSERT_EQ(NSkvnGetClpPT(7, &g.s, 0, 1, &n, &pts, par), 0);
  ASSERT_EQ(n, 4);
  EXPECT_EQ(pts[1][0], 6.0);
  BmFreeArea(pts);
  // Mode 4 takes the clipped ends only for a divided range.
  g.set(&g.r[0].rngStS, 1.0);
  g.set(&g.r[0].rngEdS, 8.0);
  ASSERT_EQ(NSkvnGetClpPT(4, &g.s, 0, -1, &n, &pts, par), 0);
  EXPECT_EQ(n, 8);
  BmFreeArea(pts);
  g.r[0].div = 1;
  ASSERT_EQ(NSkvnGetClpPT(4, &g.s, 0, -1, &n, &pts, par), 0);
  EXPECT_EQ(n, 4);
  BmFreeArea(pts);
  // Refusals.
  EXPECT_EQ(NSkvnGetClpPT(9, &g.s, 0, -1, &n, &pts, par), -1);  // never reads unset records
  EXPECT_EQ(NSkvnGetClpPT(0, &g.s, 0, -1, &n, &pts, par), -1);
  EXPECT_EQ(NSkvnGetClpPT(7, &g.s, 0, 5, &n, &pts, par), -1);
  g.set(&g.r[0].clpEdS, 12.5);
  EXPECT_EQ(NSkvnGetClpPT(8, &g.s, 0, -1, &n, &pts, par), -5);
  g.r[0].clpStS.scnBlk = 1;
  EXPECT_EQ(NSkvnGetClpPT(8, &g.s, 0, -1, &n, &pts, par), -7);
  g.r[0].clpStS.type = g.r[0].clpEdS.type = 0;
  EXPECT_EQ(NSkvnGetClpPT(8, &g.s, 0, -1, &n, &pts, par), -6);
  EXPECT_EQ(pts, nullptr);
  g.r[1].clpStS.scnBlk = 0;
  g.s.numLinDat = 0;
  g.s.linDatSP = nullptr;
  EXPECT_EQ(NSkvnGetClpPT(8, &g.s, 1, -1, &n, &pts, par), 1);
  EXPECT_EQ(n, 0);
}

TEST_F(UcrQueryTest, BoundaryLines) {
  NSkvnfBndLine* b = nullptr;
  ASSERT_EQ(NSkvnMakBnd00(0, &b), 0);
  EXPECT_EQ(b->numLin, 0);
  EXPECT_EQ(b->linSP, nullptr);
  BmFreeArea(b);
  ASSERT_EQ(NSkvnMakBnd00(3, &b), 0);
  ASSERT_EQ(b->numLin, 3);
  for (int i = 0; i < 3; ++i) {
    const NSkvnfUnCutRng& r = b->linSP[i];
    EXPECT_EQ(r.scnInf.pthNo, 0);
    EXPECT_EQ(r.scnInf.scnDir, 7);
    EXPECT_EQ(r.scnInf.pthPos, -1.0e9);
    EXPECT_EQ(r.numRng, 0);
    EXPECT_EQ(r.boxA[2], 1.0e9);
    EXPECT_EQ(r.boxA[5], -1.0e9);
    EXPECT_EQ(r.rngSP, nullptr);
    EXPECT_EQ(r.linDatSP, nullptr);
  }
  BmFreeArea(b->linSP);
  BmFreeArea(b);
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnMakBnd00(-1, &b), -1);
  EXPECT_EQ(b, nullptr);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "\n[NSkvnMakBnd00 ERROR(-1)] Input Parameter\n");
}

}  // namespace
