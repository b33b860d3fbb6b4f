// The run's case records and settings: the records the parameter file and
// the area file fill (calculation conditions, the KORVAN_CAL case record,
// approach and retract, the machining area with its shapes and points) and
// the run settings every stage reads. The driver writes them, and three
// stages rewrite a few area by area (the run globals below say which); the
// stages from the model up read them through this header, which names the
// records of the stages it points to without including them.
#pragma once

#include <cstddef>
#include <cstdint>
#include <numbers>

struct NSatrTool;  // the tool shape record of the figure file (entity/nsatr.h)
struct NSatrHld;   // a holder record of the figure file (entity/nsatr.h)
struct NSglbMdlTol;     // model tolerances (model/nsglb.h)
struct NSglbfOutEdg;    // outer edges of the surface groups (model/nsglb.h)
struct NSplbTol;        // polyline tolerances (store/nsplb.h)
struct NScmnfRgnInf;    // region information (model/nsglb.h)
struct NScmnfTarShp;    // machining target shape (model/nsglb.h)
struct NSscnfScnSet;    // scan set (scan/nsscn.h)
struct NSprjfCtTlSet;   // cut-tool set (projection/nsprj.h)

// ---------------------------------------------------------------------------
// Case records
// ---------------------------------------------------------------------------

// Run statistics: start time and clock, output counts, target-shape counts.
struct NScmnfRunSts {
  std::int32_t strTim;  // C time when the start line was printed
  std::int32_t clkStr;  // processor clock at the start (ms)
  std::int32_t clkSum;  // first plus second word of the clock record
  std::int32_t eltNum;  // elementary paths written
  std::int32_t pntNum;  // path points written
  std::int32_t srfNum;  // surfaces of the machining target shape
  std::int32_t bndNum;  // boundaries of the machining target shape
  std::int32_t rsvA[5];
};
static_assert(sizeof(NScmnfRunSts) == 48, "run statistics record is 48 bytes");

// Tool set of the TOOL section.
struct NSprmfTool {
  std::uint8_t posKnd;   // 1 CENTER, 2 CUTEND
  std::uint8_t vecKnd;   // 1 POSX .. 6 NEGZ, 7 FREE
  std::uint8_t uvecKnd;  // same codes
  double vecA[3];        // tool axis
  double uvecA[3];
  NSatrTool* toolSP;  // tool shape record
  // Holder parts, TOOLUP, HOLDER, ATTACHMENT, KUIRU: a count and an array of
  // holder records each; empty when made (no section sets them).
  struct {
    std::int32_t num;
    NSatrHld* hldSP;
  } hldLstA[4];
};

// Calculation conditions.
struct NSkvnfCalCnd {
  NSprmfTool* toolSetSP;
  NSglbMdlTol* mdlTolSP;
  NSplbTol* plyTolSP;
  std::uint8_t thinFlg;
  std::uint8_t plyIoFlg;
  std::uint8_t setTarFlg;  // 1 when the region information supplied target flags
  std::uint8_t setEdgFlg;  // OUTBND
  NScmnfRgnInf* rgnInfSP;  // information files and the flags read from them
  NSglbfOutEdg* edgInfSP;  // outer edges of the surface groups; null when none
  // The outer-vertex marks that go with edgInfSP: the region model's vertex
  // count and one byte per vertex (1 outer vertex).
  std::int32_t edgVtxNum;
  std::uint8_t* edgVtxFlg;
  double outAtariA[2];
  double outTol;
  double outSize;
  double outInLoop;
  double dist;     // distance tolerance
  double ang;      // angle tolerance, radians
  double dist2;    // dist squared
  double tol;      // cutting tolerance
  double toolRad;  // tool diameter x 0.5
  double thick;
  double itfThick;
  double fkkDist;
  double escVal;
  double pinRRatio;
  NSprjfCtTlSet* ctTlSetSP;   // machining-shape cut-tool set, null until INIT sets it
  NSprjfCtTlSet* itfTlSetSP;  // interference-shape cut-tool set
  double lineMin;
  double lineMax;
};

// Case record of the KORVAN_CAL section.
struct NSkvnfSlvPrm {
  char casNam[16];   // case name, at most 15 characters
  char pthDir[256];  // directory prefix and case name: the path output file
  char areFil[256];
  char rgnFil[256];
  std::int32_t areMdlNo;
  std::int32_t rgnMdlNo;
  std::uint8_t areMtxFlg;
  std::uint8_t rgnMtxFlg;
  std::uint8_t areTyp;     // 1 RECT, 2 RING, 3 CLOSE, 4 GUIDE
  std::uint8_t cutWay;     // 1 1WAY, 2 2WAY, 3 EX1WAY
  std::uint8_t pckOrd;     // 0 NRM, 1 REV, 2 RIGHT, 3 LEFT
  std::uint8_t pitTyp;     // 1 PITCH, 2 NUM
  std::uint8_t pitSub;     // 1 CUSP, 2 DIST, 3 a count of paths
  std::uint8_t clArrange;  // 1 ON, 0 OFF
  std::uint8_t picKnd;     // pick-feed kind
  std::uint8_t pthAxis;    // 3 or 5
  std::uint8_t swA[3];     // switches set by no keyword: 1, 0, 1
  double mtxAreAA[4][4];
  double mtxRgnAA[4][4];
  double picVal1;
  double picVal2;
  double pitVal;
  std::int32_t pitNum;
  std::uint8_t plyIo;
  std::uint8_t creMesh;
  std::uint8_t dbgPrt;
  std::uint8_t endPnt;  // 1: the concave polylines get plain copies as end points
  std::uint8_t memLog;
  double pthPit;  // path pitch (INIT)
  double offRad;  // offset radius (INIT)
  std::int32_t areDim;
  std::int32_t cSmooth;
  double cSmoothVal;
  std::int32_t bndHold;
  std::int32_t ofsSide;
  double scnPit;
  double rmvMax;   // negative: not given
  double islDist;  // island distance (set before the offset)
  std::int32_t rsvNo;
};

// One approach or retract motion.
struct NSprmfArPrm {
  std::int32_t type;     // 1 ARC, 2 LINE, 3 HEL, 4 INS; 0 none
  std::int32_t addtype;  // 2 ALL, 3 START, 4 END
  double par1, par2, par3, par4, par5;
  std::int32_t iplKnd;     // 1 LINIPL, 2 ARCIPL or HELIPL
  std::int32_t pchAngKnd;  // 1 PITCH, 2 ANGLE
};

// A pick feed.
struct NSprmfPicFed {
  std::int32_t htyp;     // 8 once HEIGHT was given, else 1,000,000,000
  std::int32_t distsel;  // 1 once DISTANCE was given
  double acval;
  double pkdist;
  double zupval;  // height added by INC, absolute height of ABS
};

// Holder of the approach, retract and pick-feed records.
struct NSprmfAprRet {
  NSprmfArPrm* areaappSP;
  NSprmfArPrm* arearetSP;
  NSprmfPicFed* picfedSP;
  NSprmfArPrm* cntappSP;
  NSprmfArPrm* cntretSP;
  NSprmfPicFed* picfed2SP;
};

// Root of the case records.
struct NSkvnfPrmSet {
  NScmnfRunSts* runStsSP;
  NSkvnfCalCnd* calCndSP;
  NSkvnfSlvPrm* slvPrmSP;
  NScmnfTarShp* tarShpSP;
  NSprmfAprRet* aprRetSP;
};

// Snap PLY selection of the SNAP section.
struct NSprmfSnpPly {
  std::int32_t plySelA[2];
  std::int32_t plyLvl;
};


// The root of the case records of the run, and the snap PLY selection the
// driver makes with them (see the run globals below for who sets what; the
// area type, offset side and cut way of the case record are rewritten per
// area with NSkvnxOfstSideFlg).
extern NSkvnfPrmSet NSkvnxPrmSet;   // [INIT]
extern NSprmfSnpPly* NSprmxSnpPly;  // [INIT]

// ---------------------------------------------------------------------------
// Memory statistics (MEMCHK)
// ---------------------------------------------------------------------------
// The counters of the run: scan lines and points per direction (0 x, 1 y),
// their totals (set by the scan report), trace lines and their points, and
// the box of the CL area.
struct NSkvnfMemStat {
  std::int32_t scnLinA[2];
  std::int32_t scnPntA[2];
  std::int32_t totLin;
  std::int32_t totPnt;
  std::int32_t trsLin;
  std::int32_t trsPnt;
  double clMinA[3];
  double clMaxA[3];
};

// The debug switches and counters of the modules, held in one record with
// the run settings: none of them changes a result, they steer the debug
// files and snap lines of a traced run and number them.
struct NSkvnfDbgSet {
  // The offset's debug file name (17 characters at most) that the caller
  // of NSkvnPutScnCL sets.
  char flNam[256];
  // The memory-use figures of the run (reset at INIT).
  NSkvnfMemStat memStat;
  // Calls of NSkvnChkFkk01 in the run (the first call prints the resets of
  // earlier check codes at print level above 0).
  std::int32_t chkFkkCnt;
  // The polyline merge's debug switch (traced, DBGLDM on, scan position in
  // the window); it also turns on the snap lines of the segment crossing.
  std::int32_t mrgDbg;
  // Crossings repaired while the crossing check was traced, calls of the
  // merge of two trace lines and of the trace-line repair made while they
  // were traced: each numbers its debug dump files.
  std::int32_t chkCrsCnt;
  std::int32_t cntTrsCnt;
  std::int32_t repTrsCnt;
};
extern NSkvnfDbgSet NSkvnxDbg;  // [modules]

// ---------------------------------------------------------------------------
// Machining area record (read from the area file at INIT)
// ---------------------------------------------------------------------------

struct NSkvnfShpAr;
struct NSkvnfFacBnd;  // face-boundary stretch record of the area editing

// One point of a shape: a segment of the shape's fixed page. The fields up
// to parOutl sit at the offsets of the stored point record of the area dump
// file (136 bytes, then six 4-byte address words: 160 bytes stored).
struct NSkvnfArePnt {
  std::int32_t pid;     // index of the segment in the page (of the point in its shape)
  std::int32_t cid;     // curve id (0 for cut points)
  std::int32_t sid;     // shape id
  std::int32_t tid;     // number among the valid points of its shape
  std::uint8_t pF;      // 1 valid
  std::uint8_t aF;      // role: 1 inner, 2/4 first and 3/5 last point of a curve
  std::uint8_t bF;      // point class of the tool centre's scan position
  std::uint8_t sF;      // scan kind: 1 x scan line, 2 y scan line
  std::uint8_t cF;      // scan direction of a cut point: 0 x, 1 y
  std::uint8_t rF;      // segment class of the tool centre's scan position
  std::uint8_t tF;      // crossing marks: 1 x line, 2 y line crossed
  std::uint8_t mflg;    // 1 the point must not be moved
  std::int32_t sno[2];  // scan line index per direction
  std::int32_t lno[2];  // scan polyline on that line, per direction
  double par[2];        // parameter on that polyline, per direction
  double pnt[3];        // the point as read; after projection the touch point
  double ofp[3];        // tool centre (offset point)
  double of;            // offset value (work double)
  double scnDst;        // scan distance of the placement
  double parScn;        // parameter on the scan line; -1.0 none
  double parOutl;       // position on the area outline; -1.0 none
  NSkvnfArePnt* nxtSP;  // next point in list order (input layout)
  NSkvnfArePnt* preSP;  // previous point in list order
  NSkvnfArePnt* nxvSP;  // next valid point (offset layout, edit chain)
  NSkvnfArePnt* prvSP;  // previous valid point
  NSkvnfArePnt* nxXSP;  // next cut point of the same x scan line (region array)
  NSkvnfArePnt* nxYSP;  // next cut point of the same y scan line
};
static_assert(offsetof(NSkvnfArePnt, pF) == 16 && offsetof(NSkvnfArePnt, sno) == 24);
static_assert(offsetof(NSkvnfArePnt, lno) == 32 && offsetof(NSkvnfArePnt, par) == 40);
static_assert(offsetof(NSkvnfArePnt, pnt) == 56 && offsetof(NSkvnfArePnt, ofp) == 80);
static_assert(offsetof(NSkvnfArePnt, of) == 104 && offsetof(NSkvnfArePnt, parOutl) == 128);
static_assert(offsetof(NSkvnfArePnt, nxtSP) == 136);
constexpr int NSKVN_AREPNT_STORED = 160;  // stored size of a point record

// One curve of a shape.
struct NSkvnfShpCrv {
  std::int32_t entid;     // curve entity of the area file
  std::int32_t cid;       // index of the curve in its shape
  std::int32_t sid;       // shape number
  std::uint8_t enttyp;    // entity type
  std::int32_t numpnt;    // points of this curve
  NSkvnfArePnt* pntSP;    // first point of the curve in the shape's chain
  double crvbox[6];       // Xmin, Xmax, Ymin, Ymax, Zmin, Zmax
  NSkvnfFacBnd* fstBndSP; // first and last face-boundary stretch record
  NSkvnfFacBnd* lstBndSP;
};

// One shape: curves and a chain of points kept in a fixed page whose
// segments never move while linked.
struct NSkvnfShpAr {
  std::int32_t pagcnt;     // segments numbered by the projection; 0 when emptied
  std::int32_t sid;        // 1-based shape number; 0 never set
  std::int32_t numcrv;     // curve entries
  NSkvnfShpCrv* crvSP;     // curve entries, or null
  std::int32_t numpnt;     // segments taken from the page
  void* pntPage;           // fixed page of the point segments
  NSkvnfArePnt* pntFstSP;  // first and last point of the chain
  NSkvnfArePnt* pntLstSP;
  std::int32_t numbnd;     // stretch records of the area editing
  NSkvnfFacBnd* bndSP;     // further array owned by the shape (stretch buffer)
  std::uint8_t shptyp;     // role of the shape
  std::uint8_t rgside;     // side of the region
  std::uint8_t ocflag;     // 1 closed
  std::uint8_t dirflg;     // 1 walked from its last point to its first
  double arbox[6];         // Xmin, Xmax, Ymin, Ymax, Zmin, Zmax
  double ofboxAA[6];       // box of the offset points, same order
};

// Region entry of one scan line: the cut points on it.
struct NSkvnfRgnEnt {
  std::int32_t word;
  std::int32_t numpnt;
  NSkvnfArePnt* pntSP;
};

// Machining area.
struct NSkvnfArea {
  std::int32_t entid;
  std::int32_t numshp;
  NSkvnfShpAr* arshpSP;  // area shapes, as read
  NSkvnfShpAr* wkshpSP;  // work shapes of an offset; null while none
  std::int32_t outsid;   // sid of the outer shape
  std::uint8_t areatyp;  // 1 RECT, 2 RING, 3 CLOSE, 4 GUIDE
  std::uint8_t midgudtyp;
  double areabox[6];     // Xmin, Xmax, Ymin, Ymax, Zmin, Zmax
  std::int32_t numRgnX;  // region arrays per x and y scan line
  NSkvnfRgnEnt* rgnXSP;
  std::int32_t numRgnY;
  NSkvnfRgnEnt* rgnYSP;
};

// ---------------------------------------------------------------------------
// Run globals
// ---------------------------------------------------------------------------

constexpr int NSKVN_NAMLEN = 256;
constexpr double NSKVN_DEGRAD = std::numbers::pi / 180.0;  // radians per degree

// Who sets each run setting, in one word in brackets beside it (the
// layering tests hold ARCHITECTURE.md's table of run globals to these):
//   [INIT]         the driver at the run's start and INIT: the parameter
//                  file (driver/prm_*.cpp), the area (NSkvnSlvIni);
//   [SET S_MODEL]  the scan model (driver/smodel_stage.cpp, bnd_lines.cpp);
//   [constants]    NSkvnSetCnst (driver/slv_steps.cpp), after SET S_MODEL;
//   [per area]     set at INIT, then rewritten area by area by the 3D
//                  offset, MAKE KVN-CL and CRE PATH through mch::SetAreaCase
//                  (machining/offset/mch_helpers.h), each stage putting the
//                  case's own back when it ends.
//   [modules]      the debug record the modules keep as they go.
// Any other writer is named beside the setting. Debug readers (DBGMODE
// file, SCANDUMP) may set them again from their files.

extern std::int32_t NSkvnxPthDmpMod;  // [INIT] PATHDUMP: 0 off, 1 read, 2 write
extern char NSkvnxPthDmpFil[NSKVN_NAMLEN];  // [INIT]
extern std::int32_t NSkvnxMDFlg;  // [INIT] MD mode; cleared by DBGDIVAREA's NSkvnMakDivOne
extern std::int32_t NSkvnxAreDim;  // [INIT] 1 the 2D offset, 2 the 3D offset
extern std::int32_t NSkvnxDbgOff;  // [INIT]
extern std::int32_t NSkvnxDbgAreNo;  // [INIT]
extern std::int32_t NSkvnxCLOutFlg;  // [INIT]
extern std::int32_t NSkvnxGudSlvFlg;  // [INIT]
extern double NSkvnxScnPth;  // [SET S_MODEL] the scan pitch of the scan sets
extern double NSkvnxOffRad;  // [INIT] tool radius + THICK
extern double NSkvnxPthPit;  // [INIT]
extern double NSkvnxRmvMax;  // [INIT]
extern double NSkvnxKspDist;  // [constants]
extern double NSkvnxKspDist2;  // [constants]
extern double NSkvnxScnPth2;  // [constants]
extern double NSkvnxTol15;  // [constants]
// Also set for the CL of one area by CRE PATH's CL order (cl_order_area.cpp).
extern std::int32_t NSkvnxGudLoopNumA[2];  // [per area]
// LDMTYPE; the 3D offset's first projection clears it for several areas.
extern std::int32_t NSkvnxLdmTyp;  // [INIT]
extern std::int32_t NSkvnxLdmNrmFlg;  // [INIT]
extern std::int32_t NSkvnxMdlSizFlg;  // [INIT] MAXMDLSIZ given
// The model-size budget left and used, counted by common/, scan/ and
// projection/ as they park meshes; both start again after the offset.
extern std::int32_t NSkvnxMdlSizRem;  // [INIT]
extern std::int32_t NSkvnxMdlSizUse;  // [INIT]
extern std::int32_t NSkvnxBndHldFlg;  // [INIT]
extern std::int32_t NSkvnxOfstSideFlg;  // [per area]
extern std::int32_t NSkvnxCSmoothFlg;  // [INIT]
extern double NSkvnxCSmoothVal;  // [INIT]
extern std::int32_t NSkvnxShpArFlg;  // [INIT]
extern std::int32_t NSkvnxOfsOp;  // [INIT]
extern NSscnfScnSet* NSkvnxScnSetA[2];  // [SET S_MODEL] the scan sets of the boundary lines

// Debug settings of the machining stages (KORVAN_CAL debug keywords).
extern std::int32_t NSkvnxScnPrnDir;  // [INIT] SCAN_PRN
extern std::int32_t NSkvnxScnPrnA[3];  // [INIT]
extern std::int32_t NSkvnxDbgCLA[2];  // [INIT] DBGCL
extern std::int32_t NSkvnxDbgOfsMod;  // [INIT] DBGOFSLVL
extern std::int32_t NSkvnxDbgOfsLvlA[2];  // [INIT]
extern std::int32_t NSkvnxDbgCLPtrs;  // [INIT] DBGCLPTRS
extern std::int32_t NSkvnxDbgCLPtrsA[2];  // [INIT]
extern std::int32_t NSkvnxDbgCSLoop;  // [INIT] DBGCSLOOP
extern std::int32_t NSkvnxCLStop;  // [INIT] CLSTOP, GUIDENUM
extern std::int32_t NSkvnxScnDmpMod;  // [INIT] SCANDUMP
extern char NSkvnxScnDmpFil[NSKVN_NAMLEN];  // [INIT]
extern std::int32_t NSkvnxScnPthNo;  // [INIT] SCANPATH
extern char NSkvnxScnPthFilAA[2][NSKVN_NAMLEN];  // [INIT]
extern std::int32_t NSkvnxDbgFilFlg;  // [INIT] DBGMODE file
extern char NSkvnxDbgFil[NSKVN_NAMLEN];  // [INIT]
extern std::int32_t NSkvnxDbgClpMod;  // [INIT] DBGCLIP
extern std::int32_t NSkvnxDbgClpNo;  // [INIT]
extern double NSkvnxDbgClpRngA[2];  // [INIT]
extern std::int32_t NSkvnxDbgClmkMod;  // [INIT] DBGCLMK
extern std::int32_t NSkvnxDbgClmkRngA[2];  // [INIT]
extern std::int32_t NSkvnxOpStop;  // [INIT] OP_STOP
extern std::int32_t NSkvnxDbgAddMod;  // [INIT] DBGADDCLMK
extern std::int32_t NSkvnxDbgAddRngA[2];  // [INIT]
extern std::int32_t NSkvnxDbgPrjAreA[3];  // [INIT] DBGPRJARE
extern std::int32_t NSkvnxDbgTrsMod;  // [INIT] DBGTRS
extern double NSkvnxDbgTrsBoxA[4];  // [INIT]
extern std::int32_t NSkvnxDbgChkUcrDir;  // [INIT] DBGCHKUCR
extern double NSkvnxDbgChkUcrRngA[2];  // [INIT]
extern std::int32_t NSkvnxDbgInfFlg;  // [INIT] DBGINFOPRT
extern double NSkvnxDbgInfA[4];  // [INIT]
extern std::int32_t NSkvnxMemChkFlg;  // [INIT] MEMCHK
extern char NSkvnxRingAreFil[NSKVN_NAMLEN];  // [INIT] RINGAREA
extern std::int32_t NSkvnxDbgFlNum;  // [INIT] DBGFLNUM
extern std::int32_t NSkvnxBndHldDmp;  // [INIT] BNDHLDDMP

// The spacing of the doubles at coordinates up to reach, when it is fine
// enough for the tolerance tol and the lengths of 1e-6 the stages compare
// against; else -1 (also for a reach that is no finite number). INIT
// refuses coordinates beyond it for min(TOLERANCE, DISTANCE), and so does
// the reading of a CL dump.
double NSkvnSpacingAt(double reach, double tol);
// The largest coordinate at which the doubles are that fine for tol (for
// HUGE_VAL: for the lengths of 1e-6 alone).
double NSkvnReachFor(double tol);

// Second names of run globals, as the trace CL and the CL ordering call them.
inline std::int32_t& NSkvnxDbgMode = NSkvnxDbgOff;      // DBGMODE: 0 ON, 1 OFF
inline std::int32_t& NSkvnxMDFlag = NSkvnxMDFlg;
inline std::int32_t& NSkvnxBondHold = NSkvnxBndHldFlg;
inline double& NSkvnxKoshiTol = NSkvnxTol15;            // 1.5 x TOLERANCE
inline std::int32_t& NSkvnxCLOutput = NSkvnxCLOutFlg;
inline std::int32_t& NSkvnxLdmType = NSkvnxLdmTyp;
inline std::int32_t& NSkvnxOffDim = NSkvnxAreDim;
inline std::int32_t& NSkvnxCornerFlg = NSkvnxCSmoothFlg;
// DBGINFOPRT: the switch, then x, y, z and the tolerance.
struct NSkvnfDbgInfPnt {
  std::int32_t& flg;
  double (&pntA)[4];
};
inline const NSkvnfDbgInfPnt NSkvnxDbgInfPnt{NSkvnxDbgInfFlg, NSkvnxDbgInfA};
// DBGOFSLVL: the mode and the range of offset levels.
struct NSkvnfDbgOfsLvl {
  std::int32_t& mod;
  std::int32_t (&lvlA)[2];
};
inline const NSkvnfDbgOfsLvl NSkvnxDbgOfsLvl{NSkvnxDbgOfsMod, NSkvnxDbgOfsLvlA};
// 2 x TOLERANCE + THICK: the radius of the debug path files of the
// ordering.
inline double NSkvnxDbgPthVal = 0.0;  // [constants]


// The switch of the face-boundary correction of the offset areas under the
// name the area editing gives it: 1 at the start and after LDMTYPE "NRM", 0
// after "1AREA" and once the 3D offset has divided an area into several.
inline std::int32_t& NSkvnxBndCorFlg = NSkvnxLdmNrmFlg;
