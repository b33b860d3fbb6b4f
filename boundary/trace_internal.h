// The block grid, the block table and the trace of the boundary lines
// (internal): the stage context, their records and steps, and the helpers
// their files share.
#pragma once

#include <cstdint>

#include "base/bm.h"
#include "boundary/nsbnd.h"

// ---------------------------------------------------------------------------
// Block grid and concave-point registration of the boundary trace
// ---------------------------------------------------------------------------
// The block grid: its box, the block pitch and the numbers of blocks along
// x and y.
struct NSbndKukakuDef {
  double min[2];
  double max[2];
  double pitch;
  std::int32_t xblknum;
  std::int32_t yblknum;
};

// The context of one boundary-line stage, made where the stage starts and
// passed down by pointer to every step that reads it: the stage's work page,
// the block grid of the detail calculation (null before it is made) and the
// solver settings (null: the module's start values).
struct NSbndfCtx {
  void* page;
  const NSbndKukakuDef* grid;
  const NSkvnfBndSlvPrm* prm;
};
// One concave point: the first point of a concave pair of a scan line.
struct NSbndfHekPnt {
  std::int32_t xyflg;    // 0 on an x-direction scan line, 1 on a y-direction one
  std::int32_t slno;     // scan line index
  std::int32_t spno;     // index of the pair's first point within the line
  std::int32_t branflg;  // 1 a branch point
  std::int32_t trcflg;   // 0 free; 1 traced or used; -1 excluded
  std::int32_t kouho;    // 1 a candidate point
  std::int32_t bndflg;
};
constexpr std::int32_t NSBND_HEK_CHUNK = 20000;
// The concave-point table: point n is record n % 20000 of chunk n / 20000.
struct NSbndfHekInf {
  std::int32_t alcpnt;   // slots of the chunk-pointer array
  std::int32_t datnum;   // chunks in use
  std::int32_t pntnum;
  NSbndfHekPnt** chunkA;
};
// One row of blocks while they are collected, sorted by x number.
struct NSbndfKukRow {
  std::int32_t num;
  NSbndfKukaku* first;
  NSbndfKukaku* last;
};
int NSbndCrTIntBk(void* page, const NSscnfCtPnSet* set, NSbndKukakuDef** gridP);
int NSbndCrTAddPt(void* page, int xyflg, int slno, int spno, int branflg, int trcflg, int kouho,
                  int bndflg, int* pntno, NSbndfHekInf* tbl);
int NSbndCrTGetPt(const NSbndfHekInf* tbl, int pntno, NSbndfHekPnt** recP);
int NSbndCrTScnPt(const NSscnfScnSet* set, int linno, int pntno, NSplbfPlyLPnt** firstP,
                  NSplbfPlyLPnt** secondP);
// 0 found; 1 not found (addflg 0); 2 created (addflg 1); 10 outside the
// grid; -1 no room.
int NSbndCrTInqBk(void* page, const NSbndKukakuDef* grid, int xbno, int ybno, int addflg,
                  NSbndfKukaku** blockP, NSbndfKukRow* rows);
// Registers point pntno in every block that has it on its boundary. 0; 1 a
// corner slot was taken already; -1 no room; -2 the own block lies outside
// the grid.
int NSbndCrTSetBk(void* page, const NSbndKukakuDef* grid, int xbno, int ybno, int xyflg,
                  int pos1flg, int pos2flg, int pntno, NSbndfKukRow* rows);
// Collects and registers the concave points of both directions. 0; 1 fewer
// than two; -1 no room; -3 a registration outside the grid; -4 the vertex
// fitting failed.
int NSbndCrTBHdr1(void* page, const NSbndKukakuDef* grid, const NSscnfScnSet* setX,
                  const NSscnfScnSet* setY, NSbndfHekInf** tblP, NSbndfKukRow** rowsP);
int NSbndCrTRndBp(void* page, const NSbndKukakuDef* grid, const NSscnfScnSet* setX,
                  const NSscnfScnSet* setY, NSbndfHekInf* tbl, int yblknum, NSbndfKukRow* rows);
int NSbndCrTJdgBk(void* page, const NSbndKukakuDef* grid, int yblknum, NSbndfKukRow* rows);
// ---------------------------------------------------------------------------
// Block table of the boundary trace
// ---------------------------------------------------------------------------
// One row of blocks after compaction: its blocks by x number; cum is the
// number of blocks of all lower rows (the global number of its first).
struct NSbndfKukLin {
  std::int32_t num;
  std::int32_t cum;
  NSbndfKukaku** blkA;
};
// The block table: blocks by global number (row by row, x within a row).
struct NSbndfKukInf {
  std::int32_t num;
  NSbndfKukaku** blkA;
};
// Fixed sizes of the block-table and trace lists: trace ends of one block,
// candidate points of one block, points gathered from one block.
constexpr int NSBND_END_MAX = 20;
constexpr int NSBND_KOUHO_MAX = 10;
constexpr int NSBND_BLKPNT_MAX = 50;
// The block table of the registered points. 0; 1 no trace possible; -1 no
// room; -3 registration; -4 compaction; -5 neighbours; -6 the table; -7, -8
// the pair resolutions.
int NSbndCrTBHdr(void* page, const NSbndKukakuDef* grid, const NSscnfScnSet* setX,
                 const NSscnfScnSet* setY, NSbndfHekInf** tblP, NSbndfKukInf** kukP);
// Compacts the rows into arrays of the unprocessed blocks. 0; -1.
int NSbndCrTBHdr2(void* page, const NSbndKukakuDef* grid, NSbndfKukRow* rows,
                  NSbndfKukLin** linesP);
// Links every block to its eight neighbours by global number. 0.
int NSbndCrTCmpBk(void* page, const NSbndKukakuDef* grid, NSbndfKukLin* lines);
// Makes the table, removes dead-end candidates, marks branch blocks and
// points. 0; 1 no block; -1 no room or an end list overflowing; -3 the
// candidate removal failed.
int NSbndCrTBHdr3(void* page, const NSbndKukakuDef* grid, NSbndfKukLin* lines,
                  const NSscnfScnSet* setX, const NSscnfScnSet* setY, NSbndfHekInf* tbl,
                  NSbndfKukInf** kukP);
// Whether point pntno at position pos of block blkno continues into an
// unprocessed neighbour: 0 yes (*tblkno, *tpos its position there); 1 no; 2
// a branch point; -2 a bad argument.
int NSbndCrTChkBk(void* page, int blkno, int pntno, int pos, int* tblkno, int* tpos,
                  NSbndfHekInf* tbl, NSbndfKukInf* kuk);
// Removes candidate points that lead nowhere from blocks of more than two
// points. 0; -3 lookup; -4 continuation test; -5 removal (or more
// candidates in one block than the list holds).
int NSbndCrTDelPt(void* page, const NSbndKukakuDef* grid, NSbndfHekInf* tbl, NSbndfKukInf* kuk);
// A candidate point of a block: state +1 it continues, -1 it leads nowhere.
struct NSbndfKukCnd {
  std::int32_t pntno;
  std::int32_t pos;
  std::int32_t sts;
};
// Removes the listed points of state -1 from the block and its neighbours.
// 0; -2 a lookup failed.
int NSbndCrTDelP2(NSbndfKukaku* block, int n, const NSbndfKukCnd* cndA, int mode,
                  NSbndfHekInf* tbl, NSbndfKukInf* kuk);
// Resolves pairs of neighbouring three-point blocks into through-blocks. 0.
int NSbndCrTAjsBk(const NSscnfScnSet* setX, const NSscnfScnSet* setY, NSbndfHekInf* tbl,
                  NSbndfKukInf* kuk);
int NSbndCrTAjsB2(const NSscnfScnSet* setX, const NSscnfScnSet* setY, NSbndfHekInf* tbl,
                  NSbndfKukInf* kuk);

// ---------------------------------------------------------------------------
// Trace of the concave points
// ---------------------------------------------------------------------------
struct NSbndfTrcDat {
  std::int32_t num;
  NSbndfTrcLin* first;
  NSbndfTrcLin* last;
};
// The concave points no line took, with their wall-side (hiA) and
// floor-side (loA) scan points.
struct NSbndfPntTrcDat {
  std::int32_t num;
  std::int32_t* pntA;
  NSplbfPlyLPnt* hiA;
  NSplbfPlyLPnt* loA;
};
// Traces every line and collects the untraced points. 0; 1 none is left
// untraced; -1 no room; -3 start search; -4 a line; -5 its contact arrays;
// -7 collecting the untraced points.
int NSbndCrTTrcMn(const NSbndfCtx* ctx, const NSscnfScnSet* setX, const NSscnfScnSet* setY,
                  NSbndfHekInf* tbl, NSbndfKukInf* kuk, const NSplbTol* tolRec, double diameter,
                  NSbndfTrcDat** trcP, NSbndfPntTrcDat** pntTrcP);
// The next start (block, point, position, strflg 0 open, 1 one branch end,
// 2 between two branch ends). 0; 1 none left; -3 lookup.
int NSbndCrTStrBk(void* page, NSbndfHekInf* tbl, NSbndfKukInf* kuk, int* blkno, int* pntno,
                  int* pos, int* strflg);
// Traces one line from a start. 0; 1 the start block is a branch block; -1
// no room; -2 a bad argument; -3 a step failed; -4 registering failed.
int NSbndCrTTrcLn(const NSbndfCtx* ctx, int blkno, int pntno, int pos, int strflg,
                  const NSplbTol* tolRec, NSbndfHekInf* tbl, NSbndfKukInf* kuk,
                  const NSscnfScnSet* setX, const NSscnfScnSet* setY, NSbndfTrcLin** lineP,
                  int* closed);
// One step through a block. 0 a next point; 1 a branch block; 2 no way
// on; -1 no room; -2 a bad argument; -4 registering; -5 ordering the
// remaining points or the near-point search failed. *state: 0 go on, 1 the
// next block is a branch block, 2 the exit is a branch point.
int NSbndCrTTrcPn(const NSbndfCtx* ctx, int blkno, int pntno, int pos, int dir,
                  const NSplbTol* tolRec, int* state, int* nextblk, int* nextpnt, int* nextpos,
                  NSbndfHekInf* tbl, NSbndfKukInf* kuk, const NSscnfScnSet* setX,
                  const NSscnfScnSet* setY, NSbndfTrcLin* line);
// Appends a point to the line and marks it traced. 0; -1; -2.
int NSbndCrTRegPt(void* page, int pntno, NSbndfHekInf* tbl, NSbndfTrcLin* line);
// A free point within reach of pntno in the blocks two steps on. 0 found;
// 1 none; -2 the point is not in the block; -3, -4 lookups.
int NSbndCrTNearP(const NSbndfCtx* ctx, NSbndfHekInf* tbl, NSbndfKukInf* kuk, NSbndfKukaku* block,
                  int pntno, const NSscnfScnSet* setX, const NSscnfScnSet* setY, int* nearP,
                  int* tblkno, int* trcinf, int* tpos);
// The points of block (xy[0], xy[1]) with positions and marks (at most
// NSBND_BLKPNT_MAX). 0; 1 no such block or no point; -1 more points than
// the lists hold.
int NSbndCrTGetBk(NSbndfHekInf* tbl, NSbndfKukInf* kuk, const int* xy, NSbndfKukaku** blockP,
                  int* blkno, int* n, int* pnts, int* pos, int* marks, int* multi);
// The untraced points. 0; 1 none; -1; -2 empty table; -3, -4 lookups.
int NSbndCrTDLnPt(void* page, NSbndfHekInf* tbl, const NSscnfScnSet* setX,
                  const NSscnfScnSet* setY, NSbndfPntTrcDat** outP);
// Contact arrays and orientation of a trace line. 0; 1 candidates only;
// -1 no room; -2 fewer than two points; -3 the tool-centre polyline; -4,
// -5 lookups; -6 the side decision.
int NSbndCrTBndLn(const NSbndfCtx* ctx, const NSscnfScnSet* setX, const NSscnfScnSet* setY,
                  NSbndfHekInf* tbl, const NSplbTol* tolRec, double diameter, int closed,
                  NSbndfTrcLin* line);
// The tool-centre polyline of a line. 0; 1 shorter than radius; -1; -2;
// -3, -4 lookups.
int NSbndCrTPlyLn(void* page, const NSscnfScnSet* setX, const NSscnfScnSet* setY,
                  NSbndfHekInf* tbl, NSbndfTrcLin* line, const NSplbTol* tolRec, double radius,
                  int* n, NSplbfPlyLPnt** pointsP);
// Which of T1, T2 lies on the right of the polyline at point index
// (1-based): *dirflg 1 T2, 2 T1; 0 undecided (result 2).
int NSbndCrTBndD2(int n, const NSplbfPlyLPnt* polyline, int closed, int index, const double* T1,
                  const double* T2, const NSplbTol* tolRec, double diameter, int* dirflg);
// Reverses the point numbers (mode 1), the contact arrays (2) or both (3).
int NSbndCrTRvrLn(NSbndfTrcLin* line, int mode);
// Frees the contact arrays still hung on the lines of the trace data.
void NSbndCrTFreLn(NSbndfTrcDat* trc);

namespace bndtrc {

// Sides and corners of a block; a corner's bit 1 is its x end, bit 2 its y
// end. Neighbour slots: 0 left, 1 right, 2 below, 3 above, 4 + corner the
// diagonal one.
enum Side { kLeft = 0, kRight = 1, kBottom = 2, kTop = 3 };
enum Corner { kLL = 0, kLR = 1, kUL = 2, kUR = 3 };
constexpr int kOppSide[4] = {kRight, kLeft, kTop, kBottom};

// A zero-filled array of count records from the work page; null when the
// page has no room or the size does not fit.
template <typename T>
T* Take(void* page, std::int64_t count) {
  const std::int64_t bytes = count * static_cast<std::int64_t>(sizeof(T));
  if (bytes <= 0 || bytes > INT32_MAX) return nullptr;
  return static_cast<T*>(BmCAllocVsgAry(page, bytes, 1));
}

// The neighbour slots of corner c: across its x end, across its y end, and
// diagonally.
inline int XSideOf(int c) { return (c & 1) != 0 ? kRight : kLeft; }
inline int YSideOf(int c) { return (c & 2) != 0 ? kTop : kBottom; }
inline int DiagOf(int c) { return 4 + c; }
// The slot that corner c of a block takes in its neighbour in slot nbr.
inline int CornerInNbr(int c, int nbr) {
  switch (nbr) {
    case kLeft:
    case kRight:
      return c ^ 1;
    case kBottom:
    case kTop:
      return c ^ 2;
    default:
      return c ^ 3;
  }
}

// Block of a global number, null outside the table.
inline NSbndfKukaku* BlockAt(const NSbndfKukInf* kuk, int g) {
  return g >= 0 && g < kuk->num ? kuk->blkA[g] : nullptr;
}
// The neighbour of a block in slot k, null when it does not exist.
inline NSbndfKukaku* Nbr(const NSbndfKukInf* kuk, const NSbndfKukaku* b, int k) {
  return BlockAt(kuk, b->nbrA[k]);
}

// The point record and the pair of scan points of concave point pntno.
// 0; -1 the point number; -2 the scan point.
int PairOf(const NSbndfHekInf* tbl, const NSscnfScnSet* setX, const NSscnfScnSet* setY,
           int pntno, NSbndfHekPnt** recP, NSplbfPlyLPnt** p1, NSplbfPlyLPnt** p2);

// The tool centre of the pair's first scan point; null when a lookup fails.
const double* CentreOf(const NSbndfHekInf* tbl, const NSscnfScnSet* setX, const NSscnfScnSet* setY,
                       int pntno);

// The tool diameter of the run's calculation conditions (0 without one).
double ToolDiameter();

// Takes the first entry equal to pntno out of a side list, keeping the
// order of the others: true when it was there.
bool TakeOut(NSbndfKukSide* side, int pntno);

}  // namespace bndtrc
