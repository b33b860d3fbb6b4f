// Nearest point on a trimmed surface: the nearest point of the base surface
// when the loops keep it, otherwise the nearest point of the boundary loops,
// handed out as a one-element result list.
#include <cmath>
#include <initializer_list>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/curvequery/ybounded.h"
#include "kernel/surfacequery/yinvert.h"
#include "kernel/surfacequery/ynearsurf.h"
#include "kernel/trim/ytrim.h"

namespace {

constexpr double kFar = 1.0e30;

// A callee's status -1 .. -8 as -30; lower ones pass.
int Map(int st) { return st >= -8 ? -30 : st; }

// Nearest point of the boundary loops: hpnt, huv and the distance. 0; 1 no
// loop gave a point (distance 1e30); negative on failure.
int ynps00_05(const double* point, const YSrf* srf, const double* tol, double* huv,
              double* hpnt, double* distance_p) {
  BDG_TRACE(BDG_ID_ynps00_05, "ynps00_05");
  const bool snap = bdg_trc.snapping();
  double dmin = kFar, tbest = 0.0;
  const YSgm* best = nullptr;
  const YCbnd* loop = srf->cbnd_p;
  for (int b = 0; b < srf->n_bnd && loop != nullptr; ++b, loop = loop->next_p) {
    const YSgm* first = loop->sgm_p;
    if (first == nullptr) continue;
    if (first->seg_type == YPNTSEG) {
      const double xyz[3] = {first->xyz_p->x, first->xyz_p->y, first->xyz_p->z};
      const double d = std::sqrt(zqDist2(3, point, xyz));
      if (d < dmin) {
        dmin = d;
        for (int i = 0; i < 3; ++i) hpnt[i] = xyz[i];
        best = nullptr;
      }
    } else if (first->seg_type == YCRVSEG) {
      const YSgm* sg = first;
      for (int s = 0; s < loop->n_sgm && sg != nullptr; ++s, sg = sg->next_p) {
        double d = 0.0, t = 0.0, xyz[3];
        int ends = 0;
        const int st = ynpc00P0(point, sg->crv_p, dmin, tol, &d, &t, xyz, &ends);
        if (st < 0) {
          *distance_p = dmin;
          return BdgFail(snap, "ynpc00P0 でエラー", Map(st));
        }
        if (d < dmin) {
          dmin = d;
          for (int i = 0; i < 3; ++i) hpnt[i] = xyz[i];
          best = sg;
          tbest = t;
        }
      }
    }
  }
  *distance_p = dmin;
  int status = 1;
  if (dmin < kFar) {
    status = 0;
    if (best != nullptr && srf->uv_effect == YEFFECT) {
      double t2 = 0.0;
      const int st = ykioRe(srf, best->crv_p, tbest, best->prm_crv_p, tol, &t2, huv);
      if (st < 0) return BdgFail(snap, "ykioRe でエラー", Map(st));
    } else {
      double sp[3], d = 0.0;
      int uvio = 0;
      if (yvsp10(srf->bsrf_p, hpnt, tol, huv, sp, &d, &uvio) < 0)
        return BdgFail(snap, "yvsp10 error", -30);
    }
  }
  if (snap) {
    Bdgsnp("hpnt", "%f", hpnt, 3, 3);
    Bdgsnp("huv", "%f", huv, 2, 2);
    BdgSnpVal("distance", "%f", dmin);
    BdgSnpVal("status", "%d", status);
  }
  return status;
}

// *status_p for the point at huv (0 within tol[0] of point or along the
// surface normal from it, else 1) and its class against the loops; on a
// boundary the boundary datum is copied into *pcb.
int ynps00_06(const double* point, const YSrf* srf, const double* huv, const double* tol,
              int* status_p, YPcbData* pcb) {
  BDG_TRACE(BDG_ID_ynps00_06, "ynps00_06");
  const bool snap = bdg_trc.snapping();
  double val[9], nrm[3];
  if (yvsf00(srf->bsrf_p, huv, 1, val, nrm) < 0) return BdgFail(snap, "yvsf00 でエラー", -30);
  double diff[3] = {point[0] - val[0], point[1] - val[1], point[2] - val[2]}, d = 0.0, unit[3];
  zqvt04(3, diff, &d, unit);
  *status_p = (tol[0] > d || zkvt00(3, unit, nrm, tol[1]) == 0) ? 0 : 1;
  YPcbData* got = nullptr;
  const int io = ykio00(srf, huv, tol, &got);
  if (io < 0) return BdgFail(snap, "ykio00 でエラー", Map(io));
  if (got != nullptr) {
    if (io == 1) *pcb = *got;
    if (WmFreeWk(got) != 0) return BdgFail(snap, "WmFreeWk でエラー", -10);
  }
  if (snap) {
    BdgSnpVal("status", "%d", *status_p);
    BdgSnpVal("inout", "%d", io);
  }
  return io;
}

// The result list: one YPS datum at hpnt, huv with a copy of the boundary
// datum pcb (none when null). 0; -10.
int ynps00_07(const double* huv, const double* hpnt, const YPcbData* pcb, YHead** head_p) {
  BDG_TRACE(BDG_ID_ynps00_07, "ynps00_07");
  const bool snap = bdg_trc.snapping();
  // A list left half made is released: the caller gets none.
  auto fail = [&](const char* msg) {
    WmFreeCn(*head_p);
    *head_p = nullptr;
    return BdgFail(snap, msg, -10);
  };
  *head_p = WmAllcCnH(YHPS);
  if (*head_p == nullptr) return BdgFail(snap, "WmAllcCnH でエラー", -10);
  YChain* node = WmAllcCnCD(1, *head_p, YPS);
  if (node == nullptr) return fail("WmAllcCnCD でエラー");
  auto* ps = static_cast<YPsData*>(node->data_p_p);
  for (int i = 0; i < 3; ++i) ps->xyz[i] = hpnt[i];
  ps->uv[0] = huv[0];
  ps->uv[1] = huv[1];
  ps->bnds_f = YOFFBND;
  if (pcb != nullptr) {
    ps->bnds_f = pcb->ends_flag == YPON ? YONVTX : YONBND;
    auto* sub = static_cast<YPcbData*>(WmAllcCnDD(YPS, ps, 1));
    if (sub == nullptr) return fail("WmAllcCnDD でエラー");
    *sub = *pcb;
  }
  if (snap) WmSnpHead(BDG_ID_ynps00_07, "head_p", *head_p, 15);
  return 0;
}

// Candidates for the nearest point of a cone over the parameter area pa,
// nearest first (n of them, at most 4). A cone record holds both nappes;
// the foot on the nearer ruling of the point's meridian plane may lie
// beyond the area (across the apex, or past an end of v). Each ruling that
// can hold the answer is searched with v kept in the area: the two rulings
// of the meridian plane (u of the point and u + pi) when the area's u
// range holds them, and the rulings at both ends of a u range short of a
// whole turn. The nearest point of the area lies on one of them: inside
// the area the distance is stationary only on the meridian rulings, on a
// v end it is least at the meridian angle, and the u ends are rulings.
struct ConeCand {
  double uv[2];
  double d2;
};

int ConeArea(const double* point, const YBsrf* bsrf, const YParea* pa, ConeCand* out) {
  const auto* a = static_cast<const YCneAtr*>(bsrf->attribute_u);
  const double s = -a->radius / a->pos;
  double p[3];
  for (int i = 0; i < 3; ++i) p[i] = point[i] - a->center[i];
  const double px = zqDot(3, p, a->base_x), py = zqDot(3, p, a->base_y), pz = zqDot(3, p, a->base_z);
  const double sv = std::fmin(pa->sv, pa->ev), ev = std::fmax(pa->sv, pa->ev);
  const double su = std::fmin(pa->su, pa->eu), eu = std::fmax(pa->su, pa->eu);
  const bool whole = eu - su >= kZ2Pi * (1.0 - 1e-12);
  double ang[4];
  int na = 0;
  const double u0 = std::atan2(py, px);
  for (double u : {u0, u0 + kZPi}) {
    // Into [su, su + 2 pi); an angle past eu lies outside a part turn.
    const double f = su + std::fmod(std::fmod(u - su, kZ2Pi) + kZ2Pi, kZ2Pi);
    if (whole || f <= eu) ang[na++] = f;
  }
  if (!whole) {
    ang[na++] = su;
    ang[na++] = eu;
  }
  int n = 0;
  for (int k = 0; k < na; ++k) {
    // In the frame, the ruling at u: (rho(v) cos u, rho(v) sin u, v) with
    // rho(v) = radius + s v; its foot minimises a quadratic in v.
    const double c = std::cos(ang[k]), sn = std::sin(ang[k]);
    const double ax = s * c, ay = s * sn, az = 1.0;
    const double bx = a->radius * c - px, by = a->radius * sn - py, bz = -pz;
    const double aa = ax * ax + ay * ay + az * az;
    double v = -(ax * bx + ay * by + az * bz) / aa;
    v = std::fmin(std::fmax(v, sv), ev);
    const double dx = ax * v + bx, dy = ay * v + by, dz = az * v + bz;
    ConeCand cand{{ang[k], v}, dx * dx + dy * dy + dz * dz};
    int at = n;
    while (at > 0 && out[at - 1].d2 > cand.d2) {
      out[at] = out[at - 1];
      --at;
    }
    out[at] = cand;
    ++n;
  }
  return n;
}

// The point, distance and perpendicularity status at uv, as the base
// surface's nearest-point search completes its answers.
int CompleteAt(const double* point, const YSrf* srf, const double* tol, const double* uv,
               double* hpnt, double* huv, double* distance_p, int* status_p) {
  double val[9];
  if (yvsf13(srf->bsrf_p, uv, 1, -1, -1, val) != 0) return -30;
  huv[0] = uv[0];
  huv[1] = uv[1];
  for (int i = 0; i < 3; ++i) hpnt[i] = val[i];
  znpp00(3, point, hpnt, distance_p);
  znpsRp(point, val, tol, status_p);
  return 0;
}

}  // namespace

int ynps00(const double* point, const YSrf* srf, const double* tol, double* distance_p,
           int* status_p, YHead** head_p) {
  BDG_TRACE(BDG_ID_ynps00, "ynps00");
  const bool snap = bdg_trc.snapping();
  *head_p = nullptr;
  if (!(tol[0] > 0.0) || !(tol[1] > 0.0)) return BdgFail(snap, "許容誤差が０以下である。", -1);
  if (srf->parea_p == nullptr && srf->mtype != YINFPLANE)
    return BdgFail(snap, "parea がない。", -2);
  if (snap) Bdgsnp("point", "%f", point, 3, 3);
  double hpnt[3], huv[2];
  // A cone's nearest point is searched over the parameter area itself.
  ConeCand cand[4];
  int ncand = 0;
  if (srf->bsrf_p->styp == YBCONE && srf->parea_p != nullptr) {
    ncand = ConeArea(point, srf->bsrf_p, srf->parea_p, cand);
    if (CompleteAt(point, srf, tol, cand[0].uv, hpnt, huv, distance_p, status_p) != 0)
      return BdgFail(snap, "ynps10 error", -30);
  } else if (ynps10(point, srf->bsrf_p, tol, hpnt, huv, distance_p, status_p) < 0) {
    return BdgFail(snap, "ynps10 error", -30);
  }
  YPcbData* got = nullptr;
  const int io = ykio00(srf, huv, tol, &got);
  if (io < 0) return BdgFail(snap, "ykio00 error", -30);
  int st = 0;
  if (io == 0 || io == 1) {
    st = ynps00_07(huv, hpnt, io == 1 ? got : nullptr, head_p);
    if (got != nullptr && WmFreeWk(got) != 0 && st == 0) st = -10;
  } else {
    if (got != nullptr) WmFreeWk(got);
    const int bst = ynps00_05(point, srf, tol, huv, hpnt, distance_p);
    if (bst < 0) return BdgFail(snap, "ynps00_05 error", bst == -10 ? -10 : -30);
    // Input beyond the safe range may overflow: no answer rather than NaN.
    if (!(ykrcFin(huv, 2) && ykrcFin(hpnt, 3) && ykrcFin(distance_p, 1)))
      return BdgFail(snap, "ynps00_05 result not finite", -30);
    // A farther cone candidate that the loops keep and that is nearer
    // than the loops is the answer.
    bool kept = false;
    for (int k = 1; k < ncand; ++k) {
      if (!(cand[k].d2 < *distance_p * *distance_p)) break;
      YPcbData* on = nullptr;
      const int cio = ykio00(srf, cand[k].uv, tol, &on);
      if (cio < 0) return BdgFail(snap, "ykio00 error", -30);
      if (cio != 0 && cio != 1) {
        if (on != nullptr) WmFreeWk(on);
        continue;
      }
      if (CompleteAt(point, srf, tol, cand[k].uv, hpnt, huv, distance_p, status_p) != 0) {
        if (on != nullptr) WmFreeWk(on);
        return BdgFail(snap, "ynps10 error", -30);
      }
      st = ynps00_07(huv, hpnt, cio == 1 ? on : nullptr, head_p);
      if (on != nullptr && WmFreeWk(on) != 0 && st == 0) st = -10;
      kept = true;
      break;
    }
    if (!kept) {
      YPcbData pcb{};
      const int cio = ynps00_06(point, srf, huv, tol, status_p, &pcb);
      if (cio < 0) return BdgFail(snap, "ynps00_06 error", -10);
      st = ynps00_07(huv, hpnt, cio == 1 ? &pcb : nullptr, head_p);
    }
  }
  if (st < 0) return BdgFail(snap, "ynps00_07 error", -10);
  if (snap) {
    BdgSnpVal("distance", "%f", *distance_p);
    BdgSnpVal("status", "%d", *status_p);
  }
  return 0;
}
