// The inner loop of a RING area for a flat or bull-nose end slid towards
// the island as far as the tool reaches with its flat off the island and
// its touch outside it.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/bdg_ids.h"
#include "base/bm.h"
#include "base/bm_area_set.h"
#include "machining/clmake/island_reach_internal.h"
#include "machining/offset/mch_helpers.h"
#include "projection/whole_tool_drop.h"
#include "run/nskvn_run.h"

namespace clm {
namespace {

constexpr double kNoFloor = -1.0e9;  // height a probe is dropped from
constexpr int kHalvings = 10;        // of the slide: to a thousandth of it

// The distance of q from the island in plan, below 0 inside it; *near,
// when given, the island's point nearest to q.
double Signed(const IslandLoopIn& in, const double* q, double* near = nullptr) {
  bool odd = false;
  double best = 1.0e300;
  for (int i = 0, j = in.m - 1; i < in.m; j = i++) {
    const double* a = in.island[j];
    const double* b = in.island[i];
    if ((a[1] > q[1]) != (b[1] > q[1]) &&
        q[0] < a[0] + (q[1] - a[1]) * (b[0] - a[0]) / (b[1] - a[1]))
      odd = !odd;
    double t = 0.0;
    const double d = mch::PlanSegDist(a, b, q, &t);
    if (d < best) {
      best = d;
      if (near != nullptr) {
        near[0] = a[0] + t * (b[0] - a[0]);
        near[1] = a[1] + t * (b[1] - a[1]);
      }
    }
  }
  return odd ? -best : best;
}

// Whether the dropped probe q touches the part, not inside the island by
// more than a quarter of TOLERANCE: the touch is held well within
// TOLERANCE of the island's line.
bool TouchOutside(const IslandLoopIn& in, const NSplbfPlyLPnt& q) {
  return q.zchgflg == 1 && Signed(in, q.tpntA) >= -0.25 * in.tol;
}

// Probes at the points of the loop slid by s[i] along way[i] (those with
// pending[i] set), dropped; index[k] the point of probe k. The drop's
// status.
int DropAt(const IslandLoopIn& in, const double (*way)[2], const double* s,
           const std::uint8_t* pending, IslandDrop drop, void* ctx, NSplbfPlyLPnt* q, int* index,
           int* m) {
  *m = 0;
  for (int i = 0; i < in.n; ++i) {
    if (pending[i] == 0) continue;
    NSplbfPlyLPnt& p = q[*m];
    std::memset(&p, 0, sizeof p);
    p.cpntA[0] = p.xyA[0] = p.tpntA[0] = in.loop[i][0] + s[i] * way[i][0];
    p.cpntA[1] = p.xyA[1] = p.tpntA[1] = in.loop[i][1] + s[i] * way[i][1];
    p.cpntA[2] = p.tpntA[2] = kNoFloor;
    index[(*m)++] = i;
  }
  return *m > 0 ? drop(ctx, *m, q) : 0;
}

}  // namespace

int IslandLoop(std::int32_t uid, const IslandLoopIn& in, IslandDrop drop, void* ctx,
               double (**out)[3]) {
  *out = nullptr;
  if (in.island == nullptr || in.m < 3 || in.loop == nullptr || in.n < 1 || !(in.flat > 0.0) ||
      !(in.tol > 0.0) || drop == nullptr)
    return 0;
  const int n = in.n;
  BmAreaSet held{uid};
  auto* q = held.Take<NSplbfPlyLPnt>(n);
  auto* best = held.Take<NSplbfPlyLPnt>(n);
  auto* index = held.Take<int>(n);
  auto* way = held.TakeZero<double[2]>(n);
  auto* lo = held.TakeZero<double>(n);
  auto* hi = held.TakeZero<double>(n);
  auto* mid = held.TakeZero<double>(n);
  auto* pending = held.TakeZero<std::uint8_t>(n);
  if (q == nullptr || best == nullptr || index == nullptr || way == nullptr || lo == nullptr ||
      hi == nullptr || mid == nullptr || pending == nullptr)
    return -1;
  // The slide of each point: towards the island's nearest point, until
  // the flat's radius from it.
  int moving = 0;
  for (int i = 0; i < n; ++i) {
    double near[2];
    const double d = Signed(in, in.loop[i], near);
    if (d - in.flat <= in.tol) continue;
    way[i][0] = (near[0] - in.loop[i][0]) / d;
    way[i][1] = (near[1] - in.loop[i][1]) / d;
    hi[i] = d - in.flat;
    pending[i] = 1;
    ++moving;
  }
  if (moving == 0) return 0;
  // The slide's end first; where its touch falls inside the island, back
  // by halving between the point as laid and there.
  int slid = 0;
  for (int round = 0; round <= kHalvings; ++round) {
    for (int i = 0; i < n; ++i) mid[i] = round == 0 ? hi[i] : 0.5 * (lo[i] + hi[i]);
    int m = 0;
    if (DropAt(in, way, mid, pending, drop, ctx, q, index, &m) < 0) return -2;
    if (m == 0) break;
    for (int k = 0; k < m; ++k) {
      const int i = index[k];
      if (q[k].zchgflg != 1) return 0;
      if (TouchOutside(in, q[k])) {
        if (lo[i] == 0.0) ++slid;
        lo[i] = mid[i];
        best[i] = q[k];
        if (round == 0) pending[i] = 0;
      } else {
        hi[i] = mid[i];
      }
    }
  }
  if (slid == 0) return 0;
  auto* pts = static_cast<double(*)[3]>(BmAllocAry(uid, n, 24));
  if (pts == nullptr) return -1;
  for (int i = 0; i < n; ++i)
    std::memcpy(pts[i], lo[i] > 0.0 ? best[i].cpntA : in.loop[i], 24);
  *out = pts;
  return 0;
}

int DropRunTool(void*, int m, NSplbfPlyLPnt* q) {
  NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  NScmnfTarShp* tar = NSkvnxPrmSet.tarShpSP;
  if (cal == nullptr || tar == nullptr || m <= 0) return m <= 0 ? 0 : -1;
  BmAreaSet work{BDG_ID_NSkvnMakTrsCL};
  auto* thin = work.Take<NSplbfPlyLPnt>(m);
  if (thin == nullptr) return -1;
  return prj::DropTouchingTool(tar, cal, m, q, thin, cal->tol / 4.0) < 0 ? -1 : 0;
}

}  // namespace clm
