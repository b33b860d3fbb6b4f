// The polyline of one boundary edge of the region model: the edge's curve
// and faces from the entity store in kernel form, the point pipeline
// (sampling, parameter refinement, pole repair, thinning, reversal
// removal), then the ids, the exact end points and the section marks.
#include <cmath>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "kernel/base/wm.h"
#include "kernel/spline/yspline.h"
#include "model/edge_polyline_internal.h"
#include "model/iof_internal.h"
#include "model/nsglb.h"
#include "model/nsiof.h"

namespace {

// What the function reads and makes, released on every path.
struct LnHeld {
  NSentRec* top = nullptr;
  NSentRec* geo = nullptr;
  NSentRec* face[2] = {nullptr, nullptr};
  YCrv* crv = nullptr;
  YSrf* srf[2] = {nullptr, nullptr};
  ~LnHeld() {
    for (NSentRec** r : {&top, &geo, &face[0], &face[1]}) {
      if (*r != nullptr) NSapiWkFree01(1, r);
    }
    if (crv != nullptr) WmFreeCvC(crv);
    for (YSrf* s : srf) {
      if (s != nullptr) WmFreeSfC(s);
    }
  }
};

// Marks between a section start (1) and the next end (2) become 3, marks
// outside a section 0.
void lnSections(PlyLin* ply) {
  std::uint8_t m = 0;
  for (std::int32_t i = 0; i < ply->npnt; ++i) {
    PLinData& p = ply->plinP[i];
    if (p.secflg == 1 && m == 0) {
      m = 3;
    } else if (p.secflg == 2 && m == 3) {
      m = 0;
    } else {
      p.secflg = m;
    }
  }
}

}  // namespace

int NSglbMdlBndLn(std::int32_t bndid, int ofsdir, double ofsval, double chktol, double dsttol,
                  const double* tolA, PlyLin* ply) {
  BDG_TRACE(BDG_ID_NSglbMdlBndLn, "NSglbMdlBndLn");
  const bool snap = bdg_trc.snapping();
  auto end = [&](int st) {
    if (snap) BdgSnpVal("stat =", "%d", st);
    return st;
  };
  LnHeld h;
  if (NSapiGetTop(bndid, &h.top) != 0 || h.top == nullptr || h.top->type != 2200) return end(-10);
  const std::int32_t crvid = static_cast<const NSapiTopBnd*>(h.top->atrP)->idc;
  if (NSapiGetGeo(crvid, 1, &h.geo) != 0) return end(-10);
  if (snap) {
    NSfigDmpEnt("境界線情報", h.top);
    NSfigDmpEnt("線情報", h.geo);
  }

  const int cst = NSiofChgCrvSY(h.geo, tolA, &h.crv);
  if (cst < 0) return end(-11);
  if (cst == 1) return end(1);
  if (h.crv->bcrv_p->ctyp != YBFCRV) {
    YCrv* fcrv = nullptr;
    const int st = yaac00(h.crv->bcrv_p->dim, h.crv, 1, tolA, &fcrv);
    WmFreeCvC(h.crv);
    h.crv = fcrv;
    if (st != 0 || fcrv == nullptr) return end(-11);
  }

  std::int32_t fid[2] = {0, 0}, lop = 0;
  if (NSapiInqEdgFc(bndid, &fid[1], &lop, &fid[0], &lop) != 0) return end(-12);
  if (fid[0] == 0 && fid[1] == 0) return end(-12);
  const int lrflg = fid[0] != 0 && fid[1] != 0 ? 3 : fid[0] != 0 ? 1 : 2;
  for (int f = 0; f < 2; ++f) {
    if (fid[f] == 0) continue;
    if (NSapiGetGeo(fid[f], 1, &h.face[f]) != 0) return end(-12);
    if (NSiofChgBSfSY(h.face[f], tolA, &h.srf[f]) != 0) return end(-13);
  }

  const double apxtol = chktol - 0.25 * chktol;
  if (NSglbMdlBndPt(bndid, h.crv, lrflg, h.srf[0], h.srf[1], ofsdir, ofsval, chktol, dsttol,
                    apxtol, tolA, ply) != 0) {
    return end(-4);
  }
  if (NSglbBndUVChk(ply, h.crv, lrflg, h.srf[0], h.srf[1], ofsdir, ofsval, chktol, dsttol,
                    tolA) != 0) {
    return end(-8);
  }
  NSglbBndReMak(lrflg, h.srf[0], h.srf[1], ply);
  if (NSglbMdlBndFr(ply, tolA) != 0) return end(-7);
  NSglbMdlBndAs(ply, tolA);

  std::int32_t sv = 0, ev = 0;
  if (NSapiInqEdgVx(bndid, &sv, &ev) != 0) return end(-14);
  ply->bndid = bndid;
  ply->svtxid = sv;
  ply->evtxid = ev;
  ply->lsfid = fid[0];
  ply->rsfid = fid[1];
  ply->rsv4 = 0;
  ply->revflg = 0;
  ply->rsv12 = 0;
  ply->rsv13 = 0;

  double sp[3], ep[3];
  if (NSapiGetEdgPt(bndid, sp, ep) < 0) return end(-15);
  PLinData* first = &ply->plinP[0];
  PLinData* last = &ply->plinP[ply->npnt - 1];
  for (int i = 0; i < 3; ++i) {
    first->pntA[i] = sp[i];
    last->pntA[i] = ep[i];
  }
  eply::BoxTake(ply, sp);
  eply::BoxTake(ply, ep);
  lnSections(ply);

  if (snap) {
    for (std::int32_t i = 0; i < ply->npnt; ++i) {
      const PLinData& p = ply->plinP[i];
      BdgSnpLinF("座標値 = %f %f %f %d", p.pntA[0], p.pntA[1], p.pntA[2], p.secflg);
      BdgSnpLinF("左面UV [%f,%f]", p.lsprm[0], p.lsprm[1]);
      BdgSnpLinF("右面UV [%f,%f]", p.rsprm[0], p.rsprm[1]);
    }
  }
  return end(0);
}
