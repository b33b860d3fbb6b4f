// Fillet check of a surface: whether its cross-sections in one parameter
// direction are circular arcs of a radius within limits, with their side
// (concave or convex seen from above) and the middle section's circle.
#include <cmath>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/wm.h"
#include "kernel/base/ykernel.h"
#include "kernel/construct/yconstruct.h"
#include "model/nsglb.h"
#include "model/surface_check_internal.h"
#include "model/surface_internal.h"

namespace {

// One cross-section's answer.
struct Section {
  int arctyp = 0;
  double rad = 0.0;
  double cpnt[3] = {0, 0, 0};
  double spnt[3] = {0, 0, 0};
  double epnt[3] = {0, 0, 0};
};

// The kind of one direction from its three sections: 1 or 2 when all are
// concave or all convex (3 or 4 when their radii differ by tol or more),
// else 0.
int DirectionKind(const Section* s, double tol) {
  const int t = s[0].arctyp;
  if (t == 0 || s[1].arctyp != t || s[2].arctyp != t) return 0;
  const bool same = std::fabs(s[1].rad - s[0].rad) < tol && std::fabs(s[2].rad - s[1].rad) < tol &&
                    std::fabs(s[0].rad - s[2].rad) < tol;
  return same ? t : t + 2;
}

}  // namespace

int NSglbChkArc(const YSrf* srf, const double* suv, const double* cuv, const double* euv,
                const double* tolA, int* arctyp, double* rad, double* cpnt, double* spnt,
                double* epnt) {
  BDG_TRACE(BDG_ID_NSglbChkArc, "NSglbChkArc");
  const bool snap = bdg_trc.snapping();
  if (srf == nullptr) return -1;
  *arctyp = 0;
  if (snap) {
    Bdgsnp("suvA  =", "E", suv, 2, 2);
    Bdgsnp("cuvA  =", "E", cuv, 2, 2);
    Bdgsnp("euvA  =", "E", euv, 2, 2);
  }
  double mid[3], nml[3], dummy[3];
  if (NSglbCSfPtNrm(srf, suv, 0, tolA, spnt, dummy) < 0 ||
      NSglbCSfPtNrm(srf, euv, 0, tolA, epnt, dummy) < 0 ||
      NSglbCSfPtNrm(srf, cuv, 1, tolA, mid, nml) < 0) {
    return -2;
  }
  if (snap) {
    Bdgsnp("spntA  =", "E", spnt, 3, 3);
    Bdgsnp("epntA  =", "E", epnt, 3, 3);
    Bdgsnp("nmlA  =", "E", nml, 3, 3);
  }
  YCrv* crv = nullptr;
  const int cst = yccl00(3, spnt, mid, epnt, tolA, &crv);
  if (cst < 0) {
    if (crv != nullptr) WmFreeCvC(crv);
    return -3;
  }
  if (cst > 0 || crv == nullptr) return 0;
  if (crv->bcrv_p->ctyp != YBCIRCLE) {
    WmFreeCvC(crv);
    return 0;
  }
  const auto* c = static_cast<const YCirAtr*>(crv->bcrv_p->attribute_u);
  std::memcpy(cpnt, c->center, 3 * sizeof(double));
  *rad = c->radius;
  WmFreeCvC(crv);
  const double d[3] = {cpnt[0] - mid[0], cpnt[1] - mid[1], cpnt[2] - mid[2]};
  const double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  if (len >= tolA[0]) {
    const double h = (nml[0] * d[0] + nml[1] * d[1] + nml[2] * d[2]) / len;
    // The side of the normal turned to point up: a horizontal normal
    // counts as pointing down.
    if (nml[2] > 0.0) {
      *arctyp = h > 0.0 ? 1 : 2;
    } else {
      *arctyp = h <= 0.0 ? 1 : 2;
    }
  }
  if (snap) {
    Bdgsnp("cpntA  =", "E", cpnt, 3, 3);
    BdgSnpVal("arctyp =", "%d", *arctyp);
    BdgSnpVal("rad  =", "%f", *rad);
  }
  return 0;
}

int NSglbChkFlt(const YSrf* srf, const double* radA, const double* tolA, int* flttyp, int* fltuv,
                double* rad, double* cpnt, double* spnt, double* epnt) {
  BDG_TRACE(BDG_ID_NSglbChkFlt, "NSglbChkFlt");
  const bool snap = bdg_trc.snapping();
  if (srf == nullptr) return -1;
  *flttyp = 0;
  *fltuv = 0;
  const YParea& a = *srf->parea_p;
  if (snap) {
    const double s[2] = {a.su, a.sv}, e[2] = {a.eu, a.ev};
    Bdgsnp("areasA =", "E", s, 2, 2);
    Bdgsnp("areaeA =", "E", e, 2, 2);
  }
  // Direction 0: sections at constant u, running in v; 1: at constant v.
  Section sec[2][3];
  int kind[2] = {0, 0};
  for (int d = 0; d < 2; ++d) {
    const double m = d == 0 ? 0.5 * (a.sv + a.ev) : 0.5 * (a.su + a.eu);
    for (int k = 1; k <= 3; ++k) {
      Section& s = sec[d][k - 1];
      double suv[2], cuv[2], euv[2];
      if (d == 0) {
        const double t = a.su + (a.eu - a.su) * 0.25 * k;
        suv[0] = cuv[0] = euv[0] = t;
        suv[1] = a.sv;
        cuv[1] = m;
        euv[1] = a.ev;
      } else {
        const double t = a.sv + (a.ev - a.sv) * 0.25 * k;
        suv[1] = cuv[1] = euv[1] = t;
        suv[0] = a.su;
        cuv[0] = m;
        euv[0] = a.eu;
      }
      if (NSglbChkArc(srf, suv, cuv, euv, tolA, &s.arctyp, &s.rad, s.cpnt, s.spnt, s.epnt) < 0) {
        return -2;
      }
      if (s.arctyp != 0 && (s.rad < radA[0] || s.rad > radA[1])) s.arctyp = 0;
    }
    kind[d] = DirectionKind(sec[d], tolA[0]);
  }
  if ((kind[0] != 0) != (kind[1] != 0)) {
    const int d = kind[0] != 0 ? 0 : 1;
    const Section& mid = sec[d][1];
    *flttyp = kind[d];
    *fltuv = d;
    *rad = mid.rad;
    std::memcpy(cpnt, mid.cpnt, sizeof mid.cpnt);
    std::memcpy(spnt, mid.spnt, sizeof mid.spnt);
    std::memcpy(epnt, mid.epnt, sizeof mid.epnt);
    if (snap) {
      BdgSnpVal("fltuv =", "%d", *fltuv);
      BdgSnpVal("rad =", "%f", *rad);
      Bdgsnp("cpnt =", "E", cpnt, 3, 3);
      Bdgsnp("spnt =", "E", spnt, 3, 3);
      Bdgsnp("epnt =", "E", epnt, 3, 3);
    }
  }
  return 0;
}
