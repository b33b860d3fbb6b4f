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

}  // namespace

int ydcvD5(const YCrv* crv_p, double t1, double t2, const double tol[2], YCrv** out_crv_p) {
  BDG_TRACE(66104, "ydcvD5");
  const bool snap = bdg_trc.snapping();
  *out_crv_p = nullptr;
  YCrv* cc = nullptr;
  double* work = nullptr;
  auto finish = [&](int status, const char* line) {
    if (snap && line != nullptr) BdgSnpLin(line);
    if (work != nullptr) WmFreeWk(work);
    if (cc != nullptr) WmFreeCvC(cc);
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
  cc = WmPCpyCvC(nullptr, crv_p);
  if (cc == nullptr) return finish(-10, "WmPCpyCvC error");
  const YBcrv* bc = cc->bcrv_p;
  YCrvExp* ce = bc->crv_exp_p;
  const int dim = bc->dim;
  const int m = ce->m;
  const int nsgm = ce->nsgm;
  const int S = 3 * (m + 1);
  double* cbrk = ce->bspl_ary_p->brk_p;
  const bool periodic = ce->form == YPERIODIC;
  const double period = cbrk[nsgm] - cbrk[0];
  const double tol0 = tol[0];

  // 2. The range.
  if (std::fabs(t2 - t1) <= 1e-8) return finish(-4, "t1 == t2");
  if (t2 < t1) {
    const double t = t1;
    t1 = t2;
    t2 = t;
  }
  if (!periodic) {
    if (t1 < cbrk[0]) t1 = cbrk[0];
    if (t2 > cbrk[nsgm]) t2 = cbrk[nsgm];
    if (t2 - t1 < 1e-8) return finish(-4, "t2 - t1 < 1e-8");
  }
  const double caller_t1 = t1;

  // 3. One work block: two scratch areas, the new points and breaks and
  // four single segments.
  const std::int64_t bytes =
      ((static_cast<std::int64_t>(nsgm) + 9) * S - 2 * static_cast<std::int64_t>(nsgm)) * 8 + 16;
  if (bytes > INT32_MAX) return finish(-10, "work area too large");
  work = static_cast<double*>(WmFAllcWk(1, static_cast<std::int32_t>(bytes)));
  if (work == nullptr) return finish(-10, "WmFAllcWk error");
  double* scr_a = work;
  double* scr_b = scr_a + 2 * S;
  Build nb;
  nb.m = m;
  nb.cp = scr_b + 2 * S;
  double* cp1 = nb.cp + 3 * ((nsgm + 1) * m + 1);
  double* cp2 = cp1 + S;
  double* cpj1 = cp2 + S;
  double* cpj2 = cpj1 + S;
  nb.brk = cpj2 + S;

  double p1[3], p2[3], brk1[2], brk2[2];
  int seg1 = 0, seg2 = 0, n = 0;
  const int f50 = ydcvF50(cc, &t1, &t2, 1e-8, p1, p2, &seg1, &seg2, brk1, brk2, cp1, cp2, &n);
  if (f50 < 0) return finish(-30, "ydcvF50 error");
  int status = f50 == 1 ? 1 : 0;
  if (n < 1) return finish(-9, "ext_num error");

  // 4. A closed range of a periodic curve.
  int closed = 0;
  if (n == nsgm + 1 && std::fabs(t2 - t1) < 1e-8) {
    t2 = t1;
    closed = 1;
  }
  // 5. The parts of the end segments inside the range.
  const double d1 = Leg(dim, p1, cp1 + 3 * m);
  const double d2 = Leg(dim, p2, cp2);
  const bool tiny1 = d1 <= tol0;
  const bool tiny2 = d2 <= tol0;

  // 6. C1 adjustment of the junctions next to a tiny end.
  bool changed = false;
  double brkj[2];
  int sj = 0;
  if (n >= 2 && !periodic) {
    if (tiny1) {
      if (ydcvF51(cc, seg1, 0, &sj, brkj, cpj1) != 0) return finish(-30, "ydcvF51 error");
      const double h2 = brkj[1] - brkj[0];
      const double l2 = Leg(dim, cpj1 + 3, cpj1);
      if (l2 < 1e-8) return finish(-5, "leg error");
      const double h1 = brk1[1] - brk1[0];
      const double l1 = Leg(dim, cp1 + 3 * m, cp1 + 3 * (m - 1));
      if (Discontinuous(l1, h1, l2, h2, tol0)) {
        const double h1n = l1 * h2 / l2;
        const double start = brk1[1] - h1n;
        const double r = (t1 - brk1[0]) / h1;
        // The breaks before seg1 move along, so the copy's breaks stay
        // increasing (those segments are not part of the result).
        const double shift = start - cbrk[seg1 - 1];
        for (int i = 0; i <= seg1 - 1; ++i) cbrk[i] += shift;
        cbrk[seg1 - 1] = start;
        brk1[0] = start;
        t1 = start + r * h1n;
        changed = true;
        if (snap) BdgSnpLin("---Ｃ１不連続なのでｔ１変更");
      }
    }
    if (tiny2) {
      if (ydcvF51(cc, seg2, 1, &sj, brkj, cpj2) != 0) return finish(-30, "ydcvF51 error");
      const double h1 = brkj[1] - brkj[0];
      const double l1 = Leg(dim, cpj2 + 3 * m, cpj2 + 3 * (m - 1));
      if (l1 < 1e-8) return finish(-5, "leg error");
      const double h2 = brk2[1] - brk2[0];
      const double l2 = Leg(dim, cp2 + 3, cp2);
      if (Discontinuous(l1, h1, l2, h2, tol0)) {
        const double h2n = l2 * h1 / l1;
        const double end = brk2[0] + h2n;
        const double r = (t2 - brk2[0]) / h2;
        const double shift = end - cbrk[seg2];
        for (int i = seg2; i <= nsgm; ++i) cbrk[i] += shift;
        cbrk[seg2] = end;
        brk2[1] = end;
        t2 = brk2[0] + r * h2n;
        changed = true;
        if (snap) BdgSnpLin("---Ｃ１不連続なのでｔ２変更");
      }
    }
  } else if (n >= 2 && periodic && (tiny1 || tiny2)) {
    if (ydcvF51(cc, seg1, 0, &sj, brkj, cpj1) != 0) return finish(-30, "ydcvF51 error");
    bool disc = Discontinuous(Leg(dim, cp1 + 3 * m, cp1 + 3 * (m - 1)), brk1[1] - brk1[0],
                              Leg(dim, cpj1 + 3, cpj1), brkj[1] - brkj[0], tol0);
    if (!disc) {
      if (ydcvF51(cc, seg2, 1, &sj, brkj, cpj2) != 0) return finish(-30, "ydcvF51 error");
      disc = Discontinuous(Leg(dim, cpj2 + 3 * m, cpj2 + 3 * (m - 1)), brkj[1] - brkj[0],
                           Leg(dim, cp2 + 3, cp2), brk2[1] - brk2[0], tol0);
    }
    if (disc) {
      const double r1 = (t1 - brk1[0]) / (brk1[1] - brk1[0]);
      const double r2 = (t2 - brk2[0]) / (brk2[1] - brk2[0]);
      if (zcfc20(dim, m, nsgm, ce->bspl_ary_p->bspl_cp_p, 1, cbrk[0], cbrk[nsgm], 1e-8, cbrk) <
          0) {
        return finish(-30, "zcfc20 error");
      }
      brk1[0] = cbrk[seg1 - 1];
      brk1[1] = cbrk[seg1];
      brk2[0] = cbrk[seg2 - 1];
      brk2[1] = cbrk[seg2];
      t1 = brk1[0] + r1 * (brk1[1] - brk1[0]);
      t2 = brk2[0] + r2 * (brk2[1] - brk2[0]);
      changed = true;
      if (snap) BdgSnpLin("---Ｃ１不連続なのでｔ１・ｔ２変更");
    }
  }

  // 7. The new segments.
  nb.brk[0] = t1;
  double disp = 0.0;
  double iv[6];
  double obrk[3];
  // The part t1 .. end of seg1 (written at segment index k of the result).
  auto t1_part = [&](double* dst) {
    const double u = (t1 - brk1[0]) / (brk1[1] - brk1[0]);
    if (u <= 1e-8) {
      for (int i = 0; i < S; ++i) dst[i] = cp1[i];
      return 0;
    }
    return zdfc10(dim, m, cp1, u, scr_b, dst) == 0 ? 0 : -30;
  };
  // The part start of seg2 .. t2.
  auto t2_part = [&](double* dst) {
    const double u = (t2 - brk2[0]) / (brk2[1] - brk2[0]);
    if (u >= 0.99999999) {
      for (int i = 0; i < S; ++i) dst[i] = cp2[i];
      return 0;
    }
    return zdfc10(dim, m, cp2, u, dst, scr_b) == 0 ? 0 : -30;
  };
  auto line_disp = [&](const char* what) {
    if (snap) BdgSnpLinF("--- %s 変位量：%E", what, disp);
  };
  if (n == 1) {
    if (snap) BdgSnpLin("---1seg ");
    const double tt[2] = {t1, t2};
    const int st = ydcvE50(cc, cp1, brk1, p1, p2, tt, scr_a, tol, nb.Seg(0));
    if (st == -4) return finish(-4, nullptr);
    if (st != 0) return finish(-30, "ydcvE50 error");
    nb.k = 1;
    nb.brk[1] = t2;
  } else if (n == 2) {
    if (d1 + d2 <= tol0) return finish(-4, "---2seg 微小＋微小 = 微小");
    if (tiny1 && tiny2) {
      if (snap) BdgSnpLin("---2seg 微小＋微小 = 十分");
      if (d2 <= d1) {
        if (t1_part(scr_a) != 0) return finish(-30, "zdfc10 error");
        const double pb[2] = {t1, brk1[1]};
        if (ydcvE51(cc, 1, t2, p2, pb, scr_a, 1e-8, nb.Seg(0), &disp) < 0) {
          return finish(-30, "ydcvE51 error");
        }
      } else {
        if (t2_part(scr_a) != 0) return finish(-30, "zdfc10 error");
        const double pb[2] = {brk2[0], t2};
        if (ydcvE51(cc, 0, t1, p1, pb, scr_a, 1e-8, nb.Seg(0), &disp) < 0) {
          return finish(-30, "ydcvE51 error");
        }
      }
      line_disp("外挿延長＋局所変形");
      nb.k = 1;
      nb.brk[1] = t2;
    } else if (!tiny1 && tiny2) {
      if (snap) BdgSnpLin("---2seg 十分＋微小");
      if (t1_part(scr_a) != 0) return finish(-30, "zdfc10 error");
      const double pb[2] = {t1, brk1[1]};
      if (ydcvE51(cc, 1, t2, p2, pb, scr_a, 1e-8, nb.Seg(0), &disp) < 0) {
        return finish(-30, "ydcvE51 error");
      }
      line_disp("外挿延長＋局所変形");
      nb.k = 1;
      nb.brk[1] = t2;
      if (disp > tol0 / 2.0 && d1 > 4.0 * tol0) {
        if (yvcv00(bc, t2, 1, iv) != 0) return finish(-30, "yvcv00 error");
        if (ydcvE52(cc, 1, d1, scr_a, p2, t2, iv, pb, tol, scr_b, obrk, nb.Seg(0), &disp) != 0) {
          return finish(-30, "ydcvE52 error");
        }
        line_disp("最適移動");
        nb.k = 2;
        nb.brk[1] = obrk[1];
        nb.brk[2] = obrk[2];
      }
    } else if (tiny1 && !tiny2) {
      if (snap) BdgSnpLin("---2seg 微小＋十分");
      if (t2_part(scr_a) != 0) return finish(-30, "zdfc10 error");
      const double pb[2] = {brk2[0], t2};
      if (ydcvE51(cc, 0, t1, p1, pb, scr_a, 1e-8, nb.Seg(0), &disp) < 0) {
        return finish(-30, "ydcvE51 error");
      }
      line_disp("外挿延長＋局所変形");
      nb.k = 1;
      nb.brk[1] = t2;
      if (disp > tol0 / 2.0 && d2 > 4.0 * tol0) {
        if (yvcv00(bc, t1, 1, iv) != 0) return finish(-30, "yvcv00 error");
        if (ydcvE52(cc, 0, d2, scr_a, p1, t1, iv, pb, tol, scr_b, obrk, nb.Seg(0), &disp) != 0) {
          return finish(-30, "ydcvE52 error");
        }
        line_disp("最適移動");
        nb.k = 2;
        nb.brk[1] = obrk[1];
        nb.brk[2] = t2;
      }
    } else {
      if (snap) BdgSnpLin("---2seg 十分＋十分");
      if (t1_part(nb.Seg(0)) != 0) return finish(-30, "zdfc10 error");
      nb.k = 1;
      nb.brk[1] = brk1[1];
      if (t2_part(nb.Seg(1)) != 0) return finish(-30, "zdfc10 error");
      nb.k = 2;
      nb.brk[2] = t2;
    }
  } else {
    // Start part: seg1 and j1.
    double brkj1[2];
    int j1 = 0;
    if (ydcvF51(cc, seg1, 0, &j1, brkj1, cpj1) != 0) return finish(-30, "ydcvF51 error");
    // The segment the end part works on when n is 3 (j1 and j2 are one).
    double cur_brk[2] = {brkj1[0], brkj1[1]};
    if (!tiny1) {
      if (snap) BdgSnpLin("---nseg 十分＋ｊ１");
      if (t1_part(nb.Seg(0)) != 0) return finish(-30, "zdfc10 error");
      nb.k = 1;
      nb.brk[1] = brk1[1];
      nb.Append(cpj1, brkj1[1]);
    } else {
      if (snap) BdgSnpLin("---nseg 微小＋ｊ１");
      if (ydcvE51(cc, 0, t1, p1, brkj1, cpj1, 1e-8, nb.Seg(0), &disp) < 0) {
        return finish(-30, "ydcvE51 error");
      }
      line_disp("外挿延長＋局所変形");
      nb.k = 1;
      nb.brk[1] = brkj1[1];
      cur_brk[0] = t1;
      const double chord = Leg(dim, cpj1 + 3 * m, cpj1);
      if (disp > tol0 / 2.0 && chord > 4.0 * tol0) {
        if (yvcv00(bc, t1, 1, iv) != 0) return finish(-30, "yvcv00 error");
        if (ydcvE52(cc, 0, chord, cpj1, p1, t1, iv, brkj1, tol, scr_a, obrk, nb.Seg(0), &disp) !=
            0) {
          return finish(-30, "ydcvE52 error");
        }
        line_disp("最適移動");
        nb.k = 2;
        nb.brk[1] = obrk[1];
        nb.brk[2] = obrk[2];
        cur_brk[0] = obrk[1];
      }
    }
    // Middle: the segments strictly between j1 and j2, unchanged.
    int cur = j1;
    for (int i = 0; i < n - 4; ++i) {
      double b[2];
      if (ydcvF51(cc, cur, 0, &cur, b, scr_a) != 0) return finish(-30, "ydcvF51 error");
      nb.Append(scr_a, b[1]);
    }
    if (snap && n >= 5) {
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
      if (periodic && brkj2[1] < brkj2[0]) brkj2[1] += period;
      if (!tiny2) {
        if (snap) BdgSnpLin("---nseg ｊ２＋十分");
        if (t2_part(nb.Seg(nb.k)) != 0) return finish(-30, "zdfc10 error");
        ++nb.k;
        nb.brk[nb.k] = t2;
      } else {
        --nb.k;  // the end part replaces j2
      }
    } else {
      int j2 = 0;
      if (ydcvF51(cc, seg2, 1, &j2, brkj2, cpj2) != 0) return finish(-30, "ydcvF51 error");
      if (!tiny2) {
        if (snap) BdgSnpLin("---nseg ｊ２＋十分");
        nb.Append(cpj2, brk2[0]);
        if (t2_part(nb.Seg(nb.k)) != 0) return finish(-30, "zdfc10 error");
        ++nb.k;
        nb.brk[nb.k] = t2;
      }
    }
    if (tiny2) {
      if (snap) BdgSnpLin("---nseg ｊ２＋微小");
      if (ydcvE51(cc, 1, t2, p2, brkj2, cpj2, 1e-8, nb.Seg(nb.k), &disp) < 0) {
        return finish(-30, "ydcvE51 error");
      }
      line_disp("外挿延長＋局所変形");
      const int base = nb.k;
      nb.k = base + 1;
      nb.brk[nb.k] = t2;
      const double chord = Leg(dim, cpj2 + 3 * m, cpj2);
      if (disp > tol0 / 2.0 && chord > 4.0 * tol0) {
        if (yvcv00(bc, t2, 1, iv) != 0) return finish(-30, "yvcv00 error");
        if (ydcvE52(cc, 1, chord, cpj2, p2, t2, iv, brkj2, tol, scr_a, obrk, nb.Seg(base),
                    &disp) != 0) {
          return finish(-30, "ydcvE52 error");
        }
        line_disp("最適移動");
        nb.k = base + 2;
        nb.brk[base + 1] = obrk[1];
        nb.brk[base + 2] = obrk[2];
      }
    }
  }
  if (snap) Bdgsnp("全部ｃｐcp_p", "E", nb.cp, 3 * (nb.k * m + 1), 3);

  // 8. Short-copy test by the chords between the segment ends.
  double sum = 0.0;
  bool long_enough = false;
  for (int i = 0; i < nb.k; ++i) {
    sum += Leg(dim, nb.Seg(i), nb.Seg(i) + 3 * m);
    if (sum > tol0) {
      long_enough = true;
      break;
    }
  }
  if (!long_enough) status = 3;

  // 9. Break values: on a periodic curve each one follows its predecessor
  // within one period.
  if (periodic) {
    nb.brk[0] = changed ? t1 : caller_t1;
    for (int i = 1; i <= nb.k; ++i) {
      const double prev = nb.brk[i - 1];
      double d = nb.brk[i] - prev;
      d -= period * std::floor(d / period);
      if (!(d > 0.0)) d = period;
      nb.brk[i] = prev + d;
    }
  } else {
    nb.brk[0] = t1;
  }
  if (snap) Bdgsnp("brk_p", "E", nb.brk, nb.k + 1, 4);

  // 10. The new curve.
  const int st = ygfc00(dim, m, nb.k, nb.cp, nb.brk, closed, tol, out_crv_p);
  if (st == -10) return finish(-10, "ygfc00 error");
  if (st != 0) return finish(-30, "ygfc00 error");
  return finish(status, nullptr);
}
