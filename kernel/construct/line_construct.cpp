// Lines: the infinite and half-infinite line from a point and a direction,
// the line segment over a parameter range, and the read-out of a line's
// point and direction.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/yconstruct.h"

namespace {

// A new line block with every field set; null when memory runs out.
YCrv* NewLine(int dim, const double* pnt, const double* drc, YeLtyp ltyp, YeRangeFlag flag,
              double ts, double te) {
  YCrv* crv = WmPAlcLinC(nullptr, 0);
  if (crv == nullptr) return nullptr;
  YBcrv* b = crv->bcrv_p;
  auto* atr = static_cast<YLinAtr*>(b->attribute_u);
  b->ctyp = YBLINE;
  b->dim = dim;
  b->prm_form = YPRMEXP;
  b->crv_exp_p = nullptr;
  for (int i = 0; i < 3; ++i) {
    atr->pnt[i] = i < dim ? pnt[i] : 0.0;
    atr->drc_vec[i] = i < dim ? drc[i] : 0.0;
  }
  crv->ltyp = ltyp;
  crv->box_effect = YNEFFECT;
  for (double& v : crv->box) v = 0.0;
  crv->crvpriv_p = nullptr;
  crv->prm_range_p->range_flag = flag;
  crv->prm_range_p->ts = ts;
  crv->prm_range_p->te = te;
  return crv;
}

}  // namespace

int ygln00(int dim, int flag, const double* pnt, const double* vec, const double* tol,
           YCrv** line_p) {
  BDG_TRACE(61020, "ygln00");
  const bool snap = bdg_trc.snapping();
  (void)tol;
  *line_p = nullptr;
  if (snap) {
    BdgSnpVal("dim", "d", dim);
    BdgSnpVal("flag", "d", flag);
  }
  if (dim != 2 && dim != 3) return BdgFail(snap, "次元が２または３以外", -1);
  if (snap) {
    Bdgsnp("pnt", "E", pnt, dim, dim);
    Bdgsnp("vec", "E", vec, dim, dim);
  }
  if (flag != 1 && flag != 2) return BdgFail(snap, "線種フラグが １または２以外", -2);

  double sum = 0.0;
  for (int i = 0; i < dim; ++i) sum += vec[i] * vec[i];
  const double len = std::sqrt(sum);
  if (len < 1.0e-18) return BdgFail(snap, "ベクトルの大きさが０", -3);
  double drc[3] = {0.0, 0.0, 0.0};
  for (int i = 0; i < dim; ++i) drc[i] = vec[i] / len;

  YCrv* crv = flag == 1 ? NewLine(dim, pnt, drc, YINFLIN, YALL, 0.0, 0.0)
                        : NewLine(dim, pnt, drc, YHINFLIN, YLBND, 0.0, 0.0);
  if (crv == nullptr) return BdgFail(snap, "line_p メモリアロケーションエラー", -10);
  if (const int rst = ykrcCrvOut(crv, line_p); rst != 0) return rst;
  if (snap) WmSnpCrv(bdg_trc.id(), "line_p", crv);
  return 0;
}

int ygln05(int dim, const double* pnt, const double* dir_vec, double ts, double te,
           const double* tol, YCrv** line_p) {
  BDG_TRACE(60754, "ygln05");
  const bool snap = bdg_trc.snapping();
  *line_p = nullptr;
  if (snap) BdgSnpVal("dim", "d", dim);
  if (dim != 2 && dim != 3) return BdgFail(snap, "次元が２または３以外", -1);
  if (snap) {
    Bdgsnp("pnt", "E", pnt, dim, dim);
    Bdgsnp("dir_vec", "E", dir_vec, dim, dim);
    BdgSnpVal("ts", "E", ts);
    BdgSnpVal("te", "E", te);
    Bdgsnp("tol", "E", tol, 2, 2);
  }
  const double span = std::fabs(ts - te);
  if (span < 1.0e-16) return BdgFail(snap, "始終点が一致", -2);

  YCrv* crv = NewLine(dim, pnt, dir_vec, YLSEG, YBND, ts, te);
  if (crv == nullptr) return BdgFail(snap, "line_p メモリアロケーションエラー", -10);
  if (const int rst = ykrcCrvOut(crv, line_p); rst != 0) return rst;
  if (snap) WmSnpCrv(bdg_trc.id(), "line_p", crv);
  return tol[0] < span ? 0 : 1;
}

int ygln02(const YCrv* line_p, int* dim_p, double* pnt, double* dir) {
  BDG_TRACE(60309, "ygln02");
  const bool snap = bdg_trc.snapping();
  *dim_p = 0;
  for (int i = 0; i < 3; ++i) {
    pnt[i] = 0.0;
    dir[i] = 0.0;
  }
  if (line_p == nullptr) return BdgFail(snap, "line_p is NULL", -1);
  const YBcrv* b = line_p->bcrv_p;
  if (b == nullptr) return BdgFail(snap, "bcrv_p is NULL", -1);
  if (snap) WmSnpCrv(bdg_trc.id(), "ygln02 canon sanp", line_p);
  if (b->ctyp != YBLINE) return BdgFail(snap, nullptr, -2);

  const auto* atr = static_cast<const YLinAtr*>(b->attribute_u);
  const int dim = b->dim;
  const int n = dim < 3 ? (dim < 0 ? 0 : dim) : 3;
  *dim_p = dim;
  for (int i = 0; i < n; ++i) {
    pnt[i] = atr->pnt[i];
    dir[i] = atr->drc_vec[i];
  }
  if (snap) {
    BdgSnpVal("*dim_p", "d", *dim_p);
    Bdgsnp("pnt", "E", pnt, 3, 3);
    Bdgsnp("dir", "E", dir, 3, 3);
  }
  return 0;
}
