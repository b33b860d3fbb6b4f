// The ridge lines of the boundary module (internal): the stage settings,
// the joining and connection of the ND list's lines into the ridge-line
// data, their cleaning and trimming, and the re-projection of polylines.
#pragma once

#include <cstdint>

#include "boundary/detail_internal.h"
#include "boundary/nsbnd.h"
#include "boundary/trace_internal.h"

// The settings a stage reads: those of its context, else the module's start
// values (condist 0) for a null context or one without settings.
const NSkvnfBndSlvPrm* NSbndSlvPrm(const NSbndfCtx* ctx = nullptr);
// Work entry of one usable line while the ND list is joined.
struct NSbndfCrRConLin {
  NSbndfCrDND* nodSP;
  std::int32_t numPnt;
  double stPnt[3];
  double stDir[3];  // first to second point
  double edPnt[3];
  double edDir[3];  // next-to-last to last point
  std::int32_t used;      // 1 closed or taken by the join phase
  std::int32_t ptn[2];    // partner entry at the start / end: -1 free, -9 ambiguous
  std::int32_t ptnEnd[2]; // which end of the partner: 0 its start, 1 its end
  std::int32_t drop;      // 1 the line leaves the list
  std::uint8_t side;
};
// Joins the lines of the ND list end to end: mode 0 the ends closer than
// DISTANCE, mode 1 the open gaps below gapLim, bridged with points dropped
// onto the region. Absorbed lines leave the list (their records keep no
// points). *statusP 0 (also when nothing joined); -1 a null list, memory or
// the projection (a line on standard output).
void NSbndCrRCon(const NSbndfCtx* ctx, int mode, NSkvnfCalCnd* cal, NSprmfTool* tool,
                 NScmnfTarShp* tarShp, double gapLim, NSbndfCrDLst* list, int* statusP);
// Work record of the connection of boundary lines: per kept line its node
// and its first and last tool centres, the matches of one line at a time
// (start-start, start-end, end-start, end-end) and the visited flags of the
// grouping. Every array from the work page, sized for the ND list.
struct NSbndfCrRSED {
  std::int32_t n;
  NSbndfRidLinNod** nodA;
  double (*stA)[3];
  double (*edA)[3];
  std::int32_t numSS;
  std::int32_t* ssA;
  std::int32_t numSE;
  std::int32_t* seA;
  std::int32_t numES;
  std::int32_t* esA;
  std::int32_t numEE;
  std::int32_t* eeA;
  std::int32_t* visA;
};
// Connects the lines of the ND list into the ridge-line data: joins them
// (mode 0, then mode 1 up to condist when that exceeds DISTANCE), keeps the
// lines with a concave point, lists what meets each end and groups the lines
// that meet. The nodes take over the kept lines' point records (unhooked
// from the lines). *statusP 0 with *mngP; 1 no line carries a concave point
// (no data); -1 a null list; -3 / -4 the first / second join; -5 .. -7 the
// steps below (nothing of the data left made).
void NSbndCrRMain(const NSbndfCtx* ctx, NSkvnfCalCnd* cal, NSprmfTool* tool, NScmnfTarShp* tarShp,
                  NSbndfCrDLst* list, NSbndfRidLinMng** mngP, int* statusP);
// The kept lines, their nodes and ends. *statusP 0; 1 no line kept; -1
// memory.
void NSbndCrRSED(const NSbndfCtx* ctx, NSkvnfCalCnd* cal, NSbndfCrDLst* list, NSbndfCrRSED* sed,
                 int* statusP);
// The joins at the start and at the end of every node. 0; -1 memory.
void NSbndCrRCnct(NSkvnfCalCnd* cal, NSbndfCrRSED* sed, int* statusP);
// The continuous lines: the nodes that meet, grouped and chained in line
// order. 0; -1 memory or no line.
void NSbndCrRBDat(NSbndfCrRSED* sed, NSbndfRidLinMng** mngP, int* statusP);
// Splits the lines of the ND list at their dummy points (shape class 5 on
// either side): the first run of at least 2 real points stays the line,
// every further one becomes a new line appended to the list; a line left
// without such a run is emptied and its node done. *statusP 0; -1 memory.
void NSbndCrRDlDmy(const NSbndfCtx* ctx, NSbndfCrDLst* list, int* statusP);
// Trims a line at its start (side 0) or end (1): the points within len of
// pnt (mode 2 in x and y, else in space) go, the last one kept being the
// one before the first point beyond; a line left with fewer than 2 points
// is emptied. *distP the last distance within len. *statusP 0.
void NSbndCrDTrmLn(int mode, const double* pnt, double len, int side, NSbndfTrcPly* ply,
                   double* distP, int* statusP);
// Re-projection of a polyline: every segment longer than 1.5 sampling
// widths (mode 1 also one whose touch points lie far apart) gets points
// dropped onto the region across a band along it, each raised at least to
// the chord, the one nearest the chord taken (inserted flag 1, the byte
// after the touch flag). DISTANCE of cal runs at a tenth during the call
// and is back on every way out. 0 with *outP (BmFreeArea) and *numOut; 1
// nothing to insert; -1 .. -3, -6 memory; -5 the projection.
int NSbndPrjLin(NSkvnfCalCnd* cal, NScmnfTarShp* tarShp, int mode, double radius, int n,
                const NSplbfPlyLPnt* pntA, int* numOut, NSplbfPlyLPnt** outP);
// ---------------------------------------------------------------------------
// Detail calculation: trimming and re-projection of the ND list
// ---------------------------------------------------------------------------
// Trims a line at a change of its contact entity: walking from its start
// (side 0) or end (1) inwards, a side (right or left contacts) whose known
// figure id is one of ids anchors there, and the first later point of that
// side with another known id cuts the line, keeping the point before the
// cut. *statusP 1 cut; 0 no cut; *distP stays 0. A line left with fewer
// than 2 points is emptied.
void NSbndCrDTrmLn2(int mode, const double* pnt, double len, int side, NSbndfTrcPly* ply,
                    int idnum, const std::int32_t* ids, double* distP, int* statusP);
// The single other live line of the list whose first or last tool centre is
// pnt: its node (null for none or several) and the end that touches (0
// first, 1 last).
void bndCrRTLSub00(double tol, NSbndfCrDLst* list, int cur, const double* pnt, int* sideP,
                   NSbndfCrDND** nodeP);
// Final trim of an end that was trimmed: by L in x and y from the point L
// beyond the tool's corner position, towards the chain start.
void bndCrRTLSub01(double r, double L, const double* chainStart, int side, NSbndfTrcPly* ply);
// Trims the lines at their flagged ends (trace met the model's boundary or a
// projection was refused) by r - 0.4 pitch, following into the single line
// joined at an end that was used up. *statusP 0; -1.
void NSbndCrRTrimL(const NSbndfCtx* ctx, NSkvnfCalCnd* cal, NSprmfTool* tool, NSbndfCrDLst* list,
                   int* statusP);
// Cleans the ND list: dummies removed, flagged ends trimmed, every line
// re-projected with the tool (radius + THICK) so that long segments follow
// the model; non-inserted points keep their touch points. *statusP 0; -1.
void NSbndCrDCvLn3(const NSbndfCtx* ctx, NSkvnfCalCnd* cal, NScmnfTarShp* tarShp, NSprmfTool* tool,
                   NSbndfCrDLst* list, int* statusP);
