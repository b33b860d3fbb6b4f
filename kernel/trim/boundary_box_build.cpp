// Building the boundary-box structure of a trimmed surface: one loop record
// per loop with its segment records, period shifts, joints and kind, by
// the surface's periodicity.
#include <algorithm>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/yeval.h"
#include "kernel/trim/trim_internal.h"
#include "kernel/trim/ytrim.h"

namespace {

// The parametric tolerance pair of the loop kinds; the status of the
// conversion (the pair is 0 when it fails).
int Ptol(const YSrf* srf, const double* tol, double* ptol) {
  double ut = 0.0, vt = 0.0;
  const int st = ybsf01(srf, tol, &ut, &vt);
  ptol[0] = std::min(ut, vt);
  ptol[1] = tol[1];
  return st;
}

// Adds a finished loop record to the head's ring and boxes.
void AddLoop(YGpaHead* head, CBOUNDARY_DATA* cbd) {
  ygpaLa1(head, 0, cbd);
  trim::UnionUv(head->boxbase, cbd->boxbase);
  trim::UnionUv(head->boxorg, cbd->boxorg);
}

// Frees a loop record not yet in the head's ring and reports the failure.
int Drop(CBOUNDARY_DATA* cbd, bool snap, const char* msg, int status) {
  trim::FreeLoopRecord(cbd);
  return BdgFail(snap, msg, status);
}

void StartHead(const YSrf* srf, YGpaHead* head) {
  head->srf_side = srf->srf_side;
  trim::EmptyUv(head->boxbase);
  trim::EmptyUv(head->boxorg);
}

// A regular loop on a surface periodic in one or both directions: records,
// shifts, joints, boxes and kind. Messages carry the builder's name.
struct LoopMsgs {
  const char* lcr;
  const char* l0;
  const char* l1;
  const char* l2;
  const char* l4;
};

int PeriodicLoop(YSrf* srf, YCbnd* cbnd, int b, int opt1, const double* tol, const int* st_prd,
                 const double* period, const double* ptol, YGpaHead* head, const LoopMsgs& m,
                 bool snap) {
  auto* cbd = static_cast<CBOUNDARY_DATA*>(ygpaLcr(1));
  if (cbd == nullptr) return BdgFail(snap, m.lcr, -10);
  SEGMENT_DATA* base[2] = {nullptr, nullptr};
  double omax[4];
  if (ygpaL0(srf, cbnd, tol, cbd, b, base, omax) != 0) return Drop(cbd, snap, m.l0, -30);
  if (cbd->seg_n >= 1 && ygpaL1(base, cbd->seg_n, srf->srf_side, st_prd, period) != 0)
    return Drop(cbd, snap, m.l1, -30);
  if (opt1 == 1 && ygpaL2(cbd, b, cbd->seg_n, srf, st_prd, period, tol) != 0)
    return Drop(cbd, snap, m.l2, -30);
  cbd->cbnd_no = b;
  cbd->bnd_form = 1;
  trim::EmptyUv(cbd->boxbase);
  const SEGMENT_DATA* r = cbd->sgd_p;
  for (int k = 0; k < cbd->seg_n; ++k, r = r->next_p) {
    const double moved[4] = {r->box[0] + r->shiftU, r->box[1] + r->shiftV,
                             r->box[2] + r->shiftU, r->box[3] + r->shiftV};
    trim::UnionUv(cbd->boxbase, moved);
  }
  for (int k = 0; k < 4; ++k) cbd->boxorg[k] = omax[k];
  int loop = 0;
  if (ygpaL4(cbd, ptol, &loop) != 0) return Drop(cbd, snap, m.l4, -30);
  cbd->loop = loop;
  AddLoop(head, cbd);
  return 0;
}

}  // namespace

int ygpaJ01(YSrf* srf, int opt1, int /*opt2*/, int /*opt3*/, const double* tol,
            YGpaHead* gpahd_p) {
  BDG_TRACE(BDG_ID_ygpaJ01, "ygpaJ01");
  const bool snap = bdg_trc.snapping();
  StartHead(srf, gpahd_p);
  const int st_prd[2] = {1, 1};
  const double period[2] = {0.0, 0.0};
  YCbnd* cbnd = srf->cbnd_p;
  for (int b = 1; b <= srf->n_bnd && cbnd != nullptr; ++b, cbnd = cbnd->next_p) {
    if (cbnd->bnd_form == YSING) continue;
    auto* cbd = static_cast<CBOUNDARY_DATA*>(ygpaLcr(1));
    if (cbd == nullptr) return BdgFail(snap, "ygpaJ01->ygpaLcr_error1", -10);
    SEGMENT_DATA* base[2] = {nullptr, nullptr};
    double omax[4];
    if (ygpaL0(srf, cbnd, tol, cbd, b, base, omax) != 0)
      return Drop(cbd, snap, "ygpaJ01->ygpaL0 error", -30);
    if (opt1 == 1 && cbd->seg_n >= 1 && ygpaL2(cbd, b, cbd->seg_n, srf, st_prd, period, tol) != 0)
      return Drop(cbd, snap, "ygpaJ01 : ygpaL2 error", -30);
    cbd->cbnd_no = b;
    cbd->bnd_form = 1;
    for (int k = 0; k < 4; ++k) cbd->boxbase[k] = cbd->boxorg[k] = omax[k];
    double ptol[2];
    Ptol(srf, tol, ptol);
    int loop = 0;
    if (ygpaL3(cbd, ptol, &loop) != 0) return Drop(cbd, snap, "ygpaJ01->ygpaL3 error", -30);
    cbd->loop = loop;
    AddLoop(gpahd_p, cbd);
  }
  return 0;
}

int ygpaJ02(YSrf* srf, int opt1, int opt2, int opt3, const double* tol, YGpaHead* gpahd_p) {
  BDG_TRACE(BDG_ID_ygpaJ02, "ygpaJ02");
  const bool snap = bdg_trc.snapping();
  if (opt1 < 0 || opt2 < 0 || opt3 < 0) return BdgFail(snap, "ygpaJ02->input_arg_error", -1);
  StartHead(srf, gpahd_p);
  double period[2];
  int st_prd[2];
  if (yibs02(srf->bsrf_p, period, st_prd) < 0) return BdgFail(snap, "ygpaJ02->yibs02_error", -30);
  for (int d = 0; d < 2; ++d)
    if (st_prd[d] != 0) period[d] = 0.0;
  double ptol[2];
  Ptol(srf, tol, ptol);
  const LoopMsgs msgs{"ygpaJ02->ygpaLcr_error1", "ygpaJ02->ygpaL0 error", "ygpaJ02->ygpaL1 error",
                      "ygpaJ02->ygpaL2 error", "ygpaJ02->ygpaL4 error"};
  YCbnd* cbnd = srf->cbnd_p;
  for (int b = 1; b <= srf->n_bnd && cbnd != nullptr; ++b, cbnd = cbnd->next_p) {
    if (cbnd->bnd_form != YSING) {
      const int st = PeriodicLoop(srf, cbnd, b, opt1, tol, st_prd, period, ptol, gpahd_p, msgs, snap);
      if (st != 0) return st;
      continue;
    }
    const YSgm* pseg = cbnd->sgm_p;
    if (pseg == nullptr || pseg->seg_type != YPNTSEG || pseg->xyz_p == nullptr)
      return BdgFail(snap, "ygpaJ02->yksfJ2_error", -30);
    const double pnt[3] = {pseg->xyz_p->x, pseg->xyz_p->y, pseg->xyz_p->z};
    double xyz[3], uv[2];
    int flag = 0;
    if (yksfJ2(srf, pnt, tol, xyz, uv, &flag) < 0) return BdgFail(snap, "ygpaJ02->yksfJ2_error", -30);
    if (flag < 1 || flag > 4 || opt2 != 1) continue;
    auto* cbd = static_cast<CBOUNDARY_DATA*>(ygpaLcr(1));
    if (cbd == nullptr) return BdgFail(snap, "ygpaJ02->ygpaLcr_error1", -10);
    auto* seg = static_cast<SEGMENT_DATA*>(ygpaLcr(2));
    if (seg == nullptr) return Drop(cbd, snap, "ygpaJ02->ygpaLcr_error2", -10);
    cbd->cbnd_no = b;
    cbd->bnd_form = 2;
    cbd->loop = 0;
    seg->cbnd_no = b;
    seg->seg_no = 1;
    seg->seg_form = 4;
    seg->shift_form = 0;
    seg->spnt_pole = seg->epnt_pole = flag;
    const double lo[2] = {uv[0], uv[1]};
    const double hi[2] = {uv[0] + period[0], uv[1] + period[1]};
    seg->box[0] = lo[0], seg->box[1] = lo[1], seg->box[2] = hi[0], seg->box[3] = hi[1];
    const bool start_pole = flag == 1 || flag == 2;
    const bool forward = start_pole == (srf->srf_side == TRUE);
    const double* s = forward ? lo : hi;
    const double* e = forward ? hi : lo;
    seg->spnt[0] = s[0], seg->spnt[1] = s[1], seg->spnt[2] = 0.0;
    seg->epnt[0] = e[0], seg->epnt[1] = e[1], seg->epnt[2] = 0.0;
    for (int k = 0; k < 4; ++k) cbd->boxbase[k] = cbd->boxorg[k] = seg->box[k];
    ygpaLa2(cbd, 0, seg);
    AddLoop(gpahd_p, cbd);
  }
  return 0;
}

int ygpaJ04(YSrf* srf, int opt1, int opt2, int opt3, const double* tol, YGpaHead* gpahd_p) {
  BDG_TRACE(BDG_ID_ygpaJ04, "ygpaJ04");
  const bool snap = bdg_trc.snapping();
  if (opt1 < 0 || opt2 < 0 || opt3 < 0) return BdgFail(snap, "ygpaJ04->input arg error", -1);
  StartHead(srf, gpahd_p);
  double ptol[2];
  if (Ptol(srf, tol, ptol) != 0) return BdgFail(snap, "ygpaJ04->ybsf01 error", -30);
  double hu[2], hv[2];
  if (ygpaL5(srf->bsrf_p, hu, hv) != 0) return BdgFail(snap, "ygpaJ04->ygpaL5 error", -30);
  if (srf->n_bnd < 1 || srf->cbnd_p == nullptr) {
    const double box[4] = {hu[0], hv[0], hu[1], hv[1]};
    for (int k = 0; k < 4; ++k) gpahd_p->boxbase[k] = gpahd_p->boxorg[k] = box[k];
    return 0;
  }
  double period[2];
  int st_prd[2];
  if (yibs02(srf->bsrf_p, period, st_prd) < 0) return BdgFail(snap, "ygpaJ04->yibs02 error", -9);
  const LoopMsgs msgs{"ygpaJ04->ygpaLcr_error1", "ygpaJ04->ygpaL0 error", "ygpaJ04->ygpaL1 error",
                      "ygpaJ04->ygpaL2 error", "ygpaJ04->ygpaL4 error"};
  YCbnd* cbnd = srf->cbnd_p;
  for (int b = 1; b <= srf->n_bnd && cbnd != nullptr; ++b, cbnd = cbnd->next_p) {
    if (cbnd->bnd_form == YSING) continue;
    const int st = PeriodicLoop(srf, cbnd, b, opt1, tol, st_prd, period, ptol, gpahd_p, msgs, snap);
    if (st != 0) return st;
  }
  return 0;
}

int ygpaJ0(YSrf* srf, int opt1, int opt2, int opt3, const double* tol, YGpaHead** gpahd_p) {
  BDG_TRACE(BDG_ID_ygpaJ0, "ygpaJ0");
  const bool snap = bdg_trc.snapping();
  *gpahd_p = nullptr;
  if (tol == nullptr || !(tol[0] > 0.0) || !(tol[1] > 0.0))
    return BdgFail(snap, "ygpaJ0->input tol error", -31);
  if (opt1 < 0 || opt2 < 0 || opt3 < 0) return BdgFail(snap, "ygpaJ0->input arg error", -1);
  double period[2];
  int st_prd[2];
  if (srf == nullptr || srf->bsrf_p == nullptr || yibs02(srf->bsrf_p, period, st_prd) < 0)
    return BdgFail(snap, "ygpaJ0->yibs02 error", -9);
  auto* head = static_cast<YGpaHead*>(ygpaLcr(0));
  if (head == nullptr) return BdgFail(snap, "ygpaJ0->ygpaLcr error", -10);
  int st;
  const char* msg;
  if (st_prd[0] == 1 && st_prd[1] == 1) {
    st = ygpaJ01(srf, opt1, opt2, opt3, tol, head);
    msg = "ygpaJ0->ygpaJ01 error";
  } else if (st_prd[0] == 0 && st_prd[1] == 0) {
    st = ygpaJ04(srf, opt1, opt2, opt3, tol, head);
    msg = "ygpaJ0->ygpaJ04 error";
  } else {
    st = ygpaJ02(srf, opt1, opt2, opt3, tol, head);
    msg = "ygpaJ0->ygpaJ02 error";
  }
  if (st < 0) {
    // The records made so far are not handed out.
    ygpaLdl(head);
    return BdgFail(snap, msg, -30);
  }
  *gpahd_p = head;
  ygpaLpr(head);
  return 0;
}
