// The outer one of two equally large RING shapes: the window of scan lines
// examined (kept within the scan set, also below its first line) and the
// default when no touch run is found.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "tests/machining/support/ucr_scan_fixture.h"

namespace {

using ucrtest::P3;

class OuterShape : public ucrtest::UcrTest {
 protected:
  void TearDown() override {
    NSkvnxPrjPrt = 0;
    UcrTest::TearDown();
  }
};

TEST_F(OuterShape, WindowKeptWithinTheScanSet) {
  struct Case {
    const char* name;
    int stno, edno, lines;
    const char* line;
  };
  const Case cases[] = {
      {"cut at the last line", 3, 12, 8, "  stno=3 edno=12 numslin=8 maxcnt=5\n"},
      {"ten lines", 3, 12, 40, "  stno=3 edno=12 numslin=40 maxcnt=10\n"},
      {"at most ten", 0, 30, 40, "  stno=0 edno=30 numslin=40 maxcnt=10\n"},
      {"below the first line", -3, 6, 8, "  stno=-3 edno=6 numslin=8 maxcnt=7\n"},
      {"beyond the last line", 9, 18, 8, "  stno=9 edno=18 numslin=8 maxcnt=0\n"},
  };
  const std::vector<P3> sq1 = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
  const std::vector<P3> sq2 = {{2, 2, 0}, {8, 2, 0}, {8, 8, 0}, {2, 8, 0}};
  ucrtest::AreaBuild ab(2, {{sq1}, {sq2}});
  for (auto& s : ab.pts)
    for (NSkvnfArePnt& p : s) p.pF = 1;
  for (std::size_t s = 0; s < 2; ++s) ab.shps[s].pntFstSP = ab.pts[s].data();
  NSkvnxPrjPrt = 1;
  for (const Case& c : cases) {
    ucrtest::ScanSets sets(ucrtest::ScanSets::Lines(static_cast<std::size_t>(c.lines)),
                           ucrtest::ScanSets::Lines(static_cast<std::size_t>(c.lines)));
    int outsid = -1;
    testing::internal::CaptureStdout();
    EXPECT_EQ(NSkvnChkOutId(&ab.area, 0, 0, c.stno, c.edno, 1, 1, 2, &outsid), 0) << c.name;
    const std::string out = testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(std::string("check outsid\n") + c.line), std::string::npos)
        << c.name << ":\n"
        << out;
    // No touch run on any line: the first shape stays the outer one.
    EXPECT_EQ(outsid, 1) << c.name;
    EXPECT_NE(out.find("  check outsid = 1\n"), std::string::npos) << c.name;
  }
}

}  // namespace
