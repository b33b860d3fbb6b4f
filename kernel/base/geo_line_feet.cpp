// Feet of perpendiculars on infinite lines and line segments, the nearest
// point of a segment, the foot on a line of unit direction and the point at
// a distance along a line from the foot of a point.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/geo_internal.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"

namespace {

// Snaps a foot (n coordinates), its parameter, distance and the status.
void SnapFoot(bool snap, const double* hpnt, int n, const double* hprm_p, const double* hdst_p,
              int status) {
  if (!snap) return;
  geoSnapD(snap, "hpnt", hpnt, n, n);
  BdgSnpVal("hprm_p", "%E", *hprm_p);
  BdgSnpVal("hdst_p", "%E", *hdst_p);
  BdgSnpVal("status", "%d", status);
}

}  // namespace

int zhpl00(int dim, const double* pnt, int dimlin, const double* pntln, const double* dirln,
           double told, double tola, double* hpnt, double* hprm_p, double* hdst_p) {
  BDG_TRACE(60255, "zhpl00");
  (void)tola;
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("dim", "%d", dim);
    geoSnapD(snap, "pnt", pnt, dim, dim);
    BdgSnpVal("dimlin", "%d", dimlin);
    geoSnapD(snap, "pntln", pntln, dimlin, dimlin);
    geoSnapD(snap, "dirln", dirln, dimlin, dimlin);
    BdgSnpVal("told", "%E", told);
  }
  // Points and lines have 2 or 3 coordinates.
  if (dim < 2 || dim > 3 || dimlin < 2 || dimlin > 3) {
    return BdgFail(snap, " line vector is illegal ", -9);
  }
  const double eps = told / 100.0 < 1.0e-5 ? told / 100.0 : 1.0e-5;
  double norm = 0.0;
  zqvt06(dim, dirln, &norm);
  if (snap) {
    BdgSnpVal("eps", "%E", eps);
    BdgSnpVal("norm", "%E", norm);
  }
  int status;
  if (eps < norm && norm > 0.0) {
    double w[3], num = 0.0, den = 0.0;
    zqvt01(dim, pnt, pntln, w);
    zqvt02(dim, w, dirln, &num);
    zqvt02(dim, dirln, dirln, &den);
    const double t = num / den;
    for (int i = 0; i < dimlin; ++i) hpnt[i] = pntln[i] + t * dirln[i];
    *hprm_p = t;
    // A 3D point with a 2D line is not supported: measure in the line's plane.
    znpp00(dimlin < dim ? dimlin : dim, pnt, hpnt, hdst_p);
    status = 0;
  } else if (dim == 2 && dimlin == 3) {
    geoCopy(3, pntln, hpnt);
    *hprm_p = 0.0;
    znpp00(2, pnt, pntln, hdst_p);
    status = 1;
  } else {
    return BdgFail(snap, " line vector is illegal ", -9);
  }
  SnapFoot(snap, hpnt, dimlin, hprm_p, hdst_p, status);
  return status;
}

int zhpl01(int dim, const double* pnt, int dimln, const double* spntln, const double* epntln,
           double told, double tola, double* hpnt, double* hprm_p, double* hdst_p) {
  BDG_TRACE(64732, "zhpl01");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("dim", "%d", dim);
    geoSnapD(snap, "pnt", pnt, dim, dim);
    BdgSnpVal("dimln", "%d", dimln);
    geoSnapD(snap, "spntln", spntln, dimln, dimln);
    geoSnapD(snap, "epntln", epntln, dimln, dimln);
    BdgSnpVal("told", "%E", told);
    BdgSnpVal("tola", "%E", tola);
  }
  if (dim < 2 || dim > 3 || dimln < 2 || dimln > 3) return BdgFail(snap, nullptr, -9);
  double len = 0.0, u[3] = {0.0, 0.0, 0.0};
  const int st = zqvt09(dimln, epntln, spntln, &len, u);
  int status;
  if (st == 1) {
    *hprm_p = 0.0;
    hpnt[0] = spntln[0];
    hpnt[1] = spntln[1];
    if (dim == 3) hpnt[2] = spntln[2];
    if (znpp00(dim, pnt, hpnt, hdst_p) != 0) return BdgFail(snap, nullptr, -9);
    status = 2;
  } else if (st != 0) {
    return BdgFail(snap, nullptr, -9);
  } else {
    const int sh = zhpl00(dim, pnt, dimln, spntln, u, told, tola, hpnt, hprm_p, hdst_p);
    if (sh < 0) return BdgFail(snap, nullptr, -9);
    if (sh == 1) {
      *hprm_p = 0.0;
      status = 2;
    } else {
      status = zhlnDa(dim, pnt, dimln, spntln, epntln, told, tola, hpnt, hprm_p, hdst_p);
      if (status != 0 && status != 1) return BdgFail(snap, nullptr, -9);
    }
  }
  SnapFoot(snap, hpnt, 3, hprm_p, hdst_p, status);
  return status;
}

int zhlnDa(int dim, const double* pnt, int dimln, const double* spntln, const double* epntln,
           double told, double tola, double* hpnt, double* hprm_p, double* hdst_p) {
  BDG_TRACE(64754, "zhlnDa");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("hprm_p", "%E", *hprm_p);
    BdgSnpVal("told", "%E", told);
  }
  double o = 0.0;
  const int sk = (dim == 2 || dim == 3) ? zklnDa(dimln, *hprm_p, spntln, epntln, &o) : -1;
  if (sk < 0) return BdgFail(snap, nullptr, -9);
  int status = 0;
  if (sk == 0) {
    *hprm_p = o;
  } else {
    double d1 = 0.0, d2 = 0.0;
    znpp00(dimln, spntln, hpnt, &d1);
    znpp00(dimln, epntln, hpnt, &d2);
    if (d1 <= told || d2 <= told) {
      if (d1 <= told) {
        geoCopy(3, spntln, hpnt);
        *hprm_p = 0.0;
      } else {
        geoCopy(3, epntln, hpnt);
        *hprm_p = 1.0;
      }
      // At an end: the answer holds when the end is the foot itself.
      double seg[3] = {0.0, 0.0, 0.0}, off[3] = {0.0, 0.0, 0.0};
      zqvt01(dim, epntln, spntln, seg);
      zqvt01(dim, pnt, hpnt, off);
      const int sv = zkvt02(dim, seg, off, tola);
      if (sv < 0) return BdgFail(snap, nullptr, -9);
      status = sv == 1 ? 1 : 0;
      znpp00(dim, pnt, hpnt, hdst_p);
    } else {
      status = 1;
    }
  }
  SnapFoot(snap, hpnt, 3, hprm_p, hdst_p, status);
  return status;
}

int znpl01(int dim, const double* pnt, int dimln, const double* spntln, const double* epntln,
           double told, double tola, double* nstpnt, double* nstprm_p, int* h_flg_p,
           double* dist_p) {
  BDG_TRACE(64723, "znpl01");
  const bool snap = bdg_trc.snapping();
  *nstprm_p = 0.0;
  *h_flg_p = 1;
  *dist_p = 0.0;
  const int sh = zhpl01(dim, pnt, dimln, spntln, epntln, told, tola, nstpnt, nstprm_p, dist_p);
  int status = 0;
  if (sh < 0) {
    if (snap) BdgSnpVal("zhstat", "%d", sh);
    return BdgFail(snap, nullptr, sh);
  }
  if (sh == 0 || sh == 2) {
    *h_flg_p = 0;
    status = sh;
  } else {
    double ds = 0.0, de = 0.0;
    int sp = znpp00(dim, pnt, spntln, &ds);
    if (sp == 0) sp = znpp00(dim, pnt, epntln, &de);
    if (sp != 0) return BdgFail(snap, nullptr, sp);
    if (de > ds) {
      geoCopy(dim, spntln, nstpnt);
      *nstprm_p = 0.0;
      *dist_p = ds;
    } else {
      geoCopy(dim, epntln, nstpnt);
      *nstprm_p = 1.0;
      *dist_p = de;
    }
  }
  if (snap) {
    Bdgsnp("nstpnt[3]", "%E", nstpnt, 3, 3);
    BdgSnpVal("nstprm_p", "%E", *nstprm_p);
    BdgSnpVal("h_flg_p", "%d", *h_flg_p);
    BdgSnpVal("dist_p", "%E", *dist_p);
    BdgSnpVal("status", "%d", status);
  }
  return status;
}

int znpiD1(int dim, const double* p, const double* dvec, const double* po, double tol_len,
           double* pn, double* tn, double* dn) {
  BDG_TRACE(60002, "znpiD1");
  const bool snap = bdg_trc.snapping();
  if (dim != 2 && dim != 3) return BdgFail(snap, nullptr, -1);
  double uvec[3], len = 0.0;
  const int su = zqvt04(dim, dvec, &len, uvec);
  if (snap) {
    Bdgsnp("uvec", "%E", uvec, dim, dim);
    BdgSnpVal("len", "%E", len);
  }
  if (su != 0 || std::fabs(len - 1.0) > tol_len) return BdgFail(snap, "uvec error", -2);
  double vec[3];
  zqvt01(dim, p, po, vec);
  if (zqvt02(dim, uvec, vec, tn) != 0) return BdgFail(snap, "zqvt02 error", -9);
  for (int i = 0; i < dim; ++i) pn[i] = po[i] + *tn * uvec[i];
  znpp00(dim, p, pn, dn);
  if (*dn <= tol_len) *dn = 0.0;
  if (snap) {
    Bdgsnp("vec", "%E", vec, dim, dim);
    Bdgsnp("pn", "%E", pn, dim, dim);
    BdgSnpVal("tn", "%E", *tn);
    BdgSnpVal("dn", "%E", *dn);
  }
  return 0;
}

int zlpa00(int dim, const double* lin_pnt, const double* lin_dir, const double* pnt1,
           double dist, double* pnt2, double* prm2_p) {
  BDG_TRACE(64769, "zlpa00");
  const bool snap = bdg_trc.snapping();
  *prm2_p = 0.0;
  double w[3] = {0.0, 0.0, 0.0}, t0 = 0.0;
  if (dim < 1 || dim > 3 || zqvt01(dim, pnt1, lin_pnt, w) != 0 ||
      zqvt02(dim, w, lin_dir, &t0) != 0) {
    if (snap) BdgSnpVal("zlpa00-stat", "%d", -9);
    return BdgFail(snap, nullptr, -9);
  }
  *prm2_p = t0 + dist;
  for (int i = 0; i < dim; ++i) pnt2[i] = lin_pnt[i] + *prm2_p * lin_dir[i];
  if (snap) {
    geoSnapD(snap, "pnt2", pnt2, dim, dim);
    BdgSnpVal("prm2_p", "%E", *prm2_p);
    BdgSnpVal("zlpa00-stat", "%d", 0);
  }
  return 0;
}
