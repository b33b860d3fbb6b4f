// Common ranges of two lines: two unbounded lines (infinite or half lines)
// by tables over their kinds and directions, and two 3D segments in closed
// form with rough rejection checks first.
#include <cmath>
#include <utility>

#include "base/bdg.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/intersect/close_ranges_internal.h"
#include "kernel/intersect/intersect_internal.h"
#include "kernel/intersect/ycommon.h"

namespace {

bool IsLower(YeRangeFlag f) { return f == YLBND || f == YRLBND; }
// The bound of a half line: te for YUBND and YRLBND, ts for YLBND and YRUBND.
double Bound(const YaPrmRange* r) {
  return (r->range_flag == YUBND || r->range_flag == YRLBND) ? r->te : r->ts;
}
// Writes only the field its flag uses.
void SetHalf(YaPrmRange* r, YeRangeFlag f, double v) {
  r->range_flag = f;
  if (f == YLBND || f == YRUBND)
    r->ts = v;
  else
    r->te = v;
}
void SetBnd(YaPrmRange* r, double ts, double te) {
  r->range_flag = YBND;
  r->ts = ts;
  r->te = te;
}

// Parameter on line (pnt, drc) of the foot of the end point of half line c.
int EndFoot(int dim, const YCrv* c, const YLinAtr* on, double tol[2], double* q) {
  double p[3] = {0, 0, 0}, h[3], d = 0.0;
  if (yvcv00(c->bcrv_p, Bound(c->prm_range_p), 0, p) != 0) return -1;
  if (zhpl00(dim, p, dim, on->pnt, on->drc_vec, tol[0], tol[1], h, q, &d) < 0) return -1;
  return 0;
}

}  // namespace

int ykcc00Mi(int dim, YCrv* crv1, YCrv* crv2, double tol[2], int* num_p, YaPrmRange range1[],
             YaPrmRange range2[]) {
  BDG_TRACE(66247, "ykcc00Mi");
  if (bdg_trc.snapping()) {
    BdgSnpVal("crv1_p", "%p", static_cast<void*>(crv1));
    BdgSnpVal("crv2_p", "%p", static_cast<void*>(crv2));
    Bdgsnp("tol", "%E", tol, 2, 2);
  }
  *num_p = 0;
  int status = 1;
  const double dtol = tol[0] / 1e10;
  const auto* l1 = static_cast<const YLinAtr*>(crv1->bcrv_p->attribute_u);
  const auto* l2 = static_cast<const YLinAtr*>(crv2->bcrv_p->attribute_u);
  YaPrmRange* r1 = crv1->prm_range_p;
  YaPrmRange* r2 = crv2->prm_range_p;
  double h[3], t = 0.0, d = 0.0, angle = 0.0;
  // Distance test, both ways.
  if (zhpl00(dim, l1->pnt, dim, l2->pnt, l2->drc_vec, tol[0], tol[1], h, &t, &d) < 0)
    return yxccFail(-30);
  if (d > tol[0]) return 1;
  if (zhpl00(dim, l2->pnt, dim, l1->pnt, l1->drc_vec, tol[0], tol[1], h, &t, &d) < 0)
    return yxccFail(-30);
  if (d > tol[0]) return 1;
  // Parallel test.
  if (zqVecAngle(dim, l1->drc_vec, l2->drc_vec, &angle) != 0) return yxccFail(-30);
  if (dtol < angle && angle < kZPi - dtol) return 1;
  const bool same = angle <= kZHalfPi - dtol;

  const bool inf1 = crv1->ltyp == YINFLIN, inf2 = crv2->ltyp == YINFLIN;
  YaPrmRange* o1 = &range1[0];
  YaPrmRange* o2 = &range2[0];
  if (inf1 && inf2) {
    o1->range_flag = YALL;
    o2->range_flag = same ? YALL : YRALL;
    status = 0;
  } else if (inf1) {
    double q1 = 0.0;
    if (EndFoot(dim, crv2, l1, tol, &q1) != 0) return yxccFail(-30);
    const double b2 = Bound(r2);
    if (IsLower(r2->range_flag)) {
      if (same) {
        SetHalf(o1, YLBND, q1), SetHalf(o2, YLBND, b2);
      } else {
        SetHalf(o1, YUBND, q1), SetHalf(o2, YRLBND, b2);
      }
    } else {
      if (same) {
        SetHalf(o1, YUBND, q1), SetHalf(o2, YUBND, b2);
      } else {
        SetHalf(o1, YLBND, q1), SetHalf(o2, YRUBND, b2);
      }
    }
    status = 0;
  } else if (inf2) {
    double q2 = 0.0;
    if (EndFoot(dim, crv1, l2, tol, &q2) != 0) return yxccFail(-30);
    const double b1 = Bound(r1);
    if (IsLower(r1->range_flag)) {
      SetHalf(o1, YLBND, b1), SetHalf(o2, same ? YLBND : YRUBND, q2);
    } else {
      SetHalf(o1, YUBND, b1), SetHalf(o2, same ? YUBND : YRLBND, q2);
    }
    status = 0;
  } else {
    double q1 = 0.0, q2 = 0.0, f = 0.0;
    if (EndFoot(dim, crv1, l2, tol, &q2) != 0 || EndFoot(dim, crv2, l1, tol, &q1) != 0)
      return yxccFail(-30);
    const int in1 = yicv04(crv1, q1, &f), in2 = yicv04(crv2, q2, &f);
    if (in1 < 0 || in2 < 0) return yxccFail(-30);
    if (in1 == 1 && in2 == 1) return 1;
    const double b1 = Bound(r1), b2 = Bound(r2);
    const bool lo1 = IsLower(r1->range_flag), lo2 = IsLower(r2->range_flag);
    if (in1 == 0 && in2 != 0) {
      // crv2 lies within crv1.
      SetHalf(o1, lo1 ? YLBND : YUBND, q1);
      SetHalf(o2, lo2 ? (lo1 ? YLBND : YRLBND) : (lo1 ? YRUBND : YUBND), b2);
    } else if (in2 == 0 && in1 != 0) {
      // crv1 lies within crv2.
      SetHalf(o1, lo1 ? YLBND : YUBND, b1);
      SetHalf(o2, lo2 ? (lo1 ? YLBND : YRLBND) : (lo1 ? YRUBND : YUBND), q2);
    } else if (same) {
      if (lo1 && lo2) {
        SetHalf(o1, YLBND, b1), SetHalf(o2, YLBND, b2);
      } else if (lo1) {
        SetBnd(o1, b1, q1), SetBnd(o2, q2, b2);
      } else if (lo2) {
        SetBnd(o1, q1, b1), SetBnd(o2, b2, q2);
      } else {
        SetHalf(o1, YUBND, b1), SetHalf(o2, YUBND, b2);
      }
    } else {
      if (lo1 && lo2) {
        SetBnd(o1, b1, q1), SetBnd(o2, q2, b2);
      } else if (lo1) {
        SetHalf(o1, YLBND, b1), SetHalf(o2, YRUBND, b2);
      } else if (lo2) {
        SetHalf(o1, YUBND, b1), SetHalf(o2, YRLBND, b2);
      } else {
        SetBnd(o1, q1, b1), SetBnd(o2, b2, q2);
      }
    }
    status = 0;
    // Half lines that only touch at their ends.
    if (o1->range_flag == YBND && std::fabs(o1->te - o1->ts) < 1e-8 &&
        std::fabs(o2->te - o2->ts) < 1e-8)
      status = 1;
  }
  if (status == 0) *num_p = 1;
  if (bdg_trc.snapping()) {
    BdgSnpVal("status", "%d", status);
    BdgSnpVal("num", "%d", *num_p);
    if (*num_p == 1) {
      BdgSnpVal("range1_flag", "%d", static_cast<int>(o1->range_flag));
      BdgSnpVal("range1_ts", "%E", o1->ts);
      BdgSnpVal("range1_te", "%E", o1->te);
      BdgSnpVal("range2_flag", "%d", static_cast<int>(o2->range_flag));
      BdgSnpVal("range2_ts", "%E", o2->ts);
      BdgSnpVal("range2_te", "%E", o2->te);
    }
  }
  return status;
}

namespace {

double D2(const double* a, const double* b) {
  const double d[3] = {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
  return zqDot(3, d, d);
}

// The squared end-to-end distances, each computed once.
struct EndDist {
  const double *A1, *B1, *A2, *B2;
  double v[4];
  bool have[4] = {false, false, false, false};
  double Get(int k) {
    if (!have[k]) {
      const double* p = k < 2 ? A1 : B1;
      const double* q = (k % 2) == 0 ? A2 : B2;
      v[k] = D2(p, q);
      have[k] = true;
    }
    return v[k];
  }
  double A2A1() { return Get(0); }
  double B2A1() { return Get(1); }
  double A2B1() { return Get(2); }
  double B2B1() { return Get(3); }
};

int Ns3None(BdgTrcGuard& trc, const char* note) {
  if (trc.snapping()) {
    BdgSnpLin(note);
    BdgSnpVal("status", "%d", 1);
  }
  return 1;
}

// The common range of parallel segments: the projection lo .. hi of
// segment 2 (a2 .. b2, reversed when it runs against line 1) clipped to
// a1 .. b1, an end within tl of the other's end snapped onto it when the
// two ends meet (squared distance below tol2); p = {p1, p2, p3, p4}.
void ParallelRange(bool reversed, double lo, double hi, double a1, double b1, double a2,
                   double b2, double tl, double tol2, EndDist* ed, double* p) {
  double p1 = 0.0, p2 = 0.0, p3 = 0.0, p4 = 0.0;
  if (!reversed) {
    if (lo < a1 - tl) {
      p1 = a1, p2 = a2 + (a1 - lo);
    } else if (lo < a1) {
      p1 = a1, p2 = ed->A2A1() < tol2 ? a2 : a2 + (a1 - lo);
    } else if (lo < a1 + tl) {
      p1 = ed->A2A1() < tol2 ? a1 : lo, p2 = a2;
    } else {
      p1 = lo, p2 = a2;
    }
    if (hi > b1 + tl) {
      p3 = b1, p4 = b2 - (hi - b1);
    } else if (hi > b1) {
      p3 = b1, p4 = ed->B2B1() < tol2 ? b2 : b2 - (hi - b1);
    } else if (hi > b1 - tl) {
      p3 = ed->B2B1() < tol2 ? b1 : hi, p4 = b2;
    } else {
      p3 = hi, p4 = b2;
    }
  } else {
    if (lo < a1 - tl) {
      p1 = a1, p2 = b2 - (a1 - lo);
    } else if (lo < a1) {
      p1 = a1, p2 = ed->B2A1() < tol2 ? b2 : b2 - (a1 - lo);
    } else if (lo < a1 + tl) {
      p1 = ed->B2A1() < tol2 ? a1 : lo, p2 = b2;
    } else {
      p1 = lo, p2 = b2;
    }
    if (hi > b1 + tl) {
      p3 = b1, p4 = a2 + (hi - b1);
    } else if (hi > b1) {
      p3 = b1, p4 = ed->A2B1() < tol2 ? a2 : a2 + (hi - b1);
    } else if (hi > b1 - tl) {
      p3 = ed->A2B1() < tol2 ? b1 : hi, p4 = a2;
    } else {
      p3 = hi, p4 = a2;
    }
  }
  p[0] = p1, p[1] = p2, p[2] = p3, p[3] = p4;
}

}  // namespace

int ykcc00Ns3(YCrv* crv1, YCrv* crv2, double tol[2], YaPrmRange* range1_p,
              YaPrmRange* range2_p) {
  BDG_TRACE(66466, "ykcc00Ns3");
  if (bdg_trc.snapping()) {
    BdgSnpVal("crv1_p", "%p", static_cast<void*>(crv1));
    BdgSnpVal("crv2_p", "%p", static_cast<void*>(crv2));
    Bdgsnp("tol", "%E", tol, 2, 2);
  }
  const auto* l1 = static_cast<const YLinAtr*>(crv1->bcrv_p->attribute_u);
  const auto* l2 = static_cast<const YLinAtr*>(crv2->bcrv_p->attribute_u);
  const double* D1 = l1->drc_vec;
  const double* D2v = l2->drc_vec;
  const double a1 = std::fmin(crv1->prm_range_p->ts, crv1->prm_range_p->te);
  const double b1 = std::fmax(crv1->prm_range_p->ts, crv1->prm_range_p->te);
  const double a2 = std::fmin(crv2->prm_range_p->ts, crv2->prm_range_p->te);
  const double b2 = std::fmax(crv2->prm_range_p->ts, crv2->prm_range_p->te);
  const double L2 = b2 - a2;
  const double tl = tol[0], tol2 = tol[0] * tol[0];
  double A1[3], B1[3], A2[3], B2[3];
  for (int i = 0; i < 3; ++i) {
    A1[i] = l1->pnt[i] + a1 * D1[i];
    B1[i] = l1->pnt[i] + b1 * D1[i];
    A2[i] = l2->pnt[i] + a2 * D2v[i];
    B2[i] = l2->pnt[i] + b2 * D2v[i];
  }
  double vA[3], vB[3];
  for (int i = 0; i < 3; ++i) {
    vA[i] = A2[i] - A1[i];
    vB[i] = B2[i] - A1[i];
  }
  const double cA = zqDot(3, D1, vA), cB = zqDot(3, D1, vB);
  const double tA = a1 + cA, tB = a1 + cB;
  const bool reversed = tB <= tA;
  const double lo = std::fmin(tA, tB), hi = std::fmax(tA, tB);
  const double dA2 = zqDot(3, vA, vA) - cA * cA, dB2 = zqDot(3, vB, vB) - cB * cB;
  EndDist ed{A1, B1, A2, B2, {0, 0, 0, 0}};

  // 1. Projection of segment 2 on line 1.
  if (lo > b1 || hi < a1) return Ns3None(bdg_trc, "### ラフチェック１で干渉なし ###");
  // 2-1.
  const double mind = std::fmin(dA2, dB2);
  if (mind > tol2 + L2 * L2) return Ns3None(bdg_trc, "### ラフチェック２-１で干渉なし ###");
  double wA[3], wB[3];
  for (int i = 0; i < 3; ++i) {
    wA[i] = vA[i] - cA * D1[i];
    wB[i] = vB[i] - cB * D1[i];
  }
  const double c = zqDot(3, wA, wB);
  const double den = dB2 - 2.0 * c + dA2;
  double p1 = 0.0, p2 = 0.0, p3 = 0.0, p4 = 0.0;
  if (den < 1e-8) {
    if (bdg_trc.snapping()) BdgSnpLin("○○○○平行○○○○");
    if (mind > tol2) return Ns3None(bdg_trc, "### ラフチェック２-２で干渉なし ###");
    double p[4];
    ParallelRange(reversed, lo, hi, a1, b1, a2, b2, tl, tol2, &ed, p);
    p1 = p[0], p2 = p[1], p3 = p[2], p4 = p[3];
    if (bdg_trc.snapping()) BdgSnpLin("--- 平行検査で干渉あり ---");
  } else {
    if (bdg_trc.snapping()) BdgSnpLin("○○○○平行でない○○○○");
    // 2-4.
    const double dmin2 = dA2 - (dA2 - c) * (dA2 - c) / den;
    if (dmin2 > tol2) return Ns3None(bdg_trc, "### ラフチェック２-４で干渉なし ###");
    // 2-5.
    const double lam = (dA2 - c) / den;
    if (((lam < 0.0 && -lam * L2 > tl) || (lam > 1.0 && (lam - 1.0) * L2 > tl)) && mind > tol2)
      return Ns3None(bdg_trc, "### ラフチェック２-５で干渉なし ###");
    // 3.
    const double L1 = b1 - a1;
    const double dd = zqDot(3, D1, D2v);
    const double s2 = 1.0 - dd * dd;
    const double lean = (L1 * L1 <= L2 * L2 ? L1 * L1 : L2 * L2) * s2;
    if (lean > 4.0 * tol2) return Ns3None(bdg_trc, "### ラフチェック３で干渉なし ###");
    // 4. Projection of segment 1 on line 2.
    double uA1[3], uB1[3];
    for (int i = 0; i < 3; ++i) {
      uA1[i] = A1[i] - A2[i];
      uB1[i] = B1[i] - A2[i];
    }
    const double eA = zqDot(3, D2v, uA1), eB = zqDot(3, D2v, uB1);
    const double uA = a2 + eA, uB = a2 + eB;
    const double lo2 = std::fmin(uA, uB), hi2 = std::fmax(uA, uB);
    if (lo2 > b2 || hi2 < a2) return Ns3None(bdg_trc, "### ラフチェック４で干渉なし ###");
    const double eA2 = zqDot(3, uA1, uA1) - eA * eA, eB2 = zqDot(3, uB1, uB1) - eB * eB;
    // 5. End points on the other segment.
    const bool onA2 = dA2 < tol2 && a1 - tl < tA && tA < b1 + tl;
    const bool onB2 = dB2 < tol2 && a1 - tl < tB && tB < b1 + tl;
    const bool onA1 = eA2 < tol2 && a2 - tl < uA && uA < b2 + tl;
    const bool onB1 = eB2 < tol2 && a2 - tl < uB && uB < b2 + tl;
    if (onA1 + onB1 + onA2 + onB2 < 2)
      return Ns3None(bdg_trc, "### 本処理前処理で干渉なし ###");
    // 6. End pairs.
    double pr[2][2];
    int np = 0;
    bool usedA2 = false, usedB2 = false;
    auto near = [&](double u, double e) { return e - tl < u && u < e + tl; };
    auto endOn2 = [&](bool on, double t1, double u, double dA, double dB) {
      if (!on || np >= 2) return;
      if (!near(u, a2) && !near(u, b2)) {
        if (a2 + tl <= u && u <= b2 - tl) pr[np][0] = t1, pr[np++][1] = u;
      } else if (near(u, a2)) {
        if (dA >= tol2) {
          if (a2 < u) pr[np][0] = t1, pr[np++][1] = u;
        } else {
          pr[np][0] = t1, pr[np++][1] = a2;
          usedA2 = true;
        }
      } else {
        if (dB >= tol2) {
          if (u < b2) pr[np][0] = t1, pr[np++][1] = u;
        } else {
          pr[np][0] = t1, pr[np++][1] = b2;
          usedB2 = true;
        }
      }
    };
    endOn2(onA1, a1, uA, ed.A2A1(), ed.B2A1());
    endOn2(onB1, b1, uB, ed.A2B1(), ed.B2B1());
    if (np < 2 && onA2 && !usedA2 && a1 < tA && tA < b1) pr[np][0] = tA, pr[np++][1] = a2;
    if (np < 2 && onB2 && !usedB2 && a1 < tB && tB < b1) pr[np][0] = tB, pr[np++][1] = b2;
    if (np < 2) return Ns3None(bdg_trc, "### 本処理で干渉なし ###");
    p1 = pr[0][0], p2 = pr[0][1], p3 = pr[1][0], p4 = pr[1][1];
  }
  // End processing.
  if (p3 < p1) {
    std::swap(p1, p3);
    std::swap(p2, p4);
  }
  if (!(p3 - p1 >= tl && std::fabs(p4 - p2) >= tl))
    return Ns3None(bdg_trc, "### 終了前処理で干渉なし ###");
  range1_p->range_flag = YBND;
  range1_p->ts = p1;
  range1_p->te = p3;
  range2_p->range_flag = YBND;
  range2_p->ts = p2;
  range2_p->te = p4;
  if (bdg_trc.snapping()) {
    BdgSnpLin("### 終了処理で干渉あり ###");
    BdgSnpVal("range1_p->ts", "%E", p1);
    BdgSnpVal("range1_p->te", "%E", p3);
    BdgSnpVal("range1_p->range_flag", "%d", 3);
    BdgSnpVal("range2_p->ts", "%E", p2);
    BdgSnpVal("range2_p->te", "%E", p4);
    BdgSnpVal("range2_p->range_flag", "%d", 3);
    BdgSnpVal("status", "%d", 0);
  }
  return 0;
}
