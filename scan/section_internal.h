// The sectioning of the scan layer (not public): the context, cut points
// and cut lines of one model in one plane, the steps that section meshes,
// boundary-edge polyhedra and vertices, the temporary polylines of a target
// region's entities, and the helpers the sectioning files share.
#pragma once

#include <cmath>
#include <cstdint>

#include "kernel/base/zgeom.h"
#include "model/nsglb.h"
#include "scan/block_internal.h"
#include "scan/nsscn.h"

// ---------------------------------------------------------------------------
// Sectioning of meshes, boundary-edge polyhedra and vertices.
// ---------------------------------------------------------------------------
struct PlyLin;

// The sectioning context of one model.
struct NSscnfCutMsh {
  std::uint8_t mode;    // 1 surface mesh, 2 boundary-edge polyhedron
  std::uint8_t shpTyp;  // shape class of the points made
  std::uint8_t nagaFlg; // negative-angle flag copied into the points
  std::uint8_t axsKnd;  // axis code of the first cut plane's normal
  std::int32_t figId;   // surface id (mode 1) or boundary id (mode 2)
  NSkvnfCalCnd *calCnd;
  NSscnfCtPln *ctPln;   // the plane being sectioned
  double bandA[2];      // the plane's position -/+ 2e-8
  NMdlDat *mdl;         // the sectioned model
  NMdlDat *bsMdl;       // mode 1: the mesh before the offset
  PlyLin *ply;          // mode 2: the boundary's polyline header copy
  std::int32_t numFac;  // faces that may meet the block
  std::int32_t *trcIdx; // per face its first pass-through record (from 1)
  std::int32_t wrkSiz;  // the sort buffer of the boundary cuts
  void *wrkP;
};

struct NSscnfVtxDst {
  std::int32_t numVtx;
  double *dstA; // per vertex its signed distance from the first plane
};
struct NSscnfFacDst {
  std::int32_t facNo; // from 1
  std::int32_t flg;   // always 1
  double min, max;
};
struct NSscnfPasFac {
  std::int32_t maxSize;
  std::int32_t num;
  std::int32_t firstPos;
  std::int32_t *facA;
};

// One cut point.
struct NSscnfCPnt {
  double cutPntA[3];
  double tchPntA[3];
  std::uint8_t figType;  // 1 surface/line/edge, 2 vertex, 10, 20, 21
  std::uint8_t mshType;  // 1 vertex, 2 edge, 3 boundary point, 4 segment
  std::uint8_t ioFlag;   // 0, 1 entering, 2 leaving
  std::uint8_t uv_precision;
  std::int32_t figId;
  std::int32_t mshIdA[2];
  double upar, vpar;
};
// One cut line of a chain.
struct NSscnfCLin {
  std::int32_t FacNum;
  std::int32_t sPt, ePt;
  std::int32_t fLin, nLin;
  std::uint8_t CFLAG; // 1 when the face's valid flag is 1
};
// One chain of cut lines.
struct NSscnfCLinMng {
  std::int32_t NUM;
  std::int32_t SCLIN;
  std::int32_t ECLIN;
};
// Cut points and cut lines of one model in one plane, numbered from 1.
struct NSscnfCutWrk {
  std::int32_t maxCPnt, numCPnt;
  NSscnfCPnt *CPntA;
  std::int32_t maxCLin, numCLin;
  NSscnfCLin *CLinA;
};

int NSscnCutMsh2(int shape, NMdlDat *mesh, int figId, int nagaFlg,
                 double ofsVal, int numInfPln, NSscnfCtPln *planes,
                 NSkvnfCalCnd *calCnd, NSscnfTPlyIdx **out);
// The polyhedron along one boundary edge cut by the planes: 0; 10 or 11
// the pieces of one side of a split two-sided boundary (call again with
// side = the answer for the other); -1 arguments; -2 no index array; -4 the
// sectioning failed.
int NSscnCutBnd2(int shape, PlyLin *ply, int BndId, int side, int oedflg,
                 double undrHgt, int nagaFlg, double ofsVal,
                 NSkvnfCalCnd *calCnd, int numInfPln, NSscnfCtPln *planes,
                 NSscnfTPlyIdx **out);
int NSscnCutVtx2(int shapeType, NScmnfTarVtx *vtx, int figId, int nagaFlg,
                 double ofsVal, int oedflg, double undrHgt, int numInfPln,
                 NSscnfCtPln *planes, NSkvnfCalCnd *calCnd,
                 NSscnfTPlyIdx **out);
// Dumps a model into the snap output (debug): 0; -1 no matrix or memory.
int NSscnDmpMdlDt(const NMdlDat *mdl);
int NSscnCutMsh00(NSscnfCutMsh *ctx, int numInfPln, NSscnfCtPln *planes,
                  NSscnfTPlyIdx *idxA);
int NSscnChkAxsVt(const double vecA[3], int *axsP);
int NSscnChkFacPl(NSscnfCutMsh *ctx, int numInfPln, NSscnfCtPln *planes);
int NSscnMakDstVP(NSscnfCutMsh *ctx, NSscnfCtPln *planes, int axs,
                  NSscnfVtxDst *vtxDst, NSscnfFacDst **facDstP);
int NSscnMakPasFC(NSscnfCtPln *basePln, int axs, NSscnfCtPln *jdgPln,
                  NSscnfVtxDst *vtxDst, int numFace, NSscnfFacDst *facDst,
                  double range, NSscnfPasFac *pasFac);
int NSscnGetVecFc(const NSscnfCutMsh *ctx, int which, int facenum,
                  double nrm[3]);

// Face sectioning of one model by the context's plane.
int NSscnCutMsh01(NSscnfCutMsh *ctx, NSscnfPasFac *pasFac,
                  NSscnfTPlyIdx *idx);
int scnChkLoop(NSscnfCutWrk *wrk, const NSscnfCLinMng *chain);

// Face walk.
int NSscnCutIniFc(NSscnfCutMsh *ctx, int face, NSscnfCutWrk *wrk,
                  NSscnfCLinMng *chain);
int NSscnCutCntFc(NSscnfCutMsh *ctx, int face, int cutPnt, int sign,
                  NSscnfCutWrk *wrk, NSscnfCLinMng *out);
int NSscnCutCntPt(NSscnfCutMsh *ctx, int face, int cutPnt, int sign,
                  NSscnfCutWrk *wrk, NSscnfCLinMng *chain, int *newPnt);
int NSscnGetFacEg(const NSscnfCutMsh *ctx, const int edge[2], int face[2]);
int NSscnGetFacVt(const NSscnfCutMsh *ctx, int vertex, int face[6]);
int NSscnChkDirPt(const NSscnfCutMsh *ctx, int sign, int face,
                  const double pnts[2][3], double facNrmA[3],
                  double dirVecA[3], int *dirFlg);
int NSscnChkCutFc(const NSscnfCutMsh *ctx, int sign, int vtxA, int vtxB,
                  int face1, int face2, int *cut, int *dir);
int NSscnSetCutLn(const NSscnfCutMsh *ctx, int face, int sPt, int ePt,
                  NSscnfCutWrk *wrk, NSscnfCLinMng *chain);
int NSscnAreCPnt(NSscnfCutWrk *wrk, NSscnfCPnt **slot, int *number);
int NSscnAreCLin(NSscnfCutWrk *wrk, NSscnfCLin **slot, int *number);

// Cut points and touch points.
int NSscnSetCutPt(const NSscnfCutMsh *ctx, const double pnt[3], int mshType,
                  const int ids[2], NSscnfCutWrk *wrk, int *number);
int NSscnSetMshTP(const NSscnfCutMsh *ctx, const double pnt[3], int mshType,
                  const int ids[2], double tchPntA[3]);
int NSscnSetBndTP(const NSscnfCutMsh *ctx, const double pnt[3], int mshType,
                  const int ids[2], double tchPntA[3], int *figType,
                  int *figId);
int NSscnSetBLnTP(const NSscnfCutMsh *ctx, const double pnt[3], int mshType,
                  const int ids[2], double tchPntA[3], int *figType,
                  int *figId);

// Boundary-line cuts of a chain.
int NSscnCutBLn(NSscnfCutMsh *ctx, NSscnfCutWrk *wrk, NSscnfCLinMng *chain,
                int *numPieces, NSscnfCLinMng **pieces);
int NSscnCutBLnPl(NSscnfCutMsh *ctx, NSscnfCutWrk *wrk, int line, int *n,
                  int **cutPnts);
int NSscnSrtCutPt(NSscnfCutMsh *ctx, NSscnfCutWrk *wrk, int line, int n,
                  int *cutPnts);
void *NSscnAreWrk(NSscnfCutMsh *ctx, int size);
int NSscnChgGauPt(NSscnfCutMsh *ctx, NSscnfCutWrk *wrk, int line, int n,
                  int *cutPnts);
int NSscnChkCPtIO(NSscnfCutMsh *ctx, NSscnfCutWrk *wrk, int line, int n,
                  const int *cutPnts);
int NSscnMrgCutPt(NSscnfCutMsh *ctx, NSscnfCutWrk *wrk, NSscnfCLinMng *chain,
                  int line, int n, const int *cutPnts, int *firstNew,
                  int *lastNew);
int NSscnDelDupPt(NSscnfCutMsh *ctx, NSscnfCutWrk *wrk, NSscnfCLinMng *chain);
int NSscnDivCutLn(NSscnfCutMsh *ctx, NSscnfCutWrk *wrk, NSscnfCLinMng *chain,
                  int *numPieces, NSscnfCLinMng **pieces);
int NSscnChkPlyLp(NSscnfCutWrk *wrk, const NSscnfCLinMng *chain);

// Division of boundary-edge polyhedron sections.
int NSscnCutEgDvL(NSscnfCutMsh *ctx, NSscnfCutWrk *wrk, NSscnfCLinMng *chain,
                  int *numPieces, NSscnfCLinMng **pieces);
int NSscnSetSecLn(NSscnfCutMsh *ctx, NSscnfCutWrk *wrk,
                  const NSscnfCLinMng *chain, int *numSec, int **secA);
int NSscnChkEdgLn(NSscnfCutMsh *ctx, NSscnfCutWrk *wrk,
                  const NSscnfCLinMng *piece, std::uint8_t *outFlg);

// Points and temporary polyline of a piece.
int NSscnCrePlyPt(NSscnfCutMsh *ctx, NSscnfCutWrk *wrk,
                  const NSscnfCLinMng *piece, std::uint8_t kind, int *numPnt,
                  NSplbfPlyLPnt **pnts, int figType[2], int figId[2]);
int NSscnCreTmpPl(const NSscnfCutMsh *ctx, int numPnt, NSplbfPlyLPnt *pnts,
                  const int figType[2], const int figId[2], int closed,
                  NSscnfTmpPlyL *out);

// ---------------------------------------------------------------------------
// Temporary polylines of the entities of a target region.
// ---------------------------------------------------------------------------
// ---------------------------------------------------------------------------
// Temporary polylines of the entities of a target region.
// ---------------------------------------------------------------------------
// The pieces of a vertex in every plane of the block, added to the table.
// 0; -1 the sectioning, -2 the table, -3 a free, -4 the parking failed.
int NSscnCreTpVx(int numCutPln, NSscnfCtPln *cutPlnA, NScmnfTarVtx *vtx,
                 int vtxId, int fkkFlg, NSscnfTpPlTbl *tbl);
// The pieces of a surface and of a boundary in every plane of the block,
// added to the table (statuses as the messages say; 0 also when a boundary
// between two faces of one constraint state makes nothing).
int NSscnCreTpSf(int numCutPln, NSscnfCtPln *cutPlnA, NScmnfTarSrf *srf,
                 int revFlg, int fkkFlg, NSscnfTpPlTbl *tbl);
int NSscnCreTpBd(int numCutPln, NSscnfCtPln *cutPlnA, NScmnfTarBnd *bnd,
                 int bndId, int srfId, int revFlg, int fkkFlg,
                 NSscnfTpPlTbl *tbl);
// Boundary ids of the loops (as they come) and their end vertices (once
// each, start before end).
int NSscnGetBdVx(int numLop, const std::int32_t *lopA, int *numBndIdP,
                 std::int32_t **bndIdAP, int *numVtxIdP,
                 std::int32_t **vtxIdAP);
// Appends the index entries of a call to the table: 0; -1, -2 no memory.
int NSscnSetCpTp(int numTPlyIdx, NSscnfTPlyIdx *tPlyIdxA, NSscnfTpPlTbl *tbl);

namespace scnsec {

// Coordinate index of an axis code: x for 1 and 2, y for 3 and 4, z else.
inline int axIdx(int axsKnd) { return (axsKnd == 1 || axsKnd == 2) ? 0 : (axsKnd == 3 || axsKnd == 4) ? 1 : 2; }

inline int ctxAx(const NSscnfCutMsh* ctx) { return axIdx(ctx->axsKnd); }
inline double ctxPos(const NSscnfCutMsh* ctx) { return ctx->ctPln->orgA[ctxAx(ctx)]; }

inline const NVtxDat& vtx(const NMdlDat* m, int no) { return NMdlVtxA(m)[no - 1]; }
inline NFacDat& fac(const NMdlDat* m, int no) { return NMdlFacA(m)[no - 1]; }
inline void vtxPnt(const NMdlDat* m, int no, double p[3]) {
  const NVtxDat& v = vtx(m, no);
  p[0] = v.x;
  p[1] = v.y;
  p[2] = v.z;
}
inline const double* vtxPtr(const NMdlDat* m, int no) { return &vtx(m, no).x; }

// The done mark of a face in the sectioned model (its free third byte).
inline bool done(const NSscnfCutMsh* ctx, int f) { return fac(ctx->mdl, f).rsv2 == 1; }
inline void setDone(const NSscnfCutMsh* ctx, int f) { fac(ctx->mdl, f).rsv2 = 1; }

inline NSscnfCPnt& cpt(NSscnfCutWrk* w, int no) { return w->CPntA[no - 1]; }
inline NSscnfCLin& cln(NSscnfCutWrk* w, int no) { return w->CLinA[no - 1]; }

// a / |a|; a zero vector stays zero.
inline void normalize(double* a) {
  const double l = zqLen3(a);
  if (l > 0.0) {
    a[0] /= l;
    a[1] /= l;
    a[2] /= l;
  }
}

// A point lies on the plane when its axis coordinate is within 1e-8 of it.
inline bool onPln(const NSscnfCutMsh* ctx, const double* p) {
  return std::fabs(p[ctxAx(ctx)] - ctxPos(ctx)) < 1e-8;
}
// Crossing of the segment a-b with the plane; false when none.
inline bool crossPln(const NSscnfCutMsh* ctx, const double* a, const double* b, double* x) {
  const int ax = ctxAx(ctx);
  const double p = ctxPos(ctx), av = a[ax], bv = b[ax];
  if (std::fabs(bv - av) < 1e-14) return false;
  double t;
  if (av <= p && p <= bv) {
    t = (p - av) / (bv - av);
  } else if (bv <= p && p <= av) {
    t = (av - p) / (av - bv);
  } else {
    return false;
  }
  for (int k = 0; k < 3; ++k) x[k] = a[k] + t * (b[k] - a[k]);
  return true;
}

// Grid column and row (from 1) of vertex v of a model with unum columns.
// The remainder of integers is exact, as fmod of their doubles was.
inline int colOf(const NMdlDat* m, int v) { return (v - 1) % (m->unum + 1) + 1; }
inline int rowOf(const NMdlDat* m, int v) { return (v - 1) / (m->unum + 1) + 1; }

// Target flag of an entity: from the region information when it gave target
// flags (indexed by the low 24 bits of the id), else 2.
std::uint8_t tgtFlag(const NSkvnfCalCnd* c, std::int32_t figId);

// Closed-chain test: the chain's ends on one mesh element and within tol
// (1e-16 squared, or 1e-8), and two lines longer than that; a closed chain's
// end point takes its start point.
int chkLoop(NSscnfCutWrk* wrk, const NSscnfCLinMng* chain, bool squared);

// The face normals of a sectioned model taken while a block's planes are
// cut, NSscnGetVecFc's on the model, each taken once in the block: an
// open-addressed table (a power of two of slots; a slot is taken when its
// gen is the table's; state 1 the normal, 2 the face is degenerate, as
// NSscnGetVecFc answered 1). It grows from 256 slots, doubling when half
// of them would be taken, up to 2^14 slots; faces past that are taken
// plainly. One table serves the blocks of a stage one after the other:
// nrmNext empties it for the next block by moving it to the next gen, so
// that its pages are neither cleared nor taken again. Its memory is the C
// library's.
struct NrmSlot {
  std::int32_t face;
  std::int32_t state;
  std::uint32_t gen;
  double nrm[3];
};
struct FaceNrm {
  NrmSlot* slot;      // null until the first face
  std::int32_t mask;  // slots - 1
  std::int32_t used;  // slots of the current gen
  std::uint32_t gen;
};
void nrmFree(FaceNrm* fn);
// Empties the table for the next block.
void nrmNext(FaceNrm* fn);
// NSscnGetVecFc(ctx, 1, face, nrm) through the table (fn null, the table
// full or NSscnGetVecFc traced: the plain call).
int facNrm(const NSscnfCutMsh* ctx, FaceNrm* fn, int face, double nrm[3]);

// NSscnCutMsh01 with the cut points and cut lines in the caller's work
// record, kept from plane to plane of a block (emptied at the start, its
// arrays left for the next plane), and the face normals of the block (or
// null); freeWrk releases the work record's arrays. cutFaces and crePlyPt
// carry the trace frames of NSscnCutMsh01 and NSscnCrePlyPt.
int cutFaces(NSscnfCutMsh* ctx, NSscnfPasFac* pasFac, NSscnfTPlyIdx* idx, NSscnfCutWrk* keep, FaceNrm* fn);
void freeWrk(NSscnfCutWrk* wrk);
// NSscnCrePlyPt with the face normals through fn (or null).
int crePlyPt(NSscnfCutMsh* ctx, NSscnfCutWrk* wrk, const NSscnfCLinMng* piece, std::uint8_t kind, int* numPnt,
             NSplbfPlyLPnt** pnts, int figType[2], int figId[2], FaceNrm* fn);

// Snap dumps of a chain (form 1 points, 2 lines and points, other lines),
// its management record, a cut line and a cut point.
void scnDmpCutLn(NSscnfCutWrk* wrk, const NSscnfCLinMng* chain, int form);
void scnDmpCLMng(const NSscnfCLinMng* c);
void scnDmpCLin(int no, const NSscnfCLin* l);
void scnDmpCPnt(const NSscnfCPnt* p);

}  // namespace scnsec
