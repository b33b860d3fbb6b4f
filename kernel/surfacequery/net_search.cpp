// Global nearest point on a non-rational free surface in Bezier form: a
// branch-and-bound search over the patches.  The control net bounds each
// patch's squared distance from the point from below (the patch lies in
// the convex hull of its control points) and from above (its corners lie
// on the surface); the patch with the smallest lower bound is searched by
// Newton runs from several starts, and patches whose lower bound cannot
// beat the best point so far are dropped.  The four boundary curves are
// searched last, as curves.
//
// Every comparison of the search is made on squared distances: the patch
// search of higher degrees measures plain distances for its Newton limits
// and hands back their squares.
#include <cmath>
#include <cstdint>

#include "base/bdg.h"
#include "base/bdg_ids.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/base/zgeom.h"
#include "kernel/curvequery/yfeet.h"
#include "kernel/spline/yspline.h"
#include "kernel/surfacequery/nearsurf_internal.h"
#include "kernel/surfacequery/ynearsurf.h"

namespace {

constexpr double kFar = 1.0e50;
constexpr double kTiny = 1.0e-10;

// A step's status from -1 to -8 becomes -30; lower ones pass.
int Pass8(int st) { return (st <= -1 && st >= -8) ? -30 : st; }

// One node of the break grid; it names the patch that starts there.
struct Cand {
  std::int32_t i, j;
  double dmax;   // upper bound of the squared distance to the patch
  double dmin;   // lower bound of it (0 or below inside the control hull)
  double dd;     // squared distance to the node's corner control point
};
static_assert(sizeof(Cand) == 32);

// One parameter box of a patch and the distance at its centre.
struct Box {
  double lb[2], ub[2];
  double d;
};

// Surface data the statics share.
struct Net {
  int mu, mv, nsgmu, nsgmv, nu;
  const double* brku;
  const double* brkv;
  const double* cp;
};

// Bounds of every patch from the control net.
int ynpsP13_01(const double* point, const Net& n, Cand* list) {
  BDG_TRACE(BDG_ID_ynpsP13_01, "ynpsP13_01");
  const int nn = n.nsgmu + 1;
  for (int j = 0; j <= n.nsgmv; ++j) {
    for (int i = 0; i <= n.nsgmu; ++i) {
      Cand& c = list[j * nn + i];
      c.i = i;
      c.j = j;
      c.dmin = kFar;
      c.dmax = kFar;
      c.dd = zqDist2(3, n.cp + 3 * (static_cast<long>(j) * n.mv * n.nu + i * n.mu), point);
    }
  }
  const double cnt = static_cast<double>((n.mu + 1) * (n.mv + 1));
  for (int j = 0; j < n.nsgmv; ++j) {
    for (int i = 0; i < n.nsgmu; ++i) {
      const double* top = n.cp + 3 * (static_cast<long>(j) * n.mv * n.nu + i * n.mu);
      double sum[3] = {0.0, 0.0, 0.0};
      const double* nearest = top;
      double best = kFar * kFar;
      for (int e = 0; e <= n.mv; ++e) {
        for (int f = 0; f <= n.mu; ++f) {
          const double* p = top + 3 * (static_cast<long>(e) * n.nu + f);
          for (int k = 0; k < 3; ++k) sum[k] += p[k];
          const double d = zqDist2(3, p, point);
          if (d < best) {
            best = d;
            nearest = p;
          }
        }
      }
      double dir1[3], dir2[3], len;
      for (int k = 0; k < 3; ++k) {
        dir1[k] = sum[k] / cnt - point[k];
        dir2[k] = nearest[k] - point[k];
      }
      zqvt04(3, dir1, &len, dir1);
      zqvt04(3, dir2, &len, dir2);
      double d1 = kFar, d2 = kFar;
      for (int e = 0; e <= n.mv; ++e) {
        for (int f = 0; f <= n.mu; ++f) {
          const double* p = top + 3 * (static_cast<long>(e) * n.nu + f);
          const double o[3] = {p[0] - point[0], p[1] - point[1], p[2] - point[2]};
          d1 = std::fmin(d1, zqDot(3, o, dir1));
          d2 = std::fmin(d2, zqDot(3, o, dir2));
        }
      }
      Cand& c = list[j * nn + i];
      const double r = std::fmax(d1, d2);
      c.dmin = r > 0.0 ? r * r : r;
      c.dmax = std::fmin(std::fmin(c.dd, list[j * nn + i + 1].dd),
                         std::fmin(list[(j + 1) * nn + i].dd, list[(j + 1) * nn + i + 1].dd));
    }
  }
  return 0;
}

// Newton from the centre of one box; d the squared distance of its result.
int ynpsP13_04(const double* point, const YBsrf* bsrf, const double* lb, const double* ub,
               double* uv, double* d) {
  BDG_TRACE(BDG_ID_ynpsP13_04, "ynpsP13_04");
  const bool snap = bdg_trc.snapping();
  const double c[2] = {(lb[0] + ub[0]) / 2.0, (lb[1] + ub[1]) / 2.0};
  int st = ynpsR6(point, bsrf, c, uv);
  if (st < 0) return BdgFail(snap, "error in ynpsR6", st);
  double s[3];
  st = yvsf13(bsrf, uv, 0, -1, -1, s);
  if (st < 0) return BdgFail(snap, "error in yvsf13", -9);
  *d = zqDist2(3, s, point);
  return 0;
}

// One box: its result replaces dist_p, uv and xyz when it is nearer.
int ynpsP13_03(const double* point, const YBsrf* bsrf, const double* lb, const double* ub,
               double* dist_p, double* uv, double* xyz) {
  BDG_TRACE(BDG_ID_ynpsP13_03, "ynpsP13_03");
  const bool snap = bdg_trc.snapping();
  double ruv[2], d;
  int st = ynpsP13_04(point, bsrf, lb, ub, ruv, &d);
  if (st < 0) return BdgFail(snap, "ynpsP1_04 でエラー", Pass8(st));
  if (d < *dist_p) {
    st = yvsf13(bsrf, ruv, 0, -1, -1, xyz);
    if (st < 0) return BdgFail(snap, "yvsf13 でエラー", Pass8(st));
    *dist_p = d;
    uv[0] = ruv[0];
    uv[1] = ruv[1];
  }
  return 0;
}

// Box (a, b) of the 4 x 4 division of the patch rectangle.
void BoxOf(const double* s, const double* e, int a, int b, double* lb, double* ub) {
  lb[0] = ((4 - a) * s[0] + a * e[0]) / 4.0;
  lb[1] = ((4 - b) * s[1] + b * e[1]) / 4.0;
  ub[0] = ((3 - a) * s[0] + (a + 1) * e[0]) / 4.0;
  ub[1] = ((3 - b) * s[1] + (b + 1) * e[1]) / 4.0;
}

// Patch (i, j) of degree 3 or less in both directions: Newton from the
// centres of its 16 boxes.
int ynpsP13_02(const double* point, const YBsrf* bsrf, const Net& n, int i, int j,
               double* dist_p, double* uv, double* xyz) {
  BDG_TRACE(BDG_ID_ynpsP13_02, "ynpsP13_02");
  const bool snap = bdg_trc.snapping();
  const double s[2] = {n.brku[i], n.brkv[j]};
  const double e[2] = {n.brku[i + 1], n.brkv[j + 1]};
  double local = *dist_p, luv[2] = {0.0, 0.0}, lxyz[3] = {0.0, 0.0, 0.0};
  for (int a = 0; a < 4; ++a) {
    for (int b = 0; b < 4; ++b) {
      double lb[2], ub[2];
      BoxOf(s, e, a, b, lb, ub);
      const int st = ynpsP13_03(point, bsrf, lb, ub, &local, luv, lxyz);
      if (st < 0) return BdgFail(snap, "ynpsP13_03 でエラー", Pass8(st));
      if (*dist_p > local) {
        *dist_p = local;
        uv[0] = luv[0];
        uv[1] = luv[1];
        for (int k = 0; k < 3; ++k) xyz[k] = lxyz[k];
        if (*dist_p < kTiny) return 0;
      }
    }
  }
  return 0;
}

// Plain distance of the surface point at uv; the evaluation's status.
int PlainDist(const double* point, const YBsrf* bsrf, YvfsPktTbl* tbl, const double* uv,
              double* s, double* d) {
  const int st =
      tbl != nullptr ? yvfsD1(bsrf, tbl, uv, 0, -1, -1, s) : yvsf13(bsrf, uv, 0, -1, -1, s);
  if (st < 0) return st;
  znpp00(3, point, s, d);
  return 0;
}

// Stable order of the boxes by increasing distance.
void SortBoxes(Box* b, int n) {
  for (int k = 1; k < n; ++k) {
    const Box x = b[k];
    int m = k;
    for (; m > 0 && b[m - 1].d > x.d; --m) b[m] = b[m - 1];
    b[m] = x;
  }
}

// Patch (i, j) of degree 4 or more in some direction: Newton from its
// centre, then from the centres of the four of its 16 boxes whose points
// lie nearest, the later runs limited by the best distance so far.
int ynpsP13_06(const double* point, const YBsrf* bsrf, YvfsPktTbl* tbl, const Net& n, int i,
               int j, double* dist_p, double* uv, double* xyz) {
  BDG_TRACE(BDG_ID_ynpsP13_06, "ynpsP13_06");
  const bool snap = bdg_trc.snapping();
  const double s[2] = {n.brku[i], n.brkv[j]};
  const double e[2] = {n.brku[i + 1], n.brkv[j + 1]};
  const double c[2] = {(s[0] + e[0]) / 2.0, (s[1] + e[1]) / 2.0};
  double ruv[2], p[3], d;
  int st = tbl != nullptr ? ynpsF6(point, bsrf, tbl, c, ruv) : ynpsR6(point, bsrf, c, ruv);
  if (st < 0) return BdgFail(snap, "error in ynpsR6", st);
  st = PlainDist(point, bsrf, tbl, ruv, p, &d);
  if (st < 0) return BdgFail(snap, "error in yvsf13", st);
  if (d < kTiny) {
    *dist_p = d * d;
    uv[0] = ruv[0];
    uv[1] = ruv[1];
    for (int k = 0; k < 3; ++k) xyz[k] = p[k];
    return 0;
  }
  auto* box = static_cast<Box*>(WmAllcWk(WmSizAry(16, sizeof(Box))));
  if (box == nullptr) return BdgFail(snap, "WmAllcWk でエラー", -10);
  for (int a = 0; a < 4; ++a) {
    for (int b = 0; b < 4; ++b) {
      Box& x = box[4 * a + b];
      BoxOf(s, e, a, b, x.lb, x.ub);
      const double bc[2] = {(x.lb[0] + x.ub[0]) / 2.0, (x.lb[1] + x.ub[1]) / 2.0};
      x.d = kFar;
      PlainDist(point, bsrf, tbl, bc, p, &x.d);
    }
  }
  SortBoxes(box, 16);
  double best = std::sqrt(*dist_p);
  double limit = best;
  int result = 0;
  for (int k = 0; k < 4; ++k) {
    const double bc[2] = {(box[k].lb[0] + box[k].ub[0]) / 2.0,
                          (box[k].lb[1] + box[k].ub[1]) / 2.0};
    if (k == 0) {
      st = tbl != nullptr ? ynpsF6(point, bsrf, tbl, bc, ruv) : ynpsR6(point, bsrf, bc, ruv);
    } else {
      st = ynpsD10(point, bsrf, tbl != nullptr ? 1 : 0, tbl, bc, limit, ruv);
      if (st == 1) continue;
    }
    if (st < 0) {
      result = BdgFail(snap, "error in ynpsR6", st);
      break;
    }
    st = PlainDist(point, bsrf, tbl, ruv, p, &d);
    if (st < 0) {
      result = BdgFail(snap, "error in yvsf13", st);
      break;
    }
    if (best > d) {
      best = d;
      limit = d;
      *dist_p = d * d;
      uv[0] = ruv[0];
      uv[1] = ruv[1];
      for (int m = 0; m < 3; ++m) xyz[m] = p[m];
      if (best < kTiny) break;
    }
  }
  if (WmFreeWk(box) != 0 && result == 0) result = BdgFail(snap, "WmFreeWk でエラー", -10);
  return result;
}

// The four boundary curves of the surface; dist_p and uv take the nearest
// point found on them (the squared distance reported by the curve search).
int ynpsP13_05(const double* point, const Net& n, double* dist_p, double* uv) {
  BDG_TRACE(BDG_ID_ynpsP13_05, "ynpsP13_05");
  const bool snap = bdg_trc.snapping();
  const int nvp = n.mv * n.nsgmv + 1;
  auto* col = static_cast<double*>(
      WmAllcWk(WmSizAry(3 * static_cast<long>(nvp) + 8, sizeof(double))));
  if (col == nullptr) return BdgFail(snap, "WmAllcWk でエラー", -10);
  const double ulo = n.brku[0], uhi = n.brku[n.nsgmu];
  const double vlo = n.brkv[0], vhi = n.brkv[n.nsgmv];
  double limit = kFar;
  int result = 0;
  for (int c = 0; c < 4 && result == 0; ++c) {
    const bool row = c < 2;
    const double* cp;
    if (row) {
      cp = n.cp + (c == 0 ? 0 : 3 * static_cast<long>(nvp - 1) * n.nu);
    } else {
      const long iu = c == 2 ? 0 : static_cast<long>(n.nsgmu) * n.mu;
      for (long b = 0; b < nvp; ++b)
        for (int k = 0; k < 3; ++k) col[3 * b + k] = n.cp[3 * (b * n.nu + iu) + k];
      cp = col;
    }
    double d = kFar, t = 0.0, xyz[3];
    const int st = row ? ynpcQ2(3, point, n.mu, n.nsgmu, n.brku, cp, -1.0, ulo, uhi, limit, &d,
                                &t, xyz)
                       : ynpcQ2(3, point, n.mv, n.nsgmv, n.brkv, cp, -1.0, vlo, vhi, limit, &d,
                                &t, xyz);
    if (st < 0) {
      result = BdgFail(snap, "ynpcQ2 でエラー", st);
      break;
    }
    if (d < limit) {
      limit = d;
      *dist_p = d;
      uv[0] = row ? t : (c == 2 ? ulo : uhi);
      uv[1] = row ? (c == 0 ? vlo : vhi) : t;
    }
  }
  if (WmFreeWk(col) != 0 && result == 0) result = BdgFail(snap, "WmFreeWk でエラー", -10);
  return result;
}

}  // namespace

int ynpsP13(const double* point, const YBsrf* bsrf, double* uv) {
  BDG_TRACE(BDG_ID_ynpsP13, "ynpsP13");
  const bool snap = bdg_trc.snapping();
  const YSrfExp* e = bsrf->srf_exp_p;
  // The search reads the control net patch by patch: it needs the
  // non-rational Bezier form.
  if (e->ratu != YNRAT || e->ratv != YNRAT || e->unimltu != e->mu || e->unimltv != e->mv ||
      e->mu < 1 || e->mv < 1 || e->nsgmu < 1 || e->nsgmv < 1)
    return BdgFail(snap, "ベジエ形式の非有理曲面ではない", -50);
  Net n;
  n.mu = e->mu;
  n.mv = e->mv;
  n.nsgmu = e->nsgmu;
  n.nsgmv = e->nsgmv;
  n.nu = n.nsgmu * n.mu + 1;
  n.brku = e->srf_bspl_ary_p->brku_p;
  n.brkv = e->srf_bspl_ary_p->brkv_p;
  n.cp = e->srf_bspl_ary_p->bspl_cp_p;
  if (snap) Bdgsnp("point", "%f", point, 3, 3);

  YvfsPktTbl* tbl = nullptr;
  if (n.mu >= 4 && n.mu <= 30 && n.mv >= 4 && n.mv <= 30) {
    if (yvfsD0(3, n.mu, n.mv, 4, &tbl) != 0) return BdgFail(snap, "yvfsD0 でエラー", -30);
  }
  const long ncand = static_cast<long>(n.nsgmu + 1) * (n.nsgmv + 1);
  auto* list = static_cast<Cand*>(WmAllcWk(WmSizAry(ncand, sizeof(Cand))));
  if (list == nullptr) {
    if (tbl != nullptr) yvfsD2(tbl);
    return BdgFail(snap, "WmAllcWk でエラー", -10);
  }
  ynpsP13_01(point, n, list);

  double d2 = kFar, dist = kFar, xyz[3];
  long left = ncand;
  int result = 0;
  for (;;) {
    long pick = -1;
    for (long pos = 0; pos < left;) {
      const Cand& c = list[pos];
      if (!(c.dmin < d2)) {
        list[pos] = list[--left];
        continue;
      }
      if (pick < 0 || c.dmin < list[pick].dmin ||
          (c.dmin == list[pick].dmin && c.dmax < list[pick].dmax))
        pick = pos;
      ++pos;
    }
    if (left == 0) break;
    const Cand c = list[pick];
    if (snap) {
      BdgSnpVal("i", "%d", c.i);
      BdgSnpVal("j", "%d", c.j);
      BdgSnpVal("dmin", "%f", c.dmin);
      BdgSnpVal("dmax", "%f", c.dmax);
    }
    const int st = (n.mu < 4 && n.mv < 4)
                       ? ynpsP13_02(point, bsrf, n, c.i, c.j, &d2, uv, xyz)
                       : ynpsP13_06(point, bsrf, tbl, n, c.i, c.j, &d2, uv, xyz);
    if (st < 0) {
      result = BdgFail(snap, "ynpsP13_02 でエラー", Pass8(st));
      break;
    }
    list[pick] = list[--left];
  }
  if (result == 0) {
    if (d2 < dist) dist = d2;
    double buv[2];
    const int st = ynpsP13_05(point, n, &d2, buv);
    if (st < 0) {
      result = BdgFail(snap, "ynpsP13_05 でエラー", Pass8(st));
    } else if (dist > d2) {
      uv[0] = buv[0];
      uv[1] = buv[1];
    }
  }
  if (tbl != nullptr && yvfsD2(tbl) != 0 && result == 0)
    result = BdgFail(snap, "yvfsD2 でエラー", -30);
  if (WmFreeWk(list) != 0 && result == 0) result = BdgFail(snap, "WmFreeWk でエラー", -10);
  if (result == 0 && snap) Bdgsnp("uv", "%f", uv, 2, 2);
  return result;
}
