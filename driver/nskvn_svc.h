// Records and operations of later subsystems that the solver driver uses.
//
// Each entry belongs to the subsystem named in its comment; while that
// subsystem is not built, its functions are placeholders in the pending.cpp
// of its directory and its records are declared here with the fields the
// driver fills or reads. Whoever builds the subsystem moves the entry into
// the subsystem's own header.
#pragma once

#include <cstdint>

// Entity store (entity/).
#include "entity/nsapi.h"

// ---- Polyhedral model (model/) ----

// Surface-modelling parameters handed to the polyhedral approximation.
struct NSglbMdlTol {
  double tolA[2];     // distance and angle (radians) tolerance
  double prmtolA[2];  // set by the layers that use the record
  double segtol;
  double facetol;
  double chktol;
  double dia;
  std::int32_t divmin;
  std::int32_t divmax;
};

int NSglbInt();
int NSglbTrm();

// ---- Polyline store (store/) ----

// Polyline tolerances.
struct NSplbTol {
  double tolA[2];
  double linetol;
  double parltol;
  double verttol;
  double hekktol;
};

int NSplbIofInt();
int NSplbIofPlIoI(int numply, int* numgrpA);
int NSplbIofPlIoT();
int NSplbIofTrm();

// ---- Common solver services (common/) ----

// One entry of the debug path table: the fields the SNAP section fills.
struct NScmnfDbgPth {
  std::int32_t key;
  std::uint8_t kind;
  std::uint8_t snpFlg;
  std::uint8_t snpLvl;
  char filNam[256];
};

// Boundary, vertex, surface and group of the machining target shape.
struct NScmnfTarBnd {
  double box[6];
  std::int32_t bndId;
  std::uint8_t negFlg;
  std::uint8_t outFlg;
  std::uint8_t itfFlg;
  std::uint8_t vldFlg;
};

struct NScmnfTarVtx {
  double x, y, z;
  std::int32_t vtxId;
  std::uint8_t negFlg;
  std::uint8_t outFlg;
  std::uint8_t itfFlg;
  std::uint8_t vldFlg;
};

struct NScmnfTarSrf {
  double box[6];  // the sixth is the maximum z
  std::int32_t srfId;
  std::uint8_t negFlg;
  std::uint8_t itfFlg;
  std::uint8_t vldFlg;
};

struct NScmnfTarGrp {
  double box[6];  // the sixth is the maximum z
  std::int32_t srfNum;
  NScmnfTarSrf* srfSP;
  std::int32_t bndNum;
  NScmnfTarBnd* bndSP;
  std::int32_t vtxNum;
  NScmnfTarVtx* vtxSP;
  std::uint8_t grpFlg;
};

// The machining target shape (header allocated by the caller).
struct NScmnfTarShp {
  double box[6];
  std::int32_t grpNum;
  NScmnfTarGrp* grpSP;
};

int NScmnDbgPthIni();
int NScmnDbgPthTrm();
int NScmnSetRgnIf(int mdlNo, int opt);
int NScmnSetRgn(int mdlNo, int areFlg, double* box, NScmnfTarShp* tarShp);

// ---- Projection and tool touch (projection/) ----

struct NSkvnfCalCnd;
int NSprjSetCalTl(NSkvnfCalCnd* calCnd);

// ---- Scan lines (scan/) ----

// Scan settings of the run.
struct NSscnfCtPnSet {
  double basX;
  double basY;
  double pitch;
  std::int32_t num0;
  std::int32_t num1;
};

struct NSscnfScnSet;

// ---- Machining-area offsets (machining/offset/) ----

// One divided area: the fields the driver reads or writes, in order.
struct NSkvnfDivArea {
  std::int32_t areaId;
  std::int32_t basId;
  std::int32_t thrId;
  std::int32_t word0;
  std::int32_t efctFlg;  // 0: the area gets no CL
  std::int32_t word1;
  std::int32_t rootFlg;
  std::int32_t sideFlg;
  std::int32_t preareaId;
  std::int32_t divFlg;
  std::int32_t broNo;
  std::int32_t cutNo;
  std::int32_t word2;
  std::int32_t basLopNum;  // base guide loops
  std::int32_t astLopNum;  // assist guide loops
  std::uint8_t areTyp;
  std::int32_t word3;
  void* ucrSP;     // uncut regions
  void* ofsPthSP;  // offset line paths
  void* ofsDatSP;  // offset area data
  void* clPthSP;   // CL paths
  void* clInfSP;   // CL info list
};

// The list of divided areas.
struct NSkvnfDivAreaHd {
  std::int32_t areNum;
  NSkvnfDivArea* areSP;
  std::int32_t wordA[3];
};

struct NSkvnfArea;
struct NSkvnfMidGudHd;
struct NSkvnfBndLine;

int NSkvnOffAre(NSkvnfArea* area, void* arg2, void* arg3, NSkvnfDivAreaHd** listP);
int NSkvnOffAre2D(NSkvnfArea* area, void** ucrP, void** ofsPthP, void** ofsDatP);
int NSkvnOffAreMD(NSkvnfArea* area, NSkvnfMidGudHd* midHd, NSkvnfDivAreaHd** listP);

// ---- CL making (machining/clmake/) ----

int NSkvnMakMclmn(int kind, NSkvnfBndLine* bndLine, NSkvnfMidGudHd* midHd,
                  NSkvnfDivAreaHd* list);

// ---- CL ordering and path output (machining/pathout/) ----

int NSkvnOutMclmn(int kind, void* arg2, NSkvnfDivAreaHd* list, NSkvnfMidGudHd* midHd);
int NSkvnRdAllCL(const char* filNam, void** clPthP, void** clInfP);
int NSkvnWrAllCL(void* clPth, void* clInf, const char* filNam);
