#include "tests/model/model_test_support.h"

#include <stdlib.h>

#include <cmath>
#include <cstring>

#include "base/bf.h"
#include "base/bm.h"
#include "entity/atr_internal.h"
#include "entity/nsatr.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "model/iof_internal.h"
#include "model/nsiof.h"

namespace mtest {

Rec::Rec(std::int32_t type, const entenc::Bytes& stored) {
  std::uint32_t nsize = 0;
  const auto size = static_cast<std::uint32_t>(stored.size());
  EXPECT_EQ(NSapiInqAtrSz(type, size, stored.data(), &nsize), 0) << "type " << type;
  blk_.reset(new unsigned char[nsize + 8]());
  EXPECT_EQ(NSapiChgAtrEt(type, size, stored.data(), blk_.get()), 0) << "type " << type;
}

void ModelTest::SetUp() {
  for (const char* v : {"BMLOG", "BMBIGBIT", "BMSMLBIT", "BMALCCNT", "BMMAXBIT"}) unsetenv(v);
  ASSERT_EQ(BmInit(4096), 0);
  held_.Note();
  Bfini();
  wmcomn_.errno_ = 0;
}

void ModelTest::TearDown() {
  for (YCrv* c : crvs_) EXPECT_EQ(WmFreeCvC(c), 0);
  for (YSrf* s : srfs_) EXPECT_EQ(WmFreeSfC(s), 0);
  Bftrm();
  held_.Check();
  BmTerm();
}

YCrv* ModelTest::Keep(YCrv* c) {
  if (c != nullptr) crvs_.push_back(c);
  return c;
}

YSrf* ModelTest::Keep(YSrf* s) {
  if (s != nullptr) srfs_.push_back(s);
  return s;
}

YSrf* ModelTest::Surface(std::int32_t type, const entenc::Bytes& bytes) {
  Rec rec(type, bytes);
  YSrf* s = nullptr;
  EXPECT_EQ(NSiofChgBSfSY(rec.get(), kTol, &s), 0) << "type " << type;
  return Keep(s);
}

YCrv* ModelTest::Curve(std::int32_t type, const entenc::Bytes& bytes) {
  Rec rec(type, bytes);
  YCrv* c = nullptr;
  EXPECT_EQ(NSiofChgCrvSY(rec.get(), kTol, &c), 0) << "type " << type;
  return Keep(c);
}

entenc::FSrf FreeSurface(int udgr, int vdgr, const std::vector<double>& ubrk,
                         const std::vector<double>& vbrk, int umulti, int vmulti,
                         const std::vector<double>& cp) {
  entenc::FSrf f{};
  f.box = {-1000, 1000, -1000, 1000, -1000, 1000};
  f.udgr = udgr;
  f.vdgr = vdgr;
  f.unumseg = static_cast<std::int32_t>(ubrk.size()) - 1;
  f.vnumseg = static_cast<std::int32_t>(vbrk.size()) - 1;
  f.unumcp = udgr + 1 + (f.unumseg - 1) * umulti;
  f.vnumcp = vdgr + 1 + (f.vnumseg - 1) * vmulti;
  f.urat = f.vrat = 2;
  f.homo = 2;
  f.uform = f.vform = 1;
  f.umulti = umulti;
  f.vmulti = vmulti;
  f.ubrk = ubrk;
  f.vbrk = vbrk;
  f.cp = cp;
  return f;
}

V3 CurveAt(const YCrv* c, double t) {
  double val[6] = {};
  EXPECT_EQ(yvcv00(c->bcrv_p, t, 1, val), 0) << "t " << t;
  return {val[0], val[1], val[2]};
}

V3 SurfaceAt(const YSrf* s, double u, double v) {
  double val[9] = {};
  const double uv[2] = {u, v};
  EXPECT_EQ(yvsf13(s->bsrf_p, uv, 1, -1, -1, val), 0) << "uv " << u << " " << v;
  return {val[0], val[1], val[2]};
}

V3 Add(const V3& a, const V3& b) { return {a[0] + b[0], a[1] + b[1], a[2] + b[2]}; }
V3 Sub(const V3& a, const V3& b) { return {a[0] - b[0], a[1] - b[1], a[2] - b[2]}; }
V3 Scale(double s, const V3& a) { return {s * a[0], s * a[1], s * a[2]}; }
V3 Cross(const V3& a, const V3& b) {
  return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Dot(const V3& a, const V3& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }
double Norm(const V3& a) { return std::sqrt(Dot(a, a)); }
V3 Unit(const V3& a) { return Scale(1.0 / Norm(a), a); }
V3 FromPtr(const double* p) { return {p[0], p[1], p[2]}; }

V3 Rotate(const V3& p, const V3& o, const V3& a, double angle) {
  const V3 d = Sub(p, o);
  const double c = std::cos(angle), s = std::sin(angle);
  // Rodrigues: d cos + (a x d) sin + a (a . d)(1 - cos).
  const V3 r = Add(Add(Scale(c, d), Scale(s, Cross(a, d))), Scale(Dot(a, d) * (1.0 - c), a));
  return Add(o, r);
}

void ExpectNearRel(const V3& got, const V3& want, double rel, const char* what) {
  const double tol = rel * std::max(1.0, Norm(want));
  for (int i = 0; i < 3; ++i) EXPECT_NEAR(got[i], want[i], tol) << what << " coord " << i;
}

double Basis(int i, int p, const std::vector<double>& knot, double t) {
  if (p == 0) {
    // Half-open spans, except that t at the last knot belongs to the last
    // non-empty span.
    const double last = knot.back();
    if (t == last) {
      if (knot[i] < knot[i + 1] && knot[i + 1] == last) return 1.0;
      return 0.0;
    }
    return (knot[i] <= t && t < knot[i + 1]) ? 1.0 : 0.0;
  }
  double r = 0.0;
  const double d1 = knot[i + p] - knot[i];
  const double d2 = knot[i + p + 1] - knot[i + 1];
  if (d1 > 0.0) r += (t - knot[i]) / d1 * Basis(i, p - 1, knot, t);
  if (d2 > 0.0) r += (knot[i + p + 1] - t) / d2 * Basis(i + 1, p - 1, knot, t);
  return r;
}

V3 DeBoor(int p, const std::vector<double>& knot, const std::vector<double>& cp, int dim,
          bool homo, double t) {
  const int n = static_cast<int>(cp.size()) / dim;
  V3 sum = {0.0, 0.0, 0.0};
  double wsum = 0.0;
  for (int i = 0; i < n; ++i) {
    const double b = Basis(i, p, knot, t);
    const double w = dim == 4 ? cp[dim * i + 3] : 1.0;
    const double f = (dim == 4 && !homo) ? b * w : b;
    for (int k = 0; k < 3; ++k) sum[k] += f * cp[dim * i + k];
    wsum += b * w;
  }
  return dim == 4 ? Scale(1.0 / wsum, sum) : sum;
}

V3 DeBoor2(int pu, int pv, const std::vector<double>& ku, const std::vector<double>& kv,
           const std::vector<double>& cp, int nu, int dim, bool homo, double u, double v) {
  const int n = static_cast<int>(cp.size()) / dim;
  const int nv = n / nu;
  V3 sum = {0.0, 0.0, 0.0};
  double wsum = 0.0;
  for (int j = 0; j < nv; ++j) {
    const double bv = Basis(j, pv, kv, v);
    if (bv == 0.0) continue;
    for (int i = 0; i < nu; ++i) {
      const double b = Basis(i, pu, ku, u) * bv;
      const double* q = &cp[static_cast<std::size_t>(dim) * (j * nu + i)];
      const double w = dim == 4 ? q[3] : 1.0;
      const double f = (dim == 4 && !homo) ? b * w : b;
      for (int k = 0; k < 3; ++k) sum[k] += f * q[k];
      wsum += b * w;
    }
  }
  return dim == 4 ? Scale(1.0 / wsum, sum) : sum;
}

entenc::Box BoxOf(const V3& lo, const V3& hi) { return {lo[0], hi[0], lo[1], hi[1], lo[2], hi[2]}; }

}  // namespace mtest
