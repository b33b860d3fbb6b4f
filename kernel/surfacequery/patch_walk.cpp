// Nearest point on a bicubic patch net by walking from patch to patch: the
// walk itself, its decision when a Newton solution leaves the current patch,
// the search along one patch border, the location of relative parameters
// in the net, and the Newton completion of the answer on its patch.
#include <algorithm>
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/spline/yspline.h"
#include "kernel/surfacequery/nearsurf_internal.h"
#include "kernel/surfacequery/ynearsurf.h"

namespace {

constexpr double kEps = 1.0e-10;
constexpr double kRelHi = 1.0000000001;
constexpr double kOvershoot = 1.0e-6;
constexpr int kBorderIter = 20;
constexpr int kMaxMove = 4;

bool InHist(const int* ipat, int num_hist, const int* pat_hist) {
  for (int k = 0; k < num_hist; ++k) {
    if (pat_hist[2 * k] == ipat[0] && pat_hist[2 * k + 1] == ipat[1]) return true;
  }
  return false;
}

void AddHist(const int* ipat, int max_hist, int* num_hist, int* pat_hist) {
  if (*num_hist >= max_hist) return;
  pat_hist[2 * *num_hist] = ipat[0];
  pat_hist[2 * *num_hist + 1] = ipat[1];
  ++*num_hist;
}

void SnapResults(const double* hpnt, const double* rel, double hdist, const double* hnrm,
                 const double* dvec) {
  Bdgsnp("hpnt", "%E", hpnt, 3, 3);
  Bdgsnp("rel_huv", "%E", rel, 2, 2);
  BdgSnpVal("hdist", "%E", hdist);
  Bdgsnp("hnrm", "%E", hnrm, 3, 3);
  Bdgsnp("dvec", "%E", dvec, 3, 3);
}

}  // namespace

void YnpsTakeAt(const double* point, const double* val, double* hpnt, double* hdist,
                double* hnrm, double* dvec) {
  std::copy_n(val, 3, hpnt);
  zqvt01(3, point, val, dvec);
  double len = 0.0;
  zqUnitCross(val + 3, val + 6, &len, hnrm);
  double d = 0.0;
  zqvt06(3, dvec, &d);
  *hdist = zqDot(3, dvec, hnrm) < 0.0 ? -d : d;
}

int ynpsF63(int bnd_flag, int nsgmu, int nsgmv, const double* brku, const double* brkv,
            const double* rel_iuv, int* ipat, int* bnd_cond) {
  BDG_TRACE(BDG_ID_ynpsF63, "ynpsF63");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    BdgSnpVal("bnd_flag", "%d", bnd_flag);
    Bdgsnp("rel_iuv", "%E", rel_iuv, 2, 2);
    Bdgsnp("ipat", "%d", ipat, 2, 2);
  }
  *bnd_cond = 0;
  const int nsgm[2] = {nsgmu, nsgmv};
  const double* brk[2] = {brku, brkv};
  int st[2] = {0, 0};
  int idx[2] = {ipat[0], ipat[1]};
  double rel[2] = {rel_iuv[0], rel_iuv[1]};
  for (int d = 0; d < 2; ++d) {
    double prm = 0.0;
    zbpr02(nsgm[d] + 1, brk[d], ipat[d], rel_iuv[d], YOPEN, 0, kEps, &prm);
    st[d] = zbpr01(nsgm[d] + 1, brk[d], prm, YOPEN, 0, kEps, &idx[d], &rel[d]);
  }
  int status = 1;
  if (idx[0] != ipat[0] || idx[1] != ipat[1]) {
    ipat[0] = idx[0];
    ipat[1] = idx[1];
    status = 0;
  } else if (st[0] == 2 || st[1] == 2) {
    int bnd = -1;
    double over = 0.0;
    if (st[0] == 2 && rel[0] < 0.0) {
      bnd = 0;
      over = std::fabs(rel[0]);
    } else if (st[0] == 2 && rel[0] > 1.0) {
      bnd = 1;
      over = std::fabs(rel[0] - 1.0);
    } else if (st[1] == 2 && rel[1] < 0.0) {
      bnd = 2;
      over = std::fabs(rel[1]);
    } else if (st[1] == 2 && rel[1] > 1.0) {
      bnd = 3;
      over = std::fabs(rel[1] - 1.0);
    }
    if (bnd >= 0 && (bnd_flag == 1 || over < kOvershoot)) {
      *bnd_cond = bnd;
      status = 2;
    }
  }
  if (snap) {
    Bdgsnp("ipat", "%d", ipat, 2, 2);
    BdgSnpVal("bnd_cond", "%d", *bnd_cond);
    BdgSnpVal("status", "%d", status);
  }
  return status;
}

int ynpsF64(const double* point, const double* pat_coef, int bnd_cond, int pon_flag,
            const double* tol, double tolh, double* hpnt, double* rel_huv, double* hdist,
            double* hnrm, double* dvec) {
  BDG_TRACE(BDG_ID_ynpsF64, "ynpsF64");
  const bool snap = bdg_trc.snapping();
  (void)pon_flag;
  (void)tol;
  if (snap) {
    Bdgsnp("point", "%E", point, 3, 3);
    BdgSnpVal("bnd_cond", "%d", bnd_cond);
    BdgSnpVal("tolh", "%E", tolh);
  }
  int fi = 0;  // the free entry of rel_huv
  switch (bnd_cond) {
    case 0:
      rel_huv[0] = 0.0;
      fi = 1;
      break;
    case 1:
      rel_huv[0] = 1.0;
      fi = 1;
      break;
    case 2:
      rel_huv[1] = 0.0;
      fi = 0;
      break;
    case 3:
      rel_huv[1] = 1.0;
      fi = 0;
      break;
    default:
      return BdgFail(snap, "** bnd_cond is illegal **", -9);
  }
  double t = 0.5;
  rel_huv[fi] = t;
  int clamped = -1;  // the end (0 or 1) at which the last iteration stopped
  double val[18];
  for (int it = 0; it < kBorderIter; ++it) {
    zsPatchEval2(pat_coef, rel_huv[0], rel_huv[1], 1, val);
    const double* tan = fi == 1 ? val + 6 : val + 3;
    double len = 0.0, unit[3];
    if (zqvt04(3, tan, &len, unit) != 0) {
      if (snap) BdgSnpLin("** 微小接線で解なし **");
      return 2;
    }
    double foot[3], e = 0.0;
    zhpi01(point, val, unit, tolh, foot, &e);
    int status = -1;
    if (std::fabs(e) <= tolh) {
      status = 0;
    } else {
      const double tn = t + e / len;
      if (tn < -kEps) {
        if (clamped == 0) status = 1;
        t = 0.0;
        clamped = 0;
      } else if (tn > kRelHi) {
        if (clamped == 1) status = 1;
        t = 1.0;
        clamped = 1;
      } else {
        t = tn;
        clamped = -1;
      }
    }
    if (status >= 0) {
      YnpsTakeAt(point, val, hpnt, hdist, hnrm, dvec);
      if (snap) {
        SnapResults(hpnt, rel_huv, *hdist, hnrm, dvec);
        BdgSnpVal("status", "%d", status);
      }
      return status;
    }
    rel_huv[fi] = t;
  }
  if (snap) Bdgsnp("rel_huv", "%E", rel_huv, 2, 2);
  return 2;
}

int ynpsF65(const double* point, int nsgmu, int nsgmv, const double* brku, const double* brkv,
            int* ipat, const double* pat_coef, int pon_flag, int bnd_flag, const double* tol,
            double tolh, double* hpnt, double* rel_huv, double* hdist, double* hnrm,
            double* dvec) {
  BDG_TRACE(BDG_ID_ynpsF65, "ynpsF65");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    Bdgsnp("point", "%E", point, 3, 3);
    Bdgsnp("ipat", "%d", ipat, 2, 2);
    Bdgsnp("rel_huv", "%E", rel_huv, 2, 2);
  }
  const int iu0 = ipat[0], iv0 = ipat[1];
  int bnd = 0;
  int s = ynpsF63(bnd_flag, nsgmu, nsgmv, brku, brkv, rel_huv, ipat, &bnd);
  if (s == 0) {
    // A move along an outer border of the net: cancelled when the point's
    // projection along that border does not pass the current patch's corner.
    int row = -1;
    const bool up_v = ipat[1] > iv0, right_u = ipat[0] > iu0;
    if (iu0 == 1 && ipat[0] == 1 && rel_huv[0] < 0.0) {
      row = up_v ? 0 : 1;
    } else if (iu0 == nsgmu && ipat[0] == nsgmu && rel_huv[0] > 1.0) {
      row = up_v ? 2 : 3;
    } else if (iv0 == 1 && ipat[1] == 1 && rel_huv[1] < 0.0) {
      row = right_u ? 4 : 5;
    } else if (iv0 == nsgmv && ipat[1] == nsgmv && rel_huv[1] > 1.0) {
      row = right_u ? 6 : 7;
    }
    if (row >= 0) {
      static const double kCorner[8][2] = {{0, 1}, {0, 0}, {1, 1}, {1, 0},
                                           {1, 0}, {0, 0}, {1, 1}, {0, 1}};
      static const char* const kLine[8] = {
          "** ｕ始端沿い上に移動 **", "** ｕ始端沿い下に移動 **", "** ｕ終端沿い上に移動 **",
          "** ｕ終端沿い下に移動 **", "** ｖ始端沿い右に移動 **", "** ｖ始端沿い左に移動 **",
          "** ｖ終端沿い右に移動 **", "** ｖ終端沿い左に移動 **"};
      if (snap) BdgSnpLin(kLine[row]);
      double val[18];
      zsPatchEval2(pat_coef, kCorner[row][0], kCorner[row][1], 1, val);
      const double* tan = row < 4 ? val + 6 : val + 3;
      double d[3];
      zqvt01(3, point, val, d);
      const double dot = zqDot(3, d, tan);
      // Even rows move up or right: cancelled when the point lies behind.
      const bool cancel = (row % 2 == 0) ? dot < 0.0 : dot > 0.0;
      if (cancel) {
        ipat[0] = iu0;
        ipat[1] = iv0;
        bnd = row / 2;
        s = 2;
      }
    }
  }
  if (s == 0 || s == 1) {
    if (snap) BdgSnpVal("status", "%d", s);
    return s;
  }
  const int f = ynpsF64(point, pat_coef, bnd, pon_flag, tol, tolh, hpnt, rel_huv, hdist, hnrm,
                        dvec);
  if (f < 0) return BdgFail(snap, "ynpsF64 error", -9);
  if (f == 0) {
    if (snap) BdgSnpVal("status", "%d", 2);
    return 2;
  }
  if (snap) BdgSnpLin("** ynpsF64 解なしで４隅を解とする **");
  if (f == 1) {
    // Stopped at an end of the border that is an inner corner along it:
    // step to the neighbouring patch along the border.
    const int along = bnd < 2 ? 1 : 0;
    const int count = bnd < 2 ? nsgmv : nsgmu;
    const double t = rel_huv[along];
    int step = 0;
    if (t == 0.0 && ipat[along] > 1) step = -1;
    if (t == 1.0 && ipat[along] < count) step = 1;
    if (step != 0) {
      if (snap) {
        BdgSnpLin(along == 1 ? "** ｖ方向パッチ境界沿い乗り移り **"
                             : "** ｕ方向パッチ境界沿い乗り移り **");
      }
      ipat[along] += step;
      if (snap) BdgSnpVal("status", "%d", 0);
      return 0;
    }
  }
  // The two ends of the border compete; the second wins only when nearer.
  static const double kFirst[4][2] = {{0, 0}, {1, 0}, {0, 0}, {0, 1}};
  static const double kSecond[4][2] = {{0, 1}, {1, 1}, {1, 0}, {1, 1}};
  double best = 0.0;
  for (int c = 0; c < 2; ++c) {
    const double* rel = c == 0 ? kFirst[bnd] : kSecond[bnd];
    double val[18], n[3], len = 0.0, dist = 0.0, d[3];
    zsPatchEval2(pat_coef, rel[0], rel[1], 1, val);
    zqUnitCross(val + 3, val + 6, &len, n);
    znpp00(3, point, val, &dist);
    zqvt01(3, point, val, d);
    if (zqDot(3, d, n) < 0.0) dist = -dist;
    if (c == 0 || std::fabs(dist) < std::fabs(best)) {
      best = dist;
      *hdist = dist;
      rel_huv[0] = rel[0];
      rel_huv[1] = rel[1];
      std::copy_n(val, 3, hpnt);
      std::copy_n(n, 3, hnrm);
      std::copy_n(d, 3, dvec);
    }
  }
  if (snap) {
    SnapResults(hpnt, rel_huv, *hdist, hnrm, dvec);
    BdgSnpVal("status", "%d", 3);
  }
  return 3;
}

int ynpsE64(const double* point, const double* top_cp, int nsgmu, int nsgmv, const double* brku,
            const double* brkv, int* ipat, double* pat_coef, double* rel_iuv, int pon_flag,
            int bnd_flag, int max_hist, int* num_hist, int* pat_hist, const double* tol,
            double tolh, double* hpnt, double* hdist, double* hnrm, double* dvec) {
  BDG_TRACE(BDG_ID_ynpsE64, "ynpsE64");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    Bdgsnp("point", "%E", point, 3, 3);
    Bdgsnp("ipat", "%d", ipat, 2, 2);
    Bdgsnp("rel_iuv", "%E", rel_iuv, 2, 2);
    BdgSnpVal("pon_flag", "%d", pon_flag);
    BdgSnpVal("bnd_flag", "%d", bnd_flag);
  }
  auto done = [&](int status) {
    if (snap) {
      Bdgsnp("ipat", "%d", ipat, 2, 2);
      SnapResults(hpnt, rel_iuv, *hdist, hnrm, dvec);
      BdgSnpVal("status", "%d", status);
    }
    return status;
  };
  // Decision after a Newton solution outside the patch: -1 walk on.
  auto decide = [&](int* out) {
    const int f = ynpsF65(point, nsgmu, nsgmv, brku, brkv, ipat, pat_coef, pon_flag, bnd_flag,
                          tol, tolh, hpnt, rel_iuv, hdist, hnrm, dvec);
    if (f < 0) {
      *out = BdgFail(snap, "ynpsF65 error", -9);
    } else if (f == 1) {
      *out = 1;
    } else if (f == 2) {
      *out = 0;
    } else if (f == 3) {
      if (snap) BdgSnpLin("** ynpsF65 が不完全解 --> 失敗とする **");
      *out = 2;
    } else {
      return false;
    }
    return true;
  };
  int patsav[2 * (kMaxMove + 1)];
  patsav[0] = ipat[0];
  patsav[1] = ipat[1];
  AddHist(ipat, max_hist, num_hist, pat_hist);

  int st = znpsD2(point, ipat, pat_coef, pon_flag, tolh, hpnt, rel_iuv, hdist, hnrm, dvec);
  if (st < 0) return BdgFail(snap, "znpsD2 error", -9);
  if (st == 0) return done(0);
  if (st == 2 && rel_iuv[0] >= -kEps && rel_iuv[0] <= kRelHi && rel_iuv[1] >= -kEps &&
      rel_iuv[1] <= kRelHi) {
    return done(2);
  }
  int out = 0;
  if (decide(&out)) return out < 0 ? out : done(out);
  if (zsPatchEval(top_cp, nsgmu, nsgmv, ipat[0], ipat[1], pat_coef) != 0) {
    return BdgFail(snap, "** パッチ番号が範囲外 **", -9);
  }
  for (int move = 1; move <= kMaxMove; ++move) {
    patsav[2 * move] = ipat[0];
    patsav[2 * move + 1] = ipat[1];
    const int* prev = patsav + 2 * (move - 1);
    if (ipat[0] == prev[0] && ipat[1] == prev[1]) {
      if (snap) BdgSnpLin("** パッチが乗り移らない **");
      return done(2);
    }
    if (move >= 2 && ipat[0] == patsav[2 * (move - 2)] &&
        ipat[1] == patsav[2 * (move - 2) + 1]) {
      // Swung back to the patch just left: settle on the shared border.
      int bnd = 2;
      if (prev[0] > ipat[0]) {
        bnd = 1;
      } else if (prev[0] < ipat[0]) {
        bnd = 0;
      } else if (prev[1] > ipat[1]) {
        bnd = 3;
      }
      const int f = ynpsF64(point, pat_coef, bnd, pon_flag, tol, tolh, hpnt, rel_iuv, hdist,
                            hnrm, dvec);
      if (f < 0) return BdgFail(snap, "ynpsF64 error", -9);
      return done(f == 2 ? 2 : 0);
    }
    if (InHist(ipat, *num_hist, pat_hist)) {
      if (snap) {
        BdgSnpLin("** 計算済みパッチに到達 **");
        Bdgsnp("ipat", "%d", ipat, 2, 2);
      }
      return done(3);
    }
    AddHist(ipat, max_hist, num_hist, pat_hist);
    if (znpsD1(point, top_cp, nsgmu, nsgmv, ipat, pat_coef, tolh, rel_iuv, hpnt, hdist, hnrm,
               dvec) == 1) {
      return done(0);
    }
    st = znpsD2(point, ipat, pat_coef, pon_flag, tolh, hpnt, rel_iuv, hdist, hnrm, dvec);
    if (st < 0) return BdgFail(snap, "znpsD2 error", -9);
    if (st == 0) return done(0);
    if (decide(&out)) return out < 0 ? out : done(out);
    if (zsPatchEval(top_cp, nsgmu, nsgmv, ipat[0], ipat[1], pat_coef) != 0) {
      return BdgFail(snap, "** パッチ番号が範囲外 **", -9);
    }
  }
  return done(2);
}

// Completion of a walk's answer on the patch whose power form is coef.
// The walk stops once the tangential residual falls below tolh (or a
// sample lies within tolh of the point), which leaves the parameters of a
// point lying on the surface off by up to tolh / |S_u|.  Newton steps on
// |S(rel) - point|^2 bring them down to rounding: the full Hessian where it
// is positive definite, else its first-derivative part.  A direction that
// lies on a border of the patch while the step would leave through it is
// held (border and corner answers stay where they are); a direction inside
// the patch is kept inside; a direction already beyond the patch (an answer
// beyond the net) is free.  A step is kept only while the residual of the
// free directions falls and the distance does not grow.
int ynpsWalkComplete(const double* point, const double* coef, double* rel, double* hpnt,
                     double* hdist, double* hnrm, double* dvec) {
  BDG_TRACE(BDG_ID_ynpsWalkComplete, "ynpsWalkComplete");
  const bool snap = bdg_trc.snapping();
  if (snap) Bdgsnp("rel_huv", "%E", rel, 2, 2);
  constexpr int kSteps = 8;
  const bool inside[2] = {rel[0] >= 0.0 && rel[0] <= 1.0, rel[1] >= 0.0 && rel[1] <= 1.0};
  double val[18], d[3];
  auto at = [&](const double* r, double* g, double* f) {
    zsPatchEval2(coef, r[0], r[1], 2, val);
    zqvt01(3, val, point, d);
    g[0] = zqDot(3, d, val + 3);
    g[1] = zqDot(3, d, val + 6);
    *f = zqDot(3, d, d);
  };
  double g[2], f = 0.0;
  at(rel, g, &f);
  bool moved = false;
  for (int it = 0; it < kSteps; ++it) {
    const double su2 = zqDot(3, val + 3, val + 3), sv2 = zqDot(3, val + 6, val + 6);
    const double suv = zqDot(3, val + 3, val + 6);
    double h00 = su2 + zqDot(3, d, val + 9), h01 = suv + zqDot(3, d, val + 12),
           h11 = sv2 + zqDot(3, d, val + 15);
    if (!(h00 > 0.0 && h11 > 0.0 && h00 * h11 - h01 * h01 > 1.0e-12 * h00 * h11)) {
      h00 = su2;
      h01 = suv;
      h11 = sv2;
    }
    const double det = h00 * h11 - h01 * h01;
    if (!(det > 1.0e-24 * h00 * h11) || !(h00 > 0.0) || !(h11 > 0.0)) break;
    double step[2] = {(-g[0] * h11 + g[1] * h01) / det, (g[0] * h01 - g[1] * h00) / det};
    bool held[2] = {false, false};
    for (int k = 0; k < 2; ++k) {
      held[k] = inside[k] &&
                ((rel[k] <= 0.0 && step[k] < 0.0) || (rel[k] >= 1.0 && step[k] > 0.0));
    }
    if (held[0] && held[1]) break;
    if (held[0]) {
      step[0] = 0.0;
      step[1] = -g[1] / h11;
    } else if (held[1]) {
      step[1] = 0.0;
      step[0] = -g[0] / h00;
    }
    double cand[2] = {rel[0] + step[0], rel[1] + step[1]};
    for (int k = 0; k < 2; ++k) {
      if (inside[k]) cand[k] = std::clamp(cand[k], 0.0, 1.0);
    }
    if (cand[0] == rel[0] && cand[1] == rel[1]) break;
    // Residual of the free directions, in lengths along the unit tangents.
    auto residual = [&](const double* gg) {
      const double ru = held[0] ? 0.0 : gg[0] / std::sqrt(su2);
      const double rv = held[1] ? 0.0 : gg[1] / std::sqrt(sv2);
      return ru * ru + rv * rv;
    };
    const double r0 = residual(g);
    double gn[2], fn = 0.0;
    double saved[18], dsaved[3];
    std::copy_n(val, 18, saved);
    std::copy_n(d, 3, dsaved);
    at(cand, gn, &fn);
    if (!(residual(gn) < r0) || fn > f * (1.0 + 1.0e-12) + 1.0e-24) {
      std::copy_n(saved, 18, val);
      std::copy_n(dsaved, 3, d);
      break;
    }
    rel[0] = cand[0];
    rel[1] = cand[1];
    g[0] = gn[0];
    g[1] = gn[1];
    f = fn;
    moved = true;
  }
  if (!moved) return 0;
  YnpsTakeAt(point, val, hpnt, hdist, hnrm, dvec);
  if (snap) SnapResults(hpnt, rel, *hdist, hnrm, dvec);
  return 1;
}

