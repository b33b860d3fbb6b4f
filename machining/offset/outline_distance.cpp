// Distance of a point from a closed outline, in the plane or in space, with
// the nearest point and the segment that gives it.
#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_ofs.h"

int NSkvnGetDstAr(const double* pnt, int mode, int n, const double (*pnts)[3], double chktol,
                  double* dist, int first, int last, double (*seg)[3], double* nearA) {
  BDG_TRACE(BDG_ID_NSkvnGetDstAr, "NSkvnGetDstAr");
  const bool snap = bdg_trc.snapping();
  *dist = 1.0e9;
  if (snap) BdgSnpLinF("chkdist = %f chktol = %f", 1.0e9, chktol);
  if (first < 0) first = 0;
  if (last < 0 || last > n) last = n;
  for (int i = first; i < last; ++i) {
    if (mode != 2 && mode != 3) return -1;
    const double* s = pnts[i];
    const double* e = pnts[i + 1 < n ? i + 1 : 0];
    double q[3];
    const double d = mch::SegDist(s, e, pnt, mode, q);
    if (snap) BdgSnpLinF("dist = %f", d);
    if (d < *dist) {
      *dist = d;
      for (int k = 0; k < 3; ++k) {
        nearA[k] = q[k];
        seg[0][k] = s[k];
        seg[1][k] = e[k];
      }
    }
  }
  return 0;
}
