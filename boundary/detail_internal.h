// The detail calculation of the boundary lines (internal): its line lists,
// the trimming and re-projection of the ND list, the joins in branch blocks,
// the checks and connecting lines of two-level blocks, and the small helpers
// its files share (vectors, and the ends of a branch block with their line
// data).
#pragma once

#include <cmath>

#include "base/bdg.h"
#include "boundary/nsbnd.h"
#include "boundary/trace_internal.h"
#include "kernel/base/zgeom.h"

// The detail calculation that joins, projects and connects the trace lines
// into the ridge-line data; it unhooks from the lines every contact record
// it takes over. ctx gives the work page, the grid and the settings.
int NSbndCrDMain(const NSbndfCtx* ctx, NSkvnfCalCnd* cal, NSprmfTool* tool, NScmnfTarShp* tarShp,
                 NSbndfHekInf* tbl, NSbndfKukInf* kuk, NSbndfPntTrcDat* pntTrc, NSbndfTrcDat* trc,
                 NSbndfRidLinMng** resultP, int* statusP);
// ---------------------------------------------------------------------------
// Detail calculation: line lists and the joining of boundary lines
// ---------------------------------------------------------------------------
// A list header of the detail calculation: count, first and last record
// (the line-data records or the ND nodes, by the list).
struct NSbndfCrDLst {
  std::int32_t num;
  void* first;
  void* last;
};
// The list operations of the detail calculation; their records come from
// its work page. *statusP 0; -1 a null argument or memory.
// Appends the line data of a trace line.
void NSbndCrDMkLD1(const NSbndfCtx* ctx, NSbndfCrDLst* list, NSbndfTrcLin* line, int* statusP);
// Appends an ND node (done flag 0) of a trace line.
void NSbndCrDMkLD2(const NSbndfCtx* ctx, NSbndfCrDLst* list, NSbndfTrcLin* line, int* statusP);
// Appends the line data of an untraced concave point from its two points.
void NSbndCrDMkLD3(const NSbndfCtx* ctx, NSbndfCrDLst* list, int pno, const NSplbfPlyLPnt* p1,
                   const NSplbfPlyLPnt* p2, int* statusP);
// Moves the trace lines of the line-data list to the ND list; the line-data
// list is left empty (its records stay in the page).
void NSbndCrDDtoND(const NSbndfCtx* ctx, NSbndfCrDLst* datList, NSbndfCrDLst* ndList, int* statusP);
// Free every record of a list and empty it.
void NSbndCrDFrDtL(NSbndfCrDLst* list);
void NSbndCrDFrNDt(NSbndfCrDLst* list);
// The usable points of the branch blocks (sides left, right, bottom, top,
// then corners lower-left .. upper-right; used or excluded points skipped;
// a point of two blocks listed for each), from the work page.
void NSbndCrDGtBP1(const NSbndfCtx* ctx, const NSbndfHekInf* tbl, const NSbndfKukInf* kuk,
                   int* numP, int** pntP, int* statusP);
// The branch blocks in table order: their count, a done flag each (0) and
// their global numbers, from the work page (null for none).
void NSbndCrDGtNTB(const NSbndfCtx* ctx, const NSbndfHekInf* tbl, const NSbndfKukInf* kuk,
                   int* numP, int** doneP, int** blkP, int* statusP);
// ---------------------------------------------------------------------------
// Detail calculation: joins of the line ends in branch blocks
// ---------------------------------------------------------------------------
// The ends of one branch block, parallel arrays of at most
// NSBND_CRD_ENDMAX: concave point number, side code (0 bottom, 1 right, 2
// top, 3 left side list; 4 lower-left, 5 lower-right, 6 upper-right, 7
// upper-left corner), the point's trcflg, the continuation flag, the
// perimeter parameter (0 .. 4 counter-clockwise from the lower-left
// corner), the figure ids of A and B, the line data of the point and the
// end of it (0 start, 1 end), and the used flag.
constexpr int NSBND_CRD_ENDMAX = 50;
struct NSbndfCrDEnds {
  std::int32_t num;
  std::int32_t pnoA[NSBND_CRD_ENDMAX];
  std::int32_t sidA[NSBND_CRD_ENDMAX];
  std::int32_t trcA[NSBND_CRD_ENDMAX];
  std::int32_t conA[NSBND_CRD_ENDMAX];
  double prmA[NSBND_CRD_ENDMAX];
  std::int32_t figAA[NSBND_CRD_ENDMAX];
  std::int32_t figBA[NSBND_CRD_ENDMAX];
  NSbndfCrDLinDat* hlA[NSBND_CRD_ENDMAX];
  std::int32_t sefA[NSBND_CRD_ENDMAX];
  std::int32_t usedA[NSBND_CRD_ENDMAX];
};
// Joins the loose ends inside the listed branch blocks (pass 0 or 1),
// sweeping until a sweep changes nothing. *statusP 0; -1.
void NSbndCrDCvLn1(const NSbndfCtx* ctx, int pass, NSkvnfCalCnd* cal, NSprmfTool* tool,
                   NSbndfHekInf* tbl, NSbndfKukInf* kuk, int numBlk, int* doneA, const int* blkA,
                   NSbndfCrDLst* list, int* statusP);
// The usable ends of a block (side lists left, right, bottom, top, then
// the corners) with its eight neighbours. *statusP 0; 1 more ends than the
// arrays hold (ends->num 0, nothing written past them); -1 a lookup.
void NSbndCrDGtBP3(const NSbndfKukaku* block, const NSbndfHekInf* tbl, int* nbrA,
                   NSbndfCrDEnds* ends, int* statusP);
// The line data whose start (*sefP 0) or end (1) is point pno: the first
// with a trace line, else the last match; null for none.
void NSbndCrDGtHL(const NSbndfCrDLst* list, int pno, NSbndfCrDLinDat** ldP, int* sefP);
// The figure ids of A and B at one end of a line datum.
void NSbndCrDGtEnt(const NSbndfCrDLinDat* ld, int sef, int* figAP, int* figBP);
// The perimeter parameters of the ends.
void NSbndCrDPrClc(NSbndfCrDEnds* ends);
// Splits the ends into a lower and an upper group by their tool centres and
// touch points (index lists, lowest end first). *statusP 0; -1.
void NSbndCrDGrpP(const NSbndfCtx* ctx, NSkvnfCalCnd* cal, NSprmfTool* tool,
                  const NSbndfCrDEnds* ends, int* upNumP, int* upA, int* loNumP, int* loA,
                  int* statusP);
void NSbndCrDGrpDv(const NSbndfCtx* ctx, NSkvnfCalCnd* cal, NSprmfTool* tool, int num,
                   const double (*C)[3], const double (*TA)[3], const double (*TB)[3], int* upNumP,
                   int* upA, int* loNumP, int* loA);
// Joins the ends of one block and marks what it used. *doneP 1 every end
// used (the block's branch flag cleared); *chgP 1 something used. *statusP
// 0; -1.
void NSbndCrDGnBLn(const NSbndfCtx* ctx, int pass, NSkvnfCalCnd* cal, NSprmfTool* tool,
                   NSbndfHekInf* tbl, NSbndfCrDLst* list, NSbndfKukaku* block, NSbndfCrDEnds* ends,
                   int* doneP, int* chgP, int* statusP);
// Joins the m selected ends (indices selA, reordered) directly or as a star
// (mode 0), or four ends by their sides (mode 1). *statusP 0; 1 joined
// (mode 1); -1.
void NSbndCrDMkTL1(const NSbndfCtx* ctx, int mode, NSkvnfCalCnd* cal, NSbndfCrDLst* list,
                   NSbndfCrDEnds* ends, int m, int* selA, int* statusP);
// The ends met between a and b going round the block with rising parameter
// (forward) and the other way (backward), a and b excluded.
void NSbndCrDGtNP(int a, int b, int num, const double* prmA, int* fwdNumP, int* fwdA,
                  int* bwdNumP, int* bwdA);
// A new connecting trace line of n points from the two point arrays, which
// it takes over (freed when it fails): point i has number pnoA[idxA[i]];
// its line data is appended to the list. *statusP 0; -1.
void NSbndCrDMkTr2(const NSbndfCtx* ctx, NSbndfCrDLst* list, int n, const int* pnoA,
                   const int* idxA, NSplbfPlyLPnt* rgtA, NSplbfPlyLPnt* lftA, int* statusP);
// ---------------------------------------------------------------------------
// Detail calculation: checks of lines projected down a two-level block
// ---------------------------------------------------------------------------
// The surfaces of model fd (mode 0 all; mode 1 those whose box meets box:
// x min, x max, y min, y max, z min, z max), in walk order; *numP and *idsP
// (a memory-manager area the caller frees). 0; 1 none; -1 memory; -2 a mode
// other than 0 or 1; -3 the entity walk; -4 an attribute read; -6 its free.
int NSbndCreSrTbl(int fd, int mode, const double* box, int* numP, std::int32_t** idsP);
// Whether the projected lines run along a fillet (1), may (2), or cross a
// step (0, with the model edges crossed below each line's upper end in
// edgNumA / edgAA, memory-manager areas the caller frees). Every line is
// checked: any 0 gives 0, else any 2 gives 2, else 1. Negative on failure:
// -1 null conditions, -2 memory, -3 a free, -4 the surface table, -5 the
// fillet test, -6 .. -8 reading a face, -10 its conversion, -11 the nearest
// point, -12 the edge search.
int NSbndChkPrjLin(const NSbndfCtx* ctx, NSkvnfCalCnd* cal, int numLin, const int* cntA,
                   NSplbfPlyLPnt* const* pntAA, int* edgNumA, std::int32_t** edgAA);
// The fillet flags of the line's first tool centre, the middle point and
// its last tool centre against the contact surfaces. 0; -1 memory; -2 .. -4
// reading a face; -5 its conversion; -6 the fillet check; -7 the nearest
// point; -8 freeing a kernel list; -9 an iso curve; -10 its end points.
int NSbndChkFlt2(NSkvnfCalCnd* cal, int n, const NSplbfPlyLPnt* pnts, const double* mid,
                 int nsrf, const std::int32_t* srfIds, int* result);
// The edges of the surfaces crossed by the lines in x and y through the
// first tool centre whose both ends lie strictly between the middle height
// and that centre's height; *idsP a memory-manager area (null for none).
// 0; -1 loops; -2 a loop's boundaries; -3 edge end points; -4 memory; -5
// a free.
int NSbndDelBound(NSkvnfCalCnd* cal, int nsrf, const std::int32_t* srfIds, const double* mid,
                  int n, const NSplbfPlyLPnt* pnts, int* numP, std::int32_t** idsP);
// ---------------------------------------------------------------------------
// Detail calculation: projection of connecting lines in two-level blocks
// ---------------------------------------------------------------------------
// For every listed branch block not done whose ends lie on two levels: the
// upper ends are projected down to the lower ones (NSbndCrDPrjLn) and the
// block is done. *statusP 0; -1.
void NSbndCrDCvLn2(const NSbndfCtx* ctx, NSkvnfCalCnd* cal, NScmnfTarShp* tarShp, NSprmfTool* tool,
                   NSbndfHekInf* tbl, NSbndfKukInf* kuk, int numBlk, int* doneA, const int* blkA,
                   NSbndfCrDLst* list, int* statusP);
// Drops a line from every upper end of the block down the model towards the
// lower ends, joins the lower ends to their foot, checks the lines and
// registers them (or, refused, marks the upper lines for trimming).
// *statusP 0; -1.
void NSbndCrDPrjLn(const NSbndfCtx* ctx, NSkvnfCalCnd* cal, NScmnfTarShp* tarShp, NSprmfTool* tool,
                   NSbndfHekInf* tbl, NSbndfCrDLst* list, const NSbndfKukaku* block,
                   NSbndfCrDEnds* ends, int* statusP);
// Looks up the concave point of every end of both groups. *statusP 0; -3.
void NSbndCrDOutP(const NSbndfHekInf* tbl, const NSbndfCrDEnds* ends, int upNum, const int* upA,
                  int loNum, const int* loA, int* statusP);
// ---------------------------------------------------------------------------
// Detail calculation: the two line lists
// ---------------------------------------------------------------------------
// Sorts the trace lines into the ND list (closed, or no end at a branch
// block's boundary) and the line-data list (ends to join), and appends the
// untraced points to the line-data list. *statusP 0; -1 (both lists freed
// and emptied).
void NSbndCrDMkLDt(const NSbndfCtx* ctx, NSbndfHekInf* tbl, NSbndfPntTrcDat* pntTrc,
                   NSbndfKukInf* kuk, NSbndfTrcDat* trc, NSbndfCrDLst* datList,
                   NSbndfCrDLst* ndList, int* statusP);

namespace bnddtl {

// u = unit(b - a); zero for coincident points.
inline void Direction(const double* a, const double* b, double* u) {
  const double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  for (int x = 0; x < 3; ++x) u[x] = l > 0.0 ? d[x] / l : 0.0;
}

// The end of end i's line datum that the end stands for.
inline const NSbndfCrDLinEnd& EndOf(const NSbndfCrDEnds* e, int i) {
  return e->sefA[i] == 0 ? e->hlA[i]->st : e->hlA[i]->ed;
}

// Finds the line datum of every end of a block and keeps, in order, the
// ends that have one.
inline void KeepWithLineData(const NSbndfCrDLst* list, NSbndfCrDEnds* ends, bool snap) {
  int n = 0;
  for (int i = 0; i < ends->num; ++i) {
    NSbndCrDGtHL(list, ends->pnoA[i], &ends->hlA[i], &ends->sefA[i]);
    if (snap) {
      BdgSnpLinF("[%d] pno=%d, hlSP=%p,sefA=%d", i, ends->pnoA[i],
                 static_cast<void*>(ends->hlA[i]), ends->sefA[i]);
    }
    if (ends->hlA[i] == nullptr) continue;
    ends->pnoA[n] = ends->pnoA[i];
    ends->sidA[n] = ends->sidA[i];
    ends->trcA[n] = ends->trcA[i];
    ends->conA[n] = ends->conA[i];
    ends->hlA[n] = ends->hlA[i];
    ends->sefA[n] = ends->sefA[i];
    ++n;
  }
  ends->num = n;
}

}  // namespace bnddtl
