// Close ranges of two curves: check points on the curves are marked when
// the other curve passes within chk_dist of them, sorted along the first
// curve, and every run of marked check points becomes a pair of parameter
// ranges. The entry checks its arguments and chooses a worker by the kinds
// of the two curves; this file holds the entry, the range walk and the
// worker for two line segments.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/intersect/close_ranges_internal.h"
#include "kernel/intersect/intersect_internal.h"
#include "kernel/intersect/ycommon.h"

namespace {

bool CubicBezier(const YCrv* c) {
  const YCrvExp* e = c->bcrv_p != nullptr ? c->bcrv_p->crv_exp_p : nullptr;
  return e != nullptr && e->m == 3 && e->unimlt == e->m && e->rat == YNRAT;
}

double Sq(const double* a, const double* b, int n) {
  double s = 0.0;
  for (int i = 0; i < n; ++i) s += (a[i] - b[i]) * (a[i] - b[i]);
  return s;
}

void SnapInputs(int trcid, int dim, YCrv* crv1, YCrv* crv2, double chk_dist, double tol[2],
                int max_num) {
  WmSnpCrv(trcid, "crv1", crv1);
  WmSnpCrv(trcid, "crv2", crv2);
  BdgSnpVal("dim", "%d", dim);
  BdgSnpVal("chk_dist", "%E", chk_dist);
  Bdgsnp("tol", "%E", tol, 2, 2);
  BdgSnpVal("max_num", "%d", max_num);
}

}  // namespace

void ykcc05SnpOut(int status, int num, double range1[][2], double range2[][2]) {
  BdgSnpVal("status", "%d", status);
  BdgSnpVal("num_p", "%d", num);
  if (status == 0 && num > 0) {
    Bdgsnp("range1", "%E", range1, 2 * num, 2);
    Bdgsnp("range2", "%E", range2, 2 * num, 2);
  }
}

void ykcc05SnpRecs(const char* title, int cnt, const YChkPnt recs[]) {
  if (title != nullptr) BdgSnpLin(title);
  BdgSnpVal("cnt", "%d", cnt);
  if (cnt > 0) Bdgsnp("wp_p", "%E", recs, 9 * cnt, 9);
}

void ykcc05SortStable(int cnt, YChkPnt recs[], int key) {
  for (int i = 1; i < cnt; ++i) {
    double tmp[9];
    for (int c = 0; c < 9; ++c) tmp[c] = recs[i][c];
    int j = i;
    for (; j > 0 && recs[j - 1][key] > tmp[key]; --j)
      for (int c = 0; c < 9; ++c) recs[j][c] = recs[j - 1][c];
    for (int c = 0; c < 9; ++c) recs[j][c] = tmp[c];
  }
}

bool ykcc05Accept(YkccRule rule, int dim, double tol0, const double* s, const double* e) {
  const double t2 = tol0 * tol0;
  switch (rule) {
    case YkccRule::kSegments:
      return Sq(s + 2, e + 2, 3) >= t2 && Sq(s + 5, e + 5, 3) >= t2;
    case YkccRule::kLine:
      return Sq(s + 2, e + 2, dim) >= t2;
    case YkccRule::kFree:
      return std::fabs(e[0] - s[0]) >= tol0 || Sq(s + 2, e + 2, dim) >= t2;
  }
  return false;
}

// A marked record opens a run or becomes its end; an unmarked record
// closes a run that has a start and an end (kept when the rule accepts it)
// and leaves a run with only a start open, so that the next marked record
// ends it. An unmarked record at the place of a marked one (sort keys equal
// up to rounding) closes nothing: it is the foot of a far point of the
// other curve, such as an end of it beyond the stretch, and says nothing
// against the marked record's closeness there, whichever of the two
// sorted first.
int ykcc05Walk(int cnt, const YChkPnt recs[], int k1, int k2, YkccRule rule, int dim,
               double tol0, int max_num, int* num_p, double range1[][2], double range2[][2]) {
  auto same = [&](int a, int b) {
    return std::fabs(recs[a][k1] - recs[b][k1]) <= 1e-9 * (1.0 + std::fabs(recs[a][k1]));
  };
  auto beside_marked = [&](int i) {
    for (int j = i - 1; j >= 0 && same(i, j); --j)
      if (recs[j][8] != 0.0) return true;
    for (int j = i + 1; j < cnt && same(i, j); ++j)
      if (recs[j][8] != 0.0) return true;
    return false;
  };
  int n = 0, s = -1, e = -1;
  auto close = [&]() -> bool {
    if (s >= 0 && e >= 0) {
      if (ykcc05Accept(rule, dim, tol0, recs[s], recs[e])) {
        range1[n][0] = recs[s][k1];
        range1[n][1] = recs[e][k1];
        range2[n][0] = recs[s][k2];
        range2[n][1] = recs[e][k2];
        ++n;
      }
      s = e = -1;
    }
    return n >= max_num;
  };
  for (int i = 0; i < cnt; ++i) {
    if (recs[i][8] != 0.0) {
      if (s < 0)
        s = i;
      else
        e = i;
    } else if (!beside_marked(i) && close()) {
      break;
    }
  }
  if (n < max_num) close();
  *num_p = n;
  return n > 0 ? 0 : 1;
}

int ykcc05(int dim, YCrv* crv1, YCrv* crv2, double chk_dist, double tol[2], int max_num,
           int* num_p, double range1[][2], double range2[][2]) {
  BDG_TRACE(60861, "ykcc05");
  const bool snap = bdg_trc.snapping();
  if (snap) SnapInputs(bdg_trc.id(), dim, crv1, crv2, chk_dist, tol, max_num);
  *num_p = 0;
  auto fail = [&](int st, const char* line) {
    if (snap && line != nullptr) BdgSnpLin(line);
    BdgErrSts(st);
    if (snap) ykcc05SnpOut(st, *num_p, range1, range2);
    return st;
  };
  if (dim != 2 && dim != 3) {
    if (snap) BdgSnpVal("処理次元の指示が間違っている dim :", "%d", dim);
    return fail(-1, nullptr);
  }
  if (crv1 == nullptr || crv2 == nullptr)
    return fail(-99, "入力線へのポインタがNULLになっている");
  if (chk_dist <= 0.0) return fail(-2, "最大離れ距離が０以下である");
  if (tol[0] <= 0.0 || tol[1] <= 0.0) return fail(-31, "許容誤差が０以下である");
  if (max_num <= 0) return fail(-3, "重なり区間の最大数が０以下である");

  const YeLtyp k1 = crv1->ltyp, k2 = crv2->ltyp;
  int st = 0;
  const char* errline = nullptr;
  if (k1 == YLSEG && k2 == YLSEG) {
    st = ykcc05D0(dim, crv1, crv2, chk_dist, tol, max_num, num_p, range1, range2);
    errline = "ykcc05D0 ERROR";
  } else if ((k1 == YLSEG && k2 == YFREE) || (k1 == YFREE && k2 == YLSEG)) {
    if (CubicBezier(k1 == YFREE ? crv1 : crv2)) {
      st = ykcc05D1(dim, crv1, crv2, chk_dist, tol, max_num, num_p, range1, range2);
      errline = "ykcc05D1 ERROR";
    } else {
      st = ykcc05D1h(dim, crv1, crv2, chk_dist, tol, max_num, num_p, range1, range2);
      errline = "ykcc05D1h ERROR";
    }
  } else if (k1 == YFREE && k2 == YFREE) {
    if (CubicBezier(crv1) && CubicBezier(crv2))
      st = ykcc05D2(dim, crv1, crv2, chk_dist, tol, max_num, num_p, range1, range2);
    else
      st = ykcc05D2h(dim, crv1, crv2, chk_dist, tol, max_num, num_p, range1, range2);
  } else {
    // An expected answer for other kinds: not a failure, not reported.
    if (snap) {
      BdgSnpLin("入力線が制限事項違反である");
      ykcc05SnpOut(-99, 0, range1, range2);
    }
    return -99;
  }
  if (st < 0 && st != -99) {
    if (errline != nullptr && snap) BdgSnpLin(errline);
    BdgErrSts(st);
  }
  if (snap) ykcc05SnpOut(st, *num_p, range1, range2);
  return st;
}

int ykcc05D0(int dim, YCrv* crv1, YCrv* crv2, double chk_dist, double tol[2], int max_num,
             int* num_p, double range1[][2], double range2[][2]) {
  BDG_TRACE(60862, "ykcc05D0");
  const bool snap = bdg_trc.snapping();
  if (snap) SnapInputs(bdg_trc.id(), dim, crv1, crv2, chk_dist, tol, max_num);
  *num_p = 0;
  const auto* l1 = static_cast<const YLinAtr*>(crv1->bcrv_p->attribute_u);
  const auto* l2 = static_cast<const YLinAtr*>(crv2->bcrv_p->attribute_u);
  const double ts1 = crv1->prm_range_p->ts, te1 = crv1->prm_range_p->te;
  const double ts2 = crv2->prm_range_p->ts, te2 = crv2->prm_range_p->te;
  const double lo1 = std::fmin(ts1, te1), hi1 = std::fmax(ts1, te1);
  const double lo2 = std::fmin(ts2, te2), hi2 = std::fmax(ts2, te2);
  YChkPnt r[4] = {};
  r[0][0] = ts1;
  r[1][0] = te1;
  r[2][1] = ts2;
  r[3][1] = te2;
  for (int k = 0; k < 3; ++k) {
    r[0][2 + k] = l1->pnt[k] + ts1 * l1->drc_vec[k];
    r[1][2 + k] = l1->pnt[k] + te1 * l1->drc_vec[k];
    r[2][5 + k] = l2->pnt[k] + ts2 * l2->drc_vec[k];
    r[3][5 + k] = l2->pnt[k] + te2 * l2->drc_vec[k];
  }
  const double cd2 = chk_dist * chk_dist;
  // Ends that meet ends.
  int marked = 0;
  for (int i = 0; i < 2; ++i) {
    for (int j = 2; j < 4; ++j) {
      if (r[j][8] != 0.0) continue;
      if (Sq(r[i] + 2, r[j] + 5, 3) < cd2) {
        r[i][1] = r[j][1];
        for (int k = 0; k < 3; ++k) r[i][5 + k] = r[j][5 + k];
        r[j][0] = r[i][0];
        for (int k = 0; k < 3; ++k) r[j][2 + k] = r[i][2 + k];
        r[i][8] = r[j][8] = 1.0;
        marked += 2;
        break;
      }
    }
  }
  // Feet of the other ends on the other line.
  if (marked < 4) {
    double d = 0.0;
    for (int i = 0; i < 2; ++i) {
      if (r[i][8] != 0.0) continue;
      if (zhpl00(3, r[i] + 2, 3, l2->pnt, l2->drc_vec, tol[0], tol[1], r[i] + 5, &r[i][1], &d) <
          0) {
        if (snap) BdgSnpLin("zhpl00 ERROR");
        return yxccFail(-30);
      }
      if (d < chk_dist && lo2 < r[i][1] && r[i][1] < hi2) r[i][8] = 1.0;
    }
    for (int j = 2; j < 4; ++j) {
      if (r[j][8] != 0.0) continue;
      if (zhpl00(3, r[j] + 5, 3, l1->pnt, l1->drc_vec, tol[0], tol[1], r[j] + 2, &r[j][0], &d) <
          0) {
        if (snap) BdgSnpLin("zhpl00 ERROR");
        return yxccFail(-30);
      }
      if (d < chk_dist && lo1 < r[j][0] && r[j][0] < hi1) r[j][8] = 1.0;
    }
  }
  if (snap) ykcc05SnpRecs(nullptr, 4, r);
  if (zwrecSTG1(9, 4, 1, 0, &r[0][0], &r[0][0]) != 0) {
    if (snap) BdgSnpLin("zwrecSTG1 ERROR");
    return yxccFail(-30);
  }
  if (snap) ykcc05SnpRecs("ソート後", 4, r);
  const int st = ykcc05Walk(4, r, 0, 1, YkccRule::kSegments, dim, tol[0], max_num, num_p,
                            range1, range2);
  if (snap) ykcc05SnpOut(st, *num_p, range1, range2);
  return st;
}
