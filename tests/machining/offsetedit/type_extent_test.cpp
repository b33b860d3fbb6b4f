// Type and extent judgement of scan polylines against offset areas: the
// extents of polylines over meshed floors against the dense-sampling
// reference, the wall and undercut decisions, and the limits of the call.
#include <algorithm>
#include <cmath>
#include <random>
#include <string>
#include <vector>

#include "entity/nsatr.h"
#include "machining/offsetedit/nskvn_oae_internal.h"
#include "machining/offsetedit/type_extent_internal.h"
#include "run/nskvn_run.h"
#include "tests/machining/support/ucr_scan_fixture.h"
#include "tests/support/bm_held.h"
#include "tests/support/dense_inside.h"
#include "tests/support/tool_drop.h"

namespace {

using ucrtest::P3;
using ucrtest::Pt;
using ucrtest::ScanSets;
using Poly = std::vector<P3>;

const double (*Pts(const Poly& p))[3] { return reinterpret_cast<const double(*)[3]>(p.data()); }

P3 Corner(const Poly& p) {
  P3 c{-1e300, -1e300, -1e300};
  for (const P3& q : p)
    for (int k = 0; k < 3; ++k) c[k] = std::max(c[k], q[k]);
  return c;
}

struct Ext {
  int npnt;
  P3 t0, t1;
  P3 c0, c1;  // the tool centres of the ends
  int flg[2];
  double prm[4];
};

// The judgement of one loaded polyline (every figure of surface type 128).
struct Result {
  int status = 0;
  std::vector<Ext> ext;
};
Result Judge(NSscnfScnPlyL* ply, const Poly& outline, int sdir, int key = 0,
             NSkvnfArea* area1 = nullptr, std::vector<int>* types = nullptr) {
  std::vector<int> typ(static_cast<std::size_t>(std::max(ply->NPNT, 1)), 128);
  if (types != nullptr) typ = *types;
  const P3 c = Corner(outline);
  const oae::TpArea ar{static_cast<int>(outline.size()), Pts(outline), c.data(), key};
  std::vector<int> flg(500, 7);
  std::vector<double> prm(1000, 7.0);
  int num = -1;
  NSscnfScnPlyL* ext = nullptr;
  Result r;
  for (int k = 0; k < 500; ++k) flg[k] = 0;
  r.status = oae::TpJudge(area1, nullptr, ar, sdir, ply, typ.data(), &num, &ext, flg.data(),
                          prm.data());
  for (int e = 0; e < num; ++e) {
    const NSscnfScnPlyL& x = ext[e];
    Ext q{x.NPNT,
          {},
          {},
          {},
          {},
          {flg[2 * e], flg[2 * e + 1]},
          {prm[4 * e], prm[4 * e + 1], prm[4 * e + 2], prm[4 * e + 3]}};
    for (int k = 0; k < 3; ++k) {
      q.t0[k] = x.PNTP[0].tpntA[k];
      q.t1[k] = x.PNTP[x.NPNT - 1].tpntA[k];
      q.c0[k] = x.PNTP[0].cpntA[k];
      q.c1[k] = x.PNTP[x.NPNT - 1].cpntA[k];
    }
    r.ext.push_back(q);
    BmFreeArea(x.PNTP);
  }
  if (ext != nullptr) BmFreeArea(ext);
  return r;
}

// Scan polyline of a ball of radius r dropped along z onto the triangles
// over the line at fixed coordinate v (direction sdir) from a0 to a1.
std::vector<Pt> DropLine(const std::vector<tooldrop::Tri>& tris, int sdir, double v, double a0,
                         double a1, double step, double r) {
  tooldrop::Tool tool;
  tool.type = 1;
  tool.r1 = r;
  tool.r = r;
  std::vector<Pt> pts;
  for (double a = a0; a <= a1 + 1e-9; a += step) {
    const double x = sdir == 0 ? a : v, y = sdir == 0 ? v : a;
    const tooldrop::Drop d = tooldrop::DropAll(tool, tris, x, y);
    if (!d.hit) continue;
    pts.push_back(Pt{{x, y, d.tip + r}, d.touch, 1, 0});
  }
  return pts;
}

double Along(const P3& p, int sdir) { return p[sdir == 0 ? 0 : 1]; }

// Plane distance of (x, y) from the outline, by every segment.
double OutlineDist(double x, double y, const Poly& o) {
  double m = 1e300;
  for (std::size_t i = 0; i < o.size(); ++i) {
    const P3& a = o[i];
    const P3& b = o[(i + 1) % o.size()];
    const double dx = b[0] - a[0], dy = b[1] - a[1];
    double u = ((x - a[0]) * dx + (y - a[1]) * dy) / (dx * dx + dy * dy);
    u = std::clamp(u, 0.0, 1.0);
    m = std::min(m, std::hypot(a[0] + u * dx - x, a[1] + u * dy - y));
  }
  return m;
}

// An extent end at got agrees with the reference end at want (positions
// along a line of the flat floor at the fixed coordinate) when they lie
// within tol of each other, or when the line runs within tol of the outline
// all the way between them (a crossing at a grazing angle).
bool EndAgrees(double got, double want, double fixed, int sdir, const Poly& o, double tol) {
  if (std::fabs(got - want) <= tol) return true;
  const double lo = std::min(got, want), hi = std::max(got, want);
  for (double a = lo; a <= hi + 1e-12; a += 0.25 * tol) {
    const double x = sdir == 0 ? a : fixed, y = sdir == 0 ? fixed : a;
    if (OutlineDist(x, y, o) > tol) return false;
  }
  return true;
}

class TypeExtentTest : public ucrtest::UcrTest {};

// Outlines of several shapes on the floor z = 0.
std::vector<std::pair<const char*, Poly>> Outlines() {
  std::vector<std::pair<const char*, Poly>> o;
  o.push_back({"square", {{2, 2, 0}, {18, 2, 0}, {18, 18, 0}, {2, 18, 0}}});
  o.push_back({"L shape", {{2, 2, 0}, {18, 2, 0}, {18, 8, 0}, {8, 8, 0}, {8, 18, 0}, {2, 18, 0}}});
  o.push_back({"rotated square", {{10, 1, 0}, {19, 10, 0}, {10, 19, 0}, {1, 10, 0}}});
  Poly star;
  for (int i = 0; i < 14; ++i) {
    const double a = 2.0 * M_PI * (i + 0.3) / 14.0, rad = i % 2 == 0 ? 8.5 : 4.0;
    star.push_back({10.0 + rad * std::cos(a), 10.0 + rad * std::sin(a), 0.0});
  }
  o.push_back({"star", star});
  Poly comb{{1, 1, 0}, {19, 1, 0}, {19, 19, 0}};
  for (int k = 0; k < 4; ++k) {
    const double x = 16.0 - 4.0 * k;
    comb.push_back({x, 19, 0});
    comb.push_back({x, 6, 0});
    comb.push_back({x - 2.0, 6, 0});
    comb.push_back({x - 2.0, 19, 0});
  }
  comb.push_back({1, 19, 0});
  o.push_back({"comb", comb});
  return o;
}

TEST_F(TypeExtentTest, FloorExtentsAgreeWithDenseSampling) {
  const double D = 0.01, step = 0.01, r = 1.0;
  const auto floor = tooldrop::PlaneMesh(0.0, 0.0, 0.0, -2.0, 22.0, -2.0, 22.0, 2);
  std::mt19937 rng(8787);
  std::uniform_real_distribution<double> v(1.5, 18.5);
  std::vector<std::pair<double, std::vector<Pt>>> lines[2];
  for (int sdir = 0; sdir < 2; ++sdir) {
    for (int line = 0; line < 8; ++line) {
      const double fixed = v(rng);
      lines[sdir].push_back({fixed, DropLine(floor, sdir, fixed, -1.0, 21.0, 0.25, r)});
    }
  }
  int compared = 0;
  for (const auto& [name, outline] : Outlines()) {
    for (int sdir = 0; sdir < 2; ++sdir) {
      for (const auto& [fixed, pts] : lines[sdir]) {
        SCOPED_TRACE(::testing::Message() << name << " dir " << sdir << " at " << fixed);
        NSscnfScnPlyL ply = ScanSets::Make(pts);
        const Result res = Judge(&ply, outline, sdir);
        BmFreeArea(ply.PNTP);
        ASSERT_EQ(res.status, 0);
        std::vector<P3> T;
        for (const Pt& p : pts) T.push_back(p.t);
        const auto ref = denseref::InsideStretches(T, outline, step);
        for (const auto& s : ref) {
          const double a0 = Along(s.t0, sdir), a1 = Along(s.t1, sdir);
          const auto hit = std::find_if(res.ext.begin(), res.ext.end(), [&](const Ext& e) {
            return Along(e.t0, sdir) <= a1 && Along(e.t1, sdir) >= a0;
          });
          ASSERT_NE(hit, res.ext.end()) << "missed inside stretch " << a0 << " .. " << a1;
          EXPECT_TRUE(EndAgrees(Along(hit->t0, sdir), a0, fixed, sdir, outline, D + step))
              << Along(hit->t0, sdir) << " vs " << a0;
          EXPECT_TRUE(EndAgrees(Along(hit->t1, sdir), a1, fixed, sdir, outline, D + step))
              << Along(hit->t1, sdir) << " vs " << a1;
          ++compared;
        }
        EXPECT_EQ(res.ext.size(), ref.size());
      }
    }
  }
  EXPECT_GT(compared, 60);
}

// Every memory request of the judgement failing in turn: the call ends
// with a status below 0 and leaves nothing taken; a call that no planned
// failure reaches gives the extents of the call without failures.
TEST_F(TypeExtentTest, EachMemoryFailureEndsWithAStatusAndTakesNothing) {
  const auto floor = tooldrop::PlaneMesh(0.0, 0.0, 0.0, -2.0, 22.0, -2.0, 22.0, 2);
  const Poly comb = Outlines()[4].second;  // several extents across the teeth
  NSscnfScnPlyL ply = ScanSets::Make(DropLine(floor, 0, 15.3, -1.0, 21.0, 0.25, 1.0));
  const Result want = Judge(&ply, comb, 0);
  EXPECT_EQ(want.status, 0);
  EXPECT_GE(want.ext.size(), 4u);
  const korvan_test::BmHeld before = korvan_test::BmHeldNow();
  Result got;
  const int failed = mchtest::FailEachRequest(
      [&] {
        got = Judge(&ply, comb, 0);
        return got.status;
      },
      [&](std::int64_t k, int rc, bool fired, const std::string&) {
        if (fired) {
          EXPECT_LT(rc, 0) << "request " << k;
        } else {
          ASSERT_EQ(rc, 0);
          ASSERT_EQ(got.ext.size(), want.ext.size());
          for (std::size_t e = 0; e < want.ext.size(); ++e) {
            EXPECT_EQ(got.ext[e].npnt, want.ext[e].npnt);
            EXPECT_EQ(got.ext[e].t0, want.ext[e].t0);
            EXPECT_EQ(got.ext[e].t1, want.ext[e].t1);
          }
        }
        EXPECT_EQ(korvan_test::BmHeldNow().areas, before.areas) << "request " << k;
      });
  EXPECT_GE(failed, 8);
  BmFreeArea(ply.PNTP);
}

// With key 1 the outside of the outline is the area.
TEST_F(TypeExtentTest, KeyOneTakesTheOutside) {
  const Poly sq{{5, 5, 0}, {15, 5, 0}, {15, 15, 0}, {5, 15, 0}};
  NSscnfScnPlyL ply = ScanSets::Make(ucrtest::Along({{0, 8, 1}, {3, 8, 1}, {7, 8, 1}, {10, 8, 1},
                                                      {13, 8, 1}, {17, 8, 1}, {20, 8, 1}},
                                                     1.0));
  const Result in = Judge(&ply, sq, 0, 0);
  ASSERT_EQ(in.status, 0);
  ASSERT_EQ(in.ext.size(), 1u);
  EXPECT_NEAR(in.ext[0].t0[0], 5.0, 1e-9);
  EXPECT_NEAR(in.ext[0].t1[0], 15.0, 1e-9);
  // Crossing ends carry their scan and area parameters.
  EXPECT_NEAR(in.ext[0].prm[0], 1.5, 1e-9);
  EXPECT_NEAR(in.ext[0].prm[1], 3.0 + 0.7, 1e-9);
  EXPECT_NEAR(in.ext[0].prm[2], 4.5, 1e-9);
  EXPECT_NEAR(in.ext[0].prm[3], 1.0 + 0.3, 1e-9);
  const Result out = Judge(&ply, sq, 0, 1);
  ASSERT_EQ(out.status, 0);
  ASSERT_EQ(out.ext.size(), 2u);
  EXPECT_NEAR(out.ext[0].t0[0], 0.0, 1e-9);
  EXPECT_NEAR(out.ext[0].t1[0], 5.0, 1e-9);
  EXPECT_EQ(out.ext[0].flg[0], 1);  // runs to the polyline's start inside
  EXPECT_EQ(out.ext[0].prm[0], -1.0);
  EXPECT_NEAR(out.ext[1].t0[0], 15.0, 1e-9);
  EXPECT_NEAR(out.ext[1].t1[0], 20.0, 1e-9);
  EXPECT_EQ(out.ext[1].flg[1], 1);
  BmFreeArea(ply.PNTP);
}

TEST_F(TypeExtentTest, WhollyInsideIsOneExtentWithBothEdgeFlags) {
  const Poly sq{{-5, -5, 0}, {25, -5, 0}, {25, 25, 0}, {-5, 25, 0}};
  NSscnfScnPlyL ply = ScanSets::Make(
      ucrtest::Along({{0, 8, 1}, {3, 8, 1}, {7, 8, 1}, {10, 8, 1}, {13, 8, 1}}, 1.0));
  const Result r = Judge(&ply, sq, 0);
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.ext.size(), 1u);
  EXPECT_EQ(r.ext[0].npnt, 5);
  EXPECT_EQ(r.ext[0].flg[0], 1);
  EXPECT_EQ(r.ext[0].flg[1], 1);
  BmFreeArea(ply.PNTP);
  // A point marked 106 leaves no row.
  std::vector<Pt> pts =
      ucrtest::Along({{0, 8, 1}, {3, 8, 1}, {7, 8, 1}, {10, 8, 1}, {13, 8, 1}}, 1.0);
  pts[2].d1 = 106;
  ply = ScanSets::Make(pts);
  const Result d = Judge(&ply, sq, 0);
  ASSERT_EQ(d.ext.size(), 1u);
  EXPECT_EQ(d.ext[0].npnt, 4);
  BmFreeArea(ply.PNTP);
}

// Many short inside stretches: more than the caller's 250 extents fail
// without writing past the tables (checked by the sanitizers: the tables
// are exactly 250 entries long).
TEST_F(TypeExtentTest, MoreThanTwoHundredFiftyExtentsFail) {
  Poly teeth{{0, 0, 0}};
  for (int k = 0; k < 260; ++k) {
    teeth.push_back({1.0 + k, 0, 0});
    teeth.push_back({1.0 + k, 10, 0});
    teeth.push_back({1.5 + k, 10, 0});
    teeth.push_back({1.5 + k, 0, 0});
  }
  teeth.push_back({300, 0, 0});
  teeth.push_back({300, -1, 0});
  teeth.push_back({0, -1, 0});
  std::vector<P3> cs;
  for (double x = 0.25; x < 300; x += 0.5) cs.push_back({x, 5, 1});
  for (int lim : {240, 260}) {
    SCOPED_TRACE(lim);
    std::vector<P3> part(cs.begin(), cs.begin() + 2 * lim + 2);
    NSscnfScnPlyL ply = ScanSets::Make(ucrtest::Along(part, 1.0));
    const Result r = Judge(&ply, teeth, 0);
    if (lim == 240) {
      EXPECT_EQ(r.status, 0);
      EXPECT_EQ(r.ext.size(), 240u);
    } else {
      EXPECT_EQ(r.status, -101);
      EXPECT_TRUE(r.ext.empty());
    }
    BmFreeArea(ply.PNTP);
  }
}

TEST_F(TypeExtentTest, EmptyPolylineGivesNothing) {
  const Poly sq{{5, 5, 0}, {15, 5, 0}, {15, 15, 0}, {5, 15, 0}};
  const P3 c = Corner(sq);
  NSscnfScnPlyL ply{};
  std::vector<int> flg(500, 7);
  std::vector<double> prm(1000, 7.0);
  int num = -1;
  NSscnfScnPlyL* ext = &ply;
  EXPECT_EQ(NSkvnGetTpExr(nullptr, nullptr, 4, Pts(sq), c.data(), 0, 0, &ply, &num, &ext,
                          flg.data(), prm.data()),
            0);
  EXPECT_EQ(num, 0);
  EXPECT_EQ(ext, nullptr);
  EXPECT_TRUE(std::all_of(flg.begin(), flg.end(), [](int f) { return f == 0; }));
  EXPECT_TRUE(std::all_of(prm.begin(), prm.end(), [](double p) { return p == -1.0; }));
}

// A parked polyline is fetched and, with PLY_IO on, released again, also
// when the judgement fails.
TEST_F(TypeExtentTest, ParkedPolylineIsReleasedAgain) {
  StoreOn();
  {
    slv_.plyIo = 1;
    ScanSets s({{ucrtest::Along({{0, 8, 1}, {10, 8, 1}, {20, 8, 1}}, 1.0)}}, {});
    s.Park();
    const Poly sq{{5, 5, 0}, {15, 5, 0}, {15, 15, 0}, {5, 15, 0}};
    const P3 c = Corner(sq);
    std::vector<int> flg(500);
    std::vector<double> prm(1000);
    int num = -1;
    NSscnfScnPlyL* ext = nullptr;
    testing::internal::CaptureStdout();
    const int st = NSkvnGetTpExr(nullptr, nullptr, 4, Pts(sq), c.data(), 0, 0, &s.ply(0, 0, 0),
                                 &num, &ext, flg.data(), prm.data());
    testing::internal::GetCapturedStdout();
    for (int e = 0; e < num; ++e) BmFreeArea(ext[e].PNTP);
    if (ext != nullptr) BmFreeArea(ext);
    EXPECT_LE(st, 0);
    EXPECT_TRUE(s.AllParked());
  }
  StoreOff();
}

}  // namespace

namespace {

// A ball of radius 1 along y = 8 over a block of height 3 for x < 5 and a
// floor z = 0 beyond: on the block, round its edge (touch point the edge),
// down the wall x = 5 (tool centre straight down at x = 6) to the corner,
// then on the floor.
std::vector<Pt> BlockAndFloor() {
  std::vector<Pt> p;
  for (double x = 0; x <= 4.0; x += 1.0) p.push_back(Pt{{x, 8, 4}, {x, 8, 3}, 1, 0});
  for (double deg : {30.0, 60.0, 90.0}) {
    const double a = deg * M_PI / 180.0;
    p.push_back(Pt{{5 + std::sin(a), 8, 3 + std::cos(a)}, {5, 8, 3}, 1, 0});
  }
  for (double z : {2.5, 2.0, 1.5, 1.0}) p.push_back(Pt{{6, 8, z}, {5, 8, z}, 1, 0});
  for (double x = 6.5; x <= 13.0; x += 0.5) p.push_back(Pt{{x, 8, 1}, {x, 8, 0}, 1, 0});
  return p;
}

TEST_F(TypeExtentTest, WallStandingOnTheAreaLine) {
  const std::vector<Pt> pts = BlockAndFloor();
  const int foot = 11;  // the corner row: tool centre (6, 8, 1), touch (5, 8, 1)
  // The scan segment from the corner to the floor comes nearest to the area
  // edge (x = 5, z = 0) in space inside the floor: that crossing row lies
  // on the line in the plane after the corrections, with height 0.
  struct Case {
    const char* name;
    Poly outline;
    int first, last, npnt;
  } cases[] = {
      // The floor is the area: the extent starts at the wall's foot, the
      // wall itself stays out (a plain test of the touch points on x = 5
      // cannot tell).
      {"floor inside, wall rising out of it", {{5, 0, 0}, {20, 0, 0}, {20, 16, 0}, {5, 16, 0}},
       foot, -1, static_cast<int>(pts.size()) - foot + 1},
      // The block top is the area: the extent goes down the wall past its
      // foot to the crossing beside it.
      {"block inside, wall falling to the floor",
       {{-10, 0, 0}, {5, 0, 0}, {5, 16, 0}, {-10, 16, 0}},
       0, -2, foot + 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NSscnfScnPlyL ply = ScanSets::Make(pts);
    const Result r = Judge(&ply, c.outline, 0);
    BmFreeArea(ply.PNTP);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.ext.size(), 1u);
    for (int k = 0; k < 3; ++k) EXPECT_NEAR(r.ext[0].t0[k], pts[c.first].t[k], 1e-9) << k;
    if (c.last == -1) {
      for (int k = 0; k < 3; ++k) EXPECT_NEAR(r.ext[0].t1[k], pts.back().t[k], 1e-9) << k;
    } else {
      EXPECT_GT(r.ext[0].t1[0], 5.0);
      EXPECT_LT(r.ext[0].t1[0], 6.5);
      EXPECT_GT(r.ext[0].t1[2], 0.0);
      EXPECT_LT(r.ext[0].t1[2], 1.0);
    }
    EXPECT_EQ(r.ext[0].npnt, c.npnt);
  }
}

// A ball of radius 1 along y = 8 over the cylinder z = sqrt(100 - x^2)
// (its axis along y), where the area's side runs from (4, 0) to (8, 16): at
// a slant to the scan line, over the cylinder's steep flank, and given by
// its two ends on the face (a chord 0.42 below the face where the scan line
// crosses it). Both segments slope, so their nearest points in space lie off
// their crossing in plan; the extent ends where the touch crosses the side
// as seen from above, or the tool's contact there lies outside the area.
TEST_F(TypeExtentTest, SlantedSideOverACurvedFaceEndsTheExtentOnItInPlan) {
  std::vector<Pt> pts;
  for (double x = -8.2; x <= 9.0; x += 0.5) {
    const double z = std::sqrt(100.0 - x * x);
    pts.push_back(Pt{{1.1 * x, 8, 1.1 * z}, {x, 8, z}, 1, 0});
  }
  auto on = [](double x, double y) { return P3{x, y, std::sqrt(100.0 - x * x)}; };
  const Poly outline{on(-6, 0), on(4, 0), on(8, 16), on(-6, 16)};
  NSscnfScnPlyL ply = ScanSets::Make(pts);
  const Result r = Judge(&ply, outline, 0);
  BmFreeArea(ply.PNTP);
  ASSERT_EQ(r.status, 0);
  ASSERT_EQ(r.ext.size(), 1u);
  // The side at y = 8 lies at x = 6.
  EXPECT_NEAR(r.ext[0].t1[1], 8.0, 1e-9);
  EXPECT_NEAR(r.ext[0].t1[0], 6.0, 0.01);
  EXPECT_NEAR(r.ext[0].t0[0], -6.0, 0.01);
}

// An area line lying level above the face (a circle of 64 sides at z 5
// round (10, 10), radius 4) over touches on a ramp far below it, crossed by
// scan lines that run close to the circle's bottom and top, where they meet
// its sides at a slant. The crossing is where the touch meets the line in
// plan: the nearest points in space of a side that the touch does not cross
// lie elsewhere along it, and an end taken there puts the tool's contact
// off the area line, outside the area at one end.
TEST_F(TypeExtentTest, AreaLineAboveTheFaceEndsTheExtentWhereTheTouchCrossesItInPlan) {
  Poly circle;
  for (int k = 0; k < 64; ++k) {
    const double a = 2.0 * M_PI * (k + 0.37) / 64.0;
    circle.push_back({10.0 + 4.0 * std::cos(a), 10.0 + 4.0 * std::sin(a), 5.0});
  }
  // Lines close to the bottom and the top, and lines across the circle
  // whose scan points (0.5 apart) stop just short of a side.
  std::vector<double> ys = {6.04, 6.1, 6.3, 6.6, 7.0, 13.0, 13.5, 13.8, 13.93};
  for (double y = 6.5; y < 13.5; y += 0.0731) ys.push_back(y);
  for (const double y : ys) {
    SCOPED_TRACE(y);
    std::vector<Pt> pts;
    for (double x = 0.0; x <= 20.0 + 1e-9; x += 0.5) {
      const double z = 1.0 + 0.3 * x;
      pts.push_back(Pt{{x, y, z + 1.0}, {x, y, z}, 1, 0});
    }
    NSscnfScnPlyL ply = ScanSets::Make(pts);
    const Result r = Judge(&ply, circle, 0);
    BmFreeArea(ply.PNTP);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.ext.size(), 1u);
    for (const P3& t : {r.ext[0].t0, r.ext[0].t1}) {
      EXPECT_NEAR(t[1], y, 1e-9);
      EXPECT_LT(OutlineDist(t[0], t[1], circle), 0.01) << t[0];
    }
  }
}

}  // namespace

namespace {

// Machining-area lines: the square [0, 10]^2 as one closed curve.
ucrtest::AreaBuild AreaSquare() {
  return ucrtest::AreaBuild(3, {{{{0, 0, 0}, {10, 0, 0}, {10, 10, 0}, {0, 10, 0}, {0, 0, 0}}}});
}

TEST_F(TypeExtentTest, NearerToTheAreaLinesThanToThePolygon) {
  ucrtest::AreaBuild ab = AreaSquare();
  const Poly off{{1, 1, 0}, {9, 1, 0}, {9, 9, 0}, {1, 9, 0}};
  struct Case {
    const char* name;
    P3 p;
    int result;
  } cases[] = {
      {"nearer the area lines by more than D", {0.2, 5, 0}, 1},
      {"nearer by exactly D", {0.495, 5, 0}, 1},
      {"as near to both", {0.5, 5, 0}, 0},
      {"nearer the polygon", {2, 5, 0}, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(kvnChkDstPt(&ab.area, 4, Pts(off), c.p.data()), c.result);
  }
  testing::internal::CaptureStdout();
  EXPECT_EQ(kvnChkDstPt(&ab.area, 4, Pts(off), nullptr), -1);
  EXPECT_EQ(kvnChkDstPt(&ab.area, 4, nullptr, cases[0].p.data()), -2);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "kvnChkDstPt 0 -1\nkvnChkDstPt 0 -2\n");
}

// With the ring area given, an end inside the polygon is a border end only
// when its tool centre lies nearer the area lines than the polygon.
TEST_F(TypeExtentTest, BorderEndsNeedTheAreaLinesNearer) {
  ucrtest::AreaBuild ab = AreaSquare();
  const Poly off{{-1, -1, 0}, {9.5, -1, 0}, {9.5, 11, 0}, {-1, 11, 0}};
  std::vector<Pt> pts;
  for (double x = 0.2; x <= 9.01; x += 0.2) pts.push_back(Pt{{x, 5, 0}, {x, 5, -1}, 1, 0});
  NSscnfScnPlyL ply = ScanSets::Make(pts);
  const Result without = Judge(&ply, off, 0);
  const Result with = Judge(&ply, off, 0, 0, &ab.area);
  BmFreeArea(ply.PNTP);
  ASSERT_EQ(without.status, 0);
  ASSERT_EQ(with.status, 0);
  ASSERT_EQ(without.ext.size(), 1u);
  ASSERT_EQ(with.ext.size(), 1u);
  EXPECT_EQ(without.ext[0].flg[0], 1);
  EXPECT_EQ(without.ext[0].flg[1], 1);
  EXPECT_EQ(with.ext[0].flg[0], 1);  // 0.2 from the area lines, 1.2 from the polygon
  EXPECT_EQ(with.ext[0].flg[1], 0);  // 1.0 from the area lines, 0.5 from the polygon
}

}  // namespace

namespace {

// A ball of radius 3 over the end of a slot 4 wide (y 13 .. 17) that runs
// along x up to its end wall at x = 35, the plate z = 0 round it; the area
// line x = 35 crosses the slot at its end (a flat end's outline narrowed
// onto it). Along y = 15 (sdir 0) the ball rests on the slot's edges
// (centre height sqrt 5) up to x = 33, then rolls round the end edge, its
// touch staying at (35, 15, 0) while its centre climbs to x = 35. Along
// x = 34 (sdir 1) it rolls round the side edge y = 13 up to y = 14, rests
// on the end edge with its touch moving along the area line up to y = 16,
// and rolls off the side edge y = 17.
std::vector<Pt> SlotEndLine(int sdir) {
  constexpr double r = 3.0;
  std::vector<Pt> p;
  if (sdir == 0) {
    for (double x = 20.0; x <= 40.0 + 1e-9; x += 0.25) {
      if (x <= 33.0) {
        p.push_back(Pt{{x, 15, std::sqrt(r * r - 4.0)}, {x, 13, 0}, 1, 0});
      } else if (x <= 35.0) {
        p.push_back(Pt{{x, 15, std::sqrt(r * r - (35.0 - x) * (35.0 - x))}, {35, 15, 0}, 1, 0});
      } else {
        p.push_back(Pt{{x, 15, r}, {x, 15, 0}, 1, 0});
      }
    }
    return p;
  }
  for (double y = 8.0; y <= 22.0 + 1e-9; y += 0.25) {
    const double side = y < 15.0 ? 13.0 : 17.0, off = std::fabs(y - side);
    if (y <= 13.0 || y >= 17.0) {
      p.push_back(Pt{{34, y, r}, {34, y, 0}, 1, 0});
    } else if (std::fabs(y - 15.0) > 1.0) {
      p.push_back(Pt{{34, y, std::sqrt(r * r - off * off)}, {34, side, 0}, 1, 0});
    } else {
      p.push_back(Pt{{34, y, std::sqrt(r * r - 1.0)}, {35, y, 0}, 1, 0});
    }
  }
  return p;
}

// The extents of a ball's scan line whose touch lies on the area line over
// a stretch: the ball's end at the first such row (from there on it only
// rolls round the same edge), that of a flat or bull-nose end, whose flat
// the area is narrowed for and reaches past the touch, at the stretch's
// last row while the touch stays at one point. A touch that slides along
// the line ends the extent at its first row for every tool.
TEST_F(TypeExtentTest, TouchOnTheAreaLineAtTheEndOfASlot) {
  const Poly narrowed{{10, 0, 0}, {35, 0, 0}, {35, 30, 0}, {10, 30, 0}};
  struct Case {
    const char* name;
    std::uint8_t tltyp;  // 1 BALL, 3 FLAT, 4 RADIUS
    int sdir;
    std::vector<std::array<double, 2>> centres;  // each extent's end centres along the line
  } cases[] = {
      {"ball across the slot's end", 1, 0, {{20.0, 33.25}}},
      {"flat end across the slot's end", 3, 0, {{20.0, 35.0}}},
      {"bull nose across the slot's end", 4, 0, {{20.0, 35.0}}},
      {"ball along the slot's end wall", 1, 1, {{8.0, 14.0}, {16.0, 22.0}}},
      {"flat end along the slot's end wall", 3, 1, {{8.0, 14.0}, {16.0, 22.0}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NSatrTool tool{};
    tool.tltyp = c.tltyp;
    tool.diamet = 6.0;
    tool.toprad = c.tltyp == 4 ? 1.0 : c.tltyp == 1 ? 3.0 : 0.0;
    NSprmfTool set{};
    set.toolSP = &tool;
    cal_.toolSetSP = &set;
    NSscnfScnPlyL ply = ScanSets::Make(SlotEndLine(c.sdir));
    const Result r = Judge(&ply, narrowed, c.sdir);
    BmFreeArea(ply.PNTP);
    cal_.toolSetSP = nullptr;
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.ext.size(), c.centres.size());
    for (std::size_t e = 0; e < c.centres.size(); ++e) {
      EXPECT_NEAR(Along(r.ext[e].c0, c.sdir), c.centres[e][0], 1e-9) << e;
      EXPECT_NEAR(Along(r.ext[e].c1, c.sdir), c.centres[e][1], 1e-9) << e;
    }
  }
}

}  // namespace

namespace {

// A ball of radius 2 on a floor (z = 0) running into a wall at x = 12 that
// rises to 4: the centre stops in the crease at (10, 8, 2), where two scan
// points share it (the touch on the floor, then on the wall), climbs the
// wall, rolls over its top edge and runs on the top. Mirrored (x to
// 20 - x), the line comes down from the top and runs out on the floor.
std::vector<Pt> FloorIntoWall(bool mirrored) {
  std::vector<Pt> p;
  for (double x = 4.0; x <= 10.0; x += 1.0) p.push_back(Pt{{x, 8, 2}, {x, 8, 0}, 1, 0});
  for (double z : {2.0, 3.0, 4.0}) p.push_back(Pt{{10, 8, z}, {12, 8, z}, 1, 0});
  for (double deg : {30.0, 60.0, 90.0}) {
    const double a = deg * M_PI / 180.0;
    p.push_back(Pt{{12 - 2 * std::cos(a), 8, 4 + 2 * std::sin(a)}, {12, 8, 4}, 1, 0});
  }
  for (double x = 13.0; x <= 16.0; x += 1.0) p.push_back(Pt{{x, 8, 6}, {x, 8, 4}, 1, 0});
  if (mirrored) {
    std::reverse(p.begin(), p.end());
    for (Pt& q : p) {
      q.c[0] = 20.0 - q.c[0];
      q.t[0] = 20.0 - q.t[0];
    }
  }
  return p;
}

// The area line passes between the crease's two touches, a millimetre off
// the crease: the ball in the crease touches the floor a millimetre
// outside the area, so the extent's end stands on the wall just above the
// crease (by the least of DISTANCE and TOLERANCE).
TEST_F(TypeExtentTest, EndInACreaseStandsOnTheFaceInside) {
  struct Case {
    const char* name;
    bool mirrored;
    Poly outline;
    double x;  // the crease's centre
  } cases[] = {
      {"from the floor up the wall", false, {{11, 0, 0}, {30, 0, 0}, {30, 16, 0}, {11, 16, 0}}, 10},
      {"from the top down to the floor", true, {{-10, 0, 0}, {9, 0, 0}, {9, 16, 0}, {-10, 16, 0}},
       10},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    NSscnfScnPlyL ply = ScanSets::Make(FloorIntoWall(c.mirrored));
    const Result r = Judge(&ply, c.outline, 0);
    BmFreeArea(ply.PNTP);
    ASSERT_EQ(r.status, 0);
    ASSERT_EQ(r.ext.size(), 1u);
    const P3& end = c.mirrored ? r.ext[0].c1 : r.ext[0].c0;
    EXPECT_NEAR(end[0], c.x, 1e-9);
    EXPECT_NEAR(end[1], 8.0, 1e-9);
    EXPECT_NEAR(end[2], 2.01, 1e-9);
  }
}

}  // namespace
