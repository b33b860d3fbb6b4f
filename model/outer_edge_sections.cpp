// Sections of a boundary edge on the kept outer loops of the run: the
// parameter ranges of the loop entries that carry the edge, sorted, and how
// they cover the edge's own parameter range.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bm.h"
#include "entity/nsapi.h"
#include "entity/nsatr.h"
#include "kernel/base/wm.h"
#include "kernel/base/ykernel.h"
#include "model/nsglb.h"
#include "model/nsiof.h"
#include "run/nskvn_run.h"

namespace {

struct GlbSec {
  double lo, hi;
};
static_assert(sizeof(GlbSec) == 2 * sizeof(double));

// The outer flag of sections [s, e] against the edge's range [sPrm, ePrm].
std::uint8_t glbSecFlag(std::int32_t num, double s, double e, double sPrm, double ePrm) {
  const bool atS = s < sPrm + 0.001;
  const bool atE = e > ePrm - 0.001;
  if (atS && atE) return num == 1 ? 1 : 6;
  if (atS) return 3;
  if (atE) return 4;
  return 5;
}

}  // namespace

int NSglbGetEdgSc(std::int32_t bndId, std::uint8_t* outFlg, std::int32_t* numSec, double** secP) {
  BDG_TRACE(74694, "NSglbGetEdgSc");
  const bool snap = bdg_trc.snapping();
  *outFlg = 0;
  *numSec = 0;
  *secP = nullptr;
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  if (cal == nullptr || cal->edgInfSP == nullptr) return 0;
  const NSglbfOutEdg* edg = cal->edgInfSP;
  double tolA[2] = {cal->dist, cal->ang};
  if (cal->mdlTolSP != nullptr) std::memcpy(tolA, cal->mdlTolSP->tolA, sizeof tolA);

  NSentRec* top = nullptr;
  NSentRec* geo = nullptr;
  YCrv* crv = nullptr;
  GlbSec* sec = nullptr;
  std::int32_t num = 0, cap = 0;
  std::uint8_t flg = 0;
  int sts = 0;
  if (NSapiGetTop(bndId, &top) != 0 || top == nullptr) {
    sts = -1;
  } else if (NSapiGetGeo(static_cast<const NSapiTopBnd*>(top->atrP)->idc, 1, &geo) != 0 ||
             geo == nullptr) {
    sts = -2;
  } else if (NSiofChgCrvSY(geo, tolA, &crv) != 0 || crv == nullptr) {
    sts = -3;
  } else {
    const double sPrm = crv->prm_range_p->ts, ePrm = crv->prm_range_p->te;
    if (snap) BdgSnpLinF("sPrm:%.10f ePrm:%.10f", sPrm, ePrm);
    for (std::int32_t l = 0; l < edg->nLop && sts == 0; ++l) {
      const NSglbfOutLop& lop = edg->lops[l];
      for (std::int32_t b = 0; b < lop.nBnd; ++b) {
        const NSglbfOutBnd& ent = lop.bnds[b];
        if (ent.bndId != bndId || ent.crv == nullptr) continue;
        const double ts = ent.crv->prm_range_p->ts, te = ent.crv->prm_range_p->te;
        if (snap) BdgSnpLinF("ts:%.10f te:%.10f", ts, te);
        if (num == cap) {
          // A memory failure is a failure of the caller's question, never
          // "not on an outer loop": negative statuses.
          void* p = sec == nullptr ? BmAllocAry(bdg_trc.id(), 10, sizeof(GlbSec))
                                   : BmReallocAry(sec, cap + 10, sizeof(GlbSec));
          if (p == nullptr) {
            sts = sec == nullptr ? -4 : -5;
            break;
          }
          sec = static_cast<GlbSec*>(p);
          cap += 10;
        }
        sec[num++] = {std::min(ts, te), std::max(ts, te)};
      }
    }
    if (sts == 0 && num > 0) {
      // Ties of the lower parameter are ordered by the upper one, so the
      // order does not depend on the sort.
      std::sort(sec, sec + num, [](const GlbSec& a, const GlbSec& b) {
        return a.lo < b.lo || (a.lo == b.lo && a.hi < b.hi);
      });
      const double s = sec[0].lo, e = sec[num - 1].hi;
      if (snap) BdgSnpLinF("sSecPrm:%.10f eSecPrm:%.10f", s, e);
      flg = glbSecFlag(num, s, e, sPrm, ePrm);
    }
  }
  if (snap) BdgSnpLinF("bndId:%d outFlg:%d numSec:%d", bndId, flg, num);

  auto freeFail = [](int st) {
    std::printf("### NSglbGetEdgSc ERROR(%d): Memory Free\n", st);
    BdgErrSts(st);
    return st;
  };
  if (top != nullptr && NSapiWkFree01(1, &top) != 0) return freeFail(-90);
  if (geo != nullptr && NSapiWkFree01(1, &geo) != 0) return freeFail(-91);
  if (crv != nullptr) WmFreeCvC(crv);
  if (sts != 0) {
    if (sec != nullptr && BmFreeArea(sec) != 0) return freeFail(-92);
    return sts;
  }
  *outFlg = flg;
  *numSec = num;
  *secP = reinterpret_cast<double*>(sec);
  return 0;
}
