// A complete free surface from the patch data of a non-rational
// Bezier-segmented B-spline surface: the forms of both directions decided
// from the grid, the degenerate edges checked and recorded, the knot
// vectors made from the break points, and the boundary loops of the
// directions that are not periodic.
#include <cstdio>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"

namespace {


// One edge of the grid: the control points first, first + stride, ...
struct Edge {
  int deg;
  int nsgm;
  const double* brk;
  int form;
  const double* first;
  int stride;
  int range_flag;            // YALL along the loop, YRALL against the grid
};

// The free curve through an edge's control points in increasing index, in a
// page of its own, with the edge's break points and their knots; the range
// flag tells the direction it runs in the loop. 0; -10 no block; -30 no
// knot vector (the curve is released).
int EdgeCurve(const Edge& e, YCrv** crv_pp) {
  *crv_pp = nullptr;
  const int ncp = e.deg * e.nsgm + 1;
  YCrv* c = WmPAlcFcvC(nullptr, 1, YBSPLARY, 3, e.deg, ncp, e.nsgm, YNRAT, YNO, e.form, e.deg);
  if (c == nullptr) return -10;
  c->ltyp = YFREE;
  c->prm_range_p->range_flag = static_cast<YeRangeFlag>(e.range_flag);
  c->prm_range_p->ts = 0.0;
  c->prm_range_p->te = 0.0;
  c->box_effect = YNEFFECT;
  c->crvpriv_p = nullptr;
  YBcrv* b = c->bcrv_p;
  b->ctyp = YBFCRV;
  b->dim = 3;
  b->attribute_u = nullptr;
  b->prm_form = YPRMEXP;
  b->crv_exp_p->ctyp = YBFCRV;
  YBsplAry* a = b->crv_exp_p->bspl_ary_p;
  for (int i = 0; i <= e.nsgm; ++i) a->brk_p[i] = e.brk[i];
  int nknot = 0;
  if (zbbs91(e.deg, e.nsgm, e.form, e.deg, a->brk_p, nullptr, ncp + e.deg + 1, a->knot_p,
             &nknot) < 0) {
    WmFreeCvC(c);
    return -30;
  }
  for (int i = 0; i < ncp; ++i) {
    const double* p = e.first + 3 * static_cast<long>(e.stride) * i;
    for (int k = 0; k < 3; ++k) a->bspl_cp_p[3 * i + k] = p[k];
  }
  *crv_pp = c;
  return 0;
}

// One piece of a loop: an edge curve, or the pole point of a point loop.
struct Piece {
  bool point;
  Edge edge;
  const double* pole;
};

// Failure messages of one boundary maker: the loop block, the curve block
// of a row and of a column edge, the knot vector.
struct LoopMsgs {
  const char* loops;
  const char* row_curve;
  const char* col_curve;
  const char* knots;
};

// Allocates nloop loops (forms and segment counts given) on the surface and
// fills their segments with the pieces in order. The segments filled before
// a failure keep their curves: the caller releases the whole surface.
int MakeLoops(bool snap, YSrf* srf, int nloop, const std::int32_t* form,
              const std::int32_t* nseg, const Piece* pieces, const LoopMsgs& msg) {
  YCbnd* loops = WmAllcCbSg(1, srf, nloop, form, nseg);
  if (loops == nullptr) return BdgFail(snap, msg.loops, -10);
  YCbnd* loop = loops;
  int k = 0;
  for (int l = 0; l < nloop; ++l, loop = loop->next_p) {
    YSgm* seg = loop->sgm_p;
    for (int s = 0; s < loop->n_sgm; ++s, ++k, seg = seg->next_p) {
      seg->slit = 0;
      const Piece& pc = pieces[k];
      if (pc.point) {
        seg->xyz_p->x = pc.pole[0];
        seg->xyz_p->y = pc.pole[1];
        seg->xyz_p->z = pc.pole[2];
        continue;
      }
      YCrv* c = nullptr;
      const int st = EdgeCurve(pc.edge, &c);
      if (st != 0) {
        const bool row = pc.edge.stride == 1;
        return BdgFail(snap, st == -10 ? (row ? msg.row_curve : msg.col_curve) : msg.knots, st);
      }
      seg->crv_p = c;
      seg->prm_crv_p = nullptr;
    }
  }
  return 0;
}

bool Collapses(int pole, int which) { return pole == YB || pole == which; }

// The pole kinds by code 0 none, 1 start, 2 end, 3 both.
constexpr YePole kPole[4] = {YNONE, YS, YE, YB};

// The first point of the first edge asked to be degenerate (poleu, polev 1
// start, 2 end, 3 both) whose points do not all lie within the squared
// distance tol2 of it; -1 when every such edge collapses.
int OpenPoleEdge(const double* cp, int nup, int nvp, int poleu, int polev, double tol2) {
  auto pt = [&](int i) { return cp + 3 * i; };
  auto collapse = [&](int first, int count, int step) {
    for (int k = 1; k < count; ++k) {
      if (zqDist2(3, pt(first + k * step), pt(first)) > tol2) return false;
    }
    return true;
  };
  struct EdgeTest {
    bool asked;
    int first, count, step;
  };
  const EdgeTest tests[4] = {
      {poleu == 1 || poleu == 3, 0, nvp, nup},
      {poleu == 2 || poleu == 3, nup - 1, nvp, nup},
      {polev == 1 || polev == 3, 0, nup, 1},
      {polev == 2 || polev == 3, (nvp - 1) * nup, nup, 1},
  };
  for (const EdgeTest& t : tests) {
    if (t.asked && !collapse(t.first, t.count, t.step)) return t.first;
  }
  return -1;
}

// The pole record of the net's degenerate edges: their kinds, parameters
// and points.
void FillPoles(const double* cp, const double* brku, const double* brkv, int nsgmu, int nsgmv,
               int nup, int nvp, int poleu, int polev, YPoleInf* p) {
  *p = YPoleInf{};
  p->poleu = kPole[poleu];
  p->polev = kPole[polev];
  p->su_nrm_flag = p->eu_nrm_flag = p->sv_nrm_flag = p->ev_nrm_flag = YNEFFECT;
  auto put = [&](double* xyz, int i) {
    for (int k = 0; k < 3; ++k) xyz[k] = cp[3 * i + k];
  };
  if (poleu == 1 || poleu == 3) {
    p->str_poleu_par = brku[0];
    put(p->str_poleu_xyz, 0);
  }
  if (poleu == 2 || poleu == 3) {
    p->end_poleu_par = brku[nsgmu];
    put(p->end_poleu_xyz, nup - 1);
  }
  if (polev == 1 || polev == 3) {
    p->str_polev_par = brkv[0];
    put(p->str_polev_xyz, 0);
  }
  if (polev == 2 || polev == 3) {
    p->end_polev_par = brkv[nsgmv];
    put(p->end_polev_xyz, (nvp - 1) * nup);
  }
}

}  // namespace

int ygfs00J0(YSrf* srf_p, int degu, int degv, int nsgmu, int nsgmv, const double* cp,
             const double* brku, const double* brkv, int formu, int formv, int poleu, int polev,
             const double*) {
  BDG_TRACE(63077, "ygfs00J0");
  const bool snap = bdg_trc.snapping();
  const int nup = degu * nsgmu + 1;
  const int nvp = degv * nsgmv + 1;
  const double* row_end = cp + 3 * static_cast<long>(nvp - 1) * nup;
  // Counter-clockwise round the parameter rectangle: v start row, u end
  // column, v end row backwards, u start column backwards; pole edges left out.
  Piece pieces[4];
  int n = 0;
  if (!Collapses(polev, YS)) pieces[n++] = {false, {degu, nsgmu, brku, formu, cp, 1, YALL}, nullptr};
  if (!Collapses(poleu, YE))
    pieces[n++] = {false, {degv, nsgmv, brkv, formv, cp + 3 * (nup - 1), nup, YALL}, nullptr};
  if (!Collapses(polev, YE))
    pieces[n++] = {false, {degu, nsgmu, brku, formu, row_end, 1, YRALL}, nullptr};
  if (!Collapses(poleu, YS))
    pieces[n++] = {false, {degv, nsgmv, brkv, formv, cp, nup, YRALL}, nullptr};
  const std::int32_t form[1] = {YREG};
  const std::int32_t nseg[1] = {n};
  static const LoopMsgs kMsg = {" ygfs00J0: WmAllcCbSg error", "ygfs00J0: WmPAlcFcvC err",
                                "ygfs00J0: WmPAlcFcvC error", "ygfs00J0: zbbs91 error"};
  return MakeLoops(snap, srf_p, 1, form, nseg, pieces, kMsg);
}

int ygfs00J1(YSrf* srf_p, int degu, int degv, int nsgmu, int nsgmv, const double* cp,
             const double* brku, const double*, int formu, int, int, int polev, const double*) {
  BDG_TRACE(63078, "ygfs00J1");
  const bool snap = bdg_trc.snapping();
  const int nup = degu * nsgmu + 1;
  const int nvp = degv * nsgmv + 1;
  const double* row_end = cp + 3 * static_cast<long>(nvp - 1) * nup;
  const Piece first_row = {false, {degu, nsgmu, brku, formu, cp, 1, YALL}, nullptr};
  const Piece last_row = {false, {degu, nsgmu, brku, formu, row_end, 1, YRALL}, nullptr};
  const Piece pole_start = {true, {}, cp};
  const Piece pole_end = {true, {}, row_end};
  Piece pieces[2];
  std::int32_t form[2];
  if (polev == YB) {
    pieces[0] = pole_start;
    pieces[1] = pole_end;
    form[0] = form[1] = YSING;
  } else if (polev == YS) {
    pieces[0] = last_row;
    pieces[1] = pole_start;
    form[0] = YREG;
    form[1] = YSING;
  } else if (polev == YE) {
    pieces[0] = first_row;
    pieces[1] = pole_end;
    form[0] = YREG;
    form[1] = YSING;
  } else {
    pieces[0] = first_row;
    pieces[1] = last_row;
    form[0] = form[1] = YREG;
  }
  static const std::int32_t kSeg[2] = {1, 1};
  static const LoopMsgs kMsg = {" ygpl02: WmAllcCbSg error", "ygfs00J1: WmPAlcCvC error",
                                "ygfs00J1: WmPAlcCvC error", "ygfs00J1: zbbs91 error"};
  return MakeLoops(snap, srf_p, 2, form, kSeg, pieces, kMsg);
}

int ygfs00J2(YSrf* srf_p, int degu, int degv, int nsgmu, int nsgmv, const double* cp,
             const double*, const double* brkv, int, int formv, int poleu, int,
             const double*) {
  BDG_TRACE(63079, "ygfs00J2");
  const bool snap = bdg_trc.snapping();
  const int nup = degu * nsgmu + 1;
  const double* col_end = cp + 3 * (nup - 1);
  const Piece last_col = {false, {degv, nsgmv, brkv, formv, col_end, nup, YALL}, nullptr};
  const Piece first_col = {false, {degv, nsgmv, brkv, formv, cp, nup, YRALL}, nullptr};
  const Piece pole_start = {true, {}, cp};
  const Piece pole_end = {true, {}, col_end};
  Piece pieces[2];
  std::int32_t form[2];
  if (poleu == YB) {
    pieces[0] = pole_start;
    pieces[1] = pole_end;
    form[0] = form[1] = YSING;
  } else if (poleu == YS) {
    pieces[0] = last_col;
    pieces[1] = pole_start;
    form[0] = YREG;
    form[1] = YSING;
  } else if (poleu == YE) {
    pieces[0] = first_col;
    pieces[1] = pole_end;
    form[0] = YREG;
    form[1] = YSING;
  } else {
    pieces[0] = last_col;
    pieces[1] = first_col;
    form[0] = form[1] = YREG;
  }
  static const std::int32_t kSeg[2] = {1, 1};
  static const LoopMsgs kMsg = {" ygfs00J2: WmAllcCbSg error", "ygfs00J2: WmPAlcCvC error",
                                "ygfs00J2: WmPAlcCvC error", "ygfs00J2: zbbs91 error"};
  return MakeLoops(snap, srf_p, 2, form, kSeg, pieces, kMsg);
}

int ygfs00(int degu, int degv, int nsgmu, int nsgmv, const double* cp, const double* brku,
           const double* brkv, int periodu, int periodv, int poleu, int polev,
           const double* tol, YSrf** osrf_p) {
  BDG_TRACE(63069, "ygfs00");
  const bool snap = bdg_trc.snapping();
  *osrf_p = nullptr;
  const int nup = nsgmu * degu + 1;
  const int nvp = nsgmv * degv + 1;
  if (snap) {
    BdgSnpVal("ygfs00:u 方向の次数", "%d", degu);
    BdgSnpVal("ygfs00:v 方向の次数", "%d", degv);
    BdgSnpVal("ygfs00:u 方向のパッチ数", "%d", nsgmu);
    BdgSnpVal("ygfs00:v 方向のパッチ数", "%d", nsgmv);
    if (nup > 0 && nvp > 0 && degu > 0 && degv > 0 && nsgmu > 0 && nsgmv > 0) {
      Bdgsnp("ygfs00:制御点配列", "E", cp, 3 * nup * nvp, 3);
      Bdgsnp("ygfs00:u 方向 b.p.v", "E", brku, nsgmu + 1, 4);
      Bdgsnp("ygfs00:v 方向 b.p.v", "E", brkv, nsgmv + 1, 4);
    }
    BdgSnpVal("ygfs00:u 方向の周期性", "%d", periodu);
    BdgSnpVal("ygfs00:v 方向の周期性", "%d", periodv);
    BdgSnpVal("ygfs00:u 方向の縮退性", "%d", poleu);
    BdgSnpVal("ygfs00:v 方向の縮退性", "%d", polev);
    Bdgsnp("ygfs00:許容誤差", "E", tol, 2, 2);
  }
  YSrf* srf = nullptr;
  auto fail = [&](int status, const char* msg) {
    if (snap && msg != nullptr) BdgSnpLin(msg);
    if (srf != nullptr) WmFreeSfC(srf);
    BdgErrSts(status);
    if (snap) BdgSnpVal("ygfs00:status=", "%d", status);
    return status;
  };
  // Arguments, in this order.
  if (periodu != 0 && periodu != 1) return fail(-6, "ygfs00:periodu error");
  if (periodv != 0 && periodv != 1) return fail(-6, "ygfs00:periodv error");
  if (poleu < 0 || poleu > 3) return fail(-7, "ygfs00: poleu error");
  if (polev < 0 || polev > 3) return fail(-7, "ygfs00: polev error");
  if (poleu != 0 && polev != 0) return fail(-7, "ygfs00: poleu and polev error");
  if (!(tol[0] > 0.0) || !(tol[1] > 0.0)) return fail(-31, "ygfs00: tol error");
  if (degu <= 0) return fail(-2, "ygfs00: degu error");
  if (degv <= 0) return fail(-2, "ygfs00: degv error");
  if (nsgmu <= 0) return fail(-3, "ygfs00: nsgmu error");
  if (nsgmv <= 0) return fail(-3, "ygfs00: nsgmv error");

  const double tol2 = tol[0] * tol[0];
  char msg[64];
  auto pt = [&](int i) { return cp + 3 * i; };
  // Form of u: the first and last point of every row.
  bool closed = true;
  for (int j = 0; j < nvp; ++j) {
    if (zqDist2(3, pt(j * nup), pt(j * nup + nup - 1)) > tol2) {
      if (periodu == 1) {
        std::snprintf(msg, sizeof msg, "ygfs00 %d", j * nup);
        return fail(-4, msg);
      }
      closed = false;
      break;
    }
  }
  const int formu = periodu == 1 ? YPERIODIC : (closed ? YCLOSE : YOPEN);
  // Form of v: the first and last row, point by point.
  closed = true;
  for (int i = 0; i < nup; ++i) {
    if (zqDist2(3, pt(i), pt((nvp - 1) * nup + i)) > tol2) {
      if (periodv == 1) {
        std::snprintf(msg, sizeof msg, "ygfs00 %d", i);
        return fail(-4, msg);
      }
      closed = false;
      break;
    }
  }
  const int formv = periodv == 1 ? YPERIODIC : (closed ? YCLOSE : YOPEN);
  // Degenerate edges collapse to their first point.
  if (const int bad = OpenPoleEdge(cp, nup, nvp, poleu, polev, tol2); bad >= 0) {
    std::snprintf(msg, sizeof msg, "ygfs00 %d", bad);
    return fail(-4, msg);
  }

  // The block, its parameter area and its records.
  const int pole = (poleu != 0 || polev != 0) ? 1 : 0;
  srf = WmPAlcFsfC(nullptr, 1, YBSPLARY, degu, degv, nup, nvp, nsgmu, nsgmv, YNRAT, YNRAT, YNO,
                   formu, formv, degu, degv, pole);
  if (srf == nullptr) return fail(-10, "ygfs00: WmPAlcFsfC error ");
  YParea* pa = WmAllcPa(srf);
  if (pa == nullptr) return fail(-10, " ygfs00: WmAllPa error ");
  srf->mtype = YFSRF;
  srf->uv_effect = YNEFFECT;
  srf->para_contsist = YNPARACONS;
  srf->uv_form = YUVCRV;
  srf->srf_side = TRUE;
  srf->box_effect = YNEFFECT;
  srf->srfpriv_p = nullptr;
  YBsrf* b = srf->bsrf_p;
  b->styp = YBFSRF;
  b->attribute_u = nullptr;
  b->prm_form = YPRMEXP;
  YSrfExp* e = b->srf_exp_p;
  YSrfBsplAry* a = e->srf_bspl_ary_p;
  if (e->pole_inf_p != nullptr) {
    FillPoles(cp, brku, brkv, nsgmu, nsgmv, nup, nvp, poleu, polev, e->pole_inf_p);
  }
  for (int i = 0; i <= nsgmu; ++i) a->brku_p[i] = brku[i];
  for (int i = 0; i <= nsgmv; ++i) a->brkv_p[i] = brkv[i];
  int nknot = 0;
  if (zbbs91(degu, nsgmu, formu, degu, a->brku_p, nullptr, nup + degu + 1, a->knotu_p, &nknot) !=
          0 ||
      zbbs91(degv, nsgmv, formv, degv, a->brkv_p, nullptr, nvp + degv + 1, a->knotv_p, &nknot) !=
          0) {
    return fail(-30, "ygfs00: zbbs91 error");
  }
  for (int i = 0; i < 3 * nup * nvp; ++i) a->bspl_cp_p[i] = cp[i];

  // Boundary loops of the directions that are not periodic.
  const int pu = kPole[poleu], pv = kPole[polev];
  int st = 0;
  const char* what = nullptr;
  if (periodu == 0 && periodv == 0) {
    st = ygfs00J0(srf, degu, degv, nsgmu, nsgmv, cp, brku, brkv, formu, formv, pu, pv, tol);
    what = "ygfs00:ygfs00J0 error";
  } else if (periodu == 1 && periodv == 0) {
    st = ygfs00J1(srf, degu, degv, nsgmu, nsgmv, cp, brku, brkv, formu, formv, pu, pv, tol);
    what = "ygfs00:ygfs00J1 error";
  } else if (periodu == 0 && periodv == 1) {
    st = ygfs00J2(srf, degu, degv, nsgmu, nsgmv, cp, brku, brkv, formu, formv, pu, pv, tol);
    what = "ygfs00:ygfs00J2 error";
  }
  if (st != 0) return fail(st, what);

  pa->su = brku[0];
  pa->eu = brku[nsgmu];
  pa->sv = brkv[0];
  pa->ev = brkv[nsgmv];
  srf->pareaf = (periodu == 1 || periodv == 1) ? YCONBND : YCONBSF;
  if (const int rst = ykrcSrfOut(srf, osrf_p); rst != 0) return rst;
  if (snap) {
    WmSnpSrf(bdg_trc.id(), "ygfs00:osrf_p=", srf, 0);
    BdgSnpVal("ygfs00:status=", "%d", 0);
  }
  return 0;
}
