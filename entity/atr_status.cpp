// Common ending of the record family operations: the "stat =" snap and the
// status report of a failure.
#include "base/bdg.h"
#include "entity/atr_internal.h"
#include "entity/nsatr.h"

int NSatrEnd(bool snap, int stat) {
  if (snap) BdgSnpVal("stat =", "%d", stat);
  if (stat < 0) BdgErrSts(stat);
  return stat;
}

bool NSatrInFam(std::int32_t type, NSatrFam fam, bool withTb) {
  NSatrFam f = NSatrFamOf(type);
  return f != NSATR_FAM_NONE && (f == fam || (withTb && fam == NSATR_FAM_SF && f == NSATR_FAM_TB));
}
