// Undercut class of a surface against the tool axis (z) from its extreme
// sampled normals, and the offset side of each surface of a target group,
// both on the trimmed kernel surface of a face of the region model.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "entity/nsapi.h"
#include "kernel/base/wm.h"
#include "model/nsglb.h"
#include "model/nsiof.h"
#include "model/surface_check_internal.h"
#include "run/nskvn_run.h"

namespace {

constexpr std::int32_t kUidChkSrfOf = 77700;
constexpr std::int32_t kUidChkSrfO2 = 567705;
constexpr std::int32_t kIdChkSOSwt = 77710;  // also the trace id of its dumps
constexpr double kRadToDeg = 57.29577951308232;
constexpr double kFlat = 1e-5;
// Bits 4 to 20 of the part-selection word of a surface dump.
constexpr std::int32_t kDumpParts = 0x1FFFF0;

// Elevation in degrees of the unit vector n above the x-y plane: the angle
// between n and its plan direction (whose dot product with n is the plan
// length), negative for a downward n.
double Elevation(const double* n) {
  const double a = std::clamp(std::hypot(n[0], n[1]), -1.0, 1.0);
  const double deg = std::acos(a) * kRadToDeg;
  return n[2] < 0.0 ? -deg : deg;
}

void Dump(bool snap, const char* title, const YSrf* srf) {
  if (snap) WmSnpSrf(kIdChkSOSwt, title, srf, kDumpParts);
}

const char* ClassName(int offlg) {
  switch (offlg) {
    case NSGLB_OFL_NOFKK:
      return "NOFUKAKU";
    case NSGLB_OFL_FKK:
      return "FUKAKU";
    case NSGLB_OFL_ICHFKK:
      return "ICHFUKAKU";
    case NSGLB_OFL_FUTEI:
      return "FUTEI";
    default:
      return "INVALIDITY";
  }
}

}  // namespace

int NSglbChkSOSwt(const YSrf* srf, double* MaxNV, double* MinNV, const double* tolA, int* offlg,
                  int cfmflg, int mode) {
  BDG_TRACE(kIdChkSOSwt, "NSglbChkSOSwt");
  const bool snap = bdg_trc.snapping();
  auto end = [&](int st) {
    if (snap) BdgSnpVal("rtnv", "%d", st);
    return st;
  };
  // Samplers by kind, plane (1) to free surface (7).
  using Sampler = int (*)(const YSrf*, double*, double*, const double*, int);
  static constexpr Sampler kSamplers[7] = {NSglbChkSOPln, NSglbChkSOTbc, NSglbChkSORvl,
                                           NSglbChkSOCyl, NSglbChkSOCon, NSglbChkSOSph,
                                           NSglbChkSOFsf};
  const int kind = srf->mtype;
  if (kind < YPLANE || kind > YFSRF) return end(-8);
  int st = kSamplers[kind - 1](srf, MaxNV, MinNV, tolA, mode);
  if (st < 0) return end(st * 10 - kind);
  if (mode == 1 && st == 11) return end(2);
  if (MaxNV[2] < MinNV[2]) return end(mode == 1 ? 1 : -10);
  const bool up = MaxNV[2] > kFlat;
  const bool down = MinNV[2] < -kFlat;
  if (up && !down) {
    *offlg = NSGLB_OFL_NOFKK;
    Dump(snap && cfmflg == 0, "非負角面データ", srf);
  } else if (up && down) {
    if (mode == 1) {
      *offlg = NSGLB_OFL_ICHFKK;
      Dump(snap && cfmflg == 2, "一部負角面データ", srf);
    } else {
      // Both ways over the untrimmed area: ask the trimmed area alone.
      double keepMax[3], keepMin[3];
      std::memcpy(keepMax, MaxNV, sizeof keepMax);
      std::memcpy(keepMin, MinNV, sizeof keepMin);
      MaxNV[0] = MaxNV[1] = 0.0;
      MaxNV[2] = -1.0;
      MinNV[0] = MinNV[1] = 0.0;
      MinNV[2] = 1.0;
      st = NSglbChkSOSwt(srf, MaxNV, MinNV, tolA, offlg, cfmflg, 1);
      if (st == 1 || st == 2) {
        Dump(snap && cfmflg == 2, "一部負角面データ1", srf);
        std::memcpy(MaxNV, keepMax, sizeof keepMax);
        std::memcpy(MinNV, keepMin, sizeof keepMin);
        *offlg = NSGLB_OFL_ICHFKK;
      }
    }
  } else if (!down) {
    *offlg = NSGLB_OFL_FUTEI;
    Dump(snap && cfmflg == 3, "不定面データ", srf);
  } else {
    *offlg = NSGLB_OFL_FKK;
    Dump(snap && cfmflg == 1, "負角面データ", srf);
  }
  return end(st);
}

int NSglbChkSrfOf(std::int32_t srfid, const double* tolA, int* offlg, int* hoflg, double* angle,
                  int cfmflg) {
  BDG_TRACE(kUidChkSrfOf, "NSglbChkSrfOf");
  const bool snap = bdg_trc.snapping();
  *offlg = NSGLB_OFL_UNSET;
  *hoflg = 99;
  angle[0] = angle[1] = 0.0;
  double MaxNV[3] = {0.0, 0.0, -1.0};
  double MinNV[3] = {0.0, 0.0, 1.0};
  if (snap) {
    BdgSnpLinF("srfid : %d", srfid);
    BdgSnpLinF("tolA : %10.5f %10.5f", tolA[0], tolA[1]);
    BdgSnpLinF("cfmflg : %d", cfmflg);
  }
  auto end = [&](int st) {
    if (snap) {
      BdgSnpLinF("offlgP : %d %s", *offlg, ClassName(*offlg));
      const char* ho = *hoflg == 1 ? "CYOKO" : *hoflg == 0 ? "NOCYOKO" : "INVALIDITY";
      BdgSnpLinF("hoflgP : %d %s", *hoflg, ho);
      BdgSnpLinF("angle[] : %10.5f %10.5f", angle[0], angle[1]);
      BdgSnpLinF("rtnv : %d", st);
    }
    return st;
  };
  YSrf* srf = nullptr;
  if (const int st = NSiofFacSrfSY(srfid, tolA, kUidChkSrfOf, &srf, nullptr, nullptr); st != 0) return end(st);
  if (snap) BdgSnpLinF("ysrfSP->mtype : %d", static_cast<int>(srf->mtype));
  int cls = NSGLB_OFL_UNSET;
  const int st = NSglbChkSOSwt(srf, MaxNV, MinNV, tolA, &cls, cfmflg, 0);
  if (snap) BdgSnpLinF("rtnv of NSglbChkSOSwt : %d", st);
  WmFreeSfC(srf);
  if (st < 0) return end(-7);
  *offlg = cls;
  const bool vertUp = MinNV[2] > 0.99999 && MaxNV[2] > 0.99999;
  const bool vertDown = MinNV[2] < -0.99999 && MaxNV[2] < -0.99999;
  *hoflg = vertUp || vertDown ? 1 : 0;
  angle[0] = Elevation(MaxNV);
  angle[1] = Elevation(MinNV);
  return end(st);
}

int NSglbChkSrfO2(NScmnfTarGrp* grp) {
  BDG_TRACE(kUidChkSrfO2, "NSglbChkSrfO2");
  const bool snap = bdg_trc.snapping();
  auto end = [&](int st) {
    if (snap) {
      for (std::int32_t i = 0; i < grp->numSrfInf; ++i) {
        BdgSnpLinF("(%d) fukkFlg=%d ofsdir=%d", i, grp->srfSP[i].fukkFlg, grp->srfSP[i].ofsdir);
      }
      BdgSnpVal("\tstatus =", "%d", st);
    }
    return st;
  };
  // The highest member of class 0, else of class 1 (the first of equals).
  std::int32_t ref = -1;
  for (int cls : {NSGLB_OFL_NOFKK, NSGLB_OFL_FKK}) {
    for (std::int32_t i = 0; i < grp->numSrfInf; ++i) {
      const NScmnfTarSrf& s = grp->srfSP[i];
      if (s.fukkFlg != cls) continue;
      if (ref < 0 || s.box[5] > grp->srfSP[ref].box[5]) ref = i;
    }
    if (ref >= 0) break;
  }
  if (ref < 0) return end(1);
  const double* tolA = NSkvnxPrmSet.calCndSP->mdlTolSP->tolA;
  auto side = [&](std::int32_t srfid, int* sideP) {
    YSrf* srf = nullptr;
    const int st = NSiofFacSrfSY(srfid, tolA, kUidChkSrfO2, &srf, nullptr, nullptr);
    if (st != 0) return st;
    *sideP = srf->srf_side;
    WmFreeSfC(srf);
    return 0;
  };
  int bside = 0;
  if (const int st = side(grp->srfSP[ref].srfId, &bside); st != 0) return end(st);
  grp->bside = static_cast<std::uint8_t>(bside);
  if (snap) BdgSnpLinF("bside:%d", bside);
  const bool back = grp->grpFlg != 0;
  for (std::int32_t i = 0; i < grp->numSrfInf; ++i) {
    NScmnfTarSrf& s = grp->srfSP[i];
    if (i == ref) {
      s.ofsdir = back ? 1 : 0;
      continue;
    }
    if (snap) BdgSnpLinF(" chkNo=%d", i);
    int cside = 0;
    if (const int st = side(s.srfId, &cside); st != 0) return end(st - 6);
    if (snap) BdgSnpLinF("  cside:%d", cside);
    const bool known = (bside == 0 || bside == 1) && (cside == 0 || cside == 1);
    const bool same = cside == bside;
    s.ofsdir = !known ? 1 : (same == back ? 1 : 0);
  }
  return end(0);
}
