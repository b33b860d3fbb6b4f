// Patch-level work of the nearest-point search on free-form surfaces held
// as nets of bicubic Bezier patches: the control points of one patch, the
// widened box test, the first guess from a 3 x 3 grid and the damped Newton
// iteration on one patch.
#include <cmath>

#include "base/bdg.h"
#include "kernel/base/geo_internal.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/spline/yspline.h"

namespace {

// Room for the point and the derivatives up to order 3 of a patch.
constexpr int kValLen = 30;

double L1(const double* a, const double* b) {
  return std::fabs(a[0] - b[0]) + std::fabs(a[1] - b[1]) + std::fabs(a[2] - b[2]);
}

bool OffPatch(double u, double v) {
  return u <= -1.0e-8 || u >= 1.00000001 || v <= -1.0e-8 || v >= 1.00000001;
}

double Clamp(double x, double lo, double hi) { return x < lo ? lo : (x > hi ? hi : x); }

// Foot F of point on the normal line (S, unit n): the L1 distance of F from
// point; *h the normal distance.
double FootOffset(const double* point, const double* S, const double* n, double* h) {
  double d[3];
  zqvt01(3, point, S, d);
  zqvt02(3, n, d, h);
  double F[3];
  for (int i = 0; i < 3; ++i) F[i] = S[i] + *h * n[i];
  return L1(F, point);
}

// Curvature correction of one increment d along the parameter curve with
// first and second derivatives d1, d2, for the normal distance h and the
// normal n turned towards the point.
double CurvatureStep(double d, const double* d1, const double* d2, double h, const double* n) {
  double kappa = 0.0, N[3] = {0.0, 0.0, 0.0};
  double R = 999999.0, c = 1.0;
  if (zqCurvNrm(3, d1, d2, 1, 1.0e-10, &kappa, N) == 0) {
    zqvt02(3, N, n, &c);
    R = std::fabs(c) / kappa;
  }
  if (c > 1.0e-6) {
    if (R > 2.0 * h) return d * R / (R - h);
    if (R < 1.5 * h) return Clamp(d, -0.1, 0.1);
  } else if (c < -1.0e-6) {
    if (R > 2.0 * h) return d * R / (R + h);
  }
  return d;
}

// Distance of point from hpnt, negative when dvec = point - hpnt points
// against the normal.
double SignedDist(const double* point, const double* hpnt, const double* hnrm,
                  const double* dvec) {
  double dist = 0.0, dot = 0.0;
  znpp00(3, point, hpnt, &dist);
  zqvt02(3, hnrm, dvec, &dot);
  return dot < 0.0 ? -dist : dist;
}

void SnapFound(bool snap, const double* hpnt, const double* hdist_p, const double* hnrm,
               const double* dvec) {
  if (!snap) return;
  Bdgsnp("hpnt", "%E", hpnt, 3, 3);
  BdgSnpVal("*hdist_p", "%E", *hdist_p);
  Bdgsnp("hnrm", "%E", hnrm, 3, 3);
  Bdgsnp("dvec", "%E", dvec, 3, 3);
}

// One parameter update: near the patch edges the step may leave the patch
// (limited to half a patch), inside it the parameter is held to 0..1.
double StepParam(double x, double dx, double scale) {
  if (x <= 0.05 || x >= 0.95) return x + Clamp(dx * scale, -0.5, 0.5);
  return Clamp(x + dx * scale, 0.0, 1.0);
}

}  // namespace

int zsBicPchCp(const double* top_cp, int nsgmu, int nsgmv, int iu, int iv, double* x00,
               double* y00, double* z00, double* x10, double* y10, double* z10, double* x20,
               double* y20, double* z20, double* x30, double* y30, double* z30, double* x01,
               double* y01, double* z01, double* x11, double* y11, double* z11, double* x21,
               double* y21, double* z21, double* x31, double* y31, double* z31, double* x02,
               double* y02, double* z02, double* x12, double* y12, double* z12, double* x22,
               double* y22, double* z22, double* x32, double* y32, double* z32, double* x03,
               double* y03, double* z03, double* x13, double* y13, double* z13, double* x23,
               double* y23, double* z23, double* x33, double* y33, double* z33) {
  // A patch outside the net would be read past its end.
  if (iu < 1 || iu > nsgmu || iv < 1 || iv > nsgmv) return -1;
  double* out[48] = {x00, y00, z00, x10, y10, z10, x20, y20, z20, x30, y30, z30,
                     x01, y01, z01, x11, y11, z11, x21, y21, z21, x31, y31, z31,
                     x02, y02, z02, x12, y12, z12, x22, y22, z22, x32, y32, z32,
                     x03, y03, z03, x13, y13, z13, x23, y23, z23, x33, y33, z33};
  const long row = 3L * nsgmu + 1;
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) {
      const double* p = top_cp + 3 * ((3L * (iv - 1) + j) * row + 3L * (iu - 1) + i);
      for (int k = 0; k < 3; ++k) *out[3 * (4 * j + i) + k] = p[k];
    }
  }
  return 0;
}

int zqPntPchBox(const double* point, double x00, double y00, double z00, double x10,
                double y10, double z10, double x20, double y20, double z20, double x30,
                double y30, double z30, double x01, double y01, double z01, double x11,
                double y11, double z11, double x21, double y21, double z21, double x31,
                double y31, double z31, double x02, double y02, double z02, double x12,
                double y12, double z12, double x22, double y22, double z22, double x32,
                double y32, double z32, double x03, double y03, double z03, double x13,
                double y13, double z13, double x23, double y23, double z23, double x33,
                double y33, double z33, double margin) {
  const double pts[48] = {x00, y00, z00, x10, y10, z10, x20, y20, z20, x30, y30, z30,
                          x01, y01, z01, x11, y11, z11, x21, y21, z21, x31, y31, z31,
                          x02, y02, z02, x12, y12, z12, x22, y22, z22, x32, y32, z32,
                          x03, y03, z03, x13, y13, z13, x23, y23, z23, x33, y33, z33};
  for (int k = 0; k < 3; ++k) {
    double lo = pts[k], hi = pts[k];
    for (int i = 1; i < 16; ++i) {
      const double v = pts[3 * i + k];
      if (v < lo) lo = v;
      if (v > hi) hi = v;
    }
    if (point[k] > hi + margin || point[k] < lo - margin) return 1;
  }
  return 0;
}

int znpsD1(const double* point, const double* top_cp, int nsgmu, int nsgmv, const int* ipat,
           const double* coef, double tolh, double* rel_iuv, double* hpnt, double* hdist_p,
           double* hnrm, double* dvec) {
  BDG_TRACE(60893, "znpsD1");
  (void)top_cp;
  const bool snap = bdg_trc.snapping();
  if (snap) {
    Bdgsnp("point", "%E", point, 3, 3);
    BdgSnpVal("nsgmu", "%d", nsgmu);
    BdgSnpVal("nsgmv", "%d", nsgmv);
    Bdgsnp("ipat", "%d", ipat, 2, 2);
    BdgSnpVal("tolh", "%E", tolh);
  }
  static const double kGrid[3] = {0.125, 0.5, 0.875};
  double best = HUGE_VAL, bu = kGrid[0], bv = kGrid[0];
  double val[kValLen], sample[3] = {0.0, 0.0, 0.0};
  for (int jv = 0; jv < 3; ++jv) {
    for (int ju = 0; ju < 3; ++ju) {
      zsPatchEval2(coef, kGrid[ju], kGrid[jv], 0, val);
      const double d = L1(val, point);
      if (d < best) {
        best = d;
        bu = kGrid[ju];
        bv = kGrid[jv];
        geoCopy(3, val, sample);
      }
    }
  }
  rel_iuv[0] = bu;
  rel_iuv[1] = bv;
  int status = 0;
  if (best < tolh) {
    geoCopy(3, sample, hpnt);
    zsPatchEval2(coef, bu, bv, 1, val);
    double len = 0.0;
    zqUnitCross(val + 3, val + 6, &len, hnrm);
    zqvt01(3, point, hpnt, dvec);
    *hdist_p = SignedDist(point, hpnt, hnrm, dvec);
    if (std::fabs(*hdist_p) < tolh) {
      status = 1;
    } else {
      geoMsg(snap, "正確な距離評価をした");
    }
  }
  if (snap) Bdgsnp("rel_iuv", "%E", rel_iuv, 2, 2);
  if (best < tolh) SnapFound(snap, hpnt, hdist_p, hnrm, dvec);
  if (snap) BdgSnpVal("status", "%d", status);
  return status;
}

int znpsD2(const double* point, const int* ipat, const double* coef, int pon_flag, double tolh,
           double* hpnt, double* rel_huv, double* hdist_p, double* hnrm, double* dvec) {
  BDG_TRACE(60894, "znpsD2");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    Bdgsnp("point", "%E", point, 3, 3);
    Bdgsnp("ipat", "%d", ipat, 2, 2);
    BdgSnpVal("pon_flag", "%d", pon_flag);
    BdgSnpVal("tolh", "%E", tolh);
    Bdgsnp("rel_huv(in)", "%E", rel_huv, 2, 2);
  }
  bool converged = false;
  double scale = 1.0;
  int off_count = 0;
  int loop = 0;
  double val[kValLen];
  double u = rel_huv[0], v = rel_huv[1];
  for (int k = 1; k <= 50; ++k) {
    loop = k;
    // 1. The patch at (u, v).
    zsPatchEval2(coef, u, v, pon_flag == 0 ? 2 : 1, val);
    const double* S = val;
    const double* Su = val + 3;
    const double* Sv = val + 6;
    geoCopy(3, S, hpnt);
    zqvt01(3, point, S, dvec);
    // 2. Unit normal.
    double len = 0.0;
    if (zqUnitCross(Su, Sv, &len, hnrm) != 0) {
      geoMsg(snap, "** 法線ベクトルが求まらないので処理中断 **");
      break;
    }
    // 3. Foot of the point on the normal line at S.
    const double ofs_dist = FootOffset(point, S, hnrm, hdist_p);
    // 4, 5. Converged.
    if (ofs_dist <= tolh) {
      converged = true;
      break;
    }
    if (k == 1 && std::fabs(*hdist_p) > 1.0e50) {
      geoMsg(snap, "** 巨大座標値のため１回目で収束 **");
      converged = true;
      break;
    }
    // 6. Off-patch guard.
    if (OffPatch(u, v) && ofs_dist > 1000.0 * tolh) {
      if (++off_count > 5) {
        if (snap) {
          BdgSnpLin("** パッチ外はみ出しで計算断念！！ **");
          BdgSnpVal("** ofs_dist **", "%E", ofs_dist);
        }
        break;
      }
    } else {
      off_count = 0;
    }
    // 7. Increment in the base Su, Sv.
    double du = 0.0, dv = 0.0;
    if (zbuv00(dvec, Su, Sv, &du, &dv) != 0) {
      double lu = 0.0, lv = 0.0, eu[3], ev[3];
      if (zqvt04(3, Su, &lu, eu) != 0 || zqvt04(3, Sv, &lv, ev) != 0 ||
          zbuv00(dvec, eu, ev, &du, &dv) != 0) {
        geoMsg(snap, "** ｕｖ増分値不定 **");
        break;
      }
      du /= lu;
      dv /= lv;
    }
    // 8. No step left.
    if (std::fabs(du) < 1.0e-8 && std::fabs(dv) < 1.0e-8) {
      geoMsg(snap, "** ｕｖ増分値が０のため収束とする **");
      converged = true;
      break;
    }
    // 9. Damping from pass 11 on.
    double taken = 1.0;
    if (k >= 11) {
      if (snap) {
        BdgSnpVal("*** 減速 loop ***", "%d", k);
        BdgSnpVal("*** 減速 ofs_dist ***", "%E", ofs_dist);
        Bdgsnp("*** 減速 rel_huv ***", "%E", rel_huv, 2, 2);
      }
      double myu = 1.0;
      for (int t = 0; t < 10; ++t, myu /= 2.0) {
        double tv[kValLen], tn[3], tl = 0.0, th = 0.0;
        zsPatchEval2(coef, u + myu * du, v + myu * dv, 1, tv);
        if (zqUnitCross(tv + 3, tv + 6, &tl, tn) != 0) break;
        if (FootOffset(point, tv, tn, &th) < (1.0 - myu / 2.0) * ofs_dist) {
          taken = myu;
          du *= myu;
          dv *= myu;
          if (snap) {
            BdgSnpVal("*** myu ***", "%E", myu);
            const double delta[2] = {du, dv};
            Bdgsnp("*** delta ***", "%E", delta, 2, 2);
          }
          break;
        }
      }
    }
    // 10. Curvature correction.
    if (pon_flag == 0 && taken == 1.0) {
      const double h = std::fabs(*hdist_p);
      double dot = 0.0, n[3];
      zqvt02(3, hnrm, dvec, &dot);
      for (int i = 0; i < 3; ++i) n[i] = dot < 0.0 ? -hnrm[i] : hnrm[i];
      du = CurvatureStep(du, Su, val + 9, h, n);
      dv = CurvatureStep(dv, Sv, val + 15, h, n);
    }
    // 11. Update.
    if (k <= 48) {
      if (k % 5 == 0) scale *= 0.9;
      u = StepParam(u, du, scale);
      v = StepParam(v, dv, scale);
      rel_huv[0] = u;
      rel_huv[1] = v;
      if (std::fabs(u) + std::fabs(v) > 20.0) {
        geoMsg(snap, "** 次回のｕｖ値が異常のため解なし **");
        break;
      }
    }
  }
  int status;
  if (converged) {
    status = OffPatch(u, v) ? 1 : 0;
  } else {
    status = 2;
    *hdist_p = SignedDist(point, hpnt, hnrm, dvec);
  }
  if (snap) {
    BdgSnpVal("** loop **", "%d", loop);
    Bdgsnp("rel_huv(out)", "%E", rel_huv, 2, 2);
  }
  SnapFound(snap, hpnt, hdist_p, hnrm, dvec);
  if (snap) BdgSnpVal("status", "%d", status);
  return status;
}
