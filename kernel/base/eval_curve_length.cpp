// Length of a bounded curve over its range, exact for line segments and
// circular arcs in their own dimension and a polygon of eight chords of
// equal parameter steps otherwise, and the chord between two parameters.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/eval_internal.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"

using namespace yeval;

int yicvD0(int dim, const YCrv* crv_p, double si, double ei, double* length) {
  BDG_TRACE(60362, "yicvD0");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("dim", "%d", dim);
    BdgSnpVal("si", "%26.20E", si);
    BdgSnpVal("ei", "%26.20E", ei);
  }
  if (crv_p == nullptr || crv_p->bcrv_p == nullptr) return Done(snap, -1, nullptr);
  double p[3], q[3];
  if (yvcv00(crv_p->bcrv_p, si, 0, p) != 0 || yvcv00(crv_p->bcrv_p, ei, 0, q) != 0 ||
      znpp00(dim, p, q, length) != 0) {
    return Done(snap, -1, nullptr);
  }
  if (snap) {
    BdgSnpVal("length", "%26.20E", *length);
    BdgSnpVal("status", "%d", 0);
  }
  return 0;
}

int yicv10(int dim, const YCrv* crv_p, double* length) {
  BDG_TRACE(60361, "yicv10");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("dim", "%d", dim);
    WmSnpCrv(bdg_trc.id(), "yicv10 crv snap", crv_p);
  }
  *length = 0.0;
  int status = yicv00(crv_p);
  if (status != 0) return Done(snap, status, nullptr);
  double lo, hi;
  status = yicv03(crv_p, &lo, &hi);
  if (status < 0) return Done(snap, status, nullptr);
  if (status != 0) {
    if (snap) BdgSnpVal("status", "%d", 1);
    return 1;
  }
  const YBcrv* b = crv_p->bcrv_p;
  double sum = 0.0;
  if (b->ctyp == YBLINE) {
    status = yicvD0(dim, crv_p, lo, hi, &sum);
  } else if (b->ctyp == YBCIRCLE && b->dim == dim) {
    sum = std::fabs(hi - lo) * static_cast<const YCirAtr*>(b->attribute_u)->radius;
  } else {
    const double h = (hi - lo) / 8.0;
    for (int i = 0; i < 8 && status == 0; ++i) {
      double chord;
      status = yicvD0(dim, crv_p, lo + i * h, lo + (i + 1) * h, &chord);
      sum += chord;
    }
  }
  if (status != 0) return Done(snap, status, nullptr);
  // A curve beyond the safe range may overflow: no length rather than inf.
  if (!ykrcFin(&sum, 1)) return Done(snap, -1, nullptr);
  *length = sum;
  if (snap) {
    BdgSnpVal("length", "%26.20E", sum);
    BdgSnpVal("status", "%d", 0);
  }
  return 0;
}
