// Hostile geometry: records with breaks out of order or too close, counts
// that disagree, non-finite or huge numbers and unclamped multiplicities,
// fed through the record check (as a conversion of stored records runs
// it), the constructors and the public entries of curves, surfaces,
// crossings, the in/out test, bounded copies and lengths. Every case ends
// with a failure status or a finite answer that agrees with the geometry.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "kernel/base/eval_internal.h"
#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "kernel/construct/surface_internal.h"
#include "kernel/construct/yconstruct.h"
#include "kernel/construct/ysurface.h"
#include "kernel/curvequery/ycurvequery.h"
#include "kernel/curvequery/ynearest.h"
#include "kernel/intersect/yintersect.h"
#include "kernel/spline/spline_internal.h"
#include "kernel/spline/yspline.h"
#include "kernel/surfacequery/yinvert.h"
#include "kernel/surfacequery/ynearsurf.h"
#include "kernel/trim/ytrim.h"
#include "tests/kernel/construct/construct_test_support.h"

namespace {

using namespace ctest;
using Vec = std::vector<double>;
using IVec = std::vector<std::int32_t>;

const double kTol[2] = {1e-6, 1e-4};
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kInf = std::numeric_limits<double>::infinity();

// An open cubic over breaks 0, 1, 2, 3 with multiplicities 4, 1, 2, 4
// (seven control points), plain or rational.
const Vec kBrk = {0, 1, 2, 3};
const IVec kMlt = {4, 1, 2, 4};
const Vec kCp = {0, 0, 0, 1, 2, 0, 2, -1, 1, 3, 0, 0, 4, 2, -1, 5, 1, 0, 6, 0, 0};
const Vec kW = {1, 2, 1, 0.5, 1, 2, 1};

class HostileTest : public ConstructTest {
 protected:
  YCrv* Cubic(bool rational = false) {
    YCrv* c = nullptr;
    const int st = rational ? ygfc02(3, 3, 3, kBrk.data(), kMlt.data(), 7, kCp.data(), kW.data(),
                                     0, kTol, &c)
                            : ygfc01(3, 3, 3, kBrk.data(), kMlt.data(), 7, kCp.data(), 0, kTol, &c);
    EXPECT_EQ(st, 0);
    return Keep(c);
  }
  YCrv* Ellipse(YeRangeFlag flag, double ts, double te) {
    const double c[3] = {1, 2, 0}, bx[3] = {1, 0, 0}, n[3] = {0, 0, 1};
    YCrv* e = nullptr;
    EXPECT_EQ(ygel00(3, c, bx, 3.0, 1.0, n, kTol, &e), 0);
    if (flag != YALL) {
      e->prm_range_p->range_flag = flag;
      e->prm_range_p->ts = ts;
      e->prm_range_p->te = te;
    }
    return Keep(e);
  }
  YSrf* Plane() {
    const double o[3] = {0, 0, 0}, n[3] = {0, 0, 1}, bx[3] = {1, 0, 0}, mm[4] = {0, 4, 0, 3};
    YSrf* s = nullptr;
    EXPECT_EQ(ygpl00(o, n, bx, mm, kTol, &s), 0);
    srfs_.push_back(s);
    return s;
  }
  void TearDown() override {
    for (YSrf* s : srfs_)
      if (s != nullptr) WmFreeSfC(s);
    ConstructTest::TearDown();
  }
  std::vector<YSrf*> srfs_;
};

// ---------------------------------------------------------------------------
// The record check on records filled raw, as a conversion of stored
// records hands them over; the bounded copy refuses what the check refuses.
// ---------------------------------------------------------------------------

struct RecordCase {
  const char* name;
  bool rational;
  std::function<void(YCrv*)> spoil;
  int status;
};

TEST_F(HostileTest, RecordCheckRefusesEachClassOfDamage) {
  auto exp = [](YCrv* c) { return c->bcrv_p->crv_exp_p; };
  auto ary = [&](YCrv* c) { return exp(c)->bspl_ary_p; };
  const RecordCase cases[] = {
      {"sound", false, [](YCrv*) {}, 0},
      {"sound rational", true, [](YCrv*) {}, 0},
      {"break below its predecessor", false, [&](YCrv* c) { ary(c)->brk_p[2] = 0.5; }, YKREC_BREAK},
      {"breaks decreasing throughout", false,
       [&](YCrv* c) { for (int i = 0; i < 4; ++i) ary(c)->brk_p[i] = 3.0 - i; }, YKREC_BREAK},
      {"first span 1e-300 wide", false, [&](YCrv* c) { ary(c)->brk_p[1] = 1e-300; }, YKREC_BREAK},
      {"span 1e-300 wide inside", false,
       [&](YCrv* c) { ary(c)->brk_p[2] = ary(c)->brk_p[1] + 1e-300; }, YKREC_BREAK},
      {"control point count off by one", false, [&](YCrv* c) { exp(c)->ncp = 8; }, YKREC_COUNT},
      {"degree changed alone", false, [&](YCrv* c) { exp(c)->m = 2; }, YKREC_COUNT},
      {"multiplicity above degree + 1, ends unclamped", false,
       [&](YCrv* c) { ary(c)->mlt_p[0] = 5; ary(c)->mlt_p[3] = 3; }, YKREC_COUNT},
      {"inner multiplicity above degree + 1", false,
       [&](YCrv* c) { ary(c)->mlt_p[2] = 5; }, YKREC_COUNT},
      {"inner multiplicity degree + 1, count not following", false,
       [&](YCrv* c) { ary(c)->mlt_p[2] = 4; }, YKREC_COUNT},
      {"knots decreasing", false, [&](YCrv* c) { ary(c)->knot_p[5] = -1.0; }, YKREC_KNOT},
      {"NaN control point", false, [&](YCrv* c) { ary(c)->bspl_cp_p[4] = kNaN; }, YKREC_NUMBER},
      {"infinite break", false, [&](YCrv* c) { ary(c)->brk_p[3] = kInf; }, YKREC_NUMBER},
      {"coordinate near 1e300", false, [&](YCrv* c) { ary(c)->bspl_cp_p[6] = 1e300; }, YKREC_NUMBER},
      {"NaN knot", false, [&](YCrv* c) { ary(c)->knot_p[4] = kNaN; }, YKREC_NUMBER},
      {"weight zero", true, [&](YCrv* c) { ary(c)->bspl_cp_p[4 * 3 + 3] = 0.0; }, YKREC_WEIGHT},
      {"weight NaN", true, [&](YCrv* c) { ary(c)->bspl_cp_p[4 * 2 + 3] = kNaN; }, YKREC_NUMBER},
      {"negative weight", true, [&](YCrv* c) { ary(c)->bspl_cp_p[3] = -1.0; }, YKREC_WEIGHT},
      {"NaN range end of a bounded range", false,
       [](YCrv* c) { c->prm_range_p->range_flag = YBND; c->prm_range_p->te = kNaN; }, YKREC_NUMBER},
      {"NaN range end the range flag does not read", false,
       [](YCrv* c) { c->prm_range_p->range_flag = YLBND; c->prm_range_p->te = kNaN; }, 0},
      {"valid box with NaN", false,
       [](YCrv* c) { c->box_effect = YEFFECT; c->box[2] = kNaN; }, YKREC_NUMBER},
      {"dimension 4", false, [](YCrv* c) { c->bcrv_p->dim = 4; }, YKREC_COUNT},
  };
  for (const RecordCase& k : cases) {
    SCOPED_TRACE(k.name);
    YCrv* c = WmPCpyCvC(nullptr, Cubic(k.rational));
    ASSERT_NE(c, nullptr);
    Keep(c);
    k.spoil(c);
    const int want = k.status;
    EXPECT_EQ(ykrcCrv(c), want);
    YCrv* copy = reinterpret_cast<YCrv*>(1);
    const int st = ydcv00(c, 0.5, 2.5, 0, kTol, &copy);
    if (want != 0) {
      EXPECT_EQ(st, YKREC_REFUSED);
      EXPECT_EQ(copy, nullptr);
    } else {
      EXPECT_GE(st, 0);
      ASSERT_NE(copy, nullptr);
      // The copy runs between the source's points at 0.5 and 2.5.
      double s0[3], s1[3];
      ASSERT_EQ(yicv07(copy, s0, s1), 0);
      ExpectNearV(At(copy, s0[0]), At(c, 0.5), 1e-9, "start");
      ExpectNearV(At(copy, s1[0]), At(c, 2.5), 1e-9, "end");
      WmFreeCvC(copy);
    }
  }
}

// A surface: counts, breaks and numbers of a free surface, the radius of
// an analytic one, and the curves of its boundary loops.
TEST_F(HostileTest, SurfaceRecordCheck) {
  const Vec bu = {0, 1}, bv = {0, 1};
  const IVec m = {2, 2};
  Vec cp;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) cp.insert(cp.end(), {double(i), double(j), 0.0});
  struct Case {
    const char* name;
    std::function<void(YSrf*)> spoil;
    int status;
  };
  const Case cases[] = {
      {"sound", [](YSrf*) {}, 0},
      {"v breaks reversed",
       [](YSrf* s) {
         double* b = s->bsrf_p->srf_exp_p->srf_bspl_ary_p->brkv_p;
         std::swap(b[0], b[1]);
       },
       YKREC_BREAK},
      {"u count off", [](YSrf* s) { s->bsrf_p->srf_exp_p->nup = 3; }, YKREC_COUNT},
      {"NaN in the net", [](YSrf* s) { s->bsrf_p->srf_exp_p->srf_bspl_ary_p->bspl_cp_p[7] = kNaN; },
       YKREC_NUMBER},
      {"NaN parameter area", [](YSrf* s) { s->parea_p->ev = kNaN; }, YKREC_NUMBER},
      {"NaN in a boundary curve",
       [](YSrf* s) {
         YBcrv* b = s->cbnd_p->sgm_p->crv_p->bcrv_p;
         ASSERT_EQ(b->ctyp, YBFCRV);
         b->crv_exp_p->bspl_ary_p->bspl_cp_p[1] = kNaN;
       },
       YKREC_NUMBER},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    YSrf* s = nullptr;
    ASSERT_EQ(ygfs01(1, 1, 1, 1, bu.data(), bv.data(), m.data(), m.data(), 2, 2, cp.data(), 0, 0,
                     0, 0, 0, 1, 0, 1, kTol, &s),
              0);
    srfs_.push_back(s);
    k.spoil(s);
    EXPECT_EQ(ykrcSrf(s), k.status);
  }
  YSrf* cyl = WmPAlcCylC(nullptr, 1);
  ASSERT_NE(cyl, nullptr);
  srfs_.push_back(cyl);
  auto* a = static_cast<YCylAtr*>(cyl->bsrf_p->attribute_u);
  a->base_x[0] = a->base_y[1] = a->base_z[2] = 1.0;
  a->radius = 2.0;
  EXPECT_EQ(ykrcSrf(cyl), 0);
  for (double r : {0.0, -1.0, kNaN, 1e300}) {
    a->radius = r;
    EXPECT_EQ(ykrcSrf(cyl), YKREC_NUMBER) << r;
  }
}

// ---------------------------------------------------------------------------
// Constructors: every class of damage is refused with the constructor's
// own status where it has one, else YKREC_REFUSED; nothing is handed out.
// ---------------------------------------------------------------------------

struct MakeCase {
  const char* name;
  std::function<int(YCrv**)> make;
  int status;
};

TEST_F(HostileTest, CurveConstructorsRefuseDamagedInput) {
  auto general = [](Vec brk, Vec cp, IVec mlt = kMlt) {
    return [=](YCrv** c) {
      return ygfc01(3, 3, 3, brk.data(), mlt.data(), 7, cp.data(), 0, kTol, c);
    };
  };
  auto with = [](Vec v, int i, double x) {
    v[static_cast<std::size_t>(i)] = x;
    return v;
  };
  const double o[3] = {0, 0, 0}, z[3] = {0, 0, 1}, x[3] = {1, 0, 0};
  const double nan3[3] = {kNaN, 0, 0}, big3[3] = {1e300, 0, 0}, inf3[3] = {kInf, 1, 0};
  const MakeCase cases[] = {
      {"cubic, sound", general(kBrk, kCp), 0},
      {"cubic, a break below its predecessor", general(with(kBrk, 2, 0.5), kCp), YKREC_REFUSED},
      {"cubic, breaks decreasing", general({3, 2, 1, 0}, kCp), YKREC_REFUSED},
      {"cubic, span 1e-300", general({0, 1, 1 + 1e-300, 3}, kCp), YKREC_REFUSED},
      {"cubic, NaN break", general(with(kBrk, 1, kNaN), kCp), YKREC_REFUSED},
      {"cubic, NaN point", general(kBrk, with(kCp, 4, kNaN)), YKREC_REFUSED},
      {"cubic, point near 1e300", general(kBrk, with(kCp, 9, 1e300)), YKREC_REFUSED},
      {"cubic, multiplicity above degree + 1", general(kBrk, kCp, {5, 1, 2, 3}), -8},
      {"rational, infinite weight",
       [](YCrv** c) {
         return ygfc02(3, 3, 3, kBrk.data(), kMlt.data(), 7, kCp.data(),
                       std::vector<double>{1, kInf, 1, 1, 1, 1, 1}.data(), 0, kTol, c);
       },
       YKREC_REFUSED},
      {"rational, NaN weight",
       [](YCrv** c) {
         return ygfc02(3, 3, 3, kBrk.data(), kMlt.data(), 7, kCp.data(),
                       std::vector<double>{1, 1, kNaN, 1, 1, 1, 1}.data(), 0, kTol, c);
       },
       -12},
      {"Bezier, breaks decreasing",
       [](YCrv** c) {
         const double brk[3] = {0, 2, 1}, cp[9] = {0, 0, 0, 1, 1, 0, 2, 0, 0};
         return ygfc00(3, 1, 2, cp, brk, 0, kTol, c);
       },
       YKREC_REFUSED},
      {"line segment, NaN point", [&](YCrv** c) { return ygln05(3, nan3, x, 0, 1, kTol, c); },
       YKREC_REFUSED},
      {"line segment, NaN end", [&](YCrv** c) { return ygln05(3, o, x, 0, kNaN, kTol, c); },
       YKREC_REFUSED},
      {"infinite line, infinite direction", [&](YCrv** c) { return ygln00(3, 1, o, inf3, kTol, c); },
       YKREC_REFUSED},
      {"circle, NaN radius", [&](YCrv** c) { return ygcl00(3, o, z, kNaN, kTol, c); },
       YKREC_REFUSED},
      {"circle, centre near 1e300", [&](YCrv** c) { return ygcl00(3, big3, z, 1, kTol, c); },
       YKREC_REFUSED},
      {"ellipse, NaN radius", [&](YCrv** c) { return ygel00(3, o, x, kNaN, 1, z, kTol, c); },
       YKREC_REFUSED},
  };
  for (const MakeCase& k : cases) {
    SCOPED_TRACE(k.name);
    YCrv* c = reinterpret_cast<YCrv*>(1);
    const int st = k.make(&c);
    EXPECT_EQ(st, k.status);
    if (st < 0) {
      EXPECT_EQ(c, nullptr);
    } else {
      Keep(c);
      EXPECT_EQ(ykrcCrv(c), 0);
    }
  }
}

TEST_F(HostileTest, SurfaceConstructorsRefuseDamagedInput) {
  const Vec bu = {0, 1};
  const IVec mu = {2, 2};
  Vec cp;
  for (int j = 0; j < 2; ++j)
    for (int i = 0; i < 2; ++i) cp.insert(cp.end(), {double(i), double(j), 0.0});
  auto free = [&](Vec brku, Vec net) {
    return [=](YSrf** s) {
      return ygfs01(1, 1, 1, 1, brku.data(), bu.data(), mu.data(), mu.data(), 2, 2, net.data(), 0,
                    0, 0, 0, 0, 1, 0, 1, kTol, s);
    };
  };
  Vec nan_net = cp, big_net = cp;
  nan_net[4] = kNaN;
  big_net[5] = 1e300;
  const double o[3] = {0, 0, 0}, n[3] = {0, 0, 1}, bx[3] = {1, 0, 0}, nan3[3] = {kNaN, 0, 0};
  const double mm[4] = {0, 1, 0, 1}, mm_nan[4] = {0, kNaN, 0, 1};
  struct Case {
    const char* name;
    std::function<int(YSrf**)> make;
    int status;
  };
  const Case cases[] = {
      {"bilinear, sound", free(bu, cp), 0},
      {"bilinear, u breaks reversed", free({1, 0}, cp), -4},
      {"bilinear, u span 1e-300", free({0, 1e-300}, cp), -4},
      {"bilinear, NaN in the net", free(bu, nan_net), YKREC_REFUSED},
      {"bilinear, net near 1e300", free(bu, big_net), YKREC_REFUSED},
      {"plane, sound", [&](YSrf** s) { return ygpl00(o, n, bx, mm, kTol, s); }, 0},
      // The side lines are refused first: "a side line failed".
      {"plane, NaN point", [&](YSrf** s) { return ygpl00(nan3, n, bx, mm, kTol, s); }, -9},
      {"plane, NaN range", [&](YSrf** s) { return ygpl00(o, n, bx, mm_nan, kTol, s); }, -9},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    YSrf* s = reinterpret_cast<YSrf*>(1);
    const int st = k.make(&s);
    EXPECT_EQ(st, k.status);
    if (st < 0) {
      EXPECT_EQ(s, nullptr);
    } else {
      srfs_.push_back(s);
      EXPECT_EQ(ykrcSrf(s), 0);
    }
  }
}

// ---------------------------------------------------------------------------
// Public entries on sound records with hostile queries.
// ---------------------------------------------------------------------------

double Dist(const double* a, const double* b) {
  return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// The nearest-point entries answer a failure or a finite distance that is
// the distance to the finite point they return, which lies on the curve.
TEST_F(HostileTest, NearestPointOnCurvesIsFiniteOrFails) {
  const double c0[3] = {0, 0, 0}, n[3] = {0, 0, 1}, p1[3] = {2, 0, 0}, p2[3] = {0, 2, 0};
  YCrv* arc = nullptr;
  ASSERT_EQ(ygcl01(3, c0, n, p1, p2, kTol, &arc), 0);
  Keep(arc);
  struct Case {
    const char* name;
    YCrv* crv;
    Vec point;
    double want;  // the distance, when it is known; NaN otherwise
  };
  const Case cases[] = {
      {"cubic, point near 1e300", Cubic(), {1e300, 0, 0}, kNaN},
      {"cubic, point near -1e300", Cubic(true), {-1e300, 1e300, 0}, kNaN},
      {"cubic, NaN point", Cubic(), {kNaN, 0, 0}, kNaN},
      {"arc, point near 1e300", arc, {1e300, 1e300, 0}, kNaN},
      {"arc, point 1e-300 from the centre", arc, {1e-300, 0, 0}, 2.0},
      {"arc, point at the centre", arc, {0, 0, 0}, 2.0},
      {"ellipse, point near 1e300", Ellipse(YALL, 0, 0), {0, 1e300, 0}, kNaN},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    double dist = -1.0;
    int stat = -1;
    YHead* head = nullptr;
    const int st = ynpc00(3, k.point.data(), k.crv, kTol, &dist, &stat, &head);
    if (st == 0) {
      ASSERT_NE(head, nullptr);
      const auto* d = static_cast<const YPcData*>(head->common_p[0].start_chain_p->data_p_p);
      ASSERT_TRUE(std::isfinite(dist) && std::isfinite(d->t));
      EXPECT_NEAR(dist, Dist(d->point, k.point.data()), 1e-9 * std::max(1.0, dist));
      ExpectNearV(At(k.crv, d->t), FromPtr(d->point), 1e-9, "on the curve");
      if (!std::isnan(k.want)) {
        EXPECT_NEAR(dist, k.want, 1e-9);
      }
      WmFreeCn(head);
    } else {
      EXPECT_LT(st, 0);
      EXPECT_EQ(head, nullptr);
    }
    double hp[3], ht = 0.0, hd = 0.0;
    int hs = 0;
    const int bst = ynpc10(3, k.point.data(), k.crv->bcrv_p, kTol, hp, &ht, &hd, &hs);
    if (bst == 0) {
      ASSERT_TRUE(std::isfinite(hd) && std::isfinite(ht));
      EXPECT_NEAR(hd, Dist(hp, k.point.data()), 1e-9 * std::max(1.0, hd));
      if (!std::isnan(k.want)) {
        EXPECT_NEAR(hd, k.want, 1e-9);
      }
    } else {
      EXPECT_LT(bst, 0);
    }
  }
}

// Lengths answer a failure or a finite length; a line's length is exact.
TEST_F(HostileTest, LengthsAreFiniteOrFail) {
  const double o[3] = {0, 0, 0}, x[3] = {1e49, 0, 0};
  YCrv* line = nullptr;
  ASSERT_EQ(ygln05(3, o, x, 0.0, 1.0, kTol, &line), 0);
  Keep(line);
  double len = -1.0;
  EXPECT_EQ(yicv10(3, line, &len), 0);
  EXPECT_NEAR(len, 1e49, 1e35);
  struct Case {
    const char* name;
    double s, e;
  };
  const Case cases[] = {{"whole", 0, 3}, {"NaN end", 0, kNaN}, {"infinite end", 0, kInf},
                        {"end near 1e300", -1e300, 1e300}};
  YCrv* cubic = Cubic();
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    len = -1.0;
    const int st = yncv01(3, cubic->bcrv_p, k.s, k.e, kTol, &len);
    if (st >= 0) {
      EXPECT_TRUE(std::isfinite(len)) << len;
    } else {
      EXPECT_EQ(len, 0.0);
    }
  }
}

// An ellipse or a periodic free curve meets its own copy on every range:
// a whole turn, ranges longer than 1e12 and infinite ones; no range is
// taken for "apart" (a periodic free curve may refuse an infinite range).
TEST_F(HostileTest, ClosedCurveMeetsItsCopyOnLongAndInfiniteRanges) {
  struct Case {
    const char* name;
    YeRangeFlag flag;
    double ts, te;
  };
  const Case cases[] = {
      {"whole", YALL, 0, 0},
      {"one turn", YBND, 0, 6.283185307179586},
      {"longer than 1e12", YBND, 0, 1e12 + 1},
      {"1e13 either side", YBND, -1e13, 1e13},
      {"infinite", YBND, -kInf, kInf},
      {"infinite, reversed", YBND, kInf, -kInf},
  };
  // A periodic cubic over breaks 0 .. 4: its last three points repeat the
  // first three.
  const Vec brk = {0, 1, 2, 3, 4};
  const IVec mlt = {1, 1, 1, 1, 1};
  const Vec cp = {3, 0, 0, 0, 2, 0, -3, 0, 0, 0, -2, 0, 3, 0, 0, 0, 2, 0, -3, 0, 0};
  for (const Case& k : cases)
    for (bool free_curve : {false, true}) {
    SCOPED_TRACE(std::string(k.name) + (free_curve ? " (periodic free curve)" : " (ellipse)"));
    YCrv* e = nullptr;
    if (free_curve) {
      ASSERT_EQ(ygfc01(3, 3, 4, brk.data(), mlt.data(), 7, cp.data(), 1, kTol, &e), 0);
      Keep(e);
      if (k.flag != YALL) {
        e->prm_range_p->range_flag = k.flag;
        e->prm_range_p->ts = k.ts;
        e->prm_range_p->te = k.te;
      }
    } else {
      e = Ellipse(k.flag, k.ts, k.te);
    }
    YCrv* copy = Keep(WmPCpyCvC(nullptr, e));
    YHead* head = nullptr;
    const double ip[3] = {0, 0, 0};
    const int st = yxcc00(3, e, copy, 0, ip, kTol, 20, &head);
    // Never "apart"; the free curve may refuse a range without finite ends.
    if (free_curve && !std::isfinite(k.ts)) {
      EXPECT_TRUE(st == 0 || st < 0) << st;
    } else {
      EXPECT_EQ(st, 0);
    }
    if (head == nullptr) continue;
    // Every crossing point lies on the ellipse.
    const YCommon& list = head->common_p[0];
    const YChain* ch = list.start_chain_p;
    for (int i = 0; i < list.num_data && ch != nullptr; ++i, ch = ch->next_p) {
      const auto* d = static_cast<const YIccData*>(ch->data_p_p);
      ASSERT_TRUE(std::isfinite(d->point_p1->t));
      ExpectNearV(At(e, d->point_p1->t), FromPtr(d->point_p1->point), 1e-6, "on the curve");
    }
    WmFreeCn(head);
  }
}

// The in/out test refuses a NaN uv (-9) and a NaN or infinite tolerance
// (-1, as a tolerance not above 0), and keeps its answers for sound input.
TEST_F(HostileTest, InOutRefusesNaN) {
  YSrf* s = Plane();
  struct Case {
    const char* name;
    double u, v, tol0, tol1;
    int status;
  };
  const Case cases[] = {
      {"inside", 1, 1, 1e-6, 1e-4, 0},
      {"outside", 5, 1, 1e-6, 1e-4, 2},
      {"NaN u", kNaN, 1, 1e-6, 1e-4, -9},
      {"NaN v", 1, kNaN, 1e-6, 1e-4, -9},
      {"infinite u", kInf, 1, 1e-6, 1e-4, -9},
      {"NaN distance tolerance", 1, 1, kNaN, 1e-4, -1},
      {"NaN angle tolerance", 1, 1, 1e-6, kNaN, -1},
      {"infinite tolerance", 1, 1, kInf, 1e-4, -1},
      {"zero tolerance", 1, 1, 0.0, 1e-4, -1},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    const double uv[2] = {k.u, k.v}, tol[2] = {k.tol0, k.tol1};
    EXPECT_EQ(ykio10(s, uv, tol), k.status);
    YPcbData* pcb = nullptr;
    EXPECT_EQ(ykio00(s, uv, tol, &pcb), k.status);
    if (pcb != nullptr) WmFreeWk(pcb);
  }
}

// Surface nearest points and inversion: a failure, or a finite answer at
// the distance of the finite point they return.
TEST_F(HostileTest, SurfaceNearestIsFiniteOrFails) {
  YSrf* s = Plane();
  const Vec points[] = {{1, 1, 2}, {1e300, 0, 0}, {0, -1e300, 1e300}, {kNaN, 0, 0}, {1, kInf, 0}};
  for (const Vec& p : points) {
    SCOPED_TRACE(p[0]);
    double hp[3], huv[3], hd = -1.0;
    int hs = 0;
    int st = ynps10(p.data(), s->bsrf_p, kTol, hp, huv, &hd, &hs);
    if (st >= 0) {
      ASSERT_TRUE(std::isfinite(hd));
      EXPECT_NEAR(hd, Dist(hp, p.data()), 1e-9 * std::max(1.0, hd));
      EXPECT_NEAR(hd, std::fabs(p[2]), 1e-9 * std::max(1.0, hd));
    } else {
      EXPECT_EQ(st, -30);
    }
    int io = 0;
    st = yvsp10(s->bsrf_p, p.data(), kTol, huv, hp, &hd, &io);
    if (st >= 0) {
      ASSERT_TRUE(std::isfinite(hd));
      EXPECT_NEAR(hd, Dist(hp, p.data()), 1e-9 * std::max(1.0, hd));
      EXPECT_EQ(st, hd > kTol[0] ? 1 : 0);
    } else {
      EXPECT_LT(st, 0);
    }
  }
}

}  // namespace
