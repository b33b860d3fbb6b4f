// The one line that a function not built yet prints.
#include <cstdio>

#include "base/bdg.h"

int BdgNotBuilt(const char* name, int status) {
  std::printf("\n### %s ERROR: not available in this build\n", name);
  return status;
}
