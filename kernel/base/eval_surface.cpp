// Point, partial derivatives and unit normal of base surfaces: the
// dispatch by kind and the evaluators of the plane, the tabulated
// cylinder, the surface of revolution, the cylinder, the cone and the
// sphere. Derivative arrays run by total order, each row from the pure u
// to the pure v derivative.
#include <cmath>
#include <cstring>

#include "kernel/base/eval_internal.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"

using namespace yeval;

namespace {

// Vectors of a derivative array of order nder.
int Count(int nder) { return (nder + 1) * (nder + 2) / 2; }

// The vector of u-order p and v-order q.
double* At(double* val, int p, int q) { return val + 3 * ((p + q) * (p + q + 1) / 2 + q); }

void Zero(int nder, double* val) { std::memset(val, 0, sizeof(double) * 3 * Count(nder)); }

// out = a x + b y (3-vectors).
void Comb(double a, const double* x, double b, const double* y, double* out) {
  for (int i = 0; i < 3; ++i) out[i] = a * x[i] + b * y[i];
}

// The side flag of a surface as the curve evaluators take it.
int Side(int flag) { return flag >= 1 ? 1 : -1; }

// A failed curve evaluation of a swept surface, passed on: -50 and -10 as
// they are, anything else as -9.
int CurveFailure(int status) { return (status == -50 || status == -10) ? status : -9; }

// Scratch of nvec 3-vectors: the stack buffer when it is large enough,
// else a work area (null when none is to be had).
double* Scratch(double* stack, int stack_vecs, int nvec) {
  if (nvec <= stack_vecs) return stack;
  return static_cast<double*>(WmAllcWk(WmSizAry(static_cast<std::int64_t>(nvec) * 3, 8)));
}

void Release(double* buf, const double* stack) {
  if (buf != stack) WmFreeWk(buf);
}

}  // namespace

int zvPlnVal(const YPlnAtr* atr, const double* uv, int nder, double* val) {
  Zero(nder, val);
  for (int i = 0; i < 3; ++i) val[i] = atr->pnt[i] + uv[0] * atr->base_x[i] + uv[1] * atr->base_y[i];
  if (nder >= 1) {
    std::memcpy(At(val, 1, 0), atr->base_x, sizeof atr->base_x);
    std::memcpy(At(val, 0, 1), atr->base_y, sizeof atr->base_y);
  }
  return 0;
}

int yvsfTbcVal(const YTbcAtr* atr, const double* uv, int nder, int uflag, double* val) {
  double stack[3 * 3];
  double* c = Scratch(stack, 3, nder + 1);
  if (c == nullptr) return -10;
  const int st = yvcvB0(atr->crv_p->bcrv_p, uv[0], nder, Side(uflag), c);
  if (st != 0) {
    Release(c, stack);
    return CurveFailure(st);
  }
  Zero(nder, val);
  for (int i = 0; i < 3; ++i) val[i] = c[i] + uv[1] * atr->norm_vec[i];
  if (nder >= 1) std::memcpy(At(val, 0, 1), atr->norm_vec, sizeof atr->norm_vec);
  for (int r = 1; r <= nder; ++r) std::memcpy(At(val, r, 0), c + 3 * r, 3 * sizeof(double));
  Release(c, stack);
  return 0;
}

int yvsfRvlVal(const YRvlAtr* atr, const double* uv, int nder, int vflag, double* val) {
  const double sg = atr->rlflag == YRIGHT ? 1.0 : -1.0;
  double stack[3 * 3 * 3];
  double* D = Scratch(stack, 9, 3 * (nder + 1));
  if (D == nullptr) return -10;
  double* A = D + 3 * (nder + 1);
  double* B = A + 3 * (nder + 1);
  const int st = yvcvB0(atr->crv_p->bcrv_p, uv[1], nder, Side(vflag), D);
  if (st != 0) {
    Release(D, stack);
    return CurveFailure(st);
  }
  const double* a = atr->rev_vec;
  for (int i = 0; i < 3; ++i) D[i] -= atr->pnt[i];
  for (int k = 0; k <= nder; ++k) {
    Cross(a, D + 3 * k, A + 3 * k);
    const double d = zqDot(3, a, D + 3 * k);
    for (int i = 0; i < 3; ++i) B[3 * k + i] = d * a[i];
  }
  double sn, cs;
  zqAngSinCos(uv[0], &sn, &cs);
  const double T[4] = {cs, -sn, -cs, sn};
  for (int r = 0; r <= nder; ++r) {
    for (int k = 0; k <= r; ++k) {
      const int m = r - k;
      const double* Dk = D + 3 * k;
      const double* Ak = A + 3 * k;
      const double* Bk = B + 3 * k;
      double* out = At(val, m, k);
      // Orders of u above 0 differentiate cos, sin and 1 - cos; the pure
      // v derivatives keep them.
      const double fd = m == 0 ? cs : T[m % 4];
      const double fa = m == 0 ? sn : T[(m + 3) % 4];
      const double fb = m == 0 ? 1.0 - cs : T[(m + 2) % 4];
      for (int i = 0; i < 3; ++i) out[i] = fd * Dk[i] + sg * fa * Ak[i] + fb * Bk[i];
    }
  }
  for (int i = 0; i < 3; ++i) val[i] += atr->pnt[i];
  Release(D, stack);
  return 0;
}

int zvCylVal(const YCylAtr* atr, const double* uv, int nder, double* val) {
  Zero(nder, val);
  double sn, cs;
  zqAngSinCos(uv[0], &sn, &cs);
  const double c = atr->radius * cs;
  const double s = atr->radius * sn;
  const double R[4] = {c, -s, -c, s};
  for (int i = 0; i < 3; ++i) {
    val[i] = atr->center[i] + c * atr->base_x[i] + s * atr->base_y[i] + uv[1] * atr->base_z[i];
  }
  if (nder >= 1) std::memcpy(At(val, 0, 1), atr->base_z, sizeof atr->base_z);
  for (int r = 1; r <= nder; ++r) Comb(R[r % 4], atr->base_x, R[(r + 3) % 4], atr->base_y, At(val, r, 0));
  return 0;
}

int zvCneVal(const YCneAtr* atr, const double* uv, int nder, double* val) {
  // The apex at v = pos: a cone whose apex lies on its base circle has no
  // slope.
  if (atr->pos == 0.0) return -1;
  Zero(nder, val);
  double sn, cs;
  zqAngSinCos(uv[0], &sn, &cs);
  const double T[4] = {cs, -sn, -cs, sn};
  const double q = atr->radius / atr->pos;
  const double rho = atr->radius - q * uv[1];
  double E[3];
  Comb(cs, atr->base_x, sn, atr->base_y, E);
  for (int i = 0; i < 3; ++i) val[i] = atr->center[i] + rho * E[i] + uv[1] * atr->base_z[i];
  if (nder >= 1) {
    double* sv = At(val, 0, 1);
    for (int i = 0; i < 3; ++i) sv[i] = atr->base_z[i] - q * E[i];
  }
  for (int r = 1; r <= nder; ++r) {
    Comb(rho * T[r % 4], atr->base_x, rho * T[(r + 3) % 4], atr->base_y, At(val, r, 0));
    if (r >= 2) {
      Comb(-q * T[(r + 3) % 4], atr->base_x, -q * T[(r + 2) % 4], atr->base_y, At(val, r - 1, 1));
    }
  }
  return 0;
}

int zvSphVal(const YSphAtr* atr, const double* uv, int nder, double* val) {
  Zero(nder, val);
  double sn, cs, snv, csv;
  zqAngSinCos(uv[0], &sn, &cs);
  zqAngSinCos(uv[1], &snv, &csv);
  const double T[4] = {cs, -sn, -cs, sn};
  const double R = atr->radius;
  const double U[4] = {R * csv, -R * snv, -R * csv, R * snv};
  double E[3];
  Comb(cs, atr->base_x, sn, atr->base_y, E);
  for (int r = 0; r <= nder; ++r) {
    for (int m = r; m >= 1; --m) {
      double Em[3];
      Comb(T[m % 4], atr->base_x, T[(m + 3) % 4], atr->base_y, Em);
      double* out = At(val, m, r - m);
      for (int i = 0; i < 3; ++i) out[i] = Em[i] * U[(r - m) % 4];
    }
    Comb(U[r % 4], E, U[(r + 3) % 4], atr->base_z, At(val, 0, r));
  }
  for (int i = 0; i < 3; ++i) val[i] += atr->center[i];
  return 0;
}

int yvsf13(const YBsrf* bsrf_p, const double* uv, int nder, int uflag, int vflag, double* val) {
  if (nder < 0) return -1;
  const void* a = bsrf_p->attribute_u;
  switch (bsrf_p->styp) {
    case YBPLANE: return zvPlnVal(static_cast<const YPlnAtr*>(a), uv, nder, val);
    case YBTABCYL: return yvsfTbcVal(static_cast<const YTbcAtr*>(a), uv, nder, uflag, val);
    case YBREVOLUTION: return yvsfRvlVal(static_cast<const YRvlAtr*>(a), uv, nder, vflag, val);
    case YBCYLINDER: return zvCylVal(static_cast<const YCylAtr*>(a), uv, nder, val);
    case YBCONE: return zvCneVal(static_cast<const YCneAtr*>(a), uv, nder, val);
    case YBSPHERE: return zvSphVal(static_cast<const YSphAtr*>(a), uv, nder, val);
    case YBFSRF: return yvsfFsfVal(bsrf_p->srf_exp_p, uv, nder, uflag, vflag, val);
    default: return -50;
  }
}

int yvsfN0(const YBsrf* bsrf_p, const double* uv, int nder, int uflag, int vflag, double* val,
           double* nrm) {
  const int st = yvsf13(bsrf_p, uv, nder, uflag, vflag, val);
  if (st < 0 || nder <= 0) return st;
  const double* su = val + 3;
  const double* sv = val + 6;
  const double a = zqDot(3, su, su);
  const double b = zqDot(3, sv, sv);
  double N[3] = {0.0, 0.0, 0.0};
  double ratio = 0.0;
  if (a > 1e-6 && b > 1e-6) {
    Cross(su, sv, N);
    ratio = zqDot(3, N, N) / (a * b);
  }
  if (ratio > 1e-4) {
    const double len = BmSqrt(zqDot(3, N, N));
    for (int i = 0; i < 3; ++i) nrm[i] = N[i] / len;
    return 0;
  }
  int nrm_inf = 3;
  const int nst = yvnv00(bsrf_p, uv, uflag, vflag, val, nrm, &nrm_inf);
  if (nst < 0) return nst == -50 ? -50 : -30;
  return (nrm_inf == 1 || nrm_inf == 2) ? 3 : 0;
}

int yvsf00(const YBsrf* bsrf_p, const double* uv, int nder, double* val, double* nrm) {
  return yvsfN0(bsrf_p, uv, nder, -1, -1, val, nrm);
}
