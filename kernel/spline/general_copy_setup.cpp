// Set-up of the bounded copy of a general free curve: the segments that hold
// the two range ends are made Bezier segments of the work curve (their
// outer breaks raised to full multiplicity), the end parts are measured,
// short end parts are marked (or, on request, the range end is moved onto
// the nearest break inside the range) and a periodic work curve is
// unwrapped; and the plain extraction of the range without any deformation.
#include <cmath>
#include <cstdint>
#include <cstring>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"

namespace {

const YCrvExp* Exp(const YCrv* c) { return c->bcrv_p->crv_exp_p; }

using yspl::FirstCp;
using yspl::MultOf;

// The curve point at t: Cartesian, with the weight as fourth value for a
// rational curve. 0 or -30.
int PointAt(const YCrv* c, double t, double* p) {
  const YBcrv* b = c->bcrv_p;
  if (b->crv_exp_p->rat == YRAT) return yvcvM03(b, t, 0, -1, 2, p) == 0 ? 0 : -30;
  return yvcv00(b, t, 0, p) == 0 ? 0 : -30;
}

// Raises break i of *crv to multiplicity m; the number of knots added goes
// to *added (0 when nothing was to be done). 0 or -30.
int Raise(YCrv** crv, int i, const double tol[2], int* added) {
  const YCrvExp* e = Exp(*crv);
  const int n = e->m - MultOf(e, i);
  *added = n > 0 ? n : 0;
  if (n <= 0) return 0;
  return ymfc00(crv, e->bspl_ary_p->brk_p[i], tol) == 0 ? 0 : -30;
}

// The segments seg1 and seg2 (from 1) of e holding t1 and t2, their break
// intervals, outer control point indices and, for a short end (copy1,
// copy2), their Bezier points.
void EndSegments(const YCrvExp* e, double t1, double t2, bool copy1, bool copy2, int* seg1,
                 int* seg2, double* brk1, double* brk2, int* nocp1, int* nocp2, double* cp1,
                 double* cp2) {
  const int m = e->m, nsgm = e->nsgm;
  const int w = e->rat == YRAT ? 4 : 3;
  const double* brk = e->bspl_ary_p->brk_p;
  const double* cp = e->bspl_ary_p->bspl_cp_p;
  const std::size_t v = static_cast<std::size_t>(w) * static_cast<std::size_t>(m + 1);
  for (int i = 0; i < nsgm; ++i) {
    if (brk[i] <= t1 && t1 < brk[i + 1]) {
      *seg1 = i + 1;
      brk1[0] = brk[i];
      brk1[1] = brk[i + 1];
      *nocp1 = FirstCp(e, i + 1);
      if (copy1) {
        std::memcpy(cp1, cp + static_cast<std::size_t>(*nocp1) * w, sizeof(double) * v);
      }
    }
    if (brk[i] < t2 && t2 <= brk[i + 1]) {
      *seg2 = i + 1;
      brk2[0] = brk[i];
      brk2[1] = brk[i + 1];
      *nocp2 = FirstCp(e, i + 1) + m;
      if (copy2) {
        std::memcpy(cp2, cp + static_cast<std::size_t>(*nocp2 - m) * w, sizeof(double) * v);
      }
    }
  }
}

}  // namespace

int ydcvF60(YCrv** crv_p, double* t1_p, double* t2_p, int flag, double eps, const double tol[2],
            int* short_end, int* periodic_full, int* end_mlt, double* p1, double* p2, double* wp1,
            double* wp2, int* seg1, int* seg2, double* brk1, double* brk2, int* nocp1,
            int* nocp2, double* cp1, double* cp2, int* ext_num, double* dist1, double* dist2) {
  BDG_TRACE(66401, "ydcvF60");
  const bool snap = bdg_trc.snapping();
  auto fail = [&](int status, const char* line) { return BdgFailSts(snap, line, status); };
  const YCrvExp* e = Exp(*crv_p);
  const int w = e->rat == YRAT ? 4 : 3;
  const int dim = (*crv_p)->bcrv_p->dim;
  const bool periodic = e->form == YPERIODIC;
  double t1 = *t1_p, t2 = *t2_p;
  const double tol0 = tol[0];
  // 1. Outputs cleared.
  *short_end = 0;
  *periodic_full = 0;
  *end_mlt = 0;
  *seg1 = *seg2 = *nocp1 = *nocp2 = *ext_num = 0;
  *dist1 = *dist2 = 0.0;
  for (int i = 0; i < w; ++i) p1[i] = p2[i] = 0.0;
  for (int i = 0; i < 3; ++i) wp1[i] = wp2[i] = 0.0;
  brk1[0] = brk1[1] = brk2[0] = brk2[1] = 0.0;
  int nsgm = e->nsgm;
  const double* brk = e->bspl_ary_p->brk_p;
  const double period = brk[nsgm] - brk[0];
  const bool below_period = flag == 2 && periodic && period - eps > t2 - t1;
  int status = 0;
  // 2. A periodic range brought into the breaks.
  if (periodic) {
    *periodic_full = 1;
    const int s1 = zbpr00(brk[0], brk[nsgm], t1, period, 1, eps, &t1);
    const int s2 = zbpr00(brk[0], brk[nsgm], t2, period, 2, eps, &t2);
    if (s1 < 0 || s1 > 2 || s2 < 0 || s2 > 2) return fail(-30, "zbpr00 error");
  } else if (t1 < brk[0] || t2 > brk[nsgm]) {
    status = 1;
    t1 = brk[0];
    t2 = brk[nsgm];
  }
  // 3. Ends on breaks.
  int t1_mlt = 0, t2_mlt = 0;
  for (int i = 0; i <= nsgm; ++i) {
    if (std::fabs(t1 - brk[i]) < eps) {
      if (i == nsgm) return fail(-9, "t1 on the last break");
      t1 = brk[i];
      t1_mlt = MultOf(e, i);
    }
    if (std::fabs(t2 - brk[i]) < eps) {
      if (i == 0) return fail(-9, "t2 on the first break");
      t2 = brk[i];
      t2_mlt = MultOf(e, i);
    }
  }
  // 4. The start part, then the end part.
  double q[4];
  int ntime1 = 0, ntime2 = 0, added = 0;
  auto point = [&](double t, double* out) { return PointAt(*crv_p, t, out); };
  auto chord = [&](const double* a, const double* b, double* d) {
    return znpp00(dim, a, b, d) == 0 ? 0 : -30;
  };
  for (int i = 0; i < nsgm; ++i) {
    if (!(brk[i] <= t1 && t1 < brk[i + 1])) continue;
    if (point(t1, p1) != 0 || point(brk[i + 1], q) != 0) return fail(-30, "point error");
    std::memcpy(wp1, q, sizeof(double) * 3);
    if (chord(p1, wp1, dist1) != 0) return fail(-30, "znpp00 error");
    const bool on_break = t1 == brk[i];
    if (flag == 0 || *dist1 > tol0 || (flag == 2 && on_break) || periodic) {
      if (Raise(crv_p, i, tol, &ntime1) != 0) return fail(-30, "ymfc00 error");
    }
    if (flag != 0 && *dist1 <= tol0) {
      if (Raise(crv_p, i + 1, tol, &added) != 0) return fail(-30, "ymfc00 error");
      *short_end = 1;
      if (flag == 2) {
        brk = Exp(*crv_p)->bspl_ary_p->brk_p;
        t1 = brk[i + 1];
        const double next = i + 1 < nsgm ? brk[i + 2] : brk[1];
        if (point(t1, p1) != 0 || point(next, q) != 0) return fail(-30, "point error");
        std::memcpy(wp1, q, sizeof(double) * 3);
        if (chord(p1, wp1, dist1) != 0) return fail(-30, "znpp00 error");
      }
    }
    break;
  }
  e = Exp(*crv_p);
  brk = e->bspl_ary_p->brk_p;
  for (int i = 0; i < nsgm; ++i) {
    if (!(brk[i] < t2 && t2 <= brk[i + 1])) continue;
    if (point(t2, p2) != 0 || point(brk[i], q) != 0) return fail(-30, "point error");
    std::memcpy(wp2, q, sizeof(double) * 3);
    if (chord(wp2, p2, dist2) != 0) return fail(-30, "znpp00 error");
    const bool on_break = t2 == brk[i + 1];
    if (flag == 0 || *dist2 > tol0 || (flag == 2 && on_break) || periodic) {
      if (Raise(crv_p, i + 1, tol, &ntime2) != 0) return fail(-30, "ymfc00 error");
    }
    if (flag != 0 && *dist2 <= tol0) {
      if (Raise(crv_p, i, tol, &added) != 0) return fail(-30, "ymfc00 error");
      *short_end = *dist1 <= tol0 ? 3 : 2;
      if (flag == 2) {
        brk = Exp(*crv_p)->bspl_ary_p->brk_p;
        t2 = brk[i];
        const double prev = i > 0 ? brk[i - 1] : brk[nsgm - 1];
        if (point(t2, p2) != 0 || point(prev, q) != 0) return fail(-30, "point error");
        std::memcpy(wp2, q, sizeof(double) * 3);
        if (chord(wp2, p2, dist2) != 0) return fail(-30, "znpp00 error");
      }
    }
    break;
  }
  // 5. A range shorter than a period whose ends met.
  if (below_period && std::fabs(t1 - t2) < eps) return fail(-1, " t1 = t2 error in ydcvF60 ");
  // 6. A periodic work curve unwrapped.
  if (periodic) {
    if (ydcvE64(crv_p, &t1, &t2, eps, flag, *dist1, *dist2, t1_mlt, t2_mlt, ntime1, ntime2,
                tol) != 0) {
      return fail(-30, "ydcvE64 error");
    }
  }
  // 7. The two end segments on the work curve as it is now.
  EndSegments(Exp(*crv_p), t1, t2, *dist1 <= tol0, *dist2 <= tol0, seg1, seg2, brk1, brk2, nocp1,
              nocp2, cp1, cp2);
  // 9. Results.
  *t1_p = t1;
  *t2_p = t2;
  if (*periodic_full == 1) {
    if (std::fabs(t1 - t2 + period) < eps) {
      if (t1_mlt > 0 && t2_mlt > 0) *end_mlt = t1_mlt;
    } else {
      *periodic_full = 0;
    }
  }
  *ext_num = *seg2 - *seg1 + 1;
  if (snap) {
    BdgSnpVal("t1", "%26.20E", t1);
    BdgSnpVal("t2", "%26.20E", t2);
    BdgSnpVal("short_end", "%d", *short_end);
    BdgSnpVal("periodic_full", "%d", *periodic_full);
    BdgSnpVal("end_mlt", "%d", *end_mlt);
    BdgSnpVal("seg1", "%d", *seg1);
    BdgSnpVal("seg2", "%d", *seg2);
    BdgSnpVal("ext_num", "%d", *ext_num);
    BdgSnpVal("dist1", "%26.20E", *dist1);
    BdgSnpVal("dist2", "%26.20E", *dist2);
    BdgSnpVal("status", "%d", status);
  }
  return status;
}

int ydcvD61(const YCrv* crv, double t1, double t2, double eps, const double tol[2], int seg1,
            int nocp1, int nocp2, int ext_num, double* brk_out, double* cp_out,
            std::int32_t* mlt_out) {
  BDG_TRACE(66395, "ydcvD61");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("t1", "%26.20E", t1);
    BdgSnpVal("t2", "%26.20E", t2);
    BdgSnpVal("seg1", "%d", seg1);
    BdgSnpVal("nocp1", "%d", nocp1);
    BdgSnpVal("nocp2", "%d", nocp2);
    BdgSnpVal("ext_num", "%d", ext_num);
  }
  YCrv* cc = WmPCpyCvC(nullptr, crv);
  if (cc == nullptr) return BdgFailSts(snap, nullptr, -10);
  auto fail = [&](int status, const char* line) {
    WmFreeCvC(cc);
    return BdgFailSts(snap, line, status);
  };
  if (Exp(cc)->form == YPERIODIC) return fail(-1, " input canon = YPERIODIC   error in ydcvD61");
  // 2, 3. Breaks of full multiplicity at t1 and t2.
  for (int end = 0; end < 2; ++end) {
    double& t = end == 0 ? t1 : t2;
    const YCrvExp* e = Exp(cc);
    const double* brk = e->bspl_ary_p->brk_p;
    int add = e->m;
    for (int i = 0; i <= e->nsgm; ++i) {
      if (std::fabs(t - brk[i]) < eps) {
        if ((end == 0 && i == e->nsgm) || (end == 1 && i == 0)) return fail(-9, nullptr);
        t = brk[i];
        add = e->m - MultOf(e, i);
        break;
      }
    }
    if (add > 0 && ymfc00(&cc, t, tol) < 0) return fail(-30, nullptr);
  }
  // 4. The part t1 .. t2.
  const YCrvExp* e = Exp(cc);
  const int m = e->m;
  const int w = e->rat == YRAT ? 4 : 3;
  const double* brk = e->bspl_ary_p->brk_p;
  int b1 = -1, b2 = -1;
  for (int i = 0; i <= e->nsgm; ++i) {
    if (brk[i] == t1) b1 = i;
    if (brk[i] == t2) b2 = i;
  }
  if (b1 < 0 || b2 <= b1 || b2 - b1 != ext_num) return fail(-30, "segment count error");
  const int first = FirstCp(e, b1 + 1);
  const int last = FirstCp(e, b2) + m;
  std::memcpy(cp_out, e->bspl_ary_p->bspl_cp_p + static_cast<std::size_t>(first) * w,
              sizeof(double) * static_cast<std::size_t>(w) *
                  static_cast<std::size_t>(last - first + 1));
  for (int i = b1; i <= b2; ++i) {
    brk_out[i - b1] = brk[i];
    mlt_out[i - b1] = MultOf(e, i);
  }
  mlt_out[0] = m + 1;
  mlt_out[ext_num] = m + 1;
  WmFreeCvC(cc);
  if (snap) BdgSnpVal("status", "%d", 0);
  return 0;
}
