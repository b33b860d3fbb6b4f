// Period directions of a trimmed surface's parameters, shared by the mesh
// steps that bring parameters onto its loops.
#pragma once

#include "kernel/base/ykernel.h"

namespace mesh_period {

// Whether a generating curve is a circle or an ellipse.
inline bool Conic(const YCrv* c) {
  return c != nullptr && c->bcrv_p->ctyp != YBLINE && c->bcrv_p->ctyp != YBFCRV;
}
// u runs round a period of 2 pi.
inline bool InU(const YSrf* s) {
  const YeStyp t = s->bsrf_p->styp;
  return t == YBREVOLUTION || t == YBCYLINDER || t == YBCONE || t == YBSPHERE;
}
// v runs round a period of 2 pi.
inline bool InV(const YSrf* s) {
  const YeStyp t = s->bsrf_p->styp;
  if (t == YBSPHERE) return true;
  if (t == YBTABCYL) return Conic(static_cast<const YTbcAtr*>(s->bsrf_p->attribute_u)->crv_p);
  if (t == YBREVOLUTION) return Conic(static_cast<const YRvlAtr*>(s->bsrf_p->attribute_u)->crv_p);
  return false;
}

}  // namespace mesh_period
