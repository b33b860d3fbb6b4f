// The normal at a pole of a base surface without a stored pole normal:
// from the axis for surfaces of revolution, cones and spheres; for free
// surfaces from normals sampled along the collapsed edge at the break
// points of the other direction, reduced to a representative direction.
#include <cstring>

#include "base/bdg.h"
#include "kernel/base/eval_internal.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"

using namespace yeval;

namespace {

// Vectors of an order-2 derivative array.
enum { kSu = 1, kSv = 2, kSuv = 4 };

const double* Vec(const double* val, int k) { return val + 3 * k; }

// The pole of a free surface sampled at break i of the other direction:
// the parameters on the pole (P) and at the next break inward (Q), the
// tangent across the pole and the two cross products that estimate the
// normal.
struct PoleRule {
  bool along_u;        // the pole is an edge u = const (flags 1, 2)
  bool at_end;         // the pole is the end of its direction (flags 2, 4)
  int tangent;         // kSu or kSv
  int est_a, est_b;    // estimate at P: est_a x est_b
  int alt_a, alt_b;    // normal at Q when Su x Sv fails: alt_a x alt_b
};

const PoleRule kRules[4] = {
    {true, false, kSu, kSu, kSuv, kSu, kSuv},
    {true, true, kSu, kSuv, kSu, kSu, kSuv},
    {false, false, kSv, kSuv, kSv, kSuv, kSv},
    {false, true, kSv, kSv, kSuv, kSuv, kSv},
};

// One sample: 0 with a normal in out, 1 skipped, -9 a failed evaluation.
int Sample(const YBsrf* b, const PoleRule& r, const double* p, const double* q, int uflag,
           int vflag, double* out) {
  double vp[18];
  if (yvsf13(b, p, 2, uflag, vflag, vp) != 0) return -9;
  double len, tp[3];
  if (zqvt04(3, Vec(vp, r.tangent), &len, tp) != 0) return 1;
  if (zqUnitCross(Vec(vp, r.est_a), Vec(vp, r.est_b), &len, out) == 0) return 0;
  double vq[18];
  if (yvsf13(b, q, 2, uflag, vflag, vq) != 0) return -9;
  double tq[3];
  if (zqvt04(3, Vec(vq, r.tangent), &len, tq) != 0) return 1;
  double nq[3];
  if (zqUnitCross(Vec(vq, kSu), Vec(vq, kSv), &len, nq) != 0 &&
      zqUnitCross(Vec(vq, r.alt_a), Vec(vq, r.alt_b), &len, nq) != 0) {
    return 1;
  }
  // Carry the normal at Q to the pole: turn it about t_Q x t_P by the angle
  // from t_Q to t_P.
  double axis[3], ang, mat[16], matinv[16];
  static const double kOrigin[3] = {0.0, 0.0, 0.0};
  if (zqUnitCross(tq, tp, &len, axis) != 0 || zqvt13(tq, tp, axis, &ang) != 0 ||
      zfmx01(3, kOrigin, axis, ang, mat, matinv) != 0 || zfpt00(3, 1, 3, nq, mat, out) != 0) {
    std::memcpy(out, nq, sizeof nq);
  }
  return 0;
}

// The normal at the middle of the break ranges, or (0, 0, 1); -9 when the
// evaluation fails.
int MiddleNormal(bool snap, const YBsrf* b, int uflag, int vflag, double* nrm) {
  const YSrfExp* e = b->srf_exp_p;
  const YSrfBsplAry* a = e->srf_bspl_ary_p;
  const double mid[2] = {(a->brku_p[0] + a->brku_p[e->nsgmu]) / 2.0,
                         (a->brkv_p[0] + a->brkv_p[e->nsgmv]) / 2.0};
  double val[9];
  if (yvsf13(b, mid, 1, uflag, vflag, val) != 0) return -9;
  SnapMsg(snap, "** 基底面中央位置の法線で代替 **");
  double len;
  if (zqUnitCross(val + 3, val + 6, &len, nrm) != 0) {
    SnapMsg(snap, "** 基底面中央でも法線が求まらないためＺ方向を設定 **");
    nrm[0] = 0.0;
    nrm[1] = 0.0;
    nrm[2] = 1.0;
  }
  return 0;
}

int FreePole(bool snap, const YBsrf* b, int pole_flag, int uflag, int vflag, double* nrm) {
  const PoleRule& r = kRules[pole_flag - 1];
  const YSrfExp* e = b->srf_exp_p;
  const YSrfBsplAry* a = e->srf_bspl_ary_p;
  const int nseg_pole = r.along_u ? e->nsgmu : e->nsgmv;
  const int nseg_other = r.along_u ? e->nsgmv : e->nsgmu;
  const int form_other = r.along_u ? e->formv : e->formu;
  const double* brk_pole = r.along_u ? a->brku_p : a->brkv_p;
  const double* brk_other = r.along_u ? a->brkv_p : a->brku_p;
  const int n = form_other == YPERIODIC ? nseg_other - 1 : nseg_other;
  const double edge = brk_pole[r.at_end ? nseg_pole : 0];
  const double inner = brk_pole[r.at_end ? nseg_pole - 1 : 1];
  double* recs = static_cast<double*>(WmAllcWk(WmSizAry(static_cast<std::int64_t>(n + 1) * 3, 8)));
  if (recs == nullptr) return -10;
  int count = 0;
  for (int i = 0; i <= n; ++i) {
    const double t = brk_other[i];
    const double p[2] = {r.along_u ? edge : t, r.along_u ? t : edge};
    const double q[2] = {r.along_u ? inner : t, r.along_u ? t : inner};
    const int st = Sample(b, r, p, q, uflag, vflag, recs + 3 * count);
    if (st < 0) {
      WmFreeWk(recs);
      SnapMsg(snap, "yvsf13 error");
      return -9;
    }
    if (st == 0) ++count;
  }
  int fst = 1;
  if (count > 0) {
    fst = yvnvF0(3, count, recs, nrm);
    if (fst != 0) SnapMsg(snap, "** 縮退点で法線の平均が０ **");
  } else {
    SnapMsg(snap, "** 縮退点では法線が一つも得られない **");
  }
  if (WmFreeWk(recs) != 0) return -10;
  if (fst == 0) return 0;
  if (MiddleNormal(snap, b, uflag, vflag, nrm) != 0) {
    SnapMsg(snap, "yvsf13 error");
    return -9;
  }
  return 0;
}

}  // namespace

int yvnvD0(const YBsrf* bsrf_p, int pole_flag, int uflag, int vflag, double* nrm) {
  BDG_TRACE(60782, "yvnvD0");
  const bool snap = bdg_trc.snapping();
  if (snap) BdgSnpVal("pole_flag", "%d", pole_flag);
  nrm[0] = nrm[1] = nrm[2] = 0.0;
  int st;
  switch (bsrf_p->styp) {
    case YBREVOLUTION:
      SnapMsg(snap, "pole normal from the axis of revolution");
      st = yvnvE0(static_cast<const YRvlAtr*>(bsrf_p->attribute_u), pole_flag, nrm);
      break;
    case YBCONE:
      SnapMsg(snap, "pole normal from the axis of the cone");
      st = yvnvE1(static_cast<const YCneAtr*>(bsrf_p->attribute_u), pole_flag, nrm);
      break;
    case YBSPHERE:
      SnapMsg(snap, "pole normal from the axis of the sphere");
      st = yvnvE2(static_cast<const YSphAtr*>(bsrf_p->attribute_u), pole_flag, nrm);
      break;
    case YBFSRF:
      if (pole_flag < 1 || pole_flag > 4) return Done(snap, -9, "pole_flag is error");
      SnapMsg(snap, "pole normal from samples along the collapsed edge");
      st = FreePole(snap, bsrf_p, pole_flag, uflag, vflag, nrm);
      break;
    default:
      return Done(snap, -9, "no pole normal for this surface");
  }
  if (st != 0) return Done(snap, st, nullptr);
  if (snap) {
    Bdgsnp("nrm", "E", nrm, 3, 3);
    BdgSnpVal("status", "%d", 0);
  }
  return 0;
}
