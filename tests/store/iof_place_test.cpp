// Where the store places points: page and file capacities from the
// environment, logical addresses of the first puts, best fit among free
// areas, and the free areas given back when groups are deleted.
#include <string>
#include <vector>

#include "tests/store/store_fixture.h"

namespace plb_test {
namespace {

class PlbPlace : public StoreTest {
 protected:
  // The page's free areas of a type as {start, length} pairs.
  static std::vector<std::pair<int, int>> PageFree(int typno) {
    std::vector<std::pair<int, int>> v;
    const NSplbfIofFrL& l = NSplbxIofPolLineS.typA[typno].pagFrl;
    for (int i = 0; i < l.numFre; ++i) v.emplace_back(l.freA[i].start, l.freA[i].length);
    return v;
  }
};

struct CapCase {
  const char* name;
  const char* page;  // null: unset
  const char* file;
  std::int32_t pagCap;
  std::int32_t filCap;
};

// Capacity in points = megabytes * 1,048,576 / 96, rounded down.
const CapCase kCaps[] = {
    {"unset", nullptr, nullptr, 87381, 22369621},
    {"zero", "0", "0", 10922, 10922},
    {"negative", "-3", "-1", 10922, 10922},
    {"no number", "abc", "x1", 10922, 10922},
    {"above the bound", "20", "4096", 174762, 22369621},
    {"at the bound", "16", "2048", 174762, 22369621},
    {"digits then text", "2MB", "3 ", 21845, 32768},
    {"huge", "99999999999999999999", "99999999999999999999", 174762, 22369621},
};

TEST_F(PlbPlace, CapacitiesFromTheEnvironment) {
  for (const CapCase& c : kCaps) {
    SCOPED_TRACE(c.name);
    for (auto [var, val] : {std::pair{"NSPLBPAGESIZ", c.page}, std::pair{"NSPLBFILESIZ", c.file}}) {
      if (val == nullptr) {
        unsetenv(var);
      } else {
        setenv(var, val, 1);
      }
    }
    ASSERT_EQ(NSplbIofInt(), 0);
    EXPECT_EQ(NSplbxIofPolLineS.pagCap, c.pagCap);
    EXPECT_EQ(NSplbxIofPolLineS.filCap, c.filCap);
    ASSERT_EQ(NSplbIofTrm(), 0);
  }
}

TEST_F(PlbPlace, FirstPutsOfAType) {
  Start();
  EXPECT_EQ(PutOk(2, 1, 5, 1), 100);
  EXPECT_EQ(PutOk(2, 1, 10, 2), 600);
  EXPECT_EQ(PutOk(2, 1, 1, 3), 1600);
  // Types have pages of their own.
  EXPECT_EQ(PutOk(3, 1, 7, 4), 100);
}

// A polyline longer than the page goes to file 1 and leaves the page
// unallocated; a short one after it still lands in the page.
TEST_F(PlbPlace, LongFirstPolylineGoesToTheFirstFile) {
  Start(1, 2);
  ASSERT_EQ(NSplbxIofPolLineS.pagCap, 10922);
  NSplbfIofAdr big{};
  ASSERT_EQ(Put(2, 1, 10923, 1, &big), 0);
  EXPECT_EQ(big.logicadr, 101);
  EXPECT_EQ(NSplbxIofPolLineS.typA[2].pagflg, 0);
  EXPECT_EQ(NSplbxIofPolLineS.typA[2].pagSP, nullptr);
  NSplbfIofAdr small{};
  ASSERT_EQ(Put(2, 1, 5, 2, &small), 0);
  EXPECT_EQ(small.logicadr, 100);
  EXPECT_TRUE(GetSame(big, 1));
  EXPECT_TRUE(GetSame(small, 2));
}

TEST_F(PlbPlace, BestFitAmongFreeAreas) {
  NSplbfIofFre recs[] = {{10, 6}, {20, 5}, {40, 5}, {60, 8}};
  NSplbfIofFrL l{4, recs};
  struct {
    int numpnt, start, delnum;
  } cases[] = {
      {5, 20, 2},  // first exact fit
      {4, 20, 2},  // shortest longer area, the lower start of two
      {6, 10, 1},  // exact
      {7, 60, 4},  // the only longer one
      {9, 0, 0},   // none
  };
  for (const auto& c : cases) {
    int start = -1, delnum = -1;
    plbBestFit(&l, 100, c.numpnt, &start, &delnum);
    EXPECT_EQ(start, c.start) << c.numpnt;
    EXPECT_EQ(delnum, c.delnum) << c.numpnt;
  }
  // An area never written fits anything up to its capacity.
  NSplbfIofFrL fresh{0, nullptr};
  int start = -1, delnum = -1;
  plbBestFit(&fresh, 100, 100, &start, &delnum);
  EXPECT_EQ(start, 1);
  plbBestFit(&fresh, 100, 101, &start, &delnum);
  EXPECT_EQ(start, 0);
}

// Best fit through the store: holes left by deleted groups are filled by
// the shortest that takes the polyline.
TEST_F(PlbPlace, HolesOfDeletedGroupsAreReused) {
  Start();
  const int sizes[] = {6, 3, 5, 2, 5, 4};  // groups 1..6 in this order
  for (int g = 0; g < 6; ++g) PutOk(1, g + 1, sizes[g], g);
  // Holes of 6 at 1 and 5 at 10 (groups 1 and 3); 3, 2, 5, 4 stay.
  ASSERT_EQ(NSplbIofPlDel(1, 1), 0);
  ASSERT_EQ(NSplbIofPlDel(1, 3), 0);
  EXPECT_EQ(PageFree(1), (std::vector<std::pair<int, int>>{{1, 6}, {10, 5}, {26, 87356}}));
  EXPECT_EQ(PutOk(1, 7, 4, 7), 1000);  // the 5 at 10 is shorter than the 6 at 1
  EXPECT_EQ(PutOk(1, 8, 6, 8), 100);   // exact
  EXPECT_EQ(PageFree(1), (std::vector<std::pair<int, int>>{{14, 1}, {26, 87356}}));
}

// Two puts of one group deleted give back one record of the whole page.
TEST_F(PlbPlace, DeletedOnlyGroupFreesTheWholePage) {
  Start();
  PutOk(2, 1, 5, 1);
  PutOk(2, 1, 3, 2);
  EXPECT_EQ(PageFree(2), (std::vector<std::pair<int, int>>{{9, 87373}}));
  ASSERT_EQ(NSplbIofPlDel(2, 1), 0);
  EXPECT_EQ(PageFree(2), (std::vector<std::pair<int, int>>{{1, 87381}}));
  EXPECT_EQ(PutOk(2, 1, 7, 3), 100);
}

// A full page keeps one record {0, 0}; the group that ends the page merges
// back into a record that reaches its end.
TEST_F(PlbPlace, FullPageMergesToItsEnd) {
  Start(1, 1);
  PutOk(1, 1, 10917, 1);
  PutOk(1, 2, 5, 2);
  EXPECT_EQ(PageFree(1), (std::vector<std::pair<int, int>>{{0, 0}}));
  ASSERT_EQ(NSplbIofPlDel(1, 2), 0);
  EXPECT_EQ(PageFree(1), (std::vector<std::pair<int, int>>{{10918, 5}}));
  ASSERT_EQ(NSplbIofPlDel(1, 1), 0);
  EXPECT_EQ(PageFree(1), (std::vector<std::pair<int, int>>{{1, 10922}}));
  // A polyline exactly filling the page once more.
  EXPECT_EQ(PutOk(1, 3, 10922, 3), 100);
  EXPECT_EQ(PageFree(1), (std::vector<std::pair<int, int>>{{0, 0}}));
}

}  // namespace
}  // namespace plb_test
