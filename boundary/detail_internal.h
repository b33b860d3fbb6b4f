// Small helpers shared by the detail calculation of the boundary lines:
// vectors, and the ends of a branch block with their line data.
#pragma once

#include <cmath>

#include "base/bdg.h"
#include "boundary/nsbnd.h"
#include "kernel/base/zgeom.h"

namespace bnddtl {

// u = unit(b - a); zero for coincident points.
inline void Direction(const double* a, const double* b, double* u) {
  const double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double l = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
  for (int x = 0; x < 3; ++x) u[x] = l > 0.0 ? d[x] / l : 0.0;
}

// The end of end i's line datum that the end stands for.
inline const NSbndfCrDLinEnd& EndOf(const NSbndfCrDEnds* e, int i) {
  return e->sefA[i] == 0 ? e->hlA[i]->st : e->hlA[i]->ed;
}

// Finds the line datum of every end of a block and keeps, in order, the
// ends that have one.
inline void KeepWithLineData(const NSbndfCrDLst* list, NSbndfCrDEnds* ends, bool snap) {
  int n = 0;
  for (int i = 0; i < ends->num; ++i) {
    NSbndCrDGtHL(list, ends->pnoA[i], &ends->hlA[i], &ends->sefA[i]);
    if (snap) {
      BdgSnpLinF("[%d] pno=%d, hlSP=%p,sefA=%d", i, ends->pnoA[i],
                 static_cast<void*>(ends->hlA[i]), ends->sefA[i]);
    }
    if (ends->hlA[i] == nullptr) continue;
    ends->pnoA[n] = ends->pnoA[i];
    ends->sidA[n] = ends->sidA[i];
    ends->trcA[n] = ends->trcA[i];
    ends->conA[n] = ends->conA[i];
    ends->hlA[n] = ends->hlA[i];
    ends->sefA[n] = ends->sefA[i];
    ++n;
  }
  ends->num = n;
}

}  // namespace bnddtl
