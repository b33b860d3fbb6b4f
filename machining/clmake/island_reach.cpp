// The inner loop of a RING area for a flat or bull-nose end slid towards
// the island as far as the tool reaches with its flat off the island and
// its touch outside it; a ball's loop taken round the island's corners.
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

// A probe at plan place (x, y), held below everything, to be dropped.
void Probe(double x, double y, NSplbfPlyLPnt* p) {
  std::memset(p, 0, sizeof *p);
  p->cpntA[0] = p->xyA[0] = p->tpntA[0] = x;
  p->cpntA[1] = p->xyA[1] = p->tpntA[1] = y;
  p->cpntA[2] = p->tpntA[2] = kNoFloor;
}

// Probes at the points p slid by s[i] along way[i] (those with pending[i]
// set), dropped; index[k] the point of probe k. The drop's status.
int DropAt(const double (*p)[3], int n, const double (*way)[2], const double* s,
           const std::uint8_t* pending, IslandDrop drop, void* ctx, NSplbfPlyLPnt* q, int* index,
           int* m) {
  *m = 0;
  for (int i = 0; i < n; ++i) {
    if (pending[i] == 0) continue;
    Probe(p[i][0] + s[i] * way[i][0], p[i][1] + s[i] * way[i][1], &q[*m]);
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

// Whether the island turns outwards at each of its corners (convex
// corners), into convex[0 .. m - 1].
void ConvexCorners(const IslandLoopIn& in, std::uint8_t* convex) {
  double area2 = 0.0;
  for (int i = 0, j = in.m - 1; i < in.m; j = i++)
    area2 += in.island[j][0] * in.island[i][1] - in.island[i][0] * in.island[j][1];
  for (int v = 0; v < in.m; ++v) {
    const double* a = in.island[(v + in.m - 1) % in.m];
    const double* b = in.island[v];
    const double* c = in.island[(v + 1) % in.m];
    const double turn = (b[0] - a[0]) * (c[1] - b[1]) - (b[1] - a[1]) * (c[0] - b[0]);
    convex[v] = turn * area2 > 0.0 ? 1 : 0;
  }
}

// Where the line from p0 through p1, carried on past p1, meets the line
// from q0 through q1, carried on past q1 (both in plan): *at, within
// `most` of both p1 and q1. False for lines that meet elsewhere or not.
bool Mitre(const double* p0, const double* p1, const double* q1, const double* q0, double most,
           double* at) {
  const double u[2] = {p1[0] - p0[0], p1[1] - p0[1]};
  const double w[2] = {q1[0] - q0[0], q1[1] - q0[1]};
  const double den = u[0] * w[1] - u[1] * w[0];
  const double lu = std::hypot(u[0], u[1]), lw = std::hypot(w[0], w[1]);
  if (!(lu > 0.0) || !(lw > 0.0) || std::fabs(den) <= 1.0e-3 * lu * lw) return false;
  // p1 + s u = q1 + r w.
  const double d[2] = {q1[0] - p1[0], q1[1] - p1[1]};
  const double sp = (d[0] * w[1] - d[1] * w[0]) / den;
  const double rq = (d[0] * u[1] - d[1] * u[0]) / den;
  if (sp < 0.0 || rq < 0.0 || sp * lu > most || rq * lw > most) return false;
  at[0] = p1[0] + sp * u[0];
  at[1] = p1[1] + sp * u[1];
  return true;
}

}  // namespace

int BallCorners(std::int32_t uid, const IslandLoopIn& in, double radius, IslandDrop drop,
                void* ctx, double (**out)[3], int* numOut) {
  *out = nullptr;
  *numOut = 0;
  if (in.island == nullptr || in.m < 3 || in.loop == nullptr || in.n < 2 || !(in.tol > 0.0) ||
      !(radius > 0.0) || drop == nullptr)
    return 0;
  const int n = in.n;
  const bool closed = in.loop[0][0] == in.loop[n - 1][0] && in.loop[0][1] == in.loop[n - 1][1];
  const int pairs = closed ? n - 1 : n;
  BmAreaSet held{uid};
  // The ball put in after point i, where one is.
  auto* put = held.Take<double[3]>(pairs);
  auto* has = held.TakeZero<std::uint8_t>(pairs);
  auto* convex = held.TakeZero<std::uint8_t>(in.m);
  // The balls at the loop's points, then at the middles of its chords.
  auto* q = held.Take<NSplbfPlyLPnt>(n + pairs);
  if (put == nullptr || has == nullptr || convex == nullptr || q == nullptr) return -1;
  ConvexCorners(in, convex);
  for (int i = 0; i < n + pairs; ++i) {
    const double* a = in.loop[i < n ? i : i - n];
    const double* b = in.loop[i < n ? i : (i - n + 1) % n];
    Probe(0.5 * (a[0] + b[0]), 0.5 * (a[1] + b[1]), &q[i]);
  }
  if (drop(ctx, n + pairs, q) < 0) return -2;
  for (int i = 0; i < n + pairs; ++i)
    if (q[i].zchgflg != 1) return 0;
  int added = 0;
  for (int i = 0; i < pairs; ++i) {
    const double* a = in.loop[i];
    const double* b = in.loop[(i + 1) % n];
    const double* ta = q[i].tpntA;
    const double* tb = q[(i + 1) % n].tpntA;
    const double* t = q[n + i].tpntA;
    if (Signed(in, t) >= -0.5 * in.tol) continue;
    // The convex corner nearest that touch, within the chord's length of
    // it, that neither end's ball touches.
    int v = -1;
    double best = std::hypot(b[0] - a[0], b[1] - a[1]);
    for (int k = 0; k < in.m; ++k) {
      const double d = std::hypot(in.island[k][0] - t[0], in.island[k][1] - t[1]);
      if (convex[k] != 0 && d <= best) best = d, v = k;
    }
    if (v < 0) continue;
    const double* cv = in.island[v];
    if (std::hypot(ta[0] - cv[0], ta[1] - cv[1]) <= in.tol ||
        std::hypot(tb[0] - cv[0], tb[1] - cv[1]) <= in.tol)
      continue;
    // The legs beside the chord, each along the island's line it touches,
    // carried on to where they meet: the ball there touches the corner.
    const int before = i > 0 ? i - 1 : closed ? n - 2 : n - 1;
    const int after = (i + 2) % n == 0 && closed ? 1 : (i + 2) % n;
    double at[2];
    if (!Mitre(in.loop[before], a, b, in.loop[after], radius, at)) continue;
    NSplbfPlyLPnt& c = q[n + i];
    Probe(at[0], at[1], &c);
    if (drop(ctx, 1, &c) < 0) return -2;
    if (c.zchgflg != 1) return 0;
    if (mch::PlanSegDist(a, b, c.cpntA) <= 0.25 * in.tol) continue;
    std::memcpy(put[i], c.cpntA, sizeof c.cpntA);
    has[i] = 1;
    ++added;
  }
  if (added == 0) return 0;
  const int total = n + added;
  auto* pts = static_cast<double(*)[3]>(BmAllocAry(uid, total, 24));
  if (pts == nullptr) return -1;
  int k = 0;
  for (int i = 0; i < n; ++i) {
    std::memcpy(pts[k++], in.loop[i], 24);
    if (i < pairs && has[i] != 0) std::memcpy(pts[k++], put[i], 24);
  }
  *out = pts;
  *numOut = total;
  return 0;
}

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
  return prj::DropTouchingTool(tar, cal, m, q, thin, cal->tol / 4.0) < 0 ? -1 : 0;
}

}  // namespace clm
