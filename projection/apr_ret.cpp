// Approach and retract moves of a tool path: candidates made per element
// path, checked against the model in batches, and one move per side chosen,
// raised by its z-up and linked into the path.
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "common/nscmn.h"
#include "projection/moves_internal.h"
#include "projection/nsprj.h"
#include "projection/prj_internal.h"
#include "projection/tool_internal.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

constexpr int kBatch = 10;

bool Short(const NSplbfEltPPts* c, double dist) {
  return c->numPnt == 2 && NSprjDist3(c->pntsSP[0].cpntA, c->pntsSP[1].cpntA) < dist;
}

// The candidates of a fan barred from the choice: bit j bars candidate j.
struct Barred {
  std::uint32_t bits = 0;
  int fan = -1;  // the candidate taken for the last side set (-1 the fallback)
};

// The move of a side: the usable candidate of lowest turn count (the lower
// index on a tie), else the fallback. A candidate without points, or one
// barred, is never usable; a flagged two-point move shorter than DISTANCE
// is, with a z-up. *fanP: the candidate's index, -1 the fallback.
NSplbfEltPPts* Choose(NSplbfEltPPts* cand, std::int32_t n, NSplbfEltPPts* fallback, bool zup,
                      double dist, std::uint32_t barred, int* fanP) {
  NSplbfEltPPts* best = nullptr;
  int bestTurn = 0;
  *fanP = -1;
  for (std::int32_t j = 0; cand != nullptr && j < n; ++j) {
    NSplbfEltPPts* c = &cand[j];
    if (c->numPnt < 1 || c->pntsSP == nullptr) continue;
    if (j < 32 && (barred >> j & 1u) != 0) continue;
    const bool usable = c->cntflg == 0 || (zup && Short(c, dist));
    if (!usable) continue;
    c->cntflg = 0;
    const int turn = j < 12 - j ? static_cast<int>(j) : static_cast<int>(12 - j);
    if (best == nullptr || turn < bestTurn) {
      best = c;
      bestTurn = turn;
      *fanP = static_cast<int>(j);
    }
    if (turn == 0) break;
  }
  if (best != nullptr) return best;
  if (fallback == nullptr || fallback->numPnt < 1 || fallback->pntsSP == nullptr) return nullptr;
  return fallback;
}

// The element path of the chosen move c for side movtyp of the current
// path cur, with z-up value zv when zup. 0 or -1.
int NewMove(int movtyp, const NSplbfEltPPts* c, const NSplbfEltPPts* cur, bool zup, double zv,
            double dist, NSplbfEltPPts** outP) {
  const bool zonly = zup && Short(c, dist);
  const int own = c->numPnt - (zonly ? 1 : 0);
  const int m = own + (zup ? 1 : 0);
  auto* E = static_cast<NSplbfEltPPts*>(
      BmCAllocArea(BDG_ID_NSprjACSetAR, static_cast<std::int32_t>(sizeof(NSplbfEltPPts))));
  if (E == nullptr) return -1;
  auto* p = static_cast<NSplbfPlyLPnt*>(
      BmCAllocAry(BDG_ID_NSprjACSetAR, m, sizeof(NSplbfPlyLPnt)));
  if (p == nullptr) {
    BmFreeArea(E);
    return -1;
  }
  *E = *c;
  const int off = (zup && movtyp == 1) ? 1 : 0;
  std::memcpy(p + off, c->pntsSP, static_cast<std::size_t>(own) * sizeof *p);
  if (zup) {
    const int src = movtyp == 1 ? 1 : own - 1;  // the first / last point taken
    const int dst = movtyp == 1 ? 0 : m - 1;
    p[dst] = p[src];
    p[dst].cpntA[2] += zv;
    const double z = p[dst].cpntA[2];
    if (z > E->boxAA[2][1]) E->boxAA[2][1] = z;
    const double up = movtyp == 1 ? -1.0 : 1.0;
    double* at = movtyp == 1 ? E->stVctA : E->edVctA;
    double* other = movtyp == 1 ? E->edVctA : E->stVctA;
    at[0] = at[1] = 0.0;
    at[2] = up;
    (movtyp == 1 ? E->stPntA : E->edPntA)[2] = z;
    if (zonly) {
      other[0] = other[1] = 0.0;
      other[2] = up;
    }
  }
  for (int i = 0; i < m; ++i) NSprjMvPntFlg(&p[i], cur->pntsSP[0], movtyp, 1);  // feed move
  E->numPnt = m;
  E->pntsSP = p;
  E->reladr = cur->reladr;
  E->itfflg = 0;
  E->hosflg = 0;
  E->cntflg = 0;
  E->pthtyp = cur->pthtyp;
  E->movtyp = static_cast<std::uint8_t>(movtyp);
  E->fedflg = 1;
  E->outflg = cur->outflg;
  E->opnflg = 0;
  E->pntdir = 1;
  E->rsvA1[0] = E->rsvA1[1] = E->rsvA1[2] = 0;
  E->outval = E->hosval = 0.0;
  std::memset(E->wrkA1, 0, sizeof E->wrkA1);
  std::memset(E->wrkA2, 0, sizeof E->wrkA2);
  E->wrkD1 = E->wrkD2 = 0.0;
  std::memset(E->wrkFlgA, 0, sizeof E->wrkFlgA);
  E->nextSP = nullptr;
  *outP = E;
  return 0;
}

// Frees one side's candidates, their points and the fallback; false when
// a free failed.
bool FreeSide(NSplbfEltPPts*& cand, std::int32_t n, NSplbfEltPPts*& fb) {
  bool ok = true;
  if (cand != nullptr) {
    for (std::int32_t j = 0; j < n; ++j) {
      if (cand[j].pntsSP != nullptr && BmFreeArea(cand[j].pntsSP) != 0) ok = false;
    }
    if (BmFreeArea(cand) != 0) ok = false;
    cand = nullptr;
  }
  if (fb != nullptr) {
    if (fb->pntsSP != nullptr && BmFreeArea(fb->pntsSP) != 0) ok = false;
    if (BmFreeArea(fb) != 0) ok = false;
    fb = nullptr;
  }
  return ok;
}

// NSprjACSetAR with the candidates of bar->bits barred on every side (bar
// may be null); bar->fan tells the candidate taken.
int SetAR(const int* iofA, NSplbfPthPts* pthpntSP, int n, NSprjfMvPath* mvSP,
          const double* zupAP, const double* tolA, Barred* bar) {
  BDG_TRACE(BDG_ID_NSprjACSetAR, "NSprjACSetAR");
  const double D = tolA[0];
  const std::uint32_t barred = bar != nullptr ? bar->bits : 0u;
  int fan = -1;
  NSplbfEltPPts* before = nullptr;  // the element in front of the current path
  NSplbfEltPPts* cur = pthpntSP->eltPPtsSP;
  for (int i = 0; i < n && cur != nullptr; ++i) {
    NSprjfMvPath* mv = &mvSP[i];
    const bool fetched = cur->numPnt > 0 && cur->pntsSP == nullptr;
    if ((mv->iaprflg == 1 || mv->oaprflg == 1) && fetched && NSplbIofPlGtA(cur) < 0) return -2;
    const double za = mv->artype == 1 ? zupAP[2] : zupAP[0];
    const double zr = mv->artype == 1 ? zupAP[3] : zupAP[1];
    const bool aprv = za > D, retv = zr > D;
    if (mv->iaprflg == 1 && cur->pntsSP != nullptr) {
      NSplbfEltPPts* c = Choose(mv->aprSP, mv->napr, mv->Si, aprv, D, barred, &fan);
      if (bar != nullptr) bar->fan = fan;
      NSplbfEltPPts* E = nullptr;
      if (c != nullptr) {
        if (NewMove(1, c, cur, aprv, aprv ? za : 0.0, D, &E) != 0) return -1;
        if (iofA[0] == 1 && NSplbIofPlPtA(iofA[1], iofA[2], 7, E) != 0) {
          BmFreeArea(E->pntsSP);
          BmFreeArea(E);
          return -3;
        }
        E->nextSP = cur;
        if (before == nullptr) {
          pthpntSP->eltPPtsSP = E;
        } else {
          before->nextSP = E;
        }
        ++pthpntSP->numEltPPts;
      }
    }
    before = cur;
    if (mv->oaprflg == 1 && cur->pntsSP != nullptr) {
      NSplbfEltPPts* c = Choose(mv->retSP, mv->nret, mv->So, retv, D, barred, &fan);
      if (bar != nullptr) bar->fan = fan;
      if (c != nullptr) {
        NSplbfEltPPts* E = nullptr;
        if (NewMove(2, c, cur, retv, retv ? zr : 0.0, D, &E) != 0) return -1;
        if (iofA[0] == 1 && NSplbIofPlPtA(iofA[1], iofA[2], 7, E) != 0) {
          BmFreeArea(E->pntsSP);
          BmFreeArea(E);
          return -3;
        }
        E->nextSP = cur->nextSP;
        cur->nextSP = E;
        ++pthpntSP->numEltPPts;
        before = E;
      }
    }
    if (fetched && cur->pntsSP != nullptr) {
      if (BmFreeArea(cur->pntsSP) != 0) return -4;
      cur->pntsSP = nullptr;
    }
    cur = before->nextSP;
  }
  return 0;
}

// NSprjACApRt with the candidates of bar->bits barred (bar may be null).
int ApRt(const int* iofA, int chkflg, const NSprmfArPrm* areaappSP, const NSprmfArPrm* arearetSP,
         const NSprmfArPrm* cntaprtSP, NScmnfTarShp* rgnSP, NSkvnfCalCnd* calSP,
         NSplbfPthPts* pthpntSP, Barred* bar) {
  BDG_TRACE(BDG_ID_NSprjACApRt, "NSprjACApRt");
  const bool aapp = areaappSP != nullptr && areaappSP->type != 0;
  const bool aret = arearetSP != nullptr && arearetSP->type != 0;
  const bool cnt = cntaprtSP != nullptr && cntaprtSP->type != 0;
  if (!(aapp || aret || cnt) || pthpntSP == nullptr || pthpntSP->eltPPtsSP == nullptr ||
      pthpntSP->numEltPPts < 1) {
    return 0;
  }
  const int n = pthpntSP->numEltPPts;
  const double tlofsA[3] = {-calSP->tol, 0.0, 0.0};
  NSprjfApPmt pmt{};
  const char* failed = nullptr;
  int fst = 0;
  int st = NSprjACSetApPmt(iofA, 1, tlofsA, 1, &pmt, calSP, pthpntSP);
  if (st != 0) {
    std::printf("%s Error (%d)", "NSprjACSetApPmt", st);
    std::printf("in %s\n", "NSprjACApRt");
    return -2;
  }
  auto* mv = static_cast<NSprjfMvPath*>(
      BmCAllocAry(BDG_ID_NSprjACApRt, n, sizeof(NSprjfMvPath)));
  if (mv == nullptr) {
    std::printf("Memory Allovation Error");
    (void)NSprjACSetApPmt(iofA, 0, tlofsA, 1, &pmt, calSP, pthpntSP);
    return -1;
  }
  bool hasArea = false, hasCnt = false;
  for (NSplbfEltPPts* e = pthpntSP->eltPPtsSP; e != nullptr; e = e->nextSP) {
    if (e->movtyp != 3) continue;
    (e->pthtyp == 1 ? hasCnt : hasArea) = true;
  }
  if (hasArea && (aapp || aret)) {
    st = NSprjACAreAR(aapp ? areaappSP : nullptr, aret ? arearetSP : nullptr, calSP, pthpntSP, n,
                      mv);
    if (st != 0) failed = "NSprjACAreAR";
  }
  if (failed == nullptr && hasCnt && cnt) {
    int count = 0;
    st = NSprjACCntAR(cntaprtSP, cntaprtSP->par5, calSP, pthpntSP, &count, n, mv);
    if (st != 0) failed = "NSprjACCntAR";
  }
  // Touch checks in batches of ten element paths with moves.
  double lo[3], hi[3];
  int first = 0;
  auto reset = [&lo, &hi] {
    for (int k = 0; k < 3; ++k) {
      lo[k] = DBL_MAX;
      hi[k] = -DBL_MAX;
    }
  };
  reset();
  for (int i = 0; failed == nullptr && i < n; ++i) {
    const NSprjfMvPath& m = mv[i];
    for (int s = 0; s < 2; ++s) {
      if ((s == 0 ? m.iaprflg : m.oaprflg) != 1) continue;
      const double(*b)[3] = s == 0 ? m.aprbox : m.retbox;
      for (int k = 0; k < 3; ++k) {
        if (b[0][k] < lo[k]) lo[k] = b[0][k];
        if (b[1][k] > hi[k]) hi[k] = b[1][k];
      }
    }
    const int count = i - first + 1;
    if (lo[0] != DBL_MAX && (count == kBatch || i == n - 1)) {
      st = NSprjMovSfTch(rgnSP, calSP, lo, hi, count, mv + first);
      if (st != 0) {
        failed = "NSprjMovSfTch";
      } else if (chkflg == 2) {
        st = NSprjACHdTch2(rgnSP, calSP, 0, count, mv + first);
        if (st != 0) failed = "NSprjACHdTch2";
      }
      first = i + 1;
      reset();
    }
  }
  if (failed == nullptr) {
    double zupAP[4] = {aapp ? areaappSP->par3 : 0.0, aret ? arearetSP->par3 : 0.0, 0.0, 0.0};
    if (cnt) zupAP[2] = zupAP[3] = cntaprtSP->par3;
    const double tolA[2] = {calSP->dist, calSP->ang};
    st = SetAR(iofA, pthpntSP, n, mv, zupAP, tolA, bar);
    if (st != 0) failed = "NSprjACSetAR";
  }
  if (failed != nullptr) fst = st;
  // The run's set and the path heights go back also after a failure.
  st = NSprjACSetApPmt(iofA, 0, tlofsA, 1, &pmt, calSP, pthpntSP);
  if (failed == nullptr && st != 0) {
    failed = "NSprjACSetApPmt";
    fst = st;
  }
  if (failed != nullptr) {
    std::printf("%s Error (%d)", failed, fst);
    std::printf("in %s\n", "NSprjACApRt");
  }
  bool ok = true;
  for (int i = 0; i < n && ok; ++i) {
    ok = FreeSide(mv[i].aprSP, mv[i].napr, mv[i].Si) && FreeSide(mv[i].retSP, mv[i].nret, mv[i].So);
  }
  if (ok && BmFreeArea(mv) != 0) ok = false;
  if (!ok) {
    std::printf("Memory Allovation Error");
    return -1;
  }
  return failed != nullptr ? -2 : 0;
}

}  // namespace

int NSprjACSetAR(const int* iofA, NSplbfPthPts* pthpntSP, int n, NSprjfMvPath* mvSP,
                 const double* zupAP, const double* tolA) {
  return SetAR(iofA, pthpntSP, n, mvSP, zupAP, tolA, nullptr);
}

int NSprjACApRt(const int* iofA, int chkflg, const NSprmfArPrm* areaappSP,
                const NSprmfArPrm* arearetSP, const NSprmfArPrm* cntaprtSP, NScmnfTarShp* rgnSP,
                NSkvnfCalCnd* calSP, int unused1, int unused2, NSplbfPthPts* pthpntSP) {
  (void)unused1;
  (void)unused2;
  return ApRt(iofA, chkflg, areaappSP, arearetSP, cntaprtSP, rgnSP, calSP, pthpntSP, nullptr);
}

int prjMoveOf(int movtyp, const NSprmfArPrm* areaappSP, const NSprmfArPrm* arearetSP,
              NScmnfTarShp* rgnSP, NSkvnfCalCnd* calSP, const NSplbfEltPPts* e,
              std::uint32_t barred, NSplbfEltPPts** outP, int* fanP) {
  *outP = nullptr;
  *fanP = -1;
  if (e == nullptr || e->numPnt < 1 || e->pntsSP == nullptr || (movtyp != 1 && movtyp != 2))
    return 0;
  // e alone, on a copy of its points: the moves' set-up shifts the path's
  // heights and back.
  NSplbfEltPPts own = *e;
  own.nextSP = nullptr;
  own.iofAdr = NSplbfIofAdr{};
  own.pntsSP = static_cast<NSplbfPlyLPnt*>(
      BmAllocAry(BDG_ID_NSprjACApRt, e->numPnt, sizeof(NSplbfPlyLPnt)));
  if (own.pntsSP == nullptr) return -1;
  std::memcpy(own.pntsSP, e->pntsSP, static_cast<std::size_t>(e->numPnt) * sizeof(NSplbfPlyLPnt));
  NSplbfPthPts alone{};
  alone.numEltPPts = 1;
  alone.eltPPtsSP = &own;
  const int iofA[3] = {0, 0, 0};  // nothing filed
  Barred bar;
  bar.bits = barred;
  const int st = ApRt(iofA, 1, movtyp == 1 ? areaappSP : nullptr,
                      movtyp == 2 ? arearetSP : nullptr, nullptr, rgnSP, calSP, &alone, &bar);
  *fanP = bar.fan;
  // The list is now [approach] own [retract]: the move is taken off it.
  for (NSplbfEltPPts* c = alone.eltPPtsSP; c != nullptr; c = c->nextSP) {
    if (c == &own || c->movtyp != movtyp) continue;
    c->nextSP = nullptr;
    *outP = c;
    break;
  }
  const bool freed = BmFreeArea(own.pntsSP) == 0;
  if (st != 0 || !freed) {
    if (*outP != nullptr) {
      BmFreeArea((*outP)->pntsSP);
      BmFreeArea(*outP);
      *outP = nullptr;
    }
    return st == -1 || !freed ? -1 : -2;
  }
  return 0;
}
