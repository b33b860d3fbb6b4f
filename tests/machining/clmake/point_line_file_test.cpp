// Point-line work file of the divided CL (records against an independent
// writer and reader) and the edits of a cut line: lengths, reversal and
// thinning of its inside stretches.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "base/bf_internal.h"
#include "machining/clmake/nskvn_clm_internal.h"
#include "tests/machining/support/cl_fixture.h"
#include "tests/support/cut_line_files.h"

namespace {

using cltest::ClTest;
using korvan_test::WorkRec;

constexpr char kFile[] = "work.bin";

// A point line held by the memory manager, built from a test record.
NSkvnfPntsLin* MakeLine(const WorkRec& r) {
  auto* l = static_cast<NSkvnfPntsLin*>(BmCAllocArea(1, sizeof(NSkvnfPntsLin)));
  l->numPnt = r.num;
  auto copy = [](const auto& v, auto** dst) {
    using T = std::remove_reference_t<decltype(**dst)>;
    *dst = static_cast<T*>(BmAllocAry(1, static_cast<std::int64_t>(v.size()), sizeof(T)));
    std::memcpy(*dst, v.data(), sizeof(T) * v.size());
  };
  if (r.flg) copy(*r.flg, &l->flgP);
  if (r.kind) copy(*r.kind, &l->iDatP);
  if (r.len) copy(*r.len, &l->dDatP);
  if (r.pts) copy(*r.pts, &l->pntsSP);
  return l;
}
void FreeArrays(NSkvnfPntsLin* l) {
  for (void* p : {static_cast<void*>(l->flgP), static_cast<void*>(l->iDatP),
                  static_cast<void*>(l->dDatP), static_cast<void*>(l->pntsSP)})
    if (p != nullptr) BmFreeArea(p);
  l->flgP = l->iDatP = nullptr;
  l->dDatP = nullptr;
  l->pntsSP = nullptr;
}
void FreeLine(NSkvnfPntsLin* l) {
  FreeArrays(l);
  BmFreeArea(l);
}
// The line as a test record (arrays present as in the line).
WorkRec AsRec(const NSkvnfPntsLin& l) {
  WorkRec r;
  r.num = l.numPnt;
  const auto n = static_cast<std::size_t>(l.numPnt);
  if (l.flgP) r.flg.emplace(l.flgP, l.flgP + n);
  if (l.iDatP) r.kind.emplace(l.iDatP, l.iDatP + n);
  if (l.dDatP) r.len.emplace(l.dDatP, l.dDatP + n);
  if (l.pntsSP) {
    r.pts.emplace();
    for (std::size_t i = 0; i < n; ++i) r.pts->push_back({l.pntsSP[i][0], l.pntsSP[i][1], l.pntsSP[i][2]});
  }
  return r;
}
void ExpectSame(const WorkRec& a, const WorkRec& b) {
  EXPECT_EQ(a.num, b.num);
  EXPECT_EQ(a.flg, b.flg);
  EXPECT_EQ(a.kind, b.kind);
  EXPECT_EQ(a.len, b.len);
  EXPECT_EQ(a.pts, b.pts);
}

// A record of n points with the arrays chosen by the bits of mask (1 flags,
// 2 kinds, 4 lengths, 8 points); values distinct per array and point.
WorkRec Sample(int n, int mask) {
  WorkRec r;
  r.num = n;
  if (mask & 1) r.flg.emplace();
  if (mask & 2) r.kind.emplace();
  if (mask & 4) r.len.emplace();
  if (mask & 8) r.pts.emplace();
  for (int i = 0; i < n; ++i) {
    if (r.flg) r.flg->push_back(i % 2);
    if (r.kind) r.kind->push_back(100 + i);
    if (r.len) r.len->push_back(0.25 * i - 1e-300);
    if (r.pts) r.pts->push_back({1.5 * i, -2.0 * i, 1e10 + i});
  }
  return r;
}

class PntLnFile : public ClTest {
 protected:
  int Open(const char* mode = "DW+") { return h_ = Bfopn(Bfhost(), kFile, mode, "B"); }
  void TearDown() override {
    if (h_ >= 0) Bfcls(h_);
    ClTest::TearDown();
  }
  int h_ = -1;
};

TEST_F(PntLnFile, EveryArrayCombinationMatchesTheIndependentBytesAndReadsBack) {
  ASSERT_GE(Open(), 0);
  std::string want;
  std::vector<int> fps;
  for (int mask = 0; mask < 16; ++mask) {
    const WorkRec r = Sample(3 + mask % 3, mask);
    NSkvnfPntsLin* l = MakeLine(r);
    int fp = -7;
    ASSERT_EQ(NSkvnWrtPntLN(h_, l, &fp), 0) << mask;
    EXPECT_EQ(fp, static_cast<int>(want.size())) << mask;
    fps.push_back(fp);
    want += korvan_test::WorkRecBytes(r);
    FreeLine(l);
  }
  Bfflsh(h_);
  EXPECT_EQ(korvan_test::ReadWholeFile(kFile), want);
  // Read in reverse order, so every read seeks.
  for (int mask = 15; mask >= 0; --mask) {
    SCOPED_TRACE(mask);
    NSkvnfPntsLin l{};
    int next = -1;
    ASSERT_EQ(NSkvnRedPntLN(mask, h_, fps[mask], &l, &next), 0);
    ExpectSame(AsRec(l), Sample(3 + mask % 3, mask));
    EXPECT_EQ(next, mask == 15 ? static_cast<int>(want.size()) : fps[mask + 1]);
    FreeArrays(&l);
  }
}

TEST_F(PntLnFile, PointsOnlyRecordIsTwentyBytesAndTwentyFourPerPoint) {
  ASSERT_GE(Open(), 0);
  NSkvnfPntsLin* l = MakeLine(Sample(4, 8));
  int fp = -1;
  ASSERT_EQ(NSkvnWrtPntLN(h_, l, &fp), 0);
  FreeLine(l);
  NSkvnfPntsLin r{};
  ASSERT_EQ(NSkvnRedPntLN(0, h_, fp, &r, nullptr), 0);
  EXPECT_EQ(Bftel(h_), 20 + 24 * 4);
  EXPECT_EQ(r.flgP, nullptr);
  EXPECT_EQ(r.iDatP, nullptr);
  EXPECT_EQ(r.dDatP, nullptr);
  FreeArrays(&r);
}

TEST_F(PntLnFile, WriterRefusesAnEmptyLine) {
  ASSERT_GE(Open(), 0);
  NSkvnfPntsLin empty{};
  int fp = 5;
  EXPECT_EQ(NSkvnWrtPntLN(h_, nullptr, &fp), -1);
  EXPECT_EQ(NSkvnWrtPntLN(h_, &empty, &fp), -1);
  EXPECT_EQ(korvan_test::ReadWholeFile(kFile), "");
}

// Files that the reader refuses, each written by the test; the line is left
// empty and nothing stays allocated (the fixture's leak check).
struct BadFile {
  const char* name;
  std::string bytes;
  int pos;
  int want;
};
std::string Cut(std::string s, std::size_t n) { return s.substr(0, s.size() - n); }
std::string WithWord(std::string s, std::size_t at, std::int32_t v) {
  for (int k = 0; k < 4; ++k) s[at + k] = static_cast<char>((static_cast<std::uint32_t>(v) >> (8 * k)) & 0xFF);
  return s;
}
class PntLnBad : public PntLnFile, public ::testing::WithParamInterface<BadFile> {};

TEST_P(PntLnBad, IsRefusedWithItsStatus) {
  const BadFile& c = GetParam();
  korvan_test::WriteWholeFile(kFile, c.bytes);
  ASSERT_GE(Open("DR+"), 0);
  NSkvnfPntsLin l{};
  int next = -5;
  EXPECT_EQ(NSkvnRedPntLN(0, h_, c.pos, &l, &next), c.want);
  EXPECT_EQ(l.numPnt, 0);
  EXPECT_EQ(l.flgP, nullptr);
  EXPECT_EQ(l.pntsSP, nullptr);
  EXPECT_EQ(next, -5);
}

const std::string kFull = korvan_test::WorkRecBytes(Sample(3, 15));
INSTANTIATE_TEST_SUITE_P(
    Cases, PntLnBad,
    ::testing::Values(BadFile{"PositionMinusOne", kFull, -1, -1},
                      BadFile{"PositionPastTheEnd", kFull, static_cast<int>(kFull.size()) + 1, -3},
                      BadFile{"HeaderCut", kFull.substr(0, 19), 0, -4},
                      BadFile{"PositionAtTheEnd", kFull, static_cast<int>(kFull.size()), -4},
                      BadFile{"CountZero", WithWord(kFull, 0, 0), 0, -4},
                      BadFile{"CountNegative", WithWord(kFull, 0, -3), 0, -4},
                      BadFile{"PresenceTwo", WithWord(kFull, 8, 2), 0, -4},
                      BadFile{"CountBeyondTheFile", WithWord(kFull, 0, 1000000), 0, -5},
                      BadFile{"PointsCut", Cut(kFull, 1), 0, -8},
                      BadFile{"LengthsCut", korvan_test::WorkRecBytes(Sample(3, 7)).substr(0, 20 + 12 + 12 + 23), 0, -7},
                      BadFile{"KindsCut", korvan_test::WorkRecBytes(Sample(3, 2)).substr(0, 31), 0, -6}),
    [](const auto& i) { return std::string(i.param.name); });

TEST_F(ClTest, LengthsAreTheSegmentLengthsAndTheirSum) {
  WorkRec r;
  r.num = 4;
  r.pts = std::vector<std::array<double, 3>>{{0, 0, 0}, {3, 4, 0}, {3, 4, 12}, {3, 4, 12}};
  r.len = std::vector<double>{9, 9, 9, 9};  // replaced
  NSkvnfPntsLin* l = MakeLine(r);
  double len = -1;
  ASSERT_EQ(NSkvnCalLngLN(l, &len), 0);
  EXPECT_DOUBLE_EQ(len, 17.0);
  EXPECT_EQ(std::vector<double>(l->dDatP, l->dDatP + 4), (std::vector<double>{5, 12, 0, 0}));
  FreeLine(l);
  NSkvnfPntsLin noPts{};
  noPts.numPnt = 2;
  EXPECT_EQ(NSkvnCalLngLN(&noPts, &len), -1);
  EXPECT_EQ(NSkvnCalLngLN(nullptr, &len), -1);
}

TEST_F(ClTest, ReversalMirrorsPointsAndMovesSegmentValues) {
  WorkRec r;
  r.num = 4;
  r.pts = std::vector<std::array<double, 3>>{{0, 0, 0}, {1, 0, 0}, {3, 0, 0}, {6, 0, 0}};
  r.flg = std::vector<std::int32_t>{1, 0, 1, 0};  // segments 0 and 2 inside
  r.kind = std::vector<std::int32_t>{4, 6, 9, 4};
  r.len = std::vector<double>{1, 2, 3, 0};
  NSkvnfCutPos cut{};
  cut.stPntS.id = 11;
  cut.edPntS.id = 22;
  cut.pntsLinSP = MakeLine(r);
  ASSERT_EQ(NSkvnRevDirLN(&cut), 0);
  const WorkRec got = AsRec(*cut.pntsLinSP);
  EXPECT_EQ(*got.pts, (std::vector<std::array<double, 3>>{{6, 0, 0}, {3, 0, 0}, {1, 0, 0}, {0, 0, 0}}));
  // Segment k of the reversed line is segment 2 - k of the given one.
  EXPECT_EQ(*got.flg, (std::vector<std::int32_t>{1, 0, 1, 0}));
  EXPECT_EQ(*got.len, (std::vector<double>{3, 2, 1, 0}));
  EXPECT_EQ(*got.kind, (std::vector<std::int32_t>{4, 9, 6, 4}));
  EXPECT_EQ(cut.stPntS.id, 22);
  EXPECT_EQ(cut.edPntS.id, 11);
  FreeLine(cut.pntsLinSP);

  // A two-point line: its one segment length stays first.
  WorkRec two;
  two.num = 2;
  two.pts = std::vector<std::array<double, 3>>{{0, 0, 0}, {0, 2, 0}};
  two.len = std::vector<double>{2, 0};
  cut.pntsLinSP = MakeLine(two);
  ASSERT_EQ(NSkvnRevDirLN(&cut), 0);
  EXPECT_EQ(std::vector<double>(cut.pntsLinSP->dDatP, cut.pntsLinSP->dDatP + 2),
            (std::vector<double>{2, 0}));
  EXPECT_EQ(cut.pntsLinSP->pntsSP[0][1], 2.0);
  cut.pntsLinSP->numPnt = 1;
  EXPECT_EQ(NSkvnRevDirLN(&cut), -1);
  FreeLine(cut.pntsLinSP);
  EXPECT_EQ(NSkvnRevDirLN(nullptr), -1);
}

// Thinning of inside stretches: collinear inside points go, points of
// other stretches and every bend stay.
class MbkCutLN : public ClTest {
 protected:
  // A cut line along x of the given kinds and flags, with y offsets.
  NSkvnfCutPos Cut(const std::vector<int>& kind, const std::vector<int>& flg,
                   const std::vector<double>& y) {
    WorkRec r;
    r.num = static_cast<int>(kind.size());
    r.kind = std::vector<std::int32_t>(kind.begin(), kind.end());
    r.flg = std::vector<std::int32_t>(flg.begin(), flg.end());
    r.len = std::vector<double>(kind.size(), 0.5);
    r.pts.emplace();
    for (std::size_t i = 0; i < kind.size(); ++i) r.pts->push_back({0.5 * static_cast<double>(i), y[i], 0});
    NSkvnfCutPos c{};
    c.pntsLinSP = MakeLine(r);
    return c;
  }
};

TEST_F(MbkCutLN, CollinearInsidePointsAreRemovedWithTheirArrays) {
  // Stretch 0..4 inside (collinear), 4..6 outside (collinear, kept), then
  // stretch 6..8 inside with a bend at 7.
  NSkvnfCutPos c = Cut({4, 0, 0, 0, 4, 0, 4, 0, 4}, {1, 1, 1, 1, 0, 0, 1, 1, 0},
                       {0, 0, 0, 0, 0, 0, 0, 3, 0});
  ASSERT_EQ(NSkvnMbkCutLN(&c), 0);
  const WorkRec got = AsRec(*c.pntsLinSP);
  ASSERT_EQ(got.num, 6);
  EXPECT_EQ(*got.kind, (std::vector<std::int32_t>{4, 4, 0, 4, 0, 4}));
  EXPECT_EQ(*got.flg, (std::vector<std::int32_t>{1, 0, 0, 1, 1, 0}));
  std::vector<double> xs;
  for (auto& p : *got.pts) xs.push_back(p[0]);
  EXPECT_EQ(xs, (std::vector<double>{0, 2, 2.5, 3, 3.5, 4}));
  FreeLine(c.pntsLinSP);
}

TEST_F(MbkCutLN, LinesWithoutAStretchOrWithBendsOnlyStayAsTheyAre) {
  // No point of kind 4 with flag 1: nothing is thinned.
  NSkvnfCutPos a = Cut({4, 0, 0, 4}, {0, 1, 1, 0}, {0, 0, 0, 0});
  ASSERT_EQ(NSkvnMbkCutLN(&a), 0);
  EXPECT_EQ(a.pntsLinSP->numPnt, 4);
  FreeLine(a.pntsLinSP);
  // A zigzag: the thinning keeps every point.
  NSkvnfCutPos b = Cut({4, 0, 0, 0, 4}, {1, 1, 1, 1, 0}, {0, 2, 0, 2, 0});
  ASSERT_EQ(NSkvnMbkCutLN(&b), 0);
  EXPECT_EQ(b.pntsLinSP->numPnt, 5);
  FreeLine(b.pntsLinSP);
}

TEST_F(MbkCutLN, AStretchWithoutAnEndFails) {
  NSkvnfCutPos c = Cut({4, 0, 4, 0, 0}, {0, 0, 1, 1, 0}, {0, 0, 0, 0, 0});
  EXPECT_EQ(NSkvnMbkCutLN(&c), -4);
  EXPECT_EQ(c.pntsLinSP->numPnt, 5);
  FreeLine(c.pntsLinSP);
  EXPECT_EQ(NSkvnMbkCutLN(nullptr), -1);
}

}  // namespace
