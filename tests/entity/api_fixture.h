// Fixture of the entity store's tests: the memory manager and the file
// layer started, the page file in the test's directory, the store started
// and ended around each test; small models written with the independent
// figure writer and opened through the store.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdint>
#include <string>
#include <vector>

#include "base/bdg.h"
#include "base/bf.h"
#include "base/bm.h"
#include "entity/fig_internal.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "entity/page_internal.h"
#include "tests/support/bm_held.h"
#include "tests/support/entity_encoder.h"
#include "tests/support/example_case.h"
#include "tests/support/figure_writer.h"
#include "tests/support/test_dirs.h"

namespace apitest {

using korvan_test::FigModel;

class StoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("FIGUREPAGE", "pagefile", 1);
    ASSERT_EQ(BmInit(4096), 0);
    held_.Note();
    ASSERT_EQ(Bfini(), 0);
    ASSERT_EQ(NSapiInit(), 0);
  }
  void TearDown() override {
    if (NSapiStarted()) NSapiTerm();
    BdgFrmTrm();
    Bftrm();
    held_.Check();
    BmTerm();
    unsetenv("FIGUREPAGE");
  }

  korvan_test::BmHeldCheck held_;

  // Writes the model into a file and opens it; the model number, or the
  // open's status when it failed.
  static std::int32_t Open(const FigModel& m, const std::string& name = "model.fig",
                           double* mtx = nullptr) {
    korvan_test::WriteFile(name, korvan_test::BuildFigure(m));
    std::int32_t fd = 0;
    int rc = NSapiGetOpn(nullptr, name.c_str(), mtx, &fd);
    return rc == 0 ? fd : rc;
  }
};

// Id of index k of model fd.
inline std::int32_t Id(std::int32_t fd, std::int32_t k) { return NSapiMkId(fd, k); }

// An entity record handed out by the store, released when it goes.
struct Rec {
  NSentRec* p = nullptr;
  Rec() = default;
  Rec(const Rec&) = delete;
  Rec& operator=(const Rec&) = delete;
  ~Rec() {
    if (p != nullptr) NSapiWkFree01(1, &p);
  }
  template <class T>
  const T* atr() const {
    return static_cast<const T*>(p->atrP);
  }
};

// An int32 array handed out by a query, released when it goes.
struct Ids {
  std::int32_t* p = nullptr;
  std::int32_t n = 0;
  Ids() = default;
  Ids(const Ids&) = delete;
  Ids& operator=(const Ids&) = delete;
  ~Ids() { NSapiWkFree02(p); }
  std::vector<std::int32_t> vec() const { return std::vector<std::int32_t>(p, p + n); }
};

// Stored one-block form of a record without its 32-byte head, as the
// independent encoder writes it (no spare tail).
entenc::Bytes Stored(const NSentRec* rec, std::size_t n);

// Small topology models (planes and lines unless said otherwise).
// A 2 x 2 grid of unit squares on z = 0: curves 1-12 (6 along x, then 6
// along y), faces 13-16, surface set 17; vertices 1-9 row by row.
FigModel Grid2x2();
// An open cylinder (radius 5 about the z axis, height 10) closed by one seam
// line: curves 1 bottom arc, 2 top arc, 3 seam; face 4; set 5; vertices 1
// (bottom) and 2 (top).
FigModel CylinderSeam();
// Two unit squares side by side (x 0..2, y 0..1): curves 1-7 (3 along x at
// y 0, 3... see the builder), faces 8 and 9, set 10; vertices 1-6.
FigModel OpenStrip();
// A square plate with two square holes: one face, three loops.
FigModel HoledPlate();

}  // namespace apitest
