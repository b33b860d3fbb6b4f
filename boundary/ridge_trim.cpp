// Trimming of the boundary lines at their flagged ends and the
// re-projection of every line before the connection.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "boundary/detail_internal.h"
#include "boundary/nsbnd.h"
#include "boundary/ridge_internal.h"
#include "boundary/trace_internal.h"
#include "common/nscmn.h"
#include "entity/nsatr.h"
#include "kernel/base/zgeom.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

bool Live(const NSbndfCrDND* nd) {
  return nd->done == 0 && nd->linSP != nullptr && nd->linSP->plySP != nullptr &&
         nd->linSP->plySP->numPnt >= 2;
}

// The tool centre of a line's first (side 0) or last point.
const double* EndC(const NSbndfTrcPly* ply, int side) {
  return ply->rgtA[side == 0 ? 0 : ply->numPnt - 1].cpntA;
}

}  // namespace

void bndCrRTLSub00(double tol, NSbndfCrDLst* list, int cur, const double* pnt, int* sideP,
                   NSbndfCrDND** nodeP) {
  BDG_TRACE(BDG_ID_bndCrRTLSub00, "bndCrRTLSub00");
  *nodeP = nullptr;
  *sideP = 0;
  int found = 0;
  auto* nd = static_cast<NSbndfCrDND*>(list->first);
  for (int k = 0; k < list->num && nd != nullptr; ++k, nd = nd->next) {
    if (k == cur || !Live(nd)) continue;
    const NSbndfTrcPly* ply = nd->linSP->plySP;
    double best = -1.0;
    int bestSide = 0;
    for (int s = 0; s < 2; ++s) {
      const double* c = EndC(ply, s);
      if (std::fabs(c[0] - pnt[0]) >= tol || std::fabs(c[1] - pnt[1]) >= tol ||
          std::fabs(c[2] - pnt[2]) >= tol) {
        continue;
      }
      const double d = zqDist2(3, c, pnt);
      // The last end wins a tie.
      if (best < 0.0 || d <= best) {
        best = d;
        bestSide = s;
      }
    }
    if (best < 0.0 || best >= 1e-12) continue;
    if (++found > 1) {
      *nodeP = nullptr;
      return;
    }
    *nodeP = nd;
    *sideP = bestSide;
  }
}

void bndCrRTLSub01(double r, double L, const double* chainStart, int side, NSbndfTrcPly* ply) {
  BDG_TRACE(BDG_ID_bndCrRTLSub01, "bndCrRTLSub01");
  if (ply->numPnt < 2) return;
  const int m = side == 0 ? 0 : ply->numPnt - 1;
  const NSplbfPlyLPnt& R = ply->rgtA[m];
  const NSplbfPlyLPnt& Lp = ply->lftA[m];
  double uA[3], uB[3];
  bnddtl::Direction(R.cpntA, R.tpntA, uA);
  bnddtl::Direction(Lp.cpntA, Lp.tpntA, uB);
  const double sum[3] = {uA[0] + uB[0], uA[1] + uB[1], uA[2] + uB[2]};
  const double zero[3] = {0.0, 0.0, 0.0};
  double s[3];
  bnddtl::Direction(zero, sum, s);
  const double c = std::fabs(s[0] * uA[0] + s[1] * uA[1] + s[2] * uA[2]);
  // Contacts pointing opposite ways give no corner position.
  if (c < 1e-12) return;
  const double* C = R.cpntA;
  double O[3] = {C[0] + r / c * s[0], C[1] + r / c * s[1], C[2] + r / c * s[2]};
  double ex = chainStart[0] - O[0], ey = chainStart[1] - O[1];
  const double el = std::hypot(ex, ey);
  if (el > 0.0) {
    ex /= el;
    ey /= el;
  }
  if (el > r) {
    O[0] = chainStart[0] - r * ex;
    O[1] = chainStart[1] - r * ey;
  }
  double nx = ey, ny = -ex;
  const double cx = C[0] - O[0], cy = C[1] - O[1];
  if (nx * cx + ny * cy < 0.0) {
    nx = -nx;
    ny = -ny;
  }
  const double h = std::hypot(cx, cy);
  const double P[3] = {O[0] + L * ex + h * nx, O[1] + L * ey + h * ny, O[2]};
  double dist = 0.0;
  int st = 0;
  NSbndCrDTrmLn(2, P, L, side, ply, &dist, &st);
}

void NSbndCrRTrimL(const NSbndfCtx* ctx, NSkvnfCalCnd* cal, NSprmfTool* tool, NSbndfCrDLst* list,
                   int* statusP) {
  BDG_TRACE(BDG_ID_NSbndCrRTrimL, "NSbndCrRTrimL");
  *statusP = 0;
  const NSbndKukakuDef* grid = ctx != nullptr ? ctx->grid : nullptr;
  if (cal == nullptr || tool == nullptr || tool->toolSP == nullptr || list == nullptr ||
      grid == nullptr) {
    if (bdg_trc.snapping()) BdgSnpLin("error line: arguments");
    *statusP = BdgFail(-1);
    return;
  }
  const double r = 0.5 * tool->toolSP->diamet;
  const double L = r - 0.4 * grid->pitch;
  auto* nd = static_cast<NSbndfCrDND*>(list->first);
  for (int k = 0; k < list->num && nd != nullptr; ++k, nd = nd->next) {
    if (nd->done != 0 || nd->linSP == nullptr || nd->linSP->plySP == nullptr) continue;
    NSbndfTrcLin* own = nd->linSP;
    // The edge ids are taken over for the trim and freed after it.
    const int idnum = own->numEdg;
    std::int32_t* ids = own->edgA;
    own->numEdg = 0;
    own->edgA = nullptr;
    NSbndfCrDND* curNd = nd;
    int curIdx = k;
    for (int side0 = 0; side0 < 2; ++side0) {
      // The end side goes on from where the start-side chain ended.
      if ((side0 == 0 ? own->stTrm : own->edTrm) == 0) continue;
      if (side0 == 1 && Live(nd)) {
        curNd = nd;
        curIdx = k;
      }
      int side = side0;
      double rest = L;
      double chainStart[3] = {0.0, 0.0, 0.0};
      bool first = true, adjust = true;
      for (;;) {
        NSbndfTrcLin* lin = curNd->linSP;
        NSbndfTrcPly* ply = lin->plySP;
        if (ply->numPnt < 1) break;
        double P[3], X[3];
        std::memcpy(P, EndC(ply, side), sizeof P);
        std::memcpy(X, EndC(ply, 1 - side), sizeof X);
        if (first) std::memcpy(chainStart, P, sizeof P);
        first = false;
        double dist = 0.0;
        int st = 0;
        if (idnum > 0) {
          NSbndCrDTrmLn2(2, P, rest, side, ply, idnum, ids, &dist, &st);
          if (st == 1) {
            (side == 0 ? lin->stTrm : lin->edTrm) = 0;
            adjust = false;
            break;
          }
        }
        NSbndCrDTrmLn(2, P, rest, side, ply, &dist, &st);
        (side == 0 ? lin->stTrm : lin->edTrm) = 0;
        if (ply->numPnt > 0) break;
        curNd->done = 1;
        int nextSide = 0;
        NSbndfCrDND* next = nullptr;
        bndCrRTLSub00(cal->dist, list, curIdx, X, &nextSide, &next);
        if (next == nullptr) break;
        int idx = 0;
        for (auto* q = static_cast<NSbndfCrDND*>(list->first); q != next; q = q->next) ++idx;
        curNd = next;
        curIdx = idx;
        side = nextSide;
        rest -= dist;
      }
      NSbndfTrcPly* ply = curNd->linSP->plySP;
      if (ply->numPnt < 2) {
        ply->numPnt = 0;
        curNd->done = 1;
      } else if (adjust) {
        bndCrRTLSub01(r, L, chainStart, side, ply);
        if (ply->numPnt < 2) {
          ply->numPnt = 0;
          curNd->done = 1;
        }
      }
    }
    if (ids != nullptr) BmFreeArea(ids);
  }
}

void NSbndCrDCvLn3(const NSbndfCtx* ctx, NSkvnfCalCnd* cal, NScmnfTarShp* tarShp, NSprmfTool* tool,
                   NSbndfCrDLst* list, int* statusP) {
  BDG_TRACE(BDG_ID_NSbndCrDCvLn3, "NSbndCrDCvLn3");
  *statusP = 0;
  if (list == nullptr || list->num == 0) return;
  int st = 0;
  NSbndCrRDlDmy(ctx, list, &st);
  if (st == 0) NSbndCrRTrimL(ctx, cal, tool, list, &st);
  if (st != 0) {
    *statusP = BdgFail(-1);
    return;
  }
  const double radius = 0.5 * tool->toolSP->diamet + cal->thick;
  auto* nd = static_cast<NSbndfCrDND*>(list->first);
  for (int k = 0; k < list->num && nd != nullptr; ++k, nd = nd->next) {
    NSbndfTrcPly* ply = nd->linSP != nullptr ? nd->linSP->plySP : nullptr;
    if (ply == nullptr || ply->numPnt < 2) continue;
    int num = 0;
    NSplbfPlyLPnt* rgt = nullptr;
    const int pst = NSbndPrjLin(cal, tarShp, 0, radius, ply->numPnt, ply->rgtA, &num, &rgt);
    if (pst == 1) continue;
    if (pst < 0) {
      std::printf("## %s ERROR: NSbndPrjLin (%d)\n", "NSbndCrDCvLn3", pst);
      *statusP = BdgFail(-1);
      return;
    }
    const std::int32_t bytes = BmArySize(num, sizeof(NSplbfPlyLPnt));
    auto* lft = static_cast<NSplbfPlyLPnt*>(BmAllocArea(BDG_ID_NSbndCrDCvLn3, bytes));
    if (lft == nullptr) {
      BmFreeArea(rgt);
      std::printf("## %s Memory Alloc Error\n", "NSbndCrDCvLn3");
      *statusP = BdgFail(-1);
      return;
    }
    std::memcpy(lft, rgt, bytes);
    // The points of the line keep their own touch points on both sides.
    int old = 0;
    for (int m = 0; m < num && old < ply->numPnt; ++m) {
      if (rgt[m].zchglflg == 1) continue;
      std::memcpy(rgt[m].tpntA, ply->rgtA[old].tpntA, sizeof rgt[m].tpntA);
      std::memcpy(lft[m].tpntA, ply->lftA[old].tpntA, sizeof lft[m].tpntA);
      ++old;
    }
    BmFreeArea(ply->rgtA);
    BmFreeArea(ply->lftA);
    ply->rgtA = rgt;
    ply->lftA = lft;
    ply->numPnt = num;
  }
}
