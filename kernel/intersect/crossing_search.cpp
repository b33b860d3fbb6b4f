// General crossing search of two curves without a closed form: the ranges
// are put in increasing order and boxed, cut into sub-ranges (eighths of a
// turn, break-point spans), the sub-ranges whose boxes overlap are divided
// into chords, and every pair of chords whose widened boxes overlap gives
// a start pair at the nearest points of the two chords.
#include <cmath>
#include <cstring>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/yboxes.h"
#include "kernel/intersect/intersect_internal.h"
#include "kernel/intersect/yintersect.h"
#include "kernel/oncurve/yoncurve.h"
#include "kernel/spline/yspline.h"

namespace {

constexpr double kQuarterPi = kZPi / 4.0;
constexpr int kSegFrame = 100;
constexpr int kPairFrame = 100;
constexpr int kChordStep = 250;
constexpr int kChordMax = 1000;
constexpr int kCandFrame = 100;
constexpr int kCandMax = 400;
constexpr int kDivMax = 50;

void* AllocWk(std::size_t bytes) {
  return WmAllcWk(WmSizAry(static_cast<std::int64_t>(bytes), 1));
}

// Apart when on x, y (and z for dim 3) one box widened by w ends where the
// other begins or before.
bool BoxesApart(int dim, const double* a, const double* b, double w) {
  for (int k = 0; k < dim; ++k) {
    if (b[k] - w >= a[3 + k] + w || a[k] - w >= b[3 + k] + w) return true;
  }
  return false;
}

// The division of a sub-range estimates its chord count from the end
// tangents alone, so a span that waves in between (an inflection, a crest
// between two nearby crossings) can keep chords much farther from the
// curve than the chord tolerance. Such chords cross the other curve away
// from the true crossings, and a start pair there may refine onto the
// crest instead. A start pair takes its parameter linearly along its
// chord, so each chord is compared with the curve at its quarter
// parameters (curve point against the chord point at the same fraction)
// and halved until it keeps within the tolerance or the room (kDivMax
// points) is used up. prm and pnt hold *n_p entries and room for kDivMax.
int KeepChordsNearCurve(int dim, const YBcrv* b, double ctol, int* n_p, double prm[],
                        double pnt[]) {
  for (int pass = 0; pass < kDivMax; ++pass) {
    int n = *n_p;
    bool split = false;
    for (int k = 0; k + 1 < n && n < kDivMax; ++k) {
      const double t0 = prm[k], t1 = prm[k + 1];
      double dev = 0.0;
      for (int q = 1; q <= 3; ++q) {
        double p[3] = {0, 0, 0};
        if (yvcv00(b, t0 + (t1 - t0) * 0.25 * q, 0, p) < 0) return -9;
        double c[3];
        for (int i = 0; i < 3; ++i)
          c[i] = pnt[3 * k + i] + (pnt[3 * (k + 1) + i] - pnt[3 * k + i]) * 0.25 * q;
        const double d = std::sqrt(zqDist2(dim, p, c));
        if (d > dev) dev = d;
      }
      if (!(dev > ctol)) continue;
      const double tm = 0.5 * (t0 + t1);
      double pm[3] = {0, 0, 0};
      if (yvcv00(b, tm, 0, pm) < 0) return -9;
      std::memmove(prm + k + 2, prm + k + 1, sizeof(double) * static_cast<std::size_t>(n - k - 1));
      std::memmove(pnt + 3 * (k + 2), pnt + 3 * (k + 1),
                   sizeof(double) * 3 * static_cast<std::size_t>(n - k - 1));
      prm[k + 1] = tm;
      for (int i = 0; i < 3; ++i) pnt[3 * (k + 1) + i] = pm[i];
      ++n;
      ++k;  // the second half is checked on the next pass
      split = true;
    }
    *n_p = n;
    if (!split || n >= kDivMax) break;
  }
  return 0;
}

}  // namespace

int yxccC0(int dim, YCrv* crv1, YCrv* crv2, double tol[2], double ts[2], double te[2],
           int rev[2]) {
  BDG_TRACE(61337, "yxccC0");
  const double m = tol[0] >= 1e-6 ? 5.0 * tol[0] : 4.9999999999999996e-06;
  YCrv* crv[2] = {crv1, crv2};
  for (int k = 0; k < 2; ++k) {
    double s = 0.0, e = 0.0;
    const int st = yicv07(crv[k], &s, &e);
    if (st < 0) return -9;
    const YeRangeFlag rf = crv[k]->prm_range_p->range_flag;
    const bool back = (crv[k]->ltyp == YHINFLIN && rf == YRUBND) || rf == YRLBND;
    if (st == 3) {
      s = -1e30;
      e = 1e30;
    } else if (st == 1) {
      e = back ? -1e30 : 1e30;
    } else if (st == 2) {
      s = back ? 1e30 : -1e30;
    }
    rev[k] = 0;
    if (e < s) {
      const double w = s;
      s = e;
      e = w;
      rev[k] = 1;
    }
    // A range of a whole period or more (or without a finite end) on a
    // closed base passes every point within one period from its start;
    // the search covers that period, so no count of pieces overflows.
    double per = 0.0;
    if (yibc03(crv[k]->bcrv_p, &per) == 0 && per > 0.0 && !(e - s <= per)) {
      double tbs = 0.0, tbe = 0.0;
      if (!std::isfinite(s)) {
        s = e - per;
        if (!std::isfinite(s) && yibc01(crv[k]->bcrv_p, &tbs, &tbe) >= 0) s = tbs;
      }
      e = s + per;
    }
    ts[k] = s;
    te[k] = e;
  }
  double box[2][6] = {};
  bool has[2] = {false, false};
  for (int k = 0; k < 2; ++k) {
    int d = 0;
    const int st = ykcb01(crv[k], 0, 0.0, 0.0, tol, &d, box[k]);
    if (st < 0) return -9;
    if (st == 1) continue;
    has[k] = true;
    if (crv[k]->bcrv_p->dim == 2) box[k][2] = box[k][5] = 0.0;
  }
  for (int k = 0; k < 2; ++k) {
    if (has[k] || !has[1 - k]) continue;
    const YLinAtr* la = static_cast<const YLinAtr*>(crv[k]->bcrv_p->attribute_u);
    const double* ob = box[1 - k];
    double v2 = 0.0;
    for (int i = 0; i < dim; ++i) v2 += la->drc_vec[i] * la->drc_vec[i];
    const int ncorner = dim == 2 ? 4 : 8;
    double tmin = 0.0, tmax = 0.0;
    for (int c = 0; c < ncorner; ++c) {
      const double q[3] = {(c & 1) ? ob[3] : ob[0], (c & 2) ? ob[4] : ob[1],
                           (c & 4) ? ob[5] : ob[2]};
      double t = 0.0;
      if (v2 > 1e-18) {
        for (int i = 0; i < dim; ++i) t += (q[i] - la->pnt[i]) * la->drc_vec[i];
        t /= v2;
      } else {
        for (int i = 0; i < crv[k]->bcrv_p->dim; ++i) t += (q[i] - la->pnt[i]) * la->drc_vec[i];
      }
      if (c == 0 || t < tmin) tmin = t;
      if (c == 0 || t > tmax) tmax = t;
    }
    if (tmin > ts[k]) ts[k] = tmin - m;
    if (tmax < te[k]) te[k] = tmax + m;
    int d = 0;
    if (ykcb01(crv[k], 1, ts[k], te[k], tol, &d, box[k]) < 0) return -9;
    if (crv[k]->bcrv_p->dim == 2) box[k][2] = box[k][5] = 0.0;
    has[k] = true;
  }
  if (has[0] && has[1] && BoxesApart(dim, box[0], box[1], tol[0])) return 1;
  return 0;
}

int yxccC1(YCrv* crv, double ts, double te, int* nseg_p, int start_brk[2], int end_brk[2],
           int* period_brk_p) {
  BDG_TRACE(61338, "yxccC1");
  const YBcrv* b = crv->bcrv_p;
  *period_brk_p = 0;
  start_brk[0] = start_brk[1] = end_brk[0] = end_brk[1] = 0;
  if (b->ctyp == YBLINE) {
    *nseg_p = 1;
    end_brk[0] = 1;
    return 0;
  }
  if (b->ctyp == YBCIRCLE || b->ctyp == YBELLIPS) {
    const double w = te - ts;
    // Counted in doubles first: a range is at most a period here, but a
    // longer one must not overflow the conversion.
    int n = w > 0.0 ? static_cast<int>(std::fmin(w / kQuarterPi, 1.0e6)) : 0;
    if (w > 0.0 && w - n * kQuarterPi > 1e-15) ++n;
    *nseg_p = n;
    end_brk[0] = n;
    return 0;
  }
  if (b->ctyp != YBFCRV) {
    if (bdg_trc.snapping()) BdgSnpLin("curve-type error");
    return -9;
  }
  const YCrvExp* e = b->crv_exp_p;
  const int nsgm = e->nsgm;
  const double* brk = e->bspl_ary_p->brk_p;
  double ts1 = ts, te1 = te;
  int k = 0;
  if (e->form == YPERIODIC) {
    double per = 0.0;
    if (yibc03(b, &per) < 0 || !(per > 0.0)) {
      if (bdg_trc.snapping()) BdgSnpLin("error at yibc03");
      return -9;
    }
    *period_brk_p = nsgm;
    // Only whether the range spans a whole period matters below.
    k = (te - ts) >= per * (1.0 - 1e-12) ? 1 : 0;
    if (yibc05(b, ts, &ts1) < 0) {
      if (bdg_trc.snapping()) BdgSnpLin("error at yibc05");
      return -9;
    }
    if (k <= 0) {
      if (yibc05(b, te, &te1) < 0) {
        if (bdg_trc.snapping()) BdgSnpLin("error at yibc05");
        return -9;
      }
      k = te1 < ts1 ? 1 : 0;
    } else {
      te1 = ts1;
      k = 1;
    }
  }
  int i = 0;
  for (int q = 0; q <= nsgm; ++q) {
    if (brk[q] - 1e-15 <= ts1) i = q;
    else break;
  }
  start_brk[0] = i;
  start_brk[1] = std::fabs(ts1 - brk[i]) < 1e-15 ? 1 : 0;
  int j = nsgm + 1;
  for (int q = 0; q <= nsgm; ++q) {
    if (te1 - brk[q] < 1e-15) {
      j = q;
      break;
    }
  }
  end_brk[1] = (j <= nsgm && std::fabs(te1 - brk[j]) < 1e-15) ? 1 : 0;
  j += k * nsgm;
  end_brk[0] = j;
  *nseg_p = j - i;
  return 0;
}

int yxccC9(YCrv* crv, int nseg, double ts, double te, double tol[2], YXccSeg seg[]) {
  BDG_TRACE(61344, "yxccC9");
  const double h = (te - ts) / nseg;
  double s = ts;
  for (int i = 0; i < nseg; ++i) {
    YXccSeg& g = seg[i];
    g = YXccSeg{};
    g.ts = s;
    g.te = i == nseg - 1 ? te : s + h;
    s = g.te;
    g.pos = nseg == 1 ? 3 : i == 0 ? 1 : i == nseg - 1 ? 2 : 0;
    int d = 0;
    if (ykcb01(crv, 1, g.ts, g.te, tol, &d, g.box) < 0) return -9;
  }
  return 0;
}

int yxccC8(YCrv* crv, int nseg, double ts, double te, int start_brk[2], int end_brk[2],
           int period_brk, double tol[2], YXccSeg seg[]) {
  BDG_TRACE(61343, "yxccC8");
  const YCrvExp* e = crv->bcrv_p->crv_exp_p;
  const double* brk = e->bspl_ary_p->brk_p;
  const double* cp = e->bspl_ary_p->bspl_cp_p;
  const bool bez = e->rat == YNRAT && ykfcD0(e) == 0;
  // On a periodic curve the range end is taken in the span it was folded
  // into, so that every record lies inside the break range.
  double tend = te;
  if (period_brk > 0 && yibc05(crv->bcrv_p, te, &tend) < 0) return -9;
  if (period_brk > 0 && end_brk[0] - start_brk[0] >= period_brk && tend <= brk[0] + 1e-15)
    tend = brk[period_brk];
  int n = 0;
  const int first = start_brk[0], last = end_brk[0] - 1;
  for (int c = first; c <= last; ++c) {
    if (n >= nseg) return -9;
    const int r = (period_brk > 0 && c >= period_brk) ? c % period_brk : c;
    YXccSeg& g = seg[n];
    g = YXccSeg{};
    bool with_cp = true;
    if (c == first) {
      g.ts = ts;
      if (period_brk > 0 && yibc05(crv->bcrv_p, ts, &g.ts) < 0) return -9;
      g.te = brk[r + 1];
      g.pos = 1;
      with_cp = start_brk[1] == 1;
    } else if (c == last) {
      g.ts = brk[r];
      g.te = tend;
      g.pos = 2;
      with_cp = end_brk[1] == 1;
    } else {
      g.ts = brk[r];
      g.te = brk[r + 1];
    }
    g.cp = (bez && with_cp) ? cp + 3 * r * e->m : nullptr;
    int d = 0;
    if (ykcb01(crv, 1, g.ts, g.te, tol, &d, g.box) < 0) return -9;
    ++n;
  }
  if (n == 1) {
    if (tend <= seg[0].te) {
      seg[0].te = tend;
      if (end_brk[1] != 1) seg[0].cp = nullptr;
    }
    seg[0].pos = 3;
  }
  return 0;
}

int yxccC2(int dim, YCrv* crv1, YCrv* crv2, int nseg1, int nseg2, double ts[2], double te[2],
           int start_brk[4], int end_brk[4], int period_brk[2], double tol[2],
           YXccSeg seg1[], YXccSeg seg2[], int* npair_p, int pairs[100][2],
           int (**ovf_p)[2]) {
  BDG_TRACE(61339, "yxccC2");
  *npair_p = 0;
  *ovf_p = nullptr;
  YCrv* crv[2] = {crv1, crv2};
  YXccSeg* seg[2] = {seg1, seg2};
  const int nseg[2] = {nseg1, nseg2};
  for (int k = 0; k < 2; ++k) {
    const int st = crv[k]->bcrv_p->ctyp == YBFCRV
                       ? yxccC8(crv[k], nseg[k], ts[k], te[k], start_brk + 2 * k,
                                end_brk + 2 * k, period_brk[k], tol, seg[k])
                       : yxccC9(crv[k], nseg[k], ts[k], te[k], tol, seg[k]);
    if (st < 0) return st;
  }
  const int skip_z = dim == 2 ? 1 : 0;
  int count = 0;
  for (int i = 0; i < nseg1; ++i)
    for (int j = 0; j < nseg2; ++j)
      if (zqBoxOverlap(seg1[i].box, seg2[j].box, 0, 0, skip_z) == 1) {
        if (count < kPairFrame) {
          pairs[count][0] = i;
          pairs[count][1] = j;
        }
        ++count;
      }
  if (count > kPairFrame) {
    auto* ovf = static_cast<int(*)[2]>(AllocWk(sizeof(int[2]) * static_cast<std::size_t>(count - 99)));
    if (ovf == nullptr) return -10;
    int n = 0;
    for (int i = 0; i < nseg1; ++i)
      for (int j = 0; j < nseg2; ++j)
        if (zqBoxOverlap(seg1[i].box, seg2[j].box, 0, 0, skip_z) == 1) {
          if (n >= kPairFrame) {
            ovf[n - kPairFrame][0] = i;
            ovf[n - kPairFrame][1] = j;
          }
          ++n;
        }
    *ovf_p = ovf;
  }
  *npair_p = count;
  return 0;
}

namespace {

// yxccC3 with the most chords allowed (kChordMax, or no limit when 0).
int Chords(int dim, YCrv* crv, int which, YXccSeg* seg, double chord_tol[2], int* nchord_p,
           YXccChord** chords_p, int* cap_p, int chord_max);
// yxccC4 with the most candidates allowed (kCandMax, or no limit when 0).
int Candidates(int dim, int npair, int pairs[100][2], int ovf[][2], YXccSeg seg1[],
               YXccSeg seg2[], YXccChord chords[], double margin, int* ncand_p,
               int (**cand_p)[2], int ends[4], int cand_max);

}  // namespace

int yxccC3(int dim, YCrv* crv, int which, YXccSeg* seg, double chord_tol[2], int* nchord_p,
           YXccChord** chords_p, int* cap_p) {
  BDG_TRACE(61340, "yxccC3");
  return Chords(dim, crv, which, seg, chord_tol, nchord_p, chords_p, cap_p, kChordMax);
}

int yxccC4(int dim, YCrv* crv1, YCrv* crv2, int npair, int pairs[100][2], int ovf[][2],
           YXccSeg seg1[], YXccSeg seg2[], YXccChord chords[], double margin, int* ncand_p,
           int (**cand_p)[2], int ends[4]) {
  BDG_TRACE(61341, "yxccC4");
  (void)crv1;
  (void)crv2;
  return Candidates(dim, npair, pairs, ovf, seg1, seg2, chords, margin, ncand_p, cand_p, ends,
                    kCandMax);
}

namespace {

int Chords(int dim, YCrv* crv, int which, YXccSeg* seg, double chord_tol[2], int* nchord_p,
           YXccChord** chords_p, int* cap_p, int chord_max) {
  seg->first_chord = *nchord_p;
  double prm[kDivMax];
  double pnt[kDivMax * 3];
  int n = 0;
  if (yacpD0(dim, crv, seg->ts, seg->te, seg->cp, chord_tol, kDivMax, &n, prm, pnt) < 0)
    return -9;
  if (KeepChordsNearCurve(dim, crv->bcrv_p, chord_tol[0], &n, prm, pnt) < 0) return -9;
  const int add = n - 1;
  if (*nchord_p + add >= *cap_p) {
    int cap = *cap_p + kChordStep;
    while (chord_max == 0 && *nchord_p + add >= cap) cap += kChordStep;
    if (chord_max > 0 && cap > chord_max) return 1;
    auto* fresh = static_cast<YXccChord*>(AllocWk(sizeof(YXccChord) * static_cast<std::size_t>(cap)));
    if (fresh == nullptr) return -10;
    if (*nchord_p > 0) std::memcpy(fresh, *chords_p, sizeof(YXccChord) * static_cast<std::size_t>(*nchord_p));
    if (*cap_p > kChordStep) WmFreeWk(*chords_p);
    *chords_p = fresh;
    *cap_p = cap;
  }
  YXccChord* ch = *chords_p + *nchord_p;
  for (int k = 0; k < add; ++k) {
    ch[k].tag = 0;
    ch[k].t0 = prm[k];
    ch[k].t1 = prm[k + 1];
    for (int i = 0; i < 3; ++i) {
      ch[k].p0[i] = pnt[3 * k + i];
      ch[k].p1[i] = pnt[3 * (k + 1) + i];
    }
  }
  if (add > 0) {
    if (seg->pos == 1) {
      ch[0].tag = which;
    } else if (seg->pos == 2) {
      ch[add - 1].tag = -which;
    } else if (seg->pos == 3) {
      if (add == 1) {
        ch[0].tag = which + 2;
      } else {
        ch[0].tag = which;
        ch[add - 1].tag = -which;
      }
    }
  }
  seg->done = 1;
  seg->nchord = add > 0 ? add : 0;
  *nchord_p += seg->nchord;
  return 0;
}

int Candidates(int dim, int npair, int pairs[100][2], int ovf[][2], YXccSeg seg1[],
               YXccSeg seg2[], YXccChord chords[], double margin, int* ncand_p,
               int (**cand_p)[2], int ends[4], int cand_max) {
  int (*frame)[2] = *cand_p;
  int cap = kCandFrame;
  int n = 0;
  int lista[kDivMax], listb[kDivMax];
  for (int p = 0; p < npair; ++p) {
    const int* pr = p < kPairFrame ? pairs[p] : ovf[p - kPairFrame];
    const YXccSeg& g1 = seg1[pr[0]];
    const YXccSeg& g2 = seg2[pr[1]];
    int na = 0, nb = 0;
    for (int c = 0; c < g2.nchord && na < kDivMax; ++c) {
      const YXccChord& h = chords[g2.first_chord + c];
      if (zqSegBoxOvl(dim, margin, h.p0, h.p1, g1.box, g1.box + 3) == 1)
        lista[na++] = g2.first_chord + c;
    }
    for (int c = 0; c < g1.nchord && nb < kDivMax; ++c) {
      const YXccChord& h = chords[g1.first_chord + c];
      if (zqSegBoxOvl(dim, margin, h.p0, h.p1, g2.box, g2.box + 3) == 1)
        listb[nb++] = g1.first_chord + c;
    }
    for (int a = 0; a < nb; ++a) {
      const YXccChord& ca = chords[listb[a]];
      for (int b = 0; b < na; ++b) {
        const YXccChord& cb = chords[lista[b]];
        if (zqSegBoxOvl(dim, margin, ca.p0, ca.p1, cb.p0, cb.p1) != 1) continue;
        if (n == cap) {
          if (cand_max > 0 && cap >= cand_max) {
            *ncand_p = n;
            return 1;
          }
          if (cap == kCandFrame) {
            auto* w = static_cast<int(*)[2]>(AllocWk(sizeof(int[2]) * 200));
            if (w == nullptr) {
              *ncand_p = n;
              return -10;
            }
            std::memcpy(w, *cand_p, sizeof(int[2]) * static_cast<std::size_t>(n));
            *cand_p = w;
            cap = 200;
          } else {
            auto* w = static_cast<int(*)[2]>(WmRAlcWk(*cand_p, WmSizAry(cap + 100, sizeof(int[2]))));
            if (w == nullptr) {
              *ncand_p = n;
              return -10;
            }
            *cand_p = w;
            cap += 100;
          }
        }
        (*cand_p)[n][0] = listb[a];
        (*cand_p)[n][1] = lista[b];
        ++n;
        if (ca.tag == 1 || ca.tag == 3) ends[0] = 1;
        if (ca.tag == -1 || ca.tag == 3) ends[1] = 1;
        if (cb.tag == 2 || cb.tag == 4) ends[2] = 1;
        if (cb.tag == -2 || cb.tag == 4) ends[3] = 1;
      }
    }
  }
  (void)frame;
  *ncand_p = n;
  return 0;
}

}  // namespace

int yxccC5(int dim, int dim1, int dim2, int ncand, int cand[][2], YXccChord chords[],
           double tol[2], int* inum_p, YXccPair** ipair) {
  BDG_TRACE(61342, "yxccC5");
  *inum_p = 0;
  if (ncand > 100) {
    auto* w = static_cast<YXccPair*>(AllocWk(sizeof(YXccPair) * static_cast<std::size_t>(ncand)));
    if (w == nullptr) return -10;
    *ipair = w;
  }
  const double margin = 3.0 * tol[0] > 0.30000000000000004 ? 3.0 * tol[0] : 0.30000000000000004;
  YXccPair* out = *ipair;
  int n = 0;
  for (int c = 0; c < ncand; ++c) {
    const YXccChord& a = chords[cand[c][0]];
    const YXccChord& b = chords[cand[c][1]];
    double nst[kGeoNstLen] = {};
    if (znlnD0(dim, dim1, a.p0, a.p1, dim2, b.p0, b.p1, margin, tol[1], nst) != 0) continue;
    const double t1 = a.t0 + (a.t1 - a.t0) * nst[kGeoNstPrm1];
    const double t2 = b.t0 + (b.t1 - b.t0) * nst[kGeoNstPrm2];
    bool repeat = false;
    for (int k = 0; k < n && !repeat; ++k)
      repeat = std::fabs(out[k][3] - t1) <= 1e-6 && std::fabs(out[k][7] - t2) <= 1e-6;
    if (repeat) continue;
    for (int i = 0; i < 3; ++i) {
      out[n][i] = nst[kGeoNstPnt1 + i];
      out[n][4 + i] = nst[kGeoNstPnt2 + i];
    }
    out[n][3] = t1;
    out[n][7] = t2;
    ++n;
  }
  *inum_p = n;
  return 0;
}

namespace {

// The stages of yxccBi; capped false lifts the caps on chords and
// candidates.
int Search(int dim, YCrv* crv1, YCrv* crv2, double tol[2], int* inum_p, YXccPair** ipair,
           int ends[4], int rev[2], bool capped);

}  // namespace

int yxccBi(int dim, YCrv* crv1, YCrv* crv2, double tol[2], int max_num, int* inum_p,
           YXccPair** ipair, int ends[4], int rev[2]) {
  BDG_TRACE(61311, "yxccBi");
  (void)max_num;
  return Search(dim, crv1, crv2, tol, inum_p, ipair, ends, rev, true);
}

int yxccBiAll(int dim, YCrv* crv1, YCrv* crv2, double tol[2], int* inum_p, YXccPair** ipair,
              int ends[4], int rev[2]) {
  BDG_TRACE(61311, "yxccBi");
  return Search(dim, crv1, crv2, tol, inum_p, ipair, ends, rev, false);
}

namespace {

int Search(int dim, YCrv* crv1, YCrv* crv2, double tol[2], int* inum_p, YXccPair** ipair,
           int ends[4], int rev[2], bool capped) {
  *inum_p = 0;
  double ts[2], te[2];
  int st = yxccC0(dim, crv1, crv2, tol, ts, te, rev);
  if (st == 1) return 1;
  if (st < 0) return yxccFail(-9);
  int nseg[2] = {0, 0}, start_brk[4] = {}, end_brk[4] = {}, period_brk[2] = {};
  YCrv* crv[2] = {crv1, crv2};
  for (int k = 0; k < 2; ++k) {
    if (yxccC1(crv[k], ts[k], te[k], &nseg[k], start_brk + 2 * k, end_brk + 2 * k,
               &period_brk[k]) < 0)
      return yxccFail(-9);
    if (nseg[k] < 0) nseg[k] = 0;
  }
  YXccSeg segf1[kSegFrame], segf2[kSegFrame];
  YXccSeg* seg[2] = {segf1, segf2};
  int (*ovf)[2] = nullptr;
  YXccChord chordf[kChordStep];
  YXccChord* chords = chordf;
  int cap = kChordStep, nchord = 0;
  int candf[kCandFrame][2];
  int (*cand)[2] = candf;
  auto finish = [&](int s) {
    for (int k = 0; k < 2; ++k)
      if (seg[k] != segf1 && seg[k] != segf2) WmFreeWk(seg[k]);
    if (ovf != nullptr) WmFreeWk(ovf);
    if (chords != chordf) WmFreeWk(chords);
    if (cand != candf) WmFreeWk(cand);
    if (s < 0) BdgErrSts(s);
    return s;
  };
  for (int k = 0; k < 2; ++k) {
    if (nseg[k] > kSegFrame) {
      seg[k] = static_cast<YXccSeg*>(AllocWk(sizeof(YXccSeg) * static_cast<std::size_t>(nseg[k])));
      if (seg[k] == nullptr) {
        seg[k] = k == 0 ? segf1 : segf2;
        return finish(-10);
      }
    }
  }
  int npair = 0;
  int pairs[kPairFrame][2];
  if (yxccC2(dim, crv1, crv2, nseg[0], nseg[1], ts, te, start_brk, end_brk, period_brk, tol,
             seg[0], seg[1], &npair, pairs, &ovf) < 0)
    return finish(-9);
  // A small conic (a semi-axis below 0.5) is divided with a chord
  // tolerance of a fifth of its smallest semi-axis, as a conic of semi-axis
  // 0.5 is with 0.1, not with tol[0]: chords that fine (up to 50 per eighth
  // of a turn) all lie within the margin of the other curve's chords near
  // it and overflow the candidate cap, for no better start pairs.
  double ctol[2][2];
  for (int k = 0; k < 2; ++k) {
    ctol[k][0] = 0.1;
    ctol[k][1] = tol[1];
    const YBcrv* b = crv[k]->bcrv_p;
    double small = 0.0;
    if (b->ctyp == YBCIRCLE) {
      small = static_cast<const YCirAtr*>(b->attribute_u)->radius;
      if (small * 0.2 < 0.1 && yxccSnapping())
        BdgSnpLin(k == 0 ? "** crv1 is small circle **" : "** crv2 is small circle **");
    } else if (b->ctyp == YBELLIPS) {
      const YElpAtr* ea = static_cast<const YElpAtr*>(b->attribute_u);
      small = std::fmin(ea->lradius, ea->sradius);
      if (small * 0.2 < 0.1 && yxccSnapping())
        BdgSnpLin(k == 0 ? "** crv1 is small ellipse **" : "** crv2 is small ellipse **");
    }
    if ((b->ctyp == YBCIRCLE || b->ctyp == YBELLIPS) && small * 0.2 < 0.1)
      ctol[k][0] = std::fmax(small * 0.2, tol[0]);
  }
  for (int p = 0; p < npair; ++p) {
    const int* pr = p < kPairFrame ? pairs[p] : ovf[p - kPairFrame];
    for (int k = 0; k < 2; ++k) {
      YXccSeg* g = &seg[k][pr[k]];
      if (g->done != 0) continue;
      st = capped ? yxccC3(dim, crv[k], k + 1, g, ctol[k], &nchord, &chords, &cap)
                  : Chords(dim, crv[k], k + 1, g, ctol[k], &nchord, &chords, &cap, 0);
      if (st < 0) return finish(st);
      if (st == 1) return finish(2);
    }
  }
  const double margin = 3.0 * tol[0] > 0.30000000000000004 ? 3.0 * tol[0] : 0.30000000000000004;
  int ncand = 0;
  st = capped ? yxccC4(dim, crv1, crv2, npair, pairs, ovf, seg[0], seg[1], chords, margin,
                       &ncand, &cand, ends)
              : Candidates(dim, npair, pairs, ovf, seg[0], seg[1], chords, margin, &ncand, &cand,
                           ends, 0);
  if (st < 0) return finish(st);
  if (st == 1) return finish(2);
  st = yxccC5(dim, crv1->bcrv_p->dim, crv2->bcrv_p->dim, ncand, cand, chords, tol, inum_p, ipair);
  if (st < 0) return finish(st);
  return finish(0);
}

}  // namespace
