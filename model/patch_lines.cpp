// Calculation lines of a patch: its edges with their ends ordered by height
// and the differences, lengths and slope the tool-touch test needs.
#include <cmath>
#include <cstdint>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "model/nsglb.h"
#include "model/tile_cache.h"
#include "model/tile_cache_internal.h"

namespace {

// The line from P to Q (P the earlier on the outline).
void MakeLine(const double* P, const double* Q, NSglbfPhLin* l) {
  const double* s = P[2] > Q[2] ? Q : P;
  const double* e = s == P ? Q : P;
  for (int k = 0; k < 3; ++k) {
    l->spnt[k] = s[k];
    l->epnt[k] = e[k];
    l->v12[k] = e[k] - s[k];
  }
  l->l12 = std::sqrt(l->v12[0] * l->v12[0] + l->v12[1] * l->v12[1] + l->v12[2] * l->v12[2]);
  l->v122d[0] = l->v12[0];
  l->v122d[1] = l->v12[1];
  l->flg = 0;
  if (l->l12 >= 1e-14) {
    l->flg = 1;
    l->l122d = std::sqrt(l->v12[0] * l->v12[0] + l->v12[1] * l->v12[1]);
    l->lsin = l->v12[2] / l->l12;
    l->lcos = l->l122d / l->l12;
  }
}

}  // namespace

int NSglbChgPhLin(HdPatch2* pch) {
  BDG_TRACE(BDG_ID_NSglbChgPhLin, "NSglbChgPhLin");
  pch->linA = nullptr;
  const bool outl = pch->numout > 0 && pch->outA != nullptr;
  const std::int32_t n = outl ? pch->numout : 3;
  // The lines of a cached tile's triangle are kept with the tile; others
  // come from the work arena and go at the next hand-out.
  NSglbfPhLin* kept = outl ? nullptr : NSglbTcLineRoom(pch);
  NSglbfPhLin* lin = kept;
  if (lin == nullptr) {
    const std::int64_t len = std::int64_t{n} * static_cast<std::int64_t>(sizeof(NSglbfPhLin));
    void* c = nullptr;
    if (len > INT32_MAX || NSglbPhWrkGet(static_cast<int>(len), &c) != 0) return BdgFail(-1);
    lin = static_cast<NSglbfPhLin*>(c);
  }
  if (!outl) {
    MakeLine(pch->pnt1, pch->pnt2, &lin[0]);
    MakeLine(pch->pnt2, pch->pnt3, &lin[1]);
    MakeLine(pch->pnt3, pch->pnt1, &lin[2]);
  } else {
    double prev[3], cur[3], first[3];
    auto at = [pch](std::int32_t i, double* q) {
      const double s = pch->outA[i].s, t = pch->outA[i].t;
      for (int k = 0; k < 3; ++k) {
        q[k] = pch->pnt1[k] + s * (pch->pnt2[k] - pch->pnt1[k]) + t * (pch->pnt3[k] - pch->pnt1[k]);
      }
    };
    at(0, first);
    for (int k = 0; k < 3; ++k) prev[k] = first[k];
    for (std::int32_t i = 0; i < n; ++i) {
      if (i + 1 < n) {
        at(i + 1, cur);
      } else {
        for (int k = 0; k < 3; ++k) cur[k] = first[k];
      }
      MakeLine(prev, cur, &lin[i]);
      for (int k = 0; k < 3; ++k) prev[k] = cur[k];
    }
  }
  pch->linA = lin;
  if (kept == nullptr) NSglbTcLined(pch);
  return 0;
}
