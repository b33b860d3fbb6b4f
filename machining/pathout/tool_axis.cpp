// The 5-axis points of a flat or bull-nose end put at the tool's own
// reference point along their postures (see kvnToolAxis in
// path_output_internal.h).
//
// A point of the scan model is a ball centre of the tool's radius R with
// its posture a, the unit direction from the touch point to the centre.
// The tool's tip goes to that touch point, square to a, and moves along a
// until its end (flat out to R less the corner radius, rounded by the
// corner beyond) just clears the meshes, rising out of them or coming
// down onto them; its reference point then stands the corner radius above
// the tip. Where the ball comes to a fold (a point
// standing on its touch point, the next raised off its own), the tool runs
// on from the resting point with its posture as far as it still stands on
// the part, its tip on its own ground, so that its side meets the other
// face (on a convex face, where the tip soon leaves the face, there is no
// fold to reach and it stops at once); where the ball passes
// from one face onto another across a concave fold, both resting, each
// end runs on so towards the other. On the levels of a CLOSE or RING area
// an upright point whose ball rests on level ground, the end there raised
// by a face beside it, moves away from the face to the tool's own fold,
// with the steps of its moves; one whose end rests there too, a face
// rising within the pitch beside it, slides towards the face to that fold.
//
// Where the posture turns between two points (round a concave corner the
// ball stands still while its posture swings from one face to the other)
// the tip can move far, and the straight move between the two placements,
// the posture turned evenly along it, can reach into the part. Every move
// is tried at the ends of at least four equal pieces, none longer than a
// step of the tool's motion over which the part's sections sag by no more
// than TOLERANCE / 4: where the tool at one of them would have to rise by
// more than TOLERANCE / 4 (its rim taken that far in), or where
// the move is longer than LINE_MAX (whose points the output adds on the
// straight move, not placed), a point is put in halfway along the move
// (its ball centre taken on the move between the element points, its
// posture halfway between the two ends', then placed like them), round
// after round. A move from a point standing upright to a tilted one that
// passes clear of the part by more than TOLERANCE / 4 (where the posture
// turns across a fold before the ball reaches it) gets points alike.
//
// The element paths that are not cut keep their upright points; a cutting
// element path that meets one with a tilted end goes through that end's
// ball centre (kvnBallEnds), where the tool turns clear of the part. A
// closed level starts at the corner of its loop that the trace's start
// cut across (kvnLoopCorner).
#include <algorithm>
#include <cmath>
#include <cstring>
#include <cstdio>
#include <cstdlib>

#include "base/bm.h"
#include "base/bm_area_set.h"
#include "base/bm_array.h"
#include "common/nscmn.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/mch_helpers.h"
#include "machining/pathout/path_output_internal.h"
#include "projection/nsprj.h"
#include "projection/whole_tool_drop.h"
#include "run/nskvn_run.h"
#include "store/nsplb.h"

namespace {

constexpr std::uint8_t kPosed = 4;  // auxflg of a 5-axis point with its posture
constexpr int kRounds = 10;         // rounds of points put in
constexpr double kFar = 999999999.0;  // 2D working coordinate of a point without one
constexpr double kShortest = 1e-6;    // parameter gap below which a move is not halved
// Cosine of the least turn of the posture between two resting points that
// carries each end on towards the other (30 degrees: far more than a
// curved face turns it between two points).
constexpr double kFoldTurn = 0.8660254037844386;

// One point of the element path being placed: an element point (u 0) or
// one put in along the move from point seg to point seg + 1.
struct Node {
  int seg;
  double u;
  bool posed;       // placed at the tool's reference point
  bool fixed;       // kept where it stands, with its axis (a point of a
                    // path that is not cut, its axis +z)
  bool held;        // the move to the next node was found to hold
  bool still;       // its posture is kept: its ball centre stands where a
                    // neighbour's does (its posture swings round a fold
                    // there), or it is put in where a move reached into
                    // the part
  bool clear;       // the move to the next node failed only by standing
                    // clear of the part
  bool rests;       // placed standing on its touch point (raised by no
                    // more than TOLERANCE / 4)
  double ball[3];   // ball centre
  double axis[3];   // unit posture
  double ref[3];    // the tool's reference point, once placed
};

using Nodes = BmArray<Node>;

struct Ctx {
  NScmnfTarShp* tar;
  NSkvnfCalCnd* cal;
  std::int32_t uid;
  double R, rc, top;  // tool radius, corner radius, height of the end
  double step;        // longest motion between the tries along a move
  double pitch;       // > 0: the levels' pitch, for the upright points raised
                      // off level ground by a face (ToFolds)
  bool lead;          // node 0 is the point before the element path's first
};

bool Normalize(double* v) {
  const double l = zqLen3(v);
  if (!(l > 1e-12)) return false;
  for (int c = 0; c < 3; ++c) v[c] /= l;
  return true;
}

bool Upright(const double* a) { return a[2] > 1.0 - 1e-12; }
bool Upright(const Node& d) { return Upright(d.axis); }

// A lift of a tool that finds nothing within the tool's radius below its
// tip (it stays where it stands).
constexpr double kNoFloor = -1.0e30;

// How far tools with tips tip[k] and axes axis[k] must rise along their
// axes for a disc of radius rim (and corner rc) at the tip to touch the
// part, looked for up to `top` above the points a tool's radius below the
// tips: negative where one stands clear and may come down by that much,
// kNoFloor where nothing lies that near. The meshes are as fine as for
// the whole-tool drops (DISTANCE at a tenth): a face's facets lie inside
// it by their chord error. 0; -1 no memory; -2 the work meshes failed.
int LiftsBy(const Ctx& c, int m, const double (*tip)[3], const double (*axis)[3], double rim,
            double rc, double top, double* lift) {
  if (m == 0) return 0;
  BmAreaSet work(c.uid);
  auto* low = work.Take<double[3]>(m);
  if (low == nullptr) return -1;
  const double below = c.R;
  for (int k = 0; k < m; ++k) {
    for (int i = 0; i < 3; ++i) low[k][i] = tip[k][i] - below * axis[k][i];
  }
  const prj::CalToolScope fine(c.cal, -1.0);
  const int st = prjAxisLift(c.tar, c.cal, c.uid, m, low, axis, rim, rc, top, lift);
  if (st != 0) return st == -1 ? -1 : -2;
  for (int k = 0; k < m; ++k) lift[k] = lift[k] > 0.0 ? lift[k] - below : kNoFloor;
  return 0;
}

// How far the whole ends must rise (LiftsBy, down to the tool's radius
// below the tip). The end's rim is taken TOLERANCE / 4 in: a face that the
// side of the tool touches (a wall a radius from a ball centre) lifts
// nothing, and the rim then reaches at most that far into a face.
int Lifts(const Ctx& c, int m, const double (*tip)[3], const double (*axis)[3], double* lift) {
  const double rim = c.R - c.cal->tol / 4.0;
  return LiftsBy(c, m, tip, axis, rim, std::min(c.rc, rim), c.top + c.R, lift);
}

// How far the tips stand above the part along their axes (the part
// straight beneath each, within TOLERANCE / 4 of the axis): LiftsBy with
// a rim of TOLERANCE / 4, looked for within the tool's radius below.
int TipLifts(const Ctx& c, int m, const double (*tip)[3], const double (*axis)[3], double* lift) {
  return LiftsBy(c, m, tip, axis, c.cal->tol / 4.0, 0.0, c.R + c.cal->tol, lift);
}

// Places the posed nodes from first on: tip at the touch point, moved
// along the posture until the end just clears the part (raised out of it,
// or come down onto it where it stands clear). Where the node's posture has the tool rise
// by more than TOLERANCE / 4 (a posture taken between the faces of a fold,
// which the ball touches both) and the tool standing upright on the ball's
// touch point below its centre rises by no more than that, the node stands
// upright: a
// ball moving along a fold with its posture between the faces would have
// the end cut across the fold. (A posture swinging while the ball stands
// still turns the tool from one face to the other and is kept.)
int Place(const Ctx& c, Nodes* s, int first) {
  const int n = static_cast<int>(s->size());
  const double budget = c.cal->tol / 4.0;
  BmAreaSet work(c.uid);
  auto* tip = work.Take<double[3]>(n - first + 1);
  auto* axis = work.Take<double[3]>(n - first + 1);
  auto* lift = work.Take<double>(n - first + 1);
  auto* at = work.Take<int>(n - first + 1);
  auto* up = work.Take<int>(n - first + 1);
  if (tip == nullptr || axis == nullptr || lift == nullptr || at == nullptr || up == nullptr) {
    return -1;
  }
  int m = 0;
  for (int k = first; k < n; ++k) {
    const Node& d = (*s)[k];
    if (!d.posed) continue;
    for (int i = 0; i < 3; ++i) tip[m][i] = d.ball[i] - c.R * d.axis[i], axis[m][i] = d.axis[i];
    at[m++] = k;
  }
  if (int st = Lifts(c, m, tip, axis, lift); st != 0) return st;
  // The end comes down onto the part where it stands clear of it (a touch
  // point taken between two that of the scan model lies off the face, as
  // at a corner where a level's sides carried on meet), as far as the
  // part lies within the tool's radius below its tip.
  for (int j = 0; j < m; ++j) {
    if (lift[j] == kNoFloor) lift[j] = 0.0;
  }
  // The upright tool where the node's own rises.
  int mu = 0;
  for (int j = 0; j < m; ++j) {
    const Node& d = (*s)[at[j]];
    if (d.still || !(lift[j] > budget) || d.axis[2] > 1.0 - 1e-12) continue;
    up[mu++] = j;
  }
  if (mu > 0) {
    auto* utip = work.Take<double[3]>(mu);
    auto* uaxis = work.Take<double[3]>(mu);
    auto* ulift = work.Take<double>(mu);
    if (utip == nullptr || uaxis == nullptr || ulift == nullptr) return -1;
    for (int q = 0; q < mu; ++q) {
      const Node& d = (*s)[at[up[q]]];
      for (int i = 0; i < 3; ++i) uaxis[q][i] = i == 2 ? 1.0 : 0.0;
      for (int i = 0; i < 3; ++i) utip[q][i] = d.ball[i] - c.R * uaxis[q][i];
    }
    if (int st = Lifts(c, mu, utip, uaxis, ulift); st != 0) return st;
    for (int q = 0; q < mu; ++q) {
      const int j = up[q];
      Node& d = (*s)[at[j]];
      const double l = std::max(ulift[q], 0.0);
      if (!(l <= budget)) continue;
      lift[j] = l;
      for (int i = 0; i < 3; ++i) d.axis[i] = uaxis[q][i], tip[j][i] = utip[q][i];
    }
  }
  for (int j = 0; j < m; ++j) {
    Node& d = (*s)[at[j]];
    d.rests = lift[j] <= budget;
    for (int i = 0; i < 3; ++i) d.ref[i] = tip[j][i] + (lift[j] + c.rc) * d.axis[i];
  }
  return 0;
}

// Where one of two neighbouring element points stands on its touch point
// and the next is raised off its own (the ball comes to a fold: the end
// of the one meets the other face there), the tool keeps the resting
// point's posture along the move between their ball centres as far as it
// still stands on the part, and a point is put in there (found by halving
// to within TOLERANCE / 8 of the tool's travel): the end then reaches the
// fold, its side against the other face, instead of leaving it at the
// last element point before it. Where both stand on their touch points but
// the posture turns by more than kFoldTurn across a concave fold (the ball
// passing from a floor onto a wall that rises from it), each keeps its
// posture towards the other alike: the end standing on the one face
// reaches the fold with its side on the other, and the end on the other
// comes down it to the first, rather than the move turning the tool over
// the fold clear of both. The carried tool keeps its tip on its own
// ground: it moves along the ball's move less the part along its posture
// (a ball rising out of the fold would lift it off the face it stands on).
// The points put in are placed by the caller.
int ReachFolds(const Ctx& c, Nodes* s) {
  const int n = static_cast<int>(s->size());
  const double budget = c.cal->tol / 4.0;
  const double near = c.cal->tol / 8.0;
  const int cap = 2 * n + 1;
  BmAreaSet work(c.uid);
  auto* at = work.Take<int>(cap);
  auto* back = work.Take<std::uint8_t>(cap);
  auto* both = work.Take<std::uint8_t>(cap);
  auto* lo = work.Take<double>(cap);
  auto* hi = work.Take<double>(cap);
  auto* len = work.Take<double>(cap);
  auto* run = work.Take<double[3]>(cap);
  auto* tip = work.Take<double[3]>(cap);
  auto* axis = work.Take<double[3]>(cap);
  auto* lift = work.Take<double>(cap);
  auto* under = work.Take<double>(cap);
  auto* open = work.Take<int>(cap);
  if (at == nullptr || back == nullptr || both == nullptr || lo == nullptr || hi == nullptr ||
      len == nullptr || run == nullptr || tip == nullptr || axis == nullptr || lift == nullptr ||
      under == nullptr || open == nullptr) {
    return -1;
  }
  // The resting end r and the other end q of candidate j (r the later
  // point when it is carried back).
  auto ends = [&](int j, const Node** r, const Node** q) {
    const Node& x = (*s)[at[j]];
    const Node& y = (*s)[at[j] + 1];
    *r = back[j] != 0 ? &y : &x;
    *q = back[j] != 0 ? &x : &y;
  };
  int m = 0;
  auto add = [&](int k, bool fromNext, bool pair) {
    at[m] = k;
    back[m] = fromNext ? 1 : 0;
    both[m] = pair ? 1 : 0;
    lo[m] = 0.0;
    hi[m] = 1.0;
    const Node *r, *q;
    ends(m, &r, &q);
    double v[3];
    for (int i = 0; i < 3; ++i) v[i] = q->ball[i] - r->ball[i];
    const double up = zqDot3(v, r->axis);
    for (int i = 0; i < 3; ++i) run[m][i] = v[i] - up * r->axis[i];
    len[m] = zqLen3(run[m]);
    if (len[m] > near) ++m;
  };
  for (int k = 0; k + 1 < n; ++k) {
    const Node& x = (*s)[k];
    const Node& y = (*s)[k + 1];
    if (!x.posed || !y.posed || x.u != 0.0 || y.u != 0.0 || y.seg != x.seg + 1) continue;
    if (x.rests != y.rests) {
      add(k, y.rests, false);
      continue;
    }
    // Both resting, the posture turning across a concave fold: the ball
    // leaves neither face's side of the other (it moves no way out of the
    // face x stands on, nor into the one y stands on).
    if (!x.rests || !(zqDot3(x.axis, y.axis) < kFoldTurn)) continue;
    double v[3];
    for (int i = 0; i < 3; ++i) v[i] = y.ball[i] - x.ball[i];
    if (zqDot3(v, x.axis) < -near || zqDot3(v, y.axis) > near) continue;
    add(k, false, true);
    add(k, true, true);
  }
  for (;;) {
    int mo = 0;
    for (int j = 0; j < m; ++j) {
      if ((hi[j] - lo[j]) * len[j] <= near) continue;
      const Node *r, *q;
      ends(j, &r, &q);
      const double t = 0.5 * (lo[j] + hi[j]);
      for (int i = 0; i < 3; ++i) {
        axis[mo][i] = r->axis[i];
        tip[mo][i] = r->ball[i] + t * run[j][i] - c.R * r->axis[i];
      }
      open[mo++] = j;
    }
    if (mo == 0) break;
    if (int st = Lifts(c, mo, tip, axis, lift); st != 0) return st;
    if (int st = TipLifts(c, mo, tip, axis, under); st != 0) return st;
    for (int o = 0; o < mo; ++o) {
      const int j = open[o];
      // Standing on its ground: not raised by the part, its tip not lifted
      // off it (on a convex face the carried tool touches it ever farther
      // from its tip).
      const bool stands = lift[o] <= budget && under[o] >= -budget;
      (stands ? lo[j] : hi[j]) = 0.5 * (lo[j] + hi[j]);
    }
  }
  for (int j = 0; j < m; ++j) {
    if (!(lo[j] * len[j] > near)) continue;
    const Node *r, *q;
    ends(j, &r, &q);
    Node d = *r;
    d.seg = (*s)[at[j]].seg;
    // Along the move from the element point it leaves; the two carried
    // towards each other keep to their halves, in order.
    const double f = both[j] != 0 ? 0.5 * lo[j] : lo[j];
    d.u = back[j] != 0 ? 1.0 - f : f;
    d.held = false;
    d.still = true;
    d.clear = false;
    for (int i = 0; i < 3; ++i) d.ball[i] = r->ball[i] + lo[j] * run[j][i];
    if (!s->Push(d)) return -1;
  }
  return 0;
}

// Whether nodes k and k + 1 make a move to try.
bool Pair(const Nodes& s, int k) {
  const Node& x = s[k];
  const Node& y = s[k + 1];
  return (x.posed || x.fixed) && (y.posed || y.fixed) && (x.posed || y.posed) && !x.held &&
         (y.seg == x.seg || (y.seg == x.seg + 1 && y.u == 0.0));
}

// The tool's motion along the move from x to y (its reference point's
// travel plus the radius times the posture's turn).
double Motion(const Ctx& c, const Node& x, const Node& y) {
  const double turn = std::acos(std::clamp(zqDot3(x.axis, y.axis), -1.0, 1.0));
  return zqDist3(x.ref, y.ref) + c.R * turn;
}

// The number of pieces a move is tried at the ends of: at least 4, none
// longer than the step.
int Pieces(const Ctx& c, const Node& x, const Node& y) {
  const double k = std::ceil(Motion(c, x, y) / c.step);
  return k < 4.0 ? 4 : k > 4096.0 ? 4096 : static_cast<int>(k);
}

// Tries every open move of s: a move that holds is marked held, the first
// nodes of the others go into bad, their count into *nbad.
int TryMoves(const Ctx& c, Nodes* s, double budget, int* bad, int* nbad) {
  const int n = static_cast<int>(s->size());
  std::int64_t cap = 1;
  for (int k = 0; k + 1 < n; ++k) {
    if (Pair(*s, k)) cap += Pieces(c, (*s)[k], (*s)[k + 1]);
  }
  BmAreaSet work(c.uid);
  auto* tip = work.Take<double[3]>(cap);
  auto* axis = work.Take<double[3]>(cap);
  auto* lift = work.Take<double>(cap);
  auto* pair = work.Take<int>(cap);
  auto* fail = work.TakeZero<std::uint8_t>(n + 1);
  if (tip == nullptr || axis == nullptr || lift == nullptr || pair == nullptr || fail == nullptr) {
    return -1;
  }
  const double lineMax = c.cal->lineMax;
  int m = 0;
  for (int k = 0; k + 1 < n; ++k) {
    if (!Pair(*s, k)) continue;
    const Node& x = (*s)[k];
    const Node& y = (*s)[k + 1];
    if (lineMax > 0.0 && zqDist3(x.ref, y.ref) > lineMax) fail[k] = 1;
    const int pieces = Pieces(c, x, y);
    for (int j = 1; j < pieces; ++j) {
      const double w = static_cast<double>(j) / pieces;
      double a[3], q[3];
      for (int i = 0; i < 3; ++i) {
        a[i] = x.axis[i] + w * (y.axis[i] - x.axis[i]);
        q[i] = x.ref[i] + w * (y.ref[i] - x.ref[i]);
      }
      if (!Normalize(a)) continue;
      for (int i = 0; i < 3; ++i) tip[m][i] = q[i] - c.rc * a[i], axis[m][i] = a[i];
      pair[m++] = k;
    }
  }
  if (int st = Lifts(c, m, tip, axis, lift); st != 0) return st;
  for (int j = 0; j < m; ++j) {
    // Into the part, or, between a placed point standing upright and one
    // tilted, clear of the part where it could come down onto it: the move
    // turns the tool across a fold before reaching it and leaves its
    // material (the points put in stand upright where they can).
    const Node& x = (*s)[pair[j]];
    const Node& y = (*s)[pair[j] + 1];
    const bool both = x.posed && y.posed && Upright(x) != Upright(y);
    if (lift[j] > budget) {
      fail[pair[j]] = 1;
    } else if (both && lift[j] != kNoFloor && lift[j] < -budget && fail[pair[j]] == 0) {
      fail[pair[j]] = 2;
    }
  }
  *nbad = 0;
  for (int k = 0; k + 1 < n; ++k) {
    if (!Pair(*s, k)) continue;
    if (fail[k] != 0) {
      (*s)[k].clear = fail[k] == 2;
      bad[(*nbad)++] = k;
    } else {
      (*s)[k].held = true;
    }
  }
  return 0;
}

bool BySegU(const Node& x, const Node& y) { return x.seg != y.seg ? x.seg < y.seg : x.u < y.u; }

// The node halfway along the move from node k to the next, its ball
// centre and its posture halfway between the two nodes' (their ball
// centres lie on the move between element points seg and seg + 1, or
// where a point moved to the tool's fold or was carried on along its
// ground stands); false when the move is too short to halve or the
// postures oppose.
bool Halve(const Ctx& c, const Nodes& s, int k, Node* d) {
  const Node& x = s[k];
  const Node& y = s[k + 1];
  const double u1 = y.seg == x.seg ? y.u : 1.0;
  if (!(u1 - x.u > kShortest)) return false;
  // A move whose tool moves by no more than TOLERANCE anywhere (a step
  // up a ledge) is left as it is: halving it brings nothing more.
  if (Motion(c, x, y) <= c.cal->tol) return false;
  *d = x;
  d->u = 0.5 * (x.u + u1);
  d->held = false;
  d->still = !x.clear || zqDist3(x.ball, y.ball) <= c.cal->tol;
  d->clear = false;
  d->posed = true;
  d->fixed = false;
  for (int i = 0; i < 3; ++i) {
    d->ball[i] = 0.5 * (x.ball[i] + y.ball[i]);
    d->axis[i] = 0.5 * (x.axis[i] + y.axis[i]);
  }
  return Normalize(d->axis);
}

// The nodes from the points pts[0 .. n - 1]: axes holds their unit axes
// (zero for a point without one), posed marks those to place.
bool Seed(const NSplbfPlyLPnt* pts, int n, const double (*axes)[3], const std::uint8_t* posed,
          double tol, Nodes* s) {
  if (!s->Reserve(2 * static_cast<std::int64_t>(n))) return false;
  for (int k = 0; k < n; ++k) {
    Node d{};
    d.seg = k;
    d.posed = posed[k] != 0;
    d.fixed = !d.posed && zqLen3(axes[k]) > 0.0;
    d.still = (k > 0 && zqDist3(pts[k].cpntA, pts[k - 1].cpntA) <= tol) ||
              (k + 1 < n && zqDist3(pts[k].cpntA, pts[k + 1].cpntA) <= tol);
    std::memcpy(d.ball, pts[k].cpntA, sizeof d.ball);
    std::memcpy(d.axis, axes[k], sizeof d.axis);
    std::memcpy(d.ref, d.ball, sizeof d.ref);
    if (!s->Push(d)) return false;
  }
  return true;
}

// e takes the n points out (the memory manager's) in place of its own:
// its box and ends follow them.
void Adopt(NSplbfEltPPts* e, NSplbfPlyLPnt* out, int n) {
  BmFreeArea(e->pntsSP);
  e->pntsSP = out;
  e->numPnt = n;
  for (int i = 0; i < 3; ++i) e->boxAA[i][0] = e->boxAA[i][1] = out[0].cpntA[i];
  for (int k = 0; k < n; ++k) {
    for (int i = 0; i < 3; ++i) {
      e->boxAA[i][0] = std::min(e->boxAA[i][0], out[k].cpntA[i]);
      e->boxAA[i][1] = std::max(e->boxAA[i][1], out[k].cpntA[i]);
    }
  }
  std::memcpy(e->stPntA, out[0].cpntA, sizeof e->stPntA);
  std::memcpy(e->edPntA, out[n - 1].cpntA, sizeof e->edPntA);
}

// The element's points from the nodes over pts (pts[1 ..] the element's
// own when `lead`, pts[0] then the point before it, whose node is left
// out); a node put in copies the element point its move starts from (the
// first for a move from the point before). The box and ends follow.
int Rebuild(NSplbfEltPPts* e, const Nodes& s, const NSplbfPlyLPnt* pts, bool lead,
            std::int32_t uid) {
  const int n = static_cast<int>(s.size()) - (lead ? 1 : 0);
  auto* out = static_cast<NSplbfPlyLPnt*>(BmAllocAry(uid, n, sizeof(NSplbfPlyLPnt)));
  if (out == nullptr) return -1;
  int o = 0;
  for (int k = 0; k < static_cast<int>(s.size()); ++k) {
    const Node& d = s[k];
    if (lead && d.seg == 0 && d.u == 0.0) continue;
    NSplbfPlyLPnt q = pts[lead && d.seg == 0 ? 1 : d.seg];
    if (d.posed) {
      std::memcpy(q.cpntA, d.ref, sizeof q.cpntA);
      std::memcpy(q.tpntA, d.axis, sizeof q.tpntA);
    }
    if (d.u > 0.0 && q.xyA[0] < kFar && q.xyA[1] < kFar) {
      q.xyA[0] = q.cpntA[0];
      q.xyA[1] = q.cpntA[1];
    }
    out[o++] = q;
  }
  Adopt(e, out, n);
  return 0;
}

// The places ToFolds tries: an element point (par 0) or a step along the
// move out of node seg (par the step's parameter), with the unit plan
// direction across the level there; then the side the place moves to (0
// none), the distance bracketing the fold (lo and hi: for a raised place
// lo raised and hi resting, for a resting one lo resting and hi raised),
// the lift where the place goes, and whether it rests where it stands
// (it then goes towards the face, to lo).
struct FoldSites {
  int m;
  int* seg;
  double* par;
  double (*ball)[3];
  double (*across)[3];
  int* side;
  double* lo;
  double* hi;
  double* rest;
  std::uint8_t* toFace;
};

constexpr int kFoldSteps = 4;     // probes across the pitch on each side
constexpr int kFoldHalvings = 8;  // halvings of the step that holds the fold

// An upright node with its posture from the scan model, on an element
// point whose ball does not stand still.
bool LevelPoint(const Node& d) { return d.posed && d.u == 0.0 && !d.still && d.axis[2] > 1.0 - 1e-9; }

// Unit plan normal of the move from node k to k + 1 (zero when it has no
// length in plan).
void PlanNormal(const Ctx& c, const Nodes& s, int k, double* v) {
  const double tx = s[k + 1].ball[0] - s[k].ball[0];
  const double ty = s[k + 1].ball[1] - s[k].ball[1];
  const double len = std::hypot(tx, ty);
  v[0] = len > c.cal->tol ? -ty / len : 0.0;
  v[1] = len > c.cal->tol ? tx / len : 0.0;
  v[2] = 0.0;
}

// The sites from node `from` on: level element points off e's ends, raised
// or resting, and the steps of the moves out of and into the raised ones
// between two level points.
void CollectSites(const Ctx& c, const Nodes& s, int from, FoldSites* f) {
  const int n = static_cast<int>(s.size());
  auto raised = [&](int k) { return LevelPoint(s[k]) && !s[k].rests; };
  f->m = 0;
  for (int k = from + 1; k + 1 < n; ++k) {
    if (!LevelPoint(s[k])) continue;
    double a[3], b[3];
    PlanNormal(c, s, k - 1, a);
    PlanNormal(c, s, k, b);
    double v[3] = {a[0] + b[0], a[1] + b[1], 0.0};
    if (!Normalize(v)) continue;
    f->seg[f->m] = k;
    f->par[f->m] = 0.0;
    f->toFace[f->m] = s[k].rests ? 1 : 0;
    std::memcpy(f->ball[f->m], s[k].ball, sizeof f->ball[0]);
    std::memcpy(f->across[f->m], v, sizeof f->across[0]);
    ++f->m;
  }
  for (int k = from; k + 1 < n; ++k) {
    if (!(raised(k) || raised(k + 1)) || !LevelPoint(s[k]) || !LevelPoint(s[k + 1])) continue;
    double v[3];
    PlanNormal(c, s, k, v);
    if (v[0] == 0.0 && v[1] == 0.0) continue;
    const int pieces = static_cast<int>(std::ceil(zqDist3(s[k].ball, s[k + 1].ball) / c.step));
    for (int i = 1; i < pieces; ++i) {
      const double t = static_cast<double>(i) / pieces;
      f->seg[f->m] = k;
      f->par[f->m] = t;
      f->toFace[f->m] = 0;
      for (int j = 0; j < 3; ++j) f->ball[f->m][j] = s[k].ball[j] + t * (s[k + 1].ball[j] - s[k].ball[j]);
      std::memcpy(f->across[f->m], v, sizeof f->across[0]);
      ++f->m;
    }
  }
}

// The side and the fold of every site: raised where it stands, the side
// whose probes come down onto the ground first (every probe before it
// still raised by the face); resting where it stands, the one side whose
// probes meet a face rising from the same ground (every probe before it
// resting; ground falling away is no fold, and faces on both sides, a
// channel, leave it as laid); then the fold by halving. A resting site
// goes no farther than `most`. tip, axis and lift hold (2 kFoldSteps + 1)
// probes a site. 0; -1 no memory; -2 the work meshes failed.
int FindFolds(const Ctx& c, double most, FoldSites* f, double (*tip)[3], double (*axis)[3],
              double* lift) {
  const double budget = c.cal->tol / 4.0;
  auto probe = [&](int j, double dist, int q) {
    for (int i = 0; i < 3; ++i) {
      tip[q][i] = f->ball[j][i] + dist * f->across[j][i];
      axis[q][i] = i == 2 ? 1.0 : 0.0;
    }
    tip[q][2] -= c.R;
  };
  int q = 0;
  for (int j = 0; j < f->m; ++j) {
    probe(j, 0.0, q++);
    for (int sd = 0; sd < 2; ++sd) {
      for (int i = 1; i <= kFoldSteps; ++i) {
        probe(j, (sd == 0 ? -1.0 : 1.0) * c.pitch * i / kFoldSteps, q++);
      }
    }
  }
  if (int st = Lifts(c, q, tip, axis, lift); st != 0) return st;
  int moving = 0;
  for (int j = 0; j < f->m; ++j) {
    const double* row = &lift[(2 * kFoldSteps + 1) * j];
    f->side[j] = 0;
    if (f->toFace[j] != 0) {
      if (!(most > c.cal->tol) || !(std::fabs(row[0]) <= budget)) continue;
      int found = 0;
      for (int sd = 0; sd < 2; ++sd) {
        const double* r = row + 1 + sd * kFoldSteps;
        int i = 0;
        while (i < kFoldSteps && std::fabs(r[i]) <= budget) ++i;
        if (i == kFoldSteps || !(r[i] > budget)) continue;
        ++found;
        f->side[j] = sd == 0 ? -1 : 1;
        f->lo[j] = c.pitch * i / kFoldSteps;
        f->hi[j] = c.pitch * (i + 1) / kFoldSteps;
        f->rest[j] = i == 0 ? row[0] : r[i - 1];
      }
      if (found != 1) f->side[j] = 0;
      moving += f->side[j] != 0 ? 1 : 0;
      continue;
    }
    if (!(row[0] > budget)) continue;
    int first[2] = {kFoldSteps, kFoldSteps};
    for (int sd = 0; sd < 2; ++sd) {
      const double* r = row + 1 + sd * kFoldSteps;
      int i = 0;
      while (i < kFoldSteps && r[i] > budget) ++i;
      if (i < kFoldSteps && r[i] >= -budget) first[sd] = i;
    }
    if (first[0] == first[1]) continue;
    f->side[j] = first[0] < first[1] ? -1 : 1;
    const int i = std::min(first[0], first[1]);
    f->lo[j] = c.pitch * i / kFoldSteps;
    f->hi[j] = c.pitch * (i + 1) / kFoldSteps;
    f->rest[j] = row[1 + (f->side[j] < 0 ? 0 : kFoldSteps) + i];
    ++moving;
  }
  for (int r = 0; r < kFoldHalvings && moving > 0; ++r) {
    q = 0;
    for (int j = 0; j < f->m; ++j) {
      if (f->side[j] != 0) probe(j, f->side[j] * 0.5 * (f->lo[j] + f->hi[j]), q++);
    }
    if (int st = Lifts(c, q, tip, axis, lift); st != 0) return st;
    q = 0;
    for (int j = 0; j < f->m; ++j) {
      if (f->side[j] == 0) continue;
      const double l = lift[q++];
      const double mid = 0.5 * (f->lo[j] + f->hi[j]);
      const bool rests = std::fabs(l) <= budget;
      if (rests) f->rest[j] = l;
      // The bracket's resting end moves to mid where it rests there.
      if (rests == (f->toFace[j] != 0)) {
        f->lo[j] = mid;
      } else {
        f->hi[j] = mid;
      }
    }
  }
  // A resting site held to `most` takes its lift there.
  q = 0;
  for (int j = 0; j < f->m; ++j) {
    if (f->side[j] != 0 && f->toFace[j] != 0 && f->lo[j] > most) probe(j, f->side[j] * most, q++);
  }
  if (q == 0) return 0;
  if (int st = Lifts(c, q, tip, axis, lift); st != 0) return st;
  q = 0;
  for (int j = 0; j < f->m; ++j) {
    if (f->side[j] == 0 || f->toFace[j] == 0 || !(f->lo[j] > most)) continue;
    const double l = lift[q++];
    f->lo[j] = most;
    f->rest[j] = l;
    if (!(std::fabs(l) <= budget)) f->side[j] = 0;
  }
  return 0;
}

// Where a point resting on the ground slides towards a face, the upright
// tool's straight moves to its neighbours (where they go) must stay out of
// the part, tried at steps of the move check's length: beside a face's
// corner, whose fold bends round it, the slid point would pull the moves
// into the corner. Such a point stays as laid, round after round, as its
// neighbours' slides are undone. 0; -1 no memory; -2 the work meshes
// failed.
int KeepClear(const Ctx& c, const Nodes& s, FoldSites* f, const double* dist) {
  const int n = static_cast<int>(s.size());
  const double budget = c.cal->tol / 4.0;
  BmAreaSet work(c.uid);
  auto* siteOf = work.Take<int>(n);
  if (siteOf == nullptr) return -1;
  for (int k = 0; k < n; ++k) siteOf[k] = -1;
  for (int j = 0; j < f->m; ++j) {
    if (f->par[j] == 0.0) siteOf[f->seg[j]] = j;
  }
  // Where the ball of node k goes.
  auto at = [&](int k, double* b) {
    const int j = siteOf[k];
    for (int i = 0; i < 3; ++i) {
      const bool moves = j >= 0 && f->side[j] != 0;
      b[i] = s[k].ball[i] + (moves ? f->side[j] * dist[j] * f->across[j][i] : 0.0);
    }
  };
  auto sliding = [&](int j) { return f->side[j] != 0 && f->toFace[j] != 0 && f->par[j] == 0.0; };
  // Each move between a sliding point and a posed neighbour, as it would
  // run after the slide: visit(j, a, b) with a the sliding point's ball.
  auto eachMove = [&](auto&& visit) {
    for (int j = 0; j < f->m; ++j) {
      if (!sliding(j)) continue;
      double a[3], b[3];
      at(f->seg[j], a);
      for (int k = f->seg[j] - 1; k <= f->seg[j] + 1; k += 2) {
        if (k < 0 || k >= n || !s[k].posed) continue;
        at(k, b);
        visit(j, a, b);
      }
    }
  };
  for (int round = 0; round < kRounds; ++round) {
    std::int64_t cap = 0;
    eachMove([&](int, const double* a, const double* b) {
      cap += static_cast<std::int64_t>(std::ceil(zqDist3(a, b) / c.step));
    });
    if (cap == 0) return 0;
    auto* tip = work.Take<double[3]>(cap);
    auto* axis = work.Take<double[3]>(cap);
    auto* lift = work.Take<double>(cap);
    auto* owner = work.Take<int>(cap);
    if (tip == nullptr || axis == nullptr || lift == nullptr || owner == nullptr) return -1;
    int m = 0;
    eachMove([&](int j, const double* a, const double* b) {
      const int pieces = static_cast<int>(std::ceil(zqDist3(a, b) / c.step));
      for (int q = 1; q < pieces; ++q) {
        const double w = static_cast<double>(q) / pieces;
        for (int i = 0; i < 3; ++i) {
          tip[m][i] = a[i] + w * (b[i] - a[i]);
          axis[m][i] = i == 2 ? 1.0 : 0.0;
        }
        tip[m][2] -= c.R;
        owner[m++] = j;
      }
    });
    if (int st = Lifts(c, m, tip, axis, lift); st != 0) return st;
    int undone = 0;
    for (int q = 0; q < m; ++q) {
      const int j = owner[q];
      if (lift[q] > budget && f->side[j] != 0) f->side[j] = 0, ++undone;
    }
    work.Free(owner);
    work.Free(lift);
    work.Free(axis);
    work.Free(tip);
    if (undone == 0) return 0;
  }
  return 0;
}

// Where the ball of an upright point rests on level ground but the end
// there is raised by a face rising beside it (the end meets the face
// before the ball does: a flat end at the foot of a slope), the point
// moves across its path in the ground's plane, away from the face, to
// where the end comes down onto that ground: the tool's own fold, its side
// against the face. Points are probed at each quarter of the pitch on
// both sides, and a point moves only where one side brings it down within
// the pitch; the fold is then found by halving. The levels laid for the
// ball leave the ground next to the tool's fold to passes that cross the
// face's foot one by one and stop where their ends meet it; the points
// moved so run along it instead. So that the moved points follow the fold
// rather than cut chords across the face, the moves out of such a point
// are tried at steps of the move check's length too, and the steps that
// move come in as points. A point whose end rests on the ground too, with
// a face rising on one side within the pitch, slides towards the face to
// the tool's fold alike (no farther than the flat's diameter less the
// pitch), as the 3-axis points do: the next level, on the face, leaves the
// ground beside the fold. The element path's end points stay (the next
// element path's move starts from its last point as it was).
int ToFolds(const Ctx& c, Nodes* s, NSplbfPlyLPnt* pts) {
  const int n = static_cast<int>(s->size());
  if (!(c.pitch > 0.0) || n < 3) return 0;
  // Not the move into e from the point before it.
  const int from = c.lead ? 1 : 0;
  std::int64_t cap = n;
  for (int k = from; k + 1 < n; ++k) {
    cap += static_cast<std::int64_t>(std::ceil(zqDist3((*s)[k].ball, (*s)[k + 1].ball) / c.step));
  }
  BmAreaSet work(c.uid);
  FoldSites f{0,
              work.Take<int>(cap),
              work.Take<double>(cap),
              work.Take<double[3]>(cap),
              work.Take<double[3]>(cap),
              work.Take<int>(cap),
              work.Take<double>(cap),
              work.Take<double>(cap),
              work.Take<double>(cap),
              work.Take<std::uint8_t>(cap)};
  if (f.seg == nullptr || f.par == nullptr || f.ball == nullptr || f.across == nullptr ||
      f.side == nullptr || f.lo == nullptr || f.hi == nullptr || f.rest == nullptr ||
      f.toFace == nullptr) {
    return -1;
  }
  CollectSites(c, *s, from, &f);
  if (f.m == 0) return 0;
  const std::int64_t probes = (2 * kFoldSteps + 1) * static_cast<std::int64_t>(f.m);
  auto* tip = work.Take<double[3]>(probes);
  auto* axis = work.Take<double[3]>(probes);
  auto* lift = work.Take<double>(probes);
  if (tip == nullptr || axis == nullptr || lift == nullptr) return -1;
  // The flats of a level slid towards a face and of the one on its other
  // side still overlap: it slides no farther than the flat's diameter
  // less the pitch.
  const double most = 2.0 * (c.R - c.rc) - c.pitch;
  if (int st = FindFolds(c, most, &f, tip, axis, lift); st != 0) return st;
  auto* dist = work.Take<double>(f.m);
  if (dist == nullptr) return -1;
  for (int j = 0; j < f.m; ++j) {
    dist[j] = f.side[j] == 0 ? 0.0 : f.toFace[j] != 0 ? f.lo[j] : f.hi[j];
    if (f.toFace[j] != 0 && !(dist[j] > c.cal->tol)) f.side[j] = 0;
  }
  if (int st = KeepClear(c, *s, &f, dist); st != 0) return st;
  for (int j = 0; j < f.m; ++j) {
    if (f.side[j] == 0) continue;
    Node d = (*s)[f.seg[j]];
    for (int i = 0; i < 3; ++i) {
      d.ball[i] = f.ball[j][i] + f.side[j] * dist[j] * f.across[j][i];
      d.ref[i] = d.ball[i];
    }
    // Upright: the tip the tool's radius below the ball centre, the
    // reference point the corner radius above the tip.
    d.ref[2] = d.ball[2] - c.R + (std::max(f.rest[j], 0.0) + c.rc);
    d.rests = true;
    if (f.par[j] == 0.0) {
      NSplbfPlyLPnt& p = pts[d.seg];
      for (int i = 0; i < 2; ++i) {
        if (p.xyA[i] == p.cpntA[i]) p.xyA[i] = d.ball[i];
      }
      std::memcpy(p.cpntA, d.ball, sizeof p.cpntA);
      (*s)[f.seg[j]] = d;
      continue;
    }
    d.u = f.par[j];
    d.held = false;
    d.still = false;
    d.clear = false;
    if (!s->Push(d)) return -1;
  }
  return 0;
}

// The nodes placed, with points put in along the moves that need them.
int PlaceAll(const Ctx& c, NSplbfPlyLPnt* pts, Nodes* s) {
  if (int st = Place(c, s, 0); st != 0) return st;
  const int seeded = static_cast<int>(s->size());
  if (int st = ToFolds(c, s, pts); st != 0) return st;
  if (static_cast<int>(s->size()) > seeded) std::sort(s->begin(), s->end(), BySegU);
  const int n0 = static_cast<int>(s->size());
  if (int st = ReachFolds(c, s); st != 0) return st;
  if (static_cast<int>(s->size()) > n0) {
    if (int st = Place(c, s, n0); st != 0) return st;
    std::sort(s->begin(), s->end(), BySegU);
  }
  BmAreaSet work(c.uid);
  for (int round = 0; round < kRounds; ++round) {
    const int n = static_cast<int>(s->size());
    auto* bad = work.Take<int>(n + 1);
    if (bad == nullptr) return -1;
    int nbad = 0;
    if (int st = TryMoves(c, s, c.cal->tol / 4.0, bad, &nbad); st != 0) return st;
    int added = 0;
    for (int j = 0; j < nbad; ++j) {
      Node d{};
      if (!Halve(c, *s, bad[j], &d)) {
        (*s)[bad[j]].held = true;
        continue;
      }
      if (!s->Push(d)) return -1;
      ++added;
    }
    work.Free(bad);
    if (added == 0) break;
    if (int st = Place(c, s, n); st != 0) return st;
    std::sort(s->begin(), s->end(), BySegU);
  }
  return 0;
}

// The unit axis of a point into a (zero when it has none): true when it
// is a posture of the scan model, to place; a point of a path that is not
// cut keeps the axis it has where it stands.
bool Posture(const NSplbfPlyLPnt& p, double* a) {
  a[0] = a[1] = a[2] = 0.0;
  if (!(std::fabs(zqLen3(p.tpntA) - 1.0) < 1e-6)) return false;
  std::memcpy(a, p.tpntA, 3 * sizeof(double));
  Normalize(a);
  return p.auxflg == kPosed;
}

// e's points with `head` put before them and `tail` after them (either
// null: none). 0; -1 no memory.
int PutEnds(NSplbfEltPPts* e, const NSplbfPlyLPnt* head, const NSplbfPlyLPnt* tail,
            std::int32_t uid) {
  const int n = e->numPnt;
  const int m = n + (head != nullptr ? 1 : 0) + (tail != nullptr ? 1 : 0);
  if (m == n) return 0;
  auto* out = static_cast<NSplbfPlyLPnt*>(BmAllocAry(uid, m, sizeof(NSplbfPlyLPnt)));
  if (out == nullptr) return -1;
  int o = 0;
  if (head != nullptr) out[o++] = *head;
  std::memcpy(out + o, e->pntsSP, n * sizeof(NSplbfPlyLPnt));
  o += n;
  if (tail != nullptr) out[o++] = *tail;
  Adopt(e, out, m);
  return 0;
}

}  // namespace

int kvnToolAxis(NSplbfEltPPts* e, NScmnfTarShp* tar, NSkvnfCalCnd* cal, std::int32_t uid,
                const NSplbfPlyLPnt* before, double pitch) {
  if (e == nullptr || cal == nullptr || tar == nullptr || cal->ctTlSetSP == nullptr ||
      cal->ctTlSetSP->calToolSP == nullptr) {
    return -1;
  }
  const NSprjfCtTlSet* ct = cal->ctTlSetSP;
  if ((ct->tltyp != NSPRJ_FLAT && ct->tltyp != NSPRJ_RADIUS) || e->numPnt < 1 ||
      e->pntsSP == nullptr) {
    return 0;
  }
  Ctx c{tar, cal, uid, ct->calToolSP->r1, ct->tltyp == NSPRJ_RADIUS ? ct->calToolSP->r : 0.0,
        0.0, 0.0, pitch, before != nullptr};
  c.top = std::max(c.R, 2.0 * c.rc);
  // A quarter of TOLERANCE of sag over a step where the part's sections
  // curve by 2.83 / R, as for the moves of a 3-axis path.
  c.step = std::max(std::sqrt(8.0 * c.R * (cal->tol / 4.0) / 2.83), cal->tol);
  // The points, after the point before when there is one.
  const bool lead = before != nullptr;
  const int n = e->numPnt + (lead ? 1 : 0);
  BmAreaSet work(uid);
  auto* pts = work.Take<NSplbfPlyLPnt>(n);
  auto* axes = work.TakeZero<double[3]>(n);
  auto* posed = work.TakeZero<std::uint8_t>(n);
  if (pts == nullptr || axes == nullptr || posed == nullptr) return -1;
  if (lead) pts[0] = *before;
  std::memcpy(pts + (lead ? 1 : 0), e->pntsSP, e->numPnt * sizeof(NSplbfPlyLPnt));
  int own = 0;
  for (int k = 0; k < n; ++k) {
    posed[k] = Posture(pts[k], axes[k]) ? 1 : 0;
    if (k > 0 || !lead) own += posed[k];
  }
  // Nothing to place but, perhaps, the move from a placed point before.
  if (own == 0 && (!lead || posed[0] == 0)) return 0;
  Nodes s(uid);
  if (!Seed(pts, n, axes, posed, cal->tol, &s)) return -1;
  if (int st = PlaceAll(c, pts, &s); st != 0) return st;
  return Rebuild(e, s, pts, lead, uid);
}

int kvnBallEnds(NSplbfEltPPts* e, const NSplbfPlyLPnt* first, const NSplbfPlyLPnt* end,
                std::int32_t uid) {
  if (e == nullptr || e->numPnt < 1 || e->pntsSP == nullptr) return 0;
  const int n = e->numPnt;
  // The ball centre of an end point with the posture it was placed with:
  // whether it is wanted (the end tilted and placed off the centre).
  auto aloft = [](const NSplbfPlyLPnt* ball, const NSplbfPlyLPnt& placed, NSplbfPlyLPnt* q) {
    double a[3];
    if (ball == nullptr || !Posture(placed, a) || Upright(a) ||
        zqDist3(ball->cpntA, placed.cpntA) < 1e-9) {
      return false;
    }
    *q = placed;
    std::memcpy(q->cpntA, ball->cpntA, sizeof q->cpntA);
    for (int i = 0; i < 2; ++i) {
      if (q->xyA[i] < kFar) q->xyA[i] = q->cpntA[i];
    }
    return true;
  };
  NSplbfPlyLPnt head{}, tail{};
  const bool lead = aloft(first, e->pntsSP[0], &head);
  const bool trail = aloft(end, e->pntsSP[n - 1], &tail);
  return PutEnds(e, lead ? &head : nullptr, trail ? &tail : nullptr, uid);
}

int kvnLoopCorner(NSplbfEltPPts* e, double pitch, double tol, std::int32_t uid) {
  if (e == nullptr || e->pntsSP == nullptr || e->numPnt < 5 || !(pitch > 0.0)) return 0;
  const int n = e->numPnt;
  const NSplbfPlyLPnt* P = e->pntsSP;
  if (zqDist3(P[0].cpntA, P[n - 1].cpntA) > tol) return 0;
  // The last side, into the chord's start, and the first side, out of
  // its end, in plan.
  const double* a = P[n - 3].cpntA;
  const double* b = P[n - 2].cpntA;
  const double* c = P[1].cpntA;
  const double* d = P[2].cpntA;
  const double d1[2] = {b[0] - a[0], b[1] - a[1]};
  const double d2[2] = {d[0] - c[0], d[1] - c[1]};
  const double l1 = std::hypot(d1[0], d1[1]), l2 = std::hypot(d2[0], d2[1]);
  if (!(l1 > tol) || !(l2 > tol)) return 0;
  if ((d1[0] * d2[0] + d1[1] * d2[1]) / (l1 * l2) >= kFoldTurn) return 0;  // no corner
  // b + s d1 = c - t d2.
  const double det = d1[0] * d2[1] - d1[1] * d2[0];
  if (std::fabs(det) < 1e-12 * l1 * l2) return 0;
  const double rx = c[0] - b[0], ry = c[1] - b[1];
  const double sp = (rx * d2[1] - ry * d2[0]) / det;
  const double tp = (d1[0] * ry - d1[1] * rx) / det;
  if (!(sp > 0.0) || !(tp > 0.0)) return 0;
  NSplbfPlyLPnt x = P[0];
  // The posture where the sides' postures, carried on alike, reach it.
  double ax[3];
  for (int i = 0; i < 3; ++i) {
    ax[i] = P[n - 2].tpntA[i] + sp * (P[n - 2].tpntA[i] - P[n - 3].tpntA[i]) + P[1].tpntA[i] -
            tp * (P[2].tpntA[i] - P[1].tpntA[i]);
  }
  if (!Normalize(ax)) return 0;
  std::memcpy(x.tpntA, ax, sizeof x.tpntA);
  x.cpntA[0] = b[0] + sp * d1[0];
  x.cpntA[1] = b[1] + sp * d1[1];
  // The height where the two sides' lines, carried on, reach the corner.
  x.cpntA[2] = 0.5 * (b[2] + sp * (b[2] - a[2]) + c[2] - tp * (d[2] - c[2]));
  const double off = std::hypot(x.cpntA[0] - P[0].cpntA[0], x.cpntA[1] - P[0].cpntA[1]);
  if (!(off > tol) || off > pitch) return 0;
  for (int i = 0; i < 2; ++i) {
    if (x.xyA[i] < kFar) x.xyA[i] = x.cpntA[i];
  }
  return PutEnds(e, &x, nullptr, uid);
}
