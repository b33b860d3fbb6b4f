// Boundary polylines, concave points and fillets, as the stages and the
// driver use them: the fillet information of a run, the concave runs and
// marks of scan polylines, the ridge-line records and their release, the
// block and trace-line records, the module's case record and the driver of
// the boundary lines. The steps behind them are declared in the boundary
// module's *_internal.h headers.
#pragma once

#include <cstdint>

#include "kernel/base/ykernel.h"
#include "store/nsplb.h"

struct NSscnfScnPlyL;
struct NSscnfRgPlTbl;
struct NSscnfCtPnSet;

// ---------------------------------------------------------------------------
// Fillet information
// ---------------------------------------------------------------------------
// One fillet surface of the target shape whose section radius lies near the
// tool radius.
struct NSbndfFltRec {
  std::int32_t srfId;
  std::int32_t fltTyp;    // 1 or 3, as the fillet check classifies it
  std::int32_t fltuv;     // the surface parameter the sections hold constant
  std::int32_t numBnd;
  std::int32_t* bndIdA;   // the boundaries of every loop, loop after loop
  double rad;             // radius of the arc section
  YSrf* srf;              // the trimmed kernel surface
  YCrv* crvpA[3];         // through the section's start, its end, and the middle
};

// The fillet information of a run; owns its records, surfaces and curves.
struct NSbndfFltInf {
  std::int32_t num_fillet;
  NSbndfFltRec* fltA;     // null when there is none
  double r1;              // tool radius r1 when the information was made
};

// Finds the fillets of the target shape (surfaces of fillet type 1 or 3
// whose radius lies within 0.5 of r1). 0 with *fltInfP, null when the shape
// has no surface; -1 memory; -2 .. -6 reading or converting a surface; -7
// the classification; -8, -9 the record array; -10 a loop's boundaries.
int NSbndChkFlt(NSbndfFltInf** fltInfP);
// Frees the information with its records, surfaces and curves (null
// accepted). 0; -2.
int NSbndFreFltIf(NSbndfFltInf* inf);

// ---------------------------------------------------------------------------
// Concave runs of a scan polyline
// ---------------------------------------------------------------------------
// The concave-point list of one scan polyline: a chain of blocks whose
// entries entA[first .. first + count - 1] are in use. The first block keeps
// entry 0 free for the start point that NSbndExtHePl adds; a block takes
// entries only while first + count stays at most 99, so the last block has
// room for the end point.
struct NSbndfHekoLst {
  std::int32_t first;
  std::int32_t count;
  NSplbfPlyLPnt entA[100];
  NSbndfHekoLst* next;
};

// The polyline's first point, the representative pairs of its concave
// places and its last point. 0; -1 fewer than 2 points; -2 .. -5, -7
// memory; -6 a 100th pending run.
int NSbndGetHePl(const NSscnfScnPlyL* ply, int* numHekoPntP, NSbndfHekoLst** listP);
// Adds the end points before the first and after the last entry (below the
// tool centre by the tool radius and the stock, unless the case's end-point
// byte is set) and makes the concave polyline. 0; -2.
int NSbndExtHePl(int scnDir, int numHekoPnt, NSbndfHekoLst* list, NSscnfScnPlyL** plyP);
// Frees every block of a list (null accepted). 0; -1.
int bndFreHekoLst(NSbndfHekoLst* list);

// ---------------------------------------------------------------------------
// Concave-point marking of scan polylines
// ---------------------------------------------------------------------------
// Marks the concave bytes of every scan polyline of the planes range[0] ..
// range[1] of the table: 0 none, 1 concave, 2 candidate, 3 fillet point
// (mode 1 only). 0; -1 (a line on standard output) at the first failure.
int NSbndSetHek00(NSscnfRgPlTbl* tbl, int scnDir, const int* range, const NSbndfFltInf* flt,
                  int mode);

// ---------------------------------------------------------------------------
// Boundary (ridge) polylines: result records
// ---------------------------------------------------------------------------
// The points of one boundary line: both arrays hold numPnt points with
// pairwise equal tool centres; the right array's touch points lie on the
// right of the running direction.
struct NSbndfTrcPly {
  NSplbfIofAdr adrA[2];   // zero: the points are not filed in the store
  std::int32_t numPnt;
  NSplbfPlyLPnt* rgtA;    // right-contact points
  NSplbfPlyLPnt* lftA;    // left-contact points
  double box[6];          // x min, x max, y min, y max, z min, z max of the tool centres
  std::uint8_t sidFlg;    // 2 the wall (higher contact) on the right; 0 undetermined
  std::uint8_t conFlg;    // 1 a connecting line of a branch or two-level block
  std::uint8_t clsFlg;    // 1 a closed loop
  std::uint8_t rsvA[2];
};

struct NSbndfRidLinNod;
// A join of a shape polyline: the other node and its end (1 start, 2 end,
// 3 both ends of a closed line).
struct NSbndfRidLinJoin {
  NSbndfRidLinNod* nodSP;
  std::uint8_t end;
};
// One shape polyline of a continuous ridge line.
struct NSbndfRidLinNod {
  std::int32_t id;
  NSbndfTrcPly* plySP;        // owned by the node
  NSbndfRidLinNod* nextSP;    // next node of the same continuous line
  std::int32_t numPre;        // joins at its start
  NSbndfRidLinJoin* preA;
  std::int32_t numPst;        // joins at its end
  NSbndfRidLinJoin* pstA;
};
// One continuous ridge line: its shape polylines chained from nodSP (the
// count ends the walk).
struct NSbndfRidLinCon {
  double box[6];
  std::int32_t numNod;
  NSbndfRidLinNod* nodSP;
};
// The ridge-line management data of a run.
struct NSbndfRidLinMng {
  std::int32_t numCon;
  NSbndfRidLinCon* conA;
};

struct NSscnfScnSet;
// Frees the ridge-line data. 0; -1 .. -8 the first failing free.
int NSbndDelBPly(NSbndfRidLinMng* data);
// Frees the scan lines of both directions and nulls the entries. 0; -1 ..
// -4 the first failing free.
int NSrmcDelSPly(NSscnfScnSet** scnSetA);
// Chord thinning of the tool centres in place: the first and last point
// stay, an inner one where the next chord would pass farther than tol from
// a point it skips. 0; -1 fewer than 2 points.
int NSrmcPlyLMab2(double tol, int* numpnt, NSplbfPlyLPnt* pntA);

// ---------------------------------------------------------------------------
// Block grid and concave-point registration of the boundary trace
// ---------------------------------------------------------------------------

// One side list of a block: count and point numbers (a new list has one
// slot holding -1).
struct NSbndfKukSide {
  std::int32_t num;
  std::int32_t* pntA;
};
// One block of the grid. Neighbours in the order left, right, below, above,
// lower-left, lower-right, upper-left, upper-right; sides left, right,
// bottom, top; corners lower-left, lower-right, upper-left, upper-right.
struct NSbndfKukaku {
  std::int32_t xno, yno;
  std::int32_t prcflg;
  std::int32_t branflg;
  std::int32_t nbrA[8];
  std::int32_t numPnt;
  NSbndfKukSide sideA[4];
  std::int32_t cornerA[4];
  NSbndfKukaku* next;
  NSbndfKukaku* prev;
};

// ---------------------------------------------------------------------------
// Trace of the concave points
// ---------------------------------------------------------------------------
// One trace line: concave point numbers along the line. End kinds: 0 free
// (dead end or closed), 1 stops before the branch block named, 2 ends at a
// branch point in the block named.
struct NSbndfTrcLin {
  std::int32_t cap;
  std::int32_t num;
  std::int32_t* pntA;
  std::int32_t stKnd;
  std::int32_t stBlk;
  std::int32_t edKnd;
  std::int32_t edBlk;
  NSbndfTrcPly* plySP;  // its contact arrays; whoever takes the record over unhooks it
  std::int32_t stTrm;
  std::int32_t edTrm;
  std::int32_t numEdg;
  std::int32_t* edgA;
  NSbndfTrcLin* next;
  NSbndfTrcLin* prev;
};

// ---------------------------------------------------------------------------
// The boundary module's case record
// ---------------------------------------------------------------------------
// What the boundary module reads of the run's settings while it builds the
// boundary lines; the stage that calls it fills one and points the module
// at it for the call.
struct NSkvnfBndSlvPrm {
  char casNam[16];
  char pthDir[256];
  char areFil[256];
  char rgnFil[256];
  std::int32_t areMdlNo;
  std::int32_t rgnMdlNo;
  std::uint8_t areMtxFlg;
  std::uint8_t rgnMtxFlg;
  double mtxAreAA[4][4];
  double mtxRgnAA[4][4];
  std::uint8_t ignFlg;   // 1: read the entity ids to ignore from ignFil
  char ignFil[256];
  double condist;        // connection length and reach of the trace
  double dirscale;       // share of points that fixes a line's side
  std::uint8_t zclpFlg;  // 1: clip the boundary lines to zrange
  double zrange[2];
  std::uint8_t conSw;    // switch of the connection stage
  std::uint8_t divSwA[2];  // switches of the connection and division stages
  double divDiaRat;      // ratio of the tool diameter (divSwA[1] 0)
  double divLen;         // length instead (divSwA[1] 1; below 1e-14 half the diameter)
  double divLen2;        // a further length, used halved
  double divAng;         // angle of the division (radians)
  std::uint8_t hvDivSw;  // division of horizontal and vertical lines
};

// ---------------------------------------------------------------------------
// Boundary (ridge) polylines driver
// ---------------------------------------------------------------------------
struct NSkvnfCalCnd;
struct NSprmfTool;
struct NScmnfTarShp;
// The ridge lines of the concave points of both scan directions (setA[0]
// along x, setA[1] along y). 0 with *resultP; 1 none; -1 no work page; -3
// the grid; -4 the block table; -5 the trace; -6 the detail calculation
// (a line on standard output for each negative status).
// The stage reads the settings prm (null: the module's start values).
int NSbndCreBPly(NSscnfScnSet** setA, NSbndfRidLinMng** resultP,
                 const NSkvnfBndSlvPrm* prm = nullptr);

// ---------------------------------------------------------------------------
// Detail calculation: the line records
// ---------------------------------------------------------------------------
// One node of the ND list: a trace line and its done flag (0 it goes on to
// the connection, 1 it was dropped).
struct NSbndfCrDND {
  NSbndfTrcLin* linSP;
  std::int32_t done;
  NSbndfCrDND* next;
  NSbndfCrDND* prev;
};

// One end of a line whose ends must still be joined: its two contact points
// A (the wall side by the line's side flag) and B, the tool centre C, the
// touch points and the unit vectors from C to them, the figure ids, the
// line's direction out of this end and the concave point number.
struct NSbndfCrDLinEnd {
  NSplbfPlyLPnt A;
  NSplbfPlyLPnt B;
  double C[3];
  double TA[3];
  double TB[3];
  double uA[3];
  double uB[3];
  std::int32_t figA;
  std::int32_t figB;
  double dir[3];
  std::int32_t pno;
};
// The line data of a trace line (or, with a null line, of an untraced
// concave point).
struct NSbndfCrDLinDat {
  NSbndfTrcLin* linSP;
  NSbndfCrDLinEnd st;
  NSbndfCrDLinEnd ed;
  NSbndfCrDLinDat* next;
  NSbndfCrDLinDat* prev;
};
