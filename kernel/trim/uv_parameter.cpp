// Parameter on a boundary segment's uv curve of a point found on its 3D
// curve: Newton on the distance from the point to the surface point of the
// uv curve, first over the whole range, then over eight parts of it.
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/trim/trim_internal.h"
#include "kernel/trim/ytrim.h"

namespace {

int Pass(bool snap, const char* msg, int st) {
  return BdgFail(snap, msg, st <= -9 ? st : -30);
}

}  // namespace

int ykioRe_10(const double* point, YBsrf* bsrf, YBcrv* bcrv, double t0, double ts, double te,
              double* t, double* uv, double* dist) {
  BDG_TRACE(BDG_ID_ykioRe_10, "ykioRe_10");
  const bool snap = bdg_trc.snapping();
  double x = t0;
  double C[6] = {0, 0, 0, 0, 0, 0}, S[9];
  double step = 0.0;
  for (int it = 0; it < 20; ++it) {
    if (yvcv00(bcrv, x, 1, C) != 0) return Pass(snap, "yvcv00 でエラー -- １", -30);
    if (yvsf13(bsrf, C, 1, -1, -1, S) != 0) return Pass(snap, "yvsf13 でエラー -- １", -30);
    double G[3], PS[3];
    for (int i = 0; i < 3; ++i) {
      G[i] = S[3 + i] * C[3] + S[6 + i] * C[4];
      PS[i] = point[i] - S[i];
    }
    const double A = zqDot(3, G, G), B = zqDot(3, G, PS);
    if (std::fabs(A) <= 1.0e-10) {
      step = B > 1.0e-10 ? te - x + 1.0e-10 : x - te - 1.0e-10;
    } else {
      step = B / A;
    }
    const bool stop =
        std::fabs(step) < 1.0e-10 || (x == ts && step < 0.0) || (x == te && step > 0.0);
    if (stop) {
      uv[0] = C[0];
      uv[1] = C[1];
      *dist = std::sqrt(zqDist2(3, point, S));
      *t = x;
      return std::fabs(step) < 1.0e-10 ? 0 : 1;
    }
    x += step;
    if (x < ts) x = ts;
    if (x > te) x = te;
  }
  if (yvcv00(bcrv, x, 0, C) != 0) return Pass(snap, "yvcv00 でエラー -- ２", -30);
  if (yvsf13(bsrf, C, 0, -1, -1, S) != 0) return Pass(snap, "yvsf13 でエラー -- ２", -30);
  uv[0] = C[0];
  uv[1] = C[1];
  *dist = std::sqrt(zqDist2(3, point, S));
  *t = x;
  return 1;
}

int ykioRe(const YSrf* srf, const YCrv* crv3, double t3, const YCrv* crv2, const double* tol,
           double* t2, double* uv) {
  BDG_TRACE(BDG_ID_ykioRe, "ykioRe");
  const bool snap = bdg_trc.snapping();
  double P[3];
  if (yvcv00(crv3->bcrv_p, t3, 0, P) != 0) return Pass(snap, "yvcv00 でエラー", -30);
  double ts3, te3, ts2, te2;
  int st = yicv07(crv3, &ts3, &te3);
  if (st < 0) return Pass(snap, "yicv07 でエラー", st);
  if (st > 0) return BdgFail(snap, "境界が有限でない", -30);
  st = yicv07(crv2, &ts2, &te2);
  if (st < 0) return Pass(snap, "yicv07 でエラー", st);
  if (st > 0) return BdgFail(snap, "境界が有限でない", -30);
  const double t0 = te3 != ts3 ? ((t3 - ts3) * te2 + (te3 - t3) * ts2) / (te3 - ts3) : ts2;
  double ws = std::fmin(ts2, te2) - tol[0];
  double we = std::fmax(ts2, te2) + tol[0];
  double best = 1.0e50;
  st = ykioRe_10(P, srf->bsrf_p, crv2->bcrv_p, t0, ws, we, t2, uv, &best);
  if (st < 0) return Pass(snap, "ykioRe_10 でエラー", st);
  if (st == 0 && best < tol[0]) return 0;
  for (int k = 0; k < 8; ++k) {
    const double a = (k * we + (8 - k) * ws) / 8.0;
    const double b = ((k + 1) * we + (7 - k) * ws) / 8.0;
    double t = 0.0, puv[2], d = 0.0;
    st = ykioRe_10(P, srf->bsrf_p, crv2->bcrv_p, (a + b) / 2.0, a, b, &t, puv, &d);
    if (st < 0) return Pass(snap, "ykioRe_10 でエラー", st);
    if (d < best) {
      best = d;
      *t2 = t;
      uv[0] = puv[0];
      uv[1] = puv[1];
    }
    if (best < tol[0]) return 0;
  }
  return 1;
}
