// Projection and tool touch, as the later stages use them: the calculation
// tool of the run, the tool drop along z onto the patches of the polyhedral
// models, the polyline box and pitch division, the holder check, and the
// approach, retract and pick-feed moves of a tool path. The steps behind
// them are declared in the projection's *_internal.h headers.
#pragma once

#include <cstdint>

struct NSkvnfCalCnd;   // calculation conditions of the run (run/nskvn_run.h)
struct NSplbfPlyLPnt;  // point of a polyline (model/nsglb.h)
struct NScmnfTarShp;   // machining target shape (model/nsglb.h)
struct HdPatch2;       // patch of the patch form (model)
struct Plyhedron2;     // patch form of a model (model)
struct NSglbfPhLin;    // calculation line of a patch edge (model)
struct NSplbfPthPts;   // header of a tool path (store)

// ---------------------------------------------------------------------------
// Calculation tool
// ---------------------------------------------------------------------------

// Tool types (tltyp of the tool record and of a cut-tool set); TPRADIUS,
// DRILL and TPFLAT (5 to 7) are in projection/tool_internal.h.
constexpr std::uint8_t NSPRJ_BALL = 1;
constexpr std::uint8_t NSPRJ_TPBALL = 2;
constexpr std::uint8_t NSPRJ_FLAT = 3;
constexpr std::uint8_t NSPRJ_RADIUS = 4;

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

struct NSprjfHldPrt {
  std::uint8_t kind;  // NSPRJ_CYLINDER .. NSPRJ_SPHERE (holder_internal.h)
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

// A run of patches (consecutive patches of a chunk: numpatch and patchA of
// the Plyhedron2 given; its box is not read). The point is raised to the
// highest touch of the tool over the run, after box, height and
// bounding-sphere pre-tests per patch; the scan stops at the first valid
// patch whose top lies below the tool's reach. 1 raised; 0 not; -3 a patch
// touch failed (the point keeps what earlier patches gave it). grpPln is
// not read. tol goes to the patch touch as its acceptance tolerance
// (NSprjPntSfTch, internal, passes *distP instead).
int NSprjPntSfTc2(NSplbfPlyLPnt* pnt, int srfId, std::uint8_t kind, Plyhedron2* run,
                  std::uint8_t tltyp, const NSprjfCalTool* tool, const NSkvnfCalCnd* cal,
                  const double* grpPln, double tol, const double* distP);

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
// Holder touch
// ---------------------------------------------------------------------------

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

// The approach (movtyp 1, by record areaappSP) or the retract (2, by
// arearetSP) of the area element path e made afresh where e's points stand
// now, as NSprjACApRt makes them for e alone: the usable candidate of the
// lowest turn, else the fallback along e's track, raised by its z-up. The
// candidates whose bits are set in barred (bit j: the one turned j x 30
// degrees) are not taken. e stays as it is; *outP the move's new element
// (its points in memory, not filed, no successor), null where the record
// gives e none; *fanP the candidate taken, -1 the fallback. 0; -1 no
// memory; -2 a step failed.
int prjMoveOf(int movtyp, const NSprmfArPrm* areaappSP, const NSprmfArPrm* arearetSP,
              NScmnfTarShp* rgnSP, NSkvnfCalCnd* calSP, const NSplbfEltPPts* e,
              std::uint32_t barred, NSplbfEltPPts** outP, int* fanP);

// ---------------------------------------------------------------------------
// Pick feeds
// ---------------------------------------------------------------------------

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
// Frees the work patch models the run's pool keeps between projection
// calls (the run's end and its ways out call it).
void NSprjWmPoolDrop();
