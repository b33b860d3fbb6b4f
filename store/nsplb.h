// Polyline store: paths of a run kept as polylines under a type, group and
// logical address, in one memory page per type that spills into files.
#pragma once

#include <cstddef>
#include <cstdint>

// Polyline tolerances.
struct NSplbTol {
  double tolA[2];  // distance and angle (radians) tolerance
  double linetol;
  double parltol;
  double verttol;
  double hekktol;
};

// ---------------------------------------------------------------------------
// Records
// ---------------------------------------------------------------------------

// One point of a polyline or tool path: 96 bytes, the same bytes in memory,
// in the spill files and in the CL dump file. The store carries the flags
// unchanged; their values belong to the stages that set them.
struct NSplbfPlyLPnt {
  std::int32_t figId;       // entity id of the figure the point comes from
  std::uint8_t shapetyp;    // shape class
  std::uint8_t ccvflg;      // concave/convex flag
  std::uint8_t negflg;      // negative-angle flag
  std::uint8_t fltflg;      // flat flag
  std::uint8_t invflg;      // invalid-interval flag
  std::uint8_t figtyp;      // figure class
  std::uint8_t arcdir;      // direction of rotation of an arc
  std::uint8_t movtyp;      // motion type
  std::uint8_t zchgflg;     // z-change flag
  std::uint8_t zchglflg;    // local z-change flag
  std::uint8_t cutflg;      // cut flag
  std::uint8_t extflgA[7];  // further flags of the machining stages
  std::uint8_t d1flg;
  std::uint8_t d2flg;
  std::uint8_t tgtflg;  // target flag
  std::uint8_t pnttyp;  // point type
  std::uint8_t rsvA[5];
  std::uint8_t auxflg;  // tool travel direction of 5-axis points
  double xyA[2];        // 2D working coordinates
  double cpntA[3];      // tool centre C
  double tpntA[3];      // contact point T (posture on 5-axis points)
};
static_assert(sizeof(NSplbfPlyLPnt) == 96);
static_assert(offsetof(NSplbfPlyLPnt, shapetyp) == 4 && offsetof(NSplbfPlyLPnt, cutflg) == 14);
static_assert(offsetof(NSplbfPlyLPnt, extflgA) == 15 && offsetof(NSplbfPlyLPnt, d1flg) == 22);
static_assert(offsetof(NSplbfPlyLPnt, pnttyp) == 25 && offsetof(NSplbfPlyLPnt, auxflg) == 31);
static_assert(offsetof(NSplbfPlyLPnt, xyA) == 32 && offsetof(NSplbfPlyLPnt, cpntA) == 48);
static_assert(offsetof(NSplbfPlyLPnt, tpntA) == 72);

// Store address of one filed polyline. logicadr = address * 100 + area
// (area 1..99 a spill file, 0 the page); it is compared as unsigned.
struct NSplbfIofAdr {
  std::int32_t typno;
  std::int32_t grpno;
  std::int32_t logicadr;
  std::int32_t numpnt;
};
static_assert(sizeof(NSplbfIofAdr) == 16);

// Put/get records: every one begins with its store address. Plytypes 0, 1,
// 3, 4, 5 and 7 (an element path) share the first layout.
struct NSplbfIofPly {
  NSplbfIofAdr iofAdr;
  std::int32_t numPnt;
  NSplbfPlyLPnt* pntsSP;
};

// Plytype 2: a pair of polylines of equal length.
struct NSplbfIofPly2 {
  NSplbfIofAdr iofAdr;
  NSplbfIofAdr iofAdr2;
  std::int32_t numPnt;
  NSplbfPlyLPnt* pntsSP;
  NSplbfPlyLPnt* pnts2SP;
};

// Plytype 6: one further word before the points.
struct NSplbfIofPly6 {
  NSplbfIofAdr iofAdr;
  std::int32_t numPnt;
  std::int32_t word;
  NSplbfPlyLPnt* pntsSP;
};

// One element path (one polyline of a tool path). Its stored form (CL dump
// file) is 376 bytes with 4-byte pointer slots at 20 and 368; in memory the
// pointers are native, and every field between them sits at its stored
// offset plus NSPLB_ELT_SHIFT, so the block from `setNo` to `nextSP` is the
// stored block from 24 to 368 byte for byte.
struct NSplbfEltPPts {
  NSplbfIofAdr iofAdr;
  std::int32_t numPnt;
  NSplbfPlyLPnt* pntsSP;  // null while the points are in the store
  std::int32_t setNo;     // number set by the maker of the element
  std::int32_t reladr;    // relative address of the element in its group
  std::uint8_t itfflg;    // interference flag (1 interfering)
  std::uint8_t rsv33;
  std::uint8_t hosflg;  // tool radius compensation instruction (1..4, 0 none)
  std::uint8_t cntflg;  // contact flag
  std::uint8_t pthtyp;  // path type
  std::uint8_t movtyp;  // motion type; 3 a cutting element
  std::uint8_t fedflg;  // flags mapped into the output element path
  std::uint8_t outflg;
  std::uint8_t opnflg;  // open/closed flag
  std::uint8_t islflg;  // island/pond flag
  std::uint8_t pntdir;  // point-order direction
  std::uint8_t rsvA1[6];
  std::uint8_t pathtype2;   // basic path subtype (1..10)
  std::uint8_t prsconnect;  // connection kind between processes (1 connected)
  std::uint8_t rsvA2[53];
  double outval;       // value mapped into the output element path
  double hosval;       // radius compensation offset
  double boxAA[3][2];  // minimum and maximum of x, y, z
  double stVctA[3];    // unit direction at the start
  double edVctA[3];    // unit direction at the end
  double stPntA[3];    // tool centre of the first point
  double edPntA[3];    // tool centre of the last point
  double wrkA1[3];     // fields of the machining stages
  double wrkA2[2];
  double wrkD1;
  double wrkD2;
  std::uint8_t wrkFlgA[40];
  std::uint8_t rsvA3[8];
  NSplbfEltPPts* nextSP;  // next element of the same tool path
  std::int32_t typnum;    // type number
};
constexpr std::size_t NSPLB_ELT_SHIFT = 8;  // memory offset minus stored offset
constexpr std::size_t NSPLB_ELT_STORED = 376;
static_assert(offsetof(NSplbfEltPPts, numPnt) == offsetof(NSplbfIofPly, numPnt));
static_assert(offsetof(NSplbfEltPPts, pntsSP) == offsetof(NSplbfIofPly, pntsSP));
static_assert(offsetof(NSplbfEltPPts, setNo) == 24 + NSPLB_ELT_SHIFT);
static_assert(offsetof(NSplbfEltPPts, itfflg) == 32 + NSPLB_ELT_SHIFT);
static_assert(offsetof(NSplbfEltPPts, pntdir) == 42 + NSPLB_ELT_SHIFT);
static_assert(offsetof(NSplbfEltPPts, pathtype2) == 49 + NSPLB_ELT_SHIFT);
static_assert(offsetof(NSplbfEltPPts, outval) == 104 + NSPLB_ELT_SHIFT);
static_assert(offsetof(NSplbfEltPPts, boxAA) == 120 + NSPLB_ELT_SHIFT);
static_assert(offsetof(NSplbfEltPPts, edPntA) == 240 + NSPLB_ELT_SHIFT);
static_assert(offsetof(NSplbfEltPPts, wrkFlgA) == 320 + NSPLB_ELT_SHIFT);
static_assert(offsetof(NSplbfEltPPts, nextSP) == 368 + NSPLB_ELT_SHIFT);

// Header of one tool path: 112 bytes as stored, and so in memory.
struct NSplbfPthPts {
  double boxAA[3][2];
  double stPntA[3];
  double edPntA[3];
  std::int32_t numEltPPts;
  NSplbfEltPPts* eltPPtsSP;  // first element, the others chained by nextSP
};
static_assert(sizeof(NSplbfPthPts) == 112);
static_assert(offsetof(NSplbfPthPts, stPntA) == 48 && offsetof(NSplbfPthPts, numEltPPts) == 96);
static_assert(offsetof(NSplbfPthPts, eltPPtsSP) == 104);

// ---------------------------------------------------------------------------
// Operations
// ---------------------------------------------------------------------------
// Statuses: 0 success; 1 no room (the page, every spill file and a new one
// cannot take the polyline); -101..-106 an argument out of range or null;
// -121 not initialised (in NSplbIofInt: already); -122 type not open (in the
// opening calls: already open); -133/-134 group table or record missing;
// -145 page inconsistent; -153 directory inconsistent; -201/-202/-207/-208/
// -209/-213 a spill file cannot be opened/closed/read/written/positioned/
// removed; -321/-322/-323 memory cannot be allocated/grown/freed; -401 no
// polyline at that address; -402..-405 address out of range (type, group,
// logical address, point count); -406 plytype does not suit; -407 point
// count not above 0; -408 no logical address; -409 no point array.

int NSplbIofInt();
// Opens types 1..numply with numgrpA[i] groups for type i + 1.
int NSplbIofPlIoI(int numply, int* numgrpA);
// Opens type 0 (temporary polylines) with numgrp groups.
int NSplbIofTpIoI(int numgrp);
// Files the points of the record (plytype 1..7) and takes over its array.
int NSplbIofPlPtA(int typno, int grpno, int plytype, void* pthP);
// Files a temporary polyline (an NSplbfIofPly) in type 0.
int NSplbIofTpPtA(int grpno, void* plyP);
// Gets the points at the record's address into a new array (user id 74641).
int NSplbIofPlGtA(void* pthP);
int NSplbIofTpGtA(void* plyP);
// Deletes one group's polylines, or with grpno 0 those of every group.
int NSplbIofPlDel(int typno, int grpno);
int NSplbIofTpIoT();
int NSplbIofPlIoT();
int NSplbIofTrm();

// ---------------------------------------------------------------------------
// Thinning, collapsing and end extension of polylines
// ---------------------------------------------------------------------------
// All work on the tool centres. Pitch bounds of 1e-14 or less are off; both
// on with maxPch below 2 minPch is inconsistent.
struct NSkvnfCalCnd;

// Thins numPlyPnt points (dir 0 from the first, else from the last) within
// TOLERANCE / 2 of the chords and the LINE_MIN/LINE_MAX pitch bounds into a
// new array (user id 76900) in the input's order. 0; 1 a spacing outside
// the bounds was accepted; -1 fewer than 2 points; -2 no memory for the
// pointer array; -3/-4 the first/second pass failed; -5 no memory for the
// result; -6/-7 a work list cannot be freed.
int NSplbThnPlyL(int numPlyPnt, const NSplbfPlyLPnt* plyPntSP, int dir, const NSkvnfCalCnd* calCnd,
                 int* numThnPntP, NSplbfPlyLPnt** thnPntSPP);
// First pass over the n points of pntA: the kept positions in a new list
// (user id 76901). 0; 1 a spacing outside the bounds was accepted; -1
// inconsistent bounds; -2 no memory.
int NSplbThnPly01(int n, const NSplbfPlyLPnt* const* pntA, double thinTol, double angTol,
                  double minPch, double maxPch, int* cntP, int** posAP);
// Second pass: moves or removes the kept point before the end when it lies
// closer than minPch to the end. 0; 1 it was removed; -1 inconsistent bounds.
int NSplbThnPly02(const NSplbfPlyLPnt* const* pntA, int* cntP, int* posA, double minPch,
                  double maxPch);
// The first pass and the whole thinning in a plane: plane -1 in space, 1 in
// (y, z), 0 in (x, z); uid tags the kept list (first pass) or the result.
int NSplbThnFst(int plane, int n, const NSplbfPlyLPnt* const* pntA, double thinTol,
                double minPch, double maxPch, std::int32_t uid, int* cntP, int** posAP);
int NSplbThnDrv(int plane, int numPlyPnt, const NSplbfPlyLPnt* plyPntSP, int dir,
                const NSkvnfCalCnd* calCnd, std::int32_t uidRes, std::int32_t uidLst,
                int* numThnPntP, NSplbfPlyLPnt** thnPntSPP);
// True when both pitch bounds are on and maxPch is below 2 minPch.
bool NSplbPchBad(double minPch, double maxPch);

// Collapses in place runs of points standing on one spot in x and y unless
// they make a vertical step above deldst. 0; -1 null array.
int NSplbDlpPlyL(int* numPlyPntP, NSplbfPlyLPnt* plyPntSP, double deldst);
// Removes repeated points of a merged scan polyline in place and pairs up
// coincident tool centres. 0; -1 null array; -2 no memory.
int NSplbDlpPlyL2(int* numPlyPntP, NSplbfPlyLPnt* plyPntSP, double tol);
// Extends the polyline of plyP (a record laid out as NSplbfIofPly) at its
// ends down onto the line of numLin points. 0; -1 lntol below 1e-14; -2 no
// memory for the new array (the polyline is left unchanged).
int NSplbAddPlyFk(int numLin, const double (*linA)[3], void* plyP, double chkdist, double dzdist,
                  double lntol);

// ---------------------------------------------------------------------------
// Crossing of two 2D segments, merge of two polylines, CL meeting
// ---------------------------------------------------------------------------

// Meets segment st1-ed1 with st2-ed2 within tol: the number of meeting points
// (0, 1, 2 for an overlap); -1/-2 segment 1/2 shorter than tol. stat: 0
// inside, 1 at the start, 2 at the end of the segment. Untraced.
int NSplbMrgCrsLN(const double* st1A, const double* ed1A, const double* st2A, const double* ed2A,
                  double tol, std::int32_t* stat1A, double* par1A, std::int32_t* stat2A,
                  double* par2A, double (*uvA)[2]);

// Work point of a merge line (and uv point of the gouge removal).
struct NSplbfMrgWkPnt {
  std::int32_t index;  // input point it stands for; -1 a made point
  std::int32_t count;  // following input points merged into it
  double u;            // along the scan line
  double v;            // height
};
static_assert(sizeof(NSplbfMrgWkPnt) == 24);

// The point of segment p1-p2 at u (index -1). 0; -1 null result; -2 the
// segment is vertical; -3 u is off the segment.
int NSplbMgZCalPT(const NSplbfMrgWkPnt* p1, const NSplbfMrgWkPnt* p2, double u,
                  NSplbfMrgWkPnt* resP);

// Merges two polylines of one scan plane (scnDir 0: u = x, 1: u = y) into
// their upper envelope (new array, the caller's). 0 merged; 1 they do not
// overlap; 2 the second lies under the first; -1 bad input; -2 memory; -4,
// -5, -6, -9, -10 a step failed. Only box2[5] (z max of the second) is read.
int NSplbMrgPlyL2(int num1, NSplbfPlyLPnt* ply1SP, int num2, NSplbfPlyLPnt* ply2SP, void* spare,
                  const double* box2, int* endnoP, int scnDir, int spare1, int spare2,
                  int spare3, int* numMrgPlyP, NSplbfPlyLPnt** mrgPlySPP);

// Meets two CL segments p1-p2 and p3-p4 in x and y: *cptflgP 0 apart, 1 one
// crossing, 2 overlap, 3 a common end point only, with the point in cptA.
// Always 0.
int NSplbMrgCll10(const double* p1A, const double* p2A, const double* p3A, const double* p4A,
                  const NSplbTol* tolSP, int* cptflgP, double* cptA);
// Back, forward and mean direction at a position of a polyline, measured
// over dist. 0 both, 1 back only, 2 forward only, 3 neither, -1 bad input.
int NSplbCalVec01(int dim, const NSplbTol* tolSP, int closed, int numPnt,
                  const NSplbfPlyLPnt* pnts, double dist, int SpecFlag, double Parm,
                  double* PntP, double* backA, double* fwdA, double* meanA);

// ---------------------------------------------------------------------------
// Gouge removal of folded scan polylines
// ---------------------------------------------------------------------------
// A scan polyline that folds back in its scan plane (u along the scan line,
// v the tool-centre height) is replaced by its upper envelope. All work
// records live in the polyhedron work arena (NSglbPhWrkGet), which the entry
// empties when it starts and frees when it ends.

// A point of the scan plane.
struct NSplbfGujUV {
  std::int32_t id;     // input point number; -1 a made point
  std::int32_t refId;  // index in the thinned list (u-sorted copy)
  double u;
  double v;
};
static_assert(sizeof(NSplbfGujUV) == sizeof(NSplbfMrgWkPnt));

// A point of a line piece.
struct NSplbfGujPnt {
  std::int32_t pntAtr;  // 0 input point, 1 gouge-made, 2 pass point
  std::int32_t pntNo;   // input point it belongs to
  NSplbfGujUV pnt;
};

// One piece of the polyline inside one interval.
struct NSplbfGujLin {
  std::int32_t id;
  std::int32_t vtFlg;      // 1 vertical
  std::int32_t dirFlg;     // vertical: 1 runs down; else 1 runs to larger u
  std::int32_t useFlg;     // 1 a candidate of the envelope
  std::int32_t vMaxFlg;    // 1 starts at the current gouge start height
  std::int32_t addLinFlg;  // 1 a connecting vertical line
  std::int32_t linNoA[2];  // input points of the segment
  NSplbfGujPnt gujSt;      // where the envelope may enter the line
  NSplbfGujUV boxMin;
  NSplbfGujUV boxMax;
  NSplbfGujPnt linSt;  // upper end (vertical) or smaller-u end
  NSplbfGujPnt linEd;
};

// An interval of the scan line.
struct NSplbfGujKkn {
  std::int32_t kknNo;
  std::int32_t vtRng;  // 1 the vertical-line interval at the end
  double stAxs;
  double edAxs;
  std::int32_t linMax;
  std::int32_t numLin;
  std::int32_t numUse;
  NSplbfGujLin* linA;
};

// Gouge line header: the intervals of a polyline or of a search result.
struct NSplbfGujLinHed {
  std::int32_t scnDir;  // 1 scan direction 0, 3 scan direction 1
  double scnPos;
  std::int32_t numKkn;
  std::int32_t numSetKkn;  // intervals holding at least one line
  double uMin;
  double uMax;
  NSplbfGujKkn* kknA;
};

// Vertical-line data of the thinned polyline.
struct NSplbfGujVtL {
  std::int32_t numVT;
  std::int32_t opclFlg;  // 1 open, 0 closed
  std::int32_t mtxSize;
  std::int32_t* vtFlgP;  // 1 the segment from the point on is vertical
};

// A boundary between intervals.
struct NSplbfGujBnd {
  std::int32_t pntNo;  // index in the thinned list
  double pos;
};

// The first crossing of the v-max line.
struct NSplbfGujCrs {
  std::int32_t linId;
  std::int32_t crsPos;  // 0 inside the line, 2 at its end
  double par;
  NSplbfGujUV pnt;
};

// The result line handed to the caller (BmFreeArea the record; the point
// array is the caller's too).
struct NSplbfGujRtnLin {
  std::int32_t opclflg;  // 1 first and last points coincide
  std::int32_t numPlyPnt;
  NSplbfPlyLPnt* pntA;
};

// Removes the gouges of a scan polyline (code 1, 2: u = x; 3, 4: u = y).
// The offset and the tolerance record are passed on by some callers and
// not read. 0 with *numLinP 1 and the result line; -1 bad input; -2 code not
// 1..4; -3 thinning (-4 a point off the scan plane); -4 intervals; -5
// gouge search; -6 editing; -7 work arena; -8 copy of an unfolded line.
// On failure *rtnLinSPP is null and nothing is left allocated.
int NSplbMgZItfMn(int numPlyPnt, NSplbfPlyLPnt* pntA, int scnDirCode, double unusedOfs,
                  const void* unusedTol, int* numLinP, NSplbfGujRtnLin** rtnLinSPP);

// The comb sort of the store and the scan module: the gap starts at the
// count and shrinks by 10/13 before each pass (0 becomes 1, 9 and 10 become
// 11); passes repeat while one swapped or the gap is above 1. swapIf(i, j)
// with i < j swaps the two entries when the later belongs first and says so.
// Not stable.
template <class SwapIf>
void NSplbComb(int count, SwapIf swapIf) {
  int gap = count;
  bool swapped = false;
  do {
    gap = static_cast<int>(gap * 0.7692307692307692);
    if (gap == 0) gap = 1;
    if (gap == 9 || gap == 10) gap = 11;
    swapped = false;
    for (int i = 0; i + gap < count; ++i) {
      if (swapIf(i, i + gap)) swapped = true;
    }
  } while (swapped || gap > 1);
}
