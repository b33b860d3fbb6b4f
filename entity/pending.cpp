// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include <cstdio>

#include "driver/nskvn_svc.h"
#include "entity/nsatr.h"

int NSfigDmpEnt(const char*, const NSentRec*) {
  std::printf("\n### NSfigDmpEnt ERROR: not available in this build\n");
  return -1;
}

namespace {
int NotAvailable(const char* name, int status) {
  std::printf("\n### %s ERROR: not available in this build\n", name);
  return status;
}
}  // namespace

// Entity store models, called by the solver driver.
int NSapiInit() { return NotAvailable("NSapiInit", -999); }
int NSapiTerm() { return NotAvailable("NSapiTerm", -1); }
int NSapiGetOpn(const char*, const char*, double*, int*) { return NotAvailable("NSapiGetOpn", -1); }
int NSapiGetCls(int) { return NotAvailable("NSapiGetCls", -1); }
int NSapiSetMtx02(double*) { return NotAvailable("NSapiSetMtx02", -1); }
int NSapiFilInt() { return NotAvailable("NSapiFilInt", -1); }
