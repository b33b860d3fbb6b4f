// The lines that a failing function and a function not built yet print.
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_internal.h"

int BdgNotBuilt(const char* name, int status) {
  std::printf("\n### %s ERROR: not available in this build\n", name);
  return status;
}

int BdgFailLine(const char* name, int status, const char* cause) {
  BdgErrSts(status);
  std::printf("\n### %s ERROR(%d): %s\n", name, status, cause);
  return status;
}
