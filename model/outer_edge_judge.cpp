// Edge judgement: an outer-edge candidate standing alone in its loop (both
// neighbours not candidates) stays a candidate only when one of its ends
// lies within five edge tolerances, in xy, of another candidate.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "model/nsglb.h"
#include "model/outer_edge_internal.h"

namespace {

const char* const kNea = "NSglbChkNeaPl";

// 1 when pnt lies in the box widened by margin, in x and y, else 0.
// Nearness is judged in the xy plane, so z does not take part.
int glbCNPSub00(const double* pnt, const double* box, double margin) {
  for (int a = 0; a < 2; ++a)
    if (pnt[a] < box[2 * a] - margin || pnt[a] > box[2 * a + 1] + margin) return 0;
  return 1;
}

// 1 when the two boxes are apart by more than margin in x or y, else 2.
int glbApartXY(const double* a, const double* b, double margin) {
  for (int k = 0; k < 2; ++k)
    if (a[2 * k] - margin > b[2 * k + 1] || a[2 * k + 1] + margin < b[2 * k]) return 1;
  return 2;
}

// Whether index b lies in the cyclic range first..last.
bool glbInRun(std::int32_t b, std::int32_t first, std::int32_t last) {
  return first <= last ? (b >= first && b <= last) : (b >= first || b <= last);
}

}  // namespace

int NSglbChkNeaPl(std::int32_t sOutFlg, std::int32_t eOutFlg, std::int32_t sNo, std::int32_t eNo,
                  std::int32_t grpNo, std::int32_t lopNo, const double* edgtolA,
                  std::int32_t numGrpSrf, NSglbfEdgGSfInf* groups, NSglbfGSfLop** lop) {
  BDG_TRACE(74570, "NSglbChkNeaPl");
  const bool snap = bdg_trc.snapping();
  const double near = 5.0 * edgtolA[0];
  if (snap) {
    BdgSnpLinF("wgrpNo = %d, wlopNo = %d", grpNo, lopNo);
    BdgSnpLinF("No.%d = %d, No.%d = %d", sNo, sOutFlg, eNo, eOutFlg);
  }
  if ((sOutFlg != 0 && sOutFlg != 2) || (eOutFlg != 0 && eOutFlg != 2)) return 0;
  NSglbfGSfLop* L = *lop;
  const std::int32_t n = L->nBnd;
  const std::int32_t first = sNo == n - 1 ? 0 : sNo + 1;
  const std::int32_t last = eNo == 0 ? n - 1 : eNo - 1;
  if (snap)
    BdgSnpLinF("No.%d = %d, No.%d = %d", first, L->bnds[first].outflg, last, L->bnds[last].outflg);
  const double* Ps = L->bnds[first].spnt;
  const double* Pe = L->bnds[last].epnt;
  double box[6];
  for (int a = 0; a < 3; ++a) {
    box[2 * a] = std::fmin(Ps[a], Pe[a]);
    box[2 * a + 1] = std::fmax(Ps[a], Pe[a]);
  }
  if (snap) {
    BdgSnpLinF("MINbox: %10.5f,%10.5f,%10.5f", box[0], box[2], box[4]);
    BdgSnpLinF("MAXbox: %10.5f,%10.5f,%10.5f", box[1], box[3], box[5]);
  }
  auto fail = [](int st, const char* step, int last_st) {
    return glbOeFail(st, "\n### %s ERROR(%d): in %s return sts=%d\n", kNea, st, step, last_st);
  };
  for (std::int32_t g = 0; g < numGrpSrf; ++g) {
    const NSglbfEdgGSfInf& G = groups[g];
    if (glbApartXY(G.box, box, near) == 1) continue;
    for (std::int32_t l = 0; l < G.nLop; ++l) {
      const NSglbfGSfLop& W = G.lops[l];
      if (W.nBnd <= 0 || glbApartXY(W.box, box, near) == 1) continue;
      for (std::int32_t b = 0; b < W.nBnd; ++b) {
        const NSglbfGSfBnd& o = W.bnds[b];
        if (o.outflg != 3) continue;
        if (g == grpNo && l == lopNo && glbInRun(b, first, last)) continue;
        if (snap) BdgSnpLinF("grpNo:%d, lopNo:%d, edgNo:%d", g, l, b);
        std::int32_t np = o.npnt;
        const NSplbfPlyLPnt* pts = o.pnts;
        NSplbfPlyLPnt* tmp = nullptr;
        if (o.nValid != 0) {
          std::int32_t s = static_cast<std::int32_t>(std::floor(o.prm[0]));
          if (s < 0) s = 0;
          np = o.nValid < o.npnt - s ? o.nValid : o.npnt - s;
          tmp = static_cast<NSplbfPlyLPnt*>(BmAllocAry(bdg_trc.id(), np, sizeof(NSplbfPlyLPnt)));
          if (tmp == nullptr) return fail(-1, "BmAllocArea pntsSP", BmStatus);
          std::memcpy(tmp, o.pnts + s, sizeof(NSplbfPlyLPnt) * static_cast<std::size_t>(np));
          std::memcpy(tmp[0].cpntA, o.spnt, sizeof o.spnt);
          std::memcpy(tmp[np - 1].cpntA, o.epnt, sizeof o.epnt);
          pts = tmp;
          if (snap) BdgSnpLinF("seg-numPnt:%d, pntNo:%d", np, s);
        }
        bool isNear = false;
        const double* ends[2] = {Ps, Pe};
        const char* steps[2] = {"znpl01 sPnt", "znpl01 ePnt"};
        const char* labels[2] = {"sPnt-Bnd Dist = %f", "ePnt-Bnd Dist = %f"};
        for (int e = 0; e < 2 && !isNear; ++e) {
          if (glbCNPSub00(ends[e], o.box, near) == 0) continue;
          double d = 1.0e9;
          if (glbOeSegDist(2, ends[e], np, pts, edgtolA, &d) != 0) {
            if (tmp != nullptr) BmFreeArea(tmp);
            return fail(-3, steps[e], -3);
          }
          if (snap) BdgSnpLinF(labels[e], d);
          isNear = d <= near;
        }
        if (tmp != nullptr && BmFreeArea(tmp) != 0) return fail(-2, "BmFreeArea pntsSP", BmStatus);
        if (isNear) return 0;
      }
    }
  }
  if (snap) {
    BdgSnpLin("OUTEGOFF CASE1");
    BdgSnpLinF("setFlg:%d", 2);
  }
  if (sNo < eNo) {
    for (std::int32_t b = sNo + 1; b < eNo; ++b) L->bnds[b].outflg = 2;
  } else {
    for (std::int32_t b = sNo + 1; b < n; ++b) L->bnds[b].outflg = 2;
    for (std::int32_t b = 0; b < eNo; ++b) L->bnds[b].outflg = 2;
  }
  return 0;
}

int NSglbChkEdgJdg(std::int32_t numGrpSrf, NSglbfEdgGSfInf** edgInf, const double* edgtolA) {
  BDG_TRACE(74577, "NSglbChkEdgJdg");
  const bool snap = bdg_trc.snapping();
  const char* const me = "NSglbChkEdgJdg";
  if (snap) BdgSnpLinF("numGrpSrf = %d", numGrpSrf);
  for (std::int32_t g = 0; g < numGrpSrf; ++g) {
    NSglbfEdgGSfInf& G = (*edgInf)[g];
    for (std::int32_t l = 0; l < G.nLop; ++l) {
      NSglbfGSfLop* L = &G.lops[l];
      const std::int32_t n = L->nBnd;
      for (std::int32_t e = 0; e < n; ++e) {
        if (snap) BdgSnpLinF("grpNo=%d, lopNo=%d, edgNo=%d", g, l, e);
        if (L->bnds[e].outflg != 3) continue;
        std::int32_t sNo = e - 1, eNo = e + 1;
        if (e == 0) {
          bool all = true;
          for (std::int32_t k = n - 1; k >= 1 && all; --k) all = L->bnds[k].outflg == 3;
          if (n == 1 || all) break;
          sNo = n - 1;
          eNo = 1;
        } else if (e == n - 1) {
          eNo = 0;
        }
        const std::int32_t sf = L->bnds[sNo].outflg, ef = L->bnds[eNo].outflg;
        if (snap) {
          BdgSnpLinF("sOutFlg:%d, sNo:%d", sf, sNo);
          BdgSnpLinF("eOutFlg:%d, eNo:%d", ef, eNo);
        }
        const int st = NSglbChkNeaPl(sf, ef, sNo, eNo, g, l, edgtolA, numGrpSrf, *edgInf, &L);
        if (st == 0) continue;
        return glbOeCallFail(-3, me, "NSglbChkNeaPl", st, true, true,
                             "\n### %s ERROR(%d): %s return sts=%d\n");
      }
    }
  }
  return 0;
}
