// Run globals of the machining module that the driver and the KORVAN_CAL
// section set, with their starting values, and the root of the case records.
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "driver/nskvn.h"
#include "machining/offset/nskvn_ofs.h"
#include "scan/nsscn.h"

NSkvnfPrmSet NSkvnxPrmSet;
NSprmfSnpPly* NSprmxSnpPly = nullptr;
NScmnfDbgPthSet* NScmnxDbgPth = nullptr;

std::int32_t NSkvnxPthDmpMod = 0;
char NSkvnxPthDmpFil[NSKVN_NAMLEN];
std::int32_t NSkvnxMDFlg = 0;
std::int32_t NSkvnxAreDim = 0;
std::int32_t NSkvnxDbgOff = 1;
std::int32_t NSkvnxDbgAreNo = -1;
std::int32_t NSkvnxCLOutFlg = 0;
std::int32_t NSkvnxGudSlvFlg = 0;
double NSkvnxScnPth = 0.0;
double NSkvnxOffRad = 0.0;
double NSkvnxPthPit = 0.0;
double NSkvnxRmvMax = 0.0;
double NSkvnxKspDist = 0.0;
double NSkvnxKspDist2 = 0.0;
double NSkvnxScnPth2 = 0.0;
double NSkvnxTol15 = 0.0;
std::int32_t NSkvnxGudLoopNumA[2] = {0, 0};
std::int32_t NSkvnxLdmTyp = 0;
std::int32_t NSkvnxLdmNrmFlg = 1;
std::int32_t NSkvnxMdlSizFlg = 0;
std::int32_t NSkvnxMdlSizRem = 0;
std::int32_t NSkvnxMdlSizUse = 0;
std::int32_t NSkvnxBndHldFlg = 1;
std::int32_t NSkvnxOfstSideFlg = 1;
std::int32_t NSkvnxCSmoothFlg = 0;
double NSkvnxCSmoothVal = 0.0;
std::int32_t NSkvnxShpArFlg = 0;
std::int32_t NSkvnxOfsOp = 0;
NSscnfScnSet* NSkvnxScnSetA[2] = {nullptr, nullptr};

std::int32_t NSkvnxScnPrnDir = 0;
std::int32_t NSkvnxScnPrnA[3] = {0, -1, -1};
std::int32_t NSkvnxDbgCLA[2] = {0, 0};
std::int32_t NSkvnxDbgOfsMod = -1;
std::int32_t NSkvnxDbgOfsLvlA[2] = {0, 0};
std::int32_t NSkvnxDbgCLPtrs = 0;
std::int32_t NSkvnxDbgCLPtrsA[2] = {0, 0};
std::int32_t NSkvnxDbgCSLoop = -9;
std::int32_t NSkvnxCLStop = -1;
std::int32_t NSkvnxScnDmpMod = 0;
char NSkvnxScnDmpFil[NSKVN_NAMLEN];
std::int32_t NSkvnxScnPthNo = 0;
char NSkvnxScnPthFilAA[2][NSKVN_NAMLEN];
std::int32_t NSkvnxDbgFilFlg = 0;
char NSkvnxDbgFil[NSKVN_NAMLEN];
std::int32_t NSkvnxDbgClpMod = -1;
std::int32_t NSkvnxDbgClpNo = -1;
double NSkvnxDbgClpRngA[2] = {-1.0e9, 1.0e9};
std::int32_t NSkvnxDbgClmkMod = 0;
std::int32_t NSkvnxDbgClmkRngA[2] = {1000000000, -1000000000};
std::int32_t NSkvnxOpStop = -1;
std::int32_t NSkvnxDbgAddMod = 0;
std::int32_t NSkvnxDbgAddRngA[2] = {1000000000, -1000000000};
std::int32_t NSkvnxDbgPrjAreA[3] = {0, 0, 0};
std::int32_t NSkvnxDbgTrsMod = -1;
double NSkvnxDbgTrsBoxA[4] = {-1.0e9, -1.0e9, 1.0e9, 1.0e9};
std::int32_t NSkvnxDbgChkUcrDir = -1;
double NSkvnxDbgChkUcrRngA[2] = {-1.0e9, 1.0e9};
std::int32_t NSkvnxDbgInfFlg = 0;
double NSkvnxDbgInfA[4] = {0.0, 0.0, 0.0, 0.0};
std::int32_t NSkvnxMemChkFlg = 0;
char NSkvnxRingAreFil[NSKVN_NAMLEN];
std::int32_t NSkvnxDbgFlNum = 0;
std::int32_t NSkvnxBndHldDmp = 0;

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
