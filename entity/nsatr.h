// Entity records that other directories use: the entity head NSentRec, the
// attribute records of the curves, surfaces, sets, groups, tools and
// holders, the topology records, the tool-system record and the path
// records, with their type codes. The store's other records and codes, the
// forms of a record in memory and the record families that size, allocate,
// pack, relink, copy, qualify, convert and release records are internal to
// the store (entity/atr_internal.h).
//
// In memory a record is a native structure with 8-byte pointers, in the
// field order of its stored form. The stored form (page file, figure file)
// is byte-exact: little-endian int32 and doubles, 4-byte reference slots,
// the arrays back to back behind the fixed part. A reference slot of a
// stored form written here holds the part's offset in the one-block form
// (never 0) when the part is present and 0 when it is absent; a reader only
// asks whether a slot is zero.
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>

#include "entity/nsapi.h"  // the store that hands these records out

static_assert(std::endian::native == std::endian::little,
              "stored entity records are little-endian");

// ---------------------------------------------------------------------------
// Entity head
// ---------------------------------------------------------------------------

// Entity handle: type code and the attribute record. In a stored one-block
// form the head takes 32 bytes (type, 4-byte slot, 24 reserved bytes).
struct NSentRec {
  std::int32_t type;
  void* atrP;                   // attribute record
  unsigned char rsv[24];        // neither read nor set by the store
};

// Entity type codes: the first word of every attribute record.
constexpr std::int32_t NSATR_PLYLN = 210;      // polyline
constexpr std::int32_t NSATR_LIN = 220;        // line segment
constexpr std::int32_t NSATR_HIFLN = 221;      // half-infinite line
constexpr std::int32_t NSATR_INFLN = 222;      // infinite line
constexpr std::int32_t NSATR_CRC = 230;        // circle
constexpr std::int32_t NSATR_CARC = 231;       // circular arc
constexpr std::int32_t NSATR_ELP = 240;        // ellipse
constexpr std::int32_t NSATR_EARC = 241;       // elliptic arc
constexpr std::int32_t NSATR_FCRV = 250;       // free curve
constexpr std::int32_t NSATR_PLN = 310;        // plane
constexpr std::int32_t NSATR_INFPN = 311;      // infinite plane
constexpr std::int32_t NSATR_TBL = 320;        // tabulated (swept) surface
constexpr std::int32_t NSATR_REV = 330;        // surface of revolution
constexpr std::int32_t NSATR_CYL = 340;        // cylinder
constexpr std::int32_t NSATR_CONE = 350;       // cone
constexpr std::int32_t NSATR_SPH = 360;        // sphere
constexpr std::int32_t NSATR_FSRF = 370;       // free surface
constexpr std::int32_t NSATR_CRVSET = 400;     // curve set
constexpr std::int32_t NSATR_SRFSET = 500;     // surface set
constexpr std::int32_t NSATR_PATH3D = 1100;    // 3-axis tool path
constexpr std::int32_t NSATR_ELTPATH3D = 1110; // 3-axis element path
constexpr std::int32_t NSATR_PATH5D = 1120;    // 5-axis tool path
constexpr std::int32_t NSATR_ELTPATH5D = 1130; // 5-axis element path
constexpr std::int32_t NSATR_TOOL = 1200;      // tool
constexpr std::int32_t NSATR_SRFGRP14 = 1410;  // surface group with a curve-set id
constexpr std::int32_t NSATR_SRFGRP15 = 1510;  // surface group (interference shapes)
constexpr std::int32_t NSATR_SRFGRP16 = 1610;  // surface group
constexpr std::int32_t NSATR_TOPBND = 2200;    // boundary of the topology

// ---------------------------------------------------------------------------
// Polylines and curves (210 to 250)
// ---------------------------------------------------------------------------

// Polyline, type 210; stored fixed part 88 bytes; nump points follow.
struct NSatrPlyLn {
  std::int32_t type;
  std::int32_t ocflg;           // open/closed indicator, carried
  double MINMAX[6];
  std::int32_t nump;
  double* pntP;                 // nump points of three doubles
  unsigned char rsv64[24];
};

// Line segment, type 220, 120 bytes.
struct NSatrLin {
  std::int32_t type;
  unsigned char rsv4[20];
  double MINMAX[6];
  double spnt[3];
  double epnt[3];
};

// Half-infinite line, type 221, 72 bytes (no box).
struct NSatrHifLn {
  std::int32_t type;
  unsigned char rsv4[20];
  double spnt[3];
  double vec[3];                // unit direction
};

// Infinite line, type 222, 72 bytes (no box).
struct NSatrInfLn {
  std::int32_t type;
  unsigned char rsv4[20];
  double pnt[3];                // a point on the line
  double vec[3];                // unit direction
};

// Circle, type 230, 128 bytes.
struct NSatrCrc {
  std::int32_t type;
  unsigned char rsv4[20];
  double MINMAX[6];
  double cntr[3];
  double nrm[3];                // normal of the circle's plane
  double radius;
};

// Circular arc, type 231, 176 bytes.
struct NSatrCArc {
  std::int32_t type;
  unsigned char rsv4[20];
  double MINMAX[6];
  double cntr[3];
  double nrm[3];                // unit normal
  double radius;
  double spnt[3];
  double epnt[3];
};

// Ellipse, type 240, 160 bytes.
struct NSatrElp {
  std::int32_t type;
  unsigned char rsv4[20];
  double MINMAX[6];
  double cntr[3];
  double majv[3];               // major-axis direction
  double nrm[3];
  double radx;                  // major radius
  double rady;                  // minor radius
};

// Elliptic arc, type 241, 208 bytes.
struct NSatrEArc {
  std::int32_t type;
  unsigned char rsv4[20];
  double MINMAX[6];
  double cntr[3];
  double majv[3];
  double nrm[3];
  double radx;
  double rady;
  double spnt[3];
  double epnt[3];
};

// Free (B-spline) curve, type 250; stored fixed part 160 bytes. Arrays:
// numseg + 1 break points, numcp control points of 4 (urat 1) or 3
// doubles, and numseg + 1 int32 multiplicities when multi is 0.
struct NSatrFCrv {
  std::int32_t type;
  std::int32_t dgr;
  double MINMAX[6];
  std::int32_t numcp;
  std::int32_t numseg;
  std::uint8_t urat;            // 1 rational, 2 non-rational
  std::uint8_t homo;            // 1 homogeneous, 2 not
  std::uint8_t form;            // 1 open, 2 closed, 3 periodic
  unsigned char rsv67[5];
  std::int32_t multi;           // 0: per-break multiplicities follow
  double* brkP;                 // break points
  double* cpP;                  // control points
  std::int32_t* mulP;           // multiplicities (null when multi is not 0)
  double spnt[3];
  double epnt[3];
  unsigned char rsv136[24];
};

// ---------------------------------------------------------------------------
// Surfaces (310 to 370)
// ---------------------------------------------------------------------------

// Pole information, 256 bytes, of surfaces that degenerate to a point.
struct NSatrPolIf {
  std::uint8_t poleu;           // 1 none, 2 start, 3 end, 4 both
  std::uint8_t polev;
  std::uint8_t usnflg;          // 1: normal at the u start pole given
  std::uint8_t uenflg;
  std::uint8_t vsnflg;
  std::uint8_t venflg;
  unsigned char rsv6[2];
  double uspar;
  double uepar;
  double uspnt[3];
  double uepnt[3];
  double usnrm[3];
  double uenrm[3];
  double vspar;
  double vepar;
  double vspnt[3];
  double vepnt[3];
  double vsnrm[3];
  double venrm[3];
  unsigned char rsv232[24];
};

// Plane, type 310, 160 bytes.
struct NSatrPln {
  std::int32_t type;
  std::int32_t cadid;
  double MINMAX[6];
  double pnt[3];
  double nrm[3];                // unit normal
  double srfnrm[3];             // reference direction
  std::uint8_t carry;           // carried byte
  unsigned char rsv129[31];
};

// Tabulated (swept) surface, type 320, store form 176 bytes followed by the
// generating curve record with its arrays. The file form (168 bytes) has no
// curve kind and curve reference; its curve is another entity (crvno).
struct NSatrTbl {
  std::int32_t type;
  std::int32_t crvno;           // entity number of the generating curve
  std::int32_t cadid;
  std::uint8_t carry;
  unsigned char rsv13[3];
  double MINMAX[6];
  std::int32_t crvtyp;          // 220, 230, 231, 240, 241 or 250
  void* crvP;                   // the embedded curve record
  double swpvec[3];             // unit sweep vector
  double spnt[3];
  double length;                // sweep length
  double srfnrm[3];
  unsigned char rsv152[24];
};

// Surface of revolution, type 330, store form 184 bytes followed by the
// profile curve record and, when present, the pole information. The file
// form is 176 bytes (+256 pole information).
struct NSatrRev {
  std::int32_t type;
  std::int32_t crvno;           // entity number of the profile curve
  std::int32_t cadid;
  unsigned char rsv12[20];
  double MINMAX[6];
  std::int32_t crvtyp;
  void* crvP;                   // the embedded profile curve
  NSatrPolIf* polP;             // pole information or null
  std::uint8_t revlv;           // 1 right turn, 2 left turn
  std::uint8_t carry;
  unsigned char rsv94[2];
  double axpnt[3];              // point on the axis
  double axvec[3];              // axis direction
  double sang;
  double eang;
  double srfnrm[3];
};

// Cylinder, type 340, 232 bytes.
struct NSatrCyl {
  std::int32_t type;
  std::uint8_t revlv;
  std::uint8_t carry;
  unsigned char rsv6[2];
  std::int32_t cadid;
  unsigned char rsv12[20];
  double MINMAX[6];
  double xvec[3];
  double yvec[3];
  double zvec[3];               // the axis
  double cntr[3];
  double length;                // distance of the end along z
  double radius;
  double sang;
  double eang;
  double srfnrm[3];
};

// Cone, type 350, 240 bytes (+256 pole information).
struct NSatrCone {
  std::int32_t type;
  std::uint8_t revlv;
  std::uint8_t carry;
  unsigned char rsv6[2];
  std::int32_t cadid;
  NSatrPolIf* polP;             // pole information or null
  double MINMAX[6];
  double xvec[3];
  double yvec[3];
  double zvec[3];               // the axis
  double cntr[3];
  double radius;                // radius at the centre
  double zlng;                  // apex position along z
  double sang;
  double eang;
  double srfnrm[3];
  unsigned char rsv216[24];
};

// Sphere, type 360, 248 bytes (+256 pole information).
struct NSatrSph {
  std::int32_t type;
  std::uint8_t revlv;
  std::uint8_t carry;
  unsigned char rsv6[2];
  std::int32_t cadid;
  NSatrPolIf* polP;
  double MINMAX[6];
  double cntr[3];
  double xvec[3];
  double yvec[3];
  double zvec[3];
  double radius;
  double lons;                  // longitude start
  double lone;                  // longitude end
  double lats;                  // latitude start
  double late;                  // latitude end
  double srfnrm[3];
  unsigned char rsv224[24];
};

// Free (B-spline) surface, type 370; stored fixed part 192 bytes. Arrays:
// u and v break points, unumcp x vnumcp control points (u fastest), u and v
// multiplicities when umulti / vmulti is 0, the pole information.
struct NSatrFSrf {
  std::int32_t type;
  std::int32_t cadid;
  double MINMAX[6];
  std::int32_t udgr;
  std::int32_t vdgr;
  std::int32_t unumcp;
  std::int32_t vnumcp;
  std::int32_t unumseg;
  std::int32_t vnumseg;
  std::uint8_t urat;
  std::uint8_t vrat;
  std::uint8_t homo;
  std::uint8_t uform;
  std::uint8_t vform;
  unsigned char carry85[3];
  unsigned char rsv88[8];
  unsigned char carry96[16];
  std::int32_t umulti;
  std::int32_t vmulti;
  double* ubrkP;
  double* vbrkP;
  double* cpP;
  std::int32_t* umulP;
  std::int32_t* vmulP;
  NSatrPolIf* polP;
  double srfnrm[3];
  unsigned char rsv168[24];
};

// ---------------------------------------------------------------------------
// Sets, groups and topology
// ---------------------------------------------------------------------------

// One entry of a curve set, 32 bytes.
struct NSatrCrvEnt {
  std::int32_t id;              // curve entity id
  std::uint8_t cont;            // continuity with the next curve
  unsigned char rsv5[27];
};

// Curve set, type 400; stored fixed part 104 bytes; nump entries follow.
struct NSatrCrvSet {
  std::int32_t type;
  std::uint8_t ocflg;           // 2 closed, else open
  unsigned char rsv5[3];
  double MINMAX[6];
  double ctol[2];               // continuity tolerances
  std::int32_t nump;
  NSatrCrvEnt* entP;
  unsigned char rsv80[24];
};

// Surface set, type 500; stored fixed part 32 bytes; numsrf ids follow.
struct NSatrSrfSet {
  std::int32_t type;
  std::int32_t numsrf;
  std::int32_t* idP;
  unsigned char rsv12[20];
};

// Surface and curve groups, types 1410, 1420, 1510, 1520, 1610, 1620.
// Stored fixed part 32 bytes (40 for 1410, which carries a curve-set id at
// 12); the ids follow.
struct NSatrGrp {
  std::int32_t type;
  union {
    std::int32_t numsrf;        // surface groups 1410, 1510, 1610
    std::int32_t numcrv;        // curve groups 1420, 1520, 1620
  };
  std::int32_t* idP;
  std::int32_t idcset;          // 1410: curve-set id; else part of the unused range
  unsigned char rsv16[24];
};

// Loop, type 2100, 8 bytes.
struct NSapiTopLop {
  std::int32_t ids;             // face (surface entity)
  std::int32_t bno;             // representative boundary
};

// Boundary, type 2200, 40 bytes.
struct NSapiTopBnd {
  std::int32_t idc;             // curve entity
  std::int32_t cadid;
  std::int32_t loopl;
  std::int32_t loopr;
  std::int32_t slbno;
  std::int32_t srbno;
  std::int32_t elbno;
  std::int32_t erbno;
  std::int32_t svno;
  std::int32_t evno;
};

// Vertex, type 2300, 8 bytes.
struct NSapiTopVtx {
  std::int32_t bno;
  std::uint8_t seflg;           // start/end flag
  unsigned char rsv5[3];
};

// ---------------------------------------------------------------------------
// Tool paths, tools and holders
// ---------------------------------------------------------------------------

// Tool-system record, 56 bytes stored; type 1700 as an entity of its own,
// and embedded in the paths 1100 and 1120. The four id lists hold entity
// ids of holder records; a list with count 0 takes no room.
struct NSatrTlSys {
  std::int32_t toolid;          // the tool entity (not a type code)
  unsigned char rsv4[20];
  std::int32_t numtlup;         // upper tool parts
  std::int32_t* tlupP;
  std::int32_t numhld;          // holders
  std::int32_t* hldP;
  std::int32_t numatc;          // attachments
  std::int32_t* atcP;
  std::int32_t numqul;          // quills
  std::int32_t* qulP;
};

// One level of a tool path, 32 bytes stored.
struct NScmnfPthLvl {
  std::int32_t cntno;           // level number
  std::int32_t numpath;         // element paths of the level
  std::int32_t* idP;            // their entity ids
  unsigned char rsv12[20];
};

// Path point of a 3-axis element path, 32 bytes.
struct NScmnfPPt {
  std::int32_t atr1;            // attribute word 1
  std::int32_t atr2;            // attribute word 2
  double pnt[3];
};

// Path point of a 5-axis element path, 56 bytes.
struct NScmnfPPt5 {
  std::int32_t atr1;
  std::int32_t atr2;
  double pnt[3];
  double tdir[3];               // tool posture direction
};

// Tool path, type 1100 (3-axis) or 1120 (5-axis); stored fixed part 192
// bytes, then the tool-system record with its ids, the level records and
// every level's ids.
struct NScmnfPath {
  std::int32_t type;
  NSatrTlSys* tlsP;             // tool-system record or null
  double MINMAX[6];
  std::int32_t numpath;
  std::int32_t numlevel;
  std::uint8_t interfere;
  std::uint8_t tvtyp;           // tool direction 1..7
  std::uint8_t tlpos;           // 1 centre, 2 cutting end
  unsigned char rsv67[9];
  NScmnfPthLvl* lvlP;           // level records or null
  double tlaxis[3];
  double cuttol;
  double thick;
  double tllng;
  double linpch[2];             // minimum and maximum linear pitch
  double arcoch;
  std::int32_t pathtype;
  std::int32_t areano;
  unsigned char rsv160[32];
};

// Element path, type 1110 (3-axis, stored fixed part 160 bytes) or 1130
// (5-axis, 168 bytes: 8 unused bytes at 120 shift color and pathno by 8).
struct NScmnfEltPath {
  std::int32_t type;
  std::int32_t numclp;
  double MINMAX[6];
  std::uint8_t interfere;
  std::uint8_t fhosei;
  std::uint8_t pathtype;
  unsigned char pthflg[4];      // four bytes set by the path maker
  std::uint8_t pathtype2;
  std::uint8_t prsconnect;
  unsigned char rsv65[7];
  std::int32_t reladr;          // int32 set by the path maker
  union {
    NScmnfPPt* clpP;            // 1110 points
    NScmnfPPt5* clp5P;          // 1130 points
  };
  double offset;
  double arcnrm[3];
  double pthval;                // double set by the path maker
  unsigned char rsv120[8];      // 1130 only
  std::int32_t color;
  std::int32_t pathno;
  unsigned char rsvend[32];
};

// Tool, type 1200, 112 bytes.
struct NSatrTool {
  std::int32_t type;
  std::uint8_t tltyp;           // 1 BALL .. 7 TPFLAT
  std::uint8_t chip;            // 1 when the tool type line carried CHIP
  unsigned char rsv6[2];
  double diamet;
  double tllng1;
  double tllng2;
  double angle;                 // degrees
  double toprad;
  double topdia;
  double chip1;
  double chip2;
  unsigned char rsv72[40];
};

// Holder, step, attachment or quill, type 1300, 168 bytes.
struct NSatrHld {
  std::int32_t type;
  std::uint8_t hdtyp;           // 1 holder, 2 attachment, 3 quill, 4 step
  std::uint8_t hdgeom;          // 1 cylinder, 2 truncated cone, 3 prism, 4 sphere
  unsigned char rsv6[2];
  double bpos[3];               // reference position relative to the step below
  double xvec[3];
  double yvec[3];
  double zvec[3];
  double xlng;
  double ylng;
  double zlng;
  unsigned char rsv128[40];
};

// Records without references have their stored sizes in memory as well.
static_assert(sizeof(NSatrLin) == 120 && sizeof(NSatrHifLn) == 72 &&
              sizeof(NSatrInfLn) == 72 && sizeof(NSatrCrc) == 128 &&
              sizeof(NSatrCArc) == 176 && sizeof(NSatrElp) == 160 &&
              sizeof(NSatrEArc) == 208);
static_assert(sizeof(NSatrPolIf) == 256 && sizeof(NSatrPln) == 160 &&
              sizeof(NSatrCyl) == 232);
static_assert(sizeof(NSatrCrvEnt) == 32);
static_assert(sizeof(NSapiTopLop) == 8 && sizeof(NSapiTopBnd) == 40 &&
              sizeof(NSapiTopVtx) == 8);
static_assert(sizeof(NScmnfPPt) == 32 && sizeof(NScmnfPPt5) == 56);
static_assert(sizeof(NSatrTool) == 112 && sizeof(NSatrHld) == 168);

// Start and end point of a boundary curve of the four kinds that carry end
// points (line, circular arc, elliptic arc, free-form curve): true with
// *sP, *eP pointing into the record; false for any other kind.
inline bool NSatrCrvEnds(const NSentRec* rec, const double** sP, const double** eP) {
  switch (rec->type) {
    case NSATR_LIN:
      *sP = static_cast<const NSatrLin*>(rec->atrP)->spnt;
      *eP = static_cast<const NSatrLin*>(rec->atrP)->epnt;
      return true;
    case NSATR_CARC:
      *sP = static_cast<const NSatrCArc*>(rec->atrP)->spnt;
      *eP = static_cast<const NSatrCArc*>(rec->atrP)->epnt;
      return true;
    case NSATR_EARC:
      *sP = static_cast<const NSatrEArc*>(rec->atrP)->spnt;
      *eP = static_cast<const NSatrEArc*>(rec->atrP)->epnt;
      return true;
    case NSATR_FCRV:
      *sP = static_cast<const NSatrFCrv*>(rec->atrP)->spnt;
      *eP = static_cast<const NSatrFCrv*>(rec->atrP)->epnt;
      return true;
    default:
      return false;
  }
}
