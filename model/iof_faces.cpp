// A face of the region file as a trimmed kernel surface: the surface record
// converted, its loops replaced by the face's boundaries, its parameter
// area cut down to the part the loops use (with a margin of 5 %) and its
// box set.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "base/bdg.h"
#include "base/bm.h"
#include "entity/nsapi.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/yboxes.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/construct/ysurface.h"
#include "model/iof_internal.h"
#include "model/nsiof.h"

namespace {

// What the cut works with.
struct iofFaceWork {
  YSrf* S = nullptr;     // the converted surface with the face loops
  YSrf* C = nullptr;     // a copy of S for the fall-backs of the cut
  YSrf* out = nullptr;   // the result
  bool keep_out = false; // a failure that leaves the result to the caller
};

// A copy of src in a new page with the parameter area org; null when it
// cannot be had.
YSrf* iofCopyWithArea(const YSrf* src, const YParea& org) {
  YSrf* cp = WmPCpySfC(nullptr, src);
  if (cp != nullptr && cp->parea_p != nullptr) *cp->parea_p = org;
  return cp;
}

void iofSnpArea(const char* lmin, const char* lmax, double u0, double v0, double u1, double v1) {
  const double mn[2] = {u0, v0};
  const double mx[2] = {u1, v1};
  Bdgsnp(lmin, "E", mn, 2, 2);
  Bdgsnp(lmax, "E", mx, 2, 2);
}

// Steps up to the box: the status, with w->out set on success.
int iofFaceCut(const NSentRec* ent, std::int32_t nloop, const std::int32_t* nbnd,
               NSentRec* const* const* bnd, const double* tolA, std::int32_t trcid, bool snap,
               iofFaceWork* w) {
  const int cst = iofSrfConv(ent, tolA, &w->S);
  if (cst != 0) return cst == -2 ? -2 : -3;
  if (nloop > 0) {
    const int lst = NSiofChgSLop(nloop, nbnd, bnd, tolA, w->S);
    if (lst != 0) return lst;
  }
  YSrf* S = w->S;
  if (snap) WmSnpSrf(trcid, "QUENDAR面属性", S, WM_SNP_ALL);
  const YParea* pa = S->parea_p;
  if (pa == nullptr || pa->eu < pa->su || pa->ev < pa->sv) {
    w->out = WmPCpySfC(nullptr, S);
    return w->out != nullptr ? 0 : -3;
  }
  // Base area as the converter made it; the loop area from the loops.
  const YParea org = *pa;
  const double bu0 = std::min(org.su, org.eu), bu1 = std::max(org.su, org.eu);
  const double bv0 = std::min(org.sv, org.ev), bv1 = std::max(org.sv, org.ev);
  if (WmFreePa(S->parea_p) != 0) return -4;
  S->parea_p = nullptr;
  if (ygpa00(S) < 0 || S->parea_p == nullptr) return -5;
  const YParea lp = *S->parea_p;
  // The merged area: the loop area within the base area.
  const double umin = std::max(std::min(lp.su, lp.eu), bu0);
  const double umax = std::min(std::max(lp.su, lp.eu), bu1);
  const double vmin = std::max(std::min(lp.sv, lp.ev), bv0);
  const double vmax = std::min(std::max(lp.sv, lp.ev), bv1);
  double utol = 0.0, vtol = 0.0;
  if (ybsf01(S, tolA, &utol, &vtol) != 0) return -7;
  if (snap) {
    BdgSnpVal("utol", "%f", utol);
    BdgSnpVal("vtol", "%f", vtol);
  }
  if (std::fabs(umax - umin) < utol || std::fabs(vmax - vmin) < vtol) {
    if (snap) BdgSnpLin("NOT PAREA CUT");
    w->out = iofCopyWithArea(S, org);
    return w->out != nullptr ? 0 : -3;
  }
  const double ubias = 0.05 * (umax - umin);
  const double vbias = 0.05 * (vmax - vmin);
  const bool cflg = (umin - ubias) - bu0 > utol || bu1 - (umax + ubias) > utol ||
                    (vmin - vbias) - bv0 > vtol || bv1 - (vmax + vbias) > vtol;
  if (snap) {
    BdgSnpVal("ubias", "%f", ubias);
    BdgSnpVal("vbias", "%f", vbias);
    BdgSnpLin("入力面のPAREA");
    iofSnpArea("UVMIN(base) = ", "UVMAX(base) = ", bu0, bv0, bu1, bv1);
    BdgSnpLin("切り取り比較PAREA(マージ後)");
    iofSnpArea("UVMIN = ", "UVMAX = ", umin, vmin, umax, vmax);
    BdgSnpVal("cflg = ", "%d", cflg ? 1 : 0);
  }
  // A left-turning surface of revolution is held right-turning about the
  // opposite axis: the same points at the same parameters.
  if (S->bsrf_p->styp == YBREVOLUTION) {
    auto* rvl = static_cast<YRvlAtr*>(S->bsrf_p->attribute_u);
    if (rvl->rlflag == YLEFT) {
      rvl->rlflag = YRIGHT;
      for (double& c : rvl->rev_vec) c = -c;
    }
  }
  if (!cflg) {
    w->out = iofCopyWithArea(S, org);
    return w->out != nullptr ? 0 : -3;
  }
  // Widened on each side whose widened edge stays strictly inside the base.
  const double minuv[2] = {umin - ubias > bu0 ? umin - ubias : umin,
                           vmin - vbias > bv0 ? vmin - vbias : vmin};
  const double maxuv[2] = {umax + ubias < bu1 ? umax + ubias : umax,
                           vmax + vbias < bv1 ? vmax + vbias : vmax};
  if (snap) {
    BdgSnpVal("ubias =", "%f", ubias);
    BdgSnpVal("vbias =", "%f", vbias);
    BdgSnpLin("切り取りで使用するPAREA)");
    iofSnpArea("UVMIN =", "UVMAX =", minuv[0], minuv[1], maxuv[0], maxuv[1]);
  }
  w->C = WmPCpySfC(nullptr, S);
  if (w->C == nullptr) return -3;
  bool cut = false;
  YSrf* out = nullptr;
  if (ydsf10(S, minuv, maxuv, tolA, &out) == 0 && out != nullptr) {
    const YParea* op = out->parea_p;
    if (snap && op != nullptr) {
      BdgSnpLinF("org(su:%f, eu:%f, sv:%f, ev:%f)", org.su, org.eu, org.sv, org.ev);
      BdgSnpLinF("out(su:%f, eu:%f, sv:%f, ev:%f)", op->su, op->eu, op->sv, op->ev);
    }
    // A cut that reaches beyond the converter's area is not taken.
    cut = op != nullptr && !(op->su < org.su - utol || op->eu > org.eu + utol ||
                             op->sv < org.sv - vtol || op->ev > org.ev + vtol);
  }
  if (!cut) {
    WmFreeSfC(out);
    w->out = iofCopyWithArea(w->C, org);
    if (w->out == nullptr) return -3;
    w->out->pareaf = YNCONS;
    return 0;
  }
  w->out = out;
  if (S->cbnd_p != nullptr) {
    // The cut surface carries the face's loops in place of its own.
    YCbnd* own = out->cbnd_p;
    if (WmSbCpCbSg(S, out) == nullptr) {
      w->keep_out = true;
      return -6;
    }
    WmFreeCbS2(own);
  }
  out->pareaf = YNCONS;
  if (snap) WmSnpSrf(trcid, "切り取り後の面属性", out, WM_SNP_ALL);
  return 0;
}

}  // namespace

int NSiofChgSrfSY(const NSentRec* ent, std::int32_t nloop, const std::int32_t* nbnd,
                  NSentRec* const* const* bnd, const double* tolA, YSrf** srfP) {
  BDG_TRACE(75466, "NSiofChgSrfSY");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    Bdgsnp("tol", "E", tolA, 2, 2);
    NSfigDmpEnt("新ソルバ形式変換前の面", ent);
  }
  *srfP = nullptr;
  iofFaceWork w;
  int st = iofFaceCut(ent, nloop, nbnd, bnd, tolA, bdg_trc.id(), snap, &w);
  if (st == 0) {
    static const double kBoxTol[2] = {0.01, 0.0015};
    double box[6];
    const int bst = yksb00(w.out, kBoxTol, box);
    if (bst < 0) {
      st = -3;
      w.keep_out = true;
    } else if (bst == 0) {
      w.out->box_effect = YEFFECT;
      std::copy(box, box + 6, w.out->box);
    }
  }
  if (st == 0 || w.keep_out) {
    *srfP = w.out;
  } else {
    WmFreeSfC(w.out);
  }
  WmFreeSfC(w.S);
  WmFreeSfC(w.C);
  if (snap) BdgSnpVal("stat =", "%d", st);
  return st;
}

int NSiofChgSLop(std::int32_t nloop, const std::int32_t* nbnd, NSentRec* const* const* bnd,
                 const double* tolA, YSrf* srf) {
  BDG_TRACE(75462, "NSiofChgSLop");
  const bool snap = bdg_trc.snapping();
  auto end = [&](int st) {
    if (snap) BdgSnpVal("stat =", "%d", st);
    return st;
  };
  srf->pareaf = YNCONS;
  // The loop kinds and segment counts, sized from the face.
  if (nloop < 1 || nloop > INT32_MAX / 8) return end(-1);
  auto* work = static_cast<std::int32_t*>(BmAllocAry(bdg_trc.id(), nloop, 8));
  if (work == nullptr) return end(-1);
  std::int32_t* forms = work;
  std::int32_t* counts = work + nloop;
  for (std::int32_t i = 0; i < nloop; ++i) {
    forms[i] = YREG;
    counts[i] = nbnd[i];
  }
  if (srf->cbnd_p != nullptr) {
    WmFreeCbS2(srf->cbnd_p);
    srf->cbnd_p = nullptr;
    srf->n_bnd = 0;
  }
  YCbnd* loop = WmAllcCbSg(1, srf, nloop, forms, counts);
  BmFreeArea(work);
  if (loop == nullptr) return end(-1);
  for (std::int32_t i = 0; i < nloop; ++i, loop = loop->next_p) {
    YSgm* cur = loop->sgm_p;
    for (std::int32_t j = 0; j < nbnd[i]; ++j) {
      YCrv* crv = nullptr;
      const int st = NSiofChgCrvSY(bnd[i][j], tolA, &crv);
      if (st < 0) return end(st);
      if (st == 1) {
        // A degenerate boundary: the loop loses its last (unfilled) segment.
        YSgm* last = loop->sgm_p->prev_p;
        last->prev_p->next_p = last->next_p;
        last->next_p->prev_p = last->prev_p;
        if (--loop->n_sgm == 0) loop->sgm_p = nullptr;
        continue;
      }
      cur->seg_type = YCRVSEG;
      cur->crv_p = crv;
      cur = cur->next_p;
    }
  }
  if (snap) WmSnpSrf(bdg_trc.id(), "QUENDAR曲面形式", srf, WM_SNP_ALL);
  return end(0);
}
