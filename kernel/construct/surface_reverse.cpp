// Reversal of a trimmed surface in place: the side flag flips and every
// curve loop runs the other way, its 3D curves and valid uv curves
// reversed and its segment ring turned round.
#include "base/bdg.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/surface_internal.h"
#include "kernel/construct/ysurface.h"

int yrsf05(YSrf* srf_p) {
  BDG_TRACE(63799, "yrsf05");
  const bool snap = bdg_trc.snapping();
  auto fail = [&](int status, const char* msg) {
    if (snap) BdgSnpLin(msg);
    BdgErrSts(status);
    return status;
  };
  if (srf_p == nullptr) return fail(-1, "yrsf05 : srf_p=NULL error ");
  // A refused base surface is a failure; the surface stays unchanged.
  if (yibs00(srf_p->bsrf_p) != 0) return fail(-9, "yrsf05 : yibs00 error ");
  if (srf_p->n_bnd > 0 && srf_p->cbnd_p == nullptr) return fail(-2, "yrsf05 : srf_p->cbnd error ");
  srf_p->srf_side = srf_p->srf_side == TRUE ? FALSE : TRUE;
  if (srf_p->mtype == YINFPLANE) return 0;

  // Ranges of the 3D curves, then of the valid uv curves.
  for (int pass = 0; pass < 2; ++pass) {
    if (pass == 1 && srf_p->uv_effect != YEFFECT) break;
    YCbnd* loop = srf_p->cbnd_p;
    for (int l = 0; l < srf_p->n_bnd && loop != nullptr; ++l, loop = loop->next_p) {
      if (loop->bnd_form == YSING) continue;
      YSgm* seg = loop->sgm_p;
      for (int k = 0; k < loop->n_sgm && seg != nullptr; ++k, seg = seg->next_p) {
        YCrv* c = pass == 0 ? seg->crv_p : seg->prm_crv_p;
        if (c == nullptr || yrcv05(c) < 0)
          return fail(-2, pass == 0 ? "yrsf05 : yrcv05(xyz) error " : "yrsf05 : yrcv05(uv) error ");
      }
    }
  }
  // The segment rings of loops of more than two segments turn round.
  YCbnd* loop = srf_p->cbnd_p;
  for (int l = 0; l < srf_p->n_bnd && loop != nullptr; ++l, loop = loop->next_p) {
    if (loop->bnd_form == YSING || loop->n_sgm <= 2) continue;
    YSgm* seg = loop->sgm_p;
    for (int k = 0; k < loop->n_sgm && seg != nullptr; ++k) {
      YSgm* next = seg->next_p;
      seg->next_p = seg->prev_p;
      seg->prev_p = next;
      seg = next;
    }
  }
  return 0;
}
