// Intersections with planes: a line and a plane, two planes, three planes,
// and the plane equation.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/geo_internal.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/base/zgeom_internal.h"

namespace {

// Snaps the first two planes of zxip00 and zxip01.
void SnapTwoPlanes(bool snap, const double* plpnt1, const double* plnrm1, const double* plpnt2,
                   const double* plnrm2) {
  if (!snap) return;
  Bdgsnp("plpnt1", "%E", plpnt1, 3, 3);
  Bdgsnp("plnrm1", "%E", plnrm1, 3, 3);
  Bdgsnp("plpnt2", "%E", plpnt2, 3, 3);
  Bdgsnp("plnrm2", "%E", plnrm2, 3, 3);
}

}  // namespace

int zxli00(const double* lin_pnt, const double* lin_dir, const double* pln_pnt,
           const double* pln_nrm, double told, double tola, double* xpnt, double* xprm_p) {
  BDG_TRACE(64763, "zxli00");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    Bdgsnp("lin_pnt", "%E", lin_pnt, 3, 3);
    Bdgsnp("lin_dir", "%E", lin_dir, 3, 3);
    Bdgsnp("pln_pnt", "%E", pln_pnt, 3, 3);
    Bdgsnp("pln_nrm", "%E", pln_nrm, 3, 3);
    BdgSnpVal("told", "%E", told);
    BdgSnpVal("tola", "%E", tola);
  }
  *xprm_p = 0.0;
  double vect[3], innert = 0.0;
  zqvt01(3, pln_pnt, lin_pnt, vect);
  zqvt02(3, pln_nrm, vect, &innert);
  const int st = zkvt02(3, lin_dir, pln_nrm, tola);
  if (snap) {
    BdgSnpVal("stat", "%d", st);
    Bdgsnp("vect", "%E", vect, 3, 3);
    BdgSnpVal("innert", "%E", innert);
  }
  // A direction or normal too short to give an angle is bad input.
  if (st != 0 && st != 1) return BdgFail(snap, "lin_dir or pln_nrm error", -9);
  double innera = 0.0;
  zqvt02(3, lin_dir, pln_nrm, &innera);
  int status;
  if (st == 0 || innera == 0.0) {
    status = std::fabs(innert) <= told ? 2 : 1;
  } else {
    const double dist = innert / innera;
    if (snap) {
      BdgSnpVal("innera", "%E", innera);
      BdgSnpVal("dist", "%E", dist);
    }
    if (zlpa00(3, lin_pnt, lin_dir, lin_pnt, dist, xpnt, xprm_p) != 0) {
      return BdgFail(snap, nullptr, -9);
    }
    status = 0;
    if (snap) {
      Bdgsnp("xpnt", "%E", xpnt, 3, 3);
      BdgSnpVal("xprm_p", "%E", *xprm_p);
    }
  }
  if (snap) BdgSnpVal("status", "%d", status);
  return status;
}

int zgip00(const double* plpnt, const double* plnrm, double* coef) {
  BDG_TRACE(61815, "zgip00");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    Bdgsnp("plpnt", "%E", plpnt, 3, 3);
    Bdgsnp("plnrm", "%E", plnrm, 3, 3);
  }
  geoCopy(3, plnrm, coef);
  if (zqvt02(3, plpnt, plnrm, coef + 3) != 0) return BdgFail(snap, "zqvt02でエラー", -30);
  if (snap) {
    Bdgsnp("coef", "%E", coef, 4, 4);
    BdgSnpVal("status", "%d", 0);
  }
  return 0;
}

int zxip01(const double* plpnt1, const double* plnrm1, const double* plpnt2,
           const double* plnrm2, const double* plpnt3, const double* plnrm3, double* xpnt) {
  BDG_TRACE(61814, "zxip01");
  const bool snap = bdg_trc.snapping();
  SnapTwoPlanes(snap, plpnt1, plnrm1, plpnt2, plnrm2);
  if (snap) {
    Bdgsnp("plpnt3", "%E", plpnt3, 3, 3);
    Bdgsnp("plnrm3", "%E", plnrm3, 3, 3);
  }
  double equ[12];
  zgip00(plpnt1, plnrm1, equ);
  zgip00(plpnt2, plnrm2, equ + 4);
  zgip00(plpnt3, plnrm3, equ + 8);
  const int status = zbeq01(equ, xpnt) != 0 ? 1 : 0;
  if (snap) {
    if (status == 0) Bdgsnp("xpnt", "%E", xpnt, 3, 3);
    BdgSnpVal("status", "%d", status);
  }
  return status;
}

int zxip00(const double* plpnt1, const double* plnrm1, const double* plpnt2,
           const double* plnrm2, double tola, double* lnpnt, double* lnvec) {
  BDG_TRACE(61813, "zxip00");
  const bool snap = bdg_trc.snapping();
  SnapTwoPlanes(snap, plpnt1, plnrm1, plpnt2, plnrm2);
  if (snap) BdgSnpVal("tola", "%E", tola);
  int status = 0;
  const int sp = zkvt00(3, plnrm1, plnrm2, tola);
  if (sp == 0) {
    geoMsg(snap, "法線ベクトルは平行");
    status = 1;
  } else if (sp != 1) {
    if (snap) BdgSnpVal("status", "%d", -30);
    return BdgFail(snap, "zkvt00でエラー", -30);
  } else {
    double len = 0.0;
    if (zqUnitCross(plnrm1, plnrm2, &len, lnvec) != 0) {
      geoMsg(snap, "単位化不能");
      status = 1;
    } else {
      static const double kOrigin[3] = {0.0, 0.0, 0.0};
      if (zxip01(plpnt1, plnrm1, plpnt2, plnrm2, kOrigin, lnvec, lnpnt) != 0) {
        geoMsg(snap, "交点なし");
        status = 1;
      }
    }
  }
  if (snap) {
    if (status == 0) {
      Bdgsnp("lnpnt", "%E", lnpnt, 3, 3);
      Bdgsnp("lnvec", "%E", lnvec, 3, 3);
    }
    BdgSnpVal("status", "%d", status);
  }
  return status;
}
