// Contact arrays of a trace line: the two scan points of every concave
// point go to the right- or the left-contact array by the side of the line
// their touch points lie on, and the line is turned so that the higher
// contact (the wall) runs on its right where enough of its points agree.
#include <cmath>
#include <initializer_list>
#include <utility>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "boundary/nsbnd.h"
#include "boundary/ridge_internal.h"
#include "boundary/trace_internal.h"
#include "scan/nsscn.h"

using namespace bndtrc;

int NSbndCrTRvrLn(NSbndfTrcLin* line, int mode) {
  BDG_TRACE(BDG_ID_NSbndCrTRvrLn, "NSbndCrTRvrLn");
  if (mode == 1 || mode == 3) {
    for (int i = 0, j = line->num - 1; i < j; ++i, --j) std::swap(line->pntA[i], line->pntA[j]);
  }
  NSbndfTrcPly* ply = line->plySP;
  if ((mode == 2 || mode == 3) && ply != nullptr) {
    for (NSplbfPlyLPnt* a : {ply->rgtA, ply->lftA}) {
      if (a == nullptr) continue;
      for (int i = 0, j = ply->numPnt - 1; i < j; ++i, --j) std::swap(a[i], a[j]);
    }
    std::swap(ply->rgtA, ply->lftA);
  }
  return 0;
}

int NSbndCrTPlyLn(void* page, const NSscnfScnSet* setX, const NSscnfScnSet* setY,
                  NSbndfHekInf* tbl, NSbndfTrcLin* line, const NSplbTol* tolRec, double radius,
                  int* n, NSplbfPlyLPnt** pointsP) {
  BDG_TRACE(BDG_ID_NSbndCrTPlyLn, "NSbndCrTPlyLn");
  (void)tolRec;
  *n = 0;
  *pointsP = nullptr;
  if (line->num < 2) return BdgFail(-2);
  auto* pts = Take<NSplbfPlyLPnt>(page, line->num);
  if (pts == nullptr) return BdgFail(-1);
  double len = 0.0;
  for (int i = 0; i < line->num; ++i) {
    NSbndfHekPnt* h = nullptr;
    NSplbfPlyLPnt *p1 = nullptr, *p2 = nullptr;
    const int st = PairOf(tbl, setX, setY, line->pntA[i], &h, &p1, &p2);
    if (st != 0) {
      BmFreeVseg(pts);
      return BdgFail(st == -1 ? -3 : -4);
    }
    pts[i] = *p1;
    pts[i].xyA[0] = p1->cpntA[0];
    pts[i].xyA[1] = p1->cpntA[1];
    if (i > 0) {
      const double* a = pts[i - 1].cpntA;
      const double* b = pts[i].cpntA;
      len += std::sqrt((a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
                       (a[2] - b[2]) * (a[2] - b[2]));
    }
  }
  *n = line->num;
  *pointsP = pts;
  return len < radius ? 1 : 0;
}

int NSbndCrTBndD2(int n, const NSplbfPlyLPnt* polyline, int closed, int index, const double* T1,
                  const double* T2, const NSplbTol* tolRec, double diameter, int* dirflg) {
  BDG_TRACE(BDG_ID_NSbndCrTBndD2, "NSbndCrTBndD2");
  *dirflg = 0;
  double C[3] = {polyline[index - 1].cpntA[0], polyline[index - 1].cpntA[1],
                 polyline[index - 1].cpntA[2]};
  double back[3], fwd[3], mean[3];
  const int st = NSplbCalVec01(3, tolRec, closed, n, polyline, 0.25 * diameter, 1,
                               static_cast<double>(index), C, back, fwd, mean);
  const double* d = st == 0 ? mean : st == 1 ? back : st == 2 ? fwd : nullptr;
  if (d == nullptr) return 2;
  const double a[3] = {T1[0] - C[0], T1[1] - C[1], T1[2] - C[2]};
  const double b[3] = {T2[0] - C[0], T2[1] - C[1], T2[2] - C[2]};
  const double s = (a[1] * b[2] - a[2] * b[1]) * d[0] + (a[2] * b[0] - a[0] * b[2]) * d[1] +
                   (a[0] * b[1] - a[1] * b[0]) * d[2];
  *dirflg = s <= 0.0 ? 1 : 2;
  if (bdg_trc.snapping()) BdgSnpLinF("dirflg(後) = %d", *dirflg);
  return 0;
}

int NSbndCrTBndLn(const NSbndfCtx* ctx, const NSscnfScnSet* setX, const NSscnfScnSet* setY,
                  NSbndfHekInf* tbl, const NSplbTol* tolRec, double diameter, int closed,
                  NSbndfTrcLin* line) {
  BDG_TRACE(BDG_ID_NSbndCrTBndLn, "NSbndCrTBndLn");
  void* page = ctx->page;
  const bool snap = bdg_trc.snapping();
  if (line->num < 2) return BdgFail(-2);
  int n = 0;
  NSplbfPlyLPnt* pl = nullptr;
  const int pst = NSbndCrTPlyLn(page, setX, setY, tbl, line, tolRec, 0.5 * diameter, &n, &pl);
  if (pst < 0) return BdgFail(-3);
  bool undetermined = pst == 1;
  auto* ply = static_cast<NSbndfTrcPly*>(BmCAllocArea(bdg_trc.id(), sizeof(NSbndfTrcPly)));
  if (ply == nullptr) return BdgFail(-1);
  line->plySP = ply;
  const std::int32_t bytes = BmArySize(n, sizeof(NSplbfPlyLPnt));
  ply->rgtA = static_cast<NSplbfPlyLPnt*>(BmCAllocArea(bdg_trc.id(), bytes));
  ply->lftA = static_cast<NSplbfPlyLPnt*>(BmCAllocArea(bdg_trc.id(), bytes));
  if (ply->rgtA == nullptr || ply->lftA == nullptr) return BdgFail(-1);
  ply->numPnt = n;
  int und = 0, rc = 0, lc = 0;
  bool real = false;
  for (int i = 0; i < n; ++i) {
    NSbndfHekPnt* h = nullptr;
    NSplbfPlyLPnt *p1 = nullptr, *p2 = nullptr;
    const int st = PairOf(tbl, setX, setY, line->pntA[i], &h, &p1, &p2);
    if (st != 0) return BdgFail(st == -1 ? -4 : -5);
    real = real || p1->ccvflg == 1 || p1->ccvflg == 3;
    int dirflg = 0;
    if (NSbndCrTBndD2(n, pl, closed, i + 1, p1->tpntA, p2->tpntA, tolRec, diameter, &dirflg) < 0) {
      return BdgFail(-6);
    }
    ply->lftA[i] = dirflg == 1 ? *p1 : *p2;
    ply->rgtA[i] = dirflg == 1 ? *p2 : *p1;
    if (dirflg == 0) {
      ++und;
    } else if (ply->lftA[i].tpntA[2] <= ply->rgtA[i].tpntA[2]) {
      ++rc;
    } else {
      ++lc;
    }
  }
  BmFreeVseg(pl);
  if (!undetermined) {
    const double rval = und == n ? 0.0 : static_cast<double>(rc) / n;
    const double lval = und == n ? 0.0 : static_cast<double>(lc) / n;
    const double share = NSbndSlvPrm(ctx)->dirscale;
    int zhflg = 3;
    if (rval > share) {
      zhflg = 1;
    } else if (lval > share) {
      zhflg = 2;
      NSbndCrTRvrLn(line, 3);
    }
    undetermined = zhflg == 3;
    if (snap) {
      BdgSnpVal("rval", "%f", rval);
      BdgSnpVal("lval", "%f", lval);
      BdgSnpVal("zhflg", "%d", zhflg);
    }
  }
  ply->sidFlg = undetermined ? 0 : 2;
  ply->clsFlg = closed == 1 ? 1 : 0;
  if (snap) {
    auto dump = [](const char* title, const NSplbfPlyLPnt* a, int m, bool touch) {
      BdgSnpLin(title);
      for (int i = 0; i < m; ++i) {
        const double* p = touch ? a[i].tpntA : a[i].cpntA;
        BdgSnpLinF("[%4d] %11.5f,%11.5f,%11.5f", i, p[0], p[1], p[2]);
      }
    };
    dump("##### トレース線分 #####", ply->rgtA, n, false);
    dump("##### 左側接触点列 #####", ply->lftA, n, true);
    dump("##### 右側接触点列 #####", ply->rgtA, n, true);
  }
  return real ? 0 : 1;
}
