// Re-projection of a boundary line: long segments get points that follow
// the model, chosen among samples across the segment dropped with the tool.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "base/bm_area_set.h"
#include "boundary/nsbnd.h"
#include "boundary/ridge_internal.h"
#include "common/nscmn.h"
#include "projection/nsprj.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

constexpr int kMaxSub = 64;

// DISTANCE at a tenth while it lives.
struct TenthDistance {
  explicit TenthDistance(NSkvnfCalCnd* c) : cal(c), dist(c->dist) { cal->dist = 0.1 * dist; }
  ~TenthDistance() { cal->dist = dist; }
  TenthDistance(const TenthDistance&) = delete;
  TenthDistance& operator=(const TenthDistance&) = delete;
  NSkvnfCalCnd* cal;
  double dist;
};

struct AreaFree {
  void operator()(void* p) const { BmFreeArea(p); }
};

// One segment's subdivision: its point count, the sample count per point.
struct Seg {
  int m = 0;
  int q = 0;
  int first = 0;  // index of its first sample
};

}  // namespace

int NSbndPrjLin(NSkvnfCalCnd* cal, NScmnfTarShp* tarShp, int mode, double radius, int n,
                const NSplbfPlyLPnt* pntA, int* numOut, NSplbfPlyLPnt** outP) {
  BDG_TRACE(BDG_ID_NSbndPrjLin, "NSbndPrjLin");
  const bool snap = bdg_trc.snapping();
  *numOut = 0;
  *outP = nullptr;
  if (n < 2) return 1;
  const double D = cal->dist;
  const double T = cal->tol;
  TenthDistance tenth(cal);
  auto fail = [&](int st, int prj) {
    if (st == -5) {
      std::printf("\n### NSbndPrjLin ERROR(%d): NSprjPlyLPnt(%d)\n", st, prj);
    } else {
      std::printf("\n### NSbndPrjLin ERROR(%d): memory allocation error\n", st);
    }
    if (snap) BdgSnpVal("NSbndPrjLin status =", "%d", st);
    return BdgFail(st);
  };
  double w = 2.0 * std::sqrt(std::max(0.0, (2.0 * radius - T) * T));
  w = std::max(w, T);
  const double wd = w > T ? 0.75 * w : w;
  const double lim1 = 2.25 * w * w, lim2 = 6.001 * w * w;

  BmAreaSet mem(bdg_trc.id());
  Seg* segs = mem.TakeZero<Seg>(n - 1);
  if (segs == nullptr) return fail(-2, 0);
  std::int64_t total = 0;
  for (int i = 0; i + 1 < n; ++i) {
    const double* a = pntA[i].cpntA;
    const double* b = pntA[i + 1].cpntA;
    const double hl = std::hypot(b[0] - a[0], b[1] - a[1]);
    if (hl < T) continue;
    const double len2 = (b[0] - a[0]) * (b[0] - a[0]) + (b[1] - a[1]) * (b[1] - a[1]) +
                        (b[2] - a[2]) * (b[2] - a[2]);
    const double* ta = pntA[i].tpntA;
    const double* tb = pntA[i + 1].tpntA;
    const double t2 = (tb[0] - ta[0]) * (tb[0] - ta[0]) + (tb[1] - ta[1]) * (tb[1] - ta[1]) +
                      (tb[2] - ta[2]) * (tb[2] - ta[2]);
    if (!(len2 > lim1 || (mode == 1 && t2 > lim2))) continue;
    const double len = mode == 1 ? std::sqrt(std::max(len2, t2)) : std::sqrt(len2);
    Seg& s = segs[i];
    s.m = std::min(kMaxSub, static_cast<int>(len / wd));
    const double h2 = radius * radius - 0.25 * hl * hl;
    const double sag = h2 < 0.0 ? 0.5 : std::min(0.5, radius - std::sqrt(h2));
    // A DISTANCE too small for the band gives more samples than any array
    // holds.
    const double q = std::floor(sag / D) + 3.0;
    if (!(q < 1e6)) return fail(-1, 0);
    s.q = std::max(10, static_cast<int>(q));
    s.first = static_cast<int>(total);
    total += static_cast<std::int64_t>(s.m) * (2 * s.q + 1);
  }
  if (total == 0) return 1;
  if (total > INT32_MAX / static_cast<std::int64_t>(sizeof(NSplbfPlyLPnt))) return fail(-1, 0);
  std::unique_ptr<NSplbfPlyLPnt, AreaFree> smp(static_cast<NSplbfPlyLPnt*>(
      BmAllocAry(BDG_ID_NSbndPrjLin, total, static_cast<std::int64_t>(sizeof(NSplbfPlyLPnt)))));
  if (smp == nullptr) return fail(-2, 0);
  int outNum = n;
  for (int i = 0; i + 1 < n; ++i) {
    const Seg& s = segs[i];
    if (s.m == 0) continue;
    outNum += s.m;
    const double* a = pntA[i].cpntA;
    const double* b = pntA[i + 1].cpntA;
    const double hl = std::hypot(b[0] - a[0], b[1] - a[1]);
    const double nx = -(b[1] - a[1]) / hl, ny = (b[0] - a[0]) / hl;
    const double z = std::min(a[2], b[2]) - (radius - T);
    for (int k = 1; k <= s.m; ++k) {
      const double f = static_cast<double>(k) / (s.m + 1);
      for (int j = -s.q; j <= s.q; ++j) {
        NSplbfPlyLPnt& p = smp.get()[s.first + (k - 1) * (2 * s.q + 1) + (j + s.q)];
        p = pntA[i];
        p.zchgflg = 2;
        p.cpntA[0] = a[0] + f * (b[0] - a[0]) + j * D * nx;
        p.cpntA[1] = a[1] + f * (b[1] - a[1]) + j * D * ny;
        p.cpntA[2] = z;
      }
    }
  }
  const int prj = NSprjPlyLPnt(tarShp, cal, 0, static_cast<int>(total), smp.get());
  if (prj != 0) return fail(-5, prj);
  auto* out = static_cast<NSplbfPlyLPnt*>(
      BmAllocAry(bdg_trc.id(), outNum, static_cast<std::int64_t>(sizeof(NSplbfPlyLPnt))));
  if (out == nullptr) return fail(-6, 0);
  int at = 0;
  for (int i = 0; i + 1 < n; ++i) {
    out[at] = pntA[i];
    out[at++].zchglflg = 0;
    const Seg& s = segs[i];
    const double* a = pntA[i].cpntA;
    const double* b = pntA[i + 1].cpntA;
    for (int k = 1; k <= s.m; ++k) {
      const double f = static_cast<double>(k) / (s.m + 1);
      const double c[3] = {a[0] + f * (b[0] - a[0]), a[1] + f * (b[1] - a[1]),
                           a[2] + f * (b[2] - a[2])};
      int best = -1;
      double bestD = 0.0;
      for (int j = 0; j < 2 * s.q + 1; ++j) {
        NSplbfPlyLPnt& p = smp.get()[s.first + (k - 1) * (2 * s.q + 1) + j];
        if (snap && p.zchgflg == 1) {
          BdgSnpLinF("SNAPPOINT2 %lf %lf %lf", p.cpntA[0], p.cpntA[1], p.cpntA[2]);
        }
        p.cpntA[2] = std::max(p.cpntA[2], c[2]);
        const double d = (p.cpntA[0] - c[0]) * (p.cpntA[0] - c[0]) +
                         (p.cpntA[1] - c[1]) * (p.cpntA[1] - c[1]) +
                         (p.cpntA[2] - c[2]) * (p.cpntA[2] - c[2]);
        if (best < 0 || d < bestD) {
          best = j;
          bestD = d;
        }
      }
      out[at] = smp.get()[s.first + (k - 1) * (2 * s.q + 1) + best];
      out[at].zchglflg = 1;
      if (snap) {
        BdgSnpLinF("SNAPPOINT %lf %lf %lf", out[at].cpntA[0], out[at].cpntA[1], out[at].cpntA[2]);
      }
      ++at;
    }
  }
  out[at] = pntA[n - 1];
  out[at++].zchglflg = 0;
  if (snap) BdgSnpVal("NSbndPrjLin status =", "%d", 0);
  *numOut = at;
  *outP = out;
  return 0;
}
