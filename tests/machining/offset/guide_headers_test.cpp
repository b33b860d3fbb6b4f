// Guide-line and loop headers from shapes: the guide line of a shape, a
// point guide as a circle (against the chord sagitta and a closed count),
// and loops that always run counterclockwise without a repeated closing
// point (against an independent signed area).
#include <cmath>
#include <string>
#include <vector>

#include "machining/offset/nskvn_ofs_internal.h"
#include "tests/machining/support/mch_fixture.h"
#include "tests/machining/offset/shape_builder.h"
#include "tests/support/bm_held.h"

namespace {

class GuideHeaders : public mchtest::MchTest {
 protected:
  void SetUp() override {
    MchTest::SetUp();
    b_.Init(1);
  }
  void TearDown() override {
    b_.Free();
    MchTest::TearDown();
  }
  mchtest::ShapeBuilder b_;
};

// Twice the signed area of the loop, in its order.
double SignedArea2(const NSscnfLopHed* lop) {
  const int n = lop->lopA[0].numPnt;
  double s = 0.0;
  for (int k = 0; k < n; ++k) {
    const double* a = lop->endA[lop->ordA[k]].pntSP->cpntA;
    const double* c = lop->endA[lop->ordA[(k + 1) % n]].pntSP->cpntA;
    s += (c[0] - a[0]) * (c[1] + a[1]);
  }
  return -s;  // trapezoids: negative for a counterclockwise walk
}

TEST_F(GuideHeaders, ShapeBecomesOneGuideLine) {
  const double pts[4][2] = {{0, 0}, {3, 1}, {4, 5}, {-1, 2}};
  for (const auto& p : pts) b_.Add(p[0], p[1], 7.0);
  NSscnfGidHed* gid = nullptr;
  ASSERT_EQ(NSkvnCnvShpGd(&b_.shp, &gid), 0);
  ASSERT_EQ(gid->numGid, 1);
  EXPECT_EQ(gid->gidA[0].numLin, 3);
  EXPECT_EQ(gid->gidA[0].linIdx, 0);
  EXPECT_EQ(gid->gidA[0].crsPntFlg, 0);
  const double box[4] = {-1, 4, 0, 5};
  for (int k = 0; k < 4; ++k) {
    EXPECT_EQ(gid->boxA[k], box[k]);
    EXPECT_EQ(gid->gidA[0].boxA[k], box[k]);
  }
  for (int i = 0; i < 4; ++i) {
    EXPECT_EQ(gid->pntA[i][0], pts[i][0]);
    EXPECT_EQ(gid->pntA[i][1], pts[i][1]);
  }
  for (int s = 0; s < 3; ++s) {
    EXPECT_EQ(gid->segA[s].gidNo, 0);
    EXPECT_EQ(gid->segA[s].linNo, s);
    EXPECT_EQ(gid->segA[s].sPntNo, s);
    EXPECT_EQ(gid->segA[s].ePntNo, s + 1);
  }
  // Not a point: the circle maker leaves it alone.
  EXPECT_EQ(NSkvnMakGidCr(2.0, 0.01, gid), 0);
  EXPECT_EQ(gid->gidA[0].numLin, 3);
  EXPECT_EQ(gid->pntA[3][0], -1.0);
  EXPECT_EQ(NSkvnFreGidHd(gid), 0);
}

// A guide drawn as one point becomes a closed circle of radius a around it
// whose chords stay within b of it; the point count w is the least that
// lets the chords of angle 2u close the turn.
TEST_F(GuideHeaders, PointGuideBecomesACircle) {
  struct Case {
    const char* name;
    double a, b;
    int w;  // 0: from the sagitta rule below
  };
  const Case cases[] = {
      {"tolerance equal to the radius: there and back", 2.0, 2.0, 3},
      {"tolerance half the radius", 2.0, 1.0, 0},
      {"fine circle", 5.0, 0.01, 0},
      {"tiny tolerance", 1.0, 1e-6, 0},
  };
  for (const Case& c : cases) {
    b_.Free();
    b_ = mchtest::ShapeBuilder{};
    b_.Init(1);
    b_.Add(3.0, 4.0, 0.0);
    b_.Add(3.0 + 5e-8, 4.0, 0.0);
    NSscnfGidHed* gid = nullptr;
    ASSERT_EQ(NSkvnCnvShpGd(&b_.shp, &gid), 0);
    ASSERT_EQ(NSkvnMakGidCr(c.a, c.b, gid), 0) << c.name;
    // The half angle whose chord's sagitta a (1 - cos u) is b.
    const double u = std::acos((c.a - c.b) / c.a);
    const int w = c.w != 0 ? c.w : 2 + static_cast<int>(std::floor(6.283184 / (2 * u)));
    const NSscnfGidLin& l = gid->gidA[0];
    ASSERT_EQ(l.numLin, w - 1) << c.name;
    EXPECT_EQ(gid->pntA[w - 1][0], gid->pntA[0][0]) << c.name;
    EXPECT_EQ(gid->pntA[w - 1][1], gid->pntA[0][1]) << c.name;
    for (int i = 0; i < w; ++i) {
      EXPECT_NEAR(std::hypot(gid->pntA[i][0] - 3.0, gid->pntA[i][1] - 4.0), c.a, 1e-12) << c.name;
    }
    for (int s = 0; s + 1 < w; ++s) {
      const NSscnfGidSeg& g = gid->segA[l.linIdx + s];
      EXPECT_EQ(g.sPntNo, s);
      EXPECT_EQ(g.ePntNo, s + 1);
      if (s + 2 < w) {  // the closing chord may be shorter
        const double mx = (gid->pntA[s][0] + gid->pntA[s + 1][0]) / 2 - 3.0;
        const double my = (gid->pntA[s][1] + gid->pntA[s + 1][1]) / 2 - 4.0;
        EXPECT_NEAR(c.a - std::hypot(mx, my), c.b, 1e-9 * c.a) << c.name << " chord " << s;
      }
    }
    const double box[4] = {3 - c.a, 3 + c.a, 4 - c.a, 4 + c.a};
    for (int k = 0; k < 4; ++k) {
      EXPECT_EQ(gid->boxA[k], box[k]);
      EXPECT_EQ(l.boxA[k], box[k]);
    }
    EXPECT_EQ(NSkvnFreGidHd(gid), 0);
  }
  // A tolerance above the radius is refused; the point stays.
  NSscnfGidHed* gid = nullptr;
  ASSERT_EQ(NSkvnCnvShpGd(&b_.shp, &gid), 0);
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnMakGidCr(1.0, 1.5, gid), -1);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "\n### NSkvnMakGidCr ERROR(-1): ret = -1 \n");
  EXPECT_EQ(gid->gidA[0].numLin, 1);
  EXPECT_EQ(NSkvnFreGidHd(gid), 0);
}

struct LoopCase {
  const char* name;
  int kind;
  std::vector<std::vector<double>> pts;  // x, y, valid (kind 2: offset x + 10)
  int count;                             // points of the loop
};

// Every loop comes back counterclockwise, without coinciding neighbours
// and without a closing point that repeats the first; its points are the
// input (kind 1) or offset (kind 2) positions in the order of the chain or
// its reverse.
TEST_F(GuideHeaders, LoopsRunCounterclockwise) {
  const LoopCase cases[] = {
      {"counterclockwise square", 1, {{0, 0, 1}, {4, 0, 1}, {4, 4, 1}, {0, 4, 1}}, 4},
      {"clockwise square closed", 1, {{0, 0, 1}, {0, 4, 1}, {4, 4, 1}, {4, 0, 1}, {0, 0, 1}}, 4},
      {"clockwise with a doubled point",
       1,
       {{0, 0, 1}, {0, 4, 1}, {0, 4 + 5e-8, 1}, {3, 6, 1}, {5, 1, 1}},
       4},
      {"offset chain skips invalid points",
       2,
       {{0, 0, 1}, {2, 9, 0}, {0, 4, 1}, {4, 4, 1}, {4, 0, 1}},
       4},
  };
  for (const LoopCase& c : cases) {
    b_.Free();
    b_ = mchtest::ShapeBuilder{};
    b_.Init(2);
    for (const auto& p : c.pts) {
      const double in[3] = {p[0], p[1], 1.0};
      const double of[3] = {p[0] + 10, p[1], 2.0};
      b_.Add(in, of, p[2] != 0);
    }
    NSscnfLopHed* lop = nullptr;
    ASSERT_EQ(NSkvnCnvShpLp(c.kind, &b_.shp, &lop), 0) << c.name;
    ASSERT_EQ(lop->numLop, 1);
    const int n = lop->lopA[0].numPnt;
    EXPECT_EQ(n, c.count) << c.name;
    EXPECT_EQ(lop->lopA[0].ordIdx, 0);
    EXPECT_GT(SignedArea2(lop), 0.0) << c.name;
    for (int k = 0; k < n; ++k) {
      const NSplbfPlyLPnt* p = lop->endA[lop->ordA[k]].pntSP;
      const NSplbfPlyLPnt* q = lop->endA[lop->ordA[(k + 1) % n]].pntSP;
      EXPECT_GT(std::hypot(p->cpntA[0] - q->cpntA[0], p->cpntA[1] - q->cpntA[1]), 1e-7) << c.name;
      // The touch point is the input position; the tool centre the offset
      // one for kind 2.
      EXPECT_EQ(p->cpntA[0], p->tpntA[0] + (c.kind == 2 ? 10 : 0)) << c.name;
      EXPECT_EQ(p->cpntA[2], c.kind == 2 ? 2.0 : 1.0) << c.name;
      EXPECT_EQ(p->tpntA[2], 1.0) << c.name;
    }
    EXPECT_EQ(NSkvnFreLopHd(lop), 0);
  }
}

TEST_F(GuideHeaders, RefusalsAndMemoryFailures) {
  NSscnfGidHed* gid = nullptr;
  NSscnfLopHed* lop = nullptr;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnCnvShpGd(&b_.shp, &gid), -11);  // no points
  EXPECT_EQ(NSkvnCnvShpLp(3, &b_.shp, &lop), -11);
  ::testing::internal::GetCapturedStdout();
  for (int i = 0; i < 5; ++i) b_.Add(i, i * i, 0.0);
  // Every memory request failed in turn: a memory status with its line,
  // no header, nothing left behind.
  const korvan_test::BmHeld before = korvan_test::BmHeldNow();
  for (int which = 0; which < 2; ++which) {
    const std::string me = which == 0 ? "NSkvnCnvShpLp" : "NSkvnCnvShpGd";
    const int failed = mchtest::FailEachRequest(
        [&] { return which == 0 ? NSkvnCnvShpLp(1, &b_.shp, &lop) : NSkvnCnvShpGd(&b_.shp, &gid); },
        [&](std::int64_t k, int st, bool fired, const std::string& out) {
          if (!fired) {
            EXPECT_EQ(st, 0);
            EXPECT_EQ(NSkvnFreLopHd(lop), 0);
            EXPECT_EQ(NSkvnFreGidHd(gid), 0);
            lop = nullptr;
            gid = nullptr;
            return;
          }
          EXPECT_LE(st, -11) << me << " request " << k;
          EXPECT_GE(st, which == 0 ? -15 : -14) << me << " request " << k;
          EXPECT_EQ(out.rfind("\n### " + me + " ERROR(" + std::to_string(st) + "): Memory Alloc", 0), 0u)
              << out;
          EXPECT_EQ(lop, nullptr);
          EXPECT_EQ(gid, nullptr);
          EXPECT_EQ(korvan_test::BmHeldNow().areas, before.areas) << me << " request " << k;
        });
    EXPECT_GE(failed, 1);
  }
}

}  // namespace
