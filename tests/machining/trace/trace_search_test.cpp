// Search meshes of the scan grid and the start point of a trace line,
// against an independent enumeration of the range ends on a mesh's sides.
#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "base/bm.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "machining/trace/trs_index_internal.h"
#include "tests/machining/trace/trace_grid_fixture.h"

namespace {

using trstest::kDist;
using trstest::kTol;

// (side, range index, end type) of one candidate.
using Key = std::tuple<int, int, int>;
using Keys = std::set<Key>;
// Mesh numbers: lower x, upper x, lower y, upper y.
using Mesh = std::array<int, 4>;

// The tolerances of the four passes, written out: 1e-5, min(D, T), D, 1.5 D.
std::vector<double> PassTols() { return {1e-5, std::min(kDist, kTol), kDist, 1.5 * kDist}; }

// Distance of v outside [lo, hi] (0 inside).
double Outside(double v, double lo, double hi) { return v < lo ? lo - v : (v > hi ? v - hi : 0.0); }

class TraceSearchTest : public trstest::GridTest {
 protected:
  // Candidates on the sides of mesh m within tol, enumerated plainly; side
  // numbers offset by base.
  Keys OnMesh(const Mesh& m, double tol, int base) {
    Keys out;
    for (int k = 0; k < 4; ++k) {
      const int fam = k < 2 ? 0 : 1;
      if (m[k] < 0 || m[k] > 7) continue;
      const NSkvnfUnCutRng* l = Line(fam, m[k]);
      for (int i = 0; i < l->numRng; ++i) {
        const NSkvnfScnRng& r = l->rngSP[i];
        if (r.type == 5) continue;
        for (const NSkvnfCLPtInf* e : {&r.clpStS, &r.clpEdS}) {
          const bool on = Outside(e->pntS[0], m[2], m[3]) < tol && Outside(e->pntS[1], m[0], m[1]) < tol;
          if (on && e->clip != 0 && e->clip != 1 && e->trcFlg == 0) out.insert({base + k, e->no, e->type});
        }
      }
    }
    return out;
  }
  // The candidates of the first pass that finds any, over the given meshes.
  Keys Passes(const std::vector<Mesh>& ms) {
    for (double tol : PassTols()) {
      Keys all;
      for (std::size_t i = 0; i < ms.size(); ++i) {
        Keys k = OnMesh(ms[i], tol, static_cast<int>(4 * i));
        all.insert(k.begin(), k.end());
      }
      if (!all.empty()) return all;
    }
    return {};
  }
  static Keys Got(const std::int32_t* num, NSkvnfCLPtInf** list, int n) {
    Keys out;
    for (int s = 0; s < n; ++s) {
      for (int i = 0; i < num[s]; ++i) out.insert({s, list[s][i].no, list[s][i].type});
    }
    return out;
  }
  static void Release(NSkvnfCLPtInf** list) {
    for (int s = 0; s < 16; ++s) {
      if (list[s] != nullptr) BmFreeArea(list[s]);
      list[s] = nullptr;
    }
  }
  // A grid point: range end e of x line no, on y line crossNo.
  static NSkvnfCLPoint GridPoint(int no, const NSkvnfCLPtInf& e, int crossNo) {
    NSkvnfCLPoint p = PointAt(0, no, e);
    p.clptS.koshi = 1;
    p.scnInf2S = NSkvnfScnInf{crossNo, 3, 0, static_cast<double>(crossNo)};
    return p;
  }
  static Mesh NumbersOf(const NSkvnfSrhMesh& m) {
    return {m.scnInfA[0].pthNo, m.scnInfA[1].pthNo, m.scnInfA[2].pthNo, m.scnInfA[3].pthNo};
  }
  static NSkvnfSrhMesh MeshOf(const Mesh& n) {
    NSkvnfSrhMesh m{};
    for (int k = 0; k < 4; ++k) {
      m.scnInfA[k] = NSkvnfScnInf{n[k], static_cast<std::uint8_t>(k < 2 ? 1 : 3), 0,
                                  static_cast<double>(n[k])};
    }
    return m;
  }
  // Ranges used by the ordinary-point cases: the last point is the clipped
  // end of range 0 on x line 3 at x = 2.6.
  void Layout() {
    Add(0, 3, 1.3, 2.6, 2, 2)->clpEdS.trcFlg = 1;   // the last point's range
    Add(0, 4, 2.2, 2.8, 2, 0);                       // start free, end unclipped
    Add(0, 2, 2.4, 2.9, 5, 6);                       // both free, below
    Add(1, 2, 3.5, 3.8, 2, 2);                       // left side of the upper mesh
    Add(1, 3, 2.3, 2.997, 2, 2);                     // its end 0.003 below the mesh 3..4
    Add(1, 3, 3.2, 3.3, 2, 2)->type = 5;             // deleted
    Add(0, 5, 2.5, 2.6, 2, 2);                       // two lines up: never a side
  }
};

TEST_F(TraceSearchTest, OrdinaryPointSearchesTheMeshBeyondItsLine) {
  Layout();
  NSkvnfCLPoint last = PointAt(0, 3, Line(0, 3)->rngSP[0].clpEdS);
  struct Case {
    const char* name;
    int no;          // point number
    bool withPre;    // a previous point exists
    int mode;
    Mesh given;
    Mesh first;      // searched first
    Mesh second;     // searched when the first has nothing (or mode 0)
  } cases[] = {
      {"came from below", 2, true, 1, {2, 3, 2, 3}, {3, 4, 2, 3}, {2, 3, 2, 3}},
      {"came from above", 2, true, 1, {3, 4, 2, 3}, {2, 3, 2, 3}, {3, 4, 2, 3}},
      {"only the across numbers match", 2, true, 1, {3, 4, 5, 6}, {2, 3, 2, 3}, {3, 4, 2, 3}},
      {"first point: upper mesh first", 1, false, 1, {0, 0, 0, 0}, {3, 4, 2, 3}, {2, 3, 2, 3}},
      {"mode 0 takes the other side", 2, true, 0, {2, 3, 2, 3}, {3, 4, 2, 3}, {2, 3, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    last.no = c.no;
    NSkvnfCLPoint pre = last;
    NSkvnfSrhMesh given = MeshOf(c.given), srh[4];
    std::int32_t num[16] = {};
    NSkvnfCLPtInf* list[16] = {};
    const int st = NSkvnGetTrsDv(c.mode, &last, c.withPre ? &pre : nullptr, ucr_, nullptr, &given,
                                 srh, num, list);
    Keys want = Passes({c.first});
    Mesh where = c.first;
    if (want.empty() || c.mode == 0) {
      want = Passes({c.second});
      where = c.second;
    }
    EXPECT_EQ(st, want.empty() ? 1 : 0);
    EXPECT_EQ(NumbersOf(srh[0]), where);
    EXPECT_EQ(Got(num, list, 4), want);
    for (int s = 4; s < 16; ++s) EXPECT_EQ(num[s], 0);
    Release(list);
  }
}

TEST_F(TraceSearchTest, AGivenMeshBesideNoSideOfTheLineIsRefused) {
  Layout();
  NSkvnfCLPoint last = PointAt(0, 3, Line(0, 3)->rngSP[0].clpEdS);
  NSkvnfSrhMesh given = MeshOf({0, 1, 5, 6}), srh[4];
  std::int32_t num[16] = {};
  NSkvnfCLPtInf* list[16] = {};
  EXPECT_EQ(NSkvnGetSrhMS(&last, &last, ucr_, 0, &given, &srh[0]), -3);
  EXPECT_EQ(NSkvnGetTrsDv(1, &last, &last, ucr_, nullptr, &given, srh, num, list), -2);
  for (int s = 0; s < 16; ++s) EXPECT_EQ(list[s], nullptr);
  last.scnInfS.scnDir = 7;
  EXPECT_EQ(NSkvnGetSrhMS(&last, &last, ucr_, 0, &given, &srh[0]), -2);
  // In a GUIDE area the offset area data is required.
  NSkvnxPrmSet.slvPrmSP->areTyp = 4;
  EXPECT_EQ(NSkvnGetTrsDv(1, &last, &last, ucr_, nullptr, &given, srh, num, list), -1);
}

TEST_F(TraceSearchTest, PassesWidenUntilSomethingIsFound) {
  // Upper mesh of x line 3 (y 3..4): only the start of a range on y line 3
  // that begins just above it is near; the mesh below holds nothing.
  Add(0, 3, 1.3, 2.6, 2, 2)->clpEdS.trcFlg = 1;
  NSkvnfScnRng* r = Add(1, 3, 4.003, 4.6, 2, 2);
  NSkvnfCLPoint last = PointAt(0, 3, Line(0, 3)->rngSP[0].clpEdS);
  NSkvnfSrhMesh given = MeshOf({2, 3, 2, 3}), srh[4];
  std::int32_t num[16] = {};
  NSkvnfCLPtInf* list[16] = {};
  struct Case {
    const char* name;
    double y;    // of the range start
    int status;  // 1: nothing in either mesh
  } cases[] = {
      {"0.003 out: pass 1 (min of DISTANCE and TOLERANCE)", 4.003, 0},
      {"0.009 out: pass 2 (DISTANCE)", 4.009, 0},
      {"0.012 out: last pass (1.5 DISTANCE)", 4.012, 0},
      {"0.016 out: beyond every pass", 4.016, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    r->clpStS.pntS[1] = c.y;
    ASSERT_EQ(NSkvnGetTrsDv(1, &last, &last, ucr_, nullptr, &given, srh, num, list), c.status);
    if (c.status == 0) {
      EXPECT_EQ(Got(num, list, 4), Keys({{3, 0, 1}}));
      EXPECT_EQ(NumbersOf(srh[0]), (Mesh{3, 4, 2, 3}));
    } else {
      EXPECT_EQ(Got(num, list, 16), Keys());
      EXPECT_EQ(NumbersOf(srh[0]), (Mesh{2, 3, 2, 3}));
    }
    Release(list);
  }
  // A single pass at each tolerance, on the upper mesh directly.
  NSkvnfSrhMesh up = MeshOf({3, 4, 2, 3});
  r->clpStS.pntS[1] = 4.003;
  EXPECT_EQ(NSkvnSrhMsedg(ucr_, nullptr, &last, &up, 1e-5, 0, num, list), 1);
  EXPECT_EQ(NSkvnSrhMsedg(ucr_, nullptr, &last, &up, kTol, 0, num, list), 0);
  Release(list);
}

TEST_F(TraceSearchTest, StartPointOnASideIsNoticedAndFlagsTheSide) {
  NSkvnfScnRng* own = Add(0, 3, 1.3, 2.6, 2, 2);
  own->clpEdS.trcFlg = 1;
  NSkvnfScnRng* st = Add(1, 3, 3.2, 3.6, 2, 2);
  st->clpStS.trcFlg = 1;
  st->clpStS.trcIdx = 1;
  NSkvnfCLPtInf startInf = st->clpStS;
  NSkvnxTrsStPtInf = &startInf;
  NSkvnfCLPoint last = PointAt(0, 3, own->clpEdS);
  NSkvnfSrhMesh given = MeshOf({2, 3, 2, 3}), srh[4];
  std::int32_t num[16] = {};
  NSkvnfCLPtInf* list[16] = {};
  ASSERT_EQ(NSkvnGetTrsDv(1, &last, &last, ucr_, nullptr, &given, srh, num, list), 0);
  EXPECT_EQ(NSkvnxTrsStExstFlg, 1);
  EXPECT_EQ(srh[0].scnInfA[3].mltFlg, 1);  // the start point's side
  EXPECT_EQ(srh[0].scnInfA[0].mltFlg, 0);  // the last point itself sets nothing
  EXPECT_EQ(Got(num, list, 4), Keys({{3, 0, 2}}));
  Release(list);
}

TEST_F(TraceSearchTest, GridPointSearchesItsFourMeshes) {
  // Grid point (2, 3): the clipped end of a range on x line 3 and of one on y line 2.
  NSkvnfScnRng* own = Add(0, 3, 0.5, 2.0, 2, 2);
  own->clpEdS.trcFlg = 1;
  Add(1, 2, 3.0, 3.7, 2, 2)->clpStS.trcFlg = 1;
  Add(0, 2, 1.2, 1.6, 2, 5);   // mesh 0 (x 2..3, y 1..2) lower side
  Add(1, 3, 3.3, 3.5, 2, 2);   // mesh 2 (x 3..4, y 2..3) right side
  Add(0, 4, 1.1, 1.5, 5, 5);   // mesh 3 (x 3..4, y 1..2) upper side
  Add(1, 1, 2.2, 2.4, 2, 2);   // mesh 0 left side
  NSkvnfCLPoint last = GridPoint(3, own->clpEdS, 2);
  NSkvnfSrhMesh given = MeshOf({2, 3, 1, 2}), srh[4];
  std::int32_t num[16] = {};
  NSkvnfCLPtInf* list[16] = {};
  ASSERT_EQ(NSkvnGetTrsDv(1, &last, nullptr, ucr_, nullptr, &given, srh, num, list), 0);
  const std::vector<Mesh> want = {{2, 3, 1, 2}, {2, 3, 2, 3}, {3, 4, 2, 3}, {3, 4, 1, 2}};
  for (int m = 0; m < 4; ++m) EXPECT_EQ(NumbersOf(srh[m]), want[m]) << m;
  EXPECT_EQ(Got(num, list, 16), Passes(want));
  EXPECT_FALSE(Passes(want).empty());
  Release(list);
}

TEST_F(TraceSearchTest, GridMeshesAreClampedAtTheBorder) {
  NSkvnfScnRng* own = Add(0, 0, 0.0, 0.0, 2, 2);
  NSkvnfCLPoint last = GridPoint(0, own->clpStS, 0);
  NSkvnfSrhMesh given = MeshOf({0, 1, 0, 1}), srh[4];
  std::int32_t num[16] = {};
  NSkvnfCLPtInf* list[16] = {};
  ASSERT_GE(NSkvnGetTrsDv(1, &last, nullptr, ucr_, nullptr, &given, srh, num, list), 0);
  for (int m = 0; m < 4; ++m) {
    for (int k = 0; k < 4; ++k) EXPECT_GE(srh[m].scnInfA[k].pthNo, 0);
  }
  EXPECT_EQ(NumbersOf(srh[0]), (Mesh{0, 0, 0, 0}));
  EXPECT_EQ(NumbersOf(srh[2]), (Mesh{0, 1, 0, 1}));
  Release(list);
}

// GUIDE area: a guide line x = 2.5 through every cell.
// What one search of a mesh's sides gave: its status, each side's
// candidates in list order and side flag, and whether it met the start point.
struct SideSearch {
  int status = 0;
  std::vector<std::vector<std::pair<int, int>>> lists;
  std::vector<int> flags;
  int startMet = 0;
  bool operator==(const SideSearch&) const = default;
};

// Every mesh of the grid searched at every pass tolerance, in order.
std::vector<SideSearch> SearchAll(NSkvnfUnCutRegion* ucr, const NSkvnfCLPoint& lastIn) {
  std::vector<SideSearch> out;
  NSkvnfCLPoint last = lastIn;
  for (int x = 0; x < 7; ++x) {
    for (int y = 0; y < 7; ++y) {
      for (double tol : PassTols()) {
        NSkvnfSrhMesh m{};
        for (int k = 0; k < 4; ++k) {
          const int no = (k < 2 ? x : y) + k % 2;
          m.scnInfA[k] = NSkvnfScnInf{no, static_cast<std::uint8_t>(k < 2 ? 1 : 3), 0,
                                      static_cast<double>(no)};
        }
        std::int32_t num[4] = {};
        NSkvnfCLPtInf* list[4] = {};
        NSkvnxTrsStExstFlg = 0;
        SideSearch s;
        s.status = NSkvnSrhMsedg(ucr, nullptr, &last, &m, tol, 0, num, list);
        for (int k = 0; k < 4; ++k) {
          s.lists.emplace_back();
          for (int i = 0; i < num[k]; ++i) s.lists.back().push_back({list[k][i].no, list[k][i].type});
          s.flags.push_back(m.scnInfA[k].mltFlg);
          if (list[k] != nullptr) BmFreeArea(list[k]);
        }
        s.startMet = NSkvnxTrsStExstFlg;
        out.push_back(s);
      }
    }
  }
  return out;
}

// With the index of the range ends that the walks keep, a mesh's sides take
// the ends found by their place along each line; without it, a pass over
// the line's ranges. Both give the same candidates in the same order, the
// same side flags and the same start-point mark, on lines whose ranges are
// out of order and overlap, with deleted and traced ones among them, ends
// at and just beyond a pass tolerance from the mesh, and one line that
// holds more ends by a mesh than are found by place.
TEST_F(TraceSearchTest, SidesFoundByPlaceAsByAPassOverTheRanges) {
  std::mt19937 rnd(20261215);
  std::uniform_real_distribution<double> pos(-0.2, 7.2), len(0.0, 0.6), u(0.0, 1.0);
  const double edges[] = {0.0, 1e-5, 0.004, 0.009, 0.0149, 0.0151, 0.02};
  for (int fam = 0; fam < 2; ++fam) {
    for (int no = 0; no < 8; ++no) {
      for (int k = 0; k < 14; ++k) {
        // Half of the ends just beyond a grid line by one of the edges.
        double a = pos(rnd);
        if (u(rnd) < 0.5) a = std::round(a) + (u(rnd) < 0.5 ? -1 : 1) * edges[k % 7];
        NSkvnfScnRng* r = Add(fam, no, a, a + len(rnd), 2 + k % 4, 2 + k % 3);
        if (k % 5 == 0) r->type = 5;
        if (k % 6 == 1) r->clpEdS.trcFlg = 1;
        if (k % 7 == 2) r->clpStS.trcIdx = 1, r->clpStS.trcFlg = 1;
      }
    }
  }
  // A crowd on x line 3 by the mesh x 2..3.
  for (int k = 0; k < 80; ++k) Add(0, 3, 2.0 + 0.0125 * k, 2.0 + 0.0125 * k + 0.005, 2, 2);
  NSkvnfCLPtInf startInf = Line(1, 2)->rngSP[2].clpStS;
  startInf.trcIdx = 1;
  NSkvnxTrsStPtInf = &startInf;
  const NSkvnfCLPoint last = PointAt(0, 3, Line(0, 3)->rngSP[1].clpEdS);
  const std::vector<SideSearch> plain = SearchAll(ucr_, last);
  ASSERT_EQ(NSkvnMakTrsIx(ucr_), 0);
  const std::vector<SideSearch> byPlace = SearchAll(ucr_, last);
  ASSERT_EQ(plain.size(), byPlace.size());
  int found = 0;
  for (std::size_t i = 0; i < plain.size(); ++i) {
    EXPECT_TRUE(plain[i] == byPlace[i]) << "search " << i;
    found += plain[i].status == 0 ? 1 : 0;
  }
  EXPECT_GT(found, 50);
  // The candidates are those an independent enumeration finds.
  const Mesh m = {3, 4, 2, 3};
  const std::size_t at = (3 * 7 + 2) * PassTols().size() + 2;  // x 3..4, y 2..3 at DISTANCE
  Keys got;
  for (int k = 0; k < 4; ++k) {
    for (const auto& e : byPlace[at].lists[static_cast<std::size_t>(k)]) got.insert({k, e.first, e.second});
  }
  EXPECT_EQ(got, OnMesh(m, kDist, 0));
  EXPECT_EQ(NSkvnFreTrsIx(ucr_), 0);
  NSkvnxTrsStPtInf = nullptr;
}

class TraceGuideTest : public TraceSearchTest {
 protected:
  void SetUp() override {
    TraceSearchTest::SetUp();
    NSkvnxPrmSet.slvPrmSP->areTyp = 4;
    ASSERT_EQ(NSkvnMakIniOA(4, 2, &oad_), 0);
    for (auto& row : cells_) row.fill(1);
    for (int i = 0; i < 8; ++i) rows_[i] = cells_[i].data();
    NSkvnfGudCrs* g = oad_->gudCrsSP;
    ASSERT_NE(g, nullptr);
    g->row = g->column = 8;
    g->gudpassPP = rows_.data();
    g->numGudPnt = 2;
    g->gudPntSP = guide_;
  }
  void TearDown() override {
    BmFreeArea(oad_->gudCrsSP);  // its rows and points are the test's
    oad_->gudCrsSP = nullptr;
    NSkvnFreOA(oad_);
    TraceSearchTest::TearDown();
  }
  static void NSkvnFreOA(NSkvnfOffAreaDat* d);
  NSkvnfOffAreaDat* oad_ = nullptr;
  std::array<std::array<std::int32_t, 8>, 8> cells_{};
  std::array<std::int32_t*, 8> rows_{};
  double guide_[2][3] = {{2.5, -1.0, 0.0}, {2.5, 9.0, 0.0}};
};

void TraceGuideTest::NSkvnFreOA(NSkvnfOffAreaDat* d) {
  NSkvnfUnCutRng* lines[4] = {d->basLinSP, d->astLinSP, d->arAstLinSA[0], d->arAstLinSA[1]};
  for (int i = 0; i < d->numLine; ++i) {
    NSkvnfUnCutRng* l = lines[i];
    if (l->rngSP != nullptr) BmFreeArea(l->rngSP);
    BmFreeArea(l);
  }
  if (d->offPntsSP != nullptr) BmFreeArea(d->offPntsSP);
  BmFreeArea(d);
}

TEST_F(TraceGuideTest, CandidatesAcrossTheGuideLineAreUnusable) {
  NSkvnfScnRng* own = Add(0, 3, 1.3, 2.2, 2, 2);
  own->clpEdS.trcFlg = 1;
  Add(0, 4, 2.1, 2.8, 2, 2);  // start on this side of x = 2.5, end across
  NSkvnfCLPoint last = PointAt(0, 3, own->clpEdS);
  NSkvnfSrhMesh given = MeshOf({2, 3, 2, 3}), srh[4];
  std::int32_t num[16] = {};
  NSkvnfCLPtInf* list[16] = {};
  ASSERT_EQ(NSkvnGetTrsDv(1, &last, &last, ucr_, oad_, &given, srh, num, list), 0);
  ASSERT_EQ(num[1], 2);
  for (int i = 0; i < 2; ++i) {
    const double x = list[1][i].pntS[0];
    const bool across = (x - 2.5) * (last.clptS.pntS[0] - 2.5) < 0.0;
    EXPECT_EQ(list[1][i].useFlg, across ? 0 : 1) << x;
  }
  Release(list);
}

TEST_F(TraceGuideTest, AllAcrossIsKeptUsableOnlyInTheLastPass) {
  NSkvnfScnRng* own = Add(0, 3, 1.3, 2.2, 2, 2);
  own->clpEdS.trcFlg = 1;
  Add(0, 4, 2.6, 2.8, 2, 2);  // both across
  NSkvnfCLPoint last = PointAt(0, 3, own->clpEdS);
  NSkvnfSrhMesh given = MeshOf({2, 3, 2, 3}), srh[4];
  std::int32_t num[16] = {};
  NSkvnfCLPtInf* list[16] = {};
  // Passes 0 to 2 drop them; the last pass keeps both, usable.
  NSkvnfSrhMesh m = MeshOf({3, 4, 2, 3});
  for (double tol : {1e-5, kTol, kDist}) {
    ASSERT_EQ(NSkvnSrhMsedg(ucr_, oad_, &last, &m, tol, 0, num, list), 1) << tol;
    EXPECT_EQ(list[1], nullptr);
  }
  ASSERT_EQ(NSkvnSrhMsedg(ucr_, oad_, &last, &m, 1.5 * kDist, 1, num, list), 0);
  ASSERT_EQ(num[1], 2);
  EXPECT_EQ(list[1][0].useFlg, 1);
  EXPECT_EQ(list[1][1].useFlg, 1);
  Release(list);
  // The driver goes the same way.
  ASSERT_EQ(NSkvnGetTrsDv(1, &last, &last, ucr_, oad_, &given, srh, num, list), 0);
  EXPECT_EQ(Got(num, list, 4), Keys({{1, 0, 1}, {1, 0, 2}}));
  Release(list);
}

TEST_F(TraceGuideTest, ShortSegmentsAndCellsWithoutGuideAreNotTested) {
  NSkvnfScnRng* own = Add(0, 3, 1.3, 2.2, 2, 2);
  own->clpEdS.trcFlg = 1;
  Add(0, 4, 2.6, 2.8, 2, 2);
  NSkvnfCLPoint last = PointAt(0, 3, own->clpEdS);
  NSkvnfSrhMesh m = MeshOf({3, 4, 2, 3});
  std::int32_t num[16] = {};
  NSkvnfCLPtInf* list[16] = {};
  cells_[3][2] = 0;  // no guide line in this cell
  ASSERT_EQ(NSkvnSrhMsedg(ucr_, oad_, &last, &m, 1e-5, 0, num, list), 0);
  EXPECT_EQ(num[1], 2);
  EXPECT_EQ(NSkvnChkGidDv(oad_, &m, num, list, &last), 0);
  cells_[3][2] = 1;
  // A candidate already unusable is refused.
  list[1][0].useFlg = 0;
  EXPECT_EQ(NSkvnChkGidDv(oad_, &m, num, list, &last), -4);
  list[1][0].useFlg = 1;
  // Cells outside the table.
  NSkvnfSrhMesh out = MeshOf({8, 9, 2, 3});
  EXPECT_EQ(NSkvnChkGidDv(oad_, &out, num, list, &last), -2);
  out = MeshOf({3, 4, -1, 0});
  EXPECT_EQ(NSkvnChkGidDv(oad_, &out, num, list, &last), -3);
  Release(list);
  // Within DISTANCE of the last point: usable without a crossing test.
  NSkvnfCLPtInf nearCand = own->clpEdS;
  nearCand.pntS[0] = 2.5 + 0.004;
  last.clptS.pntS[0] = 2.5 - 0.004;
  NSkvnfCLPtInf* one = &nearCand;
  std::int32_t n1[4] = {1, 0, 0, 0};
  NSkvnfCLPtInf* l1[4] = {one, nullptr, nullptr, nullptr};
  EXPECT_EQ(NSkvnChkGidDv(oad_, &m, n1, l1, &last), 0);
  EXPECT_EQ(nearCand.useFlg, 1);
}

// The ends a clip sweep leaves are trace candidates like any other: in a
// cell the guide passes through they take the crossing test, and only the
// end across the guide becomes unusable.
TEST_F(TraceGuideTest, EndsLeftByTheClipSweepTakeTheGuideTest) {
  // Scan points along x line 3 (y = 3); a ball of radius 0.6 about
  // (2.5, 3) covers x 1.9 to 3.1, one end on each side of the guide.
  NSkvnfCLPtInf ends[2] = {};
  ASSERT_TRUE(BallClipEnds({{1.0, 3.0, 0.0}, {2.0, 3.0, 0.0}, {3.0, 3.0, 0.0}, {4.0, 3.0, 0.0}},
                           2.5, 3.0, 0.6, &ends[0], &ends[1]));
  ASSERT_NEAR(ends[0].pntS[0], 1.9, 1e-9);
  ASSERT_NEAR(ends[1].pntS[0], 3.1, 1e-9);
  NSkvnfCLPoint last = PointAt(0, 3, ends[0]);
  last.clptS.pntS[0] = 1.5;
  NSkvnfSrhMesh m = MeshOf({1, 2, 2, 3});
  std::int32_t num[4] = {2, 0, 0, 0};
  NSkvnfCLPtInf* list[4] = {ends, nullptr, nullptr, nullptr};
  EXPECT_EQ(NSkvnChkGidDv(oad_, &m, num, list, &last), 0);
  EXPECT_EQ(ends[0].useFlg, 1);
  EXPECT_EQ(ends[1].useFlg, 0);
}

TEST_F(TraceSearchTest, GridFlagsOfPointsOnAndOffTheCrossingLines) {
  Add(1, 2, 3.0, 3.6, 2, 2, 0.01);       // y line 2: a range end at (2, 3, 0.01)
  Add(1, 4, 0.5, 0.9, 2, 2);              // y line 4 has ranges elsewhere
  Add(0, 6, 4.0, 4.5, 2, 2);              // x line 6: a range end at (4, 6)
  Add(1, 6, 5.0, 5.5, 2, 2)->type = 5;    // y line 6: only a deleted range
  struct Case {
    const char* name;
    int fam, no;
    double x, y, z;
    int kos, scnNo;
    int brk0;  // lower bracketing line
  } cases[] = {
      {"between lines", 0, 3, 2.5, 3, 0, 0, -1, 2},
      {"on a range end of the crossing line", 0, 3, 2.0, 3, 0, 1, 2, 2},
      {"within the height band", 0, 3, 2.0, 3, 0.02, 1, 2, 2},
      {"above the height band", 0, 3, 2.0, 3, 0.03, 2, 2, 2},
      {"crossing line with ranges elsewhere", 0, 3, 4.0, 3, 0, 2, 4, 4},
      {"crossing line without ranges", 0, 3, 5.0, 3, 0, 2, 5, 5},
      {"just below the next line", 0, 3, 1.9995, 3, 0, 1, 2, 2},
      {"upper bracketing line", 0, 3, 3.004, 3, 0, 2, 3, 3},
      {"on a y line at an x range end", 1, 4, 4, 6.0, 0, 1, 6, 6},
      {"on a y line off the range ends", 1, 4, 4, 7.0, 0, 3, 7, 7},
      {"crossing line with only a deleted range, no scan path", 0, 2, 6.0, 2, 0, 2, 6, 6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NSkvnfCLPoint p{};
    p.scnInfS = NSkvnfScnInf{c.no, static_cast<std::uint8_t>(c.fam == 0 ? 1 : 3), 0,
                             static_cast<double>(c.no)};
    p.clptS.pntS[0] = c.x;
    p.clptS.pntS[1] = c.y;
    p.clptS.pntS[2] = c.z;
    NSkvnfScnInf brk[2];
    int kos = -7, scnNo = -7;
    ASSERT_EQ(NSkvnJdgKosPT(ucr_, &p, 1, brk, &kos, &scnNo), 0);
    EXPECT_EQ(kos, c.kos);
    EXPECT_EQ(scnNo, c.scnNo);
    EXPECT_EQ(brk[0].pthNo, c.brk0);
    EXPECT_EQ(brk[1].pthNo, c.brk0 + 1);
    EXPECT_DOUBLE_EQ(brk[0].pthPos, c.brk0);
    EXPECT_EQ(brk[0].scnDir, c.fam == 0 ? 3 : 1);  // the crossing family's lines
  }
  // A crossing line with only deleted ranges is judged by its scan path; one
  // without polylines is a failure, named as the message has it.
  NSscnfScnLin empty{};
  Line(1, 6)->scnLinSP = &empty;
  NSkvnxDbgMode = 0;
  NSkvnfCLPoint q{};
  q.scnInfS = NSkvnfScnInf{2, 1, 0, 2.0};
  q.clptS.pntS[0] = 6.0;
  q.clptS.pntS[1] = 2.0;
  NSkvnfScnInf qb[2];
  int qk = 0, qn = 0;
  ::testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnJdgKosPT(ucr_, &q, 1, qb, &qk, &qn), -4);
  EXPECT_EQ(::testing::internal::GetCapturedStdout(),
            "\n[NSkvnJdgKosPT ERROR] in NSkvnCalScnpt(): 2 [ CL No. 0 ]\n");
  NSkvnxDbgMode = 1;
  Line(1, 6)->scnLinSP = nullptr;
  NSkvnfCLPoint bad{};
  bad.scnInfS.scnDir = 7;
  NSkvnfScnInf brk[2];
  int kos = 0, scnNo = 0;
  EXPECT_EQ(NSkvnJdgKosPT(ucr_, &bad, 1, brk, &kos, &scnNo), -2);
  EXPECT_EQ(NSkvnJdgKosPT(nullptr, &bad, 1, brk, &kos, &scnNo), -1);
  EXPECT_EQ(scnNo, -1);
}

// A pitch no wider than DISTANCE and the grid tolerance (a fine pitch of a
// case with the usual tolerances): the bracketing lines hold the point, the
// correction to the next line applies only right below it, and a point is
// on the crossing line nearest to it or on none.
TEST_F(TraceSearchTest, GridTestAtAPitchAsFineAsTheTolerances) {
  NSkvnxPrmSet.calCndSP->dist = 1.0;
  NSkvnxPrmSet.calCndSP->dist2 = 1.0;
  NSkvnxPrmSet.calCndSP->tol = 1.0;
  NSkvnxKoshiTol = 1.5;
  struct Case {
    const char* name;
    double x;  // on x line 3 (y = 3), the crossing lines at x = 0, 1, ...
    int brk0;  // lower bracketing line
    int kos, scnNo;
  } cases[] = {
      {"a fifth past a line", 3.2, 3, 2, 3},
      {"nearer the lower line", 2.3, 2, 2, 2},
      {"midway between lines", 2.5, 2, 0, -1},
      {"just below the next line", 2.9, 3, 2, 3},
      {"on a line", 4.0, 4, 2, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NSkvnfCLPoint p{};
    p.scnInfS = NSkvnfScnInf{3, 1, 0, 3.0};
    p.clptS.pntS[0] = c.x;
    p.clptS.pntS[1] = 3.0;
    NSkvnfScnInf brk[2];
    int kos = -7, scnNo = -7;
    ASSERT_EQ(NSkvnJdgKosPT(ucr_, &p, 1, brk, &kos, &scnNo), 0);
    EXPECT_EQ(brk[0].pthNo, c.brk0);
    EXPECT_LE(brk[0].pthPos, c.x + 0.25);
    EXPECT_GE(brk[1].pthPos, c.x);
    EXPECT_EQ(kos, c.kos);
    EXPECT_EQ(scnNo, c.scnNo);
  }
}

TEST_F(TraceSearchTest, StartPointIsTheNearestUntracedCandidate) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> u(0.0, 7.0), far(-30.0, 37.0);
  std::uniform_int_distribution<int> line(0, 7), clip(0, 5), pick(0, 3);
  // From round 20 on the base point may lie far outside the grid.
  for (int round = 0; round < 60; ++round) {
    SCOPED_TRACE(round);
    ClearRanges();
    for (int i = 0; i < 12; ++i) {
      double a = u(rng), b = u(rng);
      if (a > b) std::swap(a, b);
      NSkvnfScnRng* r = Add(i % 2, line(rng), a, b, clip(rng), clip(rng));
      if (pick(rng) == 0) r->clpStS.trcFlg = 1;
      if (pick(rng) == 0) r->type = 5;
    }
    const double bx = round < 20 ? u(rng) : far(rng), by = round < 20 ? u(rng) : far(rng);
    // Brute force: x lines first, ties to the first met; then the x-line
    // candidate unless the y-line one is nearer by 1e-10 or more.
    double best[2] = {1e9, 1e9};
    const NSkvnfCLPtInf* who[2] = {nullptr, nullptr};
    for (int fam = 0; fam < 2; ++fam) {
      for (int no = 0; no < 8; ++no) {
        const NSkvnfUnCutRng* l = Line(fam, no);
        for (int i = 0; i < l->numRng; ++i) {
          if (l->rngSP[i].type == 5) continue;
          for (const NSkvnfCLPtInf* e : {&l->rngSP[i].clpStS, &l->rngSP[i].clpEdS}) {
            if (e->clip < 2 || e->trcFlg != 0) continue;
            const double d = std::pow(e->pntS[0] - bx, 2) + std::pow(e->pntS[1] - by, 2);
            if (d < best[fam]) best[fam] = d, who[fam] = e;
          }
        }
      }
    }
    const int fam = who[0] == nullptr || (who[1] != nullptr && best[1] <= best[0] - 1e-10) ? 1 : 0;
    // As a single search, then as the walks search: the index of the ends
    // made or checked (as every walk does) and taken as checked, asked
    // twice from one base (the second time through the ends' order).
    for (int how = 0; how < 3; ++how) {
      SCOPED_TRACE(how);
      NSkvnfSrhMesh mesh;
      NSkvnfCLPoint* sp = nullptr;
      const bool fitted = how > 0 && NSkvnMakTrsIx(ucr_) == 0;
      const int st = how == 0 ? NSkvnGetTrsSP(bx, by, 0.0, ucr_, &mesh, &sp)
                              : trsix::StartPoint(bx, by, 0.0, ucr_, &mesh, &sp, fitted);
      if (who[0] == nullptr && who[1] == nullptr) {
        EXPECT_EQ(st, 1);
        EXPECT_EQ(sp, nullptr);
        continue;
      }
      ASSERT_EQ(st, 0);
      ASSERT_NE(sp, nullptr);
      EXPECT_EQ(sp->clptS.pntS[0], who[fam]->pntS[0]);
      EXPECT_EQ(sp->clptS.pntS[1], who[fam]->pntS[1]);
      EXPECT_EQ(sp->clptS.type, who[fam]->type);
      EXPECT_EQ(sp->clptS.trcIdx, 1);
      EXPECT_EQ(sp->clptS.trcFlg, 1);
      EXPECT_EQ(sp->no, 1);
      EXPECT_EQ(sp->scnInfS.scnDir, fam == 0 ? 1 : 3);
      // The own pair is the point's line and the next; the crossing pair
      // brackets the point.
      const int own = fam == 0 ? 0 : 2, crs = 2 - own;
      const double along = sp->clptS.pntS[fam == 0 ? 0 : 1];
      EXPECT_EQ(mesh.scnInfA[own].pthNo, sp->scnInfS.pthNo);
      EXPECT_EQ(mesh.scnInfA[own + 1].pthNo, sp->scnInfS.pthNo + 1);
      EXPECT_LE(mesh.scnInfA[crs].pthNo - 0.0075, along);
      EXPECT_GE(mesh.scnInfA[crs + 1].pthNo + 0.0075, along);
      BmFreeArea(sp);
    }
    NSkvnFreTrsIx(ucr_);
  }
}

TEST_F(TraceSearchTest, StartPointTiesAndGridStart) {
  // Equal distances on x lines: the first met (lower line, start before end).
  Add(0, 2, 3.0, 5.0, 2, 2);
  Add(0, 4, 3.0, 5.0, 2, 2);
  NSkvnfSrhMesh mesh;
  NSkvnfCLPoint* sp = nullptr;
  ASSERT_EQ(NSkvnGetTrsSP(4.0, 3.0, 0.0, ucr_, &mesh, &sp), 0);
  EXPECT_EQ(sp->scnInfS.pthNo, 2);
  EXPECT_EQ(sp->clptS.type, 1);
  BmFreeArea(sp);
  // Equal distances on x lines either side of the base, the upper line
  // nearer to the base's line number: still the lower line.
  ClearRanges();
  Add(0, 3, 1.0, 5.0, 2, 2);
  Add(0, 4, 1.0, 5.0, 2, 2);
  ASSERT_EQ(NSkvnGetTrsSP(5.0, 3.5, 0.0, ucr_, &mesh, &sp), 0);
  EXPECT_EQ(sp->scnInfS.pthNo, 3);
  EXPECT_EQ(sp->clptS.type, 2);
  BmFreeArea(sp);
  ClearRanges();
  Add(0, 2, 3.0, 5.0, 2, 2);
  Add(0, 4, 3.0, 5.0, 2, 2);
  // Equal across the families: the x-line one.
  Add(1, 4, 1.0, 2.0, 2, 2);  // its end (4, 2) is as near to (3.5, 2.5) as (3, 2)
  ASSERT_EQ(NSkvnGetTrsSP(3.5, 2.5, 0.0, ucr_, &mesh, &sp), 0);
  EXPECT_EQ(sp->scnInfS.scnDir, 1);
  BmFreeArea(sp);
  // A grid start on the upper bracketing line moves the pair up and takes it
  // as the second scan info.
  ClearRanges();
  // With DISTANCE below the grid tolerance, an end 0.004 before y line 5 is
  // bracketed by 4 and 5 and lies on the upper one.
  NSkvnxPrmSet.calCndSP->dist = 0.001;
  Add(0, 3, 1.0, 4.996, 0, 2);
  Add(1, 5, 3.0, 3.5, 2, 2);  // with a range end at (5, 3)
  ASSERT_EQ(NSkvnGetTrsSP(4.996, 3.0, 0.0, ucr_, &mesh, &sp), 0);
  EXPECT_EQ(sp->scnInfS.scnDir, 1);
  EXPECT_EQ(sp->clptS.koshi, 1);
  EXPECT_EQ(mesh.scnInfA[2].pthNo, 5);
  EXPECT_EQ(mesh.scnInfA[3].pthNo, 6);
  EXPECT_EQ(sp->scnInf2S.pthNo, 5);
  EXPECT_EQ(sp->scnInf2S.scnDir, 3);
  BmFreeArea(sp);
  // Nothing clipped: no candidate.
  Line(0, 3)->rngSP[0].clpEdS.clip = 1;
  Line(1, 5)->rngSP[0].clpStS.trcFlg = 1;
  Line(1, 5)->rngSP[0].clpEdS.clip = 0;
  EXPECT_EQ(NSkvnGetTrsSP(5.0, 3.0, 0.0, ucr_, &mesh, &sp), 1);
  EXPECT_EQ(sp, nullptr);
  EXPECT_EQ(NSkvnGetTrsSP(5.0, 3.0, 0.0, nullptr, &mesh, &sp), -1);
}

TEST_F(TraceSearchTest, MemoryRunningOutGivesAStatusAndLeavesNothingBehind) {
  // Many candidates on every side of the four meshes of grid point (2, 3).
  NSkvnfScnRng* own = Add(0, 3, 0.5, 2.0, 2, 2);
  own->clpEdS.trcFlg = 1;
  for (int i = 0; i < 4; ++i) {
    Add(0, 2, 1.1 + 0.2 * i, 1.2 + 0.2 * i, 2, 2);
    Add(0, 4, 2.1 + 0.2 * i, 2.2 + 0.2 * i, 2, 2);
    Add(1, 1, 2.1 + 0.2 * i, 2.2 + 0.2 * i, 2, 2);
    Add(1, 3, 3.1 + 0.2 * i, 3.2 + 0.2 * i, 2, 2);
  }
  NSkvnfCLPoint last = GridPoint(3, Line(0, 3)->rngSP[0].clpEdS, 2);
  int failures = 0;
  for (int n = 1; n < 400; ++n) {
    NSkvnfSrhMesh given = MeshOf({2, 3, 1, 2}), srh[4];
    std::int32_t num[16] = {};
    NSkvnfCLPtInf* list[16] = {};
    ::testing::internal::CaptureStdout();
    BmFailNth(n);
    const int st = NSkvnGetTrsDv(1, &last, nullptr, ucr_, nullptr, &given, srh, num, list);
    const bool hit = BmFailFired();
    BmFailNth(0);
    ::testing::internal::GetCapturedStdout();
    Release(list);  // what a failed search collected is the caller's
    if (!hit) {
      EXPECT_EQ(st, 0);
      break;
    }
    EXPECT_EQ(st, -3) << n;
    ++failures;
  }
  EXPECT_GT(failures, 0);
  // The start point: no memory for it.
  NSkvnfSrhMesh mesh;
  NSkvnfCLPoint* sp = nullptr;
  ::testing::internal::CaptureStdout();
  BmFailNth(1);
  EXPECT_EQ(NSkvnGetTrsSP(2.0, 3.0, 0.0, ucr_, &mesh, &sp), -2);
  BmFailNth(0);
  EXPECT_NE(::testing::internal::GetCapturedStdout().find(
                "\n[NSkvnGetTrsSP ERROR] Return BmAllocArea() return NULL ( Request Size: "),
            std::string::npos);
  EXPECT_EQ(sp, nullptr);
}

}  // namespace
