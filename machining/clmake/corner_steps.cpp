// The corner step of the trace CL. The levels of a PITCH area keep the
// corners of the ranges they are traced through, so along the outer side
// of a turn of one level the next CL lies farther off than the pitch: a
// turn of 90 degrees leaves a patch about 0.59 of the pitch from both
// levels. The CL of the turn takes a short detour from the turn through
// the patch and back, which clears it without a pick feed of its own.
//
// The patch is found in the plane of the turn (its two directions span
// it): a grid of points round the turn, each measured against the CL
// nearby in space, and the points farther than half the pitch (and
// TOLERANCE) from all of them that join the outer side of the turn. A
// patch that reaches the edge of the grid is no corner's: the CL there
// face the edge of the area, or a level not made yet.
#include "machining/clmake/corner_steps_internal.h"

#include <cmath>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "kernel/base/zgeom.h"
#include "machining/clmake/clm_common_internal.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/clmake/wall_sides_internal.h"
#include "machining/offset/mch_helpers.h"
#include "projection/nsprj.h"
#include "projection/whole_tool_drop.h"
#include "run/nskvn_run.h"

namespace clm {

double CornerSegDistance(const CornerSeg& s, double u, double v) {
  const double d[3] = {s.b[0] - s.a[0], s.b[1] - s.a[1], s.b[2] - s.a[2]};
  const double w[3] = {u - s.a[0], v - s.a[1], -s.a[2]};
  const double dd = zqDot3(d, d);
  double t = dd > 0.0 ? zqDot3(w, d) / dd : 0.0;
  t = t < 0.0 ? 0.0 : t > 1.0 ? 1.0 : t;
  const double r[3] = {w[0] - t * d[0], w[1] - t * d[1], w[2] - t * d[2]};
  return zqLen3(r);
}

double CornerNearest(const CornerSeg* segs, int n, double u, double v, double near, int* last) {
  const int first = *last >= 0 && *last < n ? *last : 0;
  double best = 1.0e9;
  for (int k = 0; k < n; ++k) {
    const int i = first + k < n ? first + k : first + k - n;
    const double d = CornerSegDistance(segs[i], u, v);
    if (d <= near) {
      *last = i;
      return d;
    }
    if (d < best) best = d;
  }
  return best;
}

namespace {

constexpr std::int32_t kUid = BDG_ID_NSkvnMakTrsCL;
constexpr double kMinTurnDeg = 25.0;  // turns below this leave no patch
constexpr int kGridPerPitch = 12;     // grid points per pitch
constexpr double kReachPitch = 2.0;   // the grid's radius, in pitches
constexpr int kMostSteps = 3;         // steps from one turn of levels rounded by CORNER
constexpr double kSamePlaneDeg = 10.0;  // planes nearer than this find the same patch

// What one level's corner step shares.
struct Step {
  const NSkvnfCLInfHed* inf;
  int segFirst;   // CL from this entry on are measured against
  double pitch;   // the levels' spacing
  double thr;     // a grid point farther than this from every CL is uncut
  double grid;    // grid step
  int half;       // grid points on each side of the turn
  CornerSeg* segs = nullptr;
  int numSeg = 0, capSeg = 0;
  std::uint8_t* state = nullptr;  // per grid point: 0 not seen, 1 uncut, 2 cut or outside
  std::int32_t* queue = nullptr;  // the uncut grid points of the patch
  int lastNear = 0;               // the segment found within reach last
  NSkvnfUnCutRegion* ucr = nullptr;  // the scan model's walls, when given
};

// Appends s to the step's segments, growing them 256 at a time. false:
// no memory (the segments then as they were).
bool PushSeg(Step& st, const CornerSeg& s) {
  if (st.numSeg == st.capSeg) {
    const int cap = st.capSeg + 256;
    void* q = st.segs == nullptr ? BmAllocAry(kUid, cap, sizeof(CornerSeg))
                                 : BmReallocAry(st.segs, cap, sizeof(CornerSeg));
    auto* g = static_cast<CornerSeg*>(q);
    if (g == nullptr) return false;
    st.segs = g;
    st.capSeg = cap;
  }
  st.segs[st.numSeg++] = s;
  return true;
}

// The turn's frame: origin, outer bisector, across, normal.
struct Frame {
  double o[3], e1[3], e2[3], n[3];
};


bool Normalize(double* v) {
  const double l = zqLen3(v);
  if (l < 1.0e-12) return false;
  for (int k = 0; k < 3; ++k) v[k] /= l;
  return true;
}

void Local(const Frame& f, const double* p, double* q) {
  double d[3];
  zqvt01(3, p, f.o, d);
  q[0] = zqDot3(d, f.e1);
  q[1] = zqDot3(d, f.e2);
  q[2] = zqDot3(d, f.n);
}

// Distance of (u, v, 0) from the nearest CL, or at most near (see
// CornerNearest).
double Nearest(Step& st, double u, double v, double near) {
  return CornerNearest(st.segs, st.numSeg, u, v, near, &st.lastNear);
}

// Point i of a CL taken as a loop of n points (a closed CL repeats its
// first point last; that repeat is left out).
const double* LoopPoint(const NSplbfEltPPts* e, int n, int i) {
  return e->pntsSP[((i % n) + n) % n].cpntA;
}

// The point reached from point i going len along the CL in direction dir
// (+1 or -1), on a loop of n points or on the open CL. False when the CL
// ends first.
bool Along(const NSplbfEltPPts* e, int n, bool loop, int i, int dir, double len, double* out) {
  double left = len;
  for (int k = 0; k < n; ++k) {
    const int j = i + dir * k, j2 = j + dir;
    if (!loop && (j2 < 0 || j2 >= n)) return false;
    const double* a = LoopPoint(e, n, j);
    const double* b = LoopPoint(e, n, j2);
    const double l = zqDist3(a, b);
    if (l >= left) {
      for (int c = 0; c < 3; ++c) out[c] = a[c] + (b[c] - a[c]) * left / l;
      return true;
    }
    left -= l;
  }
  return false;
}

// Whether the CL turns at point i by the least turn or more between the
// point h before it and the point h after it: the unit directions from
// the one and to the other in a and c. False too when the CL ends within h.
bool TurnsBy(const NSplbfEltPPts* e, int n, bool loop, int i, double h, double* a, double* c) {
  double pa[3], pc[3];
  const double* v = LoopPoint(e, n, i);
  if (!Along(e, n, loop, i, -1, h, pa) || !Along(e, n, loop, i, 1, h, pc)) return false;
  zqvt01(3, v, pa, a);
  zqvt01(3, pc, v, c);
  if (!Normalize(a) || !Normalize(c)) return false;
  return zqDot3(a, c) <= std::cos(kMinTurnDeg * kZPi / 180.0);
}


// The frame of the turn at point i: the directions from half a pitch
// before it and to half a pitch after it, or, where the CL turns less
// there, from a pitch before to a pitch after: a level cut between scan
// lines turns its corner in a few bends, each less than the least turn
// within half the pitch, and leaves a patch all the same. The plane of
// such a spread turn is still the one within half a pitch (a pitch off,
// the level may climb a face the turn does not lie on), when the CL bends
// there at all. False when it turns less than the least turn both ways.
bool TurnFrame(const Step& st, const NSplbfEltPPts* e, int n, bool loop, int i, Frame* f) {
  double a[3], c[3], a0[3] = {}, c0[3] = {};
  const bool nearTurn = TurnsBy(e, n, loop, i, 0.5 * st.pitch, a0, c0);
  if (nearTurn) {
    std::memcpy(a, a0, sizeof a);
    std::memcpy(c, c0, sizeof c);
  } else if (!TurnsBy(e, n, loop, i, st.pitch, a, c)) {
    return false;
  }
  zqVecCross(a, c, f->n);
  if (!Normalize(f->n)) return false;
  double n0[3];
  zqVecCross(a0, c0, n0);
  // a0 and c0 are set when the CL reaches half a pitch both ways (it
  // does, as it reaches a pitch); a bend of less than a degree gives no
  // plane.
  if (!nearTurn && zqLen3(n0) > std::sin(kZPi / 180.0) && zqDot3(n0, f->n) > 0.0) {
    Normalize(n0);
    std::memcpy(f->n, n0, sizeof n0);
  }
  const double* v = LoopPoint(e, n, i);
  std::memcpy(f->o, v, sizeof f->o);
  zqvt01(3, a, c, f->e1);
  if (!nearTurn) {
    // The bisector, in the plane taken.
    const double along = zqDot3(f->e1, f->n);
    for (int k = 0; k < 3; ++k) f->e1[k] -= along * f->n[k];
  }
  if (!Normalize(f->e1)) return false;
  f->e2[0] = f->n[1] * f->e1[2] - f->n[2] * f->e1[1];
  f->e2[1] = f->n[2] * f->e1[0] - f->n[0] * f->e1[2];
  f->e2[2] = f->n[0] * f->e1[1] - f->n[1] * f->e1[0];
  return true;
}

// The turn's frame laid in the plane of the ground on its outer side, as
// the tool dropped there finds it: half a pitch out along the outer
// bisector in plan and half a pitch to either side, and a pitch out. A
// turn spread over a fold (the CL coming down a face onto a floor and
// turning there) spans a plane that tilts far from both faces, whose grid
// passes under the floor beside the turn and finds the patch there open.
// False when a drop fails, the turn does not stand on that ground's plane
// (within TOLERANCE), or the plane is the span's own (within
// kSamePlaneDeg).
bool GroundFrame(const Step& st, const Frame& span, Frame* f) {
  NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  if (cal == nullptr || NSkvnxPrmSet.tarShpSP == nullptr) return false;
  double b[2] = {span.e1[0], span.e1[1]};
  const double bl = std::hypot(b[0], b[1]);
  if (bl < 1.0e-6) return false;
  b[0] /= bl;
  b[1] /= bl;
  const double h = 0.5 * st.pitch;
  const double* o = span.o;
  NSplbfPlyLPnt base{};
  std::memcpy(base.cpntA, o, sizeof base.cpntA);
  NSplbfPlyLPnt pr[3];
  // Two probes half a pitch to either side of the bisector, one a pitch
  // out along it.
  for (int k = 0; k < 3; ++k) {
    const double side = k == 1 ? 0.0 : (k - 1) * h, out = k == 1 ? 2.0 * h : h;
    prj::ProbeAt(base, o[0] + out * b[0] - side * b[1], o[1] + out * b[1] + side * b[0], &pr[k]);
  }
  if (prj::DropWholeTool(NSkvnxPrmSet.tarShpSP, cal, 3, pr) < 0) return false;
  for (const NSplbfPlyLPnt& q : pr) {
    if (q.cpntA[2] < -1.0e8) return false;
  }
  double u[3], v[3], w[3];
  zqvt01(3, pr[2].cpntA, pr[0].cpntA, u);
  zqvt01(3, pr[1].cpntA, pr[0].cpntA, v);
  zqVecCross(u, v, f->n);
  if (!Normalize(f->n)) return false;
  if (f->n[2] < 0.0) {
    for (double& x : f->n) x = -x;
  }
  // The turn stands on that ground (not on another face beside it).
  zqvt01(3, o, pr[1].cpntA, w);
  if (std::fabs(zqDot3(w, f->n)) > Tol()) return false;
  if (std::fabs(zqDot3(f->n, span.n)) > std::cos(kSamePlaneDeg * kZPi / 180.0)) return false;
  std::memcpy(f->o, o, sizeof f->o);
  std::memcpy(f->e1, span.e1, sizeof f->e1);
  const double along = zqDot3(f->e1, f->n);
  for (int k = 0; k < 3; ++k) f->e1[k] -= along * f->n[k];
  if (!Normalize(f->e1)) return false;
  zqVecCross(f->n, f->e1, f->e2);
  return true;
}

// The segments of the CL within reach of the turn, in its frame. 0; -1
// memory.
int GatherSegs(Step& st, const Frame& f) {
  const NSkvnfCLInfHed* h = st.inf;
  const double reach = st.half * st.grid + st.thr;
  st.numSeg = 0;
  for (int k = st.segFirst; k < h->numCL; ++k) {
    const NSkvnfCLInf& c = h->clInfA[k];
    const NSplbfEltPPts* e = c.clPtrSP;
    if (e == nullptr || e->pntsSP == nullptr || e->numPnt < 1) continue;
    // Each point is taken into the frame once: a segment's end is the
    // next one's start.
    double next[3];
    Local(f, e->pntsSP[0].cpntA, next);
    for (int i = 0; i < e->numPnt; ++i) {
      CornerSeg s;
      std::memcpy(s.a, next, sizeof next);
      if (i + 1 < e->numPnt) Local(f, e->pntsSP[i + 1].cpntA, next);
      std::memcpy(s.b, next, sizeof next);
      if (CornerSegDistance(s, 0.0, 0.0) > reach) continue;
      s.entry = k;
      if (!PushSeg(st, s)) return -1;
    }
  }
  return 0;
}

// The grid point of the outer side farthest from every CL beyond the
// threshold, looked for along rays out of the turn up to the next CL
// each meets; false when there is none.
bool Seed(Step& st, int* ci, int* cj) {
  double best = st.thr;
  // A point within this of a CL is neither away from the turn's CL nor
  // beyond the threshold: its exact distance is not needed.
  const double near = std::fmin(st.thr, 0.25 * st.pitch);
  for (int k = -4; k <= 4; ++k) {
    const double ang = k * 15.0 * kZPi / 180.0;
    const double du = std::cos(ang), dv = std::sin(ang);
    bool away = false;
    for (int s = 1; s < st.half; ++s) {
      const int i = static_cast<int>(std::lround(s * du)), j = static_cast<int>(std::lround(s * dv));
      const double d = Nearest(st, i * st.grid, j * st.grid, near);
      if (d > 0.25 * st.pitch) away = true;
      else if (away) break;  // the ray met the next CL
      if (d > best) best = d, *ci = i, *cj = j;
    }
  }
  return best > st.thr;
}

// The patch that holds grid point (ci, cj): its points in st.queue, their
// number in *numP. False when it reaches the grid's edge.
bool Patch(Step& st, int ci, int cj, int* numP) {
  const int w = 2 * st.half + 1;
  std::memset(st.state, 0, static_cast<std::size_t>(w) * static_cast<std::size_t>(w));
  int head = 0, tail = 0;
  st.state[(cj + st.half) * w + ci + st.half] = 1;
  st.queue[tail++] = (cj + st.half) * w + ci + st.half;
  const int di[4] = {1, -1, 0, 0}, dj[4] = {0, 0, 1, -1};
  while (head < tail) {
    const int cell = st.queue[head++];
    const int i = cell % w - st.half, j = cell / w - st.half;
    for (int k = 0; k < 4; ++k) {
      const int ni = i + di[k], nj = j + dj[k];
      if (ni * ni + nj * nj > st.half * st.half) return false;  // open
      const int nc = (nj + st.half) * w + ni + st.half;
      if (st.state[nc] != 0) continue;
      const bool uncut = Nearest(st, ni * st.grid, nj * st.grid, st.thr) > st.thr;
      st.state[nc] = uncut ? 1 : 2;
      if (uncut) st.queue[tail++] = nc;
    }
  }
  *numP = tail;
  return true;
}

// The end of the step from the turn: the direction to the patch's centre,
// as far as the patch needs to come within half the pitch of the step.
void StepEnd(const Step& st, int num, double* du, double* dv, double* len) {
  const int w = 2 * st.half + 1;
  double cu = 0.0, cv = 0.0;
  for (int k = 0; k < num; ++k) {
    cu += (st.queue[k] % w - st.half) * st.grid;
    cv += (st.queue[k] / w - st.half) * st.grid;
  }
  const double cl = std::hypot(cu, cv);
  *du = cl > 0.0 ? cu / cl : 1.0;
  *dv = cl > 0.0 ? cv / cl : 0.0;
  // Between the grid points the patch reaches a little farther.
  const double rc = 0.5 * st.pitch - 0.75 * st.grid;
  double s = st.grid;
  for (int k = 0; k < num; ++k) {
    const double u = (st.queue[k] % w - st.half) * st.grid;
    const double v = (st.queue[k] / w - st.half) * st.grid;
    const double t = u * *du + v * *dv;
    const double off = std::fabs(-u * *dv + v * *du);
    const double need = off < rc ? t - std::sqrt(rc * rc - off * off) : t;
    if (need > s) s = need;
  }
  *len = s;
}

// The step's points in the turn's plane, from the turn (kept as it is) to
// the end, on a wall standing straight up that the scan model holds
// through each of them: the plane is the wall's, and the wall between
// the scan lines is their chord. False when a point leaves the wall.
bool WallStep(const Step& st, const Frame& f, double du, double dv, double len, int num,
              NSplbfPlyLPnt* pts) {
  if (st.ucr == nullptr || std::fabs(f.n[2]) > 1.0e-6) return false;
  std::memset(pts, 0, static_cast<std::size_t>(num) * sizeof *pts);
  for (int k = 0; k < num; ++k) {
    const double s = len * k / (num - 1);
    for (int c = 0; c < 3; ++c) pts[k].cpntA[c] = f.o[c] + s * (du * f.e1[c] + dv * f.e2[c]);
    pts[k].xyA[0] = pts[k].cpntA[0];
    pts[k].xyA[1] = pts[k].cpntA[1];
    if (OnScanWall(st.ucr, pts[k].cpntA) != 1) return false;
  }
  return true;
}

// The step's points dropped with the whole tool at their places in plan,
// from the turn (kept as it is) to the end; on a wall, in its plane
// (WallStep). False when the drop fails or the step would climb or fall
// steeper than it runs (a wall or an edge between): such a step is left.
bool DropStep(const Step& st, const Frame& f, double du, double dv, double len, int num,
              NSplbfPlyLPnt* pts) {
  if (WallStep(st, f, du, dv, len, num, pts)) return true;
  NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  if (cal == nullptr || NSkvnxPrmSet.tarShpSP == nullptr) return false;
  std::memset(pts, 0, static_cast<std::size_t>(num) * sizeof *pts);
  for (int k = 0; k < num; ++k) {
    const double s = len * k / (num - 1);
    for (int c = 0; c < 3; ++c) pts[k].cpntA[c] = f.o[c] + s * (du * f.e1[c] + dv * f.e2[c]);
    if (k > 0) pts[k].cpntA[2] = -1.0e9;
    pts[k].xyA[0] = pts[k].cpntA[0];
    pts[k].xyA[1] = pts[k].cpntA[1];
  }
  if (prj::DropWholeTool(NSkvnxPrmSet.tarShpSP, cal, num - 1, pts + 1) < 0) return false;
  for (int k = 1; k < num; ++k) {
    const double* a = pts[k - 1].cpntA;
    const double* b = pts[k].cpntA;
    if (b[2] < -1.0e8 || std::fabs(b[2] - a[2]) > zqDistXY(a, b)) return false;
  }
  return true;
}

// Whether the move from a to b passes points from to to (less one) of pts
// within dev.
bool Passes(const double* a, const double* b, const NSplbfPlyLPnt* pts, int from, int to,
            double dev) {
  const double d[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
  const double dd = zqDot3(d, d);
  for (int j = from; j < to; ++j) {
    const double* p = pts[j].cpntA;
    const double w[3] = {p[0] - a[0], p[1] - a[1], p[2] - a[2]};
    const double t = dd > 0.0 ? zqDot3(w, d) / dd : 0.0;
    const double r[3] = {w[0] - t * d[0], w[1] - t * d[1], w[2] - t * d[2]};
    if (zqLen3(r) > dev) return false;
  }
  return true;
}

// Leaves out the step's points that lie within dev of the straight move
// that passes them by: the points kept move to the front (the first and
// the last always), their number returned.
int Thin(NSplbfPlyLPnt* pts, int num, double dev) {
  int kept = 1, last = 0;  // pts[kept - 1] holds point last
  for (int k = 2; k < num; ++k) {
    if (Passes(pts[kept - 1].cpntA, pts[k].cpntA, pts, last + 1, k, dev)) continue;
    pts[kept++] = pts[k - 1];
    last = k - 1;
  }
  pts[kept++] = pts[num - 1];
  return kept;
}

// The detour into the CL after its point i: out along the step's points
// and back to the turn. The number of points put in; -1 memory.
int Detour(NSplbfEltPPts* e, int i, const NSplbfPlyLPnt* pts, int num) {
  const int m = num - 1, add = 2 * m, n = e->numPnt;
  auto* out = static_cast<NSplbfPlyLPnt*>(
      BmAllocAry(kUid, static_cast<std::int64_t>(n) + add, sizeof(NSplbfPlyLPnt)));
  if (out == nullptr) return -1;
  std::memcpy(out, e->pntsSP, static_cast<std::size_t>(i + 1) * sizeof *out);
  const NSplbfPlyLPnt& turn = e->pntsSP[i];
  for (int k = 0; k < add; ++k) {
    // Out to the step's end, then back through the same points.
    const int j = k < m ? k + 1 : add - k - 1;
    NSplbfPlyLPnt& q = out[i + 1 + k];
    q = turn;
    if (j == 0) continue;
    std::memcpy(q.cpntA, pts[j].cpntA, sizeof q.cpntA);
    std::memcpy(q.tpntA, pts[j].cpntA, sizeof q.tpntA);
    q.xyA[0] = q.cpntA[0];
    q.xyA[1] = q.cpntA[1];
  }
  std::memcpy(out + i + 1 + add, e->pntsSP + i + 1,
              static_cast<std::size_t>(n - i - 1) * sizeof *out);
  BmFreeArea(e->pntsSP);
  e->pntsSP = out;
  e->numPnt = n + add;
  EltEnds(e);
  return add;
}

// The corner step at point i of CL e (a loop of n points, or open): the
// number of points put into e; negative on failure.
int CornerAt(Step& st, NSplbfEltPPts* e, int n, bool loop, int i) {
  Frame f;
  if (!TurnFrame(st, e, n, loop, i, &f)) return 0;
  if (GatherSegs(st, f) != 0) return -1;
  int ci = 0, cj = 0, num = 0;
  if (!Seed(st, &ci, &cj) || !Patch(st, ci, cj, &num) || num == 0) {
    // The patch looked for again on the ground beside the turn.
    Frame g;
    if (!GroundFrame(st, f, &g)) return 0;
    f = g;
    if (GatherSegs(st, f) != 0) return -1;
    num = 0;
    if (!Seed(st, &ci, &cj) || !Patch(st, ci, cj, &num) || num == 0) return 0;
  }
  NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  const double tol = Tol(), r = cal != nullptr ? cal->toolRad : 0.0;
  const double q = tol * (2.0 * r - tol);
  double spacing = 0.125 * st.pitch;
  if (q > 0.0 && std::sqrt(q) < spacing) spacing = std::sqrt(q);
  // Where CORNER rounds the levels' turns, the patch beyond a round turn
  // inside a sharp one can be wider than one step clears: it takes another
  // step towards what the steps so far leave, each from the turn and back.
  // (A sharp turn's patch, about 0.59 of the pitch, is cleared by one.)
  const int steps = NSkvnxClpRad[2] > 0.0 ? kMostSteps : 1;
  int added = 0;
  for (int step = 0; step < steps && num > 0; ++step) {
    double du = 1.0, dv = 0.0, len = 0.0;
    StepEnd(st, num, &du, &dv, &len);
    int num2 = static_cast<int>(std::ceil(len / spacing)) + 1;
    if (num2 < 2) num2 = 2;
    auto* pts = static_cast<NSplbfPlyLPnt*>(BmAllocAry(kUid, num2, sizeof(NSplbfPlyLPnt)));
    if (pts == nullptr) return -2;
    int rc = 0;
    if (DropStep(st, f, du, dv, len, num2, pts)) rc = Detour(e, i, pts, Thin(pts, num2, 0.25 * tol));
    BmFreeArea(pts);
    if (rc < 0) return rc;
    if (rc == 0) break;
    added += rc;
    // The step, in the turn's plane, among the CL the patch is measured
    // against; the patch's points it leaves farther off stay. They lie
    // beyond the threshold from every other segment already, so only the
    // step's distance is measured.
    const CornerSeg along{{0.0, 0.0, 0.0}, {len * du, len * dv, 0.0}, -1};
    if (!PushSeg(st, along)) return -2;
    const int w = 2 * st.half + 1;
    int left = 0;
    for (int k = 0; k < num; ++k) {
      const int cell = st.queue[k];
      const double u = (cell % w - st.half) * st.grid, v = (cell / w - st.half) * st.grid;
      if (CornerSegDistance(along, u, v) > st.thr) st.queue[left++] = cell;
    }
    num = left;
  }
  return added;
}

}  // namespace

int CornerSteps(NSkvnfCLInfHed* inf, int examFirst, int examEnd, int segFirst,
                NSkvnfUnCutRegion* ucr) {
  if (inf == nullptr) return 0;
  const double pitch = NSkvnxClpRad[0];
  if (!(pitch > 0.0)) return 0;
  Step st{inf, segFirst, pitch, 0.5 * pitch + Tol(), pitch / kGridPerPitch,
          static_cast<int>(kReachPitch * kGridPerPitch)};
  st.ucr = ucr;
  const int w = 2 * st.half + 1;
  st.state = static_cast<std::uint8_t*>(BmAllocAry(kUid, static_cast<std::int64_t>(w) * w, 1));
  st.queue = static_cast<std::int32_t*>(
      BmAllocAry(kUid, static_cast<std::int64_t>(w) * w, sizeof(std::int32_t)));
  int rc = st.state != nullptr && st.queue != nullptr ? 0 : -2;
  for (int k = examFirst; rc == 0 && k < examEnd && k < inf->numCL; ++k) {
    const NSkvnfCLInf& c = inf->clInfA[k];
    NSplbfEltPPts* e = c.clPtrSP;
    if (c.clType == NSkvncCLHalfP || c.clType == NSkvncCLWork || e == nullptr ||
        e->pntsSP == nullptr || e->numPnt < 3)
      continue;
    const bool loop = zqDist3(e->pntsSP[0].cpntA, e->pntsSP[e->numPnt - 1].cpntA) < Dist();
    // The points put in are passed over; a loop's last point repeats its
    // first.
    for (int i = loop ? 0 : 1; rc >= 0 && i < e->numPnt - 1; ++i) {
      rc = CornerAt(st, e, loop ? e->numPnt - 1 : e->numPnt, loop, i);
      if (rc > 0) i += rc;
    }
    if (rc > 0) rc = 0;
  }
  if (st.segs != nullptr) BmFreeArea(st.segs);
  if (st.state != nullptr) BmFreeArea(st.state);
  if (st.queue != nullptr) BmFreeArea(st.queue);
  return rc;
}

}  // namespace clm
