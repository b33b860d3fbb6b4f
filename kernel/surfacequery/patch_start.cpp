// Nearest point on a plain bicubic patch net: the start patch of a global
// query and of a query from a start pair, the search that walks from the
// start and, when needed, from every other patch near enough, and the
// nearest-point and inversion drivers.
#include <algorithm>
#include <cmath>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/ygeom.h"
#include "kernel/base/zgeom.h"
#include "kernel/spline/yspline.h"
#include "kernel/surfacequery/invert_internal.h"
#include "kernel/surfacequery/nearsurf_internal.h"
#include "kernel/surfacequery/yinvert.h"
#include "kernel/surfacequery/ynearsurf.h"

namespace {

constexpr double kEps = 1.0e-10;
constexpr double kExact = 1.0e-8;
constexpr int kMaxHist = 15;

// Control point (column iu, row iv) of a net with rows of nup points.
const double* Cp(const double* top_cp, int nup, int iu, int iv) {
  return top_cp + 3 * (static_cast<long>(iv) * nup + iu);
}

// Surface parameters of relative parameters in patch ipat.
void PatchToUv(int nsgmu, int nsgmv, const double* brku, const double* brkv, const int* ipat,
               const double* rel, double* huv) {
  zbpr02(nsgmu + 1, brku, ipat[0], rel[0], YOPEN, 0, kEps, &huv[0]);
  zbpr02(nsgmv + 1, brkv, ipat[1], rel[1], YOPEN, 0, kEps, &huv[1]);
}

// The coefficients of point - P in the control-polygon edges eu and ev at P.
bool EdgeCoef(const double* point, const double* p, const double* eu, const double* ev,
              double* cu, double* cv) {
  double d[3];
  zqvt01(3, point, p, d);
  return zbuv00(d, eu, ev, cu, cv) == 0;
}

// Descent on |S - point|^2 from relative parameters rel in patch ipat:
// across patch borders and held at the outer border of the net, or, with
// confine, held at the borders of patch ipat.  A walk may settle on a patch
// border or a corner, or on a local minimum that a Newton run from the
// patch middle reached while a lower point lies next to it; the descent
// takes such an answer on to a minimum of the distance.  Damped Newton
// steps (gradient steps where the Hessian is not positive definite), each
// kept only when the distance falls.  Returns true when it ended nearer
// than |hdist|; the results are then written as the walk writes them.
bool DescendOnNet(const double* point, const double* top_cp, int nsgmu, int nsgmv, bool confine,
                  int* ipat, double* rel, double* hpnt, double* hdist, double* hnrm,
                  double* dvec) {
  constexpr int kSteps = 60;
  const int nsgm[2] = {nsgmu, nsgmv};
  int cur[2] = {ipat[0], ipat[1]};
  double r[2] = {std::clamp(rel[0], 0.0, 1.0), std::clamp(rel[1], 0.0, 1.0)};
  double coef[48], val[18], d[3];
  if (zsPatchEval(top_cp, nsgmu, nsgmv, cur[0], cur[1], coef) != 0) return false;
  auto eval = [&](const double* coefs, const double* at, double* v, double* dd) {
    zsPatchEval2(coefs, at[0], at[1], 2, v);
    zqvt01(3, v, point, dd);
    return zqDot(3, dd, dd);
  };
  double f = eval(coef, r, val, d);
  for (int it = 0; it < kSteps; ++it) {
    const double* su = val + 3;
    const double* sv = val + 6;
    const double g[2] = {zqDot(3, d, su), zqDot(3, d, sv)};
    bool held[2];
    for (int k = 0; k < 2; ++k) {
      held[k] = ((confine || cur[k] == 1) && r[k] <= 0.0 && g[k] > 0.0) ||
                ((confine || cur[k] == nsgm[k]) && r[k] >= 1.0 && g[k] < 0.0);
    }
    if (held[0] && held[1]) break;
    const double su2 = zqDot(3, su, su), sv2 = zqDot(3, sv, sv);
    const double h00 = su2 + zqDot(3, d, val + 9), h01 = zqDot(3, su, sv) + zqDot(3, d, val + 12),
                 h11 = sv2 + zqDot(3, d, val + 15);
    double step[2] = {0.0, 0.0};
    if (held[0] || held[1]) {
      const int k = held[0] ? 1 : 0;
      const double h = k == 0 ? h00 : h11;
      const double s2 = k == 0 ? su2 : sv2;
      step[k] = -g[k] / (h > 0.0 ? h : s2);
    } else {
      const double det = h00 * h11 - h01 * h01;
      if (h00 > 0.0 && det > 1.0e-12 * h00 * h11) {
        step[0] = (h01 * g[1] - h11 * g[0]) / det;
        step[1] = (h01 * g[0] - h00 * g[1]) / det;
      } else {
        const double s = 1.0 / (su2 + sv2);
        step[0] = -g[0] * s;
        step[1] = -g[1] * s;
      }
    }
    // No step longer than one patch.
    const double len = std::fmax(std::fabs(step[0]), std::fabs(step[1]));
    if (len > 1.0) {
      step[0] /= len;
      step[1] /= len;
    }
    bool better = false;
    double lam = 1.0;
    for (int h = 0; h < 40 && lam * std::fmax(std::fabs(step[0]), std::fabs(step[1])) > 1.0e-14;
         ++h, lam *= 0.5) {
      int np[2] = {cur[0], cur[1]};
      double nr[2];
      for (int k = 0; k < 2; ++k) {
        nr[k] = r[k] + lam * step[k];
        if (confine) {
          // held within the patch by the clamp below
        } else if (nr[k] > 1.0 && np[k] < nsgm[k]) {
          nr[k] -= 1.0;
          ++np[k];
        } else if (nr[k] < 0.0 && np[k] > 1) {
          nr[k] += 1.0;
          --np[k];
        }
        nr[k] = std::clamp(nr[k], 0.0, 1.0);
      }
      double ncoef[48], nval[18], nd[3];
      const double* c = coef;
      if (np[0] != cur[0] || np[1] != cur[1]) {
        if (zsPatchEval(top_cp, nsgmu, nsgmv, np[0], np[1], ncoef) != 0) break;
        c = ncoef;
      }
      const double nf = eval(c, nr, nval, nd);
      if (nf < f) {
        if (c != coef) std::copy_n(ncoef, 48, coef);
        std::copy_n(nval, 18, val);
        std::copy_n(nd, 3, d);
        cur[0] = np[0];
        cur[1] = np[1];
        r[0] = nr[0];
        r[1] = nr[1];
        f = nf;
        better = true;
        break;
      }
    }
    if (!better) break;
  }
  if (!(std::sqrt(f) < std::fabs(*hdist))) return false;
  ipat[0] = cur[0];
  ipat[1] = cur[1];
  rel[0] = r[0];
  rel[1] = r[1];
  YnpsTakeAt(point, val, hpnt, hdist, hnrm, dvec);
  return true;
}

// The nearest point within patch ipat: the descent held in the patch from
// each of the (at most three) nearest local minima of the distance over a
// 9 x 9 grid of its points.  Writes the results when it ends nearer than
// |hdist|.
bool NearestInPatch(const double* point, const double* top_cp, int nsgmu, int nsgmv,
                    const int* ipat, const double* coef, double* rel, double* hpnt,
                    double* hdist, double* hnrm, double* dvec) {
  constexpr int kGrid = 8, kN = kGrid + 1, kStarts = 3;
  double f[kN][kN];
  for (int b = 0; b <= kGrid; ++b) {
    for (int a = 0; a <= kGrid; ++a) {
      double val[18];
      zsPatchEval2(coef, static_cast<double>(a) / kGrid, static_cast<double>(b) / kGrid, 0, val);
      f[b][a] = zqDist2(3, val, point);
    }
  }
  // The grid's local minima (ties to the first in row order), nearest first.
  double sf[kStarts];
  int sa[kStarts], sb[kStarts], ns = 0;
  for (int b = 0; b <= kGrid; ++b) {
    for (int a = 0; a <= kGrid; ++a) {
      const double v = f[b][a];
      if ((a > 0 && f[b][a - 1] <= v) || (a < kGrid && f[b][a + 1] < v) ||
          (b > 0 && f[b - 1][a] <= v) || (b < kGrid && f[b + 1][a] < v)) {
        continue;
      }
      int k = ns < kStarts ? ns++ : kStarts;
      while (k > 0 && sf[k - 1] > v) {
        if (k < kStarts) {
          sf[k] = sf[k - 1];
          sa[k] = sa[k - 1];
          sb[k] = sb[k - 1];
        }
        --k;
      }
      if (k < kStarts) {
        sf[k] = v;
        sa[k] = a;
        sb[k] = b;
      }
    }
  }
  bool better = false;
  for (int k = 0; k < ns; ++k) {
    int cur[2] = {ipat[0], ipat[1]};
    double r[2] = {static_cast<double>(sa[k]) / kGrid, static_cast<double>(sb[k]) / kGrid};
    if (DescendOnNet(point, top_cp, nsgmu, nsgmv, true, cur, r, hpnt, hdist, hnrm, dvec)) {
      rel[0] = r[0];
      rel[1] = r[1];
      better = true;
    }
  }
  return better;
}

// A lower bound of the distance from point to Bezier patch (iu, iv) of the
// net, from its 16 control points.
double PatchLowerBound(const double* point, const double* top_cp, int nsgmu, int iu, int iv) {
  const int nup = 3 * nsgmu + 1;
  double c[48];
  for (int b = 0; b < 4; ++b) {
    std::copy_n(Cp(top_cp, nup, 3 * (iu - 1), 3 * (iv - 1) + b), 12, c + 12 * b);
  }
  return YnpsHullBound(point, 16, c);
}

// hstat of a nearest-point driver from hdist (not negative), dvec and hnrm.
int FootStat(double hdist, const double* dvec, const double* hnrm, const double* tol) {
  if (hdist <= tol[0]) return 0;
  const double c = zqDot(3, dvec, hnrm) / hdist;
  return std::fabs(1.0 - c * c) <= tol[1] * tol[1] ? 0 : 1;
}

// The shared body of the four drivers: iuv null for a global query, a
// start pair otherwise; invert for the inversion drivers (uvio not null),
// which walk onto a point lying on the net and extrapolate beyond its
// border.  hstat and hnrm belong to the nearest-point drivers.
int WalkDriver(bool snap, const double* point, const YBsrf* bsrf, const double* iuv,
               const double* tol, double tolh, double* hpnt, double* huv, double* hdist,
               int* hstat, double* hnrm, int* uvio) {
  const bool invert = uvio != nullptr;
  const YSrfExp* e = bsrf->srf_exp_p;
  const YSrfBsplAry* a = e->srf_bspl_ary_p;
  const double* cp = a->bspl_cp_p;
  int ipat[2] = {1, 1};
  double pat_coef[48], rel_iuv[2] = {0.5, 0.5}, dvec[3] = {0.0, 0.0, 0.0};
  int st = iuv == nullptr
               ? ynpsE61(point, bsrf, tolh, ipat, pat_coef, rel_iuv, hpnt, huv, hdist, hnrm, dvec)
               : ynpsE62(point, bsrf, iuv, tolh, ipat, pat_coef, rel_iuv, hpnt, huv, hdist, hnrm,
                         dvec);
  if (st < 0) return BdgFail(snap, iuv == nullptr ? "ynpsE61 error" : "ynpsE62 error", -9);
  if (st != 1) {
    st = ynpsE63(point, bsrf, cp, e->nsgmu, e->nsgmv, iuv == nullptr ? 0 : 1, ipat, pat_coef,
                 rel_iuv, invert ? 1 : 0, invert ? 0 : 1, tol, tolh, hpnt, huv, hdist, hnrm,
                 dvec);
    if (st < 0) return BdgFail(snap, "ynpsE63 error", -9);
    if (st == 2) {
      if (snap) BdgSnpVal("status", "%d", 2);
      return 2;
    }
    // A nearest point from a start pair: the walk may leave the start's
    // neighbourhood for a farther minimum; the minimum that a descent from
    // the start itself reaches is taken when it lies clearly nearer (by
    // more than the walk's convergence leaves open).
    if (iuv != nullptr && !invert) {
      int jpat[2];
      double rel[2];
      zbpr01(e->nsgmu + 1, a->brku_p, iuv[0], YOPEN, 1, kEps, &jpat[0], &rel[0]);
      zbpr01(e->nsgmv + 1, a->brkv_p, iuv[1], YOPEN, 1, kEps, &jpat[1], &rel[1]);
      const double walked = *hdist;
      *hdist = std::fmax(0.0, std::fabs(walked) * (1.0 - 1.0e-3) - 1.0e-6);
      if (DescendOnNet(point, cp, e->nsgmu, e->nsgmv, false, jpat, rel, hpnt, hdist, hnrm, dvec)) {
        ipat[0] = jpat[0];
        ipat[1] = jpat[1];
        rel_iuv[0] = rel[0];
        rel_iuv[1] = rel[1];
        PatchToUv(e->nsgmu, e->nsgmv, a->brku_p, a->brkv_p, ipat, rel_iuv, huv);
      } else {
        *hdist = walked;
      }
    }
  }
  // The search leaves pat_coef at the last patch it formed, which need not
  // be the answer's.
  if (zsPatchEval(cp, e->nsgmu, e->nsgmv, ipat[0], ipat[1], pat_coef) == 0 &&
      ynpsWalkComplete(point, pat_coef, rel_iuv, hpnt, hdist, hnrm, dvec) == 1) {
    PatchToUv(e->nsgmu, e->nsgmv, a->brku_p, a->brkv_p, ipat, rel_iuv, huv);
  }
  *hdist = std::fabs(*hdist);
  int status = 0;
  if (invert) {
    const double* bu = a->brku_p;
    const double* bv = a->brkv_p;
    const double ulo = bu[0], uhi = bu[e->nsgmu], vlo = bv[0], vhi = bv[e->nsgmv];
    if (huv[0] < ulo - kExact || huv[0] > uhi + kExact || huv[1] < vlo - kExact ||
        huv[1] > vhi + kExact) {
      *uvio = 1;
    } else {
      *uvio = 0;
      if (std::fabs(huv[0] - ulo) <= kExact) {
        huv[0] = ulo;
      } else if (std::fabs(huv[0] - uhi) <= kExact) {
        huv[0] = uhi;
      }
      if (std::fabs(huv[1] - vlo) <= kExact) {
        huv[1] = vlo;
      } else if (std::fabs(huv[1] - vhi) <= kExact) {
        huv[1] = vhi;
      }
    }
    status = tol[0] < *hdist ? 1 : 0;
  } else {
    *hstat = FootStat(*hdist, dvec, hnrm, tol);
  }
  if (snap) {
    Bdgsnp(invert ? "srfpnt" : "hpnt", "%E", hpnt, 3, 3);
    Bdgsnp(invert ? "uv" : "huv", "%E", huv, 2, 2);
    BdgSnpVal(invert ? "dist" : "hdist", "%E", *hdist);
    if (invert) {
      BdgSnpVal("uvio", "%d", *uvio);
      BdgSnpVal("status", "%d", status);
    } else {
      BdgSnpVal("hstat", "%d", *hstat);
      Bdgsnp("hnrm", "%E", hnrm, 3, 3);
    }
  }
  return status;
}

// The surface parameters huv of rel_iuv on patch ipat: 0 within the
// breaks, 1 outside.
int UvOnNet(int nsgmu, int nsgmv, const double* brku, const double* brkv, const int* ipat,
            const double* rel_iuv, double* huv) {
  PatchToUv(nsgmu, nsgmv, brku, brkv, ipat, rel_iuv, huv);
  const bool in_u = huv[0] >= brku[0] - kEps && huv[0] <= brku[nsgmu] + kEps;
  const bool in_v = huv[1] >= brkv[0] - kEps && huv[1] <= brkv[nsgmv] + kEps;
  return in_u && in_v ? 0 : 1;
}

// Whether patch (iu, iv) is in the walk history.
bool Walked(const int* pat_hist, int num_hist, int iu, int iv) {
  bool seen = false;
  for (int k = 0; k < num_hist; ++k) {
    if (pat_hist[2 * k] == iu && pat_hist[2 * k + 1] == iv) seen = true;
  }
  return seen;
}

// Whether the point lies outside the box of patch (iu, iv)'s control
// points widened by upper.
bool OutsidePatchBox(const double* point, const double* top_cp, int nsgmu, int nsgmv, int iu,
                     int iv, double upper) {
  double c[48];
  zsBicPchCp(top_cp, nsgmu, nsgmv, iu, iv, &c[0], &c[1], &c[2], &c[3], &c[4], &c[5], &c[6],
             &c[7], &c[8], &c[9], &c[10], &c[11], &c[12], &c[13], &c[14], &c[15], &c[16], &c[17],
             &c[18], &c[19], &c[20], &c[21], &c[22], &c[23], &c[24], &c[25], &c[26], &c[27],
             &c[28], &c[29], &c[30], &c[31], &c[32], &c[33], &c[34], &c[35], &c[36], &c[37],
             &c[38], &c[39], &c[40], &c[41], &c[42], &c[43], &c[44], &c[45], &c[46], &c[47]);
  return zqPntPchBox(point, c[0], c[1], c[2], c[3], c[4], c[5], c[6], c[7], c[8], c[9], c[10],
                     c[11], c[12], c[13], c[14], c[15], c[16], c[17], c[18], c[19], c[20], c[21],
                     c[22], c[23], c[24], c[25], c[26], c[27], c[28], c[29], c[30], c[31], c[32],
                     c[33], c[34], c[35], c[36], c[37], c[38], c[39], c[40], c[41], c[42], c[43],
                     c[44], c[45], c[46], c[47], upper) == 1;
}

// An answer on the net taken on to a minimum of the distance across patch
// borders, with the coefficients of the patch it ends on; false when that
// patch cannot be evaluated.
bool Settle(const double* point, const double* top_cp, int nsgmu, int nsgmv, int* ipat,
            double* pat_coef, double* rel_iuv, double* hpnt, double* hdist, double* hnrm,
            double* dvec) {
  const double* r = rel_iuv;
  const bool on_net = r[0] >= -kEps && r[0] <= 1.0 + kEps && r[1] >= -kEps && r[1] <= 1.0 + kEps;
  return !(on_net &&
           DescendOnNet(point, top_cp, nsgmu, nsgmv, false, ipat, rel_iuv, hpnt, hdist, hnrm,
                        dvec) &&
           zsPatchEval(top_cp, nsgmu, nsgmv, ipat[0], ipat[1], pat_coef) != 0);
}

}  // namespace

int ynpsE61(const double* point, const YBsrf* bsrf, double tolh, int* ipat, double* pat_coef,
            double* rel_iuv, double* hpnt, double* huv, double* hdist, double* hnrm,
            double* dvec) {
  BDG_TRACE(BDG_ID_ynpsE61, "ynpsE61");
  const bool snap = bdg_trc.snapping();
  if (snap) Bdgsnp("point", "%E", point, 3, 3);
  const YSrfExp* e = bsrf->srf_exp_p;
  const YSrfBsplAry* a = e->srf_bspl_ary_p;
  const double* cp = a->bspl_cp_p;
  const int nup = e->nup, nvp = e->nvp, nsgmu = e->nsgmu, nsgmv = e->nsgmv;
  // The control point nearest by the sum of absolute coordinate differences.
  int k = 0;
  double best = 1.0e50;
  for (int i = 0; i < nup * nvp; ++i) {
    const double* p = cp + 3 * i;
    const double s =
        std::fabs(point[0] - p[0]) + std::fabs(point[1] - p[1]) + std::fabs(point[2] - p[2]);
    if (s < 1.0e-5) {
      k = i;
      break;
    }
    if (s < best) {
      best = s;
      k = i;
    }
  }
  const int idx_u = k % nup, idx_v = k / nup;
  const bool upat = idx_u > 0 && idx_u < nup - 1 && idx_u % 3 == 0;
  const bool vpat = idx_v > 0 && idx_v < nvp - 1 && idx_v % 3 == 0;
  ipat[0] = idx_u == 0 ? 1 : (idx_u - 1) / 3 + 1;
  ipat[1] = idx_v == 0 ? 1 : (idx_v - 1) / 3 + 1;
  // A point shared by several patches: the side the point lies on decides.
  const double* p = Cp(cp, nup, idx_u, idx_v);
  double eu[3], ev[3], cu = 0.0, cv = 0.0;
  if (!upat && !vpat) {
    if (snap) BdgSnpLin("** 共有パッチなし -> このままでよい **");
  } else {
    if (upat && vpat) {
      if (snap) BdgSnpLin("**  ｕｖ両方向の４パッチで共有 **");
      zqvt01(3, Cp(cp, nup, idx_u + 1, idx_v), p, eu);
      zqvt01(3, Cp(cp, nup, idx_u, idx_v + 1), p, ev);
    } else if (vpat) {
      if (snap) BdgSnpLin("**  ｖ方向の２パッチで共有 **");
      if (idx_u == 0) {
        zqvt01(3, Cp(cp, nup, idx_u + 1, idx_v), p, eu);
      } else {
        zqvt01(3, p, Cp(cp, nup, idx_u - 1, idx_v), eu);
      }
      zqvt01(3, Cp(cp, nup, idx_u, idx_v + 1), p, ev);
    } else {
      if (snap) BdgSnpLin("**  ｕ方向の２パッチで共有 **");
      zqvt01(3, Cp(cp, nup, idx_u + 1, idx_v), p, eu);
      if (idx_v == 0) {
        zqvt01(3, Cp(cp, nup, idx_u, idx_v + 1), p, ev);
      } else {
        zqvt01(3, p, Cp(cp, nup, idx_u, idx_v - 1), ev);
      }
    }
    if (EdgeCoef(point, p, eu, ev, &cu, &cv)) {
      if (vpat && cv > 0.0 && ipat[1] < nsgmv) {
        if (snap) BdgSnpLin("** １つ上のパッチ **");
        ++ipat[1];
      }
      if (upat && cu > 0.0 && ipat[0] < nsgmu) {
        if (snap) BdgSnpLin("** １つ右のパッチ **");
        ++ipat[0];
      }
    }
  }
  if (zsPatchEval(cp, nsgmu, nsgmv, ipat[0], ipat[1], pat_coef) != 0) {
    return BdgFail(snap, "** パッチ番号が範囲外 **", -9);
  }
  const int st =
      znpsD1(point, cp, nsgmu, nsgmv, ipat, pat_coef, tolh, rel_iuv, hpnt, hdist, hnrm, dvec);
  if (st == 1) {
    for (int d = 0; d < 2; ++d) {
      const double* brk = d == 0 ? a->brku_p : a->brkv_p;
      huv[d] = rel_iuv[d] * brk[ipat[d]] + (1.0 - rel_iuv[d]) * brk[ipat[d] - 1];
    }
  }
  if (snap) {
    Bdgsnp("ipat", "%d", ipat, 2, 2);
    Bdgsnp("rel_iuv", "%E", rel_iuv, 2, 2);
    BdgSnpVal("status", "%d", st);
  }
  return st;
}

int ynpsE62(const double* point, const YBsrf* bsrf, const double* iuv, double tolh, int* ipat,
            double* pat_coef, double* rel_iuv, double* hpnt, double* huv, double* hdist,
            double* hnrm, double* dvec) {
  BDG_TRACE(BDG_ID_ynpsE62, "ynpsE62");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    Bdgsnp("point", "%E", point, 3, 3);
    Bdgsnp("iuv", "%E", iuv, 2, 2);
  }
  const YSrfExp* e = bsrf->srf_exp_p;
  const YSrfBsplAry* a = e->srf_bspl_ary_p;
  const double* cp = a->bspl_cp_p;
  const int nup = e->nup, nsgmu = e->nsgmu, nsgmv = e->nsgmv;
  zbpr01(nsgmu + 1, a->brku_p, iuv[0], YOPEN, 1, kEps, &ipat[0], &rel_iuv[0]);
  zbpr01(nsgmv + 1, a->brkv_p, iuv[1], YOPEN, 1, kEps, &ipat[1], &rel_iuv[1]);
  // The corner nearest in relative terms decides whether to step over.
  const bool hi_u = rel_iuv[0] >= 0.5, hi_v = rel_iuv[1] >= 0.5;
  static const char* const kLine[4] = {
      "**  (0,0)隅 -- 左下隅 -- での判定 **", "**  (0,1)隅 -- 左上隅 -- での判定 **",
      "**  (1,0)隅 -- 右下隅 -- での判定 **", "**  (1,1)隅 -- 右上隅 -- での判定 **"};
  if (snap) BdgSnpLin(kLine[(hi_u ? 2 : 0) + (hi_v ? 1 : 0)]);
  const int cu_idx = 3 * (ipat[0] - 1) + (hi_u ? 3 : 0);
  const int cv_idx = 3 * (ipat[1] - 1) + (hi_v ? 3 : 0);
  const double* p = Cp(cp, nup, cu_idx, cv_idx);
  double eu[3], ev[3];
  if (!hi_u || ipat[0] < nsgmu) {
    zqvt01(3, Cp(cp, nup, cu_idx + 1, cv_idx), p, eu);
  } else {
    zqvt01(3, p, Cp(cp, nup, cu_idx - 1, cv_idx), eu);
  }
  if (!hi_v || ipat[1] < nsgmv) {
    zqvt01(3, Cp(cp, nup, cu_idx, cv_idx + 1), p, ev);
  } else {
    zqvt01(3, p, Cp(cp, nup, cu_idx, cv_idx - 1), ev);
  }
  int step[2] = {0, 0};
  double cu = 0.0, cv = 0.0;
  if (EdgeCoef(point, p, eu, ev, &cu, &cv)) {
    if (!hi_u && cu < 0.0 && ipat[0] > 1) step[0] = -1;
    if (hi_u && cu > 0.0 && ipat[0] < nsgmu) step[0] = 1;
    if (!hi_v && cv < 0.0 && ipat[1] > 1) step[1] = -1;
    if (hi_v && cv > 0.0 && ipat[1] < nsgmv) step[1] = 1;
  }
  ipat[0] += step[0];
  ipat[1] += step[1];
  if (zsPatchEval(cp, nsgmu, nsgmv, ipat[0], ipat[1], pat_coef) != 0) {
    return BdgFail(snap, "** パッチ番号が範囲外 **", -9);
  }
  int st = 0;
  const bool corner_patch =
      (ipat[0] == 1 || ipat[0] == nsgmu) && (ipat[1] == 1 || ipat[1] == nsgmv);
  if (step[0] != 0 || step[1] != 0 || corner_patch) {
    if (step[0] == 0 && step[1] == 0 && snap) BdgSnpLin("** コーナ・パッチの初期点精密計算 **");
    st = znpsD1(point, cp, nsgmu, nsgmv, ipat, pat_coef, tolh, rel_iuv, hpnt, hdist, hnrm, dvec);
    if (st == 1) PatchToUv(nsgmu, nsgmv, a->brku_p, a->brkv_p, ipat, rel_iuv, huv);
  }
  if (snap) {
    Bdgsnp("ipat", "%d", ipat, 2, 2);
    Bdgsnp("rel_iuv", "%E", rel_iuv, 2, 2);
    BdgSnpVal("status", "%d", st);
  }
  return st;
}

int ynpsE63(const double* point, const YBsrf* bsrf, const double* top_cp, int nsgmu, int nsgmv,
            int iuv_flag, int* ipat, double* pat_coef, double* rel_iuv, int pon_flag,
            int bnd_flag, const double* tol, double tolh, double* hpnt, double* huv,
            double* hdist, double* hnrm, double* dvec) {
  BDG_TRACE(BDG_ID_ynpsE63, "ynpsE63");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    Bdgsnp("point", "%E", point, 3, 3);
    BdgSnpVal("iuv_flag", "%d", iuv_flag);
    Bdgsnp("ipat", "%d", ipat, 2, 2);
    Bdgsnp("rel_iuv", "%E", rel_iuv, 2, 2);
  }
  const YSrfExp* e = bsrf->srf_exp_p;
  const YSrfBsplAry* a = e->srf_bspl_ary_p;
  top_cp = a->bspl_cp_p;
  nsgmu = e->nsgmu;
  nsgmv = e->nsgmv;
  const double* brku = a->brku_p;
  const double* brkv = a->brkv_p;
  int pat_hist[2 * kMaxHist];
  int num_hist = 0;
  int kept = ynpsE64(point, top_cp, nsgmu, nsgmv, brku, brkv, ipat, pat_coef, rel_iuv, pon_flag,
                     bnd_flag, kMaxHist, &num_hist, pat_hist, tol, tolh, hpnt, hdist, hnrm, dvec);
  if (kept < 0) return BdgFail(kept);
  if (kept == 3) {
    if (snap) BdgSnpVal("ynpsE64 illegal status", "%d", kept);
    return 2;
  }
  // The answer of a global nearest-point query inside the net is taken on
  // to a minimum of the distance (a query from a start pair and the
  // inversion keep the walk's answer).
  const bool descend = pon_flag == 0 && bnd_flag == 1 && iuv_flag == 0;
  if (descend && kept == 0 &&
      !Settle(point, top_cp, nsgmu, nsgmv, ipat, pat_coef, rel_iuv, hpnt, hdist, hnrm, dvec)) {
    return BdgFail(snap, "** パッチ番号が範囲外 **", -9);
  }
  const bool exact = kept == 0 && std::fabs(*hdist) < kExact;
  bool scan = !exact;
  if (scan && nsgmu == 1 && nsgmv == 1) {
    if (kept == 2) return 2;
    scan = false;
  }
  if (scan && iuv_flag == 1 && kept != 2) scan = false;
  if (scan) {
    double upper = 0.0;
    if (kept == 0 || kept == 1) {
      upper = std::fabs(*hdist);
    } else {
      znpp00(3, point, pat_coef, &upper);
    }
    int found = 0;  // 1: a new best, 2: an exact hit
    double w_coef[48], w_rel[2], w_pnt[3], w_dist = 0.0, w_nrm[3], w_dvec[3];
    auto take = [&](const int* jpat, int w) {
      if (!(std::fabs(w_dist) < std::fabs(*hdist) - kEps)) return 0;
      *hdist = w_dist;
      ipat[0] = jpat[0];
      ipat[1] = jpat[1];
      rel_iuv[0] = w_rel[0];
      rel_iuv[1] = w_rel[1];
      std::copy_n(w_pnt, 3, hpnt);
      std::copy_n(w_nrm, 3, hnrm);
      std::copy_n(w_dvec, 3, dvec);
      if (zsPatchEval(top_cp, nsgmu, nsgmv, jpat[0], jpat[1], pat_coef) != 0) return -1;
      kept = w;
      return w == 0 && std::fabs(w_dist) < kExact ? 2 : 1;
    };
    if (descend) {
      // A global nearest point: every patch whose lower bound lies below
      // the best distance is searched on its own, the nearest bound first,
      // so that the best distance, and with it the set of patches left to
      // search, shrinks fast.  Without an answer yet the distance to the
      // surface point the failed walk left is the bound.  The candidates
      // are gathered in batches of fixed size.
      if (kept == 2) *hdist = upper * (1.0 + 1.0e-12) + 1.0e-9;
      constexpr int kBatch = 64;
      struct Cand {
        double lb;
        int iu, iv;
      };
      Cand cand[kBatch];
      const int npat = nsgmu * nsgmv;
      int at = 0;
      while (at < npat && found != 2) {
        int n = 0;
        for (; at < npat && n < kBatch; ++at) {
          const int iu = at % nsgmu + 1, iv = at / nsgmu + 1;
          const double lb = PatchLowerBound(point, top_cp, nsgmu, iu, iv);
          if (lb < std::fabs(*hdist) - kEps) cand[n++] = {lb, iu, iv};
        }
        std::sort(cand, cand + n, [](const Cand& x, const Cand& y) {
          return x.lb < y.lb || (x.lb == y.lb && (x.iv < y.iv || (x.iv == y.iv && x.iu < y.iu)));
        });
        for (int k = 0; k < n && found != 2; ++k) {
          if (!(cand[k].lb < std::fabs(*hdist) - kEps)) break;
          const int own[2] = {cand[k].iu, cand[k].iv};
          if (zsPatchEval(top_cp, nsgmu, nsgmv, own[0], own[1], w_coef) != 0) {
            return BdgFail(snap, "** パッチ番号が範囲外 **", -9);
          }
          w_dist = std::fabs(*hdist);
                  if (NearestInPatch(point, top_cp, nsgmu, nsgmv, own, w_coef, w_rel, w_pnt, &w_dist,
                             w_nrm, w_dvec)) {
            found = take(own, 0);
            if (found < 0) return BdgFail(snap, "** パッチ番号が範囲外 **", -9);
          }
        }
      }
    }
    // The inversion and a query left without an answer by its walk: a walk
    // from the middle of every patch not walked yet whose control points'
    // box, widened by the first distance, holds the point.
    for (int iv = 1; iv <= nsgmv && found != 2 && !descend; ++iv) {
      for (int iu = 1; iu <= nsgmu && found != 2; ++iu) {
        int jpat[2] = {iu, iv};
        if (Walked(pat_hist, num_hist, iu, iv)) continue;
        if (OutsidePatchBox(point, top_cp, nsgmu, nsgmv, iu, iv, upper)) continue;
        if (zsPatchEval(top_cp, nsgmu, nsgmv, iu, iv, w_coef) != 0) {
          return BdgFail(snap, "** パッチ番号が範囲外 **", -9);
        }
        w_rel[0] = 0.5;
        w_rel[1] = 0.5;
        const int w = ynpsE64(point, top_cp, nsgmu, nsgmv, brku, brkv, jpat, w_coef, w_rel,
                              pon_flag, bnd_flag, kMaxHist, &num_hist, pat_hist, tol, tolh, w_pnt,
                              &w_dist, w_nrm, w_dvec);
        if (w < 0) return BdgFail(w);
        if (w >= 2) continue;
        found = take(jpat, w);
        if (found < 0) return BdgFail(snap, "** パッチ番号が範囲外 **", -9);
      }
    }
    // A best answer held on a patch border is taken on across it.
    if (descend && kept == 0 &&
        !Settle(point, top_cp, nsgmu, nsgmv, ipat, pat_coef, rel_iuv, hpnt, hdist, hnrm, dvec)) {
      return BdgFail(snap, "** パッチ番号が範囲外 **", -9);
    }
  }
  if (kept == 2) {
    if (snap) BdgSnpVal("status", "%d", 2);
    return 2;
  }
  const int status = UvOnNet(nsgmu, nsgmv, brku, brkv, ipat, rel_iuv, huv);
  if (snap) {
    Bdgsnp("ipat", "%d", ipat, 2, 2);
    Bdgsnp("huv", "%E", huv, 2, 2);
    BdgSnpVal("hdist", "%E", *hdist);
    BdgSnpVal("status", "%d", status);
  }
  return status;
}

int ynpsD6(const double* point, const YBsrf* bsrf, int dist_flag, int bnd_flag,
           const double* tol, double tolh, double* hpnt, double* huv, double* hdist,
           int* hstat, double* hnrm) {
  BDG_TRACE(BDG_ID_ynpsD6, "ynpsD6");
  const bool snap = bdg_trc.snapping();
  (void)dist_flag;
  (void)bnd_flag;
  if (snap) Bdgsnp("point", "%E", point, 3, 3);
  return WalkDriver(snap, point, bsrf, nullptr, tol, tolh, hpnt, huv, hdist, hstat, hnrm, nullptr);
}

int ynpsD7(const double* point, const YBsrf* bsrf, const double* iuv, int dist_flag,
           int bnd_flag, const double* tol, double tolh, double* hpnt, double* huv,
           double* hdist, int* hstat, double* hnrm) {
  BDG_TRACE(BDG_ID_ynpsD7, "ynpsD7");
  const bool snap = bdg_trc.snapping();
  (void)dist_flag;
  (void)bnd_flag;
  if (snap) {
    Bdgsnp("point", "%E", point, 3, 3);
    Bdgsnp("iuv", "%E", iuv, 2, 2);
  }
  return WalkDriver(snap, point, bsrf, iuv, tol, tolh, hpnt, huv, hdist, hstat, hnrm, nullptr);
}

int yvspD6(const YBsrf* bsrf, const double* pnt, const double* tol, double tolh, double* uv,
           double* srfpnt, double* dist, int* uvio) {
  BDG_TRACE(BDG_ID_yvspD6, "yvspD6");
  const bool snap = bdg_trc.snapping();
  if (snap) Bdgsnp("point", "%E", pnt, 3, 3);
  double nrm[3];
  return WalkDriver(snap, pnt, bsrf, nullptr, tol, tolh, srfpnt, uv, dist, nullptr, nrm, uvio);
}

int yvspD7(const YBsrf* bsrf, const double* pnt, const double* iuv, const double* tol,
           double tolh, double* uv, double* srfpnt, double* dist, int* uvio) {
  BDG_TRACE(BDG_ID_yvspD7, "yvspD7");
  const bool snap = bdg_trc.snapping();
  if (snap) {
    Bdgsnp("point", "%E", pnt, 3, 3);
    Bdgsnp("iuv", "%E", iuv, 2, 2);
  }
  double nrm[3];
  return WalkDriver(snap, pnt, bsrf, iuv, tol, tolh, srfpnt, uv, dist, nullptr, nrm, uvio);
}

double YnpsHullBound(const double* point, int n, const double* pts) {
  double lo[3] = {HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi[3] = {-HUGE_VAL, -HUGE_VAL, -HUGE_VAL};
  int near = 0;
  double near2 = HUGE_VAL;
  for (int i = 0; i < n; ++i) {
    const double* c = pts + 3 * i;
    double d2 = 0.0;
    for (int k = 0; k < 3; ++k) {
      lo[k] = std::fmin(lo[k], c[k]);
      hi[k] = std::fmax(hi[k], c[k]);
      d2 += (c[k] - point[k]) * (c[k] - point[k]);
    }
    if (d2 < near2) {
      near2 = d2;
      near = i;
    }
  }
  double box2 = 0.0;
  for (int k = 0; k < 3; ++k) {
    const double e = point[k] < lo[k] ? lo[k] - point[k] : point[k] > hi[k] ? point[k] - hi[k] : 0.0;
    box2 += e * e;
  }
  const double len = std::sqrt(near2);
  if (!(len > 0.0)) return 0.0;
  const double* q = pts + 3 * near;
  const double nv[3] = {(q[0] - point[0]) / len, (q[1] - point[1]) / len, (q[2] - point[2]) / len};
  double plane = HUGE_VAL;
  for (int i = 0; i < n; ++i) {
    const double* c = pts + 3 * i;
    plane = std::fmin(plane, (c[0] - point[0]) * nv[0] + (c[1] - point[1]) * nv[1] +
                                 (c[2] - point[2]) * nv[2]);
  }
  return std::fmax(std::sqrt(box2), plane);
}
