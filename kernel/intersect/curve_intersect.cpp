// Crossings of two bounded curves: the entry with its box pre-test and its
// dispatch by the kinds and dimensions of the base curves, the coplanarity
// tests of a line with a circle and of two circles, and the cases: closed
// forms for lines and circles, the nearest points of two 3D segments and
// the general search for every other pair. Each case collects real and
// virtual crossings and builds the result list from them.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/ysurface.h"
#include "kernel/intersect/intersect_internal.h"
#include "kernel/intersect/yintersect.h"

namespace {

using Solver2 = int (*)(YCrv*, YCrv*, double*, int*, double*, double*);

// Closed-form case body: solver records, virtual crossings, result list.
int ClosedForm(int dim, YCrv* crv1, YCrv* crv2, int xnum, YXccInf xr[2], int ip_flag,
               double ip[3], double tol[2], int vlimit, int max_num, YHead** head_p) {
  YXccInf xv[4];
  int vnum = 0;
  const int st = yxccBy(dim, crv1, crv2, 0, 0.0, 0.0, tol, vlimit, &vnum, xv);
  if (st < 0) return yxccFail(-9);
  if (st == 1) vnum = 0;
  const int bz = yxccBz(dim, crv1, crv2, xnum, xr, vnum, xv, ip_flag, ip, tol, max_num, head_p);
  if (bz == -1) return yxccFail(-9);
  if (bz < 0) return yxccFail(bz);
  return bz;
}

bool IsCircle(const YBcrv* b) { return b->ctyp == YBCIRCLE; }
bool IsLine(const YBcrv* b) { return b->ctyp == YBLINE; }

void CirclePoint(const YCirAtr* c, double co, double si, double* p) {
  for (int i = 0; i < 3; ++i) p[i] = c->center[i] + c->radius * (co * c->base_x[i] + si * c->base_y[i]);
}

}  // namespace

int ykcpD1(YBcrv* bcrv1, YBcrv* bcrv2, double tol[2], double nrm[3]) {
  BDG_TRACE(60709, "ykcpD1");
  const YLinAtr* la = nullptr;
  const YCirAtr* ca = nullptr;
  if (IsLine(bcrv1) && IsCircle(bcrv2)) {
    la = static_cast<const YLinAtr*>(bcrv1->attribute_u);
    ca = static_cast<const YCirAtr*>(bcrv2->attribute_u);
  } else if (IsCircle(bcrv1) && IsLine(bcrv2)) {
    la = static_cast<const YLinAtr*>(bcrv2->attribute_u);
    ca = static_cast<const YCirAtr*>(bcrv1->attribute_u);
  } else {
    return yxccFail(-1);
  }
  double len = 0.0;
  if (zqUnitCross(ca->base_x, ca->base_y, &len, nrm) != 0) return yxccFail(-9);
  int res = 0;
  double h[3], d = 0.0;
  const int on = zhpi00(la->pnt, ca->center, nrm, tol[0], h, &d);
  if ((on == 1 || d <= tol[0]) && zkvt02(3, la->drc_vec, nrm, tol[1]) == 0) {
    res = 1;
  } else {
    double hp[3], hprm = 0.0, hd = 0.0;
    if (zhpl00(3, ca->center, 3, la->pnt, la->drc_vec, tol[0], tol[1], hp, &hprm, &hd) < 0)
      return yxccFail(-9);
    res = 1;
    for (int s = -1; s <= 1 && res == 1; s += 2) {
      double q[3], f[3], dq = 0.0;
      for (int i = 0; i < 3; ++i) q[i] = hp[i] + s * ca->radius * la->drc_vec[i];
      zhpi00(q, ca->center, nrm, tol[0], f, &dq);
      if (dq > tol[0]) res = 0;
    }
  }
  if (bdg_trc.snapping())
    BdgSnpLin(res == 1 ? "** 直線と円は同一平面上にある **" : "** 直線と円は同一平面上にない **");
  return res;
}

int ykcpD2(YBcrv* bcrv1, YBcrv* bcrv2, double tol[2], double nrm1[3], double nrm2[3]) {
  BDG_TRACE(60710, "ykcpD2");
  const YCirAtr* c1 = static_cast<const YCirAtr*>(bcrv1->attribute_u);
  const YCirAtr* c2 = static_cast<const YCirAtr*>(bcrv2->attribute_u);
  double len = 0.0;
  if (zqUnitCross(c1->base_x, c1->base_y, &len, nrm1) != 0) return yxccFail(-9);
  if (zqUnitCross(c2->base_x, c2->base_y, &len, nrm2) != 0) return yxccFail(-9);
  static const double cs[4][2] = {{1, 0}, {0, 1}, {-1, 0}, {0, -1}};
  int res = 1;
  for (int w = 0; w < 2 && res == 1; ++w) {
    const YCirAtr* a = w == 0 ? c1 : c2;
    const YCirAtr* b = w == 0 ? c2 : c1;
    const double* nb = w == 0 ? nrm2 : nrm1;
    for (int k = 0; k < 4 && res == 1; ++k) {
      double p[3], f[3], d = 0.0;
      CirclePoint(a, cs[k][0], cs[k][1], p);
      zhpi00(p, b->center, nb, tol[0], f, &d);
      if (d > tol[0]) res = 0;
    }
  }
  if (bdg_trc.snapping())
    BdgSnpLin(res == 1 ? "** ２円は同一平面上にある **" : "** ２円は同一平面上にない **");
  return res;
}

int yxccAc(YCrv* crv1, YCrv* crv2, int ip_flag, double ip[3], double tol[2], int max_num,
           YHead** head_p) {
  BDG_TRACE(61303, "yxccAc");
  *head_p = nullptr;
  YXccInf xr[2];
  int xnum = 0;
  if (yxccBd(crv1, crv2, tol, &xnum, xr[0], xr[1]) < 0) return yxccFail(-9);
  return ClosedForm(2, crv1, crv2, xnum, xr, ip_flag, ip, tol, max_num, max_num, head_p);
}

int yxccAd(YCrv* crv1, YCrv* crv2, int ip_flag, double ip[3], double tol[2], int max_num,
           YHead** head_p) {
  BDG_TRACE(61304, "yxccAd");
  *head_p = nullptr;
  YXccInf xr[2];
  int xnum = 0;
  if (yxccBf(crv1, crv2, tol, &xnum, xr[0], xr[1]) < 0) return yxccFail(-9);
  return ClosedForm(2, crv1, crv2, xnum, xr, ip_flag, ip, tol, max_num, max_num, head_p);
}

int yxccDc(YCrv* crv1, YCrv* crv2, int ip_flag, double ip[3], double tol[2], int max_num,
           int copln_flg, double nrm[3], YHead** head_p) {
  BDG_TRACE(60692, "yxccDc");
  *head_p = nullptr;
  YXccInf xr[2];
  int xnum = 0;
  if (yxccEd(crv1, crv2, tol, copln_flg, nrm, &xnum, xr[0], xr[1]) < 0) return yxccFail(-9);
  return ClosedForm(3, crv1, crv2, xnum, xr, ip_flag, ip, tol, 4, max_num, head_p);
}

int yxccDd(YCrv* crv1, YCrv* crv2, int ip_flag, double ip[3], double tol[2], int max_num,
           int copln_flg, double nrm1[3], double nrm2[3], YHead** head_p) {
  BDG_TRACE(60693, "yxccDd");
  *head_p = nullptr;
  YXccInf xr[2];
  int xnum = 0;
  if (yxccEf(crv1, crv2, tol, copln_flg, nrm1, nrm2, &xnum, xr[0], xr[1]) < 0)
    return yxccFail(-9);
  return ClosedForm(3, crv1, crv2, xnum, xr, ip_flag, ip, tol, max_num, max_num, head_p);
}

int yxccAb(int dim, YCrv* crv1, YCrv* crv2, int ip_flag, double ip[3], double tol[2],
           int max_num, YHead** head_p) {
  BDG_TRACE(61302, "yxccAb");
  *head_p = nullptr;
  if (crv1->ltyp == YLSEG && crv2->ltyp == YLSEG && crv1->bcrv_p->dim == 3 &&
      crv2->bcrv_p->dim == 3 && dim == 3) {
    YXccInf xr[4];
    int num = 0;
    const int st = yxccU3(crv1, crv2, tol, &num, xr);
    if (st == -1) return yxccFail(-9);
    if (st < 0) return yxccFail(st);
    if (num == 0) return 1;
    for (int i = 0; i < num; ++i) xr[i][IDX_DST] = std::sqrt(xr[i][IDX_DST]);
    const int bz = yxccBz(dim, crv1, crv2, num, xr, 0, nullptr, ip_flag, ip, tol, max_num, head_p);
    if (bz == -1) return yxccFail(-9);
    if (bz < 0) return yxccFail(bz);
    return bz;
  }
  YXccInf xr[1];
  int xnum = 0;
  const int st = yxccBa(dim, crv1, crv2, tol, &xnum, xr[0]);
  if (st < 0) return yxccFail(-9);
  if (xnum == 0 && st == 1) {
    const int bc = yxccBc(dim, crv1, crv2, ip_flag, ip, tol, max_num, head_p);
    if (bc == -1) return yxccFail(-9);
    if (bc < 0) return yxccFail(bc);
    return bc;
  }
  YXccInf xv[4];
  int vnum = 0;
  if (xnum == 0) {
    const int vs = yxccBy(dim, crv1, crv2, 0, 0.0, 0.0, tol, max_num, &vnum, xv);
    if (vs < 0) return yxccFail(-9);
    if (vs == 1) vnum = 0;
  }
  if (xnum + vnum == 0) return 1;
  const int bz = yxccBz(dim, crv1, crv2, xnum, xr, vnum, xv, ip_flag, ip, tol, max_num, head_p);
  if (bz == -1) return yxccFail(-9);
  if (bz < 0) return yxccFail(bz);
  return bz;
}

int yxccWorkCurves(int dim, YCrv* crv1, YCrv* crv2, YCrv* use[2], YCrv* own[2]) {
  YCrv* crv[2] = {crv1, crv2};
  // Both cleared first: a failure on the first curve frees both slots.
  own[0] = own[1] = nullptr;
  for (int k = 0; k < 2; ++k) {
    use[k] = crv[k];
    const YBcrv* b = crv[k]->bcrv_p;
    if (dim != 2 || crv[k]->ltyp != YFREE || b == nullptr || b->ctyp != YBFCRV ||
        b->crv_exp_p == nullptr || b->crv_exp_p->unimlt == b->crv_exp_p->m)
      continue;
    const int st = yzsb00(crv[k], &own[k]);
    if (st == -10) {
      yxccFreeWork(own);
      return -10;
    }
    if (st != 0) {
      // No copy: the curve is searched as it is stored.
      if (st == 1) WmFreeCvC(own[k]);
      own[k] = nullptr;
      continue;
    }
    use[k] = own[k];
  }
  return 0;
}

void yxccFreeWork(YCrv* own[2]) {
  for (int k = 0; k < 2; ++k) {
    if (own[k] != nullptr) WmFreeCvC(own[k]);
    own[k] = nullptr;
  }
}

namespace {

int AxOn(int dim, YCrv* crv1, YCrv* crv2, int ip_flag, double ip[3], double tol[2], int max_num,
         YHead** head_p);

}  // namespace

int yxccAx(int dim, YCrv* crv1, YCrv* crv2, int ip_flag, double ip[3], double tol[2],
           int max_num, YHead** head_p) {
  BDG_TRACE(61305, "yxccAx");
  *head_p = nullptr;
  YCrv* use[2];
  YCrv* own[2];
  const int wc = yxccWorkCurves(dim, crv1, crv2, use, own);
  if (wc < 0) return yxccFail(wc);
  const int st = AxOn(dim, use[0], use[1], ip_flag, ip, tol, max_num, head_p);
  yxccFreeWork(own);
  return st;
}

namespace {

// The general case on the working curves.
int AxOn(int dim, YCrv* crv1, YCrv* crv2, int ip_flag, double ip[3], double tol[2], int max_num,
         YHead** head_p) {
  int vir[4] = {0, 0, 0, 0};
  int rev[2] = {0, 0};
  YXccPair pairf[100];
  YXccPair* pairs = pairf;
  int inum = 0;
  int st = yxccBi(dim, crv1, crv2, tol, max_num, &inum, &pairs, vir, rev);
  YXccInf recf[10];
  YXccInf* rec = recf;
  auto finish = [&](int s) {
    if (rec != recf) WmFreeWk(rec);
    if (pairs != pairf) WmFreeWk(pairs);
    if (s < 0) BdgErrSts(s);
    return s;
  };
  if (st == 1) return finish(1);
  if (st == -1 || st == -2) return finish(-9);
  if (st < 0) return finish(st);
  int xnum = 0;
  if (inum == 0 && st == 2) {
    const int along = yxccLieAlong(dim, crv1, crv2, tol);
    if (along < 0) return finish(-9);
    if (along == 1) {
      const int bc = yxccBc(dim, crv1, crv2, ip_flag, ip, tol, max_num, head_p);
      return finish(bc < 0 ? -9 : bc == 1 ? 2 : 0);
    }
    // Nothing lies along the other curve: the caps were overflowed by many
    // crossings, which the search without caps finds.
    for (int& v : vir) v = 0;
    st = yxccBiAll(dim, crv1, crv2, tol, &inum, &pairs, vir, rev);
    if (st == 1) return finish(1);
    if (st < 0) return finish(-9);
  }
  if (inum > 0) {
    if (ip_flag == 0 && inum > 10) {
      rec = static_cast<YXccInf*>(WmAllcWk(WmSizAry(inum, sizeof(YXccInf))));
      if (rec == nullptr) {
        rec = recf;
        return finish(-10);
      }
    }
    if (ip_flag != 0) {
      for (int g = 0; g < inum && xnum == 0; ++g) {
        const int cm = yxccCm(dim, inum - g, pairs + g, ip, tol, pairs + g);
        if (cm < 0) return finish(cm);
        const int bj = yxccBj(dim, crv1, crv2, 1, pairs + g, tol, &xnum, rec);
        if (bj == -1 || bj == -2) return finish(-9);
        if (bj < 0) return finish(bj);
      }
    } else {
      const int bj = yxccBj(dim, crv1, crv2, inum, pairs, tol, &xnum, rec);
      if (bj == -1 || bj == -2) return finish(-9);
      if (bj < 0) return finish(bj);
    }
  }
  if (rev[0] == 1) {
    const int w = vir[0];
    vir[0] = vir[1];
    vir[1] = w;
  }
  if (rev[1] == 1) {
    const int w = vir[2];
    vir[2] = vir[3];
    vir[3] = w;
  }
  for (int i = 0; i < xnum; ++i) {
    if (rec[i][IDX_END1] < 0.0) vir[0] = 0;
    if (rec[i][IDX_END1] > 0.0) vir[1] = 0;
    if (rec[i][IDX_END2] < 0.0) vir[2] = 0;
    if (rec[i][IDX_END2] > 0.0) vir[3] = 0;
  }
  if (yxccSnapping()) BdgSnpLinF("vir_flag : %d %d %d %d", vir[0], vir[1], vir[2], vir[3]);
  YXccInf xv[4];
  int vnum = 0;
  if (vir[0] + vir[1] + vir[2] + vir[3] > 0) {
    const int vs = yxccBy(dim, crv1, crv2, 0, 0.0, 0.0, tol, 4, &vnum, xv);
    if (vs < 0) return finish(vs);
    if (vs == 1) vnum = 0;
  }
  if (xnum + vnum == 0) return finish(1);
  const int bz = yxccBz(dim, crv1, crv2, xnum, rec, vnum, xv, ip_flag, ip, tol, max_num, head_p);
  return finish(bz == -1 ? -9 : bz);
}

}  // namespace

int yxcc00(int dim, YCrv* crv1, YCrv* crv2, int ip_flag, const double* ip, const double* tol,
           int max_num, YHead** head_p) {
  BDG_TRACE(61300, "yxcc00");
  *head_p = nullptr;
  if (dim != 2 && dim != 3) return yxccFail(-1);
  YCrv* crv[2] = {crv1, crv2};
  for (YCrv* c : crv) {
    const int st = yicv00(c);
    if (st == -50) return yxccFail(-50);
    if (st < 0) return yxccFail(-30);
    if (c->bcrv_p == nullptr) return yxccFail(-50);
  }
  double tl[2] = {tol[0], tol[1]};
  double ipl[3] = {0.0, 0.0, 0.0};
  if (ip != nullptr)
    for (int i = 0; i < 3; ++i) ipl[i] = ip[i];
  if (crv1->box_effect == YEFFECT && crv2->box_effect == YEFFECT) {
    const double* a = crv1->box;
    const double* b = crv2->box;
    for (int k = 0; k < dim; ++k)
      if (b[k] - tl[0] >= a[3 + k] + tl[0] || a[k] - tl[0] >= b[3 + k] + tl[0]) return 1;
  }
  YBcrv* b1 = crv1->bcrv_p;
  YBcrv* b2 = crv2->bcrv_p;
  const bool d2 = b1->dim == 2 && b2->dim == 2;
  const bool d3 = b1->dim == 3 && b2->dim == 3;
  int st = 0;
  if (IsLine(b1) && IsLine(b2)) {
    st = yxccAb(dim, crv1, crv2, ip_flag, ipl, tl, max_num, head_p);
  } else if (IsCircle(b1) && IsCircle(b2)) {
    if (d2) {
      st = yxccAd(crv1, crv2, ip_flag, ipl, tl, max_num, head_p);
    } else if (d3) {
      double n1[3], n2[3];
      const int cp = ykcpD2(b1, b2, tl, n1, n2);
      if (cp < 0) return yxccFail(-30);
      st = (dim == 3 || cp == 1)
               ? yxccDd(crv1, crv2, ip_flag, ipl, tl, max_num, cp, n1, n2, head_p)
               : yxccAx(dim, crv1, crv2, ip_flag, ipl, tl, max_num, head_p);
    } else {
      st = yxccAx(dim, crv1, crv2, ip_flag, ipl, tl, max_num, head_p);
    }
  } else if ((IsLine(b1) && IsCircle(b2)) || (IsCircle(b1) && IsLine(b2))) {
    if (d2) {
      st = yxccAc(crv1, crv2, ip_flag, ipl, tl, max_num, head_p);
    } else if (d3) {
      double n[3];
      const int cp = ykcpD1(b1, b2, tl, n);
      if (cp < 0) return yxccFail(-30);
      st = (dim == 3 || cp == 1)
               ? yxccDc(crv1, crv2, ip_flag, ipl, tl, max_num, cp, n, head_p)
               : yxccAx(dim, crv1, crv2, ip_flag, ipl, tl, max_num, head_p);
    } else {
      st = yxccAx(dim, crv1, crv2, ip_flag, ipl, tl, max_num, head_p);
    }
  } else {
    st = yxccAx(dim, crv1, crv2, ip_flag, ipl, tl, max_num, head_p);
  }
  if (st == 2) st = 1;
  if (st == -5 || st == -9) st = -30;
  if (st != 0 && *head_p != nullptr) {
    WmFreeCn(*head_p);
    *head_p = nullptr;
  }
  if (st < 0) return yxccFail(st);
  return st;
}
