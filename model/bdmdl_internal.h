// Shared helpers of the boundary-edge polyhedron: small vector arithmetic,
// typed requests from the arena and the run's values it reads.
#pragma once

#include <cmath>
#include <cstdint>

#include "kernel/base/zgeom.h"
#include "model/nsglb.h"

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
