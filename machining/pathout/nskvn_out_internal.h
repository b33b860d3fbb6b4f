// What the path-output sources share beyond nskvn_out.h (not part of the
// public header): the CL order of non-GUIDE and GUIDE areas, CL direction,
// pick feeds, CL editing and the area orders of the path stage.
#pragma once

#include "machining/pathout/nskvn_out.h"

// ---------------------------------------------------------------------------
// CL ordering of a non-GUIDE area
// ---------------------------------------------------------------------------

// One CL table entry of one side.
struct NSkvnfCLTbl {
  std::int32_t No;     // position after sorting
  std::int32_t clIdx;  // position of the CL in the CL info list
  std::int32_t lvl;    // offset level
  std::int32_t grpNo;  // order number of the CL's group; negative for a CL that continues the one before
};
static_assert(sizeof(NSkvnfCLTbl) == 16);

// Group types.
constexpr std::int32_t NSkvncGrpBasRoot = 1;
constexpr std::int32_t NSkvncGrpBasChild = 2;
constexpr std::int32_t NSkvncGrpMixed = 3;
constexpr std::int32_t NSkvncGrpAstRoot = 4;
constexpr std::int32_t NSkvncGrpAstChild = 5;

// One group of a group table; the lists are owned by the record.
struct NSkvnfBasGrp {
  std::int32_t grpNo;      // number in its table
  std::int32_t chk;        // walk state: 0 not entered, 1 entered, 2 finished
  std::int32_t efct;       // 1 effective
  std::int32_t ex1way;     // 1 once handled by the two-way open CL step
  std::int32_t type;       // NSkvncGrp...
  std::int32_t leef;       // 1 without child groups
  std::int32_t prntGrpNo;  // group the walk entered this one from
  std::int32_t rsv;        // not used by the ordering
  std::int32_t argGrpNo;   // order number given by the walk
  std::int32_t maxGrpNo;   // order number reached when the group's subtree was finished
  std::int32_t reInc;      // printed only
  std::int32_t clNum;
  std::int32_t* clIdxA;    // CL of the group, root CL first (positions in the CL info list)
  std::int32_t rootNum;
  std::int32_t* rootA;     // root groups
  std::int32_t incNum;
  std::int32_t* incA;      // groups to be walked before this one
};

// A candidate of the group walk; a negative key marks a blocked candidate.
struct NSkvnfGrpCand {
  std::int32_t grpNo;
  double key;
};
constexpr double NSkvncCandBlocked = -9.0;  // blocked by a parent not yet walked

// Sets a group record to its values in a new table.
inline void NSkvnIniBasGrp(NSkvnfBasGrp* g) {
  *g = NSkvnfBasGrp{};
  g->grpNo = -1;
  g->efct = 1;
  g->prntGrpNo = -1;
  g->rsv = -1;
  g->argGrpNo = -1;
  g->maxGrpNo = -1;
  g->reInc = -1;
}

// Sorts the CL info list by offset level, then CL number, and rebuilds the
// chain of element paths in that order (0; -1 input; -4 a level below 1, an
// entry without element path or no memory: nothing is changed then).
int NSkvnSrtOfLvl(NSplbfPthPts* clPth, NSkvnfCLInfHed* clInf);
// Sorts the CL table of one side (tblType 1 base, 2 assist) into machining
// order; No becomes the position (0; -1 input; -2/-4 base/assist two-way
// order failed; -3 no memory).
int NSkvnSrtCLTbl(NSkvnfCLInfHed* clInf, int tblType, int grpNum, NSkvnfBasGrp* grpA, int tblNum,
                  NSkvnfCLTbl* tblA);

// Makes a closed element path start (and end) at nearPnt, which lies on the
// segment from point a to a + 1, inserting it unless it lies within d of a
// point. Coincident neighbours are removed whole. 0; -1 input; -2 no memory;
// -3/-4 the new array overrun or not filled. On failure the element is kept.
int NSkvnSrtCLPnt(NSplbfEltPPts* elt, const double* nearPnt, int a, double d);

// Groups of the CL of an area (a CL with the chain of CL that continue it),
// split into the base table and the assist table. The outputs must be 0 and
// null on entry. 0; -1 input; -2/-3/-4 making, classifying, splitting failed.
int NSkvnMakBasGr(NSkvnfCLInfHed* clInf, int* basNumP, NSkvnfBasGrp** basTblP, int* astNumP,
                  NSkvnfBasGrp** astTblP);
// Root group lists of every group (side 1 base, other values assist).
// 0; -1 input; -2 no memory; -3 a list over its bound or a reference outside.
int NSkvnUniNinGr(NSkvnfCLInfHed* clInf, int grpNum, NSkvnfBasGrp* grpA, int side);
// Walk order of the groups of one side (tblType 1 base, 2 assist; noDist 1
// keeps candidates in table order). 0; -1 input, no memory or child search;
// -2 inc group; -3 root group or closed CL start; -5 two-way open CL; -6 a
// reference outside the tables, or a walk that does not come to an end.
int NSkvnUniBasGr(NSkvnfCLInfHed* clInf, int grpNum, NSkvnfBasGrp* grpA, int tblType, int noDist);
// Candidate order: keys within 1e-4 compare equal, else the smaller first.
int NSkvnCmpPrmVl(const void* a, const void* b);
void NSkvnDspBasGr(int grpNum, const NSkvnfBasGrp* grpA);
// The next root group of the walk (curGrp -1) or, with candidates, the
// nearest unentered root group of the blocked ones. 0; 1 none; -1 input;
// -3/-4 nearest search failed; -5 closed CL start failed.
int NSkvnArgNinGr(NSkvnfCLInfHed* clInf, int grpNum, NSkvnfBasGrp* grpA, int tblType, int curGrp,
                  int* keyGrpP, int* lastGrpP, int* cntP, int candNum, const NSkvnfGrpCand* candA);
// Reverses, below group orgGrp, the CL of the open child groups on the offset
// levels of the parity chosen by revFlg. 0; -1 input; -2 reversal; -3 a
// reference outside the tables.
int NSkvn2WyOpnCL(NSkvnfBasGrp* grpA, int grpNum, NSkvnfCLInfHed* clInf, int orgGrp, int revFlg);

// Joins the last CL of each base root group's chain and the root CL of the
// last mixed group of the same CL group id as parent and child, unless they
// are already. 0; -1 input; -2 a parent list could not grow.
int NSkvnHsiRltCL(NSkvnfCLInfHed* clInf, int grpNum, NSkvnfBasGrp* grpA);
// Records in the inc lists of mixed groups the base root groups whose chains
// lead down to them. 0; -1 input or no memory; -2 a reference outside.
int NSkvnMakRltIn(NSkvnfCLInfHed* clInf, int grpNum, NSkvnfBasGrp* grpA);

// Renumbers the assist groups in the reversed walk from stAst (after the
// last base group lastBas) and makes each closed assist CL start where the
// CL before it ended. 0; -1 input; -2/-3 the walk of one/several assist
// guide loops failed; -4 no memory.
int NSkvnRvsAstGr(NSkvnfCLInfHed* clInf, int basNum, NSkvnfBasGrp* basTbl, int lastBas, int stAst,
                  int astNum, NSkvnfBasGrp* astTbl);

// Puts the CL of a non-GUIDE area into machining order: relinks the chain of
// element paths of clPth and writes, per CL in that order, its group number
// into grpOut (negative for a CL that continues the one before it).
// 0; -1 input or a list the ordering cannot use (nothing changed then);
// -2 groups; -3 root lists; -4 walk; -5 CL table; -6 assist side; -7 link;
// -8/-9 group relations; -10 reversal; -11 CL table sort.
int NSkvnEdtSeq(NSplbfPthPts* clPth, NSkvnfCLInfHed* clInf, int* grpOut);

// ---------------------------------------------------------------------------
// CL direction
// ---------------------------------------------------------------------------

// Compares A and B seen from P against the direction C to D: flag 0 when
// going from A to B follows it, 1 against. 0; 1 equal cosines (flag left
// unchanged); -1 input.
int NSkvnChkDirCl(const double* P, const double* A, const double* B, const double* C,
                  const double* D, int* flgP);

// ---------------------------------------------------------------------------
// KVN pick feeds between the CL of a tool path
// ---------------------------------------------------------------------------

// The pick feed of one gap of a tool path: record i lies between element
// path i and i + 1 of the chain. Its points pass to the new element path.
struct NSkvnfPicFdDat {
  std::int32_t mkFlg;   // 1 a pick feed is made for this gap
  std::int32_t strFlg;  // 1 it keeps its own heights (not lifted onto the model)
  double spntA[3];      // start (on the element path before the gap)
  double epntA[3];      // end (on the element path after the gap)
  double minA[3];       // box of the tool centres of its points
  double maxA[3];
  std::int32_t numPnt;
  NSplbfPlyLPnt* pntsSP;
};

// Motion type of a KVN pick feed element path (SPIRAL pick feeds keep 3).
constexpr std::uint8_t NSkvncMovPicFd = 4;

// The two-point straight pick feed S -> E: a new zero-filled array (free
// with BmFreeArea) with only the tool centres set. 0; -1 no memory.
int NSkvnSePfCre(const double* S, const double* E, int* numPntP, NSplbfPlyLPnt** pntAP);
// Where P lies on the point line of elt (dim 2: in XY, else in space): the
// first segment in path order within ndist (+ 1e-6) of P gives 1, else the
// nearest segment gives 0; Q and *segP receive the point and the segment
// (left alone when no segment was measured). -1 null elt; -2 segment query.
int NSkvnCrePfd19(const NSplbfEltPPts* elt, int dim, const double* P, double* Q, int* segP,
                  double ndist);
// The point P1 that lies m further along the closed elt from E (on segment
// seg), and its segment; t is the tolerance of landing on a point. 0.
int NSkvnCrePfd12(const NSplbfEltPPts* elt, const double* E, int seg, double m, double t,
                  double* P1, int* segP);
// The smooth pick feed from cur (at S) to the closed next (E on segment
// eSeg): arrival P1 moved mvdist along next, the blend curve, the z-change
// bytes of curve points on either loop. 0 made; 1 made, kept at its own
// heights; 2 none (nothing allocated). On 0 and 1 next begins at P1.
// -3 curve failed; -5 no memory; -6 next not rotated.
int NSkvnCrePfd11(NSplbfEltPPts* cur, NSplbfEltPPts* next, const double* S, const double* E,
                  int eSeg, double mvdist, double lpitch, NSkvnfCalCnd* cal, NScmnfTarShp* tar,
                  int* numPntP, NSplbfPlyLPnt** pntAP);
// The blend curve from S (segment d of cur) to P1 (segment f of next):
// 0 curve; 1 straight division S -> P1 (P1 next to N on next); 2 no pick
// feed (too long, or cur runs far longer than next); -1..-4 no memory or a
// division failed.
int NSkvnCrePfd18(const NSplbfEltPPts* cur, const NSplbfEltPPts* next, const double* S, int d,
                  const double* P1, int f, double lpitch, int* numPntP, NSplbfPlyLPnt** pntAP);

// Joins consecutive element paths of pth by KVN pick feeds of the case's
// PICKFEED kind (grpA: the group number of every element path in chain
// order), lifts them onto tar (mode 2: also the holder check) and inserts
// them with motion type 4 (3 for SPIRAL), filed in the store when iofA[0]
// is 1. 0; -3 pick feeds; -4/-8 lifting; -5 insertion; -6/-7 no memory.
int NSkvnKvnPic(const int* iofA, int mode, const NSprmfPicFed* picSP, NScmnfTarShp* tar,
                NSkvnfCalCnd* cal, const int* grpA, NSplbfPthPts* pth);
// The pick feed of every gap of pth: 0 made; 1 fewer than two element
// paths (*numP 0, *datP null); -1 no memory; -2 a shape failed; -3 box;
// -4 a closed element path not rotated. The records are the caller's.
int NSkvnPicFdCre(const NSprmfPicFed* picSP, NSkvnfCalCnd* cal, NSplbfPthPts* pth, const int* grpA,
                  int* numP, NSkvnfPicFdDat** datP, NScmnfTarShp* tar);
// Inserts the made pick feeds of dat as element paths after the element
// before their gap. 0; -1 no memory; -2 box; -3 filing failed.
int NSkvnKvnFdSet(const int* iofA, NSplbfPthPts* pth, int num, NSkvnfPicFdDat* dat, double height,
                  const double* tolA);
// Deletes every KVN pick feed (motion type 4) of pth whose straight line
// comes within DISTANCE (in XY) of the outline of a removal area of md.
// 0; -1 input; -2 point-to-segment query; -4 free failed.
int NSkvnRmvKvnPF(const NSkvnfMidGudHd* md, NSplbfPthPts* pth);

// ---------------------------------------------------------------------------
// CL order of a GUIDE area: the relation tree of its CL
// ---------------------------------------------------------------------------

// Relation data of one CL (in CL info list order).
struct NSkvnfRelDat {
  std::int32_t rsvA[2];     // cleared, not used
  std::int32_t numchild;
  std::int32_t* childidxP;  // positions of the children; for the first CL
                            // after the split: left ones, -1, right ones
  std::uint8_t used;        // taken while the children are ordered
};

// Orders the CL of a GUIDE area (after the level sort): tree by preId,
// the first CL's children split into left and right of it, directions
// against the parents, children as nearest chains, and the output order
// of CL_ARRANGE and PICK_ORDER; the chain of clPth is relinked in it. CL
// outside the first CL's tree follow, tree by tree in list order.
// 0; -1 input; -2 no memory; -3 tree; -4 directions; -5 child order;
// -6 output order (the chain is unchanged after a failure).
int NSkvnEdtSeqGd(NSplbfPthPts* clPth, NSkvnfCLInfHed* clInf);
// Children of every CL by preId (relation records cleared first), then the
// split of the first CL's children. 0; -1 input or an id outside 1 ..
// number of CL; -2 no memory; -3 split failed.
int NSkvnMakTreDt(NSplbfEltPPts** ideltP, NSkvnfCLInfHed* clInf, NSkvnfRelDat* relP);
// Splits the first CL's children into left, -1, right (by the side of
// their start points against the first CL). 0; 1 no children; -1 input;
// -2 no memory; -3 nearest point not found.
int NSkvnMakDivTr(NSplbfEltPPts** ideltP, NSkvnfRelDat* relP);
// Direction of every CL against its parent and the level flags (lvlFlg[L]
// 1 on even levels unless 1WAY); reversed CL and the end points of all.
// 0; -1 input; -2 parent not found; -3 direction not judged.
int NSkvnChgCLDir(NSkvnfCLInfHed* clInf, NSplbfEltPPts** ideltP, int count, const int* lvlFlg);
// Orders the children of every CL as a nearest-neighbour chain. 0; -1
// input; -2 no memory.
int NSkvnEdtDirLv(int count, NSplbfEltPPts** ideltP, NSkvnfRelDat* relP);
// Puts the pointer table into output order (CL_ARRANGE ON: branch by
// branch, OFF: level by level). 0; 1 the first CL has no children; -1
// input; -3 the order failed.
int NSkvnOutEdtCL(int count, NSplbfEltPPts** ideltP, NSkvnfRelDat* relP);
int NSkvnOutArrOf(int count, NSplbfEltPPts** ideltP, NSkvnfRelDat* relP);
int NSkvnOutArrOn(int count, NSplbfEltPPts** ideltP, NSkvnfRelDat* relP);

// ---------------------------------------------------------------------------
// CL editing and area orders of the path stage
// ---------------------------------------------------------------------------

// Edits the CL of one area of the LD ordering: level sort, CL order, closed
// CL entered next to the end of the CL before them, direction vectors,
// MEN pick feeds turned into LINE or SMOOTH (kept in the case record) and
// the KVN pick feeds. iofA[0] 1: the element paths live in the store and
// are put back under iofA[1], iofA[2]. 0; 1 the CL order failed; -1 input;
// -2 no memory; -3 vectors; -4 pick feeds; -5/-6 closed CL start; -7 level
// sort; -8 points not fetched; -9 not put back.
int NSkvnEdtCLPic(const int* iofA, NSplbfPthPts* hdr, NSkvnfCLInfHed* clInf);
// Area order of the path stage outside MD mode (island case: by nearness;
// otherwise the first area alone): CL editing and approach/retract per
// area, the case values restored after each. *resP: the joined path (island
// case) or the first area's own path. 0; -1 input; -2 next area; -3 start
// of its CL; -4 CL editing; -5 approach/retract; -6 joining; -99 debug
// path file points not allocated.
int NSkvnEdtSeqLD(const int* iofA, NSkvnfDivAreaHd* areas, NSplbfPthPts** resP);
// Area and CL order of an MD case: the walk through the area tree, the CL
// of every area ordered and joined by pick feeds (pick feeds over removal
// areas of mdAreas removed), approach and retract per area, and the area
// paths joined in *resP by PICK_ORDER. 0; -1/-2 input or no start area;
// -2 direction; -4..-7 pick feeds, removal, approach/retract; -8 joining;
// -9 next-area search; -10 no result header; -11..-16 points, storage,
// corrections. An area whose CL cannot be ordered is left out with a
// warning line.
int NSkvnEdtSeqMD(NSkvnfMidGudHd* mdAreas, NSkvnfDivAreaHd* areas, NSplbfPthPts** resP);
