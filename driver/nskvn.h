// Solver driver: the main program and its stages, the progress log and the
// timing lines, the signal handler, the parameter file with its section
// readers, the case records with their defaults and the run globals.
#pragma once

#include <cstddef>
#include <cstdint>
#include <numbers>

#include "common/nscmn.h"
#include "entity/nsapi.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/pathout/nskvn_out.h"
#include "model/nsglb.h"
#include "projection/nsprj.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

struct NSatrTool;  // the tool shape record of the figure file (entity/nsatr.h)
struct NSatrHld;   // a holder record of the figure file (entity/nsatr.h)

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

// Debug path table with its controls (SNAP section).
constexpr int NSCMN_DBGPTH_MAX = 10;
struct NScmnfDbgPthSet {
  std::uint8_t pthOn;    // DBGPATHPRM given
  std::uint8_t selKnd;   // 1 positions, 2 numbers, 3 all
  std::uint8_t dbgLdm;   // LDMTYPE DBGLDM
  std::uint8_t pthCal;   // DBGPATHCAL: 0 ALL, 1 PART
  std::int32_t dir;      // 1 X, 2 Y, 3 XY
  std::int32_t noA[2];   // first and last cut-plane number
  std::int32_t entId;    // DBGPATHEID
  double posA[2];        // lowest and highest cut-plane position
  double areA[2];        // DBGPATHPOS: area of the polyline-store dumps
  std::int32_t curDir;   // direction being built (SET S_MODEL)
  std::int32_t curBlk;   // first plane of the block being built
  std::int32_t entNum;   // entries in use
  NScmnfDbgPth entA[NSCMN_DBGPTH_MAX];
  std::int32_t curNo;    // cut plane being built (SET S_MODEL)
  double curPos;         // its position
};

// The root of the case records of the run, and the records behind the
// driver's pointers made with them.
extern NSkvnfPrmSet NSkvnxPrmSet;
extern NSprmfSnpPly* NSprmxSnpPly;
extern NScmnfDbgPthSet* NScmnxDbgPth;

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
// The machining stages name the point of a shape either way.
using NSkvnfShpPnt = NSkvnfArePnt;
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

extern std::int32_t NSkvnxPthDmpMod;  // PATHDUMP: 0 off, 1 read, 2 write
extern char NSkvnxPthDmpFil[NSKVN_NAMLEN];
extern std::int32_t NSkvnxMDFlg;
extern std::int32_t NSkvnxAreDim;     // 1 the 2D offset, 2 the 3D offset
extern std::int32_t NSkvnxDbgOff;
extern std::int32_t NSkvnxDbgAreNo;
extern std::int32_t NSkvnxCLOutFlg;
extern std::int32_t NSkvnxGudSlvFlg;
extern double NSkvnxScnPth;
extern double NSkvnxOffRad;
extern double NSkvnxPthPit;
extern double NSkvnxRmvMax;
extern double NSkvnxKspDist;
extern double NSkvnxKspDist2;
extern double NSkvnxScnPth2;
extern double NSkvnxTol15;
extern std::int32_t NSkvnxGudLoopNumA[2];
extern std::int32_t NSkvnxLdmTyp;
extern std::int32_t NSkvnxLdmNrmFlg;
extern std::int32_t NSkvnxMdlSizFlg;
extern std::int32_t NSkvnxMdlSizRem;
extern std::int32_t NSkvnxMdlSizUse;
extern std::int32_t NSkvnxBndHldFlg;
extern std::int32_t NSkvnxOfstSideFlg;
extern std::int32_t NSkvnxCSmoothFlg;
extern double NSkvnxCSmoothVal;
extern std::int32_t NSkvnxShpArFlg;
extern std::int32_t NSkvnxOfsOp;
extern NSscnfScnSet* NSkvnxScnSetA[2];

// Debug settings of the machining stages (KORVAN_CAL debug keywords).
extern std::int32_t NSkvnxScnPrnDir;          // SCAN_PRN
extern std::int32_t NSkvnxScnPrnA[3];
extern std::int32_t NSkvnxDbgCLA[2];          // DBGCL
extern std::int32_t NSkvnxDbgOfsMod;          // DBGOFSLVL
extern std::int32_t NSkvnxDbgOfsLvlA[2];
extern std::int32_t NSkvnxDbgCLPtrs;          // DBGCLPTRS
extern std::int32_t NSkvnxDbgCLPtrsA[2];
extern std::int32_t NSkvnxDbgCSLoop;          // DBGCSLOOP
extern std::int32_t NSkvnxCLStop;             // CLSTOP, GUIDENUM
extern std::int32_t NSkvnxScnDmpMod;          // SCANDUMP
extern char NSkvnxScnDmpFil[NSKVN_NAMLEN];
extern std::int32_t NSkvnxScnPthNo;           // SCANPATH
extern char NSkvnxScnPthFilAA[2][NSKVN_NAMLEN];
extern std::int32_t NSkvnxDbgFilFlg;          // DBGMODE file
extern char NSkvnxDbgFil[NSKVN_NAMLEN];
extern std::int32_t NSkvnxDbgClpMod;          // DBGCLIP
extern std::int32_t NSkvnxDbgClpNo;
extern double NSkvnxDbgClpRngA[2];
extern std::int32_t NSkvnxDbgClmkMod;         // DBGCLMK
extern std::int32_t NSkvnxDbgClmkRngA[2];
extern std::int32_t NSkvnxOpStop;             // OP_STOP
extern std::int32_t NSkvnxDbgAddMod;          // DBGADDCLMK
extern std::int32_t NSkvnxDbgAddRngA[2];
extern std::int32_t NSkvnxDbgPrjAreA[3];      // DBGPRJARE
extern std::int32_t NSkvnxDbgTrsMod;          // DBGTRS
extern double NSkvnxDbgTrsBoxA[4];
extern std::int32_t NSkvnxDbgChkUcrDir;       // DBGCHKUCR
extern double NSkvnxDbgChkUcrRngA[2];
extern std::int32_t NSkvnxDbgInfFlg;          // DBGINFOPRT
extern double NSkvnxDbgInfA[4];
extern std::int32_t NSkvnxMemChkFlg;          // MEMCHK
extern char NSkvnxRingAreFil[NSKVN_NAMLEN];   // RINGAREA
extern std::int32_t NSkvnxDbgFlNum;           // DBGFLNUM
extern std::int32_t NSkvnxBndHldDmp;          // BNDHLDDMP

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
// DBGCL with the DBGTRS window: the range of CL numbers, the window mode
// (0 everywhere) and the window (lower and upper x, lower and upper y).
struct NSkvnfDbgCLRng {
  std::int32_t (&clA)[2];
  std::int32_t& winMod;
  double (&winA)[4];
};
inline const NSkvnfDbgCLRng NSkvnxDbgCLRng{NSkvnxDbgCLA, NSkvnxDbgTrsMod, NSkvnxDbgTrsBoxA};
// 2 x TOLERANCE + THICK, set with the run constants: the radius of the
// debug path files of the ordering.
inline double NSkvnxDbgPthVal = 0.0;

// Gives the run globals that INIT resets their starting values.
void NSkvnIniGlb();

// ---------------------------------------------------------------------------
// Main program, stages and termination
// ---------------------------------------------------------------------------

// The banner that opens the start line and the end line.
extern const char NSkvnxBanner[];

// The program's main function: returns the exit status.
int NSkvnSlvMan(int argc, char** argv);

// Steps of the main program, each reachable on its own.
// The offset result turned into the run's status (0 goes on): kind 1 the MD
// offset, 2 the 2D offset, 3 the 3D offset; prints the driver's warning line.
int NSkvnOfsSts(int kind, int ret);
// Makes the list of one divided area around the three 2D results (or none):
// 0, -18 no memory for the list, -19 no memory for the area.
int NSkvnMakDivOne(NSkvnfUnCutRegion* ucr, NSplbfEltPPts* ofsPth, NSkvnfOffAreaDat* ofsDat,
                   NSkvnfDivAreaHd** listP);
// Keeps only the divided area chosen with DBGDIVAREA: 0, -16 no such area,
// -17 the area gets no CL.
int NSkvnSelDivAre(NSkvnfDivAreaHd* list, int areNo);
// Constants of the machining module from TOLERANCE t and offset radius R.
void NSkvnSetCnst(double t, double rad);
// Marks every surface, boundary and vertex of the target shape valid again.
void NSkvnRstTarShp(NScmnfTarShp* tarShp);
// Error end (for a status other than 0, 1, 2 and 9) and the tail of every
// run; slvPrm is the case record once INIT succeeded, else null. Returns
// the exit status.
int NSkvnSlvEnd(const char* prog, int status, NSkvnfSlvPrm* slvPrm);

// Exit statuses of the run besides those of the stages: the paths were
// written but a stage printed an ERROR line and went on (a face it could not
// model, a table that ran full); the memory ran out
// (or the case was refused as beyond the memory at hand), and a run ended by
// an interrupting signal (SIGINT, SIGTERM, SIGHUP) or by a crash (SIGSEGV,
// SIGBUS, SIGILL, SIGFPE, SIGABRT).
constexpr int NSKVN_STS_WARNED = 3;  // paths written after a stage reported an error
constexpr int NSKVN_STS_NOMEM = -8;
constexpr int NSKVN_STS_STOPPED = -22;
constexpr int NSKVN_STS_CRASHED = -23;

// The path output file under a temporary name beside it: NSkvnOutTmpOpn
// creates it (exclusively) and puts its name into the case record (0, or -1
// with its line printed); NSkvnOutTmpBack puts the output name back;
// NSkvnOutTmpEnd renames it to the output name when keep is set (0, or -1
// with its line printed when the rename fails) and removes it otherwise;
// NSkvnOutTmpDrop removes it and may be called from a signal handler.
// Standard output of the run through the driver's stream, which counts the
// lines that report an ERROR: NSkvnTapOn (at the start of a run), the count
// and the first such line, NSkvnTapOff (at its end).
void NSkvnTapOn();
std::int32_t NSkvnTapErr(const char** firstLine);
void NSkvnTapOff();
int NSkvnOutTmpOpn(NSkvnfSlvPrm* slv);
void NSkvnOutTmpBack(NSkvnfSlvPrm* slv);
const char* NSkvnOutTmpNam();
int NSkvnOutTmpEnd(bool keep);
void NSkvnOutTmpDrop();

// INIT: reads the parameter file and prepares the run (0 or -1 .. -12; -13
// coordinates too far from the origin for the tolerances).
int NSkvnSlvIni(const char* prmFil, NSkvnfArea** areaP, NSkvnfMidGudHd** midHdP);
int NSkvnSetMtx();
int NSkvnCreRgn(NSkvnfArea* area);
// A target shape whose groups repeat (the same surface list twice): 0, or
// -6 with its line.
int NSkvnChkTarDup(const NScmnfTarShp* tarShp);
// Counts and sorts the groups and surfaces of the target shape (highest
// box top first).
void NSkvnSrtRgn(NScmnfTarShp* tarShp, NScmnfRunSts* runSts);
int NSkvnSlvTrm();

// Machining areas read from the area file: the curve sets of the area model
// become shapes (0 or a negative status, the area record made so far in
// *areaP); one curve set into shapes of the record (shpNumP in and out,
// loops made out); the check of the shapes by area type (0 or negative).
int NSkvnCreAre(NSkvnfArea** areaP);
int NSkvnCreArePL(NSkvnfArea* area, int* shpNumP, std::int32_t crvSetId, int* loopNumP);
int NSkvnChkAre(NSkvnfArea* area);
int NSkvnMakMidHd(NSkvnfArea* area, NSkvnfMidGudHd** midHdP);

// SET S_MODEL: the polyhedra, the scan settings (NSscnxCtPnSet, the scan
// pitch and base), the scan sets of both directions into scnSetA and, with
// BOND_HOLD, the boundary lines. The option word, base record and pitch
// carry nothing (the driver passes 0, an unread record and 0.0). 0; the
// stage's negative statuses; -99 after a DBGPATHPRM window of X or Y.
int NSkvnCreSPly(double* areabox, int opt, NSscnfCtPnSet* basRec, double pitch,
                 NSscnfScnSet** scnSetA, NSkvnfBndLine** bndLineP);
// Sizes of the temporary files (DBGPRT): the names, the largest sizes seen
// after each block and after the scan model, and their print.
int NSkvnIniFSiz();
int NSkvnChkSiz02();
int NSkvnChkSiz01();
int NSkvnPrtFSiz();
// The SCANDUMP file: the scan sets of the run (and the boundary lines)
// written, or read back in place of the sectioning. 0 or negative.
int NSkvnWrScnDat(NSkvnfBndLine* bndLine);
int NSkvnGetScn(NSkvnfBndLine** bndLineP);
// The boundary-line part of the file: appended at its end, or read from
// offset (*posP after the last byte read). 0 or negative.
int NSkvnWrBndDat(int h, const NSkvnfBndLine* bnd);
int NSkvnRdBndDat(int h, NSkvnfBndLine** bndP, std::int32_t offset, std::int32_t* posP);
// The boundary lines of the machining area from the boundary scan sets.
// 0 or negative.
int NSkvnCreBPly(NSscnfScnSet** bndSetA, NSkvnfBndLine** bndLineP);
// Start values of the boundary module's case record. 0; -1 a null record.
struct NSkvnfBndSlvPrm;
int kvnCBPSub00(NSkvnfBndSlvPrm* prm);
// Scan model debug outputs: SCANPATH files, the SCAN_PRN snap dump and the
// dump of boundary lines.
int NSkvnPutScnFL();
int NSkvnSnpScn();
// Snap lines of the points max(j - 4, 0) .. min(n, j + 3) - 1 around point j
// (index, figure id, figure class, tool centre). 0.
int kvnPSFSub00(const NSplbfPlyLPnt* pnts, int n, int j);
int NSkvnDspStr18(const NSkvnfBndLine* bndLine);

// ---------------------------------------------------------------------------
// Progress log, timing lines and signals
// ---------------------------------------------------------------------------

int NScmnBatStr(int mode, int stgNo, const char* name);
int NScmnBatEnd(int flag);
int NScmnBatPrg(const char* comment, int flag, int done, int all);
int NScmnPrtTime(const char* title, int mode, int status, NSkvnfPrmSet* root);
void NSkvnPrtNowTm(const char* label);
int NScmnSetSig(const char* banner);
void NScmnOnSig(int sig);
// Ends the run at once with NSKVN_STS_NOMEM and its line (asked and held
// bytes; held -1 when not known), the unfinished path output file removed.
[[noreturn]] void NScmnNoMem(std::int64_t asked, std::int64_t held);

// ---------------------------------------------------------------------------
// Parameter file
// ---------------------------------------------------------------------------

int NSkvnSetIni(NSkvnfPrmSet* root);
int NSkvnSetPrm(const char* prmFil, NSkvnfPrmSet* root);
int NSprmSetSnpC(int fd, int* lineNo);
int NSprmSetCalC(int fd, NSkvnfPrmSet* root, int* lineNo);
int NSprmSetCutC(int fd, NSkvnfPrmSet* root, int* lineNo);
int NSprmSetTool(int fd, NSkvnfPrmSet* root, int* lineNo);
int NSkvnSetPrmC(int fd, NSkvnfPrmSet* root, int* lineNo, const char* casNam);
int NSprmSetAprC(int fd, NSkvnfPrmSet* root, int* lineNo);
int NSprmSetRetC(int fd, NSkvnfPrmSet* root, int* lineNo);
int NSprmSetPicC(int fd, NSkvnfPrmSet* root, int* lineNo);

// One line of the parameter file, split into tokens.
constexpr int NSPRM_LINLEN = 128;  // 127 characters and the terminating zero
// Largest parameter file read: far above any a user writes; a larger one
// is refused before it is read.
constexpr int NSPRM_FILMAX = 1 << 20;
constexpr int NSPRM_TOKMAX = 64;
struct NSprmfLine {
  char echo[NSPRM_LINLEN];  // the line as read, without its newline
  char text[NSPRM_LINLEN];  // the tokens, each ended by a zero
  int ntok;
  char* tokA[NSPRM_TOKMAX];
  int bad;  // 1 when the line holds a NUL byte: no reader accepts it
  int cut;  // 1 when the read filled the buffer without reaching the newline
};

// Reads the next line: 1 a line was read, 0 the file ended (or a read error).
int NSprmGetLine(int fd, NSprmfLine* line);
// Counts the line and echoes it, accepted (ok 1) or marked as not accepted.
void NSprmEcho(int* lineNo, int ok, const NSprmfLine* line);
// Token i of the line, or null when the line has fewer tokens.
const char* NSprmTok(const NSprmfLine* line, int i);
// True for a line without tokens or whose first token opens a comment.
bool NSprmIsCmt(const NSprmfLine* line);
// A real number to the end of the token: 1 and *val; 0 when it is not one
// (*val then holds the number at the token's start, 0.0 when there is none).
int NSprmRealEnd(const char* tok, double* val);
// The number at the token's start, trailing characters ignored (0.0 when
// there is none).
double NSprmReal(const char* tok);
// A decimal integer to the end of the token: 1 and *val, else 0.
int NSprmIntEnd(const char* tok, std::int32_t* val);
// A real number cut towards zero into an int32 (limited to its range).
std::int32_t NSprmCut(double val);
// Copies at most size - 1 characters and a terminating zero.
void NSprmCopy(char* dst, int size, const char* src);
// Joins a and b into dst (size bytes), cutting what does not fit.
void NSprmJoin(char* dst, int size, const char* a, const char* b);
// True when the token is there and equals the word.
bool NSprmIs(const char* tok, const char* word);
// "ON" 1, "OFF" 0, anything else (or no token) -1.
int NSprmOnOff(const char* tok);

// Reads one section up to and including its end keyword, echoing every line:
// keyFn handles a keyword line (1 accepted, 0 not accepted, 2 counted but
// neither read nor echoed); endFn (optional) tells whether the end line is
// accepted, given the number of lines not accepted so far. Returns 0, 1 when
// a line was not accepted, -2 when the file ended first.
int NSprmRdSec(int fd, int* lineNo, const char* endKey, void* ctx,
               int (*keyFn)(void* ctx, const NSprmfLine* line),
               bool (*endFn)(void* ctx, int errCnt));

// The debug keywords of the KORVAN_CAL section (prefix: the directory prefix
// of file names): 1 accepted, 0 not accepted, -1 not a debug keyword.
int NSkvnSetPrmCDbg(const NSprmfLine* line, const char* prefix);

// The switch of the face-boundary correction of the offset areas under the
// name the area editing gives it: 1 at the start and after LDMTYPE "NRM", 0
// after "1AREA" and once the 3D offset has divided an area into several.
inline std::int32_t& NSkvnxBndCorFlg = NSkvnxLdmNrmFlg;

// ---------------------------------------------------------------------------
// Mid-guide headers of the MD mode
// ---------------------------------------------------------------------------
// NSkvnMakMidHd sorts the shapes of the area record by their order into
// guides, the machining area, removal areas and assist points (the
// headers, user id 79802), then rebuilds the record as the machining area
// with its removal areas that have heights. 0; -1 input; -2 memory; -3 a
// shape without points; -4 an entry array could not grow; -5 no guide; -6
// the area has no height; -7 the order of the shapes is wrong; -8 no
// area; -9 rebuilding or checking the record failed (the headers are then
// handed out, as they hold the shapes). On -1 to -8 nothing is handed out
// and the record keeps its shapes.
// kvnMMHSub00 is the rebuilding: 0; -1 memory; -2 / -3 copying the area /
// a removal area failed; -4 the area check failed.
int kvnMMHSub00(int traced, NSkvnfMidGudHd* hd, NSkvnfArea* area);
