// The first projection of the 3D offset: the valid chain of a work shape;
// the fallback chosen by OFFSET_OP; shapes no scan polyline reaches (the
// inner shapes of a RING area left out, the outer one sending the area to
// the fallback); the guide line of a GUIDE area; the outer shape of a RING
// area.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "tests/machining/support/ucr_scan_fixture.h"
#include "tests/support/bm_held.h"

namespace {

using ucrtest::P3;

int Count(const std::string& s, const std::string& what) {
  int n = 0;
  for (std::size_t at = s.find(what); at != std::string::npos; at = s.find(what, at + 1)) ++n;
  return n;
}

class FirstProjection : public ucrtest::UcrTest {
 protected:
  void SetUp() override {
    UcrTest::SetUp();
    NSkvnxMDFlg = 1;  // no undercut points and no edge ids: no model here
    slv_.pitTyp = 1;
  }
  void TearDown() override {
    for (NSkvnfShpAr& w : wk_) EXPECT_EQ(NSkvnFreShpAr(&w), 0);
    NSkvnxMDFlg = 0;
    NSkvnxOfsOp = 0;
    ClearPrjGlobals();
    UcrTest::TearDown();
  }
  static void ClearPrjGlobals() {
    NSkvnxPrjPrt = 0;
    NSkvnxPrjChk = 0;
    NSkvnxPrjCnt = 0;
    NSkvnxPrjHit = 0;
    NSkvnxDbgLNo = 0;
  }
  // Runs the projection on ab's area with fresh work shapes; its output in
  // out_.
  int Run(ucrtest::AreaBuild& ab) {
    for (std::size_t s = 0; s < ab.shps.size(); ++s) {
      ab.shps[s].pntFstSP = ab.pts[s].data();
      ab.shps[s].shptyp = 1;
      for (NSkvnfArePnt& p : ab.pts[s]) p.pF = 1;
    }
    wk_.assign(ab.shps.size(), NSkvnfShpAr{});
    ab.area.wkshpSP = wk_.data();
    int num = 1;
    NSkvnfArea* ap = &ab.area;
    ucrtest::ScanSets sets(ucrtest::ScanSets::Lines(5), ucrtest::ScanSets::Lines(5));
    testing::internal::CaptureStdout();
    const int st = NSkvnPrjAre00(&num, &ap);
    out_ = testing::internal::GetCapturedStdout();
    EXPECT_EQ(num, 1);
    EXPECT_EQ(ap, &ab.area);
    return st;
  }
  std::vector<NSkvnfShpAr> wk_;
  std::string out_;
};

const std::vector<P3> kOuter = {{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}};
const std::vector<P3> kInner = {{3, 3, 0}, {6, 3, 0}, {6, 6, 0}, {3, 6, 0}};
const std::vector<P3> kInner2 = {{6.5, 6.5, 0}, {9.5, 6.5, 0}, {9.5, 9.5, 0}, {6.5, 9.5, 0}};

TEST_F(FirstProjection, ValidChainOfAWorkShape) {
  struct Case {
    const char* name;
    std::vector<int> pF, cF;
    std::vector<int> chain;  // indices in the valid chain
    int rc;
  };
  const Case cases[] = {
      {"mixed directions", {1, 0, 1, 1, 0}, {0, 1, 1, 0, 0}, {0, 2, 3}, 0},
      {"none valid", {0, 0}, {0, 1}, {}, -1},
      {"empty", {}, {}, {}, -1},
  };
  for (const Case& c : cases) {
    std::vector<NSkvnfArePnt> p(c.pF.size());
    NSkvnfShpAr w{};
    for (std::size_t i = 0; i < p.size(); ++i) {
      p[i].pF = static_cast<std::uint8_t>(c.pF[i]);
      p[i].cF = static_cast<std::uint8_t>(c.cF[i]);
      p[i].nxtSP = i + 1 < p.size() ? &p[i + 1] : nullptr;
    }
    w.pntFstSP = p.empty() ? nullptr : p.data();
    EXPECT_EQ(NSkvnTrsAreP0(&w), c.rc) << c.name;
    if (c.rc != 0) continue;
    std::vector<int> got;
    const NSkvnfArePnt* prev = nullptr;
    for (const NSkvnfArePnt* q = w.pntFstSP; q != nullptr; prev = q, q = q->nxvSP) {
      got.push_back(static_cast<int>(q - p.data()));
      EXPECT_EQ(q->prvSP, prev) << c.name;
      EXPECT_EQ(q->tid, static_cast<int>(got.size())) << c.name;
    }
    EXPECT_EQ(got, c.chain) << c.name;
    EXPECT_EQ(w.pntLstSP, prev) << c.name;
  }
}

TEST_F(FirstProjection, OddOffsetOptionTakesTheFallback) {
  ucrtest::AreaBuild ab(3, {{kOuter}});
  NSkvnxOfsOp = 3;
  EXPECT_EQ(Run(ab), 1);
  EXPECT_EQ(out_, "\n[NSkvnPrjAre00] Use original offset\n");
}

// No scan polyline reaches the shapes: an inner RING shape is left out and
// the next one projected; the outer one sends the area to the fallback.
// Every work shape's page is released again.
TEST_F(FirstProjection, UnreachedShapes) {
  struct Case {
    const char* name;
    std::uint8_t type;
    std::vector<std::vector<P3>> shapes;
    int warnings;
    int outsid;
  };
  const Case cases[] = {
      {"close", 3, {kOuter}, 1, 1},
      {"ring, inner first", 2, {kInner, kOuter}, 2, 2},
      {"ring, outer first", 2, {kOuter, kInner}, 1, 1},
      // Equal boxes: undecided by the touch runs (there are none), the
      // first stays outer; a later larger box takes over.
      {"ring, tie", 2, {kInner2, kInner}, 1, 1},
      {"ring, tie then larger", 2, {kInner, kInner2, kOuter}, 3, 3},
      {"guide: the guide line stays", 4, {{{1, 1, 0}, {9, 9, 0}}, kOuter}, 1, 2},
  };
  for (const Case& c : cases) {
    std::vector<std::vector<std::vector<P3>>> sh;
    for (const auto& s : c.shapes) sh.push_back({s});
    ucrtest::AreaBuild ab(c.type, sh);
    slv_.areTyp = c.type;
    EXPECT_EQ(Run(ab), 1) << c.name;
    EXPECT_EQ(Count(out_, "### NSkvnPrjShp00 WARNING(1): Cannot get cut point\n"), c.warnings)
        << c.name << "\n"
        << out_;
    EXPECT_EQ(ab.area.outsid, c.outsid) << c.name;
    for (const NSkvnfShpAr& w : wk_) EXPECT_EQ(w.pntPage, nullptr) << c.name;
    if (c.type == 4) {
      EXPECT_EQ(wk_[0].shptyp, 1) << c.name;
    }
    for (NSkvnfShpAr& w : wk_) EXPECT_EQ(NSkvnFreShpAr(&w), 0);
    wk_.clear();
    ClearPrjGlobals();
  }
}

// Every memory request of the projection failing in turn, for a RING with
// PITCH whose shapes each get an area record of their own: the call ends
// with a status below 0 and every area and page it took is given back; a
// call that no planned failure reaches sends the area to the fallback.
TEST_F(FirstProjection, EachMemoryFailureEndsWithAStatusAndTakesNothing) {
  ucrtest::AreaBuild ab(2, {{kInner}, {kOuter}});
  slv_.areTyp = 2;
  for (std::size_t s = 0; s < ab.shps.size(); ++s) {
    ab.shps[s].pntFstSP = ab.pts[s].data();
    ab.shps[s].shptyp = 1;
    for (NSkvnfArePnt& p : ab.pts[s]) p.pF = 1;
  }
  ucrtest::ScanSets sets(ucrtest::ScanSets::Lines(5), ucrtest::ScanSets::Lines(5));
  const korvan_test::BmHeld before = korvan_test::BmHeldNow();
  int num = 1;
  NSkvnfArea* ap = nullptr;
  const int failed = mchtest::FailEachRequest(
      [&] {
        wk_.assign(ab.shps.size(), NSkvnfShpAr{});
        ab.area.wkshpSP = wk_.data();
        num = 1;
        ap = &ab.area;
        return NSkvnPrjAre00(&num, &ap);
      },
      [&](std::int64_t k, int rc, bool fired, const std::string& out) {
        if (fired) {
          EXPECT_LT(rc, 0) << "request " << k << "\n" << out;
        } else {
          EXPECT_EQ(rc, 1);
          EXPECT_EQ(Count(out, "### NSkvnPrjShp00 WARNING(1): Cannot get cut point\n"), 2) << out;
        }
        EXPECT_EQ(num, 1);
        EXPECT_EQ(ap, &ab.area);
        for (NSkvnfShpAr& w : wk_) EXPECT_EQ(NSkvnFreShpAr(&w), 0);
        wk_.clear();
        ClearPrjGlobals();
        EXPECT_EQ(korvan_test::BmHeldNow().areas, before.areas) << "request " << k;
        EXPECT_EQ(korvan_test::BmHeldNow().fpages, before.fpages) << "request " << k;
      });
  EXPECT_GE(failed, 6);
}

}  // namespace
