// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include <cstdio>

#include "common/nscmn.h"

namespace {
int NotAvailable(const char* name, int status) {
  std::printf("\n### %s ERROR: not available in this build\n", name);
  return status;
}
}  // namespace

// The debug path files have no failure at their opening, and closing an
// empty table succeeds, so every run keeps its own exit status.
int NScmnDbgPthIni() { return NotAvailable("NScmnDbgPthIni", 0); }
int NScmnDbgPthTrm() { return NotAvailable("NScmnDbgPthTrm", 0); }
int NScmnSetRgnIf(int, int) { return NotAvailable("NScmnSetRgnIf", -1); }
int NScmnSetRgn(int, int, double*, NScmnfTarShp*) { return NotAvailable("NScmnSetRgn", -1); }
