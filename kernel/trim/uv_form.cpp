// uv form of the trimming boundaries of a surface: uv curves or uv point
// arrays for every segment, taken from the parameter-area sides of a whole
// surface when every segment runs along one, else by projection.
#include <cmath>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/wm.h"
#include "kernel/base/work_set.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/yboxes.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/curvequery/ycurvequery.h"
#include "kernel/curvequery/ynearest.h"
#include "kernel/oncurve/yoncurve.h"
#include "kernel/surfacequery/ynearsurf.h"
#include "kernel/trim/trim_internal.h"
#include "kernel/trim/ytrim.h"

namespace {

bool WholeSurface(const YSrf* srf) {
  return srf->pareaf == YCONBND || srf->pareaf == YCONBSF;
}

// The uv form of every segment: by the sides of a whole surface, falling
// back to the projection when a segment matches no side, else by the
// projection. *new_apx becomes 0.0 when the sides gave the form.
int Build(YSrf* srf, int uv_form, double apx_tol, const double* tol, double* new_apx) {
  *new_apx = apx_tol;
  if (!WholeSurface(srf)) return yguvD3(srf, uv_form, apx_tol, tol);
  int num = 0, flag[4];
  double side_uv[24];
  int st = yguvD1(srf, tol, &num, flag, side_uv);
  if (st < 0) return st;
  st = yguvD2(srf, uv_form, tol, num, flag, side_uv);
  if (st < 0) return st;
  if (st == 1) return yguvD3(srf, uv_form, apx_tol, tol);
  *new_apx = 0.0;
  return 0;
}

// A point of the loop's single segment: checks common to the side matching
// and the projection. 0; -1 with the message.
int PointLoopSegment(bool snap, const YCbnd* cb, YSgm** sg) {
  if (cb->n_sgm != 1) return BdgFail(snap, "特異CBOUNDARYのSEGMENT数が１でない", -1);
  if (cb->sgm_p == nullptr) return BdgFail(snap, "SEGMENT へのポインタがNULL", -1);
  if (cb->sgm_p->xyz_p == nullptr) return BdgFail(snap, "３Ｄ点へのポインタがNULL", -1);
  *sg = cb->sgm_p;
  return 0;
}

// The range a loop's uv form is placed in: the parameter area, else the
// base surface's own ranges (open where it has none). false when the base
// cannot be asked.
bool PlaceRange(const YSrf* srf, double* range) {
  if (const YParea* pa = srf->parea_p) {
    range[0] = pa->su, range[1] = pa->sv, range[2] = pa->eu, range[3] = pa->ev;
    return true;
  }
  return yibsBox(srf->bsrf_p, range);
}

// The uv curves of a regular loop, made one after the other from its first
// segment, moved onto one period branch as a whole (ysuvLpPrd): the branch
// of a first segment on the seam, or of one that starts at a pole, is only
// what rounding gave. 0; -9; -10.
int PlaceLoop(YSrf* srf, YCbnd* cb, const int* st_prd, const double* period,
              const YPoleInf* pole, const double* tol) {
  if (st_prd[0] != 0 && st_prd[1] != 0) return 0;
  const int n = cb->n_sgm;
  WorkSet ws;
  double* sp = ws.Take<double>(2 * static_cast<std::int64_t>(n));
  double* ep = ws.Take<double>(2 * static_cast<std::int64_t>(n));
  double* box = ws.Take<double>(4 * static_cast<std::int64_t>(n));
  double* shift = ws.Take<double>(2 * static_cast<std::int64_t>(n));
  int* at_pole = ws.Take<int>(n);
  if (sp == nullptr || ep == nullptr || box == nullptr || shift == nullptr || at_pole == nullptr)
    return -10;
  const double zero[2] = {0.0, 0.0};
  YSgm* sg = cb->sgm_p;
  for (int i = 0; i < n; ++i, sg = sg->next_p) {
    double a[3], b[3], c[6], x[3];
    const int sa = yvtp00(sg->prm_crv_p, 0, a), sb = yvtp00(sg->prm_crv_p, 1, b);
    if ((sa != 0 && sa != 1) || (sb != 0 && sb != 1) || ykcb00(sg->prm_crv_p, zero, c) != 0 ||
        yvtp00(sg->crv_p, 0, x) < 0)
      return -9;
    sp[2 * i] = a[0], sp[2 * i + 1] = a[1];
    ep[2 * i] = b[0], ep[2 * i + 1] = b[1];
    box[4 * i] = c[0], box[4 * i + 1] = c[1], box[4 * i + 2] = c[3], box[4 * i + 3] = c[4];
    at_pole[i] = ysuvPolPt(pole, x, tol);
  }
  double range[4];
  if (!PlaceRange(srf, range)) return -9;
  if (ysuvLpPrd(n, sp, ep, box, at_pole, st_prd, period, range, shift) != 0) return -9;
  sg = cb->sgm_p;
  for (int i = 0; i < n; ++i, sg = sg->next_p) {
    if (shift[2 * i] == 0.0 && shift[2 * i + 1] == 0.0) continue;
    if (yfcv05(2, sg->prm_crv_p, shift + 2 * i) != 0) return -9;
  }
  return 0;
}

}  // namespace

int yguv00(YSrf* srf, int uv_form, double apx_tol, const double* tol) {
  BDG_TRACE(BDG_ID_yguv00, "yguv00");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    if (srf != nullptr) WmSnpSrf(bdg_trc.id(), "(i) srf_p", srf, WM_SNP_ALL);
    BdgSnpLin(uv_form == YUVCRV     ? "uv_form : YUVCRV"
              : uv_form == YUVPARRY ? "uv_form : YUVPARRY"
                                    : "uv_form : ILLEGAL !!");
    BdgSnpVal("apx_tol", "%E", apx_tol);
    BdgSnpLinF("tol %E %E", tol[0], tol[1]);
  }
  auto done = [&](int st) {
    if (snap) {
      if (st >= 0) WmSnpSrf(bdg_trc.id(), "(o) srf_p", srf, WM_SNP_ALL);
      BdgSnpVal("status", "%d", st);
    }
    return st < 0 ? BdgFail(st) : st;
  };
  if (srf == nullptr) return done(-1);
  if (srf->mtype == YINFPLANE) return done(-2);
  if (uv_form != YUVCRV && uv_form != YUVPARRY) return done(-3);
  if (!(tol[0] > 0.0) || !(tol[1] > 0.0)) return done(-31);
  if (!(apx_tol > 0.0)) return done(-32);
  int st;
  double new_apx = apx_tol;
  if (srf->uv_effect == YNEFFECT) {
    if (snap) BdgSnpLin("*** ｕｖ線無効面処理 ***");
    st = Build(srf, uv_form, apx_tol, tol, &new_apx);
  } else if (srf->uv_effect == YEFFECT) {
    if (srf->uv_form == YUVCRV) {
      if (snap) BdgSnpLin("*** ｕｖ線が線として有効面の処理 ***");
      if (uv_form == YUVPARRY) {
        if (snap) BdgSnpLin("指示面はｕｖ線が線として有効なので点列指示では何もしない");
        return done(1);
      }
      if (srf->apx_tol <= apx_tol) {
        if (snap) BdgSnpLin("指示面のｕｖ線精度の方が高いので何もしない");
        return done(1);
      }
      if (WholeSurface(srf)) {
        if (snap) BdgSnpLin("全体面なので何もしない");
        return done(1);
      }
      st = yguvD3(srf, uv_form, apx_tol, tol);
      if (st < 0) return done(st);
      srf->apx_tol = apx_tol;
      srf->para_contsist = YNPARACONS;
      return done(st);
    }
    if (srf->uv_form == YUVPARRY) {
      if (snap) BdgSnpLin("*** ｕｖ線が点列として有効面の処理 ***");
      if (uv_form == YUVPARRY && srf->apx_tol <= apx_tol) {
        if (snap) BdgSnpLin("指示面のｕｖ点列精度の方が高いので何もしない");
        return done(1);
      }
      st = Build(srf, uv_form, apx_tol, tol, &new_apx);
    } else {
      if (snap) BdgSnpLin("指示面のｕｖ線形式が正しくない");
      return done(-1);
    }
  } else {
    if (snap) BdgSnpLin("指示面のｕｖ線有効フラグが正しくない");
    return done(-1);
  }
  if (st < 0) return done(st);
  srf->uv_form = static_cast<YeUvForm>(uv_form);
  srf->apx_tol = new_apx;
  srf->uv_effect = YEFFECT;
  srf->para_contsist = YNPARACONS;
  return done(st);
}

int yguvD1(YSrf* srf, const double* tol, int* num_pedge, int* pedge_flag, double* pedge_uv) {
  BDG_TRACE(BDG_ID_yguvD1, "yguvD1");
  const bool snap = bdg_trc.snapping();
  (void)tol;
  const YParea* pa = srf->parea_p;
  if (pa == nullptr) return BdgFail(snap, "全体面なのに PAREA が NULL である", -1);
  YPoleInf* pole = nullptr;
  const int st = yibs03(srf->bsrf_p, &pole);
  if (st < 0) return BdgFail(st == -1 ? -1 : -50);
  const double c[4][2] = {{pa->su, pa->sv}, {pa->eu, pa->sv}, {pa->eu, pa->ev}, {pa->su, pa->ev}};
  for (int k = 0; k < 4; ++k) {
    double* s = pedge_uv + 6 * k;
    s[0] = c[k][0];
    s[1] = c[k][1];
    s[2] = 0.0;
    s[3] = c[(k + 1) % 4][0];
    s[4] = c[(k + 1) % 4][1];
    s[5] = 0.0;
    pedge_flag[k] = k % 2 == 0 ? 2 : 1;
  }
  *num_pedge = 4;
  if (pole == nullptr) return 0;
  auto degenerate = [&](int side) {
    pedge_flag[side] = 0;
    --*num_pedge;
  };
  auto test = [&](int pl, const char* s_msg, const char* e_msg, const char* b_msg, int s_side,
                  double s_par, double s_pole, int e_side, double e_par, double e_pole) {
    if (pl == YS || pl == YB) {
      if (snap) BdgSnpLin(pl == YS ? s_msg : b_msg);
      if (std::fabs(s_par - s_pole) < 1.0e-10) degenerate(s_side);
    }
    if (pl == YE || pl == YB) {
      if (snap && pl == YE) BdgSnpLin(e_msg);
      if (std::fabs(e_par - e_pole) < 1.0e-10) degenerate(e_side);
    }
  };
  if (pole->poleu == YS || pole->poleu == YE || pole->poleu == YB) {
    test(pole->poleu, "*** ｕ方向始点側縮退 ***", "*** ｕ方向終点側縮退 ***",
         "*** ｕ方向両側縮退 ***", 3, pa->su, pole->str_poleu_par, 1, pa->eu,
         pole->end_poleu_par);
    return 0;
  }
  if (pole->poleu != YNONE) return BdgFail(snap, "縮退点情報不正", -1);
  if (pole->polev == YS || pole->polev == YE || pole->polev == YB) {
    test(pole->polev, "*** ｖ方向始点側縮退 ***", "*** ｖ方向終点側縮退 ***",
         "*** ｖ方向両側縮退 ***", 0, pa->sv, pole->str_polev_par, 2, pa->ev,
         pole->end_polev_par);
    return 0;
  }
  if (pole->polev == YNONE) return BdgFail(snap, "非縮退面に縮退点情報があってはならない", -1);
  return BdgFail(snap, "縮退点情報不正", -1);
}

int yguvD2(YSrf* srf, int uv_form, const double* tol, int num_pedge, const int* pedge_flag,
           double* pedge_uv) {
  BDG_TRACE(BDG_ID_yguvD2, "yguvD2");
  const bool snap = bdg_trc.snapping();
  (void)num_pedge;
  if (srf->n_bnd <= 0 || srf->cbnd_p == nullptr) {
    if (snap) BdgSnpLin("入力面の境界線数が０以下かCBOUNDARYへのポインタがNULL");
    return 0;
  }
  if (srf->srf_side == FALSE) {
    if (snap) BdgSnpLin("** srf_side == FALSE による反転を実施 **");
    for (int k = 0; k < 4; ++k) {
      double* s = pedge_uv + 6 * k;
      for (int i = 0; i < 3; ++i) std::swap(s[i], s[i + 3]);
    }
  }
  YCrv* c3[4] = {nullptr, nullptr, nullptr, nullptr};
  YCrv* c2[4] = {nullptr, nullptr, nullptr, nullptr};
  auto finish = [&](int st) {
    for (int k = 0; k < 4; ++k) {
      if (c3[k] != nullptr) WmFreeCvC(c3[k]);
      if (c2[k] != nullptr) WmFreeCvC(c2[k]);
    }
    return st;
  };
  for (int k = 0; k < 4; ++k) {
    if (pedge_flag[k] == 0) continue;
    const double* s = pedge_uv + 6 * k;
    const int dir = pedge_flag[k] == 1 ? 0 : 1;  // 0: u held, the line runs along v
    const double prm = dir == 0 ? s[0] : s[1];
    const int rev = dir == 0 ? (s[4] < s[1] ? 1 : 0) : (s[3] < s[0] ? 1 : 0);
    int shrt = 0;
    const int st = yspr12(srf, 1, dir, prm, rev, tol, &c3[k], &c2[k], &shrt);
    if (st == -10) return finish(BdgFail(snap, "yspr12 メモリ・アロケーション・エラー", -10));
    if (st == 1) return finish(BdgFail(snap, "PAREA パラメタ一定線がない", -9));
    if (st != 0) return finish(BdgFail(snap, "error in yspr12", -30));
  }
  YCbnd* cb = srf->cbnd_p;
  for (int b = 0; b < srf->n_bnd && cb != nullptr; ++b, cb = cb->next_p) {
    if (cb->bnd_form == YSING) {
      if (snap) BdgSnpLin("** 特異CBOUNDARY処理 **");
      YSgm* sg = nullptr;
      int st = PointLoopSegment(snap, cb, &sg);
      if (st != 0) return finish(st);
      if (sg->uv_p == nullptr) return finish(BdgFail(snap, "ｕｖ点へのポインタがNULL", -1));
      bool found = false;
      for (int k = 0; k < 4 && !found; ++k) {
        if (pedge_flag[k] != 0) continue;
        const double* s = pedge_uv + 6 * k;
        double val[3], nrm[3];
        if (yvsf00(srf->bsrf_p, s, 0, val, nrm) < 0) return finish(BdgFail(-9));
        if (zkpp00(3, val, &sg->xyz_p->x, tol) == 0) {
          sg->uv_p->x = s[0];
          sg->uv_p->y = s[1];
          found = true;
        }
      }
      if (!found) return finish(BdgFail(-1));
      continue;
    }
    if (snap) BdgSnpLin("** 通常CBOUNDARY処理 **");
    if (cb->n_sgm < 1) return finish(BdgFail(snap, "SEGMENT数不正", -1));
    YSgm* sg = cb->sgm_p;
    for (int i = 0; i < cb->n_sgm; ++i, sg = sg->next_p) {
      if (sg == nullptr) return finish(BdgFail(snap, "SEGMENT へのポインタがNULL", -1));
      if (sg->crv_p == nullptr) return finish(BdgFail(snap, "３Ｄ線へのポインタがNULL", -1));
      YCrv* c = sg->crv_p;
      const int rdir = yicv01(c);
      const int close_flag = yicv14(c, tol);
      if (rdir < 0 || close_flag < 0) return finish(BdgFail(snap, "３Ｄ線データ異常", -1));
      double par[2];
      int ps = 0;
      if (yvtp01(c, par, &ps) != 0) return finish(BdgFail(snap, "error in yvtp01", -30));
      if (ps != 0) return finish(BdgFail(snap, "illegal 3d boundary curve", -1));
      double md[6];
      if (yvcv00(c->bcrv_p, (par[0] + par[1]) / 2.0, 1, md) != 0) return finish(BdgFail(-9));
      if (rdir == 1) {
        for (int j = 3; j < 6; ++j) md[j] = -md[j];
      }
      bool matched = false;
      for (int k = 0; k < 4; ++k) {
        if (pedge_flag[k] == 0) continue;
        const int st = yguvD2_01(srf->bsrf_p, sg, c, rdir, close_flag, md, md + 3, pedge_flag[k],
                                 pedge_uv + 6 * k, c3[k], c2[k], uv_form, tol,
                                 srf->bsrf_p->styp);
        if (st < 0) return finish(st);
        if (st == 0) {
          matched = true;
          break;
        }
      }
      if (!matched) {
        if (snap) BdgSnpLin("対応PAREA辺なし");
        return finish(1);
      }
    }
  }
  return finish(0);
}

int yguvD2_01(YBsrf* bsrf, YSgm* sgm, YCrv* crv3, int rng_dir, int close_flag,
              const double* mid_pnt, const double* mid_der, int pedge_flag, const double* side_uv,
              YCrv* pedge_crv3, YCrv* pedge_crv2, int uv_form, const double* tol, int styp) {
  const bool snap = BdgCallerSnaps();
  (void)bsrf;
  (void)rng_dir;
  if (snap) BdgSnpLin("\n--- enter yguvD2_01 ---\n");
  auto out = [&](int st) {
    if (snap) BdgSnpLin("\n--- exit  yguvD2_01 ---\n");
    return st;
  };
  if (pedge_crv3 == nullptr) return out(BdgFail(snap, "** pedge_crv3_p is NULL **", -9));
  if (pedge_crv2 == nullptr) return out(BdgFail(snap, "** pedge_crv2_p is NULL **", -9));
  double foot[3], ft = 0.0, fd = 0.0;
  int hs = 0;
  if (ynpc10(3, mid_pnt, pedge_crv3->bcrv_p, tol, foot, &ft, &fd, &hs) < 0) {
    return out(BdgFail(-9));
  }
  if (fd > tol[0]) return out(1);
  double fo = 0.0;
  const int in = yicv04(pedge_crv3, ft, &fo);
  if (in < 0) return out(BdgFail(-9));
  if (in != 0) {
    if (snap) BdgSnpLin("** 区間外のため対応せず **");
    return out(1);
  }
  double der[6];
  if (yvcv00(pedge_crv3->bcrv_p, fo, 1, der) != 0) return out(BdgFail(-9));
  bool neg;
  if (pedge_flag == 1) {
    neg = side_uv[4] < side_uv[1];
  } else if (pedge_flag == 2) {
    neg = side_uv[3] < side_uv[0];
  } else {
    return out(BdgFail(snap, "degenerate PAREA edge", -9));
  }
  if (neg) {
    for (int j = 3; j < 6; ++j) der[j] = -der[j];
  }
  if (zqDot(3, der + 3, mid_der) <= 0.0) return out(1);
  double uvr[2];
  int ps = 0;
  if (yvtp01(pedge_crv2, uvr, &ps) != 0) return out(BdgFail(snap, "** error in yvtp01 **", -9));
  if (ps != 0) return out(BdgFail(snap, "** illegal range in yvtp01 **", -9));
  double cut[2] = {uvr[0], uvr[1]};
  bool trimmed = false;
  if (close_flag != 0) {
    double r3[2];
    int ps3 = 0;
    if (yvtp01(pedge_crv3, r3, &ps3) != 0) return out(BdgFail(-9));
    for (int e = 0; e < 2; ++e) {
      double ep[3];
      if (yvtp00(crv3, e, ep) < 0) return out(BdgFail(snap, "** error in yvtp00 **", -9));
      double f[3], t = 0.0, d = 0.0;
      int h = 0;
      if (ynpc10(3, ep, pedge_crv3->bcrv_p, tol, f, &t, &d, &h) < 0) return out(BdgFail(-9));
      int tp = 0;
      yktp00(pedge_crv3, f, tol, &tp);
      const double dist_term = (tp == 1 || tp == 2 || tp == 3) ? d : 10.0 * tol[0];
      if (snap) BdgSnpVal("** dist_term **", "%E", dist_term);
      if (dist_term > tol[0]) {
        double tt = t;
        if (yicv04(pedge_crv3, t, &tt) < 0) return out(BdgFail(-9));
        if (styp == YBCONE && pedge_flag == 1 && r3[1] != r3[0]) {
          tt = uvr[0] + (tt - r3[0]) * (uvr[1] - uvr[0]) / (r3[1] - r3[0]);
        }
        cut[e] = tt;
        trimmed = true;
      }
    }
    if (snap && trimmed) BdgSnpLinF("** uv_term ** %E %E", cut[0], cut[1]);
  }
  YCrv* nc = nullptr;
  if (uv_form == YUVCRV) {
    nc = WmPCpyCvC(nullptr, pedge_crv2);
    if (nc == nullptr) return out(BdgFail(snap, "error in WmPCpyCvC", -10));
    if (trimmed && ywrngcvSetBnd(nc, cut[0], cut[1]) < 0) {
      WmFreeCvC(nc);
      if (snap) BdgSnpLin("** error in yguvD2_01 **");
      return out(BdgFail(snap, "error in ydcv05", -30));
    }
  } else {
    double cp[6];
    for (int e = 0; e < 2; ++e) {
      if (yvcv00(pedge_crv2->bcrv_p, cut[e], 0, cp + 3 * e) != 0) {
        return out(BdgFail(snap, "error in yvcv00", -9));
      }
      cp[3 * e + 2] = 0.0;
    }
    const double brk[2] = {0.0, 1.0};
    const double t2[2] = {1.0e-10, tol[1]};
    const int st = ygfc00(2, 1, 1, cp, brk, 0, t2, &nc);
    if (st != 0 || nc == nullptr) {
      if (nc != nullptr) WmFreeCvC(nc);
      return out(BdgFail(st == -10 ? -10 : -9));
    }
  }
  if (sgm->prm_crv_p != nullptr) WmFreeCvC(sgm->prm_crv_p);
  sgm->prm_crv_p = nc;
  return out(0);
}

int yguvD3(YSrf* srf, int uv_form, double apx_tol, const double* tol) {
  BDG_TRACE(BDG_ID_yguvD3, "yguvD3");
  const bool snap = bdg_trc.snapping();
  if (srf->n_bnd <= 0 || srf->cbnd_p == nullptr) return 0;
  double period[2];
  int st_prd[2];
  int st = yibs02(srf->bsrf_p, period, st_prd);
  if (st < 0) return BdgFail(st == -1 || st == -50 ? st : -9);
  YPoleInf* pole = nullptr;
  if (yibs03(srf->bsrf_p, &pole) < 0) return BdgFail(-1);
  int result = 0;
  YCbnd* cb = srf->cbnd_p;
  for (int b = 0; b < srf->n_bnd && cb != nullptr; ++b, cb = cb->next_p) {
    if (cb->bnd_form == YSING) {
      if (snap) BdgSnpLin("** 特異CBOUNDARY処理 **");
      YSgm* sg = nullptr;
      st = PointLoopSegment(snap, cb, &sg);
      if (st != 0) return st;
      if (sg->uv_p == nullptr) {
        if (snap) BdgSnpLin("ｕｖ点へのポインタ設定");
        sg->uv_p = sg->xyz_p + 1;
      }
      double hp[3], huv[3] = {0, 0, 0}, hd = 0.0;
      int hs = 0;
      if (ynps10(&sg->xyz_p->x, srf->bsrf_p, tol, hp, huv, &hd, &hs) < 0) return BdgFail(-9);
      if (srf->parea_p != nullptr) {
        int valid[2];
        double po[2];
        if (yisf01(srf, huv, valid, po) < 0) return BdgFail(-9);
        huv[0] = po[0];
        huv[1] = po[1];
      }
      sg->uv_p->x = huv[0];
      sg->uv_p->y = huv[1];
      sg->uv_p->z = 0.0;
      continue;
    }
    if (snap) BdgSnpLin("** 通常CBOUNDARY処理 **");
    if (cb->n_sgm < 1) return BdgFail(snap, "SEGMENT数不正", -1);
    YSgm* sg = cb->sgm_p;
    double start[3] = {0, 0, 0};
    for (int i = 0; i < cb->n_sgm; ++i, sg = sg->next_p) {
      if (sg == nullptr) return BdgFail(snap, "SEGMENT へのポインタがNULL", -1);
      if (sg->crv_p == nullptr) return BdgFail(snap, "３Ｄ線へのポインタがNULL", -1);
      int pr = 0;
      YCrv* uvc = nullptr;
      st = ysuv00D0(sg->crv_p, srf, i == 0 ? 0 : 1, start[0], start[1], uv_form, apx_tol, tol,
                    st_prd, pole, &pr, &uvc);
      if (st < 0 || uvc == nullptr) {
        if (uvc != nullptr) WmFreeCvC(uvc);
        return BdgFail(st == -10 ? -10 : -30);
      }
      if (st == 2) result = 2;
      const int e = yvtp00(uvc, 1, start);
      if (e != 0 && e != 1) {
        WmFreeCvC(uvc);
        return BdgFail(-9);
      }
      if (sg->prm_crv_p != nullptr && WmFreeCvC(sg->prm_crv_p) != 0) {
        WmFreeCvC(uvc);
        return BdgFail(-10);
      }
      sg->prm_crv_p = uvc;
    }
    st = PlaceLoop(srf, cb, st_prd, period, pole, tol);
    if (st < 0) return BdgFail(st);
  }
  return result;
}
