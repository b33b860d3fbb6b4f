#include "tests/kernel/base/eval_test_support.h"

#include <cmath>
#include <cstring>

#include "kernel/base/wm.h"

namespace evaltest {

namespace {

// The kind of a bounded part of a line.
YeLtyp LineLtyp(int flag) { return flag == YBND ? YLSEG : YHINFLIN; }

void SetRange(YCrv* c, int flag, double ts, double te) {
  c->prm_range_p->range_flag = static_cast<YeRangeFlag>(flag);
  c->prm_range_p->ts = ts;
  c->prm_range_p->te = te;
}

void Put(double* dst, const V3& v) { std::memcpy(dst, v.data(), sizeof(double) * 3); }

void SetPoleNone(YPoleInf* p) {
  if (p == nullptr) return;
  std::memset(p, 0, sizeof *p);
  p->poleu = YNONE;
  p->polev = YNONE;
}

// The centre and base vectors of a circle, ellipse, cylinder, cone or
// sphere attribute.
template <typename Atr>
void PutFrame(Atr* a, const V3& c, const V3& bx, const V3& by) {
  Put(a->center, c);
  Put(a->base_x, bx);
  Put(a->base_y, by);
}

// The rest of a cylinder, cone or sphere attribute.
template <typename Atr>
void PutAxis(Atr* a, int rlflag, const V3& c, const V3& bx, const V3& by, const V3& bz,
             double r) {
  a->rlflag = static_cast<YeRlflag>(rlflag);
  PutFrame(a, c, bx, by);
  Put(a->base_z, bz);
  a->radius = r;
}

int Ncp(const FreeShape& s) {
  return static_cast<int>(s.cp.size()) / (s.rat == YRAT ? 4 : 3);
}

}  // namespace

std::vector<double> ClampedKnots(int m, const std::vector<double>& brk, int unimlt,
                                 const std::vector<std::int32_t>& mlt) {
  std::vector<double> k;
  const int n = static_cast<int>(brk.size()) - 1;
  for (int i = 0; i <= m; ++i) k.push_back(brk[0]);
  for (int i = 1; i < n; ++i) {
    const int times = unimlt > 0 ? unimlt : mlt[i];
    for (int j = 0; j < times; ++j) k.push_back(brk[i]);
  }
  for (int i = 0; i <= m; ++i) k.push_back(brk[n]);
  return k;
}

void FillFree(YCrv* crv, const FreeShape& s, int flag, double ts, double te) {
  YBcrv* b = crv->bcrv_p;
  b->dim = s.dim;
  b->prm_form = YPRMEXP;
  crv->ltyp = YFREE;
  SetRange(crv, flag, ts, te);
  YCrvExp* e = b->crv_exp_p;
  YBsplAry* a = e->bspl_ary_p;
  std::memcpy(a->brk_p, s.brk.data(), sizeof(double) * s.brk.size());
  const std::vector<double> k = ClampedKnots(s.m, s.brk, s.unimlt, s.mlt);
  const int nk = s.m + e->ncp + 1;
  for (int i = 0; i < nk; ++i) a->knot_p[i] = i < static_cast<int>(k.size()) ? k[i] : k.back();
  std::memcpy(a->bspl_cp_p, s.cp.data(), sizeof(double) * s.cp.size());
  if (s.unimlt == 0) std::memcpy(a->mlt_p, s.mlt.data(), sizeof(std::int32_t) * s.mlt.size());
}

void EvalTest::TearDown() {
  for (YCrv* c : crvs_) WmFreeCvC(c);
  for (YSrf* s : srfs_) WmFreeSfC(s);
  crvs_.clear();
  srfs_.clear();
  WmTest::TearDown();
}

YCrv* EvalTest::Line(V3 p, V3 d, int flag, double ts, double te, int dim) {
  YCrv* c = WmPAlcLinC(nullptr, 1);
  auto* a = static_cast<YLinAtr*>(c->bcrv_p->attribute_u);
  Put(a->pnt, p);
  Put(a->drc_vec, d);
  return Keep(c, dim, YINFLIN, LineLtyp(flag), flag, ts, te);
}

YCrv* EvalTest::Keep(YCrv* c, int dim, YeLtyp whole, YeLtyp part, int flag, double ts,
                     double te) {
  c->bcrv_p->dim = dim;
  c->ltyp = (flag == YALL || flag == YRALL) ? whole : part;
  SetRange(c, flag, ts, te);
  crvs_.push_back(c);
  return c;
}

YCrv* EvalTest::Circle(V3 ctr, V3 bx, V3 by, double r, int flag, double ts, double te, int dim) {
  YCrv* c = WmPAlcCirC(nullptr, 1);
  auto* a = static_cast<YCirAtr*>(c->bcrv_p->attribute_u);
  PutFrame(a, ctr, bx, by);
  a->radius = r;
  return Keep(c, dim, YCIRCLE, YCRCARC, flag, ts, te);
}

YCrv* EvalTest::Ellipse(V3 ctr, V3 bx, V3 by, double ra, double rb, int flag, double ts,
                        double te, int dim) {
  YCrv* c = WmPAlcElpC(nullptr, 1);
  auto* a = static_cast<YElpAtr*>(c->bcrv_p->attribute_u);
  PutFrame(a, ctr, bx, by);
  a->lradius = ra;
  a->sradius = rb;
  return Keep(c, dim, YELLIPSE, YELPARC, flag, ts, te);
}

YCrv* EvalTest::Free(const FreeShape& s, int flag, double ts, double te) {
  const int nsgm = static_cast<int>(s.brk.size()) - 1;
  YCrv* c = WmPAlcFcvC(nullptr, 1, YBSPLARY, s.dim, s.m, Ncp(s), nsgm, s.rat, s.homo, s.form,
                       s.unimlt);
  EXPECT_NE(c, nullptr);
  if (c == nullptr) return nullptr;
  FillFree(c, s, flag, ts, te);
  crvs_.push_back(c);
  return c;
}

YSrf* EvalTest::Plane(V3 p, V3 bx, V3 by) {
  YSrf* s = WmPAlcPlnC(nullptr, 1);
  auto* a = static_cast<YPlnAtr*>(s->bsrf_p->attribute_u);
  Put(a->pnt, p);
  Put(a->base_x, bx);
  Put(a->base_y, by);
  srfs_.push_back(s);
  return s;
}

YSrf* EvalTest::Cylinder(V3 c, V3 bx, V3 by, V3 bz, double r) {
  YSrf* s = WmPAlcCylC(nullptr, 1);
  PutAxis(static_cast<YCylAtr*>(s->bsrf_p->attribute_u), YRIGHT, c, bx, by, bz, r);
  srfs_.push_back(s);
  return s;
}

YSrf* EvalTest::Cone(V3 c, V3 bx, V3 by, V3 bz, double r, double pos, int rlflag) {
  YSrf* s = WmPAlcCneC(nullptr, 1);
  auto* a = static_cast<YCneAtr*>(s->bsrf_p->attribute_u);
  PutAxis(a, rlflag, c, bx, by, bz, r);
  a->pos = pos;
  SetPoleNone(a->pole_inf_p);
  srfs_.push_back(s);
  return s;
}

YSrf* EvalTest::Sphere(V3 c, V3 bx, V3 by, V3 bz, double r, int rlflag) {
  YSrf* s = WmPAlcSphC(nullptr, 1);
  auto* a = static_cast<YSphAtr*>(s->bsrf_p->attribute_u);
  PutAxis(a, rlflag, c, bx, by, bz, r);
  SetPoleNone(a->pole_inf_p);
  srfs_.push_back(s);
  return s;
}

YSrf* EvalTest::TabCylCircle(V3 c, double r, V3 norm_vec) {
  YSrf* s = WmPAlcTabC(nullptr, 1, YBCIRCLE, 0, 0, 0, 0, 0, 0, 0, 0, 0);
  auto* a = static_cast<YTbcAtr*>(s->bsrf_p->attribute_u);
  Put(a->norm_vec, norm_vec);
  YCrv* crv = a->crv_p;
  auto* ca = static_cast<YCirAtr*>(crv->bcrv_p->attribute_u);
  PutFrame(ca, c, {1, 0, 0}, {0, 1, 0});
  ca->radius = r;
  crv->bcrv_p->dim = 3;
  crv->ltyp = YCIRCLE;
  SetRange(crv, YALL, 0, 0);
  srfs_.push_back(s);
  return s;
}

YSrf* EvalTest::TabCylFree(const FreeShape& f, V3 norm_vec) {
  const int nsgm = static_cast<int>(f.brk.size()) - 1;
  YSrf* s = WmPAlcTabC(nullptr, 1, YBFCRV, YBSPLARY, f.dim, f.m, Ncp(f), nsgm, f.rat, f.homo,
                       f.form, f.unimlt);
  auto* a = static_cast<YTbcAtr*>(s->bsrf_p->attribute_u);
  Put(a->norm_vec, norm_vec);
  FillFree(a->crv_p, f, YALL, 0, 0);
  srfs_.push_back(s);
  return s;
}

YSrf* EvalTest::RevolutionFree(const FreeShape& f, V3 pnt, V3 axis, int rlflag, bool pole) {
  const int nsgm = static_cast<int>(f.brk.size()) - 1;
  YSrf* s = WmPAlcRvlC(nullptr, 1, YBFCRV, YBSPLARY, f.dim, f.m, Ncp(f), nsgm, f.rat, f.homo,
                       f.form, f.unimlt, pole ? 1 : 0);
  auto* a = static_cast<YRvlAtr*>(s->bsrf_p->attribute_u);
  a->rlflag = static_cast<YeRlflag>(rlflag);
  Put(a->pnt, pnt);
  Put(a->rev_vec, axis);
  SetPoleNone(a->pole_inf_p);
  FillFree(a->crv_p, f, YALL, 0, 0);
  srfs_.push_back(s);
  return s;
}

YSrf* EvalTest::FreeSurface(const FreeSrfShape& f) {
  const int nsgmu = static_cast<int>(f.brku.size()) - 1;
  const int nsgmv = static_cast<int>(f.brkv.size()) - 1;
  YSrf* s = WmPAlcFsfC(nullptr, 1, YBSPLARY, f.mu, f.mv, f.nup, f.nvp, nsgmu, nsgmv, f.rat,
                       f.rat, f.homo, f.formu, f.formv, f.unimltu, f.unimltv, f.pole ? 1 : 0);
  EXPECT_NE(s, nullptr);
  if (s == nullptr) return nullptr;
  YSrfExp* e = s->bsrf_p->srf_exp_p;
  YSrfBsplAry* a = e->srf_bspl_ary_p;
  std::memcpy(a->brku_p, f.brku.data(), sizeof(double) * f.brku.size());
  std::memcpy(a->brkv_p, f.brkv.data(), sizeof(double) * f.brkv.size());
  const std::vector<double> ku = ClampedKnots(f.mu, f.brku, f.unimltu, {});
  const std::vector<double> kv = ClampedKnots(f.mv, f.brkv, f.unimltv, {});
  std::memcpy(a->knotu_p, ku.data(), sizeof(double) * ku.size());
  std::memcpy(a->knotv_p, kv.data(), sizeof(double) * kv.size());
  std::memcpy(a->bspl_cp_p, f.cp.data(), sizeof(double) * f.cp.size());
  SetPoleNone(e->pole_inf_p);
  srfs_.push_back(s);
  return s;
}

V3 DeBoorRef(int m, const std::vector<double>& knots, const std::vector<double>& cp3,
             const std::vector<double>& w, double t) {
  const int ncp = static_cast<int>(cp3.size()) / 3;
  // Degree 0: the last non-empty knot interval starting at or before t.
  std::vector<double> N(knots.size(), 0.0);
  int s = m;
  for (int i = m; i < ncp; ++i) {
    if (knots[i] <= t && knots[i] < knots[i + 1]) s = i;
  }
  N[s] = 1.0;
  for (int d = 1; d <= m; ++d) {
    std::vector<double> M(knots.size(), 0.0);
    for (int i = 0; i + d + 1 < static_cast<int>(knots.size()); ++i) {
      double v = 0.0;
      const double a = knots[i + d] - knots[i];
      const double b = knots[i + d + 1] - knots[i + 1];
      if (a > 0) v += (t - knots[i]) / a * N[i];
      if (b > 0) v += (knots[i + d + 1] - t) / b * N[i + 1];
      M[i] = v;
    }
    N = M;
  }
  V3 p{0, 0, 0};
  double ws = 0.0;
  for (int i = 0; i < ncp; ++i) {
    const double wi = w.empty() ? 1.0 : w[i];
    for (int c = 0; c < 3; ++c) p[c] += N[i] * wi * cp3[3 * i + c];
    ws += N[i] * wi;
  }
  for (int c = 0; c < 3; ++c) p[c] /= ws;
  return p;
}

V3 CurvePoint(const YBcrv* b, double t) {
  double v[3] = {0, 0, 0};
  EXPECT_EQ(yvcv00(b, t, 0, v), 0);
  return {v[0], v[1], v[2]};
}

void ExpectCurveDerivatives(const std::function<int(double, int, double*)>& f, double t, int n,
                            double h, double tol) {
  std::vector<double> v0(3 * (n + 1)), vp(3 * (n + 1)), vm(3 * (n + 1));
  ASSERT_EQ(f(t, n, v0.data()), 0);
  ASSERT_EQ(f(t + h, n, vp.data()), 0);
  ASSERT_EQ(f(t - h, n, vm.data()), 0);
  for (int r = 0; r < n; ++r) {
    for (int c = 0; c < 3; ++c) {
      const double fd = (vp[3 * r + c] - vm[3 * r + c]) / (2 * h);
      const double an = v0[3 * (r + 1) + c];
      EXPECT_NEAR(fd, an, tol * (1 + std::fabs(an))) << "order " << r + 1 << " coord " << c
                                                     << " at t=" << t;
    }
  }
}

void ExpectSurfaceDerivatives(const YBsrf* b, const double* uv, int n, double h, double tol,
                              int uflag, int vflag) {
  const int cnt = (n + 1) * (n + 2) / 2;
  std::vector<double> v0(3 * cnt), up(3 * cnt), um(3 * cnt), vp(3 * cnt), vm(3 * cnt);
  const double uvp[2] = {uv[0] + h, uv[1]};
  const double uvm[2] = {uv[0] - h, uv[1]};
  const double vvp[2] = {uv[0], uv[1] + h};
  const double vvm[2] = {uv[0], uv[1] - h};
  ASSERT_EQ(yvsf13(b, uv, n, uflag, vflag, v0.data()), 0);
  ASSERT_EQ(yvsf13(b, uvp, n, uflag, vflag, up.data()), 0);
  ASSERT_EQ(yvsf13(b, uvm, n, uflag, vflag, um.data()), 0);
  ASSERT_EQ(yvsf13(b, vvp, n, uflag, vflag, vp.data()), 0);
  ASSERT_EQ(yvsf13(b, vvm, n, uflag, vflag, vm.data()), 0);
  for (int r = 0; r < n; ++r) {
    for (int q = 0; q <= r; ++q) {
      const int p = r - q;
      const int k = Tri(p, q);
      for (int c = 0; c < 3; ++c) {
        const double du = (up[3 * k + c] - um[3 * k + c]) / (2 * h);
        const double dv = (vp[3 * k + c] - vm[3 * k + c]) / (2 * h);
        const double au = v0[3 * Tri(p + 1, q) + c];
        const double av = v0[3 * Tri(p, q + 1) + c];
        EXPECT_NEAR(du, au, tol * (1 + std::fabs(au)))
            << "d/du of (" << p << "," << q << ") coord " << c;
        EXPECT_NEAR(dv, av, tol * (1 + std::fabs(av)))
            << "d/dv of (" << p << "," << q << ") coord " << c;
      }
    }
  }
}

double Norm(const double* v) { return std::sqrt(v[0] * v[0] + v[1] * v[1] + v[2] * v[2]); }

}  // namespace evaltest
