// Status reports and snaps: the status line with its call chain, value
// arrays in rows, single labelled values and text lines, each read back
// from the snap output of a real trace run.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "base/bdg.h"
#include "base/bdg_internal.h"
#include "tests/base/bdg_fixture.h"

namespace {

using bdg_test::BdgTest;

// ---- Status reports ----

constexpr const char* kNestName[9] = {"", "N1", "N2", "N3", "N4", "N5", "N6", "N7", "N8"};

// N1 calls N2 ... down to Nk, which reports the status.
template <int N>
void Nest(int k) {
  BDG_TRACE(70100 + N, kNestName[N]);
  if constexpr (N < 8) {
    if (N < k) {
      Nest<N + 1>(k);
      return;
    }
  }
  BdgErrSts(-7);
}

struct ChainCase {
  int depth;
  const char* chain;
};

TEST_F(BdgTest, ErrStsWritesTheChainThreeCallersALine) {
  const ChainCase cases[] = {
      {0, ""},
      {1, "N1(70101)\n"},
      {3, "N3(70103)<-N2(70102)<-N1(70101)\n"},
      {4, "N4(70104)<-N3(70103)<-N2(70102)<-N1(70101)\n\n"},
      {5, "N5(70105)<-N4(70104)<-N3(70103)<-N2(70102)\n<-N1(70101)\n"},
      {7, "N7(70107)<-N6(70106)<-N5(70105)<-N4(70104)\n<-N3(70103)<-N2(70102)<-N1(70101)\n\n"},
  };
  for (const ChainCase& c : cases) {
    ASSERT_EQ(Start(""), 0);  // snap off: the report is written anyway
    if (c.depth == 0) BdgErrSts(-7);
    else Nest<1>(c.depth);
    EXPECT_EQ(FinishRaw(), std::string("STATUS = -7 \n") + c.chain) << c.depth;
  }
}

TEST_F(BdgTest, ErrStsIsFlushedAtOnce) {
  ASSERT_EQ(Start(""), 0);
  EXPECT_EQ(BdgErrSts(-3), 0);
  EXPECT_EQ(korvan_test::ReadFile("snapout"), "STATUS = -3 \n");
}

TEST_F(BdgTest, ErrStsWithoutSnapOutputFailsQuietly) {
  EXPECT_LT(BdgErrSts(-3), 0);  // not started
  korvan_test::WriteFile("snapctrl", "SNAP ON\n");
  EXPECT_EQ(BdgFrmIni("snapctrl", "no/such/dir/snapout", nullptr, 6), -1);
  EXPECT_LT(BdgErrSts(-3), 0);
  Nest<1>(2);
}

// ---- Snaps inside a traced function ----

void (*g_body)() = nullptr;

void Snapper() {
  BDG_TRACE(70200, "Snapper");
  g_body();
}

class BdgSnapTest : public BdgTest {
 protected:
  // Runs body inside the traced function and gives what it snapped.
  std::string Snap(void (*body)(), const char* ctl = "SNAP ON\n70200\n") {
    EXPECT_EQ(Start(ctl), 0);
    g_body = body;
    Snapper();
    std::string out = Finish();
    const std::string enter = "ENTER 1 Snapper(70200) hh:mm:ss\n";
    const std::string exit = "EXIT  1 Snapper(70200) hh:mm:ss\n";
    if (out.rfind(enter, 0) != 0 || out.size() < enter.size() + exit.size() ||
        out.compare(out.size() - exit.size(), exit.size(), exit) != 0) {
      ADD_FAILURE() << "trace lines missing:\n" << out;
      return out;
    }
    return out.substr(enter.size(), out.size() - enter.size() - exit.size());
  }
};

const std::int32_t kInts[7] = {1, 2, 3, 4, 5, 6, 7};
const double kDbls[3] = {1.0, 2.0, 3.0};
std::string g_long_string(1024, 'a');

struct SnapCase {
  const char* what;
  void (*body)();
  const char* expect;
};

const SnapCase kSnapCases[] = {
    {"ints in rows of three", [] { Bdgsnp("vals", "%d", kInts, 7, 3); },
     "vals \n"
     "00000 (ADDR) :  1             2             3           \n"
     "00003 (ADDR) :  4             5             6           \n"
     "00006 (ADDR) :  7           \n"},
    {"doubles", [] { Bdgsnp("point", "%E", kDbls, 3, 3); },
     "point \n00000 (ADDR) :  1.000000e+00  2.000000e+00  3.000000e+00\n"},
    {"count 0 shows one value", [] { Bdgsnp("vals", "%d", kInts, 0, 3); },
     "*** The Variable counts(0) is illegal ***\nvals \n00000 (ADDR) :  1           \n"},
    {"columns below 1 give one a row", [] { Bdgsnp("vals", "%d", kInts, 2, -2); },
     "*** The Column counts(-2) is illegal ***\nvals \n"
     "00000 (ADDR) :  1           \n00001 (ADDR) :  2           \n"},
    {"null values", [] { Bdgsnp("vals", "%d", nullptr, 3, 3); }, "vals \n<< NULL >>\n"},
    {"no token writes nothing", [] { Bdgsnp("vals", " % ", kInts, 3, 3); }, ""},
    {"unknown tokens write nothing but the label", [] { Bdgsnp("vals", "%D %n %*d %ld", kInts, 1, 1); },
     "vals \nvals \nvals \nvals \n"},
    {"width and precision", [] { Bdgsnp("v", "%14.3E", kDbls + 1, 1, 1); },
     "v \n00000 (ADDR) :       2.000e+00\n"},
    {"two tokens repeat the label", [] { Bdgsnp("v", "%d %x", kInts + 5, 2, 2); },
     "v \n00000 (ADDR) :  6             7           \nv \n00000 (ADDR) :  6         7       \n"},
    {"string", [] { Bdgsnp("s", "%s", "hello", 1, 1); }, "s \n  [hello]\n"},
    {"string with width", [] { Bdgsnp("s", "%8s", "hello", 1, 1); }, "s \n  [   hello]\n"},
    {"string too long", [] { Bdgsnp("s", "%s", g_long_string.c_str(), 1, 1); },
     "s \n***** Bdgsnp : 1 LINE OVER FLOW ( MAX = 1024 ) *****\n"},
    {"row too long", [] { Bdgsnp("v", "%600d", kInts, 3, 3); },
     "v \n***** Bdgsnp : 1 LINE OVER FLOW ( MAX = 1024 ) *****\n"},
    {"int16", [] {
       static const std::int16_t h[2] = {-1, 0x1234};
       Bdgsnp("h", "%h %i", h, 2, 2);
     },
     "h \n00000 (ADDR) :  ffffffff  1234\nh \n00000 (ADDR) :  -1     4660 \n"},
    {"8-byte words show their first word", [] {
       static const std::uint64_t w[1] = {0x1122334455667788ull};
       Bdgsnp("w", "%X", w, 1, 1);
     },
     "w \n00000 (ADDR) :  55667788\n"},
    {"floats", [] {
       static const float f[2] = {1.5f, -0.25f};
       Bdgsnp("f", "%e %8.2f", f, 2, 2);
     },
     "f \n00000 (ADDR) :  1.500000e+00  -2.500000e-01\nf \n00000 (ADDR) :      1.50     -0.25\n"},
    {"one value each kind", [] {
       BdgSnpVal("i", "%d", 42);
       BdgSnpVal("s", "%s", "abc");
       BdgSnpVal("n", "%s", static_cast<const char*>(nullptr));
       BdgSnpVal("e", "%E", 1.5);
       BdgSnpVal("f", "%f", 0.25);
       BdgSnpVal("w", "%10.3F", 2.0);
       BdgSnpVal("h", "%h", 0x12345);
       BdgSnpVal("k", "%i", 70000);
       BdgSnpVal("x", "%D", 1);
     },
     "i   42          \ns   [abc]\nn   [<NULL>]\ne   1.500000e+00\n"
     "f   0.2500      \nw        2.000\nh   2345\nk   4464 \n"},
    {"polyline block", [] {
       BdgSnpLin("$$%% PLY START");
       BdgSnpLin("3");
       BdgSnpLin("0.0 0.0 0.0");
       BdgSnpLin("$$%% PLY END");
     },
     "$$%% PLY START\n3\n0.0 0.0 0.0\n$$%% PLY END\n"},
};

TEST_F(BdgSnapTest, SnapsWriteTheirValues) {
  for (const SnapCase& c : kSnapCases) {
    EXPECT_EQ(Snap(c.body), c.expect) << c.what;
  }
}

TEST_F(BdgSnapTest, RowLabelsCarryTheElementAddresses) {
  ASSERT_EQ(Start("SNAP ON\n70200\n"), 0);
  g_body = [] { Bdgsnp("vals", "%d", kInts, 4, 3); };
  Snapper();
  char row[64];
  std::snprintf(row, sizeof row, "00003 (%08llx) :",
                static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(kInts + 3)));
  EXPECT_NE(FinishRaw().find(row), std::string::npos) << row;
}

TEST_F(BdgSnapTest, NothingIsSnappedOutsideATracedFrame) {
  ASSERT_EQ(Start("SNAP ON\n"), 0);
  g_body = [] {
    Bdgsnp("vals", "%d", kInts, 2, 2);
    BdgSnpVal("i", "%d", 1);
    BdgSnpLin("text");
    BdgDumpWords("w", "%x", kInts, 2, 2);
  };
  Snapper();  // level 0
  g_body();   // no frame at all
  EXPECT_EQ(Finish(), "");
}

TEST_F(BdgSnapTest, MemcheckModeWritesOnlySnapLabels) {
  EXPECT_EQ(Snap([] {
              Bdgsnp("vals", "%d", kInts, 2, 2);
              BdgSnpVal("i", "%d", 1);
              BdgSnpLin("text");
            },
            "SNAP ON\nMODE MEMCHECK\n70200\n"),
            "vals \n");
}

TEST_F(BdgSnapTest, DumpWordsWritesHexRows) {
  EXPECT_EQ(Snap([] { BdgDumpWords("w", "%x", kInts, 5, 4); }),
            "w \n00000 (ADDR) :  1         2         3         4       \n"
            "00004 (ADDR) :  5       \n");
}

}  // namespace
