// The mesh of a trace segment with its class, and the traced range ends
// that lie in a block of meshes.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <limits>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/trace/crossing_internal.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "machining/trace/trs_common_internal.h"
#include "machining/trace/trs_grid_internal.h"

namespace {

using namespace trsg;

constexpr std::int32_t kLstUid = 79868;  // lists of traced ends
constexpr std::int32_t kStep = 8;
// Lines with fewer ranges are walked from their first: the maxima would
// cost more than they save.
constexpr int kFewRanges = 16;

// 1 when pnt stands for range end e of line lineNo (direction d1 or d2).
int kvnGTPSub00(const NSkvnfCLPoint* pnt, const NSkvnfCLPtInf& e, int d1, int d2, int lineNo) {
  BDG_TRACE(BDG_ID_kvnGTPSub00, "kvnGTPSub00");
  if (pnt == nullptr) return 0;
  const int dir = pnt->scnInfS.scnDir;
  return pnt->clptS.no == e.no && pnt->clptS.type == e.type && pnt->scnInfS.pthNo == lineNo &&
                 (dir == d1 || dir == d2)
             ? 1
             : 0;
}

// Appends a copy of e, growing the list by kStep entries when full.
int kvnGTPSub01(std::int32_t* cap, int* num, NSkvnfCLPtInf** ary, const NSkvnfCLPtInf& e) {
  BDG_TRACE(BDG_ID_kvnGTPSub01, "kvnGTPSub01");
  static const char me[] = "kvnGTPSub01";
  if (cap == nullptr || num == nullptr || ary == nullptr || *num > *cap) {
    std::printf("%s ERROR(%d)(%d)\n", me, 0, -1);
    return -1;
  }
  if (*num == *cap) {
    constexpr std::int32_t kSz = static_cast<std::int32_t>(sizeof(NSkvnfCLPtInf));
    const std::int64_t bytes = static_cast<std::int64_t>(*cap + kStep) * kSz;
    void* g = bytes > INT32_MAX ? nullptr
              : *ary == nullptr ? BmAllocAry(kLstUid, bytes, 1)
                                : BmReallocAry(*ary, bytes, 1);
    if (g == nullptr) {
      std::printf("BmAllocArea() return NULL ( Request Size: %d )\n",
                  static_cast<int>(bytes > INT32_MAX ? -1 : bytes));
      std::printf("%s ERROR(%d)(%d)\n", me, 0, -2);
      return -2;
    }
    *ary = static_cast<NSkvnfCLPtInf*>(g);
    *cap += kStep;
  }
  (*ary)[(*num)++] = e;
  return 0;
}

// Lower and upper line of family fam about a point: its own line twice when
// it lies on one, else the two lines around it (one when within tol of it).
void pairOf(const NSkvnfCLPoint* p, int fam, double tol, int* lo, int* hi) {
  if (Fam(p->scnInfS.scnDir) == fam) {
    *lo = *hi = p->scnInfS.pthNo;
    return;
  }
  const double b = NSkvnxScnBasS[fam == 0 ? 1 : 0];
  const double v = p->clptS.pntS[fam == 0 ? 1 : 0];
  const double t = (v - b) / NSkvnxScnPth;
  const int n = static_cast<int>(t);
  const int r = t - n > 0.5 ? n + 1 : n;
  if (std::fabs(r * NSkvnxScnPth + b - v) < tol) {
    *lo = *hi = r;
  } else {
    *lo = n;
    *hi = n + 1;
  }
}

}  // namespace

void trsx::FreeRangeSkip(RangeSkip* k) {
  for (int fam = 0; fam < 2; ++fam) {
    if (k->maxA[fam] == nullptr) continue;
    for (int li = 0; li < k->numA[fam]; ++li) {
      if (k->maxA[fam][li] != nullptr) BmFreeArea(k->maxA[fam][li]);
    }
    BmFreeArea(k->maxA[fam]);
    k->maxA[fam] = nullptr;
    k->numA[fam] = 0;
  }
}

int trsx::SkipTo(RangeSkip* k, int fam, int li, const NSkvnfUnCutRng* s, int c, double lo,
                 double hi) {
  const int n = s->numRng;
  if (n < kFewRanges) return 0;
  if (k->maxA[fam] == nullptr) {
    const int lines = LinesOf(k->ucr, fam).num;
    if (lines < 1) return 0;
    k->maxA[fam] = static_cast<double**>(BmCAllocAry(kLstUid, lines, sizeof(double*)));
    if (k->maxA[fam] == nullptr) return 0;
    k->numA[fam] = lines;
  }
  if (li < 0 || li >= k->numA[fam]) return 0;
  double*& m = k->maxA[fam][li];
  if (m == nullptr) {
    const std::int64_t cells = 2 * (static_cast<std::int64_t>(n) + 1);
    m = static_cast<double*>(BmAllocAry(kLstUid, cells, sizeof(double)));
    if (m == nullptr) return 0;
    // m[i], m[n + 1 + i]: the maxima over the ranges before i. A start that
    // is no number never stops the search, an end that is none never lets
    // it pass a range.
    constexpr double kInf = std::numeric_limits<double>::infinity();
    double st = -kInf, ed = -kInf;
    for (int i = 0; i < n; ++i) {
      m[i] = st;
      m[n + 1 + i] = ed;
      const NSkvnfScnRng& r = s->rngSP[i];
      if (Deleted(r)) continue;
      const double a = r.clpStS.pntS[c], b = r.clpEdS.pntS[c];
      if (a > st) st = a;
      if (!(b <= ed)) ed = std::isnan(b) ? kInf : b;
    }
    m[n] = st;
    m[2 * n + 1] = ed;
  }
  // The ranges before i are all passed over when none starts beyond hi and
  // every one ends before lo; the maxima grow with i.
  const double* st = m;
  const double* ed = m + n + 1;
  int a = 0, b = n;  // passed over before a; not before b + 1
  while (a < b) {
    const int mid = a + (b - a + 1) / 2;
    if (st[mid] <= hi && ed[mid] < lo) {
      a = mid;
    } else {
      b = mid - 1;
    }
  }
  return a;
}

int NSkvnGetTrsPT(NSkvnfUnCutRegion* ucr, const int* noA, NSkvnfCLPoint* aP, NSkvnfCLPoint* bP,
                  double tol, int* numP, NSkvnfCLPtInf** aryP) {
  return trsx::GetTrsPT(ucr, noA, aP, bP, tol, numP, aryP, nullptr);
}

int trsx::GetTrsPT(NSkvnfUnCutRegion* ucr, const int* noA, NSkvnfCLPoint* aP, NSkvnfCLPoint* bP,
                   double tol, int* numP, NSkvnfCLPtInf** aryP, RangeSkip* skip) {
  BDG_TRACE(BDG_ID_NSkvnGetTrsPT, "NSkvnGetTrsPT");
  static const char me[] = "NSkvnGetTrsPT";
  auto fail = [](int st) {
    std::printf("%s ERROR(%d)(%d)\n", me, st, 0);
    return st;
  };
  if (ucr == nullptr || noA == nullptr) return fail(-1);
  if (numP == nullptr) return fail(-2);
  if (aryP == nullptr) return fail(-3);
  if (!(tol < NSkvnxScnPth)) return fail(-4);
  *numP = 0;
  *aryP = nullptr;
  if (noA[0] > noA[1] || noA[2] > noA[3]) return 1;
  const double pit = NSkvnxScnPth;
  const double box[2][2] = {
      {NSkvnxScnBasS[0] + noA[2] * pit - tol, NSkvnxScnBasS[0] + noA[3] * pit + tol},
      {NSkvnxScnBasS[1] + noA[0] * pit - tol, NSkvnxScnBasS[1] + noA[1] * pit + tol}};
  std::int32_t cap = 0;
  for (int fam = 0; fam < 2; ++fam) {
    const Lines l = LinesOf(ucr, fam);
    const int a = fam == 0 ? 0 : 2;
    const int last = fam == 0 ? ucr->xScnNoA[1] : ucr->yScnNoA[1];
    const int from = std::max(noA[a], l.first), to = std::min(noA[a + 1], last);
    const int c = fam == 0 ? 0 : 1;  // coordinate along the line
    const int d1 = fam == 0 ? 1 : 3, d2 = d1 + 1;
    for (int no = from; no <= to; ++no) {
      const NSkvnfUnCutRng* line = LineOf(ucr, fam, no);
      if (line == nullptr || line->rngSP == nullptr) continue;
      const int i0 =
          skip != nullptr ? SkipTo(skip, fam, no - l.first, line, c, box[c][0], box[c][1]) : 0;
      for (int i = i0; i < line->numRng; ++i) {
        const NSkvnfScnRng& r = line->rngSP[i];
        if (Deleted(r)) continue;
        if (box[c][1] < r.clpStS.pntS[c]) break;
        if (r.clpEdS.pntS[c] < box[c][0]) continue;
        const NSkvnfCLPtInf& s = r.clpStS;
        if (s.trcFlg == 1 && s.pntS[c] > box[c][0] && kvnGTPSub00(aP, s, d1, d2, no) == 0 &&
            kvnGTPSub00(bP, s, d1, d2, no) == 0 && kvnGTPSub01(&cap, numP, aryP, s) != 0) {
          return fail(fam == 0 ? -5 : -7);
        }
        const NSkvnfCLPtInf& e = r.clpEdS;
        if (e.trcFlg == 1 && e.pntS[c] < box[c][1] && kvnGTPSub00(aP, e, d1, d2, no) == 0 &&
            kvnGTPSub00(bP, e, d1, d2, no) == 0 && kvnGTPSub01(&cap, numP, aryP, e) != 0) {
          return fail(fam == 0 ? -6 : -8);
        }
      }
    }
  }
  return 0;
}

int NSkvnSetMshSA(int runMode, NSkvnfCLPoint* stP, NSkvnfCLPoint* edP, NSkvnfUnCutRegion* ucr,
                  double tol, NSkvnfSrhMesh* chkMesh) {
  return trsx::SetMshSA(runMode, stP, edP, ucr, tol, chkMesh, nullptr);
}

int trsx::SetMshSA(int runMode, NSkvnfCLPoint* stP, NSkvnfCLPoint* edP, NSkvnfUnCutRegion* ucr,
                   double tol, NSkvnfSrhMesh* chkMesh, RangeSkip* skip) {
  BDG_TRACE(BDG_ID_NSkvnSetMshSA, "NSkvnSetMshSA");
  static const char me[] = "NSkvnSetMshSA";
  if ((runMode != 0 && runMode != 1) || stP == nullptr || edP == nullptr || chkMesh == nullptr ||
      (runMode == 1 && ucr == nullptr)) {
    std::printf("\n[%s ERROR(%d)] Input Parameter\n", me, -1);
    return -1;
  }
  for (NSkvnfScnInf& s : chkMesh->scnInfA) EmptyInf(&s);
  int no[2][2];  // [family][lower, upper]
  for (int fam = 0; fam < 2; ++fam) {
    int l1, h1, l2, h2;
    pairOf(stP, fam, tol, &l1, &h1);
    pairOf(edP, fam, tol, &l2, &h2);
    no[fam][0] = std::min(l1, l2);
    no[fam][1] = std::max(h1, h2);
  }
  const double* p1 = stP->clptS.pntS;
  const double* p2 = edP->clptS.pntS;
  int res = 0;
  if (std::sqrt(Dxy2(p1, p2)) < Dist()) res = 1;
  for (int fam = 0; fam < 2; ++fam) {
    if (no[fam][1] - no[fam][0] > 1 || no[fam][1] < no[fam][0]) res = 2;
  }
  if (no[0][0] == no[0][1] && no[1][0] == no[1][1]) res = 3;
  for (int fam = 0; fam < 2; ++fam) {
    if (no[fam][0] != no[fam][1]) continue;
    const int m = no[fam][0];
    const int c = fam == 0 ? 1 : 0;
    const double b = NSkvnxScnBasS[c];
    const double t1 = (p1[c] - b) / NSkvnxScnPth, t2 = (p2[c] - b) / NSkvnxScnPth;
    const double d1 = std::fabs(t1 - m), d2 = std::fabs(t2 - m);
    if (d1 < 1.0e-6 && d2 < 1.0e-6) res = 4;
    const int n = static_cast<int>(d1 <= d2 ? t2 : t1);
    no[fam][0] = n;
    no[fam][1] = n + 1;
  }
  for (int k = 0; k < 4; ++k) {
    const int fam = k < 2 ? 0 : 1;
    chkMesh->scnInfA[k] =
        NSkvnfScnInf{no[fam][k & 1], static_cast<std::uint8_t>(fam == 0 ? 1 : 3), 0,
                     Pos(fam, no[fam][k & 1])};
  }
  if (runMode == 1 && no[0][1] - no[0][0] == 1 && no[1][1] - no[1][0] == 1) {
    const int cell[4] = {no[0][0], no[0][1], no[1][0], no[1][1]};
    int n = 0;
    NSkvnfCLPtInf* lst = nullptr;
    const int g = trsx::GetTrsPT(ucr, cell, stP, edP, tol, &n, &lst, skip);
    if (g < 0) {
      if (lst != nullptr) BmFreeArea(lst);
      std::printf("\n[%s ERROR(%d)] on NSkvnGetTrsPT(%d)\n", me, -3, g);
      return -3;
    }
    for (int i = 0; i < n; ++i) {
      const NSkvnfCLPoint* tp = lst[i].trsPntSP;
      if (tp == nullptr) continue;
      // Sides carry the bytes 1 and 3: a point matches the side of its family.
      const int fam = Fam(tp->scnInfS.scnDir);
      for (int k = 0; k < 4 && fam >= 0; ++k) {
        if ((k < 2 ? 0 : 1) != fam || chkMesh->scnInfA[k].pthNo != tp->scnInfS.pthNo) continue;
        chkMesh->scnInfA[k].mltFlg |= lst[i].lin == stP->clptS.lin ? 1 : 2;
        break;
      }
    }
    if (lst != nullptr) BmFreeArea(lst);
  }
  if (bdg_trc.snapping()) {
    BdgSnpLinF("%s class %d mesh %d,%d / %d,%d", me, res, no[0][0], no[0][1], no[1][0], no[1][1]);
  }
  return res;
}
