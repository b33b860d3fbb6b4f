// Tangent of a point sequence at one of three consecutive points, by the
// circle or by the parabola through them, and that parabola in power form.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/geo_internal.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/base/zgeom_internal.h"

int ztcp00(int dim, const double* point1, const double* point2, const double* point3,
           int apx_flag, int pos_flag, double tol_len, double tol_ang, double* tlin) {
  BDG_TRACE(60025, "ztcp00");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("dim", "%d", dim);
    const int n = (dim == 2 || dim == 3) ? dim : 3;
    Bdgsnp("point1", "%E", point1, n, n);
    Bdgsnp("point2", "%E", point2, n, n);
    Bdgsnp("point3", "%E", point3, n, n);
    BdgSnpVal("apx_flag", "%d", apx_flag);
    BdgSnpVal("pos_flag", "%d", pos_flag);
    BdgSnpVal("tol_len", "%E", tol_len);
    BdgSnpVal("tol_ang", "%E", tol_ang);
  }
  if (dim != 2 && dim != 3) return BdgFail(snap, nullptr, -1);
  geoZero(dim, tlin);
  if (apx_flag != 0 && apx_flag != 1) return BdgFail(snap, nullptr, -2);
  if (pos_flag < 1 || pos_flag > 3) return BdgFail(snap, nullptr, -3);
  double tvec[3] = {0.0, 0.0, 0.0};
  const int sd =
      ztcpD0(dim, point1, point2, point3, apx_flag, pos_flag, tol_len, tol_ang, tvec);
  if (snap) BdgSnpVal("ztcpD0 ist", "%d", sd);
  int status;
  if (sd < 0) {
    return BdgFail(snap, nullptr, -9);
  } else if (sd == 3) {
    status = 2;
  } else {
    status = sd == 0 ? 0 : 1;
    geoCopy(dim, tvec, tlin);
  }
  if (snap) {
    Bdgsnp("tvec", "%E", tvec, dim, dim);
    BdgSnpVal("status", "%d", status);
    Bdgsnp("tlin", "%E", tlin, dim, dim);
  }
  return status;
}

int ztcpD0(int dim, const double* point1, const double* point2, const double* point3,
           int apx_flag, int pos_flag, double tol_len, double tol_ang, double* tvec) {
  BDG_TRACE(60625, "ztcpD0");
  const bool snap = bdg_trc.snapping();
  if (dim != 2 && dim != 3) return BdgFail(snap, "  vec_1 zqvt09 error!!  ", -9);
  geoZero(dim, tvec);
  const double eps = tol_len > 1.0e-15 ? tol_len : 1.0e-15;
  double u1[3] = {0.0, 0.0, 0.0}, u2[3] = {0.0, 0.0, 0.0}, u3[3] = {0.0, 0.0, 0.0};
  double d1 = 0.0, d2 = 0.0, d3 = 0.0;
  if (zqvt09(dim, point2, point1, &d1, u1) < 0) {
    return BdgFail(snap, "  vec_1 zqvt09 error!!  ", -9);
  }
  if (zqvt09(dim, point3, point2, &d2, u2) < 0) {
    return BdgFail(snap, "  vec_2 zqvt09 error!!  ", -9);
  }
  if (zqvt09(dim, point1, point3, &d3, u3) < 0) {
    return BdgFail(snap, "  vec_3 zqvt09 error!!  ", -9);
  }
  int status = 0;
  double w[3] = {0.0, 0.0, 0.0};
  if (d1 <= eps && d2 <= eps && d3 <= eps) {
    status = 3;
  } else if (d1 <= eps) {
    status = 2;
    for (int i = 0; i < dim; ++i) tvec[i] = d2 > eps ? u2[i] : -u3[i];
  } else if (d2 <= eps) {
    status = 2;
    geoCopy(dim, u1, tvec);
  } else if (pos_flag < 1 || pos_flag > 3) {
    geoMsg(snap, "pos_flag error");
    geoMsg(snap, "!!!!!! default !!!!!!!");
    return BdgFail(snap, "!!!!!!!!!  deffault  !!!!!!!!", -9);
  } else if (d3 <= eps) {
    status = 2;
    geoCopy(dim, pos_flag == 1 ? u1 : u2, tvec);
  } else {
    const int sp = zkvt00(dim, u1, u2, tol_ang);
    if (sp != 0 && sp != 1) return BdgFail(snap, "  zkvt00 error!!  ", -9);
    if (sp == 0) {
      status = 1;
      geoCopy(dim, pos_flag == 1 ? u1 : u2, tvec);
    } else if (apx_flag == 0) {
      // Tangent of the circle through the three points, from point1
      // towards point3.
      const double* ua = pos_flag == 1 ? u1 : u2;
      const double* ub = pos_flag == 2 ? u1 : u3;
      const double da = pos_flag == 1 ? d1 : d2;
      const double div = pos_flag == 2 ? d1 : d3;
      if (!(div > 1.0e-15)) return BdgFail(snap, nullptr, -9);
      for (int i = 0; i < dim; ++i) w[i] = da * ua[i] + (da * da / div) * ub[i];
    } else {
      double coef[9] = {0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0};
      if (zcfcD0(dim, point1, point2, point3, tol_len, coef) != 0) {
        geoMsg(snap, "  zcfcD0 error!! ");
        return BdgFail(snap, "Error occured in zcfcD0", -9);
      }
      const double s = d1 / (d1 + d2);
      const double f = pos_flag == 1 ? 0.0 : (pos_flag == 2 ? 2.0 * s : 2.0);
      for (int i = 0; i < dim; ++i) w[i] = f * coef[i] + coef[3 + i];
    }
    if (sp == 1) {
      double len = 0.0;
      if (snap) Bdgsnp("w_tvec", "%E", w, dim, dim);
      if (zqvt04(dim, w, &len, tvec) != 0) {
        geoZero(dim, tvec);
        return BdgFail(snap, " w_tvec zqvt04 error!! ", -9);
      }
    }
  }
  if (snap) {
    Bdgsnp("tvec", "%E", tvec, dim, dim);
    BdgSnpVal("status", "%d", status);
  }
  return status;
}

int zcfcD0(int dim, const double* point1, const double* point2, const double* point3,
           double tol_len, double* coef_vec) {
  BDG_TRACE(60026, "zcfcD0");
  const bool snap = bdg_trc.snapping();
  if (dim != 2 && dim != 3) return BdgFail(snap, nullptr, -1);
  double len1 = 0.0, len2 = 0.0, len3 = 0.0;
  if (znpp00(dim, point1, point2, &len1) != 0) {
    return BdgFail(snap, "Error len1 occured at znpp00", -9);
  }
  if (znpp00(dim, point2, point3, &len2) != 0) {
    return BdgFail(snap, "Error len2 occured at znpp00", -9);
  }
  if (znpp00(dim, point3, point1, &len3) != 0) {
    return BdgFail(snap, "Error len3 occured at znpp00", -9);
  }
  const int flag = (len1 <= tol_len ? 1 : 0) + (len2 <= tol_len ? 3 : 0) +
                   (len3 <= tol_len ? 5 : 0);
  if (snap) {
    BdgSnpVal("len1", "%E", len1);
    BdgSnpVal("len2", "%E", len2);
    BdgSnpVal("len3", "%E", len3);
    BdgSnpVal("flag", "%d", flag);
  }
  int status = 0;
  bool general = false;
  switch (flag) {
    case 0:
      general = true;
      break;
    case 1:
    case 3:
      status = 2;
      for (int i = 0; i < dim; ++i) {
        coef_vec[i] = 0.0;
        coef_vec[3 + i] = point3[i] - point1[i];
        coef_vec[6 + i] = point1[i];
      }
      break;
    case 4:
    case 5:
    case 8:
      status = 2;
      general = true;
      break;
    case 6:
    case 9:
      status = 3;
      for (int i = 0; i < dim; ++i) {
        coef_vec[i] = 0.0;
        coef_vec[3 + i] = 0.0;
        coef_vec[6 + i] = point1[i];
      }
      break;
    default:
      return BdgFail(snap, "!!!!!!!!!!  default  !!!!!!!!!!!", -9);
  }
  if (general) {
    const double t = len1 / (len1 + len2);
    if (snap) BdgSnpVal("t", "%E", t);
    const double M[9] = {0.0, 0.0, 1.0, t * t, t, 1.0, 1.0, 1.0, 1.0};
    double Minv[9];
    const int sm = zqmx03(3, M, Minv);
    if (sm == -2) {
      status = 1;
    } else if (sm != 0) {
      return BdgFail(snap, "Error occured at zqmx03", -9);
    } else {
      double P[9], C[9];
      for (int r = 0; r < 3; ++r) {
        const double* p = r == 0 ? point1 : (r == 1 ? point2 : point3);
        for (int i = 0; i < 3; ++i) P[3 * r + i] = i < dim ? p[i] : 0.0;
      }
      if (zqmx02(3, 3, Minv, 3, 3, P, C) != 0) {
        return BdgFail(snap, "Error occured at zqmx02", -9);
      }
      for (int r = 0; r < 3; ++r) {
        for (int i = 0; i < dim; ++i) coef_vec[3 * r + i] = C[3 * r + i];
      }
    }
  }
  if (snap) {
    BdgSnpVal("dim", "%d", dim);
    Bdgsnp("point1", "%E", point1, dim, dim);
    Bdgsnp("point2", "%E", point2, dim, dim);
    Bdgsnp("point3", "%E", point3, dim, dim);
    BdgSnpVal("tol_len", "%E", tol_len);
    Bdgsnp("coef_vec", "%E", coef_vec, 9, 3);
    BdgSnpVal("status", "%d", status);
  }
  return status;
}
