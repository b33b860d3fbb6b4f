// Close ranges of a line segment and a free curve: the ends of each curve
// projected onto the other, check points of the free curve dropped onto
// the segment's line, all records sorted along the first curve and walked
// into ranges. Slot 0 of a record is the segment's parameter with P on it,
// slot 1 the free curve's with Q on it.
#include <cmath>
#include <cstdint>
#include <utility>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/curvequery/ycurvequery.h"
#include "kernel/curvequery/yfeet.h"
#include "kernel/intersect/close_ranges_internal.h"
#include "kernel/intersect/intersect_internal.h"
#include "kernel/spline/yspline.h"

namespace {

constexpr int kLocalRecs = 210;

int LineWorker(bool cubic, int dim, YCrv* crv1, YCrv* crv2, double chk_dist, double tol[2],
               int max_num, int* num_p, double range1[][2], double range2[][2], bool snap) {
  *num_p = 0;
  const bool lfirst = crv1->ltyp == YLSEG && crv2->ltyp == YFREE;
  const bool ffirst = crv1->ltyp == YFREE && crv2->ltyp == YLSEG;
  if (!lfirst && !ffirst) return yxccFail(-9);
  YCrv* L = lfirst ? crv1 : crv2;
  YCrv* F = lfirst ? crv2 : crv1;
  const double margin = cubic ? 1e-6 : 1e-8;
  YCrv* Fc = nullptr;
  void* area = nullptr;
  YChkPnt local[kLocalRecs];
  int status = 1;
  auto finish = [&](int st, const char* line) {
    if (st < 0 && st != -99 && snap && line != nullptr && cubic) BdgSnpLin(line);
    if (area != nullptr && WmFreeWk(area) != 0) {
      if (snap && cubic) BdgSnpLin("WmFreeWk ERROR");
      st = -30;
    }
    if (Fc != nullptr && WmFreeCvC(Fc) != 0) {
      if (snap) BdgSnpLin("WmFreeCvC ERROR");
      st = -30;
    }
    if (st < 0 && st != -99) BdgErrSts(st);
    if (snap) ykcc05SnpOut(st, *num_p, range1, range2);
    return st;
  };
  double par[2] = {0.0, 0.0};
  int kind = 0;
  if (yvtp01(F, par, &kind) != 0 || kind != 0) return finish(-30, nullptr);
  if (par[1] < par[0]) std::swap(par[0], par[1]);
  if (ydcv10(F, par[0], par[1], 1, tol, &Fc) < 0 || Fc == nullptr) {
    Fc = nullptr;
    return finish(-30, nullptr);
  }
  const YBcrv* fb = Fc->bcrv_p;
  const YCrvExp* ex = fb->crv_exp_p;
  const double* brk = ex->bspl_ary_p->brk_p;
  const int n = ex->nsgm, m = ex->m;
  double tsF = 0.0, teF = 0.0, per = 0.0;
  int sb = 0, eb = 0, sft = 0;
  if (yifcD0(Fc, &tsF, &sb, &teF, &eb, &sft, &per) < 0) return finish(-30, "yifcD0 ERROR");
  if (eb > n) {
    if (snap && cubic) BdgSnpLin("周期跨ぎの線が入力された");
    return finish(-99, nullptr);
  }
  const double loF = std::fmin(tsF, teF), hiF = std::fmax(tsF, teF);
  const auto* la = static_cast<const YLinAtr*>(L->bcrv_p->attribute_u);
  const double tsL = L->prm_range_p->ts, teL = L->prm_range_p->te;
  const double loL = std::fmin(tsL, teL), hiL = std::fmax(tsL, teL);

  const std::int64_t need = cubic ? 4LL * (eb - sb) + 5 : static_cast<std::int64_t>(m + 1) * (eb - sb) + 5;
  YChkPnt* recs = local;
  if (need > kLocalRecs) {
    if (need * 72 > INT32_MAX) return finish(-30, "WmAllcWk ERROR");
    area = WmAllcWk(WmSizAry(need, 72));
    if (area == nullptr) return finish(-30, "WmAllcWk ERROR");
    recs = static_cast<YChkPnt*>(area);
  }
  int cnt = 0;
  auto fresh = [&]() -> double* {
    double* r = recs[cnt++];
    for (int c = 0; c < 9; ++c) r[c] = 0.0;
    return r;
  };
  double d = 0.0;
  int hs = 0;
  // The segment's ends onto the free curve.
  for (const double t : {tsL, teL}) {
    double* r = fresh();
    r[0] = t;
    for (int c = 0; c < 3; ++c) r[2 + c] = la->pnt[c] + t * la->drc_vec[c];
    if (ynpcM1(dim, r + 2, Fc, 0, 0.0, tol, &r[1], r + 5, &d, &hs) != 0)
      return finish(-30, "ynpc10 ERROR");
    if (d < chk_dist && loF - margin < r[1] && r[1] < hiF + margin) r[8] = 1.0;
  }
  // The free curve's ends onto the segment.
  for (const double t : {tsF, teF}) {
    double* r = fresh();
    r[1] = t;
    if (yvcv00(fb, t, 0, r + 5) != 0) return finish(-30, "yvcv00 ERROR");
    if (ynpcM1(dim, r + 5, L, 0, 0.0, tol, &r[0], r + 2, &d, &hs) != 0)
      return finish(-30, "ynpc10 ERROR");
    if (d < chk_dist && loL - margin < r[0] && r[0] < hiL + margin) r[8] = 1.0;
  }
  // Check points of the free curve.
  const int first_cp = cnt;
  if (cubic) {
    double* r = fresh();
    r[1] = tsF;
    if (yvcv00(fb, tsF, 0, r + 5) != 0) return finish(-30, "yvcv00 ERROR");
    for (int i = sb; i < eb; ++i) {
      const double a = std::fmax(brk[i], tsF), b = std::fmin(brk[i + 1], teF);
      double coef[12];
      if (zsCubBezPow(3, ex->bspl_ary_p->bspl_cp_p, i + 1, coef) != 0)
        return finish(-30, nullptr);
      for (int k = 1; k <= 3; ++k) {
        double* q = fresh();
        q[1] = a + k * (b - a) / 4.0;
        zsCubPowVal(3, coef, (q[1] - brk[i]) / (brk[i + 1] - brk[i]), 0, q + 5);
      }
      if (i + 1 < eb) {
        double* q = fresh();
        q[1] = brk[i + 1];
        const double* cp = ex->bspl_ary_p->bspl_cp_p + 9 * (i + 1);
        for (int c = 0; c < 3; ++c) q[5 + c] = cp[c];
      }
    }
    r = fresh();
    r[1] = teF;
    if (yvcv00(fb, teF, 0, r + 5) != 0) return finish(-30, "yvcv00 ERROR");
  } else {
    YvfcPktTbl* tbl = nullptr;
    if (m >= 4 && ex->unimlt == m && ex->rat == YNRAT && yvfcD0(3, m, 1000, &tbl) != 0)
      return finish(-30, nullptr);
    int bad = 0;
    for (int i = sb; i < eb && bad == 0; ++i) {
      const double h = (brk[i + 1] - brk[i]) / (m + 1);
      double t = brk[i];
      for (int j = 0; j <= m && bad == 0; ++j, t += h) {
        double* q = fresh();
        q[1] = t;
        bad = tbl != nullptr ? yvfcD1(fb, tbl, t, 0, YLEFT, q + 5) : yvcv00(fb, t, 0, q + 5);
      }
    }
    if (bad == 0) {
      double* q = fresh();
      q[1] = teF;
      bad = yvcv00(fb, teF, 0, q + 5);
    }
    if (tbl != nullptr && yvfcD2(tbl) != 0) bad = 1;
    if (bad != 0) return finish(-30, nullptr);
  }
  for (int i = first_cp; i < cnt; ++i) {
    double* q = recs[i];
    if (zhpl00(3, q + 5, 3, la->pnt, la->drc_vec, tol[0], tol[1], q + 2, &q[0], &d) < 0)
      return finish(-30, "zhpl00 ERROR");
    if (d < chk_dist && loL - margin < q[0] && q[0] < hiL + margin) q[8] = 1.0;
  }
  if (snap) ykcc05SnpRecs(nullptr, cnt, recs);
  // Stable on equal parameters, so that runs are reproducible; an unmarked
  // record at a marked one's place is passed over by the walk.
  ykcc05SortStable(cnt, recs, lfirst ? 0 : 1);
  if (snap) ykcc05SnpRecs("ソート後", cnt, recs);
  status = ykcc05Walk(cnt, recs, lfirst ? 0 : 1, lfirst ? 1 : 0, YkccRule::kLine, dim, tol[0],
                      max_num, num_p, range1, range2);
  return finish(status, nullptr);
}

}  // namespace

int ykcc05D1(int dim, YCrv* crv1, YCrv* crv2, double chk_dist, double tol[2], int max_num,
             int* num_p, double range1[][2], double range2[][2]) {
  BDG_TRACE(60863, "ykcc05D1");
  return LineWorker(true, dim, crv1, crv2, chk_dist, tol, max_num, num_p, range1, range2,
                    bdg_trc.snapping());
}

int ykcc05D1h(int dim, YCrv* crv1, YCrv* crv2, double chk_dist, double tol[2], int max_num,
              int* num_p, double range1[][2], double range2[][2]) {
  BDG_TRACE(66554, "ykcc05D1h");
  return LineWorker(false, dim, crv1, crv2, chk_dist, tol, max_num, num_p, range1, range2,
                    bdg_trc.snapping());
}
