// The CAL_COND section (tolerances, surface-modelling parameters, switches,
// information files, output-path values) and the CUT_COND section (cutting
// tolerance and the limits of a path line).
#include <cmath>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "driver/mesh_share.h"
#include "driver/nskvn.h"
#include "driver/prm_internal.h"

namespace {

struct CalCtx {
  NSkvnfCalCnd* cal;
  bool cnsSeen;  // CNSSRFINFO came in this appearance
  bool pinSeen;  // PINBNDINFO came in this appearance
};

// A real number to its end, at least lo: stored into *dst only when it is.
bool RealMin(const NSprmfLine* l, double lo, double* dst) {
  double v;
  if (!NSprmRealEnd(NSprmTok(l, 1), &v) || v < lo) return false;
  *dst = v;
  return true;
}

bool Name(const NSprmfLine* l, char* dst) {
  const char* name = NSprmTok(l, 1);
  if (name == nullptr) return false;
  NSprmCopy(dst, NSKVN_NAMLEN, name);
  return true;
}

bool Switch(const NSprmfLine* l, std::uint8_t* dst) {
  int on = NSprmOnOff(NSprmTok(l, 1));
  if (on < 0) return false;
  *dst = static_cast<std::uint8_t>(on);
  return true;
}

bool IntMin0(const NSprmfLine* l, std::int32_t* dst) {
  std::int32_t k;
  if (!NSprmIntEnd(NSprmTok(l, 1), &k) || k < 0) return false;
  *dst = k;
  return true;
}

int calKey(void* vctx, const NSprmfLine* l) {
  CalCtx* c = static_cast<CalCtx*>(vctx);
  NSkvnfCalCnd* cal = c->cal;
  const char* key = NSprmTok(l, 0);
  double v;
  if (NSprmIs(key, "DISTANCE")) {
    if (!RealMin(l, 0.0, &v)) return 0;
    cal->dist = v;
    cal->dist2 = std::pow(v, 2.0);
    cal->mdlTolSP->tolA[0] = v;
    cal->plyTolSP->tolA[0] = v;
    return 1;
  }
  if (NSprmIs(key, "ANGLE")) {
    if (!RealMin(l, 0.0, &v)) return 0;
    cal->ang = v * NSKVN_DEGRAD;
    cal->mdlTolSP->tolA[1] = cal->ang;
    cal->plyTolSP->tolA[1] = cal->ang;
    return 1;
  }
  if (NSprmIs(key, "SEG")) return RealMin(l, 0.0, &cal->mdlTolSP->segtol);
  if (NSprmIs(key, "FACE")) return RealMin(l, 0.0, &cal->mdlTolSP->facetol);
  if (NSprmIs(key, "MESH")) return RealMin(l, 0.0, &cal->mdlTolSP->chktol);
  if (NSprmIs(key, "DIVMIN")) return IntMin0(l, &cal->mdlTolSP->divmin);
  if (NSprmIs(key, "DIVMAX")) return IntMin0(l, &cal->mdlTolSP->divmax);
  if (NSprmIs(key, "THINTYPE")) return Switch(l, &cal->thinFlg);
  if (NSprmIs(key, "PLYIO")) return Switch(l, &cal->plyIoFlg);
  if (NSprmIs(key, "FKKDIST")) {
    const char* tok = NSprmTok(l, 1);
    if (tok == nullptr) return 0;
    int ok = NSprmRealEnd(tok, &v);
    cal->fkkDist = v;
    return ok;
  }
  if (NSprmIs(key, "RGNINFO")) return Name(l, cal->rgnInfSP->rgnInfFilA);
  if (NSprmIs(key, "OUTBND")) return Switch(l, &cal->setEdgFlg);
  if (NSprmIs(key, "OUT_ATARI")) {
    if (!RealMin(l, 0.0, &cal->outAtariA[0])) return 0;
    const char* b = NSprmTok(l, 2);
    if (b == nullptr) return 1;
    if (!NSprmRealEnd(b, &v) || v < 0.0) return 0;
    cal->outAtariA[1] = v;
    return 1;
  }
  if (NSprmIs(key, "OUT_SIZE")) return RealMin(l, 0.0, &cal->outSize);
  if (NSprmIs(key, "OUT_INLOOP")) return RealMin(l, 0.0, &cal->outInLoop);
  if (NSprmIs(key, "OUT_TOL")) return RealMin(l, 0.0, &cal->outTol);
  if (NSprmIs(key, "PINBNDINFO")) {
    c->pinSeen = true;
    return Name(l, cal->rgnInfSP->pinInfFilA);
  }
  if (NSprmIs(key, "CNSSRFINFO")) {
    c->cnsSeen = true;
    return Name(l, cal->rgnInfSP->cnsInfFilA);
  }
  if (NSprmIs(key, "PIN_R_RATIO")) {
    if (!NSprmRealEnd(NSprmTok(l, 1), &v) || v < 0.0 || v > 1.0) return 0;
    cal->pinRRatio = v;
    return 1;
  }
  if (NSprmIs(key, "ESCAPE_VAL")) return RealMin(l, 0.0, &cal->escVal);
  return 0;
}

// ESCAPE_VAL and PIN_R_RATIO count only together with their information
// file in the same appearance.
bool calEnd(void* vctx, int errCnt) {
  CalCtx* c = static_cast<CalCtx*>(vctx);
  if (errCnt == 0) {
    if (!c->cnsSeen) c->cal->escVal = 0.0;
    if (!c->pinSeen) c->cal->pinRRatio = 1.0;
  }
  return true;
}

int cutKey(void* vctx, const NSprmfLine* l) {
  NSkvnfCalCnd* cal = static_cast<NSkvnfCalCnd*>(vctx);
  const char* key = NSprmTok(l, 0);
  double v;
  if (NSprmIs(key, "TOLERANCE")) {
    if (!RealMin(l, 1e-14, &v)) return 0;
    double t = v > cal->dist ? cal->dist : v;
    cal->tol = t;
    // The meshes' chord error and the moves between path points share t.
    cal->mdlTolSP->chktol = t * NSKVN_MESH_SHARE;
    return 1;
  }
  if (NSprmIs(key, "LINE_MIN")) return RealMin(l, 1e-14, &cal->lineMin);
  if (NSprmIs(key, "LINE_MAX")) return RealMin(l, 1e-14, &cal->lineMax);
  return 0;
}

}  // namespace

int NSprmSetCalC(int fd, NSkvnfPrmSet* root, int* lineNo) {
  BDG_TRACE(BDG_ID_NSprmSetCalC, "NSprmSetCalC");
  NSkvnfCalCnd* cal = root != nullptr ? root->calCndSP : nullptr;
  if (cal == nullptr || cal->mdlTolSP == nullptr || cal->plyTolSP == nullptr ||
      cal->rgnInfSP == nullptr) {
    BdgErrSts(-1);
    return -1;
  }
  CalCtx c{cal, false, false};
  return NSprmRdSec(fd, lineNo, "CAL_COND_END", &c, calKey, calEnd);
}

int NSprmSetCutC(int fd, NSkvnfPrmSet* root, int* lineNo) {
  BDG_TRACE(BDG_ID_NSprmSetCutC, "NSprmSetCutC");
  NSkvnfCalCnd* cal = root != nullptr ? root->calCndSP : nullptr;
  if (cal == nullptr || cal->mdlTolSP == nullptr) {
    BdgErrSts(-1);
    return -1;
  }
  return NSprmRdSec(fd, lineNo, "CUT_COND_END", cal, cutKey, nullptr);
}
