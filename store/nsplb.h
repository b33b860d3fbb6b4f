// Polyline store: paths of a run kept as polylines under a type, group and
// logical address, in one memory page per type that spills into files; the
// thinning, merge and gouge removal of polylines with the chord and pitch
// tests the scan module's thinning shares; and the debug dumps of the run.
// The polyline point record (NSplbfPlyLPnt) is the model's (model/nsglb.h).
#pragma once

#include <cstddef>
#include <cstdint>

#include "model/nsglb.h"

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
// 3, 4, 5 and 7 (an element path) share this layout; those of plytypes 2
// and 6 are the store's own (store/plb_internal.h).
struct NSplbfIofPly {
  NSplbfIofAdr iofAdr;
  std::int32_t numPnt;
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
// The first pass and the whole thinning in a plane: plane -1 in space, 1 in
// (y, z), 0 in (x, z); uid tags the kept list (first pass) or the result.
int NSplbThnFst(int plane, int n, const NSplbfPlyLPnt* const* pntA, double thinTol,
                double minPch, double maxPch, std::int32_t uid, int* cntP, int** posAP);
int NSplbThnDrv(int plane, int numPlyPnt, const NSplbfPlyLPnt* plyPntSP, int dir,
                const NSkvnfCalCnd* calCnd, std::int32_t uidRes, std::int32_t uidLst,
                int* numThnPntP, NSplbfPlyLPnt** thnPntSPP);
// True when both pitch bounds are on and maxPch is below 2 minPch.
bool NSplbPchBad(double minPch, double maxPch);

// The chord test of a greedy thinning that keeps a base position i and
// moves the end j forward: 0 when every point strictly between i and j
// lies within tol of the chord of their tool centres (in space for plane
// -1, in (y, z) for plane 1, in (x, z) for plane 0), else 1, bit for bit
// the answers of the plain chord tests. The points already found within
// the chord of an earlier end of the same base are kept as a group bound
// (their offsets along and across one reference direction and their largest
// distance from the base); a new end whose chord turns so little from that
// direction that the bound, less a margin far above rounding, proves them
// all within tol is decided by the new points alone. Otherwise every point
// is walked and the group is taken again along the new chord. Long runs
// within the tolerance are so no longer walked again for every new end.
class ScnChordRun {
public:
  ScnChordRun(int plane, const NSplbfPlyLPnt* const* pntA, double tol)
      : plane_(plane), pntA_(pntA), tol_(tol) {}
  int Test(int i, int j);

private:
  int dims() const { return plane_ < 0 ? 3 : 2; }
  // Point k as a vector from the base, in the test's coordinates.
  void offset(int k, const double* a, double* w) const;
  // 1 when point k fails the exact test against the chord (a, d, l).
  int fails(int k, const double* a, const double* d, double l) const;
  // Takes point k into the group bound along ref_.
  void take(int k, const double* a);

  int plane_;
  const NSplbfPlyLPnt* const* pntA_;
  double tol_;
  int base_ = -1;     // the base of the group; -1 none
  int last_ = -1;     // the group holds base_ + 1 .. last_
  double ref_[3] = {0.0, 0.0, 0.0};
  double sMin_ = 0.0, sMax_ = 0.0;  // offsets along ref_
  double hMax_ = 0.0;  // largest square of the distance from the line of ref_
  double wMax_ = 0.0;  // largest square of the distance from the base
  double aMax_ = 0.0;  // largest coordinate of the base, for the margin
};
// Pitch test of the tool centres at i and j: 1 closer than minPch, 2 farther
// than maxPch, else 0 (a bound of 1e-14 or less is off).
int scnChkThnPch(const NSplbfPlyLPnt* const* pntA, int i, int j, double minPch, double maxPch);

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

// ---------------------------------------------------------------------------
// Debug dumps: the debug path table of the run with the block layer of its
// files, and the polyline dumps of the snap output. The driver makes the
// table; the store, the scan module and the machining stages write through
// it.
// ---------------------------------------------------------------------------

// An open debug path file: 112-byte blocks, little-endian; a header block,
// one record per path, then an index and a symbol table (SYMTAB) at close.
struct NScmnfPthFil {
  std::int32_t handle;
  char name[12];          // upper-cased base name, blank-padded, no terminator
  char symNam[12];        // the name field of a path's SYMTAB entry
  std::uint8_t snpGrw;    // 1: the buffers' growth is noted in the snap output
  double radius;          // written into every path record
  unsigned char* symtab;  // symcap entries of 48 bytes
  std::int32_t symcap;
  unsigned char* canon;  // the record being written
  std::int32_t canoncap;
  std::int32_t npath;
  std::int32_t nextblk;
  std::int32_t opened;  // 1 from a successful open to the close
};

// One entry of the debug path table: the fields the SNAP section fills, and
// the file while it is open.
struct NScmnfDbgPth {
  std::int32_t key;  // trace id of the writer, or that id times 10 plus a digit
  std::uint8_t kind;
  std::uint8_t snpFlg;
  std::uint8_t snpLvl;
  char filNam[256];
  NScmnfPthFil fil;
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

// The debug path table of the run (made by the SNAP section), or null.
extern NScmnfDbgPthSet* NScmnxDbgPth;

// The block layer shared by the writers of debug path files. The file is
// created afresh (an old regular file of the name is replaced; a link or
// any other entry of the name makes the open fail), named after the part of
// path behind its last "/". Messages name the file as shown. Buffers carry
// user id uid. 0; -1 (a line on standard output).
int NScmnPthFilOpn(NScmnfPthFil* f, const char* path, const char* shown, const char* symNam,
                   double radius, std::uint8_t snpGrw, std::int32_t uid);
// True when the record is open with a sound SYMTAB.
bool NScmnPthFilOk(const NScmnfPthFil* f);
// Appends a path of n points: point i is the three doubles strideBytes * i
// bytes after xyz. 0; -1 not open or no memory (a line on standard output);
// -2 the write failed (the path is not counted).
int NScmnPthFilAdd(NScmnfPthFil* f, int n, const void* xyz, int strideBytes, std::int32_t uid);
// Writes the index and the SYMTAB, closes the file and frees the buffers
// (the record is closed whatever happens): the close status; 2 when no path
// was written (nothing but the header); -1 no memory. *wrtErr tells whether
// a write failed.
int NScmnPthFilCls(NScmnfPthFil* f, std::int32_t uid, bool* wrtErr);

// Polyline dumps: a point array as a block "$$%% PLY START" .. "$$%% PLY END"
// in the snap output, written only while the caller snaps (snap mode TRACE,
// caller traced). NScmnDbgPutPly takes the form from its caller and always
// returns 0; NScmnDbgPutPly2 writes only the blocks whose a and b the PLY
// line of the SNAP section selects, in the form given there (-1 a below 0,
// -2 b below 0, else 0).
int NScmnDbgPutPly(int n, const NSplbfPlyLPnt* pnts, int form);
int NScmnDbgPutPly2(int n, const NSplbfPlyLPnt* pnts, int a, int b);
