// Box of a free curve over a parameter range from the control points that
// govern the knot spans of the range: the curve lies in the convex hull of
// those points, so the box holds the curve over the range.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ykernel.h"
#include "kernel/intersect/yintersect.h"
#include "kernel/spline/yspline.h"

namespace {

constexpr double kEndSlack = 1e-6;

int BoxFail(BdgTrcGuard& trc, int status) {
  BdgErrSts(status);
  if (trc.snapping()) BdgSnpVal("status", "%d", status);
  return status;
}

}  // namespace

int ykcbNx(const YCrv* crv_p, int range_flag, double ts_in, double te_in, double* box) {
  BDG_TRACE(66285, "ykcbNx");
  if (bdg_trc.snapping()) {
    BdgSnpVal("crv_p", "%p", static_cast<const void*>(crv_p));
    BdgSnpVal("range_flag", "%d", range_flag);
    BdgSnpVal("ts_in", "%E", ts_in);
    BdgSnpVal("te_in", "%E", te_in);
  }
  if (crv_p == nullptr || crv_p->bcrv_p == nullptr || crv_p->bcrv_p->crv_exp_p == nullptr ||
      crv_p->bcrv_p->crv_exp_p->bspl_ary_p == nullptr)
    return BoxFail(bdg_trc, -30);
  const YBcrv* bc = crv_p->bcrv_p;
  const YCrvExp* ex = bc->crv_exp_p;
  const YBsplAry* ary = ex->bspl_ary_p;
  const double* brk = ary->brk_p;
  const int m = ex->m, nsgm = ex->nsgm, ncp = ex->ncp;
  const int dim = ex->dim;

  // 1. Open or closed/periodic.
  const int open = yibc02(bc);
  if (open < 0) return BoxFail(bdg_trc, -30);
  const double b0 = brk[0], bn = brk[nsgm];
  const double per = bn - b0;

  // 2. The range.
  double ts = 0.0, te = 0.0;
  if (range_flag == 0) {
    if (yicv03(crv_p, &ts, &te) != 0) return BoxFail(bdg_trc, -30);
  } else {
    ts = std::fmin(ts_in, te_in);
    te = std::fmax(ts_in, te_in);
  }

  // 3. Ends near the curve's ends.
  if (open == 1) {
    if (ts < b0 + kEndSlack || ts > bn - kEndSlack) ts = b0;
    if (te < b0 + kEndSlack || te > bn - kEndSlack) te = bn;
  } else if (te - ts > per - kEndSlack) {
    ts = b0;
    te = bn;
  }

  // 4. Both ends into the base period; a range ending at the seam ends at
  // the last break.
  double tsr = ts, ter = te;
  if (yibc07(bc, ts, &tsr) < 0 || yibc07(bc, te, &ter) < 0) return BoxFail(bdg_trc, -30);
  if (open == 0 && ter > b0 - kEndSlack && ter < b0 + kEndSlack) ter += per;

  // 5. Segments and knot indices: ts from the right, te from the left.
  int ss = 0, ks = 0, se = 0, ke = 0;
  if (zsKnotCount2(m, nsgm, ex->unimlt, brk, ary->mlt_p, tsr, 1, &ss, &ks) != 0 ||
      zsKnotCount2(m, nsgm, ex->unimlt, brk, ary->mlt_p, ter, 0, &se, &ke) != 0)
    return BoxFail(bdg_trc, -30);

  // 6. Empty box; z flat for a plane curve.
  for (int i = 0; i < 3; ++i) {
    box[i] = 1.0e10;
    box[3 + i] = -1.0e10;
  }
  if (dim == 2) box[2] = box[5] = 0.0;

  // 7. The control points of the spans. When the reduced end lies before
  // the reduced start (a range across the seam of a periodic curve, or
  // ts = te on an interior break) the points run from the start's span to
  // the last point and from the first point to the end's span: the part of
  // the period inside the range.
  const int stride = ex->rat == YRAT ? 4 : 3;
  const bool homog = ex->rat == YRAT && ex->homo == YYES;
  const int ncoord = dim == 3 ? 3 : 2;
  auto take = [&](int from, int to) -> int {
    if (from < 0) from = 0;
    if (to > ncp - 1) to = ncp - 1;
    for (int k = from; k <= to; ++k) {
      const double* p = ary->bspl_cp_p + static_cast<std::ptrdiff_t>(k) * stride;
      double w = 1.0;
      if (homog) {
        w = p[3];
        if (w < kYMinWeight) return -50;
      }
      for (int c = 0; c < ncoord; ++c) {
        const double v = p[c] / w;
        if (v < box[c]) box[c] = v;
        if (v > box[3 + c]) box[3 + c] = v;
      }
    }
    return 0;
  };
  int st = 0;
  if (se >= ss && ter >= tsr) {
    st = take(ks - 1 - m, ke - 1);
  } else {
    st = take(ks - 1 - m, ncp - 1);
    if (st == 0) st = take(0, ke - 1);
  }
  if (st != 0) return BoxFail(bdg_trc, st);
  if (bdg_trc.snapping()) {
    BdgSnpVal("status", "%d", 0);
    Bdgsnp("box", "%E", box, 6, 6);
  }
  return 0;
}
