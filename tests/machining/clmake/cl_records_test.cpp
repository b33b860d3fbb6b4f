// CL records: the CL info list, trace lines, range arrays, deletion of CL,
// the CL path list and the range end of a CL point.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <deque>
#include <optional>
#include <random>
#include <tuple>
#include <vector>

#include "machining/clmake/clm_common_internal.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/clmake/nskvn_clm_internal.h"
#include "machining/pathout/nskvn_out.h"
#include "machining/trace/nskvn_trs.h"
#include "run/run_internal.h"
#include "tests/machining/support/cl_fixture.h"

namespace {

// An element path of the memory manager with points at the given tool
// centres and number no.
NSplbfEltPPts* MakElt(std::int32_t no, const std::vector<std::array<double, 3>>& c) {
  auto* e = static_cast<NSplbfEltPPts*>(BmCAllocArea(1, sizeof(NSplbfEltPPts)));
  e->typnum = no;
  e->numPnt = static_cast<int>(c.size());
  if (!c.empty()) {
    e->pntsSP = static_cast<NSplbfPlyLPnt*>(BmCAllocAry(1, e->numPnt, sizeof(NSplbfPlyLPnt)));
    for (std::size_t i = 0; i < c.size(); ++i) std::memcpy(e->pntsSP[i].cpntA, c[i].data(), 24);
  }
  return e;
}
void FreeElt(NSplbfEltPPts* e) {
  if (e->pntsSP != nullptr) BmFreeArea(e->pntsSP);
  BmFreeArea(e);
}
void FreeList(NSkvnfCLInfHed* h) {
  if (h == nullptr) return;
  for (int i = 0; i < h->numCL; ++i) {
    if (h->clInfA[i].parentP != nullptr) BmFreeArea(h->clInfA[i].parentP);
  }
  BmFreeArea(h->clInfA);
  BmFreeArea(h);
}

// A trace line in test storage whose points carry (type, clipCLNo).
struct Trace {
  std::deque<NSkvnfCLPoint> pts;
  NSkvnfCLData cl{};
  explicit Trace(const std::vector<std::pair<int, int>>& tc) {
    NSkvnfCLPoint* prev = nullptr;
    for (auto [type, clip] : tc) {
      NSkvnfCLPoint& p = pts.emplace_back();
      std::memset(&p, 0, sizeof p);
      p.clptS.type = type;
      p.clptS.clipCLNo = clip;
      p.preSP = prev;
      if (prev != nullptr) {
        prev->nxtSP = &p;
      } else {
        cl.clPntSP = &p;
      }
      prev = &p;
    }
    cl.numclp = static_cast<int>(tc.size());
  }
};

class ClRecords : public cltest::ClTest {
 protected:
  void TearDown() override {
    FreeList(list_);
    for (NSplbfEltPPts* e : elts_) FreeElt(e);
    ClTest::TearDown();
  }
  NSplbfEltPPts* Elt(std::int32_t no, const std::vector<std::array<double, 3>>& c = {{0, 0, 0}, {1, 0, 0}}) {
    elts_.push_back(MakElt(no, c));
    return elts_.back();
  }
  // Adds entry no with a trace line of (type, clip) points, or none.
  int Add(std::int32_t no, int level, int type, const std::vector<std::pair<int, int>>* tc) {
    if (tc == nullptr) return NSkvnMkCLInfo(&list_, level, type, nullptr, Elt(no));
    Trace t(*tc);
    return NSkvnMkCLInfo(&list_, level, type, &t.cl, Elt(no));
  }
  const NSkvnfCLInf& Last() const { return list_->clInfA[list_->numCL - 1]; }
  NSkvnfCLInfHed* list_ = nullptr;
  std::vector<NSplbfEltPPts*> elts_;
};

TEST_F(ClRecords, ParentsFromClipNumbers) {
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> pts;
    std::int32_t preId;
    std::vector<std::int32_t> list;  // empty: no list; {0}: an empty list
  } cases[] = {
      {"repeats", {{1, 7}, {0, 3}, {2, 7}, {4, 9}, {3, -1}}, 7, {2, 7, 9}},
      {"one parent", {{1, 7}, {2, 7}}, 7, {}},
      {"none", {{0, 5}, {5, 6}, {9, 4}}, 1000000000, {0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Add(10, 2, 1, &c.pts), 0);
    EXPECT_EQ(Last().preId, c.preId);
    if (c.list.empty()) {
      EXPECT_EQ(Last().parentP, nullptr);
    } else {
      ASSERT_NE(Last().parentP, nullptr);
      std::vector<std::int32_t> got(Last().parentP, Last().parentP + Last().parentP[0] + 1);
      EXPECT_EQ(got, c.list);
    }
  }
  // A type 2 CL follows the previous number; a CL without a trace line has none.
  ASSERT_EQ(Add(12, 2, 2, &cases[0].pts), 0);
  EXPECT_EQ(Last().preId, 11);
  EXPECT_EQ(Last().parentP, nullptr);
  ASSERT_EQ(Add(13, 1, 1, nullptr), 0);
  EXPECT_EQ(Last().preId, 0);
  EXPECT_EQ(Last().grpId, 1);
  EXPECT_EQ(Last().No, 13);
  EXPECT_EQ(Last().Id, 13);
}

// A long line clipped by many CL, in runs and back and forth, with points
// of other types and without a clip CL among them: the parent list is
// every clip number of a point of type 1 to 4 once, in the order first
// met, as the plain search of the list number by number gives it, past
// the lengths at which the list grows (100, 200) and its numbers are kept
// by hash.
TEST_F(ClRecords, ManyParentsListedOnceInTheOrderFirstMet) {
  struct Case {
    const char* name;
    int distinct;
  } cases[] = {{"short list", 12}, {"hashed list", 40}, {"grown list", 250}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<std::pair<int, int>> pts;
    unsigned r = 12345;
    for (int i = 0; i < 20 * c.distinct; ++i) {
      r = r * 1103515245u + 12345u;
      const int clip = i % 7 == 0 ? -1 : static_cast<int>((r >> 8) % c.distinct) * 13 + 5;
      const int type = static_cast<int>((r >> 4) % 6);  // 0 and 5: no parent
      const int run = 1 + static_cast<int>((r >> 20) % 3);
      for (int k = 0; k < run; ++k) pts.push_back({type, clip});
    }
    std::vector<std::int32_t> want{0};
    for (auto [type, clip] : pts) {
      if (type < 1 || type > 4 || clip == -1) continue;
      bool seen = false;
      for (std::size_t k = 1; k < want.size(); ++k) seen = seen || want[k] == clip;
      if (!seen) want.push_back(clip);
    }
    want[0] = static_cast<std::int32_t>(want.size() - 1);
    ASSERT_GT(want[0], c.distinct / 2);
    ASSERT_EQ(Add(10, 2, 1, &pts), 0);
    ASSERT_NE(Last().parentP, nullptr);
    std::vector<std::int32_t> got(Last().parentP, Last().parentP + Last().parentP[0] + 1);
    EXPECT_EQ(got, want);
    EXPECT_EQ(Last().preId, *std::min_element(want.begin() + 1, want.end()));
  }
}

TEST_F(ClRecords, GrowthKeepsTheFirstEntries) {
  for (int i = 1; i <= 100; ++i) ASSERT_EQ(Add(i, 1, 1, nullptr), 0);
  EXPECT_EQ(list_->maxCL, 100);
  ASSERT_EQ(Add(101, 1, 1, nullptr), 0);
  EXPECT_EQ(list_->maxCL, 200);
  EXPECT_EQ(list_->numCL, 101);
  for (int i = 0; i < 101; ++i) {
    EXPECT_EQ(list_->clInfA[i].No, i + 1);
    EXPECT_EQ(list_->clInfA[i].clPtrSP, elts_[static_cast<std::size_t>(i)]);
  }
}

TEST_F(ClRecords, ClosedFlag) {
  struct Case {
    const char* name;
    double gap;
    int pitTyp, areTyp;
    int closed;
  } cases[] = {
      {"exactly DISTANCE apart is open", 0.01, 1, 3, 0},
      {"just below DISTANCE is closed", 0.0099, 1, 3, 1},
      {"NUM RECT is always open", 0.0, 2, 1, 0},
      {"NUM RING closes", 0.0, 2, 2, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    slv_.pitTyp = static_cast<std::uint8_t>(c.pitTyp);
    slv_.areTyp = static_cast<std::uint8_t>(c.areTyp);
    NSplbfEltPPts* e = Elt(1, {{0, 0, 0}, {5, 5, 0}, {0, 0, c.gap}});
    e->opnflg = 7;
    ASSERT_EQ(NSkvnMkCLInfo(&list_, 1, 1, nullptr, e), 0);
    EXPECT_EQ(e->opnflg, c.closed);
  }
}

TEST_F(ClRecords, Groups) {
  slv_.areTyp = 2;
  NSkvnxOfstSideFlg = 2;
  NSkvnxGudLoopNumA[0] = 2;
  ASSERT_EQ(Add(1, 1, 1, nullptr), 0);
  EXPECT_EQ(Last().clGrp, 2);
  ASSERT_EQ(Add(2, 1, 1, nullptr), 0);
  EXPECT_EQ(Last().clGrp, 2);
  ASSERT_EQ(Add(3, 1, 1, nullptr), 0);
  EXPECT_EQ(Last().clGrp, 5);  // assist side of a RING offset on both sides
  struct Case {
    const char* name;
    std::vector<std::pair<int, int>> pts;
    int grp;
  } cases[] = {
      {"one parent", {{1, 3}}, 5},
      {"parents of one group", {{1, 1}, {2, 2}}, 2},
      {"parents of two groups", {{1, 1}, {2, 3}}, 3},
      {"unknown parent", {{1, 99}}, 0},
      {"unknown and known", {{1, 99}, {2, 3}}, 5},
      {"no parent", {{0, 0}}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_EQ(Add(50, 2, 1, &c.pts), 0);
    EXPECT_EQ(Last().clGrp, c.grp);
  }
  NSkvnxOfstSideFlg = 1;
  NSkvnxGudLoopNumA[0] = 0;
}

TEST_F(ClRecords, HalfPitchLevelAndMissingParent) {
  ASSERT_EQ(Add(1, 4, 1, nullptr), 0);
  const std::vector<std::pair<int, int>> one{{1, 1}};
  ASSERT_EQ(Add(2, 2, 6, &one), 0);
  EXPECT_EQ(Last().Lvl, 5);
  const std::vector<std::pair<int, int>> two{{1, 8}, {2, 9}};
  testing::internal::CaptureStdout();
  EXPECT_EQ(Add(3, 2, 6, &two), -5);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n[NSkvnMkCLInfo ERROR] Not Find: Given CL's Parent\n");
  EXPECT_EQ(list_->numCL, 2);  // nothing added, its parent list released
  // A base CL of level 0 and type 3 takes a non-zero relative address as type.
  NSplbfEltPPts* e = Elt(4);
  e->reladr = 9;
  ASSERT_EQ(NSkvnMkCLInfo(&list_, 0, 3, nullptr, e), 0);
  EXPECT_EQ(Last().clType, 9);
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnMkCLInfo(&list_, 0, 3, nullptr, nullptr), -1);
  testing::internal::GetCapturedStdout();
}

// Entries made within a trace run, whose numbers rise (their parents'
// groups and a half-pitch CL's parent found by binary search), and the
// same entries made outside one (found by the walk over the entries): the
// same groups, levels and statuses, parents named that no entry has
// among them; the binary search gives way once a number falls.
TEST_F(ClRecords, ParentsFoundAlikeWithinATraceRun) {
  NSkvnfCLInfHed* plain = nullptr;
  NSplbfPthPts runPth{};
  for (unsigned seed = 1; seed <= 8; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    clm::ChainRun run(&runPth, &list_);
    std::int32_t no = 0;
    for (int i = 0; i < 300; ++i) {
      // A number falls once in a while in the later seeds.
      no = seed > 5 && pick(100) == 0 ? no - 2 : no + 1 + pick(3);
      const int type = pick(4) == 0 ? NSkvncCLHalfP : NSkvncCLPitch;
      const int level = 1 + pick(5);
      std::vector<std::pair<int, int>> tc;
      for (int k = pick(4); k > 0; --k) tc.emplace_back(1 + pick(4), no - 1 - pick(40));
      Trace a(tc), b(tc);
      const bool line = !tc.empty() || pick(2) == 0;
      testing::internal::CaptureStdout();
      const int stA = NSkvnMkCLInfo(&list_, level, type, line ? &a.cl : nullptr, Elt(no));
      const int stB = NSkvnMkCLInfo(&plain, level, type, line ? &b.cl : nullptr, Elt(no));
      testing::internal::GetCapturedStdout();
      ASSERT_EQ(stA, stB) << i;
      if (stA != 0) continue;
      const NSkvnfCLInf& ea = list_->clInfA[list_->numCL - 1];
      const NSkvnfCLInf& eb = plain->clInfA[plain->numCL - 1];
      EXPECT_EQ(ea.clGrp, eb.clGrp) << i;
      EXPECT_EQ(ea.Lvl, eb.Lvl) << i;
      EXPECT_EQ(ea.preId, eb.preId) << i;
      // Groups of their own, for the entries after to take.
      const int grp = 1 + pick(4);
      list_->clInfA[list_->numCL - 1].clGrp = grp;
      plain->clInfA[plain->numCL - 1].clGrp = grp;
    }
    FreeList(plain);
    FreeList(list_);
    plain = list_ = nullptr;
  }
}

// --- trace lines ---

struct PtSpec {
  int dir, no, koshi, no2, type;
  double x;
};

NSkvnfCLPoint* NewPt(const PtSpec& s) {
  auto* p = static_cast<NSkvnfCLPoint*>(BmCAllocArea(1, sizeof(NSkvnfCLPoint)));
  p->scnInfS.scnDir = static_cast<std::uint8_t>(s.dir);
  p->scnInfS.pthNo = s.no;
  p->scnInf2S.scnDir = 3;
  p->scnInf2S.pthNo = s.no2;
  p->clptS.koshi = s.koshi;
  p->clptS.type = s.type;
  p->clptS.pntS[0] = s.x;
  p->clptS.pntS[1] = -s.x;
  p->no = static_cast<int>(s.x);
  return p;
}
using cltest::FreeTrace;
std::vector<int> Order(const NSkvnfCLData* t) {
  std::vector<int> o;
  for (const NSkvnfCLPoint* p = t->clPntSP; p != nullptr; p = p->nxtSP) {
    if (p->nxtSP != nullptr) {
      EXPECT_EQ(p->nxtSP->preSP, p);
    }
    o.push_back(p->no);
  }
  return o;
}

TEST_F(ClRecords, TraceLineGrowsBothWays) {
  NSkvnfCLData* t = nullptr;
  NSkvnfCLPoint* base = nullptr;
  ASSERT_EQ(NSkvnAddTrpCL(4, &t, 1, &base, NewPt({1, 5, 0, 0, 0, 1})), 0);
  ASSERT_NE(t, nullptr);
  EXPECT_EQ(t->clno, 4);
  EXPECT_EQ(t->clsflg, -1);
  NSkvnfCLPoint* first = base;
  ASSERT_EQ(NSkvnAddTrpCL(4, &t, 1, &base, NewPt({1, 7, 0, 0, 0, 2})), 0);
  ASSERT_EQ(NSkvnAddTrpCL(4, &t, -1, &base, NewPt({1, 6, 0, 0, 0, 3})), 0);  // between 1 and 2
  base = first;
  ASSERT_EQ(NSkvnAddTrpCL(4, &t, -1, &base, NewPt({3, 2, 1, 8, 0, 4})), 0);  // a new head
  EXPECT_EQ(t->clPntSP, base);
  // Boundary and correction points widen the box, not the scan extents.
  ASSERT_EQ(NSkvnAddTrpCL(4, &t, 1, &base, NewPt({1, 99, 0, 0, 9, 50})), 0);
  ASSERT_EQ(NSkvnAddTrpCL(4, &t, 1, &base, NewPt({3, 99, 1, 99, 5, -50})), 0);
  EXPECT_EQ(Order(t), (std::vector<int>{4, 50, -50, 1, 3, 2}));
  EXPECT_EQ(t->numclp, 6);
  EXPECT_EQ(t->xScnA[0], 5);
  EXPECT_EQ(t->xScnA[1], 8);  // the grid point's crossing line
  EXPECT_EQ(t->yScnA[0], 2);
  EXPECT_EQ(t->yScnA[1], 2);
  EXPECT_EQ(t->minA[0], -50);
  EXPECT_EQ(t->maxA[0], 50);
  EXPECT_EQ(t->minA[1], -50);
  EXPECT_EQ(t->maxA[2], 0);

  testing::internal::CaptureStdout();
  NSkvnfCLPoint* linked = t->clPntSP->nxtSP;
  EXPECT_EQ(NSkvnAddTrpCL(4, &t, 1, &base, linked), -3);
  NSkvnfCLPoint* p = NewPt({1, 1, 0, 0, 0, 60});
  EXPECT_EQ(NSkvnAddTrpCL(4, &t, 0, &base, p), -4);
  NSkvnfCLPoint* none = nullptr;
  EXPECT_EQ(NSkvnAddTrpCL(4, &t, 1, &none, p), -1);
  EXPECT_EQ(NSkvnAddTrpCL(4, &t, 1, &base, nullptr), -1);
  EXPECT_EQ(NSkvnAddTrpCL(4, &t, 1, &base, NewPt({7, 1, 0, 0, 0, 61})), -5);  // linked, counted
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n[NSkvnAddTrpCL ERROR] Add Data pre/nxt-pointer != NULL [ CL No. 0 ]\n"
            "\n[NSkvnAddTrpCL ERROR] Given Add Direct [ CL No. 0 ]\n"
            "\n[NSkvnAddTrpCL ERROR] Input Parameter [ CL No. 0 ]\n"
            "\n[NSkvnAddTrpCL ERROR] Input Parameter [ CL No. 0 ]\n"
            "\n[NSkvnAddTrpCL ERROR] Scan Direction != x,y [ CL No. 0 ]\n");
  EXPECT_EQ(t->numclp, 7);
  BmFreeArea(p);
  FreeTrace(t);
}

TEST_F(ClRecords, DelTrpClUnlinks) {
  NSkvnfCLData* t = nullptr;
  NSkvnfCLPoint* base = nullptr;
  std::vector<NSkvnfCLPoint*> p;
  for (int i = 1; i <= 3; ++i) {
    p.push_back(NewPt({1, i, 0, 0, 0, static_cast<double>(i)}));
    ASSERT_EQ(NSkvnAddTrpCL(1, &t, 1, &base, p.back()), 0);
  }
  ASSERT_EQ(NSkvnDelTrpCL(t, p[0]), 0);
  EXPECT_EQ(t->clPntSP, p[1]);
  EXPECT_EQ(p[1]->preSP, nullptr);
  EXPECT_EQ(p[0]->nxtSP, nullptr);
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnDelTrpCL(t, p[0]), -4);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n[NSkvnDelTrpCL ERROR] Can not Find Given delElmSP in List\n");
  ASSERT_EQ(NSkvnDelTrpCL(t, p[2]), 0);
  EXPECT_EQ(p[1]->nxtSP, nullptr);
  EXPECT_EQ(t->numclp, 1);
  EXPECT_EQ(Order(t), std::vector<int>{2});
  BmFreeArea(p[0]);
  BmFreeArea(p[2]);
  FreeTrace(t);
}

TEST_F(ClRecords, RangeArrayGrows) {
  NSkvnfUnCutRng s{};
  ASSERT_EQ(NSkvnGetMemRG(&s), 0);
  s.rngSP[0].type = 42;
  ASSERT_EQ(NSkvnGetMemRG(&s), 0);
  ASSERT_EQ(s.numRng, 2);
  EXPECT_EQ(s.rngSP[0].type, 42);
  const NSkvnfScnRng& g = s.rngSP[1];
  EXPECT_EQ(g.type, 0);
  EXPECT_EQ(g.boxA[0], 1.0e9);
  EXPECT_EQ(g.boxA[5], -1.0e9);
  for (const NSkvnfCLPtInf* c : {&g.rngStS, &g.rngEdS}) {
    EXPECT_EQ(c->no, 0);
    EXPECT_EQ(c->clip, 1);
    EXPECT_EQ(c->useFlg, 1);
    EXPECT_EQ(c->par, 1.0e9);
    EXPECT_EQ(c->pntS[2], 1.0e9);
    EXPECT_EQ(c->dblA[0], 1.0e9);
    EXPECT_EQ(c->clippar, 1.0e9);
  }
  for (const NSkvnfCLPtInf* c : {&g.clpStS, &g.clpEdS}) {
    EXPECT_EQ(c->no, -1);
    EXPECT_EQ(c->clip, 0);
    EXPECT_EQ(c->useFlg, 1);
    EXPECT_EQ(c->par, 0.0);
    EXPECT_EQ(c->pntS[1], 0.0);
    EXPECT_EQ(c->dblA[1], 1.0e9);
    EXPECT_EQ(c->clippar, 1.0e9);
  }
  BmFreeArea(s.rngSP);
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnGetMemRG(nullptr), -1);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n[NSkvnGetMemRG ERROR] Input Parameter [ CL No. 0 ]\n");
}

// --- deletion of CL ---

class ClDelete : public ClRecords {
 protected:
  // Entries (No, Lvl, type, preId, parents) with element paths chained in
  // the CL paths.
  void Build(const std::vector<std::tuple<int, int, int, int, std::vector<int>>>& ents) {
    NSplbfEltPPts* last = nullptr;
    for (const auto& [no, lvl, type, pre, par] : ents) {
      NSplbfEltPPts* e = MakElt(no, {{0, 0, 0}, {1, 1, 1}});
      ASSERT_EQ(NSkvnMkCLInfo(&list_, lvl, type, nullptr, e), 0);
      NSkvnfCLInf& c = list_->clInfA[list_->numCL - 1];
      c.preId = pre;
      if (!par.empty()) {
        c.parentP = static_cast<std::int32_t*>(BmAllocAry(1, static_cast<int>(par.size()) + 1, 4));
        c.parentP[0] = static_cast<int>(par.size());
        for (std::size_t k = 0; k < par.size(); ++k) c.parentP[k + 1] = par[k];
      }
      if (last == nullptr) {
        pth_.eltPPtsSP = e;
      } else {
        last->nextSP = e;
      }
      last = e;
      pth_.numEltPPts += 1;
    }
  }
  std::vector<int> Nos() const {
    std::vector<int> r;
    for (int i = 0; i < list_->numCL; ++i) r.push_back(list_->clInfA[i].No);
    return r;
  }
  std::vector<int> Chain() const {
    std::vector<int> r;
    for (const NSplbfEltPPts* e = pth_.eltPPtsSP; e != nullptr; e = e->nextSP) r.push_back(e->typnum);
    return r;
  }
  void TearDown() override {
    for (NSplbfEltPPts* e = pth_.eltPPtsSP; e != nullptr;) {
      NSplbfEltPPts* n = e->nextSP;
      FreeElt(e);
      e = n;
    }
    ClRecords::TearDown();
  }
  NSplbfPthPts pth_{};
};

TEST_F(ClDelete, WorkClRelinksChildren) {
  Build({{1, 1, 3, 0, {}},
         {2, 2, 7, 1, {}},
         {3, 2, 7, 2, {}},
         {4, 2, 3, 3, {}},
         {5, 3, 3, 1000000000, {3, 2, 3}},
         {6, 3, 7, 4, {}}});
  ASSERT_EQ(NSkvnDelCLLst(7, &pth_, list_, 2), 0);
  EXPECT_EQ(Nos(), (std::vector<int>{1, 4, 5, 6}));
  EXPECT_EQ(Chain(), (std::vector<int>{1, 4, 5, 6}));
  EXPECT_EQ(pth_.numEltPPts, 4);
  EXPECT_EQ(list_->clInfA[1].preId, 1);  // 4 -> 3 -> 2 -> 1
  const std::int32_t* par = list_->clInfA[2].parentP;
  EXPECT_EQ((std::vector<int>{par[0], par[1], par[2], par[3]}), (std::vector<int>{3, 1, 1, 3}));
  // Only the first occurrence of a deleted number is replaced, once per deletion.
  ASSERT_EQ(NSkvnDelCLLst(7, &pth_, list_, 2), 0);  // nothing left of level 2
  EXPECT_EQ(Nos(), (std::vector<int>{1, 4, 5, 6}));
  EXPECT_EQ(NSkvnDelCLLst(3, &pth_, list_, 3), 0);  // other modes do nothing
  EXPECT_EQ(Nos(), (std::vector<int>{1, 4, 5, 6}));
}

TEST_F(ClDelete, KeepOneLevel) {
  Build({{1, 1, 1, 0, {}}, {2, 2, 1, 1, {}}, {3, 2, 1, 1000000000, {1, 2}}, {4, 3, 1, 3, {}}});
  ASSERT_EQ(NSkvnDelCLLst(1, &pth_, list_, 2), 0);
  EXPECT_EQ(Nos(), (std::vector<int>{2, 3}));
  EXPECT_EQ(Chain(), (std::vector<int>{2, 3}));
  for (int i = 0; i < 2; ++i) {
    EXPECT_EQ(list_->clInfA[i].Lvl, 1);
    EXPECT_EQ(list_->clInfA[i].preId, 0);
    EXPECT_EQ(list_->clInfA[i].parentP, nullptr);
  }
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnDelCLLst(1, nullptr, list_, 2), -1);
  // An element path that is not in the CL paths.
  NSplbfEltPPts* stray = Elt(9);
  list_->clInfA[0].clPtrSP = stray;
  list_->clInfA[0].Lvl = 5;
  EXPECT_EQ(NSkvnDelCLLst(1, &pth_, list_, 1), -5);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n[NSkvnDelCLLst ERROR] Input Parameter\n"
            "\n[NSkvnDelCLLst ERROR] on kvnDCLSub01(): -1\n");
}

// The deletion written out as defined: entry after entry that goes, each
// deleted work CL first naming its parent instead of itself in every entry
// after it (the preId, and the first parent of that number), the deletion
// stopping at an entry whose element path is not in the chain.
struct PlainEntry {
  int no, lvl, type, pre;
  std::vector<int> par;
  bool stray;
};
int plainDelete(std::vector<PlainEntry>* es, int mode, int level) {
  for (std::size_t i = 0; i < es->size();) {
    const PlainEntry d = (*es)[i];
    const bool goes = mode == 7 ? d.lvl == level && d.type == NSkvncCLWork : d.lvl != level;
    if (!goes) {
      ++i;
      continue;
    }
    for (std::size_t j = i + 1; mode == 7 && j < es->size(); ++j) {
      PlainEntry& c = (*es)[j];
      if (c.pre == d.no) c.pre = d.pre;
      for (int& p : c.par) {
        if (p == d.no) {
          p = d.pre;
          break;
        }
      }
    }
    if (d.stray) return mode == 7 ? -4 : -5;
    es->erase(es->begin() + static_cast<std::ptrdiff_t>(i));
  }
  if (mode == 1) {
    for (PlainEntry& c : *es) c.lvl = 1, c.pre = 0, c.par.clear();
  }
  return 0;
}

// Lists of many CL whose numbers repeat, whose work CL name each other as
// parents in chains and whose parent lists repeat numbers, deleted in
// either mode: the same entries, parents, chain of element paths and
// status as the deletion as defined, also when a path is not in the chain;
// outside a trace run (the cuts found by walking the chain) and within one
// (the cuts from the entries' order, the chain's end kept).
TEST_F(ClDelete, SameAsDeletingOneByOne) {
  for (unsigned trial = 2; trial <= 49; ++trial) {
    const unsigned seed = trial / 2;
    const bool inRun = trial % 2 == 1;
    SCOPED_TRACE(testing::Message() << "seed " << seed << (inRun ? " in a run" : ""));
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    const int n = 20 + pick(60);
    const int mode = seed % 3 == 0 ? 1 : 7;
    std::vector<PlainEntry> want;
    for (int i = 0; i < n; ++i) {
      PlainEntry e{1 + pick(n), 1 + pick(3), pick(2) == 0 ? NSkvncCLWork : 3, pick(n + 1), {}, false};
      for (int k = pick(5); k > 0; --k) e.par.push_back(1 + pick(n));
      want.push_back(e);
    }
    if (seed % 4 == 0) want[static_cast<std::size_t>(pick(n))].stray = true;
    std::vector<std::tuple<int, int, int, int, std::vector<int>>> ents;
    for (const PlainEntry& e : want) ents.emplace_back(e.no, e.lvl, e.type, e.pre, e.par);
    Build(ents);
    // A stray entry's path leaves the chain (and is freed by the test).
    std::vector<NSplbfEltPPts*> strays;
    for (int i = 0; i < n; ++i) {
      if (!want[static_cast<std::size_t>(i)].stray) continue;
      NSplbfEltPPts* e = list_->clInfA[i].clPtrSP;
      NSplbfEltPPts** at = &pth_.eltPPtsSP;
      while (*at != e) at = &(*at)->nextSP;
      *at = e->nextSP;
      e->nextSP = nullptr;
      pth_.numEltPPts -= 1;
      strays.push_back(e);
    }
    std::vector<int> chainWant;
    const int wantSt = plainDelete(&want, mode, 2);
    for (const PlainEntry& e : want) {
      if (!e.stray) chainWant.push_back(e.no);
    }
    std::optional<clm::ChainRun> run;
    if (inRun) run.emplace(&pth_, &list_);
    testing::internal::CaptureStdout();
    EXPECT_EQ(NSkvnDelCLLst(mode, &pth_, list_, 2), wantSt);
    testing::internal::GetCapturedStdout();
    if (inRun) {
      const NSplbfEltPPts* tail = pth_.eltPPtsSP;
      while (tail != nullptr && tail->nextSP != nullptr) tail = tail->nextSP;
      EXPECT_EQ(clm::ChainTail(&pth_), tail);
      EXPECT_EQ(clm::ChainIsList(&pth_, list_), wantSt == 0 && strays.empty());
    }
    run.reset();
    ASSERT_EQ(list_->numCL, static_cast<int>(want.size()));
    for (int i = 0; i < list_->numCL; ++i) {
      const NSkvnfCLInf& c = list_->clInfA[i];
      const PlainEntry& w = want[static_cast<std::size_t>(i)];
      EXPECT_EQ(c.No, w.no) << i;
      EXPECT_EQ(c.Lvl, w.lvl) << i;
      EXPECT_EQ(c.preId, w.pre) << i;
      std::vector<int> par;
      for (int k = 1; c.parentP != nullptr && k <= c.parentP[0]; ++k) par.push_back(c.parentP[k]);
      EXPECT_EQ(par, w.par) << i;
    }
    std::vector<int> chain = Chain();
    EXPECT_EQ(chain, chainWant);
    EXPECT_EQ(pth_.numEltPPts, static_cast<int>(chainWant.size()));
    // What is left goes for the next seed.
    for (NSplbfEltPPts* e : strays) {
      for (int i = 0; i < list_->numCL; ++i) {
        if (list_->clInfA[i].clPtrSP == e) list_->clInfA[i].clPtrSP = nullptr;
      }
      FreeElt(e);
    }
    ASSERT_EQ(NSkvnDelCLLst(1, &pth_, list_, -99), 0);
    ASSERT_EQ(list_->numCL, 0);
  }
}

// A trace run's steps on its chain, as the levels take them: entries
// appended with their paths (born with clip marks of their own), clip
// marks of -40 put on some and taken off again, work CL deleted (the
// chain's last among them), the marks of all reset. Within the run the
// last element and the clip marks come from the run and the entries; they
// match the walk of the chain at every step.
TEST_F(ClDelete, RunKeepsTheChainsEndAndClipMarks) {
  auto walkedTail = [&]() {
    NSplbfEltPPts* e = pth_.eltPPtsSP;
    while (e != nullptr && e->nextSP != nullptr) e = e->nextSP;
    return e;
  };
  auto anyHalf = [&]() {
    for (const NSplbfEltPPts* e = pth_.eltPPtsSP; e != nullptr; e = e->nextSP) {
      if (e->setNo == -40) return true;
    }
    return false;
  };
  for (unsigned seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    std::mt19937 rng(seed);
    auto pick = [&](int n) { return static_cast<int>(rng() % static_cast<unsigned>(n)); };
    int no = 0;
    // Level 1 before the run opens; its marks are the offset lines' own.
    std::vector<std::tuple<int, int, int, int, std::vector<int>>> base;
    for (int k = 2 + pick(4); k > 0; --k) base.emplace_back(++no, 1, 3, 0, std::vector<int>{});
    Build(base);
    for (NSplbfEltPPts* e = pth_.eltPPtsSP; e != nullptr; e = e->nextSP) e->setNo = pick(7);
    clm::ChainRun run(&pth_, &list_);
    ASSERT_TRUE(clm::ChainIsList(&pth_, list_));
    for (int level = 2; level <= 8; ++level) {
      // The level's CL: work CL and pitch CL appended as the conversion does.
      for (int k = 1 + pick(5); k > 0; --k) {
        NSplbfEltPPts* e = MakElt(++no, {{0, 0, 0}, {1, 1, 1}});
        e->setNo = pick(3) == 0 ? pick(50) : no;
        const int type = pick(2) == 0 ? NSkvncCLWork : 3;
        ASSERT_EQ(NSkvnMkCLInfo(&list_, level, type, nullptr, e), 0);
        NSplbfEltPPts* last = clm::ChainTail(&pth_);
        ASSERT_EQ(last, walkedTail());
        NSplbfPthPts* p = &pth_;
        ASSERT_EQ(NSkvnAddCLLst(&p, last, e), 0);
        clm::ChainTailIs(&pth_, e);
      }
      ASSERT_EQ(NSkvnDelCLLst(7, &pth_, list_, level), 0);
      ASSERT_EQ(clm::ChainTail(&pth_), walkedTail());
      ASSERT_TRUE(clm::ChainIsList(&pth_, list_));
      // The half-pitch step: all marks reset, some chosen, reset again.
      clm::ResetClipMarks(&pth_, list_, false);
      for (const NSplbfEltPPts* e = pth_.eltPPtsSP; e != nullptr; e = e->nextSP) {
        ASSERT_EQ(e->setNo, e->typnum);
      }
      EXPECT_FALSE(clm::AnyHalfMark(&pth_, list_));
      for (int k = 0; k < list_->numCL; ++k) {
        if (pick(3) == 0) list_->clInfA[k].clPtrSP->setNo = -40;
      }
      EXPECT_EQ(clm::AnyHalfMark(&pth_, list_), anyHalf());
      clm::ResetClipMarks(&pth_, list_, true);
      EXPECT_FALSE(anyHalf());
      // Some marks left -40 across a level: the next full reset takes them.
      if (pick(2) == 0 && list_->numCL > 0) list_->clInfA[pick(list_->numCL)].clPtrSP->setNo = -40;
    }
    clm::ResetClipMarks(&pth_, list_, false);
    for (const NSplbfEltPPts* e = pth_.eltPPtsSP; e != nullptr; e = e->nextSP) {
      ASSERT_EQ(e->setNo, e->typnum);
    }
    ASSERT_EQ(NSkvnDelCLLst(1, &pth_, list_, -99), 0);
    ASSERT_EQ(list_->numCL, 0);
    EXPECT_EQ(clm::ChainTail(&pth_), nullptr);
  }
  // Outside a run the chain is walked.
  Build({{1, 1, 3, 0, {}}, {2, 2, 3, 1, {}}});
  pth_.eltPPtsSP->setNo = -40;
  EXPECT_TRUE(clm::AnyHalfMark(&pth_, list_));
  clm::ResetClipMarks(&pth_, list_, true);
  EXPECT_EQ(pth_.eltPPtsSP->setNo, 1);
  EXPECT_EQ(clm::ChainTail(&pth_), pth_.eltPPtsSP->nextSP);
}

// --- CL path list ---

TEST_F(ClRecords, PathListAddsInOrder) {
  NSplbfPthPts* h = nullptr;
  ASSERT_EQ(NSkvnAddCLLst(&h, nullptr, nullptr), 0);
  ASSERT_NE(h, nullptr);
  for (int a = 0; a < 3; ++a) {
    EXPECT_EQ(h->boxAA[a][0], 1.0e9);
    EXPECT_EQ(h->boxAA[a][1], -1.0e9);
    EXPECT_EQ(h->stPntA[a], -1.0e9);
    EXPECT_EQ(h->edPntA[a], -1.0e9);
  }
  EXPECT_EQ(h->numEltPPts, 0);
  NSplbfEltPPts e[3] = {};
  NSplbfEltPPts sentinel{};
  const double box[3][6] = {{0, 1, 0, 1, 0, 1}, {-5, -4, 2, 3, 0, 0}, {7, 8, -1, 9, -3, 2}};
  for (int i = 0; i < 3; ++i) {
    for (int a = 0; a < 3; ++a) {
      e[i].boxAA[a][0] = box[i][2 * a];
      e[i].boxAA[a][1] = box[i][2 * a + 1];
      e[i].stPntA[a] = 10 * i + a;
      e[i].edPntA[a] = -10 * i - a;
    }
    e[i].nextSP = &sentinel;  // left alone by the add
    ASSERT_EQ(NSkvnAddCLLst(&h, i == 0 ? nullptr : &e[i - 1], &e[i]), 0);
  }
  EXPECT_EQ(h->numEltPPts, 3);
  EXPECT_EQ(h->eltPPtsSP, &e[0]);
  EXPECT_EQ(e[0].nextSP, &e[1]);
  EXPECT_EQ(e[1].nextSP, &e[2]);
  EXPECT_EQ(e[2].nextSP, &sentinel);
  const double want[3][2] = {{-5, 8}, {-1, 9}, {-3, 2}};
  for (int a = 0; a < 3; ++a) {
    EXPECT_EQ(h->boxAA[a][0], want[a][0]);
    EXPECT_EQ(h->boxAA[a][1], want[a][1]);
    EXPECT_EQ(h->stPntA[a], a);
    EXPECT_EQ(h->edPntA[a], -20 - a);
  }
  const NSplbfPthPts before = *h;
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnAddCLLst(&h, &e[2], nullptr), -5);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n[NSkvnAddCLLst ERROR] on kvnACLSub01(): -1");
  EXPECT_EQ(std::memcmp(&before, h, sizeof before), 0);
  BmFreeArea(h);
}

// --- range end of a CL point ---

TEST_F(ClRecords, RangeEndOfPoint) {
  const std::int32_t xNo[2] = {3, 5}, yNo[2] = {1, 2};
  NSkvnfUnCutRegion* u = nullptr;
  ASSERT_EQ(NSkvnMakUcr00(1, xNo, yNo, &u), 0);
  for (NSkvnfUnCutRng* s : {&u->xScnSP[0], &u->xScnSP[2], &u->yScnSP[1]}) {
    ASSERT_EQ(NSkvnGetMemRG(s), 0);
    ASSERT_EQ(NSkvnGetMemRG(s), 0);
  }
  struct Case {
    const char* name;
    int dir, line, no, type, koshi2;
    int status;
    NSkvnfCLPtInf* want;
  } cases[] = {
      {"first x line, start", 1, 3, 0, 1, 0, 0, &u->xScnSP[0].rngSP[0].clpStS},
      {"last x line, end", 2, 5, 1, 2, 0, 0, &u->xScnSP[2].rngSP[1].clpEdS},
      {"y line by its primary info", 4, 2, 1, 1, 99, 0, &u->yScnSP[1].rngSP[1].clpStS},
      {"x line past the last", 1, 6, 0, 1, 0, -2, nullptr},
      {"x line before the first", 1, 2, 0, 1, 0, -2, nullptr},
      {"y line past the last", 3, 3, 0, 1, 0, -3, nullptr},
      {"direction", 7, 3, 0, 1, 0, -4, nullptr},
      {"range index = count", 1, 3, 2, 1, 0, -5, nullptr},
      {"negative range index", 1, 3, -1, 1, 0, -5, nullptr},
      {"line without ranges", 1, 4, 0, 1, 0, -5, nullptr},
      {"not a range end", 1, 3, 0, 0, 0, -6, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NSkvnfCLPoint p{};
    p.scnInfS.scnDir = static_cast<std::uint8_t>(c.dir);
    p.scnInfS.pthNo = c.line;
    p.scnInf2S.scnDir = 3;
    p.scnInf2S.pthNo = c.koshi2;
    p.clptS.koshi = c.koshi2 != 0 ? 1 : 0;
    p.clptS.no = c.no;
    p.clptS.type = c.type;
    NSkvnfCLPtInf* r = reinterpret_cast<NSkvnfCLPtInf*>(&p);
    EXPECT_EQ(NSkvnGetRngBD(u, &p, &r), c.status);
    EXPECT_EQ(r, c.want);
  }
  NSkvnxDbgOff = 0;
  NSkvnfCLPoint p{};
  p.scnInfS.scnDir = 1;
  p.scnInfS.pthNo = 3;
  NSkvnfCLPtInf* r = &p.clptS;
  testing::internal::CaptureStdout();
  EXPECT_EQ(NSkvnGetRngBD(nullptr, &p, &r), -1);
  EXPECT_EQ(r, &p.clptS);  // left as it was
  EXPECT_EQ(NSkvnGetRngBD(u, &p, &r), -6);
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "\n[NSkvnGetRngBD ERROR(-1)] Input Parameter\n"
            "\n[NSkvnGetRngBD ERROR(-6)] Not Point On Scan Line\n");
  NSkvnxDbgOff = 1;
  NSkvnFreUcr00(u);
}

}  // namespace

namespace {

TEST_F(ClRecords, DriverGlobalsUnderTheirSecondNames) {
  EXPECT_EQ(&NSkvnxDbgMode, &NSkvnxDbgOff);
  EXPECT_EQ(&NSkvnxMDFlag, &NSkvnxMDFlg);
  EXPECT_EQ(&NSkvnxBondHold, &NSkvnxBndHldFlg);
  EXPECT_EQ(&NSkvnxKoshiTol, &NSkvnxTol15);
  EXPECT_EQ(&NSkvnxCLOutput, &NSkvnxCLOutFlg);
  EXPECT_EQ(&NSkvnxLdmType, &NSkvnxLdmTyp);
  EXPECT_EQ(&NSkvnxOffDim, &NSkvnxAreDim);
  EXPECT_EQ(&NSkvnxCornerFlg, &NSkvnxCSmoothFlg);
  EXPECT_EQ(&NSkvnxDbgInfPnt.flg, &NSkvnxDbgInfFlg);
  EXPECT_EQ(&NSkvnxDbgInfPnt.pntA, &NSkvnxDbgInfA);
  EXPECT_EQ(&NSkvnxDbgOfsLvl.mod, &NSkvnxDbgOfsMod);
  EXPECT_EQ(&NSkvnxDbgOfsLvl.lvlA, &NSkvnxDbgOfsLvlA);
  EXPECT_EQ(&NSkvnxDbgCLRng.clA, &NSkvnxDbgCLA);
  EXPECT_EQ(&NSkvnxDbgCLRng.winMod, &NSkvnxDbgTrsMod);
  EXPECT_EQ(&NSkvnxDbgCLRng.winA, &NSkvnxDbgTrsBoxA);
  cal_.thick = 0.25;
  const double t15 = NSkvnxTol15, pth = NSkvnxDbgPthVal;
  const double kd = NSkvnxKspDist, kd2 = NSkvnxKspDist2, sp2 = NSkvnxScnPth2;
  NSkvnSetCnst(0.01, 1.0);
  EXPECT_DOUBLE_EQ(NSkvnxDbgPthVal, 0.27);
  EXPECT_DOUBLE_EQ(NSkvnxKoshiTol, 0.015);
  NSkvnxTol15 = t15;
  NSkvnxDbgPthVal = pth;
  NSkvnxKspDist = kd;
  NSkvnxKspDist2 = kd2;
  NSkvnxScnPth2 = sp2;
}

}  // namespace
