// Side corners and base-line points of 3D areas: the direction code and
// start cut point of every side of the projected outline (the four corners
// of a RECT area), the points of one side laid onto the model and thinned,
// and the counting points of an offset point line for PITCH_TYPE NUM.
#include <cmath>
#include <cstdio>
#include <cstring>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "base/bm_area_set.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/offset/nskvn_ofs_internal.h"
#include "projection/nsprj.h"
#include "projection/whole_tool_drop.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

constexpr double kTie = 1e-4;  // squared distances closer than this tie

double D2(const double* a, const double* b) {
  return (a[0] - b[0]) * (a[0] - b[0]) + (a[1] - b[1]) * (a[1] - b[1]) +
         (a[2] - b[2]) * (a[2] - b[2]);
}

// Number of links a walk of the shape's chain may take before it must have
// met its end: one full turn.
int Bound(const NSkvnfShpAr* shp) { return shp->numpnt + 1; }

// The input position at the start (end false) or end of an input shape,
// given its direction flag.
const double* ShapeEnd(const NSkvnfShpAr* shp, bool end) {
  const NSkvnfArePnt* p = (shp->dirflg == 0) == end ? shp->pntLstSP : shp->pntFstSP;
  return p != nullptr ? p->pnt : nullptr;
}

// Nearest cut point to pos on the chain from `from` to its end (then the
// chain's first point when wrapFirst). strict: a point wins only when nearer
// than the best by more than the tie; otherwise nearer or tying wins.
NSkvnfArePnt* Nearest(const NSkvnfShpAr* shp, NSkvnfArePnt* from, const double* pos, bool strict,
                      bool wrapFirst) {
  NSkvnfArePnt* best = nullptr;
  double bd = 1.0e9;
  auto look = [&](NSkvnfArePnt* p) {
    const double d = D2(p->pnt, pos);
    if (strict ? d < bd - kTie : (d < bd || std::fabs(d - bd) < kTie)) {
      best = p;
      bd = d;
    }
  };
  int n = 0;
  for (NSkvnfArePnt* p = from; p != nullptr && n < Bound(shp); p = p->nxvSP, ++n) look(p);
  if (wrapFirst && shp->pntFstSP != nullptr) look(shp->pntFstSP);
  return best;
}

// A base-line point made from cut point c: a plain cutting point at its
// tool centre.
void MakePoint(const NSkvnfArePnt* c, NSplbfPlyLPnt* q) { mch::PlainCutPoint(c->ofp, q); }

// Whether cut point c's touch is known: it lies the offset radius from its
// tool centre. The points the smoothing puts on chords carry none: their
// touch is left at the origin, which may well lie about the offset radius
// from their centres where the part stands round the origin. A touch at
// the origin counts only under its centre, as a tool resting there on a
// level face gives it.
bool KnownTouch(const NSkvnfArePnt* c, const NSkvnfCalCnd* cal) {
  if (c->pnt[0] == 0.0 && c->pnt[1] == 0.0 && c->pnt[2] == 0.0 &&
      std::hypot(c->ofp[0], c->ofp[1]) > cal->tol)
    return false;
  const double R = cal->toolRad + cal->thick;
  return std::fabs(zqDist3(c->ofp, c->pnt) - R) <= 0.1 * R + cal->tol;
}

void TakeBox(double* box, const double* c) {
  for (int k = 0; k < 3; ++k) {
    if (c[k] < box[2 * k]) box[2 * k] = c[k];
    if (c[k] > box[2 * k + 1]) box[2 * k + 1] = c[k];
  }
}

int Bas02Fail(int st, const char* cause) {
  BdgErrSts(st);
  std::printf("\n### NSkvnCreBas02 ERROR(%d): %s\n", st, cause);
  return st;
}
int Bas02Ret(int st, int ret) {
  BdgErrSts(st);
  std::printf("\n### NSkvnCreBas02 ERROR(%d): ret = %d \n", st, ret);
  return st;
}

// Thins by TOLERANCE: the first point, every following point up to the last
// but one at least TOLERANCE from the last kept one, and the last point in
// place of the last kept one when closer than TOLERANCE to it.
int ThinByTolerance(std::int32_t uid, int n, const NSplbfPlyLPnt* line, double tol, int* numP,
                    NSplbfPlyLPnt** outP) {
  auto* out = static_cast<NSplbfPlyLPnt*>(BmAllocAry(uid, n, sizeof(NSplbfPlyLPnt)));
  if (out == nullptr) return -1;
  int m = 0;
  out[m++] = line[0];
  for (int i = 1; i + 1 < n; ++i) {
    if (D2(line[i].cpntA, out[m - 1].cpntA) >= tol * tol) out[m++] = line[i];
  }
  if (n > 1) {
    if (D2(line[n - 1].cpntA, out[m - 1].cpntA) < tol * tol)
      out[m - 1] = line[n - 1];
    else
      out[m++] = line[n - 1];
  }
  if (m < n) {
    void* r = BmReallocAry(out, m, sizeof(NSplbfPlyLPnt));
    if (r == nullptr) {
      BmFreeArea(out);
      return -1;
    }
    out = static_cast<NSplbfPlyLPnt*>(r);
  }
  *numP = m;
  *outP = out;
  return 0;
}

// Puts back into thin (tn points, thinned from the n points of the closed
// loop line) the points whose chord passes them on the side away from the
// area by more than slack: the thinning takes chords up to TOLERANCE off
// the loop either way, and where the loop curves round what is not the
// area (an island's round, a concave stretch of the outline) the chord
// cuts into it, and the levels that end on the loop end there. The loop's
// turn (its signed area in plan) and areaOutside tell which side the area
// lies on. 0; -1 no memory (thin left as it was).
int KeepAreaSide(std::int32_t uid, int n, const NSplbfPlyLPnt* line, bool areaOutside, double slack,
                 int* tnP, NSplbfPlyLPnt** thinP) {
  const int tn = *tnP;
  const NSplbfPlyLPnt* thin = *thinP;
  if (n < 3 || tn < 2 || tn >= n) return 0;
  double twice = 0.0;
  for (int i = 0; i < n; ++i) {
    const double* a = line[i].cpntA;
    const double* b = line[(i + 1) % n].cpntA;
    twice += a[0] * b[1] - a[1] * b[0];
  }
  if (twice == 0.0) return 0;
  // +1 when the area lies left of the loop's way, -1 right of it.
  const double left = (twice > 0.0) != areaOutside ? 1.0 : -1.0;
  BmAreaSet held{uid};
  auto* keep = held.Take<std::uint8_t>(n);
  auto* stack = held.Take<std::int32_t>(2 * n);
  if (keep == nullptr || stack == nullptr) return -1;
  for (int i = 0; i < n; ++i) keep[i] = 0;
  // The kept points in the line, in order (a thinning keeps them as they were).
  int j = 0;
  for (int k = 0; k < tn; ++k, ++j) {
    while (j < n && std::memcmp(line[j].cpntA, thin[k].cpntA, sizeof thin[k].cpntA) != 0) ++j;
    if (j == n) return 0;
    keep[j] = 1;
  }
  int top = 0, added = 0;
  for (int a = 0, b = 1; b < n; ++b) {
    if (keep[b] == 0) continue;
    if (b > a + 1) {
      stack[top++] = a;
      stack[top++] = b;
    }
    a = b;
  }
  while (top > 0) {
    const int b = stack[--top], a = stack[--top];
    const double* p = line[a].cpntA;
    const double* q = line[b].cpntA;
    const double ux = q[0] - p[0], uy = q[1] - p[1], l = std::hypot(ux, uy);
    if (!(l > 0.0)) continue;
    int worst = -1;
    double most = slack;
    for (int i = a + 1; i < b; ++i) {
      const double* c = line[i].cpntA;
      // How far the chord passes c on the side away from the area.
      const double off = left * (ux * (c[1] - p[1]) - uy * (c[0] - p[0])) / l;
      if (off > most) most = off, worst = i;
    }
    if (worst < 0) continue;
    keep[worst] = 1;
    ++added;
    if (worst > a + 1) stack[top++] = a, stack[top++] = worst;
    if (b > worst + 1) stack[top++] = worst, stack[top++] = b;
  }
  if (added == 0) return 0;
  auto* out = static_cast<NSplbfPlyLPnt*>(BmAllocAry(uid, tn + added, sizeof(NSplbfPlyLPnt)));
  if (out == nullptr) return -1;
  int m = 0;
  for (int i = 0; i < n; ++i) {
    if (keep[i] != 0) out[m++] = line[i];
  }
  BmFreeArea(*thinP);
  *thinP = out;
  *tnP = m;
  return 0;
}

// ---------------------------------------------------------------------------
// Corners of the area outline between two cut points
// ---------------------------------------------------------------------------
//
// Cut points lie on the scan lines only: two neighbours of the chain on
// either side of a corner of the outline, joined straight, cut the corner
// between their scan lines, and the tool never reaches the corner of the
// area it could. Such a corner is put back between them, as the point where
// the tool touches the outline's vertex.

constexpr double kMinTurnSin = 0.1;  // sine of the smallest turn that is a corner
constexpr int kCornerDrops = 4;      // drops to bring a corner's touch onto it

// The outline in plan: the valid points of the area shape in list order,
// repeats left out, closed implicitly.
struct Outline {
  int n = 0;
  double (*xy)[2] = nullptr;
};

int TakeOutline(BmAreaSet* held, const NSkvnfShpAr* shp, Outline* o) {
  o->n = 0;
  o->xy = nullptr;
  if (shp == nullptr || shp->numpnt < 3) return 0;
  o->xy = held->Take<double[2]>(shp->numpnt);
  if (o->xy == nullptr) return -1;
  int k = 0;
  for (const NSkvnfArePnt* p = shp->pntFstSP; p != nullptr && k < shp->numpnt; p = p->nxtSP, ++k) {
    if (p->pF == 0) continue;
    if (o->n > 0 && std::fabs(p->pnt[0] - o->xy[o->n - 1][0]) <= 1e-9 &&
        std::fabs(p->pnt[1] - o->xy[o->n - 1][1]) <= 1e-9)
      continue;
    o->xy[o->n][0] = p->pnt[0];
    o->xy[o->n][1] = p->pnt[1];
    ++o->n;
  }
  while (o->n > 1 && std::fabs(o->xy[0][0] - o->xy[o->n - 1][0]) <= 1e-9 &&
         std::fabs(o->xy[0][1] - o->xy[o->n - 1][1]) <= 1e-9)
    --o->n;
  if (o->n < 3) o->n = 0;
  return 0;
}

// Squared plan distance of p from the segment a-b.
double SegGap2(const double* a, const double* b, const double* p) {
  const double ex = b[0] - a[0], ey = b[1] - a[1];
  const double l2 = ex * ex + ey * ey;
  double t = l2 > 0.0 ? ((p[0] - a[0]) * ex + (p[1] - a[1]) * ey) / l2 : 0.0;
  t = std::fmin(1.0, std::fmax(0.0, t));
  const double dx = a[0] + t * ex - p[0], dy = a[1] + t * ey - p[1];
  return dx * dx + dy * dy;
}

// The outline segment nearest to p in plan, when it lies within tol; -1
// when none does.
int NearSeg(const Outline& o, const double* p, double tol) {
  int best = -1;
  double bd = tol * tol;
  for (int j = 0; j < o.n; ++j) {
    const double d = SegGap2(o.xy[j], o.xy[(j + 1) % o.n], p);
    if (d <= bd) {
      best = j;
      bd = d;
    }
  }
  return best;
}

// Whether p lies inside the outline in plan (crossing number).
bool InsideOutline(const Outline& o, const double* p) {
  bool in = false;
  for (int j = 0, i = o.n - 1; j < o.n; i = j++) {
    const double* a = o.xy[i];
    const double* b = o.xy[j];
    if ((a[1] > p[1]) != (b[1] > p[1]) &&
        p[0] < a[0] + (p[1] - a[1]) * (b[0] - a[0]) / (b[1] - a[1]))
      in = !in;
  }
  return in;
}

// The vertex v at which the outline turns between its segment sa (near ta)
// and its segment sb (near tb): the crossing of the two segments' lines,
// when the turn is a corner, the crossing lies within tol of a vertex of the
// shorter walk of the outline from one segment to the other, and farther
// than tol / 2 from the chord ta-tb.
bool OutlineCorner(const Outline& o, int sa, int sb, const double* ta, const double* tb, double tol,
                   double* v) {
  if (sa < 0 || sb < 0 || sa == sb) return false;
  const double* a0 = o.xy[sa];
  const double* a1 = o.xy[(sa + 1) % o.n];
  const double* b0 = o.xy[sb];
  const double* b1 = o.xy[(sb + 1) % o.n];
  double ua[2] = {a1[0] - a0[0], a1[1] - a0[1]}, ub[2] = {b1[0] - b0[0], b1[1] - b0[1]};
  const double la = std::hypot(ua[0], ua[1]), lb = std::hypot(ub[0], ub[1]);
  if (la <= 0.0 || lb <= 0.0) return false;
  for (int k = 0; k < 2; ++k) ua[k] /= la, ub[k] /= lb;
  const double cr = ua[0] * ub[1] - ua[1] * ub[0];
  if (std::fabs(cr) < kMinTurnSin) return false;
  const double s = ((b0[0] - a0[0]) * ub[1] - (b0[1] - a0[1]) * ub[0]) / cr;
  v[0] = a0[0] + s * ua[0];
  v[1] = a0[1] + s * ua[1];
  const int fwd = (sb - sa + o.n) % o.n;
  const bool forward = fwd <= o.n - fwd;
  const int steps = forward ? fwd : o.n - fwd;
  bool onVertex = false;
  for (int k = 1; k <= steps && !onVertex; ++k) {
    const double* w = forward ? o.xy[(sa + k) % o.n] : o.xy[(sb + k) % o.n];
    onVertex = std::hypot(w[0] - v[0], w[1] - v[1]) <= tol;
  }
  return onVertex && SegGap2(ta, tb, v) > 0.25 * tol * tol;
}

// Whether the path is 5-axis: a point of its base line is then the centre
// of the ball the scan model is built on, and the posture stage puts a
// flat or bull-nose end's tip on that ball's touch point, square to the
// posture the scan model gives there. Its corners are put back for a flat
// or bull-nose end only, where the ball rests below the end's tip
// (BallCentres).
bool Posed() {
  const NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
  return slv != nullptr && slv->pthAxis == 5;
}

// The corner or vertex points q[i] with ok[i] set, which the whole tool's
// drop put (reference point and touch), given the height of the ball the
// scan model is built on, whose centres the rest of the line's points are:
// the levels after the line are traced at the pitch from it over that
// model, and a point left at the end's own height, below the model, would
// leave them unclipped round it. On a 3-axis path of a flat or bull-nose
// end the point keeps its place in plan and takes the height of the centre
// of the ball of the tool's radius resting there upright (the drop again
// stands the end at its own point). On a 5-axis path a ball centre takes
// the point's place where the ball with its lowest point at the end's tip
// rests there (it clears the part, and lowered by more than TOLERANCE / 4
// it would not). Upright, that ball stands above the end (its flat and
// rounded corner) everywhere but at the tip's centre, and the end clears
// the part: a ball that rests touches at its lowest point, so its posture
// is upright and the posture stage stands the end where the drop put it.
// Where the end rests on its rim or corner (on a slope, at an edge) the
// ball would float, and the end square to the posture at its touch would
// neither reach the corner nor keep inside the area: ok[i] is cleared. A
// ball end's drop is the ball's centre already (a 5-axis ball gets no
// such point). 0; -1 no memory; -2 the work meshes failed.
int BallCentres(std::int32_t uid, int m, NSplbfPlyLPnt* q, int* ok, double tol, bool posed) {
  NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  const NSprjfCalTool* t =
      cal != nullptr && cal->ctTlSetSP != nullptr ? cal->ctTlSetSP->calToolSP : nullptr;
  if (t == nullptr || NSkvnxPrmSet.tarShpSP == nullptr || mch::FlatTipRadius() <= 0.0) {
    for (int i = 0; i < m && posed; ++i) ok[i] = 0;
    return 0;
  }
  const double R = t->r1;
  const double rc = cal->ctTlSetSP->tltyp == NSPRJ_RADIUS ? t->r : 0.0;
  BmAreaSet held{uid};
  auto* low = held.Take<double[3]>(m);
  auto* axis = held.Take<double[3]>(m);
  auto* lift = held.Take<double>(m);
  if (low == nullptr || axis == nullptr || lift == nullptr) return -1;
  // Each ball, its lowest point given, tried a radius below its place
  // (the reference lies the corner radius above the tip), so that the lift
  // tells how far it stands clear as well.
  for (int i = 0; i < m; ++i) {
    low[i][0] = q[i].cpntA[0];
    low[i][1] = q[i].cpntA[1];
    low[i][2] = q[i].cpntA[2] - rc - R;
    axis[i][0] = axis[i][1] = 0.0;
    axis[i][2] = 1.0;
  }
  {
    const prj::CalToolScope fine(cal, -1.0);  // the whole-tool drops' meshes
    const int st = prjAxisLift(NSkvnxPrmSet.tarShpSP, cal, uid, m, low, axis, R, R, 2.0 * R, lift);
    if (st != 0) return st == -1 ? -1 : -2;
  }
  for (int i = 0; i < m; ++i) {
    if (ok[i] == 0) continue;
    if (!posed) {
      if (q[i].zchgflg == 1 && lift[i] > 0.0) q[i].cpntA[2] = low[i][2] + lift[i] + R;
      continue;
    }
    if (q[i].zchgflg != 1 || !(std::fabs(lift[i] - R) <= 0.25 * tol)) {
      ok[i] = 0;
      continue;
    }
    q[i].cpntA[2] += R - rc;
  }
  return 0;
}

// Drops the tool at the m corner points q (their C in plan where the tool
// is aimed first), moving each in plan until it touches within tol / 4 of
// its aim v; ok[i] becomes 1 for those that do. On a 3-axis path of a flat
// or bull-nose end the tool is the ball of its radius, which the rest of
// the base line's points are the centres of: the whole end touching the
// vertex would stand elsewhere wherever the face slopes (on its rim,
// uphill of the ball's centre), and the line would cut across the corner
// to it. On a 5-axis path the whole end is dropped: a flat tip lying on a
// level face touches it all over and reports any point of it: where the
// touch lies on the flat tip at the height level[i] of the touches on
// either side of the corner (NaN where they differ) and the aim lies
// under the flat tip too, the point touches at its aim. 0, or the drop's
// status.
int DropCorners(int m, NSplbfPlyLPnt* q, const double (*v)[2], const double* level, double tol,
                int* ok) {
  NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  if (cal == nullptr || NSkvnxPrmSet.tarShpSP == nullptr || cal->ctTlSetSP == nullptr ||
      cal->ctTlSetSP->calToolSP == nullptr)
    return 0;
  const double tip = mch::FlatTipRadius();
  const bool ball = tip > 0.0 && !Posed();
  const double flat = ball ? 0.0 : tip;
  for (int i = 0; i < m; ++i) ok[i] = 0;
  for (int r = 0; r < kCornerDrops; ++r) {
    for (int i = 0; i < m; ++i) q[i].cpntA[2] = -1.0e9;
    const int rc = ball ? prj::DropBall(NSkvnxPrmSet.tarShpSP, cal, m, q)
                        : prj::DropWholeTool(NSkvnxPrmSet.tarShpSP, cal, m, q);
    if (rc < 0) return rc;
    bool all = true;
    for (int i = 0; i < m; ++i) {
      const double ex = v[i][0] - q[i].tpntA[0], ey = v[i][1] - q[i].tpntA[1];
      ok[i] = q[i].zchgflg == 1 && std::hypot(ex, ey) <= 0.25 * tol ? 1 : 0;
      const double* c = q[i].cpntA;
      if (ok[i] == 0 && q[i].zchgflg == 1 && flat > 0.0 &&
          std::fabs(q[i].tpntA[2] - level[i]) <= 0.25 * tol &&
          std::hypot(q[i].tpntA[0] - c[0], q[i].tpntA[1] - c[1]) <= flat + 0.25 * tol &&
          std::hypot(v[i][0] - c[0], v[i][1] - c[1]) <= flat) {
        ok[i] = 1;
        q[i].tpntA[0] = v[i][0];
        q[i].tpntA[1] = v[i][1];
      }
      if (ok[i] != 0) continue;
      all = false;
      q[i].cpntA[0] += ex;
      q[i].cpntA[1] += ey;
    }
    if (all) break;
  }
  return 0;
}

// The base line of n points (made from the cut points src) with the outline's
// corners put back: where the outline turns at a vertex between the touch
// points of two cut points (the next one whose touch lies on the outline,
// passing over the points between: those the smoothing made, which carry no
// touch and lie on its chords round the corner, however many its passes
// made there, and at most kCornerGap whose touch lies off the outline), the
// point where the tool touches the vertex takes the place of those between.
// How many points the smoothing makes round a corner depends on where the
// scan lines cross its sides, not on the corner: a count of them would keep
// or lose the corner as the part stands to the axes. A loop (its last cut
// point its first) that starts among such points has the corner across its
// start put back too: it then starts and ends on that corner. The line is
// replaced when a corner was put in. 0; -1 memory; below -1 the drop failed.
constexpr int kCornerGap = 8;

int AddCorners(std::int32_t uid, const NSkvnfShpAr* outl, bool areaOutside,
               NSkvnfArePnt* const* src, int* nP, NSplbfPlyLPnt** lineP) {
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  const int n = *nP;
  if (outl == nullptr || cal == nullptr || n < 2) return 0;
  const bool posed = Posed();
  if (posed && mch::FlatTipRadius() <= 0.0) return 0;
  BmAreaSet held{uid};
  Outline o;
  if (TakeOutline(&held, outl, &o) != 0) return -1;
  if (o.n == 0) return 0;
  const double tol = cal->tol;
  const double near = 5.0 * tol + cal->dist;  // a cut point's touch from the outline
  int* seg = held.Take<int>(n);
  int* touch = held.Take<int>(n);
  int* at = held.Take<int>(n);
  int* to = held.Take<int>(n);
  auto* v = held.Take<double[2]>(n);
  auto* q = held.Take<NSplbfPlyLPnt>(n);
  int* ok = held.Take<int>(n);
  auto* level = held.Take<double>(n);
  if (seg == nullptr || touch == nullptr || at == nullptr || to == nullptr || v == nullptr ||
      q == nullptr || ok == nullptr || level == nullptr)
    return -1;
  for (int k = 0; k < n; ++k) {
    touch[k] = KnownTouch(src[k], cal) ? 1 : 0;
    seg[k] = touch[k] != 0 ? NearSeg(o, src[k]->pnt, near) : -1;
  }
  // The points of a loop are counted round it, its last one being its first.
  const bool loop = n > 3 && src[0] == src[n - 1];
  const int round = loop ? n - 1 : n;
  // The corner between cut points k and k2 (k2 after k, or across the start
  // of a loop), as candidate m.
  auto corner = [&](int k, int k2, int m) {
    if (!OutlineCorner(o, seg[k], seg[k2], src[k]->pnt, src[k2]->pnt, tol, v[m])) return false;
    // The touch is aimed tol / 2 inside the area, so that it stays there on
    // the true faces: towards the chord at a convex corner of the area (the
    // chord inside it), away from it at a concave one (the chord outside,
    // where the straight join would take the tool out of the area). The
    // area lies inside the outline, or outside it for an island.
    const double mid[2] = {0.5 * (src[k]->pnt[0] + src[k2]->pnt[0]),
                           0.5 * (src[k]->pnt[1] + src[k2]->pnt[1])};
    const double bl = std::hypot(mid[0] - v[m][0], mid[1] - v[m][1]);
    if (bl <= 0.0) return false;
    const double in = InsideOutline(o, mid) != areaOutside ? 1.0 : -1.0;
    // The points between stand in the corner the chord cuts off: no
    // farther from the chord than the corner is.
    const double reach = std::sqrt(SegGap2(src[k]->pnt, src[k2]->pnt, v[m])) + near;
    const int between = k2 > k ? k2 - k - 1 : round - 1 - k + k2;
    for (int t = 1; t <= between; ++t) {
      const int j = (k + t) % round;
      if (SegGap2(src[k]->ofp, src[k2]->ofp, src[j]->ofp) > reach * reach) return false;
    }
    for (int c = 0; c < 2; ++c) v[m][c] += in * 0.5 * tol * (mid[c] - v[m][c]) / bl;
    MakePoint(src[k], &q[m]);
    for (int c = 0; c < 2; ++c) {
      const double off =
          0.5 * (src[k]->ofp[c] - src[k]->pnt[c] + src[k2]->ofp[c] - src[k2]->pnt[c]);
      q[m].cpntA[c] = v[m][c] + off;
    }
    // The height of a level face round the corner: its touches on either
    // side lie at it.
    level[m] = std::fabs(src[k]->pnt[2] - src[k2]->pnt[2]) <= 0.25 * tol
                   ? 0.5 * (src[k]->pnt[2] + src[k2]->pnt[2])
                   : std::nan("");
    at[m] = k;
    to[m] = k2;
    return true;
  };
  int m = 0;
  for (int k = 0; k + 1 < n; ++k) {
    if (seg[k] < 0) continue;
    int k2 = k + 1, off = 0;
    for (; k2 < n && seg[k2] < 0 && off <= kCornerGap; ++k2) off += touch[k2];
    if (k2 >= n || seg[k2] < 0) continue;
    if (!corner(k, k2, m)) continue;
    ++m;
    k = k2 - 1;
  }
  // Across the start of a loop whose first point has no known touch: from
  // its last cut point that has one to its first.
  int wrap = -1;
  if (loop && seg[0] < 0) {
    int first = 0, last = round - 1;
    while (first < round && seg[first] < 0) ++first;
    while (last > first && seg[last] < 0) --last;
    int off = 0;
    for (int j = last + 1; j < round; ++j) off += touch[j];
    for (int j = 0; j < first; ++j) off += touch[j];
    if (first < last && off <= kCornerGap && corner(last, first, m))
      wrap = m++;
  }
  if (m == 0) return 0;
  if (const int rc = DropCorners(m, q, v, level, tol, ok); rc != 0) return rc < -1 ? rc : -2;
  if (const int rc = BallCentres(uid, m, q, ok, tol, posed); rc != 0) return rc == -1 ? -1 : -2;
  int add = 0;
  for (int i = 0; i < m; ++i) add += ok[i];
  if (add == 0) return 0;
  auto* out = static_cast<NSplbfPlyLPnt*>(BmAllocAry(uid, n + add + 1, sizeof(NSplbfPlyLPnt)));
  if (out == nullptr) return -1;
  // Flags as a cut point's; tool centre and touch as dropped.
  auto put = [&](int i, NSplbfPlyLPnt* p) {
    MakePoint(src[at[i]], p);
    std::memcpy(p->cpntA, q[i].cpntA, sizeof q[i].cpntA);
    std::memcpy(p->tpntA, q[i].tpntA, sizeof q[i].tpntA);
    p->xyA[0] = q[i].cpntA[0];
    p->xyA[1] = q[i].cpntA[1];
  };
  const bool wrapped = wrap >= 0 && ok[wrap] != 0;
  int w = 0, k = 0, end = n - 1;
  if (wrapped) {
    // The loop starts and ends on the corner across its start, the points
    // round it giving way.
    put(wrap, &out[w++]);
    k = to[wrap];
    end = at[wrap];
  }
  const int inner = wrap >= 0 ? wrap : m;
  for (int i = 0; i <= inner; ++i) {
    for (const int last = i < inner ? at[i] : end; k <= last; ++k) out[w++] = (*lineP)[k];
    if (i == inner || ok[i] == 0) continue;
    put(i, &out[w++]);
    k = to[i];  // the points on the chord give way to the corner
  }
  if (wrapped) put(wrap, &out[w++]);
  BmFreeArea(*lineP);
  *lineP = out;
  *nP = w;
  return 0;
}

// Drops the tool at the m vertex points q as DropCorners does. The flat of
// a flat or bull-nose end that comes to rest on a face touches it all over,
// and the drop reports any one point of it: a tool put with its centre at
// the vertex whose flat meets the face there (its touch at the height of its
// tip, the vertex under its flat) touches the vertex, wherever the touch is
// reported; the others are moved as the corners are.
int DropOnVertices(int m, NSplbfPlyLPnt* q, const double (*v)[2], double tol, int* ok) {
  NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  const double flat = mch::FlatTipRadius();
  const NSprjfCalTool* t =
      cal != nullptr && cal->ctTlSetSP != nullptr ? cal->ctTlSetSP->calToolSP : nullptr;
  // The vertices' own test stands in for the corners' level test.
  const double none[2] = {std::nan(""), std::nan("")};
  if (t == nullptr || NSkvnxPrmSet.tarShpSP == nullptr || flat <= tol) {
    return DropCorners(m, q, v, none, tol, ok);
  }
  NSplbfPlyLPnt first[2];
  for (int i = 0; i < m; ++i) first[i] = q[i];
  for (int i = 0; i < m; ++i) first[i].cpntA[2] = -1.0e9;
  if (const int rc = prj::DropWholeTool(NSkvnxPrmSet.tarShpSP, cal, m, first); rc < 0) return rc;
  int rest = 0;
  for (int i = 0; i < m; ++i) {
    // The tool's reference lies the corner radius above its tip.
    const double* c = first[i].cpntA;
    const double* p = first[i].tpntA;
    const bool onVertex = std::hypot(p[0] - v[i][0], p[1] - v[i][1]) <= 0.25 * tol;
    const bool onFlat = std::hypot(c[0] - v[i][0], c[1] - v[i][1]) + tol <= flat &&
                        std::fabs(p[2] - (c[2] - t->r)) <= 0.25 * tol;
    ok[i] = first[i].zchgflg == 1 && (onVertex || onFlat) ? 1 : 0;
    if (ok[i] != 0) q[i] = first[i];
    rest += 1 - ok[i];
  }
  if (rest == 0) return 0;
  // The others as the corners: dropped again and moved onto their vertex.
  NSplbfPlyLPnt again[2];
  double va[2][2];
  int at[2], oka[2] = {0, 0}, k = 0;
  for (int i = 0; i < m; ++i) {
    if (ok[i] != 0) continue;
    again[k] = q[i];
    va[k][0] = v[i][0];
    va[k][1] = v[i][1];
    at[k++] = i;
  }
  if (const int rc = DropCorners(k, again, va, none, tol, oka); rc != 0) return rc;
  for (int j = 0; j < k; ++j) {
    q[at[j]] = again[j];
    ok[at[j]] = oka[j];
  }
  return 0;
}

// The ends of a RECT side. Its corners are the cut points nearest to the
// rectangle's vertices among those whose touch is known, and the smoothing
// rounds the outline's corners between scan lines: the side then starts or
// ends short of its vertex, on the rounding or on the neighbouring side.
// The points before the first and after the last cut point touching the
// side give way to the point where the tool touches the vertex (aimed
// tol / 2 inside along the corner's bisector). quad: the side's start and
// end vertices, the vertex after its end and the one before its start.
// 0; -1 memory; below -1 the drop failed.
int AddSideEnds(std::int32_t uid, const double (*quad)[2], NSkvnfArePnt* const* src, int* nP,
                NSplbfPlyLPnt** lineP) {
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  const int n = *nP;
  if (quad == nullptr || cal == nullptr || n < 2) return 0;
  const bool posed = Posed();
  if (posed && mch::FlatTipRadius() <= 0.0) return 0;
  const double tol = cal->tol;
  const double near = 5.0 * tol + cal->dist;
  int first = -1, last = -1;
  for (int k = 0; k < n; ++k) {
    if (!KnownTouch(src[k], cal) || SegGap2(quad[0], quad[1], src[k]->pnt) > near * near) continue;
    if (first < 0) first = k;
    last = k;
  }
  if (first < 0) return 0;
  // The two ends: the vertex, its neighbours along the side and across it,
  // and the cut point next to it.
  const int endAt[2] = {first, last};
  const double* vtx[2][3] = {{quad[0], quad[1], quad[3]}, {quad[1], quad[0], quad[2]}};
  double v[2][2];
  NSplbfPlyLPnt q[2];
  int ok[2] = {0, 0};
  int m = 0, which[2] = {-1, -1};
  for (int e = 0; e < 2; ++e) {
    const double* a = vtx[e][0];
    const NSkvnfArePnt* c = src[endAt[e]];
    if (std::hypot(c->pnt[0] - a[0], c->pnt[1] - a[1]) <= tol) continue;  // on its vertex
    double bis[2] = {0.0, 0.0};
    for (int j = 1; j < 3; ++j) {
      const double ex = vtx[e][j][0] - a[0], ey = vtx[e][j][1] - a[1];
      const double l = std::hypot(ex, ey);
      if (l <= 0.0) continue;
      bis[0] += ex / l;
      bis[1] += ey / l;
    }
    const double bl = std::hypot(bis[0], bis[1]);
    if (bl <= 0.0) continue;
    v[m][0] = a[0] + 0.5 * tol * bis[0] / bl;
    v[m][1] = a[1] + 0.5 * tol * bis[1] / bl;
    MakePoint(c, &q[m]);
    for (int k = 0; k < 2; ++k) q[m].cpntA[k] = v[m][k] + c->ofp[k] - c->pnt[k];
    which[e] = m++;
  }
  if (m == 0) return 0;
  if (const int rc = DropOnVertices(m, q, v, tol, ok); rc != 0) return rc < -1 ? rc : -2;
  if (const int rc = BallCentres(uid, m, q, ok, tol, posed); rc != 0) return rc == -1 ? -1 : -2;
  const bool put0 = which[0] >= 0 && ok[which[0]] != 0;
  const bool put1 = which[1] >= 0 && ok[which[1]] != 0;
  if (!put0 && !put1) return 0;
  const int from = put0 ? first : 0, to = put1 ? last : n - 1;
  const int w = to - from + 1 + (put0 ? 1 : 0) + (put1 ? 1 : 0);
  auto* out = static_cast<NSplbfPlyLPnt*>(BmAllocAry(uid, w, sizeof(NSplbfPlyLPnt)));
  if (out == nullptr) return -1;
  int k = 0;
  auto put = [&](int i, const NSkvnfArePnt* c) {
    MakePoint(c, &out[k]);
    std::memcpy(out[k].cpntA, q[i].cpntA, sizeof q[i].cpntA);
    std::memcpy(out[k].tpntA, q[i].tpntA, sizeof q[i].tpntA);
    out[k].xyA[0] = q[i].cpntA[0];
    out[k].xyA[1] = q[i].cpntA[1];
    ++k;
  };
  if (put0) put(which[0], src[first]);
  for (int i = from; i <= to; ++i) out[k++] = (*lineP)[i];
  if (put1) put(which[1], src[last]);
  BmFreeArea(*lineP);
  *lineP = out;
  *nP = w;
  return 0;
}

}  // namespace

int NSkvnCreBas01(NSkvnfArea* area, int* ardir, NSkvnfArePnt** arpnt) {
  BDG_TRACE(BDG_ID_NSkvnCreBas01, "NSkvnCreBas01");
  const bool snap = bdg_trc.snapping();
  if (area == nullptr || ardir == nullptr || arpnt == nullptr || area->arshpSP == nullptr ||
      area->wkshpSP == nullptr)
    return -6;
  for (int i = 0; i < area->numshp; ++i) {
    ardir[i] = 0;
    arpnt[i] = nullptr;
  }
  const bool rect = area->areatyp == 1;
  int fstpos = -1;
  NSkvnfShpAr* outl = nullptr;
  if (rect) {
    if (area->numshp < 2) return -6;
    fstpos = 0;
    outl = &area->wkshpSP[1];
  } else {
    for (int i = 0; i < area->numshp && fstpos < 0; ++i) {
      if (area->wkshpSP[i].shptyp == 10) fstpos = i;
    }
    if (fstpos < 0) return -6;
    outl = &area->wkshpSP[fstpos];
  }
  const double* S = ShapeEnd(&area->arshpSP[fstpos], false);
  if (snap) {
    BdgSnpLinF("  fstpos = %d", fstpos);
    if (S != nullptr) BdgSnpLinF("  AREA ST:: %f, %f, %f", S[0], S[1], S[2]);
  }
  if (S == nullptr || outl->pntFstSP == nullptr) return -2;

  // The start cut point in two passes: the nearest, later ties winning;
  // then from the first point again, the last of the leading points that
  // tie with that distance.
  NSkvnfArePnt* st = Nearest(outl, outl->pntFstSP, S, false, false);
  if (st == nullptr) return -2;
  const double best = D2(st->pnt, S);
  int n = 0;
  for (NSkvnfArePnt* p = outl->pntFstSP; p != nullptr && n < Bound(outl); p = p->nxvSP, ++n) {
    const double d = D2(p->pnt, S);
    if (!(d < best || std::fabs(d - best) < kTie)) break;
    st = p;
  }
  if (snap) BdgSnpLinF("  BASE ST:: %f, %f, %f", st->ofp[0], st->ofp[1], st->ofp[2]);
  ardir[fstpos] = 0;
  arpnt[fstpos] = st;
  // The chain begins at the start cut point.
  if (st != outl->pntFstSP && outl->pntLstSP != nullptr) {
    NSkvnfArePnt* before = st->prvSP;
    outl->pntLstSP->nxvSP = outl->pntFstSP;
    outl->pntFstSP->prvSP = outl->pntLstSP;
    if (before != nullptr) before->nxvSP = nullptr;
    st->prvSP = nullptr;
    outl->pntLstSP = before;
    outl->pntFstSP = st;
  }
  if (area->areatyp == 3) ardir[fstpos] = 2;
  if (area->areatyp == 2) {
    ardir[fstpos] = 2;
    for (int j = fstpos + 1; j < area->numshp; ++j) {
      if (area->wkshpSP[j].shptyp == 20) continue;
      ardir[j] = 2;
      arpnt[j] = area->wkshpSP[j].pntFstSP;
    }
  }
  if (rect) {
    if (area->numshp < 4) return -3;
    ardir[1] = 1;
    ardir[2] = 1;
    ardir[3] = 0;
    const double* e0 = ShapeEnd(&area->arshpSP[0], true);
    const double* e1 = ShapeEnd(&area->arshpSP[1], true);
    const double* s1 = ShapeEnd(&area->arshpSP[1], false);
    NSkvnfArePnt* c1 = e0 != nullptr ? Nearest(outl, outl->pntFstSP, e0, true, false) : nullptr;
    if (c1 == nullptr) return -3;
    NSkvnfArePnt* c2 = e1 != nullptr ? Nearest(outl, c1, e1, false, false) : nullptr;
    if (c2 == nullptr) return -4;
    NSkvnfArePnt* c3 = s1 != nullptr ? Nearest(outl, c2, s1, true, true) : nullptr;
    if (c3 == nullptr) return -5;
    arpnt[1] = c1;
    arpnt[2] = c2;
    arpnt[3] = c3;
    NSkvnfArePnt* corner[4] = {st, c1, c2, c3};
    const int sides[4][2] = {{0, 1}, {2, 3}, {0, 3}, {1, 2}};
    for (int s = 0; s < 4; ++s) {
      if (D2(corner[sides[s][0]]->ofp, corner[sides[s][1]]->ofp) < 1e-8) ardir[s] = -1;
    }
  }
  if (snap) {
    for (int i = 0; i < area->numshp; ++i) {
      BdgSnpLinF("\tardir=%d", ardir[i]);
      if (arpnt[i] == nullptr) continue;
      BdgSnpLinF("\tarpnt :: pid=%d", arpnt[i]->pid);
      BdgSnpLinF("\t\t %f, %f, %f", arpnt[i]->ofp[0], arpnt[i]->ofp[1], arpnt[i]->ofp[2]);
      BdgSnpLinF("$$%% PLY END\n");
    }
  }
  return 0;
}

int NSkvnRctQuad(const NSkvnfArea* area, int side, double (*quad)[2]) {
  if (area == nullptr || quad == nullptr || area->areatyp != 1 || area->numshp < 2 ||
      area->arshpSP == nullptr || side < 0 || side > 3)
    return -1;
  const double* v[4] = {ShapeEnd(&area->arshpSP[0], false), ShapeEnd(&area->arshpSP[0], true),
                        ShapeEnd(&area->arshpSP[1], true), ShapeEnd(&area->arshpSP[1], false)};
  // Per side: its start and end vertices, the one after its end and the
  // one before its start (base, assist, area assist 1 and 2).
  static constexpr int kOrder[4][4] = {{0, 1, 2, 3}, {3, 2, 1, 0}, {0, 3, 2, 1}, {1, 2, 3, 0}};
  for (int k = 0; k < 4; ++k) {
    const double* p = v[kOrder[side][k]];
    if (p == nullptr) return -1;
    quad[k][0] = p[0];
    quad[k][1] = p[1];
  }
  return 0;
}

int NSkvnCreBas02(NSkvnfShpAr* shp, int dir, NSkvnfArePnt* stPnt, NSkvnfArePnt* edPnt, int* numP,
                  NSplbfPlyLPnt** pntsP, double* box, const NSkvnfShpAr* outl,
                  const double (*quad)[2], bool areaOutside) {
  BDG_TRACE(BDG_ID_NSkvnCreBas02, "NSkvnCreBas02");
  const std::int32_t uid = bdg_trc.id();
  const bool snap = bdg_trc.snapping();
  if (numP != nullptr) *numP = 0;
  if (pntsP != nullptr) *pntsP = nullptr;
  if (shp == nullptr || stPnt == nullptr || edPnt == nullptr || numP == nullptr ||
      pntsP == nullptr || box == nullptr || dir < -1 || dir > 2) {
    std::printf("\n[%s ERROR] Input Parameter\n", "NSkvnCreBas02");
    return BdgFail(-9);
  }
  if (snap) {
    BdgSnpLinF("\ndirection %d", dir);
    BdgSnpLinF("stpntSP %f, %f, %f", stPnt->ofp[0], stPnt->ofp[1], stPnt->ofp[2]);
    BdgSnpLinF("\t\tpid=%d", stPnt->pid);
    BdgSnpLinF("edpntSP %f, %f, %f", edPnt->ofp[0], edPnt->ofp[1], edPnt->ofp[2]);
    BdgSnpLinF("\t\tpid=%d", edPnt->pid);
  }
  for (int k = 0; k < 3; ++k) {
    box[2 * k] = 1.0e9;
    box[2 * k + 1] = -1.0e9;
  }
  NSplbfPlyLPnt* line = nullptr;
  int n = 0;
  if (dir == -1) {
    line = static_cast<NSplbfPlyLPnt*>(BmAllocAry(uid, 2, sizeof(NSplbfPlyLPnt)));
    if (line == nullptr) return Bas02Fail(-1, "Memory Alloc");
    MakePoint(stPnt, &line[0]);
    MakePoint(stPnt, &line[1]);
    TakeBox(box, stPnt->ofp);
    n = 2;
  } else {
    // The walk to the end cut point wraps at the chain's ends; an end that
    // is not on the chain is met within one turn or never.
    auto step = [&](NSkvnfArePnt* p) {
      NSkvnfArePnt* q = dir == 1 ? p->prvSP : p->nxvSP;
      if (q == nullptr) q = dir == 1 ? shp->pntLstSP : shp->pntFstSP;
      return q;
    };
    int count = 0, links = 0;
    NSkvnfArePnt* p = step(stPnt);
    for (; p != nullptr && p != edPnt && links < Bound(shp); p = step(p), ++links) {
      if (p->pF != 0) ++count;
    }
    if (p != edPnt) return Bas02Fail(-9, "End Point Not On The Chain");
    n = count + 2;
    line = static_cast<NSplbfPlyLPnt*>(BmAllocAry(uid, n, sizeof(NSplbfPlyLPnt)));
    BmAreaSet held{uid};
    auto** src = held.Take<NSkvnfArePnt*>(n);
    if (line == nullptr || src == nullptr) {
      if (line != nullptr) BmFreeArea(line);
      return Bas02Fail(-2, "Memory Alloc");
    }
    int k = 0;
    src[k] = stPnt;
    MakePoint(stPnt, &line[k++]);
    TakeBox(box, stPnt->ofp);
    for (p = step(stPnt); p != edPnt; p = step(p)) {
      if (p->pF == 0) continue;
      src[k] = p;
      MakePoint(p, &line[k++]);
      TakeBox(box, p->ofp);
    }
    src[k] = edPnt;
    MakePoint(edPnt, &line[k++]);
    const int rc = quad != nullptr ? AddSideEnds(uid, quad, src, &n, &line)
                                   : AddCorners(uid, outl, areaOutside, src, &n, &line);
    if (rc == -1) {
      BmFreeArea(line);
      return Bas02Fail(-2, "Memory Alloc");
    }
    if (rc < 0) {
      BmFreeArea(line);
      return Bas02Ret(-7, rc);
    }
  }
  if (snap) {
    BdgSnpLinF("\tptnum=%d cnt=%d", n, n - 2);
    BdgSnpLinF("ST POINT: %.5f, %.5f %.5f", line[0].cpntA[0], line[0].cpntA[1], line[0].cpntA[2]);
    BdgSnpLinF("ED POINT: %.5f, %.5f %.5f", line[n - 1].cpntA[0], line[n - 1].cpntA[1],
               line[n - 1].cpntA[2]);
  }
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  if (n > 2) {
    const double R = cal != nullptr ? cal->toolRad + cal->thick : 0.0;
    int nn = 0;
    NSplbfPlyLPnt* np = nullptr;
    const int rc = NSkvnPrjLin00(0, R, n, line, &nn, &np);
    if (rc < 0) {
      BmFreeArea(line);
      return Bas02Ret(-7, rc);
    }
    if (rc == 0) {
      if (BmFreeArea(line) != 0) {
        BmFreeArea(np);
        return Bas02Fail(-8, "Memory Free");
      }
      line = np;
      n = nn;
    }
  }
  int tn = 0;
  NSplbfPlyLPnt* thin = nullptr;
  const NSkvnfSlvPrm* slv = NSkvnxPrmSet.slvPrmSP;
  if (slv != nullptr && slv->pitTyp == 2) {
    if (ThinByTolerance(uid, n, line, cal != nullptr ? cal->tol : 0.0, &tn, &thin) != 0) {
      BmFreeArea(line);
      return Bas02Fail(-1, "Memory Alloc");
    }
  } else {
    int rc = NSplbThnPlyL(n, line, 0, cal, &tn, &thin);
    if (rc < 0) {
      BmFreeArea(line);
      return Bas02Ret(-3, rc);
    }
    if (rc == 1) {
      if (BmFreeArea(thin) != 0) {
        BmFreeArea(line);
        return Bas02Fail(-4, "Memory Free");
      }
      thin = nullptr;
      rc = NSplbThnPlyL(n, line, 1, cal, &tn, &thin);
      if (rc < 0) {
        BmFreeArea(line);
        return Bas02Ret(-5, rc);
      }
    }
  }
  // A loop of its own (not a RECT side) bounds the area from one side.
  if (dir != -1 && quad == nullptr && stPnt == edPnt &&
      KeepAreaSide(uid, n, line, areaOutside, 0.1 * (cal != nullptr ? cal->tol : 0.0), &tn,
                   &thin) != 0) {
    BmFreeArea(line);
    BmFreeArea(thin);
    return Bas02Fail(-1, "Memory Alloc");
  }
  if (BmFreeArea(line) != 0) {
    BmFreeArea(thin);
    return Bas02Fail(-6, "Memory Free");
  }
  if (snap) {
    BdgSnpLinF("\tplynum=%d cnt=%d", tn, tn - 2);
    BdgSnpLinF("ST POINT: %.5f, %.5f %.5f", thin[0].cpntA[0], thin[0].cpntA[1], thin[0].cpntA[2]);
    BdgSnpLinF("ED POINT: %.5f, %.5f %.5f", thin[tn - 1].cpntA[0], thin[tn - 1].cpntA[1],
               thin[tn - 1].cpntA[2]);
  }
  *numP = tn;
  *pntsP = thin;
  return 0;
}

int NSkvnCntOffPt(int mode, NSkvnfPntsLin* line, NSkvnfShpAr* shp) {
  BDG_TRACE(BDG_ID_NSkvnCntOffPt, "NSkvnCntOffPt");
  static const char me[] = "NSkvnCntOffPt";
  const bool snap = bdg_trc.snapping();
  if (line == nullptr || shp == nullptr || mode < 0 || mode > 2 ||
      (mode != 0 && (line->flgP == nullptr || line->iDatP == nullptr)) ||
      (line->numPnt > 0 && line->pntsSP == nullptr)) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return -1;
  }
  if (snap) {
    BdgSnpLinF("\n<%s> --- Given Condition ----------", me);
    BdgSnpLinF("<%s> Given offLinSP = ", me);
    NSkvnDspPntLN(me, nullptr, 0, line);
  }
  const int n = line->numPnt;
  if (mode == 0 && n < 1) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return -1;
  }
  if (mode == 0) {
    if (line->iDatP != nullptr) BmFreeArea(line->iDatP);  // judged anew
    const std::int64_t size = static_cast<std::int64_t>(n) * 4;
    line->iDatP = static_cast<std::int32_t*>(BmCAllocAry(bdg_trc.id(), n, sizeof(std::int32_t)));
    if (line->iDatP == nullptr) {
      std::printf("\n[%s ERROR] Return BmAllocArea() return NULL ( Request Size: %d )\n", me,
                  static_cast<int>(size));
      return -2;
    }
  }
  auto admitted = [&](int k) {
    return mode == 0 || (mode == 1 && line->flgP[k] == 0) || (mode == 2 && line->flgP[k] == 1);
  };
  for (int c = 0; c < shp->numcrv; ++c) {
    const NSkvnfShpCrv& crv = shp->crvSP[c];
    if (snap) BdgSnpLinF("\n<%s> (%4d)th Line", me, c);
    const NSkvnfArePnt* p = crv.pntSP;
    for (int i = 0; i < crv.numpnt; ++i, p = p->nxtSP) {
      if (p == nullptr) {
        std::printf("\n[%s ERROR] jdgPntSP is NULL \n", me);
        return -3;
      }
      if (snap) BdgSnpLinF("<%s> (%4d)th = aflg: %d / %d Ten", me, i, p->aF, crv.numpnt);
      if (n == 0) continue;
      if (c == 0 && i == 0) {
        line->iDatP[0] = 1;
      } else if (c == shp->numcrv - 1 && i == crv.numpnt - 1) {
        line->iDatP[n - 1] = 1;
      } else if (p->aF == 2) {
        int best = -1;
        double bd = 0.0;
        for (int k = 0; k < n; ++k) {
          if (!admitted(k)) continue;
          const double d = D2(line->pntsSP[k], p->pnt);
          if (best < 0 || d < bd) best = k, bd = d;
        }
        if (best < 0) continue;
        line->iDatP[best] = 1;
        if (snap) {
          BdgSnpLinF("<%s> arePnt %lf,%lf,%lf %d", me, p->pnt[0], p->pnt[1], p->pnt[2], p->aF);
          const double* q = line->pntsSP[best];
          BdgSnpLinF("<%s> offPnt %lf,%lf,%lf %d", me, q[0], q[1], q[2], best);
        }
      }
    }
  }
  if (snap) {
    for (int k = 0; k < n; ++k) {
      const double* q = line->pntsSP[k];
      BdgSnpLinF("<%s> offPnt %lf,%lf,%lf %d", me, q[0], q[1], q[2], line->iDatP[k]);
    }
    BdgSnpLinF("<%s> Return Status = %d", me, 0);
  }
  return 0;
}
