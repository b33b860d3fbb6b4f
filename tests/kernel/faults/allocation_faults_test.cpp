// Every allocation of the main query and construction entries made to fail
// in turn: the memory manager's fault plan fails request n = 1, 2, ... of
// one call until a call passes all of its requests. Each failed call must
// end with a failure status, hand out nothing and leave the memory manager
// holding what it held before; the sanitizers catch a use of what a failure
// path released.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "base/bm.h"
#include "kernel/base/wm.h"
#include "kernel/construct/surface_internal.h"
#include "kernel/construct/sweep_internal.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/construct/ysurface.h"
#include "kernel/construct/ysweep.h"
#include "kernel/curvequery/bounded_internal.h"
#include "kernel/curvequery/ybounded.h"
#include "kernel/curvequery/ycurvequery.h"
#include "kernel/intersect/yintersect.h"
#include "kernel/oncurve/uv_internal.h"
#include "kernel/oncurve/yoncurve.h"
#include "kernel/oncurve/yuvcurve.h"
#include "kernel/spline/yspline.h"
#include "kernel/surfacequery/yinvert.h"
#include "kernel/surfacequery/ynearsurf.h"
#include "kernel/surfacequery/ysurfacequery.h"
#include "kernel/trim/ytrim.h"
#include "tests/kernel/base/eval_test_support.h"
#include "tests/kernel/trim/trim_test_support.h"
#include "tests/support/bm_held.h"

namespace {

using korvan_test::BmHeld;
using korvan_test::BmHeldNow;

const double kTol[2] = {1e-6, 1e-4};

// One entry under test: run calls it once and returns its status; release
// frees what a successful call handed out. ok is the status of a call that
// met no failure.
struct Entry {
  std::string name;
  std::function<int()> run;
  std::function<void()> release;
  int ok = 0;
};

// Walks the entry through every allocation failure.
void Walk(const Entry& e) {
  SCOPED_TRACE(e.name);
  const ::testing::TestResult* result =
      ::testing::UnitTest::GetInstance()->current_test_info()->result();
  const int parts = result->total_part_count();
  const BmHeld before = BmHeldNow();
  ASSERT_EQ(e.run(), e.ok) << "the call without faults";
  e.release();
  int failed = 0;
  for (std::int64_t n = 1;; ++n) {
    BmFailNth(n);
    const int st = e.run();
    const bool fired = BmFailFired();
    BmFailNth(0);
    if (!fired) {
      EXPECT_EQ(st, e.ok) << "after " << n - 1 << " requests";
      e.release();
      break;
    }
    ++failed;
    EXPECT_LT(st, 0) << "request " << n << " failed, yet status " << st;
    if (st == e.ok) e.release();
    const BmHeld now = BmHeldNow();
    EXPECT_EQ(now.areas, before.areas) << "areas left after request " << n << " failed";
    EXPECT_EQ(now.vpages, before.vpages) << "pages left after request " << n << " failed";
    EXPECT_EQ(now.fpages, before.fpages) << "fixed pages left after request " << n;
    if (result->total_part_count() != parts) break;  // one report per entry
    ASSERT_LT(n, 100000) << "no end to the requests";
  }
  EXPECT_GT(failed, 0) << "the entry asked for no memory";
  std::printf("%-64s %4d allocations failed in turn\n", e.name.c_str(), failed);
}

class AllocationFaultTest : public evaltest::EvalTest {
 protected:
  void TearDown() override {
    BmFailNth(0);
    EvalTest::TearDown();
  }

  // A planar cubic through four segments (Bezier form), made by the
  // constructor outside the fault plan.
  YCrv* Cubic(double lift) {
    std::vector<double> cp;
    for (int i = 0; i <= 12; ++i) {
      const double x = i / 3.0;
      cp.insert(cp.end(), {x, lift + ((i % 3 == 1) ? 1.5 : (i % 3 == 2 ? -1.0 : 0.2 * x)), 0.0});
    }
    const double brk[5] = {0, 1, 2, 3, 4};
    YCrv* c = nullptr;
    EXPECT_EQ(ygfc00(3, 3, 4, cp.data(), brk, 0, kTol, &c), 0);
    crvs_.push_back(c);
    return c;
  }

  // A bicubic free surface over 2 x 2 patches, gently curved.
  YSrf* Patch() {
    evaltest::FreeSrfShape f;
    f.brku = {0, 1, 2};
    f.brkv = {0, 1, 2};
    f.unimltu = f.unimltv = 1;
    f.nup = f.nvp = 5;
    for (int j = 0; j < 5; ++j)
      for (int i = 0; i < 5; ++i)
        f.cp.insert(f.cp.end(), {1.0 * i, 1.0 * j, 0.3 * ((i - 2) * (i - 2) - (j - 2) * (j - 2))});
    return FreeSurface(f);
  }

  // The plane z = 0 trimmed to 0..4 x 0..2 (one loop of four lines).
  YSrf* TrimmedPlane() {
    const double o[3] = {0, 0, 0}, n[3] = {0, 0, 1}, bx[3] = {1, 0, 0};
    const double mm[4] = {0, 4, 0, 2};
    YSrf* s = nullptr;
    EXPECT_EQ(ygpl00(o, n, bx, mm, kTol, &s), 0);
    if (s != nullptr) srfs_.push_back(s);
    return s;
  }
};

TEST_F(AllocationFaultTest, EveryEntryFailsCleanlyAtEveryAllocation) {
  YCrv* a = Cubic(0.0);
  YCrv* b = Cubic(0.1);
  YSrf* patch = Patch();
  YSrf* plane = TrimmedPlane();
  ASSERT_TRUE(a && b && patch && plane);
  // Line crossing the cubic a few times, as a second free curve.
  std::vector<double> lcp = {0, 0.4, 0, 4, 0.2, 0};
  const double lbrk[2] = {0, 1};
  YCrv* line = nullptr;
  ASSERT_EQ(ygfc00(3, 1, 1, lcp.data(), lbrk, 0, kTol, &line), 0);
  crvs_.push_back(line);

  // A bicubic Bezier patch from the surface constructor, with its loops.
  std::vector<double> net;
  for (int j = 0; j < 4; ++j)
    for (int i = 0; i < 4; ++i) net.insert(net.end(), {1.0 * i, 1.0 * j, 0.2 * (i - 1.5) * (j - 1.5)});
  const double unit[2] = {0, 1};
  YSrf* fs = nullptr;
  ASSERT_EQ(ygfs00(3, 3, 1, 1, net.data(), unit, unit, 0, 0, 0, 0, kTol, &fs), 0);
  srfs_.push_back(fs);

  // A segment going on smoothly from the end of a (along its last
  // control leg), a circle and an ellipse.
  const double on[6] = {4, 0.8, 0, 4 + 1.0 / 3.0, 2.6, 0};
  YCrv* next = nullptr;
  ASSERT_EQ(ygfc00(3, 1, 1, on, lbrk, 0, kTol, &next), 0);
  crvs_.push_back(next);
  const double centre[3] = {2, 0.3, 0}, nz[3] = {0, 0, 1}, bx[3] = {1, 0, 0};
  YCrv* circle = nullptr;
  ASSERT_EQ(ygcl00(3, centre, nz, 1.0, kTol, &circle), 0);
  crvs_.push_back(circle);
  YCrv* ellipse = nullptr;
  ASSERT_EQ(ygel00(3, centre, bx, 2.0, 0.7, nz, kTol, &ellipse), 0);
  crvs_.push_back(ellipse);

  YHead* head = nullptr;
  YCrv* crv = nullptr;
  YSrf* srf = nullptr;
  int incre = 0, incpos = 0;
  auto free_srf = [&] {
    WmFreeSfC(srf);
    srf = nullptr;
  };
  int prs = 0;
  YPcbData* pcb = nullptr;
  double d = 0.0;
  int st = 0;
  auto free_head = [&] {
    WmFreeCn(head);
    head = nullptr;
  };
  auto free_crv = [&] {
    WmFreeCvC(crv);
    crv = nullptr;
  };
  const std::vector<double> ccp = [] {
    std::vector<double> v;
    for (int i = 0; i <= 9; ++i) v.insert(v.end(), {0.5 * i, (i % 2) * 0.7, 0.1 * i});
    return v;
  }();
  const double cbrk[4] = {0, 1, 2, 3};

  const std::vector<Entry> entries = {
      {"nearest point on a free curve (ynpc00)",
       [&] {
         const double p[3] = {1.7, 2.0, 0.5};
         return ynpc00(3, p, a, kTol, &d, &st, &head);
       },
       free_head},
      {"nearest point inside a trimmed plane (ynps00)",
       [&] {
         const double p[3] = {0.5, 0.3, 1.0};
         return ynps00(p, plane, kTol, &d, &st, &head);
       },
       free_head},
      {"nearest point beside a trimmed plane, on its boundary (ynps00)",
       [&] {
         const double p[3] = {5.0, 1.0, 1.0};
         return ynps00(p, plane, kTol, &d, &st, &head);
       },
       free_head},
      {"inversion on a free surface (yvsp01)",
       [&] {
         const double p[3] = {1.0, 1.0, 0.0};
         double uv[2];
         int io = 0;
         return yvsp01(patch->bsrf_p, p, kTol, uv, &io);
       },
       [] {}},
      {"crossings of two free curves (yxcc00)",
       [&] { return yxcc00(3, a, line, 0, nullptr, kTol, 20, &head); }, free_head},
      {"bounded copy of a free curve (ydcv00)",
       [&] { return ydcv00(a, 0.5, 3.2, 0, kTol, &crv); }, free_crv},
      {"free curve constructor (ygfc00)",
       [&] { return ygfc00(3, 3, 3, ccp.data(), cbrk, 0, kTol, &crv); }, free_crv},
      {"in/out of a trimmed plane (ykio00)",
       [&] {
         const double uv[2] = {4.0, 1.0};
         pcb = nullptr;
         return ykio00(plane, uv, kTol, &pcb);
       },
       [&] {
         WmFreeWk(pcb);
         pcb = nullptr;
       },
       1},
      {"uv curve of a free curve on a plane (ysuv00, curve form)",
       [&] { return ysuv00(a, plane, 0, 0, 0, 1, 1e-3, kTol, &prs, &crv); }, free_crv},
      {"uv curve of a free curve on a plane (ysuv00, point form)",
       [&] { return ysuv00(a, plane, 0, 0, 0, 2, 1e-3, kTol, &prs, &crv); }, free_crv},
      {"nearest point on an ellipse (ynpc00)",
       [&] {
         const double p[3] = {2.5, 1.9, 0.4};
         return ynpc00(3, p, ellipse, kTol, &d, &st, &head);
       },
       free_head},
      {"crossings of a circle and an ellipse (yxcc00)",
       [&] { return yxcc00(3, circle, ellipse, 0, nullptr, kTol, 20, &head); }, free_head},
      {"crossings of a free curve and a circle (yxcc00)",
       [&] { return yxcc00(3, a, circle, 0, nullptr, kTol, 20, &head); }, free_head},
      {"join of two free curves (yjcv00)",
       [&] { return yjcv00(a, next, kTol, &crv); }, free_crv},
      {"perpendicular feet on a free curve (yhpc00)",
       [&] {
         const double p[3] = {2.0, 3.0, 0.0};
         return yhpc00(3, p, a, 0, nullptr, kTol, 10, &head);
       },
       free_head},
      {"free surface constructor (ygfs00)",
       [&] { return ygfs00(3, 3, 1, 1, net.data(), unit, unit, 0, 0, 0, 0, kTol, &srf); },
       free_srf},
      {"nearest point on a free surface (ynps00)",
       [&] {
         const double p[3] = {1.2, 2.1, 1.0};
         return ynps00(p, fs, kTol, &d, &st, &head);
       },
       free_head},
      {"inversion on a trimmed free surface (yvsp00)",
       [&] {
         const double p[3] = {1.5, 1.5, 0.0};
         double uv[2];
         return yvsp00(fs, p, kTol, uv);
       },
       [] {}},
      {"bounded copy of a free surface (ydsf10)",
       [&] {
         const double lo[2] = {0.2, 0.1}, hi[2] = {0.8, 0.7};
         return ydsf10(fs, lo, hi, kTol, &srf);
       },
       free_srf},
      {"break insertion into a free surface (ymfs00)",
       [&] { return ymfs00(fs, 1, 0.4, kTol, &srf, &incre, &incpos); }, free_srf},
      {"iso curve of a free surface (yspr00)",
       [&] { return yspr00(fs, 1, 0.3, kTol, &crv); }, free_crv},
      {"tabulated cylinder over a free curve (ygtb00)",
       [&] {
         const double up[3] = {0, 0, 1};
         return ygtb00(a, up, 1.0, 1.0, kTol, &srf);
       },
       free_srf},
  };
  for (const Entry& e : entries) Walk(e);
}

// The trimming entries on the plane 0..10 x 0..6 with a square hole.
class TrimmedFaultTest : public dsctest::TrimSurfaceTest {
 protected:
  void TearDown() override {
    BmFailNth(0);
    TrimSurfaceTest::TearDown();
  }
};

TEST_F(TrimmedFaultTest, EveryEntryFailsCleanlyAtEveryAllocation) {
  YSrf* s = PlaneWithHole();
  YCrv* c3 = Line(3, -1, 3, 11, 3);
  YCrv* c2 = Line(2, -1, 3, 11, 3);
  ASSERT_TRUE(s && c3 && c2);
  YGpaHead* gpa = nullptr;
  YDscHead* dsc = nullptr;
  YPcbData* pcb = nullptr;
  const std::vector<Entry> entries = {
      {"boundary records of a plane with a hole (ygpaJ0)",
       [&] { return ygpaJ0(s, 0, 0, 0, dsctest::kTol, &gpa); },
       [&] {
         ygpaLdl(gpa);
         gpa = nullptr;
       }},
      {"dissection of a line across a plane with a hole (ydscJ0)",
       [&] { return ydscJ0(s, c3, c2, dsctest::kTol, &dsc); },
       [&] {
         ydscLdl(dsc);
         dsc = nullptr;
       }},
      {"in/out on the border of the hole (ykio00)",
       [&] {
         const double uv[2] = {4.0, 3.0};
         pcb = nullptr;
         return ykio00(s, uv, dsctest::kTol, &pcb);
       },
       [&] {
         WmFreeWk(pcb);
         pcb = nullptr;
       },
       1},
  };
  for (const Entry& e : entries) Walk(e);
}

}  // namespace
