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
#include "run/nskvn_run.h"

namespace clm {
namespace {

constexpr double kNoFloor = -1.0e9;  // height a probe is dropped from
constexpr int kHalvings = 10;        // of the slide: to a thousandth of it
constexpr int kSplits = 8;           // of a chord round a corner: to 1/256 of it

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

// Probes at the points p slid by s[i] along way[i] (those with pending[i]
// set), dropped; index[k] the point of probe k. The drop's status.
int DropAt(const double (*p)[3], int n, const double (*way)[2], const double* s,
           const std::uint8_t* pending, IslandDrop drop, void* ctx, NSplbfPlyLPnt* q, int* index,
           int* m) {
  *m = 0;
  for (int i = 0; i < n; ++i) {
    if (pending[i] == 0) continue;
    NSplbfPlyLPnt& pt = q[*m];
    std::memset(&pt, 0, sizeof pt);
    pt.cpntA[0] = pt.xyA[0] = pt.tpntA[0] = p[i][0] + s[i] * way[i][0];
    pt.cpntA[1] = pt.xyA[1] = pt.tpntA[1] = p[i][1] + s[i] * way[i][1];
    pt.cpntA[2] = pt.tpntA[2] = kNoFloor;
    index[(*m)++] = i;
  }
  return *m > 0 ? drop(ctx, *m, q) : 0;
}

// The n points p each slid towards the island's nearest point, until the
// flat's radius from it, or back by halving to where the dropped tool's
// touch comes onto the island's line: at[i] the tool's point as dropped
// where slid (moved[i] 1), else p[i]. 0; 1 a probe touches nothing; -1
// memory; -2 a drop failed.
int Slide(std::int32_t uid, const IslandLoopIn& in, const double (*p)[3], int n, IslandDrop drop,
          void* ctx, double (*at)[3], std::uint8_t* moved) {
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
  int moving = 0;
  for (int i = 0; i < n; ++i) {
    std::memcpy(at[i], p[i], 24);
    moved[i] = 0;
    double near[2];
    const double d = Signed(in, p[i], near);
    if (d - in.flat <= in.tol) continue;
    way[i][0] = (near[0] - p[i][0]) / d;
    way[i][1] = (near[1] - p[i][1]) / d;
    hi[i] = d - in.flat;
    pending[i] = 1;
    ++moving;
  }
  if (moving == 0) return 0;
  // The slide's end first; where its touch falls inside the island, back
  // by halving between the point as laid and there.
  for (int round = 0; round <= kHalvings; ++round) {
    for (int i = 0; i < n; ++i) mid[i] = round == 0 ? hi[i] : 0.5 * (lo[i] + hi[i]);
    int m = 0;
    if (DropAt(p, n, way, mid, pending, drop, ctx, q, index, &m) < 0) return -2;
    if (m == 0) break;
    for (int k = 0; k < m; ++k) {
      const int i = index[k];
      if (q[k].zchgflg != 1) return 1;
      if (TouchOutside(in, q[k])) {
        lo[i] = mid[i];
        best[i] = q[k];
        if (round == 0) pending[i] = 0;
      } else {
        hi[i] = mid[i];
      }
    }
  }
  for (int i = 0; i < n; ++i) {
    if (!(lo[i] > 0.0)) continue;
    std::memcpy(at[i], best[i].cpntA, 24);
    moved[i] = 1;
  }
  return 0;
}

// Whether the tool's centre, run straight from a to b, comes nearer to the
// island's corners than both ends stand (and the flat's radius) by more
// than a quarter of TOLERANCE: slid round a corner, the points keep the
// flat's radius from it, the chord between them does not.
bool ChordCuts(const IslandLoopIn& in, const double* a, const double* b) {
  const double keep = std::fmin(in.flat, std::fmin(Signed(in, a), Signed(in, b))) - 0.25 * in.tol;
  for (int k = 0; k < in.m; ++k)
    if (mch::PlanSegDist(a, b, in.island[k]) < keep) return true;
  return false;
}

}  // namespace

int IslandLoop(std::int32_t uid, const IslandLoopIn& in, IslandDrop drop, void* ctx,
               double (**out)[3], int* count) {
  *out = nullptr;
  *count = 0;
  if (in.island == nullptr || in.m < 3 || in.loop == nullptr || in.n < 1 || !(in.flat > 0.0) ||
      !(in.tol > 0.0) || drop == nullptr)
    return 0;
  int n = in.n;
  BmAreaSet held{uid};
  auto* p = held.Take<double[3]>(n);
  auto* at = held.Take<double[3]>(n);
  auto* moved = held.Take<std::uint8_t>(n);
  if (p == nullptr || at == nullptr || moved == nullptr) return -1;
  std::memcpy(p, in.loop, static_cast<std::size_t>(n) * 24);
  int st = Slide(uid, in, p, n, drop, ctx, at, moved);
  if (st != 0) return st == 1 ? 0 : st;
  int slid = 0;
  for (int i = 0; i < n; ++i) slid += moved[i];
  if (slid == 0) return 0;
  // Where the chord between two neighbours (the loop closed) cuts a corner
  // the points were slid round, the loop's point midway between them is
  // slid too, until no chord cuts one.
  for (int split = 0; split < kSplits; ++split) {
    auto* cut = held.TakeZero<std::uint8_t>(n);
    if (cut == nullptr) return -1;
    int m = 0;
    for (int i = 0; i < n && n > 1; ++i) {
      const int j = (i + 1) % n;
      if ((moved[i] != 0 || moved[j] != 0) && ChordCuts(in, at[i], at[j])) {
        cut[i] = 1;
        ++m;
      }
    }
    if (m == 0) break;
    auto* mp = held.Take<double[3]>(m);
    auto* mat = held.Take<double[3]>(m);
    auto* mmoved = held.Take<std::uint8_t>(m);
    auto* p2 = held.Take<double[3]>(n + m);
    auto* at2 = held.Take<double[3]>(n + m);
    auto* moved2 = held.Take<std::uint8_t>(n + m);
    if (mp == nullptr || mat == nullptr || mmoved == nullptr || p2 == nullptr || at2 == nullptr ||
        moved2 == nullptr)
      return -1;
    for (int i = 0, k = 0; i < n; ++i) {
      if (cut[i] == 0) continue;
      const int j = (i + 1) % n;
      for (int c = 0; c < 3; ++c) mp[k][c] = 0.5 * (p[i][c] + p[j][c]);
      ++k;
    }
    st = Slide(uid, in, mp, m, drop, ctx, mat, mmoved);
    if (st != 0) return st == 1 ? 0 : st;
    for (int i = 0, k = 0, w = 0; i < n; ++i) {
      std::memcpy(p2[w], p[i], 24);
      std::memcpy(at2[w], at[i], 24);
      moved2[w++] = moved[i];
      if (cut[i] == 0) continue;
      std::memcpy(p2[w], mp[k], 24);
      std::memcpy(at2[w], mat[k], 24);
      moved2[w++] = mmoved[k++];
    }
    void* const spent[] = {cut, mp, mat, mmoved, p, at, moved};
    for (void* a : spent)
      if (held.Free(a) != 0) return -1;
    p = p2;
    at = at2;
    moved = moved2;
    n += m;
  }
  *out = held.Give(at);
  *count = n;
  return 0;
}

int DropRunTool(void*, int m, NSplbfPlyLPnt* q) {
  NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  NScmnfTarShp* tar = NSkvnxPrmSet.tarShpSP;
  if (cal == nullptr || tar == nullptr || m <= 0) return m <= 0 ? 0 : -1;
  BmAreaSet work{BDG_ID_NSkvnMakTrsCL};
  auto* thin = work.Take<NSplbfPlyLPnt>(m);
  if (thin == nullptr) return -1;
  return mch::DropTouchingTool(tar, cal, m, q, thin, cal->tol / 4.0) < 0 ? -1 : 0;
}

}  // namespace clm
