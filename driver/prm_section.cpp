// The reading loop that every section of the parameter file shares: lines up
// to the end keyword, comments, the echo and the count of lines not accepted.
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "driver/nskvn.h"
#include "driver/prm_internal.h"

int NSprmRdSec(int fd, int* lineNo, const char* endKey, void* ctx,
               int (*keyFn)(void* ctx, const NSprmfLine* line),
               bool (*endFn)(void* ctx, int errCnt)) {
  BDG_TRACE(BDG_ID_NSprmRdSec, "NSprmRdSec");
  int errCnt = 0;
  NSprmfLine line;
  while (NSprmGetLine(fd, &line)) {
    if (NSprmIs(NSprmTok(&line, 0), endKey)) {
      bool ok = endFn == nullptr || endFn(ctx, errCnt);
      if (!ok) ++errCnt;
      NSprmEcho(lineNo, ok ? 1 : 0, &line);
      return errCnt != 0 ? 1 : 0;
    }
    int rs = line.bad ? 0 : NSprmIsCmt(&line) ? 1 : keyFn(ctx, &line);
    if (rs == 2) {
      ++*lineNo;
      continue;
    }
    if (rs == 0) ++errCnt;
    NSprmEcho(lineNo, rs, &line);
  }
  BdgErrSts(-2);
  return -2;
}
