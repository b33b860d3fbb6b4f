// Helpers shared by the sectioning files of the scan layer (not public).
#pragma once

#include <cmath>
#include <cstdint>

#include "kernel/base/zgeom.h"
#include "model/nsglb.h"
#include "scan/nsscn.h"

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
