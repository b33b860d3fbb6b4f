// Outer edges of the surface groups behind the output form of
// model/nsglb.h: the collection form, the surface-information list, the edge
// loops, the loop polylines with their containment tree, the repairs, and
// the helpers shared by the outer-edge files (model/outer_edge_*.cpp).
#pragma once

#include <cstdint>

#include "base/bm.h"
#include "model/nsglb.h"

// ---------------------------------------------------------------------------
// Outer edges of the surface groups: the collection form (per group its
// loops, per loop its boundaries), the output form (closed loops as lists of
// point lists), the surface-information list, the edge loops with their
// area, the closed loop polylines with their containment tree, and the kept
// outer loops. Points are polyline-store point records (store/nsplb.h) whose
// tool-centre field cpntA holds the position; no other field is read. Boxes
// are six doubles: x min, x max, y min, y max, z min, z max; an empty box
// holds +1.0e9 minima and -1.0e9 maxima. A parameter along a boundary is a
// point index plus the position on the segment to the next point. Every
// record and array comes from the memory manager.
// ---------------------------------------------------------------------------

// One boundary of a loop of the collection form.
struct NSglbfGSfBnd {
  std::int32_t bndId;    // boundary (edge) entity id
  std::int32_t npnt;
  NSplbfPlyLPnt* pnts;   // in the boundary's own direction
  YCrv* crv;             // kernel curve while the points are made, else null
  std::int32_t srfId;    // the group's own id or the face the boundary bounds
  std::int32_t mrgLop;   // loop number of the boundary it was merged with; 0 none
  std::int32_t mrgSrf;   // surface of that boundary; 0 none
  std::uint8_t jntflg;   // 3 joined to its predecessor across a gap
  std::uint8_t dirflg;   // 4 the loop runs from its end to its start, else 0
  std::uint8_t cutflg;   // 1 cut back by the duplicate check
  double spnt[3];        // start and end point of the valid section
  double epnt[3];
  double mpnt[3];        // middle point of the list
  double prm[2];         // parameters of the valid section
  double box[6];
  double shmpnt[3];      // middle of the stretch shared with another boundary
  std::int32_t nValid;   // points of the valid section; 0 the whole list
  std::int32_t outflg;   // 3 outer-edge candidate; 2 (or 0) not an outer edge
};

// One loop of the collection form; a removed loop keeps its slot with no
// boundaries.
struct NSglbfGSfLop {
  std::int32_t nBnd;
  NSglbfGSfBnd* bnds;  // in loop order
  double box[6];
};

// One surface group of the collection form (an array of them with a count).
struct NSglbfEdgGSfInf {
  std::int32_t nLop;
  NSglbfGSfLop* lops;
  double box[6];
};

// The surface-information list: every surface with its neighbours. Links
// are mutual; an entry may list itself; an entry pointer may be null.
struct NSglbfSrfInf {
  std::int32_t srfId;
  std::int32_t numNst;
  NSglbfSrfInf** nsts;
};
struct NSglbfGrpSrfInf {
  std::int32_t numSrf;
  NSglbfSrfInf** srfInfs;
};

// Node of the containment tree of closed loop polylines (the root has every
// field zero). Children are enclosed by their node and not by one another.
struct NSglbfLpTree {
  std::int32_t lopNo;   // loop entry number from 1; 0 in the root
  std::int32_t pairNo;  // lopNo of a loop coinciding with this one; 0 none
  std::int32_t dir;     // 1 counter-clockwise in xy, 0 clockwise
  std::int32_t IOflg;   // 0 outer loop, 1 hole, 2 dropped, 3 bounded by other surfaces
  std::int32_t npnts;   // closed: the first point repeated at the end
  double box[6];
  double* pnts;         // npnts xyz points, owned
  NSglbfLpTree* parent;
  std::int32_t childnum;
  NSglbfLpTree** children;  // owned with the children
  NSglbfOutLop* lopInf;     // the loop entry it was made from, not owned
};

// A loop kept by the extraction, and the growing list of them.
struct NSglbfNewLp {
  std::int32_t dir;
  std::int32_t IOflg;
  NSglbfOutLop* lopInf;
};
struct NSglbfNewLpLst {
  std::int32_t num;
  NSglbfNewLp** lps;
};

// Frees the collection form with every curve, list and array in it, and
// the group array itself. 0; -2 a release failed (the rest stays).
int NSglbFreEdgInf(std::int32_t numGrp, NSglbfEdgGSfInf* grps);
// Frees the surface-information list with its entries. 0; -2.
int NSglbFreSfInf(NSglbfGrpSrfInf* list);
// Links a and b as neighbours (each once). 0; -1 memory.
int NSglbAddSfInf(NSglbfSrfInf* a, NSglbfSrfInf* b);
// Appends to the id list (*num, *ids; 0 and null start a new one, the
// caller frees it) every surface reachable from srfId through neighbour
// links, breadth first, srfId first, without repeating an id. A surface
// without an entry leaves the list unchanged. 0; -1 memory.
int NSglbInqSfInf(std::int32_t srfId, const NSglbfGrpSrfInf* list, std::int32_t* num,
                  std::int32_t** ids);
// Snap dump of the collection form while the caller snaps. 0.
int NSglbDspEdgInf(std::int32_t numGrp, const NSglbfEdgGSfInf* grps);

// Chains the outer-edge candidates (outflg 3) of all groups into closed
// loops within edgtolA[0] or the merge distance of chkTol and keeps those
// of more than one boundary whose xy area exceeds minlop, as the one group
// that replaces the information. 0 loops made; 1 no candidate (unchanged);
// 3 no loop kept (rejected boundaries get outflg 2); -1 memory; -2 release;
// -3 the area failed.
int NSglbChkEdgLp(std::int32_t* numGrpSrf, NSglbfEdgGSfInf** edgInf, double minlop,
                  const double* edgtolA, double chkTol);
// Absolute xy area of the loop of nbnd boundaries (0 for one). 0; -1; -2.
int NSglbCalArea(std::int32_t nbnd, const NSglbfGSfBnd* bnds, double tol, double* area);
// Signed xy area of the closed polygon of n xyz points (last = first):
// positive clockwise seen from +z, negative counter-clockwise; 0 below 3.
double NSglbPolArea(std::int32_t n, const double* pts);

// The loop and containment-tree stage on the output form: makes a closed
// polyline of every loop (spikes removed), orders them by containment,
// keeps outer loops turned counter-clockwise and holes clockwise, and
// rebuilds *edgP from them (NSglbGetEdgOt of model/nsglb.h: 0; 1 no loop
// kept, *edgP freed and null; -1 to -6 a failing step).
// Classes the loops under node (IOflg). 0; -3; -4.
int NSglbChkLp(double minlop, double mintol, NSglbfLpTree* node);
// Whether the inner loop bounds the surfaces of the outer one: 0 yes and
// it is a real hole; 1 yes but too small; 2 other surfaces; -1; -2.
int NSglbChkSfExt(double minlop, double mintol, const NSglbfOutLop* otlop,
                  const NSglbfOutLop* inlop, std::int32_t npnt, const double* pnts);
// Keeps the loops of the tree under root, oriented, as the new *edgP.
// 0; 1 none kept (*edgP freed and null); -1; -2; -3.
int NSglbDelLp(std::int32_t maxelt, NSglbfLpTree* root, NSglbfOutEdg** edgP);
// Lists the kept loops under node in pre-order and frees the tree below
// it. 0; -1; -2; -3.
int NSglbExtLp(std::int32_t maxelt, NSglbfLpTree* node, NSglbfNewLpLst* list);
// Frees the output form with everything in it. 0; -2.
int NSglbFreOutEdg(NSglbfOutEdg* edg);

// Containment tree: builds it under root from ntree nodes (null ones
// skipped). 0; -1; -3.
int NSglbCreTree(const double* tolA, double tolLen, std::int32_t ntree, NSglbfLpTree** trees,
                 NSglbfLpTree* root);
// Inserts node below top. 0; -1; -3; -4.
int NSglbAddTree(const double* tolA, double tolLen, NSglbfLpTree* top, NSglbfLpTree* node);
// 1 node1 inside node2; 2 node2 inside node1; 0 neither (coinciding loops
// are paired through pairNo); -3.
int NSglbLpInOt(const double* tolA, double tolLen, NSglbfLpTree* node1, NSglbfLpTree* node2);
// pnt against the closed polyline by its winding angle: 0 outside, 1 on it
// (xy distance below tolA[0]), 2 inside; -2 fewer than three points; -1 an
// angle failed; another negative from the segment query. The nearest
// segment, point, parameter and distance come out.
int NSglbPntInOt(const double* pnt, std::int32_t npnt, const double* pnts, const double* box,
                 const double* tolA, std::int32_t* nearIdx, double* nearPnt, double* nearPrm,
                 double* nearDst);
// Frees node with its subtree (not its loop entry). 0; -2.
int NSglbDelTree(NSglbfLpTree* node);

// Closed loop polyline of a loop entry, spikes removed, in a new node
// (null when the loop collapses). 0; -1; -2; -3; -4.
int NSglbGetLp(const double* tolA, double tolLen, NSglbfOutLop* lop, NSglbfLpTree** nodeP);
// 1 counter-clockwise, 0 clockwise, -1 no direction within tol, -2 fewer
// than three points.
int NSglbLpDir(double tol, std::int32_t npnt, const double* pnts);
// One pass of fold-back spike removal on the node's loop entry: the number
// of spike pairs removed; -3 fewer than two boundaries left (the node is
// freed); -1; -2; -4; -5.
int NSglbDupDel(const double* tolA, double tolLen, NSglbfLpTree* node);

// ---------------------------------------------------------------------------
// Repairs of the collected outer edges: boundaries of different surfaces
// that run along each other are merged (whole, or cut into pieces of which
// the shared ones stop being outer edges), isolated candidates are dropped,
// and the loops are rebuilt. Partner loop numbers are loop indices within
// the one group the checks work on, counted from 0; they are only read
// together with outer flag 2 and are never a "none" mark.
// ---------------------------------------------------------------------------

// Division of one boundary into divnum pieces; piece m runs from division
// point m - 1 (the boundary's start for m = 0) to division point m (its end
// for the last piece).
struct NSglbfBndDiv {
  std::int32_t bndId;
  std::int32_t divnum;
  double* divPly;         // divnum - 1 xyz points; null while divnum is 1
  double* divprm;         // divnum - 1 parameters, ascending
  std::int32_t* outflg;   // per piece: 3 outer edge, 2 merged
  std::int32_t* lopno;    // per merged piece: partner loop number
  std::int32_t* srfId;    // per merged piece: partner surface id
};
struct NSglbfLopDiv {
  std::int32_t numBnd;
  NSglbfBndDiv* bndDiv;  // one per boundary, in loop order
};
struct NSglbfGSfDiv {
  std::int32_t numLop;
  NSglbfLopDiv* lopDiv;  // one per loop, in group order
};

// Merge entries of one boundary (zero-filled when made): mrgnum entries in
// eleven parallel arrays. outflg is the merge kind: the stretch of this
// boundary that runs along the partner, 1 start to a division point, 2
// between two division points, 3 a division point to the end, 4 whole,
// 0 cancelled.
struct NSglbfBndMrgInf {
  std::int32_t bndId;
  std::int32_t mrgnum;
  std::int32_t* sdivflg;  // 1 the start parameter is a division point inside
  std::int32_t* edivflg;
  double* stPnt;          // xyz points on this boundary nearest the
  double* edPnt;          // partner's start and end
  double* sdivprm;
  double* edivprm;
  double* dist;           // distance of the two over the merged stretch
  std::int32_t* outflg;
  std::int32_t* lopno;    // partner loop number
  std::int32_t* srfId;    // partner surface id
  NSglbfBndMrgInf** mrgInf;  // the partner boundary's record
};
// Merge entries of one loop's boundaries towards the loops it was compared
// with.
struct NSglbfLopMrgInf {
  std::int32_t grpno;
  std::int32_t lopno;
  std::int32_t mrgflg;  // 1 once a boundary pair of the loop came near
  std::int32_t numBnd;
  NSglbfBndMrgInf** bndMrg;
};

// A run of merged boundaries and pieces of a loop towards one partner loop
// (a non-edge), zero-filled when made.
struct NSglbfEdgSeg {
  std::int32_t bndId[2];  // first and last boundary
  double sPnt[3];
  double ePnt[3];
  double prm[2];          // start on the first, end on the last boundary
  std::int32_t lopno;     // partner loop of the whole run
  std::int32_t bndNo[2];  // indices of the first and last boundary
  std::int32_t segNo[2];  // piece index + 1 on them; 0 the whole boundary
  double segdst;          // length along the boundaries
  std::int32_t mrgflg;    // 1 the run becomes an outer edge again
  std::int32_t posflg;    // 1 starts the loop, 2 ends it, 3 both, 0, -1 joined away
};

// Runs the repairs over the collection form: pairs of edges, edge
// judgement, edge loops and (chkTol above edgtolA[0]) the surface-distance
// check. 0; 1 no candidate or a check reported 1; 3 no outer loop left
// (*noLop 1); -3 to -6 the failing check.
int NSglbOutEdgInf(std::int32_t* numGrpSrf, NSglbfEdgGSfInf** edgInf, const double* edgtolA,
                   double chkTol, double chkVal, double lopVal, std::int32_t* noLop,
                   NSglbfGrpSrfInf** sfInf);
// Merges boundaries of different surfaces of the first group's loops that
// run along each other within chkTol, relates their surfaces and rebuilds
// the loops. 0; 1; 3; -1; -2; -4 to -11.
int NSglbChkSfDst(NSglbfEdgGSfInf** edgInf, double lopVal, const double* edgtolA, double chkTol,
                  double chkVal, NSglbfGrpSrfInf** sfInf);
// 1 when the boxes are apart by more than tol on some axis, else 2.
int NSglbChkBox(const double* boxA, const double* boxB, double tol);
// Frees n loop merge records with all their boundary records, then the
// array. 0; -2.
int NSglbFreMrgInf(std::int32_t n, NSglbfLopMrgInf* array);

// Enters one merge entry's division points into the boundary's division
// and marks its pieces. 0; -1; -2.
int NSglbCreDivPl(NSglbfGSfBnd* bnd, std::int32_t divnum, std::int32_t sdivflg,
                  const double* stPnt, double sdivprm, std::int32_t edivflg, const double* edPnt,
                  double edivprm, std::int32_t kind, NSglbfBndDiv** bdiv);
// Replaces the boundaries of every loop of the numGrp groups by their
// pieces; short pieces are joined to a neighbour. 0; -1; -2.
int NSglbSetDivPl(std::int32_t numGrp, const double* edgtolA, NSglbfGSfDiv* div,
                  NSglbfEdgGSfInf** edgInf);

// Whether bndA (boundary i of loopA) and bndB run along each other within
// chkTol; appends a merge entry to each. 0; 1 not merged; -1; -2; -3; -4.
int NSglbMrg2Edg(NSglbfGSfLop* loopA, NSglbfGSfLop* loopB, NSglbfGSfBnd* bndA,
                 NSglbfGSfBnd* bndB, std::int32_t i, std::int32_t j, const double* edgtolA,
                 double chkTol, NSglbfBndMrgInf** mrgA, NSglbfBndMrgInf** mrgB);
// Settles conflicting merge entries of the loop's boundaries (and the
// partners' entries pointing back). 0.
int NSglbChkNeaEg(NSglbfGSfLop* loop, NSglbfLopMrgInf** mrg);

// Gives up the merges of two loops whose runs towards each other are no
// longer than chkVal, then relates the surfaces of what stays merged.
// 0; -2; -3; -4; -5.
int NSglbChkMrgPl(NSglbfGSfLop** loopA, NSglbfGSfLop** loopB, std::int32_t lopnoA,
                  std::int32_t lopnoB, double tolLen, double chkVal, NSglbfLopDiv** divA,
                  NSglbfLopDiv** divB, NSglbfGrpSrfInf** sfInf);
// The non-edge runs of a loop (a new array the caller frees). 0; -1; -2.
int NSglbCreNonEg(NSglbfGSfLop* loop, NSglbfLopDiv* div, double tolLen, std::int32_t* numSeg,
                  NSglbfEdgSeg** segs);
// Turns the runs marked mrgflg back into outer edges. 0; -2.
int NSglbChgNonEg(NSglbfGSfLop** loop, NSglbfLopDiv** div, std::int32_t numSeg,
                  NSglbfEdgSeg* segs);
// Relates the surface of every merged boundary and piece of the loop to
// its partner surface. 0; -3.
int NSglbAddSfRlt(NSglbfGSfLop* loop, NSglbfLopDiv* div, NSglbfGrpSrfInf** sfInf);

// Drops candidates standing alone in their loop whose ends lie farther
// than 5 edgtolA[0] in xy from every other candidate. 0; -3.
int NSglbChkEdgJdg(std::int32_t numGrpSrf, NSglbfEdgGSfInf** edgInf, const double* edgtolA);
// Judges the run of boundaries strictly between sNo and eNo of loop lopNo
// of group grpNo. 0; -1; -2; -3.
int NSglbChkNeaPl(std::int32_t sOutFlg, std::int32_t eOutFlg, std::int32_t sNo, std::int32_t eNo,
                  std::int32_t grpNo, std::int32_t lopNo, const double* edgtolA,
                  std::int32_t numGrpSrf, NSglbfEdgGSfInf* groups, NSglbfGSfLop** lop);

// Merges boundaries of all groups that run along each other within
// 5 edgtolA[0] and replaces every loop's boundaries by their pieces.
// 0; -1; -2; -3 to -7 the failing step.
int NSglbChkEdgPl(std::int32_t numGrpSrf, const double* edgtolA, NSglbfEdgGSfInf** edgInf,
                  NSglbfGrpSrfInf** sfInf);
// Whether A and B run along each other; at most one entry appended to
// each. 0 (also when not); -1; -3; -4.
int NSglbChk2Edg(NSglbfGSfBnd* A, NSglbfGSfBnd* B, const double* edgtolA, NSglbfBndMrgInf** mA,
                 NSglbfBndMrgInf** mB);
// How A lies along B, from where A's ends fall on B (Ps, Pe, their
// parameters and flags): out[0] the distance from the middle of the
// covered stretch of B to A, out[1] the stretch's length, *kind the merge
// kind of A (0..4, or 5 to 8 for 1 and 3 with a division flag to drop);
// B's shared middle point is set. 0; -3; -4.
int NSglbChkAdjEg(NSglbfGSfBnd* A, std::int32_t nA, const NSplbfPlyLPnt* pA, NSglbfGSfBnd* B,
                  std::int32_t nB, const NSplbfPlyLPnt* pB, const double* Ps, const double* Pe,
                  double prmS, double prmE, std::int32_t divS, std::int32_t divE,
                  std::int32_t odivS, std::int32_t odivE, std::int32_t onS, std::int32_t onE,
                  const double* edgtolA, double* out, std::int32_t* kind);

// Prints the printf-formatted error line on standard output, reports own
// through BdgErrSts and returns own.
int glbOeFail(int own, const char* format, ...) __attribute__((format(printf, 2, 3)));

// Releases *p when set and clears it; false when the release failed.
template <class T>
bool glbOeFree(T** p) {
  if (*p == nullptr) return true;
  if (BmFreeArea(*p) != 0) return false;
  *p = nullptr;
  return true;
}

// An empty box: +1.0e9 minima and -1.0e9 maxima (x min, x max, y min, ...).
inline void glbOeBoxIni(double* box) {
  for (int a = 0; a < 3; ++a) {
    box[2 * a] = 1.0e9;
    box[2 * a + 1] = -1.0e9;
  }
}
// box grows to take in add.
inline void glbOeBoxAdd(double* box, const double* add) {
  for (int a = 0; a < 3; ++a) {
    if (add[2 * a] < box[2 * a]) box[2 * a] = add[2 * a];
    if (add[2 * a + 1] > box[2 * a + 1]) box[2 * a + 1] = add[2 * a + 1];
  }
}

// Closes the polyline of *used xyz points in *pts (room for *cap): the last
// point becomes the first when they lie within tol, else the first is
// appended (the array grows by one point when full). 0; -1 memory (the
// array then stays as it was).
int glbOeClose(double** pts, std::int32_t* used, std::int32_t* cap, double tol);

// ---- Repairs of the collected outer edges ----

// The failure line of a caller whose callee step failed with st: "Memory
// Alloc in" (st -1, when alloc), "Memory Free in" (st -2, when free), else
// the "in %s return sts" line with own; then BdgErrSts(own). Returns own.
// other is the line printed for any other status (own, step, st follow the
// name).
int glbOeCallFail(int own, const char* name, const char* step, int st, bool alloc, bool free,
                  const char* other = "\n### %s ERROR(%d): in %s return sts=%d\n");

// Allocations below are tagged with uid, the caller's trace id.
// Division information of numGrp groups: per boundary its id, divnum 1 and
// no arrays. 0; -1 with *step naming the allocation.
int glbOeDivMake(std::int32_t uid, std::int32_t numGrp, const NSglbfEdgGSfInf* grps,
                 NSglbfGSfDiv** div, const char** step);
// Releases the five arrays of one boundary's division (left null). 0, or
// 1 to 5 naming the failing array: divprm, divPly, outflg, lopno, srfId.
int glbOeDivArrFree(NSglbfBndDiv* bd);
// Releases the division information of numGrp groups. 0; -2 with *step.
int glbOeDivFree(std::int32_t numGrp, NSglbfGSfDiv* div, const char** step);

// Fills rec for a loop of nBnd boundaries (ids from lop): grpno, lopno,
// flag 0, one zero-filled boundary merge record each. 0; -1 with *step
// "BmAllocArea bndmrgInf" or "BmAllocArea bndMrgInf".
int glbOeMrgMake(std::int32_t uid, const NSglbfGSfLop& lop, std::int32_t grpno,
                 std::int32_t lopno, NSglbfLopMrgInf* rec, const char** step);
// One merge entry.
struct GlbOeMrgEnt {
  std::int32_t sdivflg, edivflg;
  const double* stPnt;
  const double* edPnt;
  double sdivprm, edivprm, dist;
  std::int32_t kind, lopno, srfId;
  NSglbfBndMrgInf* partner;
};
// Appends e to rec, turning kinds 5, 6 into 1 and 7, 8 into 3 with the
// start (5, 7) or end (6, 8) division flag dropped. 0, or 1 to 11 naming
// the array whose growth failed (sdivflg, edivflg, stPnt, edPnt, sdivprm,
// edivprm, dist, outflg, lopno, srfId, mrgInf); the count then stays.
int glbOeMrgAdd(std::int32_t uid, NSglbfBndMrgInf* rec, const GlbOeMrgEnt& e);
extern const char* const kGlbOeMrgWord[11];

// Snaps where the other boundary's ends fall on one side (1 or 2) of a
// compared pair: parameters, division flags, on-end flags.
void glbOeSnapEnds(int side, double prmS, double prmE, std::int32_t divS, std::int32_t divE,
                   std::int32_t onS, std::int32_t onE);

// Smallest znpl01 distance (dim 2: in xy) from p to the segments of the n
// point records; 1.0e9 for fewer than two points. 0; -3 a distance failed.
int glbOeSegDist(int dim, const double* p, std::int32_t n, const NSplbfPlyLPnt* pts,
                 const double* edgtolA, double* dist);

// Length of the polyline of n point records.
double glbOePlyLen(std::int32_t n, const NSplbfPlyLPnt* pts);
