// Bounded copy of a non-rational Bezier-segmented free curve of degree 3 or
// more without tiny end segments: an end of the range that lies within the
// distance tolerance of a break is taken up by the neighbouring segment,
// extended by extrapolation and moved onto the curve point of the range
// end (or, when that moves the curve too far, reshaped over a short part
// only). Junctions next to a dropped end part are made continuous in first
// derivative by moving break values first.
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"

namespace {

// The new curve under construction: k segments of degree m in cp (point
// i m starts segment i) and k + 1 break values.
struct Build {
  int m = 0;
  int k = 0;
  double* cp = nullptr;
  double* brk = nullptr;
  double* Seg(int i) const { return cp + 3 * m * i; }
  // Appends a copy of a segment (its first point overwrites the last one).
  void Append(const double* seg, double end_brk) {
    double* d = Seg(k);
    for (int i = 0; i < 3 * (m + 1); ++i) d[i] = seg[i];
    ++k;
    brk[k] = end_brk;
  }
};

double Leg(int dim, const double* a, const double* b) {
  double d = 0.0;
  znpp00(dim, a, b, &d);
  return d;
}

// Whether the junction of a segment of parameter length h1 and last leg
// l1 with one of length h2 and first leg l2 is not C1.
bool Discontinuous(double l1, double h1, double l2, double h2, double tol0) {
  const double d = std::fabs(l1 * h2 - l2 * h1);
  return d > tol0 * h1 && d > tol0 * h2;
}

// One reshaped copy in the making, shared by its steps. A step returns 0 to
// go on, or the status to end with, line then holding the text to snap
// (nullptr for none).
struct D5Run {
  bool snap = false;
  YCrv* cc = nullptr;
  const YBcrv* bc = nullptr;
  YCrvExp* ce = nullptr;
  int dim = 0, m = 0, nsgm = 0, S = 0;
  double* cbrk = nullptr;
  bool periodic = false;
  double period = 0.0;
  const double* tol = nullptr;
  double tol0 = 0.0;
  double t1 = 0.0, t2 = 0.0;
  double* scr_a = nullptr;
  double* scr_b = nullptr;
  Build nb;
  double* cp1 = nullptr;
  double* cp2 = nullptr;
  double* cpj1 = nullptr;
  double* cpj2 = nullptr;
  double p1[3] = {}, p2[3] = {}, brk1[2] = {}, brk2[2] = {};
  int seg1 = 0, seg2 = 0, n = 0;
  double d1 = 0.0, d2 = 0.0;
  bool tiny1 = false, tiny2 = false;
  bool changed = false;
  double disp = 0.0;
  double iv[6] = {};
  double obrk[3] = {};
  const char* line = nullptr;
};

int Fail(D5Run* q, int status, const char* line) {
  q->line = line;
  return status;
}

// The part t1 .. end of seg1 into dst.
int T1Part(D5Run* q, double* dst) {
  const double u = (q->t1 - q->brk1[0]) / (q->brk1[1] - q->brk1[0]);
  if (u <= 1e-8) {
    for (int i = 0; i < q->S; ++i) dst[i] = q->cp1[i];
    return 0;
  }
  return zdfc10(q->dim, q->m, q->cp1, u, q->scr_b, dst) == 0 ? 0 : -30;
}

// The part start of seg2 .. t2 into dst.
int T2Part(D5Run* q, double* dst) {
  const double u = (q->t2 - q->brk2[0]) / (q->brk2[1] - q->brk2[0]);
  if (u >= 0.99999999) {
    for (int i = 0; i < q->S; ++i) dst[i] = q->cp2[i];
    return 0;
  }
  return zdfc10(q->dim, q->m, q->cp2, u, dst, q->scr_b) == 0 ? 0 : -30;
}

void LineDisp(const D5Run* q, const char* what) {
  if (q->snap) BdgSnpLinF("--- %s 変位量：%E", what, q->disp);
}

// 2. The range: ordered, and within the breaks of an open curve.
int D5Range(D5Run* q) {
  if (std::fabs(q->t2 - q->t1) <= 1e-8) return Fail(q, -4, "t1 == t2");
  if (q->t2 < q->t1) {
    const double t = q->t1;
    q->t1 = q->t2;
    q->t2 = t;
  }
  if (!q->periodic) {
    if (q->t1 < q->cbrk[0]) q->t1 = q->cbrk[0];
    if (q->t2 > q->cbrk[q->nsgm]) q->t2 = q->cbrk[q->nsgm];
    if (q->t2 - q->t1 < 1e-8) return Fail(q, -4, "t2 - t1 < 1e-8");
  }
  return 0;
}

// 6. C1 adjustment of the junctions next to a tiny end.
int D5Junctions(D5Run* q) {
  const int dim = q->dim, m = q->m, nsgm = q->nsgm, n = q->n;
  const double tol0 = q->tol0;
  double* cbrk = q->cbrk;
  double* cp1 = q->cp1;
  double* cp2 = q->cp2;
  double* cpj1 = q->cpj1;
  double* cpj2 = q->cpj2;
  double* brk1 = q->brk1;
  double* brk2 = q->brk2;
  double brkj[2];
  int sj = 0;
  if (n >= 2 && !q->periodic) {
    if (q->tiny1) {
      if (ydcvF51(q->cc, q->seg1, 0, &sj, brkj, cpj1) != 0) return Fail(q, -30, "ydcvF51 error");
      const double h2 = brkj[1] - brkj[0];
      const double l2 = Leg(dim, cpj1 + 3, cpj1);
      if (l2 < 1e-8) return Fail(q, -5, "leg error");
      const double h1 = brk1[1] - brk1[0];
      const double l1 = Leg(dim, cp1 + 3 * m, cp1 + 3 * (m - 1));
      if (Discontinuous(l1, h1, l2, h2, tol0)) {
        const double h1n = l1 * h2 / l2;
        const double start = brk1[1] - h1n;
        const double r = (q->t1 - brk1[0]) / h1;
        // The breaks before seg1 move along, so the copy's breaks stay
        // increasing (those segments are not part of the result).
        const double shift = start - cbrk[q->seg1 - 1];
        for (int i = 0; i <= q->seg1 - 1; ++i) cbrk[i] += shift;
        cbrk[q->seg1 - 1] = start;
        brk1[0] = start;
        q->t1 = start + r * h1n;
        q->changed = true;
        if (q->snap) BdgSnpLin("---Ｃ１不連続なのでｔ１変更");
      }
    }
    if (q->tiny2) {
      if (ydcvF51(q->cc, q->seg2, 1, &sj, brkj, cpj2) != 0) return Fail(q, -30, "ydcvF51 error");
      const double h1 = brkj[1] - brkj[0];
      const double l1 = Leg(dim, cpj2 + 3 * m, cpj2 + 3 * (m - 1));
      if (l1 < 1e-8) return Fail(q, -5, "leg error");
      const double h2 = brk2[1] - brk2[0];
      const double l2 = Leg(dim, cp2 + 3, cp2);
      if (Discontinuous(l1, h1, l2, h2, tol0)) {
        const double h2n = l2 * h1 / l1;
        const double end = brk2[0] + h2n;
        const double r = (q->t2 - brk2[0]) / h2;
        const double shift = end - cbrk[q->seg2];
        for (int i = q->seg2; i <= nsgm; ++i) cbrk[i] += shift;
        cbrk[q->seg2] = end;
        brk2[1] = end;
        q->t2 = brk2[0] + r * h2n;
        q->changed = true;
        if (q->snap) BdgSnpLin("---Ｃ１不連続なのでｔ２変更");
      }
    }
  } else if (n >= 2 && q->periodic && (q->tiny1 || q->tiny2)) {
    if (ydcvF51(q->cc, q->seg1, 0, &sj, brkj, cpj1) != 0) return Fail(q, -30, "ydcvF51 error");
    bool disc = Discontinuous(Leg(dim, cp1 + 3 * m, cp1 + 3 * (m - 1)), brk1[1] - brk1[0],
                              Leg(dim, cpj1 + 3, cpj1), brkj[1] - brkj[0], tol0);
    if (!disc) {
      if (ydcvF51(q->cc, q->seg2, 1, &sj, brkj, cpj2) != 0) return Fail(q, -30, "ydcvF51 error");
      disc = Discontinuous(Leg(dim, cpj2 + 3 * m, cpj2 + 3 * (m - 1)), brkj[1] - brkj[0],
                           Leg(dim, cp2 + 3, cp2), brk2[1] - brk2[0], tol0);
    }
    if (disc) {
      const double r1 = (q->t1 - brk1[0]) / (brk1[1] - brk1[0]);
      const double r2 = (q->t2 - brk2[0]) / (brk2[1] - brk2[0]);
      if (zcfc20(dim, m, nsgm, q->ce->bspl_ary_p->bspl_cp_p, 1, cbrk[0], cbrk[nsgm], 1e-8, cbrk) <
          0) {
        return Fail(q, -30, "zcfc20 error");
      }
      brk1[0] = cbrk[q->seg1 - 1];
      brk1[1] = cbrk[q->seg1];
      brk2[0] = cbrk[q->seg2 - 1];
      brk2[1] = cbrk[q->seg2];
      q->t1 = brk1[0] + r1 * (brk1[1] - brk1[0]);
      q->t2 = brk2[0] + r2 * (brk2[1] - brk2[0]);
      q->changed = true;
      if (q->snap) BdgSnpLin("---Ｃ１不連続なのでｔ１・ｔ２変更");
    }
  }
  return 0;
}

// 7. The new segments for one or two segments in the range.
int D5Short(D5Run* q) {
  Build& nb = q->nb;
  const double t1 = q->t1, t2 = q->t2, tol0 = q->tol0;
  const double d1 = q->d1, d2 = q->d2;
  double* scr_a = q->scr_a;
  YCrv* cc = q->cc;
  if (q->n == 1) {
    if (q->snap) BdgSnpLin("---1seg ");
    const double tt[2] = {t1, t2};
    const int st = ydcvE50(cc, q->cp1, q->brk1, q->p1, q->p2, tt, scr_a, q->tol, nb.Seg(0));
    if (st == -4) return Fail(q, -4, nullptr);
    if (st != 0) return Fail(q, -30, "ydcvE50 error");
    nb.k = 1;
    nb.brk[1] = t2;
    return 0;
  }
  if (d1 + d2 <= tol0) return Fail(q, -4, "---2seg 微小＋微小 = 微小");
  if (q->tiny1 && q->tiny2) {
    if (q->snap) BdgSnpLin("---2seg 微小＋微小 = 十分");
    if (d2 <= d1) {
      if (T1Part(q, scr_a) != 0) return Fail(q, -30, "zdfc10 error");
      const double pb[2] = {t1, q->brk1[1]};
      if (ydcvE51(cc, 1, t2, q->p2, pb, scr_a, 1e-8, nb.Seg(0), &q->disp) < 0) {
        return Fail(q, -30, "ydcvE51 error");
      }
    } else {
      if (T2Part(q, scr_a) != 0) return Fail(q, -30, "zdfc10 error");
      const double pb[2] = {q->brk2[0], t2};
      if (ydcvE51(cc, 0, t1, q->p1, pb, scr_a, 1e-8, nb.Seg(0), &q->disp) < 0) {
        return Fail(q, -30, "ydcvE51 error");
      }
    }
    LineDisp(q, "外挿延長＋局所変形");
    nb.k = 1;
    nb.brk[1] = t2;
  } else if (!q->tiny1 && q->tiny2) {
    if (q->snap) BdgSnpLin("---2seg 十分＋微小");
    if (T1Part(q, scr_a) != 0) return Fail(q, -30, "zdfc10 error");
    const double pb[2] = {t1, q->brk1[1]};
    if (ydcvE51(cc, 1, t2, q->p2, pb, scr_a, 1e-8, nb.Seg(0), &q->disp) < 0) {
      return Fail(q, -30, "ydcvE51 error");
    }
    LineDisp(q, "外挿延長＋局所変形");
    nb.k = 1;
    nb.brk[1] = t2;
    if (q->disp > tol0 / 2.0 && d1 > 4.0 * tol0) {
      if (yvcv00(q->bc, t2, 1, q->iv) != 0) return Fail(q, -30, "yvcv00 error");
      if (ydcvE52(cc, 1, d1, scr_a, q->p2, t2, q->iv, pb, q->tol, q->scr_b, q->obrk, nb.Seg(0),
                  &q->disp) != 0) {
        return Fail(q, -30, "ydcvE52 error");
      }
      LineDisp(q, "最適移動");
      nb.k = 2;
      nb.brk[1] = q->obrk[1];
      nb.brk[2] = q->obrk[2];
    }
  } else if (q->tiny1 && !q->tiny2) {
    if (q->snap) BdgSnpLin("---2seg 微小＋十分");
    if (T2Part(q, scr_a) != 0) return Fail(q, -30, "zdfc10 error");
    const double pb[2] = {q->brk2[0], t2};
    if (ydcvE51(cc, 0, t1, q->p1, pb, scr_a, 1e-8, nb.Seg(0), &q->disp) < 0) {
      return Fail(q, -30, "ydcvE51 error");
    }
    LineDisp(q, "外挿延長＋局所変形");
    nb.k = 1;
    nb.brk[1] = t2;
    if (q->disp > tol0 / 2.0 && d2 > 4.0 * tol0) {
      if (yvcv00(q->bc, t1, 1, q->iv) != 0) return Fail(q, -30, "yvcv00 error");
      if (ydcvE52(cc, 0, d2, scr_a, q->p1, t1, q->iv, pb, q->tol, q->scr_b, q->obrk, nb.Seg(0),
                  &q->disp) != 0) {
        return Fail(q, -30, "ydcvE52 error");
      }
      LineDisp(q, "最適移動");
      nb.k = 2;
      nb.brk[1] = q->obrk[1];
      nb.brk[2] = t2;
    }
  } else {
    if (q->snap) BdgSnpLin("---2seg 十分＋十分");
    if (T1Part(q, nb.Seg(0)) != 0) return Fail(q, -30, "zdfc10 error");
    nb.k = 1;
    nb.brk[1] = q->brk1[1];
    if (T2Part(q, nb.Seg(1)) != 0) return Fail(q, -30, "zdfc10 error");
    nb.k = 2;
    nb.brk[2] = t2;
  }
  return 0;
}

// 7. The new segments for three or more: the start part (seg1 and j1),
// the middle unchanged, the end part (j2 and seg2).
int D5Long(D5Run* q) {
  Build& nb = q->nb;
  const int m = q->m, S = q->S, dim = q->dim, n = q->n;
  const double t1 = q->t1, t2 = q->t2, tol0 = q->tol0;
  double* scr_a = q->scr_a;
  double* cpj1 = q->cpj1;
  double* cpj2 = q->cpj2;
  YCrv* cc = q->cc;
  double brkj1[2];
  int j1 = 0;
  if (ydcvF51(cc, q->seg1, 0, &j1, brkj1, cpj1) != 0) return Fail(q, -30, "ydcvF51 error");
  // The segment the end part works on when n is 3 (j1 and j2 are one).
  double cur_brk[2] = {brkj1[0], brkj1[1]};
  if (!q->tiny1) {
    if (q->snap) BdgSnpLin("---nseg 十分＋ｊ１");
    if (T1Part(q, nb.Seg(0)) != 0) return Fail(q, -30, "zdfc10 error");
    nb.k = 1;
    nb.brk[1] = q->brk1[1];
    nb.Append(cpj1, brkj1[1]);
  } else {
    if (q->snap) BdgSnpLin("---nseg 微小＋ｊ１");
    if (ydcvE51(cc, 0, t1, q->p1, brkj1, cpj1, 1e-8, nb.Seg(0), &q->disp) < 0) {
      return Fail(q, -30, "ydcvE51 error");
    }
    LineDisp(q, "外挿延長＋局所変形");
    nb.k = 1;
    nb.brk[1] = brkj1[1];
    cur_brk[0] = t1;
    const double chord = Leg(dim, cpj1 + 3 * m, cpj1);
    if (q->disp > tol0 / 2.0 && chord > 4.0 * tol0) {
      if (yvcv00(q->bc, t1, 1, q->iv) != 0) return Fail(q, -30, "yvcv00 error");
      if (ydcvE52(cc, 0, chord, cpj1, q->p1, t1, q->iv, brkj1, q->tol, scr_a, q->obrk, nb.Seg(0),
                  &q->disp) != 0) {
        return Fail(q, -30, "ydcvE52 error");
      }
      LineDisp(q, "最適移動");
      nb.k = 2;
      nb.brk[1] = q->obrk[1];
      nb.brk[2] = q->obrk[2];
      cur_brk[0] = q->obrk[1];
    }
  }
  // Middle: the segments strictly between j1 and j2, unchanged.
  int cur = j1;
  for (int i = 0; i < n - 4; ++i) {
    double b[2];
    if (ydcvF51(cc, cur, 0, &cur, b, scr_a) != 0) return Fail(q, -30, "ydcvF51 error");
    nb.Append(scr_a, b[1]);
  }
  if (q->snap && n >= 5) {
    Bdgsnp("中間 cp_p", "E", nb.cp, 3 * (nb.k * m + 1), 3);
    Bdgsnp("中間 brk_p", "E", nb.brk, nb.k + 1, 4);
  }
  // End part: j2 and seg2.
  double brkj2[2];
  if (n == 3) {
    // j2 is j1 as the start part left it: the last segment made so far.
    for (int i = 0; i < S; ++i) cpj2[i] = nb.Seg(nb.k - 1)[i];
    brkj2[0] = cur_brk[0];
    brkj2[1] = cur_brk[1];
    if (q->periodic && brkj2[1] < brkj2[0]) brkj2[1] += q->period;
    if (!q->tiny2) {
      if (q->snap) BdgSnpLin("---nseg ｊ２＋十分");
      if (T2Part(q, nb.Seg(nb.k)) != 0) return Fail(q, -30, "zdfc10 error");
      ++nb.k;
      nb.brk[nb.k] = t2;
    } else {
      --nb.k;  // the end part replaces j2
    }
  } else {
    int j2 = 0;
    if (ydcvF51(cc, q->seg2, 1, &j2, brkj2, cpj2) != 0) return Fail(q, -30, "ydcvF51 error");
    if (!q->tiny2) {
      if (q->snap) BdgSnpLin("---nseg ｊ２＋十分");
      nb.Append(cpj2, q->brk2[0]);
      if (T2Part(q, nb.Seg(nb.k)) != 0) return Fail(q, -30, "zdfc10 error");
      ++nb.k;
      nb.brk[nb.k] = t2;
    }
  }
  if (q->tiny2) {
    if (q->snap) BdgSnpLin("---nseg ｊ２＋微小");
    if (ydcvE51(cc, 1, t2, q->p2, brkj2, cpj2, 1e-8, nb.Seg(nb.k), &q->disp) < 0) {
      return Fail(q, -30, "ydcvE51 error");
    }
    LineDisp(q, "外挿延長＋局所変形");
    const int base = nb.k;
    nb.k = base + 1;
    nb.brk[nb.k] = t2;
    const double chord = Leg(dim, cpj2 + 3 * m, cpj2);
    if (q->disp > tol0 / 2.0 && chord > 4.0 * tol0) {
      if (yvcv00(q->bc, t2, 1, q->iv) != 0) return Fail(q, -30, "yvcv00 error");
      if (ydcvE52(cc, 1, chord, cpj2, q->p2, t2, q->iv, brkj2, q->tol, scr_a, q->obrk,
                  nb.Seg(base), &q->disp) != 0) {
        return Fail(q, -30, "ydcvE52 error");
      }
      LineDisp(q, "最適移動");
      nb.k = base + 2;
      nb.brk[base + 1] = q->obrk[1];
      nb.brk[base + 2] = q->obrk[2];
    }
  }
  return 0;
}

// 8. Short-copy test by the chords between the segment ends (*status 3);
// 9. break values: on a periodic curve each one follows its predecessor
// within one period.
void D5Finish(D5Run* q, double caller_t1, int* status) {
  Build& nb = q->nb;
  double sum = 0.0;
  bool long_enough = false;
  for (int i = 0; i < nb.k; ++i) {
    sum += Leg(q->dim, nb.Seg(i), nb.Seg(i) + 3 * q->m);
    if (sum > q->tol0) {
      long_enough = true;
      break;
    }
  }
  if (!long_enough) *status = 3;
  if (q->periodic) {
    const double period = q->period;
    nb.brk[0] = q->changed ? q->t1 : caller_t1;
    for (int i = 1; i <= nb.k; ++i) {
      const double prev = nb.brk[i - 1];
      double d = nb.brk[i] - prev;
      d -= period * std::floor(d / period);
      if (!(d > 0.0)) d = period;
      nb.brk[i] = prev + d;
    }
  } else {
    nb.brk[0] = q->t1;
  }
  if (q->snap) Bdgsnp("brk_p", "E", nb.brk, nb.k + 1, 4);
}

}  // namespace

int ydcvD5(const YCrv* crv_p, double t1, double t2, const double tol[2], YCrv** out_crv_p) {
  BDG_TRACE(66104, "ydcvD5");
  const bool snap = bdg_trc.snapping();
  *out_crv_p = nullptr;
  D5Run q;
  q.snap = snap;
  double* work = nullptr;
  auto finish = [&](int status, const char* line) {
    if (snap && line != nullptr) BdgSnpLin(line);
    if (work != nullptr) WmFreeWk(work);
    if (q.cc != nullptr) WmFreeCvC(q.cc);
    if (status < 0) {
      if (*out_crv_p != nullptr) WmFreeCvC(*out_crv_p);
      *out_crv_p = nullptr;
      BdgErrSts(status);
    }
    if (snap) BdgSnpVal("status", "%d", status);
    return status;
  };
  if (snap) {
    BdgSnpVal("t1", "%26.20E", t1);
    BdgSnpVal("t2", "%26.20E", t2);
    Bdgsnp("tol", "E", tol, 2, 2);
  }
  {
    const YBcrv* b = crv_p->bcrv_p;
    const YCrvExp* e = b->crv_exp_p;
    if (b->ctyp != YBFCRV || e == nullptr || e->rat != YNRAT || e->unimlt != e->m || e->m < 3) {
      return finish(-9, "not a non-rational Bezier-segmented curve of degree 3 or more");
    }
    if (snap) {
      Bdgsnp("入力ｃｐcp_p", "E", e->bspl_ary_p->bspl_cp_p, 3 * e->ncp, 3);
    }
  }
  // 1. Work on a copy whose break values may change.
  q.cc = WmPCpyCvC(nullptr, crv_p);
  if (q.cc == nullptr) return finish(-10, "WmPCpyCvC error");
  q.bc = q.cc->bcrv_p;
  q.ce = q.bc->crv_exp_p;
  q.dim = q.bc->dim;
  q.m = q.ce->m;
  q.nsgm = q.ce->nsgm;
  q.S = 3 * (q.m + 1);
  q.cbrk = q.ce->bspl_ary_p->brk_p;
  q.periodic = q.ce->form == YPERIODIC;
  q.period = q.cbrk[q.nsgm] - q.cbrk[0];
  q.tol = tol;
  q.tol0 = tol[0];
  q.t1 = t1;
  q.t2 = t2;
  const int m = q.m, nsgm = q.nsgm, S = q.S;

  // 2. The range.
  int st = D5Range(&q);
  if (st != 0) return finish(st, q.line);
  const double caller_t1 = q.t1;

  // 3. One work block: two scratch areas, the new points and breaks and
  // four single segments.
  const std::int64_t bytes =
      ((static_cast<std::int64_t>(nsgm) + 9) * S - 2 * static_cast<std::int64_t>(nsgm)) * 8 + 16;
  if (bytes > INT32_MAX) return finish(-10, "work area too large");
  work = static_cast<double*>(WmFAllcWk(1, WmSizAry(bytes, 1)));
  if (work == nullptr) return finish(-10, "WmFAllcWk error");
  q.scr_a = work;
  q.scr_b = q.scr_a + 2 * S;
  Build& nb = q.nb;
  nb.m = m;
  nb.cp = q.scr_b + 2 * S;
  q.cp1 = nb.cp + 3 * ((nsgm + 1) * m + 1);
  q.cp2 = q.cp1 + S;
  q.cpj1 = q.cp2 + S;
  q.cpj2 = q.cpj1 + S;
  nb.brk = q.cpj2 + S;

  const int f50 = ydcvF50(q.cc, &q.t1, &q.t2, 1e-8, q.p1, q.p2, &q.seg1, &q.seg2, q.brk1, q.brk2,
                          q.cp1, q.cp2, &q.n);
  if (f50 < 0) return finish(-30, "ydcvF50 error");
  int status = f50 == 1 ? 1 : 0;
  if (q.n < 1) return finish(-9, "ext_num error");

  // 4. A closed range of a periodic curve.
  int closed = 0;
  if (q.n == nsgm + 1 && std::fabs(q.t2 - q.t1) < 1e-8) {
    q.t2 = q.t1;
    closed = 1;
  }
  // 5. The parts of the end segments inside the range.
  q.d1 = Leg(q.dim, q.p1, q.cp1 + 3 * m);
  q.d2 = Leg(q.dim, q.p2, q.cp2);
  q.tiny1 = q.d1 <= q.tol0;
  q.tiny2 = q.d2 <= q.tol0;

  // 6. C1 adjustment of the junctions next to a tiny end.
  st = D5Junctions(&q);
  if (st != 0) return finish(st, q.line);

  // 7. The new segments.
  nb.brk[0] = q.t1;
  st = q.n <= 2 ? D5Short(&q) : D5Long(&q);
  if (st != 0) return finish(st, q.line);
  if (snap) Bdgsnp("全部ｃｐcp_p", "E", nb.cp, 3 * (nb.k * m + 1), 3);

  // 8. and 9.
  D5Finish(&q, caller_t1, &status);

  // 10. The new curve.
  st = ygfc00(q.dim, m, nb.k, nb.cp, nb.brk, closed, tol, out_crv_p);
  if (st == -10) return finish(-10, "ygfc00 error");
  if (st != 0) return finish(-30, "ygfc00 error");
  return finish(status, nullptr);
}
