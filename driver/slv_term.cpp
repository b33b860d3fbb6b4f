// Termination of a normal run: the count table, then the region and area
// models are closed and the polyhedral model layer and the entity store end.
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "driver/nskvn.h"

namespace {

// Its line also carries the callee's status, so it is not BdgFailLine's.
int trmErr(int status, const char* cause, int callee) {
  BdgErrSts(status);
  std::printf("\n### NSkvnSlvTrm ERROR(%d): %s, status = %d\n", status, cause, callee);
  return status;
}

}  // namespace

int NSkvnSlvTrm() {
  BDG_TRACE(BDG_ID_NSkvnSlvTrm, "NSkvnSlvTrm");
  const NScmnfRunSts* rs = NSkvnxPrmSet.runStsSP;
  std::printf("========================================\n");
  std::printf("       Surface         = %6d\n", rs != nullptr ? rs->srfNum : 0);
  std::printf("       Boundary        = %6d\n", rs != nullptr ? rs->bndNum : 0);
  std::printf("       Elementary Path = %6d\n", rs != nullptr ? rs->eltNum : 0);
  std::printf("       Path Point      = %6d\n", rs != nullptr ? rs->pntNum : 0);
  std::printf("========================================\n");

  NSkvnfSlvPrm* s = NSkvnxPrmSet.slvPrmSP;
  if (s != nullptr && s->rgnMdlNo != 0) {
    int st = NSapiGetCls(s->rgnMdlNo);
    if (st != 0) return trmErr(-1, "Region File Close", st);
    s->rgnMdlNo = 0;
  }
  if (s != nullptr && s->areFil[0] != '\0' && s->areMdlNo != 0) {
    int st = NSapiGetCls(s->areMdlNo);
    if (st != 0) return trmErr(-2, "Area File Close", st);
    s->areMdlNo = 0;
  }
  NSglbTrm();
  int st = NSapiTerm();
  if (st != 0) return trmErr(-3, "NSapi Terminate", st);
  return 0;
}
