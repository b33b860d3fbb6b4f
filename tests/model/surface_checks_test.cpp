// Surface checks against the tool axis: undercut classes and extreme
// normals against closed-form normals sampled densely over the trimmed
// area, the sample positions of the analytic kinds read back from the
// traced sampler's script file, the classes of faces read from the entity
// store, the offset side of a group, and the fillet check against the
// closed-form circles of its sections.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "common/nscmn.h"
#include "driver/nskvn.h"
#include "entity/nsapi.h"
#include "kernel/base/ykernel.h"
#include "model/iof_internal.h"
#include "model/nsglb.h"
#include "model/nsiof.h"
#include "model/surface_check_internal.h"
#include "tests/model/edge_polyline_support.h"
#include "tests/model/model_test_support.h"
#include "tests/support/snap_capture.h"
#include "tests/support/test_dirs.h"
#include "tests/support/trimmed_faces.h"

namespace {

using namespace mtest;

const entenc::Box kBox = {-100, 100, -100, 100, -100, 100};
constexpr double kDeg = kPi / 180.0;

// The class of two extreme normal heights, by the 1e-5 threshold.
int ClassOf(double maxz, double minz) {
  const bool up = maxz > 1e-5, down = minz < -1e-5;
  if (up) return down ? 2 : 0;
  return down ? 1 : 3;
}

// The folded free surface: degree 1 in u over the breaks 0, 1, 2 and in v
// over 0, 1; for u in [0, 1] the plane x = z facing up (normal (-1, 0, 1)),
// for u in [1, 2] the plane x + z = 4 facing down (normal (-1, 0, -1));
// y = -2 + 4 v.
V3 FoldAt(double u, double v) {
  const double y = -2.0 + 4.0 * v;
  if (u <= 1.0) return {2.0 * u, y, 2.0 * u};
  return {2.0 - 2.0 * (u - 1.0), y, 2.0 + 2.0 * (u - 1.0)};
}
V3 FoldNormal(double u, double) {
  const double s = 1.0 / std::sqrt(2.0);
  return u < 1.0 ? V3{-s, 0, s} : V3{-s, 0, -s};
}

class SurfaceCheckTest : public korvan_test::SnapCapture<ModelTest> {
 protected:
  // The face of a surface record trimmed by one loop of lines through the
  // given points (none: the untrimmed surface).
  YSrf* Face(std::int32_t type, const entenc::Bytes& bytes, const std::vector<V3>& loop) {
    Rec srf(type, bytes);
    std::vector<Rec> recs;
    for (std::size_t i = 0; i < loop.size(); ++i) {
      recs.emplace_back(NSATR_LIN, entenc::lin({kBox, loop[i], loop[(i + 1) % loop.size()]}));
    }
    std::vector<NSentRec*> lines;
    for (const Rec& r : recs) lines.push_back(r.get());
    NSentRec* const* lists[1] = {lines.data()};
    const std::int32_t counts[1] = {static_cast<std::int32_t>(lines.size())};
    YSrf* s = nullptr;
    EXPECT_EQ(NSiofChgSrfSY(srf.get(), loop.empty() ? 0 : 1, counts, lists, kTol, &s), 0);
    return Keep(s);
  }
  // The folded surface trimmed by the polygon of (u, v) corners.
  YSrf* Fold(const std::vector<std::array<double, 2>>& uv) {
    const std::vector<double> cp = {0, -2, 0, 2, -2, 2, 0, -2, 4, 0, 2, 0, 2, 2, 2, 0, 2, 4};
    std::vector<V3> loop;
    for (const auto& p : uv) loop.push_back(FoldAt(p[0], p[1]));
    return Face(NSATR_FSRF, entenc::fsrf(FreeSurface(1, 1, {0, 1, 2}, {0, 1}, 1, 1, cp), nullptr), loop);
  }
  YSrf* Plane(const V3& n) {
    return Surface(NSATR_PLN, entenc::pln({0, kBox, {0, 0, 0}, n, n, 0}));
  }
  YSrf* Cylinder(const V3& x, const V3& y, const V3& z, double r, double len, double sang,
                 double eang) {
    return Surface(NSATR_CYL, entenc::cyl({1, 0, 0, kBox, x, y, z, {0, 0, 0}, len, r, sang, eang, z}));
  }
  YSrf* Sphere(double r, double lons, double lone, double lats, double late) {
    return Surface(NSATR_SPH, entenc::sph({1, 0, 0, kBox, {0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {0, 0, 1}, r,
                                           lons, lone, lats, late, {0, 0, 1}},
                                          nullptr));
  }
  // The bilinear net over the breaks 0, 0.9, 1 in u and v, flat on z = 0
  // (x = u, y = v) but for its far corner point, lifted back over the net
  // to (0.5, 0.5, 1): the corner patch [0.9, 1]^2 turns to face down near
  // that point. Trimmed to the triangle (0, 0), (1, 0), (0, 1), whose box
  // is the whole area (so the surface is not cut) but which leaves the
  // corner patch out; or by another loop on the flat part (x = u, y = v).
  YSrf* Corner(const std::vector<V3>& loop = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}}) {
    std::vector<double> cp;
    const double g[3] = {0.0, 0.9, 1.0};
    for (int j = 0; j < 3; ++j) {
      for (int i = 0; i < 3; ++i) {
        const bool far = i == 2 && j == 2;
        cp.insert(cp.end(), {far ? 0.5 : g[i], far ? 0.5 : g[j], far ? 1.0 : 0.0});
      }
    }
    return Face(NSATR_FSRF, entenc::fsrf(FreeSurface(1, 1, {0, 0.9, 1}, {0, 0.9, 1}, 1, 1, cp), nullptr),
                loop);
  }
};

// Classes of whole and trimmed surfaces against a dense sampling of their
// closed-form normals over the trimmed area; the extreme normals at the
// check's own sample positions.
TEST_F(SurfaceCheckTest, UndercutClassMatchesDenseSampling) {
  const double s30 = std::sin(30.5 * kDeg), s89 = std::sin(89.5 * kDeg);
  auto sphereNormal = [](double lon, double lat) {
    return V3{std::cos(lat) * std::cos(lon), std::cos(lat) * std::sin(lon), std::sin(lat)};
  };
  struct Case {
    const char* name;
    const YSrf* srf;
    // The trimmed area as a map from [0, 1]^2 with an inside test, and the
    // closed-form unit normal there.
    std::function<bool(double, double)> inside;
    std::function<V3(double, double)> normal;
    double maxz, minz;  // the extreme sampled heights
    int status;
  };
  auto all = [](double, double) { return true; };
  const std::vector<std::array<double, 2>> bothRect = {{0.5, 0.25}, {1.5, 0.25}, {1.5, 0.75}, {0.5, 0.75}};
  const double r2 = 1.0 / std::sqrt(2.0);
  const Case cases[] = {
      {"plane facing up", Plane({0, 0, 1}), all, [](double, double) { return V3{0, 0, 1}; }, 1, 1, 0},
      {"plane facing down", Plane({0, 0, -1}), all, [](double, double) { return V3{0, 0, -1}; }, -1, -1, 0},
      {"vertical cylinder", Cylinder({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 5, 10, 0, 2 * kPi), all,
       [](double a, double) { return V3{std::cos(2 * kPi * a), std::sin(2 * kPi * a), 0}; }, 0, 0, 0},
      {"sphere cap above 30 degrees", Sphere(5, 0, 2 * kPi, 30 * kDeg, 90 * kDeg), all,
       [&](double a, double b) { return sphereNormal(2 * kPi * a, (30 + 60 * b) * kDeg); }, s89, s30, 0},
      // The untrimmed area faces both ways; the repeat on the trimmed area
      // sees the flat part alone.
      {"corner lifted over a flat net, trimmed to the flat part", Corner(),
       [](double a, double b) { return a + b < 1.0; }, [](double, double) { return V3{0, 0, 1}; }, 1, 1,
       0},
      {"fold trimmed across both halves", Fold(bothRect), all,
       [&](double a, double b) { return FoldNormal(0.5 + a, b); }, r2, -r2, 0},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    double dmax = -2.0, dmin = 2.0;
    for (int i = 0; i <= 200; ++i) {
      for (int j = 0; j <= 200; ++j) {
        const double a = i / 200.0, b = j / 200.0;
        if (!k.inside(a, b)) continue;
        const double z = k.normal(a, b)[2];
        dmax = std::max(dmax, z);
        dmin = std::min(dmin, z);
      }
    }
    double maxnv[3] = {0, 0, -1}, minnv[3] = {0, 0, 1};
    int offlg = 99;
    EXPECT_EQ(NSglbChkSOSwt(k.srf, maxnv, minnv, kTol, &offlg, 2, 0), k.status);
    EXPECT_EQ(offlg, ClassOf(dmax, dmin));
    EXPECT_NEAR(maxnv[2], k.maxz, 1e-9);
    EXPECT_NEAR(minnv[2], k.minz, 1e-9);
    EXPECT_NEAR(std::hypot(std::hypot(maxnv[0], maxnv[1]), maxnv[2]), 1.0, 1e-12);
  }
}

// A cylinder under one degree wide: the loop count truncates towards zero,
// so one loop sample at half a degree and the last at the far end less half
// a degree (before the first).
TEST_F(SurfaceCheckTest, CylinderUnderOneDegree) {
  const YSrf* c = Cylinder({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 5, 10, 0, 0.8 * kDeg);
  double mx[3] = {0, 0, -1}, mn[3] = {0, 0, 1};
  Start("80143");
  EXPECT_EQ(NSglbChkSOCyl(c, mx, mn, kTol, 0), 0);
  const std::string out = Stop();
  std::vector<double> loop;
  std::istringstream in(out);
  std::string line;
  // Each "uvA" label is followed by a line "<index> (<address>) :  u  v".
  bool next = false;
  while (std::getline(in, line)) {
    double u = 0, v = 0;
    const std::size_t colon = line.find(") :");
    if (next && colon != std::string::npos && std::sscanf(line.c_str() + colon + 3, "%lf %lf", &u, &v) == 2) {
      loop.push_back(u);
    }
    next = line.rfind("uvA", 0) == 0;
  }
  ASSERT_EQ(loop.size(), 1u) << out;
  EXPECT_NEAR(loop[0], 0.5 * kDeg, 1e-4);
  // The two samples took the normals at 0.5 and 0.3 degrees: the larger y.
  EXPECT_NEAR(std::atan2(mx[1], mx[0]) / kDeg, 0.5, 1e-9);
  EXPECT_NEAR(std::atan2(mn[1], mn[0]) / kDeg, 0.5, 1e-9);
}

// Curve-based kinds: a tabulated cylinder samples its generating line at
// the middle of the sweep; a surface of revolution one profile every 15
// degrees over the real count of steps (8 over 0.2 .. 1.9 radians, where a
// truncated count would give 7) and one at the far end.
TEST_F(SurfaceCheckTest, SweptAndRevolvedSurfaces) {
  const V3 swp = Unit({0, 1, 0.5});
  const entenc::Tbl tbl = {0, 0, 2, kBox, swp, {0, 0, 0}, 6.0, swp};
  auto swept = [&](const V3& a, const V3& b) {
    return Surface(NSATR_TBL, entenc::tbl_store(tbl, NSATR_LIN, entenc::lin({kBox, a, b})));
  };
  // Profile from (2, 0, 0) to (1, 0, 1) turned about z: normals outward and
  // up at 45 degrees.
  auto revolved = [&](double sang, double eang) {
    return Surface(NSATR_REV, entenc::rev_store({0, 0, kBox, 1, 1, {0, 0, 0}, {0, 0, 1}, sang, eang, {0, 0, 1}},
                                                NSATR_LIN, entenc::lin({kBox, {2, 0, 0}, {1, 0, 0 + 1}}), nullptr));
  };
  const double up = 1.0 / std::sqrt(1.25), cone = 1.0 / std::sqrt(2.0);
  struct Case {
    const char* name;
    const YSrf* srf;
    int offlg;
    double z;        // the closed-form height of every normal
    int profiles;    // generating or profile curves sampled
  };
  const Case cases[] = {
      {"line swept up-slope", swept({0, 0, 0}, {4, 0, 0}), 0, up, 1},
      {"the same line reversed", swept({4, 0, 0}, {0, 0, 0}), 1, -up, 1},
      {"revolution over 0.2 .. 1.9", revolved(0.2, 1.9), 0, cone, 9},
      {"revolution over 0 .. 5", revolved(0.0, 5.0), 0, cone, 22},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    double mx[3] = {0, 0, -1}, mn[3] = {0, 0, 1};
    int offlg = 99;
    Start("77708");
    EXPECT_EQ(NSglbChkSOSwt(k.srf, mx, mn, kTol, &offlg, 2, 0), 0);
    const std::string out = Stop();
    EXPECT_EQ(offlg, k.offlg);
    EXPECT_NEAR(mx[2], k.z, 1e-9);
    EXPECT_NEAR(mn[2], k.z, 1e-9);
    int calls = 0;
    for (std::size_t at = out.find("ycrvSP->ltyp"); at != std::string::npos; at = out.find("ycrvSP->ltyp", at + 1)) {
      ++calls;
    }
    EXPECT_EQ(calls, k.profiles);
  }
}

// A free surface whose trimmed area holds at most 8 of the samples: too
// few to class in mode 1 (11 from the sampler, 2 from the switch, the
// class untouched).
TEST_F(SurfaceCheckTest, TooFewTrimmedSamplesOfAFreeSurface) {
  // A thin strip along the diagonal of the upward half's rectangle.
  auto at = [](double a, double b) { return std::array<double, 2>{0.05 + 0.9 * a, 0.25 + 0.5 * b}; };
  const YSrf* s = Fold({at(0, 0), at(0.15, 0), at(1, 0.85), at(1, 1), at(0.85, 1), at(0, 0.15)});
  double maxnv[3] = {0, 0, -1}, minnv[3] = {0, 0, 1};
  EXPECT_EQ(NSglbChkSOFsf(s, maxnv, minnv, kTol, 1), 11);
  double mx[3] = {0, 0, -1}, mn[3] = {0, 0, 1};
  int offlg = 99;
  EXPECT_EQ(NSglbChkSOSwt(s, mx, mn, kTol, &offlg, 2, 1), 2);
  EXPECT_EQ(offlg, 99);
}

// Enough span positions inside the parameter area but at most 8 samples
// inside a thin strip along its anti-diagonal: the span sampling takes too
// few, and the sampling over the whole area (5 on the anti-diagonal) too.
TEST_F(SurfaceCheckTest, TooFewSpanSamplesOfAFreeSurface) {
  const double w = 0.03;
  const YSrf* s = Corner({{1 - w, 0, 0}, {1, 0, 0}, {1, w, 0}, {w, 1, 0}, {0, 1, 0}, {0, 1 - w, 0}});
  ASSERT_NEAR(s->parea_p->eu - s->parea_p->su, 1.0, 1e-9);  // not cut
  double mx[3] = {0, 0, -1}, mn[3] = {0, 0, 1};
  Start("80146\n80147");
  EXPECT_EQ(NSglbChkSOFsf(s, mx, mn, kTol, 1), 11);
  const std::string out = Stop();
  EXPECT_TRUE(Has(out, "numAreaU:10 numAreaV:10")) << out.substr(0, 600);
  EXPECT_TRUE(Has(out, "numAreaUV:4")) << out.substr(0, 600);
  EXPECT_TRUE(Has(out, "numSpAreaUV:5")) << out.substr(0, 600);
  EXPECT_NEAR(mx[2], 1.0, 1e-12);
  EXPECT_NEAR(mn[2], 1.0, 1e-12);
}

// The first, untrimmed sampling of the lifted-corner surface sees its
// downward corner; the class comes from the trimmed repeat.
TEST_F(SurfaceCheckTest, UntrimmedSamplingSeesTheWholeNet) {
  const YSrf* s = Corner();
  double mx[3] = {0, 0, -1}, mn[3] = {0, 0, 1};
  EXPECT_EQ(NSglbChkSOFsf(s, mx, mn, kTol, 0), 0);
  EXPECT_NEAR(mx[2], 1.0, 1e-12);
  EXPECT_LT(mn[2], -1e-5);
  double a[3] = {0, 0, -1}, b[3] = {0, 0, 1};
  EXPECT_EQ(NSglbChkSOFsf(s, a, b, kTol, 1), 0);
  EXPECT_NEAR(a[2], 1.0, 1e-12);
  EXPECT_NEAR(b[2], 1.0, 1e-12);
}

// While traced, the surfaces of the class asked for are dumped under the
// title of their class; the others are not.
TEST_F(SurfaceCheckTest, DumpOfTheConfirmedClass) {
  const YSrf* both = Fold({{0.5, 0.25}, {1.5, 0.25}, {1.5, 0.75}, {0.5, 0.75}});
  const YSrf* down = Plane({0, 0, -1});
  struct Case {
    const char* name;
    const YSrf* srf;
    int cfmflg;
    const char* title;
    bool dumped;
  };
  const Case cases[] = {
      {"partly down, asked", both, 2, "一部負角面データ", true},
      {"partly down, not asked", both, 1, "一部負角面データ", false},
      {"down, asked", down, 1, "負角面データ", true},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    double mx[3] = {0, 0, -1}, mn[3] = {0, 0, 1};
    int offlg = 99;
    Start("77710");
    EXPECT_EQ(NSglbChkSOSwt(k.srf, mx, mn, kTol, &offlg, k.cfmflg, 0), 0);
    const std::string out = Stop();
    EXPECT_EQ(Has(out, k.title), k.dumped) << out.substr(0, 300);
    EXPECT_TRUE(Has(out, "rtnv"));
  }
}

TEST_F(SurfaceCheckTest, KindsOutsideTheSamplersAndNothingSampled) {
  YSrf* p = Plane({0, 0, 1});
  double mx[3] = {0, 0, -1}, mn[3] = {0, 0, 1};
  int offlg = 99;
  p->mtype = YINFPLANE;
  EXPECT_EQ(NSglbChkSOSwt(p, mx, mn, kTol, &offlg, 2, 0), -8);
  p->mtype = YPLANE;
  EXPECT_EQ(offlg, 99);
  // A cone whose apex lies on its base circle evaluates nowhere: the
  // first sample fails (-1 x 10 - 5).
  const YSrf* flat = Surface(NSATR_CONE, entenc::cone({1, 0, 0, {-4, 4, -4, 4, 0, 6}, {1, 0, 0}, {0, 1, 0},
                                                       {0, 0, 1}, {0, 0, 0}, 4, 0, 0, 5, {0, 0, 1}},
                                                      nullptr));
  EXPECT_EQ(NSglbChkSOSwt(flat, mx, mn, kTol, &offlg, 2, 0), -15);
  EXPECT_EQ(offlg, 99);
  // A trimmed cylinder sampled outside its trimmed area takes nothing:
  // 1 in mode 1, -10 in mode 0 after no sample.
  const YSrf* c = Cylinder({1, 0, 0}, {0, 1, 0}, {0, 0, 1}, 5, 10, 0, kPi / 2);
  double a[3] = {0, 0, -1}, b[3] = {0, 0, 1};
  const double far[2] = {-3.0, 50.0};
  EXPECT_EQ(NSglbChkSOPre(c, far, a, b, kTol, 1), 2);
  EXPECT_LT(a[2], b[2]);
}

// Sample positions of the sphere in parameters, from the sampler's own
// trace: a grid of 25 x 13 over the whole sphere, 15 degrees apart from
// half a degree inside each end, with the far ends added.
TEST_F(SurfaceCheckTest, SphereSampleGrid) {
  const YSrf* s = Sphere(5, 0, 2 * kPi, -kPi / 2, kPi / 2);
  std::vector<std::array<double, 2>> want;
  auto column = [&](double u) {
    for (int j = 0; j <= 11; ++j) want.push_back({u, -89.5 + 15 * j});
    want.push_back({u, 89.5});
  };
  for (int i = 0; i <= 23; ++i) column(0.5 + 15 * i);
  column(359.5);
  double mx[3] = {0, 0, -1}, mn[3] = {0, 0, 1};
  Start("80145");
  EXPECT_EQ(NSglbChkSOSph(s, mx, mn, kTol, 0), 0);
  const std::string out = Stop();
  std::vector<double> u, v;
  std::istringstream in(out);
  std::string line;
  while (std::getline(in, line)) {
    double x = 0;
    if (std::sscanf(line.c_str(), "uvA[0] %lf", &x) == 1) u.push_back(x);
    if (std::sscanf(line.c_str(), "uvA[1] %lf", &x) == 1) v.push_back(x);
  }
  ASSERT_EQ(u.size(), want.size()) << out.substr(0, 400);
  ASSERT_EQ(v.size(), want.size());
  for (std::size_t i = 0; i < want.size(); ++i) {
    // The trace prints four decimals of the radians.
    EXPECT_NEAR(u[i], want[i][0] * kDeg, 5.1e-5) << "sample " << i;
    EXPECT_NEAR(v[i], want[i][1] * kDeg, 5.1e-5) << "sample " << i;
  }
  // Extremes: the highest and lowest sampled latitudes.
  EXPECT_NEAR(mx[2], std::sin(89.5 * kDeg), 1e-12);
  EXPECT_NEAR(mn[2], -std::sin(89.5 * kDeg), 1e-12);
}

// Faces read from the entity store: the half cylinder standing on its
// floor, with its lid and wall.
class SurfaceCheckStoreTest : public korvan_test::SnapCapture<eptest::EdgeStoreTest> {
 protected:
  // The trimmed kernel surface of a stored face (kept).
  const YSrf* TrimmedFace(std::int32_t face) {
    NSentRec* geo = nullptr;
    EXPECT_EQ(NSapiGetGeo(face, 1, &geo), 0);
    std::int32_t nlop = 0;
    std::int32_t* lops = nullptr;
    EXPECT_EQ(NSapiInqFacLp(face, &nlop, &lops), 0);
    std::vector<std::int32_t> counts(nlop);
    std::vector<NSentRec**> tops(nlop), crvs(nlop);
    for (std::int32_t l = 0; l < nlop; ++l) EXPECT_EQ(NSapiGetLop(lops[l], &counts[l], &tops[l], &crvs[l]), 0);
    YSrf* s = nullptr;
    EXPECT_EQ(NSiofChgSrfSY(geo, nlop, counts.data(), crvs.data(), kTol, &s), 0);
    for (std::int32_t l = 0; l < nlop; ++l) {
      NSapiWkFree01(counts[l], tops[l]);
      NSapiWkFree01(counts[l], crvs[l]);
      NSapiWkFree02(tops[l]);
      NSapiWkFree02(crvs[l]);
    }
    NSapiWkFree02(lops);
    NSapiWkFree01(1, &geo);
    return Keep(s);
  }
};

// The cylinder's samples in the trimmed mode, read back as surface points
// from the traced sampler's script: one row at the middle height of the
// parameter area, 15 degrees apart from half a degree inside each end,
// and the far end.
TEST_F(SurfaceCheckStoreTest, CylinderSampleRow) {
  eptest::Model m;
  OpenHalfCyl(&m);
  const YSrf* s = TrimmedFace(NSapiMkId(m.fd, 9));
  const YParea& a = *s->parea_p;
  ASSERT_NEAR(a.eu - a.su, kPi, 1e-9);
  std::vector<double> want;
  for (int i = 0; i <= 11; ++i) want.push_back(0.5 + 15 * i);
  want.push_back(179.5);
  std::remove("T_S.sc");
  double mx[3] = {0, 0, -1}, mn[3] = {0, 0, 1};
  Start("77709");
  EXPECT_EQ(NSglbChkSOCyl(s, mx, mn, kTol, 1), 0);
  Stop();
  std::istringstream in(korvan_test::ReadFile("T_S.sc"));
  std::string line;
  std::vector<V3> got;
  while (std::getline(in, line)) {
    V3 p;
    if (std::sscanf(line.c_str(), "P1=PNT(%lf, %lf, %lf)", &p[0], &p[1], &p[2]) == 3) got.push_back(p);
  }
  ASSERT_EQ(got.size(), want.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    // The script prints 6 decimals of the point.
    EXPECT_NEAR(std::atan2(got[i][1], got[i][0]) / kDeg, want[i], 1e-4) << "sample " << i;
    EXPECT_NEAR(got[i][2], 0.5 * (a.sv + a.ev), 1e-5) << "sample " << i;
    EXPECT_NEAR(std::hypot(got[i][0], got[i][1]), 10.0, 1e-5) << "sample " << i;
  }
  EXPECT_NEAR(mx[2], 0.0, 1e-12);
  EXPECT_NEAR(mn[2], 0.0, 1e-12);
}

TEST_F(SurfaceCheckStoreTest, ClassesOfStoredFaces) {
  eptest::Model m;
  OpenHalfCyl(&m);
  auto id = [&](int k) { return NSapiMkId(m.fd, k); };
  const double lid = std::atan2(1.0, 0.25) / kDeg;  // elevation of the lid's normal
  struct Case {
    const char* name;
    int ent;
    int offlg, hoflg;
    double angle[2];
  };
  const Case cases[] = {
      {"half cylinder, vertical axis", 9, 3, 0, {0, 0}},
      {"slanted lid facing up", 10, 0, 0, {lid, lid}},
      {"vertical wall", 12, 3, 0, {0, 0}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    int offlg = -1, hoflg = -1;
    double angle[2] = {7, 7};
    EXPECT_EQ(NSglbChkSrfOf(id(k.ent), kTol, &offlg, &hoflg, angle, 2), 0);
    EXPECT_EQ(offlg, k.offlg);
    EXPECT_EQ(hoflg, k.hoflg);
    EXPECT_NEAR(angle[0], k.angle[0], 1e-9);
    EXPECT_NEAR(angle[1], k.angle[1], 1e-9);
  }
  // Failures leave the outputs at their unset values: an id that names no
  // entity (-1), a curve without loops (-2), the floor, whose second loop
  // of zero-length lines the conversion refuses (-6).
  const struct {
    int ent, status;
  } bad[] = {{999, -1}, {1, -2}, {11, -6}};
  for (const auto& k : bad) {
    int offlg = -1, hoflg = -1;
    double angle[2] = {7, 7};
    EXPECT_EQ(NSglbChkSrfOf(id(k.ent), kTol, &offlg, &hoflg, angle, 2), k.status) << k.ent;
    EXPECT_EQ(offlg, 99);
    EXPECT_EQ(hoflg, 99);
    EXPECT_EQ(angle[0], 0.0);
    EXPECT_EQ(angle[1], 0.0);
  }
}

// Trimmed faces read from the store: the class and the elevations of the
// extreme sampled normals. The sphere cap (latitudes 30 to 90 degrees) is
// sampled over the whole sphere first, which faces both ways; the repeat
// over the trimmed cap alone classes it up, its latitudes from -89.5 in
// 15-degree steps giving 30.5 as the lowest inside. The free face z = g(x) +
// 0.15 y faces up everywhere; its extremes lie within the range of a dense
// sampling of its closed-form normal (-g'(x), -0.15, 1).
TEST_F(SurfaceCheckStoreTest, ClassesOfTrimmedFaces) {
  const trimfig::Figure fig = trimfig::TrimmedFaces();
  korvan_test::WriteFile("trim.fig", korvan_test::BuildFigure(fig.model));
  std::int32_t fd = 0;
  ASSERT_EQ(NSapiGetOpn(nullptr, "trim.fig", nullptr, &fd), 0);
  // Elevation range of the free face's normals.
  double lo = 90.0, hi = -90.0;
  auto g = [](double x) {
    double sum = 0.0;
    for (std::size_t i = 0; i < trimfig::kWavyG.size(); ++i) {
      sum += trimfig::kWavyG[i] * Basis(static_cast<int>(i), 3, trimfig::kWavyKnots, x);
    }
    return sum;
  };
  for (int i = 0; i <= 8000; ++i) {
    const double x = i / 1000.0, h = 1e-6;
    const double a = std::min(x + h, 8.0), b = std::max(x - h, 0.0);
    const double d = (g(a) - g(b)) / (a - b);
    const double e = std::atan(1.0 / std::hypot(d, trimfig::kWavySlope)) / kDeg;
    lo = std::min(lo, e);
    hi = std::max(hi, e);
  }
  const double cone = std::atan2(4.0, 8.0) / kDeg;
  struct Case {
    int face, offlg, hoflg;
    double angle[2];  // NaN: within the dense range
  };
  const double range = std::nan("");
  const Case cases[] = {
      {trimfig::kPlaneHole, 0, 1, {90, 90}},  {trimfig::kCylWindow, 3, 0, {0, 0}},
      {trimfig::kSphereCap, 0, 0, {89.5, 30.5}}, {trimfig::kConeApex, 0, 0, {cone, cone}},
      {trimfig::kWavy, 0, 0, {range, range}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.face);
    int offlg = -1, hoflg = -1;
    double angle[2] = {7, 7};
    EXPECT_EQ(NSglbChkSrfOf(NSapiMkId(fd, fig.face[static_cast<std::size_t>(k.face)]), kTol, &offlg, &hoflg,
                            angle, 2),
              0);
    EXPECT_EQ(offlg, k.offlg);
    EXPECT_EQ(hoflg, k.hoflg);
    for (int i = 0; i < 2; ++i) {
      if (std::isnan(k.angle[i])) {
        EXPECT_GE(angle[i], lo - 1e-6);
        EXPECT_LE(angle[i], hi + 1e-6);
      } else {
        EXPECT_NEAR(angle[i], k.angle[i], 1e-9);
      }
    }
    EXPECT_GE(angle[0], angle[1] - 1e-9);
  }
}

TEST_F(SurfaceCheckStoreTest, OffsetSideOfAGroup) {
  eptest::Model m;
  OpenHalfCyl(&m);
  auto id = [&](int k) { return NSapiMkId(m.fd, k); };
  NSglbMdlTol tol{};
  tol.tolA[0] = kTol[0];
  tol.tolA[1] = kTol[1];
  NSkvnfCalCnd cal{};
  cal.mdlTolSP = &tol;
  NSkvnfCalCnd* keep = NSkvnxPrmSet.calCndSP;
  NSkvnxPrmSet.calCndSP = &cal;
  auto member = [&](int ent, int fukk, double top) {
    NScmnfTarSrf s{};
    s.srfId = id(ent);
    s.fukkFlg = static_cast<std::uint8_t>(fukk);
    s.box[5] = top;
    s.ofsdir = 7;
    return s;
  };
  struct Case {
    const char* name;
    std::vector<NScmnfTarSrf> srfs;
    std::uint8_t grpFlg;
    int status;
    std::vector<int> ofsdir;  // 7: untouched
  };
  // The faces' sides are all 1 as the conversion makes them: every member
  // agrees with the reference.
  const Case cases[] = {
      {"front, reference among class 0", {member(9, 3, 20), member(10, 0, 17.5), member(12, 1, 0)}, 0, 0, {0, 0, 0}},
      {"back", {member(9, 3, 20), member(10, 0, 17.5), member(12, 1, 0)}, 1, 0, {1, 1, 1}},
      {"one member", {member(12, 1, 0)}, 1, 0, {1}},
      {"reference among class 1", {member(9, 3, 20), member(12, 1, 3), member(10, 1, 17.5)}, 0, 0, {0, 0, 0}},
      {"no class 0 or 1", {member(9, 3, 20), member(10, 2, 17.5)}, 0, 1, {7, 7}},
      {"empty", {}, 0, 1, {}},
      // The reference (highest class 0) cannot be read; then another member.
      {"reference unreadable", {member(10, 0, 17.5), member(999, 0, 18)}, 0, -1, {7, 7}},
      {"member unreadable", {member(10, 0, 17.5), member(999, 3, 30), member(12, 1, 0)}, 0, -7, {0, 7, 7}},
      {"member without loops", {member(10, 0, 17.5), member(12, 1, 0), member(1, 3, 30)}, 1, -8, {1, 1, 7}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    std::vector<NScmnfTarSrf> srfs = k.srfs;
    NScmnfTarGrp g{};
    g.numSrfInf = static_cast<std::int32_t>(srfs.size());
    g.srfSP = srfs.data();
    g.grpFlg = k.grpFlg;
    g.bside = 9;
    EXPECT_EQ(NSglbChkSrfO2(&g), k.status);
    EXPECT_EQ(g.bside, k.status == 0 || k.status <= -7 ? 1 : 9);
    for (std::size_t i = 0; i < srfs.size(); ++i) EXPECT_EQ(srfs[i].ofsdir, k.ofsdir[i]) << "member " << i;
  }
  NSkvnxPrmSet.calCndSP = keep;
}

// Fillet check: kinds, direction and the middle section's circle against
// the closed forms of horizontal half cylinders, a plane, a sphere patch and
// a cone patch.
TEST_F(SurfaceCheckTest, FilletCheckOfSurfaceKinds) {
  // Axis along -y: x (1, 0, 0), y (0, 0, 1), z (0, -1, 0); radius 5,
  // length 10, so the middle section lies at y = -5.
  const YSrf* upper = Cylinder({1, 0, 0}, {0, 0, 1}, {0, -1, 0}, 5, 10, 0, kPi);
  const YSrf* lower = Cylinder({1, 0, 0}, {0, 0, 1}, {0, -1, 0}, 5, 10, kPi, 2 * kPi);
  // Cone of base radius 4 narrowing to its apex at height 8, cut at 0 and
  // 4: sections of radius 3.5, 3 and 2.5.
  const YSrf* cone = Surface(NSATR_CONE, entenc::cone({1, 0, 0, {-4, 4, -4, 4, 0, 4}, {1, 0, 0}, {0, 1, 0},
                                                       {0, 0, 1}, {0, 0, 0}, 4, 8, 0, kPi, {0, 0, 1}},
                                                      nullptr));
  struct Case {
    const char* name;
    const YSrf* srf;
    double lim[2];
    int kind, dir;
    double rad;
    V3 c, s, e;
  };
  const Case cases[] = {
      {"upper half of a horizontal cylinder", upper, {1, 10}, 2, 1, 5, {0, -5, 0}, {5, -5, 0}, {-5, -5, 0}},
      {"lower half (a trough)", lower, {1, 10}, 1, 1, 5, {0, -5, 0}, {-5, -5, 0}, {5, -5, 0}},
      {"radius above the limits", upper, {6, 10}, 0, 0, 0, {}, {}, {}},
      {"plane", Plane({0, 0, 1}), {1, 10}, 0, 0, 0, {}, {}, {}},
      {"sphere patch", Sphere(5, 0, kPi / 2, 0, kPi / 3), {1, 10}, 0, 0, 0, {}, {}, {}},
      {"cone patch", cone, {1, 10}, 4, 1, 3, {0, 0, 2}, {3, 0, 2}, {-3, 0, 2}},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.name);
    int kind = -1, dir = -1;
    double rad = -1, c[3] = {9, 9, 9}, s[3] = {9, 9, 9}, e[3] = {9, 9, 9};
    ASSERT_EQ(NSglbChkFlt(k.srf, k.lim, kTol, &kind, &dir, &rad, c, s, e), 0);
    EXPECT_EQ(kind, k.kind);
    EXPECT_EQ(dir, k.dir);
    if (k.kind == 0) {
      EXPECT_EQ(rad, -1.0);  // written only for a fillet
      continue;
    }
    EXPECT_NEAR(rad, k.rad, 1e-9);
    ExpectNearRel(FromPtr(c), k.c, 1e-9, "centre");
    ExpectNearRel(FromPtr(s), k.s, 1e-9, "start");
    ExpectNearRel(FromPtr(e), k.e, 1e-9, "end");
  }
  int kind = 5, dir = 5;
  double rad = 0, p[3];
  EXPECT_EQ(NSglbChkFlt(nullptr, cases[0].lim, kTol, &kind, &dir, &rad, p, p, p), -1);
}

// The side of one arc: the centre above a trough's middle point is
// concave whichever way the normal points; a horizontal middle normal
// counts as pointing down.
TEST_F(SurfaceCheckTest, ArcSideOfTheCentre) {
  const YSrf* lower = Cylinder({1, 0, 0}, {0, 0, 1}, {0, -1, 0}, 5, 10, kPi, 2 * kPi);
  // The section across the lower half: its centre on the axis lies above
  // the bottom point, whose normal points down.
  const double s[2] = {kPi, 5}, m[2] = {1.5 * kPi, 5}, e[2] = {2 * kPi, 5};
  int t = -1;
  double rad = 0, c[3], sp[3], ep[3];
  ASSERT_EQ(NSglbChkArc(lower, s, m, e, kTol, &t, &rad, c, sp, ep), 0);
  EXPECT_EQ(t, 1);
  // Three points on one line (a section along the axis): no arc.
  const double a[2] = {1.5 * kPi, 0}, b[2] = {1.5 * kPi, 5}, d[2] = {1.5 * kPi, 10};
  ASSERT_EQ(NSglbChkArc(lower, a, b, d, kTol, &t, &rad, c, sp, ep), 0);
  EXPECT_EQ(t, 0);
  // The section from the side point (normal horizontal) of the upper half
  // over its top: the middle normal at the side is horizontal.
  const YSrf* upper = Cylinder({1, 0, 0}, {0, 0, 1}, {0, -1, 0}, 5, 10, 0, kPi);
  const double s2[2] = {-kPi / 4, 5}, m2[2] = {0, 5}, e2[2] = {kPi / 4, 5};
  ASSERT_EQ(NSglbChkArc(upper, s2, m2, e2, kTol, &t, &rad, c, sp, ep), 0);
  // Centre on the axis, against the outward normal: h < 0, horizontal
  // normal treated as downward: concave.
  EXPECT_EQ(t, 1);
  EXPECT_NEAR(rad, 5.0, 1e-9);
}

}  // namespace
