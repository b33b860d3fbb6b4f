// The end of every run: the normal end with the termination, the error end
// with its remark lines, and the tail that writes the MAIN END row and the
// timing block, closes the debug path files and shuts the run-time base down.
#include <cstdio>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bf.h"
#include "base/bm.h"
#include "driver/nskvn.h"
#include "model/tile_cache.h"
#include "projection/nsprj.h"
#include "scan/nsscn.h"

void NSkvnDropCch() {
  NSscnSecCacheDrop();
  NSscnBsCacheDrop();
  NSprjWmPoolDrop();
  NSglbTcDrop(0);
}

int NSkvnSlvEnd(const char* prog, int status, NSkvnfSlvPrm* slvPrm) {
  BDG_TRACE(BDG_ID_NSkvnSlvEnd, "NSkvnSlvEnd");
  const bool stageErr = status != 0 && status != 1 && status != 2 && status != 9;
  if (status == 0) {
    std::printf("\n");
    if (NSkvnSlvTrm() < 0) status = -9;
  }
  // A stage that printed an ERROR line and went on may have left paths
  // that miss or cut what it could not do: the run says so with its status.
  const char* errLine = "";
  const std::int32_t errCnt = NSkvnTapErr(&errLine);
  if (status == 0 && errCnt > 0) {
    status = NSKVN_STS_WARNED;
    std::printf("\n### %s WARNING(%d) : %d ERROR line(s) above from stages that went on, the "
                "first: \"%s\"; the paths may miss or cut what those steps could not do: check "
                "them before use\n",
                prog, status, static_cast<int>(errCnt), errLine);
  }
  // The path output file takes its name only after a run that ended with
  // its paths complete; any other end removes the temporary file, and only
  // that: a file under the output name is an earlier run's result and stays
  // whatever this run's status.
  if (NSkvnOutTmpEnd(status == 0 || status == NSKVN_STS_WARNED) != 0) status = -6;
  if (stageErr || status == -6) {
    BdgErrSts(status);
    std::printf("\n### %s ERROR : status = %d\n", prog, status);
    std::printf("\n\n");
    std::printf("Remark) If you retry after doing the following, korvan-LDM may end normally.\n");
    std::printf("          ・Change KAKO-AREA a little.\n");
    std::printf("          ・Change KAKO-Condition. For example, change Path-Picth a little.\n");
  }

  bool memLog = slvPrm != nullptr && slvPrm->memLog != 0;

  std::printf("\n");
  NScmnBatEnd(0);
  NScmnPrtTime(NSkvnxBanner, 1, status, &NSkvnxPrmSet);
  if (NScmnDbgPthTrm() < 0) status = -19;
  if (memLog) BmWrtLog();
  // What the run kept between calls ends with it, before the manager.
  NSkvnDropCch();
  BdgFrmTrm();
  Bftrm();
  BmTerm();
  std::fflush(stdout);
  NSkvnTapOff();
  return status;
}
