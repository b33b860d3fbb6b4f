// The models a scan stage keeps from block to block: the polylines of a
// stage's blocks, cut with the models kept, equal those of each block cut
// alone (every block fetching, offsetting and building its models anew, as
// a stage did before it kept them); and a block that does not continue
// the stage never takes models kept by another. The region is a unit
// square meshed with its edges and corners, so that the surface, its
// boundaries and its vertices all take part.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "run/nskvn_cch.h"
#include "scan/block_internal.h"
#include "scan/nsscn.h"
#include "scan/section_cache_internal.h"
#include "tests/common/cmn_fixture.h"

namespace {

using cmntest::V3;

constexpr int kPlanes = 40;
constexpr int kBlock = 10;

class SectionCacheTest : public cmntest::CmnTest {
 protected:
  void SetUp() override {
    CmnTest::SetUp();
    NSscnSecCacheDrop();
    Cal()->toolRad = 0.5;
    Cal()->thick = 0.125;
    Cal()->escVal = 0.125;
    Cal()->tol = 0.01;
    Cal()->dist = 0.01;
    Cal()->plyIoFlg = 0;
    set_ = NSscnfCtPnSet{{-2.0, -2.0}, 0.25, {kPlanes, kPlanes}};
    NSscnxCtPnSet = &set_;
    cmntest::RegionSpec s;
    s.faces = {{0, 0, 0.0, V3{0, 0, 1}}};
    s.groups = {{0}};
    r_ = cmntest::BuildRegion(s);
    fd_ = Open(r_.fig);
    ASSERT_GT(fd_, 0);
    ASSERT_EQ(NScmnSetRgn(fd_, 0, nullptr, &shp_), 0);
    NSkvnxPrmSet.tarShpSP = &shp_;
    NSkvnxMdlSizFlg = 0;
    ASSERT_EQ(NScmnCreMesh(), 0);
  }
  void TearDown() override {
    NSscnSecCacheDrop();
    NSscnxCtPnSet = nullptr;
    NSkvnxPrmSet.tarShpSP = nullptr;
    cmntest::FreeShape(&shp_);
    CmnTest::TearDown();
  }
  NSscnfCtPnSet set_{};
  cmntest::Region r_;
  std::int32_t fd_ = 0;
  NScmnfTarShp shp_{};
};

// The polylines of some planes, point by point (the fields a later stage
// reads, the face flag taken from the face normals among them), as text for
// exact comparison.
std::string Dump(const std::vector<NSscnfRgPlTbl>& tbl, int first, int last) {
  std::string out;
  char buf[256];
  for (int g = first; g <= last; ++g) {
    const NSscnfRgPlTbl& e = tbl[static_cast<size_t>(g)];
    for (int k = 0; k < e.numPly; ++k) {
      const NSscnfScnPlyL& s = e.plyA[k];
      std::snprintf(buf, sizeof buf, "plane %d poly %d n %d\n", g, k, s.NPNT);
      out += buf;
      for (int i = 0; i < s.NPNT; ++i) {
        const NSplbfPlyLPnt& p = s.PNTP[i];
        std::snprintf(buf, sizeof buf, "%d %d %d %d %d %d %a %a %a %a %a %a\n", p.figId, p.shapetyp, p.figtyp,
                      p.pnttyp, p.movtyp, p.invflg, p.cpntA[0], p.cpntA[1], p.cpntA[2], p.tpntA[0], p.tpntA[1],
                      p.tpntA[2]);
        out += buf;
      }
    }
  }
  return out;
}

void FreeTable(std::vector<NSscnfRgPlTbl>* tbl) {
  for (auto& e : *tbl) {
    for (int k = 0; k < e.numPly; ++k) BmFreeArea(e.plyA[k].PNTP);
    if (e.plyA != nullptr) BmFreeArea(e.plyA);
    e = NSscnfRgPlTbl{0, 0, nullptr};
  }
}

// One block of a stage into tbl: 0 or the first failing status.
int Block(int d, int first, int last, std::vector<NSscnfRgPlTbl>* tbl) {
  const int range[2] = {first, last};
  NSscnfTRgn rgn{0, nullptr};
  if (NSscnCreTRgn(d, range, &rgn) != 0) return -100;
  int n = 0;
  NSscnfCtPln* pl = nullptr;
  if (NSscnGetCtPl(d, range, &n, &pl) != 0) return -101;
  const int st = NSscnCrRgPlPm(d, range, n, pl, &rgn, tbl->data());
  NSscnDelTRgn(&rgn);
  BmFreeArea(pl);
  return st;
}

// Closes direction 0 as a stage does (its scan lines made, then freed here
// with the table's polylines they took over).
void CloseDir0(std::vector<NSscnfRgPlTbl>* tbl) {
  NSscnfScnSet* set = nullptr;
  ASSERT_EQ(NSscnCreScPl(0, tbl->data(), &set), 0);
  BmFreeArea(set->scnLinA);
  BmFreeArea(set);
  FreeTable(tbl);
}

// A whole stage in blocks of kBlock planes, each block alone (every cache
// dropped before it) or with the models kept; the polylines of each
// direction.
std::vector<std::string> Stage(bool alone) {
  std::vector<std::string> out;
  std::vector<NSscnfRgPlTbl> tbl(kPlanes, NSscnfRgPlTbl{0, 0, nullptr});
  for (int d = 0; d < 2; ++d) {
    for (int first = 0; first < kPlanes; first += kBlock) {
      if (alone) NSscnSecCacheDrop();
      EXPECT_EQ(Block(d, first, first + kBlock - 1, &tbl), 0) << d << " " << first;
      if (!alone && first + kBlock < kPlanes) {
        EXPECT_NE(NSkvnxRunCch.secSP, nullptr) << "kept between blocks";
      }
    }
    out.push_back(Dump(tbl, 0, kPlanes - 1));
    if (d == 0) {
      CloseDir0(&tbl);
    } else {
      FreeTable(&tbl);
    }
  }
  return out;
}

TEST_F(SectionCacheTest, BlocksWithTheKeptModelsEqualBlocksCutAlone) {
  const std::vector<std::string> alone = Stage(true);
  const std::vector<std::string> kept = Stage(false);
  ASSERT_EQ(alone.size(), 2u);
  for (int d = 0; d < 2; ++d) {
    EXPECT_GT(alone[static_cast<size_t>(d)].size(), 1000u) << "direction " << d << " made polylines";
    EXPECT_EQ(kept[static_cast<size_t>(d)], alone[static_cast<size_t>(d)]) << "direction " << d;
  }
  // The last block of direction 1 ends the stage and its cache.
  EXPECT_EQ(NSkvnxRunCch.secSP, nullptr);
}

// Moves the kept offset meshes of the surface up by 1, so that a block
// that takes them makes other polylines than a block cut alone.
void SpoilKeptSurface() {
  NSscnfSecCache* c = NSkvnxRunCch.secSP;
  ASSERT_NE(c, nullptr);
  int moved = 0;
  for (int i = 0; i < c->nSrf; ++i) {
    for (int k = 0; k < c->srf[i]->nOfs; ++k) {
      NMdlDat* m = c->srf[i]->ofs[k]->mdl;
      for (std::int32_t v = 0; v < m->vtxnum; ++v) NMdlVtxA(m)[v].z += 1.0;
      ++moved;
    }
  }
  ASSERT_GT(moved, 0);
}

struct Follow {
  const char* name;
  bool closeDir0;   // direction 0 closed between the blocks
  bool otherTable;  // the second block fills another table
  int d, first;     // the second block
  bool takesKept;   // it takes the models of the first block
};

class SectionCacheFollowTest : public SectionCacheTest, public ::testing::WithParamInterface<Follow> {};

TEST_P(SectionCacheFollowTest, OnlyTheNextBlockOfTheStageTakesTheKeptModels) {
  const Follow& f = GetParam();
  // The second block cut alone.
  std::vector<NSscnfRgPlTbl> ref(kPlanes, NSscnfRgPlTbl{0, 0, nullptr});
  NSscnSecCacheDrop();
  ASSERT_EQ(Block(f.d, f.first, f.first + kBlock - 1, &ref), 0);
  const std::string want = Dump(ref, f.first, f.first + kBlock - 1);
  FreeTable(&ref);
  NSscnSecCacheDrop();
  // The first block of direction 0, then the second (planes 5 to 15 of
  // each direction meet the square widened by the tool).
  std::vector<NSscnfRgPlTbl> tbl(kPlanes, NSscnfRgPlTbl{0, 0, nullptr});
  std::vector<NSscnfRgPlTbl> other(kPlanes, NSscnfRgPlTbl{0, 0, nullptr});
  ASSERT_EQ(Block(0, 0, 9, &tbl), 0);
  SpoilKeptSurface();
  if (f.closeDir0) {
    CloseDir0(&tbl);
  } else if (f.d == 1 || f.first < 10) {
    FreeTable(&tbl);  // the second block's planes start empty, as in a stage
  }
  std::vector<NSscnfRgPlTbl>* second = f.otherTable ? &other : &tbl;
  ASSERT_EQ(Block(f.d, f.first, f.first + kBlock - 1, second), 0);
  const std::string got = Dump(*second, f.first, f.first + kBlock - 1);
  EXPECT_GT(want.size(), 1000u);
  if (f.takesKept) {
    EXPECT_NE(got, want);
  } else {
    EXPECT_EQ(got, want);
  }
  FreeTable(&tbl);
  FreeTable(&other);
}

INSTANTIATE_TEST_SUITE_P(Cases, SectionCacheFollowTest,
                         ::testing::Values(Follow{"NextBlock", false, false, 0, 10, true},
                                           Follow{"SkippedPlanes", false, false, 0, 11, false},
                                           Follow{"SameBlockAgain", false, false, 0, 0, false},
                                           Follow{"OtherTable", false, true, 0, 10, false},
                                           Follow{"Direction1Unclosed", false, false, 1, 0, false},
                                           Follow{"Direction1AfterClose", true, false, 1, 0, true}),
                         [](const ::testing::TestParamInfo<Follow>& i) { return std::string(i.param.name); });

TEST_F(SectionCacheTest, AFailingBlockDropsTheKeptModels) {
  std::vector<NSscnfRgPlTbl> tbl(2 * NSSCN_BLKPLN, NSscnfRgPlTbl{0, 0, nullptr});
  ASSERT_EQ(Block(0, 0, 9, &tbl), 0);
  ASSERT_NE(NSkvnxRunCch.secSP, nullptr);
  // The next block, with one plane more than a block may have, fails.
  const int range[2] = {10, 10 + NSSCN_BLKPLN};
  NSscnfTRgn rgn{0, nullptr};
  ASSERT_EQ(NSscnCreTRgn(0, range, &rgn), 0);
  int n = 0;
  NSscnfCtPln* pl = nullptr;
  ASSERT_EQ(NSscnGetCtPl(0, range, &n, &pl), 0);
  EXPECT_NE(NSscnCrRgPlPm(0, range, n, pl, &rgn, tbl.data()), 0);
  EXPECT_EQ(NSkvnxRunCch.secSP, nullptr);
  NSscnDelTRgn(&rgn);
  BmFreeArea(pl);
  FreeTable(&tbl);
}

}  // namespace
