// Transforms of curves in place: by a 4 x 4 matrix (the cached box becomes
// invalid) and by a translation (the cached box moves with the curve).
#include <cmath>

#include "base/bdg.h"
#include "kernel/construct/construct_internal.h"
#include "kernel/construct/yconstruct.h"

namespace {

constexpr double kMinLen = 1.0e-18;

// Point p mapped by the matrix; dim 2 uses rows 0 and 1 on x and y and
// writes z 0.0. out may be p.
void MapPoint(int dim, const double* m, const double* p, double* out) {
  if (dim == 2) {
    const double x = m[0] * p[0] + m[1] * p[1] + m[3];
    const double y = m[4] * p[0] + m[5] * p[1] + m[7];
    out[0] = x;
    out[1] = y;
    out[2] = 0.0;
    return;
  }
  double r[3];
  for (int i = 0; i < 3; ++i) {
    r[i] = m[4 * i] * p[0] + m[4 * i + 1] * p[1] + m[4 * i + 2] * p[2] + m[4 * i + 3];
  }
  for (int i = 0; i < 3; ++i) out[i] = r[i];
}

// Direction v mapped by the first three columns (dim 2: the upper 2 x 2).
void MapDir(int dim, const double* m, const double* v, double* out) {
  if (dim == 2) {
    out[0] = m[0] * v[0] + m[1] * v[1];
    out[1] = m[4] * v[0] + m[5] * v[1];
    out[2] = 0.0;
    return;
  }
  for (int i = 0; i < 3; ++i) out[i] = m[4 * i] * v[0] + m[4 * i + 1] * v[1] + m[4 * i + 2] * v[2];
}

double Len(int dim, const double* v) {
  double s = 0.0;
  for (int i = 0; i < dim; ++i) s += v[i] * v[i];
  return std::sqrt(s);
}

// v divided by its length over dim and multiplied by scale; false when the
// length is not above 1e-18.
bool Normalise(int dim, double* v, double scale) {
  const double len = Len(dim, v);
  if (!(len > kMinLen)) return false;
  for (int i = 0; i < dim; ++i) v[i] = v[i] / len * scale;
  return true;
}

// Centre and base vectors of a circle or an ellipse, computed in full
// before anything is stored.
template <typename Atr>
int MapConic(int dim, Atr* atr, const double* m) {
  double c[3], bx[3], by[3];
  MapPoint(dim, m, atr->center, c);
  MapDir(dim, m, atr->base_x, bx);
  MapDir(dim, m, atr->base_y, by);
  if (!Normalise(dim, bx, 1.0) || !Normalise(dim, by, 1.0)) return -9;
  for (int i = 0; i < 3; ++i) {
    atr->center[i] = c[i];
    atr->base_x[i] = bx[i];
    atr->base_y[i] = by[i];
  }
  return 0;
}

int CheckDims(bool snap, int dim, const YBcrv* b, const char* mismatch) {
  if (dim != 2 && dim != 3) return BdgFail(snap, " 入力次元エラー ", -1);
  if (b == nullptr) return BdgFail(snap, " 入力次元エラー ", -1);
  if (dim != b->dim) return BdgFail(snap, mismatch, -40);
  return 0;
}

}  // namespace

int yfbc00(int dim, YBcrv* bcrv_p, const double* t_mtr) {
  BDG_TRACE(61039, "yfbc00");
  const bool snap = bdg_trc.snapping();
  const int st = CheckDims(snap, dim, bcrv_p, " 指示された次元と入力線の次元が異なる ");
  if (st != 0) return st;
  if (snap) Bdgsnp("t_mtr", "E", t_mtr, 16, 4);

  switch (bcrv_p->ctyp) {
    case YBLINE: {
      auto* atr = static_cast<YLinAtr*>(bcrv_p->attribute_u);
      double p[3], d[3];
      MapPoint(dim, t_mtr, atr->pnt, p);
      MapDir(dim, t_mtr, atr->drc_vec, d);
      // The direction keeps its length, so that the points of a segment
      // whose direction is not a unit vector move with the matrix too.
      if (!Normalise(dim, d, Len(dim, atr->drc_vec))) return BdgFail(snap, nullptr, -9);
      for (int i = 0; i < 3; ++i) {
        atr->pnt[i] = p[i];
        atr->drc_vec[i] = d[i];
      }
      break;
    }
    case YBCIRCLE:
      if (MapConic(dim, static_cast<YCirAtr*>(bcrv_p->attribute_u), t_mtr) != 0) {
        return BdgFail(snap, nullptr, -9);
      }
      break;
    case YBELLIPS:
      if (MapConic(dim, static_cast<YElpAtr*>(bcrv_p->attribute_u), t_mtr) != 0) {
        return BdgFail(snap, nullptr, -9);
      }
      break;
    case YBFCRV: {
      const YCrvExp* e = bcrv_p->crv_exp_p;
      const bool rat = e->rat == YRAT;
      const bool premul = rat && e->homo == YYES;
      const int w = rat ? 4 : 3;
      double* cp = e->bspl_ary_p->bspl_cp_p;
      for (int i = 0; i < e->ncp; ++i) {
        double* q = cp + w * i;
        if (premul) {
          const double wt = q[3];
          double p[3] = {q[0] / wt, q[1] / wt, q[2] / wt};
          MapPoint(dim, t_mtr, p, p);
          for (int k = 0; k < 3; ++k) q[k] = p[k] * wt;
        } else {
          MapPoint(dim, t_mtr, q, q);
        }
      }
      break;
    }
  }
  return 0;
}

int yfcv00(int dim, YCrv* crv_p, const double* t_mtr) {
  BDG_TRACE(61038, "yfcv00");
  const bool snap = bdg_trc.snapping();
  if (snap) BdgSnpVal("dim", "d", dim);
  if (crv_p == nullptr) return BdgFail(snap, " 入力次元エラー ", -1);
  const int cst = CheckDims(snap, dim, crv_p->bcrv_p, " 指示された次元と入力線の次元が異なる ");
  if (cst != 0) return cst;
  const int st = yfbc00(dim, crv_p->bcrv_p, t_mtr);
  if (st != 0) return BdgFail(snap, st == -9 ? " システム・エラー " : nullptr, st);
  if (crv_p->box_effect == YEFFECT) crv_p->box_effect = YNEFFECT;
  return 0;
}

int yfbc05(int dim, YBcrv* bcrv_p, const double* vec) {
  BDG_TRACE(61503, "yfbc05");
  const bool snap = bdg_trc.snapping();
  const int st = CheckDims(snap, dim, bcrv_p, " 指示された次元と入力基底線の次元が異なる ");
  if (st != 0) return st;
  if (snap) Bdgsnp("vec", "E", vec, dim, dim);

  double* pnt = nullptr;
  switch (bcrv_p->ctyp) {
    case YBLINE: pnt = static_cast<YLinAtr*>(bcrv_p->attribute_u)->pnt; break;
    case YBCIRCLE: pnt = static_cast<YCirAtr*>(bcrv_p->attribute_u)->center; break;
    case YBELLIPS: pnt = static_cast<YElpAtr*>(bcrv_p->attribute_u)->center; break;
    case YBFCRV: {
      const YCrvExp* e = bcrv_p->crv_exp_p;
      const bool rat = e->rat == YRAT;
      const bool premul = rat && e->homo == YYES;
      const int w = rat ? 4 : 3;
      double* cp = e->bspl_ary_p->bspl_cp_p;
      for (int i = 0; i < e->ncp; ++i) {
        double* q = cp + w * i;
        for (int j = 0; j < dim; ++j) q[j] = premul ? (q[j] / q[3] + vec[j]) * q[3] : q[j] + vec[j];
      }
      return 0;
    }
  }
  if (pnt != nullptr) {
    for (int j = 0; j < dim; ++j) pnt[j] += vec[j];
  }
  return 0;
}

int yfcv05(int dim, YCrv* crv_p, const double* vec) {
  BDG_TRACE(61502, "yfcv05");
  const bool snap = bdg_trc.snapping();
  if (snap) BdgSnpVal("dim", "d", dim);
  if (crv_p == nullptr) return BdgFail(snap, " 入力次元エラー ", -1);
  const int cst = CheckDims(snap, dim, crv_p->bcrv_p, " 指示された次元と入力線の次元が異なる ");
  if (cst != 0) return cst;
  const int st = yfbc05(dim, crv_p->bcrv_p, vec);
  if (st != 0) return BdgFail(snap, nullptr, st);
  if (crv_p->box_effect == YEFFECT) {
    for (int j = 0; j < dim; ++j) {
      crv_p->box[j] += vec[j];
      crv_p->box[3 + j] += vec[j];
    }
  }
  return 0;
}
