// Bounded copy of a general free curve (rational, or not Bezier-segmented):
// the part t1 .. t2 as a new open curve, or as a periodic one for a whole
// period of a periodic curve. An end part shorter than the distance
// tolerance does not become a tiny segment: the neighbouring segment is
// extended over it and its end moved onto the exact end point, and knots
// are taken out again where the moved segment meets the rest.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/base/work_set.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"

namespace {

constexpr double kEps = 1e-10;

const YCrvExp* Exp(const YCrv* c) { return c->bcrv_p->crv_exp_p; }

using yspl::FirstCp;
using yspl::MultOf;

// Index of the break within kEps of t; -1 when there is none.
int BreakAt(const YCrvExp* e, double t) {
  const double* brk = e->bspl_ary_p->brk_p;
  for (int i = 0; i <= e->nsgm; ++i) {
    if (std::fabs(brk[i] - t) < kEps) return i;
  }
  return -1;
}

// The Cartesian form of a stored control point.
void Cartesian(bool rat, const double* q, double* p) {
  const double w = rat && q[3] != 0.0 ? q[3] : 1.0;
  for (int i = 0; i < 3; ++i) p[i] = q[i] / w;
}

double Dist(int dim, const double* a, const double* b, bool* ok) {
  double d = 0.0;
  if (znpp00(dim, a, b, &d) != 0) *ok = false;
  return d;
}

// The copy in the making: segments, breaks, multiplicities, points.
struct Result {
  int nseg = 0;
  int ncp = 0;
  double* brk = nullptr;
  std::int32_t* mlt = nullptr;
  double* cp = nullptr;
};

// The part ta .. tb of curve c (both on breaks of multiplicity m or more)
// into r. 0, or -30 when an end is not a break.
int Extract(const YCrv* c, double ta, double tb, Result* r) {
  const YCrvExp* e = Exp(c);
  const int ia = BreakAt(e, ta), ib = BreakAt(e, tb);
  if (ia < 0 || ib <= ia) return -30;
  const int w = e->rat == YRAT ? 4 : 3;
  const int first = FirstCp(e, ia + 1);
  const int last = FirstCp(e, ib) + e->m;
  r->ncp = last - first + 1;
  r->nseg = ib - ia;
  std::memcpy(r->cp, e->bspl_ary_p->bspl_cp_p + static_cast<std::size_t>(first) * w,
              sizeof(double) * static_cast<std::size_t>(w) * static_cast<std::size_t>(r->ncp));
  for (int i = ia; i <= ib; ++i) {
    r->brk[i - ia] = e->bspl_ary_p->brk_p[i];
    r->mlt[i - ia] = MultOf(e, i);
  }
  r->mlt[0] = e->m + 1;
  r->mlt[r->nseg] = e->m + 1;
  return 0;
}

// Cuts assembled arrays (ends of multiplicity m + 1) down to ta .. tb, both
// breaks of multiplicity m or more. 0, or -30.
int Trim(int m, int w, double ta, double tb, Result* r) {
  int ia = -1, ib = -1;
  for (int i = 0; i <= r->nseg; ++i) {
    if (std::fabs(r->brk[i] - ta) < kEps) ia = i;
    if (std::fabs(r->brk[i] - tb) < kEps) ib = i;
  }
  if (ia < 0 || ib <= ia) return -30;
  int first = 0;
  for (int i = 1; i <= ia; ++i) first += r->mlt[i];
  int last = m;
  for (int i = 1; i <= ib - 1; ++i) last += r->mlt[i];
  if (ia > 0 && r->mlt[ia] < m) return -30;
  if (ib < r->nseg && r->mlt[ib] < m) return -30;
  r->ncp = last - first + 1;
  std::memmove(r->cp, r->cp + static_cast<std::size_t>(first) * w,
               sizeof(double) * static_cast<std::size_t>(w) * static_cast<std::size_t>(r->ncp));
  r->nseg = ib - ia;
  std::memmove(r->brk, r->brk + ia, sizeof(double) * static_cast<std::size_t>(r->nseg + 1));
  std::memmove(r->mlt, r->mlt + ia, sizeof(std::int32_t) * static_cast<std::size_t>(r->nseg + 1));
  r->mlt[0] = m + 1;
  r->mlt[r->nseg] = m + 1;
  return 0;
}

// The work curve replaced by an open curve made from r. 0, or -30.
int Rebuild(YCrv** work, const Result& r, const double tol[2]) {
  const YCrvExp* e = Exp(*work);
  const int dim = (*work)->bcrv_p->dim;
  YCrv* nc = nullptr;
  const int st = e->rat == YRAT ? ygfc03(dim, e->m, r.nseg, r.brk, r.mlt, r.ncp, r.cp, 0, tol, &nc)
                                : ygfc01(dim, e->m, r.nseg, r.brk, r.mlt, r.ncp, r.cp, 0, tol, &nc);
  if (st != 0) return -30;
  WmFreeCvC(*work);
  *work = nc;
  return 0;
}

// Moves the breaks and knots of the work curve on one side of the break
// value old_v (side 0: at or below it, 1: at or above it) by new_v - old_v:
// the segments there keep their shape, only their parameters move.
void ShiftSide(YCrv* c, int side, double old_v, double new_v) {
  YCrvExp* e = c->bcrv_p->crv_exp_p;
  YBsplAry* a = e->bspl_ary_p;
  const double d = new_v - old_v;
  for (int i = 0; i <= e->nsgm; ++i) {
    if (side == 0 ? a->brk_p[i] <= old_v : a->brk_p[i] >= old_v) a->brk_p[i] += d;
  }
  for (int i = 0; i < e->ncp + e->m + 1; ++i) {
    if (side == 0 ? a->knot_p[i] <= old_v : a->knot_p[i] >= old_v) a->knot_p[i] += d;
  }
  c->prm_range_p->ts = a->brk_p[0];
  c->prm_range_p->te = a->brk_p[e->nsgm];
}

// Ends of the range on the work curve: their segments, break intervals,
// outer control point indices and (for a short part) Bezier points.
struct Ends {
  int seg1 = 0, seg2 = 0, nocp1 = 0, nocp2 = 0;
  double brk1[2] = {0, 0}, brk2[2] = {0, 0};
};

void Locate(const YCrv* c, double t1, double t2, bool copy1, bool copy2, Ends* s, double* cp1,
            double* cp2) {
  const YCrvExp* e = Exp(c);
  const double* brk = e->bspl_ary_p->brk_p;
  const int w = e->rat == YRAT ? 4 : 3;
  const std::size_t v = static_cast<std::size_t>(w) * static_cast<std::size_t>(e->m + 1);
  const double* cp = e->bspl_ary_p->bspl_cp_p;
  for (int i = 0; i < e->nsgm; ++i) {
    if (brk[i] <= t1 && t1 < brk[i + 1]) {
      s->seg1 = i + 1;
      s->brk1[0] = brk[i];
      s->brk1[1] = brk[i + 1];
      s->nocp1 = FirstCp(e, i + 1);
      if (copy1) std::memcpy(cp1, cp + static_cast<std::size_t>(s->nocp1) * w, sizeof(double) * v);
    }
    if (brk[i] < t2 && t2 <= brk[i + 1]) {
      s->seg2 = i + 1;
      s->brk2[0] = brk[i];
      s->brk2[1] = brk[i + 1];
      s->nocp2 = FirstCp(e, i + 1) + e->m;
      if (copy2) {
        std::memcpy(cp2, cp + static_cast<std::size_t>(s->nocp2 - e->m) * w, sizeof(double) * v);
      }
    }
  }
}

// Raises the break within kEps of t to multiplicity m. 0, or -30.
int RaiseAt(YCrv** c, double t, const double tol[2]) {
  const YCrvExp* e = Exp(*c);
  const int i = BreakAt(e, t);
  if (i < 0) return -30;
  if (MultOf(e, i) >= e->m) return 0;
  return ymfc00(c, e->bspl_ary_p->brk_p[i], tol) == 0 ? 0 : -30;
}

// One bounded copy in the making, shared by its steps. A step returns 0 to
// go on, or the status to end with, line then holding the text to snap
// (nullptr for none).
struct D6Run {
  bool snap = false;
  int flag = 0;
  const double* tol = nullptr;
  double tol0 = 0.0;
  double t1 = 0.0, t2 = 0.0;
  YCrv* work = nullptr;
  YCrv* res = nullptr;
  int dim = 0, m = 0, w = 0, v = 0;
  bool rat = false, cartesian = false;
  double* cp1 = nullptr;
  double* cp2 = nullptr;
  double* segbuf = nullptr;
  double* knot = nullptr;
  int short_end = 0, periodic_full = 0, end_mlt = 0, ext_num = 0;
  double p1[4] = {0, 0, 0, 1}, p2[4] = {0, 0, 0, 1}, wp1[3] = {}, wp2[3] = {};
  double dist1 = 0.0, dist2 = 0.0;
  Ends s;
  Result r;
  bool short1 = false, short2 = false;
  bool ok = true;
  double disp = 0.0;
  const char* line = nullptr;
};

int Fail(D6Run* q, int status, const char* line) {
  q->line = line;
  return status;
}

bool Point(D6Run* q, double t, double* p) { return yvcv00(q->work->bcrv_p, t, 0, p) == 0; }

int Split(D6Run* q, double t) { return ymfc00(&q->work, t, q->tol); }

void Relocate(D6Run* q) {
  Locate(q->work, q->t1, q->t2, q->short1, q->short2, &q->s, q->cp1, q->cp2);
}

void Deformed(const D6Run* q) {
  if (q->snap) BdgSnpLinF("--- 外挿延長＋局所変形 変位量：%E", q->disp);
}

// Extends the segment of the work curve whose first point has index first
// over brk to t with that end moved onto p (term 0 start, 1 end) into r.cp.
// 0, or -30.
int Extend(D6Run* q, int term, double t, const double* p, double b0, double b1, int first) {
  const double bb[2] = {b0, b1};
  const double* icp = Exp(q->work)->bspl_ary_p->bspl_cp_p + static_cast<std::size_t>(first) * q->w;
  if (ydcvE61(q->work, term, t, p, bb, icp, 1e-8, q->r.cp, &q->disp) < 0) return -30;
  Deformed(q);
  return 0;
}

void OneSegment(D6Run* q) {
  q->r.nseg = 1;
  q->r.ncp = q->m + 1;
  q->r.brk[0] = q->t1;
  q->r.brk[1] = q->t2;
  q->r.mlt[0] = q->r.mlt[1] = q->m + 1;
}

// Assembles the deformed segment in r.cp with the rest of the work curve
// and merges ntime knots at their junction. 0, or -30.
int Merge(D6Run* q, double t, double t_other, int term, int nocp, int seg, int ntime) {
  Result* r = &q->r;
  if (ydcvE63(q->work, t, t_other, term, nocp, seg, ntime < 0 ? 0 : ntime, r->cp, &r->ncp,
              &r->nseg, r->brk, r->mlt) != 0) {
    return -30;
  }
  return 0;
}

int MultAt(const D6Run* q, double t) {
  const int i = BreakAt(Exp(q->work), t);
  return i < 0 ? 0 : MultOf(Exp(q->work), i);
}

// 2. The range: ordered, and within the breaks of an open curve.
int D6Range(D6Run* q) {
  if (q->t2 - q->t1 <= 1e-8) {
    if (q->t2 - q->t1 < -1e-8) {
      const double t = q->t1;
      q->t1 = q->t2;
      q->t2 = t;
    } else {
      return Fail(q, -4, "t1 = t2 error");
    }
  }
  if (Exp(q->work)->form != YPERIODIC) {
    const double* brk = Exp(q->work)->bspl_ary_p->brk_p;
    if (q->t1 < brk[0]) q->t1 = brk[0];
    if (q->t2 > brk[Exp(q->work)->nsgm]) q->t2 = brk[Exp(q->work)->nsgm];
    if (q->t2 - q->t1 < 1e-8) return Fail(q, -4, "range too short");
  }
  return 0;
}

// 4. The range cut out unchanged.
int D6Cut(D6Run* q) {
  Result* r = &q->r;
  if (ydcvD61(q->work, q->t1, q->t2, kEps, q->tol, q->s.seg1, q->s.nocp1, q->s.nocp2, q->ext_num,
              r->brk, r->cp, r->mlt) < 0) {
    return Fail(q, -30, "ydcvD61 error");
  }
  r->nseg = q->ext_num;
  int u = 0;
  zbbs94(q->m, r->nseg, 0, r->mlt, &u);
  r->ncp = u;
  return 0;
}

// The segments whose Bezier points the cases use are made Bezier segments
// of the work curve first; then a short end part whose junction is not C1
// is reparametrised (5. below).
int D6Bezier(D6Run* q) {
  Ends& s = q->s;
  const bool c1 = q->ext_num >= 2 && q->flag != 2;
  if (q->short1 && RaiseAt(&q->work, s.brk1[1], q->tol) != 0) return Fail(q, -30, "ymfc00 error");
  if (q->short2 && RaiseAt(&q->work, s.brk2[0], q->tol) != 0) return Fail(q, -30, "ymfc00 error");
  if (q->ext_num <= 2 || (c1 && q->short1)) {
    if (RaiseAt(&q->work, s.brk1[0], q->tol) != 0) return Fail(q, -30, "ymfc00 error");
  }
  if (q->ext_num <= 2 || (c1 && q->short2)) {
    if (RaiseAt(&q->work, s.brk2[1], q->tol) != 0) return Fail(q, -30, "ymfc00 error");
  }
  Relocate(q);

  // 5. A short end part whose junction is not C1: its segment is
  // reparametrised so that the speeds meet at the junction.
  const int m = q->m, w = q->w, dim = q->dim;
  const double tol0 = q->tol0;
  if (c1 && q->short1) {
    const double* cp = Exp(q->work)->bspl_ary_p->bspl_cp_p;
    const double* nb = cp + static_cast<std::size_t>(s.nocp1 + m) * w;
    const double d1 = Dist(dim, q->cp1 + w * (m - 1), q->cp1 + w * m, &q->ok);
    const double d2 = Dist(dim, nb, nb + w, &q->ok);
    const double h1 = s.brk1[1] - s.brk1[0];
    const double h2 = Exp(q->work)->bspl_ary_p->brk_p[s.seg1 + 1] - s.brk1[1];
    const double X = h2 * d1, Y = h1 * d2;
    if (q->ok && d2 > 1e-15 && std::fabs(X - Y) > tol0 * h2 && std::fabs(Y - X) > tol0 * h1) {
      const double b = s.brk1[1] - h2 * d1 / d2;
      q->t1 = b + (q->t1 - s.brk1[0]) * (s.brk1[1] - b) / (s.brk1[1] - s.brk1[0]);
      ShiftSide(q->work, 0, s.brk1[0], b);
      s.brk1[0] = b;
      if (q->snap) BdgSnpLin("---Ｃ１不連続なのでｔ１変更");
    }
  }
  if (c1 && q->short2) {
    const double* cp = Exp(q->work)->bspl_ary_p->bspl_cp_p;
    const double* pb = cp + static_cast<std::size_t>(s.nocp2 - m - 1) * w;
    const double d1 = Dist(dim, pb, pb + w, &q->ok);
    const double d2 = Dist(dim, q->cp2, q->cp2 + w, &q->ok);
    const double h1 = s.brk2[0] - Exp(q->work)->bspl_ary_p->brk_p[s.seg2 - 2];
    const double h2 = s.brk2[1] - s.brk2[0];
    const double X = h2 * d1, Y = h1 * d2;
    if (q->ok && d1 > 1e-15 && std::fabs(X - Y) > tol0 * h2 && std::fabs(Y - X) > tol0 * h1) {
      const double b = s.brk2[0] + h1 * d2 / d1;
      q->t2 = s.brk2[0] + (q->t2 - s.brk2[0]) * (b - s.brk2[0]) / (s.brk2[1] - s.brk2[0]);
      ShiftSide(q->work, 1, s.brk2[1], b);
      s.brk2[1] = b;
      if (q->snap) BdgSnpLin("---Ｃ１不連続なのでｔ２変更");
    }
  }
  if (!q->ok) return Fail(q, -30, "znpp00 error");
  Relocate(q);
  return 0;
}

// 6. One or two segments in the range.
int D6Short(D6Run* q) {
  const Ends& s = q->s;
  const int m = q->m, w = q->w, v = q->v, dim = q->dim;
  const double tol0 = q->tol0;
  const double t1 = q->t1, t2 = q->t2;
  if (q->ext_num == 1) {
    if (q->snap) BdgSnpLin("---1seg ");
    const double tt[2] = {t1, t2};
    const double* icp =
        Exp(q->work)->bspl_ary_p->bspl_cp_p + static_cast<std::size_t>(s.nocp2 - m) * w;
    const int st = ydcvE60(q->work, icp, s.brk2, q->p1, q->p2, tt, q->segbuf, q->tol, q->r.cp);
    if (st == -4) return Fail(q, -4, nullptr);
    if (st != 0) return Fail(q, -30, "ydcvE60 error");
    OneSegment(q);
  } else if (q->short1 && q->short2) {
    if (q->dist1 + q->dist2 <= tol0) return Fail(q, -4, "---2seg 微小＋微小 = 微小");
    if (q->snap) BdgSnpLin("---2seg 微小＋微小 = 十分");
    double* segbuf = q->segbuf;
    if (q->dist1 < q->dist2) {
      const double rr = (t2 - s.brk2[0]) / (s.brk2[1] - s.brk2[0]);
      const double* seg = q->cp2;
      double hi = s.brk2[1];
      if (rr < 0.99999999) {
        if (ydfcE10(w, m, q->cp2, rr, segbuf, segbuf + v) != 0) {
          return Fail(q, -30, "ydfcE10 error");
        }
        seg = segbuf;
        hi = t2;
      }
      const double bb[2] = {s.brk2[0], hi};
      if (ydcvE61(q->work, 0, t1, q->p1, bb, seg, 1e-8, q->r.cp, &q->disp) < 0) {
        return Fail(q, -30, "ydcvE61 error");
      }
    } else {
      const double rr = (t1 - s.brk1[0]) / (s.brk1[1] - s.brk1[0]);
      const double* seg = q->cp1;
      double lo = s.brk1[0];
      if (rr > 1e-8) {
        if (ydfcE10(w, m, q->cp1, rr, segbuf + v, segbuf) != 0) {
          return Fail(q, -30, "ydfcE10 error");
        }
        seg = segbuf;
        lo = t1;
      }
      const double bb[2] = {lo, s.brk1[1]};
      if (ydcvE61(q->work, 1, t2, q->p2, bb, seg, 1e-8, q->r.cp, &q->disp) < 0) {
        return Fail(q, -30, "ydcvE61 error");
      }
    }
    Deformed(q);
    OneSegment(q);
  } else if (q->short1) {
    // B: the second segment extended back to t1.
    if (q->snap) BdgSnpLin("---2seg 微小＋十分");
    double tn = s.brk2[0] + (t2 - s.brk2[0]) * 10.0 * tol0 / q->dist2;
    double P[3];
    if (!Point(q, tn, P)) return Fail(q, -30, "yvcv00 error");
    if (Dist(dim, P, q->p2, &q->ok) <= tol0 || tn > t2 || std::fabs(t2 - tn) < kEps) tn = t2;
    const int ntime = (tn == t2 || std::fabs(tn - s.brk2[1]) < kEps) ? 0 : m;
    if (std::fabs(t2 - s.brk2[1]) >= kEps && Split(q, t2) < 0) return Fail(q, -30, "ymfc00 error");
    if (ntime > 0 && Split(q, tn) != 0) return Fail(q, -30, "ymfc00 error");
    Relocate(q);
    if (Extend(q, 0, t1, q->p1, s.brk1[1], tn, s.nocp1 + m) != 0) {
      return Fail(q, -30, "ydcvE61 error");
    }
    if (ntime > 0) {
      if (Merge(q, t1, t2, 1, s.nocp1 + m, s.seg1, ntime) != 0) return Fail(q, -30, "ydcvE63 error");
      if (Trim(m, w, t1, t2, &q->r) != 0) return Fail(q, -30, "trim error");
    } else {
      OneSegment(q);
    }
  } else if (q->short2) {
    // B mirrored: the first segment extended on to t2.
    if (q->snap) BdgSnpLin("---2seg 十分＋微小");
    double tn = s.brk1[1] - (s.brk1[1] - t1) * 10.0 * tol0 / q->dist1;
    double P[3];
    if (!Point(q, tn, P)) return Fail(q, -30, "yvcv00 error");
    if (Dist(dim, q->p1, P, &q->ok) <= tol0 || tn < t1 || std::fabs(tn - t1) < kEps) tn = t1;
    const int ntime = (tn == t1 || std::fabs(tn - s.brk1[0]) < kEps) ? 0 : m;
    if (std::fabs(t1 - s.brk1[0]) >= kEps && Split(q, t1) < 0) return Fail(q, -30, "ymfc00 error");
    if (ntime > 0 && Split(q, tn) != 0) return Fail(q, -30, "ymfc00 error");
    Relocate(q);
    // The segment tn .. brk1[1]: the last before the short end's segment.
    const int first = s.nocp2 - 2 * m;
    if (Extend(q, 1, t2, q->p2, tn, s.brk2[0], first) != 0) return Fail(q, -30, "ydcvE61 error");
    if (ntime > 0) {
      if (Merge(q, t2, t1, 0, first, s.seg2, ntime) != 0) return Fail(q, -30, "ydcvE63 error");
      if (Trim(m, w, t1, t2, &q->r) != 0) return Fail(q, -30, "trim error");
    } else {
      OneSegment(q);
    }
  } else {
    if (q->snap) BdgSnpLin("---2seg 十分＋十分");
    if (std::fabs(t1 - s.brk1[0]) >= kEps && Split(q, t1) < 0) return Fail(q, -30, "ymfc00 error");
    if (std::fabs(t2 - s.brk2[1]) >= kEps && Split(q, t2) < 0) return Fail(q, -30, "ymfc00 error");
    if (Extract(q->work, t1, t2, &q->r) != 0) return Fail(q, -30, "extract error");
  }
  return 0;
}

// 7. Three or more segments: the start first, the work curve then begins
// at t1; then the end.
int D6Long(D6Run* q) {
  const Ends& s = q->s;
  const int m = q->m, w = q->w, dim = q->dim;
  const double tol0 = q->tol0;
  const double t1 = q->t1, t2 = q->t2;
  if (q->short1) {
    // C: the next segment j1 extended back to t1.
    if (q->snap) BdgSnpLin("---nseg 微小＋ｊ１");
    const double je = Exp(q->work)->bspl_ary_p->brk_p[s.seg1 + 1];
    double P[3], Q[3], c1m[3];
    if (!Point(q, je, P)) return Fail(q, -30, "yvcv00 error");
    Cartesian(q->rat, q->cp1 + w * m, c1m);
    const double d = Dist(dim, c1m, P, &q->ok);
    double tn = d > 0.0 ? s.brk1[1] + (je - s.brk1[1]) * 10.0 * tol0 / d : je;
    if (!Point(q, tn, Q)) return Fail(q, -30, "yvcv00 error");
    int ntime = 0;
    if (Dist(dim, Q, P, &q->ok) > tol0 && tn <= je && std::fabs(je - tn) >= kEps) {
      ntime = m;
    } else {
      tn = je;
      ntime = m - MultAt(q, je);
    }
    if (ntime > 0 && Split(q, tn) != 0) return Fail(q, -30, "ymfc00 error");
    Relocate(q);
    if (Extend(q, 0, t1, q->p1, s.brk1[1], tn, s.nocp1 + m) != 0) {
      return Fail(q, -30, "ydcvE61 error");
    }
    // Also with nothing to merge (tn an existing break of multiplicity
    // m) the work curve is rebuilt from t1 on, deformed segment first.
    if (Merge(q, t1, t2, 1, s.nocp1 + m, s.seg1, ntime) != 0) return Fail(q, -30, "ydcvE63 error");
    if (Rebuild(&q->work, q->r, q->tol) != 0) return Fail(q, -30, "ygfc01 error");
  } else {
    // D: the work curve cut at t1.
    if (q->snap) BdgSnpLin("---nseg 十分＋ｊ１");
    if (std::fabs(t1 - s.brk1[0]) >= kEps && Split(q, t1) < 0) return Fail(q, -30, "ymfc00 error");
    const YCrvExp* e = Exp(q->work);
    if (Extract(q->work, t1, e->bspl_ary_p->brk_p[e->nsgm], &q->r) != 0) {
      return Fail(q, -30, "extract error");
    }
    if (Rebuild(&q->work, q->r, q->tol) != 0) return Fail(q, -30, "ygfc01 error");
  }
  Relocate(q);
  if (q->short2) {
    // E: the previous segment j2 extended on to t2.
    if (q->snap) BdgSnpLin("---nseg ｊ２＋微小");
    const double js = Exp(q->work)->bspl_ary_p->brk_p[s.seg2 - 2];
    double P[3], Q[3], c20[3];
    if (!Point(q, js, P)) return Fail(q, -30, "yvcv00 error");
    Cartesian(q->rat, q->cp2, c20);
    const double d = Dist(dim, P, c20, &q->ok);
    double tn = d > 0.0 ? s.brk2[0] - (s.brk2[0] - js) * 10.0 * tol0 / d : js;
    if (!Point(q, tn, Q)) return Fail(q, -30, "yvcv00 error");
    const double d2 = Dist(dim, P, Q, &q->ok);
    int ntime = 0;
    if (d2 > tol0 && tn >= js && std::fabs(tn - js) >= kEps) {
      ntime = m;
    } else {
      tn = js;
      ntime = m - MultAt(q, js);
    }
    if (ntime > 0 && Split(q, tn) != 0) return Fail(q, -30, "ymfc00 error");
    Relocate(q);
    const int first = s.nocp2 - 2 * m;
    if (Extend(q, 1, t2, q->p2, tn, s.brk2[0], first) != 0) return Fail(q, -30, "ydcvE61 error");
    // Without a merge the arrays are assembled all the same, the break
    // at tn kept as it is.
    if (Merge(q, t2, t1, 0, first, s.seg2, d2 > tol0 ? ntime : 0) != 0) {
      return Fail(q, -30, "ydcvE63 error");
    }
  } else {
    // F: cut at t2.
    if (q->snap) BdgSnpLin("---nseg ｊ２＋十分");
    if (std::fabs(t2 - s.brk2[1]) >= kEps && Split(q, t2) < 0) return Fail(q, -30, "ymfc00 error");
    if (Extract(q->work, Exp(q->work)->bspl_ary_p->brk_p[0], t2, &q->r) != 0) {
      return Fail(q, -30, "extract error");
    }
  }
  return 0;
}

// 8. Multiplicities and counts of the result; 9. the result curve.
int D6Make(D6Run* q) {
  Result* r = &q->r;
  const int m = q->m, w = q->w;
  int unimlt = m;
  r->mlt[0] = m + 1;
  r->mlt[r->nseg] = m + 1;
  if (r->nseg > 1) {
    int sum = 0;
    if (zbbs96(m, r->nseg, r->mlt, 0, &unimlt, &sum) != 0) return Fail(q, -30, "zbbs96 error");
  }
  int ncp = 0;
  zbbs94(m, r->nseg, unimlt, r->mlt, &ncp);
  if (ncp != r->ncp) return Fail(q, -30, "zbbs94 error");
  if (q->cartesian && zbbs93(4, ncp, r->cp, r->cp) != 0) return Fail(q, -30, "zbbs93 error");
  int nknot = 0;
  if (zbbs91(m, r->nseg, YOPEN, unimlt, r->brk, r->mlt, ncp + m + 1, q->knot, &nknot) != 0) {
    return Fail(q, -30, "zbbs91 error");
  }
  YCrv* res = WmPAlcFcvC(nullptr, 0, YBSPLARY, q->dim, m, ncp, r->nseg, q->rat ? YRAT : YNRAT,
                         q->cartesian ? YNO : (q->rat ? YYES : Exp(q->work)->homo), YOPEN, unimlt);
  if (res == nullptr) return Fail(q, -10, " WmPAlcFcvC alloc error ");
  q->res = res;
  res->ltyp = YFREE;
  res->crvpriv_p = nullptr;
  res->box_effect = YNEFFECT;
  for (double& b : res->box) b = 0.0;
  res->prm_range_p->range_flag = YALL;
  res->prm_range_p->ts = r->brk[0];
  res->prm_range_p->te = r->brk[r->nseg];
  res->bcrv_p->ctyp = YBFCRV;
  res->bcrv_p->dim = q->dim;
  res->bcrv_p->prm_form = YPRMEXP;
  YBsplAry* ra = res->bcrv_p->crv_exp_p->bspl_ary_p;
  std::memcpy(ra->bspl_cp_p, r->cp, sizeof(double) * static_cast<std::size_t>(w * ncp));
  std::memcpy(ra->brk_p, r->brk, sizeof(double) * static_cast<std::size_t>(r->nseg + 1));
  std::memcpy(ra->knot_p, q->knot, sizeof(double) * static_cast<std::size_t>(ncp + m + 1));
  if (unimlt == 0) {
    std::memcpy(ra->mlt_p, r->mlt, sizeof(std::int32_t) * static_cast<std::size_t>(r->nseg + 1));
  }
  return 0;
}

// 10. A whole period closed again; 11. a copy not longer than tol[0] gives
// *status 3.
int D6Close(D6Run* q, int* status) {
  if (q->periodic_full == 1) {
    int mlt_term = q->short_end == 0 && q->end_mlt > 0 ? q->end_mlt : q->m - 1;
    if (mlt_term < 1) mlt_term = 1;
    if (ydcvE65(&q->res, mlt_term, 1, 1e-15, q->tol) < 0) return Fail(q, -30, "ydcvE65 error");
  }
  const YCrvExp* e = Exp(q->res);
  const double* brk = e->bspl_ary_p->brk_p;
  double sum = 0.0, a[3], b[3];
  if (yvcv00(q->res->bcrv_p, brk[0], 0, a) != 0) return Fail(q, -30, "yvcv00 error");
  for (int i = 1; i <= e->nsgm && sum <= q->tol0; ++i) {
    if (yvcv00(q->res->bcrv_p, brk[i], 0, b) != 0) return Fail(q, -30, "yvcv00 error");
    sum += Dist(q->dim, a, b, &q->ok);
    std::memcpy(a, b, sizeof a);
  }
  if (!q->ok) return Fail(q, -30, "znpp00 error");
  if (sum <= q->tol0) *status = 3;
  return 0;
}

}  // namespace

int ydcvD6(const YCrv* crv, int flag, double t1, double t2, const double tol[2],
           YCrv** out_crv_p) {
  BDG_TRACE(66394, "ydcvD6");
  const bool snap = bdg_trc.snapping();
  if (out_crv_p != nullptr) *out_crv_p = nullptr;
  if (snap) {
    BdgSnpVal("flag", "%d", flag);
    BdgSnpVal("t1", "%26.20E", t1);
    BdgSnpVal("t2", "%26.20E", t2);
    if (tol != nullptr) Bdgsnp("tol", "E", tol, 2, 2);
  }
  if (crv == nullptr || out_crv_p == nullptr || tol == nullptr || crv->bcrv_p == nullptr ||
      crv->bcrv_p->ctyp != YBFCRV || crv->bcrv_p->crv_exp_p == nullptr || flag < 0 ||
      flag > 2) {
    return BdgFailSts(snap, "argument error", -1);
  }
  D6Run q;
  q.snap = snap;
  q.flag = flag;
  q.tol = tol;
  q.tol0 = tol[0];
  q.t1 = t1;
  q.t2 = t2;
  WorkSet wk;
  auto finish = [&](int status, const char* line) {
    if (snap && line != nullptr) BdgSnpLin(line);
    if (q.work != nullptr) WmFreeCvC(q.work);
    if (wk.Release() != 0 && status >= 0) status = -10;
    if (status < 0) {
      if (q.res != nullptr) WmFreeCvC(q.res);
      q.res = nullptr;
      BdgErrSts(status);
    }
    *out_crv_p = q.res;
    if (snap) BdgSnpVal("status", "%d", status);
    return status;
  };

  // 1. The work copy, its rational points homogeneous.
  q.work = WmPCpyCvC(nullptr, crv);
  if (q.work == nullptr) return finish(-10, "WmPCpyCvC error");
  YCrv* work = q.work;
  q.dim = work->bcrv_p->dim;
  q.m = Exp(work)->m;
  q.rat = Exp(work)->rat == YRAT;
  q.cartesian = q.rat && Exp(work)->homo == YNO;
  q.w = q.rat ? 4 : 3;
  q.v = q.w * (q.m + 1);
  const int m = q.m, w = q.w, v = q.v;
  if (q.cartesian) {
    YCrvExp* e = work->bcrv_p->crv_exp_p;
    if (zbbs92(0, 4, e->ncp, e->bspl_ary_p->bspl_cp_p, e->bspl_ary_p->bspl_cp_p) != 0) {
      return finish(-30, "zbbs92 error");
    }
    e->homo = YYES;
  }

  // 2. The range.
  int st = D6Range(&q);
  if (st != 0) return finish(st, q.line);

  // 3. Set-up.
  q.cp1 = wk.Take<double>(v);
  q.cp2 = wk.Take<double>(v);
  if (q.cp1 == nullptr || q.cp2 == nullptr) return finish(-10, "work area error");
  Ends& s = q.s;
  const int f60 = ydcvF60(&q.work, &q.t1, &q.t2, flag, kEps, tol, &q.short_end, &q.periodic_full,
                          &q.end_mlt, q.p1, q.p2, q.wp1, q.wp2, &s.seg1, &s.seg2, s.brk1, s.brk2,
                          &s.nocp1, &s.nocp2, q.cp1, q.cp2, &q.ext_num, &q.dist1, &q.dist2);
  if (f60 < 0) return finish(-30, "ydcvF60 error");
  int status = f60 == 1 ? 1 : 0;
  if (q.ext_num <= 0) return finish(-9, "ext_num error");

  const long nsgm0 = Exp(q.work)->nsgm;
  const long ncp0 = Exp(q.work)->ncp;
  const long np = (m * (nsgm0 + 4) + 1 > ncp0 + 4L * m + 1 ? m * (nsgm0 + 4) + 1
                                                            : ncp0 + 4L * m + 1);
  q.segbuf = wk.Take<double>(2L * v);
  double* defwork = wk.Take<double>(2L * v);
  Result& r = q.r;
  r.cp = wk.Take<double>(np * w);
  r.brk = wk.Take<double>(nsgm0 + 4);
  r.mlt = wk.Take<std::int32_t>(nsgm0 + 4);
  q.knot = wk.Take<double>(np + m + 1);
  if (q.segbuf == nullptr || defwork == nullptr || r.cp == nullptr || r.brk == nullptr ||
      r.mlt == nullptr || q.knot == nullptr) {
    return finish(-10, "work area error");
  }
  q.short1 = q.dist1 <= q.tol0;
  q.short2 = q.dist2 <= q.tol0;

  if (flag == 0) {
    st = D6Cut(&q);
  } else {
    st = D6Bezier(&q);
    if (st == 0) st = q.ext_num <= 2 ? D6Short(&q) : D6Long(&q);
    if (st == 0 && !q.ok) st = Fail(&q, -30, "znpp00 error");
  }
  if (st != 0) return finish(st, q.line);
  st = D6Make(&q);
  if (st == 0) st = D6Close(&q, &status);
  if (st != 0) return finish(st, q.line);
  return finish(status, nullptr);
}
