// Memory statistics of the machining module: the scan and trace reports
// against texts written out here, for small counts and for counts whose
// byte figures lie beyond what an int holds (printed whole, not wrapped).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"

namespace {

const std::string kDashes = "memory: -------------------------------------------------------\n";

struct ScanCase {
  const char* name;
  int lines[2];
  std::vector<int> plys[2];  // point counts of the polylines of each direction
  std::string text;
};

TEST(MemStats, ScanReport) {
  const ScanCase cases[] = {
      {"both directions",
       {10, 4},
       {{100, 150}, {100}},
       "\nmemory: xy-Scan Infomation\n"
       "memory:   x-Scan= 10 hon, 250 ten (Used memory = 24000 byte)\n"
       "memory:     Av. 25 (ten/1-hon), 2400 (byte/1-hon)\n"
       "memory:   y-Scan= 4 hon, 100 ten (Used memory = 9600 byte)\n"
       "memory:     Av 25 (ten/1-hon), 2400 (byte/1-hon)\n"
       "memory:   (Total)  14 hon, 350 ten (Used memory = 33600 byte)\n" +
           kDashes +
           "memory: Scan-AVARAGE:  25 (ten/1-hon), 2400 (byte/1-hon)\n"
           "memory: NSplbfPlyLPnt size = 96 byte\n"},
      {"no y lines: no average line for y, averages truncated",
       {3, 0},
       {{10}, {}},
       "\nmemory: xy-Scan Infomation\n"
       "memory:   x-Scan= 3 hon, 10 ten (Used memory = 960 byte)\n"
       "memory:     Av. 3 (ten/1-hon), 320 (byte/1-hon)\n"
       "memory:   y-Scan= 0 hon, 0 ten (Used memory = 0 byte)\n"
       "memory:   (Total)  3 hon, 10 ten (Used memory = 960 byte)\n" +
           kDashes +
           "memory: Scan-AVARAGE:  3 (ten/1-hon), 320 (byte/1-hon)\n"
           "memory: NSplbfPlyLPnt size = 96 byte\n"},
      {"no lines at all: no dashes and no average",
       {0, 0},
       {{}, {}},
       "\nmemory: xy-Scan Infomation\n"
       "memory:   x-Scan= 0 hon, 0 ten (Used memory = 0 byte)\n"
       "memory:   y-Scan= 0 hon, 0 ten (Used memory = 0 byte)\n"
       "memory:   (Total)  0 hon, 0 ten (Used memory = 0 byte)\n"},
      // 30 million points of 96 bytes: 2 880 000 000 bytes, above 2^31.
      {"bytes beyond an int",
       {1000, 500},
       {{20000000, 10000000}, {5000000}},
       "\nmemory: xy-Scan Infomation\n"
       "memory:   x-Scan= 1000 hon, 30000000 ten (Used memory = 2880000000 byte)\n"
       "memory:     Av. 30000 (ten/1-hon), 2880000 (byte/1-hon)\n"
       "memory:   y-Scan= 500 hon, 5000000 ten (Used memory = 480000000 byte)\n"
       "memory:     Av 10000 (ten/1-hon), 960000 (byte/1-hon)\n"
       "memory:   (Total)  1500 hon, 35000000 ten (Used memory = 3360000000 byte)\n" +
           kDashes +
           "memory: Scan-AVARAGE:  23333 (ten/1-hon), 2240000 (byte/1-hon)\n"
           "memory: NSplbfPlyLPnt size = 96 byte\n"},
  };
  for (const ScanCase& c : cases) {
    SCOPED_TRACE(c.name);
    NSkvnIniMemStat();
    for (int d = 0; d < 2; ++d) {
      EXPECT_EQ(NSkvnMemScnNum(d, c.lines[d]), 0);
      for (int n : c.plys[d]) EXPECT_EQ(NSkvnMemScnPnt(d, n), 0);
    }
    // Other directions change nothing.
    NSkvnMemScnNum(2, 99);
    NSkvnMemScnPnt(-1, 99);
    testing::internal::CaptureStdout();
    EXPECT_EQ(NSkvnPrtMemScn(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.text);
  }
}

TEST(MemStats, TraceReport) {
  struct Case {
    const char* name;
    std::vector<int> lines;  // point count of each trace line
    std::string text;
  };
  const Case cases[] = {
      {"none",
       {},
       "\nmemory: Trace-Line Infomation\n"
       "memory:   Line= 0 hon, 0 Ten (Used memory = 0 byte)\n"},
      {"three lines",
       {4, 5, 1},
       "\nmemory: Trace-Line Infomation\n"
       "memory:   Line= 3 hon, 10 Ten (Used memory = 2240 byte)\n" +
           kDashes +
           "memory: Trace-AVARAGE:  3 (ten/1-hon), 746 (byte/1-hon)\n"
           "memory: NSkvnfCLPoint size = 224 byte\n"},
      // 10 million points of 224 bytes: 2 240 000 000 bytes, above 2^31.
      {"bytes beyond an int",
       {6000000, 4000000},
       "\nmemory: Trace-Line Infomation\n"
       "memory:   Line= 2 hon, 10000000 Ten (Used memory = 2240000000 byte)\n" +
           kDashes +
           "memory: Trace-AVARAGE:  5000000 (ten/1-hon), 1120000000 (byte/1-hon)\n"
           "memory: NSkvnfCLPoint size = 224 byte\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NSkvnIniMemStat();
    for (int n : c.lines) {
      NSkvnfCLData dat{};
      dat.numclp = n;
      EXPECT_EQ(NSkvnMemTrsLn(&dat), 0);
    }
    EXPECT_EQ(NSkvnMemTrsLn(nullptr), -1);
    testing::internal::CaptureStdout();
    EXPECT_EQ(NSkvnPrtMemTrs(), 0);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), c.text);
  }
}

}  // namespace
