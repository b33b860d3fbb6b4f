// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include <cstdio>

#include "base/bdg.h"

namespace {
int NotAvailable(const char* name) {
  std::printf("\n### %s ERROR: not available in this build\n", name);
  return -1;
}
}  // namespace

void BdgTrcEnt(const BdgTrcDsc*) { NotAvailable("BdgTrcEnt"); }
int BdgTrcLin(int, const char*, std::int32_t) { return NotAvailable("BdgTrcLin"); }
int BdgErrSts(std::int32_t) { return NotAvailable("BdgErrSts"); }
int BdgDumpWords(const char*, const char*, const void*, std::int32_t, std::int32_t) {
  return NotAvailable("BdgDumpWords");
}
int Bdgsnp(const char*, const char*, const void*, std::int32_t, std::int32_t) {
  return NotAvailable("Bdgsnp");
}
int BdgSnpVal(const char*, const char*, ...) { return NotAvailable("BdgSnpVal"); }
int BdgSnpLin(const char*) { return NotAvailable("BdgSnpLin"); }
const BdgTrcDsc* BdgInqCaller(std::int32_t) {
  NotAvailable("BdgInqCaller");
  return nullptr;
}
