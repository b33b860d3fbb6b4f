// Shared pieces of the mesh walk files: small vector helpers and the
// position and uv of a grid vertex.
#pragma once

#include <cmath>
#include <cstdint>

#include "kernel/base/zgeom.h"
#include "model/nsglb.h"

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
