// The pieces of an iso-parameter curve that lie inside a trimmed surface.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/oncurve/oncurve_internal.h"
#include "kernel/oncurve/yoncurve.h"
#include "kernel/trim/ytrim.h"

namespace {

// The stretches of the dissection as curves on the surface; a list whose
// dissection of the iso line is not decisive is made again by the general
// path. 0 and *head_p (may stay null: nothing inside); 1 nothing inside;
// -10; -30.
int Dissect(YSrf* srf, YCrv* crv3, YCrv* crv2, int pc_flag, int dir_prm, double prm,
            const double* tol, YHead** head_p, bool snap) {
  YDscHead* dsc = nullptr;
  auto drop = [&]() {
    if (dsc != nullptr) ydscLdl(dsc);
    dsc = nullptr;
  };
  auto fail = [&](const char* msg, int st) {
    drop();
    return BdgFail(snap, msg, st);
  };
  if (srf->pareaf == YCONBSF) {
    const int st = ydscJ3(srf, crv3, crv2, dir_prm, prm, tol, &dsc);
    if (st < 0) return fail("yspr01->ydscJ3---ERR", -30);
    if (st > 0) {
      drop();
      return 1;
    }
    YHead* head = WmAllcCnH(YHCS);
    if (head == nullptr) return fail("yspr01->WmAllcCnH---ERR", -10);
    YDscSet* first = dsc->set_p;
    YDscSet* after = first != nullptr ? first->next_p : nullptr;
    if (ywconsfJ5(srf, head, crv3, crv2, pc_flag, first, after, tol) < 0) {
      WmFreeCn(head);
      return fail("yspr01->ywconsfJ5---ERR", -30);
    }
    drop();
    *head_p = head;
    return 0;
  }
  int st = ydscJ1(srf, crv3, crv2, dir_prm, prm, tol, &dsc);
  if (st < 0) return fail("yspr01->ydscJ1---ERR", -30);
  if (st > 0) {
    drop();
    st = ydscJ0(srf, crv3, crv2, tol, &dsc);
    if (st < 0) return fail("yspr01->ydscJ0---ERR", -30);
    if (st > 0) {
      drop();
      return 1;
    }
  }
  if (ywconsfJ0(srf, dsc, pc_flag, tol, head_p) < 0) {
    *head_p = nullptr;
    return fail("yspr01->ywconsfJ0---ERR", -30);
  }
  drop();
  return 0;
}

}  // namespace

int yspr01(YSrf* srf, int pc_flag, int dir_prm, double prm, const double* tol, YHead** ohead_p) {
  BDG_TRACE(63181, "yspr01");
  const bool snap = bdg_trc.snapping();
  *ohead_p = nullptr;
  if (snap) {
    BdgSnpVal("pc_flag", "%d", pc_flag);
    BdgSnpVal("dir_prm", "%d", dir_prm);
    BdgSnpVal("prm", "%E", prm);
  }
  if (pc_flag != 0 && pc_flag != 1) return BdgFail(snap, "yspr01--YEPCFLAG", -2);
  if (dir_prm != 0 && dir_prm != 1) return BdgFail(snap, "yspr01--YEDIR", -1);
  if (prm < -1e10 || prm > 1e10) {
    if (snap) BdgSnpLin("yspr01--prm illegal");
    return 1;
  }
  if (!(tol[0] > 0.0) || !(tol[1] > 0.0)) return BdgFail(snap, "yspr01--YETOL", -31);
  if (yibs00(srf->bsrf_p) != 0) return BdgFail(snap, "yspr01--ERR_SRF", -50);
  double period[2];
  int st_prd[2];
  if (yibs02(srf->bsrf_p, period, st_prd) < 0) return BdgFail(snap, "yspr01: yibs02--ERR", -30);
  // A held parameter that vanishes beside the period is the seam itself.
  if (st_prd[dir_prm] == 0) {
    if (period[dir_prm] + prm == period[dir_prm]) prm = 0.0;
  } else if (const YParea* a = srf->parea_p; a != nullptr) {
    const bool out = dir_prm == 0 ? (prm < a->su || prm > a->eu) : (prm < a->sv || prm > a->ev);
    if (out) {
      if (snap) BdgSnpLin("yspr01--prm illegal");
      return 1;
    }
  }
  YCrv* crv2 = nullptr;
  YCrv* crv3 = nullptr;
  int st = yspr02(srf, dir_prm, prm, tol, &crv2, &crv3);
  if (st == -2) return 1;
  if (st < 0) return BdgFail(snap, "yspr01->yspr02---ERR", -30);
  auto drop = [&]() {
    if (crv2 != nullptr) WmFreeCvC(crv2);
    if (crv3 != nullptr) WmFreeCvC(crv3);
    crv2 = crv3 = nullptr;
  };
  // An infinite plane has no boundary: the whole line is the one piece.
  if (srf->mtype == YINFPLANE) {
    YHead* head = nullptr;
    if (ysprT1(1, &crv3, &crv2, pc_flag, &head) != 0) {
      drop();
      return BdgFail(snap, "yspr01->ysprT1---ERR", -30);
    }
    if (pc_flag == 0) WmFreeCvC(crv2);
    *ohead_p = head;
    return 0;
  }
  if (srf->uv_effect != YEFFECT || srf->uv_form != YUVCRV) {
    if (yguv00(srf, YUVCRV, tol[0], tol) < 0) {
      drop();
      return BdgFail(snap, "yspr01: yguv00 error", -30);
    }
  }
  YHead* head = nullptr;
  st = Dissect(srf, crv3, crv2, pc_flag, dir_prm, prm, tol, &head, snap);
  drop();
  if (st < 0) return st;
  if (st == 0 && head != nullptr && head->common_p->start_chain_p == nullptr) {
    WmFreeCn(head);
    head = nullptr;
  }
  if (st > 0 || head == nullptr) return 1;
  st = ywtmfitM7(2, srf, nullptr, tol, &head);
  if (st < 0) {
    if (head != nullptr) WmFreeCn(head);
    return BdgFail(snap, nullptr, st == -10 ? -10 : -30);
  }
  *ohead_p = head;
  return 0;
}
