// The clip ranges of one scan block: the stretches of a record's ranges that
// lie in the volume swept along a clip CL (a cylinder about every segment and
// a sphere at each of its ends, of the swept radius of the clip status).
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <utility>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "base/bm.h"
#include "machining/clmake/nskvn_clm.h"
#include "machining/offset/nskvn_ofs.h"
#include "machining/trace/clip_common_internal.h"
#include "machining/trace/nskvn_trs.h"
#include "machining/trace/nskvn_trs_internal.h"
#include "machining/trace/trs_common_internal.h"
#include "projection/nsprj.h"

namespace {

using Pnt = double[3];

// The smaller and the larger of a and b as std::fmin and std::fmax give
// them (the other when one is not a number), without a library call.
inline double minOf(double a, double b) { return a != a ? b : b != b ? a : a < b ? a : b; }
inline double maxOf(double a, double b) { return a != a ? b : b != b ? a : a > b ? a : b; }

// static_cast<int>(std::floor(x)), without the library call for x >= 0.
inline int floorInt(double x) {
  return x >= 0.0 ? static_cast<int>(x) : static_cast<int>(std::floor(x));
}

// A segment s-e whose foot parameters are asked for: its direction d, its
// squared length, and whether it is usable (not shorter than tol, tol not
// below 1e-6). Found once for all the points of a segment.
struct FootAxis {
  const double* s;
  double d[3];
  double l2;
  bool ok;
};
FootAxis footAxis(const double* s, const double* e, double tol) {
  FootAxis a{s, {e[0] - s[0], e[1] - s[1], e[2] - s[2]}, 0.0, false};
  a.l2 = a.d[0] * a.d[0] + a.d[1] * a.d[1] + a.d[2] * a.d[2];
  a.ok = !(tol < 1.0e-6 || std::sqrt(a.l2) < tol);
  return a;
}

// Foot parameter of q on segment s-e, clamped to [0, 1]: 0 inside, 1 clamped
// to 0, 2 clamped to 1; -1 a segment shorter than tol or tol below 1e-6.
int kvnCRCSub01(const FootAxis& a, const double* q, double* t) {
  if (!a.ok) return -1;
  const double* d = a.d;
  double w[3];
  for (int k = 0; k < 3; ++k) w[k] = q[k] - a.s[k];
  const double u = (w[0] * d[0] + w[1] * d[1] + w[2] * d[2]) / a.l2;
  if (u <= 0.0) return *t = 0.0, 1;
  if (u >= 1.0) return *t = 1.0, 2;
  *t = u;
  return 0;
}

// Coarse test of a segment against the record's scan position: flag 1 when
// an end lies within 1.5 r of it in the check axis or the ends lie on both
// sides; any scan direction but 1 to 4 gives flag 1 and status 1.
int kvnCRCSub03(bool dbg, const NSkvnfUnCutRng* scn, NSkvnfCylFig cyl, int* crsP) {
  BDG_TRACE(BDG_ID_kvnCRCSub03, "kvnCRCSub03");
  if (scn == nullptr) return BdgFail(-1);
  *crsP = 1;
  const int dir = scn->scnInf.scnDir;
  if (dir < 1 || dir > 4) return 1;
  const int ax = dir <= 2 ? 1 : 0;
  const double d0 = cyl.spntS[ax] - scn->scnInf.pthPos;
  const double d1 = cyl.epntS[ax] - scn->scnInf.pthPos;
  const double lim = 1.5 * cyl.rad;
  *crsP = (std::fabs(d0) < lim || std::fabs(d1) < lim || d0 * d1 < 0.0) ? 1 : 0;
  if (dbg) {
    char pre[64];
    trs::DbgPre(pre, "kvnCRCSub03");
    BdgSnpLinF("%s cylFigS.spntS = %lf, %lf, %lf", pre, cyl.spntS[0], cyl.spntS[1], cyl.spntS[2]);
    BdgSnpLinF("%s cylFigS.epntS = %lf, %lf, %lf", pre, cyl.epntS[0], cyl.epntS[1], cyl.epntS[2]);
    BdgSnpLinF("%s scnPos = %lf", pre, scn->scnInf.pthPos);
    BdgSnpLinF("%s chkAxsA[] = %lf, %lf", pre, cyl.spntS[ax], cyl.epntS[ax]);
    BdgSnpLinF("%s deltaA[]  = %lf, %lf", pre, d0, d1);
    BdgSnpLinF("%s ---> (*crsFlagP) = %d", pre, *crsP);
  }
  return 0;
}

// Appends the m ranges found by a shape to the clip ranges, marked with the
// range index, clip field, clip CL number and CL parameter j + t. *room is
// the room of the array: it grows to at least twice its size when the
// ranges do not fit, so that a call that finds many ranges copies each a
// bounded number of times. The array lies in lent when given (kept for the
// next call), else in an area of its own. 0; -1 the first allocation; -2 a
// count without array; -3 growing; 1 or 2 the foot parameter of the start
// or end could not be made.
int kvnCRCSub00(int clNo, int* cnt, int* room, NSkvnfScnRng** ary, int rngNo, int seg,
                int clipVal, NSkvnfCylFig cyl, int m, const NSkvnfScnRng* add, clp::Scratch* lent) {
  BDG_TRACE(BDG_ID_kvnCRCSub00, "kvnCRCSub00");
  if (*cnt > 0 && *ary == nullptr) return BdgFail(-2);
  const std::int64_t total = static_cast<std::int64_t>(*cnt) + m;
  constexpr std::int64_t kSize = sizeof(NSkvnfScnRng);
  if (*ary == nullptr || total > *room) {
    std::int64_t want = std::max(total, 2 * static_cast<std::int64_t>(*room));
    if (want * kSize > INT32_MAX) want = total;
    const std::int64_t bytes = want * kSize;
    if (bytes > INT32_MAX) return BdgFail(*cnt == 0 ? -1 : -3);
    if (lent != nullptr) {
      void* got = clp::ScratchGrow(lent, bytes, *cnt * kSize);
      if (got == nullptr) return BdgFail(*cnt == 0 ? -1 : -3);
      *ary = static_cast<NSkvnfScnRng*>(got);
      *room = static_cast<int>(std::min<std::int64_t>(lent->bytes / kSize, INT32_MAX / kSize));
    } else {
      auto* a = static_cast<NSkvnfScnRng*>(BmAllocAry(78155, bytes, 1));
      if (a == nullptr) return BdgFail(*cnt == 0 ? -1 : -3);
      for (int i = 0; i < *cnt; ++i) a[i] = (*ary)[i];
      if (*ary != nullptr) BmFreeArea(*ary);
      *ary = a;
      *room = static_cast<int>(want);
    }
  }
  NSkvnfScnRng* a = *ary;
  const FootAxis axis = footAxis(cyl.spntS, cyl.epntS, clp::Dist());
  // Every byte of a clip range is written once: the fields an empty range
  // would give it and those taken from the shape's range (the ends with
  // their padding, as the shape clip made them).
  static_assert(sizeof(NSkvnfScnRng) ==
                6 * sizeof(std::int32_t) + 6 * sizeof(double) + 4 * sizeof(NSkvnfCLPtInf));
  for (int i = 0; i < m; ++i) {
    NSkvnfScnRng& r = a[*cnt + i];
    r.type = add[i].type;
    r.clip = clipVal;
    r.div = r.numCut = r.wrkFlg = r.word = 0;
    for (int k = 0; k < 6; ++k) r.boxA[k] = add[i].boxA[k];
    std::memcpy(&r.rngStS, &add[i].rngStS, sizeof r.rngStS);
    std::memcpy(&r.rngEdS, &add[i].rngEdS, sizeof r.rngEdS);
    std::memcpy(&r.clpStS, &add[i].clpStS, sizeof r.clpStS);
    std::memcpy(&r.clpEdS, &add[i].clpEdS, sizeof r.clpEdS);
    NSkvnfCLPtInf* ends[2] = {&r.clpStS, &r.clpEdS};
    for (int e = 0; e < 2; ++e) {
      double t = 0.0;
      if (kvnCRCSub01(axis, ends[e]->pntS, &t) < 0) {
        *cnt += i;
        return e + 1;
      }
      ends[e]->no = rngNo;
      ends[e]->clipCLNo = clNo;
      ends[e]->clippar = seg + t;
    }
  }
  *cnt += m;
  return 0;
}

// Where the ball touches: the vector v = C - T from the contact T to the tool
// centre C at every point of a run (its ends interpolated at their
// parameters), so that the clip can tell where centre and contact spacing
// part. None for a guide-line point line, whose points carry no contacts,
// and when the run does not match its scan polyline. Kept for every point
// of a short run, and of a run whose polyline was fetched for them; found
// as asked from the polyline where the points of a long run stay in place,
// so that a run costs what the clip reads of it.
constexpr int kFewContacts = 16;
// The scan line's points just outside a run, nearest the run first: an
// earlier clip may have cut the line back past a fold, leaving the CL's
// own point and the fold off the run. Kept within the reach of two swept
// radii of the run's end, at most kBeside of them.
constexpr int kBeside = 32;
// Spans (a run and the points beside it) of at most so many points keep
// what every shape of their side reads of each point.
constexpr int kSpanKept = 96;
struct Beside {
  int n = 0;
  Pnt ctr[kBeside];
  Pnt v[kBeside];
  double par[kBeside];
};
struct Contacts {
  int np = 0;
  Pnt* v = nullptr;                    // kept (in few, or an area owned), or
  const NSscnfScnPlyL* ply = nullptr;  // the polyline, run point k at s + k
  int s = 0;
  double rad = 0.0, slack = 0.0;
  double par0 = 0.0, par1 = 0.0;
  bool owned = false;
  Pnt few[kFewContacts];
  Beside before, after;
  // Whether a fold lies between two points of the run, and between two
  // points of the whole span: found at the first shape that asks (-1 not
  // yet), the same for every shape of the side.
  mutable signed char foldInRun = -1, foldInSpan = -1;
  // Found with them for a span of at most kSpanKept points, for the shapes
  // to read: each span point's contact v, whether it is set, its contact
  // T = C - v, and whether a fold lies between it and the point before.
  mutable bool spanKept = false;
  mutable Pnt spanV[kSpanKept];
  mutable Pnt spanT[kSpanKept];
  mutable bool vSet[kSpanKept];
  mutable bool foldBefore[kSpanKept];
  // With them, the squared distance of each T from the axis of the shape
  // that last looked for the CL's point (foldNear finds them all).
  mutable double spanA2[kSpanKept];
};

void freeContacts(Contacts* c) {
  if (c->owned) BmFreeArea(c->v);
  c->v = nullptr, c->ply = nullptr, c->owned = false, c->np = 0;
  c->before.n = c->after.n = 0;
  c->foldInRun = c->foldInSpan = -1;
  c->spanKept = false;
}

bool hasContacts(const Contacts& c) { return c.v != nullptr || c.ply != nullptr; }

// v of a scan point, or zero when its length is not the ball's offset
// radius within TOLERANCE + DISTANCE (an unset contact: the centre spacing
// then rules alone at that point).
void contactOf(const NSplbfPlyLPnt& p, double rad, double slack, double* v) {
  for (int k = 0; k < 3; ++k) v[k] = p.cpntA[k] - p.tpntA[k];
  if (!(std::fabs(zqLen3(v) - rad) <= slack)) v[0] = v[1] = v[2] = 0.0;
}

// v at parameter par of the polyline (between point i and i + 1).
void contactAt(const NSscnfScnPlyL& ply, double par, double rad, double slack, double* v) {
  const int i = static_cast<int>(par);
  contactOf(ply.PNTP[i], rad, slack, v);
  if (i + 1 >= ply.NPNT) return;
  double w[3];
  contactOf(ply.PNTP[i + 1], rad, slack, w);
  const double t = par - i;
  for (int k = 0; k < 3; ++k) v[k] += t * (w[k] - v[k]);
}

// The ball's offset radius (tool radius + THICK), 0 for another tool: the
// contact spacing is defined for ball ends only.
double ballRadius() {
  const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
  if (cal == nullptr || cal->ctTlSetSP == nullptr) return 0.0;
  const int kind = cal->ctTlSetSP->tltyp;
  return kind == 1 || kind == 2 ? cal->toolRad + cal->thick : 0.0;
}

// v of run point k.
void contactOfRun(const Contacts& c, int k, double* v) {
  if (c.v != nullptr) {
    for (int a = 0; a < 3; ++a) v[a] = c.v[k][a];
  } else if (k == 0 || k == c.np - 1) {
    contactAt(*c.ply, k == 0 ? c.par0 : c.par1, c.rad, c.slack, v);
  } else {
    contactOf(c.ply->PNTP[c.s + k], c.rad, c.slack, v);
  }
}

// The polyline's points from index i on by step (-1 before the run, +1
// after it) into *b, while their centres lie within reach of end.
void besideRun(const NSscnfScnPlyL& ply, int i, int step, const double* end, double reach,
               double rad, double slack, Beside* b) {
  b->n = 0;
  for (; i >= 0 && i < ply.NPNT && b->n < kBeside; i += step) {
    const NSplbfPlyLPnt& p = ply.PNTP[i];
    if (zqDist2(3, p.cpntA, end) > reach * reach) break;
    for (int k = 0; k < 3; ++k) b->ctr[b->n][k] = p.cpntA[k];
    contactOf(p, rad, slack, b->v[b->n]);
    b->par[b->n++] = i;
  }
}

// The contacts of a run of np points at parameters par of its scan
// polyline, and of the line's points beside it within 2 sweep (the clip's
// swept radius) of its ends; none where the line holds no contacts.
void loadContacts(const NSkvnfUnCutRng* scn, const NSkvnfScnRng& r1, int np, const double* par,
                  const mch::PtRun& run, double sweep, Contacts* out) {
  freeContacts(out);
  const double rad = ballRadius();
  const NSscnfScnLin* sl = scn->scnLinSP;
  if (rad <= 0.0 || (scn->linDatSP != nullptr && scn->numLinDat > 0) || sl == nullptr ||
      sl->plyA == nullptr)
    return;
  const int blk = r1.clpStS.type != 0 ? r1.clpStS.scnBlk : r1.clpEdS.scnBlk;
  if (blk < 0 || blk >= sl->numPly) return;
  NSscnfScnPlyL* ply = &sl->plyA[blk];
  const bool fetched = ply->PNTP == nullptr && ply->NPNT > 0;
  if (fetched && NSplbIofPlGtA(ply) != 0) return;
  const int s = static_cast<int>(par[0]);
  if (ply->PNTP != nullptr && s >= 0 && s + np - 2 < ply->NPNT && par[1] >= 0.0 &&
      static_cast<int>(par[1]) < ply->NPNT) {
    const NSkvnfCalCnd* cal = NSkvnxPrmSet.calCndSP;
    const double slack = cal->tol + cal->dist;
    Contacts& c = *out;
    c.np = np, c.ply = ply, c.s = s, c.rad = rad, c.slack = slack, c.par0 = par[0], c.par1 = par[1];
    // The polyline goes back below, or the run is short: its contacts are kept.
    if (fetched || np <= kFewContacts) {
      Pnt* v = np <= kFewContacts ? c.few : static_cast<Pnt*>(BmAllocAry(78155, np, sizeof(Pnt)));
      if (v != nullptr) {
        for (int k = 0; k < np; ++k) contactOfRun(c, k, v[k]);
        c.v = v;
        c.owned = v != c.few;
      }
      c.ply = nullptr;
      if (v == nullptr) c.np = 0;
    }
    if (c.np > 0) {
      const double reach = 2.0 * sweep + cal->dist;
      besideRun(*ply, par[0] > s ? s : s - 1, -1, run.first, reach, rad, slack, &c.before);
      besideRun(*ply, static_cast<int>(std::floor(par[1])) + 1, 1, run.last, reach, rad, slack,
                &c.after);
    }
  }
  if (fetched && ply->PNTP != nullptr) {
    BmFreeArea(ply->PNTP);
    ply->PNTP = nullptr;
  }
}

// Parameter of point k of a run of np points (as NSkvnClpScnCS numbers them).
double paramOf(const Contacts& c, int k) {
  if (k == 0) return c.par0;
  if (k == c.np - 1) return c.par1;
  return static_cast<int>(c.par0) + k;
}

// The segment of the run that holds parameter par (the first of two that
// meet there).
int segmentAt(const Contacts& c, double par) {
  int k = floorInt(par) - static_cast<int>(c.par0) - 1;
  k = k < 0 ? 0 : k > c.np - 2 ? c.np - 2 : k;
  while (k > 0 && paramOf(c, k) >= par) --k;
  while (k + 2 < c.np && paramOf(c, k + 1) < par) ++k;
  return k;
}

// x clamped to [0, 1] as std::fmin(1.0, std::fmax(0.0, x)) clamps it (a
// NaN to 0, -0.0 kept), without two library calls.
inline double clamp01(double x) {
  const double a = x >= 0.0 ? x : 0.0;
  return a <= 1.0 ? a : 1.0;
}

// Centre (unless ctr is null) and v of the run at parameter par.
void runAt(const Contacts& c, const mch::PtRun& pts, double par, double* ctr, double* v) {
  const int k = segmentAt(c, par);
  const double p0 = paramOf(c, k), p1 = paramOf(c, k + 1);
  const double t = p1 - p0 > 1.0e-12 ? clamp01((par - p0) / (p1 - p0)) : 0.0;
  double v0[3], v1[3];
  contactOfRun(c, k, v0);
  contactOfRun(c, k + 1, v1);
  for (int a = 0; a < 3; ++a) v[a] = v0[a] + t * (v1[a] - v0[a]);
  if (ctr == nullptr) return;
  const double* a0 = pts.at(k);
  const double* a1 = pts.at(k + 1);
  for (int a = 0; a < 3; ++a) ctr[a] = a0[a] + t * (a1[a] - a0[a]);
}

// The points of a run and those beside it, as one span: span point u is
// the run's point u - before.n, before it the kept points before the run
// (the nearest last), after it those after.
int spanCount(const Contacts& c) { return c.before.n + c.np + c.after.n; }

// Centre, contact vector and parameter of span point u.
const double* spanCentre(const Contacts& c, const mch::PtRun& pts, int u) {
  if (u < c.before.n) return c.before.ctr[c.before.n - 1 - u];
  if (u < c.before.n + c.np) return pts.at(u - c.before.n);
  return c.after.ctr[u - c.before.n - c.np];
}
void spanContact(const Contacts& c, int u, double* v) {
  const double* w = nullptr;
  if (u < c.before.n) {
    w = c.before.v[c.before.n - 1 - u];
  } else if (u >= c.before.n + c.np) {
    w = c.after.v[u - c.before.n - c.np];
  } else {
    contactOfRun(c, u - c.before.n, v);
    return;
  }
  for (int k = 0; k < 3; ++k) v[k] = w[k];
}
double spanParam(const Contacts& c, int u) {
  if (u < c.before.n) return c.before.par[c.before.n - 1 - u];
  if (u < c.before.n + c.np) return paramOf(c, u - c.before.n);
  return c.after.par[u - c.before.n - c.np];
}

// The clip shape a range was found in: a segment S-E swept by radius r (a
// sphere when S and E are the same point). p is the pitch the fold tests
// are made at: r itself in the pitch pass; in the first corner pass, whose
// r is the pitch and the corner together, the pitch, so that it finds the
// folds the pitch pass and the previous level's re-clip find. slack, when
// not negative, makes the contact alone rule (see excess).
struct Shape {
  const double* s;
  const double* e;
  double r;
  double p;
  const double* from;  // the CL segment the shape belongs to
  const double* to;
  double slack = -1.0;
  double u[3] = {0.0, 0.0, 0.0};  // the axis e - s and its squared length, set by
  double l2 = 0.0;                // shapeAxis
  // The CL's place on the scan line (clPlace), found at the first ask.
  mutable bool placed = false;
  mutable double placePar = 0.0;
  mutable double place[3] = {0.0, 0.0, 0.0};
};

// The axis of a shape, found once for all the points it is asked about.
void shapeAxis(Shape* sh) {
  for (int k = 0; k < 3; ++k) sh->u[k] = sh->e[k] - sh->s[k];
  sh->l2 = zqDot3(sh->u, sh->u);
}

// The vector from the nearest point of the shape's axis (segment s-e) to q.
void axisOffset(const Shape& sh, const double* q, double* d) {
  for (int k = 0; k < 3; ++k) d[k] = q[k] - sh.s[k];
  if (sh.l2 > 0.0) {
    const double t = clamp01(zqDot3(d, sh.u) / sh.l2);
    for (int k = 0; k < 3; ++k) d[k] -= t * sh.u[k];
  }
}

// How far a point with centre C and contact vector v lies outside what the
// shape covers (<= 0 covered). The centre must lie within r of the shape's
// axis; and the contact T = C - v within sqrt(r^2 + |v|^2) of it, the reach
// of a ball that touches at pitch r on a plane. On a plane or a convex face
// the second test never binds (d . v >= 0); across a concave fold it keeps
// the points whose contact lies on the other face, which the centre spacing
// alone would count as cut.
// The centre is given by its offset d from the axis (axisOffset) and d2,
// the square of its length.
double excess(const Shape& sh, const double* d, double d2, const double* v, double dist) {
  // The half-pitch pass looks for what two passes leave beyond the pitch's
  // allowance and TOLERANCE (slack): the contact T alone tells it, within
  // sqrt(r^2 + |v|^2) + slack of the axis. At a crease the nearest centre
  // may stand on the other face's sheet, a little above this one: near by
  // the centre spacing, it leaves the material here that its distance from
  // T tells.
  if (sh.slack >= 0.0 && zqDot3(v, v) > 0.0) {
    double t[3];
    for (int k = 0; k < 3; ++k) t[k] = d[k] - v[k];
    const double reach = std::sqrt(sh.r * sh.r + zqDot3(v, v)) + sh.slack;
    return zqDot3(t, t) - reach * reach;
  }
  // Within p / 2 of the CL the point is cut whatever its contact: each level
  // takes at least that much, so the levels move on.
  if (d2 < 0.25 * sh.p * sh.p) return d2 - sh.r * sh.r;
  const double extra = -2.0 * zqDot3(d, v);
  const double ex = d2 + extra - sh.r * sh.r;
  // The centre spacing placed the point inside already: only a contact
  // that lies a quarter of p or more behind the CL along its normal (across
  // a fold; a concave face the ball fits in bends by p^2 / 2 (R_face - R))
  // and by more than DISTANCE can move it out.
  const double lim = maxOf(0.5 * sh.p, 2.0 * dist) * zqLen3(v);
  return extra < lim ? minOf(ex, 0.0) : ex;
}

// Squared distance of q from the shape's axis.
double axisDist2(const Shape& sh, const double* q) {
  double d[3];
  axisOffset(sh, q, d);
  return zqDot3(d, d);
}

// Whether span points u - 1 and u are a concave fold of the centres'
// surface: one centre (within DISTANCE) touching two faces, its contacts
// farther apart than TOLERANCE + DISTANCE. Unset contacts make none.
bool foldAt(const Contacts& c, const mch::PtRun& pts, int u, double dist) {
  double v0[3], v1[3];
  spanContact(c, u - 1, v0);
  spanContact(c, u, v1);
  if (zqDot3(v0, v0) <= 0.0 || zqDot3(v1, v1) <= 0.0) return false;
  return zqDist2(3, spanCentre(c, pts, u - 1), spanCentre(c, pts, u)) <= dist * dist &&
         zqDist2(3, v0, v1) > c.slack * c.slack;
}

// The span's points kept as the shapes read them (see Contacts), the folds
// found as foldAt finds them.
void keepSpan(const Contacts& c, const mch::PtRun& pts, double dist) {
  const int n = spanCount(c);
  for (int u = 0; u < n; ++u) {
    spanContact(c, u, c.spanV[u]);
    const double* q = spanCentre(c, pts, u);
    for (int a = 0; a < 3; ++a) c.spanT[u][a] = q[a] - c.spanV[u][a];
    // Set when |v| > 0, told by |v|^2 without the root.
    c.vSet[u] = !(zqDot3(c.spanV[u], c.spanV[u]) <= 0.0);
  }
  c.foldBefore[0] = false;
  for (int u = 1; u < n; ++u) {
    c.foldBefore[u] = c.vSet[u - 1] && c.vSet[u] &&
                      zqDist2(3, spanCentre(c, pts, u - 1), spanCentre(c, pts, u)) <= dist * dist &&
                      zqDist2(3, c.spanV[u - 1], c.spanV[u]) > c.slack * c.slack;
  }
  c.spanKept = true;
}

// Whether span points u - 1 and u are a fold, as foldAt tells.
bool foldBetween(const Contacts& c, const mch::PtRun& pts, int u, double dist) {
  return c.spanKept ? c.foldBefore[u] : foldAt(c, pts, u, dist);
}

// Whether a fold lies within the run and within the span, into c (one look
// at each pair of neighbours).
void findFolds(const Contacts& c, const mch::PtRun& pts, double dist) {
  const int n = spanCount(c);
  const int lo = c.before.n, hi = c.before.n + c.np;
  if (n <= kSpanKept) keepSpan(c, pts, dist);
  bool inRun = false, inSpan = false;
  for (int u = 1; u < n && !inRun; ++u) {
    if (!foldBetween(c, pts, u, dist)) continue;
    inSpan = true;
    inRun = u > lo && u < hi;
  }
  c.foldInRun = inRun ? 1 : 0;
  c.foldInSpan = inSpan ? 1 : 0;
}

// The contact T = C - v of span point u: kept, or into t; *set (when asked)
// tells whether the point has a contact.
const double* spanTail(const Contacts& c, const mch::PtRun& pts, int u, double* t,
                       bool* set = nullptr) {
  if (c.spanKept) {
    if (set != nullptr) *set = c.vSet[u];
    return c.spanT[u];
  }
  double v[3];
  spanContact(c, u, v);
  const double* q = spanCentre(c, pts, u);
  for (int a = 0; a < 3; ++a) t[a] = q[a] - v[a];
  if (set != nullptr) *set = !(zqDot3(v, v) <= 0.0);
  return t;
}

// The CL's point on the scan line: the span's point nearest the shape's
// axis (of the two at a fold, the one whose contact lies nearer), from
// which the folds between it and a point are found; -1 when no fold lies
// where it counts. A point of the run counts the run's folds. A point
// beside the run, where the line was cut before (by the CL's own pass at
// another radius), counts the folds beside it too: a fold between the CL
// and the run, cut off with that stretch, still parts centres and contacts.
int foldNear(const Shape& sh, const Contacts& c, const mch::PtRun& pts, double dist) {
  const int n = spanCount(c);
  if (c.foldInSpan < 0) findFolds(c, pts, dist);
  if (c.foldInSpan == 0) return -1;
  int near = -1;
  double best = 0.0, bestT = 0.0;
  for (int u = 0; u < n; ++u) {
    double t[3];
    const double* q = spanCentre(c, pts, u);
    const double d2 = axisDist2(sh, q), t2 = axisDist2(sh, spanTail(c, pts, u, t));
    if (c.spanKept) c.spanA2[u] = t2;
    if (near < 0 || d2 < best || (d2 == best && t2 < bestT)) near = u, best = d2, bestT = t2;
  }
  const bool inRun = near >= c.before.n && near < c.before.n + c.np;
  return !inRun || c.foldInRun != 0 ? near : -1;
}

// The parameter on segment a-b of its point nearest segment s-e (either
// may be a point).
double nearestOnSeg(const double* a, const double* b, const double* s, const double* e) {
  double d1[3], d2[3], r[3];
  for (int k = 0; k < 3; ++k) d1[k] = b[k] - a[k], d2[k] = e[k] - s[k], r[k] = a[k] - s[k];
  const double aa = zqDot3(d1, d1), ee = zqDot3(d2, d2), f = zqDot3(d2, r);
  if (!(aa > 0.0)) return 0.0;
  const double cc = zqDot3(d1, r);
  if (!(ee > 0.0)) return clamp01(-cc / aa);
  const double bb = zqDot3(d1, d2), den = aa * ee - bb * bb;
  double t = den > 0.0 ? clamp01((bb * f - cc * ee) / den) : 0.0;
  const double u = (bb * t + f) / ee;
  if (u < 0.0) t = clamp01(-cc / aa);
  else if (u > 1.0) t = clamp01((bb - cc) / aa);
  return t;
}

// The CL's place on the scan line: the point of the span's polyline nearest
// the shape's axis, its parameter in *par and the point in at. A sparse
// line (a straight stretch of floor holds its two ends only) may have its
// nearest point far from the CL. A place at a fold (two span points at one
// centre, one on either face) is the point of the two whose contact lies
// nearer the axis: the face the CL rests on, so that a fold between the CL
// and a point on the other face counts.
void clPlace(const Shape& sh, const Contacts& c, const mch::PtRun& pts, double dist, double* par,
             double* at) {
  if (sh.placed) {
    *par = sh.placePar;
    for (int k = 0; k < 3; ++k) at[k] = sh.place[k];
    return;
  }
  const int n = spanCount(c);
  double best = -1.0;
  for (int u = 0; u < n; ++u) {
    const double* a = spanCentre(c, pts, u);
    const double* b = spanCentre(c, pts, u + 1 < n ? u + 1 : u);
    const double t = u + 1 < n ? nearestOnSeg(a, b, sh.s, sh.e) : 0.0;
    double q[3];
    for (int k = 0; k < 3; ++k) q[k] = a[k] + t * (b[k] - a[k]);
    const double d2 = axisDist2(sh, q);
    if (best < 0.0 || d2 < best) {
      best = d2;
      const double p0 = spanParam(c, u);
      *par = u + 1 < n ? p0 + t * (spanParam(c, u + 1) - p0) : p0;
      for (int k = 0; k < 3; ++k) at[k] = q[k];
    }
  }
  for (int u = 1; u < n; ++u) {
    if (zqDist2(3, spanCentre(c, pts, u), at) > dist * dist || !foldBetween(c, pts, u, dist)) continue;
    double t0[3], t1[3];
    const double a0 = axisDist2(sh, spanTail(c, pts, u - 1, t0));
    const double a1 = axisDist2(sh, spanTail(c, pts, u, t1));
    *par = spanParam(c, a0 <= a1 ? u - 1 : u);
    break;
  }
  sh.placed = true;
  sh.placePar = *par;
  for (int k = 0; k < 3; ++k) sh.place[k] = at[k];
}

// Where a concave fold lies between the CL's span point near and the point
// of centre ci at parameter par, what the ball at the CL and the ball at
// ci would leave on the faces beyond the fold: the squared distance of the
// worst of the run's contacts there from the nearer of the two centres
// (0 when no fold lies between). The run's contacts sample the faces the
// balls between can reach; the nearer centre leaves on each its distance
// less the radius. The CL alone covers a contact within sqrt(R^2 + p^2 / 4)
// of its axis (what two passes the pitch p apart leave midway on a plane);
// ci's ball must cover the others.
double foldGap2(const Shape& sh, const Contacts& c, const mch::PtRun& pts, int near, double par,
                const double* ci, double dist) {
  const double cover2 = c.rad * c.rad + 0.25 * sh.p * sh.p;
  // The run from the CL's point to the point must cross the CL at 45
  // degrees or more: its contacts then lie across the pass, between the
  // two balls; a run along the pass holds those beside the one ball.
  double w[3], u[3], cl[3], clPar = 0.0;
  clPlace(sh, c, pts, dist, &clPar, cl);
  for (int k = 0; k < 3; ++k) w[k] = ci[k] - cl[k], u[k] = sh.to[k] - sh.from[k];
  const double wu = zqDot3(w, u);
  if (2.0 * wu * wu > zqDot3(w, w) * zqDot3(u, u)) return 0.0;
  const int step = par > clPar ? 1 : -1;
  const int n = spanCount(c);
  bool fold = false;
  double worst = 0.0;
  // The span's points from the CL's place on to the point.
  int j = near;
  while (j >= 0 && j < n && (spanParam(c, j) - clPar) * step <= 0.0) j += step;
  while (j - step >= 0 && j - step < n && (spanParam(c, j - step) - clPar) * step > 0.0) j -= step;
  for (; j >= 0 && j < n && (spanParam(c, j) - par) * step < 0.0; j += step) {
    const int k = step > 0 ? j : j + 1;
    fold = fold || (k >= 1 && k < n && foldBetween(c, pts, k, dist));
    if (!fold) continue;
    double t[3];
    bool set = false;
    const double* tj = spanTail(c, pts, j, t, &set);
    if (!set) continue;
    // Kept spans hold the shape's own distances, found by foldNear.
    const double a2 = c.spanKept ? c.spanA2[j] : axisDist2(sh, tj);
    if (a2 > cover2) worst = std::fmax(worst, std::fmin(a2, zqDist2(3, tj, ci)));
  }
  return worst;
}

// How far the point of centre ctr and contact vector v at parameter par
// lies outside what the shape covers, where the span holds a fold (near,
// the CL's span point; < 0 none: excess alone).
// The centre's offset d from the axis and its square d2 (axisOffset) are
// found here unless given.
double excessAcross(const Shape& sh, const Contacts& c, const mch::PtRun& pts, int near,
                    double par, const double* ctr, const double* v, double dist,
                    bool* byFold = nullptr, const double* dGiven = nullptr, double d2Given = 0.0) {
  double dOwn[3];
  if (dGiven == nullptr) axisOffset(sh, ctr, dOwn);
  const double* d = dGiven != nullptr ? dGiven : dOwn;
  const double d2 = dGiven != nullptr ? d2Given : zqDot3(d, d);
  const double ex = excess(sh, d, d2, v, dist);
  if (byFold != nullptr) *byFold = false;
  if (sh.slack >= 0.0) return ex;
  if (near < 0 || ex > 0.0 || d2 < 0.25 * sh.p * sh.p) return ex;
  // Across a fold the two balls must leave no more than two passes p
  // apart leave midway on a plane: g^2 <= R^2 + p^2 / 4, on a plane the
  // same as the centres' d^2 <= p^2. The first corner pass, which sweeps
  // p and the corner, stops there too: what it gives back by the corner
  // the previous level's re-clip at p takes again up to that point.
  const double g2 = foldGap2(sh, c, pts, near, par, ctr, dist);
  if (g2 <= 0.0) return ex;
  const double m = 4.0 * (g2 - c.rad * c.rad) - sh.p * sh.p;
  // The centres' test clamps a point it counts as cut to 0; the fold's
  // figure then tells how far inside it lies.
  if (byFold != nullptr) *byFold = ex == 0.0 || m > ex;
  return ex < 0.0 ? maxOf(ex, m) : m;
}

// One range end moved to parameter par of the run.
void moveEnd(NSkvnfCLPtInf* e, const Contacts& c, const mch::PtRun& pts, double par) {
  double v[3];
  e->par = par;
  runAt(c, pts, par, e->pntS, v);
}

// The run's points strictly inside range r: k0 .. k1 - 1.
void pointsInside(const NSkvnfScnRng& r, const Contacts& c, int* k0P, int* k1P) {
  const double pa = r.clpStS.par, pb = r.clpEdS.par;
  int k0 = segmentAt(c, pa);
  while (k0 < c.np && paramOf(c, k0) <= pa) ++k0;
  int k1 = segmentAt(c, pb);
  while (k1 > k0 && paramOf(c, k1 - 1) >= pb) --k1;
  while (k1 < c.np && paramOf(c, k1) < pb) ++k1;
  if (k1 < k0) k1 = k0;
  *k0P = k0, *k1P = k1;
}

// What narrowRange is asked: whether the range holds whole (counted in
// *cnt when it does, nothing written to out, which may be null); its
// stretches; its stretches, the range known not to hold whole.
enum class Narrow { kProbe, kStretches, kCutStretches };

// Appends to *out the stretches of range r (found by the centre spacing in
// shape sh) that the contact spacing also counts as covered; a range that
// holds whole is appended as it is. A stretch shorter than DISTANCE is left
// out (it stays uncut).
void narrowRange(const NSkvnfScnRng& r, const Shape& sh, const Contacts& c, const mch::PtRun& pts,
                 double dist, int near, NSkvnfScnRng* out, int* cnt,
                 Narrow ask = Narrow::kStretches) {
  const double pa = r.clpStS.par, pb = r.clpEdS.par;
  int k0 = 0, k1 = 0;
  pointsInside(r, c, &k0, &k1);
  // Samples: the range's start, the run's points strictly inside, its end.
  const int ns = k1 - k0 + 2;
  auto sample = [&](int i, double* par, bool* byFold = nullptr) {
    *par = i == 0 ? pa : i == ns - 1 ? pb : paramOf(c, k0 + i - 1);
    const double* at = i == 0 ? r.clpStS.pntS : i == ns - 1 ? r.clpEdS.pntS : pts.at(k0 + i - 1);
    double d[3];
    axisOffset(sh, at, d);
    const double d2 = zqDot3(d, d);
    // A centre within p / 2 of the axis is covered whatever its contact
    // (see excess) and no fold is asked about: its contact is not found.
    if (sh.slack < 0.0 && d2 < 0.25 * sh.p * sh.p) {
      if (byFold != nullptr) *byFold = false;
      return d2 - sh.r * sh.r;
    }
    double v[3];
    runAt(c, pts, *par, nullptr, v);
    return excessAcross(sh, c, pts, near, *par, at, v, dist, byFold, d, d2);
  };
  // Where the run leaves (or enters) the cover between two samples, at
  // parameters p0 and p1 with figures e0 and e1: interpolated; where a
  // fold's figure rules at either, which bends along the run, found by
  // halving.
  auto crossing = [&](double p0, double e0, double p1, double e1, bool byFold) {
    if (!byFold) return p0 + (p1 - p0) * e0 / (e0 - e1);
    const bool in0 = e0 <= 0.0;
    for (int it = 0; it < 40; ++it) {
      const double mid = 0.5 * (p0 + p1);
      double ctr[3], v[3];
      runAt(c, pts, mid, ctr, v);
      ((excessAcross(sh, c, pts, near, mid, ctr, v, dist) <= 0.0) == in0 ? p0 : p1) = mid;
    }
    return 0.5 * (p0 + p1);
  };
  bool whole = ask != Narrow::kCutStretches;
  for (int i = 0; i < ns && whole; ++i) {
    double par = 0.0;
    whole = sample(i, &par) <= 0.0;
  }
  if (whole) {
    if (ask != Narrow::kProbe) out[*cnt] = r;
    ++*cnt;
    return;
  }
  if (ask == Narrow::kProbe) return;
  NSkvnfScnRng cur = r;
  const auto emit = [&](double par) {
    if (par < pb) moveEnd(&cur.clpEdS, c, pts, par);
    cur.rngStS = cur.clpStS;
    cur.rngEdS = cur.clpEdS;
    if (zqDist2(3, cur.clpStS.pntS, cur.clpEdS.pntS) >= dist * dist) out[(*cnt)++] = cur;
  };
  bool open = false;
  double prevPar = 0.0, prevEx = 0.0;
  bool prevFold = false;
  for (int i = 0; i < ns; ++i) {
    double par = 0.0;
    bool byFold = false;
    const double ex = sample(i, &par, &byFold);
    const bool in = ex <= 0.0;
    if (i == 0) {
      open = in;
    } else if (in != open) {
      // A fold of the centres' surface comes as two points at one place
      // with the contacts of either face, so v is interpolated within one
      // face only.
      const double cross = crossing(prevPar, prevEx, par, ex, prevFold || byFold);
      if (open) {
        emit(cross);
      } else {
        cur = r;
        moveEnd(&cur.clpStS, c, pts, cross);
      }
      open = in;
    }
    prevPar = par, prevEx = ex, prevFold = byFold;
  }
  if (open) emit(pb);
}

// The ranges found in shape sh kept where the contact spacing agrees: the
// m ranges of *found are replaced by their covered stretches (*m may grow
// or fall to 0). 0, or -1 when no memory is left.
int narrowByContact(const Shape& sh, const Contacts& c, const mch::PtRun& pts, int* m,
                    NSkvnfScnRng** found, clp::Scratch* room, clp::Scratch* spare) {
  if (!hasContacts(c) || *m <= 0) return 0;
  const double dist = clp::Dist();
  const int near = foldNear(sh, c, pts, dist);
  // The first range that does not hold whole (those before it stay as
  // they are).
  int cut = 0;
  for (; cut < *m; ++cut) {
    int one = 0;
    narrowRange((*found)[cut], sh, c, pts, dist, near, nullptr, &one, Narrow::kProbe);
    if (one != 1) break;
  }
  if (cut == *m) return 0;
  // A range splits at most once per run point it holds.
  std::int64_t cap = 0;
  for (int i = 0; i < *m; ++i) {
    int k0 = 0, k1 = 0;
    pointsInside((*found)[i], c, &k0, &k1);
    cap += k1 - k0 + 2;
  }
  auto* out = static_cast<NSkvnfScnRng*>(
      room != nullptr ? clp::ScratchRoom(spare, cap * static_cast<std::int64_t>(sizeof(NSkvnfScnRng)))
                      : BmAllocAry(78155, cap, sizeof(NSkvnfScnRng)));
  if (out == nullptr) return -1;
  int n = 0;
  for (int i = 0; i < cut; ++i) out[n++] = (*found)[i];
  for (int i = cut; i < *m; ++i) {
    narrowRange((*found)[i], sh, c, pts, dist, near, out, &n,
                i == cut ? Narrow::kCutStretches : Narrow::kStretches);
  }
  if (room != nullptr) {
    std::swap(*room, *spare);  // the narrowed ranges lie in room as the clipped ones did
  } else {
    BmFreeArea(*found);
  }
  *found = out;
  *m = n;
  return 0;
}

// Swept radius and loop count of the clip status; false for another status.
bool sweepOf(int status, double* r, int* loops) {
  const int idx = status == -10 ? 0 : status == -20 ? 1 : status == -30 ? 2 : status == -40 ? 3 : -1;
  if (idx < 0) return false;
  *r = NSkvnxSwpRadA[idx];
  *loops = status == -30 ? 2 : 1;
  return true;
}

// Block count of the record's scan line (its point lines when it has none).
int blockCount(const NSkvnfUnCutRng* scn) {
  return scn->scnLinSP != nullptr ? scn->scnLinSP->numPly : scn->numLinDat;
}

}  // namespace

namespace {

constexpr std::int32_t kUid = 78155;  // the clip ranges belong to NSkvnClpRngCL

// Whether segment j is shorter than DISTANCE in every axis (it reaches no
// line).
bool shortSeg(const NSplbfEltPPts* elt, int j, double dist) {
  const double* s = elt->pntsSP[j].cpntA;
  const double* e = elt->pntsSP[j + 1].cpntA;
  bool in = true;
  for (int k = 0; k < 3; ++k) in = in && e[k] - s[k] > -dist && e[k] - s[k] < dist;
  return in;
}

// Whether segment j of the CL can reach the scan line of scn: 1 yes; 0 no
// (shorter than DISTANCE in every axis, or far from the line); -1 failed.
int segReaches(bool dbg, const NSkvnfUnCutRng* scn, const NSplbfEltPPts* elt, int j, double rad,
               double dist) {
  if (shortSeg(elt, j, dist)) return 0;
  const double* s = elt->pntsSP[j].cpntA;
  const double* e = elt->pntsSP[j + 1].cpntA;
  int crs = 0;
  if (kvnCRCSub03(dbg, scn, NSkvnfCylFig{rad, {s[0], s[1], s[2]}, {e[0], e[1], e[2]}}, &crs) < 0)
    return -1;
  return crs;
}

// Rounding room of the position tests: a segment is listed a little beyond
// where its exact test can pass, and that test then decides.
double slackOf(double a, double b) { return 1.0e-6 + 1.0e-9 * (std::fabs(a) + std::fabs(b)); }

// Check axis of a scan direction (y for 1 and 2, x for 3 and 4), -1 for
// another direction, for which every segment counts as reaching.
int checkAxis(const NSkvnfUnCutRng* scn) {
  const int dir = scn->scnInf.scnDir;
  return dir == 1 || dir == 2 ? 1 : dir == 3 || dir == 4 ? 0 : -1;
}

// Makes the band set of check axis ax: each segment that is not short, by
// its extent in ax widened by 1.5 r. False without memory.
bool makeBands(clp::SegBands* b, const NSplbfEltPPts* elt, int ax, double rad, double dist) {
  const int n = elt->numPnt - 1;
  auto* lo = static_cast<double*>(BmAllocAry(kUid, 2 * static_cast<std::int64_t>(n), sizeof(double)));
  auto* id = static_cast<int*>(BmAllocAry(kUid, n, sizeof(int)));
  bool ok = lo != nullptr && id != nullptr;
  if (ok) {
    double* hi = lo + n;
    const double lim = 1.5 * rad;
    int m = 0;
    for (int j = 0; j < n; ++j) {
      if (shortSeg(elt, j, dist)) continue;
      const double a = elt->pntsSP[j].cpntA[ax], c = elt->pntsSP[j + 1].cpntA[ax];
      const double slack = slackOf(a, c) + 1.0e-9 * lim;
      lo[m] = minOf(a, c) - lim - slack;
      hi[m] = maxOf(a, c) + lim + slack;
      id[m++] = j;
    }
    ok = clp::IvsMake(&b->axis[ax], m, lo, hi, id) == 0;
  }
  if (lo != nullptr) BmFreeArea(lo);
  if (id != nullptr) BmFreeArea(id);
  return ok;
}

// The band set of the line's check axis, made at first use; null when the
// bands cannot serve this line (another CL or radius, another direction,
// no memory, or a traced coarse test, whose trace shows every segment).
const clp::IntervalSet* bandsFor(clp::SegBands* b, const NSkvnfUnCutRng* scn,
                                 const NSplbfEltPPts* elt, double rad, double dist) {
  const int ax = checkAxis(scn);
  if (b == nullptr || ax < 0 || !BdgTraceQuiet(BDG_ID_kvnCRCSub03)) return nullptr;
  if (b->elt == nullptr) b->elt = elt, b->rad = rad, b->dist = dist;
  if (b->elt != elt || b->rad != rad || b->dist != dist) return nullptr;
  if (!b->made[ax]) {
    b->made[ax] = true;
    b->usable[ax] = makeBands(b, elt, ax, rad, dist);
  }
  return b->usable[ax] ? &b->axis[ax] : nullptr;
}

// The pad of the position tests of the candidates (the shape clip's
// tolerance and a little more), and whether the candidates can go by
// position at all under that tolerance and swept radius rad.
double posPad(double rad, bool* usable) {
  const double cdist = NSkvnxPrmSet.calCndSP != nullptr ? NSkvnxPrmSet.calCndSP->dist : 0.01;
  const double tol = std::fmin(cdist, 0.05 * NSkvnxScnPth);
  *usable = rad > 0.0 && tol >= 1.0e-6 && 4.0 * tol <= rad;
  return tol + 1.0e-6;
}

// The extent of segment j along axis along widened by R + pad (and the
// rounding room), as the candidates of a range are found by.
void alongBounds(const NSplbfEltPPts* elt, int j, int along, double R, double pad, double* lo,
                 double* hi) {
  const double a = elt->pntsSP[j].cpntA[along], b = elt->pntsSP[j + 1].cpntA[along];
  *lo = minOf(a, b) - R - pad - slackOf(a, b);
  *hi = maxOf(a, b) + R + pad + slackOf(a, b);
}

// The lines of a family fit the segments by line when they all have one
// check axis (ax) and their scan positions, all numbers, never go down.
bool familyOrdered(const clp::LineSegs& f, int* ax) {
  *ax = f.num > 0 ? checkAxis(&f.lines[0]) : -1;
  for (int r = 0; *ax >= 0 && r < f.num; ++r) {
    const double v = f.lines[r].scnInf.pthPos;
    if (checkAxis(&f.lines[r]) != *ax || v != v || (r > 0 && f.lines[r - 1].scnInf.pthPos > v))
      return false;
  }
  return *ax >= 0;
}

void freeLineSegs(clp::LineSegs* f) {
  for (void* a : {static_cast<void*>(f->start), static_cast<void*>(f->seg),
                  static_cast<void*>(f->alo)}) {
    if (a != nullptr) BmFreeArea(a);
  }
  f->start = f->seg = nullptr;
  f->alo = f->ahi = nullptr;
  f->usable = false;
}

// One (line, segment) pair of the sweep.
struct LinePair {
  int line;
  int seg;
};

// The pairs of segment j with the lines of f its band holds and whose
// coarse test it passes, appended to *pairs (room *room, grown by
// doubling). False without memory or on a failed test.
bool pairsOf(const clp::LineSegs& f, const NSplbfEltPPts* elt, int j, int ax, double rad,
             double dist, LinePair** pairs, std::int64_t* cnt, std::int64_t* room) {
  if (shortSeg(elt, j, dist)) return true;
  // The band as makeBands makes it; a line at pos lies in it as the band
  // set finds it (neither pos < lo nor hi < pos).
  const double a = elt->pntsSP[j].cpntA[ax], c = elt->pntsSP[j + 1].cpntA[ax];
  const double lim = 1.5 * rad;
  const double slack = slackOf(a, c) + 1.0e-9 * lim;
  const double lo = minOf(a, c) - lim - slack, hi = maxOf(a, c) + lim + slack;
  if (lo != lo || hi != hi) return false;
  int r = 0, top = f.num;
  while (r < top) {  // the first line at or above lo
    const int mid = r + (top - r) / 2;
    if (f.lines[mid].scnInf.pthPos < lo) r = mid + 1; else top = mid;
  }
  for (; r < f.num && !(hi < f.lines[r].scnInf.pthPos); ++r) {
    const int crs = segReaches(false, &f.lines[r], elt, j, rad, dist);
    if (crs < 0) return false;
    if (crs == 0) continue;
    if (*cnt == *room) {
      const std::int64_t want = std::max<std::int64_t>(64, 2 * *room);
      auto* grown = static_cast<LinePair*>(BmAllocAry(kUid, want, sizeof(LinePair)));
      if (grown == nullptr) return false;
      if (*pairs != nullptr) {
        std::copy(*pairs, *pairs + *cnt, grown);
        BmFreeArea(*pairs);
      }
      *pairs = grown, *room = want;
    }
    (*pairs)[(*cnt)++] = LinePair{r, j};
  }
  return true;
}

// Makes the segments by line of family f for the CL elt swept by rad: the
// pairs of every segment in turn, then sorted by line (a counting sort,
// which keeps each line's segments ascending). False when the lines do not
// fit or no memory is left.
bool makeLineSegs(clp::LineSegs* f, const NSplbfEltPPts* elt, double rad, double dist) {
  int ax = -1;
  bool byPos = false;
  f->pad = posPad(rad, &byPos);
  if (!byPos || !familyOrdered(*f, &ax)) return false;
  const int n = elt->numPnt - 1;
  f->along = ax == 1 ? 0 : 1;
  f->R = 1.5 * rad;
  f->start = static_cast<int*>(BmCAllocAry(kUid, static_cast<std::int64_t>(f->num) + 1, sizeof(int)));
  f->alo = static_cast<double*>(BmAllocAry(kUid, 2 * static_cast<std::int64_t>(n), sizeof(double)));
  LinePair* pairs = nullptr;
  std::int64_t cnt = 0, room = 0;
  bool ok = f->start != nullptr && f->alo != nullptr;
  for (int j = 0; ok && j < n; ++j) ok = pairsOf(*f, elt, j, ax, rad, dist, &pairs, &cnt, &room);
  ok = ok && cnt < INT32_MAX;
  if (ok) {
    f->ahi = f->alo + n;
    for (int j = 0; j < n; ++j) alongBounds(elt, j, f->along, f->R, f->pad, &f->alo[j], &f->ahi[j]);
    f->seg = static_cast<int*>(BmAllocAry(kUid, std::max<std::int64_t>(cnt, 1), sizeof(int)));
    ok = f->seg != nullptr;
  }
  if (ok) {
    for (std::int64_t k = 0; k < cnt; ++k) ++f->start[pairs[k].line + 1];
    for (int r = 0; r < f->num; ++r) f->start[r + 1] += f->start[r];
    // While the pairs go in, start[r + 1] is line r's next free place;
    // once they are in, it is line r's end, which is line r + 1's start.
    for (int r = f->num; r > 0; --r) f->start[r] = f->start[r - 1];
    for (std::int64_t k = 0; k < cnt; ++k) f->seg[f->start[pairs[k].line + 1]++] = pairs[k].seg;
  }
  if (pairs != nullptr) BmFreeArea(pairs);
  if (!ok) freeLineSegs(f);
  f->usable = ok;
  return ok;
}

// The segments by line of the family that holds scn's line when the bands
// have them for it (made at the first line that asks), else null; *r the
// line's place in its family.
const clp::LineSegs* lineSegsFor(clp::SegBands* b, const NSkvnfUnCutRng* scn,
                                 const NSplbfEltPPts* elt, double rad, double dist, int* r) {
  if (b == nullptr || bandsFor(b, scn, elt, rad, dist) == nullptr) return nullptr;
  for (clp::LineSegs& f : b->family) {
    const std::less<const NSkvnfUnCutRng*> below;
    if (f.lines == nullptr || below(scn, f.lines) || !below(scn, f.lines + f.num)) continue;
    if (!f.made) {
      f.made = true;
      makeLineSegs(&f, elt, rad, dist);
    }
    *r = static_cast<int>(scn - f.lines);
    return f.usable ? &f : nullptr;
  }
  return nullptr;
}

// The segments of the CL to try against the ranges of one scan line.
struct Reach {
  int count = 0;         // segments listed
  int* segs = nullptr;   // those that reach the line, in order; null: every
                         // segment, each to be tested where it is used
  bool lent = false;     // segs lies in the bands' work area (or theirs by line)
  const clp::LineSegs* fam = nullptr;  // the segments by line segs lies in, or null
};

// An array of n elements of size bytes: in work area w of the bands when
// given (kept for the next line), else an area of its own.
void* workArray(clp::SegBands* bands, int w, std::int64_t n, std::int64_t size) {
  return bands != nullptr ? clp::ScratchRoom(&bands->work[w], n * size) : BmAllocAry(kUid, n, size);
}
void dropArray(clp::SegBands* bands, void* p) {
  if (bands == nullptr && p != nullptr) BmFreeArea(p);
}

// Which segments reach the line depends on the line alone, so they are
// found once for all its ranges rather than again for every range: from
// the CL's bands when given (the segments whose band holds the line, then
// tested), else by testing every segment. Under debugging (whose snaps
// show each test) or without room for the list, every segment is listed
// and tested where it is used, as before.
Reach reachingSegs(bool dbg, clp::SegBands* bands, const NSkvnfUnCutRng* scn,
                   const NSplbfEltPPts* elt, double rad, double dist) {
  Reach r;
  const int n = elt->numPnt > 1 ? elt->numPnt - 1 : 0;
  r.count = n;
  if (dbg || n == 0) return r;
  int line = 0;
  if (const clp::LineSegs* f = lineSegsFor(bands, scn, elt, rad, dist, &line); f != nullptr) {
    r.count = f->start[line + 1] - f->start[line];
    r.segs = f->seg + f->start[line];
    r.lent = true;
    r.fam = f;
    return r;
  }
  auto* segs = static_cast<int*>(workArray(bands, 0, n, sizeof(int)));
  if (segs == nullptr) return r;
  const clp::IntervalSet* band = bandsFor(bands, scn, elt, rad, dist);
  const double pos = scn->scnInf.pthPos;
  const int tried = band != nullptr ? clp::IvsFind(*band, pos, pos, segs) : n;
  int m = 0;
  for (int q = 0; q < tried; ++q) {
    const int j = band != nullptr ? segs[q] : q;
    const int crs = segReaches(false, scn, elt, j, rad, dist);
    if (crs < 0) {  // tested again where it is used, which reports it
      dropArray(bands, segs);
      return r;
    }
    if (crs == 1) segs[m++] = j;
  }
  r.count = m;
  r.segs = segs;
  r.lent = bands != nullptr;
  return r;
}

// The shapes' callees whose traces would show the shapes skipped far from
// a range.
bool calleesQuiet() {
  return BdgTraceQuiet(BDG_ID_NSkvnChkCrsCS) && BdgTraceQuiet(BDG_ID_NSkvnMakCSRng) &&
         BdgTraceQuiet(78027) && BdgTraceQuiet(BDG_ID_kvnCalDist) &&
         BdgTraceQuiet(BDG_ID_kvnCSCSub07);
}

// What the ranges of one call are clipped with.
struct Call {
  NSplbfEltPPts* elt = nullptr;
  NSkvnfUnCutRng* scn = nullptr;
  int blk = 0;
  double rad = 0.0, dist = 0.0;
  bool dbg = false;
  const char* pre = "";
  clp::SegBands* bands = nullptr;
  mch::PtBoxes* boxes = nullptr;  // block boxes of the record's line, or null
  int numBoxes = 0;
  int* numRngP = nullptr;
  NSkvnfScnRng** rngSPP = nullptr;
  clp::ClipNote* note = nullptr;  // told what the call saw, or null
  const double* root = nullptr;   // box of all the ranges of a settled record
  int room = 0;             // of the clip-range array
  clp::Scratch* out = nullptr;  // where the clip ranges lie, or null: an area of their own
  Reach reach;              // found when the first range is clipped
  bool reached = false;
  // Candidates by position: the reaching segments by their extent along
  // the line widened by the shapes' reach; a range tries only those whose
  // box meets its own.
  bool byPos = false;
  int along = 0;            // the axis along the line
  double R = 0.0, pad = 0.0;
  clp::IntervalSet alongSet;
  bool inTurn = false;      // the line's few segments tried in turn (no set)
  int* cand = nullptr;      // room for the candidates of one range
  // The box of all the record's ranges kept as they change (a tree of
  // boxes over the ranges, root 1), for the crossing type (byPos only;
  // made when a crossing type is first asked for).
  double* boxTree = nullptr;
  int leaves = 0;
  bool treeTried = false;
};

// Node k of the box tree from its two children.
void treeJoin(double* t, int k) {
  const double* l = t + 12 * k;
  const double* r = l + 6;
  for (int a = 0; a < 3; ++a) {
    t[6 * k + a] = r[a] < l[a] ? r[a] : l[a];
    t[6 * k + 3 + a] = r[3 + a] > l[3 + a] ? r[3 + a] : l[3 + a];
  }
}

// Leaf k of the box tree from box b (a coordinate that is not a number
// leaves the union as it is).
void treeLeaf(double* t, int k, const double* b) {
  for (int a = 0; a < 3; ++a) {
    t[6 * k + a] = b[a] < 1.0e9 ? b[a] : 1.0e9;
    t[6 * k + 3 + a] = b[3 + a] > -1.0e9 ? b[3 + a] : -1.0e9;
  }
}

// Leaf i of the box tree takes the box of range i and the nodes above it
// follow.
void treeSet(Call* c, int i) {
  if (c->boxTree == nullptr) return;
  const int k = c->leaves + i;
  treeLeaf(c->boxTree, k, c->scn->rngSP[i].boxA);
  for (int u = k / 2; u >= 1; u /= 2) treeJoin(c->boxTree, u);
}

// The box tree of the record's ranges, made at the first crossing type;
// none without memory.
void makeTree(Call* c) {
  c->treeTried = true;
  const int n = c->scn->numRng;
  int leaves = 1;
  while (leaves < n) leaves *= 2;
  c->boxTree = static_cast<double*>(workArray(c->bands, 4, 12 * static_cast<std::int64_t>(leaves), sizeof(double)));
  if (c->boxTree == nullptr) return;
  c->leaves = leaves;
  const double none[6] = {1.0e9, 1.0e9, 1.0e9, -1.0e9, -1.0e9, -1.0e9};
  for (int i = 0; i < leaves; ++i) treeLeaf(c->boxTree, leaves + i, i < n ? c->scn->rngSP[i].boxA : none);
  for (int k = leaves - 1; k >= 1; --k) treeJoin(c->boxTree, k);
}

// Up to so many segments reaching a line are tried in turn against a
// range's box; more go into an interval set.
constexpr int kFewSegs = 32;

// A segment whose shapes' boxes (1.5 r about it) miss the box of a range's
// points finds nothing in it: every step of the shape clip skips points
// outside that box, and no inside test near a run's end can pass that far
// away while the shape clip's tolerance is at most r / 4. So a range need
// only try the segments whose box meets its own. Not under debugging or
// traces (which show every test), nor for a tolerance that test refuses.
void prepareByPos(Call* c) {
  bool usable = false;
  const double pad = posPad(c->rad, &usable);
  if (c->dbg || c->reach.segs == nullptr || !usable || !calleesQuiet()) return;
  const int n = c->reach.count;
  if (n == 0) {  // no segment reaches the line: no range has a candidate
    c->byPos = true;
    return;
  }
  const int ax = checkAxis(c->scn);
  c->along = ax == 1 ? 0 : ax == 0 ? 1 : 0;
  c->R = 1.5 * c->rad;
  c->pad = pad;
  c->cand = static_cast<int*>(workArray(c->bands, 2, n, sizeof(int)));
  // A line's few segments, with their extents along it kept by line, are
  // tried in turn; many go into an interval set.
  const clp::LineSegs* f = c->reach.fam;
  if (f != nullptr && n <= kFewSegs && f->along == c->along && f->R == c->R && f->pad == c->pad) {
    c->byPos = c->cand != nullptr;
    c->inTurn = c->byPos;
    return;
  }
  auto* lo = static_cast<double*>(workArray(c->bands, 1, 2 * static_cast<std::int64_t>(n), sizeof(double)));
  if (lo != nullptr && c->cand != nullptr) {
    double* hi = lo + n;
    for (int q = 0; q < n; ++q) alongBounds(c->elt, c->reach.segs[q], c->along, c->R, c->pad, &lo[q], &hi[q]);
    c->byPos = clp::IvsMake(&c->alongSet, n, lo, hi, c->reach.segs,
                            c->bands != nullptr ? &c->bands->work[3] : nullptr) == 0;
  }
  dropArray(c->bands, lo);
  if (!c->byPos) dropArray(c->bands, c->cand), c->cand = nullptr;
}

// The reaching segments whose extent along the line meets [qlo, qhi] into
// out, ascending, as the interval set finds them; their count.
int alongMeeting(const Call* c, double qlo, double qhi, int* out) {
  if (!c->inTurn) return clp::IvsFind(c->alongSet, qlo, qhi, out);
  const clp::LineSegs& f = *c->reach.fam;
  int got = 0;
  for (int q = 0; q < c->reach.count; ++q) {
    const int j = c->reach.segs[q];
    if (!(qhi < f.alo[j]) && !(f.ahi[j] < qlo)) out[got++] = j;
  }
  return got;
}

// The candidate segments of range box b into c->cand, ascending; their
// count.
int candidatesOf(Call* c, const double* b) {
  const int got = alongMeeting(c, b[c->along], b[3 + c->along], c->cand);
  int m = 0;
  for (int q = 0; q < got; ++q) {
    const int j = c->cand[q];
    const double* s = c->elt->pntsSP[j].cpntA;
    const double* e = c->elt->pntsSP[j + 1].cpntA;
    bool meets = true;
    for (int k = 0; k < 3 && meets; ++k) {
      const double room = c->R + c->pad + slackOf(s[k], e[k]);
      meets = b[3 + k] >= minOf(s[k], e[k]) - room && b[k] <= maxOf(s[k], e[k]) + room;
    }
    if (meets) c->cand[m++] = j;
  }
  return m;
}

// The reaching segments and, where they serve, the candidates by position.
void prepareSegs(Call* c) {
  c->reach = reachingSegs(c->dbg, c->bands, c->scn, c->elt, c->rad, c->dist);
  c->reached = true;
  prepareByPos(c);
}

void endCall(Call* c) {
  if (!c->reach.lent) dropArray(nullptr, c->reach.segs);
  dropArray(c->bands, c->cand);
  dropArray(c->bands, c->boxTree);
  clp::IvsFree(&c->alongSet);
}

// The ranges the end sphere of a segment found in a side's run, kept for
// the next segment, whose start sphere is the same (its centre the same CL
// point, its radius the same): that clip is not made again. Kept only
// where nothing traces the sphere clip.
struct SphereKept {
  const double* at = nullptr;  // the sphere's centre; null: nothing kept
  int m = 0;
  clp::Scratch* store = nullptr;  // where the m ranges lie
};

// Whether the sphere clip and its callees write no trace.
bool sphereClipQuiet() {
  return BdgTraceQuiet(78027) && BdgTraceQuiet(78048) && BdgTraceQuiet(BDG_ID_kvnSetScnBD) &&
         BdgTraceQuiet(BDG_ID_kvnExpScnRng) && BdgTraceQuiet(BDG_ID_kvnCalDist) &&
         BdgTraceQuiet(BDG_ID_kvnCSCSub06);
}

// The sphere clip of shape sh (1 at the start S, 2 at the end E) of a
// segment into room, or the ranges kept from the segment before: the end
// sphere's ranges are kept for the next. The status of the clip.
int sphereClip(const mch::PtRun& pts, int blk, const NSkvnfSphFig* sph, int sh,
               const double* centre, const clp::RunOrder& order, clp::Scratch* room,
               SphereKept* keep, int* m, NSkvnfScnRng** found) {
  constexpr std::int64_t kSize = sizeof(NSkvnfScnRng);
  if (keep != nullptr && sh == 1 && keep->at == centre) {
    *m = keep->m;
    *found = nullptr;
    if (*m == 0) return 0;
    void* got = clp::ScratchRoom(room, *m * kSize);
    if (got == nullptr)
      return clp::ClpScnCS(pts, blk, NSkvncSphKind, nullptr, sph, m, found, order, room);
    std::memcpy(got, keep->store->p, *m * kSize);
    *found = static_cast<NSkvnfScnRng*>(got);
    return 0;
  }
  const int rc = clp::ClpScnCS(pts, blk, NSkvncSphKind, nullptr, sph, m, found, order, room);
  if (keep == nullptr || sh != 2) return rc;
  keep->at = nullptr;
  if (rc != 0) return rc;
  void* kept = *m > 0 ? clp::ScratchRoom(keep->store, *m * kSize) : nullptr;
  if (*m > 0 && kept == nullptr) return rc;
  if (*m > 0) std::memcpy(kept, *found, *m * kSize);
  keep->at = centre;
  keep->m = *m;
  return rc;
}

// The three shapes of segment j (S-E) against the np points of range i:
// the crossing type picks them, and what each finds is appended. 0, or
// the call's failure status.
int clipBySegment(Call* c, int i, int jR, int j, int clipVal, const mch::PtRun& pts,
                  const Contacts& con, const clp::RunOrder& order, SphereKept* keep) {
  static const char me[] = "NSkvnClpRngCL";
  const double* s = c->elt->pntsSP[j].cpntA;
  const double* e = c->elt->pntsSP[j + 1].cpntA;
  const double rad = c->rad;
  // The first corner pass finds its folds at the pitch, not at the radius
  // it sweeps.
  const double foldRad = NSkvnxClipStatus == -20 ? NSkvnxSwpRadA[0] : rad;
  NSkvnfCylFig cyl{rad, {s[0], s[1], s[2]}, {e[0], e[1], e[2]}};
  const NSkvnfSphFig sph[2] = {{rad, {s[0], s[1], s[2]}}, {rad, {e[0], e[1], e[2]}}};
  int type = 0;
  // The crossing type against the box of all the ranges: that of a
  // settled record (whose boxes the call gives again as they are), else
  // kept as they change where the candidates go by position, else
  // gathered by the call.
  if (c->root == nullptr && c->byPos && !c->treeTried) makeTree(c);
  const double* all = c->root != nullptr ? c->root : c->boxTree != nullptr ? &c->boxTree[6] : nullptr;
  const int crossed = all != nullptr ? clp::CrossType(c->scn, cyl, all, &type)
                                     : NSkvnChkCrsCS(c->scn, cyl, &type);
  if (const int rc = crossed; rc != 0) {
    std::printf("\n[%s ERROR] on NSkvnChkCrsCS(): %d [ CL No. %d ]\n", me, rc, NSkvnxCLNo);
    return -7;
  }
  if (c->dbg) {
    BdgSnpLinF("\n%s Loop = %d / %d / %d", c->pre, i, jR, j);
    BdgSnpLinF("%s crsType = %d", c->pre, type);
  }
  // Shapes by crossing type: cylinder for 1..4, start sphere for 1 and 2,
  // end sphere for 1 and 3.
  const bool use[3] = {type >= 1 && type <= 4, type == 1 || type == 2, type == 1 || type == 3};
  // Each shape's ranges lie in the bands' work areas, kept for the next.
  clp::Scratch* room = c->bands != nullptr ? &c->bands->work[6] : nullptr;
  clp::Scratch* spare = c->bands != nullptr ? &c->bands->work[7] : nullptr;
  int st = 0;
  for (int sh = 0; sh < 3 && st == 0; ++sh) {
    if (!use[sh]) continue;
    int m = 0;
    NSkvnfScnRng* found = nullptr;
    const int rc = sh == 0 ? clp::ClpScnCS(pts, c->blk, NSkvncCylKind, &cyl, nullptr, &m, &found,
                                           order, room)
                           : sphereClip(pts, c->blk, &sph[sh - 1], sh, sh == 1 ? s : e, order,
                                        room, room != nullptr ? keep : nullptr, &m, &found);
    Shape shape{sh == 2 ? e : s, sh == 1 ? s : e, rad, foldRad, s, e};
    shapeAxis(&shape);
    if (NSkvnxClipStatus == -40 && NSkvnxPrmSet.calCndSP != nullptr)
      shape.slack = NSkvnxPrmSet.calCndSP->tol;
    if (rc != 0) {
      std::printf("\n[%s ERROR] on NSkvnClpScnCS(): %d [ CL No. %d ]\n", me, rc, NSkvnxCLNo);
      st = -6;
    } else if (narrowByContact(shape, con, pts, &m, &found, room, spare) != 0) {
      std::printf("\n[%s ERROR] on %s(): %d [ CL No. %d ]\n", me, "kvnCRCSub00", -1, NSkvnxCLNo);
      st = -8;
    } else if (m > 0) {
      const int ac = kvnCRCSub00(c->elt->typnum, c->numRngP, &c->room, c->rngSPP, i, j, clipVal, cyl,
                                  m, found, c->out);
      if (ac != 0) {
        std::printf("\n[%s ERROR] on %s(): %d [ CL No. %d ]\n", me, "kvnCRCSub00", ac, NSkvnxCLNo);
        st = -8;
      }
    }
    if (found != nullptr && room == nullptr) BmFreeArea(found);
  }
  return st;
}

// Range i takes box b (minimum x, y, z, then maximum) and the record's
// box grows by it.
void applyBox(NSkvnfUnCutRng* scn, int i, const double* b) {
  NSkvnfScnRng& ri = scn->rngSP[i];
  for (int k = 0; k < 6; ++k) ri.boxA[k] = b[k];
  for (int k = 0; k < 3; ++k) {
    scn->boxA[k] = minOf(scn->boxA[k], b[k]);
    scn->boxA[3 + k] = maxOf(scn->boxA[3 + k], b[3 + k]);
  }
}

// The box of the np points of a side, from the empty box.
void boxOfPoints(int np, const Pnt* pts, double* b) {
  for (int k = 0; k < 3; ++k) b[k] = 1.0e9, b[3 + k] = -1.0e9;
  for (int p = 0; p < np; ++p) {
    for (int k = 0; k < 3; ++k) {
      b[k] = minOf(b[k], pts[p][k]);
      b[3 + k] = maxOf(b[3 + k], pts[p][k]);
    }
  }
}

// Runs of at least so many points take their order from the counts kept
// with their line's boxes (made for the whole line at the first such run);
// shorter ones from a loop over their points.
constexpr int kLongRun = 64;

// The order of a run's points along axis ax, as clp::OrderOf finds it for
// the same points.
clp::RunOrder orderOfRun(const mch::PtRun& run, int ax) {
  if (run.np < 2 || ax < 0 || ax > 2) return clp::RunOrder{};
  bool up = true, down = true;
  auto step = [&](const double* p, const double* q) {
    up = up && q[ax] >= p[ax];
    down = down && q[ax] <= p[ax];
  };
  if (run.np == 2) {
    step(run.first, run.last);
  } else {
    step(run.first, run.at(1));
    bool u = true, d = true;
    if (run.boxes != nullptr && run.np >= kLongRun &&
        mch::PtBoxesOrder(run.boxes, run.base, run.stride, run.n, ax, run.s + 1, run.s + run.np - 2,
                          &u, &d)) {
      up = up && u;
      down = down && d;
    } else {
      for (int k = 2; k + 1 < run.np && (up || down); ++k) step(run.at(k - 1), run.at(k));
    }
    step(run.at(run.np - 2), run.last);
  }
  return up ? clp::RunOrder{ax, 1} : down ? clp::RunOrder{ax, -1} : clp::RunOrder{};
}

// After a side's box: range i has a new box, and the first range of the
// side may have had its empty box filled.
void boxesChanged(Call* c, int i, int first) {
  if (c->boxTree == nullptr) return;
  treeSet(c, i);
  if (first != i) treeSet(c, first);
}

// The segments of the CL against the points of range i fetched under op
// mode (the pair first, second for mode 7) on side jR. 0, or the failure
// status.
int clipSide(Call* c, int i, int jR, int mode, int first, int second, int clipVal) {
  static const char me[] = "NSkvnClpRngCL";
  NSkvnfUnCutRng* scn = c->scn;
  // Once the candidates go by position, a side whose box meets none of
  // them needs its box alone, which is found without fetching its points.
  // Such a side is then clipped with its points read where they lie
  // (their box is known already); another fetches them.
  double box[6];
  mch::PtRun run;
  int count = -1;
  if (c->byPos && mch::ClpPtBox(mode, scn, first, second, box, c->boxes, c->numBoxes, &run)) {
    applyBox(scn, i, box);
    boxesChanged(c, i, first);
    count = candidatesOf(c, box);
    if (count == 0) return 0;
  } else if (c->note != nullptr) {
    c->note->boxed = false;
  }
  Pnt* pts = nullptr;
  if (count < 0) {
    int np = 0;
    double par[2] = {0.0, 0.0};
    if (NSkvnGetClpPT(mode, scn, first, second, &np, &pts, par) != 0) {
      if (pts != nullptr) BmFreeArea(pts);
      return 0;
    }
    run = mch::ArrayRun(np, pts, par);
  }
  const int np = run.np;
  if (c->dbg) BdgSnpLinF("%s %d Ten Get", c->pre, np);
  // The pitch pass spaces by contact, in the 3D offset and in the 2D one
  // alike: a 2D area holds the centres in plan, but where it borders a
  // wall its levels still cross the fold at the wall's foot. So does the
  // 3D offset's first corner pass (-20 sweeps P + CORNER; what the second
  // gives back by CORNER the previous level's re-clip at P takes again
  // where it covers). The 2D offset's corner passes keep the centre
  // spacing. The 3D half-pitch pass (-40) keeps what lies beyond the
  // pitch's allowance by the contacts (see excess).
  Contacts con;
  if (NSkvnxClipStatus == -10 || (NSkvnxClipStatus == -20 && NSkvnxAreDim == 2) ||
      (NSkvnxClipStatus == -40 && NSkvnxAreDim == 2))
    loadContacts(scn, scn->rngSP[first], np, run.par, run, c->rad, &con);
  // The points of a side lie in order along the line as a rule; then the
  // shape clip finds the points each shape can reach by position.
  const int ax = checkAxis(scn);
  const int along = ax == 1 ? 0 : ax == 0 ? 1 : -1;
  const clp::RunOrder order = pts != nullptr ? clp::OrderOf(np, pts, along) : orderOfRun(run, along);
  if (pts != nullptr) {
    boxOfPoints(np, pts, box);
    applyBox(scn, i, box);
    boxesChanged(c, i, first);
    if (!c->reached) prepareSegs(c);
    count = c->byPos ? candidatesOf(c, box) : c->reach.count;
  }
  const int* list = c->byPos ? c->cand : c->reach.segs;
  SphereKept kept;
  kept.store = c->bands != nullptr ? &c->bands->work[9] : nullptr;
  SphereKept* keep = kept.store != nullptr && !c->dbg && sphereClipQuiet() ? &kept : nullptr;
  int st = 0;
  for (int q = 0; q < count && st == 0; ++q) {
    const int j = list != nullptr ? list[q] : q;
    const int crs = list != nullptr ? 1 : segReaches(c->dbg, scn, c->elt, j, c->rad, c->dist);
    if (crs < 0) {
      std::printf("\n[%s ERROR] on %s(): %d [ CL No. %d ]\n", me, "kvnCRCSub03", -1, NSkvnxCLNo);
      st = -10;
    } else if (crs == 1) {
      st = clipBySegment(c, i, jR, j, clipVal, run, con, order, keep);
    }
  }
  if (pts != nullptr) BmFreeArea(pts);
  freeContacts(&con);
  return st;
}

// Both sides (or the one) of range i. 0, or the failure status.
int clipRange(Call* c, int i, int loops) {
  static const char me[] = "NSkvnClpRngCL";
  NSkvnfUnCutRng* scn = c->scn;
  int st = 0;
  for (int jR = 0; jR < loops && st == 0; ++jR) {
    int mode = 1, clipVal = 1;
    if (NSkvnxClipStatus == -30) {
      if (scn->rngSP[i].type == NSkvncRngDel && jR == 1) continue;
      const int jc = NSkvnJdgClpOP(scn, c->blk, i, jR, &mode);
      if (jc < 0) {
        std::printf("\n[%s ERROR] on NSkvnJdgClpOP(): %d [ CL No. %d ]\n", me, jc, NSkvnxCLNo);
        return -4;
      }
      if (jc == 1) continue;
      clipVal = mode;
    } else {
      mode = scn->rngSP[i].clip != 0 ? 8 : 1;
    }
    if (c->dbg) BdgSnpLinF("\n%s Cut&Cut-Back Loop: jR = %d", c->pre, jR);
    const int first = mode == 7 && jR == 0 ? i - 1 : i;
    const int second = mode == 7 ? (jR == 0 ? i : i + 1) : -1;
    st = clipSide(c, i, jR, mode, first, second, clipVal);
  }
  return st;
}

// The first range of a record whose ranges follow each other along axis
// ax (as SettledLine finds) whose box reaches v along it (maximum >= v),
// and the first whose box starts beyond v (minimum > v).
int firstReaching(const NSkvnfUnCutRng* scn, int ax, double v) {
  int lo = 0, hi = scn->numRng;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (scn->rngSP[mid].boxA[3 + ax] < v) lo = mid + 1; else hi = mid;
  }
  return lo;
}
int firstBeyond(const NSkvnfUnCutRng* scn, int ax, double v) {
  int lo = 0, hi = scn->numRng;
  while (lo < hi) {
    const int mid = lo + (hi - lo) / 2;
    if (!(scn->rngSP[mid].boxA[ax] > v)) lo = mid + 1; else hi = mid;
  }
  return lo;
}

// The ranges of a settled record to try, ascending, into the bands' work
// area: those whose boxes meet the reach of a segment along the line (the
// others have no candidate and keep their boxes). *num -1 (every range
// tried) when the candidates do not go by position or no room is left.
const int* settledTries(Call* c, const double* root, int* num) {
  *num = -1;
  if (c->bands == nullptr) return nullptr;
  if (!c->reached) prepareSegs(c);
  if (!c->byPos) return nullptr;
  const NSkvnfUnCutRng* scn = c->scn;
  const clp::IntervalSet& s = c->alongSet;
  auto* out = static_cast<int*>(workArray(c->bands, 5, scn->numRng, sizeof(int)));
  if (out == nullptr) return nullptr;
  int m = 0;
  const int numSegs = c->inTurn ? c->reach.count : s.n;
  for (int q = 0; q < numSegs; ++q) {
    const int j = c->inTurn ? c->reach.segs[q] : -1;
    const int a = firstReaching(scn, c->along, c->inTurn ? c->reach.fam->alo[j] : s.lo[q]);
    const int b = firstBeyond(scn, c->along, c->inTurn ? c->reach.fam->ahi[j] : s.hi[q]);
    if (b - a > scn->numRng - m) return nullptr;
    for (int i = a; i < b; ++i) out[m++] = i;
  }
  std::sort(out, out + m);
  *num = static_cast<int>(std::unique(out, out + m) - out);
  c->root = root;
  return out;
}

// The clip of one call; bands and boxes as in clp::ClpRngCL.
int clipRanges(BdgTrcGuard& bdg_trc, clp::SegBands* bands, mch::PtBoxes* boxes, int numBoxes,
               NSplbfEltPPts* elt, NSkvnfUnCutRng* scn, int blk, int* numRngP,
               NSkvnfScnRng** rngSPP, clp::ClipNote* note, const double* settled,
               clp::Scratch* out) {
  static const char me[] = "NSkvnClpRngCL";
  if (numRngP != nullptr) *numRngP = 0;
  if (rngSPP != nullptr) *rngSPP = nullptr;
  double rad = 0.0;
  int loops = 0;
  if (elt == nullptr || scn == nullptr || numRngP == nullptr || rngSPP == nullptr ||
      (elt->numPnt > 0 && elt->pntsSP == nullptr) || !sweepOf(NSkvnxClipStatus, &rad, &loops)) {
    std::printf("\n[%s ERROR] Input Parameter\n", me);
    return BdgFail(-1);
  }
  if (scn->numRng <= 0 || scn->rngSP == nullptr) {
    if (blockCount(scn) == 1) {
      std::printf("\n[%s ERROR] Scan Area Error ( <= 0 ) [ CL No. %d ]\n", me, NSkvnxCLNo);
      return BdgFail(-9);
    }
    return 0;
  }
  Call c;
  c.dbg = trs::DbgOn(bdg_trc);
  char pre[64] = "";
  if (c.dbg) {
    c.pre = trs::DbgPre(pre, me);
    BdgSnpLinF("%s Debug Point Start ----->", pre);
  }
  c.elt = elt, c.scn = scn, c.blk = blk, c.rad = rad, c.dist = clp::Dist(), c.bands = bands;
  c.boxes = boxes, c.numBoxes = numBoxes;
  c.numRngP = numRngP, c.rngSPP = rngSPP, c.note = note, c.out = out;
  // Found before the first range when no trace shows the segments' tests,
  // so that every range, the first too, can go by position.
  if (!c.dbg && BdgTraceQuiet(BDG_ID_kvnCRCSub03)) prepareSegs(&c);
  int st = 0;
  int numTry = -1;
  const int* tries = settled != nullptr ? settledTries(&c, settled, &numTry) : nullptr;
  if (numTry >= 0) {
    for (int q = 0; q < numTry && st == 0; ++q) {
      if (clp::Blk(scn->rngSP[tries[q]]) == blk) st = clipRange(&c, tries[q], loops);
    }
  } else {
    for (int i = 0; i < scn->numRng && st == 0; ++i) {
      if (clp::Blk(scn->rngSP[i]) == blk) st = clipRange(&c, i, loops);
    }
  }
  endCall(&c);
  if (c.dbg || st != 0) {
    if (!c.dbg) trs::DbgPre(pre, me);
    BdgSnpLinF("%s numRngP = %d", pre, *numRngP);
    BdgSnpLinF("%s  Return Status: %d", pre, st);
  }
  return st == 0 ? 0 : BdgFail(st);
}

}  // namespace

int NSkvnClpRngCL(NSplbfEltPPts* elt, NSkvnfUnCutRng* scn, int blk, int* numRngP,
                  NSkvnfScnRng** rngSPP) {
  BDG_TRACE(78155, "NSkvnClpRngCL");
  return clipRanges(bdg_trc, nullptr, nullptr, 0, elt, scn, blk, numRngP, rngSPP, nullptr, nullptr,
                    nullptr);
}

namespace clp {

void FreeBands(SegBands* b) {
  for (IntervalSet& s : b->axis) IvsFree(&s);
  for (LineSegs& f : b->family) freeLineSegs(&f);
  for (Scratch& w : b->work) ScratchFree(&w);
  *b = SegBands{};
}

void BandFamilies(SegBands* b, const NSkvnfUnCutRng* xLines, int numX, const NSkvnfUnCutRng* yLines,
                  int numY) {
  const NSkvnfUnCutRng* lines[2] = {xLines, yLines};
  const int num[2] = {xLines != nullptr ? numX : 0, yLines != nullptr ? numY : 0};
  for (int d = 0; d < 2; ++d) {
    freeLineSegs(&b->family[d]);
    b->family[d] = LineSegs{};
    if (num[d] > 0) b->family[d].lines = lines[d], b->family[d].num = num[d];
  }
}

const IntervalSet* BandsOf(SegBands* bands, const NSkvnfUnCutRng* scn, const NSplbfEltPPts* elt) {
  double rad = 0.0;
  int loops = 0;
  if (bands == nullptr || scn == nullptr || elt == nullptr || elt->numPnt < 2 ||
      elt->pntsSP == nullptr || !sweepOf(NSkvnxClipStatus, &rad, &loops))
    return nullptr;
  return bandsFor(bands, scn, elt, rad, Dist());
}

int CheckAxis(const NSkvnfUnCutRng* scn) { return checkAxis(scn); }

int BandsReach(SegBands* bands, const NSkvnfUnCutRng* scn, const NSplbfEltPPts* elt) {
  const IntervalSet* band = BandsOf(bands, scn, elt);
  if (band == nullptr) return -1;
  const double pos = scn->scnInf.pthPos;
  return IvsAny(*band, pos, pos) ? 1 : 0;
}

int ClpRngCL(SegBands* bands, mch::PtBoxes* boxes, int numBoxes, NSplbfEltPPts* elt,
             NSkvnfUnCutRng* scn, int blk, int* numRngP, NSkvnfScnRng** rngSPP, ClipNote* note,
             const double* settled, Scratch* out) {
  BDG_TRACE(78155, "NSkvnClpRngCL");
  return clipRanges(bdg_trc, bands, boxes, numBoxes, elt, scn, blk, numRngP, rngSPP, note, settled,
                    out);
}

bool SettledLine(const NSkvnfUnCutRng* scn, double* root) {
  const double none[6] = {1.0e9, 1.0e9, 1.0e9, -1.0e9, -1.0e9, -1.0e9};
  for (int k = 0; k < 6; ++k) root[k] = none[k];
  const int ax = checkAxis(scn);
  const int along = ax == 1 ? 0 : ax == 0 ? 1 : -1;
  bool sorted = along >= 0;
  for (int i = 0; scn->rngSP != nullptr && i < scn->numRng; ++i) {
    // As the leaves and nodes of the box tree take them.
    double b[6];
    treeLeaf(b, 0, scn->rngSP[i].boxA);
    for (int a = 0; a < 3; ++a) {
      root[a] = b[a] < root[a] ? b[a] : root[a];
      root[3 + a] = b[3 + a] > root[3 + a] ? b[3 + a] : root[3 + a];
    }
    if (sorted && i > 0) {
      const double* p = scn->rngSP[i - 1].boxA;
      const double* q = scn->rngSP[i].boxA;
      sorted = p[along] <= q[along] && p[3 + along] <= q[3 + along];
    }
  }
  return sorted;
}

}  // namespace clp
