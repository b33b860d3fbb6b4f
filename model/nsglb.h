// The model folder's public face: the polyhedral approximation of surfaces
// and its stored forms, the boundary-edge polylines and polyhedra, the patch
// form of the tool-touch searches, the outer edges of the surface groups and
// the surface checks against the tool axis, as the later stages use them,
// and the records it shares with the stages above it (the polyline point,
// the machining target shape, the region information). The steps behind
// them are declared in the folder's *_internal.h headers.
#pragma once

#include <cstdint>

// Surface-modelling parameters handed to the polyhedral approximation.
struct NSglbMdlTol {
  double tolA[2];     // distance and angle (radians) tolerance
  double prmtolA[2];  // set by the layers that use the record
  double segtol;
  double facetol;
  double chktol;
  double dia;
  std::int32_t divmin;
  std::int32_t divmax;
};

int NSglbInt();
int NSglbTrm();

// ---------------------------------------------------------------------------
// Stored model forms: the polyhedral model of a surface (kind 1), the
// boundary-edge polyline (kind 2) and the patch form (kind 3). The entity
// store parks each of them byte for byte in its page file, so their stored
// layouts are fixed: little-endian int32 and doubles, 4-byte reference
// slots holding 0 (absent) or the part's byte offset in the stored block.
// ---------------------------------------------------------------------------

#include <cstddef>

constexpr std::int32_t NSGLB_MDL_MSH = 1;  // NMdlDat
constexpr std::int32_t NSGLB_MDL_PLY = 2;  // PlyLin
constexpr std::int32_t NSGLB_MDL_PH2 = 3;  // Plyhedron2

// Polyhedral model. One contiguous block from the C library's heap, freed
// with one free: the 128-byte header, then (only when both list slots are
// set) the U and V parameter lists, the faces, vertices, boundary points,
// pass-through records and boundary lines, back to back. The block is its
// own stored form: the seven slots hold byte offsets from the block's start
// (0 for absent lists), never pointers; reach the arrays through NMdl...A.
struct NFacDat {
  std::uint8_t valid;  // 1 valid, 2 invalid, 3 valid and crossed by a boundary line
  std::uint8_t tiny;   // 1 too small to use
  std::uint8_t rsv2;   // free for the users of the model (stored as is)
  std::uint8_t rsv3;
  std::int32_t vtx1, vtx2, vtx3;  // vertex numbers from 1
};
struct NVtxDat {
  double x, y, z;     // position
  double nx, ny, nz;  // unit surface normal
};
struct NBptDat {
  std::int32_t bndid;  // boundary entity id; 0 on a loop's last point
  std::int32_t vtxid;  // model vertex at the point, else 0
  std::uint8_t rsv8;
  std::uint8_t seflg;   // 1 first point of a loop, 2 last, else 0
  std::uint8_t orgflg;  // origin flag
  std::uint8_t outflg;  // side class 0..4
  std::int32_t rsv12;   // low byte 0 as the trace makes it
  std::int32_t seno;    // on a loop's end points: the other end's number
  std::int32_t bptno;   // number from 1 within its edge polyline
  double xyz[3];
  double nrm[3];        // offset normal; 0 without offset
  double prm;           // parameter along the boundary line
};
struct NTrcDat {
  std::int32_t facno;  // face number from 1
  std::int32_t rsv4;
  std::int32_t spno;   // boundary points where the boundary enters and leaves
  std::int32_t epno;
};
struct NBlnDat {
  std::int32_t bndid;
  std::int32_t rsv4;
  std::int32_t sno;  // first and last of its boundary points
  std::int32_t eno;
};
struct NMdlDat {
  std::int32_t type;    // 1 polyhedral model
  std::int32_t entid;   // surface entity id
  std::int32_t unum, vnum;
  std::int32_t facnum, vtxnum, bptnum, trcnum, blnnum;
  std::uint32_t uprmA, vprmA;               // offsets of the lists, or 0
  std::uint32_t facA, vtxA, bptA, trcA, blnA;
  double box[6];        // x min, x max, y min, y max, z min, z max
  std::int32_t lsrfid, rsrfid, svxid, evxid;  // 0 for the mesh of a surface
};
static_assert(sizeof(NFacDat) == 16 && sizeof(NVtxDat) == 48 && sizeof(NTrcDat) == 16 &&
              sizeof(NBlnDat) == 16 && sizeof(NMdlDat) == 128);
static_assert(sizeof(NBptDat) == 80 && offsetof(NBptDat, seflg) == 9 &&
              offsetof(NBptDat, rsv12) == 12 && offsetof(NBptDat, xyz) == 24 &&
              offsetof(NBptDat, nrm) == 48 && offsetof(NBptDat, prm) == 72);
static_assert(offsetof(NMdlDat, blnnum) == 32 && offsetof(NMdlDat, uprmA) == 36 &&
              offsetof(NMdlDat, blnA) == 60 && offsetof(NMdlDat, box) == 64 &&
              offsetof(NMdlDat, lsrfid) == 112 && offsetof(NMdlDat, evxid) == 124);

// The arrays of a model (null for an absent list).
template <class T>
T* NMdlAt(const NMdlDat* m, std::uint32_t off) {
  return off == 0 ? nullptr
                  : reinterpret_cast<T*>(reinterpret_cast<std::uintptr_t>(m) + off);
}
inline double* NMdlUprmA(const NMdlDat* m) { return NMdlAt<double>(m, m->uprmA); }
inline double* NMdlVprmA(const NMdlDat* m) { return NMdlAt<double>(m, m->vprmA); }
inline NFacDat* NMdlFacA(const NMdlDat* m) { return NMdlAt<NFacDat>(m, m->facA); }
inline NVtxDat* NMdlVtxA(const NMdlDat* m) { return NMdlAt<NVtxDat>(m, m->vtxA); }
inline NBptDat* NMdlBptA(const NMdlDat* m) { return NMdlAt<NBptDat>(m, m->bptA); }
inline NTrcDat* NMdlTrcA(const NMdlDat* m) { return NMdlAt<NTrcDat>(m, m->trcA); }
inline NBlnDat* NMdlBlnA(const NMdlDat* m) { return NMdlAt<NBlnDat>(m, m->blnA); }

// Boundary-edge polyline: the caller's header and one point array from the
// memory manager with room for npnt + 1 points. Stored: the 88-byte header,
// then npnt points of 184 bytes.
struct PLinData {
  PLinData* prev;       // null for the first point
  PLinData* next;       // null for the last
  double pntA[3];       // position on the edge curve
  double tanA[3];       // unit tangent; 0 while vecflg is 1
  double prm;           // parameter on the edge curve
  std::int32_t lsflg, rsflg;      // 1 face fields set, 2 no such face, 0 not set
  std::int32_t lnrmflg, rnrmflg;  // 2 normal built from the neighbourhood
  double lsnrmA[3], rsnrmA[3];    // unit normals of the left and right face
  double lsprm[2], rsprm[2];      // (u, v) on the left and right face
  std::int32_t addflg, calflg, shtflg, zflg, vecflg;
  std::uint8_t secflg;  // outer-section mark 0..3
};
struct PlyLin {
  std::int32_t npnt;
  std::int32_t rsv4;
  std::int32_t revflg;  // 1 reversed against its edge
  std::uint8_t rsv12;
  std::uint8_t rsv13;   // the boundary-edge polyhedron's own mark
  PLinData* plinP;
  std::int32_t bndid, svtxid, evtxid, lsfid, rsfid;
  double boxmin[3];
  double boxmax[3];
};

// Patch form: the caller's header and patch array (room for NSGLB_PCHMAX
// patches); outlines, pin flags, boxes and calculation lines live in the
// polyhedron work arena. Stored: the 56-byte header, the patches of 160
// bytes, then each patch's outline points of 16 bytes, patch by patch.
constexpr std::int32_t NSGLB_PCHMAX = 10000;
struct NSglbfPhLin;
struct bplySP {
  double s, t;  // pnt1 + s (pnt2 - pnt1) + t (pnt3 - pnt1)
};
struct HdPatch2 {
  std::int32_t setflg;  // 1 plane data set, 0 degenerate triangle
  double nrm[3];
  double plncos, plnsin, plnd;
  double pnt1[3], pnt2[3], pnt3[3];
  std::int32_t numout;  // outline points; 0 the whole triangle
  bplySP* outA;
  NSglbfPhLin* linA;    // calculation lines, null until made
  double* boxP;         // patch box, null until made
  std::int32_t facno;   // face of the model, from 1
  std::int32_t ptype;   // 1 face not crossed, 2 crossed by a boundary
  std::uint8_t* pflgA;  // pin flag per outline point, or null
};
struct Plyhedron2 {
  std::int32_t numpatch;
  HdPatch2* patchA;
  double box[6];  // x min, x max, y min, y max, z min, z max
};
static_assert(sizeof(bplySP) == 16);

// Dumps a model under a title into the snap output while the caller snaps.
int NSglbPrtMdl(const char* title, const NMdlDat* mdl);

// Helpers of the stored forms (untraced; the entity store's parking and the
// packer call them). Statuses: 0; -1 a negative count, an array the counts
// need but the model lacks, a stored form that disagrees with its size, or
// a size beyond an int32.
// The seven slots of a model header laid out from its counts, the lists
// only when lists is set.
void NSglbLayMdl(NMdlDat* mdl, bool lists);
// Stored sizes in bytes, from the counts.
int NSglbSizMdl(const NMdlDat* mdl, std::int32_t* sizeP);
int NSglbSizPly(const PlyLin* ply, std::int32_t* sizeP);
int NSglbSizPh2(const Plyhedron2* ph, std::int32_t* sizeP);
// Stored form into out (NSglbSiz... bytes); padding and reserved bytes 0,
// linA, boxP and pflgA never carried.
int NSglbPckPly(const PlyLin* ply, void* out);
// Checks a stored form of size bytes; *nsizeP the bytes of its block in
// memory (a polyline with room for one point more).
int NSglbNszPly(const void* sdat, std::int32_t size, std::int32_t* nsizeP);
// Unpacks a checked stored form into a block of that size: the header, its
// arrays behind it, every reference made for the block (points linked,
// outlines set, arena references null).
void NSglbUnpPly(const void* sdat, void* block);

// The stored form of a patch form made and taken piece by piece, in the
// order of its bytes, without the whole of it in memory (the parking and
// the fetch of patch forms in the entity store). A writer hands out the
// bytes of the stored form (NSglbSizPh2 of them), a reader builds the
// unpacked block from them.
struct NSglbfPh2Put {
  const Plyhedron2* ph;
  std::int64_t pos;      // bytes handed out
  std::int64_t nextOut;  // stored offset of the next record's outline
  std::int32_t rec;      // the record in buf (-1 none)
  std::int32_t op;       // the patch whose outline is handed out
  std::int64_t opUsed;   // its bytes handed out
  unsigned char buf[160];
};
void NSglbPh2PutBeg(const Plyhedron2* ph, NSglbfPh2Put* w);
// The next n bytes into to.
void NSglbPh2Put(NSglbfPh2Put* w, unsigned char* to, std::int64_t n);
struct NSglbfPh2Get {
  Plyhedron2* ph;
  HdPatch2* pch;
  bplySP* nextOut;         // the room of the next outline
  std::int64_t size, pos;  // bytes of the stored form, taken
  std::int64_t recEnd;     // the end of the records
  std::int64_t outsLeft;   // outline points not yet given to a patch
  std::int32_t np;
  bool bad;                // a count disagrees with the size
  unsigned char buf[160];  // a header or record taken in parts
};
// From the header of a stored form of size bytes (its first 56 bytes): the
// bytes of its block in memory. 0; -1 the header does not fit the size.
int NSglbPh2GetSiz(const void* hdr, std::int32_t size, std::int32_t* nsizeP);
void NSglbPh2GetBeg(std::int32_t size, void* block, NSglbfPh2Get* r);
// Takes the next n bytes.
void NSglbPh2Get(NSglbfPh2Get* r, const unsigned char* from, std::int64_t n);
// 0 when every byte came and the outline counts fill the size (the block is
// then the unpacked patch form); -1 else (the block is not to be used).
int NSglbPh2GetEnd(const NSglbfPh2Get* r);

struct YSrf;
struct YCrv;

// ---------------------------------------------------------------------------
// Entity inquiries of the target tables: end points and box of a curve
// entity, box and reference direction (srfnrm) of a surface entity. Points
// and boxes are three doubles each (min x, y, z and max x, y, z). 0 done;
// 1 the entity's type is not one the inquiry takes (outputs untouched);
// -1 the entity record cannot be read (outputs untouched).
// ---------------------------------------------------------------------------

int NSglbCrvStEt(std::int32_t entid, double* spntA, double* epntA);
int NSglbCrvMnMx(std::int32_t entid, double* minA, double* maxA);
int NSglbSrfMnMx(std::int32_t entid, double* minA, double* maxA);
int NSglbSrfNrm(std::int32_t entid, double* nrmA);

// ---------------------------------------------------------------------------
// Records the model shares with the stages above it: the point of polylines
// and tool paths (filed by the polyline store), and the machining target
// shape and the region information that the common services collect and
// the model reads and flags.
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

// Machining target shape: the surface groups of the region model with their
// surfaces, boundaries and vertices, boxes and flags. Boxes are six doubles
// (xmin, xmax, ymin, ymax, zmin, zmax); an empty box holds +/- the largest
// double. Flags not set at collection are 0.

// One boundary (type 2200) of a group.
struct NScmnfTarBnd {
  double box[6];         // box of the boundary's curve
  std::int32_t bndId;
  std::uint8_t fukkFlg;  // face-side code of the adjacent surfaces, 1..8 (3 at collection)
  std::uint8_t outFlg;   // outermost flag
  std::uint8_t itf;      // interference flag
  std::uint8_t vldFlg;   // 255 not decided, 1 usable, 0 not
  std::int32_t dirCod;   // offset direction: 1 none, 2 positive, 3 negative, 4 both
};

// One vertex (type 2300) of a group.
struct NScmnfTarVtx {
  double pnt[3];
  std::int32_t vtxId;
  std::uint8_t fukkFlg;  // 1 undercut vertex
  std::uint8_t outFlg;
  std::uint8_t itf;
  std::uint8_t vldFlg;
};

// One surface of a group.
struct NScmnfTarSrf {
  double box[6];
  std::int32_t srfId;
  std::uint8_t fukkFlg;  // undercut class: 0, 1, 2 partly, 3 undetermined, 99 invalid
  std::uint8_t itf;      // 1 the surface belongs to the interference shape
  std::uint8_t vldFlg;   // 255 not decided, 1 modelled, 0 skipped
  std::uint8_t hoflg;    // perpendicular to the tool axis: 1, 0 not, 99 invalid
  std::uint8_t ofsdir;   // offset side within the group
  double angle[2];       // angle range against the tool axis, degrees
};

// One surface group.
struct NScmnfTarGrp {
  double box[6];  // union of its surfaces' boxes
  std::int32_t numSrfInf;
  NScmnfTarSrf* srfSP;  // in the order of the group entity's list
  std::int32_t numBndInf;
  NScmnfTarBnd* bndSP;  // in order of first discovery
  std::int32_t numVtxInf;
  NScmnfTarVtx* vtxSP;  // in order of first discovery
  std::uint8_t grpFlg;  // direction: 0 front-facing, 1 back-facing
  std::uint8_t bside;   // side of the group's reference surface
};

// The machining target shape of the run (header allocated by the caller).
struct NScmnfTarShp {
  double box[6];  // union of the group boxes
  std::int32_t numGrpSrf;
  NScmnfTarGrp* grpSP;
};

constexpr int NSCMN_FNAMLEN = 256;

// The information record of the run (hung at the calculation conditions).
// Flag positions are entity index - 1 within the region model: E entities,
// then L loops, B boundaries and V vertices.
struct NScmnfRgnInf {
  std::int32_t mdlNo;
  std::uint8_t ofsFlg;   // constraint or pin flags exist after a complete read
  std::uint8_t* tarFlg;  // E + L + B + V target flags: 2 target, 0 not
  std::uint8_t* cnsFlg;  // E constraint flags: 1 constraint surface
  std::uint8_t* pinFlg;  // B pin flags (boundary index - E - L - 1): 1 pin
  char rgnInfFilA[NSCMN_FNAMLEN];  // RGNINFO
  char cnsInfFilA[NSCMN_FNAMLEN];  // CNSSRFINFO
  char pinInfFilA[NSCMN_FNAMLEN];  // PINBNDINFO
};

// ---------------------------------------------------------------------------
// Outer edges of the surface groups, as the run keeps them in its
// calculation conditions (built with the outer-edge collection): the output
// form, closed loops as lists of point lists. Points are polyline-store
// point records (NSplbfPlyLPnt) whose tool-centre field cpntA holds the
// position; no other field is read. Boxes are six doubles: x min, x max,
// y min, y max, z min, z max. Every record and array comes from the memory
// manager.
// ---------------------------------------------------------------------------


// One entry of a loop of the output form: a boundary's valid section in the
// loop's running direction, or a gap entry (bndId 0, no points, no curve)
// marking that the next boundary does not start where the previous ends.
struct NSglbfOutBnd {
  std::int32_t bndId;
  std::int32_t npnt;
  NSplbfPlyLPnt* pnts;
  YCrv* crv;  // trimmed to the section and turned with the loop; may be null
};

// One closed loop of the output form.
struct NSglbfOutLop {
  std::int32_t nBnd;     // entries, gap entries included
  NSglbfOutBnd* bnds;
  std::int32_t nSrf;
  std::int32_t* srfIds;  // surfaces of its boundaries with all their neighbours
  double box[6];
};

// The output form: what the run keeps in its calculation conditions.
struct NSglbfOutEdg {
  std::int32_t nLop;
  NSglbfOutLop* lops;
  double box[6];
};

// The outer edges of the surface groups of model fd collected, repaired and
// made into the output form *out (null when no outer loop is left). 0; 1 no
// outer edge; 2 no surface groups; 3 no outer loop kept; -2 to -5 a failing
// step.
int NSglbSetEdgOt(std::int32_t fd, std::int32_t maxelt, const std::uint8_t* tarFlgA,
                  const double* tolA, double tolLen, double chkTol, double chkVal, double lopVal,
                  std::int32_t outegflg, NSglbfOutEdg** out);
// The loop and containment-tree stage on the output form: makes a closed
// polyline of every loop (spikes removed), orders them by containment,
// keeps outer loops turned counter-clockwise and holes clockwise, and
// rebuilds *edgP from them. 0; 1 no loop kept, *edgP freed and null; -1 to
// -6 a failing step.
int NSglbGetEdgOt(NSglbfOutEdg** edgP, std::int32_t maxelt, const double* tolA, double tolLen,
                  double chkTol, double lopVal);
// The outer flag of a boundary and its sections on the kept loops (pairs of
// doubles, a memory-manager area the caller frees; null when none).
int NSglbGetEdgSc(std::int32_t bndId, std::uint8_t* outFlg, std::int32_t* numSec, double** secP);

// ---------------------------------------------------------------------------
// Boundary-edge polylines: every point carries the edge parameter, the unit
// tangent and, per face of the edge, its (u, v) and unit normal. Faces of an
// edge (lrflg): 1 left only, 2 right only, 3 both. Offset kinds (ofsdir) the
// polyline must stay accurate for: 1 none, 2 ofsval along the face normals,
// 3 against them, 4 both sides. None of these functions prints or reports
// to the trace facility's error report; the status alone tells the caller.
// ---------------------------------------------------------------------------

// The polyline of the boundary edge bndid from the entity store into ply,
// with the ids of the edge, its vertices and faces and the exact end points
// of the edge. The point array is the caller's (BmFreeArea), also after a
// failure. 0; 1 the edge's curve is too short to approximate (no
// polyline); -4 sampling; -7 thinning; -8 parameter refinement; -10 the
// edge or its curve cannot be read; -11 the curve conversion; -12 the faces
// cannot be had or there is none; -13 a face conversion; -14 the vertices;
// -15 the end points.
int NSglbMdlBndLn(std::int32_t bndid, int ofsdir, double ofsval, double chktol, double dsttol,
                  const double* tolA, PlyLin* ply);

// Whether a loop of the face srfid crosses or touches itself in the face's
// parameters (its boundary polylines as NSglbMdlBndLp makes them, without
// offset): 1 with *lopNo the loop's number from 1 and xyz a point of the
// face near the crossing; 0 none. A loop that runs round a seam or through
// a pole (no closed polygon in the parameters) is not looked at. Negative:
// the statuses of NSglbMdlBndLp.
int NSglbMdlLpCrs(std::int32_t srfid, double chktol, double dsttol, const double* tolA,
                  std::int32_t* lopNo, double* xyz);

// Whether the closed polygon of the n corners pts[0 .. n - 1] (two
// coordinates each, the last joined back to the first) meets itself other
// than where neighbouring sides share their corner. Corners within rounding
// of the corner before them (1e-6 of the polygon's size: the precision to
// which the ends of a loop's curves are known), and the last within it of
// the first, are one corner, so that curves that meet at a vertex only up
// to that rounding meet there. Two sides meet where their insides cross;
// where an end of one lies on the other (within 1e-9 of the size), they
// meet when touch is set, and otherwise where the polygon crosses itself
// there (its two passes through the point lie across each other). 1 with
// the side of the meeting that comes first along the polygon (from corner
// *fromP to corner *toP, indexes into pts) and the place *tP (0 to 1) on
// it; 0 none (also for a polygon of fewer than four corners or of no
// extent); -1 memory.
int NSglbPlgCrs(std::int64_t n, const double* const* pts, int touch, std::int64_t* fromP,
                std::int64_t* toP, double* tP);

// ---------------------------------------------------------------------------
// Patch form for the tool-touch searches: the polyhedron work arena, the
// conversion of a model into patches with the outlines of crossed faces,
// the patch boxes, order and groups, and the calculation lines of a patch.
// ---------------------------------------------------------------------------

// Polyhedron work arena: a chain of blocks handing out 8-byte-aligned
// chunks that are never freed one by one. size > 0: a chunk of at least
// size bytes into *chunkP (valid until the next reset or release); size 0:
// makes the first block, or resets the arena to its first block; size < 0:
// releases the whole arena. 0; -1 the memory manager could not supply a
// block or a link (nothing handed out).
int NSglbPhWrkGet(int size, void** chunkP);

// One calculation line of a patch edge: ends ordered by height.
struct NSglbfPhLin {
  std::int32_t flg;  // 1 length of at least 1e-14
  double spnt[3];    // the lower end (the earlier one on equal heights)
  double epnt[3];
  double v12[3];     // epnt - spnt
  double l12;
  double v122d[3];   // x and y of v12; the third not set
  double l122d;      // plan length; the last three only with flg 1
  double lsin;
  double lcos;
};
static_assert(sizeof(NSglbfPhLin) == 136);

// Converts the faces of mdl from face *facidxP (from 0) into the patches of
// ph, overwriting them from the first slot, at most NSGLB_PCHMAX a call;
// *facidxP becomes the first face not converted. tol: distance tolerance
// (above 0). 0; 1 no face left at *facidxP (numpatch 0); -1 the arena could
// not supply a crossed face's work memory: the call ended before that face,
// which stays at *facidxP (the patches made so far are complete).
int NSglbPhChgRef(const NMdlDat* mdl, double tol, int* facidxP, Plyhedron2* ph);

// Boxes of the patches without one and of the header (mode 1), and with
// mode 2 the spatial order of the patches. unused is not read; margin
// widens the boxes of outlined patches. 0; -1 the arena could not supply a
// box (patches boxed before keep theirs, no order is made).
int NSglbPhSrtFac(int mode, double unused, double margin, Plyhedron2* ph);

// Groups of NSGLB_PHGRP patches: counts, boxes, unit mean normals with the
// offsets h of their top planes (n . x + h <= 0 for every vertex), and the
// overall vector. The caller provides room for (numpatch - 1) / 300 + 1
// groups. A group without usable normal carries (0, 0, 1). boxA and vecA
// may be null: the groups' boxes and planes are then not taken, and the
// overall vector is the same. Always 0.
constexpr std::int32_t NSGLB_PHGRP = 300;
int NSglbPhGrpFac(const Plyhedron2* ph, double unused, int* numgrpP, int* cntA,
                  double (*boxA)[6], double* vec, double (*vecA)[4]);

// The calculation lines of a patch into linA (numout lines, or 3 for a
// whole triangle). 0; -1 the arena could not supply them (linA null).
int NSglbChgPhLin(HdPatch2* pch);

// ---------------------------------------------------------------------------
// The polyhedral model of one surface: the mesh pipeline, its status
// messages and the offset copy of a model.
// ---------------------------------------------------------------------------

// The polyhedral model of surface srfId (*mdlP, a block from the C
// library's heap), accurate for an offset of dia / 2 of tol along ofsdir (0
// none, 1 along the surface normals, 2 against them, 3 both sides); mode 1
// keeps the grid's U and V lists in the model; page: the caller's work page
// (variable segments), freed by the caller. *numP is 0; *srcIdP the
// surface's QUENDAR id. Up to ten runs of NSglbNMdlSrf1, the check
// tolerance doubled after each run that ended with -13 or -14 (a warning
// block of status 14 each) and the caller's again on return; the status of
// the last run. Statuses: 0; 11 the surface is too small (no boundary over
// the mesh, or an empty part); 12 normals were reversed and repaired; 13 a
// bad normal; 21 the division limit was reached (a model with each of
// these but 11); -1 no memory for the loop tables; -2 the surface box
// (no model); -3 the attribute record; -4 the loop list; -5 a loop's
// boundaries; -6 the kernel surface; -7 the boundary loops; -8 the initial
// patches; -9 the grid; -10 the boundary traces; -11 the faces; -12 the
// parameter tolerances; -13 the model block could not be allocated; -14
// the vertices.
int NSglbNMdlSrf(void* page, std::int32_t srfId, NSglbMdlTol* tol, int ofsdir, int mode,
                 NMdlDat** mdlP, int* numP, std::int32_t* srcIdP);
// The message block of a meshing status on standard output (nothing for
// 0; 14 is the retry warning). 1 when the caller is to drop the surface,
// else 0.
int NSglbMdlErMsg(int status, std::int32_t srfId, std::int32_t srcId);
// A copy of mdl (C library heap) with every vertex and boundary point moved
// by dist along its own normal, the boundary points' parameters spaced again
// between origin points and the box taken over the valid faces; below 1e-6
// in size an exact copy. 0; -1 no memory (*outP null); -2 a null argument.
int NSglbOfsMsh(const NMdlDat* mdl, double dist, NMdlDat** outP);

// ---------------------------------------------------------------------------
// Surface checks against the tool axis (z): the undercut class of a surface
// from its extreme sampled normals, the offset side of each surface of a
// group, and the fillet check of a surface's cross-sections.
// ---------------------------------------------------------------------------

// Undercut class, perpendicularity (hoflg 1 every normal vertical, 0 not)
// and the elevations in degrees of the steepest-up and steepest-down
// normals (angle[0], angle[1]) of the face srfid. 0 or the positive status
// of NSglbChkSOSwt; -1 the surface, -2 its loops cannot be read; -3, -4 no
// memory for the loop tables; -5 a loop's boundaries cannot be read; -6 the
// kernel surface cannot be made; -7 the sampling failed. On failure offlg
// and hoflg stay 99 and the angles 0.
int NSglbChkSrfOf(std::int32_t srfid, const double* tolA, int* offlg, int* hoflg, double* angle,
                  int cfmflg);

// Offset side of the surfaces of a group of the machining target shape:
// the highest member not facing down (else the highest
// facing down) is the reference; its side goes to bside, and every member's
// ofsdir says whether it is offset to the other side of its own normal.
// 0; 1 no member can be the reference (nothing set); -1 .. -6 the
// reference's kernel surface failed (as NSglbChkSrfOf's -1 .. -6); -7 ..
// -12 another member's (that member and the later ones keep their flags).
int NSglbChkSrfO2(NScmnfTarGrp* grp);

// Fillet check: *flttyp 1 concave / 2 convex arcs of one radius within
// radA (min, max), 3 / 4 the same with varying radius, 0 not a fillet;
// *fltuv 0 the arcs run in v, 1 in u; rad, cpnt, spnt and epnt of the
// middle section, written only for a fillet. 0; -1 null surface; -2 a
// section test failed.
int NSglbChkFlt(const YSrf* srf, const double* radA, const double* tolA, int* flttyp, int* fltuv,
                double* rad, double* cpnt, double* spnt, double* epnt);

// ---------------------------------------------------------------------------
// Boundary-edge polyhedron: the cylinder-interpolated mesh that closes the
// gap between the tool offsets of the two faces at one boundary edge. Every
// work record of one driver call lives in the call's arena and goes with it.
// ---------------------------------------------------------------------------

// The driver: the boundary-edge polyhedron of one edge into *mdlP (C
// library heap, the caller frees it). 0; 1 to 6 and 10 a model with a
// remark; -1 to -16 a failing step, among them -7 when the two offset
// polylines could not be merged (no model).
int NSglbBdMdlCre(PlyLin* ply, int ofsdir, double ofsval, int cretyp, int cretyp2, int cretyp3,
                  int prdflg, double prdpos, double uplval, double uprval, double chktol,
                  NMdlDat** mdlP);
