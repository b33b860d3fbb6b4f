// Projection internals shared by its files and tests: the contact of the
// tool with one calculation line of a patch edge.
#pragma once

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

#include "base/bm_array.h"
#include "model/nsglb.h"
#include "model/tile_cache.h"
#include "projection/nsprj.h"
#include "projection/tool_internal.h"
#include "store/nsplb.h"

struct NSglbfPhLin;
struct NSkvnfCalCnd;

// The tool tip height *tipP at which the tool of type tltyp, lowered along
// z over (x, y), first touches the line or one of its ends, and the touch
// point T. dist: the reach tolerance. 0; -1 out of reach; -4 a type without
// contact formulas (FLAT, BALL, RADIUS, TPBALL and TPRADIUS have them).
int NSprjEdgTch(std::uint8_t tltyp, const NSglbfPhLin* lin, const NSprjfCalTool* tool, double x,
                double y, double dist, double* tipP, double* T);

// The ball's touch of a line, NSprjEdgTch for NSPRJ_BALL: inline, as the
// patch touch takes it for every edge in reach. A ball meets a line or
// point one radius or more away in plan at its equator at most, and goes on
// down past it without cutting it: such a line holds no drop up (a point
// within rounding of one radius counts as that far), or the ball beside the
// foot of a vertical wall would be lifted onto the wall's top edge.
struct NSprjfBallEdg {
  double x, y;   // the axis
  double dist;   // the reach tolerance
  double r1, r1r1;
};
// Lowered onto the end point pe.
inline int NSprjBallEnd(const NSprjfBallEdg& b, const double* pe, double* tipP, double* T) {
  const double dx = pe[0] - b.x, dy = pe[1] - b.y;
  const double d2 = dx * dx + dy * dy;
  if (d2 >= b.r1r1 * (1.0 - 1e-9)) return -1;
  for (int k = 0; k < 3; ++k) T[k] = pe[k];
  *tipP = pe[2] + std::sqrt(b.r1r1 - std::min(d2, b.r1r1)) - b.r1;
  return 0;
}
inline int NSprjBallEdgTch(const NSprjfBallEdg& b, const NSglbfPhLin* l, double* tipP, double* T) {
  // A vertical line, or one whose plan length is a rounding residue of its
  // ends (dividing by it would put the touch anywhere): its upper end.
  if (!(l->l122d >= DBL_MIN) || l->l122d < 1e-12 * l->l12) return NSprjBallEnd(b, l->epnt, tipP, T);
  const double* s = l->spnt;
  const double* v12 = l->v12;
  const double w = ((b.x - s[0]) * v12[0] + (b.y - s[1]) * v12[1]) / (l->l122d * l->l122d);
  // The plan foot of the axis on the line.
  const double dx = (s[0] + w * v12[0]) - b.x, dy = (s[1] + w * v12[1]) - b.y;
  double rho2 = dx * dx + dy * dy;
  if (rho2 >= b.r1r1 * (1.0 - 1e-9)) return -1;
  rho2 = std::min(rho2, b.r1r1);
  const double v = std::sqrt(b.r1r1 - rho2);
  const double wp = w + l->lsin * v / (l->lcos * l->l12);
  // Past an end by more than the margin dist / L: that end.
  const double u = b.dist / l->l12;
  if (wp < -u) return NSprjBallEnd(b, s, tipP, T);
  if (wp > 1.0 + u) return NSprjBallEnd(b, l->epnt, tipP, T);
  const double c = std::clamp(wp, 0.0, 1.0);
  for (int k = 0; k < 3; ++k) T[k] = s[k] + c * v12[k];
  *tipP = s[2] + w * v12[2] + v / l->lcos - b.r1;
  return 0;
}

// The reference height o of the tool centre above the tip: r1 for BALL, r
// for TPBALL, RADIUS and TPRADIUS, 0 for the others. Inline: the patch
// touch takes it for every patch.
inline double NSprjTlOfs(std::uint8_t tltyp, const NSprjfCalTool* tool) {
  switch (tltyp) {
    case NSPRJ_BALL: return tool->r1;
    case NSPRJ_TPBALL:
    case NSPRJ_RADIUS:
    case NSPRJ_TPRADIUS: return tool->r;
    default: return 0.0;
  }
}

// The root x of the torus contact quartic of a sloped line (plan distance
// rho2 squared of the line's foot, slope k = tan of the line's angle,
// centre-circle radius kap, tube radius r): the plan distance from the
// axis of the contact, solved to full precision in its bracket
// [max(kap, sqrt(rho2)), kap + r].
double NSprjTrsQrt(double rho2, double k, double kap, double r);

// Bounding sphere of the tool about its reference point C: centre
// (C.x, C.y, C.z + a), radius b, and the depth c of the tool below C.
// bfac is the factor of r1 in b for the radius, tapered radius and flat
// tools.
struct NSprjfTlSph {
  double a, b, c;
};
NSprjfTlSph NSprjTlSph(std::uint8_t tltyp, const NSprjfCalTool* tool, double bfac);
constexpr double NSPRJ_SQRT2 = 1.41421357;

// True when the plane (n, d) passes within b of the sphere centre
// (x, y, zc), or the centre lies below it.
inline bool NSprjSphPln(const double* n, double d, double x, double y, double zc, double b) {
  return n[0] * x + n[1] * y + n[2] * zc + d - b <= -1e-14;
}

// ---------------------------------------------------------------------------
// Work meshes: the patches of one surface, chunk by chunk, from the entity
// store or built (and stored while the model-size budget allows).
// ---------------------------------------------------------------------------

struct NMdlDat;
struct NScmnfTarSrf;
struct NSprjfCtTlSet;
struct NSglbfPhIdx;

struct NSprjfWrkMsh {
  Plyhedron2* wph;     // the caller's work patch model (NSGLB_PCHMAX patches)
  std::int32_t uid;    // the caller's user id
  double chgTol;       // conversion tolerance of the patches
  const char* who;     // the name in the warning of a failed build
  Plyhedron2* cur;     // the chunk being worked
  Plyhedron2* stored;  // patches of the tile cache (the cache's own), or null
  const NSglbfPhIdx* idx;  // the hierarchy of stored's patches, or null
  NMdlDat* mdl;        // the model converted in chunks, or null
  int facidx;          // next face to convert
  int lateSts;         // -7 to report once the chunk is worked, else 0
  bool sorted;         // the chunk in cur is in the patch sort's order
  bool memMsg;         // a failed build with status -1 says "Memory Allocation Error"
  bool sortAll;        // the walk puts every chunk in the patch sort's order
  const NSglbfTcChunk* chunks;  // the cache's converted chunks of the surface, or null
  std::int32_t nchunk;          // their count
  std::int32_t ichunk;          // the one in cur
};

// The work patch model of a projection call: header and patch array
// (NSGLB_PCHMAX patches, zero), taken from the models earlier calls gave
// back to the run's pool (NSprjWmPoolDrop frees them). 0; -1 no memory
// (nothing held).
int NSprjWmAlloc(std::int32_t uid, Plyhedron2** wphP);
// Gives it back for the next call: 0.
int NSprjWmFree(Plyhedron2* wph);
// Prepares srf: 0 the first chunk is in w->cur; 1 the surface is skipped
// (failed build, empty model); -1, -4, -6, -8, -9, -90, -91 failures.
int NSprjWmPrep(NSprjfWrkMsh* w, NScmnfTarSrf* srf, NSkvnfCalCnd* cal, const NSprjfCtTlSet* set);
// The next chunk into w->cur (boxed): 1 there is one; 0 none left (what
// prepare built is released; cached patches stay with the tile cache); -8
// the conversion failed.
int NSprjWmNext(NSprjfWrkMsh* w);
// Releases what prepare read or built, when a caller stops early.
void NSprjWmDrop(NSprjfWrkMsh* w);
// Makes every patch of the chunk in w->cur readable when it is a converted
// chunk of the tile cache (NSglbTcOpen): 0; -1 no memory.
int NSprjWmOpen(const NSprjfWrkMsh* w);

struct NScmnfTarShp;

// The patch groups of a chunk (runs of consecutive patches with their
// boxes and planes, and the plane of the whole chunk) and a copy of the
// chunk's box, for the caller to widen.
constexpr int NSPRJ_MAXGRP = (NSGLB_PCHMAX - 1) / NSGLB_PHGRP + 1;
struct NSprjfChkGrp {
  int ngrp;
  int cnt[NSPRJ_MAXGRP];
  double gbox[NSPRJ_MAXGRP][6];
  double gpln[NSPRJ_MAXGRP][4];
  double pln[4];
  double cbox[6];
};
void NSprjChkGrp(Plyhedron2* ph, NSprjfChkGrp* g);

// One walk of the target shape for a touch search: the surfaces in reach
// and, of each, the chunks of its work mesh in reach.
struct NSprjfWmWalk {
  double zlow;      // groups, surfaces and chunks whose top lies below are out of reach
  double sbox[4];   // plan search box: x min, x max, y min, y max
  bool sort;        // chunks after the first are put in the patch sort's order
  NSprjfCtTlSet* ct;   // set of the surfaces, and of the interference
  NSprjfCtTlSet* itf;  // surfaces (interference flag 1)
  // Further test of a surface in reach (null: none): false skips it.
  bool (*srfOk)(void* ctx, const NScmnfTarSrf* srf);
  // Works one chunk of a surface with the surface's set: 0, or a negative
  // status that ends the walk.
  int (*chunk)(void* ctx, Plyhedron2* ph, const NScmnfTarSrf* srf, NSprjfCtTlSet* set);
  void* ctx;
  // chunk reads a cached converted chunk only through its hierarchy
  // (NSglbTcAt), or opens it whole itself (NSprjWmOpen): the walk does not
  // make its patches first.
  bool lazy = false;
};
// Groups in order (the walk stops at the first whose top lies below zlow,
// skips those that miss sbox in x or y), their valid surfaces likewise,
// each surface's work mesh prepared by w and walked chunk by chunk. 0, or
// the first failure of the work meshes or of chunk (what was read or built
// is released).
int NSprjWmWalk(NSprjfWrkMsh* w, NScmnfTarShp* tar, NSkvnfCalCnd* cal, const NSprjfWmWalk* k);

// Frees a cut-tool set made by NSprjACCpyCalTl and everything it owns.
void NSprjFreeTlSet(NSprjfCtTlSet* set);

// A set whose holder parts are placed: set itself when a placement stored
// its box, else a placed copy in *ownP (free with NSprjFreeTlSet). 0 or -1.
int NSprjPlacedSet(NSprjfCtTlSet* set, const double* tolA, NSprjfCtTlSet** outP,
                   NSprjfCtTlSet** ownP);

// The touch of a point on the patches of chunk ph through their hierarchy
// idx, with the same result as NSprjPntSfTch over the chunk's groups in
// order: the highest height is found best first, cut off by plan reach and
// by the best height so far less the tool's profile at a box's plan
// distance, each patch touched a little below the best so far; then the
// patches whose heights came within a rounding of it are taken again in
// the chunk's order, as the groups would touch them. The patches
// must carry no pin flag when the tool's pin correction is in force (the
// correction may lower a raised point, which no order but the chunk's
// reproduces).
// work holds the patches met near the best height between calls (one per
// drop, reused point after point) and the patch that gave the last call its
// height; without it each call makes its own and starts from nothing. 1
// raised; 0 not; -3 a patch touch failed; -1 no memory.
struct NSprjfIdxSeen {
  std::int32_t k;      // patch number in ph->patchA
  bool raised;         // the patch raised the copy (else the plane test passed it over)
  double most;         // the most the patch can give
  NSplbfPlyLPnt rec;   // the copy as the patch raised it
};
struct NSprjfIdxWork {
  explicit NSprjfIdxWork(std::int32_t uid) : seen(uid) {}
  BmArray<NSprjfIdxSeen> seen;
  // The hierarchy of the last call and the entry of its patch that gave
  // the highest height: touched first at the next point on the same
  // hierarchy, it starts the bound near the height a close point reaches.
  const NSglbfPhIdx* seedIdx = nullptr;
  std::int64_t seedEnt = -1;
  // A touch above this height settles the point: the search stops there
  // and the point takes that touch (infinite: the highest touch is sought).
  double enough = std::numeric_limits<double>::infinity();
};
int NSprjPntIdxTch(NSplbfPlyLPnt* pnt, int srfId, std::uint8_t kind, Plyhedron2* ph,
                   const NSglbfPhIdx* idx, std::uint8_t tltyp, const NSprjfCalTool* tool,
                   const NSkvnfCalCnd* cal, const double* distP,
                   NSprjfIdxWork* work = nullptr);
// How far the pin correction of the patch touch reaches along an edge:
// (R - pin radius) x tan 22.5 degrees, R the tool's tip or ball radius and
// the pin radius its share pinRRatio (none without calculation conditions).
double NSprjPinReach(std::uint8_t tltyp, const NSprjfCalTool* tool, const NSkvnfCalCnd* cal);
// True when the pin correction of the patch touch can change a height for
// the tool (a pin radius below the corner radius).
bool NSprjPinsAct(std::uint8_t tltyp, const NSprjfCalTool* tool, const NSkvnfCalCnd* cal);

// ---------------------------------------------------------------------------
// Moves (approach, retract, pick feed)
// ---------------------------------------------------------------------------

struct NSplbfEltPPts;
struct NSplbfPlyLPnt;

// Fills rec as a move of motion type movtyp (1 approach, 2 retract) over
// its n points pts (tool centres set; rec takes the array): point figure
// class 1, arc direction 0 and motion type; contact flag 0, path type 0,
// open, forward; box, unit start and end directions, start and end points.
void NSprjMvRec(int movtyp, int n, NSplbfPlyLPnt* pts, NSplbfEltPPts* rec);
// Replaces *pts (n points) by a new zero-filled array (user id uid) of its
// tool centres in reverse order. 0; -1 no memory; -2 the old one not freed.
int NSprjMvRev(int n, NSplbfPlyLPnt** pts, std::int32_t uid);
// Start and end of an element path in machining order (its point-order
// direction 1: the stored start and end, else the other way round).
const double* NSprjEltStart(const NSplbfEltPPts* e);
const double* NSprjEltEnd(const NSplbfEltPPts* e);
// Unit vector of b - a into u; a difference shorter than 1e-14 is left as
// it is.
void NSprjUnitDiff(const double* a, const double* b, double* u);
// Flags of a new move point q: figure id 0; the shape, concave, negative
// angle, flat, invalid-interval and arc-direction bytes, the three flag
// bytes after the cut flag and the last flag byte copied from f (the first
// point of the element path it joins); figure class 1, motion type movtyp,
// cut flag 0, then the flag bytes 0, feed, 0, 0.
void NSprjMvPntFlg(NSplbfPlyLPnt* q, const NSplbfPlyLPnt& f, int movtyp, std::uint8_t feed);
double NSprjDist3(const double* a, const double* b);

// ---------------------------------------------------------------------------
// Tool touch on patches
// ---------------------------------------------------------------------------

// Height at which the tool (type tltyp, shape tool) lowered along z over
// the point's tool centre first touches the patch: its face inside the
// patch, else its edge lines and their ends. zflg 1 raises the point when
// the touch is higher, zflg 2 when it is more than tol / 2 higher (both
// write the touch record: surface id, kind 1 machining / 2 interference
// shape, flags, tool centre z and touch point); any other zflg changes
// nothing and tells whether the touch is more than tol / 2 higher. cal may
// be null (no pin correction of pin-flagged edges). *distP: the reach
// tolerance. 1 touched (found); 0 not; -4 a tool type without contact
// formulas met a face or an edge in reach.
int NSprjPntPhTch(NSplbfPlyLPnt* pnt, std::uint8_t kind, std::uint8_t tltyp, int srfId,
                  HdPatch2* patch, const NSprjfCalTool* tool, const NSkvnfCalCnd* cal, int zflg,
                  double tol, const double* distP);

// 0 when the point T of the patch's face plane lies on the patch (inside
// its triangle and, for a patch with outline, inside the outline or on it,
// within *tolP); 1 when not.
int NSprjPjPntSf(const double* T, const HdPatch2* patch, const double* tolP);

// A run of patches (consecutive patches of a chunk: numpatch and patchA of
// the Plyhedron2 given; its box is not read). The point is raised to the
// highest touch of the tool over the run, after box, height and
// bounding-sphere pre-tests per patch; the scan stops at the first valid
// patch whose top lies below the tool's reach. 1 raised; 0 not; -3 a patch
// touch failed (the point keeps what earlier patches gave it). grpPln is
// not read. *distP goes to the patch touch as its acceptance tolerance
// (NSprjPntSfTc2 passes tol instead).
int NSprjPntSfTch(NSplbfPlyLPnt* pnt, int srfId, std::uint8_t kind, Plyhedron2* run,
                  std::uint8_t tltyp, const NSprjfCalTool* tool, const NSkvnfCalCnd* cal,
                  const double* grpPln, const double* distP);

// 1 when the tool at the point's present height touches a patch of the run
// more than tol / 2 above it; 0 when not; -3 a patch touch failed. The
// point is not changed.
int NSprjMPtSfTch(const NSplbfPlyLPnt* pnt, int srfId, Plyhedron2* run, std::uint8_t tltyp,
                  const NSprjfCalTool* tool, const NSkvnfCalCnd* cal, double tol,
                  const double* distP);
