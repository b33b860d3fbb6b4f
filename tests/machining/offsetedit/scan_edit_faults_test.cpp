// Every memory request of the scan-line services failed in turn: a failure
// status (or the same result when a parked polyline is only passed over),
// empty outputs, the point arrays of parked polylines released again, and
// the memory manager's counts back where they were.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "base/bm.h"
#include "machining/offsetedit/nskvn_oae.h"
#include "tests/machining/support/scan_line_fixture.h"
#include "tests/support/bm_held.h"

namespace {

using scntest::Line;
using scntest::Pt;
using scntest::ScanGrid;

class ScanEditFaults : public scntest::ScnTest {
 protected:
  void TearDown() override {
    BmFailNth(0);
    ScnTest::TearDown();
  }
  static void Free(NSkvnfPntsLin* l) {
    for (void* a : {static_cast<void*>(l->flgP), static_cast<void*>(l->iDatP),
                    static_cast<void*>(l->dDatP), static_cast<void*>(l->pntsSP)}) {
      if (a != nullptr) BmFreeArea(a);
    }
    *l = NSkvnfPntsLin{};
  }
};

TEST_F(ScanEditFaults, ClipPositionsOnParkedPolylines) {
  StartStore();
  Line line(0, 3, 2.0);
  line.Add({{0, 0}, {1, 0.5, 0, 1}, {2, 1}, {3, 0.5}, {4, 0}});
  line.Add({{6, 0}, {7, 0}, {8, 1}, {9, 0}});
  line.Park();
  PlyIo(true);
  const korvan_test::BmHeld before = korvan_test::BmHeldNow();
  int failed = 0;
  for (std::int64_t n = 1;; ++n) {
    double pos[2] = {6.5, 8.5};
    NSkvnfPntsLin pl{}, tl{};
    BmFailNth(n);
    const int rc = NSkvnClpGetPT(line.lin(), pos, 1, 1, 1e-3, &pl, &tl);
    const bool fired = BmFailFired();
    BmFailNth(0);
    EXPECT_EQ(line.ply(0).PNTP, nullptr);
    EXPECT_EQ(line.ply(1).PNTP, nullptr);
    if (rc != 0) {
      EXPECT_EQ(pl.numPnt, 0) << "request " << n;
      EXPECT_EQ(pl.pntsSP, nullptr) << "request " << n;
      EXPECT_EQ(pl.flgP, nullptr) << "request " << n;
      EXPECT_EQ(tl.pntsSP, nullptr) << "request " << n;
    } else {
      EXPECT_EQ(pl.numPnt, 4) << "request " << n;
    }
    Free(&pl);
    Free(&tl);
    EXPECT_EQ(korvan_test::BmHeldNow().areas, before.areas) << "request " << n;
    if (!fired) {
      EXPECT_EQ(rc, 0);
      break;
    }
    // A polyline that cannot be fetched is passed over; the start lies on
    // the other one.
    ++failed;
  }
  EXPECT_GE(failed, 3);
}

TEST_F(ScanEditFaults, ScanIndexOnParkedPolylines) {
  StartStore();
  Line line(1, 0, 5.0);
  line.Add({{0, 0}, {1, 1}, {2, 0}});
  line.Add({{4, 0}, {5, 0}});
  line.Park();
  PlyIo(true);
  const korvan_test::BmHeld before = korvan_test::BmHeldNow();
  int failed = 0;
  for (std::int64_t n = 1;; ++n) {
    int lno = 0;
    double seg = 1.5, pos[3], par = 0, md = 0;
    std::uint8_t f1, f2;
    NSplbfPlyLPnt* sp;
    const double q[3] = {5.0, 4.5, 0.3};
    BmFailNth(n);
    const int a = NSkvnGetScnPt(line.lin(), 1, &lno, &seg, pos, &f1, &f2, &sp);
    const int b = NSkvnCalScnPt(line.lin(), 3, 0, 1e-6, q, &lno, &par, pos, &md);
    const bool fired = BmFailFired();
    BmFailNth(0);
    EXPECT_EQ(korvan_test::BmHeldNow().areas, before.areas) << "request " << n;
    EXPECT_EQ(line.ply(0).PNTP, nullptr);
    EXPECT_EQ(line.ply(1).PNTP, nullptr);
    if (!fired) {
      EXPECT_EQ(a, 0);
      EXPECT_EQ(b, 0);
      break;
    }
    ++failed;
    EXPECT_TRUE(a == -5 || b == -2) << "request " << n << ": " << a << ", " << b;
  }
  EXPECT_GE(failed, 2);
}

// The projections take their points from the shape's page: a page that
// cannot grow fails the call, and the page is released with the shape.
TEST_F(ScanEditFaults, ProjectionsWhenThePageCannotGrow) {
  NSkvnxOffRad = 1.0;
  ScanGrid grid(
      scn_, [](double, double) { return 0.0; }, 0.25);
  const korvan_test::BmHeld before = korvan_test::BmHeldNow();
  for (int which = 0; which < 2; ++which) {
    int failed = 0;
    for (std::int64_t n = 1;; ++n) {
      NSkvnfShpAr shp{};
      ASSERT_EQ(NSkvnIniShpAr(&shp, 1), 0);
      NSkvnfArePnt st{}, ed{};
      st.ofp[0] = 100.2;
      st.ofp[1] = 200.2;
      ed.ofp[0] = 103.3;
      ed.ofp[1] = 204.3;
      st.pnt[0] = 100.0;
      st.pnt[1] = 200.0;
      BmFailNth(n);
      const int rc = which == 0 ? NSkvnTrsPrjLn(&shp, &st, &ed) : NSkvnTrsBndLn(&shp, &st, &ed);
      const bool fired = BmFailFired();
      BmFailNth(0);
      EXPECT_EQ(NSkvnFreShpAr(&shp), 0);
      EXPECT_EQ(korvan_test::BmHeldNow().areas, before.areas);
      EXPECT_EQ(korvan_test::BmHeldNow().fpages, before.fpages);
      if (!fired) {
        EXPECT_EQ(rc, 0);
        break;
      }
      ++failed;
      EXPECT_EQ(rc, which == 0 ? -2 : -1) << "request " << n;
      EXPECT_EQ(shp.pntFstSP, nullptr) << "request " << n;
    }
    std::printf("projection %d: %d requests failed in turn\n", which, failed);
  }
}

}  // namespace
