// Priority marks of point sequences on free curves: curvature classes,
// curvature jumps, chord runs, spacing, key points and near neighbours
// decide which points of a sequence a curve approximation must keep.
#include <cmath>
#include <initializer_list>

#include "base/bdg.h"
#include "kernel/base/yeval.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"

namespace {

// Angle below which a tangent counts as running along a chord (2.5 degrees).
constexpr double kAlongAngle = 2.5 * kZPi / 180.0;

int Done(bool snap) {
  if (snap) BdgSnpVal("status", "%d", 0);
  return 0;
}

// True for a non-rational Bezier-segmented free curve.
bool IsBezierCurve(const YBcrv* b) {
  const YCrvExp* e = b->crv_exp_p;
  return b->ctyp == YBFCRV && e != nullptr && e->rat == YNRAT && e->unimlt == e->m;
}

// Curvature at prm: of Bezier segments on the side rl (bezier) or of the
// curve evaluator. 0; -30 failed or no first derivative.
int Curvature(const YBcrv* b, double prm, int rl, bool bezier, double* cur) {
  double nrm[3];
  int st;
  if (bezier) {
    const YCrvExp* e = b->crv_exp_p;
    st = zvfc01(b->dim, e->m, e->nsgm, e->bspl_ary_p->bspl_cp_p, e->bspl_ary_p->brk_p,
                e->form == YPERIODIC ? 1 : 0, prm, rl, 1e-16, 1e-16, cur, nrm);
  } else {
    double pnt[3];
    st = yvcv01(b->dim, b, prm, cur, nrm, pnt);
  }
  return (st < 0 || st == 2) ? -30 : 0;
}

// Mark of a curvature: 60 at least 0.01, 70 at least 0.001, else 80.
std::int32_t CurvatureClass(double c) {
  if (c >= 0.01) return 60;
  if (c >= 0.001) return 70;
  return 80;
}

// Whether a jump of curvature across a point counts.
bool Significant(double right, double left) {
  const double d = std::fabs(right - left);
  return (right > 0.01 && left > 0.01) ? d > 0.05 : d > 0.01;
}

// Curvature jumps with the curvature road of bezier; see yccvBc.
int Jumps(const YCrv* crv_p, int num_pnt, const double* prm_in, const double* right_ct,
          double* left_ct, std::int32_t* pri_mb, bool bezier) {
  const YBcrv* b = crv_p->bcrv_p;
  for (int i = 0; i + 1 < num_pnt; ++i) {
    if (pri_mb[i] == 50 || pri_mb[i] == pri_mb[i + 1]) continue;
    if (Curvature(b, prm_in[i], -1, bezier, &left_ct[i]) != 0) return -30;
    if (Significant(right_ct[i], left_ct[i])) {
      pri_mb[i] = 50;
      continue;
    }
    if (Curvature(b, prm_in[i + 1], -1, bezier, &left_ct[i + 1]) != 0) return -30;
    if (Significant(right_ct[i + 1], left_ct[i + 1])) {
      pri_mb[i + 1] = 50;
      continue;
    }
    const double di = std::fabs(right_ct[i] - left_ct[i]);
    const double dn = std::fabs(right_ct[i + 1] - left_ct[i + 1]);
    pri_mb[dn < di ? i + 1 : i] = 50;
  }
  if (num_pnt > 0) {
    pri_mb[0] = 50;
    pri_mb[num_pnt - 1] = 50;
  }
  return 0;
}

// First derivative of the base curve at prm. 0; -30.
int Tangent(const YCrv* crv_p, double prm, double* d) {
  double val[6];
  if (yvcv00(crv_p->bcrv_p, prm, 1, val) < 0) return -30;
  for (int c = 0; c < 3; ++c) d[c] = val[3 + c];
  return 0;
}

// Whether the curve's tangent at prm runs within 2.5 degrees of chord. 0
// with *along set; -30.
int AlongChord(const YCrv* crv_p, double prm, const double* chord, bool* along) {
  double d[3];
  if (Tangent(crv_p, prm, d) != 0) return -30;
  double ang;
  if (zqvt05(crv_p->bcrv_p->dim, chord, d, &ang) != 0) return -30;
  *along = ang < kAlongAngle;
  return 0;
}

// Whether the curve's tangent at point i leaves the tangent of the sequence
// through points i - 1, i, i + 1 by 2.5 degrees or more. 0 with *leaves; -30.
int LeavesSequence(const YCrv* crv_p, const double* xyz, const double* prm_in, int i,
                   const double* tol, bool* leaves) {
  const int dim = crv_p->bcrv_p->dim;
  double d[3];
  if (Tangent(crv_p, prm_in[i], d) != 0) return -30;
  double s[3] = {0.0, 0.0, 0.0};
  if (ztcp00(dim, xyz + 3 * (i - 1), xyz + 3 * i, xyz + 3 * (i + 1), 0, 2, tol[0], tol[1], s) < 0) {
    return -30;
  }
  double ang;
  if (zqvt05(dim, d, s, &ang) != 0) return -30;
  *leaves = ang >= kAlongAngle;
  return 0;
}

}  // namespace

int yccvCc(int num_pnt, int st_no, const std::int32_t* pri_mb, int* end_no, int* grp_no) {
  BDG_TRACE(61833, "yccvCc");
  const bool snap = bdg_trc.snapping();
  if (st_no < 0 || st_no >= num_pnt - 1) {
    if (snap) BdgSnpVal("status", "%d", 2);
    return 2;
  }
  const std::int32_t a = pri_mb[st_no];
  const std::int32_t b = pri_mb[st_no + 1];
  if (a != 50 && a != b) {
    if (snap) BdgSnpVal("status", "%d", 1);
    return 1;
  }
  const std::int32_t g = a == 50 ? b : a;
  // The group ends on the first point of another mark, or on the last point.
  int e = st_no + 1;
  while (e < num_pnt - 1 && pri_mb[e] == g) ++e;
  *end_no = e;
  *grp_no = g;
  if (snap) {
    BdgSnpVal("end_no", "%d", e);
    BdgSnpVal("grp_no", "%d", g);
  }
  return Done(snap);
}

int yccvCd(int dim, int st_no, int end_no, int dir_flag, const double* xyz, double told_fig,
           const double* tol, int* new_stno, int* new_edno) {
  BDG_TRACE(61834, "yccvCd");
  const bool snap = bdg_trc.snapping();
  if (end_no - st_no - 1 <= 1) {
    if (snap) BdgSnpVal("status", "%d", 1);
    return 1;
  }
  int s = st_no, e = end_no;
  *new_stno = s;
  *new_edno = e;
  for (;;) {
    bool shrunk = false;
    for (int k = 0; k < e - s - 1; ++k) {
      const int i = dir_flag == 0 ? e - 1 - k : s + 1 + k;
      double foot[3], prm, dist;
      int hflg;
      if (znpl01(dim, xyz + 3 * i, dim, xyz + 3 * s, xyz + 3 * e, tol[0], tol[1], foot, &prm,
                 &hflg, &dist) < 0) {
        return BdgFailSts(snap, nullptr, -30);
      }
      if (dist > told_fig) {
        if (dir_flag == 0) {
          --e;
        } else {
          ++s;
        }
        shrunk = true;
        break;
      }
    }
    *new_stno = s;
    *new_edno = e;
    if (!shrunk) break;
    if (e - s - 1 <= 1) {
      if (snap) BdgSnpVal("status", "%d", 1);
      return 1;
    }
  }
  if (snap) {
    BdgSnpVal("new_stno", "%d", s);
    BdgSnpVal("new_edno", "%d", e);
  }
  return Done(snap);
}

int yccvCe(const YCrv* crv_p, int num_pnt, const double* xyz, const double* prm_in, int st_no,
           int end_no, std::int32_t* pri_mb) {
  BDG_TRACE(61835, "yccvCe");
  const bool snap = bdg_trc.snapping();
  double chord[3];
  for (int c = 0; c < 3; ++c) chord[c] = xyz[3 * end_no + c] - xyz[3 * st_no + c];
  for (int i : {st_no, end_no}) {
    if ((i == st_no && i <= 0) || (i == end_no && i > num_pnt - 2)) continue;
    bool along;
    if (AlongChord(crv_p, prm_in[i], chord, &along) != 0) return BdgFailSts(snap, nullptr, -30);
    pri_mb[i] = along ? 30 : 20;
  }
  return Done(snap);
}

int yccvCf(const YCrv* crv_p, const double* xyz, const double* prm_in, int st_no, int end_no,
           std::int32_t* pri_mb) {
  BDG_TRACE(61836, "yccvCf");
  const bool snap = bdg_trc.snapping();
  double chord[3];
  for (int c = 0; c < 3; ++c) chord[c] = xyz[3 * end_no + c] - xyz[3 * st_no + c];
  for (int i = st_no + 1; i < end_no; ++i) {
    bool along;
    if (AlongChord(crv_p, prm_in[i], chord, &along) != 0) return BdgFailSts(snap, nullptr, -30);
    pri_mb[i] = along ? 100 : 90;
  }
  return Done(snap);
}

int yccvCg(const YCrv* crv_p, int num_pnt, const double* xyz, const double* prm_in, int st_no,
           int end_no, const double* tol, std::int32_t* pri_mb) {
  BDG_TRACE(61837, "yccvCg");
  const bool snap = bdg_trc.snapping();
  for (int i : {st_no, end_no}) {
    if ((i == st_no && i < 1) || (i == end_no && i > num_pnt - 2)) continue;
    bool leaves;
    if (LeavesSequence(crv_p, xyz, prm_in, i, tol, &leaves) != 0)
      return BdgFailSts(snap, nullptr, -30);
    if (leaves) pri_mb[i] = 40;
  }
  return Done(snap);
}

int yccvBb(const YCrv* crv_p, int num_pnt, const double* prm_in, double* right_ct,
           std::int32_t* pri_mb) {
  BDG_TRACE(61827, "yccvBb");
  const bool snap = bdg_trc.snapping();
  const YBcrv* b = crv_p->bcrv_p;
  const bool bezier = IsBezierCurve(b);
  for (int i = 0; i < num_pnt; ++i) {
    if (Curvature(b, prm_in[i], 1, bezier, &right_ct[i]) != 0)
      return BdgFailSts(snap, nullptr, -30);
    pri_mb[i] = CurvatureClass(right_ct[i]);
  }
  return Done(snap);
}

int yccvBc(const YCrv* crv_p, int num_pnt, const double* prm_in, const double* right_ct,
           double* left_ct, std::int32_t* pri_mb) {
  BDG_TRACE(61828, "yccvBc");
  const bool snap = bdg_trc.snapping();
  if (Jumps(crv_p, num_pnt, prm_in, right_ct, left_ct, pri_mb, true) != 0) {
    return BdgFailSts(snap, nullptr, -30);
  }
  return Done(snap);
}

int yccvMc(const YCrv* crv_p, int num_pnt, const double* prm_in, const double* right_ct,
           double* left_ct, std::int32_t* pri_mb) {
  BDG_TRACE(66816, "yccvMc");
  const bool snap = bdg_trc.snapping();
  if (Jumps(crv_p, num_pnt, prm_in, right_ct, left_ct, pri_mb, false) != 0) {
    return BdgFailSts(snap, nullptr, -30);
  }
  return Done(snap);
}

int yccvBd(const YCrv* crv_p, int num_pnt, const double* xyz, const double* prm_in,
           double tol_mdf, const double* tol, std::int32_t* pri_mb) {
  BDG_TRACE(61829, "yccvBd");
  const bool snap = bdg_trc.snapping();
  const int dim = crv_p->bcrv_p->dim;
  int st = 0;
  while (st <= num_pnt - 3) {
    int e, g;
    if (yccvCc(num_pnt, st, pri_mb, &e, &g) != 0) break;
    if (g != 60) {
      const double told = g == 80 ? tol_mdf : 10.0 * tol_mdf;
      int s0, r;
      const int cd = yccvCd(dim, st, e, 0, xyz, told, tol, &s0, &r);
      if (cd < 0) return BdgFailSts(snap, nullptr, -30);
      if (cd == 0) {
        int ms;
        if (g == 80) {
          ms = yccvCe(crv_p, num_pnt, xyz, prm_in, st, r, pri_mb);
          if (ms == 0) ms = yccvCf(crv_p, xyz, prm_in, st, r, pri_mb);
        } else {
          ms = yccvCg(crv_p, num_pnt, xyz, prm_in, st, r, tol, pri_mb);
        }
        if (ms != 0) return BdgFailSts(snap, nullptr, -30);
      }
    }
    st = e + 1;
  }
  return Done(snap);
}

int yccvBa(int dim, int num_pnt, const double* xyz, std::int32_t* pri_mb) {
  BDG_TRACE(61826, "yccvBa");
  const bool snap = bdg_trc.snapping();
  if (num_pnt < 3) return Done(snap);
  double sum = 0.0;
  for (int i = 0; i + 1 < num_pnt; ++i) {
    double d;
    if (znpp00(dim, xyz + 3 * i, xyz + 3 * (i + 1), &d) != 0) return BdgFailSts(snap, nullptr, -30);
    sum += d;
  }
  const double h = sum / (num_pnt - 1) / 10.0;
  double a;
  if (znpp00(dim, xyz, xyz + 3, &a) != 0) return BdgFailSts(snap, nullptr, -30);
  for (int i = 1; i + 1 < num_pnt; ++i) {
    double b;
    if (znpp00(dim, xyz + 3 * i, xyz + 3 * (i + 1), &b) != 0) return BdgFailSts(snap, nullptr, -30);
    const bool sa = a < h, sb = b < h;
    pri_mb[i] += (!sa && !sb) ? 1 : (sa && sb) ? 2 : 3;
    a = b;
  }
  return Done(snap);
}

int yccvAc(const YCrv* crv_p, int num_pnt, double tol_mdf, const double* xyz,
           const double* prm_in, const std::int32_t* kpt_f, double* right_ct, double* left_ct,
           const double* tol, std::int32_t* pri_mb) {
  BDG_TRACE(61823, "yccvAc");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("num_pnt", "%d", num_pnt);
    BdgSnpVal("tol_mdf", "%E", tol_mdf);
  }
  if (crv_p == nullptr || crv_p->bcrv_p == nullptr || num_pnt < 1)
    return BdgFailSts(snap, nullptr, -30);
  double ptol;
  if (ybcv01(crv_p, tol, &ptol) < 0) return BdgFailSts(snap, nullptr, -30);
  const YBcrv* b = crv_p->bcrv_p;
  int st = yccvBb(crv_p, num_pnt, prm_in, right_ct, pri_mb);
  if (st == 0) {
    st = IsBezierCurve(b) ? yccvBc(crv_p, num_pnt, prm_in, right_ct, left_ct, pri_mb)
                          : yccvMc(crv_p, num_pnt, prm_in, right_ct, left_ct, pri_mb);
  }
  if (st == 0) st = yccvBd(crv_p, num_pnt, xyz, prm_in, tol_mdf, tol, pri_mb);
  if (st == 0) st = yccvBa(b->dim, num_pnt, xyz, pri_mb);
  if (st != 0) return BdgFailSts(snap, nullptr, st);
  for (int i = 0; i < num_pnt; ++i) {
    if (kpt_f[i] == 1) pri_mb[i] = 10;
  }
  // Points near a stronger neighbour in parameter and in space give way.
  const int ndim = b->dim == 2 ? 2 : 3;
  const double tol2 = tol[0] * tol[0];
  auto demote = [&](int p, int q) {
    if (pri_mb[q] <= 10 || pri_mb[q] >= 100) return;
    if (!(std::fabs(prm_in[p] - prm_in[q]) < ptol)) return;
    double d2 = 0.0;
    for (int c = 0; c < ndim; ++c) {
      const double d = xyz[3 * p + c] - xyz[3 * q + c];
      d2 += d * d;
    }
    if (d2 < tol2) pri_mb[q] = 100;
  };
  if (num_pnt >= 2) demote(0, 1);
  for (int i = 1; i + 1 < num_pnt; ++i) {
    if (pri_mb[i] < 40) {
      demote(i, i - 1);
      demote(i, i + 1);
    }
  }
  if (num_pnt >= 2) demote(num_pnt - 1, num_pnt - 2);
  if (snap) Bdgsnp("pri_mb", "10d", pri_mb, num_pnt, 10);
  return Done(snap);
}
