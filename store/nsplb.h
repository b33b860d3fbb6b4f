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
