// Whether the held index of a region's range ends still fits its lines:
// the check that looks at the lines only after a range array or count was
// edited tells what a pass over every line tells, after each writer of the
// ranges, after an edit of a line of no region, and with nothing edited.
#include <functional>
#include <string>
#include <vector>

#include "base/bm.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "machining/trace/trs_index_internal.h"
#include "tests/machining/trace/trace_grid_fixture.h"

namespace {

// The index fits as it was made: the scan pitch it was made for, and every
// line of the region, one by one, with the range array and count it had.
bool fitsLineByLine(const NSkvnfTrsIx* ix, const NSkvnfUnCutRegion* u) {
  if (!(ix->tol == 0.25 * NSkvnxScnPth)) return false;
  for (int fam = 0; fam < 2; ++fam) {
    const NSkvnfUnCutRng* lines = fam == 0 ? u->xScnSP : u->yScnSP;
    const int num = lines == nullptr ? 0 : fam == 0 ? u->numScnX : u->numScnY;
    if (num != ix->numLinA[fam]) return false;
    for (int li = 0; li < num; ++li) {
      const NSkvnfUnCutRng& l = lines[li];
      const int count = l.rngSP != nullptr ? l.numRng : 0;
      if (l.rngSP != ix->rngA[fam][li] || count != ix->baseA[fam][li + 1] - ix->baseA[fam][li])
        return false;
    }
  }
  return true;
}

class TraceIndexFit : public trstest::GridTest {
 protected:
  // Three ranges with candidate ends on every line, a zero-length one on
  // x line 2, and two that touch on y line 5.
  void LayRanges() {
    for (int fam = 0; fam < 2; ++fam) {
      for (int no = 0; no < 8; ++no) {
        Add(fam, no, 0.5, 1.5, 2, 3);
        Add(fam, no, 2.5, 3.5 + 0.1 * no, 3, 2);
        Add(fam, no, 5.0, 6.5, 2, 2);
      }
    }
    Add(0, 2, 6.8, 6.8, 2, 2);
  }
  // Runs the offset pass's tidying of the ranges.
  int Tidy() {
    NSkvnfCLInfHed inf{};
    NSkvnfOfsClpArg arg{ucr_, nullptr, nullptr, nullptr, &inf, 1, 0};
    return NSkvnChkUcr01(&arg);
  }
};

struct Edit {
  const char* name;
  std::function<int(NSkvnfUnCutRng* other)> run;
};

TEST_F(TraceIndexFit, HeldIndexFitsAsAPassOverItsLines) {
  const std::vector<Edit> edits = {
      {"nothing", [](NSkvnfUnCutRng*) { return 0; }},
      {"two ranges joined",
       [this](NSkvnfUnCutRng*) { return NSkvnAddScnRG(Line(1, 5), 0); }},
      {"a range deleted through the array operations",
       [this](NSkvnfUnCutRng*) {
         NSkvnfUnCutRng* l = Line(0, 6);
         return NSkvnSRGAryOP(11, 1, 0, 0, &l->numRng, &l->rngSP, nullptr, nullptr);
       }},
      {"a range inserted through the array operations",
       [this](NSkvnfUnCutRng*) {
         NSkvnfUnCutRng* l = Line(1, 3);
         NSkvnfScnRng copy = l->rngSP[0];
         NSkvnfScnRng* one = &copy;
         std::int32_t n = 1;
         return NSkvnSRGAryOP(10, 0, 0, 1, &l->numRng, &l->rngSP, &n, &one);
       }},
      {"a zero-length range tidied away", [this](NSkvnfUnCutRng*) { return Tidy(); }},
      {"a line of no region edited",
       [](NSkvnfUnCutRng* other) { return NSkvnAddScnRG(other, 0); }},
  };
  for (const Edit& e : edits) {
    SCOPED_TRACE(e.name);
    ClearRanges();
    LayRanges();
    // A line of no region, with two ranges to join.
    NSkvnfUnCutRng other{};
    other.scnInf = NSkvnfScnInf{0, 1, 0, 20.0};
    ASSERT_EQ(NSkvnGetMemRG(&other), 0);
    ASSERT_EQ(NSkvnGetMemRG(&other), 0);
    ASSERT_EQ(NSkvnMakTrsIx(ucr_), 0);
    const NSkvnfTrsIx* ix = ucr_->trsIxSP;
    ASSERT_TRUE(trsix::Fits(ix, ucr_));
    ASSERT_EQ(e.run(&other), 0);
    const bool plain = fitsLineByLine(ix, ucr_);
    EXPECT_EQ(trsix::Fits(ix, ucr_), plain);
    // Made again where it does not fit, kept where it does: it fits after.
    ASSERT_EQ(NSkvnMakTrsIx(ucr_), 0);
    EXPECT_TRUE(fitsLineByLine(ucr_->trsIxSP, ucr_));
    EXPECT_TRUE(trsix::Fits(ucr_->trsIxSP, ucr_));
    EXPECT_EQ(NSkvnFreTrsIx(ucr_), 0);
    if (other.rngSP != nullptr) BmFreeArea(other.rngSP);
  }
}

// A pitch other than the one the index was made for, or lines of another
// count, never fit, edits or none.
TEST_F(TraceIndexFit, OtherPitchOrLineCountNeverFits) {
  LayRanges();
  ASSERT_EQ(NSkvnMakTrsIx(ucr_), 0);
  const NSkvnfTrsIx* ix = ucr_->trsIxSP;
  NSkvnxScnPth = 0.5;
  EXPECT_FALSE(trsix::Fits(ix, ucr_));
  NSkvnxScnPth = 1.0;
  EXPECT_TRUE(trsix::Fits(ix, ucr_));
  ucr_->numScnY -= 1;
  EXPECT_FALSE(trsix::Fits(ix, ucr_));
  EXPECT_EQ(fitsLineByLine(ix, ucr_), false);
  ucr_->numScnY += 1;
  EXPECT_TRUE(trsix::Fits(ix, ucr_));
  EXPECT_EQ(NSkvnFreTrsIx(ucr_), 0);
}

}  // namespace
