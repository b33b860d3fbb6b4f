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
#include "driver/nskvn.h"
#include "entity/nsatr.h"
#include "scan/nsscn.h"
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

class TraceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(BmInit(4096), 0);
    held_.Note();
    page_ = BmAllocVpage(777, 40960);
    ASSERT_NE(page_, nullptr);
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
    EXPECT_EQ(BmFreeVpage(page_), 0);
    held_.Check();
    BmTerm();
  }

  // Scan lines y = k (direction 0) and x = k (direction 1), k = 0 .. n - 1,
  // with a concave pair at every crossing of a ridge.
  void Build(const std::vector<Ridge>& ridges, int n) {
    n_ = n;
    ridges_ = ridges;
    for (int dir = 0; dir < 2; ++dir) {
      pts_[dir].assign(static_cast<size_t>(n), {});
      for (int k = 0; k < n; ++k) {
        // Crossings: (coordinate along the line, ridge, parameter, wall normal).
        std::vector<std::tuple<double, int, double, Vec2>> cr;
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
          NSplbfPlyLPnt wall = Point(dir, k, c, 1), floor = Point(dir, k, c, 1);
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
    NSbndSlvPrmUse use(&prm_);
    EXPECT_EQ(NSbndCrTIntBk(page_, &ctpn_, &grid_), 0);
    const int st = NSbndCrTBHdr(page_, grid_, &sets_[0], &sets_[1], &tbl_, &kuk_);
    EXPECT_EQ(st, 0);
    if (st != 0) return st;
    return NSbndCrTTrcMn(page_, &sets_[0], &sets_[1], tbl_, kuk_, &tol_, 2 * kRad, &trc_, &untr_);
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

  void* page_ = nullptr;
  korvan_test::BmHeldCheck held_;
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
  // The wall on +x: the line must run towards +y, the ridge's direction.
  Build({Ridge{{{4.3, -0.5}, {4.3, 10.5}}}}, 11);
  ASSERT_EQ(Run(), 1) << "every point traced";
  ASSERT_EQ(trc_->num, 1);
  CheckScene();
  EXPECT_EQ(trc_->first->num, 11);
  EXPECT_EQ(trc_->first->stKnd, 0);
  EXPECT_EQ(trc_->first->edKnd, 0);
}

TEST_F(TraceTest, PocketCornerGivesOneLineRoundTheCorner) {
  Build({Ridge{{{4.3, -0.5}, {4.3, 6.6}, {-0.5, 6.6}}}}, 11);
  ASSERT_GE(Run(), 0);
  CheckScene();
  ASSERT_EQ(trc_->num, 1);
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
  EXPECT_GE(trc_->num, 2);
}

}  // namespace
