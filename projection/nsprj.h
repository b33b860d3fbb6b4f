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
// Whether the tool at each point, dropped as NSprjPlyLPnt drops it from
// the point's own height (mode 0), rises above level[i]: the search of a
// point stops at its first touch above its level, which the point then
// holds (byte 12 1; not necessarily the highest touch). A point that does
// not rise above its level ends as NSprjPlyLPnt leaves it. Statuses as
// NSprjPlyLPnt.
int NSprjPlyLPntAbove(NScmnfTarShp* tarShp, NSkvnfCalCnd* cal, int numPnt, NSplbfPlyLPnt* pntA,
                      const double* level);

// How far tool ends of plan radius `radius`, one at each tip tipA[i] and
// square to its unit axis axisA[i], must rise along their axes to clear
// the patches of the target shape (every surface alike). An end is flat
// out to radius - corner and rounded beyond by a quarter circle of radius
// `corner` (0: a flat disc of the whole radius), rising by up to the
// corner at its rim. liftA[i] is the most by which the part of any patch
// within the radius of the axis and no higher than `top` above the tip
// stands above the end, along the axis, or 0 when nothing does (the end
// then clears as it stands). A patch with an outline counts within it. 0;
// -1 an argument missing or no memory; -2 the work meshes failed.
int prjAxisLift(NScmnfTarShp* tar, NSkvnfCalCnd* cal, std::int32_t uid, int numPnt,
                const double (*tipA)[3], const double (*axisA)[3], double radius, double corner,
                double top, double* liftA);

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

// ---------------------------------------------------------------------------
// Approach and retract moves
// ---------------------------------------------------------------------------

struct NSplbfEltPPts;  // element path of a tool path (store)
struct NSprmfArPrm;    // approach or retract record (driver)
struct NSprmfPicFed;   // pick-feed record (driver)

// The candidate moves of one element path: a fan of approach candidates
// and one fallback approach, the same for the retract.
struct NSprjfMvPath {
  std::uint8_t iaprflg;  // 1: the element path gets an approach
  std::uint8_t oaprflg;  // 1: it gets a retract
  std::uint8_t aprkind;  // 1 LIN (straight, divided by the checks), 2 own points
  double aprbox[2][3];   // minimum and maximum of the approach candidates
  std::int32_t napr;
  NSplbfEltPPts* aprSP;  // napr candidates
  NSplbfEltPPts* Si;     // fallback approach
  std::uint8_t retkind;
  double retbox[2][3];
  std::int32_t nret;
  NSplbfEltPPts* retSP;
  NSplbfEltPPts* So;     // fallback retract
  std::int32_t artype;   // 1 contour moves, 2 area moves, 0 none
};

// Adds approach and retract moves to the element paths of a tool path:
// candidates by the area records (area paths) and the contour record
// (contour paths), checked against the model with the tool shrunk by
// TOLERANCE (chkflg 2: also the holder), one chosen per side, raised by
// its z-up and linked into the path (filed in the store when iofA[0] is
// 1). The two int words are not read. 0; -1 no memory; -2 a step failed
// (its line printed). The run's set and the path heights are put back
// also after a failure.
int NSprjACApRt(const int* iofA, int chkflg, const NSprmfArPrm* areaappSP,
                const NSprmfArPrm* arearetSP, const NSprmfArPrm* cntaprtSP, NScmnfTarShp* rgnSP,
                NSkvnfCalCnd* calSP, int unused1, int unused2, NSplbfPthPts* pthpntSP);

// Chooses a move per side of the n element paths from the first of the
// path (turn count, z-up), and links it in: an approach before its element
// path, a retract after it. zupAP: area approach, area retract, contour
// approach, contour retract. A side whose candidates hold no points takes
// its fallback. 0; -1 no memory; -2 a fetch failed; -3 a filing failed;
// -4 freeing fetched points failed.
int NSprjACSetAR(const int* iofA, NSplbfPthPts* pthpntSP, int n, NSprjfMvPath* mvSP,
                 const double* zupAP, const double* tolA);

// Sets tchflg 1 on the candidates of the n motion elements from mvSP whose
// points (straight ones divided by the cusp pitch) the tool touches, the
// joint with the element path left out. boxmin, boxmax: union of the
// sides' boxes. 0; -1 no memory; -4, -6, -7, -10, -90, -91, -93 the work
// meshes; -8 a touch failed; -9 a division failed; -92, -96, -97 a free.
int NSprjMovSfTch(NScmnfTarShp* rgnSP, NSkvnfCalCnd* calSP, const double* boxmin,
                  const double* boxmax, int n, NSprjfMvPath* mvSP);

// Area moves: which area element paths get an approach or a retract (by
// addtype and the gaps between element paths), with twelve LINE or ARC
// candidates and a fallback each. 0 or -2 .. -13 (the step that failed).
int NSprjACAreAR(const NSprmfArPrm* appSP, const NSprmfArPrm* retSP, NSkvnfCalCnd* calSP,
                 NSplbfPthPts* pthpntSP, int n, NSprjfMvPath* mvSP);
// Fallback move of side mvtype (1 approach, 2 retract) into out: a ramp
// of length ldist climbing rdist along the element path's own track, or a
// vertical lift of rdist at the end of an open path. 0; -1 no memory;
// -2 a free failed; -3 the element path has no points.
int NSprjIOMovSp(int mvtype, const NSplbfEltPPts* eltSP, double rdist, double ldist,
                 const double* tolA, NSplbfEltPPts* out);

// Contour moves: one candidate per side (a horizontal quarter arc of
// radius par1, or a z-only line) and a fallback ramp climbing zpitch at 5
// degrees along the contour. *countP: contour paths handled. 0 or -1 ..
// -7 (the step that failed).
int NSprjACCntAR(const NSprmfArPrm* cntSP, double zpitch, NSkvnfCalCnd* calSP,
                 NSplbfPthPts* pthpntSP, int* countP, int n, NSprjfMvPath* mvSP);
// Quarter arc of radius rad into candidate 0 of the side. 0; -1 no
// memory; -2 a free failed; -3 cuttol not between 0 and rad.
int NSprjCntMovAc(int mvtyp, const NSplbfEltPPts* eltSP, double rad, double ang, double cuttol,
                  const double* tolA, NSprjfMvPath* mvSP);
// Ramp along the contour climbing tan 5 degrees over at most ldist into
// Si or So. 0; -1 no memory (or no points); -2 a free failed.
int NSprjCntMovSp(int mvtyp, const NSplbfEltPPts* eltSP, double rdist, double ldist,
                  const double* tolA, NSprjfMvPath* mvSP);

// Fans of candidates every 30 degrees about the element path's start
// (approach, mvtyp 1) or end (retract, 2), in its direction of travel
// first: straight lines of plan length ldist rising at angle lrad
// (NSprjMovPlyLn) or arcs of radius rad turning up through ang
// (NSprjMovPlyAc). They fill the side's napr / nret candidates and its
// box. 0; -1 no memory; -3 the box or the arc failed; -4 a free failed.
int NSprjMovPlyLn(int mvtyp, const NSplbfEltPPts* eltSP, double ldist, double lrad, double pitch,
                  double cuttol, const double* tolA, NSprjfMvPath* mvSP);
int NSprjMovPlyAc(int mvtyp, const NSplbfEltPPts* eltSP, double rad, double ang, double cuttol,
                  const double* tolA, NSprjfMvPath* mvSP);
// The arc of angle ang and radius rad about centre from the direction
// xvec towards wvec (the pair taken in the order that turns about nrm),
// by points within cuttol of the arc: a new zero-filled array of which only
// the tool centres are set. 0; -1 no memory; -2 rad or cuttol not above 0.
int NSprjCArcPly(double ang, double rad, const double* centre, const double* xvec,
                 const double* wvec, const double* nrm, double cuttol, const double* tolA,
                 int* numPnt, NSplbfPlyLPnt** pnts);

// Holder check of move points: every point whose holder parts, placed at
// its tool tip, reach into a surface is raised by the largest lift
// (xyA[0]) and gets z-change 1 (2 otherwise). mode 1 first puts every point
// at the lowest height. 0; -1 no memory; -4, -6, -9 the work meshes; -8 a
// holder test or the work arena failed.
int NSprjACHdTch(NScmnfTarShp* rgnSP, NSkvnfCalCnd* calSP, int mode, int numPnt,
                 NSplbfPlyLPnt* pntA);
// The holder check of the candidates of npath motion elements: a candidate
// raised anywhere gets tchflg 1. allcheck 0: once a side has a free
// candidate, the rest of the side are marked without a check. 0; -2 bad
// arguments; -31 a division failed; -32 the holder check failed; -91 a
// free failed.
int NSprjACHdTch2(NScmnfTarShp* rgnSP, NSkvnfCalCnd* calSP, int allcheck, int npath,
                  NSprjfMvPath* mvpathSP);

// ---------------------------------------------------------------------------
// Pick feeds
// ---------------------------------------------------------------------------

// Pick-feed kinds (htyp).
constexpr std::int32_t NSPRJ_PF_HIGH = 8;
constexpr std::int32_t NSPRJ_PF_INC = 9;
constexpr std::int32_t NSPRJ_PF_MEN = 10;
constexpr std::int32_t NSPRJ_PF_AVOID = 11;
constexpr std::int32_t NSPRJ_PF_ABS = 12;
constexpr std::int32_t NSPRJ_PF_ROND = 13;
constexpr std::int32_t NSPRJ_PF_NONE = 1000000000;  // no PICKFEED section

// The pick-feed motion of one gap between element paths.
struct NSprjfPfPath {
  std::int32_t delflg;  // 1 a motion was made for the gap
  std::int32_t tchflg;  // 1 a check raised a point of it
  double spntA[3];      // end of the element path before the gap
  double epntA[3];      // start of the one after it
  double min[3], max[3];
  std::int32_t npt;
  NSplbfPlyLPnt* wplySP;  // npt points, tool centres only
  std::int32_t pftype;    // htyp of the record chosen
  double acval;
};

// Adds the pick feeds between the element paths of a tool path: motions
// made, their inner points dropped onto the model (chkflg 2: and the
// holder checked) with the tool shrunk by TOLERANCE, then linked in as
// element paths. 0; -2 the tool offsets failed (line printed); -3 creation;
// -4 projection; -5 the element paths; -6 the batch or a motion's points;
// -7 the index or holder list or the motion list; -8 the holder check; -91
// the index free. The run's set and the path heights are put back also
// after a failure.
int NSprjACPicFed(const int* iofA, int chkflg, int npfinfo, const NSprmfPicFed* picfedSP,
                  NScmnfTarShp* rgnSP, NSkvnfCalCnd* calSP, int chkrapid, double allowz,
                  NSplbfPthPts* pthpntSP);
// The motions of the gaps (the first record whose reach takes the gap),
// raised by kind and divided by the cusp pitch. 0; 1 nothing to do (no
// list); -1 no memory; -3 a division or box failed. The list and its
// point arrays are the caller's (also after a failure).
int NSprjACCrePF(int npfinfo, const NSprmfPicFed* picfedSP, NSkvnfCalCnd* calSP,
                 NScmnfTarShp* rgnSP, NSplbfPthPts* pthpntSP, int chkrapid, int* npicfd,
                 NSprjfPfPath** pfpathSP);
// Turns every motion with delflg 1 into an element path linked after the
// element path before its gap. 0; -1 no memory; -2 a fetch or box; -3 a
// filing; -4 the area height; -5 freeing fetched points.
int NSprjACSetPF(const int* iofA, int npfinfo, const NSprmfPicFed* picfedSP, NSkvnfCalCnd* calSP,
                 NScmnfTarShp* rgnSP, int chkrapid, int npicfd, NSprjfPfPath* pfpathSP,
                 double allowz, NSplbfPthPts* pthpntSP);
// Lowest height at which a box tool over the whole span from spntA to
// epntA, with the holder parts as boxes above it, clears the model. 0;
// -1 no memory; else the holder check's status (zval unset).
int NSprjACAreaZ(const double* spntA, const double* epntA, NScmnfTarShp* rgnSP,
                 NSkvnfCalCnd* calSP, double* zval);
// Frees the work patch models the run's pool keeps between projection
// calls (the run's end and its ways out call it).
void NSprjWmPoolDrop();
