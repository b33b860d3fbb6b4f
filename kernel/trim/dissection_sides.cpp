// The side of a curve on a trimmed surface between two crossings with the
// boundary: by the side of the boundary curve on which sample points lie,
// or by the in/out test of sample points; and the states before and after
// every crossing of a dissection list.
#include <cmath>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/curvequery/ynearest.h"
#include "kernel/surfacequery/ysurfacequery.h"
#include "kernel/trim/trim_internal.h"
#include "kernel/trim/ytrim.h"

int ydscL4(YSrf* srf, const YCrv* crv3_p, double t0, double t1, int num, const double* tol) {
  BDG_TRACE(BDG_ID_ydscL4, "ydscL4");
  const bool snap = bdg_trc.snapping();
  const double d = (t1 - t0) / num;
  bool any = false;
  for (int k = 0; k < num; ++k) {
    double p[3];
    if (yvcv00(crv3_p->bcrv_p, t0 + k * d, 0, p) < 0) return BdgFail(snap, "ydscL4->yvcv00--ERR", -30);
    double uv[2];
    int uvio = 0;
    const int st = yvsp01(srf->bsrf_p, p, tol, uv, &uvio);
    if (st < 0) return BdgFail(snap, "ydscL4->yvsp01--ERR", -30);
    if (st == 1 || uvio == 1) continue;
    any = true;
    const int code = ykio10(srf, uv, tol);
    if (code < 0) return BdgFail(snap, "ydscL4->ykio10--ERR", -30);
    if (code == 2) return 2;
    if (code == 0) return 1;
  }
  return any ? 3 : 2;
}

namespace {

// The segment of the surface whose 3D curve is crv; null when none.
const YSgm* SegmentOf(const YSrf* srf, const YCrv* crv) {
  const YCbnd* cb = srf->cbnd_p;
  for (int b = 0; b < srf->n_bnd && cb != nullptr; ++b, cb = cb->next_p) {
    const YSgm* g = cb->sgm_p;
    for (int s = 0; s < cb->n_sgm && g != nullptr; ++s, g = g->next_p)
      if (g->seg_type == YCRVSEG && g->crv_p == crv) return g;
  }
  return nullptr;
}

// The neighbour of the segment of *crvb that has an end within tol[0] of
// h: it becomes *crvb. 1 found; 0 none; -30 an end failed.
int Neighbour(const YSrf* srf, const YCrv** crvb, const double* h, const double* tol) {
  const YSgm* g = SegmentOf(srf, *crvb);
  if (g == nullptr) return 0;
  for (const YSgm* n : {g->next_p, g->prev_p}) {
    if (n == nullptr || n->seg_type != YCRVSEG) continue;
    for (int end = 0; end < 2; ++end) {
      double q[3];
      if (yvtp00(n->crv_p, end, q) < 0) return -30;
      if (zqDist2(3, q, h) < tol[0] * tol[0]) {
        *crvb = n->crv_p;
        return 1;
      }
    }
  }
  return 0;
}

}  // namespace

int ydscL3(YSrf* srf, const YCrv* crv3_p, const YCrv* crvb_p, double t0, double t1, int num,
           const double* tol) {
  BDG_TRACE(BDG_ID_ydscL3, "ydscL3");
  const bool snap = bdg_trc.snapping();
  const double step = (t1 - t0) / num;
  const YCrv* crvb = crvb_p;
  for (int k = 1; k < num; ++k) {
    const double t = t0 + k * step;
    double p[3];
    if (yvcv00(crv3_p->bcrv_p, t, 0, p) < 0) return BdgFail(snap, "ydscL3->yvcv00--ERR", -30);
    double h[3], ht = 0.0, hd = 0.0;
    int hs = 0;
    if (ynpc10(3, p, crvb->bcrv_p, tol, h, &ht, &hd, &hs) < 0)
      return BdgFail(snap, "ydscL3->ynpc10--ERR", -30);
    double hm = ht;
    const int im = yicv04(crvb, ht, &hm);
    if (im < 0) return BdgFail(snap, "ydscL3->yicv04--ERR", -30);
    if (im == 1 || hs == 1) {
      // The boundary curve does not cover the sample: ask the in/out test.
      const int ans = ydscL4(srf, crv3_p, t - step, t1, 3, tol);
      if (ans < 0) return BdgFail(snap, "ydscL3->ydscL4--ERR", -30);
      return ans;
    }
    if (zqDist2(3, p, h) <= tol[0] * tol[0]) continue;
    double val[9];
    if (yvcv00(crvb->bcrv_p, hm, 1, val) < 0) return BdgFail(snap, "ydscL3->yvcv00--ERR", -30);
    const int dir = yicv01(crvb);
    if (dir < 0) return BdgFail(snap, "ydscL3->yicv01--ERR", -30);
    double tan[3] = {val[3], val[4], val[5]};
    if (dir == 1)
      for (double& c : tan) c = -c;
    double uv[2];
    int uvio = 0;
    if (yvsp01(srf->bsrf_p, h, tol, uv, &uvio) < 0) return BdgFail(snap, "ydscL3->yvsp01--ERR", -30);
    double sval[30], nrm[3];
    if (yvsf00(srf->bsrf_p, uv, 1, sval, nrm) < 0) return BdgFail(snap, "ydscL3->yvsf00--ERR", -30);
    double dvec[3] = {h[0] - p[0], h[1] - p[1], h[2] - p[2]};
    const double dl = std::sqrt(zqDot(3, dvec, dvec));
    for (double& c : dvec) c /= dl;
    const double tl = std::sqrt(zqDot(3, tan, tan));
    double cosa = tl > 0.0 ? zqDot(3, dvec, tan) / tl : 0.0;
    cosa = cosa > 1.0 ? 1.0 : (cosa < -1.0 ? -1.0 : cosa);
    const double deg = std::acos(cosa) * 57.29577951308232;
    if (deg < 10.0 || deg > 170.0) {
      // The nearest point sits at an end of the boundary curve: hand over
      // to the neighbouring segment that starts or ends there.
      const int nb = Neighbour(srf, &crvb, h, tol);
      if (nb < 0) return BdgFail(snap, "ydscL3->yvtp00--ERR", -30);
      if (nb == 1) continue;
    }
    double len = 0.0, s[3];
    zqUnitCross(dvec, tan, &len, s);
    const double d = zqDot(3, s, nrm);
    const bool left = srf->srf_side == TRUE;
    if (d > tol[0]) return left ? 1 : 2;
    if (d < -tol[0]) return left ? 2 : 1;
  }
  return 3;
}

int ydscK05(YSrf* srf, const YCrv* crv3_p, const double* tol, YDscHead* dschd) {
  BDG_TRACE(BDG_ID_ydscK05, "ydscK05");
  const bool snap = bdg_trc.snapping();
  if (dschd == nullptr || dschd->set_p == nullptr) return 0;
  const int n = dschd->set_num;
  YDscSet* st = dschd->set_p;
  auto side = [&](const YDscData* d, double t0, double t1) {
    if (d->sgm_p != nullptr) return ydscL3(srf, crv3_p, d->sgm_p->crv_p, t0, t1, 4, tol);
    return ydscL4(srf, crv3_p, t0, t1, 4, tol);
  };
  for (int i = 0; i < n; ++i, st = st->next_p) {
    YDscData* d = st->start_p;
    for (int k = 0; k < st->num; ++k, d = d->next_p) {
      if (d->cros_flag == 1) continue;
      if (d->cros_prev == 0) {
        if (i == 0 && n >= 2) {
          d->cros_prev = 4;
        } else {
          const int ans = side(d, st->cs3prm, st->prev_p->cs3prm);
          if (ans < 0)
            return BdgFail(snap, d->sgm_p != nullptr ? "ydscK05->ydscL3(prev)--ERR"
                                                     : "ydscK05->ydscL4(prev)--ERR", -30);
          d->cros_prev = ans;
        }
      }
      if (d->cros_post == 0) {
        if (i == n - 1 && n >= 2) {
          d->cros_post = 4;
        } else {
          const int ans = side(d, st->cs3prm, st->next_p->cs3prm);
          if (ans < 0)
            return BdgFail(snap, d->sgm_p != nullptr ? "ydscK05->ydscL3(post)--ERR"
                                                     : "ydscK05->ydscL4(post)--ERR", -30);
          d->cros_post = ans;
        }
      }
      d->cros_flag = 1;
    }
  }
  return 0;
}
