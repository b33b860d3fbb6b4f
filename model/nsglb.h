// Polyhedral model: the polyhedral approximation of surfaces.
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
