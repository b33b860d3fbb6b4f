// Projection of area shapes with offset points: the order of offset points
// along the outline.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "machining/offset/mch_sort.h"
#include "machining/offset/nskvn_ofs.h"
#include "tests/machining/mch_fixture.h"

namespace {

NSkvnfOfPnt Of(double par, double pd, int tag) {
  NSkvnfOfPnt o{};
  o.par = par;
  o.pntNo = pd;
  o.trsflg = tag;
  return o;
}

// The two keys, each equal when closer than 1e-6.
TEST(OffsetPointOrder, ByPositionThenSecondKey) {
  struct Case {
    const char* name;
    double par1, pd1, par2, pd2;
    int want;
  };
  const Case cases[] = {
      {"position first", 1.0, 9.0, 2.0, 0.0, -1},
      {"position later", 2.0, 0.0, 1.0, 9.0, 1},
      {"positions 1e-6 apart differ", 1.0, 5.0, 1.0 + 1.1e-6, 0.0, -1},
      {"positions within 1e-6: second key", 1.0 + 5e-7, 5.0, 1.0, 0.0, 1},
      {"second key negative first", 3.0, -0.25, 3.0, 0.5, -1},
      {"both within 1e-6", 3.0, 0.5, 3.0 + 9e-7, 0.5 + 9e-7, 0},
  };
  for (const Case& c : cases) {
    const NSkvnfOfPnt a = Of(c.par1, c.pd1, 0), b = Of(c.par2, c.pd2, 0);
    EXPECT_EQ(NSkvnCmpOfPnt(&a, &b), c.want) << c.name;
    EXPECT_EQ(NSkvnCmpOfPnt(&b, &a), -c.want) << c.name;
  }
}

class OffsetPointSort : public mchtest::MchTest {};

// With the module's stable sort, equal keys keep the order they came in;
// the result matches a reference order of rounded keys.
TEST_F(OffsetPointSort, StableAlongTheOutline) {
  std::vector<NSkvnfOfPnt> v;
  const double pars[] = {2.5, 0.25, 2.5, 1.0, 0.25 + 4e-7, 3.75, 1.0, 0.0};
  const double pds[] = {0.0, 1.0, -1.0, 0.0, 1.0, 0.0, 0.0, 0.0};
  for (int i = 0; i < 8; ++i) v.push_back(Of(pars[i], pds[i], i));
  ASSERT_EQ(mch::StableSort(v.data(), 8, 1, NSkvnCmpOfPnt), 0);
  std::vector<int> got;
  for (const NSkvnfOfPnt& o : v) got.push_back(o.trsflg);
  EXPECT_EQ(got, (std::vector<int>{7, 1, 4, 3, 6, 2, 0, 5}));
}

}  // namespace
