// Boundary polylines, concave points and fillets.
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
// Boundary (ridge) polylines driver
// ---------------------------------------------------------------------------
struct NSbndfKukInf;
struct NSbndfTrcDat;
struct NSbndfPntTrcDat;
struct NSkvnfCalCnd;
struct NSprmfTool;
struct NScmnfTarShp;
// The ridge lines of the concave points of both scan directions (setA[0]
// along x, setA[1] along y). 0 with *resultP; 1 none; -1 no work page; -3
// the grid; -4 the block table; -5 the trace; -6 the detail calculation
// (a line on standard output for each negative status).
int NSbndCreBPly(NSscnfScnSet** setA, NSbndfRidLinMng** resultP);
// The block table of the registered points (0; 1 no trace possible;
// negative on failure), the trace of the concave points (0, 1 or
// negative), and the detail calculation that joins, projects and connects
// the trace lines into the ridge-line data.
int NSbndCrTBHdr(void* page, const NSbndKukakuDef* grid, const NSscnfScnSet* setX,
                 const NSscnfScnSet* setY, NSbndfHekInf** tblP, NSbndfKukInf** kukP);
int NSbndCrTTrcMn(void* page, const NSscnfScnSet* setX, const NSscnfScnSet* setY,
                  NSbndfHekInf* tbl, NSbndfKukInf* kuk, const NSplbTol* tolRec, double diameter,
                  NSbndfTrcDat** trcP, NSbndfPntTrcDat** pntTrcP);
int NSbndCrDMain(void* page, NSkvnfCalCnd* cal, NSprmfTool* tool, NScmnfTarShp* tarShp,
                 const NSbndKukakuDef* grid, NSbndfHekInf* tbl, NSbndfKukInf* kuk,
                 NSbndfPntTrcDat* pntTrc, NSbndfTrcDat* trc, NSbndfRidLinMng** resultP,
                 int* statusP);
