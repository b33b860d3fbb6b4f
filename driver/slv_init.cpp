// The INIT stage: resets the run state, reads the parameter file, derives the
// offset radius and the path pitch, opens the region and area files, sets the
// current coordinate system, the region information, the polyline tolerances
// and the calculation tools, and builds the machining areas and the target
// shape.
#include <cerrno>
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/bdg.h"
#include "driver/nskvn.h"
#include "entity/nsatr.h"

namespace {

int iniErr(int status, const char* cause) { return BdgFailLine("NSkvnSlvIni", status, cause); }

// The entity store did not start: it was started already, or its page file
// (FIGUREPAGE, else "FIGUREPAGE" in the working folder) cannot be made or is
// held by another run; the system's last error tells which.
int iniStoreErr(int st, int err) {
  BdgErrSts(-2);
  std::printf("\n### NSkvnSlvIni ERROR(%d): NSapi Initialize, status = %d: ", -2, st);
  if (st == -1) {
    std::printf("the entity store is started already\n");
    return -2;
  }
  const char* page = std::getenv("FIGUREPAGE");
  std::printf("the entity store cannot start: its page file \"%s\" (FIGUREPAGE) cannot be made or "
              "is held by another run (%s)\n",
              page != nullptr ? page : "FIGUREPAGE",
              err != 0 ? std::strerror(err) : "the system gave no cause");
  return -2;
}

// A model file the entity store did not open: the line names the file and
// what the figure reader's status says of it.
int iniFileErr(int status, const char* what, const char* file, int st) {
  const char* cause = "the figure reader refused it";
  switch (st) {
    case -2: cause = "too many models are open"; break;
    case -3: cause = "it is not a figure file"; break;
    case -4: cause = "another program holds its lock"; break;
    case -5: cause = "there is no such file"; break;
    case -6:
      cause = "it cannot be read: access refused, or its header, directory or name table lies "
              "beyond its end";
      break;
    case -7: cause = "its vertex points cannot be made"; break;
    case -8: cause = "its version is below 2.1"; break;
    case -999:
      cause = "no memory, or a topology block that cannot be read or a model that breaks its "
              "references";
      break;
    default: break;
  }
  BdgErrSts(status);
  std::printf("\n### NSkvnSlvIni ERROR(%d): %s File Open, status = %d\n", status, what, st);
  std::printf("### NSkvnSlvIni ERROR(%d): the %s file \"%s\": %s\n", status, what, file, cause);
  return status;
}

// What a run cannot do without: the area kind and the pitch. The
// KORVAN_CAL section only marks their absence in the echo. (An empty region
// file name is refused where the region file is opened; an empty area file
// name leaves the area model unopened.)
int iniCheckTypes(const NSkvnfSlvPrm* s) {
  if (s->areTyp == 0 || NSkvnxAreDim == 0) return iniErr(-1, "AREA_TYPE not set");
  if (s->pitTyp == 0) return iniErr(-1, "PITCH_TYPE not set");
  return 0;
}

// A path pitch that no scan or CL grid can be built on.
int iniCheckPitch(const NSkvnfSlvPrm* s) {
  if (s->pitSub == 3) {
    if (s->pitNum >= 1) return 0;
    BdgErrSts(-1);
    std::printf("\n### NSkvnSlvIni ERROR(%d): Path Number = %d\n", -1, s->pitNum);
    return -1;
  }
  if (std::isfinite(s->pthPit) && s->pthPit > 0.0) return 0;
  BdgErrSts(-1);
  if (std::isnan(s->pthPit) && s->pitSub == 1) {
    // 2 sqrt(h (2R - h)) of a cusp height beyond the offset diameter.
    std::printf("\n### NSkvnSlvIni ERROR(%d): Path Pitch = none: PITCH_TYPE PITCH CUSP %g is "
                "beyond the offset diameter %g (2 x (tool radius + THICK)), which no cusp of "
                "the tool reaches\n",
                -1, s->pitVal, 2.0 * s->offRad);
    return -1;
  }
  std::printf("\n### NSkvnSlvIni ERROR(%d): Path Pitch = %f\n", -1, s->pthPit);
  return -1;
}

// The largest magnitude of the finite, non-empty box b (0 when it is empty).
double iniBoxReach(const double* b) {
  double m = 0.0;
  for (int k = 0; k < 3; ++k) {
    if (!(b[2 * k] <= b[2 * k + 1]) || !std::isfinite(b[2 * k]) || !std::isfinite(b[2 * k + 1]) ||
        b[2 * k] <= -DBL_MAX || b[2 * k + 1] >= DBL_MAX) {
      continue;
    }
    m = std::fmax(m, std::fmax(std::fabs(b[2 * k]), std::fabs(b[2 * k + 1])));
  }
  return m;
}

// The machining tolerance and the fixed lengths the stages compare against
// (down to 1e-6) must be far above the spacing of the doubles at the
// model's coordinates, or the stages cannot tell apart points they must
// split: subdivisions there no longer shrink. A model so far from the
// origin, or a tolerance so small, is refused with its figures.
int iniCheckReach(const NSkvnfArea* area, const NScmnfTarShp* tar, const NSkvnfCalCnd* cal) {
  double reach = 0.0;
  if (area != nullptr) reach = std::fmax(reach, iniBoxReach(area->areabox));
  if (tar != nullptr) reach = std::fmax(reach, iniBoxReach(tar->box));
  const double tol = std::fmin(cal->tol, cal->dist);
  if (NSkvnSpacingAt(reach, tol) >= 0.0) return 0;
  const double gap = reach * DBL_EPSILON;
  BdgErrSts(-13);
  std::printf("\n### NSkvnSlvIni ERROR(%d): coordinates reach %g, where doubles are %g apart: too "
              "coarse for the tolerance %g (TOLERANCE, DISTANCE) and the lengths of 1e-06 the "
              "calculation resolves; move the model and the area nearer the origin, or give a "
              "larger tolerance\n",
              -13, reach, gap, tol);
  return -13;
}

}  // namespace

int NSkvnSlvIni(const char* prmFil, NSkvnfArea** areaP, NSkvnfMidGudHd** midHdP) {
  BDG_TRACE(78001, "NSkvnSlvIni");
  NSkvnIniGlb();
  if (NSkvnSetPrm(prmFil, &NSkvnxPrmSet) < 0) {
    BdgErrSts(-1);
    return -1;
  }
  NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
  NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  int st = iniCheckTypes(s);
  if (st < 0) return st;

  st = NScmnDbgPthIni();
  if (st < 0) {
    BdgErrSts(-9);
    std::printf("\n### NSkvnSlvIni ERROR(%d): NScmnDbgPthIni() status =  %d\n", -9, st);
    return -9;
  }

  double dia = cal->toolSetSP->toolSP->diamet;
  double rad = dia * 0.5 + cal->thick;
  s->offRad = rad;
  NSkvnxOffRad = rad;
  if (s->rmvMax < 0.0) {
    s->rmvMax = dia * 0.5;
    NSkvnxRmvMax = s->rmvMax;
  }
  if (s->pitSub == 1) {
    double h = s->pitVal;
    s->pthPit = 2.0 * std::sqrt(h * (2.0 * rad - h));
  } else {
    s->pthPit = s->pitVal;
  }
  NSkvnxPthPit = s->pthPit;
  st = iniCheckPitch(s);
  if (st < 0) return st;

  NSglbInt();
  errno = 0;
  st = NSapiInit();
  if (st != 0) return iniStoreErr(st, errno);

  s->rgnMdlNo = 0;
  if (s->rgnFil[0] == '\0') return iniErr(-3, "Region File Name");
  st = NSapiGetOpn(nullptr, s->rgnFil, s->rgnMtxFlg == 1 ? &s->mtxRgnAA[0][0] : nullptr,
                   &s->rgnMdlNo);
  if (st < 0) return iniFileErr(-4, "Region", s->rgnFil, st);
  s->areMdlNo = 0;
  if (s->areFil[0] != '\0') {
    st = NSapiGetOpn(nullptr, s->areFil, s->areMtxFlg == 1 ? &s->mtxAreAA[0][0] : nullptr,
                     &s->areMdlNo);
    if (st < 0) return iniFileErr(-5, "Area", s->areFil, st);
  }
  if (NSkvnSetMtx() < 0) {
    BdgErrSts(-6);
    return -6;
  }
  st = NScmnSetRgnIf(s->rgnMdlNo, 1);
  if (st < 0) {
    BdgErrSts(-12);
    std::printf("\n### NSkvnSlvIni ERROR(%d): NScmnSetRgnIf() status =  %d\n", -12, st);
    return -12;
  }

  NSplbTol* pt = cal->plyTolSP;
  pt->tolA[0] = cal->dist;
  pt->tolA[1] = cal->ang;
  pt->linetol = cal->tol;
  pt->parltol = std::cos(5.0 * NSKVN_DEGRAD);
  pt->verttol = 1.0e-5;
  pt->hekktol = std::cos(3.0 * NSKVN_DEGRAD);

  st = NSprjSetCalTl(cal);
  if (st < 0) {
    BdgErrSts(-7);
    std::printf("\n### NSkvnSlvIni ERROR(%d): NSprjSetCalTl() status =  %d\n", -7, st);
    return -7;
  }
  // Curves the reading would take as points, refused with their line.
  st = NSkvnChkAreCv();
  if (st < 0) return st;
  if (NSkvnCreAre(areaP) < 0) {
    BdgErrSts(-8);
    return -8;
  }
  if (NSkvnxMDFlg == 0) {
    if (NSkvnChkAre(*areaP) < 0) {
      BdgErrSts(-10);
      return -10;
    }
  } else if (NSkvnMakMidHd(*areaP, midHdP) < 0) {
    BdgErrSts(-11);
    return -11;
  }
  // The area's box (set by its check) already tells a tolerance no double
  // can resolve: refused before the region's loops are worked with it.
  st = iniCheckReach(*areaP, nullptr, cal);
  if (st < 0) return st;
  if (NSkvnCreRgn(*areaP) < 0) {
    BdgErrSts(-9);
    return -9;
  }
  return iniCheckReach(*areaP, NSkvnxPrmSet.tarShpSP, cal);
}
