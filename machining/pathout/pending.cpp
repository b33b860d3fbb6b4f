// Placeholders for functions of this directory that are not built yet.
// Each prints one line and returns its failure value.
#include <cstdio>

#include "machining/pathout/nskvn_out.h"

namespace {
int NotAvailable(const char* name, int status) {
  std::printf("\n### %s ERROR: not available in this build\n", name);
  return status;
}
}  // namespace

int NSkvnOutMclmn(int, void*, NSkvnfDivAreaHd*, NSkvnfMidGudHd*) {
  return NotAvailable("NSkvnOutMclmn", -1);
}
int NSkvnRdAllCL(const char*, void**, void**) { return NotAvailable("NSkvnRdAllCL", -2); }
int NSkvnWrAllCL(void*, void*, const char*) { return NotAvailable("NSkvnWrAllCL", -1); }
