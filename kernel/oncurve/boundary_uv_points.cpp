// uv point arrays of trimming boundaries near a tested point: Bezier
// segments of a boundary curve picked by their boxes, and the uv polylines
// of the picked segments of a space or a uv boundary curve.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/oncurve/uv_internal.h"
#include "kernel/oncurve/yoncurve.h"
#include "kernel/oncurve/yuvcurve.h"
#include "kernel/spline/yspline.h"
#include "kernel/surfacequery/yinvert.h"

namespace {

// Segments k = 1..nsgm whose control-point boxes, widened by margin, meet
// box (x and y only when uv); always picks the first and the last when
// ends is true.
int Pick(int m, int nsgm, const double* cp_p, const double* box, double margin, bool uv,
         bool ends, int* num_xsgm_p, int* xsgm_p, bool snap) {
  *num_xsgm_p = 0;
  for (int k = 1; k <= nsgm; ++k) {
    double sbox[6];
    if (zkpb00(m + 1, cp_p + 3 * (k - 1) * m, margin, sbox) != 0)
      return BdgFail(snap, "zkpb00 error", -9);
    const bool meet = zqBoxOverlap(sbox, box, 0, 0, uv ? 1 : 0) == 1;
    if (meet || (ends && (k == 1 || k == nsgm))) xsgm_p[(*num_xsgm_p)++] = k;
  }
  if (snap) {
    BdgSnpVal("num_xsgm", "%d", *num_xsgm_p);
    if (*num_xsgm_p > 0) Bdgsnp("xsgm_p", "D", xsgm_p, *num_xsgm_p, 10);
  }
  return 0;
}

// Number of divisions of segment k: of a space curve (space) or of a uv
// curve. A free curve of one segment (and, in space, a line segment on a
// free surface) is cut finer: at least 8 times in space, 4 in uv.
int Divisions(const YSrf* srf_p, const YCrv* crv_p, int m, const double* cp_p, int k,
              double apx_tol, bool space, bool snap) {
  const double* p = cp_p + 3 * (k - 1) * m;
  const double* q = cp_p + 3 * k * m;
  double t1[3];
  double t2[3];
  for (int c = 0; c < 3; ++c) {
    t1[c] = p[3 + c] - p[c];
    t2[c] = q[c] - q[c - 3];
  }
  double l1 = 0.0;
  double l2 = 0.0;
  double u1[3];
  double u2[3];
  int ndiv = m;
  if (zqvt04(3, t1, &l1, u1) == 0 && zqvt04(3, t2, &l2, u2) == 0) {
    int n = 0;
    const int st = zacl02(3, p, q, u1, u2, apx_tol, &n);
    if (snap) {
      BdgSnpVal("** zacl02 status **", "%d", st);
      BdgSnpVal("** zacl02 ndiv **", "%d", n);
    }
    if (st == 0) {
      ndiv = n < 2 ? 2 : n;
      if (!space && m > 3 && ndiv < m) {
        ndiv = m;
        if (snap) BdgSnpVal("** ndiv (high degree modification) **", "%d", ndiv);
      }
    } else if (m < 3) {
      ndiv = 2;
    }
  } else if (m < 3) {
    ndiv = 2;
  }
  const YCrvExp* e = crv_p->bcrv_p->crv_exp_p;
  bool oneseg = crv_p->ltyp == YFREE && e != nullptr && e->nsgm == 1;
  if (space && crv_p->ltyp == YLSEG && srf_p->bsrf_p->styp == YBFSRF) oneseg = true;
  if (snap) BdgSnpVal("** oneseg_flag **", "%d", oneseg ? 1 : 0);
  const int least = space ? 8 : 4;
  if (oneseg && ndiv < least) {
    ndiv = least;
    if (snap) BdgSnpVal(space ? "** １セグメント８分割 **" : "** １セグメント４分割 **", "%d", ndiv);
  }
  if (snap) BdgSnpVal("** ndiv **", "%d", ndiv);
  return ndiv;
}

std::int32_t Bytes(std::int64_t doubles) {
  return WmSizAry(doubles, sizeof(double));
}

// Frees the per-segment arrays of the scratch and clears it.
void Release(int num_xsgm, double** wk_uv_p, int* wk_uv_num_p) {
  for (int g = 0; g < num_xsgm; ++g) {
    if (wk_uv_p[g] != nullptr) WmFreeWk(wk_uv_p[g]);
    wk_uv_p[g] = nullptr;
    wk_uv_num_p[g] = 0;
  }
}

// Joins the per-segment arrays into one, a run of consecutive segments
// sharing each common point once, and releases them. 0; -10 (nothing
// made, the scratch released).
int Join(int num_xsgm, const int* xsgm_p, double** wk_uv_p, int* wk_uv_num_p, int* uv_num_p,
         double** uv_ary_pp, int* uv_grp_num_p, int* uv_grp_p, bool snap) {
  int sum = 0;
  for (int g = 0; g < num_xsgm; ++g) sum += wk_uv_num_p[g];
  if (snap) BdgSnpVal("** sum **", "%d", sum);
  double* out =
      static_cast<double*>(WmAllcWk(WmSizAry(2 * static_cast<std::int64_t>(sum), sizeof(double))));
  if (out == nullptr) {
    Release(num_xsgm, wk_uv_p, wk_uv_num_p);
    return BdgFailSts(snap, "WmAllcWk error for uv_ary_pp", -10);
  }
  int n = 0;
  int groups = 0;
  for (int g = 0; g < num_xsgm; ++g) {
    const bool follows = g > 0 && xsgm_p[g] == xsgm_p[g - 1] + 1;
    const int skip = follows && wk_uv_num_p[g] > 0 ? 1 : 0;
    if (!follows) {
      uv_grp_p[2 * groups] =
          groups == 0 ? 0 : uv_grp_p[2 * groups - 2] + 2 * uv_grp_p[2 * groups - 1];
      uv_grp_p[2 * groups + 1] = 0;
      ++groups;
    }
    for (int i = skip; i < wk_uv_num_p[g]; ++i) {
      out[2 * n] = wk_uv_p[g][2 * i];
      out[2 * n + 1] = wk_uv_p[g][2 * i + 1];
      ++n;
    }
    uv_grp_p[2 * groups - 1] += wk_uv_num_p[g] - skip;
  }
  Release(num_xsgm, wk_uv_p, wk_uv_num_p);
  *uv_ary_pp = out;
  *uv_num_p = n;
  *uv_grp_num_p = groups;
  return 0;
}

}  // namespace

int yspr11E1(YSrf* srf_p, int m, int ncp, int nsgm, double* brk_p, double* cp_p,
             const double* box, const double* tol, int* num_xsgm_p, int* xsgm_p) {
  BDG_TRACE(60920, "yspr11E1");
  const bool snap = bdg_trc.snapping();
  (void)srf_p;
  (void)ncp;
  (void)brk_p;
  const int st = Pick(m, nsgm, cp_p, box, tol[0], false, false, num_xsgm_p, xsgm_p, snap);
  if (snap) BdgSnpVal("status", "%d", st);
  return st;
}

int yspr11E3(YSrf* srf_p, int m, int ncp, int nsgm, double* brk_p, double* cp_p,
             const double* box, double uvtol, int* num_xsgm_p, int* xsgm_p) {
  BDG_TRACE(60923, "yspr11E3");
  const bool snap = bdg_trc.snapping();
  (void)ncp;
  (void)brk_p;
  const bool ends = srf_p->bsrf_p->styp != YBPLANE;
  const int st = Pick(m, nsgm, cp_p, box, uvtol, true, ends, num_xsgm_p, xsgm_p, snap);
  if (snap) BdgSnpVal("status", "%d", st);
  return st;
}

int yspr11E4(YSrf* srf_p, int* st_prd, double* period, int num_sing, double* sing_pnt, int poleu,
             int polev, YCrv* crv_p, int m, int ncp, int nsgm, double* brk_p, double* cp_p,
             int num_xsgm, int* xsgm_p, double apx_tol, const double* tol, int* uv_num_p,
             double** uv_ary_pp, int* uv_grp_num_p, int* uv_grp_p, double** wk_uv_p,
             int* wk_uv_num_p) {
  BDG_TRACE(60924, "yspr11E4");
  const bool snap = bdg_trc.snapping();
  (void)st_prd, (void)period, (void)num_sing, (void)sing_pnt;
  (void)poleu, (void)polev, (void)ncp, (void)nsgm, (void)tol;
  *uv_num_p = 0;
  *uv_ary_pp = nullptr;
  *uv_grp_num_p = 0;
  for (int g = 0; g < num_xsgm; ++g) {
    wk_uv_p[g] = nullptr;
    wk_uv_num_p[g] = 0;
  }
  auto fail = [&](const char* msg) {
    Release(num_xsgm, wk_uv_p, wk_uv_num_p);
    return BdgFailSts(snap, msg, -10);
  };
  if (num_xsgm <= 0) return 0;
  // A line segment: its two ends are the whole array.
  if (crv_p->ltyp == YLSEG) {
    double* a = static_cast<double*>(WmAllcWk(Bytes(4)));
    if (a == nullptr) return fail("*uv_ary_pp alloc error");
    const double* last = cp_p + 3 * nsgm * m;
    a[0] = cp_p[0];
    a[1] = cp_p[1];
    a[2] = last[0];
    a[3] = last[1];
    *uv_ary_pp = a;
    *uv_num_p = 2;
    *uv_grp_num_p = 1;
    uv_grp_p[0] = 0;
    uv_grp_p[1] = 2;
    return 0;
  }
  // The samples of each picked segment in an array of its own.
  for (int g = 0; g < num_xsgm; ++g) {
    const int k = xsgm_p[g];
    const int ndiv = Divisions(srf_p, crv_p, m, cp_p, k, apx_tol, false, snap);
    double* a = static_cast<double*>(
        WmAllcWk(WmSizAry(2 * (static_cast<std::int64_t>(ndiv) + 1), sizeof(double))));
    if (a == nullptr) return fail("uv_alloc_p alloc error");
    wk_uv_p[g] = a;
    wk_uv_num_p[g] = ndiv + 1;
    const double* p = cp_p + 3 * (k - 1) * m;
    const double* q = cp_p + 3 * k * m;
    a[0] = p[0];
    a[1] = p[1];
    const double t0 = brk_p[k - 1];
    const double h = (brk_p[k] - t0) / ndiv;
    for (int i = 1; i < ndiv; ++i) {
      double val[9];
      if (yvcv00(crv_p->bcrv_p, t0 + i * h, 0, val) != 0) {
        // A sample off the curve's expression: the chord point stands in.
        for (int c = 0; c < 2; ++c) val[c] = p[c] + (q[c] - p[c]) * i / ndiv;
      }
      a[2 * i] = val[0];
      a[2 * i + 1] = val[1];
    }
    a[2 * ndiv] = q[0];
    a[2 * ndiv + 1] = q[1];
  }
  // One segment: its array is the result.
  if (num_xsgm == 1) {
    *uv_ary_pp = wk_uv_p[0];
    *uv_num_p = wk_uv_num_p[0];
    *uv_grp_num_p = 1;
    uv_grp_p[0] = 0;
    uv_grp_p[1] = wk_uv_num_p[0];
    wk_uv_p[0] = nullptr;
    wk_uv_num_p[0] = 0;
    return 0;
  }
  // Several: joined, neighbours sharing their common point once.
  return Join(num_xsgm, xsgm_p, wk_uv_p, wk_uv_num_p, uv_num_p, uv_ary_pp, uv_grp_num_p,
              uv_grp_p, snap);
}

namespace {

// Inversion of one sample of a space boundary segment onto the surface.
struct SpaceSeg {
  const YBsrf* bsrf;
  const double* tol;
  const double* smp;         // samples, 3 doubles each
  const int* st_prd;         // 0 in a direction where the surface is periodic
  const double* period;
  bool snap;
};

// uv moved by whole periods, in each periodic direction, to within half a
// period of ref: a sample found over the whole surface may lie a period
// away from its neighbour across the seam, which would draw a line over the
// whole area.
void NearPeriod(const SpaceSeg& sg, const double* ref, double* uv) {
  zqUvNearPeriod(sg.st_prd, sg.period, ref, uv);
}

// uv of sample i searched from iuv; a result farther than 10 tol[0] is
// searched again over the whole surface, whose answer is taken when it has
// one. 0; -9; -10.
int InvertNear(const SpaceSeg& sg, int i, const double* iuv, double* uv) {
  double spnt[3];
  double dist = 0.0;
  int io = 0;
  const double* pnt = sg.smp + 3 * i;
  if (yvsp11(sg.bsrf, pnt, iuv, sg.tol, uv, spnt, &dist, &io) < 0)
    return BdgFailSts(sg.snap, "yvsp11 error", -9);
  if (dist > 10.0 * sg.tol[0]) {
    double guv[2];
    const int st = yvsp10(sg.bsrf, pnt, sg.tol, guv, spnt, &dist, &io);
    if (st == -10) return BdgFailSts(sg.snap, "yvsp10 error", -10);
    if (st >= 0) uv[0] = guv[0], uv[1] = guv[1];
  }
  NearPeriod(sg, iuv, uv);
  return 0;
}

// uv of sample i over the whole surface. 0; -9; -10.
int InvertFar(const SpaceSeg& sg, int i, double* uv) {
  double spnt[3];
  double dist = 0.0;
  int io = 0;
  const int st = yvsp10(sg.bsrf, sg.smp + 3 * i, sg.tol, uv, spnt, &dist, &io);
  if (st < 0) return BdgFailSts(sg.snap, "yvsp10 error", st == -10 ? -10 : -9);
  return 0;
}

// A new packet for sample i at uv, linked by mode next to ref. 0; -9; -10.
int Link(YUvPktHead* head, int i, const double* uv, int mode, YUvPkt* ref, YUvPkt** pkt_pp,
         bool snap) {
  YUvPkt* pkt = nullptr;
  if (ysuvFg(head, &pkt) != 0) return BdgFailSts(snap, "ysuvFg error", -9);
  pkt->uv[0] = uv[0];
  pkt->uv[1] = uv[1];
  pkt->uv[2] = 0.0;
  pkt->dummy = i;
  if (ysuvFa(head, pkt, mode, ref, 1) != 0) return BdgFailSts(snap, "ysuvFa error", -9);
  if (pkt_pp != nullptr) *pkt_pp = pkt;
  return 0;
}

// Whether pnt is one of the singular points.
bool Singular(const double* pnt, int num_sing, const double* sing_pnt, const double* tol) {
  for (int s = 0; s < num_sing; ++s)
    if (zkpp00(3, pnt, sing_pnt + 3 * s, tol) == 0) return true;
  return false;
}

// An end of a segment lying on a pole takes its ambiguous coordinate from
// its neighbour's uv.
void PoleFix(int poleu, int polev, const double* near_uv, double* uv, bool snap) {
  if (poleu != YNONE) {
    uv[1] = near_uv[1];
    if (snap) Bdgsnp("** huv[1] 補正 **", "E", uv, 2, 2);
  } else if (polev != YNONE) {
    uv[0] = near_uv[0];
    if (snap) Bdgsnp("** huv[0] 補正 **", "E", uv, 2, 2);
  }
}

// Refinement of a segment's chain: samples are put in between until every
// gap either joins neighbouring samples or, off circles and ellipses, its
// uv midpoint lies on the sampled curve within apx_tol.  0, or the status.
int Refine(const SpaceSeg& sg, YUvPktHead* head, bool conic, int max_uv_num, double apx_tol) {
  const bool snap = sg.snap;
  const int idx_last = max_uv_num - 1;
  double huv[2];
  int st = 0;
  YUvPkt* q1 = head->start_p;
  YUvPkt* q2 = q1->next_p;
  for (int step = 0; step < 2 * max_uv_num && q2 != nullptr; ++step) {
    if (snap) BdgSnpVal("** stage **", "%d", step);
    const int i1 = q1->dummy;
    const int i2 = q2->dummy;
    if (i2 == i1 + 1) {
      if (i2 == idx_last) {
        if (snap) BdgSnpLin("** (1) 最終区間 **");
        break;
      }
      q1 = q2;
      q2 = q2->next_p;
      continue;
    }
    if (!conic) {
      const double muv[2] = {(q1->uv[0] + q2->uv[0]) / 2.0, (q1->uv[1] + q2->uv[1]) / 2.0};
      double val[3];
      double nrm[3];
      if (yvsf00(sg.bsrf, muv, 0, val, nrm) < 0) return BdgFailSts(snap, "yvsf00 error", -9);
      double hp[3];
      double hsgt = 0.0;
      double hd = 0.0;
      if (znplE0(3, val, max_uv_num, sg.smp, hp, &hsgt, &hd) != 0)
        return BdgFailSts(snap, "znplE0 error", -9);
      if (hd <= apx_tol) {
        if (i2 == idx_last) {
          if (snap) BdgSnpLin("** (2) 最終区間 **");
          break;
        }
        q1 = q2;
        q2 = q2->next_p;
        continue;
      }
    }
    const int ih = (i1 + i2) / 2;
    if (snap) BdgSnpVal("** 登録ｕｖ点 index **", "%d", ih);
    if ((st = InvertNear(sg, ih, q1->uv, huv)) != 0) return st;
    if (snap) Bdgsnp("** 中間点 **", "E", huv, 2, 2);
    if ((st = Link(head, ih, huv, 1, q1, &q2, snap)) != 0) return st;
  }
  return 0;
}

// A line segment (from cp0 to cp1) on a plane: the projections of its
// ends as one group.  0, or -10.
int PlaneSegment(const YBsrf* bsrf, const double* cp1, const double* cp0, int* uv_num_p,
                 double** uv_ary_pp, int* uv_grp_num_p, int* uv_grp_p, bool snap) {
  const auto* pa = static_cast<const YPlnAtr*>(bsrf->attribute_u);
  double* a = static_cast<double*>(WmAllcWk(Bytes(4)));
  if (a == nullptr) return BdgFailSts(snap, "*uv_ary_pp alloc error", -10);
  const double* ends[2] = {cp0, cp1};
  for (int e = 0; e < 2; ++e) {
    double d[3];
    for (int c = 0; c < 3; ++c) d[c] = ends[e][c] - pa->pnt[c];
    a[2 * e] = zqDot(3, d, pa->base_x);
    a[2 * e + 1] = zqDot(3, d, pa->base_y);
  }
  *uv_ary_pp = a;
  *uv_num_p = 2;
  *uv_grp_num_p = 1;
  uv_grp_p[0] = 0;
  uv_grp_p[1] = 2;
  return 0;
}

// uv moved by whole periods, in each periodic direction, into the
// parameter area.
void IntoArea(const YParea* area, const int* st_prd, const double* period, double* uv) {
  const double lo[2] = {area->su, area->sv};
  const double hi[2] = {area->eu, area->ev};
  for (int d = 0; d < 2; ++d) {
    double out = uv[d];
    if (st_prd[d] == 0 && zbpr00(lo[d], hi[d], uv[d], period[d], 0, 1e-6, &out) >= 0) uv[d] = out;
  }
}

// The chain's uv points as a new array *a_p of *n_p points.  0, or -10.
int ChainArray(const YUvPktHead* head, double** a_p, int* n_p) {
  const int num = head->num_uv;
  double* a =
      static_cast<double*>(WmAllcWk(WmSizAry(2 * static_cast<std::int64_t>(num), sizeof(double))));
  if (a == nullptr) return -10;
  int n = 0;
  for (YUvPkt* c = head->start_p; c != nullptr && n < num; c = c->next_p, ++n) {
    a[2 * n] = c->uv[0];
    a[2 * n + 1] = c->uv[1];
  }
  *a_p = a;
  *n_p = n;
  return 0;
}

}  // namespace

int yspr11E2(YSrf* srf_p, int* st_prd, double* period, int num_sing, double* sing_pnt, int poleu,
             int polev, YCrv* crv_p, int m, int ncp, int nsgm, double* brk_p, double* cp_p,
             int num_xsgm, int* xsgm_p, double apx_tol, const double* tol, int* uv_num_p,
             double** uv_ary_pp, int* uv_grp_num_p, int* uv_grp_p, double** wk_uv_p,
             int* wk_uv_num_p) {
  BDG_TRACE(60921, "yspr11E2");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("m", "%d", m);
    BdgSnpVal("ncp", "%d", ncp);
    BdgSnpVal("nsgm", "%d", nsgm);
    BdgSnpVal("num_xsgm", "%d", num_xsgm);
    if (num_xsgm > 0) Bdgsnp("xsgm_p", "D", xsgm_p, num_xsgm, 10);
    BdgSnpVal("apx_tol", "%E", apx_tol);
  }
  *uv_num_p = 0;
  *uv_ary_pp = nullptr;
  *uv_grp_num_p = 0;
  for (int g = 0; g < num_xsgm; ++g) {
    wk_uv_p[g] = nullptr;
    wk_uv_num_p[g] = 0;
  }
  if (num_xsgm <= 0) return 0;
  const YBsrf* bsrf = srf_p->bsrf_p;
  // A line segment on a plane: the projections of its ends.
  if (crv_p->ltyp == YLSEG && bsrf->styp == YBPLANE) {
    return PlaneSegment(bsrf, cp_p + 3 * nsgm * m, cp_p, uv_num_p, uv_ary_pp, uv_grp_num_p,
                        uv_grp_p, snap);
  }
  const YeCtyp ctyp = crv_p->bcrv_p->ctyp;
  const bool conic = ctyp == YBCIRCLE || ctyp == YBELLIPS;
  const YParea* area = srf_p->parea_p;
  double local[30];
  double* smp = nullptr;
  YUvPktHead* head = nullptr;
  auto drop = [&]() {
    if (head != nullptr) ysuvFf(head);
    head = nullptr;
    if (smp != nullptr && smp != local) WmFreeWk(smp);
    smp = nullptr;
  };
  auto fail = [&](int st) {
    drop();
    Release(num_xsgm, wk_uv_p, wk_uv_num_p);
    return st;
  };
  for (int g = 0; g < num_xsgm; ++g) {
    const int k = xsgm_p[g];
    const int ndiv = Divisions(srf_p, crv_p, m, cp_p, k, apx_tol, true, snap);
    const int max_uv_num = ndiv + 1;
    if (snap) BdgSnpVal("** max_uv_num **", "%d", max_uv_num);
    smp = max_uv_num <= 10 ? local
                           : static_cast<double*>(WmAllcWk(WmSizAry(
                                 3 * static_cast<std::int64_t>(max_uv_num), sizeof(double))));
    if (smp == nullptr) return fail(BdgFailSts(snap, "wk_apx_p alloc error", -10));
    const double* p = cp_p + 3 * (k - 1) * m;
    const double* q = cp_p + 3 * k * m;
    const double t0 = brk_p[k - 1];
    const double h = (brk_p[k] - t0) / ndiv;
    for (int c = 0; c < 3; ++c) smp[c] = p[c], smp[3 * ndiv + c] = q[c];
    for (int i = 1; i < ndiv; ++i) {
      double val[9];
      if (yvcv00(crv_p->bcrv_p, t0 + i * h, 0, val) != 0)
        for (int c = 0; c < 3; ++c) val[c] = p[c] + (q[c] - p[c]) * i / ndiv;
      for (int c = 0; c < 3; ++c) smp[3 * i + c] = val[c];
    }
    if (ysuvFi(&head) != 0) return fail(BdgFailSts(snap, "ysuvFi error", -10));
    const SpaceSeg sg{bsrf, tol, smp, st_prd, period, snap};
    const int idx_mid = (max_uv_num - 1) / 2;
    const int idx_last = max_uv_num - 1;
    if (snap) BdgSnpVal("** idx_mid **", "%d", idx_mid);
    // The middle sample, over the whole surface, into the parameter area.
    double huv_mid[2];
    int st = InvertFar(sg, idx_mid, huv_mid);
    if (st != 0) return fail(st);
    if (snap) Bdgsnp("** 中央点 **", "E", smp + 3 * idx_mid, 3, 3);
    if (area != nullptr) IntoArea(area, st_prd, period, huv_mid);
    // A segment that goes on from the previous one starts at its end: the
    // middle is taken to the same side of the seam.
    const bool follows = g > 0 && k == xsgm_p[g - 1] + 1;
    if (follows) NearPeriod(sg, wk_uv_p[g - 1] + 2 * (wk_uv_num_p[g - 1] - 1), huv_mid);
    if (snap) Bdgsnp("** huv_mid **", "E", huv_mid, 2, 2);
    YUvPkt* mid = nullptr;
    if ((st = Link(head, idx_mid, huv_mid, 0, nullptr, &mid, snap)) != 0) return fail(st);
    // Start of the segment.
    double huv[2];
    const bool sing_s = k == 1 && Singular(p, num_sing, sing_pnt, tol);
    if (snap) BdgSnpVal("** same_sing (始点) **", "%d", sing_s ? 1 : 0);
    if (sing_s) {
      // The neighbour of a pole end fixes the end's free coordinate; the
      // middle sample is not linked twice.
      double nuv[2] = {huv_mid[0], huv_mid[1]};
      if (idx_mid != 1) {
        if ((st = InvertFar(sg, 1, nuv)) != 0) return fail(st);
        NearPeriod(sg, huv_mid, nuv);
        if ((st = Link(head, 1, nuv, 0, nullptr, nullptr, snap)) != 0) return fail(st);
      }
      if (snap) Bdgsnp("** 始点の次 **", "E", nuv, 2, 2);
      if ((st = InvertNear(sg, 0, nuv, huv)) != 0) return fail(st);
      PoleFix(poleu, polev, nuv, huv, snap);
    } else if (!follows) {
      if ((st = InvertNear(sg, 0, huv_mid, huv)) != 0) return fail(st);
    } else {
      const double* prev = wk_uv_p[g - 1] + 2 * (wk_uv_num_p[g - 1] - 1);
      huv[0] = prev[0], huv[1] = prev[1];
    }
    if (snap) Bdgsnp("** 始点 **", "E", huv, 2, 2);
    if ((st = Link(head, 0, huv, 0, nullptr, nullptr, snap)) != 0) return fail(st);
    // End of the segment.
    const bool sing_e = k == nsgm && Singular(q, num_sing, sing_pnt, tol);
    if (snap) BdgSnpVal("** same_sing (終点) **", "%d", sing_e ? 1 : 0);
    if (sing_e) {
      double nuv[2] = {huv_mid[0], huv_mid[1]};
      if (idx_mid != idx_last - 1) {
        if ((st = InvertFar(sg, idx_last - 1, nuv)) != 0) return fail(st);
        NearPeriod(sg, huv_mid, nuv);
        if ((st = Link(head, idx_last - 1, nuv, 2, nullptr, nullptr, snap)) != 0)
          return fail(st);
      }
      if (snap) Bdgsnp("** 終点の前 **", "E", nuv, 2, 2);
      if ((st = InvertNear(sg, idx_last, nuv, huv)) != 0) return fail(st);
      PoleFix(poleu, polev, nuv, huv, snap);
    } else if ((st = InvertNear(sg, idx_last, huv_mid, huv)) != 0) {
      return fail(st);
    }
    if (snap) Bdgsnp("** 終点 **", "E", huv, 2, 2);
    if ((st = Link(head, idx_last, huv, 2, nullptr, nullptr, snap)) != 0) return fail(st);
    if ((st = Refine(sg, head, conic, max_uv_num, apx_tol)) != 0) return fail(st);
    // The chain's uv points become the segment's array.
    if (ChainArray(head, &wk_uv_p[g], &wk_uv_num_p[g]) != 0) {
      return fail(BdgFailSts(snap, "WmAllcWk error for uv_alloc_p", -10));
    }
    const int fst = ysuvFf(head);
    head = nullptr;
    if (fst != 0) return fail(BdgFailSts(snap, "ysuvFf error", -9));
    if (smp != local) WmFreeWk(smp);
    smp = nullptr;
  }
  const int st = Join(num_xsgm, xsgm_p, wk_uv_p, wk_uv_num_p, uv_num_p, uv_ary_pp, uv_grp_num_p,
                      uv_grp_p, snap);
  if (st == 0 && snap) {
    BdgSnpVal("uv_num", "%d", *uv_num_p);
    Bdgsnp("uv_ary", "E", *uv_ary_pp, 2 * *uv_num_p, 2);
    BdgSnpVal("uv_grp_num", "%d", *uv_grp_num_p);
    Bdgsnp("uv_grp", "D", uv_grp_p, 2 * *uv_grp_num_p, 2);
    BdgSnpVal("status", "%d", st);
  }
  return st;
}
