// Record check of the curves and surfaces that enter the kernel from
// outside (constructors, conversion of stored records, bounded copies): a
// record that passes it can be walked and evaluated without reading past
// its arrays, dividing by a vanishing span or weight, or overflowing.
#include <cmath>
#include <cstdint>

#include "base/bdg.h"
#include "kernel/base/eval_internal.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"

namespace {

// Sound: finite and not beyond the safe magnitude.
bool Ok(double v) { return std::fabs(v) <= YKRECMAX; }

bool OkAll(const double* v, std::int64_t n) {
  for (std::int64_t i = 0; i < n; ++i)
    if (!Ok(v[i])) return false;
  return true;
}

int Refuse(int status, const char* cause) {
  if (BdgSnpMode == 1 && BdgChain != nullptr && BdgChain->lvl > 0) BdgSnpLinF("record refused: %s", cause);
  BdgErrSts(status);
  return status;
}

// Breaks: every one sound, each span wider than YKRECSPAN relative to the
// magnitude of the breaks (at least 1).
int CheckBreaks(const double* brk, int nsgm) {
  if (brk == nullptr) return Refuse(YKREC_COUNT, "break array missing");
  if (!OkAll(brk, nsgm + 1)) return Refuse(YKREC_NUMBER, "break not finite or too large");
  const double scale = std::fmax(1.0, std::fmax(std::fabs(brk[0]), std::fabs(brk[nsgm])));
  for (int i = 0; i < nsgm; ++i)
    if (!(brk[i + 1] - brk[i] > YKRECSPAN * scale))
      return Refuse(YKREC_BREAK, "breaks not increasing by more than the minimum span");
  return 0;
}

// One direction of a B-spline expression: degree, segment count, control
// point count and multiplicities agree with one another and with the knot
// vector (m + ncp + 1 knots, not decreasing, sound).
int CheckDirection(int m, int ncp, int nsgm, YeForm form, std::int32_t unimlt,
                   const std::int32_t* mlt, const double* brk, const double* knot) {
  if (m < 1 || m > YKRECDEG || nsgm < 1 || ncp < 2 || ncp > YKRECCNT || nsgm > YKRECCNT)
    return Refuse(YKREC_COUNT, "degree or counts out of range");
  if (form != YOPEN && form != YCLOSE && form != YPERIODIC)
    return Refuse(YKREC_COUNT, "form unknown");
  // Every multiplicity 1 .. m + 1 (m + 1 inside: a break where the curve
  // may jump); the ends of an open direction are clamped (m + 1), a
  // periodic one's ends agree. inner: the sum of the inner ones.
  std::int64_t inner = 0;
  if (unimlt != 0) {
    if ((mlt != nullptr) || unimlt < 1 || unimlt > m + 1)
      return Refuse(YKREC_COUNT, "uniform multiplicity out of range");
    inner = static_cast<std::int64_t>(unimlt) * (nsgm - 1);
  } else {
    if (mlt == nullptr) return Refuse(YKREC_COUNT, "multiplicity array missing");
    for (int i = 0; i <= nsgm; ++i) {
      const bool end = i == 0 || i == nsgm;
      if (mlt[i] < 1 || mlt[i] > m + 1) return Refuse(YKREC_COUNT, "multiplicity out of range");
      if (end && form != YPERIODIC && mlt[i] != m + 1)
        return Refuse(YKREC_COUNT, "open end not clamped");
      if (!end) inner += mlt[i];
    }
    if (form == YPERIODIC && mlt[0] != mlt[nsgm])
      return Refuse(YKREC_COUNT, "periodic end multiplicities differ");
  }
  if (inner + m + 1 != ncp)
    return Refuse(YKREC_COUNT, "control point count disagrees with degree and multiplicities");
  if (const int st = CheckBreaks(brk, nsgm); st != 0) return st;
  if (knot == nullptr) return Refuse(YKREC_COUNT, "knot array missing");
  const std::int64_t nknot = static_cast<std::int64_t>(m) + ncp + 1;
  if (!OkAll(knot, nknot)) return Refuse(YKREC_NUMBER, "knot not finite or too large");
  for (std::int64_t i = 0; i + 1 < nknot; ++i)
    if (knot[i + 1] < knot[i]) return Refuse(YKREC_KNOT, "knots decreasing");
  if (!(knot[ncp] > knot[m])) return Refuse(YKREC_KNOT, "knot vector without a span");
  return 0;
}

// Control points: sound; rational ones carry a weight of at least 1e-10.
int CheckPoints(const double* cp, std::int64_t n, bool rat) {
  if (cp == nullptr) return Refuse(YKREC_COUNT, "control points missing");
  const int stride = rat ? 4 : 3;
  if (!OkAll(cp, n * stride)) return Refuse(YKREC_NUMBER, "control point not finite or too large");
  if (rat)
    for (std::int64_t i = 0; i < n; ++i)
      if (!(cp[i * stride + 3] >= 1e-10)) return Refuse(YKREC_WEIGHT, "weight not positive");
  return 0;
}

int CheckFreeCurve(const YCrvExp* e) {
  if (e == nullptr || e->bspl_ary_p == nullptr) return Refuse(YKREC_COUNT, "expression missing");
  if (e->rat != YRAT && e->rat != YNRAT) return Refuse(YKREC_COUNT, "rational flag unknown");
  if (e->nsgm < 1 || e->nsgm > YKRECCNT) return Refuse(YKREC_COUNT, "segment count out of range");
  const YBsplAry* a = e->bspl_ary_p;
  if (const int st = CheckDirection(e->m, e->ncp, e->nsgm, e->form, e->unimlt, a->mlt_p,
                                    a->brk_p, a->knot_p);
      st != 0)
    return st;
  return CheckPoints(a->bspl_cp_p, e->ncp, e->rat == YRAT);
}

int CheckRange(const YaPrmRange* r) {
  if (r == nullptr) return Refuse(YKREC_COUNT, "range missing");
  if (r->range_flag < YALL || r->range_flag > YRLBND) return Refuse(YKREC_COUNT, "range flag unknown");
  const bool uses_ts = r->range_flag == YBND || r->range_flag == YRUBND || r->range_flag == YLBND;
  const bool uses_te = r->range_flag == YBND || r->range_flag == YUBND || r->range_flag == YRLBND;
  if ((uses_ts && !Ok(r->ts)) || (uses_te && !Ok(r->te)))
    return Refuse(YKREC_NUMBER, "range end not finite or too large");
  return 0;
}

int CheckBox(YeEffect effect, const double* box) {
  if (effect == YEFFECT && !OkAll(box, 6)) return Refuse(YKREC_NUMBER, "box not finite");
  return 0;
}

int CheckPoles(const YPoleInf* p) {
  if (p == nullptr) return 0;
  const double v[] = {p->str_poleu_par, p->end_poleu_par, p->str_polev_par, p->end_polev_par};
  if (!OkAll(v, 4) || !OkAll(p->str_poleu_xyz, 3) || !OkAll(p->end_poleu_xyz, 3) ||
      !OkAll(p->str_polev_xyz, 3) || !OkAll(p->end_polev_xyz, 3) ||
      !OkAll(p->str_poleu_nrm, 3) || !OkAll(p->end_poleu_nrm, 3) ||
      !OkAll(p->str_polev_nrm, 3) || !OkAll(p->end_polev_nrm, 3))
    return Refuse(YKREC_NUMBER, "pole data not finite");
  return 0;
}

int CheckFreeSurface(const YSrfExp* e) {
  if (e == nullptr || e->srf_bspl_ary_p == nullptr) return Refuse(YKREC_COUNT, "expression missing");
  const bool ru = e->ratu == YRAT, rv = e->ratv == YRAT;
  if ((!ru && e->ratu != YNRAT) || (!rv && e->ratv != YNRAT))
    return Refuse(YKREC_COUNT, "rational flag unknown");
  const YSrfBsplAry* a = e->srf_bspl_ary_p;
  if (int st = CheckDirection(e->mu, e->nup, e->nsgmu, e->formu, e->unimltu, a->mltu_p,
                              a->brku_p, a->knotu_p);
      st != 0)
    return st;
  if (int st = CheckDirection(e->mv, e->nvp, e->nsgmv, e->formv, e->unimltv, a->mltv_p,
                              a->brkv_p, a->knotv_p);
      st != 0)
    return st;
  if (static_cast<std::int64_t>(e->nup) * e->nvp > YKRECCNT)
    return Refuse(YKREC_COUNT, "control net too large");
  if (const int st = CheckPoints(a->bspl_cp_p, static_cast<std::int64_t>(e->nup) * e->nvp,
                                 ru || rv);
      st != 0)
    return st;
  return CheckPoles(e->pole_inf_p);
}

int CheckBase(const YBsrf* b);

// Every curve of the boundary loops, walked by the loop and segment counts.
int CheckLoops(const YSrf* s) {
  if (s->n_bnd < 0 || (s->n_bnd > 0 && s->cbnd_p == nullptr))
    return Refuse(YKREC_COUNT, "boundary loops missing");
  const YCbnd* c = s->cbnd_p;
  for (int i = 0; i < s->n_bnd; ++i, c = c->next_p) {
    if (c == nullptr || c->n_sgm < 0 || (c->n_sgm > 0 && c->sgm_p == nullptr))
      return Refuse(YKREC_COUNT, "boundary loop broken");
    const YSgm* g = c->sgm_p;
    for (int j = 0; j < c->n_sgm; ++j, g = g->next_p) {
      if (g == nullptr) return Refuse(YKREC_COUNT, "boundary segment missing");
      if (g->seg_type == YCRVSEG) {
        if (g->crv_p != nullptr)
          if (const int st = ykrcCrv(g->crv_p); st != 0) return st;
        if (g->prm_crv_p != nullptr)
          if (const int st = ykrcCrv(g->prm_crv_p); st != 0) return st;
      } else if (g->seg_type == YPNTSEG) {
        if ((g->xyz_p != nullptr && !OkAll(&g->xyz_p->x, 3)) ||
            (g->uv_p != nullptr && !OkAll(&g->uv_p->x, 2)))
          return Refuse(YKREC_NUMBER, "boundary point not finite");
      } else {
        return Refuse(YKREC_COUNT, "boundary segment kind unknown");
      }
    }
  }
  return 0;
}

// The frame and radius of a cylinder, cone or sphere: sound, the radius
// positive (a cone's may be 0).
template <class Atr>
bool FrameOk(const Atr* p, bool positive) {
  return OkAll(p->center, 3) && OkAll(p->base_x, 3) && OkAll(p->base_y, 3) &&
         OkAll(p->base_z, 3) && Ok(p->radius) && (positive ? p->radius > 0.0 : p->radius >= 0.0);
}

int CheckBase(const YBsrf* b) {
  if (b == nullptr) return Refuse(YKREC_COUNT, "base surface missing");
  const void* at = b->attribute_u;
  if (b->styp != YBFSRF && at == nullptr) return Refuse(YKREC_COUNT, "attribute missing");
  switch (b->styp) {
    case YBPLANE: {
      const auto* p = static_cast<const YPlnAtr*>(at);
      if (!OkAll(p->pnt, 3) || !OkAll(p->base_x, 3) || !OkAll(p->base_y, 3))
        return Refuse(YKREC_NUMBER, "plane not finite");
      return 0;
    }
    case YBTABCYL: {
      const auto* p = static_cast<const YTbcAtr*>(at);
      if (!OkAll(p->norm_vec, 3)) return Refuse(YKREC_NUMBER, "direction not finite");
      return ykrcCrv(p->crv_p);
    }
    case YBREVOLUTION: {
      const auto* p = static_cast<const YRvlAtr*>(at);
      if (!OkAll(p->pnt, 3) || !OkAll(p->rev_vec, 3)) return Refuse(YKREC_NUMBER, "axis not finite");
      if (const int st = CheckPoles(p->pole_inf_p); st != 0) return st;
      return ykrcCrv(p->crv_p);
    }
    case YBCYLINDER: {
      const auto* p = static_cast<const YCylAtr*>(at);
      if (!FrameOk(p, true)) return Refuse(YKREC_NUMBER, "cylinder not finite or radius not positive");
      return 0;
    }
    case YBCONE: {
      const auto* p = static_cast<const YCneAtr*>(at);
      if (!FrameOk(p, false) || !Ok(p->pos)) return Refuse(YKREC_NUMBER, "cone not finite");
      return CheckPoles(p->pole_inf_p);
    }
    case YBSPHERE: {
      const auto* p = static_cast<const YSphAtr*>(at);
      if (!FrameOk(p, true)) return Refuse(YKREC_NUMBER, "sphere not finite or radius not positive");
      return CheckPoles(p->pole_inf_p);
    }
    case YBFSRF:
      return CheckFreeSurface(b->srf_exp_p);
  }
  return Refuse(YKREC_COUNT, "surface kind unknown");
}

}  // namespace

int ykrcCrv(const YCrv* crv_p) {
  if (crv_p == nullptr || crv_p->bcrv_p == nullptr) return Refuse(YKREC_COUNT, "curve missing");
  const YBcrv* b = crv_p->bcrv_p;
  if (b->dim != 2 && b->dim != 3) return Refuse(YKREC_COUNT, "dimension not 2 or 3");
  if (const int st = CheckRange(crv_p->prm_range_p); st != 0) return st;
  if (const int st = CheckBox(crv_p->box_effect, crv_p->box); st != 0) return st;
  const void* at = b->attribute_u;
  switch (b->ctyp) {
    case YBLINE: {
      const auto* p = static_cast<const YLinAtr*>(at);
      if (p == nullptr) return Refuse(YKREC_COUNT, "attribute missing");
      if (!OkAll(p->pnt, 3) || !OkAll(p->drc_vec, 3)) return Refuse(YKREC_NUMBER, "line not finite");
      return 0;
    }
    case YBCIRCLE: {
      const auto* p = static_cast<const YCirAtr*>(at);
      if (p == nullptr) return Refuse(YKREC_COUNT, "attribute missing");
      if (!OkAll(p->center, 3) || !OkAll(p->base_x, 3) || !OkAll(p->base_y, 3) ||
          !Ok(p->radius) || !(p->radius > 0.0))
        return Refuse(YKREC_NUMBER, "circle not finite or radius not positive");
      return 0;
    }
    case YBELLIPS: {
      const auto* p = static_cast<const YElpAtr*>(at);
      if (p == nullptr) return Refuse(YKREC_COUNT, "attribute missing");
      if (!OkAll(p->center, 3) || !OkAll(p->base_x, 3) || !OkAll(p->base_y, 3) ||
          !Ok(p->lradius) || !Ok(p->sradius) || !(p->sradius > 0.0) || !(p->lradius > 0.0))
        return Refuse(YKREC_NUMBER, "ellipse not finite or radius not positive");
      return 0;
    }
    case YBFCRV:
      return CheckFreeCurve(b->crv_exp_p);
  }
  return Refuse(YKREC_COUNT, "curve kind unknown");
}

int ykrcSrf(const YSrf* srf_p) {
  if (srf_p == nullptr) return Refuse(YKREC_COUNT, "surface missing");
  if (const int st = CheckBase(srf_p->bsrf_p); st != 0) return st;
  if (const int st = CheckBox(srf_p->box_effect, srf_p->box); st != 0) return st;
  if (!Ok(srf_p->apx_tol)) return Refuse(YKREC_NUMBER, "tolerance not finite");
  if (const YParea* a = srf_p->parea_p; a != nullptr) {
    const double v[] = {a->su, a->eu, a->sv, a->ev};
    if (!OkAll(v, 4)) return Refuse(YKREC_NUMBER, "parameter area not finite");
  }
  return CheckLoops(srf_p);
}

int ykrcCrvOut(YCrv* crv_p, YCrv** out_p) {
  *out_p = nullptr;
  if (ykrcCrv(crv_p) != 0) {
    if (crv_p != nullptr) WmFreeCvC(crv_p);
    return YKREC_REFUSED;
  }
  *out_p = crv_p;
  return 0;
}

int ykrcSrfOut(YSrf* srf_p, YSrf** out_p) {
  *out_p = nullptr;
  if (ykrcSrf(srf_p) != 0) {
    if (srf_p != nullptr) WmFreeSfC(srf_p);
    return YKREC_REFUSED;
  }
  *out_p = srf_p;
  return 0;
}

bool ykrcFin(const double* v, int n) {
  for (int i = 0; i < n; ++i)
    if (!std::isfinite(v[i])) return false;
  return true;
}

bool ykrcIn(const double* v, int n) { return OkAll(v, n); }
