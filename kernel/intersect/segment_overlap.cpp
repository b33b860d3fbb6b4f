// Two bounded 3D segments: nearest points of their carrier lines in closed
// form, decided with windows of the distance tolerance around the segment
// ends into a real crossing, a deemed crossing at an end, the overlap of
// collinear segments or no crossing.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/zgeom.h"
#include "kernel/intersect/intersect_internal.h"
#include "kernel/intersect/yintersect.h"

namespace {

constexpr double ENDSTOUT = -20.0;
constexpr double ENDST = -10.0;
constexpr double LINEON = 0.0;
constexpr double ENDED = 10.0;
constexpr double ENDEDOUT = 20.0;

struct Seg {
  const double* pnt;
  const double* drc;
  double s, f;        // low and high parameter
  double S[3], F[3];  // their points
  double win[6];      // s - t, s, s + t, f - t, f, f + t
  bool rv;            // the range runs from te down to ts
};

void Point(const Seg& g, double u, double* p) {
  for (int i = 0; i < 3; ++i) p[i] = g.pnt[i] + u * g.drc[i];
}


// End class of u against windows w (s - t, s, s + t, f - t, f, f + t); u is
// moved onto the end when it lies in the outer half of an end window.
double Classify(const double* w, double* u) {
  if (*u < w[0]) return ENDSTOUT;
  if (*u < w[1]) {
    *u = w[1];
    return ENDST;
  }
  if (*u <= w[2]) return ENDST;
  if (*u < w[3]) return LINEON;
  if (*u <= w[4]) return ENDED;
  if (*u <= w[5]) {
    *u = w[4];
    return ENDED;
  }
  return ENDEDOUT;
}

void Prepare(const YCrv* c, double t, Seg* g) {
  const auto* a = static_cast<const YLinAtr*>(c->bcrv_p->attribute_u);
  g->pnt = a->pnt;
  g->drc = a->drc_vec;
  const double ts = c->prm_range_p->ts, te = c->prm_range_p->te;
  g->rv = te < ts;
  g->s = g->rv ? te : ts;
  g->f = g->rv ? ts : te;
  Point(*g, g->s, g->S);
  Point(*g, g->f, g->F);
  const double w[6] = {g->s - t, g->s, g->s + t, g->f - t, g->f, g->f + t};
  for (int i = 0; i < 6; ++i) g->win[i] = w[i];
}

void SetSide(double* rec, int side, const double* p, double t, double end, double dup) {
  const int o = side == 1 ? IDX_X1 : IDX_X2;
  for (int i = 0; i < 3; ++i) rec[o + i] = p[i];
  rec[side == 1 ? IDX_T1 : IDX_T2] = t;
  rec[side == 1 ? IDX_END1 : IDX_END2] = end;
  rec[side == 1 ? IDX_DUP1 : IDX_DUP2] = dup;
  rec[side == 1 ? IDX_ACT1 : IDX_ACT2] = 0.0;
}

// Overlap of two collinear segments by the order of their end parameters
// on line 1 (a, b: images of S2, F2 on line 1; c, d: images of S1, F1 on
// line 2; onA: classes of S1, F1 on segment 2 and of S2, F2 on segment 1).
int yxccU3_01(const double* sf1_p, double a, double b, const double* S1, const double* F1,
              const double* sf3_p, double c, double d, const double* S2, const double* F2,
              const double* onA, int* num_p, YXccInf inf_pp[]) {
  const double s1 = sf1_p[1], f1 = sf1_p[4];
  const double s2 = sf3_p[1], f2 = sf3_p[4];
  int srt;
  if (b < a) {
    if (b < s1) {
      srt = s1 < a ? (f1 < a ? 4123 : 4132) : 4312;
    } else if (b < f1) {
      srt = a < f1 ? 1432 : 1423;
    } else {
      srt = 1243;
    }
  } else {
    if (a < s1) {
      srt = s1 < b ? (f1 < b ? 3124 : 3142) : 3412;
    } else if (a < f1) {
      srt = b < f1 ? 1342 : 1324;
    } else {
      srt = 1234;
    }
  }
  const double onS1 = onA[0], onF1 = onA[1], onS2 = onA[2], onF2 = onA[3];
  const bool snap = yxccSnapping();
  if (snap) BdgSnpVal("srt", "%d", srt);
  double* r0 = inf_pp[0];
  double* r1 = inf_pp[1];
  int num = 0;
  auto one_of = [](double v, double x, double y) { return v == x || v == y; };
  switch (srt) {
    case 1234:
      if (snap) BdgSnpLin("/* s1 f1 s2 f2 -> NOICC or f1=s2 */");
      if (one_of(onF1, ENDST, LINEON) && one_of(onS2, ENDED, LINEON)) {
        SetSide(r0, 1, F1, f1, ENDED, ENDED);
        SetSide(r0, 2, S2, s2, ENDST, ENDED);
        num = 1;
      }
      break;
    case 1243:
      if (snap) BdgSnpLin("/* s1 f1 f2 s2 -> NOICC or f1=f2 */");
      if (one_of(onF1, ENDED, LINEON) && one_of(onF2, ENDED, LINEON)) {
        SetSide(r0, 1, F1, f1, ENDED, ENDED);
        SetSide(r0, 2, F2, f2, ENDED, ENDED);
        num = 1;
      }
      break;
    case 3412:
      if (snap) BdgSnpLin("/* s2 f2 s1 f1 -> NOICC or s1=f2 */");
      if (one_of(onS1, ENDED, LINEON) && one_of(onF2, ENDST, LINEON)) {
        SetSide(r0, 1, S1, s1, ENDST, ENDED);
        SetSide(r0, 2, F2, f2, ENDED, ENDED);
        num = 1;
      }
      break;
    case 4312:
      if (snap) BdgSnpLin("/* f2 s2 s1 f1 -> NOICC or s1=s2 */");
      if (one_of(onS1, ENDST, LINEON) && one_of(onS2, ENDST, LINEON)) {
        SetSide(r0, 1, S1, s1, ENDST, ENDED);
        SetSide(r0, 2, S2, s2, ENDST, ENDED);
        num = 1;
      }
      break;
    case 1324:
      if (snap) BdgSnpLin("/* s1 s2 f1 f2 -> s2-f1 */");
      SetSide(r0, 1, S2, a, onS2, ENDST);
      SetSide(r0, 2, S2, s2, ENDST, ENDST);
      SetSide(r1, 1, F1, f1, ENDED, ENDED);
      SetSide(r1, 2, F1, d, onF1, ENDED);
      num = 2;
      break;
    case 1342:
    case 1432:
      if (snap) BdgSnpVal("srt", "%d", srt);
      SetSide(r0, 1, S2, a, onS2, ENDST);
      SetSide(r0, 2, S2, s2, ENDST, ENDST);
      SetSide(r1, 1, F2, b, onF2, ENDED);
      SetSide(r1, 2, F2, f2, ENDED, ENDED);
      num = 2;
      break;
    case 1423:
      SetSide(r0, 1, F2, b, onF2, ENDST);
      SetSide(r0, 2, F2, f2, ENDED, ENDST);
      SetSide(r1, 1, F1, f1, ENDED, ENDED);
      SetSide(r1, 2, F1, d, onF1, ENDED);
      num = 2;
      break;
    case 3124:
    case 4123:
      SetSide(r0, 1, S1, s1, ENDST, ENDST);
      SetSide(r0, 2, S1, c, onS1, ENDST);
      SetSide(r1, 1, F1, f1, ENDED, ENDED);
      SetSide(r1, 2, F1, d, onF1, ENDED);
      num = 2;
      break;
    case 3142:
      if (snap) BdgSnpLin("/* s2 s1 f2 f1 -> s1-f2\t*/");
      SetSide(r0, 1, S1, s1, ENDST, ENDST);
      SetSide(r0, 2, S1, c, onS1, ENDST);
      SetSide(r1, 1, F2, b, onF2, ENDED);
      SetSide(r1, 2, F2, f2, ENDED, ENDED);
      num = 2;
      break;
    default:  // 4132
      if (snap) BdgSnpLin("/* f2 s1 s2 f1 -> s1-s2\t*/");
      SetSide(r0, 1, S1, s1, ENDST, ENDST);
      SetSide(r0, 2, S1, c, onS1, ENDST);
      SetSide(r1, 1, S2, a, onS2, ENDED);
      SetSide(r1, 2, S2, s2, ENDST, ENDED);
      num = 2;
      break;
  }
  for (int k = 0; k < num; ++k) inf_pp[k][IDX_DST] = 0.0;
  *num_p = num;
  return 0;
}

// A segment that runs backwards starts at f: its end classes swap sides.
void FlipEnds(bool rv, int idx, YXccInf inf_pp[4]) {
  if (!rv) return;
  for (int k = 0; k < 4; ++k) {
    double& e = inf_pp[k][idx];
    if (e > -15.0 && e < 0.0) {
      e = ENDED;
    } else if (e > 0.0 && e < 15.0) {
      e = ENDST;
    }
  }
}

// A deemed crossing beyond the segments' ranges: the end E of one segment
// (of g2 when base1, else of g1) projected onto the other, the base, and
// onto the base's nearer end when the foot lies outside it; the record rec
// filled. true when the two lie within tolxtol.
bool Deemed(const Seg& g1, const Seg& g2, bool base1, double tolxtol, bool snap, double* rec) {
  // The end E of one segment is projected onto the other, the base.
    const Seg& eg = base1 ? g2 : g1;
  const Seg& bg = base1 ? g1 : g2;
  const int es = base1 ? 2 : 1, bs = base1 ? 1 : 2;
  const int idx_end = es == 1 ? IDX_END1 : IDX_END2;
  const int idx_t = es == 1 ? IDX_T1 : IDX_T2;
  const int idx_x = es == 1 ? IDX_X1 : IDX_X2;
  const bool at_f = rec[idx_end] >= -10.0;
  const double* E = at_f ? eg.F : eg.S;
  rec[idx_t] = at_f ? eg.f : eg.s;
  rec[idx_end] = at_f ? ENDED : ENDST;
  for (int i = 0; i < 3; ++i) rec[idx_x + i] = E[i];
  rec[IDX_ACT1] = rec[IDX_ACT2] = 10.0;
  rec[IDX_DUP1] = rec[IDX_DUP2] = 0.0;
  if (snap) BdgSnpLin("/* (みなし端, 垂線の足) */");
  const int bidx_end = bs == 1 ? IDX_END1 : IDX_END2;
  const int bidx_t = bs == 1 ? IDX_T1 : IDX_T2;
  const int bidx_x = bs == 1 ? IDX_X1 : IDX_X2;
  double de[3] = {E[0] - bg.pnt[0], E[1] - bg.pnt[1], E[2] - bg.pnt[2]};
  double u = zqDot(3, bg.drc, de);
  const double be = Classify(bg.win, &u);
  rec[bidx_end] = be;
  rec[bidx_t] = u;
  Point(bg, u, rec + bidx_x);
  rec[IDX_DST] = zqDist2(3, E, rec + bidx_x);
  if (!(rec[IDX_DST] <= tolxtol)) return false;
  if (be != ENDSTOUT && be != ENDEDOUT) return true;
  if (snap) {
    BdgSnpLin(be == ENDEDOUT ? "/* 候補：(みなし端, 終点) */" : "/* 候補：(みなし端, 始点) */");
  }
  const bool to_f = be == ENDEDOUT;
  rec[bidx_t] = to_f ? bg.f : bg.s;
  rec[bidx_end] = to_f ? ENDED : ENDST;
  for (int i = 0; i < 3; ++i) rec[bidx_x + i] = to_f ? bg.F[i] : bg.S[i];
  rec[IDX_DST] = zqDist2(3, E, rec + bidx_x);
  return rec[IDX_DST] <= tolxtol;
}

}  // namespace

int yxccU3(YCrv* crv1, YCrv* crv2, double tol[2], int* num_p, YXccInf inf_pp[4]) {
  BDG_TRACE(66474, "yxccU3");
  const bool snap = bdg_trc.snapping();
  *num_p = 0;
  for (int k = 0; k < 4; ++k) {
    for (int i = 0; i < kXccInfLen; ++i) inf_pp[k][i] = 0.0;
  }
  if (crv1 == nullptr || crv2 == nullptr || crv1->ltyp != YLSEG || crv2->ltyp != YLSEG ||
      crv1->bcrv_p == nullptr || crv2->bcrv_p == nullptr) {
    BdgErrSts(-2);
    return -2;
  }
  const double t = tol[0];
  const double tolxtol = t * t * 1.00001;
  Seg g1, g2;
  Prepare(crv1, t, &g1);
  Prepare(crv2, t, &g2);
  if (snap) BdgSnpLin("BLOCK START:線分×線分の最近点");

  const double inn_12 = zqDot(3, g1.drc, g2.drc);
  const double w[3] = {g1.pnt[0] - g2.pnt[0], g1.pnt[1] - g2.pnt[1], g1.pnt[2] - g2.pnt[2]};
  const double d1_b2b1 = zqDot(3, g1.drc, w);
  const double d2_b2b1 = zqDot(3, g2.drc, w);
  // The squared sine from the cross product of the unit directions: equal
  // to 1 - inn_12^2, but without its cancellation, which leaves about 1e-16
  // (a sine of 1e-8) for directions that differ only by rounding.
  const double cr[3] = {g1.drc[1] * g2.drc[2] - g1.drc[2] * g2.drc[1],
                        g1.drc[2] * g2.drc[0] - g1.drc[0] * g2.drc[2],
                        g1.drc[0] * g2.drc[1] - g1.drc[1] * g2.drc[0]};
  const double sin_square = zqDot(3, cr, cr);
  const double sin_root = std::sqrt(sin_square);
  double* rec = inf_pp[0];
  int status = 5;

  if (!(sin_root >= 1.0e-12)) {
    if (snap) BdgSnpLin("/* BLOCK START : 無限直線は平行または重複 */");
    double foot[3];
    for (int i = 0; i < 3; ++i) foot[i] = g2.pnt[i] + d2_b2b1 * g2.drc[i];
    const double hxh = zqDist2(3, g1.pnt, foot);
    if (hxh > tolxtol) {
      if (snap) BdgSnpLin("平行:交点なし(NOICC)");
    } else {
      if (snap) BdgSnpLin("重複ケースの交点算出(DUP)");
      double dS1[3], dF1[3], dS2[3], dF2[3];
      for (int i = 0; i < 3; ++i) {
        dS1[i] = g1.S[i] - g2.pnt[i];
        dF1[i] = g1.F[i] - g2.pnt[i];
        dS2[i] = g2.S[i] - g1.pnt[i];
        dF2[i] = g2.F[i] - g1.pnt[i];
      }
      double c = zqDot(3, g2.drc, dS1), d = zqDot(3, g2.drc, dF1);
      double a = zqDot(3, g1.drc, dS2), b = zqDot(3, g1.drc, dF2);
      double onA[4];
      onA[0] = Classify(g2.win, &c);
      onA[1] = Classify(g2.win, &d);
      onA[2] = Classify(g1.win, &a);
      onA[3] = Classify(g1.win, &b);
      yxccU3_01(g1.win, a, b, g1.S, g1.F, g2.win, c, d, g2.S, g2.F, onA, num_p, inf_pp);
      status = 2;
    }
  } else {
    if (snap) BdgSnpLin("/* 無限直線は 交差 or ねじれ */");
    double t1 = (inn_12 * d2_b2b1 - d1_b2b1) / sin_square;
    double t2 = (d2_b2b1 - inn_12 * d1_b2b1) / sin_square;
    Point(g1, t1, rec + IDX_X1);
    Point(g2, t2, rec + IDX_X2);
    rec[IDX_DST] = zqDist2(3, rec + IDX_X1, rec + IDX_X2);
    if (snap) {
      BdgSnpLin("/* 最近点座標値 */");
      BdgSnpLin("/* 最近距離の2乗 */");
      BdgSnpVal("IDX_DST", "%E", rec[IDX_DST]);
    }
    if (rec[IDX_DST] <= tolxtol) {
      const double e1 = Classify(g1.win, &t1);
      const double e2 = Classify(g2.win, &t2);
      if (snap) {
        BdgSnpLin("レンジ検査(1)");
        BdgSnpLin("レンジ検査(2)");
      }
      rec[IDX_T1] = t1;
      rec[IDX_END1] = e1;
      rec[IDX_T2] = t2;
      rec[IDX_END2] = e2;
      Point(g1, t1, rec + IDX_X1);
      Point(g2, t2, rec + IDX_X2);
      double dev1 = 0.0, dev2 = 0.0;
      bool cand = false;
      if (e1 == ENDSTOUT) dev1 = sin_square * (g1.s - t1) * (g1.s - t1);
      if (e1 == ENDEDOUT) dev1 = sin_square * (g1.f - t1) * (g1.f - t1);
      if ((e1 == ENDSTOUT || e1 == ENDEDOUT) && dev1 <= tolxtol) cand = true;
      if (e2 == ENDSTOUT) dev2 = sin_square * (g2.s - t2) * (g2.s - t2);
      if (e2 == ENDEDOUT) dev2 = sin_square * (g2.f - t2) * (g2.f - t2);
      if ((e2 == ENDSTOUT || e2 == ENDEDOUT) && dev2 <= tolxtol) cand = true;
      rec[IDX_DST] = zqDist2(3, rec + IDX_X1, rec + IDX_X2);

      if (e1 > -15.0 && e1 < 15.0 && e2 > -15.0 && e2 < 15.0 && rec[IDX_DST] <= tolxtol) {
        if (snap) BdgSnpLin("/* 実交点情報1個の設定 */");
        rec[IDX_ACT1] = rec[IDX_ACT2] = rec[IDX_DUP1] = rec[IDX_DUP2] = 0.0;
        *num_p = 1;
        status = 0;
      } else if (cand) {
        if (snap) BdgSnpLin("/* レンジ外のみなし交点 */");
        if (Deemed(g1, g2, dev1 <= dev2, tolxtol, snap, rec)) {
          *num_p = 1;
          status = 1;
        }
      } else if (snap) {
        BdgSnpLin("/* みなし交点は明らかにない */");
      }
    }
  }
  if (snap) {
    BdgSnpLin("TRY to reverse end_flag(1)");
    BdgSnpLin("TRY to reverse end_flag(2)");
  }
  FlipEnds(g1.rv, IDX_END1, inf_pp);
  FlipEnds(g2.rv, IDX_END2, inf_pp);
  if (snap) BdgSnpVal("status", "%d", status);
  return status;
}
