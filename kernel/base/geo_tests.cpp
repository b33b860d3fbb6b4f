// Yes/no geometric tests answered through the status: parallel, same-sense
// and perpendicular vectors, coincident points, a point on a line, a length
// within a segment, and a point clear of a set of pole points.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/geo_internal.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/base/zgeom_internal.h"

namespace {


// Messages of one vector test: a dimension below 1, a vector of zero
// length, and the angle's own dimension (-1) and norm (other) failures.
struct VtMsgs {
  const char* dim1;
  const char* norm2;
  const char* dim3;
  const char* norm3;
};

// Which relation the vector test checks.
enum class VtKind { kParallel, kSame, kPerp };

// The common body of zkvt00, zkvt01 and zkvt02.
int zkvtBody(bool snap, VtKind kind, const VtMsgs& m, int dim, const double* unit1,
             const double* unit2, double tola) {
  if (snap) {
    BdgSnpVal("dim", "%d", dim);
    if (dim > 0) {
      Bdgsnp("unit1", "%E", unit1, dim, dim);
      Bdgsnp("unit2", "%E", unit2, dim, dim);
    }
    BdgSnpVal("tola", "%E", tola);
  }
  int status;
  if (dim < 1) {
    geoMsg(snap, m.dim1);
    status = -1;
  } else {
    double len1 = 0.0, len2 = 0.0;
    zqvt06(dim, unit1, &len1);
    zqvt06(dim, unit2, &len2);
    if (len1 < kZDblMin || len2 < kZDblMin) {
      geoMsg(snap, m.norm2);
      status = 2;
    } else {
      double angle = 0.0;
      const int st = zqvt05(dim, unit1, unit2, &angle);
      if (st == -1) {
        geoMsg(snap, m.dim3);
        status = -1;
      } else if (st != 0) {
        geoMsg(snap, m.norm3);
        status = 2;
      } else {
        const double a = std::fabs(angle);
        bool yes = false;
        switch (kind) {
          case VtKind::kParallel:
            yes = a <= tola || std::fabs(kZPi - a) <= tola;
            break;
          case VtKind::kSame:
            yes = a <= tola;
            break;
          case VtKind::kPerp:
            yes = std::fabs(kZHalfPi - a) <= tola;
            break;
        }
        status = yes ? 0 : 1;
      }
    }
  }
  if (snap) BdgSnpVal("status", "%d", status);
  if (status < 0) BdgErrSts(status);
  return status;
}

}  // namespace

int zkvt00(int dim, const double* unit1, const double* unit2, double tola) {
  BDG_TRACE(61810, "zkvt00");
  static const VtMsgs m{"dim error", " vector norm error", " dim error ", " norm error"};
  return zkvtBody(bdg_trc.snapping(), VtKind::kParallel, m, dim, unit1, unit2, tola);
}

int zkvt01(int dim, const double* unit1, const double* unit2, double tola) {
  BDG_TRACE(61811, "zkvt01");
  static const VtMsgs m{"dim error", "norm error", "dim error", "norm error"};
  return zkvtBody(bdg_trc.snapping(), VtKind::kSame, m, dim, unit1, unit2, tola);
}

int zkvt02(int dim, const double* unit1, const double* unit2, double tola) {
  BDG_TRACE(61812, "zkvt02");
  static const VtMsgs m{"dim error", " norm error", "dim error", " norm error"};
  return zkvtBody(bdg_trc.snapping(), VtKind::kPerp, m, dim, unit1, unit2, tola);
}

int zkpp00(int dim, const double* point1, const double* point2, const double* tol) {
  BDG_TRACE(60647, "zkpp00");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("dim", "%d", dim);
    if (dim == 2 || dim == 3) {
      Bdgsnp("point1", "%E", point1, dim, dim);
      Bdgsnp("point2", "%E", point2, dim, dim);
    }
    Bdgsnp("tol", "%E", tol, 2, 2);
  }
  double d = 0.0;
  const int st = znpp00(dim, point1, point2, &d);
  if (st != 0) return BdgFail(snap, "znpp00 でエラー", st);
  const int status = tol[0] >= d ? 0 : 1;
  if (snap) {
    BdgSnpVal("distance", "%E", d);
    BdgSnpVal("status", "%d", status);
  }
  return status;
}

int zkpl10(const double* pnt, int lin_dim, const double* lin_pnt, const double* lin_dir,
           double told, double tola, double* prm_p) {
  BDG_TRACE(64756, "zkpl10");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("lin_dim", "%d", lin_dim);
    geoSnapD(snap, "pnt", pnt, lin_dim, lin_dim);
    geoSnapD(snap, "lin_pnt", lin_pnt, lin_dim, lin_dim);
    geoSnapD(snap, "lin_dir", lin_dir, lin_dim, lin_dim);
    BdgSnpVal("told", "%E", told);
    BdgSnpVal("tola", "%E", tola);
  }
  *prm_p = 0.0;
  double foot[3] = {0.0, 0.0, 0.0};
  double h = 0.0;
  if (zhpl00(lin_dim, pnt, lin_dim, lin_pnt, lin_dir, told, tola, foot, prm_p, &h) < 0) {
    if (snap) BdgSnpVal("stat", "%d", -9);
    return BdgFail(snap, nullptr, -9);
  }
  const int status = std::fabs(h) <= told ? 0 : 1;
  if (snap) {
    BdgSnpVal("*prm_p", "%E", *prm_p);
    BdgSnpVal("stat", "%d", status);
  }
  return status;
}

int zklnDa(int dim, double prm, const double* lin_sp, const double* lin_ep, double* oprm_p) {
  BDG_TRACE(64744, "zklnDa");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("dim", "%d", dim);
    BdgSnpVal("prm", "%E", prm);
  }
  double len = 0.0;
  if (znpp00(dim, lin_sp, lin_ep, &len) != 0) {
    if (snap) BdgSnpVal("zklnDa-stat", "%d", -1);
    return BdgFail(snap, " dim error ", -1);
  }
  int status = 1;
  if (!(prm < 0.0) && !(prm > len)) {
    *oprm_p = len == 0.0 ? 0.0 : prm / len;
    status = 0;
    if (snap) BdgSnpVal("*oprm_p", "%E", *oprm_p);
  }
  if (snap) BdgSnpVal("zklnDa-stat", "%d", status);
  return status;
}

int zkhuM0(const double* point, int n, const double* pole, double tol) {
  BDG_TRACE(66298, "zkhuM0");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    Bdgsnp("point", "%E", point, 3, 3);
    BdgSnpVal("n", "%d", n);
    BdgSnpVal("tol", "%E", tol);
  }
  int status = 0;
  if (tol >= 0.0 && n >= 1 && n <= 100) {
    if (snap) Bdgsnp("pole", "%E", pole, 3 * n, 3);
    double c[3] = {0.0, 0.0, 0.0};
    for (int i = 0; i < n; ++i) {
      for (int k = 0; k < 3; ++k) c[k] += pole[3 * i + k];
    }
    for (int k = 0; k < 3; ++k) c[k] /= n;
    double d[3], u[3], len = 0.0;
    zqvt01(3, c, point, d);
    if (zqvt04(3, d, &len, u) == 0) {
      double m = len;
      for (int i = 0; i < n; ++i) {
        double w[3], dot = 0.0;
        zqvt01(3, pole + 3 * i, point, w);
        zqvt02(3, w, u, &dot);
        if (dot < m) m = dot;
      }
      if (snap) BdgSnpVal("min", "%E", m);
      if (m >= 0.0 && m * m > tol) status = 1;
    }
  }
  if (snap) BdgSnpVal("status", "%d", status);
  return status;
}
