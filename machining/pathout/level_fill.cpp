// Levels of an upright flat or bull-nose end put between two neighbouring
// levels whose touch points lie farther apart than the pitch.
//
// The offset lays its levels the pitch apart for the ball of the tool's
// radius. Where a level comes down a convex face onto the ground, the ball
// rests on the ground while the flat dropped at the same place hangs on the
// face by its rim, and the flat's touches on the face of two levels that
// are a pitch apart for the ball can lie nearly twice the pitch apart (on a
// cylinder of radius 10 with a 6 mm flat, 1.9 at a pitch of 1): the face
// between them keeps more than two passes at the pitch leave on it. Where a
// concave fillet rises from the ground, a bull nose resting on the ground
// beside it and one a pitch away hanging by its corner high on the fillet
// leave the fillet between them uncut. There a level comes in midway in
// plan between the two, dropped with the whole tool, and again between it
// and each of its neighbours while they still touch too far apart.
//
// Each point of a loop of a CLOSE or RING area is paired with the place
// square across from it on the loops cut before (where the loop's plan
// normal there meets one), not with the nearest place: where a loop turns,
// the nearest place can lie on a side that runs the other way, whose tool
// touches elsewhere. The loop's moves are cut a pitch long at most for the
// pairing, so that a long straight move is looked at along its length. The
// passes of an MD area's parts pair at the nearest place on the pass before;
// such a pair is measured by its touches only where it lies across the
// pass (Across): round a removal area's corner, where the pass before
// ends, the nearest place lies ahead along the pass, not beside it.
#include <cmath>
#include <cstdint>

#include "base/bm.h"
#include "base/bm_area_set.h"
#include "kernel/base/zgeom.h"
#include "machining/offset/mch_helpers.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/pathout/path_output_internal.h"
#include "projection/nsprj.h"
#include "projection/whole_tool_drop.h"

namespace {

constexpr double kNoFloor = -1.0e9;  // height a probe is dropped from
constexpr int kMaxDepth = 3;         // halvings of one gap (up to 7 levels in it)

struct Fill {
  NScmnfTarShp* tar;
  NSkvnfCalCnd* cal;
  std::int32_t uid;
  double pitch;
  double flat;    // radius of the flat end
  double corner;  // corner radius of a bull nose, 0 for a flat end
  bool square;    // pairing square across (loops), else at the nearest place
  NSplbfEltPPts* head;  // the levels made, in the order they are cut
  NSplbfEltPPts* tail;
  int count;
};

// Distance of point t from the end of the tool whose reference point is c
// (a flat's disc at its tip; a bull nose's corner swept round its flat, the
// corner's centres at the reference point's height): where a tool rests on
// level ground its touch may lie anywhere under its flat, so the touches of
// two tools are compared each with the other tool's end.
double FromEnd(const Fill& f, const double* t, const double* c) {
  const double across = std::fmax(0.0, std::hypot(t[0] - c[0], t[1] - c[1]) - f.flat);
  return std::fmax(0.0, std::hypot(across, t[2] - c[2]) - f.corner);
}

// Whether the flat end at p (dropped) touches on its rim: a flat end
// hanging by its rim on a face touches there; one resting on level ground
// touches anywhere under it, on its rim too, so this alone does not tell;
// the tool moved off its touch tells (HangingPairs).
bool OnRim(const Fill& f, const NSplbfPlyLPnt& p) {
  const double dx = p.tpntA[0] - p.cpntA[0], dy = p.tpntA[1] - p.cpntA[1];
  return f.corner == 0.0 && std::hypot(dx, dy) >= f.flat - f.cal->tol;
}

// Whether point k of b's points pts (nb of them) and its place `at` on the
// level before lie across from each other: always where the levels pair
// square across; paired at the nearest place, where the way to it leaves
// b's move there at more than 60 degrees. Two passes side by side (on a
// face rising across them, as by a dome's foot: a pitch apart in plan,
// their flats' rims 1.4 apart along the face) pair across, and the face
// between their touches is as wide as the touches lie apart; where the
// pass before ends (at a removal area's corner) the nearest place lies
// ahead along b, and the touches' distance there is no gap between passes.
bool Across(const Fill& f, const NSplbfPlyLPnt* pts, int nb, int k, const double* at) {
  if (f.square) return true;
  const double* p = pts[k].cpntA;
  const double* u = pts[k > 0 ? k - 1 : k].cpntA;
  const double* w = pts[k + 1 < nb ? k + 1 : k].cpntA;
  const double tx = w[0] - u[0], ty = w[1] - u[1];
  const double vx = at[0] - p[0], vy = at[1] - p[1];
  const double tl = std::hypot(tx, ty), vl = std::hypot(vx, vy);
  return tl > 0.0 && vl > 0.0 && std::fabs(tx * vx + ty * vy) <= 0.5 * tl * vl;
}

// Whether the flat ends at a and b (dropped), both touching on their rims,
// may both hang on one face: each touches on the same side as the other,
// at another height than the other.
bool RimsAlike(const Fill& f, const NSplbfPlyLPnt& a, const NSplbfPlyLPnt& b) {
  const double tol = f.cal->tol;
  const double ax = a.tpntA[0] - a.cpntA[0], ay = a.tpntA[1] - a.cpntA[1];
  const double bx = b.tpntA[0] - b.cpntA[0], by = b.tpntA[1] - b.cpntA[1];
  const double ra = std::hypot(ax, ay), rb = std::hypot(bx, by);
  return OnRim(f, a) && OnRim(f, b) && ax * bx + ay * by > 0.5 * ra * rb &&
         std::fabs(a.tpntA[2] - b.tpntA[2]) > tol;
}

// p moved in plan away from its touch, by `by`, to be dropped from below
// everything: a flat hanging by its rim on a face comes down, one resting
// on level ground stays.
void OffTouch(const NSplbfPlyLPnt& p, double by, NSplbfPlyLPnt* q) {
  *q = p;
  const double dx = p.tpntA[0] - p.cpntA[0], dy = p.tpntA[1] - p.cpntA[1];
  const double len = std::hypot(dx, dy);
  q->cpntA[0] -= by * dx / len;
  q->cpntA[1] -= by * dy / len;
  q->cpntA[2] = kNoFloor;
}

// Whether the bull nose at p (dropped) touches by its corner above its tip
// (by more than TOLERANCE): it hangs on a face that rises under it, and
// touches there alone; at its tip it rests on level ground, and touches
// anywhere under its flat.
bool OnCorner(const Fill& f, const NSplbfPlyLPnt& p) {
  return f.corner > 0.0 && p.tpntA[2] > p.cpntA[2] - f.corner + f.cal->tol;
}

// How far apart the touches of the tools at a and b (dropped) lie: each
// touch's distance from the other tool's end, the less of the two; but
// where both touch by a bull nose's corner (OnCorner), or both flat ends
// hang by their rims on one face (`rims`, levels paired square across),
// the distance between the touches, which lie on a face that the corners
// or rims only meet at those points. Where one tool hangs, a flat end by
// its rim (`hangA`, `hangB`) or a bull nose by its corner, and the other
// rests on level ground, whose touch may lie anywhere under it, the
// hanging touch's distance from the resting tool's end: the resting
// touch's distance from the hanging tool is no more than the height
// between them, which on a face rising from the ground (a concave fillet
// at its foot) stays under the pitch while the face between the two keeps
// a ridge. (A pair that does not lie across, `across` as Across tells,
// keeps the ends' measure there: round a removal area's corner its place
// can lie where a level midway would cut into the removal area.)
double Apart(const Fill& f, const NSplbfPlyLPnt& a, const NSplbfPlyLPnt& b, bool across, bool rims,
             bool hangA, bool hangB) {
  const double ends = std::fmin(FromEnd(f, a.tpntA, b.cpntA), FromEnd(f, b.tpntA, a.cpntA));
  const bool cornerA = OnCorner(f, a), cornerB = OnCorner(f, b);
  if ((cornerA && cornerB) || rims) return std::fmax(ends, zqDist3(a.tpntA, b.tpntA));
  if (hangA != hangB) return hangA ? FromEnd(f, a.tpntA, b.cpntA) : FromEnd(f, b.tpntA, a.cpntA);
  if (across && cornerA != cornerB) {
    return cornerA ? FromEnd(f, a.tpntA, b.cpntA) : FromEnd(f, b.tpntA, a.cpntA);
  }
  return ends;
}

// Which flat ends of the pairs probe[3 k], probe[3 k + 2] (k < nb) hang by
// their rims on a face (hang[2 k], hang[2 k + 1]): of the pairs lying
// across (across[k]), those touching on their rims whose tools, moved off
// their touches by half the pitch or of the flat, come down; and which
// pairs both hang on one face (rims[k]): those whose touches also lie
// alike (RimsAlike). 0; -1 no memory; -2 a drop failed.
int HangingPairs(const Fill* f, const NSplbfPlyLPnt* probe, int nb, const std::uint8_t* across,
                 std::uint8_t* rims, std::uint8_t* hang) {
  std::int64_t m = 0;
  for (int k = 0; k < nb; ++k) {
    for (int s = 0; s < 2; ++s) {
      hang[2 * k + s] = across[k] != 0 && OnRim(*f, probe[3 * k + 2 * s]) ? 1 : 0;
      m += hang[2 * k + s];
    }
    rims[k] = 0;
  }
  if (m == 0) return 0;
  BmAreaSet held{f->uid};
  auto* off = held.Take<NSplbfPlyLPnt>(m);
  if (off == nullptr) return -1;
  const double by = 0.5 * std::fmin(f->pitch, f->flat);
  for (std::int64_t j = 0, i = 0; j < 2 * static_cast<std::int64_t>(nb); ++j) {
    if (hang[j] != 0) OffTouch(probe[3 * (j / 2) + 2 * (j % 2)], by, &off[i++]);
  }
  if (prj::DropWholeTool(f->tar, f->cal, static_cast<int>(m), off) < 0) return -2;
  const double tol = f->cal->tol;
  for (std::int64_t j = 0, i = 0; j < 2 * static_cast<std::int64_t>(nb); ++j) {
    if (hang[j] == 0) continue;
    hang[j] = off[i++].cpntA[2] < probe[3 * (j / 2) + 2 * (j % 2)].cpntA[2] - tol ? 1 : 0;
  }
  for (int k = 0; k < nb; ++k) {
    rims[k] = hang[2 * k] != 0 && hang[2 * k + 1] != 0 &&
                      RimsAlike(*f, probe[3 * k], probe[3 * k + 2])
                  ? 1
                  : 0;
  }
  return 0;
}

int Between(Fill* f, KvnLvlIdx* a, const NSplbfEltPPts* b, int depth);

// The points of b with points put in along its moves so that none is
// longer than the pitch (the new ones take the attributes of the move's
// start), so that a long straight move is paired along its length and not
// at its ends alone; *n their number. Null when memory fails.
NSplbfPlyLPnt* Dense(const Fill* f, BmAreaSet* held, const NSplbfEltPPts* b, int* n) {
  const NSplbfPlyLPnt* p = b->pntsSP;
  // How many moves each move of b is cut into.
  auto parts = [&](int k) {
    if (!f->square) return 1.0;
    const double len =
        std::hypot(p[k + 1].cpntA[0] - p[k].cpntA[0], p[k + 1].cpntA[1] - p[k].cpntA[1]);
    return std::fmax(1.0, std::ceil(len / f->pitch - 1.0e-9));
  };
  double m = b->numPnt;
  for (int k = 0; k + 1 < b->numPnt; ++k) m += parts(k) - 1.0;
  if (m > INT32_MAX / 4) return nullptr;
  auto* d = held->Take<NSplbfPlyLPnt>(static_cast<std::int64_t>(m));
  if (d == nullptr) return nullptr;
  int j = 0;
  for (int k = 0; k < b->numPnt; ++k) {
    d[j++] = p[k];
    if (k + 1 == b->numPnt) break;
    const int cut = static_cast<int>(parts(k));
    for (int i = 1; i < cut; ++i) {
      const double t = static_cast<double>(i) / cut;
      NSplbfPlyLPnt q = p[k];
      for (int c = 0; c < 3; ++c) q.cpntA[c] += t * (p[k + 1].cpntA[c] - p[k].cpntA[c]);
      for (int c = 0; c < 2; ++c) q.xyA[c] += t * (p[k + 1].xyA[c] - p[k].xyA[c]);
      d[j++] = q;
    }
  }
  *n = j;
  return d;
}

// The level over points first..last of b's points pts midway in plan
// towards their places across on a (in `at`), dropped as b was, then the
// gaps on either side of it. 0; -1 no memory; -2 a drop failed.
int MakeLevel(Fill* f, KvnLvlIdx* a, const NSplbfEltPPts* b, const NSplbfPlyLPnt* pts, int nb,
              const double (*at)[2], int first, int last, int depth) {
  const int n = last - first + 1;
  auto* e = static_cast<NSplbfEltPPts*>(BmAllocArea(f->uid, sizeof(NSplbfEltPPts)));
  if (e == nullptr) return -1;
  *e = *b;
  e->iofAdr = NSplbfIofAdr{};
  e->nextSP = nullptr;
  e->numPnt = n;
  // A run out of a closed level is an open path of its own.
  if (n < nb) e->opnflg = 0;
  e->pntsSP = static_cast<NSplbfPlyLPnt*>(BmAllocAry(f->uid, n, sizeof(NSplbfPlyLPnt)));
  if (e->pntsSP == nullptr) {
    BmFreeArea(e);
    return -1;
  }
  for (int k = 0; k < n; ++k) {
    NSplbfPlyLPnt& p = e->pntsSP[k];
    p = pts[first + k];
    for (int c = 0; c < 2; ++c) {
      const double d = 0.5 * (at[first + k][c] - p.cpntA[c]);
      if (p.xyA[c] == p.cpntA[c]) p.xyA[c] += d;
      p.cpntA[c] += d;
    }
    p.cpntA[2] = kNoFloor;
    p.zchgflg = 0;
  }
  mch::EltEnds(e);
  int st = kvnDropCL(e, f->tar, f->cal, f->uid);
  if (st == 0 && depth < kMaxDepth) st = Between(f, a, e, depth + 1);
  KvnLvlIdx own{};
  if (st == 0 && depth < kMaxDepth) {
    st = kvnLvlIdxOf(&own, f->uid, e, kvnFillReach * f->pitch);
  }
  if (st != 0) {
    BmFreeArea(e->pntsSP);
    BmFreeArea(e);
    return st;
  }
  // Cut between the gap's near side and it, then it, then the far side.
  e->nextSP = nullptr;
  if (f->tail != nullptr) f->tail->nextSP = e;
  else f->head = e;
  f->tail = e;
  ++f->count;
  if (depth < kMaxDepth) st = Between(f, &own, b, depth + 1);
  kvnLvlIdxFree(&own);
  return st;
}

// The tools at b's points pts and at their places at[] (a point unpaired
// at itself) and midway dropped, and which pairs touch too far apart
// (far[k]): the tool at the place and that at the point touch the part
// farther from each other's end than the pitch, the tool midway standing
// between their heights; and which pairs have the tool midway resting as
// high as the higher of them (topped[k]), as at a wall's top edge, where it
// would touch nothing the two leave. 0; -1 no memory; -2 a drop failed.
int Judge(const Fill* f, const NSplbfPlyLPnt* pts, int nb, const double (*at)[2],
          NSplbfPlyLPnt* probe, std::uint8_t* far, std::uint8_t* topped) {
  BmAreaSet held{f->uid};
  auto* across = held.Take<std::uint8_t>(nb);
  auto* rims = held.Take<std::uint8_t>(nb);
  auto* hang = held.Take<std::uint8_t>(2 * static_cast<std::int64_t>(nb));
  if (across == nullptr || rims == nullptr || hang == nullptr) return -1;
  for (int k = 0; k < nb; ++k) {
    const bool placed = at[k][0] != pts[k].cpntA[0] || at[k][1] != pts[k].cpntA[1];
    across[k] = placed && Across(*f, pts, nb, k, at[k]) ? 1 : 0;
    for (int s = 0; s < 3; ++s) {
      NSplbfPlyLPnt& q = probe[3 * k + s];
      q = pts[k];
      for (int c = 0; c < 2; ++c) q.cpntA[c] += 0.5 * (2 - s) * (at[k][c] - pts[k].cpntA[c]);
      q.cpntA[2] = kNoFloor;
    }
  }
  if (prj::DropWholeTool(f->tar, f->cal, 3 * nb, probe) < 0) return -2;
  if (int st = HangingPairs(f, probe, nb, across, rims, hang); st != 0) return st;
  const double tol = f->cal->tol;
  for (int k = 0; k < nb; ++k) {
    const NSplbfPlyLPnt& pa = probe[3 * k];
    const double zm = probe[3 * k + 1].cpntA[2];
    const NSplbfPlyLPnt& pb = probe[3 * k + 2];
    const double d = std::hypot(at[k][0] - pts[k].cpntA[0], at[k][1] - pts[k].cpntA[1]);
    const double lo = std::fmin(pa.cpntA[2], pb.cpntA[2]);
    const double hi = std::fmax(pa.cpntA[2], pb.cpntA[2]);
    const bool paired = d > tol && d <= kvnFillReach * f->pitch && lo > kNoFloor;
    topped[k] = paired && zm >= hi - tol ? 1 : 0;
    // Nor one that touches as high as the higher touch or as low as the
    // lower: a bull nose beside a wall's top edge hangs on the edge by its
    // corner, lower than the tool resting on the top, but touches only the
    // edge that tool touches.
    const double tm = probe[3 * k + 1].tpntA[2];
    const double tlo = std::fmin(pa.tpntA[2], pb.tpntA[2]);
    const double thi = std::fmax(pa.tpntA[2], pb.tpntA[2]);
    far[k] = paired && zm > lo + tol && zm < hi - tol && tm > tlo + tol && tm < thi - tol &&
             Apart(*f, pa, pb, across[k] != 0, rims[k] != 0, hang[2 * k] != 0,
                   hang[2 * k + 1] != 0) >
                 f->pitch + tol;
  }
  return 0;
}

// Where a point of a loop is paired square across with a level whose tool
// and its own stand at a wall's top edge (topped), the level on its other
// side is its neighbour down the wall: where loops close in on a narrow
// middle from both sides in plan, the nearest level across can be the one
// on the wall's top, while the face between the point and the level below
// it is cut by neither. Those points are paired anew on the side away from
// the top: the pairs that touch too far apart there (far) take the new
// place, and so do the points beside such a run, which frame its level.
// 0; -1; -2.
int AwayFromTops(const Fill* f, KvnLvlIdx* a, const NSplbfPlyLPnt* pts, int nb, double (*at)[2],
                 NSplbfPlyLPnt* probe, std::uint8_t* far, const std::uint8_t* topped) {
  int m = 0;
  for (int k = 0; k < nb; ++k) m += topped[k];
  if (m == 0) return 0;
  BmAreaSet held{f->uid};
  auto* other = held.Take<double[2]>(nb);
  auto* far2 = held.Take<std::uint8_t>(nb);
  auto* top2 = held.Take<std::uint8_t>(nb);
  if (other == nullptr || far2 == nullptr || top2 == nullptr) return -1;
  for (int k = 0; k < nb; ++k) {
    const double shun[2] = {at[k][0] - pts[k].cpntA[0], at[k][1] - pts[k].cpntA[1]};
    if (topped[k] == 0 || !kvnLvlPairAway(a, pts, nb, k, f->cal->tol, shun, other[k])) {
      other[k][0] = pts[k].cpntA[0];
      other[k][1] = pts[k].cpntA[1];
    }
  }
  if (int st = Judge(f, pts, nb, other, probe, far2, top2); st != 0) return st;
  auto moved = [&](int k) {
    return other[k][0] != pts[k].cpntA[0] || other[k][1] != pts[k].cpntA[1];
  };
  for (int k = 0; k < nb; ++k) {
    const bool beside = (k > 0 && far2[k - 1] != 0) || (k + 1 < nb && far2[k + 1] != 0);
    if (far2[k] == 0 && !(far[k] == 0 && beside && moved(k))) continue;
    at[k][0] = other[k][0];
    at[k][1] = other[k][1];
    if (far2[k] != 0) far[k] = 1;
  }
  return 0;
}

// The levels between a (dropped) and b (dropped): the runs of b's points
// whose tool and the tool at the place square across on a within reach
// touch the part farther from each other's end than the pitch, the tool
// midway standing between their heights, each run grown by a point on
// either side (b's points a pitch apart at most). 0; -1; -2.
int Between(Fill* f, KvnLvlIdx* a, const NSplbfEltPPts* b, int depth) {
  BmAreaSet held{f->uid};
  int nb = 0;
  const NSplbfPlyLPnt* pts = Dense(f, &held, b, &nb);
  if (pts == nullptr) return -1;
  auto* at = held.Take<double[2]>(nb);
  auto* probe = held.Take<NSplbfPlyLPnt>(3 * static_cast<std::int64_t>(nb));  // a, mid, b
  auto* far = held.Take<std::uint8_t>(nb);
  auto* topped = held.Take<std::uint8_t>(nb);
  if (at == nullptr || probe == nullptr || far == nullptr || topped == nullptr) return -1;
  for (int k = 0; k < nb; ++k) {
    bool paired = f->square ? kvnLvlPair(a, pts, nb, k, f->cal->tol, at[k])
                            : kvnLvlNear(a, pts[k].cpntA[0], pts[k].cpntA[1], at[k]);
    // A level cut before through the point itself (a RECT's passes up a
    // wall, over one line in plan) stood the tool there already, and the
    // gap beside it got its levels then.
    double on[2];
    if (paired && f->square && kvnLvlNear(a, pts[k].cpntA[0], pts[k].cpntA[1], on) &&
        std::hypot(on[0] - pts[k].cpntA[0], on[1] - pts[k].cpntA[1]) <= f->cal->tol) {
      paired = false;
    }
    if (!paired) {
      at[k][0] = pts[k].cpntA[0];
      at[k][1] = pts[k].cpntA[1];
    }
  }
  if (int st = Judge(f, pts, nb, at, probe, far, topped); st != 0) return st;
  if (f->square) {
    if (int st = AwayFromTops(f, a, pts, nb, at, probe, far, topped); st != 0) return st;
  }
  for (int k = 0; k < nb;) {
    if (far[k] == 0) {
      ++k;
      continue;
    }
    int last = k;
    while (last + 1 < nb && far[last + 1] != 0) ++last;
    const int first = k > 0 ? k - 1 : k;
    const int end = last + 1 < nb ? last + 1 : last;
    k = last + 1;
    if (end == first) continue;
    if (int st = MakeLevel(f, a, b, pts, nb, at, first, end, depth); st != 0) return st;
  }
  return 0;
}

}  // namespace

int kvnFillLevels(KvnLvlIdx* a, NSplbfEltPPts* b, NScmnfTarShp* tar, NSkvnfCalCnd* cal,
                  std::int32_t uid, double pitch, bool square, NSplbfEltPPts** head,
                  NSplbfEltPPts** tail, int* made) {
  *head = *tail = nullptr;
  *made = 0;
  if (a == nullptr || a->head == nullptr || b == nullptr || tar == nullptr || cal == nullptr ||
      cal->ctTlSetSP == nullptr || cal->ctTlSetSP->calToolSP == nullptr) {
    return -1;
  }
  const std::uint8_t kind = cal->ctTlSetSP->tltyp;
  if ((kind != NSPRJ_FLAT && kind != NSPRJ_RADIUS) || a->numSeg < 1 || b->numPnt < 2 ||
      b->pntsSP == nullptr || !(pitch > 0.0)) {
    return 0;
  }
  const NSprjfCalTool* tool = cal->ctTlSetSP->calToolSP;
  const double corner = kind == NSPRJ_RADIUS ? tool->r : 0.0;
  Fill f{tar, cal, uid, pitch, tool->r1 - corner, corner, square, nullptr, nullptr, 0};
  const int st = Between(&f, a, b, 1);
  if (st != 0) {
    for (NSplbfEltPPts* e = f.head; e != nullptr;) {
      NSplbfEltPPts* n = e->nextSP;
      BmFreeArea(e->pntsSP);
      BmFreeArea(e);
      e = n;
    }
    return st;
  }
  *head = f.head;
  *tail = f.tail;
  *made = f.count;
  return 0;
}
