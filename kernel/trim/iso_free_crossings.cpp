// Crossings of an iso-parameter line with a free-curve uv boundary: a
// sweep over the Bezier segments of a non-rational curve of degree at most
// 3 with exact polynomial roots, or the general curve intersection with the
// iso curve's own uv line for any other free curve.
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/intersect/yintersect.h"
#include "kernel/spline/yspline.h"
#include "kernel/trim/trim_internal.h"
#include "kernel/trim/ytrim.h"

namespace {

constexpr int kMaxCross = 20;

void ClearFirst(double (*cbpnt)[3], double (*cspnt)[3], double* cbtt, double* cstt, int* num) {
  for (int c = 0; c < 3; ++c) cbpnt[0][c] = cspnt[0][c] = 0.0;
  cbtt[0] = cstt[0] = 0.0;
  *num = 0;
}

// Whether the chord a..b crosses the iso line.
bool ChordCrosses(const double* a, const double* b, int dir, double prm) {
  double x[2];
  int n = 0;
  yxccK0(a, b, dir, prm, x, &n);
  return n != 0;
}

// The crossing of a segment part (control points cp over p0..p1) whose
// fixed coordinate has one root in 0..1, written at index at. false when
// the root cannot be bracketed.
bool RootOnPart(int m, int dir, double prm, const double* cp, double p0, double p1, int at,
                double (*cbpnt)[3], double (*cspnt)[3], double* cbtt, double* cstt) {
  double coef[4] = {0.0, 0.0, 0.0, 0.0};
  yxccL0_02(m, dir, prm, cp, coef);
  double work[4];
  double t = 0.0;
  int loop = 0;
  if (zxccL0(m, coef, 0.0, 1.0, 1e-14, work, &t, &loop) != kZxccRoot) return false;
  double out[3];
  if (zqPolyPnt(3, m, cp, t, 0, out) != 0) return false;
  const int f = dir == 0 ? 0 : 1;
  cbpnt[at][0] = out[0];
  cbpnt[at][1] = out[1];
  cbpnt[at][2] = 0.0;
  cbtt[at] = p0 + (p1 - p0) * t;
  cspnt[at][0] = out[0];
  cspnt[at][1] = out[1];
  cspnt[at][2] = 0.0;
  cspnt[at][f] = prm;
  cstt[at] = cspnt[at][1 - f];
  return true;
}

}  // namespace

int yxccK4(YCrv* cbcrv, YCrv* cscrv, const double* box, int dir, double prm, const double* ptol,
           double (*cbpnt)[3], double (*cspnt)[3], double* cbtt, double* cstt, int* num) {
  BDG_TRACE(BDG_ID_yxccK4, "yxccK4");
  const bool snap = bdg_trc.snapping();
  ClearFirst(cbpnt, cspnt, cbtt, cstt, num);
  const YBcrv* bc = cbcrv != nullptr ? cbcrv->bcrv_p : nullptr;
  if (bc == nullptr || bc->ctyp != YBFCRV || bc->crv_exp_p == nullptr)
    return BdgFail(snap, "yxccK4: input crv_p type error", -9);
  if (bc->dim != 2) return BdgFail(snap, "yxccK4: input crv_p dim error", -9);
  const YCrvExp* ex = bc->crv_exp_p;
  if (ex->m == ex->unimlt && ex->m <= 3 && ex->rat == YNRAT) {
    if (yxccK41(cbcrv, cscrv, box, dir, prm, ptol, cbpnt, cspnt, cbtt, cstt, num) != 0)
      return BdgFail(snap, "yxccK4->yxccK41 ERR", -30);
  } else if (yxccK40(cbcrv, cscrv, ptol, cbpnt, cspnt, cbtt, cstt, num) != 0) {
    return BdgFail(snap, "yxccK4->yxccK40 ERR", -30);
  }
  return 0;
}

int yxccK40(YCrv* cbcrv, YCrv* cscrv, const double* ptol, double (*cbpnt)[3],
            double (*cspnt)[3], double* cbtt, double* cstt, int* num) {
  BDG_TRACE(BDG_ID_yxccK40, "yxccK40");
  ClearFirst(cbpnt, cspnt, cbtt, cstt, num);
  if (cbcrv == nullptr || cbcrv->bcrv_p == nullptr || cbcrv->bcrv_p->ctyp != YBFCRV ||
      cbcrv->bcrv_p->dim != 2)
    return BdgFail(-9);
  YHead* head = nullptr;
  const int st = yxcc00(2, cbcrv, cscrv, 0, nullptr, ptol, kMaxCross, &head);
  if (st < 0) return BdgFail(-9);
  if (st == 1 || head == nullptr) {
    if (head != nullptr) WmFreeCn(head);
    return 0;
  }
  const YCommon* cm = head->common_p;
  const YChain* ch = cm->start_chain_p;
  for (int k = 0; k < cm->num_data && ch != nullptr && *num < kMaxCross; ++k, ch = ch->next_p) {
    const auto* icc = static_cast<const YIccData*>(ch->data_p_p);
    if (icc == nullptr || icc->point_p1 == nullptr || icc->point_p2 == nullptr) continue;
    const int i = *num;
    for (int c = 0; c < 3; ++c) {
      cbpnt[i][c] = icc->point_p1->point[c];
      cspnt[i][c] = icc->point_p2->point[c];
    }
    cbpnt[i][2] = cspnt[i][2] = 0.0;
    cbtt[i] = icc->point_p1->t;
    cstt[i] = icc->point_p2->t;
    ++*num;
  }
  WmFreeCn(head);
  return 0;
}

int yxccK41(YCrv* cbcrv, YCrv* /*cscrv*/, const double* box, int dir, double prm,
            const double* ptol, double (*cbpnt)[3], double (*cspnt)[3], double* cbtt,
            double* cstt, int* num) {
  BDG_TRACE(BDG_ID_yxccK41, "yxccK41");
  const bool snap = bdg_trc.snapping();
  (void)box;
  ClearFirst(cbpnt, cspnt, cbtt, cstt, num);
  const YCrvExp* ex = cbcrv->bcrv_p->crv_exp_p;
  const int m = ex->m;
  const int nsgm = ex->nsgm;
  const double* brk = ex->bspl_ary_p->brk_p;
  const double* cpa = ex->bspl_ary_p->bspl_cp_p;
  double sprm = 0.0, eprm = 0.0;
  if (yicv05(cbcrv, &sprm) != 0) return BdgFail(snap, "yxccK41: yicv05 error", -9);
  if (yicv06(cbcrv, &eprm) != 0) return BdgFail(snap, "yxccK41: yicv06 error", -9);
  if (ex->form == YPERIODIC) {
    const double per = std::fabs(brk[nsgm] - brk[0]);
    double a = sprm, b = eprm;
    const int s1 = zbpr00(brk[0], brk[nsgm], sprm, per, 1, 1e-10, &a);
    const int s2 = zbpr00(brk[0], brk[nsgm], eprm, per, 1, 1e-10, &b);
    if (s1 < 0 || s1 == 3 || s2 < 0 || s2 == 3) return BdgFail(snap, "yxccK41: zbpr00 error1", -9);
    sprm = a;
    eprm = b;
  }
  double spt[3] = {0.0, 0.0, 0.0}, ept[3] = {0.0, 0.0, 0.0};
  int st = yvtp00(cbcrv, 0, spt);
  if (st < 0 || st > 1) return BdgFail(snap, "yxccK41: yvtp00 startPT error", -9);
  st = yvtp00(cbcrv, 1, ept);
  if (st < 0 || st > 1) return BdgFail(snap, "yxccK41: yvtp00 endPT error", -9);
  const int f = dir == 0 ? 0 : 1;
  int count = 0;
  for (int k = 0; k < nsgm; ++k) {
    const double* cp = cpa + 3L * k * m;
    double sb[6];
    if (zkpbJ0(m + 1, cp, ptol[0], sb) != 0) {
      *num = 0;
      return BdgFail(snap, "yxccK41: zkpbJ0 error", -9);
    }
    const double lo = sb[f], hi = sb[f + 3];
    if ((lo > prm && hi > prm) || (lo < prm && hi < prm)) continue;
    int added = 0;
    st = yxccL0(m, dir, prm, sprm, eprm, spt, ept, brk[k], brk[k + 1], count, cp, cbpnt, cspnt,
                cbtt, cstt, &added);
    if (st < 0) {
      *num = 0;
      return BdgFail(snap, "yxccK41: yxccL0 error", -9);
    }
    if (st == 1) added = 0;
    // Crossings beyond the curve's own range are dropped.
    int kept = count;
    for (int i = count; i < count + added; ++i) {
      double t = cbtt[i];
      const int in = yicv04(cbcrv, cbtt[i], &t);
      if (in < 0) {
        *num = 0;
        return BdgFail(snap, "yxccK41: yicv04 error", -9);
      }
      if (in == 1) continue;
      if (kept != i) {
        for (int c = 0; c < 3; ++c) cbpnt[kept][c] = cbpnt[i][c], cspnt[kept][c] = cspnt[i][c];
        cbtt[kept] = cbtt[i];
        cstt[kept] = cstt[i];
      }
      ++kept;
    }
    count = kept;
    *num = count;
    if (count + 3 > kMaxCross) break;
  }
  *num = count;
  return 0;
}

int yxccL0(int m, int dir, double prm, double startPRM, double endPRM, const double* startPT,
           const double* endPT, double ts, double te, int inum, const double* cp,
           double (*cbpnt)[3], double (*cspnt)[3], double* cbtt, double* cstt, int* num) {
  BDG_TRACE(BDG_ID_yxccL0, "yxccL0");
  *num = 0;
  if (m >= 4 || m < 1) return 1;
  int count = 0;
  yxccL0_01(m, dir, prm, startPRM, endPRM, startPT, endPT, ts, te, cp, &count);
  if (count == 0) return 1;
  int at = inum;
  if (count == 1) {
    if (yxccL1(m, dir, prm, cp, ts, te, startPRM, endPRM, startPT, endPT) == 1) return 1;
    if (at < kMaxCross && RootOnPart(m, dir, prm, cp, ts, te, at, cbpnt, cspnt, cbtt, cstt)) ++at;
    *num = at - inum;
    return *num > 0 ? 0 : 1;
  }
  double coef[4] = {0.0, 0.0, 0.0, 0.0};
  yxccL0_02(m, dir, prm, cp, coef);
  double ext[2] = {0.0, 0.0};
  int next = 0;
  yxccL0_03(m, coef, ts, te, ext, &next);
  if (next == 0) {
    if (yxccL1(m, dir, prm, cp, ts, te, startPRM, endPRM, startPT, endPT) == 0 && at < kMaxCross &&
        RootOnPart(m, dir, prm, cp, ts, te, at, cbpnt, cspnt, cbtt, cstt))
      ++at;
    *num = at - inum;
    return *num > 0 ? 0 : 1;
  }
  // Cut at the extremes so that every part is monotone in the fixed
  // coordinate; the remainder after the last cut is the last part.
  double rest[12], front[12], back[12];
  for (int i = 0; i < 3 * (m + 1); ++i) rest[i] = cp[i];
  double a = ts;
  auto part = [&](const double* pcp, double p0, double p1) {
    if (!ChordCrosses(pcp, pcp + 3 * m, dir, prm)) return;
    if (yxccL1(m, dir, prm, pcp, p0, p1, startPRM, endPRM, startPT, endPT) != 0) return;
    if (at < kMaxCross && RootOnPart(m, dir, prm, pcp, p0, p1, at, cbpnt, cspnt, cbtt, cstt)) ++at;
  };
  for (int k = 0; k < next; ++k) {
    if (te - a < 1e-14) break;
    const double rel = (ext[k] - a) / (te - a);
    if (zdfc10(3, m, rest, rel, front, back) != 0) continue;
    part(front, a, ext[k]);
    for (int i = 0; i < 3 * (m + 1); ++i) rest[i] = back[i];
    a = ext[k];
  }
  part(rest, a, te);
  *num = at - inum;
  return *num > 0 ? 0 : 1;
}

int yxccL0_01(int m, int dir, double prm, double startPRM, double endPRM, const double* startPT,
              const double* endPT, double ts, double te, const double* cp, int* count) {
  BDG_TRACE(BDG_ID_yxccL0_01, "yxccL0_01");
  const bool snap = bdg_trc.snapping();
  *count = 0;
  double poly[4][2];
  for (int i = 0; i <= m && i < 4; ++i) poly[i][0] = cp[3 * i], poly[i][1] = cp[3 * i + 1];
  const bool forward = startPRM < endPRM;
  const double* first = nullptr;
  if (forward && std::fabs(startPRM - ts) < 1e-10) {
    first = startPT;
    if (snap) BdgSnpLin("yxccL0:_01:spnt == startPT");
  } else if (!forward && std::fabs(endPRM - ts) < 1e-10) {
    first = endPT;
    if (snap) BdgSnpLin("yxccL0:_01:spnt == endPT");
  }
  if (first != nullptr) poly[0][0] = first[0], poly[0][1] = first[1];
  if (m >= 2) {
    const double* last = nullptr;
    if (forward && std::fabs(endPRM - te) < 1e-10) {
      last = endPT;
      if (snap) BdgSnpLin("yxccL0:_01:epnt == endPT");
    } else if (!forward && std::fabs(startPRM - te) < 1e-10) {
      last = startPT;
      if (snap) BdgSnpLin("yxccL0:_01:epnt == startPT");
    }
    if (last != nullptr) poly[m][0] = last[0], poly[m][1] = last[1];
  }
  for (int i = 0; i < m; ++i)
    if (ChordCrosses(poly[i], poly[i + 1], dir, prm)) ++*count;
  return 0;
}

int yxccL0_02(int m, int dir, double prm, const double* cp, double* coef) {
  BDG_TRACE(BDG_ID_yxccL0_02, "yxccL0_02");
  const int f = dir == 0 ? 0 : 1;
  // Power coefficient of t^j: C(m, j) * sum_i (-1)^(j-i) C(j, i) b_i.
  static const double kBin[4][4] = {{1, 0, 0, 0}, {1, 1, 0, 0}, {1, 2, 1, 0}, {1, 3, 3, 1}};
  for (int j = 0; j <= m; ++j) {
    double s = 0.0;
    for (int i = 0; i <= j; ++i) s += ((j - i) % 2 == 0 ? 1.0 : -1.0) * kBin[j][i] * cp[3 * i + f];
    coef[m - j] = kBin[m][j] * s;
  }
  coef[m] -= prm;
  return 0;
}

int yxccL0_03(int m, const double* coef, double ts, double te, double* val, int* nval) {
  BDG_TRACE(BDG_ID_yxccL0_03, "yxccL0_03");
  *nval = 0;
  double r[2];
  int n = 0;
  if (m == 2) {
    if (std::fabs(coef[0]) >= 1e-14) r[n++] = -coef[1] / (2.0 * coef[0]);
  } else if (m == 3) {
    const double a = coef[0], b = coef[1], c = coef[2];
    if (std::fabs(a) >= 1e-14) {
      const double q[3] = {c, 2.0 * b, 3.0 * a};
      double root[4] = {0.0, 0.0, 0.0, 0.0};
      const int st = zbeq10(q, root);
      if (st == 0) {
        r[n++] = root[0] < root[1] ? root[0] : root[1];
        r[n++] = root[0] < root[1] ? root[1] : root[0];
      } else if (st == 1) {
        r[n++] = root[0];
      }
    } else if (std::fabs(b) >= 1e-14) {
      r[n++] = -c / (2.0 * b);
    }
  }
  // Extremes at or beyond the ends cut nothing.
  for (int k = 0; k < n; ++k)
    if (r[k] > 0.0 && r[k] < 1.0) val[(*nval)++] = ts + r[k] * (te - ts);
  return 0;
}

int yxccL1(int m, int dir, double prm, const double* cp, double ts, double te, double startPRM,
           double endPRM, const double* startPT, const double* endPT) {
  BDG_TRACE(BDG_ID_yxccL1, "yxccL1");
  constexpr double kM = 1e-9;
  const double* first = cp;
  const double* last = cp + 3 * m;
  const double sp = startPRM, ep = endPRM;
  const double* a = nullptr;
  const double* b = nullptr;
  if (sp <= ts && ts <= ep && ep + kM <= te) a = first, b = endPT;
  else if (ep <= ts && ts <= sp && sp + kM <= te) a = first, b = startPT;
  else if (ts <= sp - kM && sp < ep && ep + kM <= te) a = startPT, b = endPT;
  else if (ts <= ep - kM && ep < sp && sp + kM <= te) a = endPT, b = startPT;
  else if (ts <= sp - kM && sp <= te && te <= ep) a = startPT, b = last;
  else if (ts <= ep - kM && ep <= te && te <= sp) a = endPT, b = last;
  if (a == nullptr) return 0;
  return ChordCrosses(a, b, dir, prm) ? 0 : 1;
}
