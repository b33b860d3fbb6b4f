// Segment records of a boundary loop: their uv boxes and end points, the
// pole flags of their 3D ends and the whole-period shifts that chain them
// on a periodic surface; the parameter box of a base surface.
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/yboxes.h"
#include "kernel/trim/trim_internal.h"
#include "kernel/trim/ytrim.h"

int yksfJ2(const YSrf* srf_p, const double* ixyz_p, const double* tol, double* xyz_p,
           double* uv_p, int* poleflag) {
  BDG_TRACE(BDG_ID_yksfJ2, "yksfJ2");
  const bool snap = bdg_trc.snapping();
  for (int k = 0; k < 3; ++k) xyz_p[k] = 0.0;
  uv_p[0] = uv_p[1] = 0.0;
  *poleflag = 0;
  if (srf_p == nullptr || srf_p->bsrf_p == nullptr) return BdgFail(snap, "yksfJ2->yibs03 error", -9);
  YPoleInf* pi = nullptr;
  const int st = yibs03(srf_p->bsrf_p, &pi);
  if (st < 0) return BdgFail(snap, "yksfJ2->yibs03 error", -9);
  if (pi == nullptr) return 1;
  struct Trial {
    bool exists;
    const double* xyz;
    double par;
    int flag;
    int dir;
  };
  const bool us = pi->poleu == YS || pi->poleu == YB;
  const bool ue = pi->poleu == YE || pi->poleu == YB;
  const bool vs = pi->polev == YS || pi->polev == YB;
  const bool ve = pi->polev == YE || pi->polev == YB;
  const Trial trials[4] = {{us, pi->str_poleu_xyz, pi->str_poleu_par, 1, 0},
                           {ue, pi->end_poleu_xyz, pi->end_poleu_par, 3, 0},
                           {vs, pi->str_polev_xyz, pi->str_polev_par, 2, 1},
                           {ve, pi->end_polev_xyz, pi->end_polev_par, 4, 1}};
  const double lim = tol[0] * tol[0];
  for (const Trial& t : trials) {
    if (!t.exists) continue;
    double d2 = 0.0;
    for (int k = 0; k < 3; ++k) {
      xyz_p[k] = t.xyz[k];
      d2 += (t.xyz[k] - ixyz_p[k]) * (t.xyz[k] - ixyz_p[k]);
    }
    if (d2 < lim) {
      *poleflag = t.flag;
      uv_p[t.dir] = t.par;
      return 0;
    }
  }
  return 1;
}

int ygpaL0(YSrf* srf, YCbnd* cbnd, const double* tol, CBOUNDARY_DATA* cbd_p, int cbnd_no,
           SEGMENT_DATA** base_p, double* omaxsgbox) {
  BDG_TRACE(BDG_ID_ygpaL0, "ygpaL0");
  const bool snap = bdg_trc.snapping();
  trim::EmptyUv(omaxsgbox);
  base_p[0] = base_p[1] = nullptr;
  if (cbnd == nullptr || cbd_p == nullptr || cbnd_no < 1)
    return BdgFail(snap, "ygpaL0->input_arg_error", -1);
  const double tol0[2] = {0.0, 0.0};
  YSgm* sgm = cbnd->sgm_p;
  for (int s = 1; s <= cbnd->n_sgm && sgm != nullptr; ++s, sgm = sgm->next_p) {
    if (sgm->seg_type != YCRVSEG) continue;
    auto* rec = static_cast<SEGMENT_DATA*>(ygpaLcr(2));
    if (rec == nullptr) return BdgFail(snap, "ygpaL0->ygpaLcr_error2", -10);
    rec->cbnd_no = cbnd_no;
    rec->seg_no = s;
    rec->seg_form = 1;
    rec->shift_form = 0;
    rec->seg_p = sgm;
    // Linked first, so that the structure's release also takes a record
    // whose filling fails.
    ygpaLa2(cbd_p, 0, rec);
    double box[6];
    if (ykcb00(sgm->prm_crv_p, tol0, box) != 0) return BdgFail(snap, "ygpaL0:ykcb00_error", -30);
    rec->box[0] = box[0];
    rec->box[1] = box[1];
    rec->box[2] = box[3];
    rec->box[3] = box[4];
    trim::UnionUv(omaxsgbox, rec->box);
    double p[3];
    if (yvtp00(sgm->prm_crv_p, 0, p) < 0) return BdgFail(snap, "ygpaL0:yvtp00_error1", -30);
    rec->spnt[0] = p[0], rec->spnt[1] = p[1], rec->spnt[2] = 0.0;
    if (yvtp00(sgm->prm_crv_p, 1, p) < 0) return BdgFail(snap, "ygpaL0:yvtp00_error2", -30);
    rec->epnt[0] = p[0], rec->epnt[1] = p[1], rec->epnt[2] = 0.0;
    double xyz[3], uv[2];
    for (int end = 0; end < 2; ++end) {
      if (yvtp00(sgm->crv_p, end, p) < 0)
        return BdgFail(snap, end == 0 ? "ygpaL0:yvtp00_error3" : "ygpaL0:yvtp00_error4", -30);
      int flag = 0;
      if (yksfJ2(srf, p, tol, xyz, uv, &flag) < 0) return BdgFail(snap, "ygpaL0->yksfJ2_error", -30);
      (end == 0 ? rec->spnt_pole : rec->epnt_pole) = flag;
    }
    rec->shiftU = rec->shiftV = 0.0;
    for (int d = 0; d < 2; ++d)
      if (base_p[d] == nullptr || rec->box[d] < base_p[d]->box[d]) base_p[d] = rec;
  }
  return 0;
}

namespace {

// The whole-period shift of next against the shifted end e of the record
// before it; half is the half-width of the window of opt 0.
void PeriodShift(double e, double s, double p, int opt, double half, int* form, double* shift) {
  double sh = 0.0;
  int steps = 0;
  auto outside = [&](double d) {
    if (opt == 1) return !(d >= 0.0 && d < p);
    if (opt == -1) return !(d > -p && d <= 0.0);
    return !(d > -half && d < half);
  };
  double d = s + sh - e;
  while (outside(d) && steps < 100) {
    if (d >= 0.0)
      sh -= p;
    else
      sh += p;
    ++steps;
    d = s + sh - e;
  }
  *form = steps > 0 ? 1 : 0;
  *shift = sh;
}

double ShiftIn(const SEGMENT_DATA* r, int dir) { return dir == 0 ? r->shiftU : r->shiftV; }

}  // namespace

int ygpaL1_01(const SEGMENT_DATA* prev, const SEGMENT_DATA* next, int prd_dir, double prd_leng,
              int opt, int* form, double* shift) {
  BDG_TRACE(BDG_ID_ygpaL1_01, "ygpaL1_01");
  const double e = prev->epnt[prd_dir] + ShiftIn(prev, prd_dir);
  PeriodShift(e, next->spnt[prd_dir], prd_leng, opt, prd_leng / 2.0 + 1e-14, form, shift);
  return 0;
}

int ygpaJ04_01(const CBOUNDARY_DATA* cbd1, const CBOUNDARY_DATA* cbd2, int prd_dir,
               double prd_leng, int opt, int* form, double* shift) {
  BDG_TRACE(BDG_ID_ygpaJ04_01, "ygpaJ04_01");
  const SEGMENT_DATA* prev = cbd1->sgd_p;
  const SEGMENT_DATA* next = cbd2->sgd_p;
  const double e = prev->epnt[prd_dir] + ShiftIn(prev, prd_dir);
  PeriodShift(e, next->spnt[prd_dir], prd_leng, opt, prd_leng, form, shift);
  return 0;
}

int ygpaL1(SEGMENT_DATA** base_p, int nsgm, int srf_side, const int* st_prd,
           const double* period) {
  BDG_TRACE(BDG_ID_ygpaL1, "ygpaL1");
  const bool snap = bdg_trc.snapping();
  if (base_p == nullptr || base_p[0] == nullptr || base_p[1] == nullptr || nsgm < 1)
    return BdgFail(snap, "ygpaL1->input_arg_error", -1);
  if (nsgm == 1) return 0;
  const bool left = srf_side == TRUE;
  for (int dir = 0; dir < 2; ++dir) {
    if (st_prd[dir] != 0) continue;
    SEGMENT_DATA* prev = base_p[dir];
    SEGMENT_DATA* next = prev->next_p;
    for (int k = 0; k < nsgm - 1; ++k) {
      int opt = 0;
      const int pole = prev->epnt_pole;
      if (dir == 0) {
        if (pole == 2) opt = left ? 1 : -1;
        if (pole == 4) opt = left ? -1 : 1;
      } else {
        if (pole == 1) opt = left ? -1 : 1;
        if (pole == 3) opt = left ? 1 : -1;
      }
      int form = 0;
      double shift = 0.0;
      ygpaL1_01(prev, next, dir, period[dir], opt, &form, &shift);
      if (dir == 0) {
        next->shift_form = form;
        next->shiftU = shift;
      } else {
        next->shiftV = shift;
        if (form == 1) next->shift_form = next->shift_form == 1 ? 3 : 2;
      }
      prev = next;
      next = next->next_p;
    }
  }
  return 0;
}

int ygpaL5(const YBsrf* bsrf, double* hu, double* hv) {
  BDG_TRACE(BDG_ID_ygpaL5, "ygpaL5");
  const bool snap = bdg_trc.snapping();
  hu[0] = hv[0] = -trim::kBoxOpen;
  hu[1] = hv[1] = trim::kBoxOpen;
  if (bsrf == nullptr) return BdgFail(snap, "ygpaL5:input_data_error", -30);
  int stu = 1, stv = 1;
  if (yibs01(bsrf, hu, hv, &stu, &stv) < 0) return BdgFail(snap, "ygpaL5:yibs01_error", -30);
  double tu[2], tv[2];
  int ku = 3, kv = 3;
  if (yibs05(bsrf, tu, tv, &ku, &kv) < 0) return BdgFail(snap, "ygpaL5:yibs05_error", -30);
  // Kinds: 0 both ends finite, 1 only the lower, 2 only the upper, 3 neither.
  auto cut = [](double* h, const double* t, int kind) {
    if ((kind == 0 || kind == 1) && t[0] > h[0]) h[0] = t[0];
    if ((kind == 0 || kind == 2) && t[1] < h[1]) h[1] = t[1];
  };
  cut(hu, tu, ku);
  cut(hv, tv, kv);
  return 0;
}
