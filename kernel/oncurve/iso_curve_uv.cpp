// The iso curve of a surface paired with its uv line, and the range of a uv
// curve between two uv points.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/curvequery/ynearest.h"
#include "kernel/oncurve/oncurve_internal.h"
#include "kernel/oncurve/yoncurve.h"

int yspr02(YSrf* srf, int dir_prm, double prm, const double* tol, YCrv** ocrv2_p,
           YCrv** ocrv3_p) {
  BDG_TRACE(63185, "yspr02");
  const bool snap = bdg_trc.snapping();
  *ocrv2_p = nullptr;
  *ocrv3_p = nullptr;
  if (!(tol[0] > 0.0) || !(tol[1] > 0.0)) return BdgFail(snap, "yspr02--tol error", -31);
  if (dir_prm != 0 && dir_prm != 1) return BdgFail(snap, "yspr02--arg error", -1);
  if (std::fabs(prm) > 1e10) {
    if (snap) BdgSnpLin("yspr02--prm illegal");
    return -1;
  }
  YCrv* crv3 = nullptr;
  int st = yspr00(srf, dir_prm, prm, tol, &crv3);
  if (st == -2) return -2;
  if (st < 0) return BdgFail(snap, "yspr02--yspr00 error", st);
  auto fail = [&](const char* msg) {
    if (WmFreeCvC(crv3) != 0 && snap) BdgSnpLin("yspr02:WmFreeCvC error");
    return BdgFail(snap, msg, -30);
  };
  double tu[2];
  double tv[2];
  int cu = 0;
  int cv = 0;
  if (yibs05(srf->bsrf_p, tu, tv, &cu, &cv) < 0) return fail("yspr02--yibs05 error");
  const double* rng = dir_prm == 0 ? tv : tu;
  const int code = dir_prm == 0 ? cv : cu;
  const double pnt[3] = {dir_prm == 0 ? prm : 0.0, dir_prm == 0 ? 0.0 : prm, 0.0};
  const double dir[3] = {dir_prm == 0 ? 0.0 : 1.0, dir_prm == 0 ? 1.0 : 0.0, 0.0};
  YCrv* crv2 = nullptr;
  if (ygln00(2, 1, pnt, dir, tol, &crv2) != 0) return fail("yspr02--ygln00 error");
  YaPrmRange* r = crv2->prm_range_p;
  switch (code) {
    case 0:
      crv2->ltyp = YLSEG;
      *r = {YBND, rng[0], rng[1]};
      break;
    case 1:
      crv2->ltyp = YHINFLIN;
      *r = {YLBND, rng[0], 0.0};
      break;
    case 2:
      crv2->ltyp = YHINFLIN;
      *r = {YUBND, 0.0, rng[1]};
      break;
    default: break;
  }
  *ocrv2_p = crv2;
  *ocrv3_p = crv3;
  return 0;
}

int yxss00Jc(YCrv* crv, const double* suv, const double* euv, const double* tol, double* ts,
             double* te) {
  BDG_TRACE(63804, "yxss00Jc");
  const bool snap = bdg_trc.snapping();
  double t[2] = {0.0, 0.0};
  const double* pts[2] = {suv, euv};
  for (int i = 0; i < 2; ++i) {
    const double p[3] = {pts[i][0], pts[i][1], 0.0};
    double hpnt[3];
    double dist = 0.0;
    int hstat = 0;
    if (ynpc10(2, p, crv->bcrv_p, tol, hpnt, &t[i], &dist, &hstat) < 0)
      return BdgFail(snap, "yxss00Jc:ynpc10---ERR", -30);
    if (dist > tol[0]) return BdgFail(snap, "yxss00Jc:ynpc10(dist)---ERR", -9);
  }
  *ts = std::fmin(t[0], t[1]);
  *te = std::fmax(t[0], t[1]);
  return 0;
}

int ysprT1(int crv_num, YCrv** crv3_p, YCrv** crv2_p, int pc_flag, YHead** head_p) {
  BDG_TRACE(60768, "ysprT1");
  const bool snap = bdg_trc.snapping();
  *head_p = nullptr;
  if (pc_flag != 0 && pc_flag != 1) return BdgFail(-1);
  for (int i = 0; i < crv_num; ++i)
    if (crv3_p[i] == nullptr || crv2_p[i] == nullptr) return BdgFail(-1);
  YHead* head = WmAllcCnH(YHCS);
  if (head == nullptr) return BdgFail(snap, "WmAllcCnH error", -10);
  for (int i = 0; i < crv_num; ++i) {
    YChain* node = WmAllcCnCD(1, head, YCS);
    if (node == nullptr) {
      // The curves stay the caller's: take them out before the list goes.
      YChain* first = head->common_p->start_chain_p;
      YChain* c = first;
      while (c != nullptr) {
        auto* d = static_cast<YCsData*>(c->data_p_p);
        d->xyz_crv_p = nullptr;
        d->uv_crv_p = nullptr;
        c = c->next_p == first ? nullptr : c->next_p;
      }
      WmFreeCn(head);
      return BdgFail(snap, "WmAllcCnCD error", -10);
    }
    auto* d = static_cast<YCsData*>(node->data_p_p);
    d->xyz_crv_p = crv3_p[i];
    d->uv_crv_p = pc_flag == 1 ? crv2_p[i] : nullptr;
    d->npoi_on = 0;
    d->p_on_c_p = nullptr;
  }
  *head_p = head;
  return 0;
}
