// Projection and tool touch: the calculation tool of the run, the tool drop
// along z onto the patches of the polyhedral models, and the polyline box
// and pitch division.
#pragma once

#include <cstdint>

struct NSkvnfCalCnd;   // calculation conditions of the run (driver)
struct NSplbfPlyLPnt;  // point of a polyline (store)
struct NScmnfTarShp;   // machining target shape (common)
struct HdPatch2;       // patch of the patch form (model)
struct Plyhedron2;     // patch form of a model (model)
struct NSglbfPhLin;    // calculation line of a patch edge (model)
struct NSplbfPthPts;   // header of a tool path (store)

// ---------------------------------------------------------------------------
// Calculation tool
// ---------------------------------------------------------------------------

// Tool types (tltyp of the tool record and of a cut-tool set).
constexpr std::uint8_t NSPRJ_BALL = 1;
constexpr std::uint8_t NSPRJ_TPBALL = 2;
constexpr std::uint8_t NSPRJ_FLAT = 3;
constexpr std::uint8_t NSPRJ_RADIUS = 4;
constexpr std::uint8_t NSPRJ_TPRADIUS = 5;
constexpr std::uint8_t NSPRJ_DRILL = 6;
constexpr std::uint8_t NSPRJ_TPFLAT = 7;

// Holder part kinds.
constexpr std::uint8_t NSPRJ_CYLINDER = 1;
constexpr std::uint8_t NSPRJ_CONE = 2;
constexpr std::uint8_t NSPRJ_CUBE = 3;
constexpr std::uint8_t NSPRJ_SPHERE = 4;

// The tool shape with the stock allowance included; a field a type does not
// use is 0.
struct NSprjfCalTool {
  double l1;    // height above the tip of the rim where the flank reaches r1
  double l2;    // height of the flank, from r3 up to r1
  double r1;    // shank radius
  double r1r1;
  double r2;    // radius of the flat tip
  double r2r2;
  double r;     // corner or ball radius of the tip
  double rr;
  double ang;   // flank angle from the axis, radians
  double csa;
  double sna;
  double r3;    // plan radius where the flank leaves the tip
  double r3r3;
};
static_assert(sizeof(NSprjfCalTool) == 13 * 8);

// Cylinder or truncated cone part.
struct NSprjfHldRnd {
  double j[3];  // axis (height direction)
  double csa;   // j.z
  double sna;   // plan length of j
  double tcsa;  // l / s, s = |(l, r2 - r1)|
  double tsna;  // (r2 - r1) / s
  double l;     // length along the axis
  double r1;    // bottom radius
  double r1r1;
  double r2;    // top radius
  double r2r2;
  double p1[3], p2[3], v12[3];  // filled by the holder touch
  double d1, d2;
};
static_assert(sizeof(NSprjfHldRnd) == 23 * 8);

// Prism part.
struct NSprjfHldCub {
  double j[3];
  double csa, sna;
  double vx[3], vy[3], vz[3];  // bottom x, bottom y and height directions
  double lx, ly, lz;
  double bottom[4][3];  // corners, filled by the holder touch
  double upper[4][3];
  double wrkA[16];
};
static_assert(sizeof(NSprjfHldCub) == 57 * 8);

struct NSprjfHldPrt {
  std::uint8_t kind;  // NSPRJ_CYLINDER .. NSPRJ_SPHERE
  void* geoSP;        // NSprjfHldRnd (kinds 1, 2) or NSprjfHldCub (kind 3)
  double vecA[3];     // base point of the part
  double BOX[6];      // xmin, xmax, ymin, ymax, zmin, zmax; filled by the holder touch
};

// Cut-tool set: tool type, tool shape and the holder parts stacked above
// the tool in the order TOOLUP, HOLDER, ATTACHMENT, KUIRU.
struct NSprjfCtTlSet {
  std::uint8_t tltyp;
  NSprjfCalTool* calToolSP;
  std::int32_t numTlup;
  NSprjfHldPrt* tlupSP;
  std::int32_t numHld;
  NSprjfHldPrt* hldSP;
  std::int32_t numAtc;
  NSprjfHldPrt* atcSP;
  std::int32_t numKui;
  NSprjfHldPrt* kuiSP;
  double box[4];  // x min, x max, y min, y max; filled by the holder placement
};

// Builds the machining-shape set ctTlSetSP and the interference-shape set
// itfTlSetSP of cal from its tool set and THICK. 0; -1 cal, its tool set or
// tool record missing, or a holder part array or geometry not allocated;
// -2 a set or tool shape not allocated, or a holder of another shape than
// cylinder, cone or prism; -3 a tool type outside 1 to 7; -4 r1 not above 0.
// What was filled before a failure stays.
int NSprjSetCalTl(NSkvnfCalCnd* calSP);

// ---------------------------------------------------------------------------
// Polyline box and pitch division
// ---------------------------------------------------------------------------

// Box of the tool centres of numPnt points. flag 0: all three axes from
// (largest double, its negative); flag not 0: only z, x and y of minA and
// maxA kept as given. An empty polyline leaves the start values. 0.
int NSprjPlMinMax(int numPnt, const NSplbfPlyLPnt* pntA, int flag, double* minA, double* maxA);

// The straight move from spntA to epntA in equal steps no longer than
// pitch (pitch above 0; a length that is a multiple of it within tolA[0]
// takes no extra step): a new zero-filled point array (free with
// BmFreeArea) with only the tool centres set, the last exactly epntA. 0;
// -1 no memory (*pntAP null).
int NSprjLPitPly(const double* spntA, const double* epntA, double pitch, const double* tolA,
                 int* numPntP, NSplbfPlyLPnt** pntAP);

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

// Runs of patches (consecutive patches of a chunk: numpatch and patchA of
// the Plyhedron2 given; its box is not read). The point is raised to the
// highest touch of the tool over the run, after box, height and
// bounding-sphere pre-tests per patch; the scan stops at the first valid
// patch whose top lies below the tool's reach. 1 raised; 0 not; -3 a patch
// touch failed (the point keeps what earlier patches gave it). grpPln is
// not read. NSprjPntSfTc2 passes tol to the patch touch as its acceptance
// tolerance (NSprjPntSfTch passes *distP).
int NSprjPntSfTch(NSplbfPlyLPnt* pnt, int srfId, std::uint8_t kind, Plyhedron2* run,
                  std::uint8_t tltyp, const NSprjfCalTool* tool, const NSkvnfCalCnd* cal,
                  const double* grpPln, const double* distP);
int NSprjPntSfTc2(NSplbfPlyLPnt* pnt, int srfId, std::uint8_t kind, Plyhedron2* run,
                  std::uint8_t tltyp, const NSprjfCalTool* tool, const NSkvnfCalCnd* cal,
                  const double* grpPln, double tol, const double* distP);
// 1 when the tool at the point's present height touches a patch of the run
// more than tol / 2 above it; 0 when not; -3 a patch touch failed. The
// point is not changed.
int NSprjMPtSfTch(const NSplbfPlyLPnt* pnt, int srfId, Plyhedron2* run, std::uint8_t tltyp,
                  const NSprjfCalTool* tool, const NSkvnfCalCnd* cal, double tol,
                  const double* distP);

// ---------------------------------------------------------------------------
// Projection of polylines
// ---------------------------------------------------------------------------

// Drops the tool along z onto the surfaces of the target shape at every
// point: each tool centre rises to the highest touch (interference
// surfaces with the interference-shape set), with the touch record; byte
// 12 ends 1 on a touched point and 2 on the others. mode 1 forgets the
// incoming heights, any other mode keeps them as the floor. Work meshes
// are built, stored and fetched per surface. 0; -1 no memory; -4, -6, -9,
// -90, -91, -93 the work meshes; -7 a model size or first conversion
// failed; -8 the work arena or a touch failed; -94, -95 freeing the work
// patch model failed.
int NSprjPlyLPnt(NScmnfTarShp* tarShp, NSkvnfCalCnd* cal, int mode, int numPnt,
                 NSplbfPlyLPnt* pntA);
// The same for the pick-feed and path-output code: patches converted with
// DISTANCE, and touches accepted only above TOLERANCE / 2 in the runs.
int NSprjPlyLPnt2(NScmnfTarShp* tarShp, NSkvnfCalCnd* cal, int mode, int numPnt,
                  NSplbfPlyLPnt* pntA);

// ---------------------------------------------------------------------------
// Offset calculation tools for the move checks
// ---------------------------------------------------------------------------

// Grows (or shrinks, for negative values) the tool of cal's machining-shape
// set by tlofsA[0] and its holder parts by tlofsA[0] (TOOLUP), tlofsA[1]
// (HOLDER) and tlofsA[2] (ATTACHMENT, KUIRU); null tlofsA: no allowance;
// cutonly 1: the parts keep their size. FLAT and RADIUS, TPRADIUS and
// TPFLAT switch into each other where a corner radius appears or vanishes.
// The parts are placed at tool point 0 (NSprjACSetCalPt). *pathofs: the z
// by which the tool path must be lowered, 0 for most tools. 0; -1 an
// argument missing; -4 an unknown tool type or one the allowance shrinks to
// nothing; -5 a part list whose count differs from the tool record; -3 a
// part shrunk below DISTANCE or of an unknown kind; -11 the placement
// failed. A failure leaves the set partly offset.
int NSprjACSetCalOf(const double* tlofsA, int cutonly, NSkvnfCalCnd* calSP, double* pathofs);

// Places every holder part of the set on the tool of length tlen standing
// at tool point tpntA: base points, part points and corners, part boxes
// (x and y widened by tolA[0]) and the x/y box of the set. 0; -3 a part of
// unknown kind (the set's box is then not stored).
int NSprjACSetCalPt(const double* tpntA, double tlen, const double* tolA, NSprjfCtTlSet* tlsetSP);

// Work record of the offset bracket, kept by the caller from the setting
// to the release.
struct NSprjfApPmt {
  std::int32_t pathofsflg;  // 1 when the setting shifted the tool path
  double pathofsval;        // path offset of the offset tool
  NSprjfCtTlSet* orgtlsSP;  // the run's set, saved at the setting
  NSprjfCtTlSet* tmptlsSP;  // the offset copy
};

// srflg 1 (setting): an offset copy (NSprjACSetCalOf with tlofsA and
// cutonly) replaces cal's machining-shape set, and the tool path is
// lowered by the path offset when that is not 0. srflg 0 (release): the
// run's set goes back, the copy is freed and the path raised again. iofA:
// store flag (1 files fetched element paths again), type and group number.
// 0; -1 an argument missing, srflg other than 0 and 1, or a release without
// a saved set; -10 the copy failed; -11 the offset failed; -12 the path
// shift failed. A failed setting leaves cal's set and the path as given.
int NSprjACSetApPmt(const int* iofA, int srflg, const double* tlofsA, int cutonly,
                    NSprjfApPmt* pmtSP, NSkvnfCalCnd* calSP, NSplbfPthPts* pthpntSP);

// A deep copy of a cut-tool set (tool shape, part arrays, part geometries).
// 0; -1 org or its tool shape missing; -2 no memory (nothing handed out).
int NSprjACCpyCalTl(const NSprjfCtTlSet* org, NSprjfCtTlSet** newTl);

// Adds ofsval to the tool-centre z of every point of the tool path, to the
// z of its element boxes and end points and of its own box and end points;
// element paths whose points are in the store are fetched, and filed again
// (plytype 7, type iofA[1], group iofA[2]) when iofA[0] is 1. 0; -1 no
// path or a missing element path; -2 a fetch failed; -3 a filing failed.
// A failure leaves the path as given.
int NSprjACPthOfs(const int* iofA, double ofsval, NSplbfPthPts* pthpntSP);

// ---------------------------------------------------------------------------
// Edge contact of holder parts
// ---------------------------------------------------------------------------

// Where the part, moved along z with x and y fixed from its placed
// position (p1, or the corners of a box), first rests on the segment of
// lin: pcA[2] = the height of the part's reference point (centre of the
// lower disc or face) at contact, ptA = the contact point on the segment.
// A segment that passes the part within tolA[0] is still in reach. A cone
// whose radii are equal is a cylinder. 0 contact; -1 none (pcA and ptA as
// given).
int NStchCylLin(const NSprjfHldRnd* cyl, const NSglbfPhLin* lin, const double* tolA, double* pcA,
                double* ptA);
int NStchConLin(const NSprjfHldRnd* con, const NSglbfPhLin* lin, const double* tolA, double* pcA,
                double* ptA);
int NStchCubLin(const NSprjfHldCub* cub, const NSglbfPhLin* lin, const double* tolA, double* pcA,
                double* ptA);

// ---------------------------------------------------------------------------
// Holder touch
// ---------------------------------------------------------------------------

// Contacts of a placed part (the part's position in pcA on entry) dropped
// along z onto the face plane of a patch (always 0) and of a sphere onto an
// edge line (0 contact, -1 none): pcA[2] = the reference height at
// contact, ptA = the contact point. The plane routines need an upward
// face.
int NStchCylPln(const NSprjfHldRnd* cyl, const HdPatch2* patch, const double* tolA, double* pcA,
                double* ptA);
int NStchSphPln(const NSprjfHldRnd* sph, const HdPatch2* patch, const double* tolA, double* pcA,
                double* ptA);
int NStchCubPln(const NSprjfHldCub* cub, const HdPatch2* patch, const double* tolA, double* pcA,
                double* ptA);
int NStchSphLin(const NSprjfHldRnd* sph, const NSglbfPhLin* lin, const double* tolA, double* pcA,
                double* ptA);

// The holder parts of set placed at the point's tool centre against one
// patch: face plane first (contacts on the face; a part reaching in has
// its chkA entry cleared), then the edge lines for the parts whose entry
// is 1. A part reaches into the patch when its rest height lies more than
// 3 tolA[0] above its position; the largest such lift is kept in
// pnt->xyA[0] (never lowered). 1 a part reaches in; 0 none; -2 / -4 a part
// of unknown kind in the face / edge phase; -3 the on-face test failed.
int NSprjHdPtPhT(NSplbfPlyLPnt* pnt, HdPatch2* patch, NSprjfCtTlSet* set, int* chkA,
                 const double* tolA);

// The holder parts of set at the point against a run of patches (numpatch
// and patchA of run): per valid patch, the parts whose placed BOX meets the
// patch box (the lower z bound only) and whose entry in chkA is 1 are
// tested with NSprjHdPtPhT. chkA is not changed. 1 a patch was reached
// into; 0 none; -6 the patch test failed or the set has more than 50 parts.
int NSprjHdPtSfT(NSplbfPlyLPnt* pnt, const Plyhedron2* run, NSprjfCtTlSet* set, const int* chkA,
                 const double* tolA);

// The holder of the tool at every point against the surfaces of the target
// shape (interference surfaces with the interference-shape set): each
// point's xyA[0] becomes the largest lift by which a part must rise to
// clear the model, 0 when none reaches it. Sets whose parts are not placed
// yet are used through placed copies. mode 1 first sets every point to the
// lowest height. 0; -1 no memory; -4, -6, -9, -90, -91, -93 the work
// meshes; -8 a holder test or the work arena failed. A surface whose mesh
// build fails is skipped.
int NSprjPcFHdTch(NScmnfTarShp* tarShp, NSkvnfCalCnd* cal, int mode, int numPnt,
                  NSplbfPlyLPnt* pntA);
