// Fillet information of a run: the fillet surfaces of the target shape
// whose section radius lies within 0.5 of the tool radius r1, each with its
// kernel surface, boundary ids and three curves along the fillet, so that
// the concave marking can tell a tool rolling along such a fillet from a
// corner.
#include <cmath>
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "boundary/fillet_internal.h"
#include "boundary/nsbnd.h"
#include "common/nscmn.h"
#include "entity/nsapi.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/oncurve/yoncurve.h"
#include "kernel/surfacequery/ysurfacequery.h"
#include "model/nsglb.h"
#include "model/nsiof.h"
#include "projection/nsprj.h"
#include "run/nskvn_run.h"

namespace {

constexpr const char* kMe = "NSbndChkFlt";

// The curve of the surface holding parameter k at prm, or the vertical
// line through pnt when prm lies on a pole of that direction or the iso
// curve cannot be made. 0; -1 the line failed.
int EdgeCurve(YSrf* srf, const YPoleInf* pole, int k, double prm, const double* pnt,
              const double* tolA, YCrv** crv) {
  bool onPole = false;
  if (pole != nullptr) {
    const YePole pk = k == 0 ? pole->poleu : pole->polev;
    const double sp = k == 0 ? pole->str_poleu_par : pole->str_polev_par;
    const double ep = k == 0 ? pole->end_poleu_par : pole->end_polev_par;
    onPole = ((pk == YS || pk == YB) && std::fabs(prm - sp) <= 1e-05) ||
             ((pk == YE || pk == YB) && std::fabs(prm - ep) <= 1e-05);
  }
  *crv = nullptr;
  if (!onPole && yspr00(srf, k, prm, tolA, crv) == 0 && *crv != nullptr) return 0;
  *crv = nullptr;
  const double up[3] = {0, 0, 1};
  return ygln00(3, 1, pnt, up, tolA, crv) == 0 ? 0 : -1;
}

void FreeCurves(YCrv** crvpA) {
  for (int k = 0; k < 3; ++k) {
    if (crvpA[k] != nullptr) WmFreeCvC(crvpA[k]);
    crvpA[k] = nullptr;
  }
}

int CallFail(const char* call, int callSt, int st) {
  std::printf("\n### %s ERROR(%d): %s = %d\n", kMe, st, call, callSt);
  return BdgFail(st);
}

}  // namespace

int NSbndFltAxis0(YSrf* srf, const double* window, const double* tolA, int* isFlt, int* type,
                  int* fltuv, double* rad, YCrv** crvpA) {
  BDG_TRACE(BDG_ID_NSbndFltAxis0, "NSbndFltAxis0");
  *isFlt = 0;
  for (int k = 0; k < 3; ++k) crvpA[k] = nullptr;
  double cpnt[3], spnt[3], epnt[3];
  if (NSglbChkFlt(srf, window, tolA, type, fltuv, rad, cpnt, spnt, epnt) != 0) return BdgFail(-1);
  if (*type < 1 || *type > 4) return 0;
  *isFlt = 1;
  double uvs[2] = {0, 0}, uve[2] = {0, 0};
  int io = 0;
  yvsp01(srf->bsrf_p, spnt, tolA, uvs, &io);
  yvsp01(srf->bsrf_p, epnt, tolA, uve, &io);
  const int k = *fltuv == 0 ? 1 : 0;
  YPoleInf* pole = nullptr;
  if (yibs03(srf->bsrf_p, &pole) < 0) return BdgFail(-2);
  if (EdgeCurve(srf, pole, k, uvs[k], spnt, tolA, &crvpA[0]) != 0 ||
      EdgeCurve(srf, pole, k, uve[k], epnt, tolA, &crvpA[1]) != 0) {
    FreeCurves(crvpA);
    return BdgFail(-3);
  }
  if (yspr00(srf, k, (uvs[k] + uve[k]) / 2.0, tolA, &crvpA[2]) != 0) crvpA[2] = nullptr;
  return 0;
}

int NSbndFreFltIf(NSbndfFltInf* inf) {
  BDG_TRACE(BDG_ID_NSbndFreFltIf, "NSbndFreFltIf");
  if (inf == nullptr) return 0;
  for (int r = 0; inf->fltA != nullptr && r < inf->num_fillet; ++r) {
    NSbndfFltRec& f = inf->fltA[r];
    if (f.bndIdA != nullptr && BmFreeArea(f.bndIdA) != 0) return BdgFail(-2);
    f.bndIdA = nullptr;
    if (f.srf != nullptr) WmFreeSfC(f.srf);
    f.srf = nullptr;
    FreeCurves(f.crvpA);
  }
  if (inf->fltA != nullptr && BmFreeArea(inf->fltA) != 0) return BdgFail(-2);
  inf->fltA = nullptr;
  if (BmFreeArea(inf) != 0) return BdgFail(-2);
  return 0;
}

int NSbndChkFlt(NSbndfFltInf** fltInfP) {
  BDG_TRACE(BDG_ID_NSbndChkFlt, "NSbndChkFlt");
  const bool snap = bdg_trc.snapping();
  *fltInfP = nullptr;
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  const double* tolA = cal->plyTolSP->tolA;
  const double r1 = cal->ctTlSetSP->calToolSP->r1;
  const double window[2] = {r1 - 0.5, r1 + 0.5};
  const NScmnfTarShp* shp = NSkvnxPrmSet.tarShpSP;
  int total = 0;
  for (int g = 0; shp != nullptr && g < shp->numGrpSrf; ++g) total += shp->grpSP[g].numSrfInf;
  if (total == 0) return 0;

  const std::int32_t uid = bdg_trc.id();
  auto* inf = static_cast<NSbndfFltInf*>(
      BmCAllocArea(uid, static_cast<std::int32_t>(sizeof(NSbndfFltInf))));
  auto* recs = inf != nullptr
                   ? static_cast<NSbndfFltRec*>(BmCAllocAry(uid, total, sizeof(NSbndfFltRec)))
                   : nullptr;
  if (recs == nullptr) {
    if (inf != nullptr) BmFreeArea(inf);
    std::printf("\n### %s ERROR(%d): Memory Alloc\n", kMe, -1);
    return BdgFail(-1);
  }
  inf->fltA = recs;
  inf->r1 = r1;
  // Everything made so far goes back on a failure.
  auto fail = [&](int st) {
    NSbndFreFltIf(inf);
    return st;
  };

  for (int g = 0; g < shp->numGrpSrf; ++g) {
    const NScmnfTarGrp& grp = shp->grpSP[g];
    for (int s = 0; s < grp.numSrfInf; ++s) {
      const std::int32_t srfId = grp.srfSP[s].srfId;
      YSrf* srf = nullptr;
      std::int32_t nlop = 0;
      std::int32_t* lops = nullptr;
      const int fst = NSiofFacSrfSY(srfId, tolA, uid, &srf, &nlop, &lops);
      if (fst != 0) {
        static const char* const kCalls[] = {"", "NSapiGetGeo", "NSapiInqFacLp", "BmCAllocArea",
                                             "BmCAllocArea", "NSapiGetLop", "NSiofChgSrfSY"};
        static const int kSts[] = {0, -2, -3, -1, -1, -4, -5};
        return fail(CallFail(kCalls[-fst], fst, kSts[-fst]));
      }
      int isFlt = 0, type = 0, fltuv = 0;
      double rad = 0.0;
      YCrv* crvs[3] = {nullptr, nullptr, nullptr};
      const int ast = NSbndFltAxis0(srf, window, tolA, &isFlt, &type, &fltuv, &rad, crvs);
      if (ast != 0) {
        WmFreeSfC(srf);
        NSapiWkFree02(lops);
        return fail(CallFail("NSbndFltAxis0", ast, -7));
      }
      if (isFlt == 1 && (type == 1 || type == 3)) {
        NSbndfFltRec& f = recs[inf->num_fillet++];
        f.srfId = srfId;
        f.fltTyp = type;
        f.fltuv = fltuv;
        f.rad = rad;
        f.srf = srf;
        for (int k = 0; k < 3; ++k) f.crvpA[k] = crvs[k];
        for (std::int32_t l = 0; l < nlop; ++l) {
          std::int32_t nb = 0;
          std::int32_t* ids = nullptr;
          std::int32_t* dirs = nullptr;
          const int lst = NSapiInqLopBd(lops[l], &nb, &ids, &dirs);
          if (lst != 0) {
            NSapiWkFree02(lops);
            return fail(CallFail("NSapiInqLopBd", lst, -10));
          }
          auto* grown = static_cast<std::int32_t*>(
              f.bndIdA == nullptr ? BmAllocAry(uid, f.numBnd + nb, sizeof(std::int32_t))
                                  : BmReallocAry(f.bndIdA, f.numBnd + nb, sizeof(std::int32_t)));
          if (grown == nullptr && nb > 0) {
            NSapiWkFree02(ids);
            NSapiWkFree02(dirs);
            NSapiWkFree02(lops);
            std::printf("\n### %s ERROR(%d): Memory Alloc\n", kMe, -1);
            return fail(BdgFail(-1));
          }
          if (grown != nullptr) f.bndIdA = grown;
          for (std::int32_t b = 0; b < nb; ++b) f.bndIdA[f.numBnd++] = ids[b];
          if (ids != nullptr) NSapiWkFree02(ids);
          if (dirs != nullptr) NSapiWkFree02(dirs);
        }
      } else {
        WmFreeSfC(srf);
        FreeCurves(crvs);
      }
      if (lops != nullptr) NSapiWkFree02(lops);
    }
  }

  if (inf->num_fillet == 0) {
    if (BmFreeArea(recs) != 0) {
      std::printf("\n### %s ERROR(%d): Memory Free (%d)\n", kMe, -9, -9);
      inf->fltA = nullptr;
      return fail(BdgFail(-9));
    }
    inf->fltA = nullptr;
  } else if (inf->num_fillet < total) {
    auto* shrunk =
        static_cast<NSbndfFltRec*>(BmReallocAry(recs, inf->num_fillet, sizeof(NSbndfFltRec)));
    if (shrunk == nullptr) {
      std::printf("\n### %s ERROR(%d): Memory Alloc\n", kMe, -8);
      return fail(BdgFail(-8));
    }
    inf->fltA = shrunk;
  }
  if (snap) {
    BdgSnpLinF("num_fillet = %d", inf->num_fillet);
    for (int r = 0; r < inf->num_fillet; ++r) {
      const NSbndfFltRec& f = inf->fltA[r];
      BdgSnpLinF("srfId = %d", f.srfId);
      for (int b = 0; b < f.numBnd; b += 4) {
        char line[128];
        int len = 0;
        for (int c = b; c < f.numBnd && c < b + 4; ++c) {
          len += std::snprintf(line + len, sizeof line - static_cast<size_t>(len), " %d", f.bndIdA[c]);
        }
        BdgSnpLin(line);
      }
    }
  }
  *fltInfP = inf;
  return 0;
}
