// Iso-parameter curves of the base surface of a surface: one parameter held,
// the curve running along the other. Analytic kinds give lines, circles,
// arcs or copies of their generating curve; free surfaces go to the workers
// of iso_curve_free.cpp.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/oncurve/oncurve_internal.h"
#include "kernel/oncurve/yoncurve.h"

namespace {


void Cross(const double* a, const double* b, double* out) {
  out[0] = a[1] * b[2] - a[2] * b[1];
  out[1] = a[2] * b[0] - a[0] * b[2];
  out[2] = a[0] * b[1] - a[1] * b[0];
}

void SetRange(YCrv* crv, YeLtyp ltyp, YeRangeFlag flag, double ts, double te) {
  crv->ltyp = ltyp;
  crv->prm_range_p->range_flag = flag;
  crv->prm_range_p->ts = ts;
  crv->prm_range_p->te = te;
}

// A full circle whose base vectors are replaced by bx and by.
void SetBase(YCrv* crv, const double* bx, const double* by) {
  auto* c = static_cast<YCirAtr*>(crv->bcrv_p->attribute_u);
  for (int k = 0; k < 3; ++k) {
    c->base_x[k] = bx[k];
    c->base_y[k] = by[k];
  }
}

// The bounded kind of a widened copy of a generating curve.
YeLtyp WholeKind(const YCrv* crv) {
  switch (crv->bcrv_p->ctyp) {
    case YBLINE: return YINFLIN;
    case YBCIRCLE: return YCIRCLE;
    case YBELLIPS: return YELLIPSE;
    default: return crv->ltyp;
  }
}

// A degenerate iso curve (a circle of no radius).
constexpr int kDegenerate = 1;

int Said(const char** msg, const char* line, int status) {
  *msg = line;
  return status;
}

// A constructor's status: -10 stays, -1 and -2 become -9, others -30.
int Ctor(int st) { return st == -10 ? -10 : (st == -1 || st == -2) ? -9 : -30; }

// The iso curve of a surface of revolution: the generating curve turned
// by prm (dir_flag 0), or the circle at its parameter prm.
int RevolutionIso(const YRvlAtr* a, int dir_flag, double prm, const double* tol, YCrv** crv,
                  const char** msg) {
  int st = 0;
  if (dir_flag == 0) {
    *crv = WmPCpyCvC(nullptr, a->crv_p);
    if (*crv == nullptr) return Said(msg, "yspr00--Copy_ERR", -30);
    const YPoleInf* pi = a->pole_inf_p;
    const YePole pole = pi == nullptr ? YNONE : pi->polev;
    const double sp = pi == nullptr ? 0.0 : pi->str_polev_par;
    const double ep = pi == nullptr ? 0.0 : pi->end_polev_par;
    bool ok = true;
    switch ((*crv)->bcrv_p->ctyp) {
      case YBLINE:
        if (pole == YNONE) SetRange(*crv, YINFLIN, YALL, 0.0, 0.0);
        else if (pole == YS) SetRange(*crv, YHINFLIN, YLBND, sp, 0.0);
        else if (pole == YE) SetRange(*crv, YHINFLIN, YUBND, 0.0, ep);
        else ok = false;
        break;
      case YBCIRCLE:
        if (pole == YNONE) SetRange(*crv, YCIRCLE, YALL, 0.0, 0.0);
        else if (pole == YB) SetRange(*crv, YCRCARC, YBND, sp, ep);
        else ok = false;
        break;
      case YBELLIPS:
        if (pole == YNONE) SetRange(*crv, YELLIPSE, YALL, 0.0, 0.0);
        else if (pole == YB) SetRange(*crv, YELPARC, YBND, sp, ep);
        else ok = false;
        break;
      default: SetRange(*crv, (*crv)->ltyp, YALL, 0.0, 0.0); break;
    }
    if (!ok) return Said(msg, "yspr00: input srf pole_inf error", -1);
    double mat[16];
    double inv[16];
    const double ang = a->rlflag == YLEFT ? -prm : prm;
    if (zfmx01(3, a->pnt, a->rev_vec, ang, mat, inv) != 0)
      return Said(msg, "yspr00--zfmx01_ERR", -30);
    if (yfcv00(3, *crv, mat) != 0) return Said(msg, "yspr00--yfcv00_ERR", -30);
  } else {
    double p[9];
    st = yvcv00(a->crv_p->bcrv_p, prm, 0, p);
    if (st != 0) return Said(msg, "yvcv00--ERR", st == -1 ? -9 : -30);
    double d = 0.0;
    for (int k = 0; k < 3; ++k) d += (p[k] - a->pnt[k]) * a->rev_vec[k];
    double q[3];
    double bx[3];
    for (int k = 0; k < 3; ++k) {
      q[k] = a->pnt[k] + d * a->rev_vec[k];
      bx[k] = p[k] - q[k];
    }
    const double r = std::sqrt(bx[0] * bx[0] + bx[1] * bx[1] + bx[2] * bx[2]);
    if (r <= tol[0]) return kDegenerate;
    for (double& c : bx) c /= r;
    double by[3];
    if (a->rlflag == YLEFT) Cross(bx, a->rev_vec, by);
    else Cross(a->rev_vec, bx, by);
    st = ygcl00(3, q, a->rev_vec, r, tol, crv);
    if (st != 0) return Said(msg, "ygcl00--ERR", Ctor(st));
    SetBase(*crv, bx, by);
  }
  return 0;
}

// The iso curve of a cone: the generator line at angle prm towards the
// apex (dir_flag 0), or the circle at height prm.
int ConeIso(const YCneAtr* a, int dir_flag, double prm, const double* tol, YCrv** crv,
            const char** msg) {
  const double cs = std::cos(prm);
  const double sn = std::sin(prm);
  int st = 0;
  // A cone with its apex at v = 0 has no radius rule: refused both ways.
  if (a->pos == 0.0) return Said(msg, "yspr00--YEARG", -1);
  if (dir_flag == 0) {
    double m[3];
    double apex[3];
    for (int k = 0; k < 3; ++k) {
      m[k] = a->center[k] + a->radius * (cs * a->base_x[k] + sn * a->base_y[k]);
      apex[k] = a->center[k] + a->pos * a->base_z[k];
    }
    const YPoleInf* pi = a->pole_inf_p;
    if (pi != nullptr)
      for (int k = 0; k < 3; ++k)
        apex[k] = a->pos > 0.0 ? pi->end_polev_xyz[k] : pi->str_polev_xyz[k];
    double dv[3];
    for (int k = 0; k < 3; ++k) dv[k] = a->pos > 0.0 ? apex[k] - m[k] : m[k] - apex[k];
    double len = 0.0;
    double unit[3];
    if (zqvt04(3, dv, &len, unit) != 0) return Said(msg, "yspr00--zqvt04_ERR", -30);
    st = ygln00(3, 1, m, unit, tol, crv);
    if (st != 0) return Said(msg, "ygln00--ERR", Ctor(st));
    if (a->pos > 0.0) SetRange(*crv, YHINFLIN, YUBND, 0.0, len);
    else SetRange(*crv, YHINFLIN, YLBND, -len, 0.0);
  } else {
    const double r = std::fabs(a->radius - a->radius * prm / a->pos);
    if (r <= tol[0]) return kDegenerate;
    double c[3];
    for (int k = 0; k < 3; ++k) c[k] = a->center[k] + prm * a->base_z[k];
    st = ygcl00(3, c, a->base_z, r, tol, crv);
    if (st != 0) return Said(msg, "ygcl00--ERR", Ctor(st));
    SetBase(*crv, a->base_x, a->base_y);
  }
  return 0;
}

}  // namespace

int yspr00(YSrf* srf, int dir_flag, double prm, const double* tol, YCrv** ocrv_p) {
  BDG_TRACE(63180, "yspr00");
  const bool snap = bdg_trc.snapping();
  *ocrv_p = nullptr;
  YCrv* crv = nullptr;
  // Failure with a report; the curve made so far is freed.
  auto fail = [&](const char* msg, int status) {
    if (crv != nullptr) WmFreeCvC(crv);
    crv = nullptr;
    return BdgFail(snap, msg, status);
  };
  // A degenerate curve: no report.
  auto degenerate = [&]() {
    if (crv != nullptr) WmFreeCvC(crv);
    if (snap) BdgSnpLin("yspr00--ERR_RADIUS");
    return -2;
  };
  // A constructor's status: -10 stays, -1 and -2 become -9, others -30.
  auto ctor = [&](int st, const char* msg) {
    const int out = st == -10 ? -10 : (st == -1 || st == -2) ? -9 : -30;
    return fail(msg, out);
  };
  if (snap) {
    BdgSnpAdr("srf", srf);
    BdgSnpVal("dir_flag", "%d", dir_flag);
    BdgSnpVal("prm", "%E", prm);
    Bdgsnp("tol", "E", tol, 2, 2);
  }
  if (tol[0] < 0.0 || tol[1] < 0.0) return fail("yspr00--YETOL", -31);
  if (dir_flag != 0 && dir_flag != 1) return fail("yspr00--YEARG", -1);
  if (srf == nullptr || srf->bsrf_p == nullptr) return fail("yspr00--YEARG", -1);
  YBsrf* bsrf = srf->bsrf_p;
  const double cs = std::cos(prm);
  const double sn = std::sin(prm);
  int st = 0;
  switch (bsrf->styp) {
    case YBPLANE: {
      const auto* a = static_cast<const YPlnAtr*>(bsrf->attribute_u);
      const double* held = dir_flag == 0 ? a->base_x : a->base_y;
      const double* run = dir_flag == 0 ? a->base_y : a->base_x;
      double p[3];
      for (int k = 0; k < 3; ++k) p[k] = a->pnt[k] + prm * held[k];
      st = ygln00(3, 1, p, run, tol, &crv);
      if (st != 0) return ctor(st, "ygln00--ERR");
      break;
    }
    case YBTABCYL: {
      const auto* a = static_cast<const YTbcAtr*>(bsrf->attribute_u);
      if (dir_flag == 0) {
        double val[9];
        st = yvcv00(a->crv_p->bcrv_p, prm, 0, val);
        if (st != 0) return fail("yvcv00--ERR", st == -1 ? -9 : -30);
        st = ygln00(3, 1, val, a->norm_vec, tol, &crv);
        if (st != 0) return ctor(st, "ygln00--ERR");
      } else {
        crv = WmPCpyCvC(nullptr, a->crv_p);
        if (crv == nullptr) return fail("yspr00--Copy_ERR", -30);
        SetRange(crv, WholeKind(crv), YALL, 0.0, 0.0);
        double vec[3];
        for (int k = 0; k < 3; ++k) vec[k] = prm * a->norm_vec[k];
        if (yfcv05(crv->bcrv_p->dim, crv, vec) != 0) return fail("yspr00--yfcv05_ERR", -30);
      }
      break;
    }
    case YBREVOLUTION: {
      const auto* a = static_cast<const YRvlAtr*>(bsrf->attribute_u);
      const char* msg = nullptr;
      st = RevolutionIso(a, dir_flag, prm, tol, &crv, &msg);
      if (st == kDegenerate) return degenerate();
      if (st != 0) return fail(msg, st);
      break;
    }
    case YBCYLINDER: {
      const auto* a = static_cast<const YCylAtr*>(bsrf->attribute_u);
      if (a->radius <= tol[0]) return fail("yspr00--ERR_RADIUS", -30);
      if (dir_flag == 0) {
        double p[3];
        for (int k = 0; k < 3; ++k)
          p[k] = a->center[k] + a->radius * (cs * a->base_x[k] + sn * a->base_y[k]);
        st = ygln00(3, 1, p, a->base_z, tol, &crv);
        if (st != 0) return ctor(st, "ygln00--ERR");
      } else {
        double c[3];
        for (int k = 0; k < 3; ++k) c[k] = a->center[k] + prm * a->base_z[k];
        st = ygcl00(3, c, a->base_z, a->radius, tol, &crv);
        if (st != 0) return ctor(st, "ygcl00--ERR");
        SetBase(crv, a->base_x, a->base_y);
      }
      break;
    }
    case YBCONE: {
      const auto* a = static_cast<const YCneAtr*>(bsrf->attribute_u);
      const char* msg = nullptr;
      st = ConeIso(a, dir_flag, prm, tol, &crv, &msg);
      if (st == kDegenerate) return degenerate();
      if (st != 0) return fail(msg, st);
      break;
    }
    case YBSPHERE: {
      const auto* a = static_cast<const YSphAtr*>(bsrf->attribute_u);
      if (dir_flag == 0) {
        double d0[3];
        for (int k = 0; k < 3; ++k) d0[k] = cs * a->base_x[k] + sn * a->base_y[k];
        double len = 0.0;
        double d[3];
        if (zqvt04(3, d0, &len, d) != 0) return fail("yspr00--zqvt04_ERR", -30);
        double nrm[3];
        Cross(d, a->base_z, nrm);
        // The meridian is the half circle from the south pole through d to
        // the north pole; made as a circle whose frame is then set so that
        // its parameter is v itself.
        st = ygcl00(3, a->center, nrm, a->radius, tol, &crv);
        if (st != 0) return ctor(st, "yspr00--ygcl01_ERR");
        SetBase(crv, d, a->base_z);
        SetRange(crv, YCRCARC, YBND, -kZHalfPi, kZHalfPi);
      } else {
        const double r = a->radius * cs;
        if (r <= tol[0]) return degenerate();
        double c[3];
        for (int k = 0; k < 3; ++k) c[k] = a->center[k] + a->radius * sn * a->base_z[k];
        st = ygcl00(3, c, a->base_z, r, tol, &crv);
        if (st != 0) return ctor(st, "ygcl00--ERR");
        SetBase(crv, a->base_x, a->base_y);
      }
      break;
    }
    case YBFSRF: {
      const YSrfExp* e = bsrf->srf_exp_p;
      const bool general = e == nullptr || e->ratu == YRAT || e->ratv == YRAT ||
                           e->unimltu != e->mu || e->unimltv != e->mv;
      st = general ? yspr00D0(srf, dir_flag, prm, tol, &crv)
                   : yspr00J0(srf, dir_flag, prm, tol, &crv);
      if (st == -2) return -2;
      if (st < 0) return BdgFail(st);
      break;
    }
    default:
      // An unknown kind has no iso curve: a failure, not an empty success.
      return fail("yspr00--YEARG", -50);
  }
  crv->box_effect = YNEFFECT;
  *ocrv_p = crv;
  if (snap) BdgSnpAdr("*ocrv_p", crv);
  return 0;
}
