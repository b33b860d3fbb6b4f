// Iso curves of free surfaces: the control-point rows of the held direction
// evaluated at the held parameter become the control points of a free curve
// along the other direction. Bezier patches without weights take a fast path
// over one segment; all other surfaces evaluate the whole row as a B-spline.
#include <cmath>
#include <initializer_list>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/oncurve/oncurve_internal.h"
#include "kernel/spline/yspline.h"

namespace {

// The two directions of a free surface seen as held (fixed) and running.
struct Dirs {
  int fm, fn, fnsgm;            // held direction: degree, points, segments
  YeForm fform;
  int funimlt;
  const double *fbrk, *fknot;
  const std::int32_t* fmlt;
  int m, ncp, nsgm;             // running direction
  YeForm form;
  int unimlt;
  const double *brk, *knot;
  const std::int32_t* mlt;
};

Dirs Split(const YSrfExp* e, int dir_flag) {
  const YSrfBsplAry* a = e->srf_bspl_ary_p;
  Dirs d{};
  if (dir_flag == 0) {
    d = {e->mu, e->nup, e->nsgmu, e->formu, e->unimltu, a->brku_p, a->knotu_p, a->mltu_p,
         e->mv, e->nvp, e->nsgmv, e->formv, e->unimltv, a->brkv_p, a->knotv_p, a->mltv_p};
  } else {
    d = {e->mv, e->nvp, e->nsgmv, e->formv, e->unimltv, a->brkv_p, a->knotv_p, a->mltv_p,
         e->mu, e->nup, e->nsgmu, e->formu, e->unimltu, a->brku_p, a->knotu_p, a->mltu_p};
  }
  return d;
}

// Index in the net of point i along the held direction and j along the
// running one.
int NetIndex(const YSrfExp* e, int dir_flag, int i, int j) {
  return dir_flag == 0 ? j * e->nup + i : i * e->nup + j;
}

// prm brought into one period of a periodic held direction.
double Reduce(const Dirs& d, double prm) {
  if (d.fform != YPERIODIC) return prm;
  const double b0 = d.fbrk[0];
  const double period = std::fabs(d.fbrk[d.fnsgm] - b0);
  if (period <= 0.0) return prm;
  const double n = std::trunc((prm - b0) / period);
  prm -= n * period;
  if (prm < b0) prm += period;
  return prm;
}

// Whether the curve collapses to a point. p0 and far are its first and far
// points; brkpnt(p, out) gives its point at break p (1..n).
template <typename BrkPnt>
bool Degenerate(const double* p0, const double* far, int nsgm, double tol0, BrkPnt brkpnt) {
  double diff[3];
  double big = 0.0;
  for (int k = 0; k < 3; ++k) {
    diff[k] = far[k] - p0[k];
    if (std::fabs(diff[k]) > 2.0 * tol0) return false;
    big = std::fmax(big, std::fabs(diff[k]));
  }
  if (nsgm == 1) {
    const double dist = std::sqrt(diff[0] * diff[0] + diff[1] * diff[1] + diff[2] * diff[2]);
    return big <= tol0 && dist <= tol0;
  }
  for (int p = 1; p <= nsgm; ++p) {
    double q[3];
    if (!brkpnt(p, q)) return false;
    double s = 0.0;
    for (int k = 0; k < 3; ++k) {
      const double dk = q[k] - p0[k];
      if (std::fabs(dk) > 2.0 * tol0) return false;
      s += dk * dk;
    }
    if (std::sqrt(s) > 2.0 * tol0) return false;
  }
  return true;
}

}  // namespace

int yspr00J0(YSrf* srf, int dir_flag, double prm, const double* tol, YCrv** crv_p) {
  BDG_TRACE(63487, "yspr00J0");
  const bool snap = bdg_trc.snapping();
  const YSrfExp* e = srf->bsrf_p->srf_exp_p;
  const YSrfBsplAry* a = e->srf_bspl_ary_p;
  const Dirs d = Split(e, dir_flag);
  prm = Reduce(d, prm);
  if (snap) BdgSnpVal("prm", "%E", prm);

  // Pole test: the held parameter at a degenerate edge gives no curve.
  const YPoleInf* pi = e->pole_inf_p;
  const YePole pole = pi == nullptr ? YNONE : (dir_flag == 0 ? pi->poleu : pi->polev);
  if (pole != YNONE) {
    const double uv[2] = {dir_flag == 0 ? prm : a->brku_p[0], dir_flag == 0 ? a->brkv_p[0] : prm};
    double val[64];
    double nrm[3];
    const int st = yvsf00(srf->bsrf_p, uv, 1, val, nrm);
    if (st > 2) return -2;
    if (st < 0) return -30;
    auto near = [&](const double* q) {
      double s = 0.0;
      for (int k = 0; k < 3; ++k) s += (val[k] - q[k]) * (val[k] - q[k]);
      return s <= tol[0] * tol[0];
    };
    if ((pole == YS || pole == YB) &&
        near(dir_flag == 0 ? pi->str_poleu_xyz : pi->str_polev_xyz))
      return -2;
    if ((pole == YE || pole == YB) &&
        near(dir_flag == 0 ? pi->end_poleu_xyz : pi->end_polev_xyz))
      return -2;
  }

  // Segment of the held direction and the local parameter in it.
  int k = 0;
  if (prm <= d.fbrk[0]) k = 0;
  else if (prm >= d.fbrk[d.fnsgm]) k = d.fnsgm - 1;
  else
    while (k < d.fnsgm - 1 && !(d.fbrk[k + 1] > prm)) ++k;
  const double w = d.fbrk[k + 1] - d.fbrk[k];
  const double s = std::fabs(w) < 1e-12 ? 0.0 : (prm - d.fbrk[k]) / w;

  if (d.fm > 199) return -30;
  YCrv* crv = WmPAlcFcvC(nullptr, 1, YBSPLARY, 3, d.m, d.ncp, d.nsgm, YNRAT, YNO, d.form, d.m);
  if (crv == nullptr) {
    if (snap) BdgSnpLin("yspr00J0: WmPAlcFcvC error");
    return -10;
  }
  YCrvExp* ce = crv->bcrv_p->crv_exp_p;
  double* cp = ce->bspl_ary_p->bspl_cp_p;
  double buf[200 * 3];
  for (int j = 0; j < d.ncp; ++j) {
    for (int i = 0; i <= d.fm; ++i) {
      const double* q = a->bspl_cp_p + 3 * NetIndex(e, dir_flag, k * d.fm + i, j);
      for (int c = 0; c < 3; ++c) buf[3 * i + c] = q[c];
    }
    int st;
    if (d.fm == 3) {
      double coef[12];
      st = zsCubBezPow(3, buf, 1, coef);
      if (st >= 0) st = zsCubPowVal(3, coef, s, 0, cp + 3 * j);
    } else {
      double out[3];
      st = zqPolyPnt(3, d.fm, buf, s, 0, out);
      for (int c = 0; c < 3; ++c) cp[3 * j + c] = out[c];
    }
    if (st < 0) {
      WmFreeCvC(crv);
      if (snap) BdgSnpLin("yspr00J0--zvfc_ERR");
      return -30;
    }
  }

  // Collapse test on the new control points.
  const int n = d.nsgm;
  const int m = d.m;
  double far[3];
  if (d.form == YOPEN) {
    for (int c = 0; c < 3; ++c) far[c] = cp[3 * n * m + c];
  } else if (n >= 2) {
    for (int c = 0; c < 3; ++c) far[c] = cp[3 * (n / 2) * m + c];
  } else {
    double out[3];
    zqPolyPnt(3, m, cp, 0.5, 0, out);
    for (int c = 0; c < 3; ++c) far[c] = out[c];
  }
  const bool degen = Degenerate(cp, far, n, tol[0], [&](int p, double* q) {
    for (int c = 0; c < 3; ++c) q[c] = cp[3 * p * m + c];
    return true;
  });
  if (degen) {
    WmFreeCvC(crv);
    return -2;
  }

  // A periodic curve gets one tangent line through its seam.
  const int ncp = d.ncp;
  if (d.form == YPERIODIC && ncp >= 3) {
    double t1[3];
    double t2[3];
    for (int c = 0; c < 3; ++c) {
      t1[c] = cp[3 + c] - cp[c];
      t2[c] = cp[3 * n * m + c] - cp[3 * (n * m - 1) + c];
    }
    double ang = 0.0;
    zqVecAngle(3, t1, t2, &ang);
    if (ang > tol[1]) {
      double l1 = 0.0;
      double l2 = 0.0;
      double d1[3];
      double d2[3];
      zqvt09(3, cp + 3, cp, &l1, d1);
      zqvt09(3, cp, cp + 3 * (ncp - 2), &l2, d2);
      for (int c = 0; c < 3; ++c) {
        const double mid = (d1[c] + d2[c]) * 0.5;
        cp[3 + c] = cp[c] + l1 * mid;
        cp[3 * (ncp - 2) + c] = cp[c] - l2 * mid;
      }
    }
  }

  crv->ltyp = YFREE;
  crv->prm_range_p->range_flag = YALL;
  crv->prm_range_p->ts = d.brk[0];
  crv->prm_range_p->te = d.brk[n];
  crv->box_effect = YNEFFECT;
  crv->crvpriv_p = nullptr;
  crv->bcrv_p->ctyp = YBFCRV;
  crv->bcrv_p->dim = 3;
  crv->bcrv_p->prm_form = YPRMEXP;
  double* brk = ce->bspl_ary_p->brk_p;
  for (int p = 0; p <= n; ++p) brk[p] = d.brk[p];
  if (d.form != YOPEN)
    for (int c = 0; c < 3; ++c) cp[3 * (ncp - 1) + c] = cp[c];
  zcfca0(brk, n, m, m, d.form == YPERIODIC ? 1 : 0, (n + 1) * m + 2, ce->bspl_ary_p->knot_p);
  *crv_p = crv;
  return 0;
}

namespace {

// The iso curve's control points (kind 1 plain, 2 homogeneous, 3 with
// weights apart) in homogeneous form into evp, and whether the curve
// collapses to a point within tol0: 0 no, -2 yes, -30 an evaluation failed.
int Collapsed(const Dirs& d, int kind, int ncp, const double* iso, const double* wts, double* evp,
              double* work, double tol0) {
  const int n = d.nsgm;
  for (int j = 0; j < ncp; ++j) {
    if (kind == 1) {
      for (int c = 0; c < 3; ++c) evp[4 * j + c] = iso[3 * j + c];
      evp[4 * j + 3] = 1.0;
    } else if (kind == 2) {
      for (int c = 0; c < 4; ++c) evp[4 * j + c] = iso[4 * j + c];
    } else {
      for (int c = 0; c < 3; ++c) evp[4 * j + c] = iso[3 * j + c] * wts[j];
      evp[4 * j + 3] = wts[j];
    }
  }
  bool ok = true;
  auto at = [&](double t, double* out) {
    int seg = 0;
    int kno = 0;
    double val[8];
    if (zsCrvEval(4, d.m, ncp, n, YRAT, YYES, d.unimlt, evp, d.brk, d.knot, d.mlt, t, 0, -1,
                  YNO, &seg, &kno, val, work) < 0) {
      ok = false;
      return false;
    }
    for (int c = 0; c < 3; ++c) out[c] = val[c];
    return true;
  };
  double p0[3];
  double far[3];
  at(d.brk[0], p0);
  at(d.form == YOPEN ? d.brk[n] : (d.brk[0] + d.brk[n]) * 0.5, far);
  const bool degen = ok && Degenerate(p0, far, n, tol0,
                                      [&](int p, double* q) { return at(d.brk[p], q); });
  if (!ok) return -30;
  return degen ? -2 : 0;
}

}  // namespace

int yspr00D0(YSrf* srf, int dir_flag, double prm, const double* tol, YCrv** crv_p) {
  BDG_TRACE(66282, "yspr00D0");
  const bool snap = bdg_trc.snapping();
  const YSrfExp* e = srf->bsrf_p->srf_exp_p;
  if (srf->mtype != YFSRF || e == nullptr || e->styp != YBFSRF) return BdgFail(snap, nullptr, -1);
  const YSrfBsplAry* a = e->srf_bspl_ary_p;
  const Dirs d = Split(e, dir_flag);
  prm = Reduce(d, prm);
  if (snap) BdgSnpVal("prm", "%E", prm);

  // Kind 1: plain points; 2: homogeneous points; 3: points and weights apart.
  const bool rat = e->ratu == YRAT || e->ratv == YRAT;
  const int kind = !rat ? 1 : e->homo == YYES ? 2 : 3;
  const int sw = rat ? 4 : 3;       // doubles a stored surface point
  const int pw = kind == 2 ? 4 : 3; // doubles an iso control point
  const int ncp = d.ncp;
  const int n = d.nsgm;
  const int mx = (d.fm > d.m ? d.fm : d.m) + 1;

  double* iso = nullptr;
  double* wts = nullptr;
  double* row = nullptr;
  double* wrow = nullptr;
  double* work = nullptr;
  double* evp = nullptr;
  std::int32_t* mlt = nullptr;
  int status = 0;
  YCrv* crv = nullptr;
  auto dbl = [](std::int64_t count) { return WmSizAry(count, sizeof(double)); };
  iso =
      static_cast<double*>(WmAllcWk(WmSizAry(static_cast<std::int64_t>(ncp) * pw, sizeof(double))));
  wts = kind == 3 ? static_cast<double*>(WmAllcWk(dbl(ncp))) : nullptr;
  row = static_cast<double*>(
      WmAllcWk(WmSizAry(static_cast<std::int64_t>(d.fn) * pw, sizeof(double))));
  wrow = kind == 3 ? static_cast<double*>(WmAllcWk(dbl(d.fn))) : nullptr;
  work =
      static_cast<double*>(WmAllcWk(WmSizAry(static_cast<std::int64_t>(mx) * 4, sizeof(double))));
  evp =
      static_cast<double*>(WmAllcWk(WmSizAry(static_cast<std::int64_t>(ncp) * 4, sizeof(double))));
  const bool fewmem = iso == nullptr || row == nullptr || work == nullptr || evp == nullptr ||
                      (kind == 3 && (wts == nullptr || wrow == nullptr));
  if (fewmem) status = -10;

  for (int j = 0; status == 0 && j < ncp; ++j) {
    for (int i = 0; i < d.fn; ++i) {
      const double* q = a->bspl_cp_p + sw * NetIndex(e, dir_flag, i, j);
      if (kind == 3) {
        for (int c = 0; c < 3; ++c) row[3 * i + c] = q[c];
        wrow[i] = q[3];
      } else {
        for (int c = 0; c < pw; ++c) row[pw * i + c] = q[c];
      }
    }
    int seg = 0;
    int kno = 0;
    double val[4];
    if (kind == 3) {
      double wv[1];
      if (zsCrvEval(1, d.fm, d.fn, d.fnsgm, YNRAT, YNO, d.funimlt, wrow, d.fbrk, d.fknot, d.fmlt,
                    prm, 0, -1, YNO, &seg, &kno, wv, work) < 0) {
        status = -30;
        break;
      }
      if (wv[0] < 1e-10) {
        status = -12;
        break;
      }
      for (int i = 0; i < d.fn; ++i) zqVecScale(3, wrow[i] / wv[0], row + 3 * i, row + 3 * i);
      wts[j] = wv[0];
    }
    if (zsCrvEval(pw, d.fm, d.fn, d.fnsgm, YNRAT, YNO, d.funimlt, row, d.fbrk, d.fknot, d.fmlt,
                  prm, 0, -1, YNO, &seg, &kno, val, work) < 0) {
      status = -30;
      break;
    }
    for (int c = 0; c < pw; ++c) iso[pw * j + c] = val[c];
  }

  // Collapse test on the curve itself, evaluated in Cartesian form.
  if (status == 0) status = Collapsed(d, kind, ncp, iso, wts, evp, work, tol[0]);

  // Multiplicities of the curve.
  const std::int32_t* use_mlt = d.mlt;
  if (status == 0 && d.unimlt != 0) {
    mlt = static_cast<std::int32_t*>(WmAllcWk(WmSizAry(n + 1, 4)));
    if (mlt == nullptr) {
      status = -10;
    } else {
      for (int p = 0; p <= n; ++p) mlt[p] = d.unimlt;
      if (d.form != YPERIODIC) mlt[0] = mlt[n] = d.m + 1;
      use_mlt = mlt;
    }
  }
  if (status == 0) {
    const int per = d.form == YPERIODIC ? 1 : 0;
    int st;
    const char* what;
    if (kind == 1) {
      st = ygfc01(3, d.m, n, d.brk, use_mlt, ncp, iso, per, tol, &crv);
      what = "ERR ygfc01";
    } else if (kind == 2) {
      st = ygfc03(3, d.m, n, d.brk, use_mlt, ncp, iso, per, tol, &crv);
      what = "ERR ygfc03";
    } else {
      st = ygfc02(3, d.m, n, d.brk, use_mlt, ncp, iso, wts, per, tol, &crv);
      what = "ERR ygfc02";
    }
    if (st < 0) {
      if (snap) {
        BdgSnpLin(what);
        BdgSnpVal("status", "%d", st);
      }
      status = st == -10 ? -10 : -9;
      crv = nullptr;
    }
  }
  for (void* p : {static_cast<void*>(iso), static_cast<void*>(wts), static_cast<void*>(row),
                  static_cast<void*>(wrow), static_cast<void*>(work), static_cast<void*>(evp),
                  static_cast<void*>(mlt)})
    if (p != nullptr && WmFreeWk(p) != 0 && status == 0) status = -10;
  if (status != 0) {
    if (crv != nullptr) WmFreeCvC(crv);
    return BdgFail(status);
  }
  *crv_p = crv;
  return 0;
}
