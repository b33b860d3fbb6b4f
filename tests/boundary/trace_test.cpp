// The block table and the trace of concave points, on scan sets built in
// the test with concave pairs where the scan lines cross known ridges: each
// pair carries the tool centre on the ridge, a wall contact on the ridge's
// wall side at the centre's height and a floor contact below the centre.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <set>
#include <tuple>
#include <vector>

#include "base/bm.h"
#include "boundary/nsbnd.h"
#include "boundary/ridge_internal.h"
#include "boundary/trace_internal.h"
#include "driver/nskvn.h"
#include "entity/nsatr.h"
#include "model/nsglb.h"
#include "projection/nsprj.h"
#include "scan/nsscn.h"
#include "tests/boundary/work_page.h"
#include "tests/support/bm_held.h"

namespace {

constexpr double kRad = 0.5;   // tool radius; diameter 1
constexpr double kZc = 5.5;    // tool-centre height on the ridges

struct Vec2 {
  double x, y;
};
// A ridge: a polyline of tool centres whose wall lies on the right of its
// running direction; its parameter is the arc length from its first point.
struct Ridge {
  std::vector<Vec2> pts;
  bool closed = false;
};
// What the test knows of a concave pair.
struct Ref {
  int ridge;
  double param;
  double x, y;
};

class TraceTest : public BndPageTest {
 protected:
  void SetUp() override {
    BndPageTest::SetUp();
    atr_.diamet = 2 * kRad;
    tool_.toolSP = &atr_;
    cal_.toolSetSP = &tool_;
    savedCal_ = NSkvnxPrmSet.calCndSP;
    NSkvnxPrmSet.calCndSP = &cal_;
    prm_ = *NSbndSlvPrm();
    prm_.condist = 2.5;  // 2.5 pitches
    tol_.tolA[0] = 0.01;
    tol_.tolA[1] = 0.01;
  }
  void TearDown() override {
    NSbndCrTFreLn(trc_);
    NSkvnxPrmSet.calCndSP = savedCal_;
    BndPageTest::TearDown();
  }

  // Scan lines y = k (direction 0) and x = k (direction 1), k = 0 .. n - 1,
  // with a concave pair at every crossing of a ridge.
  // A concave pair that belongs to no ridge (ridge -1 in its reference).
  struct Extra {
    int dir, k;
    double c, z;
    int ccv;
  };
  void Build(const std::vector<Ridge>& ridges, int n, const std::vector<Extra>& extra = {}) {
    n_ = n;
    ridges_ = ridges;
    for (int dir = 0; dir < 2; ++dir) {
      pts_[dir].assign(static_cast<size_t>(n), {});
      for (int k = 0; k < n; ++k) {
        // Crossings: (coordinate along the line, ridge, parameter, wall normal).
        std::vector<std::tuple<double, int, double, Vec2>> cr;
        for (const Extra& e : extra) {
          if (e.dir == dir && e.k == k) cr.emplace_back(e.c, -1, e.z, Vec2{1, 0});
        }
        for (size_t r = 0; r < ridges.size(); ++r) {
          const auto& p = ridges[r].pts;
          const size_t segs = ridges[r].closed ? p.size() : p.size() - 1;
          double s0 = 0;
          for (size_t i = 0; i < segs; ++i) {
            const Vec2 a = p[i], b = p[(i + 1) % p.size()];
            const double len = std::hypot(b.x - a.x, b.y - a.y);
            const double ca = dir == 0 ? a.y : a.x, cb = dir == 0 ? b.y : b.x;
            if ((ca - k) * (cb - k) < 0) {
              const double t = (k - ca) / (cb - ca);
              const Vec2 q{a.x + t * (b.x - a.x), a.y + t * (b.y - a.y)};
              const Vec2 nrm{(b.y - a.y) / len, -(b.x - a.x) / len};  // right of a->b
              cr.emplace_back(dir == 0 ? q.x : q.y, static_cast<int>(r), s0 + t * len, nrm);
            }
            s0 += len;
          }
        }
        std::sort(cr.begin(), cr.end(), [](const auto& u, const auto& v) { return std::get<0>(u) < std::get<0>(v); });
        auto& line = pts_[dir][static_cast<size_t>(k)];
        line.push_back(Point(dir, k, -1.5, 0));
        for (const auto& [c, r, s, nrm] : cr) {
          const int ccv = r >= 0 ? 1 : std::get<4>(Find(extra, dir, k, c));
          NSplbfPlyLPnt wall = Point(dir, k, c, ccv), floor = Point(dir, k, c, ccv);
          if (r < 0) wall.cpntA[2] = floor.cpntA[2] = wall.tpntA[2] = floor.tpntA[2] = s;
          wall.tpntA[0] += kRad * nrm.x;
          wall.tpntA[1] += kRad * nrm.y;
          floor.tpntA[2] -= kRad;
          const int spno = static_cast<int>(line.size());
          refs_[{dir, k, spno}] = Ref{r, s, wall.cpntA[0], wall.cpntA[1]};
          // Wall first on one direction, floor first on the other.
          line.push_back(dir == 0 ? floor : wall);
          line.push_back(dir == 0 ? wall : floor);
        }
        line.push_back(Point(dir, k, n + 0.5, 0));
      }
      plys_[dir].assign(static_cast<size_t>(n), NSscnfScnPlyL{});
      lins_[dir].assign(static_cast<size_t>(n), NSscnfScnLin{});
      for (int k = 0; k < n; ++k) {
        auto& pl = plys_[dir][static_cast<size_t>(k)];
        pl.NPNT = static_cast<int>(pts_[dir][static_cast<size_t>(k)].size());
        pl.PNTP = pts_[dir][static_cast<size_t>(k)].data();
        lins_[dir][static_cast<size_t>(k)].index = k;
        lins_[dir][static_cast<size_t>(k)].numPly = 1;
        lins_[dir][static_cast<size_t>(k)].plyA = &pl;
      }
      sets_[dir] = NSscnfScnSet{n, {0, 0}, lins_[dir].data()};
    }
    ctpn_ = NSscnfCtPnSet{{0.0, 0.0}, 1.0, {n, n}};
  }
  static std::tuple<int, int, double, double, int> Find(const std::vector<Extra>& extra, int dir,
                                                        int k, double c) {
    for (const Extra& e : extra) {
      if (e.dir == dir && e.k == k && e.c == c) return {e.dir, e.k, e.c, e.z, e.ccv};
    }
    return {dir, k, c, kZc, 1};
  }
  NSplbfPlyLPnt Point(int dir, int k, double c, int ccv) const {
    NSplbfPlyLPnt p{};
    p.ccvflg = static_cast<std::uint8_t>(ccv);
    p.cpntA[dir == 0 ? 0 : 1] = c;
    p.cpntA[dir == 0 ? 1 : 0] = k;
    p.cpntA[2] = kZc;
    for (int a = 0; a < 3; ++a) p.tpntA[a] = p.cpntA[a];
    return p;
  }
  // Block table and trace; the result of the trace.
  int Run() {
    EXPECT_EQ(NSbndCrTIntBk(page_, &ctpn_, &grid_), 0);
    const int st = NSbndCrTBHdr(page_, grid_, &sets_[0], &sets_[1], &tbl_, &kuk_);
    EXPECT_EQ(st, 0);
    if (st != 0) return st;
    const NSbndfCtx ctx{page_, grid_, &prm_};
    return NSbndCrTTrcMn(&ctx, &sets_[0], &sets_[1], tbl_, kuk_, &tol_, 2 * kRad, &trc_, &untr_);
  }
  const Ref& RefOf(int pntno) const {
    NSbndfHekPnt* h = nullptr;
    NSbndCrTGetPt(tbl_, pntno, &h);
    return refs_.at({h->xyflg, h->slno, h->spno});
  }
  std::vector<NSbndfTrcLin*> Lines() const {
    std::vector<NSbndfTrcLin*> v;
    for (NSbndfTrcLin* l = trc_->first; l != nullptr; l = l->next) v.push_back(l);
    return v;
  }
  double Length(int r) const {
    const auto& p = ridges_[static_cast<size_t>(r)].pts;
    double s = 0;
    const size_t segs = ridges_[static_cast<size_t>(r)].closed ? p.size() : p.size() - 1;
    for (size_t i = 0; i < segs; ++i) {
      s += std::hypot(p[(i + 1) % p.size()].x - p[i].x, p[(i + 1) % p.size()].y - p[i].y);
    }
    return s;
  }

  // The checks every scene must pass: each concave point lies in one line
  // or in the untraced list, or repeats the place of one that does (the
  // same crossing seen from both directions); a line visits one ridge's
  // points in the ridge's order; a decided line has the higher contact on
  // its right, the wall of the ridge.
  void CheckScene() {
    // The table's neighbour links against a search over all blocks.
    static const int kD[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (int g = 0; g < kuk_->num; ++g) {
      const NSbndfKukaku* b = kuk_->blkA[g];
      if (g > 0) {
        const NSbndfKukaku* a = kuk_->blkA[g - 1];
        EXPECT_TRUE(a->yno < b->yno || (a->yno == b->yno && a->xno < b->xno));
      }
      for (int k = 0; k < 8; ++k) {
        int want = -1;
        for (int h = 0; h < kuk_->num; ++h) {
          if (kuk_->blkA[h]->xno == b->xno + kD[k][0] && kuk_->blkA[h]->yno == b->yno + kD[k][1]) want = h;
        }
        EXPECT_EQ(b->nbrA[k], want) << "block " << g << " neighbour " << k;
      }
    }
    std::map<int, int> taken;
    for (NSbndfTrcLin* l : Lines()) {
      const bool closed = l->plySP != nullptr && l->plySP->clsFlg == 1;
      const int m = closed ? l->num - 1 : l->num;
      for (int i = 0; i < m; ++i) ++taken[l->pntA[i]];
    }
    if (untr_ != nullptr) {
      for (int i = 0; i < untr_->num; ++i) ++taken[untr_->pntA[i]];
    }
    std::set<std::pair<long, long>> placed;
    for (const auto& [p, c] : taken) {
      EXPECT_EQ(c, 1) << "point " << p;
      placed.insert({std::lround(RefOf(p).x * 1e6), std::lround(RefOf(p).y * 1e6)});
    }
    for (int p = 0; p < tbl_->pntnum; ++p) {
      if (taken.count(p) != 0) continue;
      EXPECT_EQ(placed.count({std::lround(RefOf(p).x * 1e6), std::lround(RefOf(p).y * 1e6)}), 1u)
          << "point " << p << " at " << RefOf(p).x << " " << RefOf(p).y << " is lost";
    }
    for (NSbndfTrcLin* l : Lines()) {
      ASSERT_NE(l->plySP, nullptr);
      const NSbndfTrcPly* ply = l->plySP;
      ASSERT_EQ(ply->numPnt, l->num);
      const int r = RefOf(l->pntA[0]).ridge;
      const double len = Length(r);
      const bool closed = ply->clsFlg == 1;
      for (int i = 1; i < l->num; ++i) {
        EXPECT_EQ(RefOf(l->pntA[i]).ridge, r);
        double step = RefOf(l->pntA[i]).param - RefOf(l->pntA[i - 1]).param;
        if (closed && step < 0) step += len;
        if (closed && i == l->num - 1) step = step <= 0 ? step + len : step;
        EXPECT_GT(step, 0.0) << "line runs against its ridge at " << i;
        EXPECT_LT(step, 2.0) << "line skips along its ridge at " << i;
      }
      EXPECT_EQ(ply->sidFlg, 2);
      for (int i = 0; i < ply->numPnt; ++i) {
        EXPECT_GT(ply->rgtA[i].tpntA[2], ply->lftA[i].tpntA[2]);
        EXPECT_EQ(ply->rgtA[i].cpntA[0], ply->lftA[i].cpntA[0]);
        EXPECT_EQ(ply->rgtA[i].cpntA[1], ply->lftA[i].cpntA[1]);
      }
    }
  }

  NSatrTool atr_{};
  NSprmfTool tool_{};
  NSkvnfCalCnd cal_{};
  NSkvnfCalCnd* savedCal_ = nullptr;
  NSkvnfBndSlvPrm prm_{};
  NSplbTol tol_{};
  int n_ = 0;
  std::vector<Ridge> ridges_;
  std::vector<std::vector<NSplbfPlyLPnt>> pts_[2];
  std::vector<NSscnfScnPlyL> plys_[2];
  std::vector<NSscnfScnLin> lins_[2];
  NSscnfScnSet sets_[2]{};
  NSscnfCtPnSet ctpn_{};
  std::map<std::tuple<int, int, int>, Ref> refs_;
  NSbndKukakuDef* grid_ = nullptr;
  NSbndfHekInf* tbl_ = nullptr;
  NSbndfKukInf* kuk_ = nullptr;
  NSbndfTrcDat* trc_ = nullptr;
  NSbndfPntTrcDat* untr_ = nullptr;
};

TEST_F(TraceTest, StraightStepGivesOneLineWithTheWallOnItsRight) {
  // Wall on +x (the line runs towards +y as traced) and wall on -x (the
  // traced line is turned round).
  for (const Ridge& r : {Ridge{{{4.3, -0.5}, {4.3, 10.5}}}, Ridge{{{4.3, 10.5}, {4.3, -0.5}}}}) {
    TearDown();
    SetUp();
    Build({r}, 11);
    ASSERT_EQ(Run(), 1) << "every point traced";
    ASSERT_EQ(trc_->num, 1);
    CheckScene();
    EXPECT_EQ(trc_->first->num, 11);
    EXPECT_EQ(trc_->first->stKnd, 0);
    EXPECT_EQ(trc_->first->edKnd, 0);
  }
}

TEST_F(TraceTest, PocketCornerGivesOneLineRoundTheCorner) {
  Build({Ridge{{{4.3, -0.5}, {4.3, 6.6}, {-0.5, 6.6}}}}, 11);
  ASSERT_GE(Run(), 0);
  CheckScene();
  ASSERT_EQ(trc_->num, 1);
}

TEST_F(TraceTest, SlantedRidgeThroughGridNodes) {
  // x = 4 + 0.2 y meets grid nodes at y = 0, 5 and 10, where both scan
  // directions find the same point: its second finding is dropped, the
  // node's corner slots carry the first, and one line runs through.
  Build({Ridge{{{3.9, -0.5}, {6.1, 10.5}}}}, 11);
  ASSERT_EQ(Run(), 1);
  CheckScene();
  ASSERT_EQ(trc_->num, 1);
  EXPECT_EQ(trc_->first->num, 11);
  EXPECT_EQ(tbl_->pntnum, 14);
}

TEST_F(TraceTest, ClosedRingGivesOneClosedLine) {
  Build({Ridge{{{2.3, 2.4}, {7.7, 2.4}, {7.7, 6.6}, {2.3, 6.6}}, true}}, 11);
  ASSERT_GE(Run(), 0);
  CheckScene();
  ASSERT_EQ(trc_->num, 1);
  const NSbndfTrcLin* l = trc_->first;
  EXPECT_EQ(l->plySP->clsFlg, 1);
  EXPECT_EQ(l->pntA[0], l->pntA[l->num - 1]);
  EXPECT_EQ(l->stKnd, 0);
  EXPECT_EQ(l->edKnd, 0);
}

TEST_F(TraceTest, TJunctionSplitsAtTheBranch) {
  Build({Ridge{{{10.5, 6.6}, {-0.5, 6.6}}}, Ridge{{{5.3, -0.5}, {5.3, 6.6}}}}, 11);
  ASSERT_GE(Run(), 0);
  CheckScene();
  // Three lines, each with one free end and one that stops before the
  // junction's branch block.
  ASSERT_EQ(trc_->num, 3);
  std::set<int> branch;
  for (NSbndfTrcLin* l : Lines()) {
    EXPECT_NE(l->stKnd == 1, l->edKnd == 1);
    EXPECT_EQ(l->stKnd + l->edKnd, 1);
    branch.insert(l->stKnd == 1 ? l->stBlk : l->edBlk);
  }
  ASSERT_EQ(branch.size(), 1u);
  EXPECT_EQ(kuk_->blkA[*branch.begin()]->branflg, 1);
}

TEST_F(TraceTest, ShareOfPointsDecidesTheSide) {
  // Points whose wall contact is moved to the other side vote against the
  // wall on the right: 4 of 10 leave the line undecided, 2 of 7 (71 %
  // right) leave it decided. Neither is turned round.
  struct Case {
    const char* name;
    int n, flipped, sidFlg;
  };
  for (const Case& c : {Case{"sixty-forty", 10, 4, 0}, Case{"seventy-one", 7, 2, 2}}) {
    TearDown();
    SetUp();
    Build({Ridge{{{4.3, -0.5}, {4.3, c.n - 0.5}}}}, c.n);
    for (int k = 0; k < c.flipped; ++k) {
      NSplbfPlyLPnt& wall = pts_[0][static_cast<size_t>(k)][2];
      wall.tpntA[0] = wall.cpntA[0] - kRad;
    }
    Run();
    ASSERT_EQ(trc_->num, 1) << c.name;
    const NSbndfTrcLin* l = trc_->first;
    EXPECT_EQ(l->plySP->sidFlg, c.sidFlg) << c.name;
    EXPECT_LT(RefOf(l->pntA[0]).param, RefOf(l->pntA[l->num - 1]).param) << c.name;
  }
}

TEST_F(TraceTest, ShortLinesAndSmallToolsLeaveTheSideUndecided) {
  Build({Ridge{{{4.3, -0.5}, {4.3, 10.5}}}}, 11);
  Run();
  const NSbndfCtx ctx{page_, grid_, &prm_};
  std::int32_t two[2] = {trc_->first->pntA[0], trc_->first->pntA[1]};
  struct Case {
    const char* name;
    double diameter;  // radius 1.5 above the line's length 1; below 4 x DISTANCE
  };
  for (const Case& c : {Case{"shorter than the radius", 3.0}, Case{"tiny tool", 0.03}}) {
    NSbndfTrcLin l{};
    l.cap = l.num = 2;
    l.pntA = two;
    NSbndfTrcDat own{1, &l, &l};
    EXPECT_EQ(NSbndCrTBndLn(&ctx, &sets_[0], &sets_[1], tbl_, &tol_, c.diameter, 0, &l), 0);
    ASSERT_NE(l.plySP, nullptr);
    EXPECT_EQ(l.plySP->sidFlg, 0) << c.name;
    EXPECT_EQ(l.plySP->numPnt, 2);
    NSbndCrTFreLn(&own);
  }
}

TEST_F(TraceTest, CandidatesNeverStartALine) {
  // A ridge of candidate points only: no line, every point untraced (with
  // its wall contact first); a line made of them by hand has no real
  // concave point.
  Build({}, 11, {{0, 3, 4.3, kZc, 2}, {0, 4, 4.3, kZc, 2}, {0, 5, 4.3, kZc, 2}});
  EXPECT_EQ(Run(), 0);
  EXPECT_EQ(trc_->num, 0);
  ASSERT_NE(untr_, nullptr);
  EXPECT_EQ(untr_->num, 3);
  // Each untraced point lists its wall contact first.
  for (int i = 0; i < untr_->num; ++i) {
    EXPECT_GT(untr_->hiA[i].tpntA[2], untr_->loA[i].tpntA[2]);
    EXPECT_EQ(untr_->hiA[i].cpntA[1], untr_->loA[i].cpntA[1]);
  }
  const NSbndfCtx ctx{page_, grid_, &prm_};
  std::int32_t pts[3] = {0, 1, 2};
  NSbndfTrcLin l{};
  l.cap = l.num = 3;
  l.pntA = pts;
  NSbndfTrcDat own{1, &l, &l};
  EXPECT_EQ(NSbndCrTBndLn(&ctx, &sets_[0], &sets_[1], tbl_, &tol_, 1.0, 0, &l), 1);
  NSbndCrTFreLn(&own);
}

TEST_F(TraceTest, ABoundaryEndOrACandidateBesideAThroughBlock) {
  // Block (6, 7) is passed by the ridge x = 4.3 through its bottom and top
  // and holds one more point on its right side (x = 5, y = 5.5), whose
  // block beyond is dropped: a boundary end. Higher than the through line
  // by more than the tool radius it makes a branch block; a candidate
  // there leads nowhere and is removed.
  struct Case {
    const char* name;
    double z;
    int ccv;
    int branflg, numPnt, trcflg;
  };
  const Case cases[] = {
      {"at the radius", kZc + kRad, 1, 0, 3, 0},
      {"above the radius", kZc + kRad + 1e-9, 1, 1, 3, 0},
      {"candidate", kZc + 2.0, 2, 0, 2, 1},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    Build({Ridge{{{4.3, -0.5}, {4.3, 10.5}}}}, 11, {{1, 5, 5.5, c.z, c.ccv}});
    ASSERT_EQ(NSbndCrTIntBk(page_, &ctpn_, &grid_), 0);
    ASSERT_EQ(NSbndCrTBHdr(page_, grid_, &sets_[0], &sets_[1], &tbl_, &kuk_), 0) << c.name;
    const int xy[2] = {6, 7};
    NSbndfKukaku* b = nullptr;
    int g = -1, n = 0, multi = 0, pnts[NSBND_BLKPNT_MAX], pos[NSBND_BLKPNT_MAX],
        marks[NSBND_BLKPNT_MAX];
    ASSERT_EQ(NSbndCrTGetBk(tbl_, kuk_, xy, &b, &g, &n, pnts, pos, marks, &multi), 0) << c.name;
    EXPECT_EQ(b->branflg, c.branflg) << c.name;
    EXPECT_EQ(b->numPnt, c.numPnt) << c.name;
    NSbndfHekPnt* h = nullptr;
    for (int p = 0; p < tbl_->pntnum; ++p) {
      NSbndCrTGetPt(tbl_, p, &h);
      if (h->xyflg == 1) {
        EXPECT_EQ(h->trcflg, c.trcflg) << c.name;
      }
    }
  }
}

TEST_F(TraceTest, ThreePointBlockPairsKeepTheNearerSharedPoint) {
  // Two concave points inside the edge y = 5 (blocks (6, 6) and (6, 7)
  // share it), a third above (on y = 6) and below (on y = 4): the shared
  // point whose summed distance to the two third points is smaller stays;
  // on a tie the first listed.
  struct Case {
    const char* name;
    double p0, p1, below, above;
  };
  const Case cases[] = {{"second nearer", 4.2, 4.7, 4.6, 4.4}, {"tie", 4.3, 4.7, 4.5, 4.5}};
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    Build({}, 11, {{0, 5, c.p0, kZc, 1}, {0, 5, c.p1, kZc, 1}, {0, 4, c.below, kZc, 1},
                   {0, 6, c.above, kZc, 1}});
    ASSERT_EQ(NSbndCrTIntBk(page_, &ctpn_, &grid_), 0);
    ASSERT_EQ(NSbndCrTBHdr(page_, grid_, &sets_[0], &sets_[1], &tbl_, &kuk_), 0) << c.name;
    auto sum = [&](double x) {
      return std::hypot(x - c.below, 1.0) + std::hypot(x - c.above, 1.0);
    };
    const double stays = sum(c.p0) <= sum(c.p1) ? c.p0 : c.p1;
    for (int y : {6, 7}) {
      const int xy[2] = {6, y};
      NSbndfKukaku* b = nullptr;
      int g = -1, n = 0, multi = 0, pnts[NSBND_BLKPNT_MAX], pos[NSBND_BLKPNT_MAX],
          marks[NSBND_BLKPNT_MAX];
      ASSERT_EQ(NSbndCrTGetBk(tbl_, kuk_, xy, &b, &g, &n, pnts, pos, marks, &multi), 0);
      EXPECT_EQ(b->numPnt, 2) << c.name;
      const NSbndfKukSide& shared = b->sideA[y == 6 ? 3 : 2];
      ASSERT_EQ(shared.num, 1) << c.name;
      EXPECT_DOUBLE_EQ(RefOf(shared.pntA[0]).x, stays) << c.name;
    }
  }
}

TEST_F(TraceTest, LonePointsLeaveNoBlockToTrace) {
  // Two concave points far apart: every block holds one point and is
  // dropped, so no trace is possible and the outputs stay unset.
  Build({}, 11, {{0, 3, 4.3, kZc, 1}, {0, 6, 2.7, kZc, 1}});
  ASSERT_EQ(NSbndCrTIntBk(page_, &ctpn_, &grid_), 0);
  EXPECT_EQ(NSbndCrTBHdr(page_, grid_, &sets_[0], &sets_[1], &tbl_, &kuk_), 1);
  EXPECT_EQ(tbl_, nullptr);
  EXPECT_EQ(kuk_, nullptr);
}

TEST_F(TraceTest, FullListsFailWithoutWritingPastThem) {
  // 21 points inside one edge: the block keeping them has 21 boundary ends
  // (its twin across is dropped); 11 candidates among more than two points
  // overflow the candidate list.
  struct Case {
    const char* name;
    int count, ccv, status;
  };
  for (const Case& c : {Case{"end list", NSBND_END_MAX + 1, 1, -1},
                        Case{"candidate list", NSBND_KOUHO_MAX + 1, 2, -6}}) {
    TearDown();
    SetUp();
    std::vector<Extra> e;
    for (int i = 0; i < c.count; ++i) e.push_back({0, 5, 4.02 + 0.04 * i, kZc, c.ccv});
    Build({}, 11, e);
    ASSERT_EQ(NSbndCrTIntBk(page_, &ctpn_, &grid_), 0);
    testing::internal::CaptureStdout();
    EXPECT_EQ(NSbndCrTBHdr(page_, grid_, &sets_[0], &sets_[1], &tbl_, &kuk_), c.status) << c.name;
    EXPECT_NE(testing::internal::GetCapturedStdout().find("Full"), std::string::npos) << c.name;
    EXPECT_EQ(tbl_, nullptr);
    EXPECT_EQ(kuk_, nullptr);
  }
  // A block of 51 points is refused by the point gathering.
  std::vector<std::int32_t> many(NSBND_BLKPNT_MAX + 1, 0);
  NSbndfKukaku blk{};
  blk.xno = 3;
  blk.yno = 4;
  for (std::int32_t& nb : blk.nbrA) nb = -1;
  for (std::int32_t& cr : blk.cornerA) cr = -1;
  std::int32_t none[4] = {-1, -1, -1, -1};
  for (int s = 0; s < 4; ++s) blk.sideA[s] = {0, &none[s]};
  blk.sideA[0] = {static_cast<std::int32_t>(many.size()), many.data()};
  blk.numPnt = static_cast<std::int32_t>(many.size());
  NSbndfKukaku* arr[1] = {&blk};
  NSbndfKukInf kuk{1, arr};
  NSbndfHekInf tbl{};
  const int xy[2] = {3, 4};
  NSbndfKukaku* b = nullptr;
  int g = -1, n = 0, multi = 0, pnts[NSBND_BLKPNT_MAX], pos[NSBND_BLKPNT_MAX],
      marks[NSBND_BLKPNT_MAX];
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSbndCrTGetBk(&tbl, &kuk, xy, &b, &g, &n, pnts, pos, marks, &multi), -1);
  testing::internal::GetCapturedStdout();
  blk.sideA[0].num = NSBND_BLKPNT_MAX;
  EXPECT_EQ(NSbndCrTGetBk(&tbl, &kuk, xy, &b, &g, &n, pnts, pos, marks, &multi), 0);
  EXPECT_EQ(n, NSBND_BLKPNT_MAX);
  EXPECT_EQ(g, -1) << "a block without neighbours has no known number";
}

TEST_F(TraceTest, ADeadEndReachesAFreePointNearby) {
  // Ridge A (x = 4.3) ends in block (6, 5) at (4.3, 4); ridge B (x = 5.4)
  // starts in block (7, 7), two rows up and one column over, at (5.4, 5).
  // The line of A takes B on when B's first point lies within the reach
  // (strictly nearer than condist in xy, at most a quarter of the tool
  // diameter in z).
  const double d = std::hypot(1.1, 1.0);
  struct Case {
    const char* name;
    double reach, dz;
    int lines;
  };
  const Case cases[] = {
      {"within reach", d + 1e-9, 0.0, 1},
      {"at the reach", d, 0.0, 2},
      {"a quarter diameter higher", d + 1e-9, 0.25, 1},
      {"higher still", d + 1e-9, 0.25 + 1e-9, 2},
  };
  for (const Case& c : cases) {
    TearDown();
    SetUp();
    prm_.condist = c.reach;
    Build({Ridge{{{4.3, -0.5}, {4.3, 4.5}}}, Ridge{{{5.4, 4.6}, {5.4, 10.5}}}}, 11);
    for (int k = 5; k <= 10; ++k) {
      for (NSplbfPlyLPnt& q : pts_[0][static_cast<size_t>(k)]) {
        if (q.ccvflg == 0) continue;
        q.cpntA[2] += c.dz;
        q.tpntA[2] += c.dz;
      }
    }
    Run();
    ASSERT_EQ(trc_->num, c.lines) << c.name;
    int total = 0;
    for (NSbndfTrcLin* l : Lines()) {
      total += l->num;
      for (int i = 1; i < l->num; ++i) {
        EXPECT_GT(RefOf(l->pntA[i]).y, RefOf(l->pntA[i - 1]).y) << c.name;
      }
    }
    EXPECT_EQ(total, 11) << c.name;
  }
}

TEST_F(TraceTest, DriverFreesItsWorkOnEveryWayOut) {
  NSscnfCtPnSet* savedCtPn = NSscnxCtPnSet;
  NSscnxCtPnSet = &ctpn_;
  cal_.plyTolSP = &tol_;
  NSscnfScnSet* sets[2] = {&sets_[0], &sets_[1]};
  NSbndfRidLinMng* out = nullptr;
  // No concave point: nothing to trace.
  Build({}, 11);
  EXPECT_EQ(NSbndCreBPly(sets, &out), 1);
  EXPECT_EQ(out, nullptr);
  // A straight step traces into one ridge line (re-projected over an empty
  // target shape); the page and every record not handed out are released.
  NSprjfCalTool ball{};
  ball.r1 = ball.r = kRad;
  NSprjfCtTlSet ct{};
  ct.tltyp = 1;
  ct.calToolSP = &ball;
  cal_.ctTlSetSP = cal_.itfTlSetSP = &ct;
  NSglbMdlTol mdlTol{};
  mdlTol.chktol = 0.01;
  cal_.mdlTolSP = &mdlTol;
  cal_.dist = cal_.tol = 0.01;
  cal_.dist2 = 1e-4;
  NScmnfTarShp tar{};
  NScmnfTarShp* savedTar = NSkvnxPrmSet.tarShpSP;
  NSkvnxPrmSet.tarShpSP = &tar;
  Build({Ridge{{{4.3, -0.5}, {4.3, 10.5}}}}, 11);
  korvan_test::BmHeld before = korvan_test::BmHeldNow();
  ASSERT_EQ(NSbndCreBPly(sets, &out, &prm_), 0);
  ASSERT_NE(out, nullptr);
  ASSERT_EQ(out->numCon, 1);
  const NSbndfTrcPly* ply = out->conA[0].nodSP->plySP;
  ASSERT_GE(ply->numPnt, 2);
  for (int m = 0; m < ply->numPnt; ++m) EXPECT_NEAR(ply->rgtA[m].cpntA[0], 4.3, 1e-9) << m;
  EXPECT_EQ(NSbndDelBPly(out), 0);
  out = nullptr;
  korvan_test::BmHeld after = korvan_test::BmHeldNow();
  EXPECT_EQ(after.areas, before.areas);
  EXPECT_EQ(after.vpages, before.vpages);
  // Every request for memory failing in turn: a failure status, and what
  // was taken is given back.
  for (std::int64_t nth = 1;; ++nth) {
    testing::internal::CaptureStdout();
    BmFailNth(nth);
    const int st = NSbndCreBPly(sets, &out, &prm_);
    const bool fired = BmFailFired();
    BmFailNth(0);
    testing::internal::GetCapturedStdout();
    if (st == 0) {
      NSbndDelBPly(out);
      out = nullptr;
    }
    after = korvan_test::BmHeldNow();
    EXPECT_EQ(after.areas, before.areas) << nth;
    EXPECT_EQ(after.vpages, before.vpages) << nth;
    if (!fired) break;
    EXPECT_LT(st, 0) << nth;
    ASSERT_LT(nth, 100000);
  }
  NSscnxCtPnSet = savedCtPn;
  NSkvnxPrmSet.tarShpSP = savedTar;
  cal_.ctTlSetSP = cal_.itfTlSetSP = nullptr;
  cal_.mdlTolSP = nullptr;
}

// A stage reads the settings of its own context; a context without them,
// or none, reads the start values, whatever another stage was given.
TEST_F(TraceTest, SettingsComeFromTheStageContext) {
  NSkvnfBndSlvPrm other = prm_;
  other.dirscale = 0.9;
  const NSbndfCtx mine{page_, nullptr, &prm_};
  const NSbndfCtx theirs{page_, nullptr, &other};
  const NSbndfCtx bare{page_, nullptr, nullptr};
  EXPECT_EQ(NSbndSlvPrm(&mine), &prm_);
  EXPECT_DOUBLE_EQ(NSbndSlvPrm(&theirs)->dirscale, 0.9);
  EXPECT_EQ(NSbndSlvPrm(&mine), &prm_);
  for (const NSbndfCtx* c : {&bare, static_cast<const NSbndfCtx*>(nullptr)}) {
    EXPECT_NE(NSbndSlvPrm(c), &prm_);
    EXPECT_DOUBLE_EQ(NSbndSlvPrm(c)->dirscale, 0.7);
    EXPECT_DOUBLE_EQ(NSbndSlvPrm(c)->condist, 0.0);
  }
}

// A block table made by hand: blocks at given numbers (row by row), their
// neighbours found by brute force, points placed on sides and corners.
class BoardTest : public BndPageTest {
 protected:
  void Blocks(std::vector<std::pair<int, int>> xy) {
    std::sort(xy.begin(), xy.end(), [](auto a, auto b) { return std::tie(a.second, a.first) < std::tie(b.second, b.first); });
    blk_.assign(xy.size(), NSbndfKukaku{});
    store_.assign(xy.size() * 4, std::vector<std::int32_t>(8, -1));
    ptr_.clear();
    for (size_t i = 0; i < xy.size(); ++i) {
      NSbndfKukaku& b = blk_[i];
      b.xno = xy[i].first;
      b.yno = xy[i].second;
      for (std::int32_t& c : b.cornerA) c = -1;
      for (int s = 0; s < 4; ++s) b.sideA[s] = {0, store_[i * 4 + static_cast<size_t>(s)].data()};
      ptr_.push_back(&b);
    }
    static const int kD[8][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}, {-1, -1}, {1, -1}, {-1, 1}, {1, 1}};
    for (NSbndfKukaku& b : blk_) {
      for (int k = 0; k < 8; ++k) {
        b.nbrA[k] = -1;
        for (size_t j = 0; j < blk_.size(); ++j) {
          if (blk_[j].xno == b.xno + kD[k][0] && blk_[j].yno == b.yno + kD[k][1]) b.nbrA[k] = static_cast<int>(j);
        }
      }
    }
    kuk_ = NSbndfKukInf{static_cast<int>(blk_.size()), ptr_.data()};
  }
  NSbndfKukaku& At(int x, int y) {
    for (NSbndfKukaku& b : blk_) {
      if (b.xno == x && b.yno == y) return b;
    }
    ADD_FAILURE() << "no block " << x << " " << y;
    return blk_[0];
  }
  int No(int x, int y) { return static_cast<int>(&At(x, y) - blk_.data()); }
  // A new concave point (kouho, branflg as given) whose pair has its tool
  // centre at (x, y, 0), on the one scan line of the board.
  int Pnt(int kouho = 0, int branflg = 0, double x = 0, double y = 0) {
    if (scnPts_.empty()) scnPts_.reserve(1000);
    NSplbfPlyLPnt q{};
    q.ccvflg = static_cast<std::uint8_t>(kouho == 1 ? 2 : 1);
    q.cpntA[0] = q.tpntA[0] = x;
    q.cpntA[1] = q.tpntA[1] = y;
    const int spno = static_cast<int>(scnPts_.size());
    scnPts_.push_back(q);
    q.tpntA[2] = -0.5;
    scnPts_.push_back(q);
    ply_ = NSscnfScnPlyL{};
    ply_.NPNT = static_cast<int>(scnPts_.size());
    ply_.PNTP = scnPts_.data();
    lin_ = NSscnfScnLin{};
    lin_.numPly = 1;
    lin_.plyA = &ply_;
    set_ = NSscnfScnSet{1, {0, 0}, &lin_};
    int no = -1;
    EXPECT_EQ(NSbndCrTAddPt(page_, 0, 0, spno, branflg, 0, kouho, 0, &no, &tbl_), 0);
    return no;
  }
  void Fresh() {
    tbl_ = NSbndfHekInf{};
    scnPts_.clear();
  }
  void Side(NSbndfKukaku& b, int s, int p) {
    b.sideA[s].pntA[b.sideA[s].num++] = p;
    ++b.numPnt;
  }
  void Corner(NSbndfKukaku& b, int c, int p) {
    b.cornerA[c] = p;
    ++b.numPnt;
  }

  std::vector<NSbndfKukaku> blk_;
  std::vector<std::vector<std::int32_t>> store_;
  std::vector<NSbndfKukaku*> ptr_;
  NSbndfKukInf kuk_{};
  NSbndfHekInf tbl_{};
  std::vector<NSplbfPlyLPnt> scnPts_;
  NSscnfScnPlyL ply_{};
  NSscnfScnLin lin_{};
  NSscnfScnSet set_{};
};

TEST_F(BoardTest, ContinuationGoesToTheFirstOpenNeighbourSharingThePoint) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> blocks;  // besides (1, 1)
    std::pair<int, int> processed;            // (-9, -9) none
    int pos, branflg;
    int result;
    std::pair<int, int> to;
    int tpos;
  };
  const Case cases[] = {
      {"left side", {{0, 1}}, {-9, -9}, 1, 0, 0, {0, 1}, 2},
      {"left side, neighbour done", {{0, 1}}, {0, 1}, 1, 0, 1, {-9, -9}, 0},
      {"top side", {{1, 2}}, {-9, -9}, 4, 0, 0, {1, 2}, 3},
      {"lower-left corner, below", {{1, 0}, {0, 0}}, {-9, -9}, 5, 0, 0, {1, 0}, 7},
      {"lower-left corner, left first", {{0, 1}, {1, 0}}, {-9, -9}, 5, 0, 0, {0, 1}, 6},
      {"lower-left corner, diagonal", {{0, 0}}, {-9, -9}, 5, 0, 0, {0, 0}, 8},
      {"upper-right corner, right", {{2, 1}, {2, 2}}, {-9, -9}, 8, 0, 0, {2, 1}, 7},
      {"upper-right corner, diagonal after a done right", {{2, 1}, {2, 2}}, {2, 1}, 8, 0, 0, {2, 2}, 5},
      {"no neighbour", {}, {-9, -9}, 6, 0, 1, {-9, -9}, 0},
      {"branch point", {{0, 1}}, {-9, -9}, 1, 1, 2, {-9, -9}, 0},
  };
  for (const Case& c : cases) {
    auto all = c.blocks;
    all.push_back({1, 1});
    Blocks(all);
    if (c.processed.first != -9) At(c.processed.first, c.processed.second).prcflg = 1;
    Fresh();
    const int p = Pnt(0, c.branflg);
    int tb = -5, tp = -5;
    EXPECT_EQ(NSbndCrTChkBk(page_, No(1, 1), p, c.pos, &tb, &tp, &tbl_, &kuk_), c.result) << c.name;
    EXPECT_EQ(tb, c.to.first == -9 ? -1 : No(c.to.first, c.to.second)) << c.name;
    EXPECT_EQ(tp, c.tpos) << c.name;
  }
  EXPECT_EQ(NSbndCrTChkBk(page_, No(1, 1), 0, 9, nullptr, nullptr, &tbl_, &kuk_), -2);
  int tb = 0, tp = 0;
  EXPECT_EQ(NSbndCrTChkBk(page_, 7, 0, 1, &tb, &tp, &tbl_, &kuk_), -2);
  EXPECT_EQ(NSbndCrTChkBk(page_, No(1, 1), 5, 1, &tb, &tp, &tbl_, &kuk_), -2);
}

TEST_F(BoardTest, StartsAreChosenByTheirEnds) {
  // Block (1, 1) with points whose continuation is open (a neighbour),
  // a branch point, or none; the start found, or the block made a branch
  // block.
  enum Kind { kOpen, kBranch, kDead, kCandidate };
  struct Case {
    const char* name;
    std::vector<Kind> left_right_bottom;  // one point on each of these sides
    int result, startSide, strflg, branflg;
  };
  const Case cases[] = {
      {"one open end", {kOpen, kDead}, 0, 0, 0, 0},
      {"open and branch end", {kOpen, kBranch}, 0, 1, 1, 0},
      {"branch and open end", {kBranch, kOpen}, 0, 0, 1, 0},
      {"two branch ends", {kBranch, kBranch}, 0, 0, 2, 0},
      {"two open ends", {kDead, kOpen, kOpen}, 0, 1, 0, 0},
      {"three ends", {kOpen, kOpen, kOpen}, 1, -1, 0, 1},
      {"candidate only", {kCandidate, kCandidate}, 1, -1, 0, 0},
  };
  for (const Case& c : cases) {
    std::vector<std::pair<int, int>> blocks = {{1, 1}};
    static const std::pair<int, int> kAcross[3] = {{0, 1}, {2, 1}, {1, 0}};
    for (size_t s = 0; s < c.left_right_bottom.size(); ++s) {
      if (c.left_right_bottom[s] != kDead) blocks.push_back(kAcross[s]);
    }
    Blocks(blocks);
    Fresh();
    for (size_t s = 0; s < c.left_right_bottom.size(); ++s) {
      const Kind k = c.left_right_bottom[s];
      Side(At(1, 1), static_cast<int>(s), Pnt(k == kCandidate ? 1 : 0, k == kBranch ? 1 : 0));
    }
    int blk = -1, pnt = -1, pos = 0, strflg = -1;
    EXPECT_EQ(NSbndCrTStrBk(page_, &tbl_, &kuk_, &blk, &pnt, &pos, &strflg), c.result) << c.name;
    EXPECT_EQ(At(1, 1).branflg, c.branflg) << c.name;
    if (c.result != 0) continue;
    EXPECT_EQ(blk, No(1, 1)) << c.name;
    EXPECT_EQ(pos, c.startSide + 1) << c.name;
    EXPECT_EQ(pnt, At(1, 1).sideA[c.startSide].pntA[0]) << c.name;
    EXPECT_EQ(strflg, c.strflg) << c.name;
  }
  // A side of two points with a block across makes a branch block.
  Blocks({{1, 1}, {0, 1}});
  tbl_ = NSbndfHekInf{};
  Side(At(1, 1), 0, Pnt());
  Side(At(1, 1), 0, Pnt());
  int blk = -1, pnt = -1, pos = 0, strflg = -1;
  EXPECT_EQ(NSbndCrTStrBk(page_, &tbl_, &kuk_, &blk, &pnt, &pos, &strflg), 1);
  EXPECT_EQ(At(1, 1).branflg, 1);
}

TEST_F(BoardTest, ABlockWithoutExitGivesItsPointsNearestFirst) {
  // Entered through its left side; the other points lead nowhere. With dir
  // 2 the entry point is not registered again.
  for (int dir : {1, 2}) {
    Blocks({{1, 1}});
    Fresh();
    NSbndfKukaku& b = At(1, 1);
    const int e = Pnt(0, 0, 0.0, 0.5), r = Pnt(0, 0, 1.0, 0.5), lo = Pnt(0, 0, 0.9, 0.0),
              t = Pnt(0, 0, 0.5, 1.0);
    Side(b, 0, e);
    Side(b, 1, r);
    Side(b, 2, lo);
    Side(b, 3, t);
    NSbndfTrcLin line{};
    int state = -1, nb = -1, np = -1, npos = -1;
    const NSbndfCtx ctx{page_, nullptr, nullptr};
    EXPECT_EQ(NSbndCrTTrcPn(&ctx, No(1, 1), e, 1, dir, nullptr, &state, &nb, &np, &npos, &tbl_,
                            &kuk_, &set_, &set_, &line),
              2);
    std::vector<int> want = {t, r, lo};  // distances^2 0.5, 1.0, 1.06
    if (dir == 1) want.insert(want.begin(), e);
    EXPECT_EQ(std::vector<int>(line.pntA, line.pntA + line.num), want) << dir;
    EXPECT_EQ(b.prcflg, 1);
    BmFreeVseg(line.pntA);
  }
}

TEST_F(BoardTest, ALineReachingABranchFirstStartsThere) {
  // S = (1, 1) holds a (right side, shared with D = (2, 1)) and b (bottom,
  // shared with the branch block C = (1, 0)); D leads to a dead end pd.
  Blocks({{1, 0}, {1, 1}, {2, 1}});
  Fresh();
  NSbndfKukaku &C = At(1, 0), &S = At(1, 1), &D = At(2, 1);
  C.branflg = 1;
  const int a = Pnt(0, 0, 2.0, 1.5), b = Pnt(0, 0, 1.5, 1.0), pd = Pnt(0, 0, 3.0, 1.5),
            pc = Pnt(0, 0, 1.0, 0.5);
  Side(S, 1, a);
  Side(D, 0, a);
  Side(S, 2, b);
  Side(C, 3, b);
  Side(C, 0, pc);
  Side(D, 1, pd);
  int blk = -1, pnt = -1, pos = 0, strflg = -1;
  ASSERT_EQ(NSbndCrTStrBk(page_, &tbl_, &kuk_, &blk, &pnt, &pos, &strflg), 0);
  EXPECT_EQ(blk, No(1, 1));
  EXPECT_EQ(pnt, a);
  NSbndfTrcLin* line = nullptr;
  int closed = -1;
  const NSbndfCtx ctx{page_, nullptr, nullptr};
  ASSERT_EQ(NSbndCrTTrcLn(&ctx, blk, pnt, pos, strflg, nullptr, &tbl_, &kuk_, &set_, &set_, &line,
                          &closed),
            0);
  EXPECT_EQ(std::vector<int>(line->pntA, line->pntA + line->num), (std::vector<int>{b, a, pd}));
  EXPECT_EQ(line->stKnd, 1);
  EXPECT_EQ(line->stBlk, No(1, 0));
  EXPECT_EQ(line->edKnd, 0);
  EXPECT_EQ(closed, 0);
  EXPECT_EQ(S.prcflg, 1);
  EXPECT_EQ(D.prcflg, 1);
  EXPECT_EQ(C.prcflg, 0);
  // The branch block starts nothing; its point stays free.
  EXPECT_EQ(NSbndCrTStrBk(page_, &tbl_, &kuk_, &blk, &pnt, &pos, &strflg), 1);
  NSbndfPntTrcDat* untr = nullptr;
  ASSERT_EQ(NSbndCrTDLnPt(page_, &tbl_, &set_, &set_, &untr), 0);
  ASSERT_EQ(untr->num, 1);
  EXPECT_EQ(untr->pntA[0], pc);
}

TEST_F(BoardTest, BranchBlockPairsSharingASidePointAndACornerKeepTheNearer) {
  // T = (1, 1) and N = (0, 1), both branch blocks of three points, share
  // T's left side: a side point P and the corner Q (T's LL, N's LR). The
  // third points are on their top sides (A in T, B in N); the shared point
  // with the smaller summed distance to A and B stays.
  struct Case {
    const char* name;
    double thirdY;
    bool pStays;
  };
  for (const Case& c : {Case{"side point nearer", 2.0, true}, Case{"corner nearer", 0.6, false}}) {
    Blocks({{1, 1}, {0, 1}, {1, 2}});
    Fresh();
    NSbndfKukaku &T = At(1, 1), &N = At(0, 1);
    const int P = Pnt(0, 0, 1.0, 1.5), Q = Pnt(0, 1, 1.0, 1.0), A = Pnt(0, 0, 1.5, c.thirdY),
              B = Pnt(0, 0, 0.5, c.thirdY);
    Side(T, 0, P);
    Corner(T, 0, Q);
    Side(T, 3, A);
    Side(N, 1, P);
    Corner(N, 1, Q);
    Side(N, 3, B);
    T.branflg = N.branflg = 1;
    ASSERT_EQ(NSbndCrTAjsB2(&set_, &set_, &tbl_, &kuk_), 0);
    EXPECT_EQ(T.numPnt, 2) << c.name;
    EXPECT_EQ(N.numPnt, 2) << c.name;
    EXPECT_EQ(T.branflg, 0) << c.name;
    EXPECT_EQ(N.branflg, 0) << c.name;
    EXPECT_EQ(T.sideA[0].num, c.pStays ? 1 : 0) << c.name;
    EXPECT_EQ(N.sideA[1].num, c.pStays ? 1 : 0) << c.name;
    EXPECT_EQ(T.cornerA[0], c.pStays ? -1 : Q) << c.name;
    EXPECT_EQ(N.cornerA[1], c.pStays ? -1 : Q) << c.name;
    NSbndfHekPnt *hp = nullptr, *hq = nullptr;
    NSbndCrTGetPt(&tbl_, P, &hp);
    NSbndCrTGetPt(&tbl_, Q, &hq);
    EXPECT_EQ((c.pStays ? hq : hp)->trcflg, 1) << c.name;
    EXPECT_EQ((c.pStays ? hp : hq)->branflg, 0) << c.name;
  }
}

}  // namespace
