// The range end that a CL point of a trace line stands for.
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "machining/offset/nskvn_mch.h"
#include "machining/trace/nskvn_trs.h"
#include "run/nskvn_run.h"

int NSkvnGetRngBD(NSkvnfUnCutRegion* ucr, NSkvnfCLPoint* clPntSP, NSkvnfCLPtInf** rngBDP) {
  BDG_TRACE(BDG_ID_NSkvnGetRngBD, "NSkvnGetRngBD");
  static const char me[] = "NSkvnGetRngBD";
  auto fail = [&](int st, const char* what) {
    if (NSkvnxDbgOff == 0) std::printf("\n[%s ERROR(%d)] %s\n", me, st, what);
    return st;
  };
  if (ucr == nullptr || clPntSP == nullptr || rngBDP == nullptr) return fail(-1, "Input Parameter");
  if (bdg_trc.snapping()) {
    const double* p = clPntSP->clptS.pntS;
    BdgSnpLinF("%s clPntSP->clptS.pntS=%lf,%lf,%lf", me, p[0], p[1], p[2]);
  }
  *rngBDP = nullptr;
  const NSkvnfScnInf& inf = clPntSP->scnInfS;
  NSkvnfUnCutRng* lines = nullptr;
  std::int64_t idx = 0;
  if (inf.scnDir == 1 || inf.scnDir == 2) {
    idx = static_cast<std::int64_t>(inf.pthNo) - ucr->xScnNoA[0];
    if (idx < 0 || idx >= ucr->numScnX || ucr->xScnSP == nullptr) return fail(-2, "Over Array");
    lines = ucr->xScnSP;
  } else if (inf.scnDir == 3 || inf.scnDir == 4) {
    idx = static_cast<std::int64_t>(inf.pthNo) - ucr->yScnNoA[0];
    if (idx < 0 || idx >= ucr->numScnY || ucr->yScnSP == nullptr) return fail(-3, "Over Array");
    lines = ucr->yScnSP;
  } else {
    return fail(-4, "Scan Direct");
  }
  NSkvnfUnCutRng& line = lines[idx];
  const std::int32_t no = clPntSP->clptS.no;
  if (no < 0 || no >= line.numRng || line.rngSP == nullptr) return fail(-5, "Over Array");
  if (clPntSP->clptS.type == 1) {
    *rngBDP = &line.rngSP[no].clpStS;
  } else if (clPntSP->clptS.type == 2) {
    *rngBDP = &line.rngSP[no].clpEdS;
  } else {
    return fail(-6, "Not Point On Scan Line");
  }
  return 0;
}
