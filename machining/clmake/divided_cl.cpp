// Divided CL of one area (PITCH_TYPE NUM): the guide lines are divided,
// cut lines made between them and the CL laid through their division
// points. The area's uncut region and offset area data are consumed.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bf.h"
#include "base/bm.h"
#include "common/nscmn.h"
#include "machining/clmake/clm_common_internal.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/clmake/nskvn_clm_internal.h"
#include "machining/offset/nskvn_ofs.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

constexpr char kMe[] = "NSkvnMakDivCL";
// The point-line work file kept under this name when DBGFLNUM asks for it.
constexpr char kWorkName[] = "./NSkvnWorkFile01";

}  // namespace

int NSkvnMakDivCL(NSkvnfUnCutRegion* ucr, NSkvnfOffAreaDat* oad, NSkvnfBndLine* bnd,
                  NSplbfPthPts** pthP, NSkvnfCLInfHed** infP) {
  BDG_TRACE(BDG_ID_NSkvnMakDivCL, "NSkvnMakDivCL");
  NSkvnxOpId = 50000;
  const bool dbgOn = NSkvnxDbgMode == 0;
  NSkvnxDbgPrt = dbgOn ? 1 : 0;
  if (bdg_trc.snapping() && dbgOn && oad != nullptr) {
    BdgSnpLinF("<%s> Given Offset Range Line", kMe);
    NSkvnDspStr09(oad);
  }
  NSkvnfGudRng gud{};
  int numOut = 0;
  double(*outPnts)[3] = nullptr;
  int numCut = 0;
  NSkvnfCutPos* cut = nullptr;
  int handle = -1;
  char workName[64] = "";
  bool workKept = NSkvnxDbgFlNum != 0;
  int st = 0;
  auto judge = [&](int onOk) {
    const int js = NSkvnJdgDivCL(infP != nullptr ? *infP : nullptr);
    if (js != 0) {
      std::printf("\n[%s ERROR] at NSkvnJdgDivCL(): %d\n", kMe, js);
      return -9;
    }
    return onOk;
  };
  auto stop = [&] {
    const int js = judge(999);
    if (js == 999) std::printf("\n[%s STOP] Stop ID = %d\n", kMe, NSkvnxOpStop);
    return js;
  };
  do {
    if (dbgOn && NSkvnxCLStop == 0) {
      // Only the inputs of this area go to the debug data file.
      const int ws = NSkvnWrDbgDat(ucr, nullptr, oad, bnd, infP != nullptr ? *infP : nullptr, 0,
                                   "./path/DebugFile");
      if (ws != 0) {
        std::printf("\n[%s ERROR] on NSkvnWrDbgDat(): %d [ CL No. = %d, Level: %d ]\n", kMe, ws,
                    NSkvnxCLNo, NSkvnxOfsLvl);
        st = -90;
      }
      break;
    }
    // The point-line work file: private and created exclusively unless
    // DBGFLNUM keeps it (R reads the one of an earlier run).
    if (workKept) {
      std::snprintf(workName, sizeof workName, "%s", kWorkName);
    } else {
      std::snprintf(workName, sizeof workName, "%s.XXXXXX", kWorkName);
      const int fd = mkstemp(workName);
      if (fd < 0) {
        workName[0] = '\0';
      } else {
        close(fd);
      }
    }
    if (workName[0] != '\0')
      handle = Bfopn(Bfhost(), workName, NSkvnxDbgFlNum == 1 ? "DR+" : "DW+", "B");
    NSkvnxWrkFileIDA[0] = handle;
    if (handle < 0) {
      std::printf("\n[%s ERROR] Work File Open\n", kMe);
      st = -8;
      break;
    }
    if (dbgOn && NSkvnxOpStop == 50000) {
      st = stop();
      break;
    }
    if (ucr == nullptr || oad == nullptr || infP == nullptr || pthP == nullptr ||
        (NSkvnxBndHldFlg == 1 && bnd == nullptr)) {
      std::printf("\n[%s ERROR] Input Parameter\n", kMe);
      st = -1;
      break;
    }
    int cs = NSkvnCnvMacAr(oad, &numOut, &outPnts);
    if (cs != 0) {
      std::printf("\n[%s ERROR] at NSkvnCnvMacAr(): %d\n", kMe, cs);
      st = -7;
      break;
    }
    if (NSkvnxDbgFlNum != 1) {
      NScmnBatPrg("NSkvnDivGudLN()", 0, 0, 0);
      cs = NSkvnDivGudLN(ucr, oad, &gud, &numCut, &cut);
      if (cs == 999) {
        st = stop();
        break;
      }
      if (cs != 0) {
        std::printf("\n[%s ERROR] at NSkvnDivGudLN(): %d\n", kMe, cs);
        st = -4;
        break;
      }
    }
    NScmnBatPrg("NSkvnMakCutLN()", 0, 0, 0);
    int sideFlg = 0;
    cs = NSkvnMakCutLN(ucr, oad, bnd, numOut, outPnts, &gud, &numCut, &cut, &sideFlg);
    if (cs == 999) {
      st = stop();
      break;
    }
    if (cs != 0) {
      std::printf("\n[%s ERROR] at NSkvnMakCutLN(): %d\n", kMe, cs);
      st = -5;
      break;
    }
    NScmnBatPrg("NSkvnArgDivPT()", 0, 0, 0);
    NSkvnfCutPos* handed = cut;
    cut = nullptr;  // the arrangement takes over the CL make lines
    cs = NSkvnArgDivPT(ucr, oad, bnd, numOut, outPnts, &gud, numCut, handed, sideFlg, pthP, infP);
    if (cs == 999) {
      st = stop();
      break;
    }
    if (cs != 0) {
      std::printf("\n[%s ERROR] at NSkvnArgDivPT(): %d\n", kMe, cs);
      st = -6;
      break;
    }
    st = judge(0);
  } while (false);
  // Clean-up of every return.
  clm::FreeCutPos(numCut, cut);
  if (gud.areaSP != nullptr) BmFreeArea(gud.areaSP);
  if (ucr != nullptr) {
    NSkvnfUnCutRegion* head = ucr;
    NSkvnDelRmnRG(&head, ucr);
  }
  if (oad != nullptr) NSkvnClrOffRG(oad);
  if (outPnts != nullptr) BmFreeArea(outPnts);
  if (handle >= 0) Bfcls(handle);
  NSkvnxWrkFileIDA[0] = -1;
  if (!workKept && workName[0] != '\0') Bfdel(Bfhost(), workName);
  if (bdg_trc.snapping() || st != 0) {
    BdgSnpLinF("<%s>  numEltPPts = %d", kMe,
               pthP != nullptr && *pthP != nullptr ? (*pthP)->numEltPPts : 0);
    BdgSnpLinF("<%s>  Return Status: %d", kMe, st);
  }
  return st;
}
