// Cut points of a mesh section and their touch points: on the base mesh for
// points of a surface mesh, on the boundary edge for points of a
// boundary-edge polyhedron, on the base mesh's boundary lines for points on
// boundary lines.
#include <cmath>
#include <cstdint>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/zgeom.h"
#include "scan/nsscn.h"
#include "scan/section_internal.h"

using namespace scnsec;

namespace {

// |p - a| / |b - a|, 0 for coinciding a and b.
double ratioOf(const double* p, const double* a, const double* b) {
  const double l = zqDist3(b, a);
  return l > 0.0 ? zqDist3(p, a) / l : 0.0;
}

void lerp(const double* a, const double* b, double t, double* r) {
  for (int k = 0; k < 3; ++k) r[k] = a[k] + (b[k] - a[k]) * t;
}

const double* bptPos(const NMdlDat* m, int j) { return NMdlBptA(m)[j - 1].xyz; }

// Entity of a side-row point: (20, surface) with a neighbouring surface,
// else (21, 0).
void sideEnt(std::int32_t srf, int* figType, int* figId) {
  *figType = srf != 0 ? 20 : 21;
  *figId = srf != 0 ? srf : 0;
}

}  // namespace

int NSscnSetMshTP(const NSscnfCutMsh* ctx, const double pnt[3], int mshType, const int ids[2],
                  double tchPntA[3]) {
  BDG_TRACE(BDG_ID_NSscnSetMshTP, "NSscnSetMshTP");
  if (mshType == 1) {
    vtxPnt(ctx->bsMdl, ids[0], tchPntA);
    return 0;
  }
  if (mshType != 2) return -1;
  const double t = ratioOf(pnt, vtxPtr(ctx->mdl, ids[0]), vtxPtr(ctx->mdl, ids[1]));
  lerp(vtxPtr(ctx->bsMdl, ids[0]), vtxPtr(ctx->bsMdl, ids[1]), t, tchPntA);
  if (bdg_trc.snapping()) BdgSnpLinF("ratio=%f tch=%f %f %f", t, tchPntA[0], tchPntA[1], tchPntA[2]);
  return 0;
}

int NSscnSetBndTP(const NSscnfCutMsh* ctx, const double pnt[3], int mshType, const int ids[2],
                  double tchPntA[3], int* figType, int* figId) {
  BDG_TRACE(BDG_ID_NSscnSetBndTP, "NSscnSetBndTP");
  if (ctx == nullptr || pnt == nullptr || ids == nullptr || tchPntA == nullptr || figType == nullptr ||
      figId == nullptr)
    return -1;
  if (mshType != 1 && mshType != 2) return -2;
  const NMdlDat* m = ctx->mdl;
  const int lastCol = m->unum + 1, lastRow = m->vnum + 1;
  const std::int32_t L = m->lsrfid, R = m->rsrfid, Vs = m->svxid, Ve = m->evxid;
  if (mshType == 1) {
    if (ids[0] == 0) return -3;
    const int c = colOf(m, ids[0]), r = rowOf(m, ids[0]);
    const double* e = bptPos(m, c);
    for (int k = 0; k < 3; ++k) tchPntA[k] = e[k];
    if (r == lastRow || r == 1) {
      const std::int32_t side = r == lastRow ? L : R;
      if (c == lastCol || c == 1) {
        *figType = side != 0 ? 2 : 10;
        *figId = c == lastCol ? Ve : Vs;
      } else {
        sideEnt(side, figType, figId);
      }
    } else if (c == lastCol || c == 1) {
      *figType = 2;
      *figId = c == lastCol ? Ve : Vs;
    } else {
      *figType = 1;
      *figId = ctx->figId;
    }
    return 0;
  }
  if (ids[0] == 0 || ids[1] == 0) return -3;
  const int lo = ids[0] < ids[1] ? ids[0] : ids[1], hi = ids[0] < ids[1] ? ids[1] : ids[0];
  const int c1 = colOf(m, lo), c2 = colOf(m, hi), r1 = rowOf(m, lo), r2 = rowOf(m, hi);
  *figType = 1;
  *figId = ctx->figId;
  if (r1 == r2) {
    if (r1 == lastRow) sideEnt(L, figType, figId);
    if (r1 == 1) sideEnt(R, figType, figId);
  } else if (c1 == c2) {
    if (c1 == lastCol || c1 == 1) {
      *figType = 2;
      *figId = c1 == lastCol ? Ve : Vs;
    }
  }
  const double t = ratioOf(pnt, vtxPtr(m, lo), vtxPtr(m, hi));
  lerp(bptPos(m, c1), bptPos(m, c2), t, tchPntA);
  return 0;
}

int NSscnSetBLnTP(const NSscnfCutMsh* ctx, const double pnt[3], int mshType, const int ids[2],
                  double tchPntA[3], int* figType, int* figId) {
  BDG_TRACE(BDG_ID_NSscnSetBLnTP, "NSscnSetBLnTP");
  if (ctx == nullptr || pnt == nullptr || ids == nullptr || tchPntA == nullptr || figType == nullptr ||
      figId == nullptr)
    return -1;
  if (mshType != 3 && mshType != 4) return -2;
  const NMdlDat* m = ctx->mdl;
  const NBptDat* bp = NMdlBptA(m);
  const int j = ids[0];
  if (mshType == 3) {
    const double* b = bptPos(ctx->bsMdl, j);
    for (int k = 0; k < 3; ++k) tchPntA[k] = b[k];
    *figType = bp[j - 1].vtxid != 0 ? 2 : 1;
    *figId = bp[j - 1].vtxid != 0 ? bp[j - 1].vtxid : bp[j - 1].bndid;
    return 0;
  }
  const int k2 = ids[1];
  const double t = ratioOf(pnt, bptPos(m, j), bptPos(m, k2));
  const double* bj = bptPos(ctx->bsMdl, j);
  const double* bk = bptPos(ctx->bsMdl, k2);
  if (zqDist3(bk, bj) < 1e-14) {
    for (int k = 0; k < 3; ++k) tchPntA[k] = bj[k];
  } else {
    lerp(bj, bk, t, tchPntA);
  }
  if (bp[j - 1].vtxid != 0 && bp[j - 1].vtxid == bp[k2 - 1].vtxid) {
    *figType = 2;
    *figId = bp[j - 1].vtxid;
  } else {
    *figType = 1;
    *figId = bp[j - 1].bndid;
  }
  return 0;
}

int NSscnSetCutPt(const NSscnfCutMsh* ctx, const double pnt[3], int mshType, const int ids[2],
                  NSscnfCutWrk* wrk, int* number) {
  BDG_TRACE(BDG_ID_NSscnSetCutPt, "NSscnSetCutPt");
  if (ctx == nullptr || wrk == nullptr) return -1;
  double tch[3] = {0, 0, 0};
  int figType = 0, figId = 0;
  if (mshType == 3 || mshType == 4) {
    if (NSscnSetBLnTP(ctx, pnt, mshType, ids, tch, &figType, &figId) != 0) return -5;
  } else if (ctx->mode == 1) {
    if (NSscnSetMshTP(ctx, pnt, mshType, ids, tch) != 0) return -3;
    figType = 1;
    figId = ctx->figId;
  } else if (ctx->mode == 2) {
    if (NSscnSetBndTP(ctx, pnt, mshType, ids, tch, &figType, &figId) != 0) return -4;
  } else {
    return -1;
  }
  NSscnfCPnt* p = nullptr;
  int no = 0;
  if (NSscnAreCPnt(wrk, &p, &no) != 0) return -2;
  for (int k = 0; k < 3; ++k) {
    p->cutPntA[k] = pnt[k];
    p->tchPntA[k] = tch[k];
  }
  p->figType = static_cast<std::uint8_t>(figType);
  p->figId = figId;
  p->mshType = static_cast<std::uint8_t>(mshType);
  p->ioFlag = 0;
  p->upar = p->vpar = 0.0;
  p->uv_precision = 0;
  const NMdlDat* bs = ctx->bsMdl;
  const double* U = bs != nullptr ? NMdlUprmA(bs) : nullptr;
  const double* V = bs != nullptr ? NMdlVprmA(bs) : nullptr;
  const bool uv = ctx->mode == 1 && U != nullptr && V != nullptr;
  if (mshType == 2 || mshType == 4) {
    const int lo = ids[0] < ids[1] ? ids[0] : ids[1], hi = ids[0] < ids[1] ? ids[1] : ids[0];
    p->mshIdA[0] = lo;
    p->mshIdA[1] = hi;
    if (mshType == 2 && uv) {
      const NMdlDat* m = ctx->mdl;
      const double t = ratioOf(pnt, vtxPtr(m, lo), vtxPtr(m, hi));
      const int su = colOf(m, lo), sv = rowOf(m, lo), eu = colOf(m, hi), ev = rowOf(m, hi);
      p->upar = U[su - 1] + (U[eu - 1] - U[su - 1]) * t;
      p->vpar = V[sv - 1] + (V[ev - 1] - V[sv - 1]) * t;
      p->uv_precision = 1;
    }
  } else {
    p->mshIdA[0] = ids[0];
    p->mshIdA[1] = 0;
    if (mshType == 1 && uv) {
      p->upar = U[colOf(ctx->mdl, ids[0]) - 1];
      p->vpar = V[rowOf(ctx->mdl, ids[0]) - 1];
      p->uv_precision = 1;
    }
  }
  if (bdg_trc.snapping()) {
    BdgSnpLinF("cut=%f %f %f msh=%d ids=%d %d", pnt[0], pnt[1], pnt[2], mshType, p->mshIdA[0], p->mshIdA[1]);
    BdgSnpLinF("tch=%f %f %f figType=%d figId=%d upar=%f vpar=%f", tch[0], tch[1], tch[2], figType, figId,
               p->upar, p->vpar);
  }
  *number = no;
  return 0;
}
