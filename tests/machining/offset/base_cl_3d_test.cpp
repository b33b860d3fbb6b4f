// Base CL of a 3D area on a floor mesh: the lines of the offset area data
// and the offset lines per area type (ranges per loop, their ends and
// boxes, the element paths 1WAY and 2WAY), the refusal of missing input,
// and every memory failure leaving only what the outputs hold.
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "machining/offset/nskvn_ofs_internal.h"
#include "tests/machining/offset/floor_shapes_fixture.h"
#include "tests/support/bm_held.h"

namespace {

using floorcase::kLift;
using floorcase::P2;

// Frees offset area data as its makers built it.
void FreeLines(NSkvnfUnCutRng* l) {
  if (l == nullptr) return;
  for (int k = 0; l->linDatSP != nullptr && k < l->numLinDat; ++k) {
    if (l->linDatSP[k].pntsSP != nullptr) BmFreeArea(l->linDatSP[k].pntsSP);
    if (l->linDatSP[k].iDatP != nullptr) BmFreeArea(l->linDatSP[k].iDatP);
  }
  if (l->linDatSP != nullptr) BmFreeArea(l->linDatSP);
  if (l->rngSP != nullptr) BmFreeArea(l->rngSP);
  BmFreeArea(l);
}
void FreeOffDat(NSkvnfOffAreaDat* d) {
  if (d == nullptr) return;
  FreeLines(d->basLinSP);
  FreeLines(d->astLinSP);
  FreeLines(d->arAstLinSA[0]);
  FreeLines(d->arAstLinSA[1]);
  if (d->offPntsSP != nullptr) BmFreeArea(d->offPntsSP);
  NSkvnFreGudTB(d->gudCrsSP);
  BmFreeArea(d);
}
void FreePaths(NSplbfEltPPts* e) {
  while (e != nullptr) {
    NSplbfEltPPts* n = e->nextSP;
    if (e->pntsSP != nullptr) BmFreeArea(e->pntsSP);
    BmFreeArea(e);
    e = n;
  }
}

class BaseCL3D : public floorcase::FloorShapes {
 protected:
  void SetUp() override { SetUpFloor(1); }
  void TearDown() override {
    FreePaths(paths_);
    FreeOffDat(dat_);
    paths_ = nullptr;
    dat_ = nullptr;
    FreeShapes();
    NSkvnxGudLoopNumA[0] = NSkvnxGudLoopNumA[1] = 0;
    NSkvnxOfstSideFlg = 1;
    MeshTarget::TearDown();
  }
  // Input shape k as the polyline through pts (on the floor).
  void Input(int k, const std::vector<P2>& pts) {
    for (const P2& p : pts) in_[k].Add(p[0], p[1], 0.0);
  }
  // Cut points of work shape k, of shape type shptyp.
  void Cut(int k, const std::vector<P2>& pts, int shptyp = 10) {
    FloorShapes::Cut(k, pts);
    wk_[k].shp.shptyp = static_cast<std::uint8_t>(shptyp);
  }
  // The area, outside side 1, whose type the case record carries too.
  NSkvnfArea* Area(int type, int numshp) {
    NSkvnfArea* a = FloorShapes::Area(type, numshp);
    a->outsid = 1;
    NSkvnxPrmSet.slvPrmSP->areTyp = static_cast<std::uint8_t>(type);
    return a;
  }
  int Run(NSkvnfArea* a) {
    FreePaths(paths_);
    FreeOffDat(dat_);
    paths_ = nullptr;
    dat_ = nullptr;
    return NSkvnCreBasCL(a, &paths_, &dat_);
  }
  std::vector<const NSplbfEltPPts*> Paths() const {
    std::vector<const NSplbfEltPPts*> v;
    for (const NSplbfEltPPts* e = paths_; e != nullptr; e = e->nextSP) v.push_back(e);
    return v;
  }
  NSplbfEltPPts* paths_ = nullptr;
  NSkvnfOffAreaDat* dat_ = nullptr;
};

// Every range of a line against its point line: the ends are the first and
// last tool centres with par 0 and n - 1 and the range's index as scan
// block, the ends before clipping copy them, the box holds the points; the
// line's box holds its ranges' boxes.
void CheckLine(const NSkvnfUnCutRng* l, int numRng) {
  ASSERT_NE(l, nullptr);
  EXPECT_EQ(l->numRng, numRng);
  EXPECT_EQ(l->numLinDat, numRng);
  EXPECT_EQ(l->scnInf.scnDir, 7);
  EXPECT_EQ(l->scnLinSP, nullptr);
  for (int r = 0; r < l->numRng; ++r) {
    SCOPED_TRACE("range " + std::to_string(r));
    const NSkvnfScnRng& g = l->rngSP[r];
    const NSkvnfPntsLin& d = l->linDatSP[r];
    ASSERT_GE(d.numPnt, 2);
    EXPECT_EQ(g.type, 3);
    EXPECT_EQ(g.clip, 0);
    EXPECT_EQ(d.flgP, nullptr);
    const NSkvnfCLPtInf* ends[2] = {&g.clpStS, &g.clpEdS};
    for (int e = 0; e < 2; ++e) {
      const double* p = d.pntsSP[e == 0 ? 0 : d.numPnt - 1];
      EXPECT_EQ(ends[e]->type, e + 1);
      EXPECT_EQ(ends[e]->no, 0);
      EXPECT_EQ(ends[e]->clip, 1);
      EXPECT_EQ(ends[e]->scnBlk, r);
      EXPECT_EQ(ends[e]->par, e == 0 ? 0.0 : d.numPnt - 1.0);
      EXPECT_EQ(ends[e]->clippar, -1.0e9);
      for (int k = 0; k < 3; ++k) EXPECT_EQ(ends[e]->pntS[k], p[k]);
    }
    EXPECT_EQ(0, std::memcmp(&g.rngStS, &g.clpStS, sizeof g.clpStS));
    EXPECT_EQ(0, std::memcmp(&g.rngEdS, &g.clpEdS, sizeof g.clpEdS));
    // The box is that of the start and the points before the end.
    for (int i = 0; i < d.numPnt; ++i) {
      EXPECT_EQ(d.pntsSP[i][2], kLift);
      for (int k = 0; k < 3 && i + 1 < d.numPnt; ++k) {
        EXPECT_GE(d.pntsSP[i][k], g.boxA[k] - 1e-12);
        EXPECT_LE(d.pntsSP[i][k], g.boxA[3 + k] + 1e-12);
        EXPECT_LE(l->boxA[k], g.boxA[k]);
        EXPECT_GE(l->boxA[3 + k], g.boxA[3 + k]);
      }
    }
  }
}

// An element path against the point line it was made from.
void CheckPath(const NSplbfEltPPts* e, const NSkvnfPntsLin& d, int typnum, int setNo) {
  EXPECT_EQ(e->typnum, typnum);
  EXPECT_EQ(e->setNo, setNo);
  ASSERT_EQ(e->numPnt, d.numPnt);
  for (int i = 0; i < d.numPnt; ++i)
    for (int k = 0; k < 3; ++k) EXPECT_EQ(e->pntsSP[i].cpntA[k], d.pntsSP[i][k]);
  EXPECT_EQ(e->movtyp, 3);
  EXPECT_EQ(e->opnflg, 1);
  EXPECT_EQ(e->islflg, 1);
  EXPECT_EQ(e->pntdir, 1);
  EXPECT_EQ(e->fedflg, 1);
  EXPECT_EQ(e->outflg, 1);
  EXPECT_EQ(e->cntflg, 0);
  EXPECT_EQ(e->pthtyp, 0);
  EXPECT_EQ(e->outval, 1.0);
  EXPECT_EQ(e->hosval, 0.0);
  for (int k = 0; k < 3; ++k) {
    EXPECT_EQ(e->stPntA[k], d.pntsSP[0][k]);
    EXPECT_EQ(e->edPntA[k], d.pntsSP[d.numPnt - 1][k]);
  }
}

const std::vector<P2> kLoopA = {{0, 0}, {5, 0}, {10, 0}, {10, 3}, {10, 6}, {5, 6}, {0, 6}, {0, 3}};
const std::vector<P2> kLoopB = {{14, 0}, {18, 0}, {18, 4}, {14, 4}};
const std::vector<P2> kLoopC = {{-6, -6}, {24, -6}, {24, 12}, {-6, 12}};

TEST_F(BaseCL3D, CloseAreaOneLoopOnePath) {
  Input(0, {{0, 0}, {10, 0}, {10, 6}, {0, 6}, {0, 0}});
  Cut(0, kLoopA);
  ASSERT_EQ(Run(Area(3, 1)), 0);
  ASSERT_NE(dat_, nullptr);
  EXPECT_EQ(dat_->arType, 3);
  EXPECT_EQ(dat_->numLine, 1);
  CheckLine(dat_->basLinSP, 1);
  EXPECT_EQ(dat_->astLinSP, nullptr);
  const auto p = Paths();
  ASSERT_EQ(p.size(), 1u);
  CheckPath(p[0], dat_->basLinSP->linDatSP[0], 1, 1);
  // The whole loop: back to its start, every corner of it on the line.
  const NSkvnfPntsLin& d = dat_->basLinSP->linDatSP[0];
  EXPECT_EQ(d.pntsSP[0][0], d.pntsSP[d.numPnt - 1][0]);
  EXPECT_EQ(d.pntsSP[0][1], d.pntsSP[d.numPnt - 1][1]);
  for (const P2& c : std::vector<P2>{{0, 0}, {10, 0}, {10, 6}, {0, 6}}) {
    bool seen = false;
    for (int i = 0; i < d.numPnt; ++i) seen = seen || (d.pntsSP[i][0] == c[0] && d.pntsSP[i][1] == c[1]);
    EXPECT_TRUE(seen) << c[0] << ", " << c[1];
  }
}

// Two base loops and one assist loop: a base line of two ranges (scan
// blocks 0 and 1) and an assist line of one; the offset lines are the
// base loops with 1WAY and all three with 2WAY. A loop without its own
// line (state 20) makes nothing.
TEST_F(BaseCL3D, RingLoopsByGuideLoopCounts) {
  struct Case {
    const char* name;
    int side;
    int paths;
  };
  for (const Case& c : {Case{"1WAY", 1, 2}, Case{"2WAY", 2, 3}}) {
    SCOPED_TRACE(c.name);
    TearDown();
    SetUp();
    Input(0, {{0, 0}, {10, 0}});
    Input(1, {{14, 0}, {18, 0}});
    Input(2, {{-6, -6}, {24, -6}});
    Input(3, {{30, 30}, {31, 30}});
    Cut(0, kLoopA);
    Cut(1, kLoopB);
    Cut(2, kLoopC);
    Cut(3, {{30, 30}, {31, 30}, {31, 31}}, 20);
    NSkvnxGudLoopNumA[0] = 2;
    NSkvnxGudLoopNumA[1] = 2;
    NSkvnxOfstSideFlg = c.side;
    ASSERT_EQ(Run(Area(2, 4)), 0);
    ASSERT_NE(dat_, nullptr);
    EXPECT_EQ(dat_->arType, 2);
    EXPECT_EQ(dat_->numLine, 3);
    CheckLine(dat_->basLinSP, 2);
    CheckLine(dat_->astLinSP, 1);
    const auto p = Paths();
    ASSERT_EQ(p.size(), static_cast<std::size_t>(c.paths));
    CheckPath(p[0], dat_->basLinSP->linDatSP[0], 1, 1);
    CheckPath(p[1], dat_->basLinSP->linDatSP[1], 2, 2);
    if (c.paths == 3) CheckPath(p[2], dat_->astLinSP->linDatSP[0], 3, 1);
    // Each range lies on its own loop.
    EXPECT_EQ(dat_->basLinSP->linDatSP[1].pntsSP[0][0], 14.0);
    EXPECT_EQ(dat_->astLinSP->linDatSP[0].pntsSP[0][1], -6.0);
  }
}

// Five projected loops of a RING area (three base, two assist) go into the
// base and assist lines; the record's four line slots are enough.
TEST_F(BaseCL3D, RingWithMoreLoopsThanLineSlots) {
  const std::vector<P2> loops[5] = {kLoopA, kLoopB, kLoopC,
                                    {{30, 0}, {34, 0}, {34, 4}, {30, 4}},
                                    {{30, 10}, {34, 10}, {34, 14}, {30, 14}}};
  for (int k = 0; k < 5; ++k) {
    Input(k, {loops[k][0], loops[k][1]});
    Cut(k, loops[k]);
  }
  NSkvnxGudLoopNumA[0] = 3;
  NSkvnxGudLoopNumA[1] = 2;
  NSkvnxOfstSideFlg = 2;
  ASSERT_EQ(Run(Area(2, 5)), 0);
  ASSERT_NE(dat_, nullptr);
  EXPECT_EQ(dat_->numLine, 4);
  CheckLine(dat_->basLinSP, 3);
  CheckLine(dat_->astLinSP, 2);
  const auto p = Paths();
  ASSERT_EQ(p.size(), 5u);
  for (int k = 0; k < 5; ++k) {
    const NSkvnfUnCutRng* l = k < 3 ? dat_->basLinSP : dat_->astLinSP;
    CheckPath(p[k], l->linDatSP[k < 3 ? k : k - 3], k + 1, (k < 3 ? k : k - 3) + 1);
  }
}

// A RECT area: the base line from corner 0 to corner 1, the assist line
// from corner 3 to corner 2 and the two area assist lines, one range each;
// 1WAY makes the base line alone an offset line, 2WAY all four in order.
TEST_F(BaseCL3D, RectSidesFromTheCorners) {
  struct Case {
    int side;
    int paths;
  };
  for (const Case& c : {Case{1, 1}, Case{2, 4}}) {
    SCOPED_TRACE(c.side);
    TearDown();
    SetUp();
    Input(0, {{0, 0}, {10, 0}});
    Input(1, {{0, 6}, {10, 6}});
    Input(2, {{0, 0}, {0, 6}});
    Input(3, {{10, 0}, {10, 6}});
    Cut(1, {{5, 0}, {10, 0}, {10, 3}, {10, 6}, {5, 6}, {0, 6}, {0, 3}, {0, 0}, {2.5, 0}}, 11);
    NSkvnxOfstSideFlg = c.side;
    ASSERT_EQ(Run(Area(1, 4)), 0);
    ASSERT_NE(dat_, nullptr);
    EXPECT_EQ(dat_->numLine, 4);
    NSkvnfUnCutRng* lines[4] = {dat_->basLinSP, dat_->astLinSP, dat_->arAstLinSA[0],
                                dat_->arAstLinSA[1]};
    // From and to corner of each line.
    const P2 ends[4][2] = {{{0, 0}, {10, 0}}, {{0, 6}, {10, 6}}, {{0, 0}, {0, 6}}, {{10, 0}, {10, 6}}};
    for (int k = 0; k < 4; ++k) {
      SCOPED_TRACE("line " + std::to_string(k));
      CheckLine(lines[k], 1);
      const NSkvnfPntsLin& d = lines[k]->linDatSP[0];
      EXPECT_EQ((P2{d.pntsSP[0][0], d.pntsSP[0][1]}), ends[k][0]);
      EXPECT_EQ((P2{d.pntsSP[d.numPnt - 1][0], d.pntsSP[d.numPnt - 1][1]}), ends[k][1]);
    }
    const auto p = Paths();
    ASSERT_EQ(p.size(), static_cast<std::size_t>(c.paths));
    for (int k = 0; k < c.paths; ++k) CheckPath(p[k], lines[k]->linDatSP[0], k + 1, 1);
  }
}

TEST_F(BaseCL3D, MissingInputIsRefused) {
  Input(0, {{0, 0}, {10, 0}});
  Cut(0, kLoopA);
  NSkvnfArea* a = Area(3, 1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnCreBasCL(nullptr, &paths_, &dat_), -1);
  EXPECT_EQ(NSkvnCreBasCL(a, nullptr, &dat_), -1);
  EXPECT_EQ(NSkvnCreBasCL(a, &paths_, nullptr), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "NSkvnCreBasCL ERROR(0)(-1)\n"
                                                        "NSkvnCreBasCL ERROR(0)(-1)\n"
                                                        "NSkvnCreBasCL ERROR(0)(-1)\n");
  EXPECT_EQ(paths_, nullptr);
  EXPECT_EQ(dat_, nullptr);
}

// Every memory request failed in turn (a RING area, 2WAY): a negative
// status; what was made stays in the outputs, and freeing them leaves
// nothing behind.
TEST_F(BaseCL3D, MemoryFailuresKeepWhatWasMade) {
  Input(0, {{0, 0}, {10, 0}});
  Input(1, {{14, 0}, {18, 0}});
  Input(2, {{-6, -6}, {24, -6}});
  Cut(0, kLoopA);
  Cut(1, kLoopB);
  Cut(2, kLoopC);
  NSkvnxGudLoopNumA[0] = 2;
  NSkvnxGudLoopNumA[1] = 1;
  NSkvnxOfstSideFlg = 2;
  NSkvnfArea* a = Area(2, 3);
  // One run first: the projection keeps its work area until the model
  // module ends.
  ASSERT_EQ(Run(a), 0);
  FreePaths(paths_);
  FreeOffDat(dat_);
  paths_ = nullptr;
  dat_ = nullptr;
  const korvan_test::BmHeld before = korvan_test::BmHeldNow();
  const int failed = mchtest::FailEachRequest(
      [&] { return NSkvnCreBasCL(a, &paths_, &dat_); },
      [&](std::int64_t k, int rc, bool fired, const std::string& out) {
        if (fired) {
          EXPECT_LT(rc, 0) << "request " << k;
          if (rc == -2 || rc == -3 || rc == -4 || (rc <= -9 && rc >= -16 && rc != -15)) {
            EXPECT_NE(out.find("\n### NSkvnCreBasCL ERROR(" + std::to_string(rc) + "): Memory Alloc\n"),
                      std::string::npos)
                << out;
          }
        } else {
          EXPECT_EQ(rc, 0);
        }
        FreePaths(paths_);
        FreeOffDat(dat_);
        paths_ = nullptr;
        dat_ = nullptr;
        EXPECT_EQ(korvan_test::BmHeldNow().areas, before.areas) << "request " << k << " rc " << rc;
      });
  EXPECT_GE(failed, 8);
}

}  // namespace
