// The trace walk over the scan grid: one trace line from the candidate range
// end nearest to a base point, step by step to the next range end, back from
// the start when the forward walk stops, closed when it comes back; and the
// marking of the range ends the line passed by.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "machining/trace/trs_common_internal.h"
#include "machining/trace/trs_grid_internal.h"
#include "machining/trace/trs_index_internal.h"
#include "run/nskvn_run.h"

namespace {

using namespace trsg;

int freeLists(std::int32_t* num, NSkvnfCLPtInf** list) {
  int st = 0;
  for (int i = 0; i < 16; ++i) {
    if (list[i] != nullptr && BmFreeArea(list[i]) != 0) st = -1;
    list[i] = nullptr;
    num[i] = 0;
  }
  return st;
}

// 0 when every point of the line from its second on lies within 10 x
// DISTANCE of the segment last-newP (the step would only run back along the
// line); 1 a real new direction; -1 a missing point or line.
int kvnTSPSub07(int dbg, NSkvnfCLPoint* last, NSkvnfCLPoint* newP, NSkvnfCLData* trs) {
  BDG_TRACE(BDG_ID_kvnTSPSub07, "kvnTSPSub07");
  if (last == nullptr || newP == nullptr || trs == nullptr || trs->clPntSP == nullptr) return -1;
  const double* a = last->clptS.pntS;
  const double* b = newP->clptS.pntS;
  if (D3(a, b) < Dist()) return 1;
  for (NSkvnfCLPoint* p = trs->clPntSP->nxtSP; p != nullptr; p = p->nxtSP) {
    double dist = 0.0, near[3] = {}, prm = 0.0;
    if (NSkvnNptLinpt(a, b, p->clptS.pntS, Dist(), &dist, near, &prm) < 0) return 1;
    if (dist > 10.0 * Dist()) return 1;
  }
  if (dbg != 0) {
    char pre[64];
    BdgSnpLinF("%s ALL CL Points is ON-LINE", trs::DbgPre(pre, "kvnTSPSub07"));
  }
  return 0;
}

// The ranges of one line to test against along-line coordinate v: all of
// them, or, when the line's ranges follow each other along it (sorted),
// only those whose box reaches v within tol.
struct RangeSpan {
  int from, to;
};
RangeSpan rangesNear(const NSkvnfUnCutRng& line, int along, bool sorted, double v, double tol) {
  if (!sorted) return {0, line.numRng};
  int lo = 0, hi = line.numRng;  // first range whose box ends at or beyond v - tol
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (line.rngSP[mid].boxA[3 + along] + tol < v) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  int to = lo;
  while (to < line.numRng && line.rngSP[to].boxA[along] - tol <= v) ++to;
  return {lo, to};
}

// Whether the ranges of line follow each other along it (boxes one after
// the other).
bool lineSorted(const NSkvnfUnCutRng& line, int along) {
  for (int i = 0; line.rngSP != nullptr && i + 1 < line.numRng; ++i) {
    if (!(line.rngSP[i].boxA[along] <= line.rngSP[i].boxA[3 + along] &&
          line.rngSP[i].boxA[3 + along] <= line.rngSP[i + 1].boxA[along]))
      return false;
  }
  return true;
}

constexpr std::uint8_t kSortUnknown = 2;

// True when end e of range r is a traced end of pt's clip CL within tol of
// it and r, not deleted, has a box that reaches pt within tol.
bool tracedBy(const NSkvnfScnRng& r, const NSkvnfCLPtInf& e, const NSkvnfCLPtInf& pt, double tol) {
  const double x = pt.pntS[0], y = pt.pntS[1];
  if (Deleted(r) || x < r.boxA[0] - tol || x > r.boxA[3] + tol || y < r.boxA[1] - tol ||
      y > r.boxA[4] + tol) {
    return false;
  }
  const double dz = e.pntS[2] - pt.pntS[2];
  return e.trcFlg == 1 && e.clipCLNo == pt.clipCLNo && Dxy2(e.pntS, pt.pntS) + dz * dz < tol * tol;
}

// Whether line li of family fam holds a traced end that marks pt: through
// the region's index, only the ends whose place along the line lies near
// pt's; else the ranges of the line whose boxes may reach pt (sortA as in
// kvnTSPSub08).
bool tracedOnLine(const NSkvnfUnCutRegion* ucr, int fam, int li, const NSkvnfCLPtInf& pt,
                  double tol, std::uint8_t* const* sortA) {
  const Lines l = LinesOf(ucr, fam);
  const NSkvnfUnCutRng& line = l.ary[li];
  if (line.rngSP == nullptr) return false;
  const int along = fam == 0 ? 0 : 1;
  const NSkvnfTrsIx* ix = trsix::Held(ucr);
  if (ix != nullptr && trsix::LineOk(ix, ucr, fam, li)) {
    const double v = pt.pntS[along];
    const trsix::Ends es = trsix::EndsIn(ix, ucr, fam, li, v - 2.0 * tol, v + 2.0 * tol);
    for (int k = 0; k < es.num; ++k) {
      const NSkvnfScnRng& r = line.rngSP[es.ref[k] >> 1];
      if (tracedBy(r, (es.ref[k] & 1) == 0 ? r.clpStS : r.clpEdS, pt, tol)) return true;
    }
    return false;
  }
  std::uint8_t* mark = sortA != nullptr && sortA[fam] != nullptr ? &sortA[fam][li] : nullptr;
  if (mark != nullptr && *mark == kSortUnknown) *mark = lineSorted(line, along) ? 1 : 0;
  const bool sorted = mark != nullptr && *mark != 0;
  const RangeSpan sp = rangesNear(line, along, sorted, pt.pntS[along], tol);
  for (int i = sp.from; i < sp.to; ++i) {
    const NSkvnfScnRng& r = line.rngSP[i];
    if (tracedBy(r, r.clpStS, pt, tol) || tracedBy(r, r.clpEdS, pt, tol)) return true;
  }
  return false;
}

// *found 1 when a traced range end clipped by the same CL lies within tol
// of pt. Only the lines that lie within tol of pt across their direction
// can hold a range whose box reaches pt, so the others are passed over by
// their number; sortA (may be null) marks per family the lines whose ranges
// are sorted along them (1), not sorted (0) or not yet looked at (2), and
// learns each line's mark when it is first searched. 0; -1 no region.
int kvnTSPSub08(NSkvnfUnCutRegion* ucr, NSkvnfCLPtInf pt, double tol, int* found,
                std::uint8_t* const* sortA) {
  BDG_TRACE(BDG_ID_kvnTSPSub08, "kvnTSPSub08");
  if (ucr == nullptr || found == nullptr) return -1;
  *found = 0;
  const double x = pt.pntS[0], y = pt.pntS[1];
  for (int fam = 0; fam < 2; ++fam) {
    const Lines l = LinesOf(ucr, fam);
    if (l.ary == nullptr || l.num <= 0) continue;
    // Numbers of the lines within tol of the point (one more either side).
    const double across = fam == 0 ? y : x;
    const double base = NSkvnxScnBasS[fam == 0 ? 1 : 0];
    int lo = 0, hi = l.num - 1;
    if (NSkvnxScnPth > 0.0) {
      const double a = std::floor((across - tol - base) / NSkvnxScnPth) - 1.0 - l.first;
      const double b = std::ceil((across + tol - base) / NSkvnxScnPth) + 1.0 - l.first;
      lo = a > 0.0 ? (a < l.num ? static_cast<int>(a) : l.num) : 0;
      hi = b < l.num - 1 ? (b > -1.0 ? static_cast<int>(b) : -1) : l.num - 1;
    }
    // Through the index only the lines that can hold an end within tol.
    if (trsix::Held(ucr) != nullptr) trsix::LinesNear(ucr, fam, across, tol, &lo, &hi);
    for (int li = lo; li <= hi; ++li) {
      if (tracedOnLine(ucr, fam, li, pt, tol, sortA)) {
        *found = 1;
        return 0;
      }
    }
  }
  return 0;
}

// kvnSrhTrsPT through the region's index: only the ranges that the index
// put up (a candidate end near an end traced since the last search, or one
// released) are looked at, in the order of a pass over the region, those put
// up on the way beyond the one at hand joining in; every other candidate has
// no traced end of its clip CL near it. The count of open ranges is the
// index's. 0; -1 as kvnTSPSub08.
int passedByIndex(NSkvnfUnCutRegion* ucr, NSkvnfTrsIx* ix, double tol, char* moreP, int* cntP) {
  trsix::PassBegin(ix);
  int fam = 0, li = 0, i = 0;
  while (trsix::PassNext(ix, &fam, &li, &i)) {
    NSkvnfScnRng& r = LinesOf(ucr, fam).ary[li].rngSP[i];
    if (Deleted(r)) continue;
    for (NSkvnfCLPtInf* e : {&r.clpStS, &r.clpEdS}) {
      if (!Cand(*e)) continue;
      int found = 0;
      if (kvnTSPSub08(ucr, *e, tol, &found, nullptr) != 0) return -1;
      if (found != 0) {
        e->trcFlg = 1;
        e->lin = NSkvnxCLNo;
        trsix::Flagged(ucr, fam, li, i, e);
      }
    }
  }
  *cntP = static_cast<int>(ix->numOpen);
  *moreP = ix->numOpen > 0 ? 1 : 0;
  // No candidate left: the walks of the level are over.
  if (*moreP == 0) NSkvnFreTrsIx(ucr);
  return 0;
}

// Marks the candidates that lie by a traced end of the same clip CL as
// traced; *moreP 1 and *cntP the number of ranges still holding an untraced
// candidate. 0; -1 no region.
int kvnSrhTrsPT(NSkvnfUnCutRegion* ucr, char* moreP, int* cntP) {
  BDG_TRACE(BDG_ID_kvnSrhTrsPT, "kvnSrhTrsPT");
  if (ucr == nullptr || moreP == nullptr || cntP == nullptr) return -1;
  *moreP = 0;
  *cntP = 0;
  const double tol = 0.25 * NSkvnxScnPth;
  if (NSkvnfTrsIx* ix = trsix::Held(ucr)) return passedByIndex(ucr, ix, tol, moreP, cntP);
  // Which lines have their ranges in order along them, learnt as the lines
  // are searched (the marking changes no box); without memory every line is
  // searched whole.
  std::uint8_t* sortA[2] = {nullptr, nullptr};
  for (int fam = 0; fam < 2; ++fam) {
    const Lines l = LinesOf(ucr, fam);
    if (l.ary == nullptr || l.num <= 0) continue;
    sortA[fam] = static_cast<std::uint8_t*>(BmAllocArea(bdg_trc.id(), l.num));
    if (sortA[fam] != nullptr) std::memset(sortA[fam], kSortUnknown, static_cast<std::size_t>(l.num));
  }
  int st = 0;
  for (int fam = 0; fam < 2 && st == 0; ++fam) {
    const Lines l = LinesOf(ucr, fam);
    for (int li = 0; l.ary != nullptr && li < l.num && st == 0; ++li) {
      NSkvnfUnCutRng& line = l.ary[li];
      for (int i = 0; line.rngSP != nullptr && i < line.numRng && st == 0; ++i) {
        NSkvnfScnRng& r = line.rngSP[i];
        if (Deleted(r)) continue;
        bool untraced = false;
        for (NSkvnfCLPtInf* e : {&r.clpStS, &r.clpEdS}) {
          if (!Cand(*e)) continue;
          int found = 0;
          if (kvnTSPSub08(ucr, *e, tol, &found, sortA) != 0) {
            st = -1;
            break;
          }
          if (found != 0) {
            e->trcFlg = 1;
            e->lin = NSkvnxCLNo;
          } else {
            untraced = true;
          }
        }
        if (untraced) {
          *moreP = 1;
          *cntP += 1;
        }
      }
    }
  }
  for (std::uint8_t* a : sortA) {
    if (a != nullptr) BmFreeArea(a);
  }
  return st;
}

// The walks of a level keep the index of the region's range ends from one
// call to the next; while the search of passed ends writes trace lines it
// runs over every range instead, so that they stay as they were (and no
// index is made or dropped to add lines of its own). True when the region
// holds an index that fits its lines as they are now: the start search
// that follows takes it as checked, as nothing changes the lines between.
bool holdIndex(NSkvnfUnCutRegion* ucr) {
  if (BdgTraceQuiet(BDG_ID_kvnTSPSub08)) return NSkvnMakTrsIx(ucr) == 0;
  if (ucr->trsIxSP != nullptr) NSkvnFreTrsIx(ucr);
  return false;
}

}  // namespace

int NSkvnMakTrsPT(NSkvnfCLPoint* lastP, NSkvnfCLPoint* preP, NSkvnfOffAreaDat* oad,
                  NSkvnfUnCutRegion* ucr, NSkvnfSrhMesh* mesh, NSkvnfCLPoint** newPP, int* flgP) {
  BDG_TRACE(BDG_ID_NSkvnMakTrsPT, "NSkvnMakTrsPT");
  static const char me[] = "NSkvnMakTrsPT";
  if (newPP != nullptr) *newPP = nullptr;
  if (lastP == nullptr || ucr == nullptr || mesh == nullptr || newPP == nullptr ||
      flgP == nullptr || (AreTyp() == kGuide && oad == nullptr)) {
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", me, NSkvnxCLNo);
    return -1;
  }
  NSkvnfSrhMesh srh[4];
  std::int32_t num[16] = {};
  NSkvnfCLPtInf* list[16] = {};
  NSkvnfCLPoint* np = nullptr;
  auto fail = [&](int st) {
    freeLists(num, list);
    if (np != nullptr) BmFreeArea(np);
    return st;
  };
  const int g = NSkvnGetTrsDv(1, lastP, preP, ucr, oad, mesh, srh, num, list);
  if (g > 0) return fail(-4);
  if (g < 0) {
    std::printf("\n[%s ERROR] in NSkvnGetTrsDv(): %d [ CL No. %d ]\n", me, g, NSkvnxCLNo);
    return fail(-8);
  }
  if (NSkvnSltBstTP(lastP, preP, ucr, oad, srh, num, list, mesh, &np, flgP) != 0) return fail(-5);
  const int t = NSkvnChkTrsFg(1, ucr, np, lastP->clptS.trcIdx + 1);
  if (t != 0) {
    std::printf("\n[%s ERROR] in NSkvnChkTrsFg(): %d [ CL No. %d ]\n", me, t, NSkvnxCLNo);
    return fail(-6);
  }
  if (freeLists(num, list) != 0) {
    std::printf("\n[%s ERROR] in BmFreeArea(): %d [ CL No. %d ]\n", me, -1, NSkvnxCLNo);
    return fail(-7);
  }
  if (trs::DbgOn(bdg_trc)) {
    char pre[64];
    trs::DbgPre(pre, me);
    for (int k = 0; k < 4; ++k) {
      const double x = mesh->scnInfA[2 + k % 2].pthPos, y = mesh->scnInfA[k / 2].pthPos;
      BdgSnpLinF("%s (%d)Mesh Point: %15.10lf, %15.10lf, 0.0000000000", pre, k, x, y);
    }
    BdgSnpLinF("%s new (%lf,%lf,%lf)", pre, np->clptS.pntS[0], np->clptS.pntS[1],
               np->clptS.pntS[2]);
  }
  *newPP = np;
  return 0;
}

int NSkvnTrsScnPT(int clno, double bx, double by, double bz, NSkvnfUnCutRegion* ucr,
                  NSkvnfOffAreaDat* oad, NSkvnfBndLine* bondHold, char* moreP, NSkvnfCLData** trsP,
                  void* unused) {
  BDG_TRACE(BDG_ID_NSkvnTrsScnPT, "NSkvnTrsScnPT");
  static const char me[] = "NSkvnTrsScnPT";
  (void)unused;
  if (trsP != nullptr) *trsP = nullptr;
  if (ucr == nullptr || moreP == nullptr || trsP == nullptr ||
      (NSkvnxBondHold == 1 && bondHold == nullptr)) {
    std::printf("\n[%s ERROR] Input Parameter [ CL No. %d ]\n", me, NSkvnxCLNo);
    return -1;
  }
  const int dbg = trs::DbgOn(bdg_trc) ? 1 : 0;
  const int areTyp = AreTyp();
  constexpr int kClose = 3, kRing = 2;
  const bool fitted = holdIndex(ucr);
  NSkvnfCLPoint* lastP = nullptr;
  auto fail = [&](int st, const char* callee, int cst) {
    if (callee != nullptr) {
      std::printf("\n[%s ERROR] in %s(): %d [ CL No. %d ]\n", me, callee, cst, NSkvnxCLNo);
    }
    if (st != -2 && lastP != nullptr) {
      std::printf("\n[%s ERROR] Pos = %lf,%lf,%lf\n", me, lastP->clptS.pntS[0],
                  lastP->clptS.pntS[1], lastP->clptS.pntS[2]);
    }
    return st;
  };

  NSkvnfSrhMesh mesh{};
  NSkvnfCLPoint* sp = nullptr;
  const int gs = trsix::StartPoint(bx, by, bz, ucr, &mesh, &sp, fitted);
  if (gs == 1) {
    *moreP = 0;
    return 0;
  }
  if (gs != 0) {
    if (sp != nullptr) BmFreeArea(sp);
    return fail(-2, "NSkvnGetTrsSP", gs);
  }
  NSkvnxTrsStPtInf = &sp->clptS;
  int st = NSkvnChkTrsFg(1, ucr, sp, 1);
  if (st != 0) {
    NSkvnxTrsStPtInf = nullptr;
    BmFreeArea(sp);
    return fail(-3, "NSkvnChkTrsFg", st);
  }
  NSkvnfCLPoint* cursor = nullptr;
  st = NSkvnAddTrpCL(clno, trsP, 1, &cursor, sp);
  if (st != 0) {
    if (*trsP == nullptr || (*trsP)->clPntSP != sp) {
      NSkvnxTrsStPtInf = nullptr;
      BmFreeArea(sp);
    }
    return fail(-4, "NSkvnAddTrpCL", st);
  }
  NSkvnfCLPoint* const firstSP = sp;
  NSkvnfCLPoint* spnt = sp;  // start of the current walking direction
  lastP = sp;
  NSkvnfCLPoint* preP = nullptr;
  NSkvnfSrhMesh firstMesh = mesh;
  int ng = 0, counter = 0, close = 1;
  bool rev = false;
  for (bool loop = true; loop;) {
    ++counter;
    NSkvnfCLPoint* np = nullptr;
    int flg = 0;
    int ms = NSkvnMakTrsPT(lastP, preP, oad, ucr, &mesh, &np, &flg);
    if (ms != 0 && ms != -4 && ms != -5) return fail(-5, "NSkvnMakTrsPT", ms);
    if (ms == 0 && ng != 1) {
      ng = 0;
    } else {
      ng = rev ? 3 : ng + 1;
      if (ng == 1 && counter == 2 && areTyp != kClose) ng = 2;
      if (ms == 0 && ng == 2) {
        const int r = kvnTSPSub07(dbg, lastP, np, *trsP);
        if (r < 0) {
          BmFreeArea(np);
          return fail(-14, "kvnTSPSub07", r);
        }
        if (r == 0) {
          // The point only runs back along the line.
          BmFreeArea(np);
          np = nullptr;
          ms = -4;
        } else {
          ng = 0;
        }
      }
      int fs = 0;
      if (ng == 1) {
        fs = NSkvnChkTrsFg(0, ucr, spnt, 0);
      } else if (ng == 2) {
        fs = NSkvnChkTrsFg(1, ucr, firstSP, 1);
        if (fs == 0) {
          spnt = lastP;
          NSkvnxTrsStPtInf = &spnt->clptS;
          cursor = lastP = (*trsP)->clPntSP;
          preP = lastP->nxtSP;
          mesh = firstMesh;
          rev = true;
        }
      } else if (ng == 3) {
        if (areTyp != kClose && oad != nullptr) {
          const int ab = NSkvnSetAreBD(ucr, oad, trsP);
          if (ab != 0) return fail(-6, "NSkvnSetAreBD", ab);
        }
        loop = false;
      }
      if (fs != 0) {
        if (np != nullptr) BmFreeArea(np);
        return fail(-3, "NSkvnChkTrsFg", fs);
      }
    }
    if (ms != 0) continue;
    const int dir = rev ? -1 : 1;
    NSkvnfCLPoint* meshPnt = rev ? lastP : np;
    for (int k = 0; k < 4; ++k) meshPnt->meshA[k] = mesh.scnInfA[k];
    st = NSkvnAddTrpCL(clno, trsP, dir, &cursor, np);
    if (st != 0) {
      if (np->preSP == nullptr && np->nxtSP == nullptr && (*trsP)->clPntSP != np) BmFreeArea(np);
      return fail(-4, "NSkvnAddTrpCL", st);
    }
    bool same = true;
    for (int k = 0; k < 3; ++k)
      same = same && std::fabs(np->clptS.pntS[k] - spnt->clptS.pntS[k]) < 1.0e-5;
    close = same ? 0 : 1;
    if (same) loop = false;
    preP = lastP;
    lastP = np;
    if (ng == 0 && counter == 1) firstMesh = mesh;
    if (dbg != 0) {
      char pre[64];
      BdgSnpLinF("%s step %d ng %d rev %d (%lf,%lf,%lf) close %d", trs::DbgPre(pre, me), counter,
                 ng, rev ? 1 : 0, np->clptS.pntS[0], np->clptS.pntS[1], np->clptS.pntS[2], close);
    }
  }
  int cnt = 0;
  st = kvnSrhTrsPT(ucr, moreP, &cnt);
  if (st != 0) return fail(-7, "kvnChkUcrFg", st);
  if ((*moreP == 1 && cnt == 1) || (close == 1 && (areTyp == kClose || areTyp == kRing))) {
    const int hs = NSkvnHsiClsTL(ucr, trsP, spnt, lastP, rev ? -1 : 1);
    if (hs < 0) return fail(-8, "NSkvnHsiClsTL", hs);
    if (hs == 1) close = 2;
  }
  if (rev && close == 2) {
    st = NSkvnSrtTrsLn(trsP, firstSP);
    if (st != 0) return fail(-10, "NSkvnSrtTrsLn", st);
  }
  (*trsP)->clsflg = close == 1 ? 0 : 1;
  return 0;
}
