// Boundary polylines, concave points and fillets.
#pragma once

#include <cstdint>

#include "kernel/base/ykernel.h"
#include "store/nsplb.h"

// Boundary elements of the ray vote (kernel/trim/ytrim.h).
struct YKioBndCrv;
struct YKioBndPnt;
struct YKioBndGap;
struct YKioCross;
struct YvfsPktTbl;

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
// Classifies one surface: *isFlt 1 for fillet types 1 to 4, with the curves
// through the section's start and end (a vertical line where that lies on a
// pole) and at the middle (null when it cannot be made). 0; -1 the fillet
// check failed; -2 pole information; -3 a line failed.
int NSbndFltAxis0(YSrf* srf, const double* window, const double* tolA, int* isFlt, int* type,
                  int* fltuv, double* rad, YCrv** crvpA);
// Frees the information with its records, surfaces and curves (null
// accepted). 0; -2.
int NSbndFreFltIf(NSbndfFltInf* inf);

// ---------------------------------------------------------------------------
// Perpendicular feet of a point on a trimmed surface
// ---------------------------------------------------------------------------
// Statuses of the searches: 0; 1 no foot (the list freed, *ps_head_p null);
// -1 a tolerance is 0; -2 ip_flag not 0 or 1; -3 max_num below 1 with
// ip_flag 0; -4 a surface of revolution whose straight profile lies on its
// axis; -9 the frame or foot of an infinite plane failed; -10 memory; -30
// the uv form of the boundaries or a search failed; -50 an unsupported
// surface kind. A negative status can come with the feet found before it.
// With ip_flag 1 only the foot nearest to ip stays; with 0 up to max_num
// distinct feet (closer than tol[0] counts as the same).
int NSbndyhps00(const double* point, YSrf* surface, int ip_flag, const double* ip,
                const double* tol, int max_num, YHead** ps_head_p);
// Adapters by surface kind: plane, cylinder, cone, sphere, tabulated
// cylinder, surface of revolution. 0 or a negative status.
int NSbndyhps00_01(const double* point, YSrf* surface, int ip_flag, const double* ip,
                   const double* tol, int max_num, YHead* list);
int NSbndyhps00_02(const double* point, YSrf* surface, int ip_flag, const double* ip,
                   const double* tol, int max_num, YHead* list);
int NSbndyhps00_03(const double* point, YSrf* surface, int ip_flag, const double* ip,
                   const double* tol, int max_num, YHead* list);
int NSbndyhps00_04(const double* point, YSrf* surface, int ip_flag, const double* ip,
                   const double* tol, int max_num, YHead* list);
int NSbndyhps00_05(const double* point, YSrf* surface, int ip_flag, const double* ip,
                   const double* tol, int max_num, YHead* list);
int NSbndyhps00_06(const double* point, YSrf* surface, int ip_flag, const double* ip,
                   const double* tol, int max_num, YHead* list);
// The foot on an infinite plane, always registered (no in/out test).
int NSbndyhpsT0(const double* point, YSrf* surface, const double* tol, double* dist,
                YHead* list);
// Registers the candidate uv: 0 handled (kept or dropped); 1 kept and the
// list now holds max_num feet (ip_flag 0 only); negative on failure.
int NSbndyhpsP4(const double* uv, YSrf* surface, int ip_flag, const double* ip,
                const double* tol, int max_num, YHead* list);
// Fills one foot: its folded uv, its point and, with in/out result 1, a
// copy of the boundary datum. 0; -10.
int NSbndyhpsP4_01(const double* uv, const double* xyz, const YPcbData* pcb, int inout,
                   YPsData* datum);

// Closed forms: candidate parameters (near foot first, far foot second).
// R1 plane: 0, 1 the axes are parallel. R2 cylinder, R3 cone (slope s),
// R4 sphere: 0, 1 on the axis or at the centre.
int NSbndyhpsR1(const double* point, const double* o, const double* x, const double* y,
                const double* tol, double* uv);
int NSbndyhpsR2(const double* point, const double* c, const double* bx, const double* by,
                const double* bz, double radius, const double* tol, double uv[2][2]);
int NSbndyhpsR3(const double* point, const double* q, const double* bx, const double* by,
                const double* bz, double slope, const double* tol, double uv[2][2]);
int NSbndyhpsR4(const double* point, const double* c, const double* bx, const double* by,
                const double* bz, const double* tol, double uv[2][2]);
// Searches over the analytic kinds; 0 or a negative status.
int NSbndyhpsP11(const double* point, const double* o, const double* x, const double* y,
                 YSrf* surface, int ip_flag, const double* ip, const double* tol, int max_num,
                 YHead* list);
int NSbndyhpsP12(const double* point, const double* c, const double* bx, const double* by,
                 const double* bz, double radius, YSrf* surface, int ip_flag, const double* ip,
                 const double* tol, int max_num, YHead* list);
int NSbndyhpsP13(const double* point, const double* q, const double* bx, const double* by,
                 const double* bz, double slope, double scale, double offset, YSrf* surface,
                 int ip_flag, const double* ip, const double* tol, int max_num, YHead* list);
int NSbndyhpsP14(const double* point, const double* c, const double* bx, const double* by,
                 const double* bz, YSrf* surface, int ip_flag, const double* ip,
                 const double* tol, int max_num, YHead* list);
// One foot on the circle of an axis point (v given, u set): 0, 1 on a
// boundary, negative on failure.
int NSbndyhpsQ1(YSrf* surface, int ip_flag, double angle, const double* tol, double* uv);
// One foot on a sphere seen from its centre. 0 or negative.
int NSbndyhpsQ2(YSrf* surface, int ip_flag, const double* ip, const double* tol, double* uv);

// Newton searches on tabulated cylinders, surfaces of revolution and free
// surfaces. Drivers: 0 or negative; one interval or patch: 0, 1 stop (the
// list is full), negative; one search: 0 converged, 1 no foot, negative.
int NSbndyhpsP1(const double* point, YSrf* surface, int ip_flag, const double* ip,
                const double* tol, int max_num, YHead* list);
int NSbndyhpsP1_01(const double* point, double tl, double th, const YTbcAtr* atr, int ip_flag,
                   const double* ip, const double* tol, int max_num, YSrf* surface,
                   YHead* list);
int NSbndyhpsP1_02(const double* point, const YTbcAtr* atr, double t0, double tl, double th,
                   double eps, double* uv);
int NSbndyhpsP1_03(const double* point, const YBcrv* bcrv, const double* n, double t, double* f,
                   double* df, double* v);
int NSbndyhpsP2(const double* point, YSrf* surface, int ip_flag, const double* ip,
                const double* tol, int max_num, YHead* list);
int NSbndyhpsP2_01(double rp, double zp, const double* e, double tl, double th,
                   const YRvlAtr* atr, int ip_flag, const double* ip, const double* tol,
                   int max_num, YSrf* surface, YHead* list);
int NSbndyhpsP2_02(double rp, double zp, const double* e, const YRvlAtr* atr, double t0,
                   double tl, double th, double eps, double* uv);
int NSbndyhpsP2_03(double rp, double zp, const YBcrv* bcrv, const double* a, const double* axis,
                   double t, double* f, double* df, double* c);
int NSbndyhpsP3(const double* point, YSrf* surface, int ip_flag, const double* ip,
                const double* tol, int max_num, YHead* list);
// One Bezier patch [ul, uh] x [vl, vh] of the free surface, searched from
// its centre and its converged foot registered: NSbndyhpsP3_01 an ordinary
// patch (bounds a rounding step inside it), NSbndyhpsP3_03 a patch on a
// pole edge. tbl_flag 1 evaluates through the packet table. 0; 1 the list
// is full; negative on failure.
int NSbndyhpsP3_01(const double* point, YSrf* surface, int tbl_flag, YvfsPktTbl* table, double ul,
                   double uh, double vl, double vh, int ip_flag, const double* ip, const double* tol,
                   int max_num, YHead* list);
int NSbndyhpsP3_03(const double* point, YSrf* surface, int tbl_flag, YvfsPktTbl* table, double ul,
                   double uh, double vl, double vh, int ip_flag, const double* ip, const double* tol,
                   int max_num, YHead* list);
// The Newton search for a foot of point from start within [lo, hi]: on an
// ordinary patch (NSbndyhpsP3_02; a step leaving the bounds is clamped,
// the third exit in a row gives up) and next to a pole with normalised
// derivatives (NSbndyhpsP3_04; the sixth exit in a row gives up). 0
// converged (*uv; within half the distance tolerance of the point, a step
// below eps, or S - point along the normal within the angle tolerance); 1
// no foot in 20 iterations; negative from the evaluation.
int NSbndyhpsP3_02(const double* point, const YBsrf* bsrf, int tbl_flag, YvfsPktTbl* table,
                   const double* start, const double* lo, const double* hi, double eps,
                   const double* tol, double* uv);
int NSbndyhpsP3_04(const double* point, const YBsrf* bsrf, int tbl_flag, YvfsPktTbl* table,
                   const double* start, const double* lo, const double* hi, double eps,
                   const double* tol, double* uv);

// ---------------------------------------------------------------------------
// Fillet-axis test
// ---------------------------------------------------------------------------
// Whether pntA is the centre of the fillet's section through its foot on
// srf (*center_flgP 1, radius *radP), whether the foot lies in the face
// (*inpnt_flgP 1), and the largest difference of the distances to the
// section's ends and a third section point (*distP; above distol rejects).
// crvpA[2], the fillet's middle curve, may be null; fltuv is the parameter
// the section holds constant. -1 when a result list cannot be freed, else
// 0 (a failing kernel call leaves the flags 0).
int NSbndFltAxis1(YSrf* srf, const double* pntA, double distol, YCrv* const* crvpA, int fltuv,
                  const double* tol, int* center_flgP, double* radP, int* inpnt_flgP,
                  double* distP);

// ---------------------------------------------------------------------------
// In/out test of a parameter point by ray voting, and a bounded 2D line
// against a 2D curve
// ---------------------------------------------------------------------------
// 0 inside, 1 on a boundary, 2 outside, 3 undecided; -1 a tolerance not
// above 0; other negative statuses on failure. pcb, when given, receives
// the boundary datum of result 1 and is not cleared otherwise.
int NSbndykio00P0(YSrf* surface, const double* uv, const double* tol, YPcbData* pcb);
int NSbndykioP0(YSrf* surface, const double* uv, const double* tol, YPcbData* pcb);
// One ray of the vote from origin towards target over the boundary data of
// ykioP1: 0 inside or 2 outside (decided by a clear crossing of a curve),
// 0 also when a point segment or a slit is met first; 4 inside or 6
// outside (a crossing nearly along the ray, or closely followed by the
// next: a vote only), 3 no crossing nearer than 1.1 times the target's
// distance, or no side to tell (a vote); -30 a callee failed.
int NSbndykioP0_01(const double* period, const double* origin, YSrf* surface, const double* tol,
                   const double* prm_tol, int n_crv, const YKioBndCrv* crv, int n_pnt,
                   const YKioBndPnt* pnt, int n_gap, const YKioBndGap* gap, const double* target);
// The nearest and the second-nearest crossing of the ray origin + s direc
// with the boundary points, the open gaps and the curves (all but the
// element t_off, n_off; -1, -1 none) into cross_p, whose dist and dist_2
// bound the search on entry. 0; -30 a crossing search failed.
int NSbndykioP0_02(const double* period, int n_pnt, const YKioBndPnt* pnt, int n_crv,
                   const YKioBndCrv* crv, int n_gap, const YKioBndGap* gap, int t_off, int n_off,
                   const double* prm_tol, const double* origin, const double* direc,
                   YKioCross* cross_p);
// Crossings of origin + s direc, s in [lb, ub], with a 2D curve: 0; 1 the
// curve kind is not handled; for a free curve with max_num 0 the bound
// state of its range (0 bounded, 1 open above, 2 open below, 3 both); -1 a
// negative tolerance; -2 not a plane curve; -3 max_num below 0; -30.
int NSbndyxcc00P1(const double* origin, const double* direc, double lb, double ub, YCrv* curve,
                  int max_num, double ptol, int* nt, double* t1, double* t2, double* pnt);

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
// The list's entries as a new scan polyline with its box and scan
// coordinates. 0; -1, -2 memory; -3 more entries than numHekoPnt; -4 fewer.
int NSbndCreHeSP(int scnDir, int numHekoPnt, const NSbndfHekoLst* list, NSscnfScnPlyL** plyP);
// Appends a copy of a point to the list. 0; -1.
int bndGHPSub00(const NSplbfPlyLPnt* pnt, NSbndfHekoLst** listP);
// Appends the representative pairs of n pending runs (pairs runA[i],
// runA[i] + 1); *added the points appended. 0; -1.
int bndGHPSub01(int n, const int* runA, const NSplbfPlyLPnt* pnt, NSbndfHekoLst** listP,
                int* added);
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
// The marking of one polyline (scnDir 0 scan lines along x, 1 along y). 0;
// -1 memory; -2 freeing the marks; -3 a bad scnDir; -4 a fillet run
// failed; NSbndChkHeko's statuses.
int NSbndSetHek10(int numPnt, NSplbfPlyLPnt* pntA, int scnDir, const NSbndfFltInf* flt, int mode);
// 1 when the pair i, i + 1 is no concave point after all (its two contacts
// lie along one straight boundary, or far from it), 0 when it is; -1 type
// inquiry; -2 entity read; -3, -4 loop inquiries; -5 curve conversion; -6
// nearest point; -7 free; -8 tangent.
int NSbndChkHeko(int i, const NSplbfPlyLPnt* pntA);
// The tool centre at polyline parameter t (point index plus fraction).
void NSbndPlyPrmPt(double tol, int numPnt, const NSplbfPlyLPnt* pntA, double t, double* pnt);
// The point halfway along the polyline between the parameters t1 and t2,
// with its parameter.
void NSbndPlyMidPt(double tol, int numPnt, const NSplbfPlyLPnt* pntA, double t1, double t2,
                   double* pnt, double* t);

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
struct NSkvnfBndSlvPrm;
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
// The settings a stage reads: those of its context, else the module's start
// values (condist 0) for a null context or one without settings.
const NSkvnfBndSlvPrm* NSbndSlvPrm(const NSbndfCtx* ctx = nullptr);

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
// One node of the ND list: a trace line and its done flag (0 it goes on to
// the connection, 1 it was dropped).
struct NSbndfCrDND {
  NSbndfTrcLin* linSP;
  std::int32_t done;
  NSbndfCrDND* next;
  NSbndfCrDND* prev;
};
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
