// Surface records converted into kernel surfaces, checked against closed
// forms of the records (planes, cylinders, cones, spheres, swept surfaces
// and surfaces of revolution of lines and arcs) and a plain Cox-de Boor
// evaluation of the record's own data (free surfaces and free profiles).
#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "kernel/base/wm.h"
#include "kernel/base/yeval.h"
#include "model/iof_internal.h"
#include "model/nsiof.h"
#include "tests/model/model_test_support.h"

namespace {

using namespace mtest;

constexpr double kRel = 1e-12;
constexpr double k2Pi = 6.283185307179586;
const entenc::Box kBox = {-100, 100, -100, 100, -100, 100};

// An orthonormal frame tilted against the axes.
struct Frame {
  V3 x, y, z;
};
Frame Tilted() {
  const V3 z = Unit({1, -1, 2});
  const V3 x = Unit(Cross({0, 1, 0}, z));
  return {x, Cross(z, x), z};
}

class IofSurfaceTest : public ModelTest {
 protected:
  // Converts through NSiofChgBSfSY, expecting st; the surface is kept.
  YSrf* Convert(const Rec& rec, int st = 0) {
    YSrf* s = reinterpret_cast<YSrf*>(0x1);
    EXPECT_EQ(NSiofChgBSfSY(rec.get(), kTol, &s), st);
    if (s == reinterpret_cast<YSrf*>(0x1)) return nullptr;
    return Keep(s);
  }
  // Samples the parameter area on a grid against ref.
  static void ExpectSurface(const YSrf* s, const std::function<V3(double, double)>& ref) {
    const YParea* pa = s->parea_p;
    ASSERT_NE(pa, nullptr);
    for (double fu : {0.0, 0.3, 0.71, 1.0}) {
      for (double fv : {0.0, 0.45, 0.9, 1.0}) {
        const double u = pa->su + fu * (pa->eu - pa->su);
        const double v = pa->sv + fv * (pa->ev - pa->sv);
        ExpectNearRel(SurfaceAt(s, u, v), ref(u, v), kRel,
                      ("uv " + std::to_string(u) + " " + std::to_string(v)).c_str());
      }
    }
  }
  static void ExpectArea(const YSrf* s, double su, double eu, double sv, double ev) {
    ASSERT_NE(s->parea_p, nullptr);
    EXPECT_NEAR(s->parea_p->su, su, 1e-12);
    EXPECT_NEAR(s->parea_p->eu, eu, 1e-12);
    EXPECT_NEAR(s->parea_p->sv, sv, 1e-12);
    EXPECT_NEAR(s->parea_p->ev, ev, 1e-12);
  }
};

TEST_F(IofSurfaceTest, CylinderConeAndSphereAsTheirClosedForms) {
  const Frame f = Tilted();
  const V3 c = {1, 2, -3};
  {
    SCOPED_TRACE("cylinder");
    Rec rec(NSATR_CYL, entenc::cyl({1, 1, 0, kBox, f.x, f.y, f.z, c, 10.0, 5.0, 0.3, 2.5, f.z}));
    const YSrf* s = Convert(rec);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->mtype, YCYLINDER);
    EXPECT_EQ(s->bsrf_p->styp, YBCYLINDER);
    EXPECT_EQ(static_cast<const YCylAtr*>(s->bsrf_p->attribute_u)->rlflag, YRIGHT);
    EXPECT_EQ(s->pareaf, YCONBSF);
    EXPECT_EQ(s->apx_tol, 0.01);
    EXPECT_EQ(s->srf_side, TRUE);
    EXPECT_EQ(s->cbnd_p, nullptr);
    EXPECT_EQ(s->box_effect, YNEFFECT);
    ExpectArea(s, 0.3, 2.5, 0.0, 10.0);
    ExpectSurface(s, [&](double u, double v) {
      return Add(c, Add(Add(Scale(5 * std::cos(u), f.x), Scale(5 * std::sin(u), f.y)), Scale(v, f.z)));
    });
  }
  {
    SCOPED_TRACE("cone");
    // Radius 4 at the centre, apex at v = 8; the box spans v from -2 to 10
    // along the axis and the pole record puts the apex at the end.
    entenc::PolIf pole{};
    pole.poleu = 1;
    pole.polev = 3;
    pole.vepar = 8.0;
    pole.vepnt = Add(c, Scale(8.0, f.z));
    Rec rec(NSATR_CONE,
            entenc::cone({2, 2, 0, BoxOf(Sub(c, {3, 3, 3}), Add(c, {3, 3, 3})), f.x, f.y, f.z, c, 4.0,
                          8.0, 0.0, 4.0, f.z},
                         &pole));
    const YSrf* s = Convert(rec);
    ASSERT_NE(s, nullptr);
    const auto* cne = static_cast<const YCneAtr*>(s->bsrf_p->attribute_u);
    EXPECT_EQ(cne->rlflag, YLEFT);
    EXPECT_EQ(cne->pos, 8.0);
    EXPECT_EQ(s->pareaf, YCONBND);
    // The box corners along the axis reach |(3, 3, 3) . z| at most.
    const double reach = std::fabs(3 * f.z[0]) + std::fabs(3 * f.z[1]) + std::fabs(3 * f.z[2]);
    ExpectArea(s, 0.0, 4.0, -reach, std::min(reach, 8.0));
    EXPECT_EQ(cne->pole_inf_p->polev, YE);
    EXPECT_EQ(cne->pole_inf_p->poleu, YNONE);
    EXPECT_EQ(cne->pole_inf_p->end_polev_par, 8.0);
    ExpectSurface(s, [&](double u, double v) {
      const double rho = 4.0 - 4.0 / 8.0 * v;
      return Add(c, Add(Add(Scale(rho * std::cos(u), f.x), Scale(rho * std::sin(u), f.y)), Scale(v, f.z)));
    });
  }
  {
    SCOPED_TRACE("sphere");
    entenc::PolIf pole{};
    pole.poleu = 1;
    pole.polev = 2;
    pole.vsnflg = 1;
    pole.vspar = -kPi / 2;
    pole.vspnt = Sub(c, Scale(6, f.z));
    pole.vsnrm = Scale(-1, f.z);
    pole.uspar = 7.0;  // copied whatever the kinds say
    Rec rec(NSATR_SPH, entenc::sph({1, 0, 0, kBox, c, f.x, f.y, f.z, 6.0, 0.1, 3.0, -kPi / 2, 1.2, f.z},
                                   &pole));
    const YSrf* s = Convert(rec);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->pareaf, YNCONS);
    ExpectArea(s, 0.1, 3.0, -kPi / 2, 1.2);
    const YPoleInf* pi = static_cast<const YSphAtr*>(s->bsrf_p->attribute_u)->pole_inf_p;
    EXPECT_EQ(pi->polev, YS);
    EXPECT_EQ(pi->sv_nrm_flag, YEFFECT);
    EXPECT_EQ(pi->ev_nrm_flag, YNEFFECT);
    EXPECT_EQ(pi->str_poleu_par, 7.0);
    ExpectNearRel(FromPtr(pi->str_polev_nrm), Scale(-1, f.z), 0.0, "pole normal");
    ExpectNearRel(FromPtr(pi->str_polev_xyz), pole.vspnt, 0.0, "pole point");
    ExpectSurface(s, [&](double u, double v) {
      const V3 e = Add(Scale(std::cos(u), f.x), Scale(std::sin(u), f.y));
      return Add(c, Add(Scale(6 * std::cos(v), e), Scale(6 * std::sin(v), f.z)));
    });
  }
}

TEST_F(IofSurfaceTest, ConeRangeFromItsBoxAndPole) {
  // Axis z through the origin; the box spans z from -2 to 10.
  const entenc::Box box = {-1, 1, -1, 1, -2, 10};
  struct Case {
    const char* name;
    bool with_pole;
    std::uint8_t polev;
    double par;
    int st;
    double vs, ve;
  };
  const Case cases[] = {
      {"apex at the start inside the box", true, 2, 3.0, 0, 3.0, 10.0},
      {"apex at the end inside the box", true, 3, 6.0, 0, -2.0, 6.0},
      {"apex outside the box", true, 3, 12.0, 0, -2.0, 10.0},
      {"no pole in v", true, 1, 3.0, -3, 0, 0},
      {"poles at both ends", true, 4, 3.0, -3, 0, 0},
      {"no pole record: the box range", false, 0, 0.0, 0, -2.0, 10.0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    entenc::PolIf pole{};
    pole.poleu = 1;
    pole.polev = k.polev;
    pole.vspar = pole.vepar = k.par;
    Rec rec(NSATR_CONE, entenc::cone({1, 0, 0, box, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, 2.0,
                                      13.0, 0.0, k2Pi, {0, 0, 1}},
                                     k.with_pole ? &pole : nullptr));
    YSrf* s = nullptr;
    EXPECT_EQ(NSiofChgBSfSY(rec.get(), kTol, &s), k.st);
    Keep(s);  // after a failure the caller frees what was made
    if (k.st != 0) continue;
    ExpectArea(s, 0.0, k2Pi, k.vs, k.ve);
    if (!k.with_pole) {
      const YPoleInf* pi = static_cast<const YCneAtr*>(s->bsrf_p->attribute_u)->pole_inf_p;
      EXPECT_EQ(pi->poleu, YNONE);
      EXPECT_EQ(pi->polev, YNONE);
    }
  }
}

TEST_F(IofSurfaceTest, PlaneIsASquareAroundItsProjectedBox) {
  struct Case {
    const char* name;
    V3 pnt, nrm, lo, hi;
  };
  const Case cases[] = {
      {"tilted plane, box across it", {1, 1, 1}, Unit({1, 2, 2}), {-3, -4, 0}, {5, 2, 3}},
      {"flat box in the plane z = 2", {0, 0, 2}, {0, 0, 1}, {-5, -1, 2}, {7, 3, 2}},
      {"box of one point, normal along x", {0, 0, 0}, {1, 0, 0}, {2, 3, 4}, {2, 3, 4}},
      {"box of one point, normal against x", {0, 0, 0}, {-1, 0, 0}, {2, 3, 4}, {2, 3, 4}},
      {"box of one point, normal along z", {0, 0, 0}, {0, 0, 1}, {2, 3, 4}, {2, 3, 4}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    // The corners' feet on the plane, their componentwise range and its
    // diagonal.
    V3 lo = {DBL_MAX, DBL_MAX, DBL_MAX}, hi = {-DBL_MAX, -DBL_MAX, -DBL_MAX};
    for (int i = 0; i < 8; ++i) {
      const V3 p = {(i & 1) ? k.hi[0] : k.lo[0], (i & 2) ? k.hi[1] : k.lo[1], (i & 4) ? k.hi[2] : k.lo[2]};
      const V3 foot = Sub(p, Scale(Dot(Sub(p, k.pnt), k.nrm), k.nrm));
      for (int j = 0; j < 3; ++j) {
        lo[j] = std::min(lo[j], foot[j]);
        hi[j] = std::max(hi[j], foot[j]);
      }
    }
    const double e = Norm(Sub(hi, lo)) / 2 + 10.0;
    const V3 centre = Scale(0.5, Add(lo, hi));
    Rec rec(NSATR_PLN, entenc::pln({0, BoxOf(k.lo, k.hi), k.pnt, k.nrm, k.nrm, 0}));
    const YSrf* s = Convert(rec);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->bsrf_p->styp, YBPLANE);
    ExpectArea(s, -e, e, -e, e);
    EXPECT_EQ(s->n_bnd, 1);
    ASSERT_NE(s->cbnd_p, nullptr);
    EXPECT_EQ(s->cbnd_p->n_sgm, 4);
    ExpectNearRel(SurfaceAt(s, 0, 0), centre, kRel, "centre");
    // An orthonormal frame of the plane: unit steps in u and v.
    const V3 pu = Sub(SurfaceAt(s, 1, 0), centre);
    const V3 pv = Sub(SurfaceAt(s, 0, 1), centre);
    EXPECT_NEAR(Norm(pu), 1.0, 1e-12);
    EXPECT_NEAR(Norm(pv), 1.0, 1e-12);
    EXPECT_NEAR(Dot(pu, pv), 0.0, 1e-12);
    EXPECT_NEAR(Dot(pu, k.nrm), 0.0, 1e-12);
    EXPECT_NEAR(Dot(pv, k.nrm), 0.0, 1e-12);
    EXPECT_NEAR(Dot(Sub(SurfaceAt(s, e, -e), k.pnt), k.nrm), 0.0, 1e-11);
  }
}

TEST_F(IofSurfaceTest, SweptSurfacesAlongTheirGeneratingCurves) {
  const V3 swp = Unit({0.2, -0.3, 1.0});
  const entenc::Tbl tbl = {0, 0, 2, kBox, swp, {0, 0, 0}, 7.5, swp};
  {
    SCOPED_TRACE("line");
    const V3 s0 = {1, 0, 0}, e0 = {4, 5, -1};
    Rec rec(NSATR_TBL, entenc::tbl_store(tbl, NSATR_LIN, entenc::lin({kBox, s0, e0})));
    const YSrf* s = Convert(rec);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->pareaf, YCONBND);
    ExpectArea(s, 0.0, Norm(Sub(e0, s0)), 0.0, 7.5);
    ExpectSurface(s, [&](double u, double v) {
      return Add(Add(s0, Scale(u, Unit(Sub(e0, s0)))), Scale(v, swp));
    });
  }
  {
    SCOPED_TRACE("circular arc");
    const V3 c = {0, 0, 1};
    const V3 a = {1, 0, 0}, b = {0, 1, 0};
    const double ang = 1.9;
    const V3 e0 = Add(c, Scale(3, Add(Scale(std::cos(ang), a), Scale(std::sin(ang), b))));
    Rec rec(NSATR_TBL, entenc::tbl_store(tbl, NSATR_CARC,
                                         entenc::carc({kBox, c, {0, 0, 1}, 3.0, Add(c, Scale(3, a)), e0})));
    const YSrf* s = Convert(rec);
    ASSERT_NE(s, nullptr);
    const double ts = s->parea_p->su;
    EXPECT_NEAR(s->parea_p->eu - ts, ang, 1e-12);
    ExpectSurface(s, [&](double u, double v) {
      const V3 p = Add(c, Scale(3, Add(Scale(std::cos(u - ts), a), Scale(std::sin(u - ts), b))));
      return Add(p, Scale(v, swp));
    });
  }
  {
    SCOPED_TRACE("free curve");
    const entenc::FCrv fc = {2, kBox, 4, 2, 2, 2, 1, 0, {0.0, 0.5, 2.0},
                             {0, 0, 0, 1, 2, 0, 3, 2, 1, 4, 0, 0}, {3, 1, 3}, {}, {}};
    Rec rec(NSATR_TBL, entenc::tbl_store(tbl, NSATR_FCRV, entenc::fcrv(fc, entenc::kTblCurveBase)));
    const YSrf* s = Convert(rec);
    ASSERT_NE(s, nullptr);
    ExpectArea(s, 0.0, 2.0, 0.0, 7.5);
    const std::vector<double> knot = {0, 0, 0, 0.5, 2, 2, 2};
    ExpectSurface(s, [&](double u, double v) {
      return Add(DeBoor(2, knot, fc.cp, 3, false, u), Scale(v, swp));
    });
  }
}

TEST_F(IofSurfaceTest, RevolutionsOfLineArcAndFreeProfiles) {
  const V3 o = {1, -2, 0.5};
  const V3 ax = Unit({0.1, 0.2, 1.0});
  const V3 side = Unit(Cross(ax, {1, 0, 0}));
  // Profile points in the half plane of side and ax, off the axis.
  auto at = [&](double r, double h) { return Add(o, Add(Scale(r, side), Scale(h, ax))); };
  struct Case {
    const char* name;
    std::int32_t type;
    entenc::Bytes curve;
    std::uint8_t revlv;
    std::function<V3(const YSrf*, double)> profile;
  };
  const V3 p0 = at(2, 0), p1 = at(5, 4);
  // An arc of a quarter turn about ac from the axis direction towards side.
  const V3 ac = at(4, 1);
  const V3 an = Cross(ax, side);
  const entenc::FCrv fc = {2, kBox, 3, 1, 2, 2, 1, 3, {0.0, 3.0}, {}, {}, {}, {}};
  entenc::FCrv f = fc;
  for (const V3& p : {at(2, 0), at(6, 1), at(3, 5)}) f.cp.insert(f.cp.end(), p.begin(), p.end());
  const std::vector<double> knot = {0, 0, 0, 3, 3, 3};
  const std::vector<Case> cases = {
      {"line profile, right turn", NSATR_LIN, entenc::lin({kBox, p0, p1}), 1,
       [&](const YSrf*, double v) { return Add(p0, Scale(v, Unit(Sub(p1, p0)))); }},
      {"line profile, left turn", NSATR_LIN, entenc::lin({kBox, p0, p1}), 2,
       [&](const YSrf*, double v) { return Add(p0, Scale(v, Unit(Sub(p1, p0)))); }},
      {"arc profile", NSATR_CARC, entenc::carc({kBox, ac, an, 1.5, Add(ac, Scale(1.5, ax)), Add(ac, Scale(1.5, side))}), 1,
       [&](const YSrf* s, double v) {
         const double t = v - s->parea_p->sv;
         return Add(ac, Scale(1.5, Add(Scale(std::cos(t), ax), Scale(std::sin(t), side))));
       }},
      {"free profile", NSATR_FCRV, entenc::fcrv(f, entenc::kRevCurveBase), 1,
       [&](const YSrf*, double v) { return DeBoor(2, knot, f.cp, 3, false, v); }},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Rec rec(NSATR_REV, entenc::rev_store({0, 0, kBox, k.revlv, 1, o, ax, 0.2, 1.9, ax}, k.type,
                                         k.curve, nullptr));
    const YSrf* s = Convert(rec);
    ASSERT_NE(s, nullptr);
    const auto* rvl = static_cast<const YRvlAtr*>(s->bsrf_p->attribute_u);
    EXPECT_EQ(rvl->rlflag, k.revlv == 1 ? YRIGHT : YLEFT);
    EXPECT_EQ(s->pareaf, YCONBSF);
    EXPECT_NEAR(s->parea_p->su, 0.2, 1e-12);
    EXPECT_NEAR(s->parea_p->eu, 1.9, 1e-12);
    const double sg = k.revlv == 1 ? 1.0 : -1.0;
    ExpectSurface(s, [&](double u, double v) { return Rotate(k.profile(s, v), o, ax, sg * u); });
  }
}

TEST_F(IofSurfaceTest, RevolutionTurnsWholeUnlessAPartShortOfATurn) {
  const V3 p0 = {2, 0, 0}, p1 = {3, 0, 4};
  struct Case {
    const char* name;
    double sang, eang;
    double su, eu;
  };
  const double gap = kTol[1];
  const Case cases[] = {
      {"0 to 2 pi", 0.0, k2Pi, 0.0, k2Pi},
      {"more than a turn", 0.5, 0.5 + k2Pi + 0.1, 0.0, k2Pi},
      {"short of a turn by less than the angle tolerance", 0.0, k2Pi - 0.5 * gap, 0.0, k2Pi},
      {"short of a turn by the angle tolerance", 0.0, k2Pi - 2 * gap, 0.0, k2Pi - 2 * gap},
      {"a part", 1.0, 2.0, 1.0, 2.0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    Rec rec(NSATR_REV, entenc::rev_store({0, 0, kBox, 1, 0, {0, 0, 0}, {0, 0, 1}, k.sang, k.eang, {0, 0, 1}},
                                         NSATR_LIN, entenc::lin({kBox, p0, p1}), nullptr));
    const YSrf* s = Convert(rec);
    ASSERT_NE(s, nullptr);
    EXPECT_NEAR(s->parea_p->su, k.su, 1e-12);
    EXPECT_NEAR(s->parea_p->eu, k.eu, 1e-12);
  }
}

TEST_F(IofSurfaceTest, FreeSurfacesAsTensorDeBoor) {
  // Degree 2 in u over breaks 0, 1, 2.5 with multiplicities 3, 1, 3 (4
  // points); degree 3 in v over one segment with end multiplicity 4 (4
  // points).
  std::vector<double> cp;
  for (int j = 0; j < 4; ++j) {
    for (int i = 0; i < 4; ++i) {
      const V3 p = {1.0 * i, 1.5 * j, std::sin(0.7 * i + 0.4 * j) + 0.1 * i * j};
      cp.insert(cp.end(), p.begin(), p.end());
    }
  }
  const std::vector<double> ku = {0, 0, 0, 1, 2.5, 2.5, 2.5};
  const std::vector<double> kv = {-1, -1, -1, -1, 1, 1, 1, 1};
  entenc::FSrf r = FreeSurface(2, 3, {0, 1, 2.5}, {-1, 1}, 1, 4, cp);
  r.umulti = 0;
  r.umul = {3, 1, 3};
  r.carry85 = {2, 0, 0};
  {
    SCOPED_TRACE("non-rational");
    Rec rec(NSATR_FSRF, entenc::fsrf(r, nullptr));
    const YSrf* s = Convert(rec);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->mtype, YFSRF);
    EXPECT_EQ(s->pareaf, YCONBND);
    EXPECT_EQ(s->bsrf_p->srf_exp_p->pole_inf_p, nullptr);
    ExpectArea(s, 0, 2.5, -1, 1);
    const YSrfBsplAry* ary = s->bsrf_p->srf_exp_p->srf_bspl_ary_p;
    EXPECT_EQ(std::vector<double>(ary->knotu_p, ary->knotu_p + 7), ku);
    EXPECT_EQ(std::vector<double>(ary->knotv_p, ary->knotv_p + 8), kv);
    ExpectSurface(s, [&](double u, double v) { return DeBoor2(2, 3, ku, kv, cp, 4, 3, false, u, v); });
  }
  {
    SCOPED_TRACE("rational, homogeneous, with poles");
    entenc::FSrf q = r;
    q.urat = q.vrat = 1;
    q.homo = 1;
    q.cp.clear();
    for (std::size_t i = 0; i < cp.size() / 3; ++i) {
      const double w = 1.0 + 0.1 * static_cast<double>(i % 5);
      for (int k = 0; k < 3; ++k) q.cp.push_back(cp[3 * i + k] * w);
      q.cp.push_back(w);
    }
    entenc::PolIf pole{};
    pole.poleu = 2;
    pole.polev = 1;
    pole.usnflg = 1;
    pole.usnrm = {0, 0, 1};
    pole.uspnt = {0, 1, 2};
    Rec rec(NSATR_FSRF, entenc::fsrf(q, &pole));
    const YSrf* s = Convert(rec);
    ASSERT_NE(s, nullptr);
    const YPoleInf* pi = s->bsrf_p->srf_exp_p->pole_inf_p;
    ASSERT_NE(pi, nullptr);
    EXPECT_EQ(pi->poleu, YS);
    EXPECT_EQ(pi->su_nrm_flag, YEFFECT);
    ExpectNearRel(FromPtr(pi->str_poleu_xyz), pole.uspnt, 0.0, "pole point");
    ExpectSurface(s, [&](double u, double v) { return DeBoor2(2, 3, ku, kv, q.cp, 4, 4, true, u, v); });
  }
  {
    SCOPED_TRACE("multiplicities that disagree with the counts");
    entenc::FSrf q = r;
    q.umul = {3, 2, 3};  // 8 knots where 4 points of degree 2 take 7
    Rec rec(NSATR_FSRF, entenc::fsrf(q, nullptr));
    YSrf* s = reinterpret_cast<YSrf*>(0x1);
    EXPECT_EQ(NSiofChgSFsf(rec.atr<NSatrFSrf>(), kTol, &s), -1);
    EXPECT_EQ(s, nullptr);
  }
  {
    SCOPED_TRACE("rational in u only");
    entenc::FSrf q = r;
    q.urat = 1;
    q.cp.resize(16 * 4, 1.0);
    Rec rec(NSATR_FSRF, entenc::fsrf(q, nullptr));
    YSrf* s = reinterpret_cast<YSrf*>(0x1);
    EXPECT_EQ(NSiofChgSFsf(rec.atr<NSatrFSrf>(), kTol, &s), -1);
    EXPECT_EQ(s, nullptr);
  }
}

TEST_F(IofSurfaceTest, ParameterAreaKindFromTheRecordByte) {
  const struct {
    std::uint8_t carry;
    YePareaf want;
  } cases[] = {{0, YNCONS}, {1, YCONBSF}, {2, YCONBND}, {7, YNCONS}};
  for (const auto& k : cases) {
    Rec rec(NSATR_CYL, entenc::cyl({1, k.carry, 0, kBox, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, {0, 0, 0}, 1,
                                    1, 0, 1, {0, 0, 1}}));
    const YSrf* s = Convert(rec);
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->pareaf, k.want) << int{k.carry};
  }
}

TEST_F(IofSurfaceTest, FailuresOfTheConverters) {
  // Not a surface type.
  Rec lin(NSATR_LIN, entenc::lin({kBox, {0, 0, 0}, {1, 0, 0}}));
  YSrf* s = reinterpret_cast<YSrf*>(0x1);
  EXPECT_EQ(NSiofChgBSfSY(lin.get(), kTol, &s), -2);
  // A plane the constructor refuses (no normal) leaves a null output, not
  // what the caller had there.
  Rec pln(NSATR_PLN, entenc::pln({0, kBox, {0, 0, 0}, {0, 0, 0}, {0, 0, 1}, 0}));
  s = reinterpret_cast<YSrf*>(0x1);
  EXPECT_EQ(NSiofChgSPln(pln.atr<NSatrPln>(), kTol, &s), -3);
  EXPECT_EQ(s, nullptr);
  s = reinterpret_cast<YSrf*>(0x1);
  EXPECT_EQ(NSiofChgBSfSY(pln.get(), kTol, &s), -3);
  EXPECT_EQ(s, nullptr);
  // A swept surface of a degenerate line passes its status 1 on; the
  // dispatcher makes it -3.
  const entenc::Tbl tbl = {0, 0, 0, kBox, {0, 0, 1}, {0, 0, 0}, 2.0, {0, 0, 1}};
  Rec deg(NSATR_TBL, entenc::tbl_store(tbl, NSATR_LIN, entenc::lin({kBox, {1, 1, 1}, {1, 1, 1}})));
  EXPECT_EQ(NSiofChgSTbc(deg.atr<NSatrTbl>(), kTol, &s), 1);
  EXPECT_EQ(s, nullptr);
  EXPECT_EQ(NSiofChgBSfSY(deg.get(), kTol, &s), -3);
  // A generating curve of a kind that is not taken.
  deg.atr<NSatrTbl>()->crvtyp = NSATR_HIFLN;
  EXPECT_EQ(NSiofChgSTbc(deg.atr<NSatrTbl>(), kTol, &s), -2);
  EXPECT_EQ(s, nullptr);
}

}  // namespace
