// Plain references for the knot-work tests: a de Boor evaluation of a
// B-spline over any knot vector (clamped or periodic layout) written out
// directly, clamped knot vectors, and free-curve blocks built from lists.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/spline/yspline.h"

namespace knotref {

using Vec = std::vector<double>;
using Ivec = std::vector<std::int32_t>;
using P3 = std::array<double, 3>;

// The point of sum N_i,m(t) P_i, points of hdim doubles, t in the domain
// knot[m]..knot[ncp]: the last non-empty span that starts at or before t.
inline Vec DeBoor(int m, const Vec& knot, const Vec& cp, int hdim, double t) {
  const int ncp = static_cast<int>(cp.size()) / hdim;
  int k = m;
  for (int i = m; i < ncp; ++i) {
    if (knot[i] <= t && knot[i] < knot[i + 1]) k = i;
  }
  std::vector<Vec> d(m + 1, Vec(hdim));
  for (int j = 0; j <= m; ++j) {
    for (int c = 0; c < hdim; ++c) d[j][c] = cp[(j + k - m) * hdim + c];
  }
  for (int r = 1; r <= m; ++r) {
    for (int j = m; j >= r; --j) {
      const double lo = knot[j + k - m];
      const double hi = knot[j + 1 + k - r];
      const double a = (t - lo) / (hi - lo);
      for (int c = 0; c < hdim; ++c) d[j][c] = (1.0 - a) * d[j - 1][c] + a * d[j][c];
    }
  }
  return d[m];
}

// Clamped knot vector: ends m + 1 times, interior breaks unimlt times or
// mlt[i] times.
inline Vec Clamped(int m, const Vec& brk, int unimlt, const Ivec& mlt) {
  Vec k;
  const int n = static_cast<int>(brk.size()) - 1;
  for (int i = 0; i <= m; ++i) k.push_back(brk[0]);
  for (int i = 1; i < n; ++i) {
    for (int j = 0; j < (unimlt > 0 ? unimlt : mlt[i]); ++j) k.push_back(brk[i]);
  }
  for (int i = 0; i <= m; ++i) k.push_back(brk[n]);
  return k;
}

// A free curve as the tests write it down.
struct CurveShape {
  int dim = 3;
  int m = 3;
  int rat = YNRAT;
  int homo = YNO;
  int form = YOPEN;
  int unimlt = 1;
  Vec brk;
  Ivec mlt;
  Vec cp;  // 3 doubles a point, 4 (x, y, z, w as stored) when rational
};

// The arrays of a curve block, read back.
struct View {
  int m = 0, ncp = 0, nsgm = 0, unimlt = 0, hdim = 3, rat = YNRAT, homo = YNO, form = YOPEN;
  Vec brk, knot, cp;
  Ivec mlt;
};

inline View Read(const YCrv* c) {
  const YCrvExp* e = c->bcrv_p->crv_exp_p;
  const YBsplAry* a = e->bspl_ary_p;
  View v;
  v.m = e->m;
  v.ncp = e->ncp;
  v.nsgm = e->nsgm;
  v.unimlt = e->unimlt;
  v.rat = e->rat;
  v.homo = e->homo;
  v.form = e->form;
  v.hdim = e->rat == YRAT ? 4 : 3;
  v.brk.assign(a->brk_p, a->brk_p + v.nsgm + 1);
  v.knot.assign(a->knot_p, a->knot_p + v.ncp + v.m + 1);
  v.cp.assign(a->bspl_cp_p, a->bspl_cp_p + v.ncp * v.hdim);
  if (v.unimlt == 0) v.mlt.assign(a->mlt_p, a->mlt_p + v.nsgm + 1);
  return v;
}

// The Cartesian point of a curve view at t.
inline P3 Point(const View& v, double t) {
  if (v.rat != YRAT) {
    const Vec p = DeBoor(v.m, v.knot, v.cp, 3, t);
    return {p[0], p[1], p[2]};
  }
  Vec h = v.cp;
  if (v.homo == YNO) {
    for (int i = 0; i < v.ncp; ++i) {
      for (int c = 0; c < 3; ++c) h[4 * i + c] *= h[4 * i + 3];
    }
  }
  const Vec p = DeBoor(v.m, v.knot, h, 4, t);
  return {p[0] / p[3], p[1] / p[3], p[2] / p[3]};
}

// The knot vector of a curve shape: clamped for open and closed curves, the
// periodic layout of the kernel otherwise.
inline Vec KnotsOf(const CurveShape& s) {
  const int nsgm = static_cast<int>(s.brk.size()) - 1;
  const int w = s.rat == YRAT ? 4 : 3;
  const int ncp = static_cast<int>(s.cp.size()) / w;
  if (s.form != YPERIODIC) return Clamped(s.m, s.brk, s.unimlt, s.mlt);
  Vec k(ncp + s.m + 1);
  int nk = 0;
  EXPECT_EQ(zbbs91(s.m, nsgm, s.form, s.unimlt, s.brk.data(), s.mlt.empty() ? nullptr : s.mlt.data(),
                   static_cast<int>(k.size()), k.data(), &nk),
            0);
  return k;
}

// A new curve block from a curve shape (range YALL, no box).
inline YCrv* Make(const CurveShape& s) {
  const int nsgm = static_cast<int>(s.brk.size()) - 1;
  const int w = s.rat == YRAT ? 4 : 3;
  const int ncp = static_cast<int>(s.cp.size()) / w;
  YCrv* c = WmPAlcFcvC(nullptr, 1, YBSPLARY, s.dim, s.m, ncp, nsgm, s.rat, s.homo, s.form,
                       s.unimlt);
  if (c == nullptr) return nullptr;
  c->ltyp = YFREE;
  c->prm_range_p->range_flag = YALL;
  c->box_effect = YNEFFECT;
  c->bcrv_p->dim = s.dim;
  c->bcrv_p->prm_form = YPRMEXP;
  YBsplAry* a = c->bcrv_p->crv_exp_p->bspl_ary_p;
  const Vec k = KnotsOf(s);
  std::memcpy(a->brk_p, s.brk.data(), sizeof(double) * s.brk.size());
  std::memcpy(a->knot_p, k.data(), sizeof(double) * (ncp + s.m + 1));
  std::memcpy(a->bspl_cp_p, s.cp.data(), sizeof(double) * s.cp.size());
  if (s.unimlt == 0) std::memcpy(a->mlt_p, s.mlt.data(), sizeof(std::int32_t) * s.mlt.size());
  return c;
}

// Largest distance between the two curves at n + 1 even samples of t0..t1
// and at the given extra parameters.
inline double MaxGap(const View& a, const View& b, double t0, double t1, int n,
                     const Vec& extra = {}) {
  double gap = 0.0;
  Vec ts = extra;
  for (int i = 0; i <= n; ++i) ts.push_back(t0 + (t1 - t0) * i / n);
  for (double t : ts) {
    const P3 p = Point(a, t), q = Point(b, t);
    for (int c = 0; c < 3; ++c) gap = std::max(gap, std::fabs(p[c] - q[c]));
  }
  return gap;
}

// Multiplicity of the value x in a knot vector (exact copies).
inline int Count(const Vec& knot, double x) {
  return static_cast<int>(std::count(knot.begin(), knot.end(), x));
}

}  // namespace knotref
