// CL debug dumps: the CL path list in the snap output, and the CL point at
// the DBGINFOPRT debug point on standard output, against texts written here.
#include <cinttypes>
#include <cstdio>
#include <string>
#include <vector>

#include "machining/pathout/nskvn_out.h"
#include "tests/machining/support/mch_fixture.h"

namespace {

using mchtest::MchTest;
using mchtest::SnapTest;

class DbgCLTest : public MchTest {
 protected:
  void SetUp() override {
    MchTest::SetUp();
    NSkvnxDbgInfA[0] = 1.0;
    NSkvnxDbgInfA[1] = 2.0;
    NSkvnxDbgInfA[2] = 3.0;
    NSkvnxDbgInfA[3] = 0.5;
    NSkvnxOffLvl = 4;
  }
  void TearDown() override {
    NSkvnxOffLvl = 0;
    MchTest::TearDown();
  }
  // A chain of CL points at the given x (y = 2, z = 3) with the given types.
  void Chain(const std::vector<double>& xs, const std::vector<int>& types) {
    pts_.assign(xs.size(), NSkvnfCLPoint{});
    for (std::size_t i = 0; i < xs.size(); ++i) {
      NSkvnfCLPoint& p = pts_[i];
      p.no = static_cast<int>(i) + 1;
      p.clptS.type = types[i];
      p.clptS.pntS[0] = xs[i];
      p.clptS.pntS[1] = 2.0;
      p.clptS.pntS[2] = 3.0;
      p.clptS.par = 0.25 * static_cast<double>(i);
      p.preSP = i > 0 ? &pts_[i - 1] : nullptr;
      p.nxtSP = i + 1 < xs.size() ? &pts_[i + 1] : nullptr;
    }
    dat_ = NSkvnfCLData{};
    dat_.clno = 7;
    dat_.numclp = static_cast<int>(xs.size());
    dat_.clPntSP = pts_.data();
  }
  static std::string Pt(int no, int type, double x, double par) {
    char b[400];
    std::snprintf(b, sizeof b,
                  "2, CL Point Infomation\n"
                  "   No %3d, Type: %d, Clip: 0(0), Koshi: 0, Trace: 0/    0, Scan-Block:   0\n"
                  "   x,y,z = %lf, 2.000000, 3.000000\n"
                  "   par   = %lf, clippar = 0.000000\n",
                  no, type, x, par);
    return b;
  }
  static std::string Head(int clNo) {
    char b[200];
    std::snprintf(b, sizeof b,
                  "\n--- Debug Infomation ------------------------------------\n"
                  "1, CL Infomation\n   CL No        = %d\n   OffSet Level = 4\n",
                  clNo);
    return b;
  }
  std::string Run(const NSkvnfCLData* dat, const NSkvnfCLInfHed* hed, int n,
                  const NSplbfPlyLPnt* pnt, int* st) {
    testing::internal::CaptureStdout();
    *st = NSkvnDspDbgCL(7, dat, hed, n, pnt);
    return testing::internal::GetCapturedStdout();
  }
  std::vector<NSkvnfCLPoint> pts_;
  NSkvnfCLData dat_{};
};

TEST_F(DbgCLTest, FirstMatchingPointOnly) {
  // Points 2 and 3 both lie at the debug point; only the first is shown.
  Chain({0.0, 1.2, 0.9, 5.0}, {1, 1, 1, 1});
  int st = 1;
  EXPECT_EQ(Run(&dat_, nullptr, 0, nullptr, &st), Head(7) + Pt(2, 1, 1.2, 0.25));
  EXPECT_EQ(st, 0);
}

TEST_F(DbgCLTest, ToleranceIsStrictInEachAxis) {
  struct Case {
    const char* name;
    double dx;
    bool match;
  };
  const Case cases[] = {{"inside", 0.49, true},
                        {"exactly the tolerance", 0.5, false},
                        {"beyond", 0.51, false},
                        {"inside below", -0.49, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Chain({1.0 + c.dx}, {1});
    int st = 1;
    std::string out = Run(&dat_, nullptr, 0, nullptr, &st);
    EXPECT_EQ(st, 0);
    EXPECT_EQ(out.empty(), !c.match);
  }
}

TEST_F(DbgCLTest, TypeFivePointShowsNearestOtherNeighbours) {
  // Point 3 is the match and of type 5: its nearest non-5 neighbours are 1 and 5.
  Chain({9.0, 9.0, 1.0, 9.0, 9.0}, {2, 5, 5, 5, 1});
  int st = 1;
  EXPECT_EQ(Run(&dat_, nullptr, 0, nullptr, &st),
            Head(7) + Pt(3, 5, 1.0, 0.5) + Pt(1, 2, 9.0, 0.0) + Pt(5, 1, 9.0, 1.0));
}

TEST_F(DbgCLTest, InfoListEntryAndPointArray) {
  std::int32_t parents[2] = {1, 3};
  NSkvnfCLInf inf[2] = {};
  inf[0].No = 6;
  inf[1].No = 7;
  inf[1].Lvl = 2;
  inf[1].clType = NSkvncCLSeq;
  inf[1].preId = 3;
  inf[1].parentP = parents;
  NSkvnfCLInfHed hed{0, 2, 2, inf};
  char entry[200];
  std::snprintf(entry, sizeof entry,
                "   CL No        = 7\n   OffSet Level = 2\n   CL Type      = 2\n"
                "   Pre. CL No   = 3 (" BDG_ADR ")\n",
                BdgAdr(parents));

  // No CL point matches: the point array's first tool centre at the point is used.
  Chain({5.0}, {1});
  NSplbfPlyLPnt arr[3] = {};
  for (NSplbfPlyLPnt& p : arr) {
    p.cpntA[0] = 1.0;
    p.cpntA[1] = 2.0;
    p.cpntA[2] = 3.0;
  }
  arr[0].cpntA[2] = 9.0;
  int st = 1;
  EXPECT_EQ(Run(&dat_, &hed, 3, arr, &st),
            Head(7) + entry + "   Debug Point is made NSkvnPrjLin00()\n");
  EXPECT_EQ(st, 0);

  // Without CL data the array alone is searched; nothing matching prints nothing.
  arr[1].cpntA[2] = arr[2].cpntA[2] = 9.0;
  EXPECT_EQ(Run(nullptr, &hed, 3, arr, &st), "");
  EXPECT_EQ(st, 0);
  EXPECT_EQ(Run(nullptr, &hed, 0, nullptr, &st), "");
  EXPECT_EQ(st, -1);
}

TEST_F(SnapTest, PathListDump) {
  NSplbfPlyLPnt p[2] = {};
  p[1].cpntA[0] = 1.0;
  NSplbfEltPPts e[2] = {};
  e[0].numPnt = 2;
  e[0].pntsSP = p;
  e[0].nextSP = &e[1];
  NSplbfPthPts h{};
  h.numEltPPts = 2;
  h.boxAA[0][0] = -1;
  h.boxAA[0][1] = 1;
  h.stPntA[2] = 5;
  h.eltPPtsSP = e;
  std::string elt0 = Traced([&] { return NSkvnDspEltPP(&e[0]); });
  std::string elt1 = Traced([&] { return NSkvnDspEltPP(&e[1]); });
  int st = 1;
  std::string out = Traced([&] { return NSkvnDspPthPt(&h); }, &st);
  EXPECT_EQ(st, 0);
  EXPECT_EQ(out,
            "*** 工具経路のダンプ [ NSplbfPthPts型 ] *****************\n"
            "[経路のヘッダ部(NSplbfPthPts)]\n"
            "   経路の本数    : 2\n"
            "   経路のMin/Max : -1.000000,0.000000,0.000000\n"
            "                 : 1.000000,0.000000,0.000000\n"
            "   経路の始点    : 0.000000,0.000000,5.000000\n"
            "   経路の終点    : 0.000000,0.000000,0.000000\n" +
                elt0 + elt1);
  EXPECT_EQ(Traced([&] { return NSkvnDspPthPt(nullptr); }, &st), "");
  EXPECT_EQ(st, -1);
}

}  // namespace
