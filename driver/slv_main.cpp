// The main program: command line, start of the run-time base, the start
// line and the progress log, the five stages of a machining case in their
// order, and the end of every run with its exit status.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bf.h"
#include "base/bm.h"
#include "base/bm_area_set.h"
#include "driver/nskvn.h"
#include "entity/nsatr.h"
#include "machining/offset/mch_helpers.h"
#include "scan/nsscn.h"

const char NSkvnxBanner[] = "<< KORVAN Version 5.18aN for Windows >>";

namespace {

// Exit status when the memory manager cannot start; no stage's status uses it.
constexpr int kSlvNoMemMgr = -7;

// What the stages share between them for the length of the run.
struct SlvRun {
  NSkvnfArea* area;
  NSkvnfMidGudHd* midHd;
  NSkvnfSlvPrm* slvPrm;
  NSkvnfBndLine* bndLine;
  NSkvnfDivAreaHd* list;
  NSkvnfUnCutRegion* ucr;
  NSplbfEltPPts* ofsPth;
  NSkvnfOffAreaDat* ofsDat;
  std::int32_t mdlSiz;
};

// The model-size budget of MAXMDLSIZ (units of 1,000,000 bytes), limited to
// what an int32 holds.
void slvReadMdlSizBudget(SlvRun* run) {
  const char* env = std::getenv("MAXMDLSIZ");
  run->mdlSiz = 0;
  if (env != nullptr) {
    NSkvnxMdlSizFlg = 1;
    int n = 0;
    if (std::sscanf(env, "%d", &n) != 1) n = 0;
    long long bytes = static_cast<long long>(n) * 1000000LL;
    if (bytes > INT32_MAX) bytes = INT32_MAX;
    if (bytes < INT32_MIN) bytes = INT32_MIN;
    run->mdlSiz = static_cast<std::int32_t>(bytes);
  } else {
    NSkvnxMdlSizFlg = 0;
  }
  NSkvnxMdlSizRem = run->mdlSiz;
  NSkvnxMdlSizUse = 0;
}

// The RING report before the scan model.
void slvRingReport(SlvRun* run) {
  NSkvnfSlvPrm* s = run->slvPrm;
  int bas = NSkvnxGudLoopNumA[0];
  int ast = NSkvnxGudLoopNumA[1];
  if ((bas > 1 || ast > 1) && s->cutWay == 3) {
    std::printf("\n");
    std::printf("     [Warning] Reset \"EX1WAY\" -> \"1WAY\"\n");
    std::printf(
        "     [Warning] Because \"EX1WAY\" Support 1 Base Guide Line And 1 Asist Guide Line "
        "ONLY\n\n");
    s->cutWay = 1;
  }
  const NSkvnfArea* a = run->area;
  auto numcrv = [a](int j) {
    return (a != nullptr && a->arshpSP != nullptr && j < a->numshp) ? a->arshpSP[j].numcrv : 0;
  };
  std::printf("\n------------------------------------------------------------------\n");
  std::printf("<<< RING Type Area Line Info. >>>\n");
  std::printf("   Base  Guide Line = %d Loop\n", bas);
  for (int j = 0; j < bas; ++j) std::printf("      (%2d)th Line = %d hon\n", j, numcrv(j));
  std::printf("   Asist Guide Line = %d Loop\n", ast);
  for (int j = 0; j < ast; ++j) std::printf("      (%2d)th Line = %d hon\n", j, numcrv(bas + j));
}

// After a stage: the time line (DBGPRT) and the memory-use log (MEMLOG).
void slvLogStageEnd(const SlvRun* run, const char* label) {
  if (run->slvPrm->dbgPrt) NSkvnPrtNowTm(label);
  if (run->slvPrm->memLog) BmWrtLog();
}

// The offset chosen by the area type; -1 when none is chosen.
int slvRunOffset(SlvRun* run) {
  if (NSkvnxMDFlg != 0) {
    NScmnBatStr(1, 3, "MD-OFFSET");
    return NSkvnOfsSts(1, NSkvnOffAreMD(run->area, run->midHd, &run->list));
  }
  if (NSkvnxAreDim == 1) {
    NScmnBatStr(1, 3, "2D-OFFSET");
    // The area's bounds, copied before the offset frees the area, go with
    // the list (as the 3D offset's do): the CL stage keeps to them.
    BmAreaSet kept{BDG_ID_NSkvnOffAre2D};
    NSkvnfCntBnd* bounds = mch::CopyAreaBounds(BDG_ID_NSkvnOffAre2D, run->area);
    kept.Keep(bounds);
    int st = NSkvnOfsSts(2, NSkvnOffAre2D(run->area, &run->ucr, &run->ofsPth, &run->ofsDat));
    if (st == 0) st = NSkvnMakDivOne(run->ucr, run->ofsPth, run->ofsDat, &run->list);
    if (st == 0 && run->list != nullptr) run->list->cntBndSP = kept.Give(bounds);
    // The 2D offset frees the area when it ends well.
    if (st == 0) run->area = nullptr;
    return st;
  }
  if (NSkvnxAreDim == 2) {
    NScmnBatStr(1, 3, "3D-OFFSET");
    const int st = NSkvnOfsSts(3, NSkvnOffAre(run->area, nullptr, nullptr, &run->list));
    // The 3D offset takes the area over: its projection frees or replaces
    // it, so the run holds no pointer to it after.
    run->area = nullptr;
    return st;
  }
  return 0;
}

// Stages 1 to 5 of a run: 0 when it reached its normal end (also after
// CREMESH), else the status of the first failure or warning.
int slvRunStages(SlvRun* run, const char* prmFil) {
  int groups[10] = {50, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  if (NSplbIofInt() < 0) return -12;
  if (NSplbIofPlIoI(10, groups) < 0) return -13;

  std::printf("\n");
  NScmnBatStr(1, 1, "INIT");
  if (NSkvnSlvIni(prmFil, &run->area, &run->midHd) < 0) return -2;
  run->slvPrm = NSkvnxPrmSet.slvPrmSP;
  NScmnBatEnd(1);

  NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  NSkvnfSlvPrm* s = run->slvPrm;
  double rad = cal->toolSetSP->toolSP->diamet * 0.5 + cal->thick;
  if (s->areTyp == 2 && s->pitTyp == 1) slvRingReport(run);

  // A run that reads its CL from a dump skips the scan model, except for
  // 5-axis output: the tool postures are set in CRE PATH from the scan
  // lines around every path point, after the dump was written, so the dump
  // holds none and the read form makes the same scan model the writing run
  // made.
  const bool fromDump = NSkvnxPthDmpMod == 1;
  if (!fromDump || s->pthAxis == 5) {
    NScmnBatStr(1, 2, "SET S_MODEL");
    if (NSkvnCreSPly(run->area != nullptr ? run->area->areabox : nullptr, 0, NSkvnxScnSetA,
                     &run->bndLine) < 0)
      return -3;
    // The models the scan stage kept from block to block end with it.
    NSscnSecCacheDrop();
  }
  slvLogStageEnd(run, "スキャン折れ線  :");
  if (s->creMesh) {
    std::printf("\n");
    std::printf("### 多面体近似 終了\n");
    return 0;
  }

  NSkvnSetCnst(cal->tol, rad);
  std::printf("---> Scan Pitch : %lf\n\n", NSkvnxScnPth);
  s->islDist = 1.0e9;

  if (!fromDump) {
    int st = slvRunOffset(run);
    // The meshes the in/out sections kept end with the offset stage.
    NSscnBsCacheDrop();
    if (st != 0) return st;
  }
  slvLogStageEnd(run, "オフセット領域　:");
  NScmnBatEnd(1);

  if (NSapiFilInt() < 0) return -11;
  NSkvnRstTarShp(NSkvnxPrmSet.tarShpSP);
  if (NSkvnxMdlSizFlg == 1) {
    NSkvnxMdlSizUse = 0;
    NSkvnxMdlSizRem = run->mdlSiz;
  }

  if (fromDump) {
    // No stage has made a list in this form: the dump fills the CL fields
    // of a list of one area that the driver makes itself.
    if (run->list == nullptr) {
      int st = NSkvnMakDivOne(nullptr, nullptr, nullptr, &run->list);
      if (st != 0) return st;
    }
    if (run->list == nullptr || run->list->numarea != 1) return -21;
    NSkvnfDivArea* da = &run->list->divAreaSP[0];
    if (NSkvnRdAllCL(NSkvnxPthDmpFil, &da->pthpntSP, &da->clInfHedSP) != 0) return -11;
  } else {
    NScmnBatStr(1, 4, "MAKE KVN-CL");
    if (NSkvnxDbgOff == 0 && NSkvnxDbgAreNo != -1) {
      int st = NSkvnSelDivAre(run->list, NSkvnxDbgAreNo);
      if (st != 0) return st;
    }
    if (const int mk = NSkvnMakMclmn(1, run->bndLine, run->midHd, run->list); mk < 0) {
      if (NSkvnxCLOutFlg == 0) return -5;
      // CLOUTPUT ON writes the CL made so far: the run says that some are missing.
      std::printf("\n### NSkvnSlvMan ERROR(%d): MAKE KVN-CL failed, status = %d; CLOUTPUT ON "
                  "writes the CL made so far\n",
                  -5, mk);
    }
    if (NSkvnxPthDmpMod == 2) {
      if (run->list == nullptr || run->list->numarea != 1) return -20;
      NSkvnfDivArea* da = &run->list->divAreaSP[0];
      if (NSkvnWrAllCL(da->pthpntSP, da->clInfHedSP, NSkvnxPthDmpFil) != 0) return -10;
    }
    NScmnBatEnd(1);
  }

  slvLogStageEnd(run, "工具経路作成    :");
  NScmnBatStr(1, 5, "CRE PATH");
  // The paths go to a temporary file beside the output file; the end of
  // the run gives it the output name when the run ends well.
  if (NSkvnOutTmpOpn(s) != 0) return -6;
  const int outSts = NSkvnOutMclmn(1, nullptr, run->list, run->midHd);
  NSkvnOutTmpBack(s);
  if (outSts < 0) return -6;
  NScmnBatEnd(1);
  if (NSplbIofPlIoT() < 0) return -14;
  if (NSplbIofTrm() < 0) return -15;
  return 0;
}

}  // namespace

int NSkvnSlvMan(int argc, char** argv) {
  const char* prog = (argc > 0 && argv != nullptr && argv[0] != nullptr) ? argv[0] : "korvan";
  if (argc != 2) {
    std::printf("Usage: %s parameter-file-name\n", prog);
    return -1;
  }
  // The largest block of the memory manager: 2^28 bytes for a run unless
  // BMMAXBIT says otherwise, since the scan model of a large part asks for
  // single arrays beyond the manager's own default; where the address space
  // is too small for that, the manager's default.
  const bool ownMaxBit = std::getenv("BMMAXBIT") == nullptr;
  if (ownMaxBit) setenv("BMMAXBIT", "28", 1);
  int bmSts = BmInit(4096);
  if (ownMaxBit) {
    unsetenv("BMMAXBIT");
    if (bmSts != 0) bmSts = BmInit(4096);
  }
  // Without the memory manager nothing can run: the run stops here.
  if (bmSts != 0) {
    std::printf("### %s ERROR : the memory manager cannot start (BmStatus = %d): not enough "
                "virtual memory for its region, or pool settings (BM...BIT) it cannot use\n",
                prog, BmStatus);
    std::fflush(stdout);
    return kSlvNoMemMgr;
  }
  Bfini();
  // The run starts with nothing kept between calls.
  NSkvnDropCch();

  SlvRun run;
  std::memset(&run, 0, sizeof(run));
  const char* ctl = std::getenv("SNAPCTRL");
  const char* out = std::getenv("SNAPOUT");
  const char* err = std::getenv("ERRORMSG");
  slvReadMdlSizBudget(&run);
  // A snap control file that was refused (a device that might never end,
  // or far too long) ends the run before it starts; its line is printed.
  if (BdgFrmIni(ctl != nullptr ? ctl : "SNAP/snapctrl", out != nullptr ? out : "SNAP/snapout",
                err != nullptr ? err : "SNAP/errormsg", 6) == -2) {
    std::fflush(stdout);
    BdgFrmTrm();
    Bftrm();
    BmTerm();
    return -1;
  }
  NScmnSetSig(NSkvnxBanner);
  NSkvnTapOn();

  std::memset(&NSkvnxPrmSet, 0, sizeof(NSkvnxPrmSet));
  NSkvnxGudSlvFlg = 0;
  NSkvnxLdmTyp = 0;

  NScmnPrtTime(NSkvnxBanner, 0, 0, &NSkvnxPrmSet);
  NScmnBatStr(0, 0, "");

  int status = slvRunStages(&run, argv[1]);
  return NSkvnSlvEnd(prog, status, run.slvPrm);
}
