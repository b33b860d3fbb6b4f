// The run settings and the root of the case records, with their starting
// values: the driver sets them, every stage reads them. And the spacing of
// the doubles that the run's coordinates are checked against.
#include <cfloat>
#include <cmath>

#include "run/nskvn_cch.h"
#include "run/nskvn_run.h"

NSkvnfPrmSet NSkvnxPrmSet;
NSkvnfDbgSet NSkvnxDbg{};
NSprmfSnpPly* NSprmxSnpPly = nullptr;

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

NSkvnfRunCch NSkvnxRunCch{};

double NSkvnSpacingAt(double reach, double tol) {
  const double gap = std::fabs(reach) * DBL_EPSILON;
  return gap * 1024.0 <= tol && gap * 64.0 <= 1.0e-6 ? gap : -1.0;
}
