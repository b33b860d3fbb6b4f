// Boundaries walked across a mesh grid (numbering, work polylines, placing,
// candidate edges, the walk of a segment, the faces along a trace), and the
// shared pieces of the mesh walk files: small vector helpers and the
// position and uv of a grid vertex.
#pragma once

#include <cmath>
#include <cstdint>

#include "kernel/base/zgeom.h"
#include "model/mesh_grid_internal.h"
#include "model/nsglb.h"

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

namespace mwk {

// a scaled to length 1 (left as is when its length is 0); the length.
inline double UnitLen(double* a, int n = 3) {
  const double l = std::sqrt(zqDot(n, a, a));
  if (l > 0.0) {
    for (int i = 0; i < n; ++i) a[i] /= l;
  }
  return l;
}

// Position of vertex k (from 1).
inline const double* VtxPos(const NMshDat* m, std::int32_t k) { return &m->vtxA[k - 1].x; }
inline const double* VtxNrm(const NMshDat* m, std::int32_t k) { return &m->vtxA[k - 1].nx; }
// uv of vertex k.
inline void VtxUv(const NMshDat* m, std::int32_t k, double* uv) {
  const std::int32_t j = (k - 1) / (m->unum + 1);
  const std::int32_t i = k - j * (m->unum + 1);
  uv[0] = m->uprmA[i - 1];
  uv[1] = m->vprmA[j];
}
// Face code of face f (0 when the grid has none).
inline std::uint8_t FacCode(const NMshDat* m, std::int32_t f) {
  return m->dgnflg == nullptr ? 0 : m->dgnflg[f - 1];
}
// Corners of face f of the cell (upper: LL, UR, UL; lower: LL, LR, UR).
inline void FacCorners(const NSglbfMshDat& d, bool upper, std::int32_t* c) {
  c[0] = d.llvtx;
  c[1] = upper ? d.urvtx : d.lrvtx;
  c[2] = upper ? d.ulvtx : d.urvtx;
}

// The U and V edges through a vertex from its four cells (lower-left,
// upper-left, upper-right, lower-right; cell numbers 0 where absent): the
// V edge below, the U edge left, the V edge above, the U edge right (0 where
// the vertex has none).
struct VtxEdg {
  std::int32_t vb, ul, va, ur;
};
inline VtxEdg VtxEdges(const std::int32_t* cel, const NSglbfMshDat* c) {
  return VtxEdg{cel[0] != 0 ? c[0].vredg : c[3].vledg, cel[0] != 0 ? c[0].uuedg : c[1].uledg,
                cel[1] != 0 ? c[1].vredg : c[2].vledg, cel[2] != 0 ? c[2].uledg : c[3].uuedg};
}

}  // namespace mwk
