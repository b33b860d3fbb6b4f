// Clip types of clipped ranges, the check regions made from them, the choice
// of CL for a half-pitch clip, the give-back pass and the tidying of a
// clipped record, on records built in the test.
#include <algorithm>
#include <array>
#include <cmath>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "machining/clmake/clm_common_internal.h"
#include "machining/clmake/nskvn_clm_internal.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/mch_helpers_internal.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "tests/machining/support/clip_region_fixture.h"

namespace {

using cliptest::P2;

// One range of a hand-built record: block, div, type, clipped start and end
// parameters with their clip codes, and the span before clipping.
struct R {
  int blk = 0, div = 0, type = 0;
  double s = 0, e = 0;
  int sClip = 1, eClip = 1;
  double rs = 0, re = 0;
};

NSkvnfScnRng make(const R& r) {
  NSkvnfScnRng g = cliptest::Range(1, 0.0, r.rs, r.re);
  g.type = r.type;
  g.div = r.div;
  g.clpStS = cliptest::End(1, 0.0, r.s, 1);
  g.clpEdS = cliptest::End(1, 0.0, r.e, 2);
  g.clpStS.clip = r.sClip;
  g.clpEdS.clip = r.eClip;
  for (NSkvnfCLPtInf* e : {&g.rngStS, &g.rngEdS, &g.clpStS, &g.clpEdS}) e->scnBlk = r.blk;
  g.clip = (r.sClip != 1 || r.eClip != 1) ? 1 : 0;
  return g;
}

std::vector<NSkvnfScnRng> build(const std::vector<R>& rs) {
  std::vector<NSkvnfScnRng> v;
  for (const R& r : rs) v.push_back(make(r));
  return v;
}

class CheckRegion : public cliptest::ClipTest {};

// ---------------------------------------------------------------------------
// Clip types
// ---------------------------------------------------------------------------

struct JudgeCase {
  const char* name;
  std::vector<R> rngs;
  std::vector<std::pair<int, int>> want;  // per range: side 0, side 1 (1: nothing cut)
};

TEST_F(CheckRegion, ClipTypesOfUndividedDividedAndDeletedRanges) {
  const R cutSt{0, 0, 0, 4, 20, 2, 1, 2, 20}, cutBoth{0, 0, 0, 4, 18, 5, 2, 2, 20};
  const R del{0, 0, NSkvncRngDel, 2, 20, 1, 1, 2, 20};
  auto d = [](int blk, double s, double e) { return R{blk, 1, 0, s, e, 2, 2, 0, 30}; };
  const JudgeCase cases[] = {
      {"start side only", {cutSt}, {{2, 1}}},
      {"both sides", {cutBoth}, {{2, 3}}},
      {"deleted", {del}, {{4, 4}}},
      {"run of one", {d(0, 2, 8)}, {{5, 7}}},
      {"run of two", {d(0, 2, 8), d(0, 12, 20)}, {{5, 7}, {7, 6}}},
      {"run of three", {d(0, 2, 8), d(0, 12, 20), d(0, 24, 28)}, {{5, 7}, {7, 7}, {7, 6}}},
      {"runs across blocks", {d(0, 2, 8), d(1, 2, 8)}, {{5, 7}, {5, 7}}},
      {"undivided between", {d(0, 2, 8), cutBoth, d(0, 24, 28)}, {{5, 7}, {2, 3}, {5, 7}}},
  };
  for (const JudgeCase& c : cases) {
    std::vector<NSkvnfScnRng> v = build(c.rngs);
    NSkvnfUnCutRng s{};
    s.numRng = static_cast<std::int32_t>(v.size());
    s.rngSP = v.data();
    for (int i = 0; i < s.numRng; ++i) {
      const int want[2] = {c.want[i].first, c.want[i].second};
      for (int side = 0; side < 2; ++side) {
        int typ = -1;
        const int st = NSkvnJdgClpOP(&s, c.rngs[i].blk, i, side, &typ);
        if (want[side] == 1) {
          EXPECT_EQ(st, 1) << c.name << " range " << i << " side " << side;
        } else {
          EXPECT_EQ(st, 0) << c.name;
          EXPECT_EQ(typ, want[side]) << c.name << " range " << i << " side " << side;
        }
      }
    }
  }
  int typ = 0;
  EXPECT_EQ(NSkvnJdgClpOP(nullptr, 0, 0, 0, &typ), -1);
}

// ---------------------------------------------------------------------------
// Check regions
// ---------------------------------------------------------------------------

struct ChkCase {
  const char* name;
  std::vector<R> rngs;
  std::vector<P2> want;  // check ranges, in order
};

std::vector<P2> spans(const NSkvnfUnCutRng& s) {
  std::vector<P2> v;
  for (int i = 0; i < s.numRng; ++i) v.push_back({s.rngSP[i].clpStS.par, s.rngSP[i].clpEdS.par});
  return v;
}

const ChkCase kChk[] = {
    {"end side", {{0, 0, 0, 2, 17, 1, 2, 2, 20}}, {{17, 20}}},
    {"both sides", {{0, 0, 0, 4, 17, 2, 5, 2, 20}}, {{2, 4}, {17, 20}}},
    {"deleted", {{0, 0, NSkvncRngDel, 2, 20, 1, 1, 2, 20}}, {{2, 20}}},
    {"run of three",
     {{0, 1, 0, 2, 5, 2, 2, 0, 30}, {0, 1, 0, 8, 15, 2, 2, 0, 30}, {0, 1, 0, 18, 27, 2, 2, 0, 30}},
     {{0, 2}, {5, 8}, {15, 18}, {27, 30}}},
    {"untouched", {{0, 0, 0, 2, 20, 1, 1, 2, 20}}, {}},
    // A divided range left last on its line (its partner joined away): what
    // was cut after it runs to its end before clipping.
    {"divided, last without its partner", {{0, 1, 0, 8, 15, 2, 2, 0, 30}}, {{0, 8}, {15, 30}}},
};

// Whether two range ends hold the same values.
bool sameEnd(const NSkvnfCLPtInf& a, const NSkvnfCLPtInf& b) {
  return a.no == b.no && a.type == b.type && a.clip == b.clip && a.koshi == b.koshi &&
         a.trcIdx == b.trcIdx && a.trcFlg == b.trcFlg && a.useFlg == b.useFlg &&
         a.scnBlk == b.scnBlk && a.clipCLNo == b.clipCLNo && a.trsPntSP == b.trsPntSP &&
         a.par == b.par && std::equal(a.pntS, a.pntS + 3, b.pntS) &&
         std::equal(a.dblA, a.dblA + 3, b.dblA) && a.clippar == b.clippar && a.lin == b.lin;
}

// A check range comes out fresh, as a reset before its clip would leave it
// (the gap step clips a check region just made without resetting it):
// undivided, unworked, its clipped ends its ends, every end of clip kind 1.
void check(const NSkvnfUnCutRng& got, const NSkvnfUnCutRng& src, const ChkCase& c,
           const std::string& where) {
  EXPECT_EQ(spans(got), c.want) << where;
  for (int i = 0; i < got.numRng; ++i) {
    const NSkvnfScnRng& g = got.rngSP[i];
    EXPECT_EQ(g.type, 3) << where;
    EXPECT_EQ(g.div, 0) << where;
    EXPECT_EQ(g.wrkFlg, 0) << where;
    EXPECT_EQ(g.rngStS.par, g.clpStS.par) << where;
    EXPECT_EQ(g.rngEdS.par, g.clpEdS.par) << where;
    EXPECT_TRUE(sameEnd(g.rngStS, g.clpStS)) << where;
    EXPECT_TRUE(sameEnd(g.rngEdS, g.clpEdS)) << where;
    for (const NSkvnfCLPtInf* e : {&g.rngStS, &g.rngEdS, &g.clpStS, &g.clpEdS}) {
      EXPECT_EQ(e->clip, 1) << where;
    }
  }
  if (!c.want.empty()) {
    EXPECT_EQ(got.scnInf.pthPos, src.scnInf.pthPos) << where;
    EXPECT_EQ(got.scnLinSP, src.scnLinSP) << where;
    EXPECT_EQ(got.wrk, 1) << where;
  }
}

TEST_F(CheckRegion, CheckRangesOfEachClipTypeReleasedToTheLastByte) {
  NSkvnxPrmSet.slvPrmSP->areTyp = 1;  // RECT
  const std::int32_t savedBnd = NSkvnxBondHold;
  NSkvnxBondHold = 1;
  const int n = static_cast<int>(std::size(kChk));
  // Source: x line i, area line 1 and boundary line 0 all carry case i's
  // ranges (area lines 2 and 3 and the y lines none).
  std::vector<NSkvnfUnCutRng> x(n), y(1);
  for (int i = 0; i < n; ++i) cliptest::FillLine(&x[i], 1, i, 31, build(kChk[i].rngs));
  cliptest::FillLine(&y[0], 3, 0.0, 31, {});
  NSkvnfUnCutRegion ucr{};
  ucr.id = 5;
  ucr.numScnX = n;
  ucr.xScnNoA[1] = n - 1;
  ucr.numScnY = 1;
  ucr.xScnSP = x.data();
  ucr.yScnSP = y.data();
  for (int i = 0; i < n; ++i) {
    NSkvnfOffAreaDat* oad = nullptr;
    ASSERT_EQ(NSkvnMakIniOA(1, 4, &oad), 0);
    cliptest::FillLine(oad->astLinSP, 7, 1.0, 31, build(kChk[i].rngs));
    NSkvnfBndLine* bnd = nullptr;
    ASSERT_EQ(NSkvnMakBnd00(1, &bnd), 0);
    cliptest::FillLine(&bnd->linSP[0], 7, 2.0, 31, build(kChk[i].rngs));

    korvan_test::BmHeldCheck held;
    held.Note();
    NSkvnfUnCutRegion* cu = nullptr;
    NSkvnfOffAreaDat* co = nullptr;
    NSkvnfBndLine* cb = nullptr;
    ASSERT_EQ(NSkvnMkChkUcr(&ucr, oad, bnd, &cu, &co, &cb), 0) << kChk[i].name;
    ASSERT_NE(cu, nullptr);
    ASSERT_NE(co, nullptr);
    ASSERT_NE(cb, nullptr);
    EXPECT_EQ(cu->id, 5);
    ASSERT_EQ(cu->numScnX, n);
    for (int k = 0; k < n; ++k) {
      check(cu->xScnSP[k], x[k], kChk[k], std::string(kChk[k].name) + " x line");
    }
    EXPECT_EQ(cu->yScnSP[0].numRng, 0);
    check(*co->astLinSP, *oad->astLinSP, kChk[i], std::string(kChk[i].name) + " area line");
    EXPECT_EQ(co->basLinSP->numRng, 0);
    check(cb->linSP[0], bnd->linSP[0], kChk[i], std::string(kChk[i].name) + " boundary line");
    // Boundary lines carry copies of their point lines.
    ASSERT_EQ(cb->linSP[0].numLinDat, 1);
    EXPECT_NE(cb->linSP[0].linDatSP->pntsSP, bnd->linSP[0].linDatSP->pntsSP);
    EXPECT_EQ(cb->linSP[0].linDatSP->pntsSP[30][1], 30.0);

    ASSERT_EQ(NSkvnFreUcr00(cu), 0);
    NSkvnfUnCutRng* slots[4] = {co->basLinSP, co->astLinSP, co->arAstLinSA[0], co->arAstLinSA[1]};
    for (NSkvnfUnCutRng* s : slots) {
      cliptest::FreeLine(s);
      BmFreeArea(s);
    }
    BmFreeArea(co->offPntsSP);
    BmFreeArea(co);
    ASSERT_EQ(NSkvnDelBndRG(cb), 0);
    EXPECT_TRUE(held.Check()) << kChk[i].name;

    cliptest::FreeLine(&bnd->linSP[0]);
    ASSERT_EQ(NSkvnDelBndRG(bnd), 0);
    NSkvnfUnCutRng* src[4] = {oad->basLinSP, oad->astLinSP, oad->arAstLinSA[0], oad->arAstLinSA[1]};
    for (NSkvnfUnCutRng* s : src) {
      cliptest::FreeLine(s);
      BmFreeArea(s);
    }
    BmFreeArea(oad->offPntsSP);
    BmFreeArea(oad);
  }
  // Input checks: offset area data needed outside CLOSE, boundary lines
  // with BOND_HOLD ON; the outputs are cleared first.
  NSkvnfUnCutRegion* cu = &ucr;
  NSkvnfOffAreaDat* co = nullptr;
  NSkvnfBndLine* cb = nullptr;
  EXPECT_EQ(NSkvnMkChkUcr(&ucr, nullptr, nullptr, &cu, &co, &cb), -1);
  EXPECT_EQ(cu, nullptr);
  EXPECT_EQ(NSkvnDelBndRG(nullptr), -1);
  NSkvnxBondHold = savedBnd;
  for (auto& s : x) cliptest::FreeLine(&s);
  cliptest::FreeLine(&y[0]);
}

// The check region's area lines carry copies of their point lines, so that
// the CL that clip the check region (the additional CL's level, the
// half-pitch CL) clip them as they clip its scan lines: without the points
// the clip of an area line found nothing, the stretch of a RECT's far side
// beside the passes' ends stayed whole and the CL traced there stopped
// short of it.
TEST_F(CheckRegion, CheckAreaLinesAreClippedByTheCLLikeItsScanLines) {
  NSkvnxPrmSet.slvPrmSP->areTyp = 1;  // RECT
  const std::int32_t savedBnd = NSkvnxBondHold;
  NSkvnxBondHold = 0;
  std::vector<NSkvnfUnCutRng> x(1), y(1);
  cliptest::FillLine(&x[0], 1, 0.0, 31, {});
  cliptest::FillLine(&y[0], 3, 0.0, 31, {});
  NSkvnfUnCutRegion ucr{};
  ucr.numScnX = ucr.numScnY = 1;
  ucr.xScnSP = x.data();
  ucr.yScnSP = y.data();
  struct AreaCase {
    const char* name;
    std::vector<P2> cl;  // the clipping CL
  };
  // The far side x = 1 was cut after y 17 (check range y 17 .. 20).
  const AreaCase cases[] = {
      {"a pass ending beside it", {{6.0, 18.5}, {1.2, 18.5}}},
      {"a pass crossing it", {{-3.0, 16.0}, {5.0, 21.0}}},
      {"a pass far from it", {{6.0, 10.0}, {3.0, 10.0}}},
  };
  for (const AreaCase& c : cases) {
    NSkvnfOffAreaDat* oad = nullptr;
    ASSERT_EQ(NSkvnMakIniOA(1, 4, &oad), 0);
    NSkvnfScnRng cut = cliptest::Range(7, 1.0, 2.0, 20.0);
    cut.clpEdS = cliptest::End(7, 1.0, 17.0, 2);
    cut.clpEdS.clip = 2;
    cut.clip = 1;
    cliptest::FillLine(oad->astLinSP, 7, 1.0, 31, {cut});
    NSkvnfUnCutRegion* cu = nullptr;
    NSkvnfOffAreaDat* co = nullptr;
    NSkvnfBndLine* cb = nullptr;
    ASSERT_EQ(NSkvnMkChkUcr(&ucr, oad, nullptr, &cu, &co, &cb), 0) << c.name;
    ASSERT_EQ(spans(*co->astLinSP), (std::vector<P2>{{17, 20}})) << c.name;
    // The half-pitch clip (centre spacing, half the pitch).
    NSkvnxClipStatus = -40;
    cliptest::ClipCL cl(c.cl, 9);
    NSkvnMakAreBD(&cl.elt, &co);
    const std::vector<P2> want =
        cliptest::Remaining(c.cl, NSkvnxSwpRadA[3], 7, 1.0, 17.0, 20.0);
    const std::vector<P2> got = spans(*co->astLinSP);
    ASSERT_EQ(got.size(), want.size()) << c.name;
    for (std::size_t i = 0; i < got.size(); ++i) {
      EXPECT_NEAR(got[i][0], want[i][0], 1e-6) << c.name;
      EXPECT_NEAR(got[i][1], want[i][1], 1e-6) << c.name;
    }
    ASSERT_EQ(NSkvnFreUcr00(cu), 0);
    NSkvnfUnCutRng* slots[4] = {co->basLinSP, co->astLinSP, co->arAstLinSA[0], co->arAstLinSA[1]};
    NSkvnfUnCutRng* src[4] = {oad->basLinSP, oad->astLinSP, oad->arAstLinSA[0], oad->arAstLinSA[1]};
    for (NSkvnfOffAreaDat* d : {co, oad}) {
      for (NSkvnfUnCutRng* s : d == co ? slots : src) {
        cliptest::FreeLine(s);
        BmFreeArea(s);
      }
      BmFreeArea(d->offPntsSP);
      BmFreeArea(d);
    }
  }
  NSkvnxBondHold = savedBnd;
  cliptest::FreeLine(&x[0]);
  cliptest::FreeLine(&y[0]);
}

// ---------------------------------------------------------------------------
// CL for a half-pitch clip
// ---------------------------------------------------------------------------

struct HfpEntry {
  int no, lvl, type, preId;
  std::vector<int> parents;
  bool closed;
};

struct HfpCase {
  const char* name;
  int areaType;
  int level;
  std::vector<HfpEntry> list;
  std::vector<int> chosen;
  int status;
};

TEST_F(CheckRegion, HalfPitchClipChoosesOnlyChildlessCL) {
  const HfpCase cases[] = {
      {"parent by preId",
       2,
       2,
       {{1, 1, 1, 0, {}, true}, {2, 1, 1, 0, {}, true}, {3, 2, 1, 2, {}, true}},
       {1},
       0},
      {"parent list wins over preId",
       2,
       2,
       {{1, 1, 1, 0, {}, true}, {2, 1, 1, 0, {}, true}, {3, 2, 1, 2, {1}, true}},
       {2},
       0},
      {"half-pitch CL are never chosen",
       2,
       2,
       {{1, 1, 6, 0, {}, true}, {2, 1, 1, 0, {}, true}},
       {2},
       0},
      {"level's pitch and smooth CL are passed over",
       2,
       1,
       {{1, 1, 1, 0, {}, true}, {2, 1, 3, 0, {}, true}},
       {},
       1},
      {"open CL of RECT", 1, 2, {{1, 1, 1, 0, {}, false}, {2, 1, 1, 0, {}, true}}, {2}, 0},
      {"open CL of CLOSE", 3, 2, {{1, 1, 1, 0, {}, false}}, {1}, 0},
  };
  for (const HfpCase& c : cases) {
    NSkvnxPrmSet.slvPrmSP->areTyp = static_cast<std::uint8_t>(c.areaType);
    const std::size_t m = c.list.size();
    std::vector<NSplbfEltPPts> elts(m);
    std::vector<NSkvnfCLInf> inf(m);
    std::vector<std::vector<std::int32_t>> par(m);
    NSplbfPthPts pth{};
    for (std::size_t i = 0; i < m; ++i) {
      const HfpEntry& e = c.list[i];
      elts[i] = NSplbfEltPPts{};
      elts[i].typnum = e.no;
      elts[i].setNo = 0;
      elts[i].opnflg = e.closed ? 1 : 0;
      elts[i].nextSP = i + 1 < m ? &elts[i + 1] : nullptr;
      inf[i] = NSkvnfCLInf{};
      inf[i].No = inf[i].Id = e.no;
      inf[i].Lvl = e.lvl;
      inf[i].clType = e.type;
      inf[i].preId = e.preId;
      if (!e.parents.empty()) {
        par[i].push_back(static_cast<std::int32_t>(e.parents.size()));
        for (int p : e.parents) par[i].push_back(p);
        inf[i].parentP = par[i].data();
      }
      inf[i].clPtrSP = &elts[i];
    }
    pth.eltPPtsSP = elts.data();
    pth.numEltPPts = static_cast<std::int32_t>(m);
    NSkvnfCLInfHed hed{0, static_cast<std::int32_t>(m), static_cast<std::int32_t>(m), inf.data()};
    EXPECT_EQ(NSkvnSrhHfpCL(c.level, &pth, &hed), c.status) << c.name;
    std::vector<int> got;
    for (std::size_t i = 0; i < m; ++i) {
      if (elts[i].setNo == -40) got.push_back(c.list[i].no);
      else EXPECT_EQ(elts[i].setNo, c.list[i].no) << c.name;
    }
    EXPECT_EQ(got, c.chosen) << c.name;
    // Every CL is examined once: a second search chooses none and gives
    // every clip mark back.
    EXPECT_EQ(NSkvnSrhHfpCL(c.level, &pth, &hed), 1) << c.name;
    for (std::size_t i = 0; i < m; ++i) EXPECT_EQ(elts[i].setNo, c.list[i].no) << c.name;
  }
  NSplbfPthPts pth{};
  EXPECT_EQ(NSkvnSrhHfpCL(-1, &pth, nullptr), -1);
}

// Whether a later entry names a CL as parent, by the index of the last
// naming entry of every number, against the walk over the later entries:
// parents by number only, by lists (empty ones fall back to the number),
// numbers named many times or never, and numbers 0 and below.
TEST_F(CheckRegion, ParentNamersAgreeWithTheWalkOverLaterEntries) {
  struct Shape {
    const char* name;
    int entries;
    int maxNo;       // parent numbers drawn from [minNo, maxNo]
    int minNo;
    int listShare;   // of 4: entries with a parent list
    int maxList;     // list lengths 0 .. maxList
  };
  const Shape shapes[] = {
      {"parent numbers only", 60, 40, 1, 0, 0},
      {"parent lists only", 60, 40, 1, 4, 5},
      {"mixed, few numbers named often", 200, 6, 1, 2, 3},
      {"mixed, numbers 0 and below", 80, 5, -3, 2, 2},
      {"mixed, most numbers named once", 60, 600, 1, 1, 2},
      {"one entry", 1, 2, 0, 2, 2},
      {"empty header", 0, 2, 0, 2, 2},
  };
  std::mt19937 rng(977);
  for (const Shape& sh : shapes) {
    std::vector<NSkvnfCLInf> inf(static_cast<std::size_t>(sh.entries));
    std::vector<std::vector<std::int32_t>> lists(inf.size());
    std::uniform_int_distribution<int> no(sh.minNo, sh.maxNo), share(0, 3), len(0, sh.maxList);
    for (std::size_t j = 0; j < inf.size(); ++j) {
      inf[j] = NSkvnfCLInf{};
      inf[j].No = static_cast<std::int32_t>(j + 1);
      inf[j].preId = no(rng);
      if (share(rng) < sh.listShare) {
        const int n = len(rng);
        lists[j].push_back(n);
        for (int p = 0; p < n; ++p) lists[j].push_back(no(rng));
        inf[j].parentP = lists[j].data();
      }
    }
    const NSkvnfCLInfHed hed{0, sh.entries, sh.entries, inf.empty() ? nullptr : inf.data()};
    // Made over all entries, or from an entry on (the questions of the
    // entries before it walk).
    for (int first : {0, sh.entries / 3, sh.entries - 1, sh.entries + 1}) {
      const clm::ParentNamers named(&hed, first);
      for (int k = -1; k <= sh.entries; ++k) {
        for (int n = sh.minNo - 1; n <= sh.maxNo + 1; ++n) {
          ASSERT_EQ(named.NamedAfter(k, n), clm::NamedAfterPlain(&hed, k, n))
              << sh.name << " from " << first << " entry " << k << " number " << n;
        }
      }
    }
  }
}

// The step after the half-pitch clip runs only where a CL examined at the
// level was left without it while its children need not cover all beside
// it; where every examined CL was childless (or none was examined) it
// makes nothing, asks nothing of the region and leaves the clip marks.
TEST_F(CheckRegion, HalfPitchWhereLevelsPartOnlyBesideCLWithChildren) {
  struct GapCase {
    const char* name;
    std::vector<HfpEntry> list;
    std::vector<std::uint8_t> cand;  // examined at this level
  };
  const GapCase cases[] = {
      {"childless CL only", {{1, 1, 1, 0, {}, true}, {2, 1, 1, 0, {}, true}}, {1, 1}},
      {"children of CL examined before",
       {{1, 1, 1, 0, {}, true}, {2, 2, 1, 1, {}, true}},
       {0, 0}},
      {"a half-pitch CL's children", {{1, 1, 6, 0, {}, true}, {2, 2, 1, 1, {}, true}}, {1, 0}},
  };
  NSkvnxPrmSet.slvPrmSP->areTyp = 3;  // CLOSE
  const std::int32_t savedBnd = NSkvnxBondHold;
  NSkvnxBondHold = 0;
  for (const GapCase& c : cases) {
    const std::size_t m = c.list.size();
    std::vector<NSplbfEltPPts> elts(m);
    std::vector<NSkvnfCLInf> inf(m);
    NSplbfPthPts pth{};
    for (std::size_t i = 0; i < m; ++i) {
      elts[i] = NSplbfEltPPts{};
      elts[i].typnum = elts[i].setNo = c.list[i].no;
      elts[i].opnflg = 1;
      elts[i].nextSP = i + 1 < m ? &elts[i + 1] : nullptr;
      inf[i] = NSkvnfCLInf{};
      inf[i].No = inf[i].Id = c.list[i].no;
      inf[i].Lvl = c.list[i].lvl;
      inf[i].clType = c.list[i].type;
      inf[i].preId = c.list[i].preId;
      inf[i].clPtrSP = &elts[i];
    }
    pth.eltPPtsSP = elts.data();
    pth.numEltPPts = static_cast<std::int32_t>(m);
    NSkvnfCLInfHed hed{0, static_cast<std::int32_t>(m), static_cast<std::int32_t>(m), inf.data()};
    NSkvnfCLInfHed* hp = &hed;
    // An empty uncut region: a trace through it would fail the step.
    NSkvnfUnCutRegion ucr{};
    EXPECT_EQ(NSkvnMakGapHfp(&pth, &ucr, nullptr, nullptr, &hp, 2, static_cast<int>(m),
                             c.cand.data()),
              0)
        << c.name;
    EXPECT_EQ(hed.numCL, static_cast<std::int32_t>(m)) << c.name;
    for (std::size_t i = 0; i < m; ++i) EXPECT_EQ(elts[i].setNo, c.list[i].no) << c.name;
  }
  NSplbfPthPts pth{};
  NSkvnfCLInfHed hed{};
  NSkvnfCLInfHed* hp = &hed;
  EXPECT_EQ(NSkvnMakGapHfp(&pth, nullptr, nullptr, nullptr, &hp, 2, 0, nullptr), -1);
  NSkvnfUnCutRegion ucr{};
  EXPECT_EQ(NSkvnMakGapHfp(&pth, &ucr, nullptr, nullptr, &hp, 2, 1, nullptr), -1);
  NSkvnxBondHold = savedBnd;
}

// A small half-pitch CL runs round a pocket half the pitch from the CL
// beside it. Where a point inside lies farther from them than a ball's
// pitch leaves room for (here 0.5577: radius 3, pitch 1, TOLERANCE 0.01),
// the pocket would be left deeper than the pitch allows without the CL:
// the wedge between two passes that meet a RECT's far side at a slant,
// whose half-pitch loop spans less than the pitch.
using Pts = std::vector<std::array<double, 3>>;
struct Line {
  Pts pts;
  bool atHand = true;  // the points are in memory
};

// clm::PocketBeyond of the CL running round `loop`, the CL `before` made
// before the half-pitch step and `after` by the step itself.
bool PocketOf(const std::vector<Line>& before, const std::vector<Line>& after, const Pts& loop,
              double reach, clm::IslandDrop drop = nullptr, void* ctx = nullptr) {
  std::vector<Line> lines = before;
  lines.insert(lines.end(), after.begin(), after.end());
  lines.push_back({loop});
  std::vector<std::vector<NSplbfPlyLPnt>> pts(lines.size());
  std::vector<NSplbfEltPPts> elts(lines.size());
  std::vector<NSkvnfCLInf> inf(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) {
    NSplbfEltPPts& e = elts[i];
    e = NSplbfEltPPts{};
    for (int a = 0; a < 3; ++a) e.boxAA[a][0] = 1.0e9, e.boxAA[a][1] = -1.0e9;
    for (const auto& q : lines[i].pts) {
      NSplbfPlyLPnt p{};
      for (int a = 0; a < 3; ++a) {
        p.cpntA[a] = q[a];
        e.boxAA[a][0] = std::min(e.boxAA[a][0], q[a]);
        e.boxAA[a][1] = std::max(e.boxAA[a][1], q[a]);
      }
      pts[i].push_back(p);
    }
    e.numPnt = static_cast<std::int32_t>(pts[i].size());
    e.pntsSP = lines[i].atHand ? pts[i].data() : nullptr;
    inf[i] = NSkvnfCLInf{};
    inf[i].clPtrSP = &e;
  }
  const auto n = static_cast<std::int32_t>(lines.size());
  const NSkvnfCLInfHed hed{0, n, n, inf.data()};
  return clm::PocketBeyond(&hed, static_cast<int>(before.size()), &elts.back(), reach, drop, ctx);
}

TEST(SmallHalfPitchCL, KeptWherePointsOfItsPocketLieBeyondTheReachOfTheCLBeside) {
  struct PocketCase {
    const char* name;
    std::vector<Line> before;  // the CL before the half-pitch step
    std::vector<Line> after;   // other CL of the step itself
    Pts loop;
    bool beyond;
  };
  const double reach = std::sqrt(std::pow(std::sqrt(9.0 + 0.25) + 0.01, 2) - 9.0);
  // A plane point (x, y), on the level plane z 3 or up a 45-degree wall.
  auto flat = [](double x, double y) { return std::array<double, 3>{x, y, 3.0}; };
  auto wall = [](double x, double y) {
    const double c = std::sqrt(0.5);
    return std::array<double, 3>{x, y * c, 3.0 + y * c};
  };
  auto pass = [](auto at, double y) { return Line{{at(0.0, y), at(10.0, y)}}; };
  // A loop from y0 to y1 about x 4.3 .. 5.
  auto hexagon = [](auto at, double y0, double y1) {
    const double m = 0.5 * (y0 + y1);
    return Pts{at(4.3, y0), at(5.0, y0), at(5.2, m), at(5.0, y1), at(4.3, y1), at(4.1, m)};
  };
  const PocketCase cases[] = {
      {"passes 1.6 apart: the middle lies 0.8 from both",
       {pass(flat, 0.0), pass(flat, 1.6)}, {}, hexagon(flat, 0.5, 1.1), true},
      {"passes 1.1 apart: the middle lies 0.55 from both",
       {pass(flat, 0.0), pass(flat, 1.1)}, {}, hexagon(flat, 0.5, 0.6), false},
      {"up a 45-degree wall, 1.6 apart along it (1.13 in plan)",
       {pass(wall, 0.0), pass(wall, 1.6)}, {}, hexagon(wall, 0.5, 1.1), true},
      {"a pass through the middle", {pass(flat, 0.0), pass(flat, 0.8), pass(flat, 1.6)}, {},
       hexagon(flat, 0.5, 1.1), false},
      {"a CL of the same step does not count",
       {pass(flat, 0.0), pass(flat, 1.6)}, {pass(flat, 0.8)}, hexagon(flat, 0.5, 1.1), true},
      {"a CL whose points are not at hand reaches where its box does",
       {pass(flat, 0.0), Line{{flat(0.0, 0.8), flat(10.0, 0.8)}, false}}, {},
       hexagon(flat, 0.5, 1.1), false},
      {"two points enclose nothing", {pass(flat, 0.0), pass(flat, 1.6)}, {},
       {flat(4.3, 0.8), flat(5.0, 0.8)}, false},
  };
  for (const PocketCase& c : cases)
    EXPECT_EQ(PocketOf(c.before, c.after, c.loop, reach), c.beyond) << c.name;
}

// A ball of radius 3 dropped on a floor z 0 that meets, along y = wallY, a
// wall rising at 45 degrees towards +y (z = y - wallY): its centre and
// touch, the centre on the higher of the two faces' offsets where the
// touch lies on that face. None where x < 0 (nothing there).
struct CreaseDrop {
  double wallY;
  static int Drop(void* ctx, int m, NSplbfPlyLPnt* q) {
    const double wy = static_cast<const CreaseDrop*>(ctx)->wallY;
    const double c = std::sqrt(0.5);
    for (int k = 0; k < m; ++k) {
      const double x = q[k].cpntA[0], y = q[k].cpntA[1];
      q[k].zchgflg = x < 0.0 ? 0 : 1;
      const double floorZ = y <= wy ? 3.0 : -1.0e9;  // the floor's touch (x, y, 0) on the floor
      const double wallZ = y + 3.0 * c >= wy ? y - wy + 3.0 / c : -1.0e9;
      const bool wall = wallZ > floorZ;
      q[k].cpntA[2] = wall ? wallZ : floorZ;
      q[k].tpntA[0] = x;
      q[k].tpntA[1] = wall ? y + 3.0 * c : y;
      q[k].tpntA[2] = wall ? wallZ - 3.0 * c : 0.0;
    }
    return 0;
  }
};

// Judged at the touch of the ball dropped in its pocket, a small CL is
// also kept where a CL beside it stands on the other face's sheet at a
// crease: near by the centre spacing, its ball leaves the floor more than
// the pitch allows (at y 0.8 its touch lies 3.10 from the wall CL, beyond
// sqrt(R^2 + 0.5577^2) = 3.05). On a plane the touch says what the centre
// says; a place where the ball touches nothing counts as reached.
TEST_F(CheckRegion, ASmallHalfPitchCLsPocketIsJudgedAtTheTouchOfTheBallDroppedInIt) {
  const double reach = std::sqrt(std::pow(std::sqrt(9.0 + 0.25) + 0.01, 2) - 9.0);
  auto flat = [](double x, double y) { return std::array<double, 3>{x, y, 3.0}; };
  auto pass = [&](double y, double z) { return Line{{{0.0, y, z}, {10.0, y, z}}}; };
  auto hexagon = [&](double x0, double y0, double y1) {
    const double m = 0.5 * (y0 + y1);
    return Pts{flat(x0 + 0.3, y0), flat(x0 + 1.0, y0), flat(x0 + 1.2, m),
               flat(x0 + 1.0, y1), flat(x0 + 0.3, y1), flat(x0 + 0.1, m)};
  };
  struct Case {
    const char* name;
    double wallY;  // the crease
    std::vector<Line> before;
    Pts loop;
    bool byCentre, byTouch;
  };
  // At the crease y 2.2 the ball touches both faces with its centre at
  // y 0.957; a CL at y 1.05 stands on the wall's offset, 0.093 above the
  // floor's.
  const Case cases[] = {
      {"a CL on the wall's sheet beside the crease", 2.2, {pass(0.0, 3.0), pass(1.05, 3.093)},
       hexagon(4.0, 0.5, 0.8), false, true},
      {"on a plane, passes 1.6 apart", 50.0, {pass(0.0, 3.0), pass(1.6, 3.0)},
       hexagon(4.0, 0.5, 1.1), true, true},
      {"on a plane, passes 1.1 apart", 50.0, {pass(0.0, 3.0), pass(1.1, 3.0)},
       hexagon(4.0, 0.5, 0.6), false, false},
      {"the ball touches nothing there", 50.0, {pass(0.0, 3.0), pass(1.6, 3.0)},
       hexagon(-3.0, 0.5, 1.1), true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CreaseDrop scene{c.wallY};
    EXPECT_EQ(PocketOf(c.before, {}, c.loop, reach), c.byCentre);
    EXPECT_EQ(PocketOf(c.before, {}, c.loop, reach, CreaseDrop::Drop, &scene), c.byTouch);
  }
}

// The CL before a small range: two passes along x from 0 to 10, numbered 7
// and 8 at levels 3 and 4, chained in the CL paths, their ends at the
// places at(x, y, i) gives for pass i at y = ys[i].
struct TwoPasses {
  std::array<std::array<NSplbfPlyLPnt, 2>, 2> pts{};
  std::array<NSplbfEltPPts, 2> elts{};
  NSkvnfCLInfHed* inf = nullptr;
  NSplbfPthPts pth{};
  template <class At>
  void Lay(const double (&ys)[2], At at) {
    for (int i = 0; i < 2; ++i) {
      for (int k = 0; k < 2; ++k) {
        const std::array<double, 3> q = at(10.0 * k, ys[i], i);
        for (int a = 0; a < 3; ++a) pts[i][k].cpntA[a] = q[a];
      }
      elts[i].numPnt = 2;
      elts[i].pntsSP = pts[i].data();
      elts[i].typnum = 7 + i;
      for (int a = 0; a < 3; ++a) {
        elts[i].boxAA[a][0] = std::min(pts[i][0].cpntA[a], pts[i][1].cpntA[a]);
        elts[i].boxAA[a][1] = std::max(pts[i][0].cpntA[a], pts[i][1].cpntA[a]);
      }
      ASSERT_EQ(NSkvnMkCLInfo(&inf, 3 + i, NSkvncCLPitch, nullptr, &elts[i]), 0);
    }
    pth.eltPPtsSP = &elts[0];
    elts[0].nextSP = &elts[1];
  }
  // The CL made after the two (chained after the last), or null.
  const NSplbfEltPPts* Made() const { return inf->numCL > 2 ? inf->clInfA[2].clPtrSP : nullptr; }
  ~TwoPasses() {
    if (inf == nullptr) return;
    if (const NSplbfEltPPts* e = Made()) {
      BmFreeArea(e->pntsSP);
      BmFreeArea(const_cast<NSplbfEltPPts*>(e));
    }
    BmFreeArea(inf->clInfA);
    BmFreeArea(inf);
  }
};

// A range of the check region the half-pitch trace made no CL of (on a
// line x 5 along y, scan points every 0.1, over the scene of the test
// above) becomes a CL along its points where the ball dropped along it
// leaves more than the pitch allows beside every CL; not where a CL covers
// it, nor where it spans the pitch (the next level's ground).
TEST_F(CheckRegion, ASmallRangeLeftBeyondTheReachOfEveryCLBecomesAHalfPitchCL) {
  const double reach = std::sqrt(std::pow(std::sqrt(9.0 + 0.25) + 0.01, 2) - 9.0);
  struct Case {
    const char* name;
    double wallY;
    double pass0, pass1, z1;  // the CL before: along x at y pass0 (z 3), pass1 (z z1)
    double y0, y1;            // the range
    bool made;
  };
  const Case cases[] = {
      {"beside a CL on the wall's sheet", 2.2, 0.0, 1.05, 3.093, 0.5, 0.8, true},
      {"on a plane, passes 1.6 apart", 50.0, 0.0, 1.6, 3.0, 0.6, 1.0, true},
      {"on a plane, passes 1.1 apart", 50.0, 0.0, 1.1, 3.0, 0.5, 0.6, false},
      {"a range spanning the pitch", 50.0, 0.0, 2.2, 3.0, 0.5, 1.7, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The scan line: points y 0 .. 3 every 0.1 on the floor's offset.
    std::vector<NSplbfPlyLPnt> line(31);
    for (int k = 0; k < 31; ++k) {
      line[k] = NSplbfPlyLPnt{};
      line[k].cpntA[0] = 5.0, line[k].cpntA[1] = 0.1 * k, line[k].cpntA[2] = 3.0;
    }
    NSscnfScnPlyL ply{};
    ply.NPNT = 31;
    ply.PNTP = line.data();
    NSscnfScnLin scan{};
    scan.numPly = 1;
    scan.plyA = &ply;
    NSkvnfUnCutRng rec{};
    rec.scnInf.scnDir = 1;
    rec.scnInf.pthPos = 5.0;
    rec.scnLinSP = &scan;
    NSkvnfScnRng r{};
    auto end = [](double y, int type, std::int32_t by) {
      NSkvnfCLPtInf e{};
      e.type = type;
      e.par = 10.0 * y;
      e.pntS[0] = 5.0, e.pntS[1] = y, e.pntS[2] = 3.0;
      e.clipCLNo = by;
      return e;
    };
    r.type = 3;
    r.rngStS = r.clpStS = end(c.y0, 1, 7);
    r.rngEdS = r.clpEdS = end(c.y1, 2, 8);
    rec.numRng = 1;
    rec.rngSP = &r;
    NSkvnfUnCutRegion chk{};
    chk.numScnY = 1;
    chk.yScnSP = &rec;
    // The CL before, numbered 7 and 8, chained in the CL paths.
    TwoPasses before;
    const double ys[2] = {c.pass0, c.pass1};
    ASSERT_NO_FATAL_FAILURE(before.Lay(ys, [&](double x, double y, int i) {
      return std::array<double, 3>{x, y, i == 0 ? 3.0 : c.z1};
    }));
    CreaseDrop scene{c.wallY};
    ASSERT_EQ(clm::LoneRangeCL(&before.pth, &chk, &before.inf, 4, 1.0, reach, CreaseDrop::Drop,
                               &scene),
              0);
    ASSERT_EQ(before.inf->numCL, c.made ? 3 : 2);
    if (c.made) {
      const NSkvnfCLInf& n = before.inf->clInfA[2];
      EXPECT_EQ(n.clType, NSkvncCLHalfP);
      EXPECT_EQ(n.No, 9);
      EXPECT_EQ(n.preId, 7);
      EXPECT_EQ(n.Lvl, 4);
      const NSplbfEltPPts* e = n.clPtrSP;
      ASSERT_EQ(before.elts[1].nextSP, e);  // chained after the last CL
      const int want = static_cast<int>(std::lround(10.0 * (c.y1 - c.y0))) + 1;
      ASSERT_EQ(e->numPnt, want);
      for (int k = 0; k < e->numPnt; ++k) {
        EXPECT_NEAR(e->pntsSP[k].cpntA[0], 5.0, 1e-12);
        EXPECT_NEAR(e->pntsSP[k].cpntA[1], c.y0 + 0.1 * k, 1e-9);
        EXPECT_NEAR(e->pntsSP[k].cpntA[2], 3.0, 1e-12);
      }
    }
  }
}

// A range too short for the half-pitch trace to follow is dropped from the
// check region before it and kept aside; judged after the trace, it becomes
// a CL along its points where the ball dropped along it touches beyond the
// reach of every CL. Where a level turns at a crease, the passes beside it
// part on the wall: 0.93 apart in plan on a 45 degree wall, 1.32 along it,
// and the gap midway is left only as such a short range.
TEST_F(CheckRegion, AShortRangeKeptAsideFromTheTraceBecomesACLWhereThePassesPartBeyondThePitch) {
  const double reach = std::sqrt(std::pow(std::sqrt(9.0 + 0.25) + 0.01, 2) - 9.0);
  struct Case {
    const char* name;
    double wallY;
    double pass0, pass1;  // the CL before: along x at these y, dropped
    double x, y0, y1;     // the range kept: along y at x, points every 0.05
    bool made;
  };
  const Case cases[] = {
      {"passes 1.32 apart along a wall", 0.0, 2.0, 2.93, 5.0, 2.42, 2.52, true},
      {"passes a pitch apart along a wall", 0.0, 2.0, 2.707, 5.0, 2.3, 2.4, false},
      {"the ball touches nothing there", 0.0, 2.0, 2.93, -3.0, 2.42, 2.52, false},
      {"beside a CL on the wall's sheet at a crease", 2.2, 0.0, 1.05, 5.0, 0.5, 0.6, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CreaseDrop scene{c.wallY};
    auto centre = [&](double x, double y) {
      NSplbfPlyLPnt q{};
      q.cpntA[0] = x, q.cpntA[1] = y;
      CreaseDrop::Drop(&scene, 1, &q);
      return std::array<double, 3>{x, y, q.cpntA[2]};
    };
    TwoPasses before;
    const double ys[2] = {c.pass0, c.pass1};
    ASSERT_NO_FATAL_FAILURE(
        before.Lay(ys, [&](double x, double y, int) { return centre(x, y); }));
    const int np = static_cast<int>(std::lround(20.0 * (c.y1 - c.y0))) + 1;
    std::vector<std::array<double, 3>> line;
    for (int k = 0; k < np; ++k) line.push_back(centre(c.x, c.y0 + 0.05 * k));
    clm::KeptRange kept{};
    kept.rng.type = NSkvncRngDel;  // dropped from the check region
    kept.rng.clpStS.clipCLNo = 7, kept.rng.clpEdS.clipCLNo = 8;
    kept.p = reinterpret_cast<double(*)[3]>(line.data());
    kept.np = np;
    ASSERT_EQ(clm::KeptRangeCL(&before.pth, &kept, 1, &before.inf, 4, reach, CreaseDrop::Drop,
                               &scene),
              0);
    ASSERT_EQ(before.inf->numCL, c.made ? 3 : 2);
    if (c.made) {
      const NSkvnfCLInf& n = before.inf->clInfA[2];
      EXPECT_EQ(n.clType, NSkvncCLHalfP);
      EXPECT_EQ(n.preId, 7);
      const NSplbfEltPPts* e = n.clPtrSP;
      ASSERT_EQ(before.elts[1].nextSP, e);
      ASSERT_EQ(e->numPnt, np);
      for (int k = 0; k < np; ++k)
        for (int a = 0; a < 3; ++a) EXPECT_EQ(e->pntsSP[k].cpntA[a], line[k][a]);
    }
  }
}

// ---------------------------------------------------------------------------
// The give-back pass
// ---------------------------------------------------------------------------

struct ExpCase {
  const char* name;
  std::vector<R> rngs;
  std::vector<std::pair<int, P2>> clips;  // clip field, span
  int status;
  std::vector<P2> want;   // clipped spans after
  std::vector<int> types;  // range types after
};

TEST_F(CheckRegion, GiveBackWidensJoinsRestoresAndInserts) {
  const R lone{0, 0, 0, 2, 10, 1, 2, 2, 20};
  const R right{0, 0, 0, 8, 20, 2, 1, 2, 20};
  const R a{0, 1, 0, 2, 8, 1, 2, 2, 20}, b{0, 1, 0, 12, 20, 2, 1, 2, 20};
  const R del{0, 0, NSkvncRngDel, 4, 9, 1, 1, 4, 9};
  const R far{0, 0, 0, 10, 20, 2, 1, 2, 25};
  const ExpCase cases[] = {
      {"end widened", {lone}, {{3, {10, 14}}}, 0, {{2, 14}}, {0}},
      {"start widened", {right}, {{2, {5, 8}}}, 0, {{5, 20}}, {0}},
      {"end widened inside stays", {lone}, {{3, {10, 9.5}}}, 0, {{2, 10}}, {0}},
      {"gap joined", {a, b}, {{7, {8, 12}}}, 0, {{2, 20}}, {0}},
      {"gap, end side only", {a, b}, {{7, {8, 10}}}, 0, {{2, 10}, {12, 20}}, {0, 0}},
      {"gap inside a range", {a, b}, {{7, {3, 6}}}, 0, {{2, 8}, {12, 20}}, {0, 0}},
      {"gap in the middle", {a, b}, {{7, {9.5, 10.5}}}, 0, {{2, 8}, {9.5, 10.5}, {12, 20}}, {0, 3, 0}},
      {"deleted restored", {del}, {{4, {4, 9}}}, 0, {{4, 9}}, {3}},
      {"inserted before", {far}, {{2, {3, 5}}}, 0, {{3, 5}, {10, 20}}, {3, 0}},
      {"no range of the block", {{1, 0, 0, 2, 10, 1, 2, 2, 20}}, {{2, {3, 5}}}, -6, {{2, 10}}, {0}},
  };
  for (const ExpCase& c : cases) {
    NSkvnfUnCutRng s{};
    cliptest::FillLine(&s, 1, 0.0, 31, build(c.rngs));
    std::vector<NSkvnfScnRng> clips;
    for (const auto& [field, sp] : c.clips) {
      NSkvnfScnRng g = make(R{0, 0, 1, sp[0], sp[1], 2, 2, sp[0], sp[1]});
      g.clip = field;
      clips.push_back(g);
    }
    std::vector<std::int32_t> flg(clips.size(), 0);
    NSkvnfUnCutRng* sp = &s;
    EXPECT_EQ(NSkvnExpUcrOP(&sp, 0, static_cast<int>(clips.size()), clips.data(), flg.data()),
              c.status)
        << c.name;
    EXPECT_EQ(spans(s), c.want) << c.name;
    for (int i = 0; i < s.numRng && i < static_cast<int>(c.types.size()); ++i) {
      EXPECT_EQ(s.rngSP[i].type, c.types[i]) << c.name << " range " << i;
    }
    if (c.types.size() == 3) {  // an inserted range is a divided part
      EXPECT_EQ(s.rngSP[1].div, 1) << c.name;
      EXPECT_EQ(s.rngSP[1].rngStS.par, 2.0) << c.name;
    }
    cliptest::FreeLine(&s);
  }
}


// The give-back pass on a line that a -20 pass (swept radius 1.5) has cut:
// the stretches cut away that lie within CORNER (0.5) of the work CL come
// back.
struct PassCase {
  const char* name;
  std::vector<P2> src;  // source ranges on the line y = 0
  std::vector<P2> cut;  // clip CL of the -20 pass
  std::vector<P2> work;  // work CL of the -30 pass
  std::vector<P2> want;  // live spans after
  std::vector<int> types;
};

TEST_F(CheckRegion, GiveBackPassAfterACuttingPass) {
  const std::vector<P2> across{{10.0, -5.0}, {10.0, 5.0}};
  const PassCase cases[] = {
      {"clip range inserted", {{2, 27}}, across, {{10.0, -5.0}, {10.0, 5.0}},
       {{2, 8.5}, {9.5, 10.5}, {11.5, 27}}, {1, 3, 1}},
      {"one part widened", {{2, 27}}, across, {{8.6, -5.0}, {8.6, 5.0}}, {{2, 9.1}, {11.5, 27}},
       {1, 1}},
      {"parts joined", {{2, 27}}, across, {{7.0, 0.0}, {13.0, 0.0}}, {{2, 27}}, {1}},
      {"end widened", {{2, 27}}, {{26.0, -5.0}, {26.0, 5.0}}, {{25.0, -5.0}, {25.0, 5.0}},
       {{2, 25.5}}, {1}},
      {"deleted restored", {{2, 10}, {14.2, 14.9}}, {{14.5, -5.0}, {14.5, 5.0}},
       {{13.0, 0.0}, {16.0, 0.0}}, {{2, 10}, {14.2, 14.9}}, {1, 3}},
  };
  for (const PassCase& c : cases) {
    std::vector<NSkvnfScnRng> src;
    for (const P2& r : c.src) src.push_back(cliptest::Range(1, 0.0, r[0], r[1]));
    NSkvnfUnCutRng line{};
    cliptest::FillLine(&line, 1, 0.0, 30, src);
    NSkvnfUnCutRegion ucr{};
    ucr.numScnX = 1;
    ucr.xScnSP = &line;
    NSkvnfUnCutRegion* u = &ucr;
    NSkvnfCLInfHed inf{};
    cliptest::ClipCL a(c.cut, 1), w(c.work, 2);
    NSkvnxClipStatus = -20;
    ASSERT_EQ(NSkvnMakScnBD(&a.elt, &u, &inf), 0) << c.name;
    NSkvnxClipStatus = -30;
    ASSERT_GE(NSkvnMakScnBD(&w.elt, &u, &inf), 0) << c.name;
    std::vector<P2> live;
    std::vector<int> types;
    for (int i = 0; i < line.numRng; ++i) {
      const NSkvnfScnRng& g = line.rngSP[i];
      if (g.type == NSkvncRngDel) continue;
      live.push_back({g.clpStS.par, g.clpEdS.par});
      types.push_back(g.type == 3 ? 3 : 1);
    }
    ASSERT_EQ(live.size(), c.want.size()) << c.name;
    for (std::size_t i = 0; i < live.size(); ++i) {
      EXPECT_NEAR(live[i][0], c.want[i][0], 0.01) << c.name << " part " << i;
      EXPECT_NEAR(live[i][1], c.want[i][1], 0.01) << c.name << " part " << i;
    }
    EXPECT_EQ(types, c.types) << c.name;
    mch::ClpBoxesFree(&ucr);  // the boxes the clip kept of the line
    cliptest::FreeLine(&line);
  }
}

// ---------------------------------------------------------------------------
// Tidying of a clipped record
// ---------------------------------------------------------------------------

TEST_F(CheckRegion, TidyDropsCoincidingDeletedRangesAndCountsCutsOnce) {
  NSkvnxClipStatus = -10;
  // Two deleted ranges with the same ends before clipping, a range of
  // another block with the same ends, and a range a clip range cuts on
  // both sides.
  R d1{0, 0, NSkvncRngDel, 4, 9, 1, 1, 4, 9};
  R d3{1, 0, NSkvncRngDel, 4, 9, 1, 1, 4, 9};
  R live{0, 0, 0, 12, 20, 1, 1, 12, 20};
  NSkvnfUnCutRng s{};
  cliptest::FillLine(&s, 1, 0.0, 31, build({d1, d1, live, d3}));
  NSkvnfScnRng c2 = make(R{0, 0, 1, 12.0, 13.0, 2, 2, 12, 13});
  NSkvnfScnRng c3 = make(R{0, 0, 1, 19.0, 20.0, 2, 2, 19, 20});
  NSkvnfScnRng clips[2] = {c2, c3};
  NSkvnfUnCutRng* sp = &s;
  ASSERT_EQ(NSkvnClpExpRG(-10, &sp, 0, 2, clips), 0);
  // One of the coinciding deleted ranges is gone, the other block's stays.
  ASSERT_EQ(s.numRng, 3);
  EXPECT_EQ(s.rngSP[0].type, NSkvncRngDel);
  EXPECT_EQ(s.rngSP[2].type, NSkvncRngDel);
  EXPECT_EQ(s.rngSP[2].clpStS.scnBlk, 1);
  const NSkvnfScnRng& g = s.rngSP[1];
  EXPECT_NEAR(g.clpStS.par, 13.0, 1e-9);
  EXPECT_NEAR(g.clpEdS.par, 19.0, 1e-9);
  EXPECT_EQ(g.numCut, 1);
  for (int i = 0; i < s.numRng; ++i) {
    EXPECT_EQ(s.rngSP[i].clpStS.no, i);
    EXPECT_EQ(s.rngSP[i].clpStS.type, 1);
    EXPECT_EQ(s.rngSP[i].clpEdS.type, 2);
  }
  // No clip ranges: the flags cannot be allocated.
  EXPECT_EQ(NSkvnClpExpRG(-10, &sp, 0, 0, clips), -2);
  EXPECT_EQ(NSkvnClpExpRG(-10, &sp, 0, 2, nullptr), -1);
  cliptest::FreeLine(&s);
}

}  // namespace
