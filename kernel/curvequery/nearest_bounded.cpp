// The nearest point of a bounded curve inside its range: the base curve's
// nearest point when it lies in the range, else the perpendicular feet in
// the range against the range ends; and the end flag of a point on a curve.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/curvequery/bounded_internal.h"
#include "kernel/curvequery/feet_internal.h"
#include "kernel/curvequery/nearest_internal.h"
#include "kernel/curvequery/ybounded.h"
#include "kernel/curvequery/ynearest.h"

namespace {

YPcData* FirstDatum(YHead* head) {
  return static_cast<YPcData*>(head->common_p[0].start_chain_p->data_p_p);
}

// The parameters of the two ends (start, end in the curve's direction) of
// a free curve; false for a bad range flag.
bool FreeEnds(const YCrv* crv, double* t1, double* t2) {
  const YaPrmRange* r = crv->prm_range_p;
  const YCrvExp* e = crv->bcrv_p->crv_exp_p;
  const double b0 = e->bspl_ary_p->brk_p[0];
  const double bn = e->bspl_ary_p->brk_p[e->nsgm];
  switch (r->range_flag) {
    case YALL: *t1 = b0; *t2 = bn; return true;
    case YRALL: *t1 = bn; *t2 = b0; return true;
    case YBND: *t1 = r->ts; *t2 = r->te; return true;
    case YUBND: *t1 = b0; *t2 = r->te; return true;
    case YRUBND: *t1 = r->ts; *t2 = b0; return true;
    case YLBND: *t1 = r->ts; *t2 = bn; return true;
    case YRLBND: *t1 = bn; *t2 = r->te; return true;
    default: return false;
  }
}

// After the feet and the range ends of a free curve are compared: a point
// of the range nearer than the answer in the first datum (a corner at a
// break, which is no foot, or a foot the foot search passed by) replaces
// it, with the foot flag in *status_p and the end flag of the point. 0;
// -10 memory; -9 a range inquiry or an evaluation failed.
int NearerInRange(int dim, const double* point, const YCrv* crv_p, const double* tol,
                  double* dist_p, int* status_p, YHead* head) {
  if (!(*dist_p > 1e-6)) return 0;
  double si = 0.0, ei = 0.0;
  if (yicv03(crv_p, &si, &ei) != 0) return -9;
  if (!(ei > si)) return 0;
  const YCrvExp* e = crv_p->bcrv_p->crv_exp_p;
  YPcData* datum = FirstDatum(head);
  double hpnt[3], ht = datum->t, hdist = *dist_p, dvec[3];
  int term = 1;
  YnpcSegStore st;
  int rc = st.Take(e);
  if (rc == 0 && YnpcScanSpans(e, dim, point, si, ei, 8, st.eval, st.cp, hpnt, &ht, &hdist,
                               dvec, &term) != 0)
    rc = -9;
  int hstat = *status_p;
  if (rc == 0 && term == 0 && YnpcFootFlag(e, dim, ht, dvec, hdist, tol, st.eval, &hstat) != 0)
    rc = -9;
  st.Release();
  if (rc != 0 || term != 0) return rc;
  BdgSnpLin("より近い点を採用");
  for (int i = 0; i < 3; ++i) datum->point[i] = hpnt[i];
  datum->t = ht;
  datum->ends_flag = static_cast<YeEndsf>(ywponseA1(crv_p, hpnt, tol[0]));
  *dist_p = hdist;
  *status_p = hstat;
  return 0;
}

}  // namespace

int ywponseA1(const YCrv* crv_p, const double* point, double tol) {
  BDG_TRACE(61456, "ywponseA1");
  const int bdim = crv_p->bcrv_p->dim;
  const double t2 = tol * tol;
  int result = YOFF;
  auto test = [&](int end, int flag) {
    double p[3] = {0.0, 0.0, 0.0};
    // Only a point yvtp00 wrote is compared (no end on an open side).
    const int st = yvtp00(crv_p, end, p);
    if (st < 0 || st == 2) return;
    if (zqDist2(bdim, p, point) < t2) result = flag;
  };
  const bool free_curve = crv_p->ltyp == YFREE;
  switch (crv_p->prm_range_p->range_flag) {
    case YALL:
    case YRALL:
      if (free_curve) {
        test(0, YSON);
        test(1, YEON);
      }
      break;
    case YUBND:
    case YRLBND:
      if (free_curve) test(0, YSON);
      test(1, YEON);
      break;
    case YRUBND:
    case YLBND:
      if (free_curve) test(1, YEON);
      test(0, YSON);
      break;
    default:
      test(0, YSON);
      test(1, YEON);
      break;
  }
  return result;
}

int ynpcD0(int dim, const double* point, const YCrv* crv_p, const double* tol, double* dist_p,
           int* status_p, YHead** pc_head_p) {
  BDG_TRACE(60581, "ynpcD0");
  *pc_head_p = nullptr;
  double hpnt[3], ht = 0.0;
  int st = ynpc10(dim, point, crv_p->bcrv_p, tol, hpnt, &ht, dist_p, status_p);
  if (st < 0) {
    BdgSnpLin("ynpc10 でエラー");
    BdgErrSts(st);
    return st;
  }
  double t = 0.0;
  st = yicv04(crv_p, ht, &t);
  if (st < 0) {
    BdgSnpLin("yicv04 でエラー");
    BdgErrSts(-9);
    return -9;
  }
  if (st > 0) {
    BdgSnpLin("線定義区間外");
    return 1;
  }
  if (ywponcvA1(crv_p, 1, hpnt, &t, tol[0], pc_head_p) < 0) {
    *pc_head_p = nullptr;
    BdgSnpLin("ywponcvA1 でエラー");
    BdgErrSts(-9);
    return -9;
  }
  return 0;
}

int ynpcA0(int dim, const double* point, const YCrv* crv_p, const double* tol, double* dist_p,
           YHead** pc_head_p) {
  BDG_TRACE(61151, "ynpcA0");
  auto fail = [](int status, const char* text) {
    if (text != nullptr) BdgSnpLin(text);
    BdgErrSts(status);
    return status;
  };
  double tc[2] = {0.0, 0.0};
  double pc[2][3] = {{0.0, 0.0, 0.0}, {0.0, 0.0, 0.0}};
  int n = 0;
  if (ynpcB0(dim, crv_p, &tc[0], &tc[1], pc[0], pc[1]) == 0) {
    n = 2;
  } else {
    const YaPrmRange* r = crv_p->prm_range_p;
    auto end_point = [&](int end, double t, const char* text) {
      if (yvtp00(crv_p, end, pc[n]) != 0) return fail(-30, text);
      tc[n++] = t;
      return 0;
    };
    int st = 0;
    switch (r->range_flag) {
      case YBND:
        st = end_point(0, r->ts, " yvtp00() YBND ts error ");
        if (st == 0) st = end_point(1, r->te, " yvtp00() YBND te error ");
        break;
      case YUBND: st = end_point(1, r->te, " yvtp00() YUBND error "); break;
      case YRUBND: st = end_point(0, r->ts, " yvtp00() YRUBND error "); break;
      case YLBND: st = end_point(0, r->ts, " yvtp00() YLBND error "); break;
      case YRLBND: st = end_point(1, r->te, " yvtp00() YRLBND error "); break;
      default: return fail(-9, nullptr);
    }
    if (st != 0) return st;
  }
  int k = 0;
  if (n == 1) {
    *dist_p = std::sqrt(zqDist2(dim, pc[0], point));
  } else {
    const double d1 = zqDist2(dim, pc[0], point);
    const double d2 = zqDist2(dim, pc[1], point);
    k = d2 > d1 ? 0 : 1;
    *dist_p = std::sqrt(k == 0 ? d1 : d2);
  }
  const int st = ywponcvA1(crv_p, 1, pc[k], &tc[k], tol[0], pc_head_p);
  if (st != 0) {
    *pc_head_p = nullptr;
    return fail(st, " ywponcvA1 alloc error ");
  }
  return 0;
}

int ynpcA1(int dim, const double* point, const YCrv* crv_p, const double* tol, double* dist_p,
           int* status_p, YHead** pc_head_p) {
  BDG_TRACE(61152, "ynpcA1");
  auto fail = [](int status, const char* text) {
    if (text != nullptr) BdgSnpLin(text);
    BdgErrSts(status);
    return status;
  };
  double t1 = 0.0, t2 = 0.0;
  if (!FreeEnds(crv_p, &t1, &t2)) return fail(-9, "ﾚﾝｼﾞ･ﾌﾗｸﾞ不正");
  const YBcrv* b = crv_p->bcrv_p;
  double p1[3], p2[3];
  if (*status_p != 0) {
    BdgSnpLin("垂線の足なし");
    if (yvcv00(b, t1, 0, p1) < 0) return fail(-30, " yvcv00() pnt1 error ");
    if (yvcv00(b, t2, 0, p2) < 0) return fail(-30, " yvcv00() pnt2 error ");
    const double d1 = zqDist2(dim, p1, point), d2 = zqDist2(dim, p2, point);
    const bool first = d2 > d1;
    *dist_p = std::sqrt(first ? d1 : d2);
    const double t = first ? t1 : t2;
    const int st = ywponcvA1(crv_p, 1, first ? p1 : p2, &t, tol[0], pc_head_p);
    if (st != 0) {
      *pc_head_p = nullptr;
      return fail(st, nullptr);
    }
    return 0;
  }
  BdgSnpLin("垂線の足あり");
  YPcData* datum = FirstDatum(*pc_head_p);
  const int perp_f = datum->ends_flag;
  double d1 = 0.0, d2 = 0.0;
  if (perp_f != YSON) {
    if (yvcv00(b, t1, 0, p1) < 0) return fail(-30, " yvcv00() pnt1 error ");
    d1 = zqDist2(dim, p1, point);
  }
  if (perp_f != YEON) {
    if (yvcv00(b, t2, 0, p2) < 0) return fail(-30, " yvcv00() pnt2 error ");
    d2 = zqDist2(dim, p2, point);
  }
  int term = 0;
  if (perp_f == YSON) {
    term = 2;
  } else if (perp_f == YEON) {
    term = 1;
  } else {
    term = d2 > d1 ? 1 : 2;
  }
  const double dend = std::sqrt(term == 1 ? d1 : d2);
  if (*dist_p > dend) {
    BdgSnpLin("端点採用");
    const double* p = term == 1 ? p1 : p2;
    for (int i = 0; i < 3; ++i) datum->point[i] = p[i];
    datum->t = term == 1 ? t1 : t2;
    datum->ends_flag = static_cast<YeEndsf>(ywponseA1(crv_p, p, tol[0]));
    *dist_p = dend;
    *status_p = 1;
  } else {
    BdgSnpLin("垂点採用");
  }
  return 0;
}

int yhpc00(int dim, const double* point, const YCrv* crv_p, int ip_flag, const double* ip,
           const double* tol, int max_num, YHead** head_p) {
  BDG_TRACE(61130, "yhpc00");
  auto fail = [](int status, const char* text) {
    BdgSnpLin(text);
    BdgErrSts(status);
    return status;
  };
  if (ip_flag != 0) max_num = 1;
  if (dim != 2 && dim != 3) return fail(-1, " 次元が２または３でない　error");
  if (ip_flag != 0 && ip_flag != 1) return fail(-2, " 初期フラグが０または１ではない　error");
  if (ip_flag == 0 && max_num <= 0)
    return fail(-3, " 初期フラグが０のとき生成データの最大数が０　error");
  if (tol[0] < 0.0 || tol[1] < 0.0) return fail(-4, " 入力許容誤差が負　error");
  if (dim == 3 && crv_p->bcrv_p->dim == 2)
    return fail(-40, " ３次元指定で２次元線が入力された　error");
  if (yicv00(crv_p) != 0)
    return fail(-50, " 入力された線形式は現在サポートされていない　error");
  if (bdg_trc.snapping()) WmSnpCrv(bdg_trc.id(), "crv_p", crv_p);
  const YBcrv* b = crv_p->bcrv_p;
  int st = 0;
  switch (b->ctyp) {
    case YBLINE: st = yhpcAa(dim, point, crv_p, ip_flag, ip, tol, max_num, head_p); break;
    case YBCIRCLE: {
      const auto* c = static_cast<const YCirAtr*>(b->attribute_u);
      bool flat = true;
      if (dim == 2 && b->dim == 3) {
        const double nrm[3] = {c->base_x[1] * c->base_y[2] - c->base_x[2] * c->base_y[1],
                               c->base_x[2] * c->base_y[0] - c->base_x[0] * c->base_y[2],
                               c->base_x[0] * c->base_y[1] - c->base_x[1] * c->base_y[0]};
        const double z[3] = {0.0, 0.0, 1.0};
        flat = zkvt00(3, nrm, z, tol[1]) == 0;
      }
      st = flat ? yhpcAb(dim, point, crv_p, ip_flag, ip, tol, max_num, head_p)
                : yhpcAz(dim, point, crv_p, ip_flag, ip, tol, max_num, head_p);
      break;
    }
    default: st = yhpcAz(dim, point, crv_p, ip_flag, ip, tol, max_num, head_p); break;
  }
  if (st < 0) BdgErrSts(st);
  return st;
}

int ynpc00Dx(int dim, const double* point, const YCrv* crv_p, const double* tol, double* dist_p,
             int* status_p, YHead** pc_head_p) {
  BDG_TRACE(66211, "ynpc00Dx");
  auto fail = [](int status, const char* text) {
    BdgSnpLin(text);
    BdgErrSts(status);
    return status;
  };
  *pc_head_p = nullptr;
  if (crv_p == nullptr) return fail(-1, "crv_p is NULL");
  if (crv_p->bcrv_p == nullptr) return fail(-1, "bcrv_p is NULL");
  if (crv_p->bcrv_p->ctyp != YBFCRV) return fail(-1, "ctyp is not YBFCRV");
  if (crv_p->bcrv_p->crv_exp_p == nullptr) return fail(-1, "crv_exp_p is NULL");
  double si = 0.0, ei = 0.0;
  if (yicv03(crv_p, &si, &ei) != 0) return fail(-1, "yicv03 error status");
  double hpnt[3], ht = 0.0, dvec[3];
  int termstat = 0;
  int st = ynpcDy(dim, point, crv_p->bcrv_p->crv_exp_p, si, ei, tol, hpnt, &ht, dist_p, dvec,
                  status_p, &termstat);
  if (st < 0) return fail(st == -10 ? -10 : -30, "ynpcDy error status");
  st = ywponcvA1(crv_p, 1, hpnt, &ht, tol[0], pc_head_p);
  if (st < 0) {
    *pc_head_p = nullptr;
    return fail(st == -10 ? -10 : -30, "ywponcvA1 error status");
  }
  return 0;
}

int ynpc00(int dim, const double* point, const YCrv* crv_p, const double* tol, double* dist_p,
           int* status_p, YHead** pc_head_p) {
  BDG_TRACE(61150, "ynpc00");
  const bool snap = bdg_trc.snapping();
  *pc_head_p = nullptr;
  // A failure hands nothing out: a foot list made before it is freed.
  auto fail = [&](int status, const char* text) {
    if (*pc_head_p != nullptr) {
      WmFreeCn(*pc_head_p);
      *pc_head_p = nullptr;
    }
    if (text != nullptr) BdgSnpLin(text);
    BdgErrSts(status);
    return status;
  };
  if (dim != 2 && dim != 3) return fail(-1, " dim error ");
  if (!(tol[0] > 0.0)) return fail(-2, " tol error ");
  if (!ykrcIn(point, dim)) return fail(-30, " point not finite ");
  const YBcrv* b = crv_p->bcrv_p;
  if (dim == 3 && b->dim != 3) return fail(-40, " dim == 3, crv_p->bcrv_p->dim != 3 error ");
  if (snap) WmSnpCrv(bdg_trc.id(), "crv_p", crv_p);
  auto done = [&](int status) {
    if (status < 0) return fail(status, nullptr);
    // Input beyond the safe range may overflow: no answer rather than NaN.
    const YChain* c = *pc_head_p != nullptr ? (*pc_head_p)->common_p[0].start_chain_p : nullptr;
    const auto* d = c != nullptr ? static_cast<const YPcData*>(c->data_p_p) : nullptr;
    if (!ykrcFin(dist_p, 1) || (d != nullptr && (!ykrcFin(d->point, 3) || !ykrcFin(&d->t, 1))))
      return fail(-30, " result not finite ");
    if (snap && *pc_head_p != nullptr) WmSnpHead(bdg_trc.id(), "pc_head_p", *pc_head_p, 15);
    return status;
  };
  const YCrvExp* e = b->crv_exp_p;
  if (crv_p->ltyp == YFREE && (e->m > 30 || e->unimlt != e->m || e->rat == YRAT)) {
    const int st = ynpc00Dx(dim, point, crv_p, tol, dist_p, status_p, pc_head_p);
    if (st < 0) return fail(st == -10 ? -10 : -30, "ynpc00Dx error status");
    return done(0);
  }
  int st = ynpcD0(dim, point, crv_p, tol, dist_p, status_p, pc_head_p);
  if (st < 0) return fail(st == -1 ? -2 : st, "ynpcD0 でエラー");
  if (st == 0) return done(0);
  if (b->ctyp == YBLINE) {
    st = ynpcA0(dim, point, crv_p, tol, dist_p, pc_head_p);
    if (st != 0) return fail(st, nullptr);
    *status_p = 1;
    if (tol[0] > *dist_p) {
      *status_p = 0;
    } else {
      const YPcData* d = FirstDatum(*pc_head_p);
      double v[3] = {0.0, 0.0, 0.0}, len = 0.0, unit[3];
      for (int i = 0; i < dim; ++i) v[i] = point[i] - d->point[i];
      const auto* lin = static_cast<const YLinAtr*>(b->attribute_u);
      if (zqvt04(dim, v, &len, unit) == 0 && zkvt02(dim, unit, lin->drc_vec, tol[1]) == 0)
        *status_p = 0;
    }
    return done(0);
  }
  st = yhpc00(dim, point, crv_p, 1, point, tol, 1, pc_head_p);
  if (st == -10) return fail(-10, " yhpc00() alloc error ");
  if (st != 0 && st != 1) return fail(-30, " yhpc00() error ");
  if (st == 1) {
    *pc_head_p = nullptr;
    *status_p = 1;
    if (b->ctyp != YBFCRV) return done(ynpcA0(dim, point, crv_p, tol, dist_p, pc_head_p));
    st = ynpcA1(dim, point, crv_p, tol, dist_p, status_p, pc_head_p);
    if (st == 0) st = NearerInRange(dim, point, crv_p, tol, dist_p, status_p, *pc_head_p);
    return done(st);
  }
  YPcData* foot = FirstDatum(*pc_head_p);
  *status_p = 0;
  *dist_p = zqDist2(dim, foot->point, point);
  if (b->ctyp == YBFCRV) {
    *dist_p = std::sqrt(*dist_p);
    st = ynpcA1(dim, point, crv_p, tol, dist_p, status_p, pc_head_p);
    if (st == 0) st = NearerInRange(dim, point, crv_p, tol, dist_p, status_p, *pc_head_p);
    return done(st);
  }
  for (int end = 0; end < 2; ++end) {
    double p[3] = {0.0, 0.0, 0.0};
    const int vs = yvtp00(crv_p, end, p);
    if (vs < 0) return fail(-30, end == 0 ? " yvtp00() pnt1 error " : " yvtp00() pnt2 error ");
    if (vs != 0) continue;
    const double d2 = zqDist2(dim, p, point);
    if (d2 < *dist_p) {
      *dist_p = d2;
      *status_p = 1;
      for (int i = 0; i < 3; ++i) foot->point[i] = p[i];
      foot->t = end == 0 ? crv_p->prm_range_p->ts : crv_p->prm_range_p->te;
      foot->ends_flag = end == 0 ? YSON : YEON;
    }
  }
  *dist_p = std::sqrt(*dist_p);
  return done(0);
}
