// Cut lines of the divided CL: the cut-position file against an independent
// writer and reader, the repair copies, and the division of cut lines (CL
// count, division points, their flags and CL points).
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "machining/clmake/nskvn_clm_internal.h"
#include "tests/machining/support/cl_fixture.h"
#include "tests/support/cut_line_files.h"

namespace {

using cltest::ClTest;
using korvan_test::CutPosRec;

constexpr char kNumFile[] = "./path/DbgFlNum";

CutPosRec SampleRec(int i) {
  CutPosRec r;
  r.id = i;
  r.rngID = 10 + i;
  r.fp = i == 1 ? -1 : 1000 * i;
  r.useTngVct = i % 2;
  r.type = i == 1 ? 4 : i;
  r.crvLng = 12.5 + i;
  r.st.id = 7;
  r.st.crvID = 4;
  r.st.refCrv = -2;
  r.st.useFlg = 200;
  r.st.tPar = 3.25;
  r.st.uv = {-1.5, 2.5};
  r.st.pnt = {1, 2, 3};
  r.st.nrm = {0, 0, 1};
  r.st.tng = {1e-300, -0.0, 1e300};
  r.ed = r.st;
  r.ed.pnt = {4, 5, 6.0 + i};
  return r;
}
NSkvnfDivPnt ToPnt(const korvan_test::CutPntRec& p) {
  NSkvnfDivPnt d{};
  d.id = p.id;
  d.crvID = p.crvID;
  d.refCrv = p.refCrv;
  d.useFlg = p.useFlg;
  d.tPar = p.tPar;
  std::memcpy(d.uvParA, p.uv.data(), sizeof d.uvParA);
  std::memcpy(d.pntS, p.pnt.data(), sizeof d.pntS);
  std::memcpy(d.nrmVctS, p.nrm.data(), sizeof d.nrmVctS);
  std::memcpy(d.tngVctS, p.tng.data(), sizeof d.tngVctS);
  return d;
}
void ExpectPnt(const NSkvnfDivPnt& d, const korvan_test::CutPntRec& p) {
  EXPECT_EQ(d.id, p.id);
  EXPECT_EQ(d.crvID, p.crvID);
  EXPECT_EQ(d.refCrv, p.refCrv);
  EXPECT_EQ(d.useFlg, p.useFlg);
  EXPECT_EQ(d.tPar, p.tPar);
  for (int k = 0; k < 2; ++k) EXPECT_EQ(d.uvParA[k], p.uv[k]);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(d.pntS[k], p.pnt[k]);
    EXPECT_EQ(d.nrmVctS[k], p.nrm[k]);
    EXPECT_EQ(std::signbit(d.tngVctS[k]), std::signbit(p.tng[k]));
    EXPECT_EQ(d.tngVctS[k], p.tng[k]);
  }
}

class CutPosFile : public ClTest {
 protected:
  void SetUp() override {
    ClTest::SetUp();
    std::filesystem::create_directory("path");
  }
};

TEST_F(CutPosFile, WrittenBytesAreTheIndependentWritersAndReadBackFieldByField) {
  std::vector<CutPosRec> want = {SampleRec(0), SampleRec(1), SampleRec(2)};
  std::vector<NSkvnfCutPos> cut(3);
  for (int i = 0; i < 3; ++i) {
    NSkvnfCutPos& c = cut[i];
    c.id = want[i].id;
    c.rngID = want[i].rngID;
    c.fp = want[i].fp;
    c.useTngVct = want[i].useTngVct;
    c.type = want[i].type;
    c.crvLng = want[i].crvLng;
    c.stPntS = ToPnt(want[i].st);
    c.edPntS = ToPnt(want[i].ed);
    c.pntsLinSP = reinterpret_cast<NSkvnfPntsLin*>(&cut);  // never written
  }
  ASSERT_EQ(NSkvnPutDbgNM(kNumFile, 3, cut.data()), 0);
  const std::string bytes = korvan_test::ReadWholeFile(kNumFile);
  EXPECT_EQ(bytes.size(), 4u + 264u * 3u);
  EXPECT_EQ(bytes, korvan_test::CutPosFileBytes(want));

  // Read back a file of the independent writer.
  korvan_test::WriteWholeFile(kNumFile, korvan_test::CutPosFileBytes(want));
  int n = 0;
  NSkvnfCutPos* got = nullptr;
  ASSERT_EQ(NSkvnGetDbgNM(kNumFile, &n, &got), 0);
  ASSERT_EQ(n, 3);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].id, want[i].id);
    EXPECT_EQ(got[i].rngID, want[i].rngID);
    EXPECT_EQ(got[i].fp, want[i].fp);
    EXPECT_EQ(got[i].useTngVct, want[i].useTngVct);
    EXPECT_EQ(got[i].type, want[i].type);
    EXPECT_EQ(got[i].crvLng, want[i].crvLng);
    ExpectPnt(got[i].stPntS, want[i].st);
    ExpectPnt(got[i].edPntS, want[i].ed);
    // Type 4 has no point line; the others an empty one.
    if (want[i].type == 4) {
      EXPECT_EQ(got[i].pntsLinSP, nullptr);
    } else {
      ASSERT_NE(got[i].pntsLinSP, nullptr);
      EXPECT_EQ(got[i].pntsLinSP->numPnt, 0);
      EXPECT_EQ(got[i].pntsLinSP->pntsSP, nullptr);
    }
    if (got[i].pntsLinSP != nullptr) BmFreeArea(got[i].pntsLinSP);
  }
  BmFreeArea(got);
}

struct BadNumFile {
  const char* name;
  std::string bytes;
  int want;
};
class CutPosBad : public CutPosFile, public ::testing::WithParamInterface<BadNumFile> {};

TEST_P(CutPosBad, IsRefusedAndNothingIsKept) {
  korvan_test::WriteWholeFile(kNumFile, GetParam().bytes);
  int n = 77;
  NSkvnfCutPos* got = nullptr;
  EXPECT_EQ(NSkvnGetDbgNM(kNumFile, &n, &got), GetParam().want);
  EXPECT_EQ(n, 77);
  EXPECT_EQ(got, nullptr);
}

const std::string kTwo = korvan_test::CutPosFileBytes({SampleRec(0), SampleRec(2)});
INSTANTIATE_TEST_SUITE_P(
    Cases, CutPosBad,
    ::testing::Values(BadNumFile{"Empty", "", -3}, BadNumFile{"CountZero", std::string(4, '\0'), -4},
                      BadNumFile{"CountNegative", std::string("\xff\xff\xff\xff", 4), -6},
                      BadNumFile{"RecordCut", kTwo.substr(0, kTwo.size() - 1), -6},
                      BadNumFile{"CountAboveTheFile",
                                 std::string("\x00\x00\x01\x00", 4) + kTwo.substr(4), -6}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(CutPosFile, WriterRefusesNothingToWriteAndAMissingFileIsNotRead) {
  NSkvnfCutPos one{};
  EXPECT_EQ(NSkvnPutDbgNM(kNumFile, 0, &one), -1);
  EXPECT_EQ(NSkvnPutDbgNM(nullptr, 1, &one), -1);
  EXPECT_FALSE(std::filesystem::exists(kNumFile));
  int n = 0;
  NSkvnfCutPos* got = nullptr;
  EXPECT_EQ(NSkvnGetDbgNM(kNumFile, &n, &got), -2);
}

// The number of CL of an area from its lines and the pitch setting.
struct NumCase {
  const char* name;
  int pitSub;
  double pitVal;
  int pitNum;
  std::vector<std::pair<int, double>> lines;  // type, length
  int want;  // the count, or the status when negative
};
class CalCLNum : public ClTest, public ::testing::WithParamInterface<NumCase> {};

TEST_P(CalCLNum, CountFromTheLongestLine) {
  const NumCase& c = GetParam();
  slv_.pitTyp = 2;
  slv_.pitSub = static_cast<std::uint8_t>(c.pitSub);
  slv_.pitVal = c.pitVal;
  slv_.pitNum = c.pitNum;
  NSkvnxOffRad = 5.0;
  std::vector<NSkvnfCutPos> l(c.lines.size());
  for (std::size_t i = 0; i < l.size(); ++i) {
    l[i].type = c.lines[i].first;
    l[i].crvLng = c.lines[i].second;
  }
  int n = -99;
  const int st = NSkvnCalCLNum(static_cast<int>(l.size()), l.empty() ? nullptr : l.data(), &n);
  if (c.want < 0) {
    EXPECT_EQ(st, c.want);
    EXPECT_EQ(n, -99);
  } else {
    ASSERT_EQ(st, 0);
    EXPECT_EQ(n, c.want);
  }
}

// The cusp pitch 2 sqrt(h (2R - h)) with R = 5.
double CuspCount(double h, double len) { return std::ceil(len / (2.0 * std::sqrt(h * (10.0 - h)))) + 1.0; }

INSTANTIATE_TEST_SUITE_P(
    Cases, CalCLNum,
    ::testing::Values(
        NumCase{"DistSkipsTypeThree", 2, 1.0, 0, {{3, 12.0}, {0, 10.0}, {2, 9.5}}, 11},
        NumCase{"DistExactMultiple", 2, 2.5, 0, {{0, 10.0}}, 5},
        NumCase{"CuspFromOffsetRadius", 1, 0.01, 0, {{0, 10.0}}, static_cast<int>(CuspCount(0.01, 10.0))},
        NumCase{"CuspLarge", 1, 2.0, 0, {{0, 30.0}, {1, 40.0}}, static_cast<int>(CuspCount(2.0, 40.0))},
        NumCase{"NumberGiven", 3, 0.0, 7, {{0, 100.0}}, 7},
        NumCase{"FirstOfEqualLengthsWins", 2, 1.0, 0, {{0, 4.0}, {0, 4.0}}, 5},
        NumCase{"OnlyTypeThree", 2, 1.0, 0, {{3, 4.0}}, -4},
        NumCase{"NoLines", 2, 1.0, 0, {}, -1},
        NumCase{"DistZero", 2, 0.0, 0, {{0, 4.0}}, -5},
        NumCase{"DistNegative", 2, -1.0, 0, {{0, 4.0}}, -5},
        NumCase{"CuspOfTheDiameter", 1, 10.0, 0, {{0, 4.0}}, -5},
        NumCase{"CuspZero", 1, 0.0, 0, {{0, 4.0}}, -5},
        NumCase{"NumberOne", 3, 0.0, 1, {{0, 4.0}}, -5},
        NumCase{"NumberZero", 3, 0.0, 0, {{0, 4.0}}, -5}),
    [](const auto& i) { return std::string(i.param.name); });

TEST(CuspReference, MatchesTheWorkedFigure) {
  // A cusp of 0.01 with R 5 gives a pitch a little over 0.63 and 17 CL.
  EXPECT_NEAR(2.0 * std::sqrt(0.01 * 9.99), 0.632, 1e-3);
  EXPECT_EQ(CuspCount(0.01, 10.0), 17.0);
}

// Division of cut lines written to the work file.
class DivCut : public ClTest {
 protected:
  void SetUp() override {
    ClTest::SetUp();
    NSkvnxWrkFileIDA[0] = Bfopn(Bfhost(), "work.bin", "DW+", "B");
    ASSERT_GE(NSkvnxWrkFileIDA[0], 0);
  }
  void TearDown() override {
    Bfcls(NSkvnxWrkFileIDA[0]);
    NSkvnxWrkFileIDA[0] = -1;
    ClTest::TearDown();
  }
  // A straight cut line along x through the points xs (kinds and flags
  // given), written to the work file.
  NSkvnfCutPos Line(int id, int type, const std::vector<double>& xs, const std::vector<int>& kind,
                    const std::vector<int>& flg, double y = 0.0) {
    NSkvnfCutPos c{};
    c.id = id;
    c.type = type;
    NSkvnfPntsLin l{};
    l.numPnt = static_cast<int>(xs.size());
    std::vector<std::array<double, 3>> p;
    for (double x : xs) p.push_back({x, y, 0.0});
    std::vector<std::int32_t> k(kind.begin(), kind.end()), f(flg.begin(), flg.end());
    l.pntsSP = reinterpret_cast<double(*)[3]>(p.data());
    l.iDatP = k.data();
    l.flgP = f.data();
    EXPECT_EQ(NSkvnWrtPntLN(NSkvnxWrkFileIDA[0], &l, &c.fp), 0);
    std::memcpy(c.stPntS.pntS, p.front().data(), 24);
    std::memcpy(c.edPntS.pntS, p.back().data(), 24);
    for (std::size_t i = 0; i + 1 < xs.size(); ++i) c.crvLng += xs[i + 1] - xs[i];
    return c;
  }
  static std::vector<const NSkvnfCLPoint*> Points(const NSkvnfCLData& r) {
    std::vector<const NSkvnfCLPoint*> v;
    for (const NSkvnfCLPoint* p = r.clPntSP; p != nullptr; p = p->nxtSP) v.push_back(p);
    return v;
  }
  static void FreeRecords(int n, NSkvnfCLData* r) {
    for (int i = 0; i < n; ++i)
      for (NSkvnfCLPoint* p = r[i].clPntSP; p != nullptr;) {
        NSkvnfCLPoint* nx = p->nxtSP;
        BmFreeArea(p);
        p = nx;
      }
    BmFreeArea(r);
  }
};

TEST_F(DivCut, EveryLineGetsTheNumberOfPointsEquallySpaced) {
  // Lines of 10 (whole, type 2), 6 (all points of kind 4: whole), none
  // (type 4) and 8 (ends too long for the pitch of 1: whole).
  std::vector<NSkvnfCutPos> l = {
      Line(0, 2, {0, 4, 10}, {4, 0, 4}, {1, 1, 0}),
      Line(1, 0, {0, 3, 6}, {4, 4, 4}, {1, 1, 0}),
      NSkvnfCutPos{},
      Line(3, 0, {0, 1.5, 8}, {4, 4, 4}, {0, 1, 0}),
  };
  l[2].type = 4;
  l[2].fp = -1;
  int setCnt[2] = {4, 0};
  NSkvnfCLData* recs = nullptr;
  int maxNum = 0;
  ASSERT_EQ(NSkvnDivCutLN(2, 5, 0.0, 4, l.data(), setCnt, &recs, &maxNum), 0);
  EXPECT_EQ(setCnt[1], 4);
  EXPECT_EQ(maxNum, 5);
  EXPECT_EQ(recs[2].numclp, 0);
  EXPECT_EQ(recs[2].clPntSP, nullptr);
  for (int i : {0, 1}) {
    SCOPED_TRACE(i);
    const auto pts = Points(recs[i]);
    ASSERT_EQ(pts.size(), 5u);
    const double len = l[i].crvLng;
    for (int k = 0; k < 5; ++k) {
      EXPECT_NEAR(pts[k]->clptS.pntS[0], len * k / 4.0, 1e-9);
      EXPECT_EQ(pts[k]->clptS.no, l[i].id);
      EXPECT_EQ(pts[k]->clptS.trcIdx, k);
    }
  }
  const auto p3 = Points(recs[3]);
  ASSERT_EQ(p3.size(), 5u);
  for (int k = 0; k < 5; ++k) EXPECT_NEAR(p3[k]->clptS.pntS[0], 2.0 * k, 1e-9);
  FreeRecords(4, recs);
}

TEST_F(DivCut, ShortEndPortionsAreDividedByWidthAndTheMiddleByNumber) {
  // Start portion 0..0.5 and end portion 7.6..8 are within a pitch (1):
  // by the width 0.25 they give 0, 0.25, 0.5 and 8, 7.75; the middle
  // 0.5..7.75 takes the other points evenly.
  NSkvnfCutPos c = Line(2, 0, {0, 0.5, 4, 7.6, 8}, {4, 4, 0, 4, 4}, {1, 1, 1, 1, 0});
  NSkvnfCLData rec{};
  int n = 7, wcap = 0;
  double w = 0.25;
  double(*wrk)[3] = nullptr;
  ASSERT_EQ(NSkvnMakDivPT(2, &n, &w, &c, &rec, &wcap, &wrk), 0);
  const auto pts = Points(rec);
  ASSERT_EQ(pts.size(), 7u);
  const double step = (7.75 - 0.5) / 3.0;
  const double want[7] = {0, 0.25, 0.5, 0.5 + step, 0.5 + 2 * step, 7.75, 8};
  for (int k = 0; k < 7; ++k) EXPECT_NEAR(pts[k]->clptS.pntS[0], want[k], 1e-9) << k;
  // The parameters of the end portion point back into the line.
  EXPECT_NEAR(pts[5]->clptS.par, 3.375, 1e-9);
  EXPECT_NEAR(pts[6]->clptS.par, 4.0, 1e-9);
  for (NSkvnfCLPoint* p = rec.clPntSP; p != nullptr;) {
    NSkvnfCLPoint* nx = p->nxtSP;
    BmFreeArea(p);
    p = nx;
  }
  if (wrk != nullptr) BmFreeArea(wrk);
}

TEST_F(DivCut, FlagsTypesAndScanBlocksFollowTheSegmentsInside) {
  // Inside on [0, 2] and [6, 8], outside between: points at 0, 2, 4, 6, 8.
  NSkvnfCutPos c = Line(5, 2, {0, 2, 6, 8}, {4, 4, 4, 4}, {1, 0, 1, 0});
  NSkvnfCLData rec{};
  int n = 5, wcap = 0;
  double w = 0.0;
  double(*wrk)[3] = nullptr;
  ASSERT_EQ(NSkvnMakDivPT(2, &n, &w, &c, &rec, &wcap, &wrk), 0);
  EXPECT_DOUBLE_EQ(w, 2.0);
  const auto pts = Points(rec);
  ASSERT_EQ(pts.size(), 5u);
  // Point 1 lies at the start of the outside segment; the ends are forced in.
  const std::vector<int> type = {3, 7, 7, 3, 3};
  const std::vector<int> blk = {0, 0, 0, 1, 1};
  for (int k = 0; k < 5; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(pts[k]->clptS.type, type[k]);
    EXPECT_EQ(pts[k]->clptS.useFlg, type[k] == 3 ? 1 : 0);
    EXPECT_EQ(pts[k]->clptS.scnBlk, blk[k]);
    EXPECT_EQ(pts[k]->scnInfS.scnDir, 7);
  }
  for (NSkvnfCLPoint* p = rec.clPntSP; p != nullptr;) {
    NSkvnfCLPoint* nx = p->nxtSP;
    BmFreeArea(p);
    p = nx;
  }
  if (wrk != nullptr) BmFreeArea(wrk);
}

TEST_F(ClTest, JudgedFlagComesFromTheSegmentOfThePoint) {
  std::vector<std::int32_t> flg = {0, 1, 0, 1, 0};
  NSkvnfPntsLin pl{};
  pl.numPnt = 5;
  pl.flgP = flg.data();
  std::vector<NSkvnfDivPnt> d(4);
  const double t[4] = {0.5, 1.0, 3.9, 4.0};  // 4.0: the last point takes segment 3
  for (int k = 0; k < 4; ++k) d[k].tPar = t[k];
  ASSERT_EQ(NSkvnJdgDivPT(&pl, 4, d.data()), 0);
  EXPECT_EQ(d[0].useFlg, 7);
  EXPECT_EQ(d[1].useFlg, 3);
  EXPECT_EQ(d[2].useFlg, 3);
  EXPECT_EQ(d[3].useFlg, 3);
  EXPECT_EQ(NSkvnJdgDivPT(nullptr, 4, d.data()), -1);
}

TEST_F(ClTest, ScanBlocksCountReturnsInside) {
  std::vector<NSkvnfDivPnt> d(6);
  const int use[6] = {7, 7, 3, 3, 7, 3};
  for (int k = 0; k < 6; ++k) d[k].useFlg = static_cast<std::uint8_t>(use[k]);
  NSkvnfCutPos line{};
  line.id = 9;
  NSkvnfCLData rec{};
  ASSERT_EQ(NSkvnChgDivPT(6, d.data(), &rec, &line), 0);
  const int want[6] = {0, 0, 1, 1, 1, 2};
  int k = 0;
  for (NSkvnfCLPoint* p = rec.clPntSP; p != nullptr; ++k) {
    EXPECT_EQ(p->clptS.scnBlk, want[k]);
    NSkvnfCLPoint* nx = p->nxtSP;
    BmFreeArea(p);
    p = nx;
  }
  EXPECT_EQ(k, 6);
  EXPECT_EQ(rec.numclp, 6);
}

}  // namespace

namespace {

// Line records whose chains hold the given numbers of points (x = line,
// y = point index).
struct LineRecs {
  std::vector<NSkvnfCLData> rec;
  explicit LineRecs(const std::vector<int>& counts) : rec(counts.size()) {
    for (std::size_t j = 0; j < counts.size(); ++j) {
      NSkvnfCLData* r = &rec[j];
      NSkvnfCLPoint* tail = nullptr;
      for (int k = 0; k < counts[j]; ++k) {
        auto* p = static_cast<NSkvnfCLPoint*>(BmCAllocArea(1, sizeof(NSkvnfCLPoint)));
        p->clptS.type = 3;
        p->clptS.pntS[0] = static_cast<double>(j);
        p->clptS.pntS[1] = k;
        EXPECT_EQ(NSkvnAddTrpCL(static_cast<int>(j) + 1, &r, 1, &tail, p), 0);
      }
    }
  }
};
void FreeChains(int n, NSkvnfCLData* r) {
  for (int i = 0; i < n; ++i)
    for (NSkvnfCLPoint* p = r[i].clPntSP; p != nullptr;) {
      NSkvnfCLPoint* nx = p->nxtSP;
      BmFreeArea(p);
      p = nx;
    }
}

TEST_F(ClTest, LevelKTakesTheKthPointOfEveryLineThatHasOne) {
  LineRecs l({5, 5, 4});
  NSkvnfCLData* lvl = nullptr;
  ASSERT_EQ(NSkvnPicDivPT(3, l.rec.data(), 5, &lvl), 0);
  for (int L = 0; L < 5; ++L) {
    SCOPED_TRACE(L);
    std::vector<double> xs;
    for (const NSkvnfCLPoint* p = lvl[L].clPntSP; p != nullptr; p = p->nxtSP) {
      EXPECT_EQ(p->clptS.pntS[1], L);
      EXPECT_EQ(p->no, static_cast<int>(xs.size()) + 1);
      xs.push_back(p->clptS.pntS[0]);
    }
    EXPECT_EQ(xs, L < 4 ? (std::vector<double>{0, 1, 2}) : (std::vector<double>{0, 1}));
    EXPECT_EQ(lvl[L].numclp, static_cast<int>(xs.size()));
    EXPECT_EQ(lvl[L].clno, L + 1);
  }
  for (const NSkvnfCLData& r : l.rec) EXPECT_EQ(r.clPntSP, nullptr);
  FreeChains(5, lvl);
  BmFreeArea(lvl);
  EXPECT_EQ(NSkvnPicDivPT(3, l.rec.data(), 0, &lvl), -1);
}

// Level CL that make no CL: an invalid point in a RECT area, a single
// point elsewhere. The level's points are released either way.
TEST_F(ClTest, LevelWithoutAClipRangeFails) {
  NSkvnfUnCutRegion ucr{};
  NSplbfPthPts* pth = nullptr;
  NSplbfEltPPts* last = nullptr;
  NSkvnfCLInfHed* inf = nullptr;
  for (int rect : {1, 0}) {
    SCOPED_TRACE(rect);
    slv_.areTyp = rect == 1 ? 1 : 3;
    LineRecs l({rect == 1 ? 3 : 1});
    if (rect == 1) l.rec[0].clPntSP->nxtSP->clptS.type = 6;
    ::testing::internal::CaptureStdout();
    EXPECT_EQ(NSkvnMakRvlCL(&ucr, &l.rec[0], 1, 0, &pth, &last, &inf), -6);
    const std::string out = ::testing::internal::GetCapturedStdout();
    EXPECT_NE(out.find(rect == 1 ? "on kvnMRCSub00(): -2" : "on kvnMRCSub00(): -4"),
              std::string::npos)
        << out;
    EXPECT_EQ(l.rec[0].clPntSP, nullptr);
    EXPECT_EQ(pth, nullptr);
    EXPECT_EQ(inf, nullptr);
  }
}

}  // namespace

namespace {

// The divided CL of an area whose cut positions come from the file kept by
// an earlier run (DBGFLNUM R): a stop at the cut lines (52000), before the
// arrangement (53000) or before the division (53202) ends the area with
// 999, the CL info list given still judged, and everything the area held
// or made released (the fixture's memory check); the work file is kept.
class DivCLStops : public ClTest, public ::testing::WithParamInterface<int> {
 protected:
  void TearDown() override {
    NSkvnxDbgOff = 1;
    NSkvnxOpStop = -1;
    NSkvnxDbgFlNum = 0;
    ClTest::TearDown();
  }
};

TEST_P(DivCLStops, StopKeepsTheListAndReleasesTheRest) {
  std::filesystem::create_directory("path");
  std::vector<CutPosRec> recs;
  for (int i = 0; i < 3; ++i) {
    CutPosRec r = SampleRec(i);
    r.type = i == 1 ? 4 : 2;
    r.crvLng = 10.0;
    recs.push_back(r);
  }
  korvan_test::WriteWholeFile(kNumFile, korvan_test::CutPosFileBytes(recs));
  korvan_test::WriteWholeFile("NSkvnWorkFile01", "");
  slv_.areTyp = 4;
  slv_.pitTyp = 2;
  slv_.pitSub = 2;
  slv_.pitVal = 1.0;
  NSkvnxDbgOff = 0;
  NSkvnxOpStop = GetParam();
  NSkvnxBndHldFlg = 0;
  NSkvnxDbgFlNum = 1;
  NSkvnfUnCutRegion* ucr = nullptr;
  const std::int32_t xNo[2] = {1, 3}, yNo[2] = {0, 2};
  ASSERT_EQ(NSkvnMakUcr00(1, xNo, yNo, &ucr), 0);
  NSkvnfOffAreaDat* oad = nullptr;
  ASSERT_EQ(NSkvnMakIniOA(4, 2, &oad), 0);
  auto* inf = static_cast<NSkvnfCLInfHed*>(BmCAllocArea(1, sizeof(NSkvnfCLInfHed)));
  inf->numCL = inf->maxCL = 1;
  inf->clInfA = static_cast<NSkvnfCLInf*>(BmCAllocArea(1, sizeof(NSkvnfCLInf)));
  inf->clInfA[0].No = 5;
  NSplbfPthPts* pth = nullptr;
  ::testing::internal::CaptureStdout();
  const int st = NSkvnMakDivCL(ucr, oad, nullptr, &pth, &inf);
  const std::string out = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(st, 999) << out;
  const char* who = GetParam() == 52000 ? "NSkvnMakCutLN" : "NSkvnArgDivPT";
  EXPECT_NE(out.find(std::string("[") + who + " STOP] Stop ID = " + std::to_string(GetParam())),
            std::string::npos)
      << out;
  ASSERT_NE(inf, nullptr);
  EXPECT_EQ(inf->clInfA[0].No, 1);  // judged: numbered from 1
  EXPECT_EQ(pth, nullptr);
  EXPECT_TRUE(std::filesystem::exists("NSkvnWorkFile01"));
  BmFreeArea(inf->clInfA);
  BmFreeArea(inf);
}

INSTANTIATE_TEST_SUITE_P(Cases, DivCLStops, ::testing::Values(52000, 53000, 53202));

}  // namespace
