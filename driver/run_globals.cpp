// The starting values that INIT gives the run settings again.
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "driver/nskvn.h"
#include "machining/offset/nskvn_ofs.h"
#include "scan/nsscn.h"

void NSkvnIniGlb() {
  BDG_TRACE(BDG_ID_NSkvnIniGlb, "NSkvnIniGlb");
  NSkvnIniMemStat();
  NSkvnxDbgOff = 1;
  NSkvnxBndHldFlg = 1;
  NSkvnxOfstSideFlg = 1;
  NSkvnxScnPth = 0.0;
  NSkvnxCSmoothFlg = 0;
  NSkvnxCSmoothVal = 0.0;
  NSkvnxGudLoopNumA[0] = 0;
  NSkvnxGudLoopNumA[1] = 0;
  NSkvnxMDFlg = 0;
  NSkvnxShpArFlg = 0;
  NSkvnxCLOutFlg = 0;
  NSkvnxPthDmpMod = 0;
  NSkvnxPthDmpFil[0] = '\0';
  NSkvnxDbgAreNo = -1;
  NSkvnxDbgFilFlg = 0;
  NSkvnxDbgFil[0] = '\0';
  NSkvnxRingAreFil[0] = '\0';
  NSkvnxOfsOp = 0;

  NSkvnxScnPrnDir = 0;
  NSkvnxScnPrnA[0] = 0;
  NSkvnxScnPrnA[1] = -1;
  NSkvnxScnPrnA[2] = -1;
  NSkvnxDbgCLA[0] = 0;
  NSkvnxDbgCLA[1] = 0;
  NSkvnxDbgOfsMod = -1;
  NSkvnxDbgOfsLvlA[0] = 0;
  NSkvnxDbgOfsLvlA[1] = 0;
  NSkvnxDbgCLPtrs = 0;
  NSkvnxDbgCLPtrsA[0] = 0;
  NSkvnxDbgCLPtrsA[1] = 0;
  NSkvnxDbgCSLoop = -9;
  NSkvnxCLStop = -1;
  NSkvnxScnDmpMod = 0;
  NSkvnxScnDmpFil[0] = '\0';
  NSkvnxScnPthNo = 0;
  NSkvnxScnPthFilAA[0][0] = '\0';
  NSkvnxScnPthFilAA[1][0] = '\0';
  NSkvnxDbgClpMod = -1;
  NSkvnxDbgClpNo = -1;
  NSkvnxDbgClpRngA[0] = -1.0e9;
  NSkvnxDbgClpRngA[1] = 1.0e9;
  NSkvnxDbgClmkMod = 0;
  NSkvnxDbgClmkRngA[0] = 1000000000;
  NSkvnxDbgClmkRngA[1] = -1000000000;
  NSkvnxOpStop = -1;
  NSkvnxDbgAddMod = 0;
  NSkvnxDbgAddRngA[0] = 1000000000;
  NSkvnxDbgAddRngA[1] = -1000000000;
  std::memset(NSkvnxDbgPrjAreA, 0, sizeof(NSkvnxDbgPrjAreA));
  NSkvnxDbgTrsMod = -1;
  NSkvnxDbgTrsBoxA[0] = -1.0e9;
  NSkvnxDbgTrsBoxA[1] = -1.0e9;
  NSkvnxDbgTrsBoxA[2] = 1.0e9;
  NSkvnxDbgTrsBoxA[3] = 1.0e9;
  NSkvnxDbgChkUcrDir = -1;
  NSkvnxDbgChkUcrRngA[0] = -1.0e9;
  NSkvnxDbgChkUcrRngA[1] = 1.0e9;
  NSkvnxDbgInfFlg = 0;
  std::memset(NSkvnxDbgInfA, 0, sizeof(NSkvnxDbgInfA));
  NSkvnxMemChkFlg = 0;
  NSkvnxDbgFlNum = 0;
  NSkvnxBndHldDmp = 0;

  // State that a case before this one in the same process may have left:
  // the scan settings (held in the memory manager, which may have been
  // ended since), the scan base, the LD division type (set again by
  // LDMTYPE) and the CL and level being made.
  NSscnxCtPnSet = nullptr;
  std::memset(NSkvnxScnBasS, 0, sizeof(NSkvnxScnBasS));
  NSkvnxLdmTyp = 0;
  NSkvnxCLNo = 0;
  NSkvnxOffLvl = 0;
}
