// Entity transforms: a 4 x 4 matrix (row by row) applied in place to one
// attribute record: points moved, directions turned, boxes rebuilt from the
// eight transformed corners. The direction -1 applies the inverse matrix.
#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "entity/api_transform_internal.h"
#include "entity/atr_internal.h"
#include "entity/fig_dump_internal.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "kernel/base/zgeom.h"

namespace {

void Pnt(const double* m, double* p) {
  const double x = p[0], y = p[1], z = p[2];
  for (int r = 0; r < 3; ++r) p[r] = m[4 * r] * x + m[4 * r + 1] * y + m[4 * r + 2] * z + m[4 * r + 3];
}

void Dir(const double* m, double* v) {
  const double x = v[0], y = v[1], z = v[2];
  for (int r = 0; r < 3; ++r) v[r] = m[4 * r] * x + m[4 * r + 1] * y + m[4 * r + 2] * z;
}

void Box(const double* m, double* box) {
  double out[6];
  NSapiTrnBox(m, box, out);
  std::memcpy(box, out, sizeof out);
}

// Dumps of a member before and after, titled with the kind word.
void Dump(bool after, const char* word, std::int32_t type, const void* atr) {
  NSfigDmpKnd(after ? "座標変換後の" : "座標変換前の", word, type, atr);
}

// Curve members of the generating curves of 320 and 330.
int TrnCurve(const double* m, std::int32_t kind, void* crv) {
  switch (kind) {
    case NSATR_LIN: return NSapiTrnLin(m, static_cast<NSatrLin*>(crv));
    case NSATR_CRC: return NSapiTrnCrc(m, static_cast<NSatrCrc*>(crv));
    case NSATR_CARC: return NSapiTrnCArc(m, static_cast<NSatrCArc*>(crv));
    case NSATR_ELP: return NSapiTrnElp(m, static_cast<NSatrElp*>(crv));
    case NSATR_EARC: return NSapiTrnEArc(m, static_cast<NSatrEArc*>(crv));
    case NSATR_FCRV: return NSapiTrnFCrv(m, static_cast<NSatrFCrv*>(crv));
    default: return -2;
  }
}

// Surfaces of rotation (cylinder, cone, sphere): centre, three axes, the
// reference direction, the box and the pole information when there is one.
int TrnRot(const double* m, const char* word, std::int32_t type, const void* r, double* cntr,
           double* x, double* y, double* z, double* srfnrm, double* box, NSatrPolIf* pole) {
  Dump(false, word, type, r);
  Pnt(m, cntr);
  Dir(m, x);
  Dir(m, y);
  Dir(m, z);
  Dir(m, srfnrm);
  Box(m, box);
  if (pole != nullptr && NSapiTrnPolIf(m, pole) != 0) return -3;
  Dump(true, word, type, r);
  return 0;
}

// Tool axis of a path: made from tvtyp, turned, normalised, classified.
int TrnPath(const double* m, NScmnfPath* r, const char* word) {
  Dump(false, word, r->type, r);
  static const double kAxes[6][3] = {{1, 0, 0}, {-1, 0, 0}, {0, 1, 0},
                                     {0, -1, 0}, {0, 0, 1}, {0, 0, -1}};
  double a[3];
  if (r->tvtyp >= 1 && r->tvtyp <= 6) {
    std::memcpy(a, kAxes[r->tvtyp - 1], sizeof a);
  } else {
    std::memcpy(a, r->tlaxis, sizeof a);
  }
  Dir(m, a);
  const double len = zqVecNorm(3, a);  // a stored axis may hold any size
  if (len > 0.0) {
    for (double& c : a) c /= len;
  }
  constexpr double tol = 1e-14;
  std::uint8_t tv = 7;
  for (int k = 0; k < 6 && tv == 7; ++k) {
    if (std::fabs(kAxes[k][0] - a[0]) < tol && std::fabs(kAxes[k][1] - a[1]) < tol &&
        std::fabs(kAxes[k][2] - a[2]) < tol) {
      tv = static_cast<std::uint8_t>(k + 1);
    }
  }
  r->tvtyp = tv;
  std::memcpy(r->tlaxis, a, sizeof a);
  Box(m, r->MINMAX);
  if (NSfigDmpOn()) {
    Bdgsnp("変換行列 = ", "F", m, 16, 4);
    Bdgsnp("変換後の軸方向ベクトル = ", "F", a, 3, 3);
    NSfigDmpPut("軸方向フラグ = %d", tv);
  }
  Dump(true, word, r->type, r);
  return 0;
}

int TrnElt(const double* m, NScmnfEltPath* r, const char* word) {
  Dump(false, word, r->type, r);
  for (std::int32_t i = 0; i < r->numclp; ++i) {
    if (r->type == NSATR_ELTPATH5D) {
      if (r->clp5P == nullptr) break;
      Pnt(m, r->clp5P[i].pnt);
      Dir(m, r->clp5P[i].tdir);
    } else {
      if (r->clpP == nullptr) break;
      Pnt(m, r->clpP[i].pnt);
    }
  }
  Dir(m, r->arcnrm);
  Box(m, r->MINMAX);
  if (NSfigDmpOn()) Bdgsnp("変換行列 = ", "F", m, 16, 4);
  Dump(true, word, r->type, r);
  return 0;
}

}  // namespace

int NSapiTrnBox(const double* mtx, const double* box, double* out) {
  const bool snap = NSfigDmpOn();
  if (snap) {
    Bdgsnp("mtxAA =", "F", mtx, 16, 4);
    Bdgsnp("bfboxAA =", "F", box, 6, 6);
  }
  double lo[3] = {DBL_MAX, DBL_MAX, DBL_MAX};
  double hi[3] = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
  for (int c = 0; c < 8; ++c) {
    // Corners in the order x fastest, then z, then y.
    double p[3] = {box[(c & 1) ? 1 : 0], box[(c & 4) ? 3 : 2], box[(c & 2) ? 5 : 4]};
    if (snap) Bdgsnp("pnt1A =", "F", p, 3, 3);
    Pnt(mtx, p);
    if (snap) Bdgsnp("pnt2A =", "F", p, 3, 3);
    for (int k = 0; k < 3; ++k) {
      if (p[k] < lo[k]) lo[k] = p[k];
      if (p[k] > hi[k]) hi[k] = p[k];
    }
  }
  for (int k = 0; k < 3; ++k) {
    out[2 * k] = lo[k];
    out[2 * k + 1] = hi[k];
  }
  if (snap) Bdgsnp("afboxAA =", "F", out, 6, 6);
  return 0;
}

int NSapiTrnPolIf(const double* mtx, NSatrPolIf* pole) {
  if (pole->poleu == 2 || pole->poleu == 4) {
    Pnt(mtx, pole->uspnt);
    if (pole->usnflg == 1) Dir(mtx, pole->usnrm);
  }
  if (pole->poleu == 3 || pole->poleu == 4) {
    Pnt(mtx, pole->uepnt);
    if (pole->uenflg == 1) Dir(mtx, pole->uenrm);
  }
  if (pole->polev == 2 || pole->polev == 4) {
    Pnt(mtx, pole->vspnt);
    if (pole->vsnflg == 1) Dir(mtx, pole->vsnrm);
  }
  if (pole->polev == 3 || pole->polev == 4) {
    Pnt(mtx, pole->vepnt);
    if (pole->venflg == 1) Dir(mtx, pole->venrm);
  }
  return 0;
}

int NSapiTrnPoint(const double* mtx, NSatrPoint* r) {
  Dump(false, "点", NSATR_POINT, r);
  for (std::int32_t i = 0; r->pntP != nullptr && i < r->nump; ++i) Pnt(mtx, r->pntP + 3 * i);
  Box(mtx, r->MINMAX);
  Dump(true, "点", NSATR_POINT, r);
  return 0;
}

int NSapiTrnPlyLn(const double* mtx, NSatrPlyLn* r) {
  Dump(false, "折れ線", NSATR_PLYLN, r);
  for (std::int32_t i = 0; r->pntP != nullptr && i < r->nump; ++i) Pnt(mtx, r->pntP + 3 * i);
  Box(mtx, r->MINMAX);
  Dump(true, "折れ線", NSATR_PLYLN, r);
  return 0;
}

int NSapiTrnLin(const double* mtx, NSatrLin* r) {
  Dump(false, "線分", NSATR_LIN, r);
  Pnt(mtx, r->spnt);
  Pnt(mtx, r->epnt);
  Box(mtx, r->MINMAX);
  Dump(true, "線分", NSATR_LIN, r);
  return 0;
}

int NSapiTrnHifLn(const double* mtx, NSatrHifLn* r) {
  Dump(false, "半無限直線", NSATR_HIFLN, r);
  Pnt(mtx, r->spnt);
  Dir(mtx, r->vec);
  Dump(true, "半無限直線", NSATR_HIFLN, r);
  return 0;
}

int NSapiTrnInfLn(const double* mtx, NSatrInfLn* r) {
  Dump(false, "無限直線", NSATR_INFLN, r);
  Pnt(mtx, r->pnt);
  Dir(mtx, r->vec);
  Dump(true, "無限直線", NSATR_INFLN, r);
  return 0;
}

int NSapiTrnCrc(const double* mtx, NSatrCrc* r) {
  Dump(false, "円", NSATR_CRC, r);
  Pnt(mtx, r->cntr);
  Dir(mtx, r->nrm);
  Box(mtx, r->MINMAX);
  Dump(true, "円", NSATR_CRC, r);
  return 0;
}

int NSapiTrnCArc(const double* mtx, NSatrCArc* r) {
  Dump(false, "円弧", NSATR_CARC, r);
  Pnt(mtx, r->cntr);
  Pnt(mtx, r->spnt);
  Pnt(mtx, r->epnt);
  Dir(mtx, r->nrm);
  Box(mtx, r->MINMAX);
  Dump(true, "円弧", NSATR_CARC, r);
  return 0;
}

int NSapiTrnElp(const double* mtx, NSatrElp* r) {
  Dump(false, "楕円", NSATR_ELP, r);
  Pnt(mtx, r->cntr);
  Dir(mtx, r->majv);
  Dir(mtx, r->nrm);
  Box(mtx, r->MINMAX);
  Dump(true, "楕円", NSATR_ELP, r);
  return 0;
}

int NSapiTrnEArc(const double* mtx, NSatrEArc* r) {
  Dump(false, "楕円弧", NSATR_EARC, r);
  Pnt(mtx, r->cntr);
  Pnt(mtx, r->spnt);
  Pnt(mtx, r->epnt);
  Dir(mtx, r->majv);
  Dir(mtx, r->nrm);
  Box(mtx, r->MINMAX);
  Dump(true, "楕円弧", NSATR_EARC, r);
  return 0;
}

int NSapiTrnFCrv(const double* mtx, NSatrFCrv* r) {
  Dump(false, "自由曲線", NSATR_FCRV, r);
  const std::int32_t w = r->urat == 1 ? 4 : 3;
  for (std::int32_t i = 0; r->cpP != nullptr && i < r->numcp; ++i) Pnt(mtx, r->cpP + w * i);
  Pnt(mtx, r->spnt);
  Pnt(mtx, r->epnt);
  Box(mtx, r->MINMAX);
  Dump(true, "自由曲線", NSATR_FCRV, r);
  return 0;
}

int NSapiTrnPln(const double* mtx, NSatrPln* r) {
  Dump(false, "有限平面", NSATR_PLN, r);
  Pnt(mtx, r->pnt);
  Dir(mtx, r->nrm);
  Dir(mtx, r->srfnrm);
  Box(mtx, r->MINMAX);
  Dump(true, "有限平面", NSATR_PLN, r);
  return 0;
}

int NSapiTrnInfPn(const double* mtx, NSatrInfPn* r) {
  Dump(false, "無限平面", NSATR_INFPN, r);
  Pnt(mtx, r->pnt);
  Dir(mtx, r->nrm);
  Dir(mtx, r->srfnrm);
  Dump(true, "無限平面", NSATR_INFPN, r);
  return 0;
}

int NSapiTrnTbl(const double* mtx, NSatrTbl* r) {
  if (r->type != NSATR_TBL) return -2;
  Dump(false, "掃引面", NSATR_TBL, r);
  Pnt(mtx, r->spnt);
  Dir(mtx, r->swpvec);
  Dir(mtx, r->srfnrm);
  Box(mtx, r->MINMAX);
  int rc = TrnCurve(mtx, r->crvtyp, r->crvP);
  Dump(true, "掃引面", NSATR_TBL, r);
  return rc;
}

int NSapiTrnRev(const double* mtx, NSatrRev* r) {
  if (r->type != NSATR_REV) return -2;
  Dump(false, "回転面", NSATR_REV, r);
  Pnt(mtx, r->axpnt);
  Dir(mtx, r->axvec);
  Dir(mtx, r->srfnrm);
  Box(mtx, r->MINMAX);
  if (r->polP != nullptr && NSapiTrnPolIf(mtx, r->polP) != 0) return -3;
  int rc = TrnCurve(mtx, r->crvtyp, r->crvP);
  Dump(true, "回転面", NSATR_REV, r);
  return rc;
}

int NSapiTrnCyl(const double* mtx, NSatrCyl* r) {
  return TrnRot(mtx, "円柱面", NSATR_CYL, r, r->cntr, r->xvec, r->yvec, r->zvec, r->srfnrm, r->MINMAX,
                nullptr);
}

int NSapiTrnCone(const double* mtx, NSatrCone* r) {
  return TrnRot(mtx, "円錐面", NSATR_CONE, r, r->cntr, r->xvec, r->yvec, r->zvec, r->srfnrm, r->MINMAX,
                r->polP);
}

int NSapiTrnSph(const double* mtx, NSatrSph* r) {
  return TrnRot(mtx, "球面", NSATR_SPH, r, r->cntr, r->xvec, r->yvec, r->zvec, r->srfnrm, r->MINMAX,
                r->polP);
}

int NSapiTrnFSrf(const double* mtx, NSatrFSrf* r) {
  Dump(false, "自由曲面", NSATR_FSRF, r);
  // A control point has four doubles when urat is 1, as the record is laid
  // out; vrat does not widen it.
  const std::int64_t w = r->urat == 1 ? 4 : 3;
  const std::int64_t n = static_cast<std::int64_t>(r->unumcp) * r->vnumcp;
  for (std::int64_t i = 0; r->cpP != nullptr && i < n; ++i) Pnt(mtx, r->cpP + w * i);
  Dir(mtx, r->srfnrm);
  Box(mtx, r->MINMAX);
  if (r->polP != nullptr && NSapiTrnPolIf(mtx, r->polP) != 0) return -3;
  Dump(true, "自由曲面", NSATR_FSRF, r);
  return 0;
}

int NSapiTrnP3d(const double* mtx, NScmnfPath* r) { return TrnPath(mtx, r, "３軸経路"); }
int NSapiTrnP5d(const double* mtx, NScmnfPath* r) { return TrnPath(mtx, r, "５軸経路"); }
int NSapiTrnEP3d(const double* mtx, NScmnfEltPath* r) { return TrnElt(mtx, r, "３軸基本経路"); }
int NSapiTrnEP5d(const double* mtx, NScmnfEltPath* r) { return TrnElt(mtx, r, "５軸基本経路"); }

int NSapiTrnHld(const double* mtx, NSatrHld* r) {
  Dump(false, "ホルダ", NSATR_HLD, r);
  Dir(mtx, r->bpos);
  Dir(mtx, r->xvec);
  Dir(mtx, r->yvec);
  Dir(mtx, r->zvec);
  Dump(true, "ホルダ", NSATR_HLD, r);
  return 0;
}

int NSapiTrans(const double* mtx, int direction, NSentRec** entP) {
  NSentRec* ent = *entP;
  if (NSfigDmpOn()) {
    NSfigDmpEnt("座標変換前の要素", ent);
    NSfigDmpPut("/*  要素の型  */");
    NSfigDmpPut("    type = %3d", ent->type);
  }
  if (!NSapiStarted()) return -1;
  if (ent->type == NSATR_USTR || ent->type == NSATR_BSTR) return -2;
  double m[16];
  if (direction == -1) {
    // A singular matrix has no inverse to apply: nothing is changed.
    if (zfMtxApply(4, mtx, m) != 0) return -4;
  } else {
    std::memcpy(m, mtx, sizeof m);
  }
  void* a = ent->atrP;
  switch (ent->type) {
    case NSATR_POINT: return NSapiTrnPoint(m, static_cast<NSatrPoint*>(a));
    case NSATR_PLYLN: return NSapiTrnPlyLn(m, static_cast<NSatrPlyLn*>(a));
    case NSATR_LIN: return NSapiTrnLin(m, static_cast<NSatrLin*>(a));
    case NSATR_HIFLN: return NSapiTrnHifLn(m, static_cast<NSatrHifLn*>(a));
    case NSATR_INFLN: return NSapiTrnInfLn(m, static_cast<NSatrInfLn*>(a));
    case NSATR_CRC: return NSapiTrnCrc(m, static_cast<NSatrCrc*>(a));
    case NSATR_CARC: return NSapiTrnCArc(m, static_cast<NSatrCArc*>(a));
    case NSATR_ELP: return NSapiTrnElp(m, static_cast<NSatrElp*>(a));
    case NSATR_EARC: return NSapiTrnEArc(m, static_cast<NSatrEArc*>(a));
    case NSATR_FCRV: return NSapiTrnFCrv(m, static_cast<NSatrFCrv*>(a));
    case NSATR_PLN: return NSapiTrnPln(m, static_cast<NSatrPln*>(a));
    case NSATR_INFPN: return NSapiTrnInfPn(m, static_cast<NSatrInfPn*>(a));
    case NSATR_TBL: return NSapiTrnTbl(m, static_cast<NSatrTbl*>(a));
    case NSATR_REV: return NSapiTrnRev(m, static_cast<NSatrRev*>(a));
    case NSATR_CYL: return NSapiTrnCyl(m, static_cast<NSatrCyl*>(a));
    case NSATR_CONE: return NSapiTrnCone(m, static_cast<NSatrCone*>(a));
    case NSATR_SPH: return NSapiTrnSph(m, static_cast<NSatrSph*>(a));
    case NSATR_FSRF: return NSapiTrnFSrf(m, static_cast<NSatrFSrf*>(a));
    case NSATR_CRVSET: Box(m, static_cast<NSatrCrvSet*>(a)->MINMAX); return 0;
    case NSATR_PATH3D: return NSapiTrnP3d(m, static_cast<NScmnfPath*>(a));
    case NSATR_ELTPATH3D: return NSapiTrnEP3d(m, static_cast<NScmnfEltPath*>(a));
    case NSATR_PATH5D: return NSapiTrnP5d(m, static_cast<NScmnfPath*>(a));
    case NSATR_ELTPATH5D: return NSapiTrnEP5d(m, static_cast<NScmnfEltPath*>(a));
    case NSATR_HLD: return NSapiTrnHld(m, static_cast<NSatrHld*>(a));
    default: return 0;
  }
}
