// Projection of a point line with insertion points: the long segments of a
// line that already lies on the model get evenly spaced points, which are
// dropped onto the model with a slightly thinner tool; those that rise or
// fall steadily between the segment's ends are put into the line, dropped
// again with the whole tool so that each one stands where the tool touches.
#include <cmath>
#include <cstdio>
#include <optional>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "base/bm_area_set.h"
#include "kernel/base/zgeom.h"
#include "kernel/base/zgrid.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/pathout/nskvn_out.h"
#include "projection/nsprj.h"
#include "projection/whole_tool_drop.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

constexpr std::int32_t kUid = BDG_ID_NSkvnPrjLin00;
constexpr int kMaxAdd = 64;                   // insertion points per segment
constexpr double kStartScalar = 0.93969262;   // cos 20 degrees
constexpr double kTightScalar = 0.96592583;   // cos 15 degrees
constexpr double kNotAscAngle = 0.76604444;   // cos 40 degrees

int MemFail(int st) {
  BdgErrSts(st);
  std::printf("\n[%s ERROR](%d): memory allocation error\n", "NSkvnPrjLin00", st);
  return st;
}

template <class T>
T* AllocN(int n) {
  return static_cast<T*>(BmAllocAry(kUid, n, sizeof(T)));
}


// Cosine between a and d (0 when either has no length).
double Cosine(const double* a, const double* d) {
  const double la = std::sqrt(zqDot3(a, a)), ld = std::sqrt(zqDot3(d, d));
  if (la <= 0.0 || ld <= 0.0) return 0.0;
  return zqDot3(a, d) / (la * ld);
}

// The work arrays of one call, held by a set and released together.
struct Work {
  BmAreaSet set{kUid};
  std::int32_t* numAdd = nullptr;  // insertion points per segment
  std::int32_t* first = nullptr;   // index of a segment's first insertion point
  NSplbfPlyLPnt* ins = nullptr;    // the insertion points
  double* zs = nullptr;            // their projected heights
  std::int32_t* acc = nullptr;     // 1 for an accepted insertion point
  NSplbfPlyLPnt* full = nullptr;   // the accepted ones, dropped with the whole tool
  int nseg = 0;
  int total = 0;                   // insertion points
};

// The spacing of one call: insertion points about 0.8 g apart, g the chord
// of height TOLERANCE over the offset radius (at least TOLERANCE); a
// segment gets them when longer than 1.5 g (its tool points, in mode 1,
// apart by more than sqrt(6) g).
struct Spacing {
  double t, g, cchk, tchk;
};

// Step 1: how many insertion points each segment needs, and where its
// first one goes.
void countInsertions(int mode, const NSplbfPlyLPnt* pnts, const Spacing& sp, bool snap,
                     Work* w) {
  static const char me[] = "NSkvnPrjLin00";
  const double t = sp.t;
  int total = 0;
  for (int i = 0; i < w->nseg; ++i) {
    const double* a = pnts[i].cpntA;
    const double* b = pnts[i + 1].cpntA;
    const double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    w->first[i] = total;
    if (d[0] * d[0] + d[1] * d[1] < t * t) continue;
    double ddc = zqDot3(d, d);
    bool add = ddc > sp.cchk;
    if (mode == 1) {
      const double* ta = pnts[i].tpntA;
      const double* tb = pnts[i + 1].tpntA;
      const double e[3] = {tb[0] - ta[0], tb[1] - ta[1], tb[2] - ta[2]};
      const double dtc = zqDot3(e, e);
      if (dtc > sp.tchk) add = true;
      if (dtc > ddc) ddc = dtc;
    }
    if (snap) {
      BdgSnpLinF("%s Ins-Check: Loop = %d ---> addf: %d", me, i, add ? 1 : 0);
      BdgSnpLinF("%s ddc = %lf, cchk = %lf", me, ddc, sp.cchk);
      BdgSnpLinF("%s   %lf, %lf, %lf", me, a[0], a[1], a[2]);
      BdgSnpLinF("%s   %lf, %lf, %lf", me, b[0], b[1], b[2]);
    }
    if (!add) continue;
    const int n = zqIdxIn(std::sqrt(ddc) / (0.8 * sp.g), 0, kMaxAdd);
    w->numAdd[i] = n;
    total += n;
    if (snap) BdgSnpLinF("%s numadd = %d / nump = %d (%lf)\n", me, n, total, std::sqrt(ddc));
  }
  w->total = total;
}

// Step 2: the insertion points, copies of the segment's first point moved
// evenly along the segment, each to be dropped from above (a height under
// the model would hold the drop).
void makeInsertions(const NSplbfPlyLPnt* pnts, Work* w) {
  for (int i = 0; i < w->nseg; ++i) {
    if (w->numAdd[i] == 0) continue;
    const double* a = pnts[i].cpntA;
    const double* b = pnts[i + 1].cpntA;
    const double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double L = std::sqrt(zqDot3(d, d));
    const double step = L / (w->numAdd[i] + 1);
    for (int k = 1; k <= w->numAdd[i]; ++k) {
      NSplbfPlyLPnt& p = w->ins[w->first[i] + k - 1];
      p = pnts[i];
      p.zchgflg = 2;
      for (int c = 0; c < 3; ++c) p.cpntA[c] = a[c] + k * step * d[c] / L;
      p.cpntA[2] = -1.0e9;
    }
  }
}

// Step 4: the insertion points whose heights rise or fall steadily between
// the segment's ends (within TOLERANCE of neither end's height, and turning
// from the segment by less than 20 degrees on both sides; on a flat segment
// a turn of more than 40 degrees tightens that to 15). Marks them in acc;
// their number.
int acceptInsertions(const NSplbfPlyLPnt* pnts, double t, bool snap, Work* w) {
  static const char me[] = "NSkvnPrjLin00";
  int numAcc = 0;
  for (int i = 0; i < w->nseg; ++i) {
    if (w->numAdd[i] == 0) continue;
    const double* a = pnts[i].cpntA;
    const double* b = pnts[i + 1].cpntA;
    const double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
    const double zLo = std::fmin(a[2], b[2]) + t;
    const double zHi = std::fmax(a[2], b[2]) - t;
    const bool flat = std::fabs(d[2]) <= 2.0 * (std::fabs(d[0]) + std::fabs(d[1])) ||
                      std::fabs(d[2]) <= 2.0 * NSkvnxScnPth;
    double insScalar = kStartScalar;
    const double* last = a;
    if (snap) {
      BdgSnpLinF("%s ---> Loop: %d", me, i);
      BdgSnpLinF("%s zAreaA[] = %lf -> %lf", me, zLo, zHi);
    }
    for (int k = 0; k < w->numAdd[i]; ++k) {
      const NSplbfPlyLPnt& ip = w->ins[w->first[i] + k];
      const double* p = ip.cpntA;
      const double pz = w->zs[w->first[i] + k];
      if (snap) BdgSnpLinF("%s prjSP[%2d] =  %lf, %lf, %lf", me, k, p[0], p[1], pz);
      if (!(pz > zLo && pz < zHi)) continue;
      const double va[3] = {p[0] - last[0], p[1] - last[1], pz - last[2]};
      const double vb[3] = {b[0] - p[0], b[1] - p[1], b[2] - pz};
      const double s1 = Cosine(va, d), s2 = Cosine(vb, d);
      const bool accept = s1 > insScalar && s2 > insScalar;
      if (snap) {
        BdgSnpLinF("%s scalar1   = %lf / scalar2 = %lf", me, s1, s2);
        BdgSnpLinF("%s insScalar = %lf / notAscAngle = %lf", me, insScalar, kNotAscAngle);
        BdgSnpLinF("%s ---> insFlg = %d", me, accept ? 1 : 0);
      }
      if (accept) {
        w->acc[w->first[i] + k] = 1;
        ++numAcc;
        last = p;
      } else if (flat && (s1 < kNotAscAngle || s2 < kNotAscAngle)) {
        insScalar = kTightScalar;
      }
    }
  }
  return numAcc;
}

// Step 5: the thinner tool's centre stands lower than the tool's own
// would: every accepted point is dropped again at its place in plan with
// the whole tool, so that the point kept is where the tool touches. 0 or
// the failure's status.
int dropAccepted(NSkvnfCalCnd* cal, int numAcc, Work* w) {
  static const char me[] = "NSkvnPrjLin00";
  w->full = w->set.Take<NSplbfPlyLPnt>(numAcc);
  if (w->full == nullptr) return MemFail(-7);
  int j = 0;
  for (int k = 0; k < w->total; ++k) {
    if (w->acc[k] == 0) continue;
    w->full[j] = w->ins[k];
    w->full[j].cpntA[2] = -1.0e9;
    ++j;
  }
  const prj::CalToolScope fine(cal, -1.0);  // the whole tool, DISTANCE as above
  const int rc2 = NSprjPlyLPnt(NSkvnxPrmSet.tarShpSP, cal, 0, numAcc, w->full);
  if (rc2 < 0) {
    std::printf("\n[%s ERROR](%d): NSprjPlyLPnt(%d)\n", me, -5, rc2);
    return BdgFail(-5);
  }
  j = 0;
  for (int k = 0; k < w->total; ++k) {
    if (w->acc[k] != 0) w->ins[k] = w->full[j++];
  }
  return 0;
}

}  // namespace

int NSkvnPrjLin00(int mode, double offset, int numPnt, NSplbfPlyLPnt* pnts, int* newNumP,
                  NSplbfPlyLPnt** newPntsP) {
  BDG_TRACE(BDG_ID_NSkvnPrjLin00, "NSkvnPrjLin00");
  static const char me[] = "NSkvnPrjLin00";
  const bool snap = bdg_trc.snapping();
  if (newNumP != nullptr) *newNumP = 0;
  if (newPntsP != nullptr) *newPntsP = nullptr;
  NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  // The insertion points are found with a tool thinner by TOLERANCE / 2 +
  // DISTANCE; the scope ends before the accepted ones are dropped again.
  const NSprjfCalTool* calTool =
      cal != nullptr && cal->ctTlSetSP != nullptr ? cal->ctTlSetSP->calToolSP : nullptr;
  std::optional<prj::CalToolScope> thinner;
  thinner.emplace(cal, calTool != nullptr ? calTool->r1 - (cal->tol / 2.0 + cal->dist) : -1.0);
  if (numPnt < 2 || pnts == nullptr || newNumP == nullptr || newPntsP == nullptr ||
      cal == nullptr)
    return 1;
  const double t = cal->tol;
  // Chord height t over a circle of radius R: g = 2 sqrt(t (2R - t)), at least t.
  const double q = t * (2.0 * offset - t);
  double g = q > 0.0 ? 2.0 * std::sqrt(q) : 0.0;
  if (g < t) g = t;
  const Spacing sp{t, g, 2.25 * g * g, 6.001 * g * g};
  const int nseg = numPnt - 1;

  Work w;
  w.nseg = nseg;
  w.numAdd = w.set.TakeZero<std::int32_t>(nseg);
  if (w.numAdd == nullptr) return MemFail(-1);
  w.first = w.set.Take<std::int32_t>(nseg);
  if (w.first == nullptr) return MemFail(-2);

  // Step 1: how many insertion points each segment needs.
  if (snap) BdgSnpLinF("%s Check Ins-Prj. Point", me);
  countInsertions(mode, pnts, sp, snap, &w);
  const int total = w.total;
  if (total == 0) return 1;

  // Step 2: the insertion points.
  if (snap) BdgSnpLinF("%s Make Ins-Prj. Point", me);
  w.ins = w.set.Take<NSplbfPlyLPnt>(total);
  if (w.ins == nullptr) return MemFail(-3);
  w.zs = w.set.Take<double>(total);
  if (w.zs == nullptr) return MemFail(-4);
  makeInsertions(pnts, &w);

  // Step 3: one drop of all insertion points. The drop needs the run's
  // target shape and calculation tool.
  if (snap) BdgSnpLinF("%s Call NSprjPlyLPnt()", me);
  if (NSkvnxPrmSet.tarShpSP == nullptr || cal->ctTlSetSP == nullptr ||
      cal->ctTlSetSP->calToolSP == nullptr) {
    std::printf("\n[%s ERROR](%d): no target shape or calculation tool\n", me, -5);
    return BdgFail(-5);
  }
  const int rc = NSprjPlyLPnt(NSkvnxPrmSet.tarShpSP, cal, 0, total, w.ins);
  if (rc < 0) {
    std::printf("\n[%s ERROR](%d): NSprjPlyLPnt(%d)\n", me, -5, rc);
    return BdgFail(-5);
  }
  for (int k = 0; k < total; ++k) w.zs[k] = w.ins[k].cpntA[2];
  if (NSkvnxDbgInfFlg != 0) NSkvnDspDbgCL(0, nullptr, nullptr, total, w.ins);

  // Step 4: the insertion points that rise or fall steadily.
  if (snap) BdgSnpLinF("%s Insert Made Prj. Point", me);
  w.acc = w.set.TakeZero<std::int32_t>(total);
  if (w.acc == nullptr) return MemFail(-6);
  const int numAcc = acceptInsertions(pnts, t, snap, &w);

  // Step 5: the accepted points dropped again with the whole tool.
  thinner.reset();
  if (numAcc > 0) {
    if (const int st = dropAccepted(cal, numAcc, &w); st != 0) return st;
  }

  // Step 6: the line with the accepted insertion points.
  NSplbfPlyLPnt* out = AllocN<NSplbfPlyLPnt>(numPnt + total);
  if (out == nullptr) return MemFail(-6);
  int o = 0;
  for (int i = 0; i < nseg; ++i) {
    out[o++] = pnts[i];
    for (int k = 0; k < w.numAdd[i]; ++k) {
      if (w.acc[w.first[i] + k] != 0) out[o++] = w.ins[w.first[i] + k];
    }
  }
  out[o++] = pnts[nseg];
  *newNumP = o;
  *newPntsP = out;
  if (snap) {
    BdgSnpLinF("%s numpnt = %d, %d\n", me, numPnt, o);
    BdgSnpLinF("%s Return Status = %d\n", me, 0);
  }
  return 0;
}
