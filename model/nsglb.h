// Polyhedral model: the polyhedral approximation of surfaces, and the
// records it shares with the stages above it (the polyline point, the
// machining target shape, the region information).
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

// Packs the arrays of a finished mesh into one new block (free with free).
// 0; -2 a count of faces, vertices, boundary points, pass-through records
// or boundary lines not above 0, or (with uvflg 1) unum or vnum below 0;
// -1 the block cannot be allocated (or its size exceeds an int32).
int NSglbNOtDtCre(int uvflg, std::int32_t unum, std::int32_t vnum, std::int32_t facnum,
                  std::int32_t vtxnum, std::int32_t bptnum, std::int32_t trcnum,
                  std::int32_t blnnum, const double* uprmA, const double* vprmA,
                  const NFacDat* facA, const NVtxDat* vtxA, const NBptDat* bptA,
                  const NTrcDat* trcA, const NBlnDat* blnA, NMdlDat** mdlP);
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
int NSglbPckPh2(const Plyhedron2* ph, void* out);
// Checks a stored form of size bytes; *nsizeP the bytes of its block in
// memory (a polyline with room for one point more).
int NSglbNszPly(const void* sdat, std::int32_t size, std::int32_t* nsizeP);
int NSglbNszPh2(const void* sdat, std::int32_t size, std::int32_t* nsizeP);
// Unpacks a checked stored form into a block of that size: the header, its
// arrays behind it, every reference made for the block (points linked,
// outlines set, arena references null).
void NSglbUnpPly(const void* sdat, void* block);
void NSglbUnpPh2(const void* sdat, void* block);

// Surface point and normal, parameter tolerances and the normal samples of
// the undercut check. Tolerance pairs are (distance, angle in radians); a
// parameter point (u, v) is two doubles, points and normals three.
// ---------------------------------------------------------------------------

struct YSrf;
struct YCrv;

// Point and unit normal of the base surface of srf at uv. mode 0: as the
// base surface gives them; any other mode: a normal at a degenerate side,
// or from derivatives too short or too nearly parallel, is replaced by one
// from the neighbourhood (NSglbPolNVCal). 0 from the base surface; 1 the
// normal was undefined there (point and normal from the neighbourhood when
// it answered); 2 the derivatives were too weak (normal from the
// neighbourhood when it answered); -1 the evaluation failed.
int NSglbCSfPtNrm(const YSrf* srf, const double* uv, int mode, const double* tolA,
                  double* pnt, double* nrm);

// A usable unit normal near uv: from a pole of the surface within a squared
// distance of 0.1 of pnt (pnt then becomes the pole) stepping away from
// it, else stepping towards the middle of the parameter area, at most 31
// evaluations. 0; -3 no parameter steps; -4 no evaluation gave a finite
// point and normal (nrm and pnt untouched).
int NSglbPolNVCal(const YSrf* srf, const double* uv, double* pnt, const double* tolA,
                  double* nrm);

// Parameter tolerances (u, v) of srf for the distance ptol: an angle
// parameter gets ptol over its swept radius (plus ofsval when ofsdir is
// not 0), any other ptol. Both values are ptol first. 0; -2 a kind outside
// 1 to 7 or a swept radius not above 0; -1 a conic profile of a surface of
// revolution could not be converted.
int NSglbNPrTolEx(const YSrf* srf, const double* tolA, double ptol, int ofsdir, double ofsval,
                  double* prmtolA);

// One normal sample of the undercut check at uv: with mode 1 only inside
// the trimmed area; the normal replaces MaxNV when its z is larger and
// MinNV when its z is smaller. 0 sampled; 1, 2 or 3 the point's trimming
// class (not sampled); another positive status of the evaluation; -7 the
// evaluation failed.
int NSglbChkSOPre(const YSrf* srf, const double* uv, double* MaxNV, double* MinNV,
                  const double* tolA, int mode);

// Samples along the profile crv: uv[index] (0 u, 1 v) runs over the
// curve's parameter range (arcs from half a degree inside each end in
// steps of 15 degrees and the far end, a line segment at its middle, a free
// curve at 0.1, 0.5 and 0.9 of every segment) with NSglbChkSOPre at each
// value; uv keeps the last value. 0; -1 a sample failed (the others are
// taken); -2 a curve kind not sampled.
int NSglbChkSOCbl(const YSrf* srf, const YCrv* crv, double* uv, double* MaxNV, double* MinNV,
                  int index, const double* tolA, int mode);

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

// Outer edges of the surface groups, as the run keeps them in its
// calculation conditions (built with the outer-edge collection).
struct NSglbfOutEdg;
int NSglbSetEdgOt(std::int32_t fd, std::int32_t maxelt, const std::uint8_t* tarFlgA,
                  const double* tolA, double tolLen, double chkTol, double chkVal, double lopVal,
                  std::int32_t outegflg, NSglbfOutEdg** out);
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

// One point at the curve parameter prm: position and unit tangent (vecflg 1
// and a zero tangent when the derivative is too short), and per face named
// by lrflg the (u, v) of the position (from the start (u, v) when its guess
// flag is 1, else by a global search), folded and clamped into the face's
// parameter area, with the face normal there. 0; -2 a face lrflg names has
// no surface (nothing written); -3 a kernel step failed (fields written up
// to then stay).
int NSglbPlyDiv(double prm, const YCrv* crv, int lrflg, const YSrf* lsrf, const YSrf* rsrf,
                int lgss, const double* luv, int rgss, const double* ruv, int addflg,
                const double* tolA, PLinData* pnt);
// uv folded by one period into the parameter area in each periodic
// parameter (within tolA[0] of an end: onto the end). 0; 1 nothing periodic
// to fold (nuv = uv).
int NSglbPlyDiv_01(const YSrf* srf, const double* uv, const double* tolA, double* nuv);

// First sampling of an edge into ply (npnt, plinP, box, rsv4 set): the
// curve within apxtol, outer-section boundaries merged in and marked, the
// offset refinements, too-short segments marked, missing tangents taken
// from neighbours. 0; -1 memory; -2 no parameter tolerance of a face, or a
// free curve that does not span its whole range; -3 the approximation, the
// end points or a point failed, or no point has a tangent and the edge is
// closed; -4 a refinement failed; -6 the sections could not be asked for;
// -7 to -13 work lists could not be allocated or released. The header is
// untouched on a failure before the final array is made.
int NSglbMdlBndPt(std::int32_t bndid, const YCrv* crv, int lrflg, const YSrf* lsrf,
                  const YSrf* rsrf, int ofsdir, double ofsval, double chktol, double dsttol,
                  double apxtol, const double* tolA, PlyLin* ply);

// Refinements: for each segment a count of points from a test at its
// middle, then the points inserted at equal parameter steps. BndCk: the
// points moved by the offset along the face normals against the offset face
// at the mean (u, v); BndDv: the points moved sideways (horizontally, across
// the edge) by ofsval against the moved curve middle; BndUVChk: the (u, v)
// of the ends against that of the curve middle, per face. 0; -1 memory
// (unchanged); -2 fewer than 2 points (BndCk, BndDv), or bad ofsdir, lrflg,
// surfaces or parameter tolerances (BndUVChk); -3 a kernel step failed
// (BndCk, BndDv; unchanged). BndUVChk leaves out a point it cannot make and
// widens the box by the points it inserts.
int NSglbMdlBndCk(const YCrv* crv, int lrflg, const YSrf* lsrf, const YSrf* rsrf, int ofsdir,
                  double ofsval, double chktol, const double* tolA, PlyLin* ply);
int NSglbMdlBndDv(const YCrv* crv, int lrflg, const YSrf* lsrf, const YSrf* rsrf, double ofsval,
                  double chktol, const double* tolA, PlyLin* ply);
int NSglbBndUVChk(PlyLin* ply, const YCrv* crv, int lrflg, const YSrf* lsrf, const YSrf* rsrf,
                  int ofsdir, double ofsval, double chktol, double dsttol, const double* tolA);
// Points wanted between A and B for the middle point M against the
// tolerance x: 0 when M lies within x of the line AB, else
// trunc(sqrt((|AB x u1| + |AB x u2|) / 8x)) + 1, u1 and u2 the unit vectors
// A to M and M to B; in space limited to 1..15, in the (u, v) plane at
// least 1. Always 0.
int NSglbMdlBndDv_01(const double* A, const double* M, const double* B, double x, int* cnt);
int NSglbBndUVChk_01(const double* A, const double* M, const double* B, double x, int* cnt);

// Clean-up. BndReMak: points on a pole of a face take the free parameter
// from their predecessor (always 0). BndFr: thinning of points on the chord
// of their neighbours next to a short segment. BndAs: removal of points
// whose tangent or face parameters step backwards (the few are removed when
// most would go). Fr and As: 0; -2 fewer than 2 points; -1 memory (ply
// unchanged).
int NSglbBndReMak(int lrflg, const YSrf* lsrf, const YSrf* rsrf, PlyLin* ply);
int NSglbMdlBndFr(PlyLin* ply, const double* tolA);
int NSglbMdlBndAs(PlyLin* ply, const double* tolA);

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

// Boundary loops of a face, in the store's order, each a run of polylines
// oriented along the loop. Boxes: minimum x, y, z then maximum x, y, z; uv
// boxes minimum u, v then maximum u, v (of the left-face parameters); the
// set's uvbox is its first loop's. A loop whose boundaries are all too
// short keeps nply 0 and its start boxes.
struct NLopDat {
  std::int32_t nply;
  PlyLin* plyA;
  double box[6];
  double uvbox[4];
};
struct NLopSet {
  std::int32_t nlop;
  NLopDat* lopA;
  double box[6];
  double uvbox[4];
};

// The loops of the face srfid, stored polylines taken, the others made
// with NSglbMdlBndLn. *setP is the new set, also after a failure (release
// it with NSglbMdlBndFre). 0; -1 memory; -3 an inquiry of the store failed
// or a stored polyline has no point; -4 NSglbMdlBndLn failed; -5
// NSglbMdlBndRv failed.
int NSglbMdlBndLp(std::int32_t srfid, int ofsdir, double ofsval, double chktol, double dsttol,
                  const double* tolA, NLopSet** setP);
// Reverses a polyline in place: points in the opposite order, tangents
// negated, parameters mirrored within their range, left and right face
// values exchanged, section starts and ends exchanged. 0; -2 fewer than 2
// points; -1 memory (unchanged).
int NSglbMdlBndRv(PlyLin* ply, const double* tolA);
// Releases a loop set with its loops, polylines and point arrays (also a
// partly built one); null is nothing to do.
void NSglbMdlBndFre(NLopSet* set);
// Whether a loop of the face srfid crosses or touches itself in the face's
// parameters (its boundary polylines as NSglbMdlBndLp makes them, without
// offset): 1 with *lopNo the loop's number from 1 and xyz a point of the
// face near the crossing; 0 none. A loop that runs round a seam or through
// a pole (no closed polygon in the parameters) is not looked at. Negative:
// the statuses of NSglbMdlBndLp.
int NSglbMdlLpCrs(std::int32_t srfid, double chktol, double dsttol, const double* tolA,
                  std::int32_t* lopNo, double* xyz);

// ---------------------------------------------------------------------------
// Patch form for the tool-touch searches: the polyhedron work arena, the
// conversion of a model into patches with the outlines of crossed faces,
// the patch boxes, order and groups, and the calculation lines of a patch.
// ---------------------------------------------------------------------------

// Polyhedron work arena: a chain of blocks handing out 8-byte-aligned
// chunks that are never freed one by one. The first link is the module's
// own record; further links and every block come from the memory manager
// under NSGLB_PHWRK_UID.
constexpr std::int32_t NSGLB_PHWRK_UID = 75603;
constexpr std::int32_t NSGLB_PHWRK_BLK = 2000000;  // size of an ordinary block
struct NSglbfPhWrk {
  std::int32_t capacity;  // bytes of the link's block
  std::int32_t used;      // bytes handed out from its start
  unsigned char* block;
  NSglbfPhWrk* next;
};
extern NSglbfPhWrk NSglbxPhWrk;

// size > 0: a chunk of at least size bytes into *chunkP (valid until the
// next reset or release); size 0: makes the first block, or resets the
// arena to its first block; size < 0: releases the whole arena. 0; -1 the
// memory manager could not supply a block or a link (nothing handed out).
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
// One run of the mesh pipeline (same arguments and statuses); everything it
// takes besides the model is released on every path.
int NSglbNMdlSrf1(void* page, std::int32_t srfId, NSglbMdlTol* tol, int ofsdir, int mode,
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
// Spaces the line parameters of the boundary points strictly between points
// sptno and eptno (from 1) by 3D chord length, the end parameters kept;
// coincident points keep theirs. 0.
int NSglbEBptPrm(int sptno, int eptno, NBptDat* bptA);

struct NMshDat;
// Faces of the mesh of srf from its grid: every triangle that no boundary
// crosses (class byte 3) is classed 1 inside or 2 outside, one in/out test
// per run of such triangles; the faces (2 unum vnum, C library heap, the
// caller frees them) carry the class and their vertex numbers; the vertex
// count and array are the grid's own. Periodic surfaces have their
// parameter area moved onto the first loop while the tests run and put
// back after. 0; -1 no memory; -3 an in/out test failed (both without
// faces and with the vertex array out null).
int NSglbNFacCre(void* page, YSrf* srf, NMshDat* msh, const double* tolA, const double* prmtolA,
                 double unused, int* vtxnumP, NVtxDat** vtxAP, int* facnumP, NFacDat** facAP);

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
// Outer edges of the surface groups: the collection form (per group its
// loops, per loop its boundaries), the output form (closed loops as lists of
// point lists), the surface-information list, the edge loops with their
// area, the closed loop polylines with their containment tree, and the kept
// outer loops. Points are polyline point records (NSplbfPlyLPnt) whose
// tool-centre field cpntA holds the position; no other field is read. Boxes
// are six doubles: x min, x max, y min, y max, z min, z max; an empty box
// holds +1.0e9 minima and -1.0e9 maxima. A parameter along a boundary is a
// point index plus the position on the segment to the next point. Every
// record and array comes from the memory manager.
// ---------------------------------------------------------------------------

// One boundary of a loop of the collection form.
struct NSglbfGSfBnd {
  std::int32_t bndId;    // boundary (edge) entity id
  std::int32_t npnt;
  NSplbfPlyLPnt* pnts;   // in the boundary's own direction
  YCrv* crv;             // kernel curve while the points are made, else null
  std::int32_t srfId;    // the group's own id or the face the boundary bounds
  std::int32_t mrgLop;   // loop number of the boundary it was merged with; 0 none
  std::int32_t mrgSrf;   // surface of that boundary; 0 none
  std::uint8_t jntflg;   // 3 joined to its predecessor across a gap
  std::uint8_t dirflg;   // 4 the loop runs from its end to its start, else 0
  std::uint8_t cutflg;   // 1 cut back by the duplicate check
  double spnt[3];        // start and end point of the valid section
  double epnt[3];
  double mpnt[3];        // middle point of the list
  double prm[2];         // parameters of the valid section
  double box[6];
  double shmpnt[3];      // middle of the stretch shared with another boundary
  std::int32_t nValid;   // points of the valid section; 0 the whole list
  std::int32_t outflg;   // 3 outer-edge candidate; 2 (or 0) not an outer edge
};

// One loop of the collection form; a removed loop keeps its slot with no
// boundaries.
struct NSglbfGSfLop {
  std::int32_t nBnd;
  NSglbfGSfBnd* bnds;  // in loop order
  double box[6];
};

// One surface group of the collection form (an array of them with a count).
struct NSglbfEdgGSfInf {
  std::int32_t nLop;
  NSglbfGSfLop* lops;
  double box[6];
};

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

// The surface-information list: every surface with its neighbours. Links
// are mutual; an entry may list itself; an entry pointer may be null.
struct NSglbfSrfInf {
  std::int32_t srfId;
  std::int32_t numNst;
  NSglbfSrfInf** nsts;
};
struct NSglbfGrpSrfInf {
  std::int32_t numSrf;
  NSglbfSrfInf** srfInfs;
};

// Node of the containment tree of closed loop polylines (the root has every
// field zero). Children are enclosed by their node and not by one another.
struct NSglbfLpTree {
  std::int32_t lopNo;   // loop entry number from 1; 0 in the root
  std::int32_t pairNo;  // lopNo of a loop coinciding with this one; 0 none
  std::int32_t dir;     // 1 counter-clockwise in xy, 0 clockwise
  std::int32_t IOflg;   // 0 outer loop, 1 hole, 2 dropped, 3 bounded by other surfaces
  std::int32_t npnts;   // closed: the first point repeated at the end
  double box[6];
  double* pnts;         // npnts xyz points, owned
  NSglbfLpTree* parent;
  std::int32_t childnum;
  NSglbfLpTree** children;  // owned with the children
  NSglbfOutLop* lopInf;     // the loop entry it was made from, not owned
};

// A loop kept by the extraction, and the growing list of them.
struct NSglbfNewLp {
  std::int32_t dir;
  std::int32_t IOflg;
  NSglbfOutLop* lopInf;
};
struct NSglbfNewLpLst {
  std::int32_t num;
  NSglbfNewLp** lps;
};

// Frees the collection form with every curve, list and array in it, and
// the group array itself. 0; -2 a release failed (the rest stays).
int NSglbFreEdgInf(std::int32_t numGrp, NSglbfEdgGSfInf* grps);
// Frees the surface-information list with its entries. 0; -2.
int NSglbFreSfInf(NSglbfGrpSrfInf* list);
// Links a and b as neighbours (each once). 0; -1 memory.
int NSglbAddSfInf(NSglbfSrfInf* a, NSglbfSrfInf* b);
// Appends to the id list (*num, *ids; 0 and null start a new one, the
// caller frees it) every surface reachable from srfId through neighbour
// links, breadth first, srfId first, without repeating an id. A surface
// without an entry leaves the list unchanged. 0; -1 memory.
int NSglbInqSfInf(std::int32_t srfId, const NSglbfGrpSrfInf* list, std::int32_t* num,
                  std::int32_t** ids);
// Snap dump of the collection form while the caller snaps. 0.
int NSglbDspEdgInf(std::int32_t numGrp, const NSglbfEdgGSfInf* grps);

// Chains the outer-edge candidates (outflg 3) of all groups into closed
// loops within edgtolA[0] or the merge distance of chkTol and keeps those
// of more than one boundary whose xy area exceeds minlop, as the one group
// that replaces the information. 0 loops made; 1 no candidate (unchanged);
// 3 no loop kept (rejected boundaries get outflg 2); -1 memory; -2 release;
// -3 the area failed.
int NSglbChkEdgLp(std::int32_t* numGrpSrf, NSglbfEdgGSfInf** edgInf, double minlop,
                  const double* edgtolA, double chkTol);
// Absolute xy area of the loop of nbnd boundaries (0 for one). 0; -1; -2.
int NSglbCalArea(std::int32_t nbnd, const NSglbfGSfBnd* bnds, double tol, double* area);
// Signed xy area of the closed polygon of n xyz points (last = first):
// positive clockwise seen from +z, negative counter-clockwise; 0 below 3.
double NSglbPolArea(std::int32_t n, const double* pts);

// The loop and containment-tree stage on the output form: makes a closed
// polyline of every loop (spikes removed), orders them by containment,
// keeps outer loops turned counter-clockwise and holes clockwise, and
// rebuilds *edgP from them (NSglbGetEdgOt, declared above: 0; 1 no loop
// kept, *edgP freed and null; -1 to -6 a failing step).
// Classes the loops under node (IOflg). 0; -3; -4.
int NSglbChkLp(double minlop, double mintol, NSglbfLpTree* node);
// Whether the inner loop bounds the surfaces of the outer one: 0 yes and
// it is a real hole; 1 yes but too small; 2 other surfaces; -1; -2.
int NSglbChkSfExt(double minlop, double mintol, const NSglbfOutLop* otlop,
                  const NSglbfOutLop* inlop, std::int32_t npnt, const double* pnts);
// Keeps the loops of the tree under root, oriented, as the new *edgP.
// 0; 1 none kept (*edgP freed and null); -1; -2; -3.
int NSglbDelLp(std::int32_t maxelt, NSglbfLpTree* root, NSglbfOutEdg** edgP);
// Lists the kept loops under node in pre-order and frees the tree below
// it. 0; -1; -2; -3.
int NSglbExtLp(std::int32_t maxelt, NSglbfLpTree* node, NSglbfNewLpLst* list);
// Frees the output form with everything in it. 0; -2.
int NSglbFreOutEdg(NSglbfOutEdg* edg);

// Containment tree: builds it under root from ntree nodes (null ones
// skipped). 0; -1; -3.
int NSglbCreTree(const double* tolA, double tolLen, std::int32_t ntree, NSglbfLpTree** trees,
                 NSglbfLpTree* root);
// Inserts node below top. 0; -1; -3; -4.
int NSglbAddTree(const double* tolA, double tolLen, NSglbfLpTree* top, NSglbfLpTree* node);
// 1 node1 inside node2; 2 node2 inside node1; 0 neither (coinciding loops
// are paired through pairNo); -3.
int NSglbLpInOt(const double* tolA, double tolLen, NSglbfLpTree* node1, NSglbfLpTree* node2);
// pnt against the closed polyline by its winding angle: 0 outside, 1 on it
// (xy distance below tolA[0]), 2 inside; -2 fewer than three points; -1 an
// angle failed; another negative from the segment query. The nearest
// segment, point, parameter and distance come out.
int NSglbPntInOt(const double* pnt, std::int32_t npnt, const double* pnts, const double* box,
                 const double* tolA, std::int32_t* nearIdx, double* nearPnt, double* nearPrm,
                 double* nearDst);
// Frees node with its subtree (not its loop entry). 0; -2.
int NSglbDelTree(NSglbfLpTree* node);

// Closed loop polyline of a loop entry, spikes removed, in a new node
// (null when the loop collapses). 0; -1; -2; -3; -4.
int NSglbGetLp(const double* tolA, double tolLen, NSglbfOutLop* lop, NSglbfLpTree** nodeP);
// 1 counter-clockwise, 0 clockwise, -1 no direction within tol, -2 fewer
// than three points.
int NSglbLpDir(double tol, std::int32_t npnt, const double* pnts);
// One pass of fold-back spike removal on the node's loop entry: the number
// of spike pairs removed; -3 fewer than two boundaries left (the node is
// freed); -1; -2; -4; -5.
int NSglbDupDel(const double* tolA, double tolLen, NSglbfLpTree* node);

// Mesh grid of a surface: the initial patches by surface kind, the division
// of patch intervals by chord checks, the grid with its refinement and the
// vertices with normals. page is the mesh pipeline's work page (a variable
// page of the memory manager): records and parameter lists are its
// segments. Offset directions (ofsdir): 0 none, 1 along the normals, 2
// against them, 3 both sides; ofsval the offset the mesh must stay accurate
// for. uv boxes are u min, v min, u max, v max.
// ---------------------------------------------------------------------------

struct YRvlAtr;

// Initial patches: U and V lists (unum + 1 and vnum + 1 ascending values).
// Division kinds: 1 free-form (divided further by chord checks), 2 final.
struct NPchDat {
  std::int32_t unum, vnum;
  double* uprmA;
  double* vprmA;
  std::uint8_t udvkind, vdvkind;
};

// Division of one patch interval: dvnum inner parameters in prmA (null when
// dvnum is 0), equally spaced inside the interval.
struct NDivDat {
  std::int32_t dvnum;
  double* prmA;
};

// Parameter grid of a surface's mesh. Grid point (i, j) lies at (U[i], V[j])
// and is vertex j (unum + 1) + i + 1; cell (i, j) has the upper-left
// triangle (A, C, D) with face index 2 (j unum + i) and the lower-right one
// (A, B, C) after it, A = (i, j), B = (i + 1, j), C = (i + 1, j + 1), D =
// (i, j + 1). facflg (2 unum vnum class bytes), dgnflg (degenerate-face
// bytes: 1 short edge along u, 2 along v) and vtxA come from malloc and are
// freed with free by the grid's owner; the lists are work-page segments.
struct NMshDat {
  std::int32_t unum, vnum;
  double* uprmA;
  double* vprmA;
  std::uint8_t* facflg;  // 0 open, 1 inside, 2 outside, 3 crossed
  std::uint8_t Utyp, Vtyp;
  std::uint8_t* dgnflg;
  double Urdia, Vrdia;
  std::int32_t us, ue, vs, ve;  // 1: that grid border collapses into a pole
  double usprm, ueprm, vsprm, veprm;
  std::int32_t vtxnum;
  NVtxDat* vtxA;
};

// Initial patches of srf by its kind into a new record of page (*pchP null
// on failure). Arcs are divided within plytol on their radius (plus ofsval
// when ofsdir is not 0). 0; -1 no memory; -2 a kind outside 1 to 7; -10 to
// -16 the member of kinds 1 to 7 failed. Members: 0; -1 no memory; -2 a
// profile on its axis; -3 the arc could not be made; -4 it could not be
// approximated by points; -10 a conic profile could not be converted.
int NSglbNInPcCre(void* page, const YSrf* srf, int ofsdir, double ofsval, const double* tolA,
                  const double* prmtolA, double chktol, double plytol, NPchDat** pchP);
int NSglbNInPcPln(void* page, const YSrf* srf, int ofsdir, double ofsval, const double* tolA,
                  const double* prmtolA, double chktol, NPchDat* pch);
int NSglbNInPcTbc(void* page, const YSrf* srf, int ofsdir, double ofsval, const double* tolA,
                  const double* prmtolA, double chktol, double plytol, NPchDat* pch);
int NSglbNInPcRvl(void* page, const YSrf* srf, int ofsdir, double ofsval, const double* tolA,
                  const double* prmtolA, double chktol, double plytol, NPchDat* pch);
int NSglbNInPcCyl(void* page, const YSrf* srf, int ofsdir, double ofsval, const double* tolA,
                  const double* prmtolA, double chktol, double plytol, NPchDat* pch);
int NSglbNInPcCon(void* page, const YSrf* srf, int ofsdir, double ofsval, const double* tolA,
                  const double* prmtolA, double chktol, double plytol, NPchDat* pch);
int NSglbNInPcSph(void* page, const YSrf* srf, int ofsdir, double ofsval, const double* tolA,
                  const double* prmtolA, double chktol, double plytol, NPchDat* pch);
int NSglbNInPcFsf(void* page, const YSrf* srf, int ofsdir, double ofsval, const double* tolA,
                  const double* prmtolA, double chktol, double plytol, NPchDat* pch);
// The profile point of a surface of revolution farthest from its axis, its
// foot on the axis and the distance. 0; -10 a conic profile could not be
// converted.
int NSglbNInPcRvl_01(const YRvlAtr* rvl, const double* tolA, double* pnt, double* foot,
                     double* dist);

// Division counts of the patch intervals of each direction of kind 1
// (*udivP, *vdivP: unum resp. vnum entries in page, null for kind 2). 0;
// -1 no memory; -2 patches without intervals; -3 a point evaluation failed
// in a detailed pass (no lists); -11 a corner evaluation failed in the
// rough pass of a free surface (the lists are still made).
int NSglbNPcUVDv(void* page, const NPchDat* pch, YSrf* srf, const NLopSet* lop, int ofsdir,
                 double ofsval, const double* tolA, const double* prmtolA, double chktol,
                 double plytol, NDivDat** udivP, NDivDat** vdivP);
// Sample parameters of the interval [a, b]: a, the samples prm[0 .. n - 2]
// inside it at least tol from both ends, b. list has room for n + 2. 0; -1
// b below a.
int NSglbNPcUVDv_01(int n, const double* prm, double a, double b, double tol, int* cnt,
                    double* list);
// Inner points a span P..C with middle M needs: 0 when M lies within chktol
// of the chord, else 1 to 15 from its bend. Always 0.
int NSglbNPcUVDv_02(const double* P, const double* M, const double* C, const double* tolA,
                    const double* prmtolA, double chktol, int* cnt);
// Releases division lists of NSglbNPcUVDv (n entries) in their page.
void NSglbNDivFre(NDivDat* div, std::int32_t n);

// Extra division count (0 to 50) of a cell from how far its diagonals
// corner 1 - corner 4 and corner 2 - corner 3 pass each other, the corners
// moved along their normals by the offset. 0; 1 the count was cut to 50.
int NSglbNMshDvNm(const YSrf* srf, const double* p1, const double* n1, const double* p2,
                  const double* n2, const double* p3, const double* n3, const double* p4,
                  const double* n4, int ofsdir, double ofsval, const double* tolA, double chktol,
                  int* cnt);
// Refines the n parameters prm of the iso line at uvprm (uvflg 1: v values
// at u = uvprm, else u values at v = uvprm) until chords of the (offset)
// surface stay within chktol. 0 a new list (*listP, a memory-manager area
// the caller frees); 1 no interval needs dividing (no list); 10 the range
// is shorter than the parameter tolerance of its direction; -1 memory; -2
// fewer than 2 parameters; -3 a point evaluation failed.
int NSglbNPrPreCk(const YSrf* srf, int uvflg, double uvprm, int n, const double* prm, int ofsdir,
                  double ofsval, const double* tolA, const double* prmtolA, double chktol,
                  int* nP, double** listP);
// Puts the n parameters prm onto the range s..e: the first becomes s, the
// last e, inner values keep their relative places. Always 0.
int NSglbNExPrRng(int n, double* prm, double s, double e);

// The grid of srf from its initial patches into a new record of page: the
// division lists inserted, re-divided and crossed by a line through every
// hole, facflg made, the pole flags set and, for a free surface, the lists
// cut to the uv box of the outer loop. 0; 1 a cell needed more divisions
// than allowed; -1 no memory; -2 patches without intervals; -10 the patch
// division failed; -11 the hole lines failed; -12 the re-division failed.
int NSglbNInMhCre(void* page, const NPchDat* pch, YSrf* srf, const NLopSet* lop, int ofsdir,
                  double ofsval, const double* tolA, const double* prmtolA, double chktol,
                  double plytol, NMshDat** mshP);
// Re-division of a free surface's grid cell by cell. 0 re-divided; 1
// nothing to do; 2 re-divided, some cell cut at 50 divisions; -1 no memory;
// -2 a grid without intervals; -4 a cell count failed; -5 a corner
// evaluation failed.
int NSglbNMshReDv(void* page, const NPchDat* pch, const YSrf* srf, const NLopSet* lop,
                  int ofsdir, double ofsval, const double* tolA, const double* prmtolA,
                  double chktol, NMshDat* msh);
// One grid line through the middle of every hole (loop after the first),
// across the direction with fewer intervals. 0 added; 1 nothing added; -1
// no memory; -2 a grid without intervals.
int NSglbNMshPrAd(void* page, const NLopSet* lop, const double* tolA, const double* prmtolA,
                  NMshDat* msh);

// Vertices of the grid with unit normals, pole points on collapsed
// borders, degenerate-face bytes from edges shorter than dtol and, for an
// offset free surface, normals made to agree. 0; 1 normals were reversed;
// 2 neighbouring normals disagree; -1 no memory; -4 a point or normal could
// not be computed, or the normal check failed.
int NSglbEVtxCre(void* page, const YSrf* srf, const double* tolA, double dtol, int ofsdir,
                 NMshDat* msh);
// Normal agreement from the middle vertex outward, ring by ring. 0 all
// agree; 1 some reversed; 2 neighbours between 45 and 175 degrees apart
// (nothing reversed); -1 memory; -4 a vertex number out of range.
int NSglbEVtxChk(void* page, NMshDat* msh);
// Compares the normal of vertex cmp with that of the visited vertex base
// (numbers from 1), flagging cmp when it points the other way from base's
// orientation. 1 flagged; 0 not; 2 between 45 and 175 degrees apart; -1 a
// number out of range.
int NSglbEVtxChk_01(const NMshDat* msh, int base, int cmp, std::int32_t* flags,
                    std::int32_t* nflag);

// ---------------------------------------------------------------------------
// Repairs of the collected outer edges: boundaries of different surfaces
// that run along each other are merged (whole, or cut into pieces of which
// the shared ones stop being outer edges), isolated candidates are dropped,
// and the loops are rebuilt. Partner loop numbers are loop indices within
// the one group the checks work on, counted from 0; they are only read
// together with outer flag 2 and are never a "none" mark.
// ---------------------------------------------------------------------------

// Division of one boundary into divnum pieces; piece m runs from division
// point m - 1 (the boundary's start for m = 0) to division point m (its end
// for the last piece).
struct NSglbfBndDiv {
  std::int32_t bndId;
  std::int32_t divnum;
  double* divPly;         // divnum - 1 xyz points; null while divnum is 1
  double* divprm;         // divnum - 1 parameters, ascending
  std::int32_t* outflg;   // per piece: 3 outer edge, 2 merged
  std::int32_t* lopno;    // per merged piece: partner loop number
  std::int32_t* srfId;    // per merged piece: partner surface id
};
struct NSglbfLopDiv {
  std::int32_t numBnd;
  NSglbfBndDiv* bndDiv;  // one per boundary, in loop order
};
struct NSglbfGSfDiv {
  std::int32_t numLop;
  NSglbfLopDiv* lopDiv;  // one per loop, in group order
};

// Merge entries of one boundary (zero-filled when made): mrgnum entries in
// eleven parallel arrays. outflg is the merge kind: the stretch of this
// boundary that runs along the partner, 1 start to a division point, 2
// between two division points, 3 a division point to the end, 4 whole,
// 0 cancelled.
struct NSglbfBndMrgInf {
  std::int32_t bndId;
  std::int32_t mrgnum;
  std::int32_t* sdivflg;  // 1 the start parameter is a division point inside
  std::int32_t* edivflg;
  double* stPnt;          // xyz points on this boundary nearest the
  double* edPnt;          // partner's start and end
  double* sdivprm;
  double* edivprm;
  double* dist;           // distance of the two over the merged stretch
  std::int32_t* outflg;
  std::int32_t* lopno;    // partner loop number
  std::int32_t* srfId;    // partner surface id
  NSglbfBndMrgInf** mrgInf;  // the partner boundary's record
};
// Merge entries of one loop's boundaries towards the loops it was compared
// with.
struct NSglbfLopMrgInf {
  std::int32_t grpno;
  std::int32_t lopno;
  std::int32_t mrgflg;  // 1 once a boundary pair of the loop came near
  std::int32_t numBnd;
  NSglbfBndMrgInf** bndMrg;
};

// A run of merged boundaries and pieces of a loop towards one partner loop
// (a non-edge), zero-filled when made.
struct NSglbfEdgSeg {
  std::int32_t bndId[2];  // first and last boundary
  double sPnt[3];
  double ePnt[3];
  double prm[2];          // start on the first, end on the last boundary
  std::int32_t lopno;     // partner loop of the whole run
  std::int32_t bndNo[2];  // indices of the first and last boundary
  std::int32_t segNo[2];  // piece index + 1 on them; 0 the whole boundary
  double segdst;          // length along the boundaries
  std::int32_t mrgflg;    // 1 the run becomes an outer edge again
  std::int32_t posflg;    // 1 starts the loop, 2 ends it, 3 both, 0, -1 joined away
};

// Runs the repairs over the collection form: pairs of edges, edge
// judgement, edge loops and (chkTol above edgtolA[0]) the surface-distance
// check. 0; 1 no candidate or a check reported 1; 3 no outer loop left
// (*noLop 1); -3 to -6 the failing check.
int NSglbOutEdgInf(std::int32_t* numGrpSrf, NSglbfEdgGSfInf** edgInf, const double* edgtolA,
                   double chkTol, double chkVal, double lopVal, std::int32_t* noLop,
                   NSglbfGrpSrfInf** sfInf);
// Merges boundaries of different surfaces of the first group's loops that
// run along each other within chkTol, relates their surfaces and rebuilds
// the loops. 0; 1; 3; -1; -2; -4 to -11.
int NSglbChkSfDst(NSglbfEdgGSfInf** edgInf, double lopVal, const double* edgtolA, double chkTol,
                  double chkVal, NSglbfGrpSrfInf** sfInf);
// 1 when the boxes are apart by more than tol on some axis, else 2.
int NSglbChkBox(const double* boxA, const double* boxB, double tol);
// Frees n loop merge records with all their boundary records, then the
// array. 0; -2.
int NSglbFreMrgInf(std::int32_t n, NSglbfLopMrgInf* array);

// Enters one merge entry's division points into the boundary's division
// and marks its pieces. 0; -1; -2.
int NSglbCreDivPl(NSglbfGSfBnd* bnd, std::int32_t divnum, std::int32_t sdivflg,
                  const double* stPnt, double sdivprm, std::int32_t edivflg, const double* edPnt,
                  double edivprm, std::int32_t kind, NSglbfBndDiv** bdiv);
// Replaces the boundaries of every loop of the numGrp groups by their
// pieces; short pieces are joined to a neighbour. 0; -1; -2.
int NSglbSetDivPl(std::int32_t numGrp, const double* edgtolA, NSglbfGSfDiv* div,
                  NSglbfEdgGSfInf** edgInf);

// Whether bndA (boundary i of loopA) and bndB run along each other within
// chkTol; appends a merge entry to each. 0; 1 not merged; -1; -2; -3; -4.
int NSglbMrg2Edg(NSglbfGSfLop* loopA, NSglbfGSfLop* loopB, NSglbfGSfBnd* bndA,
                 NSglbfGSfBnd* bndB, std::int32_t i, std::int32_t j, const double* edgtolA,
                 double chkTol, NSglbfBndMrgInf** mrgA, NSglbfBndMrgInf** mrgB);
// Settles conflicting merge entries of the loop's boundaries (and the
// partners' entries pointing back). 0.
int NSglbChkNeaEg(NSglbfGSfLop* loop, NSglbfLopMrgInf** mrg);

// Gives up the merges of two loops whose runs towards each other are no
// longer than chkVal, then relates the surfaces of what stays merged.
// 0; -2; -3; -4; -5.
int NSglbChkMrgPl(NSglbfGSfLop** loopA, NSglbfGSfLop** loopB, std::int32_t lopnoA,
                  std::int32_t lopnoB, double tolLen, double chkVal, NSglbfLopDiv** divA,
                  NSglbfLopDiv** divB, NSglbfGrpSrfInf** sfInf);
// The non-edge runs of a loop (a new array the caller frees). 0; -1; -2.
int NSglbCreNonEg(NSglbfGSfLop* loop, NSglbfLopDiv* div, double tolLen, std::int32_t* numSeg,
                  NSglbfEdgSeg** segs);
// Turns the runs marked mrgflg back into outer edges. 0; -2.
int NSglbChgNonEg(NSglbfGSfLop** loop, NSglbfLopDiv** div, std::int32_t numSeg,
                  NSglbfEdgSeg* segs);
// Relates the surface of every merged boundary and piece of the loop to
// its partner surface. 0; -3.
int NSglbAddSfRlt(NSglbfGSfLop* loop, NSglbfLopDiv* div, NSglbfGrpSrfInf** sfInf);

// Drops candidates standing alone in their loop whose ends lie farther
// than 5 edgtolA[0] in xy from every other candidate. 0; -3.
int NSglbChkEdgJdg(std::int32_t numGrpSrf, NSglbfEdgGSfInf** edgInf, const double* edgtolA);
// Judges the run of boundaries strictly between sNo and eNo of loop lopNo
// of group grpNo. 0; -1; -2; -3.
int NSglbChkNeaPl(std::int32_t sOutFlg, std::int32_t eOutFlg, std::int32_t sNo, std::int32_t eNo,
                  std::int32_t grpNo, std::int32_t lopNo, const double* edgtolA,
                  std::int32_t numGrpSrf, NSglbfEdgGSfInf* groups, NSglbfGSfLop** lop);

// Merges boundaries of all groups that run along each other within
// 5 edgtolA[0] and replaces every loop's boundaries by their pieces.
// 0; -1; -2; -3 to -7 the failing step.
int NSglbChkEdgPl(std::int32_t numGrpSrf, const double* edgtolA, NSglbfEdgGSfInf** edgInf,
                  NSglbfGrpSrfInf** sfInf);
// Whether A and B run along each other; at most one entry appended to
// each. 0 (also when not); -1; -3; -4.
int NSglbChk2Edg(NSglbfGSfBnd* A, NSglbfGSfBnd* B, const double* edgtolA, NSglbfBndMrgInf** mA,
                 NSglbfBndMrgInf** mB);
// How A lies along B, from where A's ends fall on B (Ps, Pe, their
// parameters and flags): out[0] the distance from the middle of the
// covered stretch of B to A, out[1] the stretch's length, *kind the merge
// kind of A (0..4, or 5 to 8 for 1 and 3 with a division flag to drop);
// B's shared middle point is set. 0; -3; -4.
int NSglbChkAdjEg(NSglbfGSfBnd* A, std::int32_t nA, const NSplbfPlyLPnt* pA, NSglbfGSfBnd* B,
                  std::int32_t nB, const NSplbfPlyLPnt* pB, const double* Ps, const double* Pe,
                  double prmS, double prmE, std::int32_t divS, std::int32_t divE,
                  std::int32_t odivS, std::int32_t odivE, std::int32_t onS, std::int32_t onE,
                  const double* edgtolA, double* out, std::int32_t* kind);

// Boundaries walked across a mesh grid: the numbering of its cells, faces,
// edges and vertices, the work polylines of the boundary trace, placing a
// boundary point on the grid, the candidate edges and the walk of one
// boundary segment face by face, and the faces along a trace.
//
// Numbering (from 1, nU = unum, nV = vnum): cell m = u + (v - 1) nU; vertex
// k = i + (j - 1)(nU + 1); the upper face 2m - 1 is (LL, UR, UL), the lower
// face 2m is (LL, LR, UR); U edges (along u) are numbered row by row, the
// one below cell m being m; V edges (along v) carry the number of their
// lower vertex; the diagonal LL-UR of cell m carries m. Topology types of a
// trace point: 0 not placed, 1 in a face, 2 on a U edge, 3 on a V edge, 4 on
// a diagonal, 5 on a vertex. Face codes (NMshDat::dgnflg): 0 regular, 1 or 2
// degenerate. None of these functions writes an error line; callers report.
// ---------------------------------------------------------------------------

using NSglbfMshWrk = NMshDat;

// One point of a work polyline of the boundary trace.
struct NTmpPnt {
  std::int32_t pntno;   // number from 1 within the polyline
  std::int32_t bndno;   // boundary (edge polyline) number
  double prm;           // parameter along the boundary
  double uv[2];
  double xyz[3];
  double nrm[3];
  std::uint8_t seflg;   // 1 first point of a closed run, 2 its last, else 0
  std::uint8_t orgflg;  // 1 a point of the boundary, 0 added by the trace
  std::uint8_t dgnmrk;  // face code of the face an added point was found on
  std::uint8_t toptyp;  // topology type 0..5
  std::int32_t seno;    // seflg 1: the run's last point; 2: its first
  std::int32_t bndid;   // boundary-line id
  std::int32_t vtxid;   // topology vertex id
  std::int32_t topid;   // number of the element of toptyp
  std::int32_t bptno;
  std::uint8_t outflg;
};
// A work polyline: its points are a segment of the caller's work page.
struct NTmpPly {
  std::int32_t lopno;   // boundary (loop) number
  std::int32_t nbnd;    // boundary id, or the loop's count of edge polylines
  std::int32_t maxpnt;  // points allocated
  std::int32_t npnt;    // points held
  NTmpPnt* pntA;
};
using NSglbfTmpPnt = NTmpPnt;
using NSglbfTmpPly = NTmpPly;

// Pass-through list: the trace runs through face facno from point spno to
// point epno of a work polyline.
struct NSglbfTrcLst {
  std::int32_t maxtrc;
  std::int32_t ntrc;
  NTrcDat* trcA;
};

// Data of one grid cell.
struct NSglbfMshDat {
  std::int32_t mshno, upos, vpos;
  std::int32_t uledg, uuedg, vledg, vredg;  // U-lower, U-upper, V-left, V-right
  std::uint8_t ulout, uuout, vlout, vrout;  // 1: that edge lies on the grid border
  std::int32_t llvtx, ulvtx, lrvtx, urvtx;
  std::int32_t upfac, lofac;                // 2m - 1 and 2m
  std::uint8_t upcod, locod;                // face codes
  std::uint8_t dgnpos;  // upcod when 1 or 2, else 3 or 4 for locod 1 or 2, else 0
};

// Candidate edge through which a walk may leave a face.
struct NSglbfFcEdg {
  std::int32_t facno;   // 0: empty entry
  std::int32_t edgno;   // U edge, V edge or cell number of a diagonal
  std::int32_t svtx, evtx;
  std::uint8_t edgtyp;  // 1 U edge, 2 V edge, 3 diagonal
  std::uint8_t outflg;  // 1 a U or V edge on the grid border
  std::uint8_t dgnflg;  // face code of the face
  std::uint8_t facpos;  // 1 upper face, 2 lower face
  std::uint8_t basedg;  // position 1..3 of the reference edge in the face, 0 none
  std::int32_t llvtx, ulvtx, lrvtx, urvtx;
};

// Point where a walked segment passes to the next face.
struct NSglbfTrfPnt {
  double uv[2];
  double xyz[3];
  std::uint8_t dgnflg;
  std::uint8_t toptyp;   // 5 at a corner, else the edge type + 1
  std::uint8_t trftyp;   // 0 none, 1 edge start corner, 2 end corner, 3 inside
  std::uint8_t nearflg;  // 1 on a tiny face: an outer edge within t of the point
  std::int32_t topid;
};

// Addressing. Cell data by mesh number, or (mshno 0) by U and V position:
// 0 (all three 0: the record cleared); -2 a number out of range.
int NSglbEGetMhDt(std::uint32_t mshno, std::uint32_t upos, std::uint32_t vpos,
                  const NSglbfMshWrk* msh, NSglbfMshDat* dat);
// Faces and cells below and above U edge e (0 where absent). 0; -1.
int NSglbEInqUeFc(const NSglbfMshWrk* msh, std::uint32_t e, std::int32_t* lfac,
                  std::int32_t* lmsh, NSglbfMshDat* ldat, std::int32_t* ufac,
                  std::int32_t* umsh, NSglbfMshDat* udat);
// Faces and cells left and right of V edge e. 0; -1.
int NSglbEInqVeFc(const NSglbfMshWrk* msh, std::uint32_t e, std::int32_t* lfac,
                  std::int32_t* lmsh, NSglbfMshDat* ldat, std::int32_t* rfac,
                  std::int32_t* rmsh, NSglbfMshDat* rdat);
// Around vertex k: facA the six faces lower-left, left-middle, upper-left,
// upper-right, right-middle, lower-right; mshA and datA the cells
// lower-left, upper-left, upper-right, lower-right (0 and cleared where
// absent). 0; -4.
int NSglbEInqVtFc(const NSglbfMshWrk* msh, std::uint32_t k, std::int32_t* facA,
                  std::int32_t* mshA, NSglbfMshDat* datA);
// Unit normal of (p2 - p1) x (p3 - p2). 0; 1 a side shorter than tol, or
// the points collinear (then the normal is 0).
int NSglbEGetFcPl(const double* p1, const double* p2, const double* p3, double tol,
                  double* nrm);
// Point *pntno of ply and its neighbour (dir 0 backward, else forward),
// passing over the closing position of a closed run. 0; -1 *pntno outside
// the polyline (a neighbour outside it comes back as number, type and id 0).
int NSglbEPlyFBPt(const NTmpPly* ply, int dir, std::int32_t* pntno, std::int32_t* typ,
                  std::int32_t* id, std::int32_t* nno, std::int32_t* ntyp, std::int32_t* nid);
// Appends a point (growing by 1000 in page). 0; 1 grown; -1 no memory.
int NSglbETmpPyRg(void* page, int bndno, double prm, const double* uv, const double* xyz,
                  const double* nrm, std::uint8_t seflg, std::uint8_t orgflg,
                  std::uint8_t outflg, std::uint8_t dgnmrk, std::uint8_t toptyp, int seno,
                  int bptno, int bndid, int vtxid, int topid, NTmpPnt** pntP, NTmpPly* ply);
// Appends a pass-through entry (growing by 1000). 0; 1 grown; -1.
int NSglbETrcFcRg(void* page, int facno, int spno, int epno, NSglbfTrcLst* lst);

// Placing. The cell whose parameter range holds uv. 0; -2 no cell; -4.
int NSglbEInqPMsh(const NSglbfMshWrk* msh, const double* uv, NSglbfMshDat* dat);
// bpt placed on a face, edge or vertex of the cell dat (snap distance t),
// with its position on the mesh and its uv interpolated there. 0; -2, -3 a
// line foot failed.
int NSglbEPrjPtFc(const NSglbfMshWrk* msh, const NSglbfMshDat* dat, const NTmpPnt* bpt,
                  const double* tolA, double t, NTmpPnt* out);

// Candidate edges at the current point, leaving out the side the previous
// point (type, id; type 0 none) lies on. Entries are cleared first.
// In a face: 3 entries. 0; -4.
int NSglbEInqFcEg(int facno, const NSglbfMshWrk* msh, NSglbfFcEdg* ent);
// On U (ctyp 2) or V (3) edge cedg: 4 entries. 0; -1 bad ctyp; -2 a cell
// failed; -3 the previous point is not next to the edge.
int NSglbEInqMhEg(int ptyp, int pid, int ctyp, int cedg, const NSglbfMshWrk* msh,
                  NSglbfFcEdg* ent);
// On the diagonal of cell m: 4 entries. 0; -4; -5 previous point not next to it.
int NSglbEInqDvEg(int ptyp, int pid, int m, const NSglbfMshWrk* msh, NSglbfFcEdg* ent);
// On vertex k: 6 entries and the six edges at it (V below, lower-left
// diagonal, U left, V above, upper-right diagonal, U right). 0; -4; -5.
int NSglbEInqVtEg(int ptyp, int pid, int k, const NSglbfMshWrk* msh, NSglbfFcEdg* ent,
                  std::int32_t* edgA);

// The walk from spnt to epnt (both placed): appends the transfer points to
// ply. 0; -1 to -4 a candidate inquiry failed; -5 a bad topology type; -6
// no transfer point, or more steps than the grid can need; -7 no memory.
int NSglbEPrjLnFc(void* page, const NSglbfMshWrk* msh, const void* unused, const NTmpPnt* spnt,
                  const NTmpPnt* epnt, const double* tolA, double t, NTmpPly* ply);
// The transfer point among n entries. 0; -5 a crossing failed; -6 none.
int NSglbEPrjLnEg(const NSglbfMshWrk* msh, const NTmpPnt* cur, const NTmpPnt* end, int n,
                  const NSglbfFcEdg* ent, const double* tolA, double t, NSglbfTrfPnt* trf);
// Crossing of the segment with one entry's edge in space (on the face's
// plane) and in uv. 0 (trftyp 0 when the entry is empty); 1 no crossing;
// -2 a line foot failed.
int NSglbEPrjInt3(const NSglbfMshWrk* msh, const NTmpPnt* cur, const NTmpPnt* end,
                  const NSglbfFcEdg* ent, const double* tolA, double t, NSglbfTrfPnt* trf);
int NSglbEPrjInt2(const NSglbfMshWrk* msh, const NTmpPnt* cur, const NTmpPnt* end,
                  const NSglbfFcEdg* ent, const double* tolA, double t, NSglbfTrfPnt* trf);
// Line parameters of the points between sno and eno spaced by chord
// length. 0; -1 a number outside the polyline.
int NSglbEPlyPrm(int sno, int eno, NTmpPly* ply);

// Faces along a trace. Left and right face of a boundary from point pa to
// pb along an edge of type etyp (2, 3, 4). 0; -1 to -3 an inquiry failed;
// -4 another type.
int NSglbETrFcLR(const NSglbfMshWrk* msh, const NTmpPly* ply, int etyp, int eid, int pa, int pb,
                 std::int32_t* lfac, std::int32_t* rfac);
// Face holding the neighbour of edge point pno and the face opposite. 0;
// -1 a bad point number; -2 to -4 an inquiry failed.
int NSglbETrEdgFc(const NSglbfMshWrk* msh, const NTmpPly* ply, int pno, int dir,
                  std::int32_t* fac, std::int32_t* opp, std::int32_t* nno);
// Ring position (1..12) of the neighbour of vertex point pno and the ring
// elements. 0; -1 a bad point number; -2; -3 neighbour not on the ring.
int NSglbETrVtxFc(const NSglbfMshWrk* msh, const NTmpPly* ply, int pno, int dir,
                  std::int32_t* pos, std::int32_t* ringA, std::int32_t* nno);
// Whether a boundary touching face facno at point cur counts (1) or not.
// 0; -1 no such face; -2 a regular face with a side shorter than t; -3 a
// bad point number.
int NSglbETrTchPt(const NSglbfMshWrk* msh, const NTmpPly* ply, int facno, int cur, int prev,
                  int next, double t, std::int32_t* flg);
// Offset vector of a boundary point (in pnt->nrm). 0; -2 bad ofsdir; -4
// bad topology type.
int NSglbEPlyNrm(const NSglbfMshWrk* msh, int ofsdir, double ofsval, NTmpPnt* pnt);

// Records of a finished trace (ply: all loops of the surface, each marked at
// its first and last point). The faces it passes through, from the point it
// enters each to the point it leaves it, into lst. 0; -1 the list cannot
// grow; -2 the faces of an edge point, -3 the touch test, -4 the left and
// right faces, -5 the faces round a vertex point could not be found.
int NSglbETrFcCre(void* page, const NSglbfMshWrk* msh, const NTmpPly* ply, double dtol,
                  NSglbfTrcLst* lst);
// Its boundary lines, one per run of points on the same edge (a segment of
// page with room for ply->nbnd lines). 0; -1 no memory; -2 more lines than
// nbnd (nothing kept).
int NSglbEBifCre(void* page, const NTmpPly* ply, std::int32_t* blnnumP, NBlnDat** blnAP);
// The model's boundary points (normals 0 without offset) and the records of
// lst whose faces exist, sorted by face, start and end, their faces marked
// crossed (3) in msh (segments of page). 0; -1 no memory; -4 a normal could
// not be made (nothing kept).
int NSglbETrFcSrt(void* page, NSglbfMshWrk* msh, const NTmpPly* ply, const NSglbfTrcLst* lst,
                  int ofsdir, double ofsval, std::int32_t* bptnumP, NBptDat** bptAP,
                  std::int32_t* trcnumP, NTrcDat** trcAP);

// Gouges of a loop's trace. A chain of elements lies over the trace's
// points; an element's segment runs from its point pnt + same to the point
// pnt of its next element; dup names the partner element at a meeting of
// two segments. Element numbers from 1; removed elements stay in the array.
struct NSglbfGInf {
  std::int32_t prev, next;  // 0 for none
  std::int32_t same;
  std::int32_t pnt;
  std::int32_t dup;
  double box[6];  // segment box widened by the distance tolerance
};
struct NSglbfGInfLst {
  std::int32_t maxinf, ninf;
  NSglbfGInf* infA;  // a segment of the work page
  std::int32_t sno, eno;  // first and last element of the chain
};
// Consecutive elements from sno up to but not including eno (0: the end).
struct NSglbfGGrp {
  std::int32_t sno, eno, skip;
};
// Meetings of segments L1 and L2 (tol: distance, angle): up to two ends
// lying on the other segment (kinds 1, 2, 4, 5 shared ends; 3, 6 an end of
// L1 inside L2; 7, 8 an end of L2 inside L1), else a crossing inside both
// (kind 9, xpnt the point). 0; -3 a foot failed.
int NSglbEGIntLin(const double* l1s, const double* l1e, const double* l2s, const double* l2e,
                  const double* tol, int* xnumP, int* xstatA, double* xpnt);
// A new zero element linked after a (mode 1) or before it. 0; 1 the array
// moved to grow (by 100); -1 no memory.
int NSglbEGInfReg(void* page, NSglbfGInfLst* lst, std::int32_t a, int mode, std::int32_t* noP,
                  NSglbfGInf** infP);
// The mesh element the trace goes on into from point pno. 0; -1, -2 the
// faces round an edge or a vertex could not be found.
int glbInqPtFc(const NSglbfMshWrk* msh, const NTmpPly* ply, std::int32_t pno, std::int32_t* typP,
               std::int32_t* idP);
// Meetings of the trace with itself, searched within meeting group boxes;
// meeting points on the same mesh element are put into the trace and the
// chain as partner elements. 0; -4 a group element without a next; -5 a
// segment test, -6 an insertion, -9 appending a point, -10 a mesh element
// failed.
int NSglbEGIntPly(void* page, const NSglbfMshWrk* msh, NTmpPly* ply, NSglbfGInfLst* lst,
                  const double* tol, int ngrp, NSglbfGGrp* grpA, const double (*gboxA)[6]);
// Cuts out the loops between partner elements, keeping the longest run. 0;
// 1 nothing usable (fewer than 4 elements left or the loop check refused);
// -4 a broken chain; -5 appending a point or the loop check failed; -6 an
// insertion failed.
int NSglbEGDelPly(void* page, const NSglbfMshWrk* msh, NTmpPly* ply, NSglbfGInfLst* lst,
                  const double* tol);
// Whether the chain makes a loop turning the right way (outer loop 1
// counter-clockwise in grid parameters, others clockwise) and longer than 4
// told. 0 accepted; 1 refused; -4 a grid parameter failed.
int NSglbEChkBdLp(const NSglbfMshWrk* msh, const NTmpPly* ply, const NSglbfGInfLst* lst,
                  const double* tol);
// Grid parameter of a placed point (cells as units). 0; -4 a bad type.
int NSglbEPtMhPrm(const NSglbfMshWrk* msh, const NTmpPnt* pnt, double* gprm);
// Dump of the chain into the snap output. 0.
int glbPrtGInf(const char* title, const NSglbfGInfLst* lst);

// Middle stages of the trace of one loop, each from work polyline in into
// out (or into the trace of all loops, gather).
using NGauDat = NSglbfGInf;
using NGauLst = NSglbfGInfLst;
// Pole points widened into the row of grid vertices their collapsed border
// stands for; the closing point put on the output's first. 0; -4 appending
// failed.
int NSglbEPrjPol(void* page, const NSglbfMshWrk* msh, const NTmpPly* in, NTmpPly* out);
// The crossings of mesh edges put in between consecutive points (tolA the
// uv tolerance pair), their parameters spaced by chord length. 0; -3
// appending, -4 the crossings, -5 the spacing failed.
int NSglbEPrjPly(void* page, const NSglbfMshWrk* msh, const NTmpPly* in, const double* tolA,
                 double dtol, NTmpPly* out);
// Gouges cut out (the list gl kept by the caller between loops) and what is
// left of the loop appended to gather, its first and last point marked. 0;
// 1 the list was enlarged, or nothing of the loop is left (nothing
// appended); -1 no memory; -3 the crossing search, -4 the cutting, -5
// appending failed.
int NSglbEGauPly(void* page, const NSglbfMshWrk* msh, NTmpPly* in, NGauLst* gl,
                 const double* tolA, NTmpPly* gather);
// Dumps of a work polyline under a title while the caller snaps: its
// positions as a polyline block (_01), or every field (_02). 0.
int NSglbETrIfCre_01(const char* title, const NTmpPly* ply);
int NSglbETrIfCre_02(const char* title, const NTmpPly* ply);

struct NLopSet;
struct NLopDat;
// Intermediate polyline 1 of loop lopidx: its points (uv on srfid's side)
// brought into the grid's range, evaluated and placed on the mesh; points
// closer than dtol (or on one grid vertex) merged, a topology vertex kept.
// 0; 10 fewer than 3 points; -1 no memory; -2 a surface point, -3 a grid
// cell, -4 the placing failed.
int NSglbETmpPly(void* page, std::int32_t srfid, const YSrf* srf, const NSglbfMshWrk* msh,
                 const NLopDat* lop, int lopidx, const double* tolA, const double* uvtolA,
                 double dtol, NTmpPly* out);
// uv into [umin, umax] x [vmin, vmax] by whole periods (more than 0.1
// outside) or onto the nearer end, in the surface's periodic directions.
// 1 a plane, free surface or surface without area (copied); else 0.
int NSglbETmpPly_01(const YSrf* srf, double umin, double umax, double vmin, double vmax,
                    const double* uv, double* out);
// The boundary traces of srf's loops over its mesh: boundary points,
// pass-through records (their faces marked crossed in msh) and boundary
// lines, segments of page. 0; 10 a loop or the trace has too few points;
// -10 polyline 1, -16 polyline 1.5, -11 polyline 2, -12 polyline 3, -13 the
// records or points, -14 the lines failed (nothing handed out).
int NSglbETrIfCre(void* page, std::int32_t srfid, const YSrf* srf, const NLopSet* set,
                  NSglbfMshWrk* msh, int ofsdir, double ofsval, const double* tolA,
                  const double* uvtolA, double dtol, std::int32_t* bptnumP, NBptDat** bptAP,
                  std::int32_t* trcnumP, NTrcDat** trcAP, std::int32_t* blnnumP,
                  NBlnDat** blnAP);

// ---------------------------------------------------------------------------
// Collection of the outer edges of the surface groups of the region model
// into the collection form, and the output form made from it.
// ---------------------------------------------------------------------------

// Target flag of an entity (*flg 1 or 2 for those bytes, else 0). 0; -1 an
// entity of another model or beyond maxelt; -2 index 0.
int NSglbInqAtrEt(std::int32_t entid, std::int32_t fd, std::int32_t maxelt,
                  const std::uint8_t* tarFlgA, std::int32_t* flg);
// The groups of model fd collected into *grps (*numGrp of them) and the
// surface-information list. 0; 1 no group had outer edges (*grps null);
// 2 no surface groups; -1 memory; -2 release; -3 to -6 a failing step.
int NSglbCreEdgInf(std::int32_t* numGrp, NSglbfEdgGSfInf** grps, std::int32_t fd,
                   std::int32_t maxelt, const std::uint8_t* tarFlgA, const double* tolA,
                   double tolLen, NSglbfGrpSrfInf** sfInf);
// Fill the numGrp zero-filled groups from the outer edges of each group's
// composite surface (Ca; face by face when it has several loops) or from
// its target surfaces (Sf). 0; negative the failing step.
int NSglbSetEdgCa(std::int32_t numGrp, const std::int32_t* grpSrfIds, std::int32_t fd,
                  std::int32_t maxelt, const std::uint8_t* tarFlgA, const double* tolA,
                  double tolLen, NSglbfEdgGSfInf** grps, NSglbfGrpSrfInf** sfInf);
int NSglbSetEdgSf(std::int32_t numGrp, const std::int32_t* grpSrfIds, std::int32_t fd,
                  std::int32_t maxelt, const std::uint8_t* tarFlgA, const double* tolA,
                  double tolLen, NSglbfEdgGSfInf** grps, NSglbfGrpSrfInf** sfInf);
// Loops of a group face by face: outer edges sorted into loops with the
// face of each edge (srfIdA per edge), faces entered in the list and linked
// across inner edges. 0; -1 to -8. The arrays are the caller's.
int NSglbGetTarSf(std::int32_t grpSrfId, std::int32_t* numLop, std::int32_t** numEdgA,
                  std::int32_t** edgIdA, std::int32_t** srfIdA, NSglbfGrpSrfInf** sfInf);
// Loops of the group's target surfaces (srfIdA per loop): the composite
// surface's outer loops when every surface is a target. 0; -1 to -7.
int NSglbGetTarEg(std::int32_t grpSrfId, std::int32_t fd, std::int32_t maxelt,
                  const std::uint8_t* tarFlgA, std::int32_t* numLop, std::int32_t** numEdgA,
                  std::int32_t** edgIdA, std::int32_t** srfIdA);
// Removes doubled-back boundaries (spikes) from a collected loop. 0
// unchanged; 1 changed; 2 the loop was removed (count 0); -1; -2; -3.
int NSglbChkDelBd(const double* tolA, double tolLen, NSglbfGSfLop** loop);
// One pass over an oriented loop: the number of spikes removed or cut; -3
// the loop is gone (record released); -1; -2; -4.
int NSglbDupDelBd(const double* tolA, double tolLen, NSglbfGSfLop* loop);
// The output form of the (one-group) collection form. setegflg: 1 curves,
// 2 surface sets expanded (both bits may be set). 0; -1 to -11.
int NSglbSetEdgInf(std::int32_t numGrp, NSglbfEdgGSfInf* grps, NSglbfGrpSrfInf* sfInf,
                   std::int32_t setegflg, const double* tolA, NSglbfOutEdg** out);

// ---------------------------------------------------------------------------
// Surface checks against the tool axis (z): the undercut class of a surface
// from its extreme sampled normals, the offset side of each surface of a
// group, and the fillet check of a surface's cross-sections.
// ---------------------------------------------------------------------------

// Normal samplers by surface kind: MaxNV / MinNV (three doubles each, in
// and out) keep the sampled unit normal of largest / smallest z; mode 1
// takes only samples inside the trimmed area. Analytic kinds step 15
// degrees from half a degree inside each end of their angle ranges, free
// surfaces take fractions of their knot spans.
// Plane: 0. Tabulated cylinder: the status of NSglbChkSOCbl. Surface of
// revolution: 0 or the first negative status of NSglbChkSOCbl. Cylinder and
// cone: 0; -1 a loop sample failed; -2 the last one. Sphere: 0; -1. Free
// surface: 0; 11 too few samples inside the trimmed area (mode 1); -1 a
// span sample failed; -2, -3 the sampling over the trimmed range failed.
int NSglbChkSOPln(const YSrf* srf, double* MaxNV, double* MinNV, const double* tolA, int mode);
int NSglbChkSOTbc(const YSrf* srf, double* MaxNV, double* MinNV, const double* tolA, int mode);
int NSglbChkSORvl(const YSrf* srf, double* MaxNV, double* MinNV, const double* tolA, int mode);
int NSglbChkSOCyl(const YSrf* srf, double* MaxNV, double* MinNV, const double* tolA, int mode);
int NSglbChkSOCon(const YSrf* srf, double* MaxNV, double* MinNV, const double* tolA, int mode);
int NSglbChkSOSph(const YSrf* srf, double* MaxNV, double* MinNV, const double* tolA, int mode);
int NSglbChkSOFsf(const YSrf* srf, double* MaxNV, double* MinNV, const double* tolA, int mode);
// Samples of a free surface in mode 1 at 0.1 .. 0.9 of its spans, or of the
// whole range umin..umax (vmin..vmax) when uflg (vflg) is set, skipping
// positions outside that range. 0 more than 8 samples taken; 1 at most 8;
// -1 a sample failed.
int NSglbChkSOFsf_01(const YSrf* srf, int uflg, double umin, double umax, int vflg, double vmin,
                     double vmax, const double* tolA, double* MaxNV, double* MinNV);

// Undercut classes (offlg): 0 no normal faces down, 1 none faces up and
// some down, 2 some up and some down, 3 all sideways; 99 not set.
constexpr int NSGLB_OFL_NOFKK = 0;
constexpr int NSGLB_OFL_FKK = 1;
constexpr int NSGLB_OFL_ICHFKK = 2;
constexpr int NSGLB_OFL_FUTEI = 3;
constexpr int NSGLB_OFL_UNSET = 99;

// Samples srf by its kind and classes its extreme normals into *offlg
// (surfaces of class cfmflg are dumped while traced). Mode 0 samples the
// untrimmed area and repeats a partly-down answer on the trimmed area.
// The sampling status (0 or positive); 1 nothing sampled (mode 1), or in
// mode 0 a repeat that sampled nothing; 2 too few samples inside the
// trimmed area (offlg 2 after a mode-0 repeat, else untouched); -8 a kind
// outside 1 to 7; -10 nothing sampled in mode 0; sampler status x 10 -
// kind when the sampler failed. offlg is untouched on negative results.
int NSglbChkSOSwt(const YSrf* srf, double* MaxNV, double* MinNV, const double* tolA, int* offlg,
                  int cfmflg, int mode);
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

// Circle through the surface points at the parameters suv, cuv and euv:
// *arctyp 1 its centre lies on the upper side of the surface at cuv (the
// side of the normal turned to point up), 2 on the lower side, 0 no usable
// circle (then rad and the points past spnt may be unset). 0; -1 null
// surface; -2 a surface point failed; -3 the circle construction failed.
int NSglbChkArc(const YSrf* srf, const double* suv, const double* cuv, const double* euv,
                const double* tolA, int* arctyp, double* rad, double* cpnt, double* spnt,
                double* epnt);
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

// Arena of the boundary model: a chain of 1,024,000-byte blocks handing out
// requests with a bump cursor (user id 78406).
constexpr std::int32_t NSGLB_BDBLK = 1024000;
struct NSglbfBdMemBlk {
  NSglbfBdMemBlk* prev;
  NSglbfBdMemBlk* next;
  std::int32_t capacity;   // NSGLB_BDBLK once the block memory exists, else 0
  std::int32_t remaining;  // bytes not handed out yet
  unsigned char* memory;
  unsigned char* cursor;
};
struct NSglbfBdMemLst {
  std::int32_t count;  // block records in the chain
  NSglbfBdMemBlk* first;
  NSglbfBdMemBlk* current;  // the block serving requests
};

// A point of a boundary-model polyline.
struct NSglbfBdPnt {
  NSglbfBdPnt* prev;  // null at the first point
  NSglbfBdPnt* next;  // null at the last point
  std::int32_t cretyp;  // 1 a point of the boundary itself, 2 inserted
  std::int32_t addpos;  // 1 added beyond the line's former parameter range
  std::uint8_t outflg;  // section mark: 0 out, 1 start, 2 end, 3 inside, 4 start and end
  std::uint8_t angFlg;  // 1 turned more than a quarter turn across the edge
  double prm;           // parameter along the line
  double pntA[3];
  double vecA[3];  // unit tangent on the base polyline, else zero
};
// A polyline of the boundary model (base, left or right offset).
struct NSglbfBdPlyLin {
  std::int32_t npnt;
  std::uint8_t hriflg;  // 1 made as the polyline of the missing side
  std::uint8_t chkflg;  // the driver's check flag, on the base polyline
  NSglbfBdPnt* first;
  NSglbfBdPnt* last;
};
// A point of an interpolation line.
struct NSglbfBdItpPnt {
  NSglbfBdItpPnt* prev;
  NSglbfBdItpPnt* next;
  double pntA[3];
};
// A pin record of a pinned key line: R1 the fillet, R2 the arc around the
// base point beyond the filleted quarter.
struct NSglbfBdItpPin {
  std::int32_t npt;        // points of the arc part
  std::int32_t fltflg;     // 0 arc, 1 straight or degenerate
  std::int32_t fltpnt[2];  // points of the straight parts before and after the arc
  double bpntA[3];         // centre of the arc
  double spntA[3];
  double epntA[3];
  double svecA[3];  // unit directions from the centre to start and end
  double evecA[3];
  double slng;  // radii at the start and at the end
  double elng;
  double angle;
};
// One interpolation line around a base point, from the start side to the
// end side.
struct NSglbfBdItpLin {
  std::int32_t npt;
  std::int32_t fltflg;  // 0 general turn, 1 degenerate, 2 half turn, 4 straight
  std::int32_t cretyp;  // 1 a key line shaped from its own geometry
  std::int32_t numPin;
  NSglbfBdItpPin* pinA;
  std::uint8_t gujFlg;  // 0, 1 or 2 (2: every inner point at the base point)
  double bpntA[3];
  double spntA[3];
  double epntA[3];
  double svecA[3];  // unit base to start
  double evecA[3];  // unit base to end
  double nvecA[3];  // line normal
  double slng;
  double elng;
  double angle;  // from svecA to evecA, radians
  NSglbfBdItpPnt* first;
  NSglbfBdItpPnt* last;
};
struct NSglbfBdItpHdr {
  std::int32_t nitp;          // one line per base point
  NSglbfBdItpLin* itplinA;    // nitp contiguous lines in base-point order
};
static_assert(sizeof(NSglbfBdPnt) % 8 == 0 && sizeof(NSglbfBdPlyLin) % 8 == 0 &&
              sizeof(NSglbfBdItpPnt) % 8 == 0 && sizeof(NSglbfBdItpPin) % 8 == 0 &&
              sizeof(NSglbfBdItpLin) % 8 == 0 && sizeof(NSglbfBdItpHdr) % 8 == 0);

// Arena: opt 1 hands out size bytes into *outP (not cleared), 0 resets the
// blocks (zero-filled, kept), 2 frees them. *outP is null first. 0; -1 a
// block could not be allocated; -2 size above NSGLB_BDBLK; -3 a free failed.
int NSglbBdMemCtr(NSglbfBdMemLst* lst, int opt, int size, void** outP);
// A new unlinked point: pnttyp 1 an NSglbfBdPnt with the given fields
// (outflg and angFlg 0), 2 an NSglbfBdItpPnt at pntA. 0; -1 arena; -2 bad
// pnttyp.
int NSglbBdPntCre(NSglbfBdMemLst* lst, int pnttyp, int cretyp, int addpos, double prm,
                  const double* pntA, const double* vecA, void** outP);
// Links pnt into a line (ltype 1 NSglbfBdPlyLin, 2 NSglbfBdItpLin): addflg 1
// at the head, 2 at the tail, 3 between the adjacent bef and aft; the
// section marks of a polyline carried over. 0; -2 bad ltype or addflg.
int NSglbBdPntAdd(int ltype, void* line, int addflg, void* bef, void* aft, void* pnt);
// Snap dumps while the caller snaps: a polyline (kind 1 with parameters and
// marks, else positions only) and an interpolation header. 0.
int NSglbBdPlyPrt(const char* title, int kind, const void* line);
int NSglbBdItpPrt(const char* title, const NSglbfBdItpHdr* hdr);

// Polylines of the boundary model. PlyChg: from the edge polyline (points
// closer than 0.0001 dropped, the last kept). PlySmp: from a source model's
// boundary points moved by the offset (10 made from ply instead; 1 vertical).
// PlyRvr: reversed (kind 1 new points, 2 relinked). PlyDel: points that
// coincide in position or parameter thinned, kind-1 points kept. PlyCpy: the
// stations of src inserted into dst. PlyMrg: two polylines made to share
// their stations (1 an end was extended). SctMrg: one section of the two
// evened out. Statuses as the operations say.
int NSglbBdPlyChg(NSglbfBdMemLst* lst, const PlyLin* ply, NSglbfBdPlyLin** outP);
int NSglbBdPlySmp(NSglbfBdMemLst* lst, const PlyLin* ply, const NMdlDat* mdl, int lrflg,
                  int ofsdir, double ofsval, int dirflg, const double* tol,
                  NSglbfBdPlyLin** outP);
int NSglbBdPlyRvr(NSglbfBdMemLst* lst, int kind, void* line);
int NSglbBdPlyDel(NSglbfBdPlyLin* line, double distol, double prmtol);
int NSglbBdPlyCpy(NSglbfBdMemLst* lst, const NSglbfBdPlyLin* src, NSglbfBdPlyLin* dst);
int NSglbBdPlyMrg(NSglbfBdMemLst* lst, NSglbfBdPlyLin* ply1, NSglbfBdPlyLin* ply2);
int NSglbBdSctMrg(NSglbfBdMemLst* lst, int num1, int num2, NSglbfBdPnt* s1, NSglbfBdPnt* s2,
                  NSglbfBdPlyLin* ply1, NSglbfBdPlyLin* ply2);

// Tangents of the base polyline from the boundary's curve (neighbour
// directions where no foot is found): 0; -2 fewer than 2 points; -3 no
// boundary record; -4 no curve; -5 the curve conversion failed.
int NSglbBdPlyVct(std::int32_t bndid, const PlyLin* ply, int side, const double* tol,
                  NSglbfBdPlyLin* basply);
// The polyline of the missing side turned from the reference polyline about
// the base tangents (lrflg 1, 3 from the left, 2, 4 from the right; 3 and 4
// at radius ofsval). 0; 1 every tangent vertical; -1 memory; -2 bad lrflg or
// polylines; -3 the repair of vertical points failed.
int NSglbBdPlyHri(NSglbfBdMemLst* lst, int lrflg, int ofsdir, double ofsval, const double* tol,
                  const NSglbfBdPlyLin* basply, const NSglbfBdPlyLin* refply,
                  NSglbfBdPlyLin** outP);
// Points marked in mrkA placed a quarter turn from the reference about the
// tangent. 0; -2 bad side, ofsdir or count.
int NSglbBdPlyCrc(int side, int ofsdir, int npnt, const std::int32_t* mrkA,
                  const NSglbfBdPlyLin* basply, const NSglbfBdPlyLin* refply,
                  NSglbfBdPlyLin* hriply);

// Interpolation lines. ItpNum: the header with every line's geometry, shape
// class and the common point count (0; -1 arena; -2 bad arguments; -10 the
// pins failed). ItpPin, ItPnCr: pin fillets of a pin boundary's key lines
// (records, then points). ItpCre: the lines with their points (0; 1 every
// line degenerate; -1 arena; -2 bad arguments; -3 set-up; -4 pin points).
// ItpCut: every line cut to 5 points (cretyp 1 the last, 2 the first; -2).
int NSglbBdItpNum(NSglbfBdMemLst* lst, std::int32_t bndid, int ctyp, int ctyp2, int ctyp3,
                  NSglbfBdPlyLin* basply, const NSglbfBdPlyLin* strply,
                  const NSglbfBdPlyLin* endply, int ofsdir, double ofsval, double chktol,
                  const double* tol, NSglbfBdItpHdr** itphdr);
int NSglbBdItpPin(NSglbfBdMemLst* lst, int ctyp, const double* tol, NSglbfBdItpHdr* itphdr);
int NSglbBdItPnCr(int ctyp, double chktol, const double* tol, NSglbfBdItpHdr* itphdr);
int NSglbBdItpCre(NSglbfBdMemLst* lst, std::int32_t bndid, NSglbfBdPlyLin* basply,
                  const NSglbfBdPlyLin* strply, const NSglbfBdPlyLin* endply, int ofsdir,
                  double ofsval, int ctyp, int ctyp2, int ctyp3, double chktol,
                  const double* tol, NSglbfBdItpHdr** itphdr);
int NSglbBdItpCut(NSglbfBdMemLst* lst, int cretyp, NSglbfBdItpHdr* itphdr);

// Vertical ends of the interpolation lines: PrdDwn extends them to the
// height prdval at the ends prdpos selects (1 to 6; 1 nothing done), PrdUp
// lifts them by prdval keeping the first (1) or last (2) end's old place.
// 0; -2 bad prdpos; -3 a point could not be made; -4 linked; -10 search.
int NSglbBdPrdDwn(NSglbfBdMemLst* lst, int prdpos, double prdval, NSglbfBdItpHdr* itphdr);
int NSglbBdPrdUp(NSglbfBdMemLst* lst, int prdpos, double prdval, NSglbfBdItpHdr* itphdr);

// The polyhedron of type 2 (C library heap): MdlChg from the interpolation
// lines (one column per line; 0; -1 no block; -2 the header does not match
// the base polyline), PlnUp the two-row plane model (mode -2 to 2; 0; -1).
int NSglbBdMdlChg(const NSglbfBdItpHdr* itphdr, const NSglbfBdPlyLin* basply,
                  std::int32_t bndid, std::int32_t lsfid, std::int32_t rsfid,
                  std::int32_t svtxid, std::int32_t evtxid, int ofsdir, NMdlDat** mdlP);
int NSglbBdPlnUp(const PlyLin* ply, const NSglbfBdPlyLin* basply, int mode, double prdval,
                 NMdlDat** mdlP);

// The driver: the boundary-edge polyhedron of one edge into *mdlP (C
// library heap, the caller frees it). 0; 1 to 6 and 10 a model with a
// remark; -1 to -16 a failing step, among them -7 when the two offset
// polylines could not be merged (no model).
int NSglbBdMdlCre(PlyLin* ply, int ofsdir, double ofsval, int cretyp, int cretyp2, int cretyp3,
                  int prdflg, double prdpos, double uplval, double uprval, double chktol,
                  NMdlDat** mdlP);
// Argument rules of the driver: 0, or -2 with the first failed rule.
int NSglbBdArgChk(std::int32_t bndid, std::int32_t lsfid, std::int32_t rsfid, int ofsdir,
                  double ofsval, int cretyp, int cretyp2, int cretyp3, int prdflg,
                  double prdpos, double uplval, double uprval, double chktol, int* errtyp);
// Whether the two offset points coincide: chkflg 1 everywhere, 2 somewhere,
// 3 a degenerate normal. 0; 1 a face missing.
int NSglbBdFltChk(const PlyLin* ply, int ofsdir, double ofsval, const double* tol, int* chkflg);
// Left and right source meshes of the edge (C library heap). 0; -1 no work
// page; -2 bad cretyp; -3, -4 a side not built; -5, -6 a side not moved.
int NSglbBdSrcMdl(const PlyLin* ply, int cretyp, int ofsdir, double ofsval, double chktol,
                  NMdlDat** lmdlP, NMdlDat** rmdlP);

