// Inside the polyline store: the put/get records of plytypes 2 and 6, its
// state, the directory of filed polylines, the free-area lists and the core
// operations behind the entry points.
#pragma once

#include <cstdint>

#include "store/nsplb.h"

// Plytype 2: a pair of polylines of equal length.
struct NSplbfIofPly2 {
  NSplbfIofAdr iofAdr;
  NSplbfIofAdr iofAdr2;
  std::int32_t numPnt;
  NSplbfPlyLPnt* pntsSP;
  NSplbfPlyLPnt* pnts2SP;
};

// Plytype 6: one further word before the points.
struct NSplbfIofPly6 {
  NSplbfIofAdr iofAdr;
  std::int32_t numPnt;
  std::int32_t word;
  NSplbfPlyLPnt* pntsSP;
};

constexpr std::int32_t NSPLB_NOTSET = 1234567890;  // flags before the start
constexpr int NSPLB_TYPNUM = 11;                   // path types 0..10
constexpr int NSPLB_MAXFIL = 99;                   // spill files per type
constexpr int NSPLB_PAGE = 100;                    // area number of the page
constexpr int NSPLB_NAMSIZ = 256;                  // names hold 255 characters
constexpr std::int32_t NSPLB_PNTSIZ = 96;

// Trace ids of the entry points.
constexpr std::int32_t NSPLB_ID_Int = 76814;
constexpr std::int32_t NSPLB_ID_PlIoI = 76815;
constexpr std::int32_t NSPLB_ID_TpIoI = 76816;
constexpr std::int32_t NSPLB_ID_PlPtA = 76817;
constexpr std::int32_t NSPLB_ID_TpPtA = 76818;
constexpr std::int32_t NSPLB_ID_PlGtA = 76819;
constexpr std::int32_t NSPLB_ID_TpGtA = 76820;
constexpr std::int32_t NSPLB_ID_PlDel = 76821;
constexpr std::int32_t NSPLB_ID_TpIoT = 76845;
constexpr std::int32_t NSPLB_ID_PlIoT = 76846;
constexpr std::int32_t NSPLB_ID_Trm = 76847;

// Trace ids of the core (also the user ids of what each allocates).
constexpr std::int32_t NSPLB_ID_AddK0 = 74635;
constexpr std::int32_t NSPLB_ID_InqFr = 74636;
constexpr std::int32_t NSPLB_ID_InqFa = 74637;
constexpr std::int32_t NSPLB_ID_PupFr = 74638;
constexpr std::int32_t NSPLB_ID_PutBf = 74639;
constexpr std::int32_t NSPLB_ID_PutFl = 74640;
constexpr std::int32_t NSPLB_ID_GetK0 = 74641;
constexpr std::int32_t NSPLB_ID_GetBf = 74642;
constexpr std::int32_t NSPLB_ID_GetFl = 74643;
constexpr std::int32_t NSPLB_ID_DelK0 = 74644;
constexpr std::int32_t NSPLB_ID_UpdFr = 74645;
constexpr std::int32_t NSPLB_ID_IotK0 = 74646;
constexpr std::int32_t NSPLB_ID_ErrK0 = 74647;

// Directory entry of one filed polyline.
struct NSplbfIofEnt {
  std::int32_t writeflg;  // 1..99 a spill file, 100 the page
  std::int32_t address;   // 1-based index of the first point in the area
  std::int32_t numpnt;
  std::int32_t plytype;
};

// Group: its entries in put order (room for maxEnt).
struct NSplbfIofGrp {
  std::int32_t grpno;
  std::int32_t numEnt;
  std::int32_t maxEnt;
  NSplbfIofEnt* entA;
};

// Free area of an area: start (1-based point index; 0 for no room, as the
// exhausted end of a full area) and length in points.
struct NSplbfIofFre {
  std::int32_t start;
  std::int32_t length;
};

// Free-area list of one area, in increasing start, start-0 records last.
// An area whose list is empty has never been written: wholly free.
struct NSplbfIofFrL {
  std::int32_t numFre;
  NSplbfIofFre* freA;
};

// Spill file of a type.
struct NSplbfIofFil {
  std::int32_t handle;  // -1 while closed
  std::int32_t made;    // 1 once this store created the file (removed at the reset)
  NSplbfIofFrL frl;
};

struct NSplbfIofTyp {
  std::int32_t typno;  // NSPLB_NOTSET until the type is first opened
  std::int32_t numgrp;
  NSplbfIofGrp* grpA;   // numgrp group records
  std::int32_t pagflg;  // 1 once the page is allocated
  NSplbfIofFrL pagFrl;
  std::int32_t numfil;
  NSplbfIofFil* filA;  // numfil spill files
  NSplbfPlyLPnt* pagSP;
};

struct NSplbfIofPolLine {
  std::int32_t initflg;                // 1 initialised, NSPLB_NOTSET not
  std::int32_t typflgA[NSPLB_TYPNUM];  // 1 open, NSPLB_NOTSET not
  char tmpBase[NSPLB_NAMSIZ];          // base name of the type-0 spill files
  char figBase[NSPLB_NAMSIZ];          // base name of the spill files of types 1..10
  std::int32_t baseOk[2];              // 1 when the base (type 0, types 1..10) fitted
  std::int32_t pagCap;                 // page capacity in points
  std::int32_t filCap;                 // spill file capacity in points
  NSplbfIofTyp typA[NSPLB_TYPNUM];
};

// The store's state, one per process.
extern NSplbfIofPolLine NSplbxIofPolLineS;

// ---- Core ----
int NSplbIofAddK0(int typno, int grpno, int plytype, int numpnt, const NSplbfPlyLPnt* pnts,
                  std::int32_t* logicadrP);
int NSplbIofGetK0(int typno, int grpno, std::int32_t logicadr, int numpnt, int* plytypeP,
                  NSplbfPlyLPnt** pntsP);
int NSplbIofDelK0(int typno, int grpno);
int NSplbIofIotK0(int typno);
int NSplbIofInqFr(int typno, int numpnt, int* writeflgP, int* addressP, int* delnumP);
int NSplbIofInqFa(int typno, int numpnt, int modeflg, int* addressP, int* delnumP);
int NSplbIofPupFr(int typno, int writeflg, int address, int numpnt, int delnum);
int NSplbIofUpdFr(int typno, int grpno, int modeflg);
int NSplbIofPutBf(int typno, int address, int numpnt, const NSplbfPlyLPnt* pnts);
int NSplbIofGetBf(int typno, int address, int numpnt, NSplbfPlyLPnt* pnts);
int NSplbIofPutFl(int typno, int filno, int address, int numpnt, const NSplbfPlyLPnt* pnts);
int NSplbIofGetFl(int typno, int filno, int address, int numpnt, NSplbfPlyLPnt* pnts);
int NSplbIofErrK0(const char* name, int status);

// ---- Helpers shared by the store's files ----
// The free-area list and capacity of an area (100 the page, 1..numfil a
// file); null when the type has no such area.
NSplbfIofFrL* plbFrList(NSplbfIofTyp* t, int area, std::int32_t* cap);
// Best fit in a list: start (0 when nothing fits) and 1-based record number.
void plbBestFit(const NSplbfIofFrL* l, std::int32_t cap, int numpnt, int* startP, int* delnumP);
// The name of spill file filno of type typno into name (NSPLB_NAMSIZ); false
// when it does not fit.
bool plbFilName(int typno, int filno, char* name);
// -121 when the store is not initialised, -122 when the type is not open,
// else 0.
int plbOpenSts(int typno);
// Reports a failure through NSplbIofErrK0 and BdgErrSts; returns status.
int plbFail(const char* name, int status);
