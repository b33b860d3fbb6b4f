// Common ranges by classification: the pair is classed by how many end
// points each curve has, the curve with more ends goes first, the
// parameters on it where an end of either curve lies on the other become
// the ends of candidate spans, verified spans that touch are joined, each
// range is carried over to the second curve and the pairs are oriented
// alike.
#include <cmath>
#include <utility>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/curvequery/ycurvequery.h"
#include "kernel/intersect/close_ranges_internal.h"
#include "kernel/intersect/intersect_internal.h"
#include "kernel/intersect/ycommon.h"
#include "kernel/spline/yspline.h"

namespace {


int Ends(int e) { return e == 0 ? 2 : (e == 1 || e == 2) ? 1 : 0; }
bool Upper(YeRangeFlag f) { return f == YUBND || f == YRUBND; }
bool Lower(YeRangeFlag f) { return f == YLBND || f == YRLBND; }
const double* Dir(const YCrv* c) {
  return static_cast<const YLinAtr*>(c->bcrv_p->attribute_u)->drc_vec;
}

// Nearest point of pnt on crv: distance, foot status, end flag and t.
int Near(int dim, const double* pnt, const YCrv* crv, double tol[2], double* dist, int* st,
         YeEndsf* ends, double* t) {
  YHead* h = nullptr;
  const int r = ynpc00(dim, pnt, crv, tol, dist, st, &h);
  const YPcData* pc = nullptr;
  if (h != nullptr && h->common_p != nullptr && h->common_p[0].start_chain_p != nullptr)
    pc = static_cast<const YPcData*>(h->common_p[0].start_chain_p->data_p_p);
  int out = r < 0 || pc == nullptr ? -1 : 0;
  if (out == 0) {
    if (ends != nullptr) *ends = pc->ends_flag;
    if (t != nullptr) *t = pc->t;
  }
  if (h != nullptr && WmFreeCn(h) != 0) out = -1;
  return out;
}

// Parameter of the foot on crv of the point of src at s.
int FootT(int dim, const YCrv* src, double s, const YCrv* crv, double tol[2], double* t) {
  double p[9] = {0, 0, 0};
  if (yvcv00(src->bcrv_p, s, 0, p) != 0) return -1;
  double d = 0.0;
  int st = 0;
  return Near(dim, p, crv, tol, &d, &st, nullptr, t);
}

}  // namespace

int ykcc00Old(int dim, YCrv* crv1, YCrv* crv2, double tol[2], int* num_p, YaPrmRange range1[],
              YaPrmRange range2[]) {
  BDG_TRACE(62830, "ykcc00Old");
  const bool snap = bdg_trc.snapping();
  *num_p = 0;
  auto fail = [&](int st, const char* line) {
    if (snap && line != nullptr) BdgSnpLin(line);
    BdgErrSts(st);
    return st;
  };
  if (dim != 2 && dim != 3) return fail(-1, "dim error");
  if (!(tol[0] > 0.0)) return fail(-2, "tolerance error");
  int st = yicv00(crv1);
  if (st == 0) st = yicv00(crv2);
  if (st != 0) return st < 0 ? fail(st, nullptr) : st;
  if (dim == 3 && (crv1->bcrv_p->dim == 2 || crv2->bcrv_p->dim == 2)) return fail(-40, nullptr);
  int cls = 0;
  const int swap = ykccA0(crv1, crv2, &cls);
  if (swap < 0) return fail(-30, nullptr);
  if (snap) BdgSnpVal("bunrui", "%d", cls);
  st = swap == 0 ? ykccA1(dim, crv1, crv2, cls, tol, num_p, range1, range2)
                 : ykccA1(dim, crv2, crv1, cls, tol, num_p, range2, range1);
  if (st == 1) return 1;
  if (st < 0) return fail(st, nullptr);
  for (int i = 0; i < *num_p; ++i) {
    st = ykccA5(dim, crv1, crv2, tol, swap, &range1[i], &range2[i]);
    if (st == -2) return 1;  // a zero tangent: the count is kept, the rest unoriented
    if (st < 0) return fail(st, nullptr);
  }
  return 0;
}

int ykccA0(YCrv* crv1, YCrv* crv2, int* class_p) {
  BDG_TRACE(61171, "ykccA0");
  double a = 0, b = 0;
  const int e1 = yicv13(crv1, &a, &b), e2 = yicv13(crv2, &a, &b);
  if (e1 < 0 || e2 < 0) return yxccFail(-30);
  const int n1 = Ends(e1), n2 = Ends(e2);
  static const int kClass[3][3] = {{1, 2, 3}, {2, 4, 5}, {3, 5, 6}};
  *class_p = kClass[n1][n2];
  int swap = 0;
  if (n1 < n2) {
    swap = 1;
  } else if (n1 == n2 && n1 == 2) {
    const int o1 = yibc02(crv1->bcrv_p), o2 = yibc02(crv2->bcrv_p);
    if (o1 < 0 || o2 < 0) return yxccFail(-30);
    swap = o1 == 0 && o2 == 1 ? 1 : 0;
  } else if (n1 == 0 && n2 == 0) {
    swap = e1 == 4 && e2 == 3 ? 1 : 0;  // the line goes first
  }
  return swap;
}

int ykccA1(int dim, YCrv* first, YCrv* second, int cls, double tol[2], int* num_p,
           YaPrmRange r_first[], YaPrmRange r_second[]) {
  BDG_TRACE(61172, "ykccA1");
  int count = 0;
  YaPrmRange cand[3] = {{YBND, 0, 0}, {YBND, 0, 0}, {YBND, 0, 0}};
  int flags[3] = {0, 0, 0};
  int st = ykccA2(dim, first, second, cls, tol, &count, cand);
  if (st == 1) return 1;
  if (st < 0) return yxccFail(-30);
  st = ykccA3(dim, first, second, tol, count, cand, flags);
  if (st == 1) return 1;
  if (st < 0) return yxccFail(-30);
  ykccA4(count, cand, flags, num_p, r_first);
  st = ykccA6(dim, first, second, tol, *num_p, r_first, r_second);
  return st < 0 ? yxccFail(-30) : st;
}

int ykccB0(int dim, YCrv* first, YCrv* second, double tol[2], int* count, double para[4]) {
  BDG_TRACE(61178, "ykccB0");
  *count = 0;
  double ts = 0, te = 0;
  const int e1 = yicv13(first, &ts, &te);
  if (e1 < 0) return yxccFail(-30);
  double p[9] = {0, 0, 0}, d = 0, t = 0;
  int st = 0;
  YeEndsf ef = YOFF;
  for (int k = 0; k < 2; ++k) {
    if (!(k == 0 ? (e1 == 0 || e1 == 1) : (e1 == 0 || e1 == 2))) continue;
    const double u = k == 0 ? ts : te;
    if (yvcv00(first->bcrv_p, u, 0, p) != 0) return yxccFail(-30);
    if (Near(dim, p, second, tol, &d, &st, &ef, &t) != 0) return yxccFail(-30);
    if (d < tol[0]) para[(*count)++] = u;
  }
  double ts2 = 0, te2 = 0;
  const int e2 = yicv13(second, &ts2, &te2);
  if (e2 < 0) return yxccFail(-30);
  for (int k = 0; k < 2; ++k) {
    if (!(k == 0 ? (e2 == 0 || e2 == 1) : (e2 == 0 || e2 == 2))) continue;
    if (yvcv00(second->bcrv_p, k == 0 ? ts2 : te2, 0, p) != 0) return yxccFail(-30);
    if (Near(dim, p, first, tol, &d, &st, &ef, &t) != 0) return yxccFail(-30);
    if (d < tol[0] && ef == YOFF) para[(*count)++] = t;
  }
  int last = 0;
  for (int i = 0; i < *count; ++i) {
    double f = para[i];
    last = yicv04(first, para[i], &f);
    if (last < 0) return yxccFail(-30);
    para[i] = f;
  }
  for (int i = 0; i + 1 < *count; ++i) {
    int mi = i;
    for (int j = i + 1; j < *count; ++j)
      if (para[j] < para[mi]) mi = j;
    std::swap(para[i], para[mi]);
  }
  return *count == 1 ? last : 0;
}

int ykccA2(int dim, YCrv* first, YCrv* second, int cls, double tol[2], int* count,
           YaPrmRange cand[3]) {
  BDG_TRACE(61173, "ykccA2");
  *count = 0;
  double a = 0, b = 0;
  const int e1 = yicv13(first, &a, &b), e2 = yicv13(second, &a, &b);
  if (e1 < 0 || e2 < 0) return yxccFail(-30);
  double para[4] = {0, 0, 0, 0};
  int n = 0, st = 0;
  auto common = [&]() {
    st = ykccB0(dim, first, second, tol, &n, para);
    return st >= 0;
  };
  switch (cls) {
    case 1:
      if (e1 == 3 && e2 == 3) {
        cand[(*count)++].range_flag = YALL;
      } else if (e1 == 4 && e2 == 4) {
        double s = 0, e = 0;
        st = yibc01(first->bcrv_p, &s, &e);
        if (st < 0) return yxccFail(-30);
        cand[(*count)++] = YaPrmRange{YBND, s, e};
      }
      return st;
    case 2:
      if (e2 != 3) return 0;
      if (!common()) return yxccFail(-30);
      if (n == 1) {
        YeRangeFlag f = first->prm_range_p->range_flag;
        if (f == YRUBND) f = YUBND;
        if (f == YRLBND) f = YLBND;
        cand[(*count)++] = YaPrmRange{f, para[0], para[0]};
      }
      return st;
    case 3:
      if (!common()) return yxccFail(-30);
      if (n == 2) cand[(*count)++] = YaPrmRange{YBND, para[0], para[1]};
      return st;
    case 4: {
      if (!common()) return yxccFail(-30);
      if (n == 1) {
        double ang = 0.0;
        if (zqVecAngle(3, Dir(first), Dir(second), &ang) != 0) return yxccFail(-30);
        const YeRangeFlag f1 = first->prm_range_p->range_flag;
        const YeRangeFlag f2 = second->prm_range_p->range_flag;
        YeRangeFlag f = YALL;
        if (ang >= kZHalfPi) {
          if (Upper(f1) && Lower(f2)) f = YUBND;
          if (Lower(f1) && Upper(f2)) f = YLBND;
        } else {
          if (Upper(f1) && Upper(f2)) f = YUBND;
          if (Lower(f1) && Lower(f2)) f = YLBND;
        }
        if (f != YALL) cand[(*count)++] = YaPrmRange{f, para[0], para[0]};
      } else if (n == 2) {
        cand[(*count)++] = YaPrmRange{YBND, para[0], para[1]};
      }
      return st;
    }
    default:
      if (!common()) return yxccFail(-30);
      if (n >= 2)
        for (int i = 0; i + 1 < n; ++i) cand[(*count)++] = YaPrmRange{YBND, para[i], para[i + 1]};
      return st;
  }
}

int ykccA3(int dim, YCrv* first, YCrv* second, double tol[2], int count, YaPrmRange cand[],
           int flags[]) {
  BDG_TRACE(61174, "ykccA3");
  int valid = 0;
  for (int i = 0; i < count; ++i) {
    flags[i] = 0;
    const YaPrmRange& c = cand[i];
    double d = 0, t = 0, p[9] = {0, 0, 0};
    int st = 0;
    if (c.range_flag == YALL) {
      const int par = zkvt00(dim, Dir(first), Dir(second), tol[1]);
      if (par < 0) return yxccFail(-30);
      if (par != 0) continue;
      const double* p1 = static_cast<const YLinAtr*>(first->bcrv_p->attribute_u)->pnt;
      const double* p2 = static_cast<const YLinAtr*>(second->bcrv_p->attribute_u)->pnt;
      if (Near(dim, p1, second, tol, &d, &st, nullptr, &t) != 0) return yxccFail(-30);
      if (d > tol[0]) continue;
      if (Near(dim, p2, first, tol, &d, &st, nullptr, &t) != 0) return yxccFail(-30);
      if (d > tol[0]) continue;
      flags[i] = 1;
    } else if (c.range_flag == YBND) {
      double ptol = 0.0;
      if (ybcv00(first->bcrv_p, c.ts, tol, &ptol) < 0) return yxccFail(-30);
      if (std::fabs(c.te - c.ts) < ptol) continue;
      bool ok = true, foot = false;
      for (int k = 1; k <= 5 && ok; ++k) {
        const double u = c.ts + k * (c.te - c.ts) / 6.0;
        double f = u;
        const int in = yicv04(first, u, &f);
        if (in < 0) return yxccFail(-30);
        if (in == 1) {
          ok = false;
          break;
        }
        if (yvcv00(first->bcrv_p, f, 0, p) != 0) return yxccFail(-30);
        if (Near(dim, p, second, tol, &d, &st, nullptr, &t) != 0) return yxccFail(-30);
        if (d > tol[0]) ok = false;
        if (st == 0) foot = true;
      }
      flags[i] = ok && foot ? 1 : 0;
    } else if (c.range_flag == YUBND || c.range_flag == YLBND) {
      const int par = zkvt00(dim, Dir(first), Dir(second), tol[1]);
      if (par < 0) return yxccFail(-30);
      if (par != 0) continue;
      if (yvcv00(first->bcrv_p, c.ts, 0, p) != 0) return yxccFail(-30);
      if (Near(dim, p, second, tol, &d, &st, nullptr, &t) != 0) return yxccFail(-30);
      flags[i] = d <= tol[0] ? 1 : 0;
    }
    valid += flags[i];
  }
  return valid > 0 ? 0 : 1;
}

int ykccA4(int count, YaPrmRange cand[], int flags[], int* num_p, YaPrmRange out[]) {
  BDG_TRACE(61175, "ykccA4");
  YaPrmRange v[3];
  int n = 0;
  for (int i = 0; i < count && n < 3; ++i)
    if (flags[i] == 1) v[n++] = cand[i];
  if (n == 0) {
    *num_p = 0;
  } else if (n == 1) {
    *num_p = 1;
    out[0] = v[0];
  } else if (n == 2) {
    if (v[1].ts == v[0].te) {
      *num_p = 1;
      out[0] = YaPrmRange{YBND, v[0].ts, v[1].te};
    } else {
      *num_p = 2;
      out[0] = v[0];
      out[1] = v[1];
    }
  } else if (v[1].ts == v[0].te) {
    *num_p = 1;
    out[0] = YaPrmRange{YBND, v[0].ts, v[2].te};
  }
  return 0;
}

int ykccA6(int dim, YCrv* first, YCrv* second, double tol[2], int count, YaPrmRange r_first[],
           YaPrmRange r_second[]) {
  BDG_TRACE(61177, "ykccA6");
  r_second[0].ts = r_second[0].te = 0.0;
  r_second[1].ts = r_second[1].te = 0.0;
  for (int i = 0; i < count; ++i) {
    const YaPrmRange& r = r_first[i];
    YaPrmRange& o = r_second[i];
    if (r.range_flag == YALL) {
      o.range_flag = YALL;
    } else if (r.range_flag == YUBND || r.range_flag == YLBND) {
      const bool up = r.range_flag == YUBND;
      double u = 0.0;
      if (FootT(dim, first, up ? r.te : r.ts, second, tol, &u) != 0) return yxccFail(-30);
      const int same = zkvt01(dim, Dir(first), Dir(second), tol[1]);
      if (same < 0) return yxccFail(-30);
      const YeRangeFlag f = up ? (same == 0 ? YUBND : YLBND) : (same == 0 ? YLBND : YUBND);
      o = YaPrmRange{f, u, u};
    } else if (r.range_flag == YBND) {
      double s = 0, e = 0, m = 0, per = 0;
      if (FootT(dim, first, r.ts, second, tol, &s) != 0 ||
          FootT(dim, first, r.te, second, tol, &e) != 0)
        return yxccFail(-30);
      const int pst = yibc03(second->bcrv_p, &per);
      if (pst < 0) return yxccFail(-30);
      o.range_flag = YBND;
      if (pst == 0) {
        if (std::fabs(s - e) < 1e-8) e += per;
        if (FootT(dim, first, (r.ts + r.te) / 2, second, tol, &m) != 0) return yxccFail(-30);
        if (m < s && m < e) m += per;
        if (m > s && m > e) m -= per;
        if (s <= m && m <= e) {
          o.ts = s, o.te = e;
        } else if (e < m && m < s) {
          o.ts = e, o.te = s;
        } else if (s <= e && e < m) {
          o.ts = e, o.te = s + per;
        } else if (e < s && s < m) {
          o.ts = s, o.te = e + per;
        } else if (m < s && s < e) {
          o.ts = e - per, o.te = s;
        } else {
          o.ts = s - per, o.te = e;
        }
      } else {
        double ptol1 = 0, ptol2 = 0;
        if (ybcv00(first->bcrv_p, r.ts, tol, &ptol1) < 0 ||
            ybcv00(second->bcrv_p, s, tol, &ptol2) < 0)
          return yxccFail(-30);
        o.ts = std::fmin(s, e);
        o.te = std::fmax(s, e);
        if (std::fabs(r.te - r.ts) > ptol1 && std::fabs(s - e) < ptol2) {
          if (FootT(dim, first, (r.ts + r.te) / 2, second, tol, &m) != 0) return yxccFail(-30);
          double lo = 0, hi = 0;
          if (!((s < m && m < e) || (e < m && m < s)) && yicv03(second, &lo, &hi) == 0) {
            o.ts = lo;
            o.te = hi;
          }
        }
      }
    }
  }
  return 0;
}

int ykccA5(int dim, YCrv* crv1, YCrv* crv2, double tol[2], int swap, YaPrmRange* r1,
           YaPrmRange* r2) {
  BDG_TRACE(61176, "ykccA5");
  if (r1->range_flag == YALL) {
    const int same = zkvt01(dim, Dir(crv1), Dir(crv2), tol[1]);
    if (same < 0) return yxccFail(-30);
    r2->range_flag = same == 0 ? YALL : YRALL;
    return 0;
  }
  if (r1->range_flag == YUBND || r1->range_flag == YLBND) {
    const int same = zkvt01(dim, Dir(crv1), Dir(crv2), tol[1]);
    if (same < 0) return yxccFail(-30);
    r2->range_flag = same == 0 ? r1->range_flag : (r1->range_flag == YLBND ? YRUBND : YRLBND);
    return 0;
  }
  if (r1->range_flag != YBND) return 0;
  double per1 = 0, per2 = 0;
  const int w1 = yicv02(crv1, &per1), w2 = yicv02(crv2, &per2);
  if (w1 < 0 || w2 < 0) return yxccFail(-30);
  double v1[9] = {0}, v2[9] = {0}, ang = 0.0;
  if ((swap == 0 && w1 == 0) || (swap != 0 && w2 == 0)) {
    *r1 = YaPrmRange{YALL, r1->ts, r1->ts + per1};
    if (yvcv00(crv1->bcrv_p, r1->ts, 1, v1) != 0) return yxccFail(-30);
    double u = 0.0, d = 0.0;
    int st = 0;
    if (Near(dim, v1, crv2, tol, &d, &st, nullptr, &u) != 0) return yxccFail(-30);
    if (yvcv00(crv2->bcrv_p, u, 1, v2) != 0) return yxccFail(-30);
    const int ast = zqVecAngle(3, v1 + 3, v2 + 3, &ang);
    if (ast == -2) return -2;
    if (ast != 0) return yxccFail(-30);
    *r2 = ang > kZHalfPi ? YaPrmRange{YRALL, u, u - per2} : YaPrmRange{YALL, u, u + per2};
    return 0;
  }
  if (yvcv00(crv1->bcrv_p, (r1->ts + r1->te) / 2, 1, v1) != 0 ||
      yvcv00(crv2->bcrv_p, (r2->ts + r2->te) / 2, 1, v2) != 0)
    return yxccFail(-30);
  const int ast = zqVecAngle(3, v1 + 3, v2 + 3, &ang);
  if (ast == -2) return -2;
  if (ast != 0) return yxccFail(-30);
  if (ang > kZHalfPi) {
    if (r2->ts < r2->te) std::swap(r2->ts, r2->te);
  } else if (r2->te < r2->ts) {
    std::swap(r2->ts, r2->te);
  }
  double s = 0, e = 0;
  if (crv1->ltyp == YFREE && yibc01(crv1->bcrv_p, &s, &e) >= 0 && r1->ts == s && r1->te == e)
    r1->range_flag = YALL;
  if (crv2->ltyp == YFREE && yibc01(crv2->bcrv_p, &s, &e) >= 0) {
    if (r2->ts == s && r2->te == e) r2->range_flag = YALL;
    if (r2->ts == e && r2->te == s) r2->range_flag = YRALL;
  }
  return 0;
}
