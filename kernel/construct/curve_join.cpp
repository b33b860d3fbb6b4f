// Joining two curves that meet end to end into one new curve: finds which
// ends meet and how (smoothly or at a kink), turns working copies so that
// the end of the first meets the start of the second, and builds the result
// by kind: one longer part of a common line, circle or ellipse, or two free
// curves joined by the free-curve joiner.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/spline/yspline.h"

namespace {


// The working curves of one call, released on every way out.
struct Work {
  YCrv* c1 = nullptr;
  YCrv* c2 = nullptr;
  YCrv* f1 = nullptr;
  YCrv* f2 = nullptr;
  bool snap = false;
  ~Work() {
    Free(c1, "WmFreeCvC crv1_p　error");
    Free(c2, "WmFreeCvC crv2_p　error");
    Free(f1, "WmFreeCvC fcrv1_p　error");
    Free(f2, "WmFreeCvC fcrv2_p　error");
  }
  void Free(YCrv* c, const char* line) const {
    if (c != nullptr && WmFreeCvC(c) != 0 && snap) BdgSnpLin(line);
  }
};

// An outcome that is no failure (1, 2): its line, no report.
int Outcome(bool snap, const char* line, int status) {
  if (snap && line != nullptr) BdgSnpLin(line);
  return status;
}

bool BezNonRat(const YCrv* c) {
  const YCrvExp* e = c->bcrv_p->crv_exp_p;
  return e != nullptr && e->unimlt == e->m && e->rat == YNRAT;
}

// Skips the open end of a half-infinite line: state 1 and -1 have an open
// end, 2 and -2 an open start (the reversed states too, so that the point
// one unit beyond a bound never counts as an end).
bool Skip(int state, int end) {
  if (end == 0) return state == 2 || state == -2;
  return state == 1 || state == -1;
}

// Makes c run forward over its range (same points, same direction). 0, or
// the status of the failing step with its line.
int Forward(bool snap, YCrv** c, bool first) {
  const int f = yicv01(*c);
  if (f < 0) {
    return BdgFail(snap, first ? "yjcv00:yicv01() crv1_p err" : "yjcv00:yicv01 crv2_p err",
                first ? -1 : -9);
  }
  if (f == 1) {
    if ((*c)->bcrv_p->ctyp == YBFCRV && !BezNonRat(*c)) {
      YCrv* n = nullptr;
      if (yrcv00(*c, 1, &n) != 0) {
        return BdgFail(snap, first ? "yjcv00:yrcv00 crv1_p err" : "yjcv00:yrcv00 crv2_p err", -30);
      }
      WmFreeCvC(*c);
      *c = n;
      if (yworicvJ3(*c) != 0) {
        return BdgFail(snap, first ? "yjcv00:yrcv00 crv1_p err" : "yjcv00:yrcv00 crv2_p err", -30);
      }
    } else if (yworicvJ4(*c) != 0) {
      return BdgFail(snap, first ? "yjcv00:yworicvJ4 crv1_p err" : "yjcv00:yworicvJ4 crv2_p err",
                  -30);
    }
  }
  double p[2];
  int r = 0;
  if (yvtp01(*c, p, &r) != 0) {
    return BdgFail(snap, first ? "yjcv00:yvtp01() crv1_p err" : "yjcv00:yvtp01() crv2_p err", -1);
  }
  return 0;
}

// Length of a line's direction vector.
double Speed(const YCrv* c) {
  const YLinAtr* a = static_cast<const YLinAtr*>(c->bcrv_p->attribute_u);
  double len = 0.0;
  zqvt06(c->bcrv_p->dim, a->drc_vec, &len);
  return len;
}

// Step 5 of the join: which ends of c1 (parameters p1, kind r1) and c2
// meet within tol[0], in rec1 and rec2, and how many of them meet smoothly
// (tangents opposite within tol[1]).  0, or the failure status.
int MeetingEnds(bool snap, int dim, const double tol[2], YCrv* c1, YCrv* c2, const double* p1,
                const double* p2, int r1, int r2, int* rec1, int* rec2, int* smooth) {
  const int o1 = yicv01(c1), o2 = yicv01(c2);
  for (int i = 1; i >= 0; --i) {
    if (Skip(r1, i)) continue;
    double v1[6];
    if (yvcv00(c1->bcrv_p, p1[i], 1, v1) != 0) {
      if (snap) BdgSnpLin("yjcv00:yvcv00() bcrv1_p errno= ");
      return BdgFail(snap, nullptr, -1);
    }
    for (int j = 0; j <= 1; ++j) {
      if (Skip(r2, j)) continue;
      double v2[6];
      if (yvcv00(c2->bcrv_p, p2[j], 1, v2) != 0) {
        if (snap) BdgSnpLin("yjcv00:yvcv00() bcrv2_p errno= ");
        return BdgFail(snap, nullptr, -1);
      }
      double d = 0.0;
      if (znpp00(dim, v1, v2, &d) != 0) return BdgFail(snap, "yjcv00->znpp00  エラー", -9);
      if (d > tol[0]) continue;
      double t1[3], t2[3];
      const double g1 = ((i == 0 && o1 == 0) || (i == 1 && o1 == 1)) ? 1.0 : -1.0;
      const double g2 = ((j == 0 && o2 == 0) || (j == 1 && o2 == 1)) ? 1.0 : -1.0;
      for (int k = 0; k < 3; ++k) {
        t1[k] = g1 * v1[3 + k];
        t2[k] = g2 * v2[3 + k];
      }
      double a = 0.0;
      if (zqvt05(dim, t1, t2, &a) != 0) return BdgFail(snap, "yjcv00->zqvt05  エラー", -9);
      if (std::fabs(a - kZPi) <= tol[1]) {
        rec1[i] = 3;
        ++*smooth;
      } else {
        rec1[i] = 2;
      }
      rec2[j] = i + 1;
    }
  }
  return 0;
}

// Two lines joined: res, a copy of c1, extended by c2's span (measured in
// c1's parameter) or taking c2's unbounded end.
void JoinLines(const YCrv* c1, const YCrv* c2, YCrv* res) {
  const int f1 = c1->prm_range_p->range_flag, f2 = c2->prm_range_p->range_flag;
  // c2's span measured in c1's parameter: the two direction vectors may
  // differ in length.
  const double v1 = Speed(c1);
  const double scale = v1 > 0.0 ? Speed(c2) / v1 : 1.0;
  const double span = (c2->prm_range_p->te - c2->prm_range_p->ts) * scale;
  YaPrmRange* rr = res->prm_range_p;
  if (f1 == YBND) {
    if (f2 == YBND) {
      rr->te = c1->prm_range_p->te + span;
    } else {
      rr->range_flag = static_cast<YeRangeFlag>(f2);
      res->ltyp = c2->ltyp;
    }
  } else if (f2 == YBND) {
    rr->te = c1->prm_range_p->te + span;
  } else if (f2 == YLBND) {
    rr->range_flag = YALL;
    res->ltyp = YINFLIN;
  } else if (f2 == YRUBND) {
    rr->range_flag = YRALL;
    res->ltyp = YINFLIN;
  }
}

// Whether two circles or two ellipses are one within tol0 (centres and
// radii).  0, or -9 on a failed distance.
int SameConic(int dim, const YCrv* c1, const YCrv* c2, double tol0, bool* same) {
  double dc = 0.0;
  if (c1->bcrv_p->ctyp == YBCIRCLE) {
    const YCirAtr* a = static_cast<const YCirAtr*>(c1->bcrv_p->attribute_u);
    const YCirAtr* b = static_cast<const YCirAtr*>(c2->bcrv_p->attribute_u);
    if (znpp00(dim, a->center, b->center, &dc) != 0) return -9;
    *same = tol0 > dc && tol0 > std::fabs(a->radius - b->radius);
  } else {
    const YElpAtr* a = static_cast<const YElpAtr*>(c1->bcrv_p->attribute_u);
    const YElpAtr* b = static_cast<const YElpAtr*>(c2->bcrv_p->attribute_u);
    if (znpp00(dim, a->center, b->center, &dc) != 0) return -9;
    *same = tol0 > dc && tol0 > std::fabs(a->lradius - b->lradius) &&
            tol0 > std::fabs(a->sradius - b->sradius);
  }
  return 0;
}

// Both curves of a mixed join in free form in w.f1 and w.f2: a free curve
// copied, an analytic one made free exactly beside a rational or
// non-Bezier free curve, else approximated.  0, or the failure status.
int BothFree(bool snap, int dim, const double tolc[2], Work* w) {
  YCrv* src[2] = {w->c1, w->c2};
  YCrv** dst[2] = {&w->f1, &w->f2};
  for (int n = 0; n < 2; ++n) {
    const YCrv* other = src[1 - n];
    if (src[n]->bcrv_p->ctyp == YBFCRV) {
      *dst[n] = WmPCpyCvC(nullptr, src[n]);
      if (*dst[n] == nullptr) {
        if (snap) BdgSnpVal("yjcv00:WmPCpyCvC() errno= ", "%d", wmcomn_.errno_);
        return BdgFail(snap, nullptr, -10);
      }
    } else if (other->bcrv_p->ctyp == YBFCRV && !BezNonRat(other)) {
      if (yzacM0(dim, src[n], 1, tolc, dst[n]) != 0) return BdgFail(snap, "線の自由曲線化エラー", -30);
    } else if (yaac00(dim, src[n], 1, tolc, dst[n]) != 0) {
      return BdgFail(snap, "線の自由曲線近似エラー", -30);
    }
  }
  return 0;
}

}  // namespace

int yjcv00(YCrv* crv1_p, YCrv* crv2_p, const double tol[2], YCrv** out_crv_p) {
  BDG_TRACE(63090, "yjcv00");
  const bool snap = bdg_trc.snapping();
  *out_crv_p = nullptr;
  if (snap) {
    WmSnpCrv(bdg_trc.id(), "crv1_p", crv1_p);
    WmSnpCrv(bdg_trc.id(), "crv2_p", crv2_p);
    if (tol != nullptr) Bdgsnp("tol", "E", tol, 2, 2);
  }
  // 2: checks.
  if (yicv00(crv1_p) < 0) return BdgFail(snap, "yjcv00:input line crv1_p is non supported", -50);
  if (yicv00(crv2_p) < 0) return BdgFail(snap, "yjcv00:input line crv2_p is non supported", -50);
  if (tol == nullptr || !(tol[0] > 0.0) || !(tol[1] > 0.0)) {
    return BdgFail(snap, "yjcv00:tol error", -31);
  }
  const double tolc[2] = {tol[0] / 10.0, tol[1] / 10.0};
  const int dim = crv1_p->bcrv_p->dim;
  if (dim != crv2_p->bcrv_p->dim) return BdgFail(snap, "arg dim error", -40);
  double period = 0.0;
  if (yicv02(crv1_p, &period) == 0)
    return Outcome(snap, "yjcv00:input line crv1_p is not expected", 2);
  if (yicv02(crv2_p, &period) == 0)
    return Outcome(snap, "yjcv00:input line crv2_p is not expected", 2);
  if (yicv08(crv1_p) == 0) return Outcome(snap, "yjcv00:input line crv1_p is not expected", 2);
  if (yicv08(crv2_p) == 0) return Outcome(snap, "yjcv00:input line crv2_p is not expected", 2);

  // 3, 4: copies and their ends.
  Work w;
  w.snap = snap;
  w.c1 = WmPCpyCvC(nullptr, crv1_p);
  w.c2 = w.c1 == nullptr ? nullptr : WmPCpyCvC(nullptr, crv2_p);
  if (w.c1 == nullptr || w.c2 == nullptr) {
    if (snap) BdgSnpVal("yjcv00:WmPCpyCvC() errno= ", "%d", wmcomn_.errno_);
    return BdgFail(snap, nullptr, -10);
  }
  double p1[2], p2[2];
  int r1 = 0, r2 = 0;
  if (yvtp01(w.c1, p1, &r1) != 0) return BdgFail(snap, "yjcv00:yvtp01() crv1_p err", -1);
  if (r1 == 3 || r1 == -3) return Outcome(snap, "yjcv00:yvtp01() crv1_p err", 2);
  if (yvtp01(w.c2, p2, &r2) != 0) return BdgFail(snap, "yjcv00:yvtp01() crv2_p err", -1);
  if (r2 == 3 || r2 == -3) return Outcome(snap, "yjcv00:yvtp01() crv2_p err", 2);

  // 5: which ends meet, and how.
  int st = 0;
  int rec1[2] = {0, 0}, rec2[2] = {0, 0}, smooth = 0;
  st = MeetingEnds(snap, dim, tol, w.c1, w.c2, p1, p2, r1, r2, rec1, rec2, &smooth);
  if (st != 0) return st;
  if (smooth == 0) return Outcome(snap, "connect check 1 error", 1);

  // 7: form of the result.
  int form = YOPEN;
  if (rec1[0] == 3 && rec1[1] == 3) form = YPERIODIC;
  else if (rec1[0] == 3 && rec1[1] == 2) form = YCLOSE;
  else if (rec1[0] == 2) form = YCLOSE;

  // 8 - 11: the end of c1 meets the start of c2, both run forward.
  if (rec1[0] == 3 && rec1[1] != 3) {
    if (yworicvJ3(w.c1) != 0) return BdgFail(snap, "yjcv00:yworicvJ3 crv1_p err", -30);
    const int t = rec1[0];
    rec1[0] = rec1[1];
    rec1[1] = t;
    for (int j = 0; j <= 1; ++j) rec2[j] = rec2[j] == 1 ? 2 : (rec2[j] == 2 ? 1 : rec2[j]);
  }
  st = Forward(snap, &w.c1, true);
  if (st != 0) return st;
  if (rec2[1] == 2 && rec1[1] == 3) {
    if (yworicvJ3(w.c2) != 0) return BdgFail(snap, "yjcv00:yworicvJ3 crv2_p err", -30);
    const int t = rec2[0];
    rec2[0] = rec2[1];
    rec2[1] = t;
  }
  st = Forward(snap, &w.c2, false);
  if (st != 0) return st;

  // 12: the result by kind.
  const YCrv* c1 = w.c1;
  const YCrv* c2 = w.c2;
  const int k1 = c1->bcrv_p->ctyp, k2 = c2->bcrv_p->ctyp;
  const int f1 = c1->prm_range_p->range_flag, f2 = c2->prm_range_p->range_flag;
  YCrv* res = nullptr;
  auto copy_c1 = [&]() -> int {
    res = WmPCpyCvC(nullptr, c1);
    if (res == nullptr) {
      if (snap) BdgSnpVal("yjcv00:WmPCpyCvC() errno= ", "%d", wmcomn_.errno_);
      return BdgFail(snap, nullptr, -10);
    }
    return 0;
  };
  bool join = false;
  if (k1 == YBLINE && k2 == YBLINE) {
    if ((st = copy_c1()) != 0) return st;
    JoinLines(c1, c2, res);
  } else if ((k1 == YBCIRCLE && k2 == YBCIRCLE) || (k1 == YBELLIPS && k2 == YBELLIPS)) {
    bool same = false;
    if (SameConic(dim, c1, c2, tol[0], &same) != 0) return BdgFail(snap, nullptr, -9);
    if (same) {
      if ((st = copy_c1()) != 0) return st;
      YaPrmRange* rr = res->prm_range_p;
      rr->te = c1->prm_range_p->te + (c2->prm_range_p->te - c2->prm_range_p->ts);
      if (form == YPERIODIC) {
        rr->ts = 0.0;
        rr->te = kZ2Pi;
        rr->range_flag = YALL;
        res->ltyp = k1 == YBCIRCLE ? YCIRCLE : YELLIPSE;
      }
    } else {
      if (f1 != YBND || f2 != YBND) return BdgFail(snap, "入力線エラー", -1);
      if (yaac00(dim, w.c1, 1, tolc, &w.f1) != 0 || yaac00(dim, w.c2, 1, tolc, &w.f2) != 0) {
        return BdgFail(snap, "線の自由曲線近似エラー", -30);
      }
      join = true;
    }
  } else if (k1 == YBFCRV && k2 == YBFCRV) {
    w.f1 = WmPCpyCvC(nullptr, c1);
    w.f2 = w.f1 == nullptr ? nullptr : WmPCpyCvC(nullptr, c2);
    if (w.f2 == nullptr) {
      if (snap) BdgSnpVal("yjcv00:WmPCpyCvC() errno= ", "%d", wmcomn_.errno_);
      return BdgFail(snap, nullptr, -10);
    }
    join = true;
  } else {
    if ((k1 != YBFCRV && f1 != YBND) || (k2 != YBFCRV && f2 != YBND)) {
      return BdgFail(snap, "入力線エラー", -1);
    }
    if ((st = BothFree(snap, dim, tolc, &w)) != 0) return st;
    join = true;
  }
  if (join) {
    st = yjcvJ0(w.f1, w.f2, 2, 1, form, tol, &res);
    if (st != 0) {
      if (snap) BdgSnpLin("yjcvJ0　error");
      if (st < 0) BdgErrSts(st);
      *out_crv_p = res;
      return st;
    }
  }
  if (res->box_effect == YEFFECT) res->box_effect = YNEFFECT;
  if (snap) {
    WmSnpCrv(bdg_trc.id(), "out_crv_p", res);
    BdgSnpVal("status", "%d", 0);
  }
  *out_crv_p = res;
  return 0;
}
