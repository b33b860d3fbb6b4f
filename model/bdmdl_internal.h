// The boundary-edge polyhedron behind its driver (NSglbBdMdlCre,
// model/nsglb.h): the arena and work records, the steps the driver runs, and
// the shared helpers (small vector arithmetic, typed requests from the arena
// and the run's values it reads).
#pragma once

#include <cmath>
#include <cstdint>

#include "kernel/base/zgeom.h"
#include "model/nsglb.h"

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

namespace bdmdl {

inline void Copy(const double* a, double* out) {
  for (int k = 0; k < 3; ++k) out[k] = a[k];
}
// a + s b.
inline void AddS(const double* a, double s, const double* b, double* out) {
  for (int k = 0; k < 3; ++k) out[k] = a[k] + s * b[k];
}
// Unit vector in place when its length is above tiny; false (left as it
// is) otherwise.
inline bool Unit(double* a, double tiny = 0.0) {
  const double l = zqLen3(a);
  if (!(l > tiny) || l == 0.0) return false;
  for (int k = 0; k < 3; ++k) a[k] /= l;
  return true;
}
// Unit vector when some component exceeds 1e-6 in size; otherwise as it is.
inline void UnitIfBig(double* a) {
  if (std::fabs(a[0]) > 1e-6 || std::fabs(a[1]) > 1e-6 || std::fabs(a[2]) > 1e-6) Unit(a);
}
// acos of a value clamped into [-1, 1].
inline double Acos(double c) { return std::acos(c < -1.0 ? -1.0 : (c > 1.0 ? 1.0 : c)); }

// Point count of an arc turning by angle at radius r within the chord
// tolerance td: trunc(angle / (1.8 acos((r - td) / r))) + 2. A radius not
// above td (every chord within the tolerance) or a zero turn needs only the
// two ends; the count is kept within an int.
int ArcCount(double angle, double r, double td);

// count objects of T from the arena, or null.
template <class T>
T* Take(NSglbfBdMemLst* lst, int count) {
  void* p = nullptr;
  if (count < 1 || NSglbBdMemCtr(lst, 1, static_cast<int>(sizeof(T)) * count, &p) != 0)
    return nullptr;
  return static_cast<T*>(p);
}

// Whether the kind-1 points of an offset polyline pair off with the edge
// polyline ply: the point at whole parameter k must lie across the edge
// from the k-th point that the base polyline keeps of ply, off it only
// along that point's face normal (lrflg 1 the left face, 2 the right), to
// within tol. A source mesh whose boundary was made from another polyline of
// the edge puts its stations elsewhere along the edge and fails. 1 paired,
// 0 not, -1 memory.
int PairsWithEdge(const PlyLin* ply, const NSglbfBdPlyLin* line, int lrflg, double tol);

// The run's values read by the boundary model (0 without calculation
// conditions).
struct RunVals {
  double dist;
  double ang;
  double toolRad;
  double thick;
  double pinRRatio;
  double escVal;
};
RunVals Run();
// The constraint-information flag of the region information (0 without).
int CnsInfFlg();
// Whether a constraint-flag array exists.
bool HasCnsFlg();
// The constraint flag of a surface: its byte when the surface lies in the
// region model and within the array, else 0.
int CnsFlgOf(std::int32_t srfid);
// The pin table: null without one; else its first byte in *first.
const std::uint8_t* PinTbl();
// Whether bndid is a pin boundary by the table: its byte is 1, the boundary
// lying in the region model and within the table. A table whose first byte
// defers to the grouped pin list marks no pin: the run keeps no such list.
bool PinByTable(std::int32_t bndid);
// NSglbBdSrcMdl with the choice of shared models: with shared, a mesh
// parked in form 1 is the tile cache's read-only copy and its *lownP or
// *rownP is false (the caller must not free it); otherwise every model
// returned is the caller's own.
int SrcMdl(const PlyLin* ply, int cretyp, int ofsdir, double ofsval, double chktol, bool shared,
           NMdlDat** lmdlP, NMdlDat** rmdlP, bool* lownP, bool* rownP);

}  // namespace bdmdl
