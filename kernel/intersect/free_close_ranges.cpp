// Close ranges of two free curves: check points per segment of each curve,
// segment pairs chosen by their boxes, marking against the nearest check
// point of the other curve or a local nearest-point search from it, then
// the records sorted along the first curve, duplicates removed and the
// runs of marked records walked into ranges.
#include <cmath>
#include <cstdint>

#include "base/bdg.h"
#include "base/bm.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/curvequery/ynearest.h"
#include "kernel/intersect/close_ranges_internal.h"
#include "kernel/intersect/intersect_internal.h"
#include "kernel/intersect/yintersect.h"
#include "kernel/spline/yspline.h"

namespace {

constexpr double kFarT1 = 1.0e50;

double Sq(const double* a, const double* b, int n) {
  double s = 0.0;
  for (int i = 0; i < n; ++i) s += (a[i] - b[i]) * (a[i] - b[i]);
  return s;
}

// Bounded copy of a curve over its own range in its own direction.
int BoundedCopy(YCrv* crv, double tol[2], YCrv** out) {
  *out = nullptr;
  double par[2] = {0.0, 0.0};
  int kind = 0;
  if (yvtp01(crv, par, &kind) != 0 || kind != 0) return -30;
  if (ydcv10(crv, par[0], par[1], 1, tol, out) < 0 || *out == nullptr) return -30;
  return 0;
}

struct FreeSide {
  YCrv* copy = nullptr;
  YvfcPktTbl* tbl = nullptr;
  int m = 0, nsgm = 0, nrec = 0;
  const double* brk = nullptr;
  YChkPnt* recs = nullptr;
  double* boxes = nullptr;
};

// Everything a worker takes, released on every path.
struct FreeWork {
  FreeSide s[2];
  void* block = nullptr;
  int Release() {
    int bad = 0;
    for (auto& side : s) {
      if (side.tbl != nullptr && yvfcD2(side.tbl) != 0) bad = 1;
      side.tbl = nullptr;
    }
    if (block != nullptr && WmFreeWk(block) != 0) bad = 1;
    block = nullptr;
    for (auto& side : s) {
      if (side.copy != nullptr && WmFreeCvC(side.copy) != 0) bad = 1;
      side.copy = nullptr;
    }
    return bad;
  }
};

// The check points of one side: m + 1 per segment and the end record
// (general worker), or 4 per segment at quarter steps and the end of the
// last segment from the cubic power form (cubic worker). The parameter
// goes into slot `slot`, the point into P.
int CheckPoints(FreeSide* sd, bool cubic, int slot) {
  const YBcrv* bc = sd->copy->bcrv_p;
  const YCrvExp* ex = bc->crv_exp_p;
  const int m = sd->m;
  int r = 0;
  for (int i = 0; i < sd->nsgm; ++i) {
    const double a = sd->brk[i], b = sd->brk[i + 1];
    if (cubic) {
      double coef[12];
      if (zsCubBezPow(3, ex->bspl_ary_p->bspl_cp_p, i + 1, coef) != 0) return -30;
      const int last = i == sd->nsgm - 1 ? 4 : 3;
      for (int k = 0; k <= last; ++k) {
        double* rec = sd->recs[r++];
        rec[slot] = a + k * (b - a) * 0.25;
        double out[3];
        zsCubPowVal(3, coef, k * 0.25, 0, out);
        for (int c = 0; c < 3; ++c) rec[2 + c] = out[c];
      }
      continue;
    }
    const double h = (b - a) / (m + 1);
    double t = a;
    for (int j = 0; j <= m; ++j, t += h) {
      double* rec = sd->recs[r++];
      rec[slot] = t;
      double v[3] = {0.0, 0.0, 0.0};
      const int st = sd->tbl != nullptr ? yvfcD1(bc, sd->tbl, t, 0, YLEFT, v)
                                        : yvcv00(bc, t, 0, v);
      if (st != 0) return -30;
      for (int c = 0; c < 3; ++c) rec[2 + c] = v[c];
    }
  }
  if (!cubic) {
    double* rec = sd->recs[r++];
    rec[slot] = sd->brk[sd->nsgm];
    double v[3] = {0.0, 0.0, 0.0};
    if (yvcv00(bc, rec[slot], 0, v) != 0) return -30;
    for (int c = 0; c < 3; ++c) rec[2 + c] = v[c];
  }
  return 0;
}

// Segment boxes of one side: control-point boxes over each segment widened
// by chk_dist (the general worker), or the box of the segment's four
// control points widened by chk_dist (cubic worker).
int SegmentBoxes(FreeSide* sd, bool cubic, double chk_dist) {
  for (int i = 0; i < sd->nsgm; ++i) {
    double* box = sd->boxes + 6 * i;
    if (cubic) {
      const double* cp = sd->copy->bcrv_p->crv_exp_p->bspl_ary_p->bspl_cp_p + 9 * i;
      if (zkpb00(4, cp, chk_dist, box) != 0) return -30;
      continue;
    }
    if (ykcbNx(sd->copy, 1, sd->brk[i], sd->brk[i + 1], box) != 0) return -30;
    // Widened like the cubic worker's boxes, so that curves running closer
    // than chk_dist with apart control-point boxes are compared.
    for (int c = 0; c < 3; ++c) {
      box[c] -= chk_dist;
      box[3 + c] += chk_dist;
    }
  }
  return 0;
}

int FreeWorker(bool cubic, int trcid, int dim, YCrv* crv1, YCrv* crv2, double chk_dist,
               double tol[2], int max_num, int* num_p, double range1[][2], double range2[][2],
               bool snap) {
  *num_p = 0;
  FreeWork w;
  auto fail = [&](int st, const char* line) {
    if (snap && !cubic) line = nullptr;
    if (snap && line != nullptr) BdgSnpLin(line);
    w.Release();
    BdgErrSts(st);
    if (snap) ykcc05SnpOut(st, *num_p, range1, range2);
    return st;
  };
  YCrv* in[2] = {crv1, crv2};
  for (int k = 0; k < 2; ++k) {
    if (BoundedCopy(in[k], tol, &w.s[k].copy) != 0) return fail(-30, nullptr);
    const YCrvExp* ex = w.s[k].copy->bcrv_p->crv_exp_p;
    w.s[k].m = ex->m;
    w.s[k].nsgm = ex->nsgm;
    w.s[k].brk = ex->bspl_ary_p->brk_p;
    w.s[k].nrec = (ex->m + 1) * ex->nsgm + 1;
  }
  const int nrec = w.s[0].nrec + w.s[1].nrec;
  const int nseg = w.s[0].nsgm + w.s[1].nsgm;
  const int maxseg = w.s[0].nsgm > w.s[1].nsgm ? w.s[0].nsgm : w.s[1].nsgm;
  const int nints = (maxseg + 1) / 2 * 2;
  // Records, boxes and the candidate list in one block.
  const std::int64_t ndbl = 9LL * nrec + 6LL * nseg;
  const std::int64_t bytes = ndbl * 8 + 4LL * nints;
  alignas(8) double local[1000];
  double* block = nullptr;
  const bool onstack = cubic ? nseg <= 50 : 7LL * nseg + 9LL * nrec <= 1000;
  if (onstack && bytes <= static_cast<std::int64_t>(sizeof(local))) {
    block = local;
  } else {
    if (bytes > INT32_MAX) return fail(-30, "WmAllcWk ERROR");
    w.block = WmAllcWk(WmSizAry(bytes, 1));
    if (w.block == nullptr) return fail(-30, "WmAllcWk ERROR");
    block = static_cast<double*>(w.block);
  }
  YChkPnt* recs = reinterpret_cast<YChkPnt*>(block);
  w.s[0].recs = recs;
  w.s[1].recs = recs + w.s[0].nrec;
  w.s[0].boxes = block + 9LL * nrec;
  w.s[1].boxes = w.s[0].boxes + 6LL * w.s[0].nsgm;
  int* list = reinterpret_cast<int*>(block + ndbl);
  for (int i = 0; i < nrec; ++i) {
    for (int c = 0; c < 9; ++c) recs[i][c] = 0.0;
  }
  for (int i = 0; i < w.s[1].nrec; ++i) w.s[1].recs[i][0] = kFarT1;

  for (int k = 0; k < 2 && !cubic; ++k) {
    const YCrvExp* ex = w.s[k].copy->bcrv_p->crv_exp_p;
    if (ex->m >= 4 && ex->unimlt == ex->m && ex->rat == YNRAT &&
        yvfcD0(3, ex->m, 1000, &w.s[k].tbl) != 0)
      return fail(-30, nullptr);
  }
  for (int k = 0; k < 2; ++k) {
    if (SegmentBoxes(&w.s[k], cubic, chk_dist) != 0 || CheckPoints(&w.s[k], cubic, k) != 0)
      return fail(-30, nullptr);
  }
  if (snap) {
    Bdgsnp("crv1 BOX", "%E", w.s[0].boxes, 6 * w.s[0].nsgm, 6);
    Bdgsnp("crv2 BOX", "%E", w.s[1].boxes, 6 * w.s[1].nsgm, 6);
    Bdgsnp("crv1 チェック点情報", "%E", w.s[0].recs, 9 * w.s[0].nrec, 9);
    Bdgsnp("crv2 チェック点情報", "%E", w.s[1].recs, 9 * w.s[1].nrec, 9);
  }
  // Each segment against the overlapping segments of the other curve.
  for (int a = 0; a < 2; ++a) {
    FreeSide& A = w.s[a];
    FreeSide& B = w.s[1 - a];
    for (int i = 0; i < A.nsgm; ++i) {
      int cnt = 0;
      for (int j = 0; j < B.nsgm; ++j) {
        if (zqBoxOverlap(A.boxes + 6 * i, B.boxes + 6 * j, 0, 0, 0) == 1) list[cnt++] = j;
      }
      if (snap) BdgSnpVal(a == 0 ? "crv1 => ks_cnt" : "crv2 => ks_cnt", "%d", cnt);
      if (cnt == 0) continue;
      const int st = ykcc05E2(dim, A.copy, B.copy, i, A.recs, cnt, list, B.recs, chk_dist,
                              tol, a == 0 ? 1 : 0);
      if (st != 0) {
        if (snap && cubic) BdgSnpVal("ykcc05E2 ERROR : ist", "%d", st);
        return fail(-30, nullptr);
      }
    }
  }
  if (snap) {
    ykcc05SnpRecs("crv1のチェック点数", w.s[0].nrec, w.s[0].recs);
    ykcc05SnpRecs("crv2のチェック点数", w.s[1].nrec, w.s[1].recs);
  }
  if (zwrecSTG1(9, nrec, 1, 0, &recs[0][0], &recs[0][0]) != 0)
    return fail(-30, "zwrecSTG1 ERROR");
  int cnt = nrec;
  ykcc05E3(&cnt, recs);
  if (snap) ykcc05SnpRecs("全体のﾁｪｯｸ点数", cnt, recs);
  const int st = ykcc05Walk(cnt, recs, 0, 1, YkccRule::kFree, dim, tol[0], max_num, num_p,
                            range1, range2);
  if (w.Release() != 0) {
    BdgErrSts(-30);
    if (snap) ykcc05SnpOut(-30, *num_p, range1, range2);
    return -30;
  }
  if (snap) {
    if (w.block != nullptr) BdgSnpLin("●メモリ解放した");
    ykcc05SnpOut(st, *num_p, range1, range2);
  }
  (void)trcid;
  return st;
}

}  // namespace

int ykcc05D2(int dim, YCrv* crv1, YCrv* crv2, double chk_dist, double tol[2], int max_num,
             int* num_p, double range1[][2], double range2[][2]) {
  BDG_TRACE(60864, "ykcc05D2");
  return FreeWorker(true, bdg_trc.id(), dim, crv1, crv2, chk_dist, tol, max_num, num_p, range1,
                    range2, bdg_trc.snapping());
}

int ykcc05D2h(int dim, YCrv* crv1, YCrv* crv2, double chk_dist, double tol[2], int max_num,
              int* num_p, double range1[][2], double range2[][2]) {
  BDG_TRACE(60864, "ykcc05D2h");
  return FreeWorker(false, bdg_trc.id(), dim, crv1, crv2, chk_dist, tol, max_num, num_p, range1,
                    range2, bdg_trc.snapping());
}

int ykcc05E2(int dim, YCrv* crvA, YCrv* crvB, int seg, YChkPnt recsA[], int cnt, int list[],
             YChkPnt recsB[], double chk_dist, double tol[2], int index) {
  BDG_TRACE(60867, "ykcc05E2");
  const bool snap = bdg_trc.snapping();
  const int mA = crvA->bcrv_p->crv_exp_p->m;
  const int mB = crvB->bcrv_p->crv_exp_p->m;
  const double tol2 = tol[0] * tol[0];
  const int first = seg * (mA + 1);
  for (int r = first; r < first + mA + 2; ++r) {
    double* R = recsA[r];
    if (R[8] != 0.0) continue;
    // The nearest check point of B among the candidate segments.
    int best = list[0] * (mB + 1);
    double bd = Sq(R + 2, recsB[best] + 2, dim);
    for (int c = 0; c < cnt; ++c) {
      const int b0 = list[c] * (mB + 1);
      for (int q = b0; q < b0 + mB + 2; ++q) {
        const double d = Sq(R + 2, recsB[q] + 2, dim);
        if (d < bd) {
          bd = d;
          best = q;
        }
      }
    }
    if (bd < tol2) {
      R[index] = recsB[best][index];
      R[8] = 1.0;
      continue;
    }
    if (snap) {
      BdgSnpVal("chk_B", "%d", best == list[0] * (mB + 1) ? 1 : 0);
      BdgSnpVal("chk_A", "%d", best == list[cnt - 1] * (mB + 1) + mB + 1 ? 1 : 0);
    }
    double h[3], ht = 0.0, hd = 0.0;
    int hs = 0;
    if (ynpc11(dim, R + 2, crvB->bcrv_p, recsB[best][index], tol, h, &ht, &hd, &hs) < 0) {
      if (snap) BdgSnpLin("ynpc11 ERROR");
      return yxccFail(-30);
    }
    R[index] = ht;
    if (hd < chk_dist) R[8] = 1.0;
  }
  return 0;
}

int ykcc05E3(int* cnt_p, YChkPnt recs[]) {
  BDG_TRACE(66749, "ykcc05E3");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpLin("####### input data #######");
    BdgSnpVal("cnt_p =", "%d", *cnt_p);
    Bdgsnp("wp_p =", "%E", recs, 9 * *cnt_p, 9);
  }
  bool again = true;
  while (again) {
    again = false;
    for (int i = 1; i < *cnt_p; ++i) {
      if (recs[i][0] != recs[i - 1][0]) continue;
      const bool prev = recs[i - 1][8] != 0.0, cur = recs[i][8] != 0.0;
      int drop = -1;
      if (prev && !cur && i != *cnt_p - 1)
        drop = i;
      else if (!prev && cur)
        drop = i - 1;
      if (drop < 0) continue;
      BmMove(recs[drop], recs[drop + 1],
             static_cast<std::int32_t>(sizeof(YChkPnt)) * (*cnt_p - drop - 1));
      --*cnt_p;
      again = true;
      break;
    }
  }
  if (snap) {
    BdgSnpLin("####### output data #######");
    BdgSnpVal("cnt_p =", "%d", *cnt_p);
    Bdgsnp("wp_p =", "%E", recs, 9 * *cnt_p, 9);
  }
  return 0;
}
