// A fixture for the boundary trace: the memory manager started and one work
// page of the trace's size, released and checked for leaks at the end.
#pragma once

#include <cmath>

#include <gtest/gtest.h>

#include "base/bm.h"
#include "boundary/detail_internal.h"
#include "boundary/nsbnd.h"
#include "tests/support/bm_held.h"

class BndPageTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(BmInit(4096), 0);
    held_.Note();
    page_ = BmAllocVpage(777, 40960);
    ASSERT_NE(page_, nullptr);
  }
  void TearDown() override {
    EXPECT_EQ(BmFreeVpage(page_), 0);
    held_.Check();
    BmTerm();
  }

  void* page_ = nullptr;
  korvan_test::BmHeldCheck held_;
};

// Frees the point records of the connecting lines (connecting-line flag 1)
// that the detail calculation made into a line-data list; those of other
// lines stay their owners'.
inline void FreeConnectingLines(const NSbndfCrDLst& list) {
  auto* d = static_cast<NSbndfCrDLinDat*>(list.first);
  for (int k = 0; k < list.num && d != nullptr; ++k, d = d->next) {
    NSbndfTrcPly* p = d->linSP != nullptr ? d->linSP->plySP : nullptr;
    if (p == nullptr || p->conFlg != 1) continue;
    BmFreeArea(p->rgtA);
    BmFreeArea(p->lftA);
    BmFreeArea(p);
  }
}

// The polyline tolerances as the run sets them: DISTANCE, ANGLE,
// TOLERANCE, cos 5 degrees, 1e-5 and cos 3 degrees.
inline NSplbTol RunPlyTols(double dist, double ang, double tol) {
  return NSplbTol{{dist, ang}, tol, std::cos(5.0 * M_PI / 180.0), 1e-5,
                  std::cos(3.0 * M_PI / 180.0)};
}
