// The sides of a pitch level that climb a wall, moved along the wall to
// the pitch from the level before, and the corners of a level between two
// walls put on their crease (see wall_sides_internal.h).
#include "machining/clmake/wall_sides_internal.h"

#include <cmath>

#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "machining/clmake/clm_common_internal.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/nskvn_ofs.h"
#include "projection/nsprj.h"
#include "projection/whole_tool_drop.h"
#include "run/nskvn_run.h"
#include "scan/nsscn.h"
#include "store/nsplb.h"

namespace {

// What one level's move needs: the CL the level before holds, the pitch,
// DISTANCE and the scan pitch.
struct WallRun {
  const NSkvnfCLInfHed* inf = nullptr;
  int prevLevel = 0;
  int clType = 0;
  double pitch = 0.0, dist = 0.0, scan = 0.0;
};

// Squared gap from q to the segment a-b.
double segGap2(const double* q, const double* a, const double* b) {
  double u[3], w[3];
  for (int k = 0; k < 3; ++k) u[k] = b[k] - a[k], w[k] = q[k] - a[k];
  const double l2 = zqDot3(u, u);
  const double t = l2 > 0.0 ? std::fmin(1.0, std::fmax(0.0, zqDot3(w, u) / l2)) : 0.0;
  for (int k = 0; k < 3; ++k) w[k] -= t * u[k];
  return zqDot3(w, w);
}

// Gap from q to the nearest CL of the level before (1e300 when it has none
// in memory).
double prevGap(const WallRun& r, const double* q) {
  double best2 = 1.0e300;
  for (int k = 0; k < r.inf->numCL; ++k) {
    const NSkvnfCLInf& c = r.inf->clInfA[k];
    const NSplbfEltPPts* e = c.clPtrSP;
    if (c.clType != r.clType || c.Lvl != r.prevLevel || e == nullptr || e->pntsSP == nullptr ||
        e->numPnt < 1)
      continue;
    double out2 = 0.0;
    for (int a = 0; a < 3; ++a) {
      const double d = std::fmax(e->boxAA[a][0] - q[a], q[a] - e->boxAA[a][1]);
      if (d > 0.0) out2 += d * d;
    }
    if (out2 >= best2) continue;
    const NSplbfPlyLPnt* p = e->pntsSP;
    if (e->numPnt == 1) best2 = std::fmin(best2, segGap2(q, p[0].cpntA, p[0].cpntA));
    for (int i = 0; i + 1 < e->numPnt; ++i)
      best2 = std::fmin(best2, segGap2(q, p[i].cpntA, p[i + 1].cpntA));
  }
  return std::sqrt(best2);
}

// The records of the family (x scan lines when ax is 1: they stand at
// constant y; y scan lines when 0) that q stands on (*lo = *hi) or between
// (the nearest on either side, a scan pitch apart): false when none.
bool recordsAt(const NSkvnfUnCutRegion* ucr, int ax, const double* q, double dist, double scan,
               int* lo, int* hi) {
  const int n = ax == 0 ? ucr->numScnY : ucr->numScnX;
  const NSkvnfUnCutRng* rec = ax == 0 ? ucr->yScnSP : ucr->xScnSP;
  if (rec == nullptr) return false;
  *lo = *hi = -1;
  for (int k = 0; k < n; ++k) {
    const double d = rec[k].scnInf.pthPos - q[ax];
    if (std::fabs(d) < dist) {
      *lo = *hi = k;
      return true;
    }
    if (d < 0.0 && (*lo < 0 || rec[k].scnInf.pthPos > rec[*lo].scnInf.pthPos)) *lo = k;
    if (d > 0.0 && (*hi < 0 || rec[k].scnInf.pthPos < rec[*hi].scnInf.pthPos)) *hi = k;
  }
  return *lo >= 0 && *hi >= 0 &&
         std::fabs(rec[*hi].scnInf.pthPos - rec[*lo].scnInf.pthPos - scan) <= dist;
}

// The record a scan pitch from record k on the given side; -1 none.
int neighbour(const NSkvnfUnCutRegion* ucr, int ax, int k, int side, double dist, double scan) {
  const int n = ax == 0 ? ucr->numScnY : ucr->numScnX;
  const NSkvnfUnCutRng* rec = ax == 0 ? ucr->yScnSP : ucr->xScnSP;
  for (int j = 0; j < n; ++j)
    if (std::fabs(side * (rec[j].scnInf.pthPos - rec[k].scnInf.pthPos) - scan) <= dist) return j;
  return -1;
}

// The point of the record's centre lines at q's height on a vertical
// stretch within reach of q across the line (the nearest such): *w. A
// stretch is a run of points at one plan position (within DISTANCE of its
// first) that rises by `rise` or more: a wall, not a short steep step
// between two points close in plan. 1 found, 0 none, -1 a store read
// failed.
int stretchAt(NSkvnfUnCutRng* rec, int ax, const double* q, double reach, double rise,
              double dist, double* w) {
  NSscnfScnLin* sl = rec->scnLinSP;
  if (sl == nullptr || sl->plyA == nullptr) return 0;
  const int across = 1 - ax;
  double best = reach;
  int found = 0;
  for (int b = 0; b < sl->numPly; ++b) {
    NSscnfScnPlyL* ply = &sl->plyA[b];
    const bool fetched = ply->PNTP == nullptr && ply->NPNT > 0;
    if (fetched && NSplbIofPlGtA(ply) != 0) return -1;
    const NSplbfPlyLPnt* pts = ply->PNTP;
    for (int i = 0, j = 0; pts != nullptr && i + 1 < ply->NPNT; i = j) {
      const double* a = pts[i].cpntA;
      double lo = a[2], hi = a[2];
      for (j = i + 1; j < ply->NPNT; ++j) {
        const double* c = pts[j].cpntA;
        if (std::fabs(a[0] - c[0]) >= dist || std::fabs(a[1] - c[1]) >= dist) break;
        lo = std::fmin(lo, c[2]), hi = std::fmax(hi, c[2]);
      }
      if (j == i + 1) continue;
      --j;  // the run's last point may start the next one
      if (hi - lo < rise || q[2] < lo - dist || q[2] > hi + dist) continue;
      const double off = std::fabs(a[across] - q[across]);
      if (off > best) continue;
      best = off, found = 1;
      w[0] = a[0], w[1] = a[1], w[2] = q[2];
    }
    if (fetched && ply->PNTP != nullptr) {
      BmFreeArea(ply->PNTP);
      ply->PNTP = nullptr;
    }
  }
  return found;
}

// Where q goes: on the chord to the neighbour's stretch w, as far as the
// pitch from the level before holds (a side's end, at the pitch from the
// level's own top or foot already, moves too). false when w lies no
// closer than the pitch, q closer, or the move is shorter than DISTANCE.
bool placeOnChord(const WallRun& r, const double* q, const double* w, double* to) {
  auto at = [&](double t, double* p) {
    for (int k = 0; k < 3; ++k) p[k] = q[k] + t * (w[k] - q[k]);
  };
  // The level's points stand on the pitch to within a tenth of DISTANCE
  // (a side's end slides along what its top or foot keeps of it).
  const double inside = r.pitch - 0.1 * r.dist;
  double p[3];
  if (prevGap(r, q) < inside) return false;
  at(1.0, p);
  if (!(prevGap(r, p) < inside)) return false;
  double lo = 0.0, hi = 1.0;
  for (int it = 0; it < 48; ++it) {
    const double mid = 0.5 * (lo + hi);
    at(mid, p);
    if (prevGap(r, p) < inside) hi = mid; else lo = mid;
  }
  // Back from where the gap falls below the pitch by what it lacks: the
  // gap changes no faster than the place.
  at(lo, p);
  const double len = zqDist3(q, w);
  const double t = std::fmax(0.0, lo - std::fmax(0.0, r.pitch - prevGap(r, p)) / len);
  at(t, to);
  return zqDist3(q, to) >= r.dist;
}

// The wall through q as the scan model holds it, in the family of scan
// lines ax: a vertical stretch of the scan line q stands on, or of both it
// stands between with q on their chord. w[0] and w[1]: the stretches at
// q's height of the scan lines on either side of q (have[s] whether
// found). 1 a wall, 0 none, -1 a store read failed.
int wallIn(const WallRun& r, NSkvnfUnCutRegion* ucr, int ax, const double* q, double (*w)[3],
           bool* have) {
  int lo = -1, hi = -1;
  have[0] = have[1] = false;
  if (!recordsAt(ucr, ax, q, r.dist, r.scan, &lo, &hi)) return 0;
  NSkvnfUnCutRng* rec = ax == 0 ? ucr->yScnSP : ucr->xScnSP;
  // A point on the wall lies on its stretch, or on the chord of two, to
  // rounding: a point a tenth of DISTANCE off is another point's.
  const double on = 0.1 * r.dist;
  int cand[2] = {lo, hi};
  if (lo == hi) {
    const int st = stretchAt(&rec[lo], ax, q, on, r.scan, r.dist, w[0]);
    if (st <= 0) return st;
    cand[0] = neighbour(ucr, ax, lo, -1, r.dist, r.scan);
    cand[1] = neighbour(ucr, ax, lo, 1, r.dist, r.scan);
  }
  for (int s = 0; s < 2; ++s) {
    if (cand[s] < 0) continue;
    const int st = stretchAt(&rec[cand[s]], ax, q, r.scan, r.scan, r.dist, w[s]);
    if (st < 0) return -1;
    have[s] = st == 1;
  }
  if (lo == hi) return 1;
  if (!have[0] || !have[1]) return 0;
  const int across = 1 - ax;
  const double t = (q[ax] - w[0][ax]) / (w[1][ax] - w[0][ax]);
  return std::fabs(w[0][across] + t * (w[1][across] - w[0][across]) - q[across]) <= on ? 1 : 0;
}

// Where point i of e goes when the scan model holds a wall through it and
// the stretch at its height of one neighbouring scan line lies within the
// pitch of the level before: *to, on the chord to that stretch. 1 found,
// 0 not, -1 a store read failed.
int placePoint(const WallRun& r, NSkvnfUnCutRegion* ucr, const NSplbfEltPPts* e, int i,
               double* to) {
  const double* q = e->pntsSP[i].cpntA;
  for (int ax = 0; ax < 2; ++ax) {
    double w[2][3];
    bool have[2];
    const int st = wallIn(r, ucr, ax, q, w, have);
    if (st < 0) return -1;
    if (st == 0) continue;
    int ways = 0;
    for (int s = 0; s < 2; ++s)
      if (have[s] && placeOnChord(r, q, w[s], to)) ++ways;
    // Only a side whose one neighbour lies behind the level before moves.
    return ways == 1 ? 1 : 0;
  }
  return 0;
}

// Whether a segment of e at point i (the loop's far end taken for the
// ends of a closed path) climbs or falls: only there can a level's side or
// corner stand on a wall (a level running level along a wall is placed by
// the scan lines across it).
bool risesBeside(const NSplbfEltPPts* e, int i, double dist) {
  const int n = e->numPnt;
  const bool loop = n > 2 && zqDist3(e->pntsSP[0].cpntA, e->pntsSP[n - 1].cpntA) < dist;
  const int sides[2] = {i > 0 ? i - 1 : loop ? n - 2 : -1, i + 1 < n ? i + 1 : loop ? 1 : -1};
  for (const int j : sides)
    if (j >= 0 && std::fabs(e->pntsSP[j].cpntA[2] - e->pntsSP[i].cpntA[2]) > dist) return true;
  return false;
}

// A point's new place, found before any point of its path moves.
struct Move {
  double to[3];
  int on;
};

// The moves of the points of e on a wall, all found before any is made.
// The number moved, or -1 (then e as it was).
int moveSides(const WallRun& r, std::int32_t uid, NSkvnfUnCutRegion* ucr, NSplbfEltPPts* e) {
  auto* mv = static_cast<Move*>(BmAllocAry(uid, e->numPnt, sizeof(Move)));
  if (mv == nullptr) return -1;
  int count = 0, st = 0;
  for (int i = 0; i < e->numPnt && st >= 0; ++i) {
    mv[i].on = 0;
    if (!risesBeside(e, i, r.dist)) continue;
    st = placePoint(r, ucr, e, i, mv[i].to);
    mv[i].on = st > 0 ? 1 : 0;
  }
  for (int i = 0; i < e->numPnt && st >= 0; ++i) {
    if (mv[i].on == 0) continue;
    NSplbfPlyLPnt& pt = e->pntsSP[i];
    for (int a = 0; a < 3; ++a) {
      const double d = mv[i].to[a] - pt.cpntA[a];
      pt.cpntA[a] += d, pt.tpntA[a] += d;
    }
    pt.xyA[0] = pt.cpntA[0], pt.xyA[1] = pt.cpntA[1];
    ++count;
  }
  BmFreeArea(mv);
  if (st < 0) return -1;
  if (count > 0) mch::EltEnds(e);
  return count;
}

// The plan direction from a to b made a unit: false when they lie no
// farther apart than dist in plan.
bool planDir(const double* a, const double* b, double dist, double* d) {
  d[0] = b[0] - a[0], d[1] = b[1] - a[1];
  const double l = std::hypot(d[0], d[1]);
  if (!(l > dist)) return false;
  d[0] /= l, d[1] /= l;
  return true;
}

// A crease point to put in after point i of e (see WallCorners).
struct Crease {
  int after;
  double at[3];
};

// The crease between segment i of e (points i and i + 1, a loop's last
// point repeating its first) and the level runs on either side of it: true
// with *c when the runs, run on past the segment's ends, meet in a crease
// of the ball's centre surface that the segment cuts short.
bool creaseAt(NSkvnfUnCutRegion* ucr, const NSplbfEltPPts* e, bool loop, int i, double dist,
              double tol, double scan, Crease* c) {
  const int n = e->numPnt;
  const int before = i > 0 ? i - 1 : loop ? n - 2 : -1;
  const int after = i + 2 < n ? i + 2 : loop ? 1 : -1;
  if (before < 0 || after < 0) return false;
  const double* p0 = e->pntsSP[before].cpntA;
  const double* a = e->pntsSP[i].cpntA;
  const double* b = e->pntsSP[i + 1].cpntA;
  const double* p3 = e->pntsSP[after].cpntA;
  if (std::fabs(p0[2] - a[2]) > dist || std::fabs(b[2] - a[2]) > dist ||
      std::fabs(p3[2] - a[2]) > dist)
    return false;
  double da[2], db[2];
  if (!planDir(p0, a, dist, da) || !planDir(b, p3, dist, db)) return false;
  // A turn of 10 degrees or more (its sine): the runs' lines meet well
  // apart from their ends' rounding.
  constexpr double kLeastTurn = 0.17364817766693033;
  const double cross = da[0] * db[1] - da[1] * db[0];
  if (std::fabs(cross) < kLeastTurn) return false;
  const double g[2] = {b[0] - a[0], b[1] - a[1]};
  const double s = (g[0] * db[1] - g[1] * db[0]) / cross;
  const double t = (da[0] * g[1] - da[1] * g[0]) / cross;
  // Ahead of both ends, within the scan pitch the segment cut across.
  if (!(s > dist && t > dist && s <= scan + dist && t <= scan + dist)) return false;
  // Both ends on walls standing straight up, as the scan model holds them.
  if (clm::OnScanWall(ucr, a) != 1 || clm::OnScanWall(ucr, b) != 1) return false;
  const double x[2] = {a[0] + s * da[0], a[1] + s * da[1]};
  // Back into the corner along its bisector, up to the segment cut across
  // it: the mesh's facets stand off the faces by up to its tolerance, and
  // a crease rounded a little lies a little back.
  double u[2] = {db[0] - da[0], db[1] - da[1]};
  const double ul = std::hypot(u[0], u[1]);
  u[0] /= ul, u[1] /= ul;
  const double ab[2] = {b[0] - a[0], b[1] - a[1]};
  const double across = u[0] * ab[1] - u[1] * ab[0];
  if (std::fabs(across) < 1.0e-12) return false;
  const double back = ((a[0] - x[0]) * ab[1] - (a[1] - x[1]) * ab[0]) / across;
  if (!(back > dist)) return false;
  // The probes: kBack places back along the bisector, where the ball must
  // fit at the level's height; and five TOLERANCEs on past the crease
  // along either run, where the other run's face must hold it above that
  // height.
  constexpr int kBack = 32;
  const double on = 5.0 * tol;
  NSplbfPlyLPnt probe[kBack + 2];
  for (int k = 0; k < kBack; ++k) {
    const double w = back * k / kBack;
    prj::ProbeAt(e->pntsSP[i], x[0] + w * u[0], x[1] + w * u[1], &probe[k]);
  }
  prj::ProbeAt(e->pntsSP[i], x[0] + on * da[0], x[1] + on * da[1], &probe[kBack]);
  prj::ProbeAt(e->pntsSP[i], x[0] - on * db[0], x[1] - on * db[1], &probe[kBack + 1]);
  // The ball of the tool's radius, which the scan model is built on (a
  // flat or bull-nose end's levels are laid for it as a ball's are).
  if (prj::DropBall(NSkvnxPrmSet.tarShpSP, NSkvnxPrmSet.calCndSP, kBack + 2, probe) < 0)
    return false;
  const double z = a[2];
  if (probe[kBack].cpntA[2] <= z + tol || probe[kBack + 1].cpntA[2] <= z + tol) return false;
  int fit = 0;
  while (fit < kBack && probe[fit].cpntA[2] > z + 0.25 * tol) ++fit;
  if (fit == kBack) return false;
  c->after = i;
  const double w = back * fit / kBack;
  c->at[0] = x[0] + w * u[0], c->at[1] = x[1] + w * u[1], c->at[2] = z;
  return true;
}

// Puts the creases of e in (see WallCorners): how many, or -1 (then e as
// it was).
int putCreases(std::int32_t uid, NSkvnfUnCutRegion* ucr, NSplbfEltPPts* e, double dist,
               double tol, double scan) {
  const int n = e->numPnt;
  if (n < 4) return 0;
  const bool loop = zqDist3(e->pntsSP[0].cpntA, e->pntsSP[n - 1].cpntA) < dist;
  auto* found = static_cast<Crease*>(BmAllocAry(uid, n, sizeof(Crease)));
  if (found == nullptr) return -1;
  int count = 0;
  for (int i = 0; i + 1 < n; ++i)
    if (creaseAt(ucr, e, loop, i, dist, tol, scan, &found[count])) ++count;
  if (count > 0) {
    auto* out = static_cast<NSplbfPlyLPnt*>(
        BmAllocAry(uid, static_cast<std::int64_t>(n) + count, sizeof(NSplbfPlyLPnt)));
    if (out == nullptr) {
      BmFreeArea(found);
      return -1;
    }
    for (int i = 0, k = 0, j = 0; i < n; ++i) {
      out[j++] = e->pntsSP[i];
      if (k >= count || found[k].after != i) continue;
      // The crease takes the point before it, its contact moved with it.
      NSplbfPlyLPnt& q = out[j++];
      q = e->pntsSP[i];
      for (int a = 0; a < 3; ++a) {
        const double d = found[k].at[a] - q.cpntA[a];
        q.cpntA[a] += d, q.tpntA[a] += d;
      }
      q.xyA[0] = q.cpntA[0], q.xyA[1] = q.cpntA[1];
      ++k;
    }
    BmFreeArea(e->pntsSP);
    e->pntsSP = out;
    e->numPnt = n + count;
    mch::EltEnds(e);
  }
  BmFreeArea(found);
  return count;
}

}  // namespace

namespace clm {

int WallSidesToPitch(std::int32_t uid, NSkvnfUnCutRegion* ucr, NSkvnfCLInfHed* inf, int level,
                     int clType, int* moved) {
  if (moved != nullptr) *moved = 0;
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  if (ucr == nullptr || inf == nullptr || cal == nullptr || cal->ctTlSetSP == nullptr) return 0;
  const int tool = cal->ctTlSetSP->tltyp;
  if ((tool != NSPRJ_BALL && tool != NSPRJ_TPBALL) || NSkvnxAreDim != 2 || NSkvnxClipStatus != -10 ||
      clType != NSkvncCLPitch || level < 2)
    return 0;
  WallRun r;
  r.inf = inf, r.prevLevel = level - 1, r.clType = clType;
  r.pitch = NSkvnxSwpRadA[0], r.dist = Dist(), r.scan = NSkvnxScnPth;
  if (!(r.pitch > 0.0) || !(r.scan > r.dist)) return 0;
  int count = 0;
  for (int k = 0; k < inf->numCL; ++k) {
    const NSkvnfCLInf& c = inf->clInfA[k];
    NSplbfEltPPts* e = c.clPtrSP;
    if (c.clType != clType || c.Lvl != level || e == nullptr || e->pntsSP == nullptr) continue;
    const int st = moveSides(r, uid, ucr, e);
    if (st < 0) return -1;
    count += st;
  }
  if (moved != nullptr) *moved = count;
  return 0;
}

int OnScanWall(NSkvnfUnCutRegion* ucr, const double* q) {
  if (ucr == nullptr || !(NSkvnxScnPth > Dist())) return 0;
  WallRun r;
  r.dist = Dist(), r.scan = NSkvnxScnPth;
  for (int ax = 0; ax < 2; ++ax) {
    double w[2][3];
    bool have[2];
    const int st = wallIn(r, ucr, ax, q, w, have);
    if (st != 0) return st;
  }
  return 0;
}

int WallCorners(std::int32_t uid, NSkvnfUnCutRegion* ucr, NSkvnfCLInfHed* inf, int level,
                int clType, int* put) {
  if (put != nullptr) *put = 0;
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  if (ucr == nullptr || inf == nullptr || cal == nullptr || cal->ctTlSetSP == nullptr ||
      NSkvnxPrmSet.tarShpSP == nullptr)
    return 0;
  // A flat or bull-nose end upright (3-axis) cuts the corner with its
  // flank where the ball of its radius would: its level stands there too.
  const int tool = cal->ctTlSetSP->tltyp;
  const NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
  const bool upright = slv == nullptr || slv->pthAxis != 5;
  if (tool != NSPRJ_BALL && tool != NSPRJ_TPBALL &&
      !((tool == NSPRJ_FLAT || tool == NSPRJ_RADIUS) && upright))
    return 0;
  const double dist = Dist(), tol = Tol(), scan = NSkvnxScnPth;
  if (!(scan > dist)) return 0;
  int count = 0;
  for (int k = 0; k < inf->numCL; ++k) {
    const NSkvnfCLInf& c = inf->clInfA[k];
    NSplbfEltPPts* e = c.clPtrSP;
    if (c.clType != clType || c.Lvl != level || e == nullptr || e->pntsSP == nullptr) continue;
    const int st = putCreases(uid, ucr, e, dist, tol, scan);
    if (st < 0) return -1;
    count += st;
  }
  if (put != nullptr) *put = count;
  return 0;
}

}  // namespace clm
