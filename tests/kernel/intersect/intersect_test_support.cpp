#include "tests/kernel/intersect/intersect_test_support.h"

#include <cmath>

#include "kernel/curvequery/ycurvequery.h"
#include "kernel/curvequery/ynearest.h"

namespace xtest {

using namespace ctest;

namespace {
const double kMakeTol[2] = {1e-9, 1e-9};
}

YCrv* XccTest::SegT(int dim, const V3& pnt, const V3& dir, double ts, double te) {
  const V3 u = Unit(dim == 2 ? V3{dir[0], dir[1], 0} : dir);
  YCrv* c = nullptr;
  EXPECT_GE(ygln05(dim, pnt.data(), u.data(), ts, te, kMakeTol, &c), 0);
  return Keep(c);
}

YCrv* XccTest::Seg(int dim, const V3& p, const V3& q, bool reversed) {
  const V3 d = Sub(q, p);
  const double len = dim == 2 ? std::hypot(d[0], d[1]) : Norm(d);
  return reversed ? SegT(dim, p, d, len, 0.0) : SegT(dim, p, d, 0.0, len);
}

YCrv* XccTest::Line(int dim, const V3& p, const V3& d) {
  YCrv* c = nullptr;
  EXPECT_EQ(ygln00(dim, 1, p.data(), d.data(), kMakeTol, &c), 0);
  return Keep(c);
}

YCrv* XccTest::Circle(int dim, const V3& c, double r, const V3& n) {
  YCrv* crv = nullptr;
  EXPECT_EQ(ygcl00(dim, c.data(), n.data(), r, kMakeTol, &crv), 0);
  return Keep(crv);
}

YCrv* XccTest::Arc(int dim, const V3& c, double r, double ts, double te, const V3& n) {
  YCrv* crv = Circle(dim, c, r, n);
  if (crv == nullptr) return nullptr;
  crv->prm_range_p->range_flag = YBND;
  crv->prm_range_p->ts = ts;
  crv->prm_range_p->te = te;
  crv->ltyp = YCRCARC;
  return crv;
}

YCrv* XccTest::Bezier(int dim, int deg, int nsgm, const double* cp, const double* brk,
                      int period) {
  YCrv* c = nullptr;
  EXPECT_EQ(ygfc00(dim, deg, nsgm, cp, brk, period, kMakeTol, &c), 0);
  return Keep(c);
}

}  // namespace xtest
