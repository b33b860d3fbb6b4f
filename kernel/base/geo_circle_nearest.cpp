// Closed-form proximity of circles in the xy plane: the parameter of a point
// on a circle, the nearest points of a 2D line and a circle, and the
// crossings or nearest points of two coplanar circles.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/geo_internal.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"

namespace {

// Parameter of the circle point and 2D distance of a record of znlc00 (the
// statuses of the two calls do not matter there).
void FinishLineRecord(const double* circle, double* rec) {
  zvcp00(2, circle, rec + kGeoNstPnt2, rec + kGeoNstPrm2);
  znpp00(2, rec + kGeoNstPnt1, rec + kGeoNstPnt2, rec + kGeoNstDist);
}

}  // namespace

int zvcp00(int dim, const double* circle, const double* pnt, double* prm_p) {
  BDG_TRACE(60305, "zvcp00");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("dim", "%d", dim);
    Bdgsnp("cirlce", "%E", circle, kGeoCirLen, 10);
  }
  if (dim != 2 && dim != 3) {
    if (snap) BdgSnpVal("status", "%d", -1);
    return BdgFail(snap, nullptr, -1);
  }
  if (snap) Bdgsnp("pnt", "%E", pnt, dim, dim);
  double a[3] = {0.0, 0.0, 0.0}, b[3] = {0.0, 0.0, 0.0};
  for (int i = 0; i < dim; ++i) {
    a[i] = circle[kGeoCirStart + i] - circle[kGeoCirCnt + i];
    b[i] = pnt[i] - circle[kGeoCirCnt + i];
  }
  double angle = 0.0;
  const int status = zqvt13(a, b, circle + kGeoCirNrm, &angle);
  *prm_p = status == 0 ? angle / kZ2Pi : 0.0;
  if (snap) {
    BdgSnpVal("prm_p", "%E", *prm_p);
    BdgSnpVal("status", "%d", status);
  }
  return status;
}

int znlc00(const double* pntl, const double* dirl, const double* circle, double told,
           double tola, int* nstnum_p, double* nstinf1, double* nstinf2) {
  BDG_TRACE(60256, "znlc00");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    Bdgsnp("pntl", "%E", pntl, 2, 2);
    Bdgsnp("dirl", "%E", dirl, 2, 2);
    BdgSnpVal("cirlce rad", "%E", circle[kGeoCirRad]);
    Bdgsnp("cirlce cnt", "%E", circle + kGeoCirCnt, 3, 3);
    Bdgsnp("cirlce nrm", "%E", circle + kGeoCirNrm, 3, 3);
    BdgSnpVal("told", "%E", told);
  }
  *nstnum_p = 0;
  const double R = circle[kGeoCirRad];
  const double* C = circle + kGeoCirCnt;
  double d = 0.0;
  int status = zhpl00(2, C, 2, pntl, dirl, told, tola, nstinf1 + kGeoNstPnt1,
                      nstinf1 + kGeoNstPrm1, &d);
  if (status == -9) return BdgFail(snap, "zhpl00 error", -9);
  const double F[2] = {nstinf1[0], nstinf1[1]};
  double u[2] = {0.0, 0.0};
  if (d > told) {
    double dd = 0.0;
    status = zqvt09(2, F, C, &dd, u);
    if (status == 1) u[0] = u[1] = 0.0;
  }
  if (R + told < d || R < d) {
    *nstnum_p = 1;
    if (R + told < d || d > told) {
      nstinf1[4] = C[0] + R * u[0];
      nstinf1[5] = C[1] + R * u[1];
    } else {
      nstinf1[4] = F[0];
      nstinf1[5] = F[1];
    }
  } else if (R >= d) {
    const double h = std::sqrt(std::fabs(R * R - d * d));
    if (told / 2.0 >= h) {
      *nstnum_p = 1;
      nstinf1[4] = C[0] + R * u[0];
      nstinf1[5] = C[1] + R * u[1];
    } else {
      *nstnum_p = 2;
      double* recs[2] = {nstinf1, nstinf2};
      for (int k = 0; k < 2; ++k) {
        double* rec = recs[k];
        const double sgn = k == 0 ? 1.0 : -1.0;
        rec[0] = F[0] + sgn * h * dirl[0];
        rec[1] = F[1] + sgn * h * dirl[1];
        rec[kGeoNstPrm1] = (rec[0] - pntl[0]) * dirl[0] + (rec[1] - pntl[1]) * dirl[1];
        double w[2] = {0.0, 0.0}, dw = 0.0;
        zqvt09(2, rec, C, &dw, w);
        rec[4] = C[0] + R * w[0];
        rec[5] = C[1] + R * w[1];
      }
    }
  } else {
    // Not a number somewhere in the input: no case applies.
    if (snap) BdgSnpLin("nstnum = 0");
    return BdgFail(snap, nullptr, -9);
  }
  FinishLineRecord(circle, nstinf1);
  if (*nstnum_p == 2) FinishLineRecord(circle, nstinf2);
  if (snap) {
    BdgSnpVal("nstnum_p", "%d", *nstnum_p);
    Bdgsnp("nstinf1", "%E", nstinf1, kGeoNstLen, 4);
    if (*nstnum_p == 2) Bdgsnp("nstinf2", "%E", nstinf2, kGeoNstLen, 4);
    BdgSnpVal("status", "%d", status);
  }
  return status;
}

int zncrD0(const double* circle1, const double* circle2, int flag, double told, double tola,
           int* nstnum_p, double* nstinf1, double* nstinf2) {
  BDG_TRACE(60307, "zncrD0");
  (void)tola;
  const bool snap = bdg_trc.snapping();
  if (snap) {
    Bdgsnp("circle1 : ", "%E", circle1, kGeoCirLen, 10);
    Bdgsnp("circle2 : ", "%E", circle2, kGeoCirLen, 10);
    BdgSnpVal("flag    : ", "%d", flag);
    BdgSnpVal("told    : ", "%E", told);
    BdgSnpVal("tola    : ", "%E", tola);
  }
  *nstnum_p = 0;
  const double r1 = circle1[kGeoCirRad], r2 = circle2[kGeoCirRad];
  if (r1 < 0.0 || r2 < 0.0) return BdgFail(snap, nullptr, -1);
  const double* C1 = circle1 + kGeoCirCnt;
  const double* C2 = circle2 + kGeoCirCnt;
  const double h = told / 2.0;
  double D = 0.0, u[2] = {0.0, 0.0};
  const int su = zqvt09(2, C2, C1, &D, u);
  if (su < 0) {
    if (snap) BdgSnpVal("zqvt09 ist : ", "%d", su);
    return BdgFail(snap, nullptr, -9);
  }
  const double dr = std::fabs(r1 - r2);
  enum { kNone, kInner, kOuter } mode = kNone;
  int status = 0;
  // Centres that zqvt09 cannot separate count as concentric whatever told.
  if (D <= h || su == 1) {
    status = dr <= h ? 2 : 1;
  } else if (dr - h > D) {
    status = 3;
    if (flag != 0) mode = kInner;
  } else if (std::fabs(dr - D) <= h) {
    mode = kInner;
  } else if (dr + h < D && r1 + r2 - h > D) {
    const double w[2] = {-u[1], u[0]};
    const double A = (r1 * r1 + r2 * r2) / 2.0;
    const double B = (r1 * r1 - r2 * r2) / (2.0 * D);
    const double k = std::sqrt(std::fabs(A - D * D / 4.0 - B * B));
    double M[2], F[2];
    zqVecMid(2, C1, C2, M);
    zqVecLinCmb(2, 1.0, M, B, u, F);
    for (int i = 0; i < 2; ++i) {
      nstinf1[kGeoNstPnt1 + i] = nstinf1[kGeoNstPnt2 + i] = F[i] + k * w[i];
      nstinf2[kGeoNstPnt1 + i] = nstinf2[kGeoNstPnt2 + i] = F[i] - k * w[i];
    }
    *nstnum_p = 2;
  } else if (std::fabs(r1 + r2 - D) <= h) {
    mode = kOuter;
  } else {
    status = 3;
    if (flag != 0) mode = kOuter;
  }
  if (mode != kNone) {
    *nstnum_p = 1;
    if (mode == kInner && r2 > r1) {
      u[0] = -u[0];
      u[1] = -u[1];
    }
    zqVecLinCmb(2, 1.0, C1, r1, u, nstinf1 + kGeoNstPnt1);
    zqVecLinCmb(2, 1.0, C2, mode == kInner ? r2 : -r2, u, nstinf1 + kGeoNstPnt2);
  }
  double* recs[2] = {nstinf1, nstinf2};
  for (int k = 0; k < *nstnum_p; ++k) {
    double* rec = recs[k];
    if (zvcp00(2, circle1, rec + kGeoNstPnt1, rec + kGeoNstPrm1) < 0 ||
        zvcp00(2, circle2, rec + kGeoNstPnt2, rec + kGeoNstPrm2) < 0 ||
        znpp00(2, rec + kGeoNstPnt1, rec + kGeoNstPnt2, rec + kGeoNstDist) < 0) {
      return BdgFail(snap, nullptr, -9);
    }
  }
  if (snap) {
    BdgSnpVal("nstnum_p  : ", "%d", *nstnum_p);
    if (*nstnum_p >= 1) Bdgsnp("nstinf1 : ", "%E", nstinf1, kGeoNstLen, 4);
    if (*nstnum_p == 2) Bdgsnp("nstinf2 : ", "%E", nstinf2, kGeoNstLen, 4);
    BdgSnpVal("status    : ", "%d", status);
  }
  return status;
}
