// Boundary points on the seam of a face whose parameter area closes a whole
// period: such a point lies at both ends of the area, and which end the
// projection gave is only what rounding gave (an edge along the seam, or a
// loop's first point, which takes its last point's parameters). Each run of
// them along a loop takes the end on which the points beside the run lie,
// so that the loop's parameters do not hang on where the face stands or on
// which boundary its loop names first.
#include <cmath>

#include "base/bdg.h"
#include "base/bm_array.h"
#include "kernel/base/yeval.h"
#include "kernel/oncurve/yoncurve.h"
#include "model/boundary_loops_internal.h"
#include "model/mesh_period_internal.h"
#include "model/nsglb.h"

namespace {

constexpr std::int32_t kIdBndSm = 82973;
constexpr double kTwoPi = 6.283185307179586;

enum Kind : std::int8_t { kOther, kSeam, kPole };

// A point of a loop: its parameters on the face and what it is.
struct SmPt {
  double* uv;
  Kind kind;
};

// The end of the area (0 start, 1 end) the parameter x of a point beside a
// run lies nearer to.
int NearerEnd(double x, double lo, double hi) { return x - lo <= hi - x ? 0 : 1; }

// The points of loop lop in order, classed in direction d (lo..hi a whole
// period; tol the parameter tolerance). false when the list cannot grow.
bool SmCollect(const NLopDat& lop, std::int32_t srfid, const YPoleInf* pole, const double* tolA,
               int d, double lo, double hi, double tol, BmArray<SmPt>* pts) {
  pts->Clear();
  for (std::int32_t j = 0; j < lop.nply; ++j) {
    const PlyLin& pl = lop.plyA[j];
    for (std::int32_t i = 0; i < pl.npnt; ++i) {
      PLinData& q = pl.plinP[i];
      double* uv = pl.rsfid == srfid ? q.rsprm : q.lsprm;
      Kind k = kOther;
      if (ysuvPolPt(pole, q.pntA, tolA) != 0) {
        k = kPole;
      } else if (std::fabs(uv[d] - lo) <= tol || std::fabs(uv[d] - hi) <= tol) {
        k = kSeam;
      }
      if (!pts->Push({uv, k})) return false;
    }
  }
  return true;
}

// Each run of seam points takes the end its neighbours agree on (one side
// alone when the other is a pole), with the seam-held pole points next to
// it; a run between neighbours on different ends (a loop that crosses the
// seam there) stays. Returns whether a point moved.
bool SmSettle(BmArray<SmPt>* pts, int d, double lo, double hi, double tol) {
  const std::int64_t n = pts->size();
  auto at = [&](std::int64_t k) -> SmPt& { return (*pts)[((k % n) + n) % n]; };
  auto onSeam = [&](const SmPt& p) {
    return std::fabs(p.uv[d] - lo) <= tol || std::fabs(p.uv[d] - hi) <= tol;
  };
  // A run starts after a point that is no seam point.
  std::int64_t start = -1;
  for (std::int64_t k = 0; k < n && start < 0; ++k) {
    if (at(k).kind != kSeam) start = k + 1;
  }
  if (start < 0) return false;  // all on the seam: nothing to go by
  bool moved = false;
  for (std::int64_t k = start; k < start + n;) {
    if (at(k).kind != kSeam) {
      ++k;
      continue;
    }
    std::int64_t e = k;
    while (at(e + 1).kind == kSeam) ++e;
    const SmPt& before = at(k - 1);
    const SmPt& after = at(e + 1);
    const int a = before.kind == kOther ? NearerEnd(before.uv[d], lo, hi) : -1;
    const int b = after.kind == kOther ? NearerEnd(after.uv[d], lo, hi) : -1;
    const int end = a < 0 ? b : (b < 0 || b == a ? a : -1);
    if (end >= 0) {
      const std::int64_t from = before.kind == kPole && onSeam(before) ? k - 1 : k;
      const std::int64_t to = after.kind == kPole && onSeam(after) ? e + 1 : e;
      for (std::int64_t m = from; m <= to; ++m) {
        double& x = at(m).uv[d];
        const double want = end == 0 ? lo : hi;
        if (std::fabs(x - want) <= tol) continue;
        x += end == 0 ? -kTwoPi : kTwoPi;
        moved = true;
      }
    }
    k = e + 1;
  }
  return moved;
}

// The loop's box of left-face parameters, as NSglbMdlBndLp takes it.
void SmUvBox(NLopDat* lop) {
  lop->uvbox[0] = lop->uvbox[1] = 1.7976931348623157e308;
  lop->uvbox[2] = lop->uvbox[3] = -1.7976931348623157e308;
  for (std::int32_t j = 0; j < lop->nply; ++j) {
    const PlyLin& pl = lop->plyA[j];
    for (std::int32_t i = 0; i < pl.npnt; ++i) {
      const double* uv = pl.plinP[i].lsprm;
      lop->uvbox[0] = std::fmin(lop->uvbox[0], uv[0]);
      lop->uvbox[1] = std::fmin(lop->uvbox[1], uv[1]);
      lop->uvbox[2] = std::fmax(lop->uvbox[2], uv[0]);
      lop->uvbox[3] = std::fmax(lop->uvbox[3], uv[1]);
    }
  }
}

}  // namespace

int NSglbMdlBndSm(NLopSet* set, std::int32_t srfid, const YSrf* srf, const double* tolA,
                  const double* prmtolA) {
  BDG_TRACE(kIdBndSm, "NSglbMdlBndSm");
  const YParea* pa = srf->parea_p;
  if (set == nullptr || pa == nullptr) return 0;
  const bool periodic[2] = {mesh_period::InU(srf), mesh_period::InV(srf)};
  const double lo[2] = {pa->su, pa->sv}, hi[2] = {pa->eu, pa->ev};
  YPoleInf* pole = nullptr;
  if (yibs03(srf->bsrf_p, &pole) != 0) pole = nullptr;
  BmArray<SmPt> pts(bdg_trc.id());
  for (std::int32_t l = 0; l < set->nlop; ++l) {
    NLopDat* lop = &set->lopA[l];
    bool moved = false;
    for (int d = 0; d < 2; ++d) {
      if (!periodic[d] || hi[d] - lo[d] < kTwoPi - prmtolA[d]) continue;
      if (!SmCollect(*lop, srfid, pole, tolA, d, lo[d], hi[d], prmtolA[d], &pts)) {
        return BdgFail(-1);
      }
      if (pts.size() > 0 && SmSettle(&pts, d, lo[d], hi[d], prmtolA[d])) moved = true;
    }
    if (!moved) continue;
    SmUvBox(lop);
    if (l == 0) {
      for (int k = 0; k < 4; ++k) set->uvbox[k] = lop->uvbox[k];
    }
    if (bdg_trc.snapping()) BdgSnpVal("seam points settled in loop", "%d", l + 1);
  }
  return 0;
}
