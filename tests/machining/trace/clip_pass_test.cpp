// The clip of a region by the CL of a pass, one after the other, with the
// state the pass keeps (lines a CL cannot reach and whose ranges already
// hold their boxes are passed by) against the clip written out as it is
// defined: every block of every line with ranges clipped at every CL, the
// clip ranges cut out, the end types and work flags set. Between the CL
// the ranges are tidied as the offset pass does, which sorts, drops and
// renumbers them.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "machining/offset/mch_helpers.h"
#include "machining/offset/mch_helpers_internal.h"
#include "machining/trace/clip_pass_internal.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "tests/machining/support/clip_region_fixture.h"

namespace {

using cliptest::P2;

constexpr int kLines = 16;
constexpr int kPoints = 41;  // scan points 0..40 along every line

// The ranges of a line: four of them, the second cut before, the last two
// touching (so that clipping between them leaves short and repeated
// pieces for the tidying to drop).
std::vector<NSkvnfScnRng> lineRanges(int dir, double pos) {
  std::vector<NSkvnfScnRng> v;
  const double ends[4][2] = {{1.0, 9.5}, {11.0, 19.0}, {21.0, 29.5}, {29.5, 38.0}};
  for (int k = 0; k < 4; ++k) {
    NSkvnfScnRng g = cliptest::Range(dir, pos, ends[k][0], ends[k][1]);
    g.clip = k == 1 ? 1 : 0;
    v.push_back(g);
  }
  return v;
}

struct Region {
  std::vector<NSkvnfUnCutRng> x, y;
  NSkvnfUnCutRegion ucr{};
  // The lines go up by position, or down when reversed.
  explicit Region(bool reversed = false) : x(kLines), y(kLines) {
    for (int i = 0; i < kLines; ++i) {
      const double pos = 1.5 * (reversed ? kLines - 1 - i : i);
      cliptest::FillLine(&x[i], 1, pos, kPoints, lineRanges(1, pos));
      cliptest::FillLine(&y[i], 3, pos, kPoints, lineRanges(3, pos));
    }
    ucr.numScnX = ucr.numScnY = kLines;
    ucr.xScnNoA[1] = ucr.yScnNoA[1] = kLines - 1;
    ucr.xScnSP = x.data();
    ucr.yScnSP = y.data();
  }
  ~Region() {
    mch::ClpBoxesFree(&ucr);
    for (auto& s : x) cliptest::FreeLine(&s);
    for (auto& s : y) cliptest::FreeLine(&s);
  }
  Region(const Region&) = delete;
  Region& operator=(const Region&) = delete;
};

// The clip of the region by one CL as defined: every block of every line
// with ranges through NSkvnClpRngCL, the clip ranges cut out by
// NSkvnClpExpRG and the ends of a cut line given types 1 and 2; then every
// work flag cleared. 1 when no line keeps ranges, else 0; -2 or -3 a failed
// clip or cut.
int clipAsDefined(NSplbfEltPPts* elt, NSkvnfUnCutRegion* ucr) {
  ucr->clpPntNum = elt->numPnt;
  bool empty = true;
  for (auto* lines : {ucr->xScnSP, ucr->yScnSP}) {
    for (int r = 0; r < kLines; ++r) {
      NSkvnfUnCutRng* scn = &lines[r];
      if (scn->numRng <= 0 || scn->rngSP == nullptr) continue;
      scn->wrk = 0;
      for (int k = 0; k < scn->numLinDat; ++k) {
        int n = 0;
        NSkvnfScnRng* c = nullptr;
        int rc = NSkvnClpRngCL(elt, scn, k, &n, &c) == 0 ? 0 : -2;
        if (rc == 0 && n > 0) rc = NSkvnClpExpRG(NSkvnxClipStatus, &scn, k, n, c) == 0 ? 0 : -3;
        if (c != nullptr) BmFreeArea(c);
        if (rc != 0) return rc;
        for (int i = 0; n > 0 && i < scn->numRng; ++i) {
          scn->rngSP[i].clpStS.type = 1;
          scn->rngSP[i].clpEdS.type = 2;
        }
      }
    }
  }
  for (auto* lines : {ucr->xScnSP, ucr->yScnSP}) {
    for (int r = 0; r < kLines; ++r) {
      NSkvnfUnCutRng* scn = &lines[r];
      for (int i = 0; scn->rngSP != nullptr && i < scn->numRng; ++i) scn->rngSP[i].wrkFlg = 0;
      if (scn->numRng > 0 && scn->rngSP != nullptr) empty = false;
    }
  }
  return empty ? 1 : 0;
}

void expectSameEnd(const NSkvnfCLPtInf& a, const NSkvnfCLPtInf& b, const std::string& where) {
  EXPECT_EQ(a.no, b.no) << where;
  EXPECT_EQ(a.type, b.type) << where;
  EXPECT_EQ(a.clip, b.clip) << where;
  EXPECT_EQ(a.scnBlk, b.scnBlk) << where;
  EXPECT_EQ(a.clipCLNo, b.clipCLNo) << where;
  EXPECT_EQ(a.par, b.par) << where;
  EXPECT_EQ(a.clippar, b.clippar) << where;
  for (int k = 0; k < 3; ++k) EXPECT_EQ(a.pntS[k], b.pntS[k]) << where;
}

// Every line, range, end and box of the two regions alike.
void expectSameRegion(const Region& a, const Region& b, const std::string& where) {
  for (int d = 0; d < 2; ++d) {
    const std::vector<NSkvnfUnCutRng>& la = d == 0 ? a.x : a.y;
    const std::vector<NSkvnfUnCutRng>& lb = d == 0 ? b.x : b.y;
    for (int r = 0; r < kLines; ++r) {
      const std::string at = where + " family " + std::to_string(d) + " line " + std::to_string(r);
      const NSkvnfUnCutRng& s = la[r];
      const NSkvnfUnCutRng& t = lb[r];
      ASSERT_EQ(s.numRng, t.numRng) << at;
      EXPECT_EQ(s.wrk, t.wrk) << at;
      for (int k = 0; k < 6; ++k) EXPECT_EQ(s.boxA[k], t.boxA[k]) << at;
      for (int i = 0; i < s.numRng; ++i) {
        const std::string ai = at + " range " + std::to_string(i);
        const NSkvnfScnRng& g = s.rngSP[i];
        const NSkvnfScnRng& h = t.rngSP[i];
        EXPECT_EQ(g.type, h.type) << ai;
        EXPECT_EQ(g.clip, h.clip) << ai;
        EXPECT_EQ(g.div, h.div) << ai;
        EXPECT_EQ(g.numCut, h.numCut) << ai;
        EXPECT_EQ(g.wrkFlg, h.wrkFlg) << ai;
        for (int k = 0; k < 6; ++k) EXPECT_EQ(g.boxA[k], h.boxA[k]) << ai;
        expectSameEnd(g.rngStS, h.rngStS, ai + " start");
        expectSameEnd(g.rngEdS, h.rngEdS, ai + " end");
        expectSameEnd(g.clpStS, h.clpStS, ai + " clipped start");
        expectSameEnd(g.clpEdS, h.clpEdS, ai + " clipped end");
      }
    }
  }
}

// A closed square of half side h about (cx, cy).
std::vector<P2> square(double cx, double cy, double h) {
  return {{cx - h, cy - h}, {cx + h, cy - h}, {cx + h, cy + h}, {cx - h, cy + h}, {cx - h, cy - h}};
}

// The CL of the pass: small squares that reach a few lines each, one of
// them twice (the second time it finds what it cut already), one far
// outside the region that reaches none, and a long wavy line across all.
std::vector<std::vector<P2>> passCLs() {
  std::vector<std::vector<P2>> cls = {square(6.0, 6.0, 1.2),   square(30.0, 9.0, 1.6),
                                      square(6.0, 6.0, 1.2),   square(200.0, 200.0, 2.0),
                                      square(12.0, 27.0, 0.8), square(25.5, 25.0, 2.4)};
  std::vector<P2> wave;
  for (int i = 0; i <= 60; ++i) wave.push_back({-1.0 + 0.7 * i, 12.0 + 6.0 * std::sin(0.35 * i)});
  cls.push_back(wave);
  cls.push_back(square(18.0, 4.5, 1.0));
  return cls;
}

class ClipPass : public cliptest::ClipTest {};

TEST_F(ClipPass, PassingLinesByGivesTheClipAsDefined) {
  const int statuses[] = {-10, -20, -40};
  for (int status : statuses) {
    NSkvnxClipStatus = status;
    Region plain, pass;
    NSkvnfCLInfHed inf{};
    NSkvnfOfsClpArg argA{&plain.ucr, nullptr, nullptr, nullptr, &inf, 1, 0};
    NSkvnfOfsClpArg argB{&pass.ucr, nullptr, nullptr, nullptr, &inf, 1, 0};
    trs::ClipPass* state = nullptr;
    const std::vector<std::vector<P2>> cls = passCLs();
    for (std::size_t c = 0; c < cls.size(); ++c) {
      const std::string where = "status " + std::to_string(status) + " CL " + std::to_string(c);
      cliptest::ClipCL cl(cls[c], static_cast<int>(c) + 1);
      ASSERT_EQ(NSkvnChkUcr01(&argA), 0) << where;
      ASSERT_EQ(NSkvnChkUcr01(&argB), 0) << where;
      const int want = clipAsDefined(&cl.elt, &plain.ucr);
      NSkvnfUnCutRegion* u = &pass.ucr;
      EXPECT_EQ(trs::MakScnBD(&cl.elt, &u, &inf, &state), want) << where;
      ASSERT_NE(state, nullptr) << where;
      expectSameRegion(plain, pass, where);
    }
    trs::ClipPassFree(&state);
    EXPECT_EQ(state, nullptr);
  }
}

// What the clean reads of each line (its ranges less the boxes and work
// flags, which the clip sets on lines it leaves as they are), line by line.
std::vector<std::vector<NSkvnfScnRng>> cleanedParts(const Region& g) {
  std::vector<std::vector<NSkvnfScnRng>> r;
  for (const auto* lines : {&g.x, &g.y}) {
    for (const NSkvnfUnCutRng& s : *lines) {
      std::vector<NSkvnfScnRng> v(s.rngSP, s.rngSP + (s.rngSP != nullptr ? s.numRng : 0));
      for (NSkvnfScnRng& q : v) {
        for (double& b : q.boxA) b = 0.0;
        q.wrkFlg = 0;
      }
      r.push_back(std::move(v));
    }
  }
  return r;
}

bool sameParts(const std::vector<NSkvnfScnRng>& a, const std::vector<NSkvnfScnRng>& b) {
  return a.size() == b.size() &&
         (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(NSkvnfScnRng)) == 0);
}

// The clean before each CL of a pass takes only the lines the CLs since the
// last clean changed (and those a clean may still reorder): after every
// clean and every clip the region is the one that cleaning every line
// before the clip as defined gives, whatever the order of the CLs.
TEST_F(ClipPass, CleaningTheLinesTheClipChangedGivesTheFullClean) {
  const std::vector<std::vector<P2>> all = passCLs();
  struct Case {
    const char* name;
    std::vector<int> order;  // indexes into passCLs()
  } cases[] = {
      {"in turn", {0, 1, 2, 3, 4, 5, 6, 7}},
      {"backwards", {7, 6, 5, 4, 3, 2, 1, 0}},
      {"the wave first, then a CL again and again", {6, 0, 0, 5, 5, 1}},
      {"a CL that reaches nothing between others", {3, 4, 3, 3, 1, 3}},
  };
  for (int status : {-10, -40}) {
    for (const Case& c : cases) {
      NSkvnxClipStatus = status;
      Region plain, pass;
      NSkvnfCLInfHed inf{};
      NSkvnfOfsClpArg argA{&plain.ucr, nullptr, nullptr, nullptr, &inf, 1, 0};
      NSkvnfOfsClpArg argB{&pass.ucr, nullptr, nullptr, nullptr, &inf, 1, 0};
      trs::ClipPass* state = nullptr;
      for (std::size_t k = 0; k < c.order.size(); ++k) {
        const std::string where = std::string(c.name) + " status " + std::to_string(status) +
                                  " step " + std::to_string(k);
        cliptest::ClipCL cl(all[static_cast<std::size_t>(c.order[k])], static_cast<int>(k) + 1);
        ASSERT_EQ(NSkvnChkUcr01(&argA), 0) << where;
        ASSERT_EQ(trs::ChkUcr01(&argB, &state), 0) << where;
        expectSameRegion(plain, pass, where + " cleaned");
        const int want = clipAsDefined(&cl.elt, &plain.ucr);
        NSkvnfUnCutRegion* u = &pass.ucr;
        const auto before = cleanedParts(pass);
        EXPECT_EQ(trs::MakScnBD(&cl.elt, &u, &inf, &state), want) << where;
        expectSameRegion(plain, pass, where + " clipped");
        // Every line the clip changed is due for the next clean.
        const auto after = cleanedParts(pass);
        ASSERT_NE(state, nullptr);
        for (std::size_t i = 0; i < after.size(); ++i) {
          const int d = static_cast<int>(i) / kLines, r = static_cast<int>(i) % kLines;
          if (!sameParts(before[i], after[i])) {
            EXPECT_EQ(state->due[d][r], 1) << where << " line " << i;
          }
        }
      }
      ASSERT_EQ(NSkvnChkUcr01(&argA), 0);
      ASSERT_EQ(trs::ChkUcr01(&argB, &state), 0);
      expectSameRegion(plain, pass, std::string(c.name) + " last clean");
      trs::ClipPassFree(&state);
    }
  }
}

// A CL of the pass looks only at the lines it reaches and those the CL
// before left unsettled or due: whether the lines go up by position (found
// by halving) or not (every line looked at), and whether a clean of every
// line comes between (after which every line is looked at again), each CL
// leaves the region that the clip as defined leaves.
TEST_F(ClipPass, LinesLookedAtGiveTheClipAsDefined) {
  const std::vector<std::vector<P2>> all = passCLs();
  const std::vector<int> order = {0, 4, 1, 3, 5, 0, 7, 6, 2, 4};
  struct Case {
    const char* name;
    bool reversed;
    int cleanAllAt;  // the step before whose CL every line is cleaned (-1 none)
  } cases[] = {
      {"lines up by position", false, -1},
      {"lines down by position", true, -1},
      {"a clean of every line between", false, 5},
  };
  NSkvnxClipStatus = -10;
  for (const Case& c : cases) {
    Region plain(c.reversed), pass(c.reversed);
    NSkvnfCLInfHed inf{};
    NSkvnfOfsClpArg argA{&plain.ucr, nullptr, nullptr, nullptr, &inf, 1, 0};
    NSkvnfOfsClpArg argB{&pass.ucr, nullptr, nullptr, nullptr, &inf, 1, 0};
    trs::ClipPass* state = nullptr;
    for (std::size_t k = 0; k < order.size(); ++k) {
      const std::string where = std::string(c.name) + " step " + std::to_string(k);
      cliptest::ClipCL cl(all[static_cast<std::size_t>(order[k])], static_cast<int>(k) + 1);
      ASSERT_EQ(NSkvnChkUcr01(&argA), 0) << where;
      if (static_cast<int>(k) == c.cleanAllAt) {
        // Tidied without the pass's knowledge, then told so.
        ASSERT_EQ(NSkvnChkUcr01(&argB), 0) << where;
        state->dueOk = 0;
      }
      ASSERT_EQ(trs::ChkUcr01(&argB, &state), 0) << where;
      const int want = clipAsDefined(&cl.elt, &plain.ucr);
      NSkvnfUnCutRegion* u = &pass.ucr;
      EXPECT_EQ(trs::MakScnBD(&cl.elt, &u, &inf, &state), want) << where;
      expectSameRegion(plain, pass, where);
    }
    trs::ClipPassFree(&state);
  }
}

// A pass given another region, or a CL of the cut-back pass between (whose
// clip may change any line), starts its marks again rather than passing by
// lines it has not settled.
TEST_F(ClipPass, ANewRegionOrClipStatusStartsAgain) {
  NSkvnxClipStatus = -10;
  Region first, plain, pass;
  NSkvnfCLInfHed inf{};
  trs::ClipPass* state = nullptr;
  cliptest::ClipCL near(square(6.0, 6.0, 1.2), 1);
  cliptest::ClipCL far(square(200.0, 200.0, 2.0), 2);
  NSkvnfUnCutRegion* u = &first.ucr;
  ASSERT_EQ(trs::MakScnBD(&near.elt, &u, &inf, &state), 0);
  ASSERT_EQ(trs::MakScnBD(&far.elt, &u, &inf, &state), 0);
  // Another region, the boxes of its ranges still those it was built with:
  // a CL that reaches none of its lines gives them the boxes of their
  // points all the same.
  ASSERT_EQ(clipAsDefined(&far.elt, &plain.ucr), 0);
  u = &pass.ucr;
  ASSERT_EQ(trs::MakScnBD(&far.elt, &u, &inf, &state), 0);
  expectSameRegion(plain, pass, "new region");
  // A cut-back CL, then ranges changed in place as its clip may leave them.
  NSkvnxClipStatus = -30;
  ASSERT_GE(trs::MakScnBD(&far.elt, &u, &inf, &state), 0);
  ASSERT_GE(NSkvnMakScnBD(&far.elt, &u, &inf), 0);
  NSkvnxClipStatus = -10;
  for (Region* g : {&plain, &pass}) {
    for (auto* lines : {&g->x, &g->y}) {
      for (NSkvnfUnCutRng& s : *lines) {
        for (int i = 0; i < s.numRng; ++i) s.rngSP[i].boxA[0] -= 1.0;
      }
    }
  }
  ASSERT_EQ(clipAsDefined(&far.elt, &plain.ucr), 0);
  ASSERT_EQ(trs::MakScnBD(&far.elt, &u, &inf, &state), 0);
  expectSameRegion(plain, pass, "after the cut-back CL");
  trs::ClipPassFree(&state);
}

}  // namespace
